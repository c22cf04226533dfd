// The display: the screen's flip chain and the surfaces drawn into, blits and flips.
#pragma once

#include <cstdint>

#include "Surface.h"

extern Surface* gPrimarySurface;
extern Surface* gBackBuffer;
// Set once the display is up; while it is clear the program counts as not started.
extern bool gDisplayStarted;
extern uint32_t gIs555;
extern uint16_t gColorKey;
extern uint32_t gFrameCounter;
extern int16_t gBufferIndex;

// The display set-up of start-up. Returns SurfResult::Ok or the failing step's result.
SurfResult SetupDisplay();
// Releases every surface the set-up made.
void ReleaseDisplaySurfaces();

bool FlipSurface();
void FlipToGDI();
void ClearSurface(Surface* surface, uint16_t pixel);
