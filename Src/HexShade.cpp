// The per-hex shading of the map picture. Each channel of each map pixel has a bit in one of
// three masks that says it was darkened; only marked channels are given back and a marked
// channel is never darkened again, so shading is undone pixel by pixel without the clean copy.
#include <algorithm>
#include <cstring>

#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Placement.h"

// Darkens hexes on the map surface by a fixed step per colour channel and later adds the same step
// back. ShadeHex treats one hex, passing each pixel inside its outline to ShadePixel; the routines
// below it walk the map and choose between darkening and restoring. The masks describe what is on
// gMapSurface at this moment, so the two must change together. When a fresh picture is loaded,
// ClearShadeMasks has to run before the next restore, or clean pixels would be brightened.
uint8_t gShadeMaskRed[kShadeMaskBytes];
uint8_t gShadeMaskGreen[kShadeMaskBytes];
uint8_t gShadeMaskBlue[kShadeMaskBytes];
HexShadeFn gHexShadeCallback = RefreshMoveShading;

namespace {

struct Channel {
    int32_t shift;
    uint16_t mask;  // of the value once shifted down
    uint16_t step;
    uint8_t* marks;
};

// Red, green and blue as the display holds them.
void GetChannels(Channel out[3]) {
    // The step is in the channel's own units: 6 of 31 for five bits and 12 of 63 for six-bit
    // green, about a fifth of full brightness either way, so shading hardly shifts the hue.
    if (gIs555) {
        out[0] = {10, 0x1F, 6, gShadeMaskRed};
        out[1] = {5, 0x1F, 6, gShadeMaskGreen};
    } else {
        out[0] = {11, 0x1F, 6, gShadeMaskRed};
        out[1] = {5, 0x3F, 12, gShadeMaskGreen};
    }
    out[2] = {0, 0x1F, 6, gShadeMaskBlue};
}

bool Marked(const uint8_t* marks, int32_t px, int32_t py) {
    // The leftmost pixel is the highest bit: px 10 is bit 0x20 of byte 1. Nothing is checked here,
    // so callers must keep both coordinates on the map surface.
    return marks[py * kShadeMaskRowBytes + px / 8] & (0x80 >> (px & 7));
}

// Whether the hex is already as wanted, judged on the 4 x 4 pixels round its centre.
bool CentreNeedsWork(const Channel channels[3], int32_t cx, int32_t cy, bool restore) {
    for (int32_t y = cy - 2; y <= cy + 1; ++y) {
        for (int32_t x = cx - 2; x <= cx + 1; ++x) {
            if (x < 0 || y < 0 || x >= kMapSurfaceSide || y >= kMapSurfaceSide) continue;
            for (int32_t c = 0; c < 3; ++c) {
                const bool marked = Marked(channels[c].marks, x, y);
                // Restoring has work to do where a mark is set, darkening where one is missing.
                // One such channel is enough to answer.
                if (restore == marked) return true;
            }
        }
    }
    return false;
}

uint16_t ShadePixel(uint16_t pixel, const Channel channels[3], int32_t px, int32_t py, bool restore) {
    const int32_t byte = py * kShadeMaskRowBytes + px / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (px & 7));
    for (int32_t c = 0; c < 3; ++c) {
        const Channel& ch = channels[c];
        int32_t value = (pixel >> ch.shift) & ch.mask;
        const bool marked = ch.marks[byte] & bit;
        if (restore) {
            if (!marked) continue;
            // A red of 20 is darkened to 14 and comes back as 20. The cap keeps a pixel that was
            // repainted brighter in between from spilling into the next channel.
            value = std::min<int32_t>(value + ch.step, ch.mask);
            ch.marks[byte] &= static_cast<uint8_t>(~bit);
        } else {
            // A channel this dark has nothing to give: it stays as it is, unmarked.
            if (marked || value < ch.step) continue;
            value -= ch.step;
            ch.marks[byte] |= bit;
        }
        pixel = static_cast<uint16_t>((pixel & ~(ch.mask << ch.shift)) | (value << ch.shift));
    }
    return pixel;
}

bool InsideLoadedMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < gMapBlock.width && y < gMapBlock.height && x < kMapColumns && y < kMapRows;
}

// Both sizes are cut to the fixed arrays, so a visitor may index gMoveMap without checking. The
// visitor is a plain function pointer, so a lambda passed here cannot capture anything.
void ForEveryHex(bool rowsOuter, void (*visit)(int32_t x, int32_t y)) {
    const int32_t width = std::min<int32_t>(gMapBlock.width, kMapColumns);
    const int32_t height = std::min<int32_t>(gMapBlock.height, kMapRows);
    if (rowsOuter) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) visit(x, y);
    } else {
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) visit(x, y);
    }
}

void RestoreHex(int32_t x, int32_t y) {
    ShadeHex(x, y, 1);
}

}  // namespace

void ShadeHex(int32_t x, int32_t y, int32_t restore) {
    if (!InsideLoadedMap(x, y) || !gMapSurface) return;
    int32_t cx = 0, cy = 0;
    HexToMapPixel(x, y, &cx, &cy);
    if (cx < 0 || cy < 0 || cx >= kMapSurfaceSide || cy >= kMapSurfaceSide) return;
    Channel channels[3];
    GetChannels(channels);
    // Asked before locking, so that a walk over the whole map costs little for hexes already in
    // the wanted state.
    if (!CentreNeedsWork(channels, cx, cy, restore != 0)) return;
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    if (LockSurface(gMapSurface, &pixels, &pitch) != SurfResult::Ok) return;
    SurfaceDesc desc{};
    GetSurfaceDesc(gMapSurface, desc);
    // The smallest of the three bounds both the pixels and the mask bits, whichever surface size
    // is in use.
    const int32_t side = std::min({desc.width, desc.height, kMapSurfaceSide});
    uint8_t* base = reinterpret_cast<uint8_t*>(pixels);
    for (int32_t r = 0; r < kHexHeight; ++r) {
        const int32_t py = cy - 24 + r;
        if (py < 0 || py >= side) continue;
        // The pitch counts bytes, not pixels, hence the byte pointer. The hex's box starts 29
        // pixels left of its centre and 24 above it, and a hex on the border is clipped rather
        // than skipped.
        uint16_t* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(py) * pitch);
        const int32_t first = std::max(0, cx - 29 + gHexSpans[r][0]);
        const int32_t last = std::min(side - 1, cx - 29 + gHexSpans[r][1]);
        for (int32_t px = first; px <= last; ++px) row[px] = ShadePixel(row[px], channels, px, py, restore != 0);
    }
    UnlockSurface(gMapSurface);
}

void ClearShadeMasks() {
    std::memset(gShadeMaskRed, 0, sizeof gShadeMaskRed);
    std::memset(gShadeMaskGreen, 0, sizeof gShadeMaskGreen);
    std::memset(gShadeMaskBlue, 0, sizeof gShadeMaskBlue);
}

void UnshadeAllHexes() {
    gRedrawNeeded = 1;
    ForEveryHex(true, RestoreHex);
}

void ClearHexShading() {
    gRedrawNeeded = 1;
    ForEveryHex(false, RestoreHex);
}

void ShadeReachableHexes() {
    const bool humanViewing = gCurrentPlayer >= 0 && gCurrentPlayer < 4 && !gPlayerTable[gCurrentPlayer].computer &&
                              gViewSide == gPlayerTable[gCurrentPlayer].side;
    // When a computer moves or the other side is in view, old shading is wiped rather than left
    // standing. Units of medium 1 are handled the same way below.
    if (!humanViewing) {
        ForEveryHex(true, RestoreHex);
        return;
    }
    const UnitRecord* unit = GetUnitPtr(gCurrentPlayer, gCurrentUnit);
    const EquipRecord* equip = unit ? GetEquipPtr(unit->currentEquip) : nullptr;
    if (equip && equip->medium == 1) {
        ForEveryHex(true, RestoreHex);
        return;
    }
    ForEveryHex(true, [](int32_t x, int32_t y) {
        const uint16_t points = gMoveMap[y][x].points;
        // Reachable hexes are the ones darkened; those unreached or held by friends get their own
        // colours back.
        ShadeHex(x, y, (points & (MOVE_UNREACHED | MOVE_FRIENDLY)) ? 1 : 0);
    });
}

void RefreshMoveShading() {
    gRedrawNeeded = 1;
    ShadeReachableHexes();
}

void ShadePlaceableHexes() {
    UnitRecord* unit = GetUnitPtr(gCurrentPlayer, gPlaceSelection);
    if (gGameMode == MODE_EDITOR_DEPLOY || gGameMode == MODE_EDITOR_PLACE || !unit || unit->status == 0) {
        ForEveryHex(true, RestoreHex);
        return;
    }
    // Static because the lambda cannot capture; it is set again on each call before the walk reads
    // it.
    static UnitRecord* placed;
    placed = unit;
    ForEveryHex(true, [](int32_t x, int32_t y) { ShadeHex(x, y, CanPlaceUnitAt(x, y, placed) ? 0 : 1); });
}

void SetHexShadeCallback(HexShadeFn routine) {
    gHexShadeCallback = routine;
}
