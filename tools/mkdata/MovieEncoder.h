// Writing a movie with libav: pictures drawn in RGB by a callback, encoded as a GIF (with a
// fixed palette and an ordered dither) or as MPEG-4 video with PCM sound in a QuickTime file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace mkdata {

struct RgbFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows of width x 3 bytes
    uint8_t* At(int x, int y) { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
};

enum class MovieFormat { Gif, QuickTime };

struct MoviePlan {
    MovieFormat format = MovieFormat::Gif;
    int width = 0;
    int height = 0;
    int fps = 10;
    int frames = 0;
    std::function<void(int frame, RgbFrame& out)> draw;
    synth::Buffer sound;  // QuickTime only; empty for none
};

bool EncodeMovie(const std::string& path, const MoviePlan& plan, std::string& error);

}  // namespace mkdata
