// The shape-file reader over arbitrary bytes: parse, draw what was made, free.
#include <cstddef>
#include <cstdint>

#include "Shapes.h"

namespace {

constexpr int32_t kTargetW = 64, kTargetH = 48;
constexpr uint32_t kFramesDrawn = 8;

Surface* Target() {
    static Surface* target = CreateSurface(kTargetW, kTargetH);
    return target;
}

// A parse that succeeds must have made every frame whole and drawable, clipped anywhere.
void DrawFrames(const ShapeTable& set) {
    if (set.count == 0 || set.count > kMaxShapeFrames || !set.frames) __builtin_trap();
    const BlitDesc desc{3, 2, kTargetW - 4, kTargetH - 3, Target()};
    for (uint32_t i = 0; i < set.count; ++i) {
        const int32_t frame = int32_t(i);
        int32_t w = 0, h = 0;
        if (!GetShapeSize(&set, frame, &w, &h) || w != int32_t(set.frames[i].width) || w <= 0 || h <= 0)
            __builtin_trap();
        if (i >= kFramesDrawn) continue;
        const int32_t x = int32_t(i % 3) * 20 - w / 2;
        const int32_t y = int32_t(i % 2) * 30 - h / 2;
        BltShape(&desc, &set, frame, x, y, BLT_KEYSRC | BLT_WAIT);
        BltShape(&desc, &set, frame, x, y, BLT_KEYSRC | BLT_MIRROR_LR | BLT_WAIT);
        DrawShapeBlended(&desc, &set, frame, x, y, 60);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both display formats, picked by the input so that either can meet any file.
    const bool is555 = size % 2 == 1;
    InitShapeLib(is555, is555 ? 0x7C1F : kShapeKey565);
    ShapeTable set;
    if (ParseShapeTable(data, size, &set)) DrawFrames(set);
    else if (set.count != 0 || set.frames) __builtin_trap();  // a refused file leaves the set empty
    FreeShapeTable(&set);
    return 0;
}
