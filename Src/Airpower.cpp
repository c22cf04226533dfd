// Air missions: which missions may be flown, the mission aircraft, its targets, its flight and its
// fight, the points they cost and win back, and the air supremacy of the two sides.
#include "Airpower.h"

#include <algorithm>
#include <cstring>

#include "Attack.h"
#include "CombatSlot.h"
#include "Debug.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Gui.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Loadmap.h"
#include "MoveAnim.h"
#include "NetMessages.h"
#include "Pending.h"
#include "Phase.h"
#include "Placement.h"
#include "Purchase.h"
#include "Random.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Spotting.h"
#include "Text.h"
#include "Undo.h"
#include "UnitInfo.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Victory.h"

// Runs an air mission from order to settlement. LaunchAirMission creates the aircraft through
// PurchaseUnit and keeps it in gAirMissionUnit, with the carried ground unit in gAirMissionCargo.
// DoTheAirMission then checks the target, spends the points, and flies, fights and removes the
// aircraft, except for a patrol, which stays on the map. A flight can end with the aircraft gone,
// so code after a move reads gAirMissionUnit again instead of relying on an older pointer. Points
// are rolled, spent and partly refunded per player, and the refund depends on the side's air
// supremacy.
const uint8_t gAirMissionCost[kAirMissionTypes] = {0, 2, 4, 4, 5, 10, 6, 4};
// The mission in preparation or in flight, null when there is none. It points into the unit table,
// so it has to be cleared whenever that unit is removed.
UnitRecord* gAirMissionUnit = nullptr;
// The ground unit of an airlift. It stays in its player's unit table during the flight and is
// merely hidden on the map.
UnitRecord* gAirMissionCargo = nullptr;
// Set to 1 only around the trial attacks of ChooseApproachHex and back to 0 after each of them.
uint8_t gAirStrikeEstimate = 0;

namespace {

constexpr int32_t kHelicopterGivesWayText = 464;
constexpr int32_t kTransportTurnsBackText = 512;
// The view corners a mission enters and leaves by lie this far inside the map window.
constexpr int32_t kCornerInset = 60;

bool IsValidMissionPlayer(int32_t player) {
    return player >= 0 && player < kPlayers && gPlayerTable[player].active;
}

uint8_t EquipClass(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip ? equip->unitClass : static_cast<uint8_t>(CLASS_NONE);
}

// The bound on airMission also guards the per-type arrays in the player table, which callers index
// with it straight afterwards.
bool IsMissionAircraft(const UnitRecord* unit) {
    return unit && EquipClass(unit) == CLASS_TAC_BOMBER && unit->airMission < kAirMissionTypes;
}

MoveCell* CellAt(int32_t x, int32_t y) {
    return GetMoveCell(x, y);
}

// A hex outside the map counts as empty. In a cell, a player number of kPlayers or more means that
// nobody is in the layer.
bool AirLayerEmpty(int32_t x, int32_t y) {
    const MoveCell* cell = CellAt(x, y);
    return !cell || cell->airPlayer >= kPlayers;
}

UnitRecord* LayerUnit(int32_t x, int32_t y, bool air) {
    const MoveCell* cell = CellAt(x, y);
    if (!cell) return nullptr;
    const uint8_t player = air ? cell->airPlayer : cell->surfacePlayer;
    const uint8_t index = air ? cell->airUnit : cell->surfaceUnit;
    if (player >= kPlayers) return nullptr;
    UnitRecord* unit = GetUnitPtr(player, index);
    // The cell may still name a unit that is no longer on the map; such a unit counts as absent.
    return IsUnitOnMap(unit) ? unit : nullptr;
}

// The unit a strike at the hex goes for: the one the map would pick there with the mission
// aircraft as the reference.
UnitRecord* StrikeTargetAt(int32_t x, int32_t y) {
    int32_t player = -1, index = -1;
    if (!GetUnitAtHex(x, y, true, false, &player, &index)) return nullptr;
    UnitRecord* unit = GetUnitPtr(player, index);
    return IsUnitOnMap(unit) ? unit : nullptr;
}

// The unit's own player must be active and belong to another side than the one given. A null unit
// gives false, so callers can test this first and then use the unit.
bool IsEnemyOfActivePlayer(const UnitRecord* unit, int32_t side) {
    return unit && IsActivePlayer(unit->player) && GetPlayerSide(unit->player) != side;
}

bool IsSeenBySide(const UnitRecord* unit, int32_t level) {
    // The spotting level is in the low four bits; the high four serve something else and must be
    // masked off. Without fog every unit counts as seen, and the unit itself must not be null.
    return !gFogOfWar || (unit->spotted & 0x0F) >= level;
}

bool OnOuterRing(int32_t x, int32_t y) {
    return x <= 0 || y <= 0 || x >= gMapBlock.width - 1 || y >= gMapBlock.height - 1;
}

// The hexes under the two view corners a mission enters and leaves by.
void ViewCornerHexes(int32_t hexes[2][2]) {
    const int32_t points[2][2] = {{gViewLeft + kCornerInset, gViewTop + kCornerInset},
                                  {gViewRight - kCornerInset, gViewBottom - kCornerInset}};
    for (int i = 0; i < 2; ++i) {
        int32_t x = 1, y = 1;
        // A corner that lies over no hex falls back to hex 1, 1. The clamp then keeps the result
        // on the map, with max(0, ...) ensuring ordered bounds even for a map without size.
        if (!ScreenToHex(points[i][0], points[i][1], &x, &y)) x = y = 1;
        hexes[i][0] = std::clamp<int32_t>(x, 0, std::max(0, gMapBlock.width - 1));
        hexes[i][1] = std::clamp<int32_t>(y, 0, std::max(0, gMapBlock.height - 1));
    }
}

// The view corner farther from (x, y) (entry), or nearer (exit); the first one on a tie.
void ChooseCorner(int32_t x, int32_t y, bool farther, int32_t* cx, int32_t* cy) {
    int32_t hexes[2][2];
    ViewCornerHexes(hexes);
    const int32_t d0 = QuickHexDistance(hexes[0][0], hexes[0][1], x, y);
    const int32_t d1 = QuickHexDistance(hexes[1][0], hexes[1][1], x, y);
    // With distances 4 and 9, an entry picks the second corner and an exit the first, so the
    // aircraft comes in the long way and leaves the short way.
    const int pick = farther ? (d1 > d0 ? 1 : 0) : (d1 < d0 ? 1 : 0);
    *cx = hexes[pick][0];
    *cy = hexes[pick][1];
}

bool MakeCurrent(UnitRecord* unit, bool center) {
    if (!unit) return false;
    // The current player is switched before the unit is activated, and it stays switched even when
    // the activation fails.
    gCurrentPlayer = static_cast<int16_t>(unit->player);
    return SetUnitActive(unit->player, unit->index, center, true);
}

void RedrawAfterMission() {
    DrawAllUnits(0, 1);
    RequestRedraw(false);
}

// The approach hex of a strike: the neighbour of the target from which the estimate leaves the
// aircraft strongest.
bool ChooseApproachHex(int32_t x, int32_t y, int32_t* destX, int32_t* destY) {
    UnitRecord* mission = gAirMissionUnit;
    UnitRecord* target = mission->airMission == AIR_DEFENSE_STRIKE ? LayerUnit(x, y, false) : StrikeTargetAt(x, y);
    // The aircraft's coordinates are overwritten for every trial, without placing it on the map,
    // so its real position is saved here and must be put back before returning.
    const uint16_t homeX = mission->x, homeY = mission->y;
    static const int32_t kDirections[6] = {0, 1, 3, 4, 5, 7};
    int32_t best = 0, bestStrength = 0;
    bool bestCounts = false;
    for (int i = 0; i < 6; ++i) {
        const int32_t dir = kDirections[i];
        int32_t nx = x, ny = y;
        const bool counts = GetNeighbourHex(dir, &nx, &ny) && nx >= 2 && ny >= 2 && nx < gMapBlock.width &&
                            ny < gMapBlock.height;
        if (!counts) {
            // While nothing has been chosen, best slides on to the next direction. If directions 0
            // and 1 are unusable, it goes 0, 1, 3, and direction 3 becomes the fallback once it
            // proves usable.
            if (best == dir && i + 1 < 6) best = kDirections[i + 1];
            continue;
        }
        if (!bestCounts && best == dir) bestCounts = true;
        // Without a target nothing can be estimated, and the first usable neighbour is the answer.
        if (!target) continue;
        mission->x = static_cast<uint16_t>(nx);
        mission->y = static_cast<uint16_t>(ny);
        gAirStrikeEstimate = 1;
        if (CanAttack(mission, target, 1, true, false, false) &&
            PerformAttack(mission, target, 1, false, true, true, true, false)) {
            // The estimate's outcome is read from the attacker's combat slot. Only a strictly
            // greater strength replaces the best, so with 6, 8 and 8 the second direction wins; an
            // attack leaving strength 0 is never preferred.
            const int32_t left = gCombatSlots[SLOT_ATTACKER].unit.strength;
            if (left > bestStrength) {
                bestStrength = left;
                best = dir;
                bestCounts = true;
            }
        }
        gAirStrikeEstimate = 0;
    }
    mission->x = homeX;
    mission->y = homeY;
    int32_t nx = x, ny = y;
    // False means that no neighbour was usable; FlyAirMissionToTarget then heads for the target
    // hex itself.
    if (!bestCounts || !GetNeighbourHex(best, &nx, &ny)) return false;
    *destX = nx;
    *destY = ny;
    return true;
}

// A helicopter of the other side in the air layer of a patrol's hex flies aside.
bool MakeHelicopterGiveWay(int32_t x, int32_t y, UnitRecord** heli) {
    *heli = LayerUnit(x, y, true);
    UnitRecord* mission = gAirMissionUnit;
    if (!*heli) return false;
    // IsLegalAirMissionTarget lets only an enemy helicopter through here, but a mission from a
    // message skips that check, so it is made again.
    if (EquipClass(*heli) != CLASS_HELICOPTER || (*heli)->side == mission->side) {
        DebugPrint("ERROR in helicopter run away!\n");
        *heli = nullptr;
        return false;
    }
    UnitRecord* h = *heli;
    h->flags |= UNIT_MISSION_MOVE | UNIT_MAY_MOVE;
    if (ScreenObject* object = GetScreenObject(h->objectIndex)) object->flags |= OBJ_MOVING;
    // The move maps are shared by all units. They are filled for the helicopter here and must be
    // refilled for the aircraft on both ways out, or its flight would use the helicopter's map.
    FillMoveMaps(h, 255, 255);
    int32_t ex = h->x, ey = h->y;
    const bool found = FindEscapeHex(h, &ex, &ey);
    if (!found || !MoveUnit(h->player, h->index, ex, ey, false, true, true)) {
        DebugPrint("ERROR : Failed to move helicopter from %d,%d to %d,%d \n", h->x, h->y, ex, ey);
        // On failure the move marks are taken back and the caller gets a null helicopter, so it
        // will not take the unit off the map later.
        h->flags &= ~UNIT_MISSION_MOVE;
        if (ScreenObject* object = GetScreenObject(h->objectIndex)) object->flags &= ~OBJ_MOVING;
        *heli = nullptr;
        FillMoveMaps(mission, 255, 255);
        return false;
    }
    const char* text = GetText(TEXT_GUI, kHelicopterGivesWayText);
    PauseWithMessage(text ? text : "", 1, true);
    FillMoveMaps(mission, 255, 255);
    return true;
}

// Called once the patrol has arrived. The helicopter's move marks are cleared only now, and its
// status goes back to waiting.
void TakeHelicopterOffMap(UnitRecord* heli) {
    if (!heli) return;
    if (ScreenObject* object = GetScreenObject(heli->objectIndex)) object->flags &= ~(OBJ_MOVING | OBJ_ACTIVE);
    heli->flags &= ~UNIT_MISSION_MOVE;
    heli->status = UNIT_WAITING;
    DrawAllUnits(0, 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Which missions may be flown

bool IsAirMissionTypeAllowed(int32_t, int32_t) {
    return true;
}

// Sums the price of missions ordered but not yet flown: two of type 3 at 4 points and one of type
// 5 at 10 reserve 18. An unknown player reserves nothing.
int32_t GetReservedMissionPoints(int32_t player) {
    if (player < 0 || player >= kPlayers) return 0;
    int32_t reserved = 0;
    for (int type = 0; type < kAirMissionTypes; ++type)
        reserved += gPlayerTable[player].missionsOrdered[type] * gAirMissionCost[type];
    return reserved;
}

bool IsHexCoveredByEnemyAirDefense(int32_t x, int32_t y, int32_t side) {
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!IsActivePlayer(player) || GetPlayerSide(player) == side) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            const UnitRecord* unit = GetUnitPtr(player, index);
            // Only air defence seen at level 3 or better counts, so with fog on an undetected
            // battery does not block the hex and the player may fly into its fire.
            if (!IsUnitOnMap(unit) || EquipClass(unit) != CLASS_AIR_DEFENSE || !IsSeenBySide(unit, 3)) continue;
            if (HexDistance(unit->x, unit->y, x, y) <= GetUnitRange(unit)) return true;
        }
    }
    return false;
}

bool CanAirliftFromHex(const UnitRecord* unit) {
    // The transport aircraft is placed in the air layer above the unit, so that layer must be
    // free. Transport type 1 also needs an airfield held by the unit's side; type 2 can start from
    // any hex out of reach of known enemy air defence.
    if (!unit || !AirLayerEmpty(unit->x, unit->y)) return false;
    const EquipRecord* equip = GetUnitEquip(unit);
    const uint8_t transport = equip ? equip->transportType : 0;
    if (transport == 0) return false;
    if (transport == 1 &&
        (GetHexTerrain(unit->x, unit->y) != TERRAIN_AIRFIELD || !IsHexHeldBySide(unit->x, unit->y, unit->player)))
        return false;
    return !IsHexCoveredByEnemyAirDefense(unit->x, unit->y, unit->side);
}

// Picks the newest tactical bomber of the player's first nation that can fly the mission at the
// scenario's start date. With a start in month 6, one from month 5 beats one from month 3 of the
// same year, and one from month 7 is skipped. On equal dates the lowest id stays.
// kNoMissionEquipment means that there is none.
uint16_t FindAirMissionEquipment(int32_t player, int32_t type) {
    if (!IsValidMissionPlayer(player) || type < 1 || type > 7) return kNoMissionEquipment;
    const uint8_t nation = gScenarioHeader.sides[player].nations[0];
    const int32_t year = gScenarioHeader.startYear, month = gScenarioHeader.startMonth;
    uint16_t found = kNoMissionEquipment;
    int32_t bestYear = -1, bestMonth = -1;
    const int32_t count = std::min<int32_t>(gEquipCount, kMaxEquipment);
    for (int32_t id = 0; id < count; ++id) {
        const EquipRecord& equip = gEquipTable[id];
        if (equip.nation != nation || equip.unitClass != CLASS_TAC_BOMBER) continue;
        // Bit 0 stands for type 1, so type 3 tests the mask 4.
        if (!(equip.airMission & (1u << (type - 1)))) continue;
        const bool available =
            equip.availableYear < year || (equip.availableYear == year && equip.availableMonth <= month);
        if (!available) continue;
        const bool later =
            equip.availableYear > bestYear || (equip.availableYear == bestYear && equip.availableMonth > bestMonth);
        if (found != kNoMissionEquipment && !later) continue;
        found = static_cast<uint16_t>(id);
        bestYear = equip.availableYear;
        bestMonth = equip.availableMonth;
    }
    return found;
}

bool CanUseAirMission(UnitRecord* unit, int32_t type, int32_t player) {
    if (!IsValidMissionPlayer(player)) return false;
    if (gGameMode == MODE_UNIT_INFO && gLastGameMode == MODE_DEPLOY) return false;
    // The aircraft becomes an ordinary unit of the player and needs a free place in the unit
    // table.
    if (FindFreeUnitSlot(player) == -1) return false;
    if (!IsAirMissionTypeAllowed(gPlayerTable[player].side, type)) return false;
    if (type == AIR_LANDING || type == AIR_DROP) {
        if (!unit) return false;
        const int32_t points = gScenarioHeader.sides[player].currentAirPoints;
        // Points already promised to ordered missions are not available. With 12 points and 8
        // reserved, a mission costing 6 is refused because 14 are needed.
        if (points < gAirMissionCost[type] + GetReservedMissionPoints(player)) return false;
        if (!(unit->flags & UNIT_MAY_MOVE) || (unit->flags & (UNIT_ATTACKED | UNIT_MOVED))) return false;
        const EquipRecord* equip = GetUnitEquip(unit);
        const uint8_t transport = equip ? equip->transportType : 0;
        // The unit's own transport type decides between landing and drop, whichever of the two was
        // asked for. LaunchAirMission repeats this choice, so the two must stay alike.
        if (transport == 1) {
            type = AIR_LANDING;
        } else if (transport == 2) {
            type = AIR_DROP;
        } else {
            return false;
        }
        if (!CanAirliftFromHex(unit)) return false;
    }
    if (type < 1 || type > 7) return false;
    return FindAirMissionEquipment(player, type) != kNoMissionEquipment;
}

// ---------------------------------------------------------------------------------------------
// The mission aircraft

void ApplyAirMissionExperience(UnitRecord* unit) {
    if (!IsMissionAircraft(unit) || unit->player >= kPlayers) return;
    // Experience belongs to the player and mission type, since the aircraft lasts for one mission.
    // Each new one gets a point on top: 249 carried gives 250 and level 2. The total is capped at
    // kMaxMissionExperience.
    const int32_t carried = gPlayerTable[unit->player].missionExperience[unit->airMission] + 1;
    unit->experience = static_cast<uint16_t>(std::min<int32_t>(carried, kMaxMissionExperience));
    unit->level = static_cast<uint8_t>(unit->experience / 100);
}

void StoreAirMissionExperience(UnitRecord* unit) {
    if (!IsMissionAircraft(unit) || unit->player >= kPlayers) return;
    // Each strength point missing from 10 costs 5 experience. An aircraft with 250 experience that
    // ends at strength 7 leaves 250 - 15 = 235 for the next one, and the result never falls below
    // 0.
    const int32_t missing = unit->strength < 10 ? 10 - unit->strength : 0;
    const int32_t kept = std::max<int32_t>(0, unit->experience - 5 * missing);
    gPlayerTable[unit->player].missionExperience[unit->airMission] = static_cast<uint16_t>(kept);
}

UnitRecord* CreateAirMissionUnit(int32_t player, int32_t type) {
    if (!IsValidMissionPlayer(player)) return nullptr;
    const uint16_t equip = FindAirMissionEquipment(player, type);
    if (equip == kNoMissionEquipment) return nullptr;
    // Every machine makes the aircraft itself when it flies the mission, so no purchase goes out.
    const int32_t index = PurchaseUnit(equip, 0, 0, player, 0, 0, true);
    UnitRecord* unit = index < 0 ? nullptr : GetUnitPtr(player, index);
    if (!unit) return nullptr;
    // The mission type has to be set before the experience is applied, because it selects the
    // experience entry and an invalid one is rejected.
    unit->airMission = static_cast<uint8_t>(type);
    unit->status = UNIT_WAITING;
    ApplyAirMissionExperience(unit);
    return unit;
}

bool PlaceAirMissionUnit(int32_t x, int32_t y, UnitRecord* unit, bool force, bool send, bool spot) {
    if (!unit) return false;
    // The marks of earlier moves and attacks are cleared, so a new placement always gives the
    // aircraft a full action.
    unit->flags &= ~(UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED | UNIT_SUPPORTED | UNIT_EXTRA_ATTACK_USED |
                     UNIT_MOVED_THIS_TURN | UNIT_FIRED | UNIT_HIDDEN_ADA_HIT | UNIT_RESTORE_ACTION);
    unit->flags |= UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
    unit->movePoints = 40;
    // Only the low four bits are replaced: 0x31 becomes 0x34. This is done before and after
    // PlaceUnit, so the level holds whatever the placement does to it.
    unit->spotted = static_cast<uint8_t>((unit->spotted & 0xF0) | 4);
    unit->suppression = 0;
    if (!PlaceUnit(x, y, unit, force, send, spot)) return false;
    // The aircraft is seen by everyone wherever it flies.
    unit->spotted = static_cast<uint8_t>((unit->spotted & 0xF0) | 4);
    return true;
}

// Harmless without a mission. The experience is saved and the hidden units on the hex are shown
// again while the record can still be read; afterwards the unit is removed and the pointer
// cleared. The cargo pointer is left to the caller.
void RemoveAirMissionUnit() {
    UnitRecord* unit = gAirMissionUnit;
    if (!unit) return;
    StoreAirMissionExperience(unit);
    if (unit->status >= UNIT_ON_MAP) {
        UnhideUnitAtHex(unit->x, unit->y, 0);
        UnhideUnitAtHex(unit->x, unit->y, 1);
    }
    RemoveUnit(unit, false, true);
    gAirMissionUnit = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Launch and target

void LaunchAirMission(int32_t player, int32_t type, UnitRecord* carried, bool fromMessage) {
    if (type == AIR_LANDING || type == AIR_DROP) {
        if (!carried) return;
        const EquipRecord* equip = GetUnitEquip(carried);
        const uint8_t transport = equip ? equip->transportType : 0;
        if (transport == 1) {
            type = AIR_LANDING;
        } else if (transport == 2) {
            type = AIR_DROP;
        } else {
            return;
        }
    }
    // From here the aircraft exists but is off the map. Recon, strike and patrol aircraft are
    // placed only when they fly in; an airlift is placed over its cargo below.
    gAirMissionUnit = CreateAirMissionUnit(player, type);
    if (!gAirMissionUnit) return;
    if (type == AIR_LANDING || type == AIR_DROP) {
        UnitRecord* mission = gAirMissionUnit;
        gAirMissionCargo = carried;
        // The aircraft takes over the strength of its cargo, so losses in flight can be passed
        // back to the ground unit on landing.
        mission->strength = carried->strength;
        HideUnitAtHex(carried->x, carried->y, 0);
        if (!PlaceAirMissionUnit(carried->x, carried->y, mission, true, false, false)) {
            RemoveUnit(mission, false, true);
            gAirMissionUnit = nullptr;
            UnhideUnitAtHex(carried->x, carried->y, 0);
            return;
        }
        // If the aircraft cannot be selected, removing it also shows the hidden cargo again, and
        // the cargo becomes the selected unit once more.
        if (!MakeCurrent(mission, true)) {
            RemoveAirMissionUnit();
            MakeCurrent(carried, true);
            return;
        }
    }
    // A mission from a message already has its target, so the target selection mode is opened only
    // for a local one.
    if (!fromMessage) {
        SetGameMode(MODE_AIR_MISSION_TARGET, false);
        DrawAllUnits(0, 1);
        RequestRedraw(false);
    }
}

bool IsLegalDropHex(const UnitRecord* unit, int32_t x, int32_t y) {
    // A value of 255 in the move map marks a hex the mission cannot reach, so the maps must have
    // been filled for the aircraft before this is asked.
    if (!unit || GetMoveMapPoints(x, y) == 255) return false;
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!equip) return false;
    // A unit of transport type 1 without the paratroop flag needs an airfield at both ends, and
    // the one it lands on must be held by its side.
    if (equip->transportType == 1 && !(equip->flags & EQUIP_PARATROOP)) {
        if (GetHexTerrain(unit->x, unit->y) != TERRAIN_AIRFIELD) return false;
        if (GetHexTerrain(x, y) != TERRAIN_AIRFIELD || !IsHexHeldBySide(x, y, unit->player)) return false;
    }
    if (const UnitRecord* ground = LayerUnit(x, y, false)) {
        // An enemy that is hardly spotted does not make the hex illegal, because a refusal would
        // give its position away. A known enemy or a friendly unit does.
        const bool hiddenEnemy = ground->side != unit->side && gFogOfWar && (ground->spotted & 0x0F) < 2;
        if (!hiddenEnemy) return false;
    }
    const uint16_t terrain = GetHexTerrain(x, y);
    const uint8_t mode = equip->moveMode < kMoveModes ? equip->moveMode : 0;
    const uint8_t ground = gGroundCondition < kGroundConditions ? gGroundCondition : 0;
    // The ground must be passable for the unit itself, since it has to stand there after landing.
    // A mode or ground condition out of range falls back to entry 0, which keeps the table index
    // valid.
    if (terrain >= TERRAIN_COUNT || gMoveCostTable[terrain][mode][ground] == kCostImpassable) return false;
    return !IsHexCoveredByEnemyAirDefense(x, y, unit->side);
}

bool IsLegalAirMissionTarget(int32_t x, int32_t y, UnitRecord* missionUnit) {
    if (!missionUnit || OnOuterRing(x, y)) return false;
    const int32_t side = missionUnit->side;
    switch (missionUnit->airMission) {
        case AIR_RECON:
            return true;
        case AIR_LANDING:
        case AIR_DROP:
            return IsLegalDropHex(gAirMissionCargo, x, y);
        case AIR_DEFENSE_STRIKE: {
            const UnitRecord* target = StrikeTargetAt(x, y);
            return IsEnemyOfActivePlayer(target, side) && IsSeenBySide(target, 3) &&
                   EquipClass(target) == CLASS_AIR_DEFENSE;
        }
        case AIR_STRIKE:
            return IsEnemyOfActivePlayer(StrikeTargetAt(x, y), side);
        case AIR_PATROL:
        case AIR_PATROL_2: {
            // A patrol needs a free air layer. An enemy helicopter is accepted because
            // MakeHelicopterGiveWay will move it.
            const UnitRecord* air = LayerUnit(x, y, true);
            return !air || (air->side != side && EquipClass(air) == CLASS_HELICOPTER);
        }
        default:
            return false;
    }
}

void CancelAirMission() {
    UnitRecord* mission = gAirMissionUnit;
    // An airlift aircraft is already on the map above its hidden cargo, so both must be undone and
    // the cargo selected again. Other missions are still off the map and return to the mission
    // menu. No points need returning, as DoTheAirMission is what spends them.
    if (mission && (mission->airMission == AIR_LANDING || mission->airMission == AIR_DROP)) {
        RemoveAirMissionUnit();
        if (gAirMissionCargo) {
            UnhideUnitAtHex(gAirMissionCargo->x, gAirMissionCargo->y, 0);
            MakeCurrent(gAirMissionCargo, true);
        }
        gAirMissionCargo = nullptr;
        SetGameMode(MODE_BATTLE_MAP, false);
    } else {
        DeselectUnit();
        if (mission) RemoveUnit(mission, false, true);
        gAirMissionUnit = nullptr;
        SetGameMode(MODE_AIR_MISSION_MENU, false);
    }
    RedrawAfterMission();
}

// ---------------------------------------------------------------------------------------------
// The flight

bool FlyAirMissionToTarget(int32_t x, int32_t y, bool fromMessage) {
    UnitRecord* mission = gAirMissionUnit;
    if (!mission) return false;
    int32_t ex = 1, ey = 1;
    ChooseCorner(x, y, true, &ex, &ey);
    mission->spotted = static_cast<uint8_t>((mission->spotted & 0xF0) | 4);
    // A unit in the air layer of the entry hex is hidden to make room for the aircraft. Every way
    // out after this must show it again.
    HideUnitAtHex(ex, ey, 1);
    if (!PlaceAirMissionUnit(ex, ey, mission, true, false, false)) {
        RemoveUnit(mission, false, true);
        gAirMissionUnit = nullptr;
        UnhideUnitAtHex(ex, ey, 1);
        return false;
    }
    if (!MakeCurrent(mission, false)) {
        RemoveAirMissionUnit();
        DeselectUnit();
        UnhideUnitAtHex(ex, ey, 1);
        return false;
    }
    int32_t dx = x, dy = y;
    // A strike stops on a hex beside its target, chosen before the move maps are filled; the other
    // missions fly to the hex itself.
    if (mission->airMission == AIR_DEFENSE_STRIKE || mission->airMission == AIR_STRIKE) {
        if (!ChooseApproachHex(x, y, &dx, &dy)) {
            dx = x;
            dy = y;
        }
    }
    FillMoveMaps(mission, 255, 255);
    UnitRecord* heli = nullptr;
    if (mission->airMission == AIR_PATROL || mission->airMission == AIR_PATROL_2) {
        if (!MakeHelicopterGiveWay(dx, dy, &heli)) HideUnitAtHex(dx, dy, 1);
    }
    // The helicopter has already moved aside by now but is taken off the map only after this
    // flight, when the patrol has reached its hex.
    MoveUnitComplete(mission, dx, dy, false, fromMessage);
    UnhideUnitAtHex(ex, ey, 1);
    if (heli) TakeHelicopterOffMap(heli);
    // False tells the caller that the aircraft did not survive the flight, so no sweep or attack
    // may follow.
    return gAirMissionUnit != nullptr;
}

// Flies the aircraft to the nearer view corner. The unit hidden at that corner is shown again by
// RemoveAirMissionUnit, which the callers run next; the hex left behind is shown here.
bool FlyAirMissionOut(bool fromMessage) {
    UnitRecord* mission = gAirMissionUnit;
    if (!IsUnitOnMap(mission)) return false;
    int32_t ex = 1, ey = 1;
    ChooseCorner(mission->x, mission->y, false, &ex, &ey);
    const int32_t fromX = mission->x, fromY = mission->y;
    HideUnitAtHex(ex, ey, 1);
    mission->movePoints = 15;
    // The aircraft has already used its move on the way in. It is allowed to move again, and the
    // flying-out mark is on for just this flight.
    mission->flags |= UNIT_MAY_MOVE | UNIT_FLYING_OUT;
    mission->flags &= ~UNIT_MOVED;
    FillMoveMaps(mission, 255, 255);
    const bool moved = MoveUnitComplete(mission, ex, ey, false, fromMessage);
    if (gAirMissionUnit) gAirMissionUnit->flags &= ~UNIT_FLYING_OUT;
    UnhideUnitAtHex(fromX, fromY, 1);
    return moved;
}

// Strength 3 sees 2 hexes, 5 sees 3 and 8 sees 4; a strength outside 1 to 10 gives 0.
int32_t GetReconRadius(int32_t strength) {
    if (strength >= 1 && strength <= 3) return 2;
    if (strength >= 4 && strength <= 6) return 3;
    if (strength >= 7 && strength <= 10) return 4;
    return 0;
}

void DoReconSweep(bool fromMessage) {
    // Hidden air defence fires before the sweep. The pointer is read only afterwards, because the
    // aircraft may be lost, and the radius follows the strength it has left.
    FireHiddenADA(true, fromMessage);
    UnitRecord* mission = gAirMissionUnit;
    if (IsUnitOnMap(mission)) {
        MarkSpottingArea(GetReconRadius(mission->strength), mission->x, mission->y, mission->side, 10, nullptr, 0);
        // The mark must cover both sides' updates and nothing more, so that other spotting is not
        // treated as a recon sweep.
        gReconSweep = 1;
        UpdateSpottedLevels(0);
        UpdateSpottedLevels(1);
        gReconSweep = 0;
    }
    FlyAirMissionOut(fromMessage);
    RemoveAirMissionUnit();
    RedrawAfterMission();
}

void DoAirStrike(int32_t x, int32_t y, bool fromMessage) {
    UnitRecord* mission = gAirMissionUnit;
    if (!mission) return;
    // The target is looked up in the same way as in ChooseApproachHex, so the estimate and the
    // real attack deal with the same unit.
    UnitRecord* target = mission->airMission == AIR_DEFENSE_STRIKE ? LayerUnit(x, y, false) : StrikeTargetAt(x, y);
    if (!IsEnemyOfActivePlayer(target, mission->side)) return;
    PerformAttack(mission, target, 0, false, false, true, !fromMessage, true);
    FlyAirMissionOut(fromMessage);
    RemoveAirMissionUnit();
    DeselectUnit();
}

// Flies the cargo to its target or, after a hit by hidden air defence, back to its start. The
// cargo record is moved by hand at the end, because it was hidden and took no part in the
// aircraft's moves. False means that the aircraft was lost on the way.
bool FlyAirTransportMissionToTarget(int32_t x, int32_t y, bool fromMessage) {
    UnitRecord* mission = gAirMissionUnit;
    UnitRecord* cargo = gAirMissionCargo;
    if (!mission || !cargo) return false;
    const int32_t startX = cargo->x, startY = cargo->y;
    FillMoveMaps(mission, 255, 255);
    DebugPrint("FlyAirTransportMissionToTarget fromMessageYN = %d \n", fromMessage ? 1 : 0);
    MoveUnitComplete(mission, x, y, false, fromMessage);
    if (!gAirMissionUnit) {
        DeselectUnit();
        gAirMissionCargo = nullptr;
        return false;
    }
    bool turnedBack = false;
    // The landing place is where the aircraft really stopped, which may differ from the target
    // hex.
    int32_t landX = mission->x, landY = mission->y;
    if (mission->flags & UNIT_HIDDEN_ADA_HIT) {
        turnedBack = true;
        const char* text = GetText(TEXT_GUI, kTransportTurnsBackText);
        PauseWithMessage(text ? text : "", 1, true);
        HideUnitAtHex(startX, startY, 1);
        // The way back is a second move in the same turn, so move points and move permission are
        // granted again and the maps refilled from the present position.
        mission->movePoints = 45;
        mission->flags |= UNIT_MAY_MOVE;
        mission->flags &= ~UNIT_MOVED;
        FillMoveMaps(mission, 255, 255);
        const int32_t targetX = mission->x, targetY = mission->y;
        MoveUnitComplete(mission, startX, startY, false, fromMessage);
        UnhideUnitAtHex(targetX, targetY, 1);
        if (!gAirMissionUnit) {
            DeselectUnit();
            gAirMissionCargo = nullptr;
            return false;
        }
        landX = startX;
        landY = startY;
    }
    // The strength must be read before the aircraft is removed. It carries the losses of the
    // flight over to the cargo.
    const uint8_t strength = mission->strength;
    RemoveAirMissionUnit();
    if (IsUnitOnMap(cargo)) {
        cargo->x = static_cast<uint16_t>(landX);
        cargo->y = static_cast<uint16_t>(landY);
        cargo->strength = strength;
        cargo->flags |= UNIT_MOVED | UNIT_MOVED_THIS_TURN;
        const bool infantry = EquipClass(cargo) == CLASS_INFANTRY;
        // Infantry that landed as planned may still act this turn. Other units, and infantry that
        // had to turn back, are finished for the turn.
        if (!infantry || turnedBack) {
            cargo->flags &= ~(UNIT_MAY_MOVE | UNIT_MAY_ATTACK);
            cargo->flags |= UNIT_ATTACKED;
            cargo->movePoints = 0;
        }
        // The coordinates were written directly, so the picture on the map has to be moved to
        // match.
        if (ScreenObject* object = GetScreenObject(cargo->objectIndex)) {
            int32_t px = 0, py = 0;
            HexToMapPixel(landX, landY, &px, &py);
            object->x = static_cast<int16_t>(px);
            object->y = static_cast<int16_t>(py);
        }
        MarkUnitsOnMoveMap();
        UnhideUnitAtHex(landX, landY, 0);
        EndUnitAction(cargo, true, fromMessage);
        // Infantry that landed as planned scouts its surroundings at once; after a return to the
        // start this extra look is left out.
        if (infantry && !turnedBack && IsUnitOnMap(cargo)) {
            MarkSpottingArea(GetSpottingRange(cargo, false), cargo->x, cargo->y, cargo->side, 2, nullptr, cargo->level);
            UpdateSpottedLevels(0);
            UpdateSpottedLevels(1);
        }
    }
    // Shots and new sightings cannot be taken back, so undo ends here.
    gUndoAllowed = 0;
    MarkUnitsOnMoveMap();
    // The cargo is tested again because ending its action can change its state; without it nothing
    // stays selected.
    if (IsUnitOnMap(cargo)) {
        MakeCurrent(cargo, true);
        if (cargo->flags & UNIT_MAY_MOVE) FillMoveMaps(cargo, 255, 255);
    } else {
        DeselectUnit();
    }
    gAirMissionCargo = nullptr;
    return true;
}

bool DoTheAirMission(int32_t x, int32_t y, bool fromMessage) {
    UnitRecord* mission = gAirMissionUnit;
    DebugPrint("DoTheAirMission = %d \n", mission ? mission->airMission : -1);
    if (!mission) {
        DebugPrint("ERROR : Trying to choose air mission target without air unit!\n");
        return false;
    }
    // A mission from a message was checked on the machine that ordered it, so its target is
    // accepted as it comes.
    if (!fromMessage && !IsLegalAirMissionTarget(x, y, mission)) {
        DebugPrint("ERROR : HEX %d,%d is not legal air mission target\n", x, y);
        return false;
    }
    // Player and type are copied now, since the aircraft may be gone before the message and the
    // return mode need them.
    const int32_t player = mission->player;
    const int32_t type = mission->airMission;
    if (type < AIR_RECON || type > AIR_PATROL_2) {
        DebugPrint("DoTheAirMission = %d \n", type);
        return false;
    }
    // The machine that orders the mission records its dice from here until the message is sent.
    // There must be no early return in between, or recording would stay switched on.
    if (!fromMessage) {
        ResetRollTable();
        gRollRecord = 1;
        gRollReplay = 0;
    }
    // The points are spent before the flight, so a mission that fails on the way still costs its
    // price.
    SpendAirMissionPoints(player, type);
    // (The records are packed: their fields are read and written by value.)
    if (gPlayerTable[player].missionsOrdered[type] > 0) --gPlayerTable[player].missionsOrdered[type];
    uint32_t returnMode = MODE_BATTLE_MAP;
    // The order just flown is already taken off. With two orders for type 1, 2 points remain
    // reserved after the first and the menu returns; after the second nothing is left and the
    // battle map follows. Airlifts always return to the map.
    if (type != AIR_LANDING && type != AIR_DROP && GetReservedMissionPoints(player) > 0) {
        returnMode = MODE_AIR_MISSION_MENU;
    }
    // The transport flight clears gAirMissionCargo, so its index has to be saved for the message.
    const int32_t carriedIndex = gAirMissionCargo ? gAirMissionCargo->index : -1;
    SetGameMode(MODE_AIR_MISSION_FLIGHT, false);
    switch (type) {
        case AIR_RECON:
            if (FlyAirMissionToTarget(x, y, fromMessage)) DoReconSweep(fromMessage);
            break;
        case AIR_LANDING:
        case AIR_DROP:
            FlyAirTransportMissionToTarget(x, y, fromMessage);
            break;
        case AIR_DEFENSE_STRIKE:
        case AIR_STRIKE: {
            // The chosen layer decides which unit the hex stands for; it is put back after the
            // flight so that the strike meets the target the player picked.
            const uint8_t layer = gAirLayer;
            if (FlyAirMissionToTarget(x, y, fromMessage)) {
                gAirLayer = layer;
                DoAirStrike(x, y, fromMessage);
            }
            break;
        }
        default:
            if (FlyAirMissionToTarget(x, y, fromMessage) && IsUnitOnMap(gAirMissionUnit)) {
                // A patrol has used its attack by taking station, so it cannot also strike in this
                // turn.
                gAirMissionUnit->flags |= UNIT_ATTACKED;
                gAirMissionUnit->flags &= ~UNIT_MAY_ATTACK;
            }
            // The patrol stays over its hex; it is no longer the mission in preparation.
            gAirMissionUnit = nullptr;
            DeselectUnit();
            break;
    }
    if (!fromMessage) {
        MessageAirMission(player, type, carriedIndex, x, y);
        gRollRecord = 0;
    }
    // A result of -1 means that the battle goes on. If the mission ended it, the mode set by the
    // ending must not be overwritten.
    if (gBattleResult == -1) {
        SetGameMode(returnMode, false);
        RedrawAfterMission();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Points and supremacy

void ResetAirMissionTallies() {
    for (PlayerRecord& record : gPlayerTable) {
        record.missionPointsSpent = 0;
        std::memset(record.missionLosses, 0, sizeof record.missionLosses);
    }
}

void RollAirMissionPoints() {
    for (int32_t player = 0; player < kPlayers; ++player) {
        SideRecord& side = gScenarioHeader.sides[player];
        if (!gPlayerTable[player].active) {
            side.currentAirPoints = 0;
            continue;
        }
        const int32_t roll = RollDice(3, 4, __LINE__, __FILE__);
        // The scenario's base stays untouched and only the current points get the roll: base 20
        // and a roll of 7 give 27. The sum stops at 0xFFFF instead of wrapping in 16 bits, and
        // inactive players get 0.
        side.currentAirPoints = static_cast<uint16_t>(std::min<int32_t>(side.airPoints + roll, 0xFFFF));
        DebugPrint("Player %d starts with %d and rolled %d \n", player, side.airPoints, roll);
    }
}

void SpendAirMissionPoints(int32_t player, int32_t type) {
    if (player < 0 || player >= kPlayers || type < 0 || type >= kAirMissionTypes) return;
    const int32_t points = gScenarioHeader.sides[player].currentAirPoints;
    // The cost never exceeds what is there: with 3 points left, a mission of price 10 takes 3, and
    // 3 is what counts as spent for the refund.
    const int32_t cost = std::min<int32_t>(gAirMissionCost[type], points);
    gScenarioHeader.sides[player].currentAirPoints = static_cast<uint16_t>(points - cost);
    const int32_t spent = gPlayerTable[player].missionPointsSpent;
    gPlayerTable[player].missionPointsSpent = static_cast<uint16_t>(std::min<int32_t>(spent + cost, 0xFFFF));
    DebugPrint("Player %d Use Air Mission Points = %d cost = %d \n", player, points, cost);
}

// Losses are summed per mission type, because RefundAirMissionPoints weighs them with that type's
// price. Other units and amounts of 0 or less are ignored.
void AddAirMissionLosses(UnitRecord* unit, int32_t points) {
    if (!IsMissionAircraft(unit) || points <= 0 || unit->player >= kPlayers) return;
    const int32_t tally = gPlayerTable[unit->player].missionLosses[unit->airMission];
    gPlayerTable[unit->player].missionLosses[unit->airMission] =
        static_cast<uint16_t>(std::min<int32_t>(tally + points, 0xFFFF));
}

void RefundAirMissionPoints(int32_t player) {
    if (!IsValidMissionPlayer(player)) return;
    PlayerRecord& record = gPlayerTable[player];
    // With 20 points spent and a supremacy of 60, 12 come back. A loss of 5 strength points on
    // type 2 then takes off 5 * 4 / 10 = 2, leaving 10. Divisions round down, and each type can
    // push the refund no lower than 0.
    int32_t refund = record.missionPointsSpent * GetAirSupremacy(record.side) / 100;
    record.missionPointsSpent = 0;
    for (int type = 0; type < kAirMissionTypes; ++type) {
        // Orders and losses are cleared along with the points spent, so a second call without new
        // missions refunds nothing.
        record.missionsOrdered[type] = 0;
        const int32_t loss = record.missionLosses[type] * gAirMissionCost[type] / 10;
        refund = refund > loss ? refund - loss : 0;
        record.missionLosses[type] = 0;
    }
    const uint16_t points =
        static_cast<uint16_t>(std::min<int32_t>(gScenarioHeader.sides[player].currentAirPoints + refund, 0xFFFF));
    gScenarioHeader.sides[player].currentAirPoints = points;
    DebugPrint("player %d got %d points returned and now has %d \n", player, refund, points);
}

int32_t GetAirSupremacy(int32_t side) {
    // The stored value is the share of side 1, read as at most 100, and side 0 has the rest, so
    // the two always add up to 100. Any other side has none.
    const int32_t percent = std::min<int32_t>(gAirSupremacy, 100);
    return side == 1 ? percent : side == 0 ? 100 - percent : 0;
}

std::string FormatAirMissionDump() {
    auto list = [](const uint16_t* values) {
        std::string out;
        for (int i = 0; i < kAirMissionTypes; ++i) out += (i ? "," : "") + std::to_string(values[i]);
        return out;
    };
    std::string out = "airsupremacy_side0=" + std::to_string(GetAirSupremacy(0)) +
                      " mission_unit=" + (gAirMissionUnit ? std::to_string(gAirMissionUnit->player) + "," +
                                                                std::to_string(gAirMissionUnit->index)
                                                          : std::string("none")) +
                      "\n";
    // Every player gets a line, inactive ones included, and each list starts with entry 0, so an
    // entry's position is its mission type.
    for (int32_t player = 0; player < kPlayers; ++player) {
        const PlayerRecord& record = gPlayerTable[player];
        const SideRecord& side = gScenarioHeader.sides[player];
        out += "airmission player=" + std::to_string(player) + " points=" + std::to_string(side.currentAirPoints) +
               " base=" + std::to_string(side.airPoints) + " spent=" + std::to_string(record.missionPointsSpent) +
               " ordered=" + list(record.missionsOrdered) + " experience=" + list(record.missionExperience) +
               " losses=" + list(record.missionLosses) + "\n";
    }
    return out;
}

// Only forgets the mission: no unit is removed and nothing hidden is shown again, so during a live
// mission CancelAirMission is the one to call.
void ResetAirMissionState() {
    gAirMissionUnit = nullptr;
    gAirMissionCargo = nullptr;
    gAirStrikeEstimate = 0;
}
