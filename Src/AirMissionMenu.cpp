// The air mission menu (game mode 34): a panel over the battle map where the current player
// orders recon, strike and patrol missions against the points left, and launches one.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Airpower.h"
#include "Calendar.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Hotspot.h"
#include "Mainmenu.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"

// Runs the panel where a player reserves air missions, picks a type and launches it. Opening it
// installs the hotspot list, saves the drawn panel as a background and works out which rows are
// usable; after that, clicks and hovers arrive through the list's handlers, which find the active
// record by its index. The order counts live in the player table, and the points reserved and left
// are recomputed from them after each change. Buttons depend on those totals, so the totals are
// updated first and drawing follows.
uint8_t gSelectedMissionButton = 255;
uint16_t gMissionPointsReserved = 0;
uint16_t gMissionPointsLeft = 0;
// The side whose supremacy is shown when there is no valid current player.
uint8_t gSupremacySide = 0;

namespace {

// A row number indexes the three tables below and also the first four records of the hotspot list.
constexpr int kMenuRows = 4;
// The types of the menu's rows, top to bottom, and their names.
constexpr uint8_t kRowType[kMenuRows] = {AIR_DEFENSE_STRIKE, AIR_STRIKE, AIR_RECON, AIR_PATROL};
constexpr int16_t kRowName[kMenuRows] = {473, 474, 475, 477};
constexpr int16_t kRowArt[kMenuRows] = {266, 267, 268, 270};
// These indexes must match the order of gAirMissionMenuList. The minus, plus and experience groups
// hold four records each in row order, so subtracting a group's first index gives the row.
constexpr int16_t kLaunchRecord = 4;
constexpr int16_t kFirstMinus = 5;
constexpr int16_t kFirstPlus = 9;
constexpr int16_t kFirstExperience = 13;
constexpr int16_t kClearRecord = 17;
constexpr int16_t kDoneRecord = 18;
constexpr int32_t kPanelX = 264;
constexpr int32_t kPanelY = 48;
constexpr int32_t kBarLeft = 281;
constexpr int16_t kRowStep = 68;
// Lies above the last row, so the tests against kMenuRows treat it as nothing selected.
constexpr uint8_t kNoRow = 255;

void AirMissionMenuClick();
void AirMissionMenuHover();
void AirMissionMenuRightClick();

// Row 2 spans y 303 to 343: 167 + 68 * 2, and 40 more.
constexpr HotspotRecord RowButton(int i) {
    const int16_t y = static_cast<int16_t>(167 + kRowStep * i);
    return {HS_ENABLED | HS_SHOWN, 299, y, 363, static_cast<int16_t>(y + 40), kRowArt[i], -1, 0, nullptr, nullptr,
            AirMissionMenuClick, AirMissionMenuRightClick, AirMissionMenuHover};
}
// The plus button sits above the order count and the minus button below it; in row 1 they start at
// y 236 and 265.
constexpr HotspotRecord Stepper(int i, bool plus) {
    const int16_t y = static_cast<int16_t>((plus ? 168 : 197) + kRowStep * i);
    return {HS_ENABLED | HS_SHOWN, 274, y, 289, static_cast<int16_t>(y + 7), plus ? int16_t{110} : int16_t{109},
            plus ? int16_t{489} : int16_t{488}, 0, nullptr, nullptr, AirMissionMenuClick, AirMissionMenuRightClick,
            AirMissionMenuHover};
}
// Has no click handler and is not enabled. Its art starts at the lowest level, and
// UpdateAirMissionButtons changes it, so the list cannot be constant.
constexpr HotspotRecord ExperienceIcon(int i) {
    const int16_t y = static_cast<int16_t>(175 + kRowStep * i);
    return {HS_SHOWN, 368, y, 385, static_cast<int16_t>(y + 16), 186, -1, 0, nullptr, nullptr, nullptr,
            AirMissionMenuRightClick, AirMissionMenuHover};
}

}  // namespace

// The position of a record is its identity for the click and hover handlers, so a new or moved
// record means changing the index constants. The last one before the end mark covers the whole 800
// by 600 screen and lets a right click outside the buttons close the menu.
HotspotRecord gAirMissionMenuList[] = {
    RowButton(0),
    RowButton(1),
    RowButton(2),
    RowButton(3),
    {HS_ENABLED | HS_SHOWN, 520, 499, 545, 524, 271, 596, 0, nullptr, nullptr, AirMissionMenuClick,
     AirMissionMenuRightClick, AirMissionMenuHover},
    Stepper(0, false),
    Stepper(1, false),
    Stepper(2, false),
    Stepper(3, false),
    Stepper(0, true),
    Stepper(1, true),
    Stepper(2, true),
    Stepper(3, true),
    ExperienceIcon(0),
    ExperienceIcon(1),
    ExperienceIcon(2),
    ExperienceIcon(3),
    {HS_ENABLED | HS_SHOWN, 299, 499, 324, 524, 71, 490, 0, nullptr, nullptr, AirMissionMenuClick,
     AirMissionMenuRightClick, AirMissionMenuHover},
    {HS_ENABLED | HS_SHOWN, 338, 499, 363, 524, 88, 597, 0, nullptr, nullptr, AirMissionMenuClick,
     AirMissionMenuRightClick, AirMissionMenuHover},
    {HS_ENABLED | HS_NO_HOVER, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, AirMissionMenuRightClick,
     AirMissionMenuHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// Catches a record added or removed without a look at the index constants, though not two that
// were swapped.
static_assert(sizeof gAirMissionMenuList / sizeof gAirMissionMenuList[0] == 21, "20 records and the end");

namespace {

// Gives -1 for a player number out of range; test for it before indexing the player table.
int32_t MenuPlayer() {
    return gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers ? gCurrentPlayer : -1;
}

int32_t CurrentPoints(int32_t player) {
    return player < 0 ? 0 : gScenarioHeader.sides[player].currentAirPoints;
}

// Derives both totals afresh from the orders. With 10 points and 7 reserved, 3 are left; with 12
// reserved the result is 0, where a plain unsigned subtraction would wrap to a huge number.
void UpdateMissionPointsLeft() {
    const int32_t player = MenuPlayer();
    const int32_t reserved = GetReservedMissionPoints(player);
    const int32_t points = CurrentPoints(player);
    gMissionPointsReserved = static_cast<uint16_t>(std::min(reserved, 0xFFFF));
    if (reserved <= points) {
        gMissionPointsLeft = static_cast<uint16_t>(points - reserved);
        DebugPrint("points left for %d is %d \n", player, gMissionPointsLeft);
    } else {
        gMissionPointsLeft = 0;
    }
}

// Reads the totals UpdateMissionPointsLeft stores, so it has to run after that.
void UpdateMissionMenuButtons() {
    const int32_t player = MenuPlayer();
    SetListButtonActive(gAirMissionMenuList, kClearRecord, gMissionPointsReserved > 0);
    bool launch = false;
    if (gSelectedMissionButton < kMenuRows && player >= 0) {
        const uint8_t type = kRowType[gSelectedMissionButton];
        // An ordered mission already has its points reserved; without one, enough must be left for
        // a new mission.
        launch = gPlayerTable[player].missionsOrdered[type] > 0 || gMissionPointsLeft >= gAirMissionCost[type];
    }
    SetListButtonActive(gAirMissionMenuList, kLaunchRecord, launch);
}

// Clears the mark on the other rows, so at most one is selected; with kNoRow none is.
void MarkSelectedMissionButton() {
    for (int i = 0; i < kMenuRows; ++i) {
        HotspotRecord& row = gAirMissionMenuList[i];
        if (i == gSelectedMissionButton) {
            row.flags |= HS_SELECTED;
        } else {
            row.flags &= static_cast<uint16_t>(~HS_SELECTED);
        }
    }
}

// The numbers of the menu, each printed over the saved panel.
void PrintMenuNumber(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
    // The rectangle's right and bottom edges are exclusive, while the coordinates passed in are
    // inclusive.
    Rect rect{x1, y1, x2 + 1, y2 + 1};
    // Puts the saved panel back first, or the new digits would be drawn over the old ones. This
    // relies on the SaveScreen call in OpenAirMissionMenu.
    BltFast(gBackBuffer, rect.left, rect.top, gSavedScreen, &rect, BLT_WAIT);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintCentered(x1, y1, x2, y2, &gBackDesc, "%d", value);
    SetTextColorIndex(0);
    AddDirtyRect(x1, y1, x2, y2);
}

void DrawPointTexts() {
    PrintMenuNumber(510, 76, 560, 89, gMissionPointsLeft);
    PrintMenuNumber(510, 93, 560, 106, gMissionPointsReserved);
}

void DrawOrderCount(int i) {
    const int32_t player = MenuPlayer();
    const int32_t ordered = player >= 0 ? gPlayerTable[player].missionsOrdered[kRowType[i]] : 0;
    // The count stands between the row's two steppers: y 248 to 261 for row 1.
    const int32_t y = 180 + kRowStep * i;
    PrintMenuNumber(274, y, 292, y + 13, ordered);
}

void RedrawMenuButtons() {
    DrawListButton(gAirMissionMenuList, kLaunchRecord);
    DrawListButton(gAirMissionMenuList, kClearRecord);
    DrawListButton(gAirMissionMenuList, kDoneRecord);
}

// Changing an order also selects its row. Totals come before buttons, which depend on them, and
// drawing comes last. All four row buttons are redrawn because the selection may have moved; other
// rows' counts are redrawn only on request.
void AfterOrderChange(int row, bool allCounts) {
    gSelectedMissionButton = static_cast<uint8_t>(row);
    MarkSelectedMissionButton();
    UpdateMissionPointsLeft();
    UpdateMissionMenuButtons();
    DrawPointTexts();
    for (int i = 0; i < kMenuRows; ++i) {
        if (allCounts || i == row) DrawOrderCount(i);
        DrawListButton(gAirMissionMenuList, static_cast<int16_t>(i));
    }
    RedrawMenuButtons();
}

void SelectMissionType(int row) {
    // Kept so that the row losing the selection can be redrawn without its mark.
    const uint8_t old = gSelectedMissionButton;
    gSelectedMissionButton = static_cast<uint8_t>(row);
    MarkSelectedMissionButton();
    if (old < kMenuRows) DrawListButton(gAirMissionMenuList, old);
    DrawListButton(gAirMissionMenuList, static_cast<int16_t>(row));
    UpdateMissionMenuButtons();
    RedrawMenuButtons();
}

void ChangeOrderedMissions(int row, bool plus) {
    const int32_t player = MenuPlayer();
    if (player < 0) return;
    const uint8_t type = kRowType[row];
    // (The player record is packed: its fields are read and written by value.)
    const uint16_t ordered = gPlayerTable[player].missionsOrdered[type];
    if (plus) {
        // Adding needs a usable row and enough points. Removing has no such test, so orders for a
        // row that has become unusable can still be taken back.
        if (!(gAirMissionMenuList[row].flags & HS_ENABLED) || gMissionPointsLeft < gAirMissionCost[type]) return;
        gPlayerTable[player].missionsOrdered[type] = static_cast<uint16_t>(ordered + 1);
    } else {
        // The count is unsigned and would wrap below 0.
        if (ordered == 0) return;
        gPlayerTable[player].missionsOrdered[type] = static_cast<uint16_t>(ordered - 1);
    }
    AfterOrderChange(row, false);
}

void LaunchSelectedMission() {
    const int32_t player = MenuPlayer();
    if (gSelectedMissionButton >= kMenuRows || player < 0) return;
    const uint8_t type = kRowType[gSelectedMissionButton];
    // Launching a type with no order counts as ordering one mission of it.
    if (gPlayerTable[player].missionsOrdered[type] == 0) gPlayerTable[player].missionsOrdered[type] = 1;
    LaunchAirMission(player, type, nullptr, false);
}

void ClearOrderedMissions() {
    const int32_t player = MenuPlayer();
    if (player < 0) return;
    // Clears the whole array, including any types the menu has no row for.
    std::memset(gPlayerTable[player].missionsOrdered, 0, sizeof gPlayerTable[player].missionsOrdered);
    // AfterOrderChange stores the row as the selection, so row 0 stands in when none was selected.
    AfterOrderChange(gSelectedMissionButton < kMenuRows ? gSelectedMissionButton : 0, true);
}

// Sorts the record into its group by index range: record 10 lies in the plus group, and 10 - 9
// makes it row 1.
void AirMissionMenuClick() {
    const int16_t record = gActiveButton;
    // Stops at the Done record, so the full-screen record behind it does nothing here.
    if (record < 0 || record >= kDoneRecord + 1 || !(gAirMissionMenuList[record].flags & HS_ENABLED)) return;
    if (record < kMenuRows) {
        SelectMissionType(record);
    } else if (record == kLaunchRecord) {
        LaunchSelectedMission();
    } else if (record >= kFirstMinus && record < kFirstPlus) {
        ChangeOrderedMissions(record - kFirstMinus, false);
    } else if (record >= kFirstPlus && record < kFirstExperience) {
        ChangeOrderedMissions(record - kFirstPlus, true);
    } else if (record == kClearRecord) {
        ClearOrderedMissions();
    } else if (record == kDoneRecord) {
        CloseAirMissionMenu();
    }
}

void AirMissionMenuRightClick() {
    CloseAirMissionMenu();
}

bool HasHoverFrame(int16_t record) {
    return record == kLaunchRecord || record == kClearRecord || record == kDoneRecord;
}

void AirMissionMenuHover() {
    const int16_t active = gActiveButton;
    // Leaves at once while the pointer stays on the same record, so nothing is redrawn for each
    // small movement.
    if (active == gLastHoverButton || active < 0 || active > kDoneRecord + 1) return;
    const int16_t former = gLastHoverButton;
    // Redrawing the former button wipes its hover frame; steppers and experience icons get no
    // frame and need no wiping.
    if (former >= 0 && (former < kMenuRows || HasHoverFrame(former))) DrawListButton(gAirMissionMenuList, former);
    SetLastHoverButton(-1);
    if (active < kMenuRows) {
        const HotspotRecord& row = gAirMissionMenuList[active];
        if (gAirSelectShapes.count > 0) DrawShape(&gBackDesc, &gAirSelectShapes, 0, row.x1, row.y1);
        HideTooltip();
    } else if (active >= kFirstExperience && active < kClearRecord) {
        const int32_t player = MenuPlayer();
        const char* label = GetText(TEXT_GUI, 192);
        char text[64];
        std::snprintf(text, sizeof text, "%s %d", label ? label : "",
                      player >= 0 ? gPlayerTable[player].missionExperience[kRowType[active - kFirstExperience]] : 0);
        ClearTopBar();
        // Centres the tooltip on an 800 pixel wide screen: a text 100 wide starts at x 350.
        ShowTooltip(static_cast<int16_t>(400 - GetTextWidth(text) / 2), 5, 0, "%s", text);
    } else {
        if (HasHoverFrame(active)) DrawHoverFrame();
        ShowButtonHelp();
    }
    SetLastHoverButton(active);
}

}  // namespace

void DrawSupremacyBar(int32_t side, int32_t x0) {
    const int32_t percent = GetAirSupremacy(side);
    // The bar is 65 pixels wide. At 50 percent the filled part ends at x0 + 50; at 100 it would
    // reach x0 + 83 but is held at x0 + 82, which leaves one column for the empty part.
    const int32_t filled = std::min(x0 + 18 + 65 * percent / 100, x0 + 82);
    // Shapes 1 and 2 are both needed; without them the percentage is printed alone.
    if (gAirSetShapes.count > 2) {
        BlitDesc full = gBackDesc;
        SetDrawRect(&full, x0 + 18, 100, filled, 110);
        full.surface = gBackBuffer;
        DrawShape(&full, &gAirSetShapes, 2, 0, 0);
        BlitDesc empty = gBackDesc;
        SetDrawRect(&empty, filled, 100, x0 + 83, 110);
        empty.surface = gBackBuffer;
        // The offset moves the shape left by the filled width, so its art still lines up with the
        // bar's start: -32 at 50 percent.
        DrawShape(&empty, &gAirSetShapes, 1, x0 + 18 - filled, 0);
    }
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintCentered(x0 + 30, 111, x0 + 71, 124, &gBackDesc, "%d%%", percent);
    SetTextColorIndex(0);
}

// Enables the rows, sets their experience icons and chooses the starting selection. Returns
// whether a row is usable; for an invalid or inactive player it returns false and leaves the
// former selection in place.
bool UpdateAirMissionButtons(int32_t player) {
    if (player < 0 || player >= kPlayers || !gPlayerTable[player].active) return false;
    bool any = false;
    uint8_t firstUsable = kNoRow, firstOrdered = kNoRow;
    for (int i = 0; i < kMenuRows; ++i) {
        const uint8_t type = kRowType[i];
        const bool usable = CanUseAirMission(nullptr, type, player);
        SetListButtonActive(gAirMissionMenuList, static_cast<int16_t>(i), usable);
        if (usable) {
            any = true;
            if (firstUsable == kNoRow) firstUsable = static_cast<uint8_t>(i);
            if (firstOrdered == kNoRow && gPlayerTable[player].missionsOrdered[type] > 0)
                firstOrdered = static_cast<uint8_t>(i);
        }
        // A level per 100 points, up to 6: 250 points give level 2 and art 188, 900 points level 6
        // and art 192.
        const int32_t level = std::min(6, gPlayerTable[player].missionExperience[type] / 100);
        gAirMissionMenuList[kFirstExperience + i].art = static_cast<int16_t>(186 + level);
    }
    // A usable row with orders comes before the first usable row; with neither, this becomes
    // kNoRow.
    gSelectedMissionButton = firstOrdered != kNoRow ? firstOrdered : firstUsable;
    return any;
}

void OpenAirMissionMenu() {
    SetHotspotList(gAirMissionMenuList);
    // Both indexes referred to the list shown before and would point at unrelated records in this
    // one.
    gActiveButton = -1;
    SetLastHoverButton(-1);
    DrawPanelOverScreen(false, nullptr, 0, 0, 0);
    if (!DrawShapeBlended(&gBackDesc, &gAirSetShapes, 0, kPanelX, kPanelY, 60))
        DebugPrint("ERROR : Drawing the air mission menu shape failed #1 \n");
    // Saved after the panel is drawn and before texts and numbers, because later redraws use this
    // picture as their empty background.
    SaveScreen();
    // The order matters: this picks the selection, the next call marks it, the points are
    // computed, and the launch and clear buttons are set from both.
    UpdateAirMissionButtons(MenuPlayer());
    MarkSelectedMissionButton();
    UpdateMissionPointsLeft();
    UpdateMissionMenuButtons();
    RequestRedraw(false);
}

void DrawAirMissionMenu() {
    // Skips the work until a redraw is due; the flag is cleared at the end of a full draw.
    if (!gFrameDirty) return;
    ClearTopAndBottomBars();
    RestoreScreen();
    if (gAirSetShapes.count > 4) DrawShape(&gBackDesc, &gAirSetShapes, 4, 299, 73);
    const int32_t player = MenuPlayer();
    DrawSupremacyBar(player >= 0 ? gPlayerTable[player].side : gSupremacySide, kBarLeft);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    const char* cost = GetText(TEXT_GUI, 480);
    for (int i = 0; i < kMenuRows; ++i) {
        const char* name = GetText(TEXT_GUI, kRowName[i]);
        PrintXY(398, 175 + kRowStep * i, &gBackDesc, "%s", name ? name : "");
        PrintXY(398, 189 + kRowStep * i, &gBackDesc, "%s   %d", cost ? cost : "", gAirMissionCost[kRowType[i]]);
    }
    const char* left = GetText(TEXT_GUI, 485);
    const char* reserved = GetText(TEXT_GUI, 486);
    PrintRight(312, 76, 506, 89, &gBackDesc, "%s", left ? left : "");
    PrintRight(312, 93, 506, 106, &gBackDesc, "%s", reserved ? reserved : "");
    // Weather above 1 adds a notice in its own colour, so the colour is reset afterwards.
    if (gWeather > 1) {
        SetTextColorIndex(TEXT_COLOR_BONUS);
        const char* weather = GetText(TEXT_GUI, 583);
        PrintCentered(299, 470, 570, 484, &gBackDesc, "%s", weather ? weather : "");
    }
    SetTextColorIndex(0);
    // Draws the buttons with the states already set in the list; the numbers follow from the
    // current totals and order counts.
    DrawHotspotList(gAirMissionMenuList);
    DrawPointTexts();
    for (int i = 0; i < kMenuRows; ++i) DrawOrderCount(i);
    gFrameDirty = 0;
}

// Leaves the order counts in the player table, so reserved missions are still there when the menu
// is opened again in the same state.
void CloseAirMissionMenu() {
    HideTooltip();
    SetGameMode(MODE_BATTLE_MAP, false);
    RequestRedraw(false);
}
