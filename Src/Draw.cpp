// The display: the screen's flip chain and the surfaces drawn into, blits and flips.
#include "Draw.h"

#include "Debug.h"

Surface* gPrimarySurface = nullptr;
Surface* gBackBuffer = nullptr;
bool gDisplayStarted = false;
uint32_t gIs555 = 0;
uint16_t gColorKey = 0xF81F;
uint32_t gFrameCounter = 0;
int16_t gBufferIndex = 0;

SurfResult SetupDisplay() {
    if (!CreateDisplay(&gPrimarySurface, &gBackBuffer)) return SurfResult::Generic;
    gDisplayStarted = true;
    gIs555 = GetDisplayGreenMask() == 0x03E0 ? 1 : 0;
    gColorKey = gIs555 ? 0x7C1F : 0xF81F;
    return SurfResult::Ok;
}

void ReleaseDisplaySurfaces() {
    if (!gDisplayStarted) return;
    ReleaseDisplay();
    gPrimarySurface = nullptr;
    gBackBuffer = nullptr;
    gDisplayStarted = false;
}

bool FlipSurface() {
    ++gFrameCounter;
    for (;;) {
        SurfResult result = FlipDisplay(BLT_WAIT);
        if (result == SurfResult::Ok) break;
        if (result == SurfResult::StillDrawing) continue;
        OutputError(kDisplayErrorBase + static_cast<int32_t>(result), __LINE__, "Draw");
        DebugPrint("ERROR : In FlipSurface During Flip \n");
        return false;
    }
    gBufferIndex ^= 1;
    return true;
}

// Our message boxes are drawn over the game by the platform layer, so there is no other surface
// to hand the screen to first.
void FlipToGDI() {}

void ClearSurface(Surface* surface, uint16_t pixel) {
    if (surface) Blt(surface, nullptr, nullptr, nullptr, BLT_COLORFILL | BLT_WAIT, pixel);
}
