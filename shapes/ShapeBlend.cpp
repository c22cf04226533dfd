// Mixing a frame into its target by a percentage, pixel by pixel in software.
#include <algorithm>

#include "ShapesInternal.h"

using namespace shapes_internal;

namespace {

// Rounds down: 31 over 0 at 50 percent gives 15. The percentage must not exceed 100, or the
// unsigned subtraction wraps. Within that range the result never exceeds the larger input, so it
// still fits its colour field.
uint32_t Mix(uint32_t source, uint32_t target, uint32_t percent) {
    return (source * percent + target * (100 - percent)) / 100;
}

// Red, green and blue are mixed apart, as 5, 6 and 5 bits, so that no channel carries into its
// neighbour.
uint16_t Blend565(uint16_t s, uint16_t t, uint32_t p) {
    return uint16_t(Mix(s >> 11, t >> 11, p) << 11 | Mix((s >> 5) & 0x3F, (t >> 5) & 0x3F, p) << 5 |
                    Mix(s & 0x1F, t & 0x1F, p));
}

// The top bit is no colour in RGB555; whatever the target kept there stays.
uint16_t Blend555(uint16_t s, uint16_t t, uint32_t p) {
    return uint16_t((t & 0x8000) | Mix((s >> 10) & 0x1F, (t >> 10) & 0x1F, p) << 10 |
                    Mix((s >> 5) & 0x1F, (t >> 5) & 0x1F, p) << 5 | Mix(s & 0x1F, t & 0x1F, p));
}

// The pitch is in bytes, so the row is stepped to through a byte pointer and only x counts pixels.
uint16_t* PixelAt(uint16_t* pixels, int32_t pitch, int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch)) + x;
}

}  // namespace

// At 100 percent the frame's pixels replace the target's, and at 0 the target keeps its own. False
// also means that clipping left nothing to draw.
bool DrawShapeBlended(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y,
                      int32_t percent) {
    const ShapeFrame* shape = UsableFrame(set, frame);
    SurfaceDesc frameDesc;
    if (!desc || !shape || GetSurfaceDesc(shape->surface, frameDesc) != SurfResult::Ok) return false;
    // The pixels are reached by address here, so a frame larger than its surface is refused.
    if (shape->width > uint32_t(frameDesc.width) || shape->height > uint32_t(frameDesc.height)) return false;
    ShapeClip clip;
    if (!ClipShapeRect(*desc, int32_t(shape->width), int32_t(shape->height), x, y, false, &clip)) return false;

    uint16_t* target = nullptr;
    uint16_t* source = nullptr;
    int32_t targetPitch = 0, sourcePitch = 0;
    if (LockWaiting(desc->surface, &target, &targetPitch) != SurfResult::Ok) return false;
    if (LockWaiting(shape->surface, &source, &sourcePitch) != SurfResult::Ok) {
        // The target is already locked by now and must be released before giving up.
        UnlockSurface(desc->surface);
        return false;
    }
    // Clamped before the conversion, since a negative percentage would turn into a huge unsigned
    // one.
    const uint32_t p = uint32_t(std::clamp(percent, 0, 100));
    const uint16_t key = gShapeColorKey;
    const int32_t width = clip.source.right - clip.source.left;
    const int32_t height = clip.source.bottom - clip.source.top;
    for (int32_t row = 0; row < height; ++row) {
        const uint16_t* in = PixelAt(source, sourcePitch, clip.source.left, clip.source.top + row);
        uint16_t* out = PixelAt(target, targetPitch, clip.destX, clip.destY + row);
        for (int32_t col = 0; col < width; ++col) {
            // The key is compared with the raw source pixel before any mixing, so keyed pixels
            // leave the target as it was.
            if (in[col] == key) continue;
            out[col] = gShapeIs555 ? Blend555(in[col], out[col], p) : Blend565(in[col], out[col], p);
        }
    }
    UnlockSurface(shape->surface);
    UnlockSurface(desc->surface);
    return true;
}
