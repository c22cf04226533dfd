// Display surfaces: 16-bit RGB565 pixel memory, blits between them, and the flip chain of the
// screen (a front buffer that is shown and a back buffer that is drawn into).
#pragma once

#include <cstdint>

enum class SurfResult : int32_t {
    Ok = 0,
    Lost,           // the surface lost its memory; RestoreSurface before using it again
    StillDrawing,   // busy: call again
    InvalidRect,    // a rectangle outside its surface, or empty
    InvalidParams,  // a null surface or other bad argument
    LockFailed,
    NotLocked,
    OutOfMemory,
    Generic,
};

// A rectangle with exclusive right and bottom edges.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SurfaceDesc {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes from one row to the next
    uint32_t redMask = 0xF800;
    uint32_t greenMask = 0x07E0;
    uint32_t blueMask = 0x001F;
};

enum BlitFlags : uint32_t {
    BLT_NONE = 0,
    BLT_KEYSRC = 0x01,     // skip source pixels equal to the source's colour key
    BLT_MIRROR_LR = 0x02,  // mirror the source left to right
    BLT_COLORFILL = 0x04,  // fill the destination rectangle with the fill colour
    BLT_WAIT = 0x08,       // wait while the surface is busy instead of answering StillDrawing
};

struct Surface;

// A memory surface of any size from 1x1; null for a size of 0 or below (or above 16384).
Surface* CreateSurface(int32_t width, int32_t height);
// Does nothing for the display's front and back buffers: ReleaseDisplay frees those.
void ReleaseSurface(Surface* surface);

SurfResult GetSurfaceDesc(Surface* surface, SurfaceDesc& out);
// Sets (enabled) or clears the source colour key.
SurfResult SetColorKey(Surface* surface, bool enabled, uint16_t key);

// Copies srcRect of src (the whole source when null) into dstRect of dst (the whole destination
// when null), scaling by nearest neighbour when the sizes differ. With BLT_COLORFILL src may be
// null and fill is written. Every rectangle is checked: one that is empty or reaches outside its
// surface is refused with InvalidRect and nothing is touched. A locked surface takes no blit
// (Generic).
SurfResult Blt(Surface* dst, const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags, uint16_t fill = 0);
// An unscaled copy of srcRect to (x, y), with BLT_KEYSRC and BLT_WAIT honoured.
SurfResult BltFast(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect* srcRect, uint32_t flags);

// Direct access to the pixels. pitch is in bytes and may be wider than width x 2.
SurfResult LockSurface(Surface* surface, uint16_t** pixels, int32_t* pitch);
SurfResult UnlockSurface(Surface* surface);

bool IsSurfaceLost(Surface* surface);
// Gives a lost surface its memory back; its pixels are then undefined (the layer zeroes them).
SurfResult RestoreSurface(Surface* surface);

// The screen: a flip chain of two 800x600 surfaces. The front one is what the window shows.
bool CreateDisplay(Surface** front, Surface** back);
void ReleaseDisplay();
bool HasDisplay();
// Swaps the storage of front and back and shows the new front. With BLT_WAIT it waits while busy.
SurfResult FlipDisplay(uint32_t flags);
// Shows the front buffer again after it was written directly (or when the window was exposed).
void PresentFront();
// The green mask of the screen's pixel format (0x07E0 for RGB565, 0x03E0 for RGB555).
uint32_t GetDisplayGreenMask();

// Fault injection for tests (the headless backend honours it; the desktop backend does too, as
// it shares the same memory surfaces).
void InjectSurfaceLost(Surface* surface);
// The next n blits, flips or locks answer StillDrawing, whatever their flags.
void InjectStillDrawing(int32_t count);
// The next n locks fail.
void InjectLockFailure(int32_t count);
// Headless surfaces get a pitch wider than width x 2, so that code assuming otherwise shows up.
void SetWidePitch(bool wide);
