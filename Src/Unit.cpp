// The unit table: slots, the creation of units from equipment types, the completion of loaded
// records, and the removal of units.
#include "Unit.h"

#include <algorithm>
#include <cstring>

#include "Debug.h"
#include "Leader.h"
#include "Pending.h"
#include "Placement.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "UnitValue.h"

UnitRecord gUnitTable[kPlayers * kUnitsPerPlayer];
ArmyRow gArmyRows[kPlayers][kUnitsPerPlayer];

namespace {

// A unit's screen object is never smaller than this, whatever its icon.
constexpr uint32_t kMinObjectWidth = 80;
constexpr uint32_t kMinObjectHeight = 60;

void ClearArmyRows() {
    for (auto& rows : gArmyRows) {
        for (ArmyRow& row : rows) row = {kNoArmyRow, kNoArmyRow};
    }
}

[[maybe_unused]] const bool gArmyRowsCleared = (ClearArmyRows(), true);

// Null when the equipment, its shape number or the shape set gives no frame; callers then fall
// back to the minimum size or a zero offset.
const ShapeFrame* IconFrame(const EquipRecord* equip) {
    if (!equip || equip->iconShape >= kUnitShapeSets) return nullptr;
    const ShapeTable& set = gUnitShapes[equip->iconShape];
    return set.count > 0 && set.frames ? &set.frames[0] : nullptr;
}

// A screen object sized for the unit's icon, owned by the unit; -1 when none is free.
int16_t CreateUnitScreenObject(UnitRecord* unit) {
    const ShapeFrame* frame = IconFrame(GetUnitEquip(unit));
    // Each dimension is raised on its own: an icon of 60 by 70 gets an object of 80 by 70.
    uint32_t width = std::max(frame ? frame->width : 0u, kMinObjectWidth);
    uint32_t height = std::max(frame ? frame->height : 0u, kMinObjectHeight);
    int16_t index = CreateObject(static_cast<int32_t>(width), static_cast<int32_t>(height));
    ScreenObject* object = GetScreenObject(index);
    if (!object) {
        DebugMessageBox("too many objects on map \n");
        return -1;
    }
    // The object points back to its unit by player and index, so callers must set both in the
    // record, and its equipment, before coming here.
    object->player = unit->player;
    object->unit = unit->index;
    object->mirrored = 0;
    object->animation = nullptr;
    return index;
}

// An owner outside the player table counts as side 0.
uint8_t OwnerSide(int32_t player) {
    return player >= 0 && player < kPlayers ? gPlayerTable[player].side : 0;
}

bool IsHumanPlayer(int32_t player) {
    return player >= 0 && player < kPlayers && !gPlayerTable[player].computer;
}

// When the last unit of a side leaves the map, the first active player of the other side takes
// back every objective of that side's list that another player holds, and the battle ends.
void HandOverObjectives(uint8_t side) {
    // Sides are 0 and 1 only; a larger value would make the subtraction below and the list index
    // meaningless.
    if (side > 1) return;
    uint8_t otherSide = static_cast<uint8_t>(1 - side);
    int32_t taker = -1;
    for (int32_t p = 0; p < kPlayers && taker < 0; ++p) {
        if (gPlayerTable[p].active && gPlayerTable[p].side == otherSide) taker = p;
    }
    // With no active player on the other side nothing changes hands, and the scenario is not ended
    // here either.
    if (taker < 0) return;
    for (uint16_t i = 0; i < gVictoryHexCount[side] && i < kMaxVictoryHexes; ++i) {
        const VictoryHexEntry& entry = gVictoryHexes[side][i];
        if (!entry.listed || entry.x >= kScenarioColumns || entry.y >= kScenarioRows) continue;
        HexData& hex = gScenarioHeader.hexData[entry.y][entry.x];
        if (GetHexOwner(hex) == taker) continue;
        SetHexOwner(hex, taker);
        // The side bit has to follow the new owner: set for side 1, clear for side 0.
        hex.bits = (hex.bits & ~HEXDATA_CURRENT_SIDE) | (otherSide ? uint32_t{HEXDATA_CURRENT_SIDE} : 0u);
    }
    EndScenario();
}

}  // namespace

UnitRecord* GetUnitPtr(int32_t player, int32_t index) {
    if (player < 0 || player >= kPlayers || index < 0 || index >= kUnitsPerPlayer) return nullptr;
    // The table is flat, with 100 records to a player: player 2, index 5 is entry 205.
    return &gUnitTable[player * kUnitsPerPlayer + index];
}

// Compares identity rather than address, so a copy of a record matches its original; null matches
// nothing, not even null.
bool IsSameUnit(const UnitRecord* a, const UnitRecord* b) {
    return a && b && a->index == b->index && a->player == b->player;
}

EquipRecord* GetUnitEquip(const UnitRecord* unit) {
    return unit ? GetEquipPtr(unit->currentEquip) : nullptr;
}

int32_t FindFreeUnitSlot(int32_t player) {
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (!unit) return -1;
        if (unit->status == UNIT_FREE) {
            // A removed unit leaves its old data behind, so the record is wiped here. It still
            // reads as free afterwards: until the caller sets a status, a second call returns the
            // same index.
            std::memset(unit, 0, sizeof *unit);
            return index;
        }
    }
    return -1;
}

int32_t ValidateUnitSlot(int32_t player, int32_t index) {
    if (player < 0 || player >= kPlayers) return -1;
    UnitRecord* unit = GetUnitPtr(player, index);
    // A requested slot that is free is returned as it is, without the zeroing that
    // FindFreeUnitSlot does.
    if (unit && unit->status == UNIT_FREE) return index;
    return FindFreeUnitSlot(player);
}

int32_t CreateUnit(const UnitSpec& spec) {
    const EquipRecord* equip = GetEquipPtr(spec.equip);
    if (!equip) {
        DebugPrint("CreateUnit : no equipment %d \n", spec.equip);
        return -1;
    }
    // An index of 0 or more also proves that spec.player is in range, which the use of gArmyRows
    // below relies on.
    int32_t index = FindFreeUnitSlot(spec.player);
    if (index < 0) {
        DebugMessageBox("too many units for %d \n", spec.player);
        return -1;
    }
    UnitRecord* unit = GetUnitPtr(spec.player, index);
    std::memset(unit, 0, sizeof *unit);
    unit->attachment1 = spec.attachment1;
    unit->attachment2 = spec.attachment2;
    unit->baseEquip = unit->currentEquip = spec.equip;
    unit->nation = equip->nation;
    // A level above 6 is cut to 6, and experience starts at 100 a level: 9 becomes level 6 with
    // 600 points.
    uint8_t level = static_cast<uint8_t>(std::min<uint16_t>(spec.level, kMaxUnitLevel));
    unit->bestLevel = unit->level = level;
    unit->experience = static_cast<uint16_t>(level * 100);
    if (spec.level == 1) unit->flags |= UNIT_GRADE_1;
    if (spec.level == 2) unit->flags |= UNIT_GRADE_2;
    unit->nameIndex = equip->nameIndex;
    unit->player = static_cast<uint8_t>(spec.player);
    unit->index = static_cast<int16_t>(index);
    unit->side = OwnerSide(spec.player);
    unit->status = UNIT_WAITING;
    // Strength and ammunition are worked out from the record itself, so equipment, nation, level
    // and attachments are filled in before this.
    unit->maxStrength = unit->strength = GetUnitNominalStrength(unit);
    // Ammunition is kept in half shots, hence the doubling: a maximum of 10 shots is stored as 20.
    unit->ammo = static_cast<uint8_t>(2 * GetUnitMaxAmmo(unit));
    int16_t object = CreateUnitScreenObject(unit);
    if (object < 0) {
        // A unit without a screen object cannot be shown or placed: the slot is given back.
        unit->status = UNIT_FREE;
        return -1;
    }
    unit->objectIndex = static_cast<uint16_t>(object);
    // Takes the first free row of the player's list. If none is free the unit is still created,
    // just without a row.
    if (spec.listRow != kNoArmyRow) {
        for (ArmyRow& row : gArmyRows[spec.player]) {
            if (row.unit != kNoArmyRow) continue;
            row = {spec.listRow, static_cast<uint16_t>(index)};
            break;
        }
    }
    if (spec.fixed) unit->flags |= UNIT_FIXED;
    return index;
}

bool CreateUnitObject(int32_t player, int32_t index, bool keepEquipment) {
    UnitRecord* unit = GetUnitPtr(player, index);
    if (!unit) return false;
    // Without keepEquipment the unit starts afresh: full strength, 10 if the record names none,
    // and riding in its transport if it has one.
    if (!keepEquipment) {
        if (unit->maxStrength == 0) unit->maxStrength = 10;
        unit->strength = unit->maxStrength;
        unit->currentEquip = unit->transportEquip ? unit->transportEquip : unit->baseEquip;
    }
    const EquipRecord* equip = GetUnitEquip(unit);
    unit->equip = 0;
    unit->player = static_cast<uint8_t>(player);
    unit->index = static_cast<int16_t>(index);
    if (equip) unit->nation = equip->nation;
    unit->side = OwnerSide(player);
    // A name given by the player or the scenario is kept; otherwise the name follows the
    // equipment.
    if (!(unit->flags & (UNIT_CUSTOM_NAME | UNIT_SCENARIO_NAME)) && equip) unit->nameIndex = equip->nameIndex;
    // Only kNoObject asks for a new screen object. A loader must set it, since a zeroed field
    // would pass for object 0.
    if (unit->objectIndex == kNoObject) {
        int16_t created = CreateUnitScreenObject(unit);
        if (created < 0) return false;
        unit->objectIndex = static_cast<uint16_t>(created);
        ScreenObject* object = GetScreenObject(created);
        object->facing = static_cast<int16_t>(unit->facing);
        object->flags &= ~OBJ_ACTIVE;
        const ShapeFrame* frame = IconFrame(equip);
        // Half of the icon, not of the object: a 60-wide icon gives 30 even though its object is
        // 80 wide.
        object->halfWidth = static_cast<int16_t>(frame ? frame->width / 2 : 0);
        object->halfHeight = static_cast<int16_t>(frame ? frame->height / 2 : 0);
        DebugPrint("4 objectIx = %d hotX = %d,%d \n", created, object->halfWidth, object->halfHeight);
    }
    // Must come before the placement below: a unit due on turn 5 goes back to waiting on turn 3,
    // even if its record says it is on the map.
    if (unit->arrivalTurn > gTurn) unit->status = UNIT_WAITING;
    if (unit->status > UNIT_WAITING) PlaceUnit(unit->x, unit->y, unit, true, false, false);
    return true;
}

void RemoveUnit(UnitRecord* unit, bool killed, bool quiet) {
    if (!unit) return;
    // The animation is given the unit's screen object, so it has to run before that object is
    // destroyed below.
    if (killed) PlayExplosionAnimation(unit->objectIndex);
    // Freed before the units of the side are counted, so the dying unit is not among them. The
    // other fields stay readable for the steps that follow.
    unit->status = UNIT_FREE;
    // The slot is stored plus one so that 0 can mean no leader: a value of 3 frees slot 2.
    if (unit->leaderSlot) FreeLeaderSlot(unit->player, unit->leaderSlot - 1);
    if (killed) {
        const EquipRecord* equip = GetUnitEquip(unit);
        if (equip && equip->unitClass == CLASS_RECON && unit->side != GetPlayerSide(gCurrentPlayer)) {
            RecomputeReconScreens(gCurrentPlayer);
            UpdateSpottedLevels(0);
            UpdateSpottedLevels(1);
        }
        // Only a kill can end the battle this way; clearing the table removes units with killed
        // false and never gets here.
        if (CountSideUnitsOnMap(unit->side) == 0) HandOverObjectives(unit->side);
    }
    UnitRecord* current = GetUnitPtr(gCurrentPlayer, gCurrentUnit);
    if (current) {
        if (IsSameUnit(current, unit)) {
            DeselectUnit();
        } else {
            // The selected unit's move maps are refilled because the removed unit no longer stands
            // in the way.
            FillMoveMaps(current, 255, 255);
        }
    }
    DrawAllUnits(0, 1);
    DestroyObject(unit->objectIndex);
    // Forgets the destroyed object, whose number may later be given to another unit.
    unit->objectIndex = kNoObject;
    if (!quiet) MessageDestroyUnit(unit, killed);
}

void ClearAllUnits(bool keepHuman) {
    for (int32_t player = 0; player < kPlayers; ++player) {
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            UnitRecord* unit = GetUnitPtr(player, index);
            if (unit->status == UNIT_FREE) continue;
            // A kept unit changes only its status; position, strength and screen object stay in
            // the record.
            if (keepHuman && IsHumanPlayer(player) && !(unit->flags & UNIT_FIXED)) {
                unit->status = UNIT_WAITING;
                continue;
            }
            RemoveUnit(unit, false, true);
        }
    }
    // The selection is dropped even if the selected unit was one of those kept.
    gCurrentUnit = -1;
}

void ResetUnitTable() {
    // Wipes the records only. Screen objects and leader slots that units still hold are not
    // released; RemoveUnit does that.
    std::memset(gUnitTable, 0, sizeof gUnitTable);
    ClearArmyRows();
}
