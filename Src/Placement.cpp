// Unit placement.
#include "Placement.h"

#include <cstring>

#include "Debug.h"
#include "Frame.h"
#include "Hex.h"
#include "Hotspot.h"
#include "MapClick.h"
#include "Mount.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Spotting.h"
#include "UnitValue.h"
#include "Unitmove.h"

PlaceEntry gPlaceTable[kPlaceTableSize];
int16_t gPlaceCount = 0;
int16_t gPlaceScroll = 0;
// Holds a unit index, not a row, so it stays right when the list scrolls or its entries shift.
int16_t gPlaceSelection = -1;
uint8_t gPlaceFacing = 0;
uint8_t gEntrenchEdit = 0;
ArrivalReport gArrivalReport[kPlayers];

namespace {

// A hex has six neighbours, so 2 and 6 of the eight direction codes are left out.
constexpr int32_t kStepDirections[6] = {0, 1, 3, 4, 5, 7};
constexpr int16_t kEntrenchEditButton = 2;
// The frame whose size sets a placed sprite's hot spot.
constexpr uint32_t kHotSpotFrame = 4;

bool IsPlacementMode() {
    return gGameMode == MODE_DEPLOY || gGameMode == MODE_EDITOR_DEPLOY || gGameMode == MODE_EDITOR_PLACE;
}
bool IsEditorPlacement() {
    return gGameMode == MODE_EDITOR_DEPLOY || gGameMode == MODE_EDITOR_PLACE;
}

bool IsAirClass(uint8_t c) {
    return c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS;
}

bool FliesNow(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip && equip->medium == 1;
}

MoveCell* LayerCell(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < kMapColumns && y < kMapRows ? GetMoveCell(x, y) : nullptr;
}

// A layer is free when the player number in it lies outside the player table. Air and surface are
// separate, so a flying unit can share a hex with a ground unit. Off the map nothing is free.
bool IsUnitLayerFree(int32_t x, int32_t y, const UnitRecord* unit) {
    const MoveCell* cell = LayerCell(x, y);
    return cell && (FliesNow(unit) ? cell->airPlayer : cell->surfacePlayer) >= kPlayers;
}

// Overwrites whoever held the layer, so checking that it is free is up to the caller.
void TakeLayer(int32_t x, int32_t y, const UnitRecord* unit) {
    MoveCell* cell = LayerCell(x, y);
    if (!cell) return;
    (FliesNow(unit) ? cell->airPlayer : cell->surfacePlayer) = unit->player;
    (FliesNow(unit) ? cell->airUnit : cell->surfaceUnit) = static_cast<uint8_t>(unit->index);
}

// The air layer shows the medium of the unit chosen in the list.
void MatchAirLayer() {
    const UnitRecord* unit = gPlaceSelection >= 0 ? GetUnitPtr(gCurrentPlayer, gPlaceSelection) : nullptr;
    if (!unit || !IsPlacementMode()) return;
    if (FliesNow(unit) != (gAirLayer != 0)) ToggleAirLayer();
}

void SetRowSelected(int32_t row, bool on) {
    HotspotRecord& button = gDeployList[kFirstPlaceRowButton + row];
    button.flags = static_cast<uint16_t>(on ? button.flags | HS_SELECTED : button.flags & ~HS_SELECTED);
}

int32_t FindPlaceEntry(const UnitRecord* unit) {
    for (int32_t i = 0; i < gPlaceCount && i < kPlaceTableSize; ++i)
        if (gPlaceTable[i].unit == unit->index) return i;
    return -1;
}

bool AppendPlaceEntry(const UnitRecord* unit) {
    // A full table or a unit already listed changes nothing, which keeps each unit in the list
    // once.
    if (gPlaceCount < 0 || gPlaceCount >= kPlaceTableSize || FindPlaceEntry(unit) >= 0) return false;
    gPlaceTable[gPlaceCount++] = {unit->index, 0};
    return true;
}

// The selection after the entry at removed left the list.
void ReselectAfterRemoval(int32_t removed) {
    // The later entries have already moved down and gPlaceCount is already lowered. Out of five,
    // removing entry 2 selects the unit that was at 3; removing the last, entry 4, selects entry
    // 3.
    if (gPlaceCount == 0) {
        gPlaceSelection = -1;
        return;
    }
    if (removed < gPlaceCount) {
        gPlaceSelection = gPlaceTable[removed].unit;
        return;
    }
    gPlaceSelection = gPlaceTable[gPlaceCount - 1].unit;
    if (gPlaceScroll > 0 && gPlaceScroll + kPlaceRows > gPlaceCount) --gPlaceScroll;
}

void SetSpriteOnHex(UnitRecord* unit, int32_t x, int32_t y) {
    ScreenObject* object = GetScreenObject(unit->objectIndex);
    if (!object) return;
    const EquipRecord* equip = GetUnitEquip(unit);
    if (equip && equip->iconShape < kUnitShapeSets) {
        const ShapeTable& set = gUnitShapes[equip->iconShape];
        // A set too short to have this frame leaves the sprite's half size as it was.
        if (set.frames && set.count > kHotSpotFrame) {
            object->halfWidth = static_cast<int16_t>(set.frames[kHotSpotFrame].width / 2);
            object->halfHeight = static_cast<int16_t>(set.frames[kHotSpotFrame].height / 2);
        }
    }
    int32_t px = 0, py = 0;
    HexToMapPixel(x, y, &px, &py);
    object->x = static_cast<int16_t>(px);
    object->y = static_cast<int16_t>(py);
    object->facing = static_cast<int16_t>(unit->facing & 15);
}

bool IsDueArrival(const UnitRecord* unit) {
    // An arrival turn of 0 marks a unit that is not scheduled. A past turn still counts, so a unit
    // due on turn 3 that found no room is tried again on turn 4.
    return unit->status == UNIT_WAITING && unit->arrivalTurn != 0 && unit->arrivalTurn <= gTurn;
}

// Its own hex first, then the neighbours in turn.
bool PlaceArrival(UnitRecord* unit) {
    if (PlaceUnit(unit->x, unit->y, unit, false, true, true)) return true;
    const int32_t x = unit->x, y = unit->y;
    for (int32_t dir : kStepDirections) {
        int32_t nx = x, ny = y;
        if (GetNeighbourHex(dir, &nx, &ny) && PlaceUnit(nx, ny, unit, false, true, true)) return true;
    }
    return false;
}

void ListArrival(ArrivalReport& report, const UnitRecord* unit) {
    report.any = 1;
    for (uint16_t& slot : report.units) {
        // When no slot is empty the unit goes unlisted, though it is on the map and any is set.
        if (slot != kNoArrival) continue;
        slot = static_cast<uint16_t>(unit->index);
        return;
    }
}

// A ground unit that arrives at sea rides its nation's sea transport.
void BoardArrivalAtSea(UnitRecord* unit) {
    if (GetUnitBaseClass(unit) >= CLASS_FIGHTER || GetHexTerrain(unit->x, unit->y) != TERRAIN_OCEAN) return;
    const int32_t transport = FindNationTransport(unit->nation, GetPlayerSide(gCurrentPlayer), false);
    if (transport <= 0) {
        DebugPrint("PlaceArrivals : no sea transport for unit[%d][%d] \n", unit->player, unit->index);
        return;
    }
    // Recorded before ChangeMount, whose arguments do not say what the unit is to ride.
    unit->transportEquip = static_cast<uint16_t>(transport);
    ChangeMount(unit, 1, true);
}

}  // namespace

// Lists the waiting units that have no arrival turn; the scheduled ones come in through
// PlaceArrivals. The old list, its scroll position and the selection are dropped.
void BuildPlaceTable(int32_t player) {
    std::memset(gPlaceTable, 0xFF, sizeof gPlaceTable);
    gPlaceCount = 0;
    gPlaceScroll = 0;
    gPlaceSelection = -1;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (!unit) return;
        if (unit->status != UNIT_WAITING || unit->arrivalTurn != 0) continue;
        AppendPlaceEntry(unit);
        if (gGameMode == MODE_DEPLOY) unit->flags |= UNIT_JUST_PLACED;
    }
    if (gPlaceCount > 0) SortUnitListByClass(gPlaceTable, gPlaceCount);
}

// row counts from the top of the visible part: with gPlaceScroll 4, row 2 takes entry 6. The loop
// then marks that row and unmarks the others, so one row at a time is lit.
void SetPlaceSelection(int32_t row) {
    if (row < 0 || row >= kPlaceRows) return;
    const int32_t entry = gPlaceScroll + row;
    gPlaceSelection = entry >= 0 && entry < kPlaceTableSize ? gPlaceTable[entry].unit : int16_t{-1};
    for (int32_t i = 0; i < kPlaceRows; ++i) SetRowSelected(i, i == row);
}

void SelectPlaceEntry() {
    const int32_t row = gActiveButton - kFirstPlaceRowButton;
    if (row < 0 || row >= kPlaceRows) return;
    // A click on the row already chosen drops the choice.
    if (gDeployList[kFirstPlaceRowButton + row].flags & HS_SELECTED) {
        SetRowSelected(row, false);
        gPlaceSelection = -1;
        return;
    }
    SetPlaceSelection(row);
    // Follows the selection, which decides the layer, and precedes the redraw, so that the units
    // are drawn with the right layer.
    MatchAirLayer();
    DrawAllUnits(0, 1);
}

void RemoveFromPlaceTable(const UnitRecord* unit) {
    const int32_t entry = unit ? FindPlaceEntry(unit) : -1;
    if (entry < 0) {
        DebugPrint("ERROR : Problem with gPlaceTable \n");
        return;
    }
    // The ranges overlap, hence memmove; for the last entry it moves nothing and the filler alone
    // clears it. The count has to be lowered before ReselectAfterRemoval, which compares against
    // it.
    std::memmove(&gPlaceTable[entry], &gPlaceTable[entry + 1], (kPlaceTableSize - entry - 1) * sizeof(PlaceEntry));
    std::memset(&gPlaceTable[kPlaceTableSize - 1], 0xFF, sizeof(PlaceEntry));
    --gPlaceCount;
    // Outside the placement modes the table shrinks, but the selection and the buttons are left
    // alone.
    if (!IsPlacementMode()) return;
    ReselectAfterRemoval(entry);
    UpdateDeployListRows();
    MatchAirLayer();
}

bool IsPlaceableTerrain(int32_t x, int32_t y, const UnitRecord* unit) {
    return unit && IsInnerHex(x, y) && IsUnitLayerFree(x, y, unit) && CanEquipEnterHex(GetUnitEquip(unit), x, y);
}

bool CanPlaceUnitAt(int32_t x, int32_t y, UnitRecord* unit) {
    if (!IsPlaceableTerrain(x, y, unit)) return false;
    // PlaceArrivals relies on this: it borrows an editor mode so that the ownership rules below do
    // not apply to arrivals.
    if (IsEditorPlacement()) return true;
    const EquipRecord* equip = GetUnitEquip(unit);
    const uint8_t c = equip ? equip->unitClass : uint8_t{CLASS_NONE};
    // Aircraft need an airfield held by their side and must be using their own equipment. Other
    // air classes are refused after that, while a helicopter goes on to the rules for ground
    // units: its player's deploy hex, a friendly supply hex, or a hex beside one.
    const bool ownEquipment = unit->currentEquip == unit->baseEquip;
    if (IsAirClass(c) && ownEquipment && GetHexTerrain(x, y) == TERRAIN_AIRFIELD && IsHexHeldBySide(x, y, unit->player))
        return true;
    if (IsAirClass(c) && c != CLASS_HELICOPTER) return false;
    if (gGameMode == MODE_DEPLOY && gDeployZoneOpen) {
        const HexData* hex = GetHexData(x, y);
        if (hex && GetHexDeployPlayer(*hex) == unit->player) return true;
    }
    const bool withUnits = !gDeployZoneOpen;
    if (IsFriendlySupplyHex(x, y, unit->player, withUnits)) return true;
    for (int32_t dir : kStepDirections) {
        int32_t nx = x, ny = y;
        if (GetNeighbourHex(dir, &nx, &ny) && IsFriendlySupplyHex(nx, ny, unit->player, withUnits)) return true;
    }
    return false;
}

// force skips the placement rules but not the map bounds. The checks come before the first change,
// so a result of false means the unit is as it was.
bool PlaceUnit(int32_t x, int32_t y, UnitRecord* unit, bool force, bool send, bool spot) {
    if (!unit) return false;
    const bool onMapArrays = x >= 0 && y >= 0 && x < kMapColumns && y < kMapRows;
    if (!onMapArrays || (!force && !CanPlaceUnitAt(x, y, unit))) {
        DebugPrint("ERROR PlaceUnit Failed \n");
        return false;
    }
    SetSpriteOnHex(unit, x, y);
    unit->status = UNIT_ON_MAP;
    unit->x = static_cast<uint16_t>(x);
    unit->y = static_cast<uint16_t>(y);
    // The low half becomes 4 for units on the viewing side or in the editor, else 0, and the high
    // half is kept: 0x32 turns into 0x34 or 0x30.
    const uint8_t seen = unit->side == gViewSide || gInScenarioEditor ? 4 : 0;
    unit->spotted = static_cast<uint8_t>((unit->spotted & 0xF0) | seen);
    TakeLayer(x, y, unit);
    if (spot) {
        MarkSpottingArea(GetSpottingRange(unit, false), x, y, unit->side, 2, nullptr, unit->level);
        // StartNewTurn places the first player's arrivals while there is no current player;
        // updating the spotted levels is then left to it.
        if (gCurrentPlayer != -1) {
            UpdateSpottedLevels(0);
            UpdateSpottedLevels(1);
        }
    }
    if (send) MessagePlaceUnit(x, y, unit, force);
    return true;
}

bool PickUpUnit(UnitRecord* unit, bool fromMessage) {
    if (!unit || unit->player != gCurrentPlayer) return false;
    // Sent while the unit still has its hex and its mount, before the lines below overwrite them.
    if (!fromMessage) MessagePickUpUnit(unit);
    // The mount changes before transportEquip is cleared, while the record still names the
    // transport.
    ChangeMount(unit, 0, false);
    unit->transportEquip = 0;
    unit->status = UNIT_WAITING;
    unit->x = kOffMapX;
    unit->y = kOffMapY;
    DrawAllUnits(0, 1);
    if (ScreenObject* object = GetScreenObject(unit->objectIndex)) object->flags &= ~OBJ_VISIBLE;
    AppendPlaceEntry(unit);
    return true;
}

void PlaceArrivals(int32_t player) {
    if (player < 0 || player >= kPlayers) return;
    ArrivalReport& report = gArrivalReport[player];
    report.any = 0;
    for (uint16_t& slot : report.units) slot = kNoArrival;
    // Arrivals may come down on any free hex they can enter. The mode is set directly: entering
    // the placement screen would open its panel.
    const uint32_t savedMode = gGameMode;
    // The loop must not return early, or the saved mode would not be restored.
    gGameMode = MODE_EDITOR_PLACE;
    const int32_t centreX = gMapBlock.width / 2, centreY = gMapBlock.height / 2;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (!IsDueArrival(unit)) continue;
        // The facing code towards the map centre, turned on by a quarter of the 16 steps: code 14
        // gives (14 + 4) % 16 = 2.
        unit->facing = static_cast<uint16_t>((GetFacingCode(unit->x, unit->y, centreX, centreY) + 4) % 16);
        if (!PlaceArrival(unit)) continue;
        ListArrival(report, unit);
        BoardArrivalAtSea(unit);
    }
    gGameMode = savedMode;
}

void EnterPlaceMode() {
    SetGameMode(MODE_EDITOR_PLACE, false);
}

void PlaceNextPlayer() {
    const int32_t current = gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers ? gCurrentPlayer : kPlayers - 1;
    // Runs up to and including kPlayers, so a sole active player comes round to himself: from 1
    // the order is 2, 3, 0, 1. Without a valid current player it begins at slot 0.
    for (int32_t step = 1; step <= kPlayers; ++step) {
        const int32_t player = (current + step) % kPlayers;
        if (!gPlayerTable[player].active) continue;
        gCurrentPlayer = static_cast<int16_t>(player);
        gCurrentUnit = NextActiveUnit();
        break;
    }
    BuildPlaceTable(gCurrentPlayer);
    ForceRedraw();
}

void ToggleEntrenchEdit() {
    gEntrenchEdit = gEntrenchEdit ? 0 : 1;
    HotspotRecord& button = gDeployList[kEntrenchEditButton];
    // The bit is flipped, not set from gEntrenchEdit, so button and variable agree as long as they
    // started alike.
    button.flags = static_cast<uint16_t>(button.flags ^ HS_SELECTED);
}

void PlaceRightClick() {
    if (gAnimating) return;
    int32_t player = -1, index = -1;
    if (!GetUnitAtHex(gHoverHexX, gHoverHexY, false, true, &player, &index)) return;
    UnitRecord* unit = GetUnitPtr(player, index);
    if (!unit) return;
    if (gGameMode == MODE_DEPLOY) {
        MapRightClick();
        return;
    }
    if (!IsEditorPlacement()) return;
    if (gEntrenchEdit) {
        // Each click takes off one level and stops at 0.
        if (unit->entrenchLevel > 0) --unit->entrenchLevel;
        ShowUnitSummary(unit, false);
        return;
    }
    // One facing serves all units: a click carries on from the last facing set here, not from the
    // unit's own, and 15 wraps to 0.
    gPlaceFacing = static_cast<uint8_t>((gPlaceFacing + 1) % 16);
    SetObjectFacing(unit->objectIndex, gPlaceFacing);
}
