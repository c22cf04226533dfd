// The display: the screen's flip chain and the surfaces drawn into, blits and flips.
#pragma once

#include <cstdint>

#include "Shapes.h"
#include "Surface.h"

extern Surface* gPrimarySurface;
extern Surface* gBackBuffer;
extern Surface* gMapSurface;
extern Surface* gEditorSurface;
extern Surface* gCursorSaveSurface;
extern Surface* gAttackCursorSurface;
extern Surface* gTooltipSaveSurface;
extern Surface* gTooltipSurface;
extern Surface* gChatSurface;
extern Surface* gSavedScreen;

// Set once the display is up; while it is clear the program counts as not started.
extern bool gDisplayStarted;
extern uint32_t gIs555;
extern uint16_t gColorKey;
extern uint32_t gFrameCounter;
extern int16_t gBufferIndex;

extern BlitDesc gBackDesc;
extern BlitDesc gSavedScreenDesc;
extern BlitDesc gViewDesc;
extern BlitDesc gMapDesc;
extern BlitDesc gCursorWorkDesc;
extern BlitDesc gTooltipDesc;

// The display set-up of start-up: the flip chain, the pixel format and the off-screen surfaces,
// in that order. Returns SurfResult::Ok or the failing step's result.
SurfResult SetupDisplay();
// Releases every surface the set-up made.
void ReleaseDisplaySurfaces();
bool InitBlitRects();

bool BltClippedToBack(int32_t x, int32_t y, Surface* source, Rect* sourceRect, uint32_t flags);
bool BltToBack(Surface* source, const Rect* sourceRect, const Rect* destRect, uint32_t flags);
bool FlipSurface();
void FlipToGDI();
void SaveScreen();
void RestoreScreen();
SurfResult RestoreSurfaces();

void TraceDisplayError(SurfResult result, int line);

// The rule of every display call: a busy surface is asked again until it answers; a lost one
// is restored (which redraws the screen by entering the current mode again) and the call counts
// as failed; any other failure is traced with the caller's line. Returns the final result.
template <class Call>
SurfResult CallWithRetry(Call&& call, int line) {
    for (;;) {
        SurfResult result = call();
        if (result == SurfResult::StillDrawing) continue;
        if (result == SurfResult::Lost) {
            SurfResult restored = RestoreSurfaces();
            return restored == SurfResult::Ok ? SurfResult::Lost : restored;
        }
        if (result != SurfResult::Ok) TraceDisplayError(result, line);
        return result;
    }
}
