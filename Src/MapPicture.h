// The map picture: built at map load from 640 x 480 tiles into the map surface and kept twice,
// the working picture (flags, markers, grid, shading and sprites are drawn into it) and a clean
// copy from which any part can be restored; the map window on the screen with its scroll origin
// and the rules that centre it; and the strategic view of the whole map.
#pragma once

#include <cstdint>

#include "Shapes.h"
#include "Unit.h"

constexpr int32_t kMapTileWidth = 640;
constexpr int32_t kMapTileHeight = 480;
constexpr int32_t kMapTileColumns = 3;
constexpr int32_t kMapTileRows = 4;
// How far the view may scroll past the picture's right edge.
constexpr int32_t kMapRightMargin = 40;

extern int32_t gCurrentMap;
extern int32_t gMapPixelWidth;  // with the right margin, when it fits
extern int32_t gMapPixelHeight;
// The picture's own width, before the margin.
extern int32_t gMapPictureWidth;
extern ShapeTable gMapTileShapes;

extern uint8_t gStrategicMapShown;
extern uint8_t gGridBeforeStrategic;
extern int32_t gStrategicRect[4];
extern uint8_t gUnitsHidden;

// "map0%i%i%i.s16" below 10, else "map%i%i%i.s16", of (map, column, row).
void GetMapTileName(int32_t map, int32_t column, int32_t row, char* out, uint32_t capacity);

bool LoadMapPicture(int32_t map);
void RestoreMap();
void CopyMapToBack();
void CleanObjectOnMap(int32_t x, int32_t y, int32_t w, int32_t h);
void FreeMapShapes();

struct HexData;
// The objective marker a hex shows (frame of gVictoryFlagShapes), or -1 for none.
int32_t ObjectiveMarkerFrame(const HexData& data);
void DrawAllHexDecorations();
void DrawHexFlags(int32_t x, int32_t y);
void DrawEditorHexMarkers(int32_t x, int32_t y);
void EraseHexFlag(int32_t x, int32_t y);
void DrawMapObjects();
void DrawMapObjectStub(int32_t index);

void CopyMapViewToBack(int32_t viewX, int32_t viewY, int32_t drawButtons);
void SetMapWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t redraw);
// Keeps the scroll origin inside the picture and the window.
void ClampViewOrigin();
void CenterViewOnPoint(int32_t px, int32_t py);
void CenterViewOnHex(int32_t x, int32_t y);
bool CenterViewOnObject(int32_t object, bool force);
bool CenterViewOnCombat(const UnitRecord* attacker, const UnitRecord* defender);
void CenterViewOnDeployZone(UnitRecord* unit);

void ToggleStrategicMap();
void DrawStrategicMap();
