// The display: the screen's flip chain and the surfaces drawn into, blits and flips.
#include "Draw.h"

#include "Debug.h"
#include "Frame.h"
#include "TextBox.h"
#include "Drovak97.h"
#include "Hotspot.h"
#include "Pending.h"
#include "Settings.h"

// Owns the surfaces the game draws into and brings finished frames to the screen. SetupDisplay
// creates the flip chain and the off-screen surfaces, and InitBlitRects then describes them for
// the drawing code, so the two must run in that order. Drawing collects in gBackBuffer until
// FlipSurface shows it. When a surface is reported lost, RestoreSurfaces brings the surfaces back
// and rebuilds their contents by entering the current game mode again.
Surface* gPrimarySurface = nullptr;
Surface* gBackBuffer = nullptr;
Surface* gMapSurface = nullptr;
Surface* gEditorSurface = nullptr;
Surface* gCursorSaveSurface = nullptr;
Surface* gAttackCursorSurface = nullptr;
Surface* gTooltipSaveSurface = nullptr;
Surface* gTooltipSurface = nullptr;
Surface* gChatSurface = nullptr;
Surface* gSavedScreen = nullptr;

bool gDisplayStarted = false;
uint32_t gIs555 = 0;
// Full red and blue without green. This is the value for 16-bit pixels with six green bits;
// SetupDisplay replaces it when green has five.
uint16_t gColorKey = 0xF81F;
uint32_t gFrameCounter = 0;
// Switches between 0 and 1 with each successful flip.
int16_t gBufferIndex = 0;

// The bounds in these descriptions are inclusive, so a full screen ends at 799,599. They hold
// copies of the surface pointers, taken when InitBlitRects runs.
BlitDesc gBackDesc;
BlitDesc gSavedScreenDesc;
BlitDesc gViewDesc;
BlitDesc gMapDesc;
BlitDesc gCursorWorkDesc;
BlitDesc gTooltipDesc;

// The off-screen surfaces in the order they are made (and restored, with the cursor save twice).
struct OffscreenSurface {
    // Points at the global variable, so one table serves both creating and releasing. A null
    // failure text means that the failure is not logged; SetupDisplay still reports it.
    Surface** surface;
    int32_t width, height;
    bool keyed;
    const char* failure;
};
static const OffscreenSurface kOffscreen[] = {
    {&gMapSurface, 1920, 1920, false, "ERROR : Could not create map surface \n"},
    {&gEditorSurface, 1920, 1920, false, "ERROR : Could not create editor surface \n"},
    {&gCursorSaveSurface, 90, 70, false, nullptr},
    {&gAttackCursorSurface, 90, 70, true, nullptr},
    {&gTooltipSaveSurface, 300, 60, false, nullptr},
    {&gTooltipSurface, 300, 60, true, nullptr},
    {&gChatSurface, 420, 200, true, nullptr},
    {&gSavedScreen, 800, 600, true, nullptr},
};

void TraceDisplayError(SurfResult result, int line) {
    OutputError(kDisplayErrorBase + static_cast<int32_t>(result), line, "Draw");
}

SurfResult SetupDisplay() {
    if (!CreateDisplay(&gPrimarySurface, &gBackBuffer)) return SurfResult::Generic;
    // Set before the off-screen surfaces are made, so that ReleaseDisplaySurfaces does its work
    // even when one of them fails halfway.
    gDisplayStarted = true;
    // A green mask of 0x03E0 covers bits 5 to 9, five bits, which marks the 555 format. Any other
    // mask is treated as 565.
    gIs555 = GetDisplayGreenMask() == 0x03E0 ? 1 : 0;
    gColorKey = gIs555 ? 0x7C1F : 0xF81F;
    for (const OffscreenSurface& made : kOffscreen) {
        *made.surface = CreateSurface(made.width, made.height);
        if (!*made.surface) {
            if (made.failure) DebugPrint("%s", made.failure);
            return SurfResult::OutOfMemory;
        }
        // The key depends on the pixel format, which is why the format is settled before this
        // loop.
        if (made.keyed) SetColorKey(*made.surface, true, gColorKey);
    }
    return SurfResult::Ok;
}

void ReleaseDisplaySurfaces() {
    // A second call, or one before the display is up, does nothing.
    if (!gDisplayStarted) return;
    for (const OffscreenSurface& made : kOffscreen) {
        ReleaseSurface(*made.surface);
        *made.surface = nullptr;
    }
    ReleaseDisplay();
    gPrimarySurface = nullptr;
    gBackBuffer = nullptr;
    gDisplayStarted = false;
}

static BlitDesc MakeDesc(int32_t left, int32_t top, int32_t right, int32_t bottom, Surface* surface) {
    // The empty braces zero the fields that are not set below.
    BlitDesc desc{};
    desc.left = left;
    desc.top = top;
    desc.right = right;
    desc.bottom = bottom;
    desc.surface = surface;
    return desc;
}

bool InitBlitRects() {
    gBackDesc = MakeDesc(0, 0, 799, 599, gBackBuffer);
    gSavedScreenDesc = MakeDesc(0, 0, 799, 599, gSavedScreen);
    gViewDesc = MakeDesc(gViewLeft, gViewTop, gViewRight, gViewBottom, gBackBuffer);
    SurfaceDesc map{};
    // Without a readable map surface the set-up stops here, before the shape library is
    // initialised.
    if (!gMapSurface || GetSurfaceDesc(gMapSurface, map) != SurfResult::Ok) return false;
    // The map's bounds come from the surface itself: a width of 1920 gives a right edge of 1919.
    gMapDesc = MakeDesc(0, 0, map.width - 1, map.height - 1, gMapSurface);
    gCursorWorkDesc = MakeDesc(0, 0, 89, 69, nullptr);
    gTooltipDesc = MakeDesc(0, 0, 299, 59, gTooltipSurface);
    InitChatSurface();
    // The shape library receives the pixel format and key found by SetupDisplay, so running this
    // first would hand it the defaults.
    return InitShapeLib(gIs555 != 0, gColorKey) && gPrimarySurface && gBackBuffer;
}

// Trims a blit to the 800 by 600 screen without scaling. The caller's sourceRect is changed in the
// process, so it cannot be reused as it was. At x = -10 a source from 0 to 50 becomes 10 to 50
// drawn at 0; at x = 780 it becomes 0 to 20.
bool BltClippedToBack(int32_t x, int32_t y, Surface* source, Rect* sourceRect, uint32_t flags) {
    if (x < 0) {
        sourceRect->left -= x;
        x = 0;
    }
    // Nothing left to draw counts as success. The width is tested after the left trim, which may
    // have brought it to zero or below.
    if (x >= 800 || sourceRect->right - sourceRect->left < 1) return true;
    if (x + (sourceRect->right - sourceRect->left) > 800) sourceRect->right = sourceRect->left + 800 - x;
    if (y < 0) {
        sourceRect->top -= y;
        y = 0;
    }
    if (y >= 600 || sourceRect->bottom - sourceRect->top < 1) return true;
    if (y + (sourceRect->bottom - sourceRect->top) > 600) sourceRect->bottom = sourceRect->top + 600 - y;
    // The destination is built from the trimmed source, so both have the same size.
    Rect dest{x, y, x + sourceRect->right - sourceRect->left, y + sourceRect->bottom - sourceRect->top};
    return CallWithRetry([&] { return Blt(gBackBuffer, &dest, source, sourceRect, flags); }, __LINE__) ==
           SurfResult::Ok;
}

// Does no clipping of its own. A false result also covers a surface that was lost and restored:
// the blit is not repeated, and the rectangles are logged.
bool BltToBack(Surface* source, const Rect* sourceRect, const Rect* destRect, uint32_t flags) {
    SurfResult result = CallWithRetry([&] { return Blt(gBackBuffer, destRect, source, sourceRect, flags); }, __LINE__);
    if (result == SurfResult::Ok) return true;
    if (sourceRect) {
        DebugPrint("ERROR : pSrcRect = %d,%d x %d,%d \n", sourceRect->left, sourceRect->top, sourceRect->right,
                   sourceRect->bottom);
    }
    if (destRect) {
        DebugPrint("ERROR : pDestRect = %d,%d x %d,%d \n", destRect->left, destRect->top, destRect->right,
                   destRect->bottom);
    }
    return false;
}

bool FlipSurface() {
    // The cursor has to be in the back buffer before the flip shows it.
    DrawCursor();
    ++gFrameCounter;
    for (;;) {
        SurfResult result = FlipDisplay(BLT_WAIT);
        if (result == SurfResult::Ok) break;
        // A busy display is simply asked again, with no limit on the number of tries.
        if (result == SurfResult::StillDrawing) continue;
        if (result == SurfResult::Lost) {
            DebugPrint("ERROR : FlipSurface : surface lost during flip \n");
            // Even a successful restore ends in false: this frame was not shown, and the buffer
            // index stays as it was.
            if (RestoreSurfaces() != SurfResult::Ok) {
                DebugPrint("ERROR : FlipSurface : surface could not be restored \n");
            }
        } else {
            TraceDisplayError(result, __LINE__);
        }
        DebugPrint("ERROR : In FlipSurface During Flip \n");
        return false;
    }
    // Only a completed flip changes the index. CopyDirtyRects runs afterwards and so works with
    // the new value.
    gBufferIndex ^= 1;
    CopyDirtyRects(true);
    return true;
}

// Our message boxes and dialogs are drawn over the game by the platform layer, so there is no
// other surface to hand the screen to first.
void FlipToGDI() {}

// There is a single saved picture; each call overwrites the one before.
void SaveScreen() { BltFast(gSavedScreen, 0, 0, gBackBuffer, nullptr, BLT_WAIT); }

void RestoreScreen() {
    BltFast(gBackBuffer, 0, 0, gSavedScreen, nullptr, BLT_WAIT);
    // The copy replaces the whole screen but adds no dirty rectangle, so the overflow flag is
    // raised instead.
    gDirtyOverflow = 1;
}

static bool sRestoring = false;

SurfResult RestoreSurfaces() {
    // A blit inside the restore's own redraw may meet a lost surface again; it must not start a
    // second restore beneath the first.
    if (sRestoring) return SurfResult::Lost;
    sRestoring = true;
    Surface* const order[] = {gPrimarySurface, gMapSurface,     gCursorSaveSurface, gAttackCursorSurface,
                              gEditorSurface,  gCursorSaveSurface, gTooltipSurface, gTooltipSaveSurface,
                              gChatSurface,    gSavedScreen};
    // The first surface that fails ends the attempt. The guard is cleared on that path too,
    // otherwise every later restore would be refused.
    for (Surface* surface : order) {
        SurfResult result = RestoreSurface(surface);
        // The back buffer is not in the list; it is restored right after the primary surface it
        // belongs to.
        if (surface == gPrimarySurface && result == SurfResult::Ok) result = RestoreSurface(gBackBuffer);
        if (result != SurfResult::Ok) {
            sRestoring = false;
            return result;
        }
    }
    // The remembered view positions of both buffers are discarded, as they describe pictures drawn
    // before the loss.
    gBufferViewX[0] = gBufferViewX[1] = -1;
    gBufferViewY[0] = gBufferViewY[1] = -1;
    int32_t map = gCurrentMap;
    // With -1 here the map no longer counts as the current one when LoadMapPicture is asked for it
    // again.
    gCurrentMap = -1;
    LoadMapPicture(map);
    if (gShowHexGrid) DrawHexGrid(0);
    HideSystemCursor();
    DrawAllUnits(1, 0);
    SetCursorShape(0);
    uint32_t mode = gGameMode;
    uint32_t lastMode = gLastGameMode;
    DebugPrint("before gGameMode = %d gLastGameMode = %d \n", mode, lastMode);
    // The mode is entered again as if coming from the previous one, which redraws its screen. Both
    // variables are put back afterwards, so leaving the mode later still leads to the same place.
    gGameMode = gLastGameMode;
    SetGameMode(mode, true);
    gGameMode = mode;
    gLastGameMode = lastMode;
    DebugPrint("after gGameMode = %d gLastGameMode = %d \n", gGameMode, gLastGameMode);
    sRestoring = false;
    return SurfResult::Ok;
}
