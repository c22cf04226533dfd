// Mounts and transports.
#include "Mount.h"

#include <cstring>

#include "Debug.h"
#include "Hex.h"
#include "Pending.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Undo.h"
#include "UnitValue.h"
#include "Unitmove.h"

// The result of the last FindLandingHexes call, valid up to gLandingHexCount; slots past it read
// 65535, 65535. CanEmbarkOrDisembark with mode 0 can run that search too and overwrite it.
LandingHex gLandingHexes[kMaxLandingHexes];
uint8_t gLandingHexCount = 0;

namespace {

// Six of the numbers 0 to 7, without 2 and 6. Neighbours enter gLandingHexes in this order.
constexpr int32_t kStepDirections[6] = {0, 1, 3, 4, 5, 7};

bool IsLayerFree(int32_t x, int32_t y, bool air) {
    const MoveCell* cell = GetMoveCell(x, y);
    // A player number of kPlayers or more marks an empty layer. A hex without a cell counts as not
    // free.
    return cell && (air ? cell->airPlayer : cell->surfacePlayer) >= kPlayers;
}

SideRecord* PoolsOf(const UnitRecord* unit) {
    return unit->player < kPlayers ? &gScenarioHeader.sides[unit->player] : nullptr;
}

// The nation's borrowed transport; 0 for a nation past the tables or without one.
uint16_t NationTransport(int32_t nation, bool air) {
    if (nation < 0 || nation >= kTransportNations) return 0;
    const uint16_t number = air ? gNationAirTransport[nation] : gNationSeaTransport[nation];
    return GetEquipPtr(number) ? number : 0;
}

bool IsRidingTransport(const UnitRecord* unit) {
    // The test against 0 keeps a unit without a transport from matching when its current equipment
    // is 0 too.
    return unit->transportEquip != 0 && unit->currentEquip == unit->transportEquip;
}

void AddLandingHex(int32_t x, int32_t y) {
    if (gLandingHexCount >= kMaxLandingHexes) return;
    gLandingHexes[gLandingHexCount++] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
}

bool IsLandingHex(const EquipRecord* base, int32_t x, int32_t y) {
    return IsInnerHex(x, y) && CanEquipEnterHex(base, x, y) && IsLayerFree(x, y, false);
}

// The sprite takes the icon of the equipment now in use, when that set is loaded.
void TakeEquipmentIcon(UnitRecord* unit) {
    ScreenObject* object = GetScreenObject(unit->objectIndex);
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!object || !equip || equip->iconShape >= kUnitShapeSets || object->shape == equip->iconShape) return;
    const ShapeTable& set = gUnitShapes[equip->iconShape];
    if (set.count == 0 || !set.frames) return;
    object->shape = static_cast<int16_t>(equip->iconShape);
    object->halfWidth = static_cast<int16_t>(set.frames[0].width / 2);
    object->halfHeight = static_cast<int16_t>(set.frames[0].height / 2);
}

bool CanBoardHere(const UnitRecord* unit) {
    const SideRecord* pools = PoolsOf(unit);
    const EquipRecord* base = GetEquipPtr(unit->baseEquip);
    if (!pools || !base) return false;
    switch (GetHexTerrain(unit->x, unit->y)) {
        case TERRAIN_AIRFIELD:
            // Boarding by air needs a transport left in the pool, an airfield held by the player's
            // side and a free air layer. The port case below asks neither who holds the hex nor
            // for a free layer.
            return pools->airTransports != 0 && IsHexHeldBySide(unit->x, unit->y, unit->player) &&
                   (base->transportType == TRANSPORT_AIR_MOBILE || base->transportType == TRANSPORT_AIRBORNE) &&
                   IsLayerFree(unit->x, unit->y, true) && NationTransport(unit->nation, true) != 0;
        case TERRAIN_PORT:
            return pools->seaTransports != 0 && base->transportType != TRANSPORT_NONE &&
                   NationTransport(unit->nation, false) != 0;
        default:
            return false;
    }
}

bool CanLeaveHere(const UnitRecord* unit) {
    const EquipRecord* ride = GetUnitEquip(unit);
    if (GetMountSlot(unit) == 1) {
        const bool borrowed = ride && (ride->unitClass == CLASS_AIRTRANS || ride->unitClass == CLASS_SEA_TRANS);
        // The search runs only for a borrowed ride and leaves its hexes in gLandingHexes. A ground
        // transport in slot 1 yields false here; ChangeMount swaps that one without this check.
        return borrowed && FindLandingHexes(unit);
    }
    return CanEquipEnterHex(GetEquipPtr(unit->baseEquip), unit->x, unit->y);
}

int32_t SearchTransport(int32_t nation, bool air) {
    const uint8_t wanted = air ? CLASS_AIRTRANS : CLASS_SEA_TRANS;
    for (int32_t number = 1; number < gEquipCount && number < kMaxEquipment; ++number) {
        const EquipRecord& equip = gEquipTable[number];
        // The lowest matching number wins; 0 is skipped because it stands for no equipment.
        if (equip.unitClass == wanted && equip.nation == nation) return number;
    }
    return -1;
}

}  // namespace

bool IsInnerHex(int32_t x, int32_t y) {
    const int32_t width = gMapBlock.width <= kMapColumns ? gMapBlock.width : kMapColumns;
    const int32_t height = gMapBlock.height <= kMapRows ? gMapBlock.height : kMapRows;
    // A map 10 wide allows x from 1 to 8. The size is capped at kMapColumns and kMapRows first.
    return x >= 1 && y >= 1 && x <= width - 2 && y <= height - 2;
}

bool CanEquipEnterHex(const EquipRecord* equip, int32_t x, int32_t y) {
    if (!equip || equip->moveMode >= kMoveModes) return false;
    const uint16_t terrain = GetHexTerrain(x, y);
    // Terrain is checked before it indexes the cost table, as the move mode was above; the mask
    // keeps the ground condition to 0 or 1.
    if (terrain >= TERRAIN_COUNT) return false;
    return gMoveCostTable[terrain][equip->moveMode][gGroundCondition & 1] != kCostImpassable;
}

int32_t GetMountSlot(const UnitRecord* unit) {
    if (!unit) return 2;
    // The base is compared first, so a unit whose base and transport numbers are equal reports 0.
    if (unit->currentEquip == unit->baseEquip) return 0;
    if (unit->currentEquip == unit->transportEquip) return 1;
    return 2;
}

void ChangeMount(UnitRecord* unit, int32_t slot, bool send) {
    if (!unit || (slot != 0 && slot != 1)) return;
    const uint16_t number = slot == 0 ? unit->baseEquip : unit->transportEquip;
    if (number == 0 || !GetEquipPtr(number)) return;
    if (send) MessageChangeMount(unit, slot, number);
    unit->currentEquip = number;
    UpdateUnitMovePoints(unit);
    TakeEquipmentIcon(unit);
}

bool CanEmbarkOrDisembark(UnitRecord* unit, int32_t mode) {
    if (!unit || (mode != 0 && mode != 1)) return false;
    const bool inUse = mode == 1 ? IsRidingTransport(unit) : GetMountSlot(unit) == 0;
    // A unit already in the wanted state passes before the moved and done flags are looked at, so
    // true does not mean that a change is due. EmbarkUnit tests for that itself.
    if (inUse) return true;
    if (unit->flags & (UNIT_MOVED | UNIT_DONE)) return false;
    if (mode == 0 && unit->baseEquip == 0) return false;
    return mode == 1 ? CanBoardHere(unit) : CanLeaveHere(unit);
}

bool FindLandingHexes(const UnitRecord* unit) {
    std::memset(gLandingHexes, 0xFF, sizeof gLandingHexes);
    gLandingHexCount = 0;
    if (!unit || GetMountSlot(unit) != 1) return false;
    const EquipRecord* ride = GetUnitEquip(unit);
    const EquipRecord* base = GetEquipPtr(unit->baseEquip);
    if (!ride || !base) return false;
    // A unit that is not airborne leaves an air transport only on its own hex, which must be an
    // airfield with a free surface layer. The other cases go on to the neighbours.
    if (ride->unitClass == CLASS_AIRTRANS && base->transportType != TRANSPORT_AIRBORNE) {
        if (GetHexTerrain(unit->x, unit->y) == TERRAIN_AIRFIELD && IsLayerFree(unit->x, unit->y, false))
            AddLandingHex(unit->x, unit->y);
        return gLandingHexCount > 0;
    }
    for (int32_t dir : kStepDirections) {
        int32_t x = unit->x, y = unit->y;
        if (GetNeighbourHex(dir, &x, &y) && IsLandingHex(base, x, y)) AddLandingHex(x, y);
    }
    // The unit's own hex comes last, so at most seven entries are made, within the limit of nine.
    if (IsLandingHex(base, unit->x, unit->y)) AddLandingHex(unit->x, unit->y);
    return gLandingHexCount > 0;
}

void EmbarkUnit(UnitRecord* unit, bool fromMessage) {
    // A unit already aboard takes no second transport from the pool.
    if (!unit || IsRidingTransport(unit) || !CanEmbarkOrDisembark(unit, 1)) return;
    SideRecord* pools = PoolsOf(unit);
    const bool air = GetHexTerrain(unit->x, unit->y) == TERRAIN_AIRFIELD;
    // The pointer needs no test: CanBoardHere has already refused a player without pools. It also
    // accepts only airfields and ports, so anything but an airfield means the sea pool.
    uint8_t& pool = air ? pools->airTransports : pools->seaTransports;
    const uint16_t transport = NationTransport(unit->nation, air);
    if (pool == 0 || transport == 0) return;
    // ChangeMount takes the number from transportEquip, so this must be set first. Its false
    // argument leaves MessageEmbark as the one message sent here.
    unit->transportEquip = transport;
    --pool;
    if (!fromMessage) MessageEmbark(unit);
    ChangeMount(unit, 1, false);
}

void DisembarkUnit(UnitRecord* unit, int32_t x, int32_t y, bool fromMessage) {
    // Only a unit aboard a borrowed transport gives one back, and only onto a hex of the map.
    if (!unit || !IsRidingTransport(unit) || !IsInnerHex(x, y) || !PoolsOf(unit)) return;
    if (!fromMessage) MessageDisembark(unit, x, y);
    // Looked up before ChangeMount, while the unit still uses the transport; afterwards its class
    // could no longer tell which pool gets it back.
    const EquipRecord* ride = GetUnitEquip(unit);
    SideRecord* pools = PoolsOf(unit);
    uint8_t& pool = ride && ride->unitClass == CLASS_SEA_TRANS ? pools->seaTransports : pools->airTransports;
    // The count is one byte, and one more than 255 would wrap it to 0.
    if (pool < 255) ++pool;
    unit->x = static_cast<uint16_t>(x);
    unit->y = static_cast<uint16_t>(y);
    unit->flags = (unit->flags | UNIT_DONE) & ~UNIT_MAY_ATTACK;
    if (MoveCell* cell = GetMoveCell(x, y)) {
        cell->surfacePlayer = unit->player;
        cell->surfaceUnit = static_cast<uint8_t>(unit->index);
    }
    ChangeMount(unit, 0, false);
    // With 0 here, ChangeMount to slot 1 does nothing until the unit has a transport again.
    unit->transportEquip = 0;
    if (ScreenObject* object = GetScreenObject(unit->objectIndex)) {
        int32_t px = 0, py = 0;
        HexToMapPixel(x, y, &px, &py);
        object->x = static_cast<int16_t>(px);
        object->y = static_cast<int16_t>(py);
    }
    EndUnitAction(unit, true, fromMessage);
    MarkUnitsOnMoveMap();
    // The transport is back in its pool: taking the move back would leave the unit aboard a
    // transport the pool still counts.
    gUndoAllowed = 0;
}

int32_t FindNationTransport(int32_t nation, int32_t side, bool air) {
    const int32_t found = SearchTransport(nation, air);
    if (found >= 0) return found;
    return SearchTransport(side == 0 ? NATION_CHINA : NATION_UNITED_STATES, air);
}
