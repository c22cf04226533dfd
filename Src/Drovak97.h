// The program's entry, the main loop and the window procedures.
#pragma once

#include <cstdint>

#include "Platform.h"

extern uint8_t gAppActive;
extern int16_t gMouseX;
extern int16_t gMouseY;
extern uint32_t gLeftButtonDown;
extern uint32_t gRightButtonDown;
extern uint32_t gLastMessage;
extern uint32_t gFrameTime;
extern uint8_t gRedrawNeeded;
extern uint16_t gFrameDirty;
extern uint8_t gDirtyOverflow;
extern int16_t gBufferViewX[2];
extern int16_t gBufferViewY[2];
extern int16_t gViewX;
extern int16_t gViewY;
extern uint8_t gScrollStep;
extern int16_t gViewLeft, gViewTop, gViewRight, gViewBottom;

int WinMain(int argc, char** argv);

// One pass of the main loop. Returns false when the quit message arrived (its exit code in
// exitCode).
bool MainLoopPass(int* exitCode);

int32_t MainWndProc(const Msg& msg);
int32_t GameWndProc(const Msg& msg);
bool UpdateViewScroll();
void RequestRedraw(bool now);
void HandleMouseHover(uint32_t message);

// The largest scroll origin on one axis: the map picture's size less the map window's, less one,
// and never below 0 (a map picture smaller than the window does not scroll).
int16_t MaxViewOrigin(int32_t mapPixels, int32_t windowPixels);

[[noreturn]] void ExitError(const char* text);

// Back to the start values of the loop's globals (tests).
void ResetMainLoopState();
