// The .s16 shape-file writer: a frame count, one 40-byte header per frame, then each frame's
// pixels, raw RGB565 or as (count, pixel) runs.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata {

// The colour that the game draws as transparent.
inline constexpr uint16_t kS16ColorKey = 0xF81F;
inline constexpr uint32_t kS16HeaderSize = 40;
// The reader keeps the headers of one file in a fixed area of this many.
inline constexpr uint32_t kS16MaxFrames = 1000;

// One frame as the game sees it: width x height pixels, row after row, placed at (xOffset,
// yOffset) inside a canvas of canvasWidth x canvasHeight (sprites that must line up with the
// point they are drawn at, such as the firing flashes, are cut to their content this way).
struct S16Frame {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    uint32_t canvasWidth = 0;
    uint32_t canvasHeight = 0;
    std::vector<uint16_t> pixels;
};

enum class S16Packing {
    Smaller,  // per frame, whichever of raw and runs takes fewer bytes
    Raw,
    Runs,
};

// 3-byte runs (u8 count 1-255, u16 pixel) over the pixels in row order; runs carry on across
// the ends of rows, and a stretch longer than 255 becomes several runs.
std::vector<uint8_t> EncodeS16Runs(const std::vector<uint16_t>& pixels);

// The whole file image. The frames must hold width x height pixels each; the caller keeps to
// at most kS16MaxFrames frames (see CheckS16Frames).
std::vector<uint8_t> BuildS16Image(const std::vector<S16Frame>& frames, S16Packing packing = S16Packing::Smaller);

// Empty when the frames can be written and read back, else a one-line reason.
const char* CheckS16Frames(const std::vector<S16Frame>& frames);

}  // namespace mkdata
