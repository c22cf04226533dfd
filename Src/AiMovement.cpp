// Movement search of the computer player.
#include "AiMovement.h"

#include "AiAttack.h"
#include "AiTurn.h"
#include "Attack.h"
#include "Hex.h"
#include "MoveAnim.h"
#include "Phase.h"
#include "Random.h"
#include "Spotting.h"
#include "Unitmove.h"
#include "Upkeep.h"

// Searches a unit's move map for a destination and sends the unit there. FindAiHexTowardTarget
// looks for a hex nearer the target, ChooseAiHexNearTarget for the target itself or good ground
// beside it, and FindAiSafeHex for a hex with no enemy near. Each answers kAiNoHex when nothing
// fits, and the Move functions then do nothing; otherwise they hand the hex to
// MoveAiUnitAfterChoice. GetMoveMapPoints takes no unit and reads whatever FillMoveMaps filled
// last, so the maps must be filled for the right unit before each search.
int32_t GetAiTerrainValue(const UnitRecord* unit, int32_t x, int32_t y) {
    const uint16_t terrain = GetHexTerrain(x, y);
    if (terrain >= 20) return 0;
    const int32_t rate = gTerrainEntrenchRate[terrain];
    if (!IsCloseTerrain(terrain)) return rate;
    // With a rate of 3 on close terrain, infantry gets 6, artillery 3 and a tank 1, because the
    // halving rounds down.
    switch (GetAiUnitClass(unit)) {
    case CLASS_INFANTRY: return rate * 2;
    case CLASS_ARTILLERY:
    case CLASS_AIR_DEFENSE:
    case CLASS_HELICOPTER: return rate;
    default: return rate / 2;
    }
}

bool MoveAiUnitAfterChoice(UnitRecord* unit, int32_t x, int32_t y) {
    if (!IsUnitOnMap(unit)) return false;
    bool attacked = false;
    // A unit down to its last round does not fire here; it goes straight to the move.
    if (unit->ammo > 1 && !(unit->flags & UNIT_ATTACKED)) {
        AiAttackFromHere(unit);
        SpendAiAction();
        // The fight can remove the unit from the map, so nothing further may be done with it. True
        // tells the caller that its turn was used.
        if (!IsUnitOnMap(unit)) return true;
        attacked = (unit->flags & UNIT_ATTACKED) != 0;
    }
    if (unit->x == x && unit->y == y) return true;
    // The attack may have changed the situation since the hex was chosen, so the maps are filled
    // again for this unit. The pair 255, 255 means that no unit's hex is treated as empty.
    FillMoveMaps(unit, 255, 255);
    if (!MoveUnitComplete(unit, x, y, true, false)) return false;
    // After an attack the move is not charged, since the action spent above covers both.
    if (!attacked) SpendAiAction();
    return true;
}

bool CanAiEnterHex(int32_t x, int32_t y, int32_t side, bool avoid, int32_t reserve) {
    const uint8_t points = GetMoveMapPoints(x, y);
    // The 255 test must stand on its own, as an unreachable hex would otherwise pass any reserve.
    if (points == 255 || points < reserve) return false;
    return !avoid || !IsEnemyNearHex(x, y, side, true);
}

void FindAiHexTowardTarget(UnitRecord* unit, int32_t tx, int32_t ty, uint16_t* outX, uint16_t* outY, bool avoid,
                           int32_t reserve) {
    *outX = *outY = kAiNoHex;
    if (!IsUnitOnMap(unit)) return;
    const int32_t ux = unit->x, uy = unit->y;
    // Starting from the unit's own distance means only a strictly nearer hex is accepted, so the
    // unit never steps sideways or back.
    int32_t best = QuickHexDistance(ux, uy, tx, ty);
    FillMoveMaps(unit, 255, 255);
    int32_t x0, x1, y0, y1;
    ClampAiSquare(ux, uy, unit->movePoints, unit->movePoints, &x0, &x1, &y0, &y1);
    // Only the half of the square toward the target: columns from cx0 by cxStep to cx1, rows alike.
    int32_t cx0 = x0, cx1 = x1, cxStep = 1, cy0 = y0, cy1 = y1, cyStep = 1;
    const int32_t dir = GetHexDirection(ux, uy, tx, ty);
    const bool east = dir == HEX_NE || dir == HEX_E || dir == HEX_SE;
    const bool west = dir == HEX_SW || dir == HEX_W || dir == HEX_NW;
    const bool north = dir == HEX_N || dir == HEX_NE || dir == HEX_NW;
    const bool south = dir == HEX_SE || dir == HEX_S || dir == HEX_SW;
    // The scan starts at the edge facing the target. A unit at column 10 with 4 move points and an
    // eastern target tries columns 14 down to 10.
    if (east) {
        cx0 = x1;
        cx1 = ux;
        cxStep = -1;
    } else if (west) {
        cx1 = ux;
    }
    if (north) {
        cy1 = uy;
    } else if (south) {
        cy0 = y1;
        cy1 = uy;
        cyStep = -1;
    }
    const UnitRecord* u = unit;
    for (int32_t x = cx0; cxStep > 0 ? x <= cx1 : x >= cx1; x += cxStep)
        for (int32_t y = cy0; cyStep > 0 ? y <= cy1 : y >= cy1; y += cyStep) {
            const int32_t d = QuickHexDistance(x, y, tx, ty);
            // Among equally near hexes the first one scanned wins. The cheap distance test comes
            // first and spares the enemy search for hexes that cannot win.
            if (d >= best || !CanAiEnterHex(x, y, u->side, avoid, reserve)) continue;
            best = d;
            *outX = static_cast<uint16_t>(x);
            *outY = static_cast<uint16_t>(y);
        }
}

bool MoveAiTowardTarget(UnitRecord* unit, bool keepHalf) {
    if (!IsUnitOnMap(unit) || IsAtAiTarget(unit) || unit->aiAssignment < 1 || unit->aiAssignment > 4) return false;
    uint16_t x, y;
    // With keepHalf, a unit with 7 move points accepts only hexes that leave it at least 3.
    FindAiHexTowardTarget(unit, unit->aiTargetX, unit->aiTargetY, &x, &y, false, keepHalf ? unit->movePoints / 2 : 0);
    if (x == kAiNoHex) return false;
    return MoveAiUnitAfterChoice(unit, x, y);
}

bool ChooseAiHexNearTarget(UnitRecord* unit, bool wide, bool keepHalf, uint16_t* outX, uint16_t* outY) {
    *outX = *outY = kAiNoHex;
    if (!IsUnitOnMap(unit)) return false;
    const int32_t tx = unit->aiTargetX, ty = unit->aiTargetY;
    if (tx >= AiMapWidth() || ty >= AiMapHeight()) return false;
    const int32_t r = wide ? 3 : 1;
    const int32_t reserve = keepHalf ? unit->movePoints / 2 : 0;
    const int32_t d = HexDistance(unit->x, unit->y, tx, ty);
    // Holding the present position only counts within r of the target; farther away it is worth 0,
    // so the unit keeps coming.
    const int32_t stay = d > r ? 0 : GetAiTerrainValue(unit, unit->x, unit->y) + unit->entrenchLevel;
    FillMoveMaps(unit, 255, 255);
    const uint8_t points = GetMoveMapPoints(tx, ty);
    if (points != 255 && points >= reserve) {
        *outX = static_cast<uint16_t>(tx);
        *outY = static_cast<uint16_t>(ty);
        return true;
    }
    // This comes after the target test, so a reachable target is taken even from a strong
    // position. Infantry on close terrain of rate 2 scores 4 and stays put.
    if (stay >= 4) return false;
    // Below zero, so that a reachable hex with a defence value of 0 can still be chosen.
    int32_t best = -1;
    int32_t x0, x1, y0, y1;
    ClampAiSquare(tx, ty, r, r, &x0, &x1, &y0, &y1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) {
            if (x == unit->x && y == unit->y) continue;
            const uint8_t p = GetMoveMapPoints(x, y);
            if (p == 255 || p < reserve || GetAiTerrainValue(unit, x, y) <= best) continue;
            *outX = static_cast<uint16_t>(x);
            *outY = static_cast<uint16_t>(y);
            // The next hex must beat this one's own rate, whatever the unit makes of it.
            const uint16_t terrain = GetHexTerrain(x, y);
            best = terrain < 20 ? gTerrainEntrenchRate[terrain] : 0;
        }
    return *outX != kAiNoHex;
}

bool MoveAiUnitNearTarget(UnitRecord* unit, bool wide, bool keepHalf) {
    uint16_t x, y;
    if (!ChooseAiHexNearTarget(unit, wide, keepHalf, &x, &y)) return false;
    return MoveAiUnitAfterChoice(unit, x, y);
}

void FindAiSafeHex(UnitRecord* unit, uint16_t* outX, uint16_t* outY, bool wide) {
    *outX = *outY = kAiNoHex;
    if (!IsUnitOnMap(unit)) return;
    FillMoveMaps(unit, 255, 255);
    int32_t x0, x1, y0, y1;
    ClampAiSquare(unit->x, unit->y, unit->movePoints, unit->movePoints, &x0, &x1, &y0, &y1);
    // The roll picks one of four scan orders: 1 and 3 go column by column, 2 and 4 row by row,
    // with 3 and 4 running backward. The first hex that fits is taken, not the nearest, so the
    // roll varies the direction of the retreat.
    const int32_t order = RollDice(1, 4, __LINE__, __FILE__);
    const bool descending = order >= 3;
    const bool rowsOuter = order == 2 || order == 4;
    const int32_t outer0 = rowsOuter ? y0 : x0, outer1 = rowsOuter ? y1 : x1;
    const int32_t inner0 = rowsOuter ? x0 : y0, inner1 = rowsOuter ? x1 : y1;
    const int32_t step = descending ? -1 : 1;
    for (int32_t a = descending ? outer1 : outer0; descending ? a >= outer0 : a <= outer1; a += step)
        for (int32_t b = descending ? inner1 : inner0; descending ? b >= inner0 : b <= inner1; b += step) {
            const int32_t x = rowsOuter ? b : a, y = rowsOuter ? a : b;
            if (GetMoveMapPoints(x, y) == 255 || IsEnemyNearHex(x, y, unit->side, wide)) continue;
            *outX = static_cast<uint16_t>(x);
            *outY = static_cast<uint16_t>(y);
            return;
        }
}

bool IsEnemyThreateningHex(int32_t hx, int32_t hy, int32_t x, int32_t y, int32_t side, bool checkSight,
                           int32_t layer) {
    const UnitRecord* u = GetAiLayerUnit(hx, hy, layer);
    // Enemies that have not been seen are ignored, so a hex can count as clear while a hidden unit
    // stands close by.
    if (!u || u->side == side || !IsAiUnitSeen(u)) return false;
    if (!checkSight) return true;
    return QuickHexDistance(hx, hy, x, y) <= GetSpottingRange(u, false);
}

bool IsEnemyNearHex(int32_t x, int32_t y, int32_t side, bool wide) {
    // The narrow test counts any seen enemy within 2 columns and rows. The wide one reaches 6 but
    // counts an enemy only when its own spotting range covers the hex.
    const int32_t r = wide ? 6 : 2;
    int32_t x0, x1, y0, y1;
    ClampAiSquare(x, y, r, r, &x0, &x1, &y0, &y1);
    for (int32_t hx = x0; hx <= x1; ++hx)
        for (int32_t hy = y0; hy <= y1; ++hy)
            if (IsEnemyThreateningHex(hx, hy, x, y, side, wide, 0) || IsEnemyThreateningHex(hx, hy, x, y, side, wide, 1))
                return true;
    return false;
}
