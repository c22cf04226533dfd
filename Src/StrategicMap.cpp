// The strategic view: the whole picture scaled into the map window, with the hexes' flags and
// objectives and a marker for every unit the viewing side may see.
#include <algorithm>

#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Frame.h"
#include "Hex.h"
#include "Hotspot.h"
#include "MapPicture.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "TextBox.h"

// ToggleStrategicMap flips this flag and asks for a redraw; DrawStrategicMap then fits the map
// picture into the window, stretches it there and lays hex flags, objective markers and unit
// markers over it. Every marker is placed through gStrategicRect, so the fitting has to come
// before any of them is drawn.
uint8_t gStrategicMapShown = 0;
// The grid setting at the moment the view was opened, kept so that closing it can bring the grid
// back.
uint8_t gGridBeforeStrategic = 0;
// Left, top, right and bottom on the screen, all inclusive, so the width is right - left + 1.
int32_t gStrategicRect[4] = {};
uint8_t gUnitsHidden = 0;

namespace {

// The scaled centre of a hex, on the screen.
void ScaledHexCentre(int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    int32_t cx = 0, cy = 0;
    HexToMapPixel(x, y, &cx, &cy);
    // The scaling multiplies before it divides, because width / gMapPictureWidth alone would be 0
    // for any picture wider than its rectangle. With a picture 1000 wide shown 400 wide, cx = 500
    // gives 500 * 400 / 1000 = 200, counted from the left edge.
    const int32_t width = gStrategicRect[2] - gStrategicRect[0] + 1;
    const int32_t height = gStrategicRect[3] - gStrategicRect[1] + 1;
    *sx = cx * width / gMapPictureWidth + gStrategicRect[0];
    *sy = cy * height / gMapPixelHeight + gStrategicRect[1];
}

// Keeps the picture's proportions: the full window width is tried first, and the full height only
// when the result would be too tall. A 1000x500 picture in a 640x400 window at (0, 0) gets height
// 320 and rows 39 to 358.
void FitPictureIntoWindow() {
    const int32_t w = gViewRight - gViewLeft + 1, h = gViewBottom - gViewTop + 1;
    const int32_t fitHeight = w * gMapPixelHeight / gMapPictureWidth;
    if (fitHeight <= h) {
        const int32_t top = (gViewTop + gViewBottom) / 2 - fitHeight / 2;
        gStrategicRect[0] = gViewLeft;
        gStrategicRect[1] = top;
        gStrategicRect[2] = gViewRight;
        gStrategicRect[3] = top + fitHeight - 1;
    } else {
        // Too tall at full width, so the height decides: a 1000x1000 picture in the same 640x400
        // window becomes 400 wide, in columns 119 to 518.
        const int32_t fitWidth = h * gMapPictureWidth / gMapPixelHeight;
        const int32_t left = (gViewLeft + gViewRight) / 2 - fitWidth / 2;
        gStrategicRect[0] = left;
        gStrategicRect[1] = gViewTop;
        gStrategicRect[2] = left + fitWidth - 1;
        gStrategicRect[3] = gViewBottom;
    }
}

void DrawStrategicHexes() {
    const int32_t width = std::min<int32_t>(gMapBlock.width, kMapColumns);
    const int32_t height = std::min<int32_t>(gMapBlock.height, kMapRows);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const HexData& data = *GetHexData(x, y);
            const int32_t nation = static_cast<int32_t>(data.bits & 0x1F);
            // Nation 0 gets neither flag nor objective marker; the others count from 1, hence
            // frame nation - 1.
            if (nation == 0) continue;
            int32_t sx = 0, sy = 0;
            ScaledHexCentre(x, y, &sx, &sy);
            if (static_cast<uint32_t>(nation - 1) < gFlagShapes.count)
                DrawShape(&gBackDesc, &gFlagShapes, nation - 1, sx - 10, sy - 3);
            const int32_t marker = ObjectiveMarkerFrame(data);
            if (marker >= 0 && static_cast<uint32_t>(marker) < gVictoryFlagShapes.count)
                DrawShape(&gBackDesc, &gVictoryFlagShapes, marker, sx - 14, sy - 7);
        }
    }
}

bool ShownOnStrategicMap(const ScreenObject& object, const UnitRecord& unit) {
    if (unit.status <= 1 || !(object.flags & OBJ_IN_USE)) return false;
    // This test comes before the one for the own side, so a hidden object is left out even when
    // its unit belongs to the viewer.
    if ((object.flags & OBJ_HIDDEN) && gFogOfWar == 1) return false;
    const EquipRecord* equip = GetEquipPtr(unit.currentEquip);
    // With the air layer on, a unit without an equipment record is left out along with the classes
    // outside the range.
    if (gAirLayer && !(equip && equip->unitClass >= CLASS_FIGHTER && equip->unitClass <= CLASS_AIRTRANS)) return false;
    // The test player < 4 stands before the table lookup, so a larger number never becomes an
    // index.
    const bool ownSide = gCurrentPlayer != -1 && unit.player < 4 && gPlayerTable[unit.player].side == gViewSide;
    // Only the low four bits count: spotted 0x12 gives 2 and shows the unit, 0x11 gives 1 and does
    // not.
    return ownSide || (unit.spotted & 0x0F) > 1 || !gFogOfWar;
}

void DrawStrategicUnits() {
    for (const ScreenObject& object : gScreenObjects) {
        if (object.kind != OBJECT_UNIT) continue;
        const UnitRecord* unit = GetObjectUnit(object);
        if (!unit || unit->nation == 0 || !ShownOnStrategicMap(object, *unit)) continue;
        const bool waiting = unit->player == gCurrentPlayer && !(unit->flags & UNIT_MAY_MOVE);
        // Two blocks of 31 frames follow the plain flags: nation 3 uses frame 33, or 64 when it
        // belongs to the current player and may no longer move.
        const int32_t frame = (unit->nation - 1) + (waiting ? 62 : 31);
        if (static_cast<uint32_t>(frame) >= gFlagShapes.count) continue;
        int32_t sx = 0, sy = 0;
        ScaledHexCentre(unit->x, unit->y, &sx, &sy);
        DrawShape(&gBackDesc, &gFlagShapes, frame, sx - 3, sy - 2);
    }
}

}  // namespace

void ToggleStrategicMap() {
    if (gStrategicMapShown) gBufferViewX[0] = gBufferViewX[1] = gBufferViewY[0] = gBufferViewY[1] = -1;
    gStrategicMapShown = gStrategicMapShown ? 0 : 1;
    if (gStrategicMapShown) {
        // Saved before the toggle below can change it.
        gGridBeforeStrategic = gShowHexGrid;
        if (gShowHexGrid) ToggleHexGridButton();
    } else {
        // The grid is switched only if it was on at opening and is off now, so one turned on in
        // the meantime stays on.
        if (gGridBeforeStrategic && !gShowHexGrid) ToggleHexGridButton();
        if (!gUnitsHidden) DrawAllUnits(0, 1);
    }
    gRedrawNeeded = 1;
    RequestRedraw(true);
}

void DrawStrategicMap() {
    if (gLastGameMode != MODE_DEPLOY) RedrawMainFrameIfDirty();
    // Whatever the fitted picture does not cover keeps this pixel value 0.
    FillBackBufferRect(gViewLeft, gViewTop, gViewRight + 1, gViewBottom + 1, 0);
    RestoreAllObjectBackgrounds();
    // A picture that failed to build has no size to scale: the window stays black.
    if (gMapPictureWidth > 0 && gMapPixelHeight > 0) {
        FitPictureIntoWindow();
        const Rect source{0, 0, gMapPictureWidth, gMapPixelHeight};
        // The blit takes exclusive right and bottom edges, the dirty rectangle inclusive ones;
        // hence + 1 here and - 1 below.
        const Rect dest{gStrategicRect[0], gStrategicRect[1], gStrategicRect[2] + 1, gStrategicRect[3] + 1};
        BltToBack(gMapSurface, &source, &dest, BLT_WAIT);
        AddDirtyRect(dest.left, dest.top, dest.right - 1, dest.bottom - 1);
        DrawStrategicHexes();
        if (!gUnitsHidden) DrawStrategicUnits();
    }
    if (gGameMode == MODE_EDITOR_PLAYERS) SaveScreen();
    DrawAllButtons();
}
