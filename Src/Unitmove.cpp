/*
 * Works out where a unit can go, finds its route and puts it on its new hex. FillMoveMaps marks
 * terrain, occupancy and enemy influence in gMoveMap, then spreads the unit's points outward
 * through the sorted gOpenHexList, leaving in each reached hex the points left and the direction
 * back. GetUnitPath follows those directions from the destination and shortens the route at hidden
 * units, and MoveUnit applies the result to the unit. They share gMoveMap, so except for a
 * teleport MoveUnit needs a map filled for the same unit beforehand; its retry argument allows one
 * refill for the current unit.
 */
#include "Unitmove.h"

#include <cstdlib>
#include <cstring>

#include "Debug.h"
#include "Leader.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "UnitValue.h"

// Indexed [y][x]. In points the low byte holds the move points left on arrival and the higher bits
// hold MOVE_ marks; the exact value kMoveBlocked means closed, so test for it before reading
// marks.
MoveCell gMoveMap[kMoveMapSide][kMoveMapSide];
// Kept in ascending order of points, so the next hex to expand is taken from the end.
OpenHex gOpenHexList[kOpenListSize];
uint16_t gOpenHexCount = 0;
uint16_t gUnmovedMP = 0;
// Stored backwards: entry 0 is the destination and entry gPathLength is the start, so a length of
// n uses n + 1 entries.
PathEntry gMovePaths[kMovers][kPathEntries];
uint16_t gPathLength[kMovers];
uint8_t gMoveResult = MOVE_NONE;
uint16_t gMoveStopHex[2] = {};
AmbushRecord gAmbush = {};
uint8_t gAirUnitMoved = 0;

namespace {
// Six of the eight direction codes; 2 and 6 are not used for steps. The opposite is (dir + 4) % 8,
// which stays in the set: 0 and 4, 1 and 5, 3 and 7.
constexpr int32_t kStepDirections[6] = {0, 1, 3, 4, 5, 7};

int32_t MapWidth() {
    return gMapBlock.width <= kMapColumns ? gMapBlock.width : kMapColumns;
}
int32_t MapHeight() {
    return gMapBlock.height <= kMapRows ? gMapBlock.height : kMapRows;
}
bool OnMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < MapWidth() && y < MapHeight();
}

uint8_t CostOf(int32_t terrain, int32_t mode) {
    if (terrain < 0 || terrain >= TERRAIN_COUNT || mode < 0 || mode >= kMoveModes) return kCostImpassable;
    return gMoveCostTable[terrain][mode][gGroundCondition & 1];
}

bool IsBigShip(const EquipRecord* e) {
    return e && (e->unitClass == CLASS_BATTLESHIP || e->unitClass == CLASS_CARRIER);
}
bool MovesByAir(const EquipRecord* e) {
    return e && e->moveMode == kMoveModeAir;
}

// A blocked hex stays blocked whatever is marked later, so the order in which units are marked
// cannot reopen it.
void OrMark(int32_t x, int32_t y, uint16_t mark) {
    if (MoveCell* cell = GetMoveCell(x, y); cell && cell->points != kMoveBlocked) {
        cell->points = mark == kMoveBlocked ? kMoveBlocked : static_cast<uint16_t>(cell->points | mark);
    }
}

// The neighbours of (x, y) that lie on the map.
template <typename Fn>
void ForEachNeighbour(int32_t x, int32_t y, Fn fn) {
    for (int32_t dir : kStepDirections) {
        int32_t nx = x, ny = y;
        if (GetNeighbourHex(dir, &nx, &ny) && OnMap(nx, ny)) fn(nx, ny, dir);
    }
}

struct FillContext {
    UnitRecord* mover;
    const EquipRecord* equip;
    bool transport;      // an air transport mission: marks landing limits
    bool occupancyOnly;  // another air mission: nothing is marked
};

// The two layers have separate slots, so an air and a surface unit can share a hex. Medium 1 goes
// to the air slot; a unit without equipment goes to the surface slot.
void EnterOccupancy(const UnitRecord& u) {
    MoveCell* cell = GetMoveCell(u.x, u.y);
    if (!cell) return;
    const EquipRecord* e = GetUnitEquip(&u);
    if (e && e->medium == 1) {
        cell->airPlayer = u.player;
        cell->airUnit = static_cast<uint8_t>(u.index);
    } else {
        cell->surfacePlayer = u.player;
        cell->surfaceUnit = static_cast<uint8_t>(u.index);
    }
}

// MOVE_FRIENDLY lets a route pass but not end there, since Expand ignores it and GetMoveMapPoints
// refuses it. Battleships and carriers also claim the neighbouring hexes. The mover's own mark is
// wiped when FillMoveMaps sets its start hex.
void MarkFriendly(const FillContext& c, const UnitRecord& u) {
    const EquipRecord* ue = GetUnitEquip(&u);
    const bool isMover = &u == c.mover;
    const bool sameMode = ue && c.equip && ue->moveMode == c.equip->moveMode;
    const bool neitherAir = !MovesByAir(ue) && !MovesByAir(c.equip);
    if (IsBigShip(c.equip) || IsBigShip(ue)) {
        if (sameMode || isMover) OrMark(u.x, u.y, MOVE_FRIENDLY);
        if (sameMode || neitherAir || isMover)
            ForEachNeighbour(u.x, u.y, [](int32_t nx, int32_t ny, int32_t) { OrMark(nx, ny, MOVE_FRIENDLY); });
    } else if (sameMode || neitherAir || isMover) {
        OrMark(u.x, u.y, MOVE_FRIENDLY);
    } else if (c.transport && !MovesByAir(ue)) {
        OrMark(u.x, u.y, MOVE_NO_LANDING);
    }
}

// own is the mark for the enemy's hex and around the one for its surroundings. Units that do not
// affect each other, such as a ground mover and an aircraft, return early.
void MarkEnemy(const FillContext& c, const UnitRecord& u) {
    const EquipRecord* ue = GetUnitEquip(&u);
    const EquipRecord* me = c.equip;
    const uint8_t mission = c.mover->airMission;
    const bool missionTB = mission == 2 || mission == 3;
    // True when an air defence unit with ammunition threatens a helicopter or an aircraft on
    // mission 2 or 3. EQUIP_DEF_HELI_ATTACK exempts the enemy except on mission 2, and a unit in
    // the mover's own hex is ignored.
    const bool caseA = MovesByAir(me) && ((me && me->unitClass == CLASS_HELICOPTER) || missionTB) && ue &&
                       ue->unitClass == CLASS_AIR_DEFENSE && u.ammo > 0 && !(u.x == c.mover->x && u.y == c.mover->y) &&
                       (!(ue->flags & EQUIP_DEF_HELI_ATTACK) || mission == 2);
    const bool uAir = caseA || MovesByAir(ue);
    const bool caseB = caseA && missionTB;
    const bool sameMode = ue && me && ue->moveMode == me->moveMode;
    if (!(sameMode || c.transport || (!uAir && !MovesByAir(me)))) return;

    // An unspotted enemy under fog gets hidden marks or MOVE_NO_LANDING instead of a block, so its
    // hex is not closed in the map. The hidden marks take effect later, in CutAtHiddenUnits.
    const bool hidden = (u.spotted & 0x0F) < 2 && gFogOfWar;
    uint16_t own = 0, around = 0;
    if (hidden) {
        if (!caseA && c.transport)
            own = around = MOVE_NO_LANDING;
        else if (!caseA)
            own = MOVE_HIDDEN_UNIT, around = MOVE_HIDDEN_ZOC;
        else
            own = around = MOVE_HIDDEN_ZOC;
    } else if (caseB || (MovesByAir(ue) && c.transport)) {
        own = around = static_cast<uint16_t>(kMoveBlocked);
    } else if (!caseA && c.transport) {
        own = around = static_cast<uint16_t>(MOVE_NO_LANDING | MOVE_FRIENDLY);
    } else if (!caseA) {
        own = kMoveBlocked, around = MOVE_ZOC;
    } else {
        own = around = MOVE_ZOC;
    }
    OrMark(u.x, u.y, own);
    if ((me && (me->flags & EQUIP_LIGHT_INFANTRY)) || UnitHasLeaderPower(c.mover, 28)) return;

    // Ordinary influence covers the neighbours. An air defence unit picked out by caseA covers its
    // whole range instead, in the loops below, when it is hidden or the mover flies mission 2 or
    // 3.
    if (!caseA || (around != MOVE_HIDDEN_ZOC && !caseB)) {
        const bool ships = IsBigShip(me) || IsBigShip(ue);
        ForEachNeighbour(u.x, u.y, [&](int32_t nx, int32_t ny, int32_t) {
            // During a transport mission an airfield held by the mover's side stays open even
            // beside an enemy.
            if (c.transport && GetHexTerrain(nx, ny) == TERRAIN_AIRFIELD && IsHexHeldBySide(nx, ny, c.mover->player))
                return;
            OrMark(nx, ny, ships ? own : around);
        });
        return;
    }
    const int32_t range = GetUnitRange(&u);
    for (int32_t y = 0; y < MapHeight(); ++y)
        for (int32_t x = 0; x < MapWidth(); ++x)
            if (HexDistance(u.x, u.y, x, y) <= range) OrMark(x, y, around);
}

// Returns whether the mover may move. Occupancy is entered in either case, so the map still shows
// who stands where. The unit given by ignorePlayer and ignoreIndex is left out both as occupant
// and as influence.
bool BuildBaseMoveMap(const FillContext& c, int32_t ignorePlayer, int32_t ignoreIndex) {
    ClearMoveMap();
    const EquipRecord* e = c.equip;
    const int32_t mode = e ? e->moveMode : 0;
    const int32_t w = MapWidth(), h = MapHeight();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t t = mode == kMoveModeAir ? int32_t{TERRAIN_CLEAR} : int32_t{GetHexTerrain(x, y)};
            if (IgnoresTerrain(c.mover, t)) t = TERRAIN_CLEAR;
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            gMoveMap[y][x].points =
                CostOf(t, mode) == kCostImpassable || edge ? kMoveBlocked : uint16_t{MOVE_UNREACHED};
        }
    }
    if (IsBigShip(e)) {
        // Twice over the map, so the ships keep one hex off every coast.
        for (int32_t pass = 0; pass < 2; ++pass) {
            // The snapshot makes each pass widen the closed area by exactly one hex; spreading
            // from the live map would carry a new block onward during the same scan.
            static uint8_t blocked[kMapRows][kMapColumns];
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) blocked[y][x] = gMoveMap[y][x].points == kMoveBlocked;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if (blocked[y][x])
                        ForEachNeighbour(
                            x, y, [](int32_t nx, int32_t ny, int32_t) { gMoveMap[ny][nx].points = kMoveBlocked; });
        }
    }
    const uint32_t f = c.mover->flags;
    const bool mayMove = (f & UNIT_MAY_MOVE) && !(f & (UNIT_MOVED | UNIT_DONE));
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!gPlayerTable[player].active) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            const UnitRecord* u = GetUnitPtr(player, index);
            if (!IsUnitOnMap(u) || (player == ignorePlayer && index == ignoreIndex)) continue;
            if (!OnMap(u->x, u->y)) continue;
            EnterOccupancy(*u);
            if (c.occupancyOnly) continue;
            if (u->side == c.mover->side)
                MarkFriendly(c, *u);
            else
                MarkEnemy(c, *u);
        }
    }
    return mayMove;
}

// Road steps and bridging engineers: the cost of stepping from (x, y) in dir into (nx, ny).
uint8_t StepCost(const FillContext& c, int32_t x, int32_t y, int32_t nx, int32_t ny, int32_t dir) {
    const EquipRecord* e = c.equip;
    const int32_t mode = e ? e->moveMode : 0;
    const int32_t condition = gGroundCondition & 1;
    int32_t t = GetHexTerrain(nx, ny);
    if (mode != kMoveModeAir) {
        // The road bit belongs to the hex being left, and a road step costs the road rate whatever
        // the terrain ahead.
        if (GetMapHex(x, y)->roads & (1u << dir)) return gRoadCostTable[mode][condition];
        if (t == TERRAIN_RIVER || t == TERRAIN_STREAM) {
            // A river or stream hex costs the road rate when an EQUIP_ENGINEER_1 unit of the
            // current player stands in it; the surface slot of gMoveMap tells who is there.
            const MoveCell& n = gMoveMap[ny][nx];
            const UnitRecord* bridge =
                n.surfacePlayer == gCurrentPlayer ? GetUnitPtr(n.surfacePlayer, n.surfaceUnit) : nullptr;
            const EquipRecord* be = bridge ? GetUnitEquip(bridge) : nullptr;
            if (be && (be->flags & EQUIP_ENGINEER_1)) return gRoadCostTable[mode][condition];
        }
    } else {
        t = TERRAIN_CLEAR;
    }
    if (IgnoresTerrain(c.mover, t)) t = TERRAIN_CLEAR;
    // Comes after IgnoresTerrain, so a river turned into rough is charged as rough even for a unit
    // with leader power 17.
    if (t == TERRAIN_RIVER && (UnitHasLeaderPower(c.mover, 33) || c.mover->attachment1 == ATTACH_BRIDGE_ENG ||
                               c.mover->attachment2 == ATTACH_BRIDGE_ENG || (e && (e->flags & EQUIP_ENGINEER_2))))
        t = TERRAIN_ROUGH;
    return CostOf(t, mode);
}

// Offers each neighbour the points left after the step. With current 5 and a cost of 2 the
// neighbour gets 3, recorded if it is unreached or held less.
void Expand(const FillContext& c, int32_t x, int32_t y) {
    const uint8_t current = static_cast<uint8_t>(gMoveMap[y][x].points & 0xFF);
    ForEachNeighbour(x, y, [&](int32_t nx, int32_t ny, int32_t dir) {
        MoveCell& n = gMoveMap[ny][nx];
        // The costs in the tables are at least 1, so a neighbour already holding current or more
        // cannot gain.
        if (n.points == kMoveBlocked || (n.points & 0xFF) >= current) return;
        const uint8_t cost = StepCost(c, x, y, nx, ny, dir);
        int32_t v;
        if (gUnmovedMP < cost && current == gUnmovedMP) {
            v = 0;  // the first step of an unmoved unit always succeeds, whatever it costs
        } else if (current < cost) {
            return;
        } else {
            v = current - cost;
            if (v < (n.points & 0xFF)) return;
        }
        if (!(n.points & MOVE_UNREACHED) && (n.points & 0xFF) >= v) return;
        // Marks in bits 9 to 15 survive when a hex is reached, which the path search relies on;
        // the lower bits are replaced.
        n.points = static_cast<uint16_t>((n.points & 0xFE00) | v);
        n.backDir = static_cast<uint8_t>((dir + 4) % 8);
        // A hex reached with 0 points is a valid destination, but nothing can be expanded from it.
        if (v > 0) InsertOpenHex(nx, ny, v);
    });
}

// A unit in its transport stays there; otherwise it goes back to baseEquip, unless it has moved,
// has UNIT_RESTORE_ACTION, is reconnaissance or has leader power 24. step only feeds the debug
// line.
void PutBaseEquipmentInUse(UnitRecord* unit) {
    const EquipRecord* e = GetUnitEquip(unit);
    const char* step = "2";
    if (unit->currentEquip == unit->transportEquip) {
        step = "1";
    } else if (!(unit->flags & (UNIT_MOVED | UNIT_RESTORE_ACTION)) && !UnitHasLeaderPower(unit, 24) &&
               !(e && e->unitClass == CLASS_RECON)) {
        unit->currentEquip = unit->baseEquip;
        step = "3";
    }
    DebugPrint("FillMoveMaps step %s gUnmovedMP = %d \n", step, unit->movePoints);
}
}  // namespace

// Indexed by terrain, move mode and the low bit of gGroundCondition, so rows must keep the order
// of the TERRAIN_ numbers. CostOf checks terrain and mode before reading.
const uint8_t gMoveCostTable[20][kMoveModes][kGroundConditions] = {
    {{1, 1}, {1, 1}, {2, 2}, {1, 2}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {1, 1}, {1, 1}, {3, 3}, {1, 1}},
    {{2, 2}, {1, 1}, {1, 2}, {1, 2}, {2, 2}, {1, 1}, {255, 255}, {255, 255}, {2, 2}, {2, 2}, {2, 2}, {1, 1}},
    {{1, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {1, 1}, {1, 1}, {3, 3}, {1, 1}},
    {{3, 3}, {2, 2}, {3, 254}, {2, 2}, {2, 2}, {1, 1}, {255, 255}, {255, 255}, {2, 2}, {2, 2}, {1, 1}, {1, 1}},
    {{254, 254},
     {254, 254},
     {254, 254},
     {3, 3},
     {4, 4},
     {1, 1},
     {255, 255},
     {255, 255},
     {3, 3},
     {4, 4},
     {1, 1},
     {2, 2}},
    {{2, 2}, {2, 3}, {2, 3}, {3, 4}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {3, 3}, {3, 4}, {1, 1}, {1, 1}},
    {{254, 255},
     {254, 254},
     {4, 254},
     {254, 254},
     {3, 4},
     {1, 1},
     {255, 255},
     {255, 255},
     {4, 254},
     {254, 254},
     {1, 2},
     {2, 4}},
    {{1, 1}, {1, 1}, {3, 3}, {2, 2}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {2, 2}, {1, 1}, {2, 2}, {2, 2}},
    {{254, 254}, {4, 2}, {255, 254}, {3, 2}, {254, 2}, {1, 1}, {255, 255}, {255, 255}, {4, 2}, {2, 3}, {1, 1}, {2, 1}},
    {{255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {1, 1},
     {1, 1},
     {2, 2},
     {255, 255},
     {4, 5},
     {255, 255},
     {255, 255}},
    {{254, 254}, {254, 2}, {254, 3}, {254, 2}, {254, 2}, {1, 1}, {255, 255}, {1, 255}, {4, 2}, {2, 2}, {2, 2}, {4, 2}},
    {{3, 3}, {1, 1}, {2, 3}, {2, 3}, {2, 2}, {1, 1}, {255, 255}, {255, 255}, {2, 3}, {2, 3}, {3, 3}, {1, 1}},
    {{2, 2}, {1, 1}, {1, 2}, {1, 2}, {1, 1}, {1, 1}, {4, 4}, {1, 1}, {1, 1}, {1, 1}, {2, 2}, {1, 1}},
    {{2, 2}, {2, 2}, {2, 3}, {1, 1}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
    {{255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {1, 1},
     {255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {254, 254}},
    {{255, 255},
     {255, 255},
     {255, 255},
     {255, 254},
     {255, 254},
     {1, 1},
     {255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {255, 2},
     {255, 3}},
    {{2, 2}, {2, 3}, {3, 254}, {2, 2}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {3, 3}, {3, 3}, {1, 1}, {1, 1}},
    {{255, 255},
     {255, 255},
     {255, 254},
     {255, 254},
     {255, 255},
     {1, 1},
     {255, 255},
     {1, 1},
     {255, 255},
     {2, 254},
     {255, 2},
     {255, 3}},
    {{1, 1}, {4, 2}, {2, 3}, {2, 2}, {2, 1}, {1, 1}, {255, 255}, {255, 255}, {2, 2}, {2, 2}, {1, 1}, {1, 1}},
    {{255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {255, 255},
     {1, 1},
     {255, 255},
     {1, 1},
     {255, 255},
     {3, 254},
     {255, 255},
     {255, 255}},
};
const uint8_t gRoadCostTable[kMoveModes][kGroundConditions] = {
    {1, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {1, 1}, {1, 1}, {3, 3}, {1, 1},
};

MoveCell* GetMoveCell(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kMoveMapSide || y >= kMoveMapSide) return nullptr;
    return &gMoveMap[y][x];
}

void ClearMoveMap() {
    // Filling with 0xFF sets points to 0xFFFF and the occupant players to 255, which reads as no
    // unit; a backDir of 255 makes WalkBack give up.
    std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
}

// Replaces the whole map, so the reach computed by an earlier FillMoveMaps is lost and just the
// occupancy remains.
void MarkUnitsOnMoveMap() {
    ClearMoveMap();
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!gPlayerTable[player].active) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            const UnitRecord* u = GetUnitPtr(player, index);
            if (IsUnitOnMap(u) && OnMap(u->x, u->y)) EnterOccupancy(*u);
        }
    }
}

bool IgnoresTerrain(const UnitRecord* unit, int32_t terrain) {
    const bool rough = (terrain >= TERRAIN_FOREST && terrain <= TERRAIN_MOUNTAIN) || terrain == TERRAIN_ROUGH;
    return rough && UnitHasLeaderPower(unit, 17);
}

uint8_t GetMoveAllowance(const UnitRecord* unit) {
    if (!unit) return 0;
    return (unit->flags & UNIT_MISSION_MOVE) ? 40 : unit->movePoints;
}

// Binary search for the first entry with at least as many points. Inserting 4 into 2, 4, 4, 7 goes
// to index 1, before its equals, so older equal entries are taken first. When the list is full the
// hex is dropped without notice.
void InsertOpenHex(int32_t x, int32_t y, int32_t points) {
    int32_t low = 0, high = gOpenHexCount;
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (gOpenHexList[mid].points < points)
            low = mid + 1;
        else
            high = mid;
    }
    if (low >= kOpenListSize || gOpenHexCount >= kOpenListSize) return;
    std::memmove(&gOpenHexList[low + 1], &gOpenHexList[low], (gOpenHexCount - low) * sizeof(OpenHex));
    gOpenHexList[low] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(points)};
    ++gOpenHexCount;
}

// A unit off the map leaves the old map untouched. One that may not move gets terrain, marks and
// occupancy, but no hex is reached and its equipment is not switched.
void FillMoveMaps(UnitRecord* unit, int32_t ignorePlayer, int32_t ignoreIndex) {
    if (!IsUnitOnMap(unit) || !OnMap(unit->x, unit->y)) return;
    DebugPrint("fillmovemap work %d,%d for %d, %d %s \n", unit->x, unit->y, unit->player, unit->index,
               GetUnitName(unit));
    gOpenHexCount = 0;
    const EquipRecord* e0 = GetUnitEquip(unit);
    const bool mission = e0 && e0->unitClass == CLASS_TAC_BOMBER;
    FillContext c{unit, e0, mission && (unit->airMission == 2 || unit->airMission == 3), false};
    // A CLASS_TAC_BOMBER on a mission other than 2 or 3 gets occupancy but no friendly or enemy
    // marks.
    c.occupancyOnly = mission && !c.transport;
    if (!BuildBaseMoveMap(c, ignorePlayer, ignoreIndex)) return;
    PutBaseEquipmentInUse(unit);
    // Fetched again because the call above may have switched currentEquip, and step costs depend
    // on the equipment in use.
    c.equip = GetUnitEquip(unit);
    gUnmovedMP = GetMoveAllowance(unit) & 0xFF;
    MoveCell& own = gMoveMap[unit->y][unit->x];
    // Overwrites the marks of the start hex, so a unit that begins in an enemy's zone can still
    // leave it.
    own.points = gUnmovedMP;
    own.backDir = kOwnHexDir;
    InsertOpenHex(unit->x, unit->y, gUnmovedMP);
    while (gOpenHexCount > 0) {
        const OpenHex entry = gOpenHexList[--gOpenHexCount];
        const uint16_t points = gMoveMap[entry.y][entry.x].points;
        // Skips entries overtaken by a better route to the same hex, hexes with no points left,
        // and hexes marked MOVE_ZOC, which can be entered but not left.
        if ((points & 0xFF) > entry.points || (points & 0xFF) == 0 || (points & MOVE_ZOC)) continue;
        Expand(c, entry.x, entry.y);
    }
}

// 255 means the unit cannot end there. A value of 0 is still a valid destination, reached with
// nothing left.
uint8_t GetMoveMapPoints(int32_t x, int32_t y) {
    if (!OnMap(x, y)) return 255;
    const uint16_t p = gMoveMap[y][x].points;
    if (p == kMoveBlocked || (p & (MOVE_UNREACHED | MOVE_FRIENDLY))) return 255;
    return static_cast<uint8_t>(p & 0xFF);
}

namespace {
// Walks the back directions from the destination to (fromX, fromY); false for a broken chain or
// a path longer than the mover holds.
bool WalkBack(PathEntry* path, uint16_t& count, int32_t fromX, int32_t fromY) {
    int32_t x = path[0].x, y = path[0].y;
    while (x != fromX || y != fromY) {
        const uint8_t back = gMoveMap[y][x].backDir;
        if (back >= kOwnHexDir) return false;
        int32_t bx = x, by = y;
        if (!GetNeighbourHex(back, &bx, &by) || !OnMap(bx, by)) return false;
        int32_t dir = back;
        // wanted is the low byte alone but is compared with the whole points value, so just hexes
        // without marks can replace the recorded step. Among them the one nearest to the start, by
        // |dx| + |dy|, wins.
        const uint16_t wanted = gMoveMap[by][bx].points & 0xFF;
        const int32_t nearness = std::abs(bx - fromX) + std::abs(by - fromY);
        int32_t bestX = bx, bestY = by, best = nearness;
        for (int32_t d : kStepDirections) {
            if (d == back) continue;
            int32_t nx = x, ny = y;
            if (!GetNeighbourHex(d, &nx, &ny) || !OnMap(nx, ny)) continue;
            const int32_t near2 = std::abs(nx - fromX) + std::abs(ny - fromY);
            if (gMoveMap[ny][nx].points == wanted && near2 < best) bestX = nx, bestY = ny, best = near2, dir = d;
        }
        if (count + 1 >= kPathEntries) return false;
        x = bestX, y = bestY;
        ++count;
        path[count] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint8_t>(dir)};
    }
    return true;
}

// Scans from the start towards the destination, so the first hidden obstacle met on the way
// decides. A hidden unit stops the mover one hex before it; a hidden zone stops it on entering.
uint8_t CutAtHiddenUnits(PathEntry* path, uint16_t& count) {
    for (int32_t k = count; k >= 0; --k) {
        const uint16_t p = gMoveMap[path[k].y][path[k].x].points;
        int32_t stop = -1;
        if (p != kMoveBlocked && (p & MOVE_HIDDEN_UNIT) && k + 1 <= count)
            stop = k + 1;
        else if (k >= 1 && p != kMoveBlocked && (p & MOVE_HIDDEN_ZOC))
            stop = k;
        if (stop < 0) continue;
        gMoveStopHex[0] = path[stop - 1].x;
        gMoveStopHex[1] = path[stop - 1].y;
        // Drops the entries beyond the stop: with count 5 and a hidden unit at 2, stop is 3,
        // entries 3 to 5 move to 0 to 2 and count becomes 2.
        std::memmove(path, path + stop, (count - stop + 1) * sizeof(PathEntry));
        count = static_cast<uint16_t>(count - stop);
        const uint16_t beyond = gMoveMap[gMoveStopHex[1]][gMoveStopHex[0]].points;
        return beyond != kMoveBlocked && (beyond & MOVE_HIDDEN_UNIT) ? MOVE_STOPPED_HIDDEN : MOVE_STOPPED_ZOC;
    }
    const uint16_t dest = gMoveMap[path[0].y][path[0].x].points;
    return dest != kMoveBlocked && (dest & MOVE_HIDDEN_ZOC) ? MOVE_STOPPED_ZOC : MOVE_DONE;
}
}  // namespace

// Writes the path into the mover's slot and returns how the move ends. unit->moverIndex must be
// set before the call; a null unit is turned into kMovers and rejected.
uint8_t GetUnitPath(int32_t destX, int32_t destY, int32_t fromX, int32_t fromY, UnitRecord* unit, bool retry) {
    const bool inside = destX >= 0 && destY >= 0 && fromX >= 0 && fromY >= 0 && destX < kMapColumns &&
                        destY < kMapRows && fromX < kMapColumns && fromY < kMapRows;
    const int32_t mover = unit ? unit->moverIndex : kMovers;
    if (!inside || mover >= kMovers) {
        DebugPrint("GetUnitPath ERROR in %s at line %d \n", __FILE__, __LINE__);
        return MOVE_NONE;
    }
    PathEntry* path = gMovePaths[mover];
    uint16_t& count = gPathLength[mover];
    count = 0;
    if (GetMoveMapPoints(destX, destY) == 255) {
        if (!retry) return MOVE_NONE;
        DebugPrint("ERROR : We have failed to move once already \n");
        UnitRecord* current = gCurrentUnit >= 0 ? GetUnitPtr(gCurrentPlayer, gCurrentUnit) : nullptr;
        if (current) FillMoveMaps(current, 255, 255);
        if (!current || GetMoveMapPoints(destX, destY) == 255) {
            DebugPrint("GetUnitPath ERROR in %s at line %d \n", __FILE__, __LINE__);
            return MOVE_NONE;
        }
    }
    path[0] = {static_cast<uint16_t>(destX), static_cast<uint16_t>(destY), 0};
    if (!WalkBack(path, count, fromX, fromY)) {
        count = 0;
        return MOVE_NONE;
    }
    const uint8_t result = CutAtHiddenUnits(path, count);
    if (result != MOVE_DONE) return result;
    const EquipRecord* e = GetUnitEquip(unit);
    if (e && e->unitClass == CLASS_TAC_BOMBER && (unit->airMission == 2 || unit->airMission == 3) &&
        !(unit->flags & UNIT_HIDDEN_ADA_HIT)) {
        const EquipRecord* carried = GetEquipPtr(unit->transportEquip);
        const int32_t mode = carried ? carried->moveMode : 0;
        // The flight must end where the carried equipment can stand: the path is shortened hex by
        // hex towards the start until a hex qualifies. If none does, count reaches 0 and entry 0
        // is the start hex.
        while (count > 0) {
            const PathEntry& d = path[0];
            const bool lands = !(gMoveMap[d.y][d.x].points & MOVE_NO_LANDING) &&
                               CostOf(GetHexTerrain(d.x, d.y), mode) != kCostImpassable &&
                               GetMoveMapPoints(d.x, d.y) < 255;
            if (lands) break;
            std::memmove(path, path + 1, count * sizeof(PathEntry));
            --count;
        }
    }
    return result;
}

// Returns true only for a move with an animation to play; a successful move without one also
// returns false, so the outcome is read from gMoveResult. The early returns leave gMoveResult
// unchanged.
bool MoveUnit(int32_t player, int32_t index, int32_t destX, int32_t destY, bool teleport, bool animate, bool retry) {
    UnitRecord* unit = GetUnitPtr(player, index);
    if (!unit) {
        DebugPrint("MoveUnit ERROR in %s at line %d \n", __FILE__, __LINE__);
        return false;
    }
    gAmbush = {};
    gAirUnitMoved = 0;
    const int32_t mover = TakeMoverFor(unit);
    if (!IsUnitOnMap(unit) || !OnMap(unit->x, unit->y)) {
        DebugPrint("--- BAD BAD BAD UnitPtr IS OFFMAP ----------------------\n");
        DebugPrint("ERROR ERROR Bad Unit Bad Unit player = %d unitIx = %d \n", player, index);
        return false;
    }
    unit->moverIndex = static_cast<uint8_t>(mover);
    PathEntry* path = gMovePaths[mover];
    path[0] = {unit->x, unit->y, 0};
    if (teleport) {
        if (destX < 0 || destY < 0 || destX >= kMapColumns || destY >= kMapRows) return false;
        // A teleport needs no filled map: it writes a two-entry path from the old hex to the new
        // one.
        path[0] = {static_cast<uint16_t>(destX), static_cast<uint16_t>(destY), 0};
        path[1] = {unit->x, unit->y, 0};
        gPathLength[mover] = 1;
        gMoveResult = MOVE_DONE;
    } else {
        gMoveResult = GetUnitPath(destX, destY, unit->x, unit->y, unit, retry);
        if (gMoveResult == MOVE_NONE) {
            gPathLength[mover] = 0;
            // With the present position in entry 0, the assignments at the end leave the unit in
            // place.
            path[0] = {unit->x, unit->y, 0};
        }
    }
    // The stop hex holds the hidden unit; the mover's own layer, air or surface, decides which
    // occupant is reported.
    if (gMoveResult == MOVE_STOPPED_HIDDEN) {
        const MoveCell& stop = gMoveMap[gMoveStopHex[1]][gMoveStopHex[0]];
        const EquipRecord* e = GetUnitEquip(unit);
        const bool air = e && e->medium == 1;
        const uint8_t p = air ? stop.airPlayer : stop.surfacePlayer;
        if (p < kPlayers) gAmbush = {1, p, air ? stop.airUnit : stop.surfaceUnit};
    }
    const EquipRecord* e = GetUnitEquip(unit);
    if ((gMoveResult == MOVE_STOPPED_ZOC || gMoveResult == MOVE_STOPPED_HIDDEN) && e && e->unitClass >= CLASS_FIGHTER &&
        e->unitClass <= CLASS_AIRTRANS)
        gAirUnitMoved = 1;
    // Results below MOVE_NONE are treated as moves with a path, so the numbering of the MOVE_
    // results matters. The mover is built while unit->x and unit->y still hold the start.
    if (gMoveResult < MOVE_NONE) {
        unit->entrenchLevel = 0;
        unit->entrenchPoints = 0;
        if (animate) BuildMoverFromPath(unit, mover);
    }
    unit->x = path[0].x;
    unit->y = path[0].y;
    return animate && gMoveResult < MOVE_NONE;
}
