// The interface shape sets the game loads at start-up, drawn here from nothing. Each set is one
// archive member; InterfaceArtSets is the one table of them: file, frame count, what the frames
// are, and the function that draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/ArtFrames.h"
#include "mkdata/Mkdata.h"
#include "mkdata/S16Writer.h"

namespace mkdata {

struct InterfaceArtSet {
    const char* file;
    uint32_t frameCount;
    const char* frames;  // what the frames hold, by range
    void (*draw)(ArtFrames& frames);
};

// In the order the game loads them.
const std::vector<InterfaceArtSet>& InterfaceArtSets();

// Draws one set; false with a reason when the drawing left a frame out.
bool DrawInterfaceArtSet(const InterfaceArtSet& set, std::vector<S16Frame>& frames, std::string& error);

}  // namespace mkdata
