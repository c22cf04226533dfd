// The inspect unit screen: a translucent panel over the map with one unit's record, its campaign
// awards and what it has destroyed.
#include "InspectUnit.h"

#include <cstring>

#include "Campaign.h"
#include "CombatSlot.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Leader.h"
#include "Mainmenu.h"
#include "Pending.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "Unit.h"
#include "UnitInfo.h"

// Shows one unit's record on a panel over the map and handles the mouse there. The caller puts the
// unit into gInspectUnitPtr and switches to the inspect mode; EnterInspectUnitScreen then installs
// gInspectList and fits its records to that unit. DrawInspectUnitScreen paints the panel when the
// frame is dirty, taking the counter positions from the same records that catch the mouse.
// InspectScreenHover compares gActiveButton with gLastHoverButton to move the highlight and the
// tooltip. The screen is left for the previous mode or for the unit's full information.
UnitRecord* gInspectUnitPtr = nullptr;

namespace {

constexpr int32_t kPanelX = 231;
constexpr int32_t kPanelY = 46;
constexpr int32_t kFlagCentreX = 291;
constexpr int32_t kFlagTop = 95;
// Four columns and two rows; counter k stands at column k % 4 and row k / 4.
constexpr int16_t kCounterX[4] = {268, 336, 404, 472};
constexpr int16_t kCounterY[2] = {393, 433};

// Declared ahead because gInspectList names them before their definitions.
void DrawUnitButtonPanel(int16_t index);
void DrawUnitButtonRecord(int16_t index);

// A record that is enabled but not shown: it catches the mouse for its tooltip without being drawn
// as a button. Its null onClick lets a left release pass to a record behind it, while a right
// click leaves the screen.
constexpr HotspotRecord Hover(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t text) {
    return {HS_ENABLED, x1, y1, x2, y2, -1, text, 0, nullptr, nullptr, nullptr, LeaveInspectUnitScreen,
            InspectScreenHover};
}
constexpr HotspotRecord Counter(int k) {
    const int16_t x = kCounterX[k % 4], y = kCounterY[k / 4];
    // The lower row's second counter reaches on to the third, as the panel's art has it.
    const int16_t right = k == 6 ? 441 : static_cast<int16_t>(x + 36);
    return Hover(x, y, right, static_cast<int16_t>(y + 24), static_cast<int16_t>(492 + k));
}

}  // namespace

// The order must match InspectRecord and also decides who gets the mouse. The grade, leader and
// attachment records lie inside the unit button's rectangle and come before it, so they win the
// hover, yet a left release on them falls through to the button and opens the information screen.
// The whole-screen record comes last and takes whatever the others leave. The -1 texts and the
// flag's rectangle are filled in by SetupUnitRecords.
HotspotRecord gInspectList[kInspectRecords + 1] = {
    Hover(kFlagCentreX, kFlagTop, kFlagCentreX, kFlagTop, -1),
    Hover(337, 101, 355, 118, 192),
    Hover(337, 126, 355, 143, 193),
    Hover(428, 101, 446, 118, -1),
    Hover(428, 126, 446, 143, -1),
    {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE | HS_DRAW_AFTER, 333, 95, 450, 150, -1, 63, 0, DrawUnitButtonPanel,
     DrawUnitButtonRecord, OpenInfoFromInspect, LeaveInspectUnitScreen, InspectScreenHover},
    Counter(0),
    Counter(1),
    Counter(2),
    Counter(3),
    Counter(4),
    Counter(5),
    Counter(6),
    Counter(7),
    {HS_ENABLED | HS_SHOWN, 439, 496, 464, 521, 80, 63, 0, nullptr, nullptr, OpenInfoFromInspect,
     LeaveInspectUnitScreen, InspectScreenHover},
    {HS_ENABLED | HS_SHOWN, 481, 496, 506, 521, 98, 110, 0, nullptr, nullptr, LeaveInspectUnitScreen,
     LeaveInspectUnitScreen, InspectScreenHover},
    {HS_ENABLED, 0, 0, 799, 599, -1, 457, 0, nullptr, nullptr, nullptr, LeaveInspectUnitScreen, InspectScreenHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {


// Nations count from 1 and flag frames from 0, so nation 3 uses frame 2. Nation 0 or a frame
// beyond the loaded set gives null, which callers take as no flag.
const ShapeFrame* FlagFrame(const UnitRecord* unit) {
    if (!unit || unit->nation == 0) return nullptr;
    const uint32_t frame = unit->nation - 1u;
    return frame < gFlagShapes.count ? &gFlagShapes.frames[frame] : nullptr;
}

// Fits the flag's rectangle to its shape with the same centring as the drawing code. A shape 41
// wide and 30 high covers x 271 to 311 and y 95 to 124. The unit must not be null.
void SetupUnitRecords(const UnitRecord* unit) {
    HotspotRecord& flag = gInspectList[INSPECT_FLAG];
    if (const ShapeFrame* shape = FlagFrame(unit)) {
        const int32_t width = static_cast<int32_t>(shape->width);
        flag.x1 = static_cast<int16_t>(kFlagCentreX - width / 2);
        flag.x2 = static_cast<int16_t>(flag.x1 + width - 1);
        flag.y1 = kFlagTop;
        flag.y2 = static_cast<int16_t>(kFlagTop + static_cast<int32_t>(shape->height) - 1);
    } else {
        // Without a flag the area shrinks to a single point.
        flag.x1 = flag.x2 = kFlagCentreX;
        flag.y1 = flag.y2 = kFlagTop;
    }
    flag.text = unit->nation ? static_cast<int16_t>(unit->nation - 1) : -1;
    const LeaderRecord* leader = UnitLeader(unit);
    gInspectList[INSPECT_LEADER].text = leader ? static_cast<int16_t>(269 + leader->power) : -1;
    gInspectList[INSPECT_ATTACHMENT_1].text = unit->attachment1 ? static_cast<int16_t>(94 + unit->attachment1) : -1;
    gInspectList[INSPECT_ATTACHMENT_2].text = unit->attachment2 ? static_cast<int16_t>(94 + unit->attachment2) : -1;
}

void DrawUnitButtonPanel(int16_t index) {
    const HotspotRecord& record = gInspectList[index];
    // The right and bottom of a Rect are exclusive, hence the + 1, while the record and
    // AddDirtyRect are given inclusive edges.
    Rect rect{record.x1, record.y1, record.x2 + 1, record.y2 + 1};
    BltFast(gBackBuffer, rect.left, rect.top, gSavedScreen, &rect, BLT_WAIT);
    AddDirtyRect(record.x1, record.y1, record.x2, record.y2);
}

void DrawUnitButtonRecord(int16_t index) {
    if (gInspectUnitPtr) DrawUnitButton(gInspectUnitPtr, &gInspectList[index]);
}

void DrawAwards(const UnitRecord* unit) {
    const char* texts[kInspectAwardSlots];
    const int32_t count = CollectUnitAwards(unit, texts);
    // Six awards at 16 pixels each end with the line at y 332, above the counters' heading at 378.
    // The award heading is drawn only if there is an award.
    int32_t y = 252;
    for (int32_t i = 0; i < count; ++i, y += 16) {
        if (gInspectShapes.count > 0) DrawShape(&gBackDesc, &gInspectShapes, 0, 299, y);
        PrintXY(316, y, &gBackDesc, "%s", texts[i]);
    }
    if (count > 0) {
        const char* heading = GetText(TEXT_GUI, 433);
        PrintXY(336, 232, &gBackDesc, "%s", heading ? heading : "");
    }
}

void DrawKillCounters(const UnitRecord* unit) {
    for (int k = 0; k < kInspectCounters; ++k) {
        const HotspotRecord& record = gInspectList[INSPECT_FIRST_COUNTER + k];
        const int32_t x = record.x1, y = record.y1;
        // Frame 0 is the award mark. Counter k uses frame k + 1 once it has kills and k + 9 at
        // zero, so k = 2 shows frame 3 or 11.
        const uint32_t frame = unit->killsByCategory[k] ? k + 1u : k + 9u;
        if (frame < gInspectShapes.count) {
            const ShapeFrame& shape = gInspectShapes.frames[frame];
            DrawShape(&gBackDesc, &gInspectShapes, static_cast<int32_t>(frame), x + shape.xOffset, y + shape.yOffset);
        }
        PrintCentered(x, y + 27, x + 36, y + 39, &gBackDesc, "%d", unit->killsByCategory[k]);
    }
}


// The grade, leader and attachment areas count as the unit button, so all five share one
// highlight.
bool IsUnitButtonPart(int16_t index) {
    return index >= INSPECT_GRADE && index <= INSPECT_UNIT_BUTTON;
}

}  // namespace

// Only units of player 0 in a running campaign that are not UNIT_FIXED have awards. The texts are
// pointers into gCampaignState, not copies, so they must not be used after that state changes.
int32_t CollectUnitAwards(const UnitRecord* unit, const char* texts[kInspectAwardSlots]) {
    if (!unit || !gCampaignActive || unit->player != 0 || (unit->flags & UNIT_FIXED)) return 0;
    if (unit->index < 0 || unit->index >= kCampaignUnitSlots) return 0;
    int32_t count = 0;
    for (int slot = 0; slot < kInspectAwardSlots && slot < kCampaignUnitLevels; ++slot) {
        const uint8_t award = gCampaignState.levelBlocks[unit->index][slot];
        // Entries count from 1 and 0 is an empty slot. Skipped slots leave no gap: 3, 0, 5 gives
        // titles[2] and titles[4] and a count of 2.
        if (award == 0 || award > kCampaignBlocks) continue;
        const char* title = gCampaignState.titles[award - 1];
        texts[count++] = title;
    }
    return count;
}

void EnterInspectUnitScreen() {
    SetHotspotList(gInspectList);
    gActiveButton = -1;
    // With no former button, the first hover counts as a change and gets its highlight and
    // tooltip.
    SetLastHoverButton(-1);
    gRedrawNeeded = 1;
    DrawPanelOverScreen(false, &gAirSetShapes, kPanelX, kPanelY, 60);
    // The list is static, so a highlight left from the last visit would still be set.
    gInspectList[INSPECT_UNIT_BUTTON].flags &= static_cast<uint16_t>(~(HS_SELECTED | HS_PRESSED));
    const UnitRecord* unit = gInspectUnitPtr;
    // SetGameMode has already stored the mode being left. On the way back from a wait or a text
    // entry the records keep the values of the first entry.
    if (unit && gLastGameMode != MODE_WAIT && gLastGameMode != MODE_TEXT_ENTRY) SetupUnitRecords(unit);
    RequestRedraw(false);
}

void DrawInspectUnitScreen() {
    const UnitRecord* unit = gInspectUnitPtr;
    if (!unit) {
        DebugPrint("ERROR : gInspectUnitPtr is null \n");
        return;
    }
    if (!gFrameDirty) return;
    ClearTopAndBottomBars();
    RestoreScreen();
    if (const ShapeFrame* flag = FlagFrame(unit)) {
        DrawShape(&gBackDesc, &gFlagShapes, unit->nation - 1, kFlagCentreX - static_cast<int32_t>(flag->width) / 2,
                  kFlagTop);
    }
    SetTextColorIndex(TEXT_COLOR_GREEN);
    // Lines stand 13 pixels apart. The value line is at y 197, or at 184 when a new equipment
    // notice leaves out the unit's name.
    int32_t y = 158;
    const char* className = GetEquipmentClassName(GetUnitEquip(unit));
    const char* equipName = GetUnitEquipmentName(unit);
    const char* unitName = GetUnitName(unit);
    PrintXY(336, y, &gBackDesc, "%s", className ? className : "");
    y += 13;
    PrintXY(336, y, &gBackDesc, "%s", equipName ? equipName : "");
    y += 13;
    if (!gNewEquipmentNotice) {
        PrintXY(336, y, &gBackDesc, "%s", unitName ? unitName : "");
        y += 13;
    }
    const char* value = GetText(TEXT_GUI, 480);
    // The value shown grows with strength: 24 points at strength 10 print as 240.
    PrintXY(336, y, &gBackDesc, "%s %d", value ? value : "", GetUnitPointValue(unit) * unit->strength);
    DrawAwards(unit);
    const char* heading = GetText(TEXT_GUI, 500);
    PrintCentered(280, 378, 497, 390, &gBackDesc, "%s", heading ? heading : "");
    DrawKillCounters(unit);
    SetTextColorIndex(0);
    DrawHotspotList(gInspectList);
    gFrameDirty = 0;
}

void LeaveInspectUnitScreen() {
    HideTooltip();
    RestorePreviousGameMode();
    RequestRedraw(false);
}

void OpenInfoFromInspect() {
    UnitRecord* unit = gInspectUnitPtr;
    if (!unit) return;
    // The information screen is to go back where this one came from, so that mode becomes the
    // current one before the switch.
    if (!gNewEquipmentNotice && gLastGameMode != MODE_UNIT_INFO) gGameMode = gLastGameMode;
    gInfoUnitPtr = unit;
    SetGameMode(MODE_UNIT_INFO, true);
}

void InspectScreenHover() {
    const int16_t active = gActiveButton;
    if (active == gLastHoverButton) return;
    const int16_t former = gLastHoverButton;
    SetLastHoverButton(active);
    HotspotRecord& button = gInspectList[INSPECT_UNIT_BUTTON];
    // Moving from one part of the button to another keeps the highlight; only leaving all the
    // parts clears it.
    if (IsUnitButtonPart(former) && !IsUnitButtonPart(active)) {
        button.flags &= static_cast<uint16_t>(~HS_SELECTED);
        DrawListButton(gInspectList, INSPECT_UNIT_BUTTON);
    }
    // Drawing the button again removes the hover frame around it.
    if (former == INSPECT_INFO || former == INSPECT_BACK) DrawListButton(gInspectList, former);
    if (IsUnitButtonPart(active)) {
        button.flags |= HS_SELECTED;
        DrawListButton(gInspectList, INSPECT_UNIT_BUTTON);
    } else if (active == INSPECT_INFO || active == INSPECT_BACK) {
        DrawHoverFrame();
    }
    const UnitRecord* unit = gInspectUnitPtr;
    if (active < 0 || active >= kInspectRecords || !unit) {
        HideTooltip();
        return;
    }
    const HotspotRecord& record = gInspectList[active];
    if (record.text < 0 || (record.flags & HS_NO_HOVER)) {
        HideTooltip();
        return;
    }
    ShowUnitPanelTooltip(kPanelX, record, unit, active == INSPECT_GRADE, active == INSPECT_LEADER);
}
