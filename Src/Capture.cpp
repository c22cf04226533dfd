// Screen captures: the screen as an uncompressed 24-bit bitmap of 800x600.
#include "Capture.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Debug.h"
#include "Draw.h"
#include "Gamefile.h"
#include "Platform.h"

// Saves the 16-bit screen as a 24-bit bitmap file. WriteScreenBitmap locks a surface, builds the
// whole file in memory, unlocks and then writes it. CaptureScreen takes the back buffer under a
// numbered name, while CaptureScreenTo takes the primary surface and the caller's path.
int16_t gCaptureCount = 0;

// Low byte first, as the bitmap format requires on any machine: 0x4D42 becomes 42 4D, the letters
// "BM".
static void PutU16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

static void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool WriteScreenBitmap(Surface* surface, const char* path, bool is555) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    SurfResult locked;
    // A surface still being drawn to is tried again until the lock succeeds or fails for another
    // reason.
    do {
        locked = LockSurface(surface, &pixels, &pitch);
    } while (locked == SurfResult::StillDrawing);
    if (locked != SurfResult::Ok) {
        DebugPrint("ERROR : capture screen failed \n");
        return false;
    }
    std::vector<uint8_t> image(kCaptureFileSize, 0);
    uint8_t* header = image.data();
    PutU16(header + 0, 0x4D42);
    PutU32(header + 2, kCaptureFileSize);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    PutU32(header + 10, 54);
    PutU32(header + 14, 40);
    PutU32(header + 18, 800);
    PutU32(header + 22, 600);
    PutU16(header + 26, 1);
    PutU16(header + 28, 24);
    uint8_t* out = image.data() + 54;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(pixels);
    // A positive height means the bottom row comes first. A row takes 800 * 3 = 2400 bytes, a
    // multiple of 4, so it needs no padding.
    for (int row = 599; row >= 0; --row) {
        // The pitch counts bytes, hence the byte pointer.
        const uint16_t* line = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(row) * pitch);
        for (int col = 0; col < 800; ++col) {
            uint16_t p = line[col];
            // Blue, green, red is the file's order. Five bits are scaled by 8, so 31 becomes 248.
            out[0] = static_cast<uint8_t>((p & 0x1F) * 8);
            if (is555) {
                out[1] = static_cast<uint8_t>(((p >> 5) & 0x1F) * 8);
                out[2] = static_cast<uint8_t>(((p >> 10) & 0x1F) * 8);
            } else {
                out[1] = static_cast<uint8_t>(((p >> 5) & 0x3F) * 4);
                out[2] = static_cast<uint8_t>((p >> 8) & 0xF8);
            }
            out += 3;
        }
    }
    // Released before the file is written, so the lock is not held during disk work.
    UnlockSurface(surface);
    if (!WriteFileAtomic(path, image.data(), image.size())) {
        DebugPrint("could not create %s %s \n", path, path);
        return false;
    }
    return true;
}

void CaptureScreen() {
    char name[32];
    std::snprintf(name, sizeof name, "screen%d.bmp", gCaptureCount);
    // The count wraps back to 0 rather than going negative, so names stay "screen0.bmp" and up.
    gCaptureCount = gCaptureCount == INT16_MAX ? 0 : static_cast<int16_t>(gCaptureCount + 1);
    char path[kPathMax];
    if (!MakeInstallPath(name, path)) return;
    if (gBackBuffer) WriteScreenBitmap(gBackBuffer, path, gIs555 != 0);
}

bool CaptureScreenTo(const char* path) {
    return gPrimarySurface && WriteScreenBitmap(gPrimarySurface, path, gIs555 != 0);
}
