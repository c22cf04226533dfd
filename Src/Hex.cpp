// Hex geometry, the conversions between hexes and pixels, and the accessors into the map block,
// the scenario's hex data and the move map.
#include "Hex.h"

#include <cstdlib>

#include "Drovak97.h"
#include "Equip.h"
#include "ScreenObject.h"

// Answers questions about a map whose odd columns sit half a row lower than the even ones, which
// is why so many steps test x & 1. Direction and distance count rows in halves to remove that
// offset, while the pixel conversions work with hex centres. The map accessors fall back to a
// fixed hex or a plain value outside the map instead of failing. Unit lookups go through gMoveMap,
// which names at most one air and one surface unit per hex, and GetUnitAtHex also leaves both in
// globals for its callers.
const int16_t gHexGeometry[6][4] = {
    {15, 0, 44, 0}, {44, 0, 59, 24}, {59, 25, 44, 49}, {44, 49, 15, 49}, {15, 49, 0, 25}, {0, 24, 15, 0},
};

// One pair per pixel row of a hex, giving its left and right limits: row 0 runs from 15 to 45, row
// 25 from 0 to 60.
const int16_t gHexSpans[kHexHeight][2] = {
    {15, 45}, {14, 46}, {13, 46}, {13, 47}, {12, 47}, {12, 48}, {11, 49}, {10, 49}, {10, 50}, {9, 50},
    {9, 51},  {8, 52},  {7, 52},  {7, 53},  {6, 53},  {5, 54},  {5, 55},  {4, 55},  {4, 56},  {3, 56},
    {2, 57},  {2, 58},  {1, 58},  {1, 59},  {0, 59},  {0, 60},  {1, 59},  {1, 58},  {2, 58},  {2, 57},
    {3, 57},  {4, 56},  {4, 55},  {5, 55},  {5, 54},  {6, 54},  {7, 53},  {7, 52},  {8, 52},  {8, 51},
    {9, 50},  {10, 50}, {10, 49}, {11, 49}, {11, 48}, {12, 47}, {13, 47}, {13, 46}, {14, 46}, {14, 45},
};

// Rewritten by each GetHexDirection call, so read it before the next one. 0 means the direction
// was clear; other values set two bits.
uint8_t gDirectionTieMask = 0;
// Both are set afresh by each GetUnitAtHex call.
UnitRecord* gHexAirUnit = nullptr;
UnitRecord* gHexGroundUnit = nullptr;

// Works on copies, so *x and *y stay untouched when the step would leave the loaded map or dir is
// unknown.
bool GetNeighbourHex(int32_t dir, int32_t* x, int32_t* y) {
    const int32_t width = gMapBlock.width, height = gMapBlock.height;
    int32_t nx = *x, ny = *y;
    switch (dir) {
        case HEX_N:
            if (ny <= 0) return false;
            --ny;
            break;
        case HEX_S:
            if (ny + 1 >= height) return false;
            ++ny;
            break;
        case HEX_E:
        case HEX_NE:
        case HEX_SE:
            if (nx + 1 >= width) return false;
            ++nx;
            // nx is already the new column. Going north-east from (2,5) enters an odd column and
            // gives (3,4), while from (3,5) it gives (4,5).
            if (dir == HEX_NE && (nx & 1)) {
                if (ny <= 0) return false;
                --ny;
            } else if (dir == HEX_SE && !(nx & 1)) {
                // The mirror case: south-east from (3,5) gives (4,6), but from (2,5) it gives
                // (3,5).
                if (ny + 1 >= height) return false;
                ++ny;
            }
            break;
        case HEX_W:
        case HEX_NW:
        case HEX_SW:
            if (nx <= 0) return false;
            --nx;
            if (dir == HEX_NW && (nx & 1)) {
                if (ny <= 0) return false;
                --ny;
            } else if (dir == HEX_SW && !(nx & 1)) {
                if (ny + 1 >= height) return false;
                ++ny;
            }
            break;
        default:
            return false;
    }
    *x = nx;
    *y = ny;
    return true;
}

// Rows counted in half hexes, so that odd columns' half-row offset is a whole step.
static int32_t DoubledRow(int32_t x, int32_t y) {
    // (3,5) gives 11 and (4,5) gives 10, one half row apart.
    return (x & 1) + 2 * y;
}

HexDirection GetHexDirection(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    gDirectionTieMask = 0;
    // The same hex has no direction; HEX_N with an empty mask stands in for it.
    if (x1 == x2 && y1 == y2) return HEX_N;
    const int32_t dx = 2 * (x2 - x1);
    const int32_t dy = DoubledRow(x2, y2) - DoubledRow(x1, y1);
    const int32_t a = std::abs(dx), b = std::abs(dy);
    if (b == 0) {
        // Exactly level, which needs an even column difference, as from (2,5) to (4,5).
        gDirectionTieMask = dx > 0 ? 0x0A : 0xA0;
        return dx > 0 ? HEX_E : HEX_W;
    }
    // The diagonal sector includes its border. From (2,2) to (3,3), a = 2 and b = 3, so 6 <= 6
    // gives HEX_SE with the tie mask 0x18. dx cannot be 0 here, since b is not 0.
    if (2 * b <= 3 * a) {
        HexDirection dir;
        uint8_t tie;
        if (dy >= 0) {
            dir = dx >= 0 ? HEX_SE : HEX_SW;
            tie = dx >= 0 ? 0x18 : 0x30;
        } else {
            dir = dx >= 0 ? HEX_NE : HEX_NW;
            tie = dx >= 0 ? 0x03 : 0x81;
        }
        if (2 * b == 3 * a) gDirectionTieMask = tie;
        return dir;
    }
    return dy > 0 ? HEX_S : HEX_N;
}

int16_t HexDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int16_t a = static_cast<int16_t>(std::abs(2 * (x2 - x1)));
    const int16_t b = static_cast<int16_t>(std::abs(DoubledRow(x2, y2) - DoubledRow(x1, y1)));
    // Each column step can also cover half a row. When that already makes up the row difference,
    // the column count is the distance; without this test the remainder below would be negative.
    if (2 * b < a) return static_cast<int16_t>(a / 2);
    // The rows left after the column steps: (2,2) to (4,5) has a = 4 and b = 6, so (6 - 2) / 2 + 2
    // = 4.
    return static_cast<int16_t>((b - a / 2) / 2 + a / 2);
}

// An estimate that ignores the half-row offset: (2,2) to (3,3) gives 1 where HexDistance gives 2.
// The result is cut to 8 bits.
uint8_t QuickHexDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t a = std::abs(x1 - x2), b = std::abs(y1 - y2);
    return static_cast<uint8_t>(b < a ? a + b / 2 : b + a / 2);
}

int32_t HexColumnToX(int32_t x) {
    // The hex centre, not its corner: column 1 lies at 30, column 0 at -15.
    return (x - 1) * kHexColumnStep + 30;
}

int32_t HexRowToY(int32_t x, int32_t y) {
    return y * kHexHeight + ((x & 1) ? kHexHeight / 2 : 0);
}

void HexToMapPixel(int32_t x, int32_t y, int32_t* px, int32_t* py) {
    *px = HexColumnToX(x);
    *py = HexRowToY(x, y);
}

bool MapPixelToHex(int32_t px, int32_t py, int32_t* x, int32_t* y) {
    // Finds the two hexes whose centres can be nearest, one in each neighbouring column, and
    // compares squared distances. Pixel (100,60) gives c = 2 and r = 1 with centres (120,75) and
    // (75,50); 625 < 725 picks hex (3,1).
    const int32_t c = px / kHexColumnStep;
    const bool even = (c & 1) == 0;
    const int32_t r = even ? py / 50 : (py + 25) / 50;
    const int32_t k = even ? py / 25 : (py + 25) / 25;
    // A: the column to the right of the 45-pixel band, B: the band's own column.
    const int32_t ax = c * kHexColumnStep + 30, ay = r * 50 + (even ? 25 : 0);
    const int32_t bx = (c - 1) * kHexColumnStep + 30, by = (k & 1) ? ay + 25 : ay - 25;
    const int32_t da = (px - ax) * (px - ax) + (py - ay) * (py - ay);
    const int32_t db = (px - bx) * (px - bx) + (py - by) * (py - by);
    int32_t hx, hy;
    if (da < db) {
        hx = c + 1;
        hy = r;
    } else {
        hx = c;
        hy = even ? ((k & 1) ? r + 1 : r) : py / 50;
    }
    *x = hx;
    *y = hy;
    // Checks only for negative values, so the caller has to compare with the map size. *x and *y
    // are written either way.
    return hx >= 0 && hy >= 0;
}

bool ScreenToHex(int32_t sx, int32_t sy, int32_t* x, int32_t* y) {
    // All four view edges count as inside.
    if (sx < gViewLeft || sx > gViewRight || sy < gViewTop || sy > gViewBottom) return false;
    return MapPixelToHex(gViewX + sx - gViewLeft, gViewY + sy - gViewTop, x, y);
}

MapHex* GetMapHex(uint32_t x, uint32_t y) {
    // Never null: coordinates outside the array, negative ones included because they turn into
    // huge unsigned values, yield hex (0,0). Check them before writing through the pointer.
    if (x >= static_cast<uint32_t>(kMapColumns) || y >= static_cast<uint32_t>(kMapRows)) return &gMapBlock.hexes[0][0];
    return &gMapBlock.hexes[y][x];
}

static bool InsideLoadedMap(uint32_t x, uint32_t y) {
    // Tests the loaded size and the array size, so that a block with larger dimensions cannot lead
    // past the array.
    return x < gMapBlock.width && y < gMapBlock.height && x < static_cast<uint32_t>(kMapColumns) &&
           y < static_cast<uint32_t>(kMapRows);
}

uint16_t GetHexTerrain(uint32_t x, uint32_t y) {
    return InsideLoadedMap(x, y) ? gMapBlock.hexes[y][x].terrain : 0;
}

bool HexHasRoad(uint32_t x, uint32_t y) {
    return InsideLoadedMap(x, y) && gMapBlock.hexes[y][x].roads != 0;
}

HexData* GetHexData(uint32_t x, uint32_t y) {
    // Limited by the array size only, not by the loaded map, with hex (0,0) as the fallback.
    if (x >= static_cast<uint32_t>(kMapColumns) || y >= static_cast<uint32_t>(kMapRows))
        return &gScenarioHeader.hexData[0][0];
    return &gScenarioHeader.hexData[y][x];
}

static const EquipRecord* UnitEquipment(const UnitRecord* unit) {
    return unit ? GetEquipPtr(unit->currentEquip) : nullptr;
}

bool GetUnitAtHex(int32_t x, int32_t y, bool preferCurrent, bool showHidden, int32_t* player, int32_t* unit) {
    gHexAirUnit = gHexGroundUnit = nullptr;
    if (x < 0 || y < 0 || x >= 50 || y >= 50) return false;
    const MoveCell& cell = gMoveMap[y][x];
    // A player number of 4 or more marks the layer as empty.
    if (cell.airPlayer < 4) gHexAirUnit = GetUnitPtr(cell.airPlayer, cell.airUnit);
    if (cell.surfacePlayer < 4) gHexGroundUnit = GetUnitPtr(cell.surfacePlayer, cell.surfaceUnit);

    UnitRecord* picked = nullptr;
    bool decided = false;
    if (preferCurrent && gCurrentUnit != -1) {
        const UnitRecord* reference = gAirStrikeEstimate ? gAirMissionUnit : GetUnitPtr(gCurrentPlayer, gCurrentUnit);
        const EquipRecord* equip = UnitEquipment(reference);
        // The current unit decides the layer when it stands on this hex, or from anywhere if it is
        // air defence. Medium 0 picks the air unit, and the other layer is not tried if that one
        // is empty.
        if (reference &&
            ((reference->x == x && reference->y == y) || (equip && equip->unitClass == CLASS_AIR_DEFENSE))) {
            picked = (equip && equip->medium == 0) ? gHexAirUnit : gHexGroundUnit;
            decided = true;
        }
    }
    if (!decided) {
        UnitRecord* first = gAirLayer ? gHexAirUnit : gHexGroundUnit;
        // Otherwise the layer on display comes first and the other one fills in.
        picked = first ? first : (gAirLayer ? gHexGroundUnit : gHexAirUnit);
    }
    if (!picked) return false;
    const uint8_t spotted = picked->spotted & 0x0F;
    // Under fog an enemy spotted at 1 or less is reported as no unit, yet gHexAirUnit and
    // gHexGroundUnit still point to what is there.
    if (gFogOfWar && spotted <= 1 && picked->side != gViewSide && !showHidden) return false;
    if (player) *player = picked->player;
    if (unit) *unit = picked->index;
    return true;
}

static ScreenObject* LayerObject(int32_t x, int32_t y, int32_t layer) {
    // Any non-zero layer means air. An empty layer or a failed lookup gives null, which turns
    // hiding and unhiding into no-ops.
    if (x < 0 || y < 0 || x >= 50 || y >= 50) return nullptr;
    const MoveCell& cell = gMoveMap[y][x];
    const uint8_t player = layer ? cell.airPlayer : cell.surfacePlayer;
    if (player >= 4) return nullptr;
    const UnitRecord* unit = GetUnitPtr(player, layer ? cell.airUnit : cell.surfaceUnit);
    return unit ? GetScreenObject(unit->objectIndex) : nullptr;
}

void HideUnitAtHex(int32_t x, int32_t y, int32_t layer) {
    if (ScreenObject* object = LayerObject(x, y, layer)) object->flags |= OBJ_HIDDEN;
}

void UnhideUnitAtHex(int32_t x, int32_t y, int32_t layer) {
    // Also sets OBJ_VISIBLE, which HideUnitAtHex leaves as it was.
    if (ScreenObject* object = LayerObject(x, y, layer)) object->flags = (object->flags & ~OBJ_HIDDEN) | OBJ_VISIBLE;
}
