// The screen's flip chain. A flip swaps the pixel storage of front and back, not the Surface
// objects, so the game's pointers to the front and the back buffer keep their meaning.
#include <atomic>
#include <utility>

#include "PlatformInternal.h"
#include "SurfaceInternal.h"

using namespace platform_internal;

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

Surface* gFront = nullptr;
Surface* gBack = nullptr;
std::atomic<bool> gPresentRequested{false};

void FreeSurface(Surface*& surface) {
    delete surface;
    surface = nullptr;
}

}  // namespace

namespace platform_internal {

void ResetDisplay() {
    ReleaseDisplay();
    InjectStillDrawing(0);
    InjectLockFailure(0);
    gPresentRequested = false;
}

void PresentIfRequested() {
    if (gPresentRequested.exchange(false)) PresentFront();
}

}  // namespace platform_internal

bool CreateDisplay(Surface** front, Surface** back) {
    if (!front || !back) return false;
    if (!gFront) {
        gFront = NewSurface(kScreenWidth, kScreenHeight);
        gBack = NewSurface(kScreenWidth, kScreenHeight);
        if (!gFront || !gBack) {
            FreeSurface(gFront);
            FreeSurface(gBack);
            return false;
        }
        gFront->display = true;
        gBack->display = true;
    }
    *front = gFront;
    *back = gBack;
    return true;
}

void ReleaseDisplay() {
    FreeSurface(gFront);
    FreeSurface(gBack);
}

bool HasDisplay() {
    return gFront != nullptr;
}

SurfResult FlipDisplay(uint32_t) {
    if (!gFront) return SurfResult::InvalidParams;
    if (TakeStillDrawing()) return SurfResult::StillDrawing;
    if (gFront->lost || gBack->lost) return SurfResult::Lost;
    if (gFront->locked || gBack->locked) return SurfResult::Generic;
    std::swap(gFront->pixels, gBack->pixels);
    PresentFront();
    return SurfResult::Ok;
}

void PresentFront() {
    if (!gFront || gFront->lost) return;
    // The window belongs to the main thread; another thread's picture is shown on its next pass.
    if (!IsMainThread()) {
        gPresentRequested = true;
        return;
    }
    if (Backend* backend = CurrentBackend()) backend->Present(gFront->pixels.get(), gFront->pitch);
}

uint32_t GetDisplayGreenMask() {
    return 0x07E0;
}
