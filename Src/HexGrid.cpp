// The hex grid drawn into the map picture, and its switch.
#include <algorithm>

#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Hex.h"
#include "Hotspot.h"
#include "MapPicture.h"
#include "ScreenObject.h"
#include "Settings.h"

namespace {

constexpr uint16_t kGridPixel = 0x0000;

// The edges each hex draws: its N, NE and SE sides, so that every shared edge is drawn once.
// The NE and SE edges run one pixel further at their lower end.
struct GridEdge {
    HexDirection towards;
    int32_t edge;
    int32_t bottomExtra;
};
constexpr GridEdge kGridEdges[] = {{HEX_N, 0, 0}, {HEX_NE, 1, 1}, {HEX_SE, 2, 1}};

}  // namespace

void DrawHexGrid(int32_t redraw) {
    if (redraw) {
        RestoreAllObjectBackgrounds();
        UnshadeAllHexes();
    }
    gRedrawNeeded = 1;
    const int32_t width = std::min<int32_t>(gMapBlock.width, kMapColumns);
    const int32_t height = std::min<int32_t>(gMapBlock.height, kMapRows);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int32_t cx = 0, cy = 0;
            HexToMapPixel(x, y, &cx, &cy);
            const int32_t left = cx - 29, top = cy - 25;
            for (const GridEdge& side : kGridEdges) {
                int32_t nx = x, ny = y;
                if (!GetNeighbourHex(side.towards, &nx, &ny)) continue;
                const int16_t* e = gHexGeometry[side.edge];
                int32_t x1 = left + e[0], y1 = top + e[1], x2 = left + e[2], y2 = top + e[3];
                if (y1 > y2)
                    y1 += side.bottomExtra;
                else
                    y2 += side.bottomExtra;
                DrawLineOnSurface(gMapSurface, x1, y1, x2, y2, kGridPixel);
            }
        }
    }
    if (redraw) DrawAllUnits(1, 1);
}

void ToggleHexGrid() {
    gRedrawNeeded = 1;
    gShowHexGrid = gShowHexGrid ? 0 : 1;
    if (gShowHexGrid) {
        DrawHexGrid(1);
        return;
    }
    const int32_t map = gCurrentMap;
    gCurrentMap = -1;
    if (LoadMapPicture(map)) {
        ClearShadeMasks();
        DrawAllUnits(1, 1);
    }
}

void ToggleHexGridButton() {
    ToggleHexGrid();
    if (gActiveButton < 0 || !gHotspotList) return;
    if (gGameMode == MODE_BATTLE_MAP && gHotspotList[0].art == 105) return;
    if (gShowHexGrid)
        gHotspotList[gActiveButton].flags |= HS_SELECTED;
    else
        gHotspotList[gActiveButton].flags &= static_cast<uint16_t>(~HS_SELECTED);
}
