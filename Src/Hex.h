// Hex geometry and the map view: flat-topped hexes in columns, odd columns half a hex lower; the
// eight direction numbers, neighbours, directions and distances between hexes, the conversions
// between hexes, map pixels and screen points, the accessors into the map block, the scenario's
// hex data and the move map, the per-hex shading of the map picture, and the hex grid.
#pragma once

#include <cstdint>

#include "Loadmap.h"
#include "Pending.h"
#include "Unit.h"

// A hex is 60 x 50 pixels; columns stand 45 pixels apart (neighbouring columns overlap by 15).
constexpr int32_t kHexWidth = 60;
constexpr int32_t kHexHeight = 50;
constexpr int32_t kHexColumnStep = 45;
// The map surface's side, in pixels.
constexpr int32_t kMapSurfaceSide = 1920;

enum HexDirection : uint8_t {
    HEX_N = 0,
    HEX_NE = 1,
    HEX_E = 2,
    HEX_SE = 3,
    HEX_S = 4,
    HEX_SW = 5,
    HEX_W = 6,
    HEX_NW = 7,
};
// The six directions that reach a neighbour: E and W name hexes in the same row, which are the
// NE/SE or NW/SW neighbours by the column's parity.
constexpr bool IsRealHexDirection(int32_t d) {
    return d >= 0 && d < 8 && (d & 3) != 2;
}

// The outline's six edges from the hex's top-left corner: top, upper right, lower right,
// bottom, lower left, upper left ({x1, y1, x2, y2}).
extern const int16_t gHexGeometry[6][4];
// The first and last column inside the hex on each of its 50 rows (inclusive).
extern const int16_t gHexSpans[kHexHeight][2];

extern uint8_t gDirectionTieMask;
extern UnitRecord* gHexAirUnit;
extern UnitRecord* gHexGroundUnit;

// Moves (x, y) one hex in dir; false when that leaves the map (the coordinates are then not to
// be used).
bool GetNeighbourHex(int32_t dir, int32_t* x, int32_t* y);
// Also sets gDirectionTieMask: the two directions between which the line runs exactly, else 0.
HexDirection GetHexDirection(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int16_t HexDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// An approximation the computer player uses: the longer axis plus half the shorter.
uint8_t QuickHexDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

int32_t HexColumnToX(int32_t x);
int32_t HexRowToY(int32_t x, int32_t y);
void HexToMapPixel(int32_t x, int32_t y, int32_t* px, int32_t* py);
// The hex whose centre is nearest; false when a result is negative. Not limited to the map.
bool MapPixelToHex(int32_t px, int32_t py, int32_t* x, int32_t* y);
// false outside the map window.
bool ScreenToHex(int32_t sx, int32_t sy, int32_t* x, int32_t* y);

// Hex (0, 0) for coordinates outside the 45 x 40 arrays.
MapHex* GetMapHex(uint32_t x, uint32_t y);
// 0 outside the loaded map.
uint16_t GetHexTerrain(uint32_t x, uint32_t y);
bool HexHasRoad(uint32_t x, uint32_t y);
HexData* GetHexData(uint32_t x, uint32_t y);
// The unit that a click on the hex means, by the layers of the move map (see the map screen).
bool GetUnitAtHex(int32_t x, int32_t y, bool preferCurrent, bool showHidden, int32_t* player, int32_t* unit);
// layer 0 ground, 1 air.
void HideUnitAtHex(int32_t x, int32_t y, int32_t layer);
void UnhideUnitAtHex(int32_t x, int32_t y, int32_t layer);

// One bit per map-surface pixel and channel: set while that channel is darkened.
constexpr int32_t kShadeMaskRowBytes = kMapSurfaceSide / 8;
constexpr int32_t kShadeMaskBytes = kShadeMaskRowBytes * kMapSurfaceSide;
extern uint8_t gShadeMaskRed[kShadeMaskBytes];
extern uint8_t gShadeMaskGreen[kShadeMaskBytes];
extern uint8_t gShadeMaskBlue[kShadeMaskBytes];

using HexShadeFn = void (*)();
extern HexShadeFn gHexShadeCallback;

// restore 0 darkens the hex, 1 gives it back its own colours.
void ShadeHex(int32_t x, int32_t y, int32_t restore);
void ClearShadeMasks();
void UnshadeAllHexes();
void ClearHexShading();
void ShadeReachableHexes();
void RefreshMoveShading();
void ShadePlaceableHexes();
void SetHexShadeCallback(HexShadeFn routine);

void DrawHexGrid(int32_t redraw);
void ToggleHexGrid();
void ToggleHexGridButton();
