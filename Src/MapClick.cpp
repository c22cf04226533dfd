// The mouse on the battle map: a left click selects, moves, attacks, demolishes a crossing or
// picks a mission's target; a right click informs, deselects, arms a demolition or cancels a
// mission; moving the mouse fills the status lines, the unit summary and the cursor.
#include "MapClick.h"

#include "Attack.h"
#include "Calendar.h"
#include "CombatSlot.h"
#include "Cursor.h"
#include "Debug.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Frame.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Loadmap.h"
#include "Mainmenu.h"
#include "MapPicture.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Text.h"
#include "TextBox.h"
#include "UnitValue.h"
#include "Unitmove.h"

// Turns the mouse position and its buttons into actions on the hex grid. UpdateHexInfo finds the
// hex under the mouse; when it differs from the remembered hover hex, ReadHex refills the boxes
// and the attack preview, and UpdateHexCursor then picks the cursor. A left click goes through
// ClickHex, which tries an attack, then an armed demolition, then a move or a selection. The two
// sides meet in gDemolishArmed: a right click sets it, a left click on an empty hex uses it and
// reading a new hex clears it. UnitShownAt leaves its finds in gHexGroundUnit and gHexAirUnit, so
// callers copy these before another lookup replaces them.
int16_t gHoverHexX = -1;
int16_t gHoverHexY = -1;
// While set, the next empty hex clears boxes 4 to 6. ShowEmptyHex resets it, so a sweep over empty
// hexes clears them once, and showing a unit or leaving the map sets it again.
uint8_t gHexInfoForce = 0;
int16_t gSummaryPlayer = -1;
int16_t gSummaryUnit = -1;
// Set by PreviewAttack and cleared for each newly read hex. While it is set, UpdateHexCursor must
// not replace the cursor that shows the losses.
uint8_t gAttackCursorShown = 0;
// With gHexCursorLegal, the last move or target cursor that was set; SetHexCursor compares against
// both.
uint8_t gHexCursorKind = HEX_CURSOR_PLAIN;
uint8_t gHexCursorLegal = 0;
uint8_t gDemolishArmed = 0;

namespace {

UnitRecord* SelectedUnit() {
    return gCurrentUnit == -1 ? nullptr : GetUnitPtr(gCurrentPlayer, gCurrentUnit);
}

// The unit a click at the hex means; the two layers' units stay in gHexGroundUnit and
// gHexAirUnit.
UnitRecord* UnitShownAt(int32_t x, int32_t y, bool preferCurrent) {
    int32_t player = -1, index = -1;
    if (!GetUnitAtHex(x, y, preferCurrent, false, &player, &index)) return nullptr;
    return GetUnitPtr(player, index);
}

// Anything that is not the ground unit gets the ground unit back, so the result can be null or the
// unit itself. Callers test for both.
UnitRecord* OtherLayer(const UnitRecord* unit, UnitRecord* ground, UnitRecord* air) {
    return unit == ground ? air : ground;
}

// A null unit, a missing screen object and a hidden one all count as not shown, which keeps
// MoveOrSelect from selecting a unit the map does not display.
bool SpriteShown(const UnitRecord* unit) {
    const ScreenObject* object = unit ? GetScreenObject(unit->objectIndex) : nullptr;
    return object && !(object->flags & OBJ_HIDDEN);
}

int32_t DistanceBetween(const UnitRecord* a, const UnitRecord* b) {
    return HexDistance(a->x, a->y, b->x, b->y);
}

// The loaded map can be smaller than the fixed grid, so both limits must hold before the hex is
// used.
bool InsideLoadedMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < gMapBlock.width && y < gMapBlock.height && x < kMapColumns && y < kMapRows;
}

// The hex under the mouse, on the map picture or on the strategic map.
bool HexUnderMouse(int32_t* x, int32_t* y) {
    const bool found =
        gStrategicMapShown ? StrategicMapPointToHex(gMouseX, gMouseY, x, y) : ScreenToHex(gMouseX, gMouseY, x, y);
    // The coordinates are looked at only when the conversion succeeded.
    return found && InsideLoadedMap(*x, *y);
}

// An engineer next to the hex who has not yet fired this turn may blow its crossing. The road
// bits change on this machine alone and no message carries them, so a network game has no
// demolition.
bool CanDemolishFrom(const UnitRecord* unit, int32_t x, int32_t y) {
    if (!unit || IsNetworkGame() || (unit->flags & UNIT_ATTACKED)) return false;
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!equip || equip->unitClass != CLASS_INFANTRY) return false;
    if (!(equip->flags & (EQUIP_ENGINEER_0 | EQUIP_ENGINEER_1))) return false;
    // The unit's own hex has distance 0 and does not qualify.
    return HexDistance(unit->x, unit->y, x, y) == 1;
}

bool HasUnshownMapObject(int32_t x, int32_t y) {
    const int16_t object = FindMapObjectAt(x, y);
    // The range test comes first because the object number indexes gMapObjectShown; a negative
    // number means no object here.
    return object >= 0 && object < kMapObjectsPerPicture && !gMapObjectShown[object];
}

// Every road that leaves the hex goes, and its other end with it.
void RemoveRoadsAt(int32_t x, int32_t y) {
    MapHex* hex = GetMapHex(x, y);
    for (int32_t dir = 0; dir < 8; ++dir) {
        if (!IsRealHexDirection(dir) || !(hex->roads & (1u << dir))) continue;
        // GetNeighbourHex steps the coordinates in place, so each direction starts from a fresh
        // copy of the hex.
        int32_t nx = x, ny = y;
        if (!GetNeighbourHex(dir, &nx, &ny)) continue;
        // The opposite direction is four steps round: direction 1 comes back as 5, direction 6 as
        // 2. Clearing that bit keeps a neighbour from having a road into a hex that no longer has
        // one.
        const int32_t back = dir < 4 ? dir + 4 : dir - 4;
        MapHex* neighbour = GetMapHex(nx, ny);
        neighbour->roads = static_cast<uint8_t>(neighbour->roads & ~(1u << back));
    }
    // Cleared after the loop, which still reads these bits. This also drops a road that points off
    // the map.
    hex->roads = 0;
}

// NotAllowed leaves room to try the hex's other layer; Refused means the attack was permitted but
// did not take place, and ends the attempt.
enum class AttackOutcome { NotAllowed, Attacked, Refused };

AttackOutcome AttackWith(UnitRecord* attacker, UnitRecord* target) {
    const int32_t range = DistanceBetween(attacker, target);
    if (!CanAttack(attacker, target, range, true, false, false)) return AttackOutcome::NotAllowed;
    const EquipRecord* a = GetUnitEquip(attacker);
    const EquipRecord* t = GetUnitEquip(target);
    // Units turn to each other only when both share a medium; an aircraft and a ground unit keep
    // their facing.
    if (a && t && a->medium == t->medium) RotateToFaceEachOther(attacker, target);
    if (!PerformAttack(attacker, target, range, false, false, true, true, false)) return AttackOutcome::Refused;
    UpdateMainButtons();
    // Reached only after a successful attack, so a refused one does not end the unit's action.
    EndUnitAction(attacker, false, false);
    return AttackOutcome::Attacked;
}

// The attack of the selected unit on what the hex shows, or on the unit of its other layer.
bool TryAttackAt(UnitRecord* selected, UnitRecord* target) {
    // Both layers are copied before the attack, since any later lookup overwrites the globals.
    UnitRecord* ground = gHexGroundUnit;
    UnitRecord* air = gHexAirUnit;
    const AttackOutcome first = AttackWith(selected, target);
    if (first == AttackOutcome::Attacked) return true;
    // False sends ClickHex on to MoveOrSelect, so the click may still move or select.
    if (first == AttackOutcome::Refused) return false;
    UnitRecord* other = OtherLayer(target, ground, air);
    return other && other != target && AttackWith(selected, other) == AttackOutcome::Attacked;
}

bool TryDemolishAt(UnitRecord* selected, int32_t x, int32_t y) {
    // False leaves the click to MoveOrSelect. Past this test the click is used up, even if the hex
    // holds no unshown object; then it merely deselects.
    if (!CanDemolishFrom(selected, x, y)) return false;
    if (HasUnshownMapObject(x, y)) {
        SetCursorShape(kCursorDemolish);
        RemoveRoadsAt(x, y);
        // UNIT_ATTACKED is the flag CanDemolishFrom tests, so the unit cannot blow another
        // crossing while it stands.
        selected->flags = (selected->flags | UNIT_ATTACKED | UNIT_FIRED) & ~UNIT_MAY_ATTACK;
    }
    DeselectUnit();
    DrawAllUnits(0, 1);
    UpdateMainButtons();
    return true;
}

void BecomeActive(UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    const bool airUnit = equip && equip->medium == 1;
    // The displayed layer follows the new unit. A full redraw is forced only when the layer really
    // changes.
    if (airUnit != (gAirLayer != 0)) {
        gAirLayer = airUnit ? 1 : 0;
        ForceRedraw();
    }
    // The move maps must be filled before UpdateHexInfo runs, because the move cursor reads its
    // points from them.
    FillMoveMaps(unit, 255, 255);
    RequestRedraw(true);
    // Resetting one coordinate is enough: UpdateHexInfo reads the hex again if either differs.
    gHoverHexX = -1;
    UpdateHexInfo();
}

void MoveOrSelect(UnitRecord* selected, int32_t x, int32_t y) {
    UnitRecord* found = UnitShownAt(x, y, false);
    UnitRecord* ground = gHexGroundUnit;
    UnitRecord* air = gHexAirUnit;
    // Only the unit in the displayed layer can stop a move. With the air layer shown, a friendly
    // ground unit does not turn the click into a selection.
    const UnitRecord* standing = gAirLayer ? air : ground;
    // A friendly unit in this layer means select, not move; without a selection any unit there
    // does. An enemy still leaves a move wanted, and the move map decides.
    const bool moveWanted = !(standing && (!selected || standing->side == selected->side));
    bool moved = false;
    if (moveWanted && selected && !(selected->x == x && selected->y == y)) {
        // Refilled for this unit so that the test below does not read points left by another one.
        FillMoveMaps(selected, 255, 255);
        // 255 marks a hex the unit cannot reach, the same test that UpdateHexCursor uses for its
        // cursor.
        if (GetMoveMapPoints(x, y) != 255) {
            MoveUnitComplete(selected, x, y, true, false);
            moved = true;
        }
    }
    // A click that moved never selects as well, and a hidden unit does not react to the click.
    if (moved || !found || !SpriteShown(found)) return;
    // A click on the selected unit itself drops the selection.
    if (found == selected) {
        MarkUnitsOnMoveMap();
        gCurrentUnit = -1;
        DrawAllUnits(0, 1);
        return;
    }
    UnitRecord* active = nullptr;
    // If the unit found cannot be made active, the one in the other layer gets its turn, provided
    // its sprite is shown.
    if (SetUnitActive(found->player, found->index, true, false)) {
        active = found;
    } else if (UnitRecord* other = OtherLayer(found, ground, air);
               other && other != found && SpriteShown(other) &&
               SetUnitActive(other->player, other->index, true, false)) {
        active = other;
    }
    if (active) BecomeActive(active);
}

void ClickHex(int32_t x, int32_t y) {
    // While a mission's target is being chosen, the click belongs to the mission and nothing else
    // is tried.
    if (gGameMode == MODE_AIR_MISSION_TARGET) {
        DoTheAirMission(x, y, false);
        return;
    }
    UnitRecord* selected = SelectedUnit();
    // The current unit is preferred here, for the attack; MoveOrSelect looks again without that
    // preference.
    UnitRecord* target = UnitShownAt(x, y, true);
    if (target && selected && TryAttackAt(selected, target)) return;
    // Demolition needs a hex without a unit and an earlier right click that armed it.
    if (!target && selected && gDemolishArmed && TryDemolishAt(selected, x, y)) return;
    MoveOrSelect(selected, x, y);
    UpdateMainButtons();
}

// A click on the strategic map centres the view there and closes it.
bool ClickStrategicMap() {
    // True whenever the strategic map is open, even for a click beside its picture, so that click
    // never reaches the hexes.
    if (!gStrategicMapShown) return false;
    if (StrategicMapClickToView(gMouseX, gMouseY)) {
        ToggleStrategicMap();
        UpdateMainButtons();
        gRedrawNeeded = 1;
    }
    return true;
}

// No hex has the coordinate -1, so the next UpdateHexInfo over the map reads its hex afresh.
void ForgetHoverHex() {
    gHoverHexX = -1;
    gHoverHexY = -1;
}

void DropSelection() {
    DeselectUnit();
    DrawAllUnits(0, 1);
    UpdateMainButtons();
    RequestRedraw(true);
    ForgetHoverHex();
    // Set before UpdateHexInfo, or an empty hex under the mouse would leave the old unit's text in
    // the boxes.
    gHexInfoForce = 1;
    UpdateHexInfo();
}

// The estimate of attacker against target shown as the attack cursor with the expected losses.
bool PreviewAttack(UnitRecord* attacker, UnitRecord* target, int32_t range) {
    if (!attacker || !target || !CanAttack(attacker, target, range, true, false, false)) return false;
    // The fifth argument is true here and false in AttackWith. The outcome is then taken from the
    // two combat slots, and either may be absent.
    PerformAttack(attacker, target, range, false, true, true, true, false);
    const CombatSlot* after = GetCombatSlot(SLOT_ATTACKER);
    const CombatSlot* defender = GetCombatSlot(SLOT_DEFENDER);
    BuildAttackCursor(attacker, target, after ? &after->unit : nullptr, defender ? &defender->unit : nullptr);
    gAttackCursorShown = 1;
    return true;
}

// A negative line or a missing text becomes an empty string, so the format strings of PrintBox
// never receive null.
const char* TextOr(uint8_t table, int32_t line) {
    const char* text = line >= 0 ? GetText(table, line) : nullptr;
    return text ? text : "";
}

// Hex names and nations come from the scenario file: a number outside its table names nothing.
const char* HexName(int32_t x, int32_t y) {
    const HexData* data = GetHexData(x, y);
    if (!gUnitsHidden && data->name > 0) {
        if (const char* name = GetText(TEXT_SCENARIO, data->name - 1)) return name;
    }
    return TextOr(TEXT_MISC, GetHexTerrain(x, y));
}

const char* CurrentNationName() {
    if (gCurrentPlayer < 0 || gCurrentPlayer >= kPlayers) return "";
    const uint8_t nation = gScenarioHeader.sides[gCurrentPlayer].nations[0];
    return nation >= 1 ? TextOr(TEXT_GUI, nation - 1) : "";
}

void PrintStatusLine(int32_t x, int32_t y) {
    PrintBox(2, " %s (%d,%d)", HexName(x, y), x, y);
    if (gGameMode != MODE_AFTER_BATTLE) {
        if (gWeather > 1) SetTextColorIndex(TEXT_COLOR_BONUS);
        const int32_t weatherLine = gWeather < 4 ? 317 + static_cast<int32_t>(gWeather) : -1;
        PrintBox(1, "%s %s", TextOr(TEXT_GUI, 481 + (gNightFlag ? 1 : 0)), TextOr(TEXT_GUI, weatherLine));
        // Reset here so the weather's colour does not carry over to the turn line.
        SetTextColorIndex(TEXT_COLOR_DEFAULT);
        PrintBox(3, "%s %s %d", CurrentNationName(), TextOr(TEXT_GUI, 172), gTurn);
    }
    SetTextColorIndex(TEXT_COLOR_DEFAULT);
}

void ShowEmptyHex(UnitRecord* selected) {
    if (!gHexInfoForce) return;
    ClearBox(4);
    ClearBox(5);
    ClearBox(6);
    gHexInfoForce = 0;
    // In the editor modes box 6 shows the current player's force value; on the battle map the
    // emptied boxes go back to the selected unit, unless gSummaryInBoxes leaves that to ReadHex.
    if (gGameMode >= MODE_EDITOR_SCENARIO_PICK && gGameMode <= MODE_SCENARIO_EDITOR && gCurrentPlayer >= 0 &&
        gCurrentPlayer < kPlayers) {
        PrintBox(6, "%s %d", TextOr(TEXT_MISC, 43), GetPlayerForceValue(gCurrentPlayer, 1));
    } else if (!gSummaryInBoxes && gGameMode == MODE_BATTLE_MAP && selected) {
        ShowUnitSummary(selected, false);
    }
}

// What one pass of UpdateHexInfo works with. The mission is null outside target choice, and strike
// is set only for missions 4 and 5.
struct HoverContext {
    UnitRecord* selected;
    UnitRecord* mission;  // the mission unit whose target is being chosen
    bool strike;
};

void ShowUnitUnderMouse(const HoverContext& hover, UnitRecord* target, int32_t x, int32_t y) {
    UnitRecord* ground = gHexGroundUnit;
    UnitRecord* air = gHexAirUnit;
    gHexInfoForce = 1;
    const bool byUnit = hover.selected && gGameMode == MODE_BATTLE_MAP;
    const bool byStrike = !byUnit && hover.strike && IsLegalAirMissionTarget(x, y, hover.mission);
    if (byUnit || byStrike) {
        UnitRecord* attacker = byUnit ? hover.selected : hover.mission;
        // A strike is tested from the target hex itself: the aircraft is not on the map yet.
        const uint16_t keptX = attacker->x, keptY = attacker->y;
        int32_t range = 0;
        if (byUnit) {
            range = DistanceBetween(attacker, target);
        } else {
            attacker->x = static_cast<uint16_t>(x);
            attacker->y = static_cast<uint16_t>(y);
        }
        if (!PreviewAttack(attacker, target, range)) {
            // When the unit shown gives no preview, the selected unit is tried against the other
            // layer. The summary then describes the unit found without preferring the current one.
            UnitRecord* other = OtherLayer(target, ground, air);
            if (hover.selected && other && other != target)
                PreviewAttack(hover.selected, other, DistanceBetween(hover.selected, other));
            target = UnitShownAt(x, y, false);
        }
        attacker->x = keptX;
        attacker->y = keptY;
    }
    // The second lookup may have found nothing.
    if (!target) return;
    ShowUnitSummary(target, false);
    if (target->player != gSummaryPlayer || target->index != gSummaryUnit) {
        gSummaryPlayer = static_cast<int16_t>(target->player);
        gSummaryUnit = static_cast<int16_t>(target->index);
    }
}

void ReadHex(const HoverContext& hover, int32_t x, int32_t y) {
    // Holds during this reading only; UpdateHexInfo clears it afterwards.
    gAirStrikeEstimate = hover.strike ? 1 : 0;
    // Moving to another hex disarms a demolition, so it can only be carried out on the hex where
    // it was armed.
    gDemolishArmed = 0;
    HideTooltip();
    gHoverHexX = static_cast<int16_t>(x);
    gHoverHexY = static_cast<int16_t>(y);
    // Cleared before the unit is shown, since the preview may set it again.
    gAttackCursorShown = 0;
    if (UnitRecord* target = UnitShownAt(x, y, true))
        ShowUnitUnderMouse(hover, target, x, y);
    else
        ShowEmptyHex(hover.selected);
    if (gSummaryInBoxes && gGameMode == MODE_BATTLE_MAP && hover.selected) ShowUnitSummary(hover.selected, true);
    PrintStatusLine(x, y);
}

// The move and target cursors are set only when what they say changed.
void SetHexCursor(uint8_t kind, bool legal, uint16_t shape) {
    // Comparing the shape as well catches a cursor that was changed elsewhere through
    // SetCursorShape.
    if (kind == gHexCursorKind && legal == (gHexCursorLegal != 0) && shape == gCursorShape) return;
    SetCursorShape(shape);
    gHexCursorKind = kind;
    gHexCursorLegal = legal ? 1 : 0;
}

// Missions 2 and 3 with a cargo whose transportType is above 1 use the drop cursors instead of the
// target ones.
bool CarriesAirMobileUnit(const UnitRecord* mission) {
    if (mission->airMission != 2 && mission->airMission != 3) return false;
    const EquipRecord* cargo = gAirMissionCargo ? GetUnitEquip(gAirMissionCargo) : nullptr;
    return cargo && cargo->transportType > 1;
}

void UpdateHexCursor(const HoverContext& hover, bool inside, bool moveCursor, int32_t x, int32_t y) {
    if (gAttackCursorShown) {
        // Plain differs from the move and target kinds, so the next such cursor is set anew once
        // the attack cursor goes.
        gHexCursorKind = HEX_CURSOR_PLAIN;
        return;
    }
    if (hover.mission && gGameMode == MODE_AIR_MISSION_TARGET) {
        if (!inside) {
            SetCursorShape(0);
            gHexCursorKind = HEX_CURSOR_PLAIN;
            return;
        }
        const bool legal = IsLegalAirMissionTarget(x, y, hover.mission);
        const uint16_t shape = CarriesAirMobileUnit(hover.mission) ? (legal ? kCursorDrop : kCursorNoDrop)
                                                                   : (legal ? kCursorTarget : kCursorNoTarget);
        SetHexCursor(HEX_CURSOR_TARGET, legal, shape);
        return;
    }
    if (moveCursor) {
        if (!inside) {
            SetCursorShape(0);
            gHexCursorKind = HEX_CURSOR_PLAIN;
            return;
        }
        const bool legal = GetMoveMapPoints(x, y) != 255;
        SetHexCursor(HEX_CURSOR_MOVE, legal, legal ? kCursorMove : kCursorNoMove);
        return;
    }
    // An armed demolition keeps its cursor until the mouse leaves the hex.
    if (!gDemolishArmed) SetCursorShape(0);
    gHexCursorKind = HEX_CURSOR_PLAIN;
    // Over an empty hex ShowEmptyHex has already reset the force flag, so the remembered unit is
    // forgotten there.
    if (gSummaryPlayer != -1 && !gHexInfoForce) {
        gSummaryPlayer = -1;
        gSummaryUnit = -1;
    }
}

}  // namespace

void ResetMapClickState() {
    ForgetHoverHex();
    gHexInfoForce = 0;
    gSummaryPlayer = gSummaryUnit = -1;
    gAttackCursorShown = 0;
    gHexCursorKind = HEX_CURSOR_PLAIN;
    gHexCursorLegal = 0;
    gDemolishArmed = 0;
}

void MapLeftClick() {
    // During an animation a click only speeds it up; no other action starts.
    if (gAnimating) {
        gTurboMove = 1;
        return;
    }
    if (gInAttack || !IsLocalPlayersTurn()) return;
    // Must come before the hex lookup, because the strategic map covers the hexes.
    if (ClickStrategicMap()) return;
    int32_t x = 0, y = 0;
    if (gGameMode != MODE_AFTER_BATTLE && ScreenToHex(gMouseX, gMouseY, &x, &y) && InsideLoadedMap(x, y)) {
        ClickHex(x, y);
        return;
    }
    UpdateMainButtons();
}

void MapRightClick() {
    const bool ownTurn = IsLocalPlayersTurn();
    // In a network game the player who waits may still ask about units.
    const bool watching = IsNetworkGame() && !ownTurn;
    if (!(gGameMode == MODE_AFTER_BATTLE || ownTurn || watching) || gInAttack) return;
    if (gAnimating) {
        gTurboMove = 1;
        return;
    }
    if (ClickStrategicMap()) return;
    int32_t x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, &x, &y) || !InsideLoadedMap(x, y)) {
        SetCursorShape(0);
        return;
    }
    if (UnitRecord* unit = UnitShownAt(x, y, false)) {
        // The low four bits of spotted must reach 4 for a unit of another side: 0x13 gives 3 and
        // shows nothing, 0x24 gives 4 and opens the information.
        if ((unit->spotted & 0x0F) < 4 && unit->side != gViewSide) {
            DebugPrint("failed to see unit beacuse %d != %d or sightStatus = %d \n", unit->side, gViewSide,
                       unit->spotted & 0x0F);
        } else {
            DebugPrint("We saw the unit \n");
            ShowUnitInfo(unit);
        }
    } else if (gGameMode == MODE_AIR_MISSION_TARGET) {
        CancelAirMission();
    } else {
        UnitRecord* selected = SelectedUnit();
        if (CanDemolishFrom(selected, x, y) && HasUnshownMapObject(x, y)) {
            SetCursorShape(kCursorDemolishArmed);
            gDemolishArmed = 1;
            // Returns early, since the reset at the end would wipe the cursor that shows the
            // demolition is armed.
            return;
        }
        DropSelection();
    }
    SetCursorShape(0);
}

void UpdateHexInfo() {
    SetLastHoverButton(-1);
    HoverContext hover{SelectedUnit(), nullptr, false};
    if (gGameMode == MODE_AIR_MISSION_TARGET && gAirMissionUnit) {
        hover.mission = gAirMissionUnit;
        hover.strike = gAirMissionUnit->airMission == 4 || gAirMissionUnit->airMission == 5;
    }
    const EquipRecord* equip = hover.selected ? GetUnitEquip(hover.selected) : nullptr;
    // Only classes from CLASS_FIGHTER upwards get the move cursor on the battle map.
    const bool moveCursor = gGameMode == MODE_BATTLE_MAP && equip && equip->unitClass >= CLASS_FIGHTER;
    // Outside a network game nothing is shown while the turn is not a local player's, except after
    // the battle.
    if (gGameMode != MODE_AFTER_BATTLE && !IsLocalPlayersTurn() && !IsNetworkGame()) return;
    int32_t x = -1, y = -1;
    const bool inside = HexUnderMouse(&x, &y);
    if (!inside) {
        // Leaving the map makes the next hex count as new, even if it is the one just left.
        gHexInfoForce = 1;
        ForgetHoverHex();
    } else if (x != gHoverHexX || y != gHoverHexY) {
        ReadHex(hover, x, y);
    }
    gAirStrikeEstimate = 0;
    // Runs even when the hex is unchanged. With inside false the coordinates may be no valid hex,
    // so each cursor branch tests it before using them.
    UpdateHexCursor(hover, inside, moveCursor, x, y);
}

// For a change under a mouse that has not moved: the same hex is read again and its boxes are
// filled anew.
void RefreshHexInfo() {
    ForgetHoverHex();
    gHexInfoForce = 1;
    UpdateHexInfo();
}

// The map pixel under a point of the strategic map; false outside the scaled picture.
static bool StrategicPointToMapPixel(int32_t x, int32_t y, int32_t* px, int32_t* py) {
    const int32_t left = gStrategicRect[0], top = gStrategicRect[1];
    const int32_t right = gStrategicRect[2], bottom = gStrategicRect[3];
    // The edges are inclusive, hence the + 1 in the divisors. With left 100, right 299 and a map
    // 1960 wide, x = 200 gives 100 * 1960 / 200 = 980, and the last column gives 1950, still
    // inside.
    if (x < left || x > right || y < top || y > bottom) return false;
    *px = (x - left) * gMapPixelWidth / (right - left + 1);
    *py = (y - top) * gMapPixelHeight / (bottom - top + 1);
    return true;
}

bool StrategicMapClickToView(int32_t x, int32_t y) {
    int32_t px = 0, py = 0;
    // A point outside the picture leaves the view where it was, and the strategic map stays open.
    if (!StrategicPointToMapPixel(x, y, &px, &py)) return false;
    CenterViewOnPoint(px, py);
    return true;
}

bool StrategicMapPointToHex(int32_t x, int32_t y, int32_t* hx, int32_t* hy) {
    int32_t px = 0, py = 0;
    return StrategicPointToMapPixel(x, y, &px, &py) && MapPixelToHex(px, py, hx, hy);
}
