// A frame's pixels: run-length decoding, the RGB555 conversion and the copy into its surface.
#include <cstring>
#include <vector>

#include "ShapesInternal.h"

using namespace shapes_internal;

namespace {

// Brings one frame's file data into its surface by way of a temporary buffer of width * height
// pixels. FillFrameSurface checks the sizes, fills the buffer through DecodeShapeRle or from raw
// pixels, converts it in place if gShapeIs555 is set, and only then locks the surface. The lock is
// thus held just for the row copies, with no return between it and the unlock.
constexpr size_t kRunSize = 3;

}  // namespace

size_t DecodeShapeRle(const uint8_t* data, size_t dataSize, uint16_t* pixels, size_t pixelCount) {
    if (!pixels) return 0;
    size_t filled = 0;
    if (data) {
        // The subtraction cannot wrap, as at moves on only past a complete run: 7 bytes give runs
        // at 0 and 3, then 1 byte is left and the loop ends.
        for (size_t at = 0; dataSize - at >= kRunSize && filled < pixelCount; at += kRunSize) {
            const size_t count = data[at];
            const uint16_t pixel = ReadU16(data + at + 1);
            const size_t take = count < pixelCount - filled ? count : pixelCount - filled;
            for (size_t i = 0; i < take; ++i) pixels[filled + i] = pixel;
            filled += take;
        }
    }
    std::memset(pixels + filled, 0, (pixelCount - filled) * sizeof(uint16_t));
    return filled;
}

void ConvertPixelsTo555(uint16_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint16_t p = pixels[i];
        // Blue stays, red and green move down one bit and green loses its lowest: 0xF81F becomes
        // 0x7C1F. A second pass would spoil the colours.
        pixels[i] = uint16_t((p & 0x001F) | ((p >> 1) & 0x7FE0));
    }
}

bool FillFrameSurface(ShapeFrame& frame, const ShapeHeader& header, const uint8_t* data, size_t dataSize) {
    const uint32_t width = frame.width;
    const uint32_t height = frame.height;
    SurfaceDesc desc;
    if (!frame.surface || GetSurfaceDesc(frame.surface, desc) != SurfResult::Ok) return false;
    if (width == 0 || height == 0 || width > uint32_t(desc.width) || height > uint32_t(desc.height)) return false;
    if (dataSize > 0 && !data) return false;

    const size_t count = size_t(width) * height;
    std::vector<uint16_t> pixels(count);
    if (header.compressed != 0) {
        DecodeShapeRle(data, dataSize, pixels.data(), count);
    } else {
        if (dataSize / 2 < count) return false;
        // The image carries no alignment promise, so the pixels are read byte by byte.
        for (size_t i = 0; i < count; ++i) pixels[i] = ReadU16(data + 2 * i);
    }
    if (gShapeIs555) ConvertPixelsTo555(pixels.data(), count);

    uint16_t* target = nullptr;
    int32_t pitch = 0;
    if (LockWaiting(frame.surface, &target, &pitch) != SurfResult::Ok) return false;
    // The pitch counts bytes and may exceed the row's width, hence the byte pointer and a copy per
    // row.
    auto* row = reinterpret_cast<uint8_t*>(target);
    for (uint32_t y = 0; y < height; ++y, row += pitch)
        std::memcpy(row, pixels.data() + size_t(y) * width, size_t(width) * sizeof(uint16_t));
    UnlockSurface(frame.surface);
    return true;
}
