// The frames of one interface shape set while it is drawn. A button's art takes three frames at
// the set's fixed strides (normal, lit, disabled); where the strides of one set make two uses
// meet on one frame, the first use put there keeps it, so each set's builder puts what the game
// really draws first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mkdata/S16Writer.h"
#include "mkdata/art/Canvas.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

class ArtFrames {
public:
    explicit ArtFrames(uint32_t count);

    uint32_t Count() const { return static_cast<uint32_t>(frames_.size()); }
    bool Has(uint32_t index) const { return index < frames_.size() && filled_[index]; }
    // Puts a frame; an index already filled keeps what it has. Indexes past the end are a
    // mistake of the builder and are reported by Finish.
    void Put(uint32_t index, const art::Canvas& canvas);
    void Put(uint32_t index, S16Frame frame);
    // The three looks of one button art: paint is called only for the frames still free.
    void PutButton(uint32_t frame, uint32_t normal, uint32_t lit, uint32_t disabled,
                   const std::function<art::Canvas(art::Look)>& paint);
    // Frames no part of the game draws: a small plain plate, so that the set has no holes.
    void FillSpares(int width = 16, int height = 16);
    // The frames in order; false with a reason when one is missing or one was put out of range.
    bool Finish(std::vector<S16Frame>& out, std::string& error);

private:
    std::vector<S16Frame> frames_;
    std::vector<bool> filled_;
    std::vector<uint32_t> outOfRange_;
};

// A spare plate of the given size.
art::Canvas SparePlate(int width, int height);

}  // namespace mkdata
