// The map picture: built from its tiles, kept as a clean copy, and decorated with the flags,
// objective and editor markers of the hexes and with the map objects.
#include "MapPicture.h"

#include <algorithm>
#include <cstdio>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gamefile.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Loadmap.h"
#include "ShapeSets.h"

// Assembles the map from tile files in gMapSurface and keeps an undecorated copy in
// gEditorSurface. LoadMapPicture sets the order: draw the tiles, copy them away, derive the hex
// counts from the pixel size, then draw flags and markers on the working surface alone.
// CleanObjectOnMap can later restore a rectangle from the copy, which is how EraseHexFlag removes
// a flag. The flags and markers are chosen from bit fields of HexData, and in the editor also from
// the overlay mode.
int32_t gCurrentMap = -1;
int32_t gMapPixelWidth = 0;
int32_t gMapPixelHeight = 0;
int32_t gMapPictureWidth = 0;
ShapeTable gMapTileShapes;

namespace {

constexpr uint32_t HEX_OWNER_MASK = 0x000000E0;
constexpr uint32_t HEX_COUNTRY_MASK = 0x0000001F;
constexpr uint32_t HEX_SUPPLY = 0x00000100;
constexpr uint32_t HEX_VICTORY = 0x00020000;
// The deployment zone takes three bits, 26 to 28.
constexpr int32_t kDeployZoneShift = 26;
constexpr uint8_t kDeployOverlay = 4;

// Draws one tile of the picture; false when its file is missing.
bool DrawMapTile(int32_t map, int32_t column, int32_t row, int32_t* width, int32_t* height) {
    char name[32];
    char path[kPathMax];
    GetMapTileName(map, column, row, name, sizeof name);
    if (!MakeMapPath(name, path) || !LoadShapeTable(path, &gMapTileShapes)) return false;
    int32_t w = 0, h = 0;
    const bool drawn = GetShapeSize(&gMapTileShapes, 0, &w, &h) &&
                       BltShape(&gMapDesc, &gMapTileShapes, 0, column * kMapTileWidth, row * kMapTileHeight, BLT_WAIT);
    // Freed whether or not the tile was drawn, because the next tile loads into the same table.
    FreeShapeTable(&gMapTileShapes);
    *width = drawn ? w : 0;
    *height = drawn ? h : 0;
    return drawn;
}

bool BuildPictureFromTiles(int32_t map) {
    for (int32_t row = 0; row < kMapTileRows; ++row) {
        for (int32_t column = 0; column < kMapTileColumns; ++column) {
            int32_t width = 0, height = 0;
            if (!DrawMapTile(map, column, row, &width, &height)) {
                // Without the first tile there is no map. Any other missing tile just ends its
                // row, so smaller maps need fewer files.
                if (row == 0 && column == 0) return false;
                break;
            }
            // Width adds up along the top row and height down the first column, so each is counted
            // once: two full tiles across and three down make 1280 by 1440.
            if (row == 0) gMapPictureWidth += width;
            if (column == 0) gMapPixelHeight += height;
        }
    }
    return true;
}

void ClampViewToPicture() {
    const int32_t w = gViewRight - gViewLeft + 1, h = gViewBottom - gViewTop + 1;
    // Uses the picture's own width, without the right margin that ClampViewOrigin allows.
    gViewX = static_cast<int16_t>(std::clamp<int32_t>(gViewX, 0, MaxViewOrigin(gMapPictureWidth, w)));
    gViewY = static_cast<int16_t>(std::clamp<int32_t>(gViewY, 0, MaxViewOrigin(gMapPixelHeight, h)));
}

// 0 means no zone; zone 2 belongs to player 1, as FlagNation compares it with p + 1.
int32_t DeployZoneOf(const HexData& data) {
    return static_cast<int32_t>((data.bits >> kDeployZoneShift) & 7);
}

int32_t FlagNation(const HexData& data) {
    // In play the country bits alone decide. The scenario map editor shows a flag only on an owned
    // hex, or, in the deployment overlay, the first nation of the player whose zone it is.
    if (gGameMode != MODE_EDITOR_SCENARIO_MAP) return static_cast<int32_t>(data.bits & HEX_COUNTRY_MASK);
    if (gOverlayMode != kDeployOverlay)
        return (data.bits & HEX_OWNER_MASK) ? static_cast<int32_t>(data.bits & HEX_COUNTRY_MASK) : 0;
    int32_t nation = 0;
    for (int32_t p = 0; p < 4; ++p)
        if (gScenarioHeader.sides[p].nations[0] != 0 && DeployZoneOf(data) == p + 1)
            nation = gScenarioHeader.sides[p].nations[0];
    return nation;
}

void DrawAtOffsets(const ShapeTable* set, int32_t frame, int32_t x, int32_t y) {
    // A frame outside the set draws nothing, so the callers need not check their numbers.
    if (frame < 0 || static_cast<uint32_t>(frame) >= set->count) return;
    const ShapeFrame& f = set->frames[frame];
    DrawShape(&gMapDesc, set, frame, x + f.xOffset, y + f.yOffset);
}

}  // namespace

// -1 for a hex without an objective, else its marker's frame of gVictoryFlagShapes.
int32_t ObjectiveMarkerFrame(const HexData& data) {
    const bool victory = data.bits & HEX_VICTORY, supply = data.bits & HEX_SUPPLY;
    // Both bits are tested together first, since either single test would hide the other
    // objective.
    if (victory && supply) return 2;
    if (victory) return 1;
    if (supply) return 0;
    return -1;
}

void GetMapTileName(int32_t map, int32_t column, int32_t row, char* out, uint32_t capacity) {
    // Map 7, column 2, row 3 gives "map0723.s16". The leading zero keeps two digits for the map
    // number.
    std::snprintf(out, capacity, map < 10 ? "map0%i%i%i.s16" : "map%i%i%i.s16", map, column, row);
}

bool LoadMapPicture(int32_t map) {
    // The tiles are still in the clean copy, so loading the same map again only removes what was
    // drawn over them.
    if (map == gCurrentMap) {
        RestoreMap();
    } else {
        ClearSurface(gMapSurface, 0);
        ClearShadeMasks();
        gMapPictureWidth = gMapPixelWidth = gMapPixelHeight = 0;
        if (!BuildPictureFromTiles(map)) {
            gMapPictureWidth = gMapPixelHeight = 0;
            return false;
        }
    }
    // Must happen before the decorations are drawn, or flags would become part of the copy meant
    // to erase them.
    CopyMapToBack();
    gCurrentMap = map;
    int32_t columns = 0, rows = 0;
    MapPixelToHex(gMapPictureWidth, gMapPixelHeight, &columns, &rows);
    // The far corner of the picture yields the last hex, so the count is one more: a last column
    // of 30 makes 31 columns, capped at kMapColumns.
    gMapBlock.width = static_cast<uint16_t>(std::min(columns + 1, kMapColumns));
    gMapBlock.height = static_cast<uint16_t>(std::min(rows + 1, kMapRows));
    ClampViewToPicture();
    // A picture 1920 wide becomes 1960, provided that stays below the side of the surface.
    gMapPixelWidth =
        gMapPictureWidth + kMapRightMargin < kMapSurfaceSide ? gMapPictureWidth + kMapRightMargin : gMapPictureWidth;
    DrawAllHexDecorations();
    return true;
}

// Wipes all decorations from the working picture, so they have to be drawn again afterwards.
void RestoreMap() {
    if (BltFast(gMapSurface, 0, 0, gEditorSurface, nullptr, BLT_WAIT) != SurfResult::Ok)
        DebugPrint("ERROR : RestoreMap failed \n");
}

void CopyMapToBack() {
    if (BltFast(gEditorSurface, 0, 0, gMapSurface, nullptr, BLT_WAIT) != SurfResult::Ok)
        DebugPrint("ERROR : CopyMapToBack failed \n");
}

void CleanObjectOnMap(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The part beyond the left edge is cut off: x = -10 with w = 30 becomes x = 0 with w = 20. The
    // top edge is treated alike.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    const int32_t right = std::min(x + w, kMapSurfaceSide - 1), bottom = std::min(y + h, kMapSurfaceSide - 1);
    // Nothing is left when the rectangle lies wholly off the surface.
    if (right < x || bottom < y) return;
    Rect area{x, y, right + 1, bottom + 1};
    if (BltFast(gMapSurface, x, y, gEditorSurface, &area, BLT_WAIT) != SurfResult::Ok)
        DebugPrint("ERROR : CleanObjectOnMap failed\n");
}

void FreeMapShapes() {
    FreeShapeTable(&gMapObjectShapes);
    FreeShapeTable(&gMapTileShapes);
}

void DrawAllHexDecorations() {
    const int32_t width = std::min<int32_t>(gMapBlock.width, kMapColumns);
    const int32_t height = std::min<int32_t>(gMapBlock.height, kMapRows);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            DrawHexFlags(x, y);
            DrawEditorHexMarkers(x, y);
        }
    }
}

void DrawHexFlags(int32_t x, int32_t y) {
    const HexData& data = *GetHexData(x, y);
    int32_t cx = 0, cy = 0;
    HexToMapPixel(x, y, &cx, &cy);
    int32_t w = 0, h = 0;
    const int32_t nation = FlagNation(data);
    // Flag frames start at nation 1, so nation n uses frame n - 1. The flag is centred on the hex
    // and its foot stands 25 pixels below the middle, whatever its height.
    if (nation > 0 && GetShapeSize(&gFlagShapes, nation - 1, &w, &h))
        DrawShape(&gMapDesc, &gFlagShapes, nation - 1, cx - w / 2, cy + 25 - h);
    // The deployment overlay shows only zone flags; objectives are left out.
    if (gGameMode == MODE_EDITOR_SCENARIO_MAP && gOverlayMode == kDeployOverlay) return;
    const int32_t marker = ObjectiveMarkerFrame(data);
    if (marker >= 0 && GetShapeSize(&gVictoryFlagShapes, marker, &w, &h))
        DrawShape(&gMapDesc, &gVictoryFlagShapes, marker, cx - w / 2, cy - h + 29);
}

void DrawEditorHexMarkers(int32_t x, int32_t y) {
    if (gGameMode < MODE_EDITOR_SCENARIO_PICK || gGameMode > MODE_SCENARIO_EDITOR) return;
    const HexData& data = *GetHexData(x, y);
    int32_t cx = 0, cy = 0;
    HexToMapPixel(x, y, &cx, &cy);
    // The zone number serves directly as the frame, and zone 0 draws nothing.
    if (const int32_t zone = DeployZoneOf(data); zone != 0) DrawAtOffsets(&gMapMarkerShapes, zone, cx - 30, cy - 65);
    struct Marker {
        int32_t bit, frame, dx;
    };
    // Each row holds a bit, its frame and its shift from the hex's centre: bit 21 draws frame 3 at
    // 39 pixels to the left. Several set bits draw several markers.
    static constexpr Marker kMarkers[] = {{22, 2, -15}, {21, 3, -39}, {19, 5, -40}, {20, 4, -40}};
    for (const Marker& m : kMarkers)
        if (data.bits & (1u << m.bit)) DrawAtOffsets(&gLeaderShapes, m.frame, cx + m.dx, cy - 25);
}

void EraseHexFlag(int32_t x, int32_t y) {
    // The flag's size comes from the country still stored in the hex, so erase before changing
    // that country.
    const int32_t nation = static_cast<int32_t>(GetHexData(x, y)->bits & HEX_COUNTRY_MASK);
    int32_t w = 0, h = 0;
    if (nation == 0 || !GetShapeSize(&gFlagShapes, nation - 1, &w, &h)) return;
    int32_t cx = 0, cy = 0;
    HexToMapPixel(x, y, &cx, &cy);
    // Where DrawHexFlags put it: standing on the hex's bottom edge.
    CleanObjectOnMap(cx - w / 2, cy + 25 - h, w, h);
}

void DrawMapObjects() {
    const int32_t picture = gMapBlock.picture;
    if (picture < 0 || picture >= kMapPictures) return;
    for (int32_t i = 0; i < kMapObjectsPerPicture; ++i) {
        // An object needs both its shown mark and a frame in the loaded set; the second test keeps
        // the index inside the table.
        if (!gMapObjectShown[i] || static_cast<uint32_t>(i) >= gMapObjectShapes.count) continue;
        const MapObjectEntry& entry = gMapObjects[picture][i];
        // A negative x marks an entry without a place on this picture.
        if (entry.x >= 0) DrawShape(&gMapDesc, &gMapObjectShapes, i, entry.x, entry.y);
    }
}

void DrawMapObjectStub(int32_t) {}
