// The deployment screen.
#include "Deploy.h"

#include <algorithm>
#include <cstdio>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Hex.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Mainmenu.h"
#include "MapClick.h"
#include "MapPicture.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "Phase.h"
#include "Placement.h"
#include "Purchase.h"
#include "PurchaseScreen.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "Spotting.h"
#include "Text.h"
#include "TextBox.h"
#include "UnitValue.h"
#include "Unitmove.h"

// Runs the screen on which a player or the scenario editor puts waiting units on the map. Entering
// builds the table of waiting units and opens the side panel; the hotspot list then routes clicks,
// hover and drawing to the handlers here. Handlers learn which record was hit from gActiveButton,
// while gPlaceSelection holds the chosen unit's index and gPlaceScroll the table entry shown in
// the first row. After a change to the table, scroll or selection, UpdateDeployListRows must bring
// the row flags back in step. Ending deployment closes the panel, changes the game mode and
// refreshes spotting.
uint8_t gDeployPanelOpen = 0;
// Holds gDisplayFlags while the panel is open; ToggleDeployPanel zeroes the live flags on opening
// and puts these back on closing.
uint16_t gSavedDisplayFlags = 0;
// Unit index of the latest successful placement, or -1. TakeBack does not reset it, so
// EndDeployment also checks the unit's status before making it active.
int16_t gLastPlacedUnit = -1;

namespace {

constexpr int16_t kRowLeft = 633, kRowTop = 68, kRowStep = 72, kRowWidth = 117, kRowHeight = 55;
// Traces of earlier action that a unit loses when it is put on the map, so that it starts able to
// move and attack.
constexpr uint32_t kClearedOnPlacing = UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED | UNIT_MOVED_THIS_TURN | UNIT_FIRED;
constexpr uint8_t kAirMoveMode = 5;

void DeployButtonClick();
void DrawDeployPanelArt(int16_t index);
void DrawDeployRow(int16_t index);
void DeployRowsUp();
void DeployRowsDown();

constexpr HotspotRecord Record(uint16_t flags, int x1, int y1, int x2, int y2, int art, int help, void (*click)(),
                               void (*rightClick)(), void (*drawAfter)(int16_t) = nullptr) {
    // HS_DRAW_AFTER is derived from the callback, so the flag and the pointer cannot disagree in
    // this table.
    return {static_cast<uint16_t>(flags | (drawAfter ? HS_DRAW_AFTER : 0)),
            static_cast<int16_t>(x1),
            static_cast<int16_t>(y1),
            static_cast<int16_t>(x2),
            static_cast<int16_t>(y2),
            static_cast<int16_t>(art),
            static_cast<int16_t>(help),
            0,
            nullptr,
            drawAfter,
            click,
            rightClick,
            DeployScreenHover};
}
// Buttons 1-7 answer both mouse buttons.
constexpr HotspotRecord Button(int y, int art, int help) {
    return Record(0, 762, y, 787, y + 25, art, help, DeployButtonClick, DeployButtonClick);
}
constexpr HotspotRecord MarkArea(int kind, int row) {
    // Kinds 2 and 3 lie in the right column, odd kinds in the lower line. Kind 3 of row 2 starts
    // at x = 633 + 95 = 728 and y = 68 + 144 + 31 = 243. ShowRowTooltip undoes this numbering, so
    // the order of the marks in gDeployList must stay kind by kind, row by row.
    const int x = kRowLeft + (kind >= 2 ? 95 : 4), y = kRowTop + kRowStep * row + ((kind & 1) ? 31 : 6);
    return Record(0, x, y, x + 17, y + 17, -1, -1, nullptr, nullptr);
}
constexpr HotspotRecord RowRecord(int row) {
    const int y = kRowTop + kRowStep * row;
    return Record(0, kRowLeft, y, kRowLeft + kRowWidth, y + kRowHeight, -1, -1, SelectPlaceEntry, DeployRowRightClick,
                  DrawDeployRow);
}

bool IsEditorMode() {
    return gGameMode == MODE_EDITOR_DEPLOY || gGameMode == MODE_EDITOR_PLACE;
}

void SetFlag(int16_t record, uint16_t flag, bool on) {
    // The arithmetic is done in int, hence the cast back to the 16-bit field. Other flags of the
    // record are kept.
    uint16_t& flags = gDeployList[record].flags;
    flags = static_cast<uint16_t>(on ? flags | flag : flags & ~flag);
}

void ShowRecord(int16_t record, bool on) {
    SetFlag(record, HS_SHOWN, on);
    SetFlag(record, HS_ENABLED, on);
}

// Maps a visible row to its waiting unit through the scroll position: with gPlaceScroll at 4, row
// 2 is table entry 6. Null means an empty row, an entry outside the table or one without a unit,
// and callers use it to disable the row or skip its drawing.
UnitRecord* RowUnit(int32_t row) {
    const int32_t entry = gPlaceScroll + row;
    if (entry < 0 || entry >= gPlaceCount || entry >= kPlaceTableSize) return nullptr;
    return gPlaceTable[entry].unit >= 0 ? GetUnitPtr(gCurrentPlayer, gPlaceTable[entry].unit) : nullptr;
}

bool FliesNow(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip && equip->medium == 1;
}

// Copies the map view settings into the button flags. The hex grid button can be used only with
// the panel open and the strategic map off, so this must run again after either changes.
void SetButtonLooks() {
    SetFlag(DEPLOY_STRATEGIC, HS_SELECTED, gStrategicMapShown);
    SetFlag(DEPLOY_HEX_GRID, HS_ENABLED, !gStrategicMapShown && gDeployPanelOpen);
    SetFlag(DEPLOY_HEX_GRID, HS_DISABLED_LOOK, gStrategicMapShown);
    SetFlag(DEPLOY_HEX_GRID, HS_SELECTED, gShowHexGrid);
    SetFlag(DEPLOY_AIR_LAYER, HS_SELECTED, gAirLayer);
}

// Drawn after the map record. It does nothing while the panel is closed or its shapes are not
// loaded.
void DrawDeployPanelArt(int16_t) {
    if (!gDeployPanelOpen || gDeployShapes.count < 1) return;
    DrawShape(&gBackDesc, &gDeployShapes, 0, kDeployPanelLeft, 22);
    // The panel lies under the list and its buttons: they go back on top of it.
    for (int16_t i = DEPLOY_NEXT_PLAYER; i < DEPLOY_HOVER_AREA; ++i) {
        if (gDeployList[i].flags & HS_SHOWN) DrawListButton(gDeployList, i);
    }
}

void DrawDeployRow(int16_t index) {
    const UnitRecord* unit = RowUnit(index - DEPLOY_FIRST_ROW);
    if (unit) DrawUnitButton(unit, &gDeployList[index]);
}

void SelectLastEnabledRow() {
    // Searches upward from the bottom row for one that holds a unit, relying on the HS_ENABLED
    // flags that UpdateDeployListRows has just set.
    for (int16_t record = DEPLOY_FIRST_ROW + kPlaceRows - 1; record >= DEPLOY_FIRST_ROW; --record) {
        if (!(gDeployList[record].flags & HS_ENABLED)) continue;
        // SelectPlaceEntry takes no argument, so the row is passed through gActiveButton. The real
        // hit is restored afterwards because the click being handled still belongs to the map.
        const int16_t saved = gActiveButton;
        gActiveButton = record;
        if (!(gDeployList[record].flags & HS_SELECTED)) SelectPlaceEntry();
        gActiveButton = saved;
        return;
    }
}

void RebuildOccupancy() {
    MarkUnitsOnMoveMap();
    DrawAllUnits(0, 1);
}

// Returns a placed unit to the waiting list and selects a row near the list's end. True means the
// unit was picked up and the click is used up; false leaves the list as it was.
bool TakeBack(UnitRecord* unit) {
    if (!unit || unit->player != gCurrentPlayer) return false;
    // In normal deployment only units carrying UNIT_JUST_PLACED may go back, so units already on
    // the map stay there. The editor modes may pick up any unit of the current player.
    if (gGameMode == MODE_DEPLOY && !(unit->flags & UNIT_JUST_PLACED)) return false;
    if (!PickUpUnit(unit, false)) return false;
    gPlaceScroll = static_cast<int16_t>(std::max(0, gPlaceCount - (kPlaceRows + 1)));
    // The first update enables the rows that SelectLastEnabledRow searches; the second, after the
    // selection has changed, moves the HS_SELECTED mark to the chosen row.
    UpdateDeployListRows();
    SelectLastEnabledRow();
    UpdateDeployListRows();
    RebuildOccupancy();
    RequestRedraw(true);
    return true;
}

// Shared by both mouse buttons of the panel's buttons. The player switch and the entrenchment edit
// act only in the editor's place mode.
void DeployButtonClick() {
    switch (gActiveButton) {
        case DEPLOY_NEXT_PLAYER:
            if (gGameMode == MODE_EDITOR_PLACE) {
                PlaceNextPlayer();
                UpdateDeployListRows();
            }
            break;
        case DEPLOY_VALUE_EDIT:
            if (gGameMode == MODE_EDITOR_PLACE) ToggleEntrenchEdit();
            break;
        case DEPLOY_PURCHASE:
            DeployToBuyScreen();
            break;
        case DEPLOY_AIR_LAYER:
            ToggleAirLayer();
            SetButtonLooks();
            RequestRedraw(false);
            break;
        case DEPLOY_STRATEGIC:
            ToggleDeployStrategicMap();
            break;
        case DEPLOY_HEX_GRID:
            if (!gStrategicMapShown) {
                ToggleHexGridButton();
                SetButtonLooks();
                RequestRedraw(false);
            }
            break;
        case DEPLOY_DONE:
            EndDeployment();
            break;
        default:
            break;
    }
}

void DeployRowsUp() {
    ScrollDeployList(false);
}
void DeployRowsDown() {
    ScrollDeployList(true);
}

// Writes the leader's one or two traits into out, joined by a slash. A trait that equals the class
// trait is named once, and a unit without a leader gives an empty string. The text number is 269
// plus the trait, so trait 3 reads text 272.
const char* LeaderTraits(const UnitRecord* unit, char* out, size_t size) {
    out[0] = '\0';
    const LeaderRecord* found = UnitLeader(unit);
    if (!found) return out;
    const LeaderRecord& leader = *found;
    const char* a = leader.classPower ? GetText(TEXT_GUI, 269 + leader.classPower) : nullptr;
    const char* b = leader.power && leader.power != leader.classPower ? GetText(TEXT_GUI, 269 + leader.power) : nullptr;
    if (a && b)
        std::snprintf(out, size, "%s/%s", a, b);
    else if (a || b)
        std::snprintf(out, size, "%s", a ? a : b);
    return out;
}

void ShowRowTooltip(int16_t active) {
    int32_t row = -1, kind = -1;
    if (active >= DEPLOY_FIRST_MARK && active < DEPLOY_FIRST_ROW) {
        // Undoes the mark numbering: with six rows, mark 20 counted from the first is row 20 % 6 =
        // 2 and kind 20 / 6 = 3, the second attachment. Kind stays -1 for a row itself, which
        // shows the unit's name.
        row = (active - DEPLOY_FIRST_MARK) % kPlaceRows;
        kind = (active - DEPLOY_FIRST_MARK) / kPlaceRows;
    } else {
        row = active - DEPLOY_FIRST_ROW;
    }
    const UnitRecord* unit = RowUnit(row);
    if (!unit) {
        HideTooltip();
        return;
    }
    char text[127] = "";
    const char* name = GetUnitName(unit);
    if (kind == 0) {
        name = GetText(TEXT_GUI, 580 + GetUnitExperienceGrade(unit));
    } else if (kind == 1) {
        char traits[100];
        name = LeaderTraits(unit, traits, sizeof traits);
        // Copied out because traits ends with this block while name is used after it.
        std::snprintf(text, sizeof text, "%s", name);
        name = text[0] ? text : nullptr;
    } else if (kind >= 2) {
        const uint8_t attachment = kind == 2 ? unit->attachment1 : unit->attachment2;
        name = attachment ? GetText(TEXT_GUI, 94 + attachment) : nullptr;
    }
    if (!name || !name[0]) {
        HideTooltip();
        return;
    }
    char shown[127];
    std::snprintf(shown, sizeof shown, "%s", name);
    const HotspotRecord& record = gDeployList[DEPLOY_FIRST_ROW + row];
    // Placed left of the row by the measured width: a text 100 pixels wide beside x1 = 633 starts
    // at 633 - 100 - 8 = 525. Measuring the copy in shown keeps the width right for a name that
    // was cut to the buffer.
    ShowTooltip(static_cast<int16_t>(record.x1 - GetTextWidth(shown) - 8), static_cast<int16_t>(record.y1 + 20), 0,
                "%s", shown);
}

}  // namespace

// The records are addressed by the DEPLOY_ indices, so their order is fixed, and the extra HS_END
// record closes the list. Apart from the map they start hidden and disabled until
// ToggleDeployPanel turns them on.
HotspotRecord gDeployList[kDeployRecords + 1] = {
    /* 0 */ Record(HS_ENABLED | HS_SHOWN, 0, 22, 799, 571, -1, -1, DeployMapClick, DeployMapRightClick,
                   DrawDeployPanelArt),
    /* 1 */ Button(71, 69, 39),
    /* 2 */ Button(428, 71, 137),
    /* 3 */ Button(140, 81, 45),
    /* 4 */ Button(212, 76, 47),
    /* 5 */ Button(284, 75, 48),
    /* 6 */ Button(356, 82, 55),
    /* 7 */ Button(527, 98, 115),
    /* 8-31 */ MarkArea(0, 0), MarkArea(0, 1), MarkArea(0, 2), MarkArea(0, 3), MarkArea(0, 4), MarkArea(0, 5),
    MarkArea(1, 0), MarkArea(1, 1), MarkArea(1, 2), MarkArea(1, 3), MarkArea(1, 4), MarkArea(1, 5),
    MarkArea(2, 0), MarkArea(2, 1), MarkArea(2, 2), MarkArea(2, 3), MarkArea(2, 4), MarkArea(2, 5),
    MarkArea(3, 0), MarkArea(3, 1), MarkArea(3, 2), MarkArea(3, 3), MarkArea(3, 4), MarkArea(3, 5),
    /* 32-37 */ RowRecord(0), RowRecord(1), RowRecord(2), RowRecord(3), RowRecord(4), RowRecord(5),
    /* 38 */ Record(0, 686, 42, 703, 51, 110, 108, DeployRowsUp, nullptr),
    /* 39 */ Record(0, 686, 497, 703, 506, 109, 109, DeployRowsDown, nullptr),
    /* 40 */ Record(0, 0, 22, 799, 571, -1, -1, nullptr, nullptr),
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Opens or closes the panel and resizes the map view to match. The display flags are saved on
// opening and restored on closing, so calls must come in pairs; callers test gDeployPanelOpen
// first when they need a certain state.
void ToggleDeployPanel() {
    const bool editorPlace = gGameMode == MODE_EDITOR_PLACE;
    ShowRecord(DEPLOY_NEXT_PLAYER, editorPlace);
    ShowRecord(DEPLOY_VALUE_EDIT, editorPlace);
    const bool opening = !gDeployPanelOpen;
    if (opening) {
        gSavedDisplayFlags = gDisplayFlags;
        gDisplayFlags = 0;
    } else {
        for (int16_t record = DEPLOY_FIRST_ROW; record <= DEPLOY_ROWS_DOWN; ++record) ShowRecord(record, false);
        for (int16_t record = DEPLOY_PURCHASE; record <= DEPLOY_DONE; ++record) ShowRecord(record, false);
        ShowRecord(DEPLOY_NEXT_PLAYER, false);
        ShowRecord(DEPLOY_VALUE_EDIT, false);
    }
    SetMapWindow(gViewLeft, gViewTop, opening ? kDeployPanelLeft : 799, gViewBottom, 0);
    // The two map-wide hotspots follow the new right edge, so that they cover the map view and not
    // the panel beside it.
    gDeployList[DEPLOY_MAP].x2 = gViewRight;
    gDeployList[DEPLOY_HOVER_AREA].x2 = gViewRight;
    // Set before the button and row updates below, which read it to decide what is enabled.
    gDeployPanelOpen = opening ? 1 : 0;
    if (opening) {
        for (int16_t record = DEPLOY_FIRST_ROW; record <= DEPLOY_ROWS_DOWN; ++record) ShowRecord(record, true);
        for (int16_t record = DEPLOY_PURCHASE; record <= DEPLOY_DONE; ++record) ShowRecord(record, true);
        SetButtonLooks();
        UpdateDeployListRows();
    } else {
        gDisplayFlags = gSavedDisplayFlags;
    }
    gBufferViewX[0] = gBufferViewX[1] = -1;
    RequestRedraw(true);
}

void EnterDeployScreen(int32_t player) {
    SetHotspotList(gDeployList);
    SetButtonLooks();
    SetHexShadeCallback(ShadePlaceableHexes);
    // Coming back from the unit info or a requester keeps the table, scroll position and
    // selection; only the hotspots, button looks and hex shading above need setting again.
    if (gLastGameMode == MODE_UNIT_INFO || gLastGameMode == MODE_REQUESTER) return;
    BuildPlaceTable(player);
    if (!gDeployPanelOpen) ToggleDeployPanel();
    if (gPlaceCount > 0) {
        if (UnitRecord* first = GetUnitPtr(player, gPlaceTable[0].unit)) CenterViewOnDeployZone(first);
    }
    gLastPlacedUnit = -1;
    gPlaceScroll = 0;
    // Selecting works on row 0 of the fresh list, so scroll is reset and the rows are updated
    // first; the second update after the selection marks the chosen row.
    UpdateDeployListRows();
    if (gPlaceCount > 0) {
        const int16_t saved = gActiveButton;
        gActiveButton = DEPLOY_FIRST_ROW;
        SelectPlaceEntry();
        gActiveButton = saved;
    }
    UpdateDeployListRows();
    RequestRedraw(false);
}

void EnterDeployMode() {
    if (IsEditorMode()) gDeployZoneOpen = 1;
    EnterDeployScreen(gCurrentPlayer);
}

void UpdateDeployListRows() {
    for (int32_t row = 0; row < kPlaceRows; ++row) {
        HotspotRecord& record = gDeployList[DEPLOY_FIRST_ROW + row];
        const UnitRecord* unit = RowUnit(row);
        const bool open = gDeployPanelOpen && unit;
        record.flags = static_cast<uint16_t>(open ? record.flags | HS_ENABLED : record.flags & ~HS_ENABLED);
        // The selection is compared by unit index, not by row, so the mark stays with its unit
        // when the list scrolls.
        const bool chosen = unit && unit->index == gPlaceSelection;
        record.flags = static_cast<uint16_t>(chosen ? record.flags | HS_SELECTED : record.flags & ~HS_SELECTED);
    }
    // Purchase is open in normal deployment and in the editor's deploy mode, but not in its place
    // mode.
    const bool buying = gDeployPanelOpen && (gGameMode == MODE_DEPLOY || gGameMode == MODE_EDITOR_DEPLOY);
    SetFlag(DEPLOY_PURCHASE, HS_ENABLED, buying);
    SetFlag(DEPLOY_PURCHASE, HS_DISABLED_LOOK, !buying);
}

void ScrollDeployList(bool down) {
    if (down) {
        if (gPlaceCount - gPlaceScroll <= kPlaceRows) return;
        // Moves a page but stops with the last entry in the last row. With 10 units, 6 rows and
        // scroll 3, the next page would start at 9, so min(9, 10 - 6) gives 4; scrolling up from
        // there gives max(0, 4 - 6) = 0.
        gPlaceScroll = static_cast<int16_t>(std::min<int32_t>(gPlaceScroll + kPlaceRows, gPlaceCount - kPlaceRows));
    } else {
        gPlaceScroll = static_cast<int16_t>(std::max(0, gPlaceScroll - kPlaceRows));
    }
    gPlaceScroll = static_cast<int16_t>(std::max<int32_t>(0, gPlaceScroll));
    UpdateDeployListRows();
    RequestRedraw(false);
}

// Handles a click on a map hex: an own unit there may be taken back, which ends the click;
// otherwise the selected waiting unit is put on the hex if allowed. Hexes off the map are ignored.
void DeployClickHex(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= gMapBlock.width || y >= gMapBlock.height) return;
    int32_t player = -1, index = -1;
    if (GetUnitAtHex(x, y, false, true, &player, &index)) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (unit && IsEditorMode() && gEntrenchEdit) {
            if (unit->entrenchLevel < 5) ++unit->entrenchLevel;
            // In the editor's entrenchment mode a click raises the unit's level by one, up to 5,
            // in place of picking it up.
            ShowUnitSummary(unit, false);
        } else if (unit && unit->player == gCurrentPlayer && (FliesNow(unit) == (gAirLayer != 0) || gPlaceSelection < 0)) {
            if (TakeBack(unit)) return;
        }
    }
    UnitRecord* unit = gPlaceSelection >= 0 ? GetUnitPtr(gCurrentPlayer, gPlaceSelection) : nullptr;
    if (!unit || unit->status != UNIT_WAITING) return;
    unit->facing = gPlaceFacing;
    if (GetUnitBaseClass(unit) == CLASS_NONE && GetHexTerrain(x, y) == TERRAIN_OCEAN) return;
    unit->flags = (unit->flags & ~kClearedOnPlacing) | UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
    UpdateUnitMovePoints(unit);
    if (!PlaceUnit(x, y, unit, false, true, false)) return;
    // Reached only when PlaceUnit accepts the hex. The unit then leaves the waiting table, the
    // rows close up, and the occupancy map is rebuilt so that later placements see it.
    gLastPlacedUnit = unit->index;
    RemoveFromPlaceTable(unit);
    UpdateDeployListRows();
    RebuildOccupancy();
}

void DeployMapClick() {
    if (gAnimating) return;
    if (gStrategicMapShown) {
        // On the strategic map a click only chooses the place to view and switches back to the
        // normal map; it does not place a unit.
        if (StrategicMapClickToView(gMouseX, gMouseY)) {
            ToggleStrategicMap();
            SetButtonLooks();
            RequestRedraw(true);
        }
        return;
    }
    int32_t x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, &x, &y)) return;
    DeployClickHex(x, y);
}

void DeployMapRightClick() {
    if (gGameMode == MODE_DEPLOY) {
        MapRightClick();
    } else {
        PlaceRightClick();
    }
}

void DeployRowRightClick() {
    // The row comes from gActiveButton, so the range check guards against a call while another
    // record is active.
    const int32_t row = gActiveButton - DEPLOY_FIRST_ROW;
    if (row < 0 || row >= kPlaceRows) return;
    SetPlaceSelection(row);
    DrawAllUnits(0, 1);
    UnitRecord* unit = gPlaceSelection >= 0 ? GetUnitPtr(gCurrentPlayer, gPlaceSelection) : nullptr;
    if (unit) ShowUnitInfo(unit);
}

void EndDeployment() {
    gDeployZoneOpen = 0;
    if (gDeployPanelOpen) ToggleDeployPanel();
    // Kept before SetGameMode changes gGameMode, because the choice of the next mode depends on
    // the one being left.
    const uint32_t mode = gGameMode;
    SetHexShadeCallback(RefreshMoveShading);
    if (mode == MODE_EDITOR_DEPLOY) {
        SetGameMode(MODE_EDITOR_PLAYERS, true);
    } else if (mode == MODE_EDITOR_PLACE) {
        SetGameMode(MODE_SCENARIO_EDITOR, true);
    } else {
        SetGameMode(MODE_BATTLE_MAP, true);
    }
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(gCurrentPlayer, index);
        // Units still waiting have no place on the map and add nothing to spotting. The rest mark
        // their areas first, and the spotted levels of both sides are worked out from them
        // afterwards.
        if (!unit || unit->status <= UNIT_WAITING) continue;
        MarkSpottingArea(GetSpottingRange(unit, false), unit->x, unit->y, unit->side, 2, nullptr, unit->level);
    }
    if (gCurrentPlayer != -1) {
        UpdateSpottedLevels(0);
        UpdateSpottedLevels(1);
    }
    if (gGameMode != MODE_BATTLE_MAP) {
        RequestRedraw(true);
        return;
    }
    UnitRecord* placed = gLastPlacedUnit >= 0 ? GetUnitPtr(gCurrentPlayer, gLastPlacedUnit) : nullptr;
    // The unit placed last becomes the active one in battle, and the view changes to the layer its
    // move mode belongs to. The status check covers a unit taken back after it was placed. Without
    // such a unit, the former current unit gets its move maps filled again.
    if (placed && placed->status > UNIT_WAITING) {
        if (SetUnitActive(gCurrentPlayer, gLastPlacedUnit, true, false)) {
            const EquipRecord* equip = GetUnitEquip(placed);
            gAirLayer = equip && equip->moveMode == kAirMoveMode ? 1 : 0;
            FillMoveMaps(placed, 255, 255);
            DrawAllUnits(0, 1);
            ForceRedraw();
            UpdateMainButtons();
        }
    } else if (UnitRecord* current = gCurrentUnit >= 0 ? GetUnitPtr(gCurrentPlayer, gCurrentUnit) : nullptr) {
        FillMoveMaps(current, 255, 255);
        DrawAllUnits(0, 1);
    } else {
        DrawAllUnits(0, 1);
    }
    RequestRedraw(true);
}

void DeployToBuyScreen() {
    if (gDeployPanelOpen) ToggleDeployPanel();
    OpenPurchaseScreen();
}

void ToggleDeployStrategicMap() {
    ToggleStrategicMap();
    SetButtonLooks();
    RequestRedraw(true);
}

void DeployScreenHover() {
    if (gActiveButton == gLastHoverButton) return;
    const int16_t former = gLastHoverButton;
    // Redraws the button left behind, which removes the hover frame drawn on it.
    if (former >= DEPLOY_NEXT_PLAYER && former <= DEPLOY_ROWS_DOWN && (gDeployList[former].flags & HS_SHOWN))
        DrawButton(former);
    const int16_t active = gActiveButton;
    if (active == DEPLOY_MAP || active == DEPLOY_HOVER_AREA) {
        // Resetting to -1 keeps the early return above from firing on the map, so the hex info is
        // updated on each call as the mouse moves from hex to hex within one hotspot.
        SetLastHoverButton(-1);
        UpdateHexInfo();
        return;
    }
    if (active >= DEPLOY_NEXT_PLAYER && active <= DEPLOY_DONE) {
        if (gDeployList[active].flags & HS_ENABLED) DrawHoverFrame();
        ShowButtonHelp();
    } else if (active >= DEPLOY_FIRST_MARK && active < DEPLOY_ROWS_UP) {
        ShowRowTooltip(active);
    } else if (active == DEPLOY_ROWS_UP || active == DEPLOY_ROWS_DOWN) {
        ShowButtonHelp();
    } else {
        HideTooltip();
    }
    SetLastHoverButton(active);
}

// Where on the screen a click would put the chosen unit: the first hex in view it may take.
static bool FindPlaceablePoint(int32_t* sx, int32_t* sy, int32_t* hx, int32_t* hy) {
    UnitRecord* unit = gPlaceSelection >= 0 ? GetUnitPtr(gCurrentPlayer, gPlaceSelection) : nullptr;
    if (!unit || unit->status != UNIT_WAITING || gStrategicMapShown) return false;
    for (int32_t y = 0; y < gMapBlock.height && y < kMapRows; ++y) {
        for (int32_t x = 0; x < gMapBlock.width && x < kMapColumns; ++x) {
            if (!CanPlaceUnitAt(x, y, unit)) continue;
            int32_t px = 0, py = 0;
            HexToMapPixel(x, y, &px, &py);
            // Tries a 7 by 7 grid of points around the hex position, from -12 to 12 in steps of 4,
            // since that position itself may lie outside the view or belong to another hex.
            for (int32_t dy = -12; dy <= 12; dy += 4) {
                for (int32_t dx = -12; dx <= 12; dx += 4) {
                    const int32_t cx = px - gViewX + gViewLeft + dx, cy = py - gViewY + gViewTop + dy;
                    int32_t bx = -1, by = -1;
                    if (cx < gViewLeft + 4 || cx > gViewRight - 4 || cy < gViewTop + 4 || cy > gViewBottom - 4) continue;
                    // Converting back with ScreenToHex, as DeployMapClick does, proves that a
                    // click on this point reaches the intended hex.
                    if (!ScreenToHex(cx, cy, &bx, &by) || bx != x || by != y) continue;
                    *sx = cx;
                    *sy = cy;
                    *hx = x;
                    *hy = y;
                    return true;
                }
            }
        }
    }
    return false;
}

// Gives the deployment state as one line of text: the flags, the list position, the waiting unit
// indices in table order and, in a deployment mode, a screen point where a click would place the
// selected unit. The place fields are left out when no such point exists, so a reader must treat
// them as optional.
std::string FormatDeployDump() {
    char line[200];
    std::snprintf(line, sizeof line, "deploy panel=%u zone=%u count=%d scroll=%d selection=%d last=%d units=",
                  gDeployPanelOpen, gDeployZoneOpen, gPlaceCount, gPlaceScroll, gPlaceSelection, gLastPlacedUnit);
    std::string out = line;
    for (int32_t i = 0; i < gPlaceCount && i < kPlaceTableSize; ++i) {
        if (i) out += ',';
        out += std::to_string(gPlaceTable[i].unit);
    }
    int32_t sx = 0, sy = 0, hx = 0, hy = 0;
    const bool deploying = gGameMode == MODE_DEPLOY || gGameMode == MODE_EDITOR_DEPLOY || gGameMode == MODE_EDITOR_PLACE;
    if (deploying && FindPlaceablePoint(&sx, &sy, &hx, &hy)) {
        out += " place_at=" + std::to_string(sx) + "," + std::to_string(sy) + " place_hex=" + std::to_string(hx) + "," +
               std::to_string(hy);
    }
    return out + "\n";
}
