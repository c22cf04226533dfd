// The air supremacy screen (game mode 37), reached from the force overview: player 0 buys its
// side's share of the sky in steps of 5 % with prestige on a vertical slider, or sells it back,
// never below the share the scenario gave the side.
#include <algorithm>

#include "Airpower.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Hotspot.h"
#include "Mainmenu.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "UnitValue.h"

// Lets player 0 trade prestige for its side's air supremacy. OpenAirSupremacyScreen fixes the
// side, then derives the slider's two ends from the scenario share and from the highest share the
// prestige can pay for. Clicks and drags reach SetSupremacyFromSlider, which moves the thumb,
// turns its position into a 5 % step, writes gAirSupremacy and settles the price at once, so
// closing the screen has nothing left to commit. DrawAirSupremacyScreen repaints the whole screen
// when gFrameDirty is set. The thumb's position is kept in its record in gAirSupremacyList.
uint8_t gMissionTypeAllowed[kAirMissionTypes] = {};
// Both slider ends are mouse rows, 13 pixels below the thumb top they stand for, and each opening
// of the screen sets them anew.
int16_t gSupremacySliderBottom = 431;
int16_t gSupremacySliderTop = 153;

namespace {

constexpr int kSupremacyRows = 6;
// kRowType and kRowName run in parallel, one entry per row, while kTypeIcon is indexed by mission
// type.
constexpr uint8_t kRowType[kSupremacyRows] = {AIR_DEFENSE_STRIKE, AIR_STRIKE, AIR_RECON, AIR_PATROL, AIR_LANDING, AIR_DROP};
constexpr int16_t kRowName[kSupremacyRows] = {473, 474, 475, 477, 478, 479};
constexpr int32_t kTypeIcon[kAirMissionTypes] = {7, 7, 10, 11, 5, 6, 9, 8};
constexpr int32_t kBarLeft = 218;
constexpr int32_t kThumbHeight = 25;
// These are positions in gAirSupremacyList, so reordering that list means changing them too.
constexpr int16_t kThumbRecord = 0;
constexpr int16_t kDoneRecord = 2;

void EraseSupremacyThumb(int16_t index);
void DragSupremacySlider();
void SupremacyScreenHover();

// The price is for one step of 5 %, not for one percent; a side other than 0 or 1 pays nothing.
int32_t SidePrice() {
    return gSupremacySide < 2 ? gScenarioHeader.airCost[gSupremacySide] : 0;
}
int32_t BaseSupremacy() {
    // The scenario stores the share of side 1. With airLevel 40, side 1 starts from 40 and side 0
    // from 60.
    return gSupremacySide == 1 ? gScenarioHeader.airLevel : 100 - std::min<int32_t>(gScenarioHeader.airLevel, 100);
}

}  // namespace

HotspotRecord gAirSupremacyList[] = {
    {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE | HS_CAPTURE, 491, 153, 516, 178, 105, -1, 0, EraseSupremacyThumb,
     nullptr, nullptr, nullptr, DragSupremacySlider},
    {HS_ENABLED | HS_NO_HOVER, 491, 153, 516, 431, -1, -1, 0, nullptr, nullptr, SetSupremacyFromSlider,
     SetSupremacyFromSlider, DragSupremacySlider},
    {HS_ENABLED | HS_SHOWN, 491, 491, 516, 516, 88, 440, 0, nullptr, nullptr, CloseAirSupremacyScreen,
     CloseAirSupremacyScreen, SupremacyScreenHover},
    {HS_ENABLED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, CloseAirSupremacyScreen,
     SupremacyScreenHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

void EraseSupremacyThumb(int16_t index) {
    const HotspotRecord& thumb = gAirSupremacyList[index];
    if (gAirSetShapes.count <= 3) return;
    BlitDesc clip = gBackDesc;
    SetDrawRect(&clip, thumb.x1 - 2, thumb.y1 - 1, thumb.x2 + 2, thumb.y2 + 1);
    clip.surface = gBackBuffer;
    // The shape is placed relative to the clip's corner, so the strip of track under the thumb
    // lands exactly where the full track was drawn at 493, 153.
    DrawShape(&clip, &gAirSetShapes, 3, 493 - clip.left, 153 - clip.top);
}

void DrawSupremacyValues() {
    SetTextColorIndex(TEXT_COLOR_GREEN);
    // This is the prestige now held in bought steps: a share of 65 over a base of 50 at price 30
    // gives 15 * 30 / 5 = 90.
    const int32_t tied = (GetAirSupremacy(gSupremacySide) - BaseSupremacy()) * SidePrice() / 5;
    PrintRight(420, 140, 471, 153, &gBackDesc, "%d", gPrestige[0]);
    PrintRight(420, 154, 471, 167, &gBackDesc, "%d", tied);
    for (int player = 0; player < 2; ++player) {
        const int32_t base = gPlayerTable[player].active ? gScenarioHeader.sides[player].airPoints : 0;
        PrintRight(420, 470 + 14 * player, 471, 483 + 14 * player, &gBackDesc, "%d", base);
    }
    SetTextColorIndex(0);
}

void DrawTypeIcons() {
    for (int i = 0; i < kSupremacyRows; ++i) {
        const uint8_t type = kRowType[i];
        // The second set of icons lies 7 frames after the first, so icon 5 becomes frame 12 for an
        // allowed type.
        const int32_t frame = kTypeIcon[type] + (gMissionTypeAllowed[type] ? 7 : 0);
        if (static_cast<uint32_t>(frame) < gAirSetShapes.count) DrawShape(&gBackDesc, &gAirSetShapes, frame, 226, 172 + 42 * i);
    }
}

// The flag of the first nation of the first active player of the side.
int32_t GetSideFlagNation(int32_t side) {
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!gPlayerTable[player].active || gPlayerTable[player].side != side) continue;
        const uint8_t nation = gScenarioHeader.sides[player].nations[0];
        // Nations count from 1, and 0 as a result means no flag. A player without a usable first
        // nation is passed over for the next one of the side.
        if (nation > 0 && nation < 32) return nation;
    }
    return 0;
}

void DrawSideFlag(int32_t side, int32_t y) {
    const int32_t nation = GetSideFlagNation(side);
    if (nation == 0 || static_cast<uint32_t>(nation - 1) >= gFlagShapes.count) return;
    const ShapeFrame& flag = gFlagShapes.frames[nation - 1];
    DrawShape(&gBackDesc, &gFlagShapes, nation - 1, 503 - static_cast<int32_t>(flag.width) / 2, y);
}

void PlaceThumb(int32_t top) {
    HotspotRecord& thumb = gAirSupremacyList[kThumbRecord];
    thumb.y1 = static_cast<int16_t>(top);
    thumb.y2 = static_cast<int16_t>(top + kThumbHeight);
}

void DragSupremacySlider() {
    if (gLeftButtonDown) SetSupremacyFromSlider();
}

void SupremacyScreenHover() {
    const int16_t active = gActiveButton;
    if (active == gLastHoverButton) return;
    // Done is redrawn when the pointer leaves it, which wipes the hover frame; the last button is
    // stored at the end because this test still needs the old one.
    if (gLastHoverButton == kDoneRecord) DrawListButton(gAirSupremacyList, kDoneRecord);
    if (active == kDoneRecord) DrawHoverFrame();
    ShowButtonHelp();
    SetLastHoverButton(active);
}

}  // namespace

int32_t SupremacyToSliderY(int32_t percent) {
    const int32_t s = percent / 5;
    if (s >= 21) return 406;
    // Each step is 12 pixels high and 100 % is at the top: 100 gives row 153, 50 gives 273 and 0
    // gives 393.
    return (20 - std::max(s, 0)) * 12 + 153;
}

int32_t SliderYToSupremacyStep(int32_t y) {
    for (int32_t s = 0; s <= 20; ++s) {
        // Neighbouring bands share their border row, and the lower step wins because it is tried
        // first. Row 285 therefore gives step 9, the same step that SupremacyToSliderY places
        // there.
        const int32_t low = std::max((20 - s) * 12 + 153, 153);
        const int32_t high = std::min(low + 12, 431);
        if (y >= low && y <= high) return s;
    }
    return 0;
}

int32_t GetMaxAffordableSupremacy() {
    const int32_t current = GetAirSupremacy(gSupremacySide) / 5;
    const int32_t price = SidePrice();
    for (int32_t s = 20; s > current; --s) {
        // With step 10, price 30 and 100 prestige, step 13 costs 90 and is the highest that fits,
        // so the result is 65.
        if ((s - current) * price <= gPrestige[0]) return s * 5;
    }
    return current * 5;
}

void SetSupremacyFromSlider() {
    gActiveButton = kThumbRecord;
    HotspotRecord& thumb = gAirSupremacyList[kThumbRecord];
    // The old place must be erased and marked dirty before PlaceThumb overwrites the coordinates
    // that both calls read.
    EraseSupremacyThumb(kThumbRecord);
    AddDirtyRect(thumb.x1 - 2, thumb.y1 - 1, thumb.x2 + 2, thumb.y2 + 1);
    // std::clamp needs its lower bound not to exceed the upper one; the inner max keeps that true
    // even if the affordable share lies below the scenario share.
    const int32_t y = std::clamp<int32_t>(gMouseY, gSupremacySliderTop, std::max(gSupremacySliderTop, gSupremacySliderBottom));
    PlaceThumb(y - 13);
    const int32_t before = GetAirSupremacy(gSupremacySide) / 5;
    const int32_t percent = SliderYToSupremacyStep(thumb.y1) * 5;
    // gAirSupremacy holds the share of side 1, so side 0 at 65 % is stored as 35.
    gAirSupremacy = static_cast<uint8_t>(gSupremacySide == 1 ? percent : 100 - percent);
    const int32_t after = GetAirSupremacy(gSupremacySide) / 5;
    // Prestige moves only when the step changes; dragging inside one band of 12 pixels is free.
    if (before != after) {
        const int32_t price = SidePrice();
        if (after < before) {
            ChangePrestige((before - after) * price, 0, false);
        } else {
            ChangePrestige((after - before) * price, 0, true);
        }
        RequestRedraw(false);
    }
    DrawListButton(gAirSupremacyList, kThumbRecord);
}

void OpenAirSupremacyScreen() {
    SetHotspotList(gAirSupremacyList);
    gActiveButton = -1;
    SetLastHoverButton(-1);
    DrawPanelOverScreen(false, nullptr, 0, 0, 0);
    if (!DrawShapeBlended(&gBackDesc, &gAirSetShapes, 0, 201, 48, 60))
        DebugPrint("ERROR : Drawing the air supremacy menu shape failed #1 \n");
    // The panel is saved without values or thumb, so that every repaint can start from it through
    // RestoreScreen.
    SaveScreen();
    // The side has to be set before the slider ends are computed, since the price, the base and
    // the current share all depend on it.
    gSupremacySide = static_cast<uint8_t>(gPlayerTable[0].side < 2 ? gPlayerTable[0].side : 0);
    for (int type = 0; type < kAirMissionTypes; ++type) gMissionTypeAllowed[type] = 1;
    gSupremacySliderBottom = static_cast<int16_t>(SupremacyToSliderY(BaseSupremacy()) + 13);
    PlaceThumb(SupremacyToSliderY(GetAirSupremacy(gSupremacySide)));
    // This limit holds for the whole visit as far as the slider is concerned: a step sold returns
    // the same price that a step bought costs.
    gSupremacySliderTop = static_cast<int16_t>(SupremacyToSliderY(GetMaxAffordableSupremacy()) + 13);
    RequestRedraw(false);
}

void DrawAirSupremacyScreen() {
    if (!gFrameDirty) return;
    ClearTopAndBottomBars();
    RestoreScreen();
    if (gAirSetShapes.count > 4) {
        DrawShape(&gBackDesc, &gAirSetShapes, 4, 236, 69);
        DrawShape(&gBackDesc, &gAirSetShapes, 3, 493, 153);
    }
    DrawSideFlag(gSupremacySide, 115);
    DrawSideFlag(1 - gSupremacySide, 453);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    const char* cost = GetText(TEXT_GUI, 480);
    for (int i = 0; i < kSupremacyRows; ++i) {
        const char* name = GetText(TEXT_GUI, kRowName[i]);
        PrintXY(296, 175 + 42 * i, &gBackDesc, "%s", name ? name : "");
        PrintXY(296, 189 + 42 * i, &gBackDesc, "%s%d", cost ? cost : "", gAirMissionCost[kRowType[i]]);
    }
    const char* title = GetText(TEXT_GUI, 113);
    PrintRight(305, 73, 471, 85, &gBackDesc, "%s", title ? title : "");
    PrintRight(305, 90, 471, 102, &gBackDesc, "%s %d", cost ? cost : "", SidePrice());
    SetTextColorIndex(0);
    DrawTypeIcons();
    DrawSupremacyBar(gSupremacySide, kBarLeft);
    DrawSupremacyValues();
    // The hotspots come last so that the thumb is painted over the track.
    DrawHotspotList(gAirSupremacyList);
    gFrameDirty = 0;
}

void CloseAirSupremacyScreen() {
    HideTooltip();
    gRedrawNeeded = 1;
    SetGameMode(MODE_FORCES, false);
    RequestRedraw(false);
}
