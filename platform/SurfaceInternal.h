// The memory behind a Surface, shared by the surface, blit and display files.
#pragma once

#include <memory>

#include "Surface.h"

struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes, always a multiple of 4
    std::unique_ptr<uint16_t[]> pixels;
    bool hasKey = false;
    uint16_t key = 0;
    bool locked = false;
    bool lost = false;
    bool display = false;  // front or back buffer: owned by the display, not by ReleaseSurface

    uint16_t* Row(int32_t y) { return pixels.get() + size_t(y) * size_t(pitch / 2); }
    const uint16_t* Row(int32_t y) const { return pixels.get() + size_t(y) * size_t(pitch / 2); }
};

namespace platform_internal {

// A zeroed surface with the pitch that SetWidePitch asks for; null when it cannot be had.
Surface* NewSurface(int32_t width, int32_t height);
void ZeroPixels(Surface& surface);
// Each answers whether an injected fault is due now, and uses it up.
bool TakeStillDrawing();
bool TakeLockFailure();

}  // namespace platform_internal
