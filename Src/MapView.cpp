// The map window on the screen: the copy of the visible part of the picture, the window's place,
// the scroll origin and the rules that centre the view.
#include <algorithm>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Hex.h"
#include "MapPicture.h"
#include "Placement.h"
#include "ScreenObject.h"

namespace {

// Keeps the map window's rectangle on the screen and the scroll origin that says which part of the
// picture it shows. The window's edges are inclusive, so its size is the difference plus one. The
// centring functions work out a map pixel and hand it to CenterViewOnPoint, which clamps the
// origin and asks for a redraw. CopyMapViewToBack later blits that part to the back buffer,
// relying on an origin already clamped.
int32_t ViewWidth() {
    return gViewRight - gViewLeft + 1;
}
int32_t ViewHeight() {
    return gViewBottom - gViewTop + 1;
}

// The rectangle of an object's sprite, from its centre.
ObjectRect ObjectArea(const ScreenObject& object) {
    // The far edges come from the full size, not twice the half: a width of 31 with half 15 at x =
    // 100 spans 85 to 116.
    const int32_t left = object.x - object.halfWidth, top = object.y - object.halfHeight;
    return {left, top, left + object.width, top + object.height};
}

// Whether the span lies within the window less 80 pixels on the left and right and 40 on top
// and bottom: then the view need not move.
bool OverlapsInnerWindow(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Overlap is enough; the span need not fit inside. With gViewX 0 and a window 640 wide, a
    // sprite counts when its left is below 560 and its right above 80.
    return left < gViewX + ViewWidth() - 80 && right > gViewX + 80 && top < gViewY + ViewHeight() - 40 &&
           bottom > gViewY + 40;
}

}  // namespace

void CopyMapViewToBack(int32_t viewX, int32_t viewY, int32_t drawButtons) {
    Rect area{viewX, viewY, viewX + ViewWidth(), viewY + ViewHeight()};
    // The source rectangle may not reach past the map surface, so a window larger than the rest of
    // it copies less.
    area.right = std::min(area.right, kMapSurfaceSide);
    area.bottom = std::min(area.bottom, kMapSurfaceSide);
    SurfResult result = BltFast(gBackBuffer, gViewLeft, gViewTop, gMapSurface, &area, BLT_WAIT);
    if (result != SurfResult::Ok) OutputError(kDisplayErrorBase + static_cast<int32_t>(result), __LINE__, "MapView");
    if (drawButtons) DrawAllButtons();
}

void ClampViewOrigin() {
    // The limit uses gMapPixelWidth, which can include the right margin, so the view may scroll
    // slightly past the picture.
    gViewX = static_cast<int16_t>(std::clamp<int32_t>(gViewX, 0, MaxViewOrigin(gMapPixelWidth, ViewWidth())));
    gViewY = static_cast<int16_t>(std::clamp<int32_t>(gViewY, 0, MaxViewOrigin(gMapPixelHeight, ViewHeight())));
}

void SetMapWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t redraw) {
    // The corners may come in either order. After sorting, a window that does not fit the 800 by
    // 600 screen is ignored and the old one stays.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 < 0 || y1 < 0 || x2 >= 800 || y2 >= 600) return;
    gViewLeft = static_cast<int16_t>(x1);
    gViewTop = static_cast<int16_t>(y1);
    gViewRight = static_cast<int16_t>(x2);
    gViewBottom = static_cast<int16_t>(y2);
    gViewDesc.left = x1;
    gViewDesc.top = y1;
    gViewDesc.right = x2;
    gViewDesc.bottom = y2;
    // A larger window lowers the highest permitted origin, so the old origin may no longer fit.
    ClampViewOrigin();
    if (redraw) {
        gDirtyOverflow = 1;
        RequestRedraw(true);
    }
}

void CenterViewOnPoint(int32_t px, int32_t py) {
    // Limited to the 16-bit range first, because the cast could otherwise wrap a far point to the
    // wrong side. For px = 1000 and a width of 640 the origin becomes 680.
    gViewX = static_cast<int16_t>(std::clamp<int32_t>(px - ViewWidth() / 2, INT16_MIN, INT16_MAX));
    gViewY = static_cast<int16_t>(std::clamp<int32_t>(py - ViewHeight() / 2, INT16_MIN, INT16_MAX));
    ClampViewOrigin();
    gRedrawNeeded = 1;
}

void CenterViewOnHex(int32_t x, int32_t y) {
    int32_t px = 0, py = 0;
    HexToMapPixel(x, y, &px, &py);
    CenterViewOnPoint(px, py);
}

bool CenterViewOnObject(int32_t index, bool force) {
    const ScreenObject* object = GetScreenObject(index);
    if (!object || (object->flags & OBJ_NO_CENTRE)) return false;
    const ObjectRect area = ObjectArea(*object);
    // False means the view did not move, either because the object is already well in view or
    // because it cannot be centred.
    if (!force && OverlapsInnerWindow(area.left, area.top, area.right, area.bottom)) return false;
    CenterViewOnPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    return true;
}

bool CenterViewOnCombat(const UnitRecord* attacker, const UnitRecord* defender) {
    const ScreenObject* a = attacker ? GetScreenObject(attacker->objectIndex) : nullptr;
    const ScreenObject* d = defender ? GetScreenObject(defender->objectIndex) : nullptr;
    if (!a || !d) return false;
    const ObjectRect ra = ObjectArea(*a), rd = ObjectArea(*d);
    const int32_t ax = (ra.left + ra.right) / 2, ay = (ra.top + ra.bottom) / 2;
    const int32_t dx = (rd.left + rd.right) / 2, dy = (rd.top + rd.bottom) / 2;
    // Tests the box spanned by the two sprites' centres, so the order of attacker and defender
    // does not matter. Centres at 200 and 600 put the view's middle at 400.
    if (OverlapsInnerWindow(std::min(ax, dx), std::min(ay, dy), std::max(ax, dx), std::max(ay, dy))) return false;
    CenterViewOnPoint((ax + dx) / 2, (ay + dy) / 2);
    return true;
}

void CenterViewOnDeployZone(UnitRecord* unit) {
    int32_t firstX = -1, firstY = -1;
    const int32_t width = std::min<int32_t>(gMapBlock.width, kMapColumns);
    const int32_t height = std::min<int32_t>(gMapBlock.height, kMapRows);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (!CanPlaceUnitAt(x, y, unit)) continue;
            int32_t px = 0, py = 0;
            HexToMapPixel(x, y, &px, &py);
            // One permitted hex already in the window is enough, and the view stays still.
            if (px > gViewX && px < gViewX + ViewWidth() && py > gViewY && py < gViewY + ViewHeight()) return;
            // Remembers the first permitted hex, row by row from the top, as the place to go if
            // none is visible.
            if (firstX < 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    // Without any permitted hex the view is left alone.
    if (firstX >= 0) CenterViewOnHex(firstX, firstY);
}
