// Screen captures: the screen as an uncompressed 24-bit bitmap of 800x600.
#pragma once

#include <cstdint>

#include "Surface.h"

constexpr uint32_t kCaptureFileSize = 1440054;

extern int16_t gCaptureCount;

// F11: the back buffer into "screen%d.bmp" in the install folder.
void CaptureScreen();
// The script's capture: the screen as shown, into path; the capture count is left alone.
bool CaptureScreenTo(const char* path);
// Encodes an 800x600 surface into path. false when it cannot be locked or written.
bool WriteScreenBitmap(Surface* surface, const char* path, bool is555);
