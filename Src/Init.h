// Start-up and shut-down.
#pragma once

#include <cstdint>

// The record every saved game begins with: a version text and two line feeds, zero-filled to
// 50 bytes, then 0 and 1.
extern uint8_t gSaveVersion[52];
extern const char* const kVersionText;

bool CheckSingleInstance();
bool DoInit();
[[noreturn]] void InitFail(int32_t code);
void ReleaseAll();
// Saves the settings and ends the process; does nothing when the display is not (or no longer)
// up, so that the window's destruction during the shut-down does not run it twice.
void EndGame(int line, const char* file);
void FillSaveVersion();
