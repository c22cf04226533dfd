// Memory surfaces: their pixels, colour key, lock and lost state, and the injected faults.
#include <atomic>
#include <cstring>
#include <new>

#include "SurfaceInternal.h"

namespace {

// Keeps surfaces in ordinary memory, together with the flags that the calls test: locked, lost and
// the colour key. A lock hands out the pixel pointer and the pitch, and must be paired with
// UnlockSurface, because a second lock fails until then. Losing a surface only sets a flag; the
// memory stays allocated and RestoreSurface zeroes it. Injected faults are atomic counters, from
// which TakeOne takes one at a time.
constexpr int32_t kMaxSide = 16384;
std::atomic<bool> gWidePitch{false};
std::atomic<int32_t> gStillDrawing{0};
std::atomic<int32_t> gLockFailures{0};

// Counts a fault down; true when one was due.
bool TakeOne(std::atomic<int32_t>& counter) {
    int32_t n = counter.load();
    // A failed exchange loads the current value into n, so the loop tests it afresh and two
    // threads cannot both take the last fault.
    while (n > 0)
        if (counter.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

}  // namespace

namespace platform_internal {

Surface* NewSurface(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    const int32_t rowBytes = width * 2 + (gWidePitch ? 64 : 0);
    // Rounds up to a multiple of 4: a width of 5 needs 10 bytes and gets a pitch of 12, or 76 with
    // the wide pitch.
    const int32_t pitch = (rowBytes + 3) & ~3;
    auto* surface = new (std::nothrow) Surface;
    if (!surface) return nullptr;
    // The count is in 16-bit pixels, hence half the pitch. The closing parentheses zero the
    // memory.
    surface->pixels.reset(new (std::nothrow) uint16_t[size_t(pitch / 2) * size_t(height)]());
    if (!surface->pixels) {
        delete surface;
        return nullptr;
    }
    surface->width = width;
    surface->height = height;
    surface->pitch = pitch;
    return surface;
}

void ZeroPixels(Surface& surface) {
    // Clears whole rows by pitch, padding included.
    std::memset(surface.pixels.get(), 0, size_t(surface.pitch) * size_t(surface.height));
}

bool TakeStillDrawing() {
    return TakeOne(gStillDrawing);
}
bool TakeLockFailure() {
    return TakeOne(gLockFailures);
}

}  // namespace platform_internal

Surface* CreateSurface(int32_t width, int32_t height) {
    return platform_internal::NewSurface(width, height);
}

void ReleaseSurface(Surface* surface) {
    if (surface && !surface->display) delete surface;
}

SurfResult GetSurfaceDesc(Surface* surface, SurfaceDesc& out) {
    if (!surface) return SurfResult::InvalidParams;
    out = SurfaceDesc{};
    out.width = surface->width;
    out.height = surface->height;
    out.pitch = surface->pitch;
    return SurfResult::Ok;
}

SurfResult SetColorKey(Surface* surface, bool enabled, uint16_t key) {
    if (!surface) return SurfResult::InvalidParams;
    surface->hasKey = enabled;
    surface->key = enabled ? key : 0;
    return SurfResult::Ok;
}

SurfResult LockSurface(Surface* surface, uint16_t** pixels, int32_t* pitch) {
    if (!surface || !pixels || !pitch) return SurfResult::InvalidParams;
    // A busy fault is used up even if the surface is lost, while a lost surface leaves the lock
    // failures uncounted.
    if (platform_internal::TakeStillDrawing()) return SurfResult::StillDrawing;
    if (surface->lost) return SurfResult::Lost;
    // The injected failure is tested first, so it is used up even when the surface is already
    // locked.
    if (platform_internal::TakeLockFailure() || surface->locked) return SurfResult::LockFailed;
    surface->locked = true;
    *pixels = surface->pixels.get();
    *pitch = surface->pitch;
    return SurfResult::Ok;
}

SurfResult UnlockSurface(Surface* surface) {
    if (!surface) return SurfResult::InvalidParams;
    if (!surface->locked) return SurfResult::NotLocked;
    surface->locked = false;
    return SurfResult::Ok;
}

bool IsSurfaceLost(Surface* surface) {
    return surface && surface->lost;
}

SurfResult RestoreSurface(Surface* surface) {
    if (!surface) return SurfResult::InvalidParams;
    // A surface that is not lost keeps its pixels.
    if (surface->lost) {
        platform_internal::ZeroPixels(*surface);
        surface->lost = false;
    }
    return SurfResult::Ok;
}

void InjectSurfaceLost(Surface* surface) {
    if (surface) surface->lost = true;
}

void InjectStillDrawing(int32_t count) {
    // Sets the count anew instead of adding to it; 0 or below cancels what is left.
    gStillDrawing = count > 0 ? count : 0;
}

void InjectLockFailure(int32_t count) {
    gLockFailures = count > 0 ? count : 0;
}

void SetWidePitch(bool wide) {
    // Counts for surfaces created from now on; existing ones keep their pitch.
    gWidePitch = wide;
}
