// The purchase and upgrade screen.
#include "PurchaseScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gui.h"
#include "Leader.h"
#include "Mainmenu.h"
#include "Pending.h"
#include "Phase.h"
#include "Placement.h"
#include "Purchase.h"
#include "Scenario.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "Undo.h"
#include "UnitValue.h"

// Runs buying and upgrading on one hotspot list, gBuyList, whose records carry the callbacks for
// clicks, hovering and drawing. EnterBuyScreen prepares the state for the game mode; BuyClick then
// turns gActiveButton into an action that changes the gBuy variables and requests a redraw, which
// DrawBuyScreen carries out. gPlaceTable feeds the unit rows in both modes, with waiting units
// when buying and upgradable ones when upgrading. The panel shows gEditUnit, a working copy whose
// changes reach a real unit through Buy or Upgrade. Attachments must be refreshed before the
// buttons, because the price reads gBuyAttachCost.
uint32_t gBuyNation = 0;
// Position of gBuyNation in the side's nation list while buying. Upgrading takes the nation from
// the unit and leaves this alone.
uint8_t gBuyNationSlot = 0;
uint32_t gBuyClass = 0;
// Index into gBuyClassButtons, not a class code; 5 is the CLASS_TANK button.
uint8_t gBuyClassSlot = 5;
// Indexed by class code. TakeClassCounts fills it from 1 up, so entry 0 stays 0.
uint16_t gBuyClassCounts[CLASS_COUNT];
// Position in gEquipPickList of the first equipment row shown; gBuyUnitScroll does the same for
// gPlaceTable.
int16_t gBuyListScroll = 0;
int16_t gBuyUnitScroll = 0;
// The equipment number chosen in the list, or 0 for none. When upgrading, 0 means that the unit
// keeps its present equipment.
uint16_t gBuyEquip = 0;
// The unit's index among the player's units, or -1. It is not a position in gPlaceTable;
// PlacePositionOf converts it.
int16_t gBuyUnit = -1;
// The experience grade being bought, 0 to 2, or -1 while upgrading; code that needs a real grade
// raises -1 to 0.
int16_t gBuyGrade = 0;
// Price of the attachments now on the panel, kept by RefreshAttachments and added by GetBuyPrice.
int16_t gBuyAttachCost = 0;
// Set while the panel shows an existing unit, as gBuyPanelNew is for equipment picked from the
// list. At most one of the two is set, and with neither the panel is empty.
uint8_t gBuyPanelUnit = 0;
uint8_t gBuyPanelNew = 0;
UnitRecord gEditUnit;
// The mode that LeaveBuyScreen goes back to; 0 is treated as the battle map.
uint8_t gBuyReturnMode = MODE_BATTLE_MAP;

const uint32_t gBuyClassButtons[kBuyClassButtons] = {CLASS_AIR_DEFENSE, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_INFANTRY,
                                                     CLASS_RECON,       CLASS_TANK,     CLASS_HELICOPTER};
// Slots of gBuyClassButtons in the order tried when the current class has nothing to offer: 5 is
// CLASS_TANK, 3 CLASS_INFANTRY, 2 CLASS_ARTILLERY.
const uint8_t gBuyClassOrder[kBuyClassButtons] = {5, 3, 2, 1, 4, 6, 0};
// Runs parallel to gAbilityArt and gAbilityHelp, so the three change together. The order is also a
// priority, since the panel has room for four icons.
const uint32_t gAbilityBits[kAbilityIcons] = {1u << 2,  1u << 3,  1u << 9,  1u << 12, 1u << 13, 1u << 14,
                                              1u << 15, 1u << 16, 1u << 30, 1u << 11, 1u << 19};
const int16_t gAbilityArt[kAbilityIcons] = {121, 124, 127, 128, 126, 123, 122, 125, 131, 132, 133};
const int16_t gAbilityHelp[kAbilityIcons] = {626, 627, 628, 629, 630, 631, 632, 633, 634, 635, 636};
const uint8_t gMoveModeArt[12] = {228, 228, 228, 231, 228, 230, 229, 229, 228, 229, 231, 231};

namespace {

// Text boxes of the screen.
constexpr int32_t kEquipNameBox = 11;
// One box per equipment row counts up from here and from kEquipNameBox, so ten rows fill 11 to 20
// and 21 to 30 and end just before kPrestigeBox.
constexpr int32_t kEquipPriceBox = 21;
constexpr int32_t kPrestigeBox = 31;
constexpr int32_t kPanelPriceBox = 32;
// Takes three boxes: unit name, class name and equipment name.
constexpr int32_t kPanelNameBox = 33;
// DrawPanelValues uses fourteen boxes from here, 37 to 50, which ends just before kUnitNameBox.
constexpr int32_t kFirstValueBox = 37;
constexpr int32_t kUnitNameBox = 51;

// Gui texts.
constexpr int16_t kCostText = 480;
constexpr int16_t kPrestigeText = 113;
constexpr int16_t kSellQuestion = 431;
constexpr int16_t kFirstGradeName = 580;
constexpr int16_t kFirstTraitText = 269;
// Attachment codes start at 1, so code 1 has text 95, the same number BuildBuyList gives the first
// attachment button.
constexpr int16_t kFirstAttachmentName = 94;
constexpr int16_t kFirstMoveModeText = 584;

constexpr int16_t kEquipColumnX[2] = {124, 266};
constexpr int16_t kEquipRowY[5] = {68, 154, 240, 326, 412};
constexpr int16_t kValueIconArt[16] = {-1, -1, 225, 226, 227, 228, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241};
// The two middle places come first, so one or two abilities sit near the centre and the outer
// places fill last.
constexpr int16_t kAbilityX[4] = {475, 519, 431, 563};

void BuyClick();
void BuyRightClick();
void BuyScreenHover();
void DrawBuyRecord(int16_t index);
void RestoreRecordRect(int16_t index);

constexpr uint16_t kButton = HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE;
constexpr uint16_t kArea = HS_ENABLED | HS_NO_HOVER;

// Gives a record the screen's shared callbacks. BuildBuyList clears onClick afterwards on records
// that merely show something.
HotspotRecord Record(uint16_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t art, int32_t text) {
    HotspotRecord r{};
    r.flags = flags;
    r.x1 = static_cast<int16_t>(x1);
    r.y1 = static_cast<int16_t>(y1);
    r.x2 = static_cast<int16_t>(x2);
    r.y2 = static_cast<int16_t>(y2);
    r.art = static_cast<int16_t>(art);
    r.text = static_cast<int16_t>(text);
    r.onDrawBefore = RestoreRecordRect;
    r.onDrawAfter = DrawBuyRecord;
    r.onClick = BuyClick;
    r.onHover = BuyScreenHover;
    return r;
}

int32_t EquipRowX(int32_t row) {
    return kEquipColumnX[row / 5];
}
int32_t EquipRowY(int32_t row) {
    return kEquipRowY[row % 5];
}
int32_t UnitRowY(int32_t row) {
    return 68 + 72 * row;
}
// The top left of the unit shown by small area k (0 the panel unit, 1-6 the unit rows).
int32_t UnitAreaX(int32_t k) {
    return k == 0 ? 448 : 633;
}
int32_t UnitAreaY(int32_t k) {
    return k == 0 ? 98 : UnitRowY(k - 1);
}

// Lays out the records once. Later code changes their flags, art, text and extra, but not their
// positions, so both modes share this layout.
bool BuildBuyList() {
    HotspotRecord* l = gBuyList;
    l[BUY_FLAG] = Record(HS_SHOWN | HS_DRAW_AFTER, 40, 63, 72, 89, -1, -1);
    l[BUY_FLAG].flags |= HS_NO_HOVER;
    l[BUY_PREV_NATION] = Record(kButton, 48, 94, 64, 102, 109, 199);
    l[BUY_NEXT_NATION] = Record(kButton, 48, 50, 64, 58, 110, 198);
    for (int k = 0; k < 2; ++k) l[BUY_PREV_NATION + k].onRightClick = BuyRightClick;
    // The help texts run against the grades: grade 0 has 571 and grade 2 has 569, while the art
    // counts upward.
    const int16_t gradeHelp[3] = {571, 570, 569};
    for (int g = 0; g < 3; ++g)
        l[BUY_GRADE_0 + g] = Record(kButton, 439 + 33 * g, 503, 439 + 33 * g + 25, 516, 136 + g, gradeHelp[g]);
    // Place, art and help follow the slot number: slot 5 has its top at 417, art 9 and text 606.
    // Reordering gBuyClassButtons therefore means reordering those too.
    for (int c = 0; c < kBuyClassButtons; ++c)
        l[BUY_FIRST_CLASS + c] = Record(kButton, 29, 127 + 58 * c, 81, 171 + 58 * c, 4 + c, 601 + c);
    for (int r = 0; r < kBuyEquipRows; ++r) {
        const int32_t x = EquipRowX(r), y = EquipRowY(r);
        // Lies over the flag that DrawBuyRecord paints at x + 82, so that pointing at the flag can
        // name the nation.
        l[BUY_FIRST_COUNTRY_AREA + r] = Record(HS_ENABLED, x + 80, y + 4, x + 112, y + 30, -1, -1);
        l[BUY_FIRST_COUNTRY_AREA + r].onClick = nullptr;
        l[BUY_FIRST_EQUIP_ROW + r] = Record(kButton | HS_DRAW_AFTER, x, y, x + 116, y + 54, 219, 504);
    }
    l[BUY_BUY] = Record(kButton, 569, 514, 595, 540, 81, 107);
    l[BUY_EQUIP_UP] = Record(kButton, 389, 71, 405, 79, 110, -1);
    l[BUY_EQUIP_DOWN] = Record(kButton, 389, 456, 405, 464, 109, -1);
    l[BUY_PANEL_NATION] = Record(HS_ENABLED | HS_SHOWN | HS_DRAW_AFTER, 422, 78, 442, 91, -1, -1);
    l[BUY_PANEL_NATION].onClick = nullptr;
    for (int k = 0; k < 16; ++k) {
        const int32_t x = 420 + 44 * (k % 4), y = 208 + 53 * (k / 4);
        l[BUY_FIRST_VALUE + k] = Record(HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE, x, y, x + 43, y + 52, kValueIconArt[k], -1);
        l[BUY_FIRST_VALUE + k].onClick = nullptr;
    }
    for (int k = 0; k < 4; ++k) {
        // Starts neither shown nor enabled; UpdatePanelIcons turns on as many as the equipment has
        // abilities.
        l[BUY_FIRST_ABILITY + k] = Record(HS_DRAW_BEFORE, kAbilityX[k], 438, kAbilityX[k] + 20, 458, -1, -1);
        l[BUY_FIRST_ABILITY + k].onClick = nullptr;
    }
    const int16_t attachArt[9] = {113, 114, 115, 116, 117, 118, 119, 120, 134};
    for (int k = 0; k < 9; ++k)
        l[BUY_FIRST_ATTACHMENT + k] = Record(kButton, 127 + 33 * k, 503, 152 + 33 * k, 528, attachArt[k], 95 + k);
    // Experience, leader, first and second attachment of the panel unit and of the six rows.
    for (int kind = 0; kind < 4; ++kind) {
        for (int k = 0; k < 7; ++k) {
            // Experience and leader sit on the left, the attachments on the right, the first of
            // each pair above the second. The second attachment of unit row 1 (kind 3, k 2) starts
            // at x 633 + 95 = 728 and y 140 + 31 = 171.
            const int32_t x = UnitAreaX(k) + (kind < 2 ? 4 : 95), y = UnitAreaY(k) + (kind % 2 == 0 ? 6 : 31);
            // Seven areas per kind. ShowAreaTip recovers kind and unit by dividing by 7, so the
            // numbering must change in both places.
            HotspotRecord& r = l[BUY_FIRST_UNIT_AREA + 7 * kind + k];
            r = Record(HS_ENABLED, x, y, x + 17, y + 17, -1, -1);
            r.onClick = nullptr;
        }
    }
    l[BUY_PANEL] = Record(HS_SHOWN | HS_DRAW_BEFORE | HS_DRAW_AFTER, 448, 98, 565, 153, -1, -1);
    l[BUY_PANEL].onClick = nullptr;
    for (int r = 0; r < kBuyUnitRows; ++r)
        l[BUY_FIRST_UNIT_ROW + r] = Record(kButton | HS_DRAW_AFTER, 633, UnitRowY(r), 750, UnitRowY(r) + 55, -1, 503);
    l[BUY_SELL] = Record(kButton, 635, 514, 661, 540, 92, 328);
    l[BUY_SELL].onRightClick = BuyRightClick;
    l[BUY_BACK] = Record(kButton, 723, 514, 749, 540, 98, 110);
    l[BUY_UNITS_UP] = Record(kButton, 756, 71, 772, 79, 110, -1);
    l[BUY_UNITS_DOWN] = Record(kButton, 756, 472, 772, 480, 109, -1);
    l[BUY_CAPTION] = Record(HS_ENABLED, 0, 0, 799, 599, -1, 452);
    l[BUY_CAPTION].onClick = nullptr;
    l[kBuyListRecords] = HotspotRecord{};
    l[kBuyListRecords].flags = HS_END;
    l[kBuyListRecords].art = l[kBuyListRecords].text = -1;
    return true;
}

bool InUpgradeMode() {
    return gGameMode == MODE_UPGRADE;
}

// Turns a position in gPlaceTable into a unit. Positions past the end give null, which is how rows
// below the last unit come out empty.
UnitRecord* PlaceUnitAt(int32_t position) {
    if (position < 0 || position >= gPlaceCount || position >= kPlaceTableSize) return nullptr;
    return GetUnitPtr(gCurrentPlayer, gPlaceTable[position].unit);
}

UnitRecord* ChosenUnit() {
    return gBuyUnit >= 0 ? GetUnitPtr(gCurrentPlayer, gBuyUnit) : nullptr;
}

const SideRecord* CurrentSide() {
    return gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers ? &gScenarioHeader.sides[gCurrentPlayer] : nullptr;
}

// Gives 0 for no unit or unknown equipment, a code outside the classes TakeClassCounts counts.
int32_t ClassOfUnit(const UnitRecord* unit) {
    const EquipRecord* equip = unit ? GetEquipPtr(unit->baseEquip) : nullptr;
    return equip ? equip->unitClass : 0;
}

void SetRecordShown(int16_t index, bool on) {
    HotspotRecord& r = gBuyList[index];
    r.flags = on ? (r.flags | HS_SHOWN) : (r.flags & ~HS_SHOWN);
}

void SetRecordSelected(int16_t index, bool on) {
    HotspotRecord& r = gBuyList[index];
    r.flags = on ? (r.flags | HS_SELECTED) : (r.flags & ~HS_SELECTED);
}

void SetRecordActive(int16_t index, bool on) {
    SetListButtonActive(gBuyList, index, on);
}

void RestoreRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The incoming corners are inclusive and a Rect's right and bottom are not, hence the + 1.
    // Clipping keeps the copy on the 800 by 600 screen: columns 795 to 810 are copied as 795 to
    // 799.
    Rect source{std::max(x1, 0), std::max(y1, 0), std::min(x2 + 1, 800), std::min(y2 + 1, 600)};
    if (source.left >= source.right || source.top >= source.bottom || !gSavedScreen || !gBackBuffer) return;
    BltFast(gBackBuffer, source.left, source.top, gSavedScreen, &source, BLT_WAIT);
    AddDirtyRect(x1, y1, x2, y2);
}

void RestoreRecordRect(int16_t index) {
    if (index < 0 || index >= kBuyListRecords) return;
    const HotspotRecord& r = gBuyList[index];
    int32_t frame = r.art;
    // The picture can be larger than the clickable rectangle or offset from it, so the restored
    // area follows the art frame where there is one. Restoring just the rectangle could leave
    // edges of the old picture.
    const ShapeTable* set = GetButtonArt(&frame);
    if (set && frame >= 0 && static_cast<uint32_t>(frame) < set->count) {
        const ShapeFrame& shape = set->frames[frame];
        const int32_t x = r.x1 + shape.xOffset, y = r.y1 + shape.yOffset;
        RestoreRect(x, y, x + static_cast<int32_t>(shape.width) - 1, y + static_cast<int32_t>(shape.height) - 1);
    } else {
        RestoreRect(r.x1, r.y1, r.x2, r.y2);
    }
}

// Class counts, and which class buttons may be pressed.
// The counting builds every class's list in turn: the list shown is kept aside meanwhile.
void TakeClassCounts() {
    static uint16_t shown[kMaxEquipment];
    std::memcpy(shown, gEquipPickList, sizeof shown);
    const uint16_t shownCount = gEquipPickCount;
    // Availability is judged at the scenario's start date, the same date RebuildLists uses, so the
    // counts agree with the list shown.
    const int32_t year = gScenarioHeader.startYear, month = gScenarioHeader.startMonth;
    for (int32_t c = 1; c < CLASS_COUNT; ++c) {
        BuildPurchaseList(c, static_cast<int32_t>(gBuyNation), year, month, false, false);
        gBuyClassCounts[c] = gEquipPickCount;
    }
    std::memcpy(gEquipPickList, shown, sizeof shown);
    gEquipPickCount = shownCount;
    for (int32_t slot = 0; slot < kBuyClassButtons; ++slot) {
        const uint32_t unitClass = gBuyClassButtons[slot];
        bool on = gBuyClassCounts[unitClass] > 0;
        // When upgrading, a class also needs a unit of that class among the rows, so gPlaceTable
        // must be filled before this runs.
        if (on && InUpgradeMode()) {
            on = false;
            for (int32_t i = 0; i < gPlaceCount && !on; ++i) on = ClassOfUnit(PlaceUnitAt(i)) == static_cast<int32_t>(unitClass);
        }
        SetRecordActive(static_cast<int16_t>(BUY_FIRST_CLASS + slot), on);
        SetRecordSelected(static_cast<int16_t>(BUY_FIRST_CLASS + slot), unitClass == gBuyClass);
    }
}

// Reads the flag that TakeClassCounts sets, so the counts must be fresh before a class is chosen.
bool ClassButtonEnabled(int32_t slot) {
    return slot >= 0 && slot < kBuyClassButtons && (gBuyList[BUY_FIRST_CLASS + slot].flags & HS_ENABLED);
}

void ChooseClass() {
    // Keeps the current class while it has something to offer; otherwise takes the first enabled
    // slot of gBuyClassOrder. With no slot enabled it settles on that order's first, 5, so
    // gBuyClassSlot stays a valid index.
    if (!ClassButtonEnabled(gBuyClassSlot)) {
        uint8_t chosen = gBuyClassOrder[0];
        for (uint8_t slot : gBuyClassOrder) {
            if (ClassButtonEnabled(slot)) {
                chosen = slot;
                break;
            }
        }
        gBuyClassSlot = chosen;
    }
    gBuyClass = gBuyClassButtons[gBuyClassSlot];
    for (int32_t slot = 0; slot < kBuyClassButtons; ++slot)
        SetRecordSelected(static_cast<int16_t>(BUY_FIRST_CLASS + slot), slot == gBuyClassSlot);
}

void UpdateEquipRows() {
    for (int32_t r = 0; r < kBuyEquipRows; ++r) {
        const int32_t position = gBuyListScroll + r;
        const uint16_t equip = position >= 0 && position < gEquipPickCount ? gEquipPickList[position] : 0;
        const int16_t record = static_cast<int16_t>(BUY_FIRST_EQUIP_ROW + r);
        SetRecordActive(record, equip != 0);
        SetRecordSelected(record, equip != 0 && equip == gBuyEquip);
        // The row's record carries the equipment number, and clicks, drawing, tips and the dump
        // read it from there. After the list or its scroll changes, the rows are stale until this
        // method has run.
        gBuyList[record].extra = equip;
        gBuyList[record].text = InUpgradeMode() ? 502 : 504;
    }
    SetRecordActive(BUY_EQUIP_UP, gBuyListScroll > 0);
    SetRecordActive(BUY_EQUIP_DOWN, gBuyListScroll + kBuyEquipRows < gEquipPickCount);
}

// The counts come first because they use the same pick list. Scroll and chosen equipment are
// dropped since they referred to the old list.
void RebuildLists() {
    TakeClassCounts();
    BuildPurchaseList(static_cast<int32_t>(gBuyClass), static_cast<int32_t>(gBuyNation), gScenarioHeader.startYear,
                      gScenarioHeader.startMonth, false, false);
    gBuyListScroll = 0;
    gBuyEquip = 0;
    UpdateEquipRows();
}

void UpdateUnitRows() {
    for (int32_t r = 0; r < kBuyUnitRows; ++r) {
        const UnitRecord* unit = PlaceUnitAt(gBuyUnitScroll + r);
        const int16_t record = static_cast<int16_t>(BUY_FIRST_UNIT_ROW + r);
        SetRecordActive(record, unit != nullptr);
        // Compared by unit index rather than by row, so the mark follows the unit when the rows
        // scroll or are sorted.
        SetRecordSelected(record, unit && unit->index == gBuyUnit);
        gBuyList[record].text = InUpgradeMode() ? 501 : 503;
    }
    SetRecordActive(BUY_UNITS_UP, gBuyUnitScroll > 0);
    SetRecordActive(BUY_UNITS_DOWN, gBuyUnitScroll + kBuyUnitRows < gPlaceCount);
}

// The reverse of PlaceUnitAt: the position of a unit index in the table, or -1 when the unit is
// not listed.
int32_t PlacePositionOf(int32_t unitIndex) {
    for (int32_t i = 0; i < gPlaceCount && i < kPlaceTableSize; ++i)
        if (gPlaceTable[i].unit == unitIndex) return i;
    return -1;
}

int16_t ClampUnitScroll(int32_t scroll) {
    // With six rows and nine units the furthest scroll is 3. With four units the limit would be
    // -2, so the outer max brings it back to 0.
    return static_cast<int16_t>(std::max(0, std::min<int32_t>(scroll, gPlaceCount - kBuyUnitRows)));
}

// The rows scroll so that the unit at position shows.
void ScrollUnitsTo(int32_t position) {
    if (position < 0) return;
    // A unit already in view leaves the rows alone. One out of view moves to the top row, or lower
    // when the list ends too soon after it.
    if (position < gBuyUnitScroll || position >= gBuyUnitScroll + kBuyUnitRows) gBuyUnitScroll = ClampUnitScroll(position);
}

// The -1 for no such unit can go straight to ScrollUnitsTo, which ignores it.
int32_t FirstPositionOfClass(uint32_t unitClass) {
    for (int32_t i = 0; i < gPlaceCount && i < kPlaceTableSize; ++i)
        if (ClassOfUnit(PlaceUnitAt(i)) == static_cast<int32_t>(unitClass)) return i;
    return -1;
}

// Sets level, experience and flags together: grade 2 gives level 2, experience 200 and
// UNIT_GRADE_2. Both flags are cleared first, since GetUnitExperienceGrade would read a leftover
// UNIT_GRADE_2 as grade 2 after a change to 1.
void ApplyGrade(UnitRecord& unit, int32_t grade) {
    unit.level = static_cast<uint8_t>(grade);
    unit.experience = static_cast<uint16_t>(grade * 100);
    unit.flags &= ~(UNIT_GRADE_1 | UNIT_GRADE_2);
    if (grade == 1) unit.flags |= UNIT_GRADE_1;
    if (grade == 2) unit.flags |= UNIT_GRADE_2;
}

void UpdatePanelIcons();

// Brings attachments, their price and their buttons into line with gEditUnit. It reads the two
// panel flags, so those must be set before the call.
void RefreshAttachments() {
    const bool any = gBuyPanelUnit || gBuyPanelNew;
    const int32_t unitClass = ClassOfUnit(&gEditUnit);
    if (any) {
        // Attachments carried over from the previous panel may not suit the new class, and a
        // forbidden one would otherwise still be priced and bought.
        if (!IsAttachmentAllowed(gEditUnit.attachment1, unitClass)) gEditUnit.attachment1 = 0;
        if (!IsAttachmentAllowed(gEditUnit.attachment2, unitClass)) gEditUnit.attachment2 = 0;
    }
    int32_t chosen = 0;
    for (int32_t k = 1; k <= 9; ++k) {
        const bool on = UnitHasAttachment(&gEditUnit, k);
        if (any && on) ++chosen;
    }
    gBuyAttachCost = static_cast<int16_t>(kAttachmentPrice * chosen);
    for (int32_t k = 1; k <= 9; ++k) {
        const int16_t record = static_cast<int16_t>(BUY_FIRST_ATTACHMENT + k - 1);
        const bool on = any && UnitHasAttachment(&gEditUnit, k);
        // With two chosen, the other attachments go inactive, while the chosen ones stay active so
        // that they can be taken off again.
        const bool allowed = any && IsAttachmentAllowed(k, unitClass) && (on || chosen < 2);
        SetRecordActive(record, allowed);
        SetRecordSelected(record, on);
    }
}

void UpdateBuyButtons() {
    const int16_t price = GetBuyPrice(gBuyEquip, 0);
    // A negative price pays prestige back, so it passes even when the player has less than
    // nothing.
    const bool affordable = gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers &&
                            (price < 0 || price <= gPrestige[gCurrentPlayer]);
    // Without equipment chosen there is nothing to buy; an upgrade without new equipment
    // refills the unit and changes its attachments.
    const bool something = InUpgradeMode() ? ChosenUnit() != nullptr : gBuyEquip != 0;
    SetRecordActive(BUY_BUY, affordable && something);
    // When upgrading, the sell button keeps the hidden and disabled state EnterBuyScreen gave it.
    if (!InUpgradeMode()) SetRecordActive(BUY_SELL, gBuyUnit >= 0);
}

// The record and both flags are cleared before the refreshes, which then read an empty panel and
// set the attachment cost to 0.
void EmptyPanel() {
    std::memset(&gEditUnit, 0, sizeof gEditUnit);
    gBuyPanelUnit = 0;
    gBuyPanelNew = 0;
    RefreshAttachments();
    UpdatePanelIcons();
    UpdateBuyButtons();
}

void ShowUnitOnPanel(const UnitRecord* unit) {
    if (!unit) {
        EmptyPanel();
        return;
    }
    // A copy, so trying attachments on the panel leaves the real unit as it is until Upgrade
    // writes them back.
    gEditUnit = *unit;
    gBuyPanelUnit = 1;
    gBuyPanelNew = 0;
    RefreshAttachments();
    UpdatePanelIcons();
    UpdateBuyButtons();
}

void ShowEquipOnPanel(uint16_t number) {
    const EquipRecord* equip = GetEquipPtr(number);
    if (!equip) {
        EmptyPanel();
        return;
    }
    // Kept because gEditUnit is overwritten below: the attachments chosen so far carry over to the
    // next equipment the player looks at.
    const uint8_t a1 = gEditUnit.attachment1, a2 = gEditUnit.attachment2;
    const UnitRecord* upgraded = InUpgradeMode() ? ChosenUnit() : nullptr;
    // An upgrade preview starts from the chosen unit, so its strength, experience and name stay
    // visible. A purchase preview is a fresh waiting unit of strength 10 with the chosen grade.
    if (upgraded) {
        gEditUnit = *upgraded;
    } else {
        std::memset(&gEditUnit, 0, sizeof gEditUnit);
        gEditUnit.nation = equip->nation;
        gEditUnit.nameIndex = equip->nameIndex;
        gEditUnit.player = static_cast<uint8_t>(std::max<int16_t>(gCurrentPlayer, 0));
        gEditUnit.side = gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers ? gPlayerTable[gCurrentPlayer].side : 0;
        gEditUnit.status = UNIT_WAITING;
        gEditUnit.strength = gEditUnit.maxStrength = 10;
        gEditUnit.ammo = static_cast<uint8_t>(std::min(2 * equip->maxAmmo, 255));
        // The preview is not in the unit table, so it has no index to give.
        gEditUnit.index = -1;
        gEditUnit.objectIndex = kNoObject;
        ApplyGrade(gEditUnit, std::max<int16_t>(gBuyGrade, 0));
    }
    gEditUnit.attachment1 = a1;
    gEditUnit.attachment2 = a2;
    gEditUnit.baseEquip = gEditUnit.currentEquip = number;
    // Measured on the finished preview, so equipment and attachments are set first. A load is
    // twice the maximum, capped for the 8-bit field: a maximum of 200 gives 255, not 400.
    gEditUnit.ammo = static_cast<uint8_t>(std::min(2 * GetUnitMaxAmmo(&gEditUnit), 255));
    gBuyPanelUnit = 0;
    gBuyPanelNew = 1;
    RefreshAttachments();
    UpdatePanelIcons();
    UpdateBuyButtons();
}

// The panel flags are checked first, since an emptied gEditUnit still holds equipment number 0.
const EquipRecord* PanelEquip() {
    return (gBuyPanelUnit || gBuyPanelNew) ? GetEquipPtr(gEditUnit.currentEquip) : nullptr;
}

void UpdatePanelIcons() {
    const EquipRecord* equip = PanelEquip();
    HotspotRecord* l = gBuyList;
    SetRecordActive(BUY_PANEL, equip != nullptr);
    // Nations count from 1 and their names from text 0, so nation 1 shows text 0; -1 means no
    // text.
    l[BUY_PANEL_NATION].text = equip && gEditUnit.nation >= 1 ? static_cast<int16_t>(gEditUnit.nation - 1) : -1;
    HotspotRecord& transport = l[BUY_TRANSPORT_ICON];
    transport.art = -1;
    transport.text = -1;
    if (equip && equip->transportType == TRANSPORT_NAVAL) {
        transport.art = 221;
        transport.text = 105;
    } else if (equip && equip->transportType == TRANSPORT_AIR_MOBILE) {
        transport.art = 220;
        transport.text = 104;
    }
    HotspotRecord& target = l[BUY_TARGET_ICON];
    // With no equipment the icon falls back to a hard target rather than keeping the last one's
    // picture.
    const int32_t targetType = equip ? equip->targetType : int32_t{TARGET_HARD};
    target.art = targetType == TARGET_SOFT ? 223 : 224;
    target.text = static_cast<int16_t>(targetType == TARGET_SOFT   ? 70
                                       : targetType == TARGET_AIR  ? 72
                                       : targetType == TARGET_HELI ? 73
                                                                   : 71);
    // gMoveModeArt has 12 entries, so a larger mode is shown as mode 0 instead of reading past the
    // table.
    const int32_t moveMode = equip && equip->moveMode < 12 ? equip->moveMode : 0;
    l[BUY_MOVE_ICON].art = gMoveModeArt[moveMode];
    l[BUY_MOVE_ICON].text = static_cast<int16_t>(kFirstMoveModeText + moveMode);
    int32_t next = 0;
    // The icons are cleared first because the previous equipment may have had more abilities than
    // this one.
    for (int32_t k = 0; k < 4; ++k) {
        l[BUY_FIRST_ABILITY + k].art = -1;
        l[BUY_FIRST_ABILITY + k].text = -1;
        SetRecordShown(static_cast<int16_t>(BUY_FIRST_ABILITY + k), false);
        l[BUY_FIRST_ABILITY + k].flags &= ~HS_ENABLED;
    }
    // Takes the first four abilities in table order; a fifth is left off the panel.
    for (int32_t a = 0; equip && a < kAbilityIcons && next < 4; ++a) {
        if (!(equip->flags & gAbilityBits[a])) continue;
        HotspotRecord& r = l[BUY_FIRST_ABILITY + next++];
        r.art = gAbilityArt[a];
        r.text = gAbilityHelp[a];
        r.flags |= HS_SHOWN | HS_ENABLED;
    }
}

// Rows and buttons are brought up to date before the redraw is requested, as drawing reads the
// equipment numbers and flags stored in the records.
void RedrawAll() {
    UpdateEquipRows();
    UpdateUnitRows();
    UpdateBuyButtons();
    RequestRedraw(false);
}

// The unit to upgrade: the chosen one, or the first of the rows.
void ChooseUpgradeUnit() {
    UnitRecord* unit = ChosenUnit();
    // The index may come from outside through OpenUpgradeScreen and name a unit that the rows
    // leave out; then the first row's unit is taken.
    if (!unit || PlacePositionOf(gBuyUnit) < 0) unit = PlaceUnitAt(0);
    if (!unit) return;
    gBuyUnit = unit->index;
    ScrollUnitsTo(PlacePositionOf(gBuyUnit));
    const uint32_t unitClass = static_cast<uint32_t>(ClassOfUnit(unit));
    const uint32_t nation = unit->nation;
    // Class and nation follow the unit, and the equipment list is rebuilt when either differs from
    // what gBuyClass and gBuyNation hold.
    const bool changed = unitClass != gBuyClass || nation != gBuyNation;
    gBuyClass = unitClass;
    gBuyNation = nation;
    for (int32_t slot = 0; slot < kBuyClassButtons; ++slot)
        if (gBuyClassButtons[slot] == gBuyClass) gBuyClassSlot = static_cast<uint8_t>(slot);
    // Cleared before the panel is shown, because showing it prices the upgrade with gBuyEquip.
    gBuyEquip = 0;
    ShowUnitOnPanel(unit);
    if (changed) RebuildLists();
    TakeClassCounts();
    for (int32_t slot = 0; slot < kBuyClassButtons; ++slot)
        SetRecordSelected(static_cast<int16_t>(BUY_FIRST_CLASS + slot), gBuyClassButtons[slot] == gBuyClass);
    RedrawAll();
}

void FillUpgradeRows() {
    // Bytes of 0xFF make each unit field -1, the mark of an empty entry.
    std::memset(gPlaceTable, 0xFF, sizeof gPlaceTable);
    gPlaceCount = 0;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(gCurrentPlayer, index);
        // Unlike BuildPlaceTable's waiting list, this takes in units on the map too. Free slots,
        // UNIT_FIXED units and units on an air mission cannot be upgraded here.
        if (!unit || unit->status == UNIT_FREE || (unit->flags & UNIT_FIXED) || unit->airMission != 0) continue;
        if (!GetEquipPtr(unit->baseEquip)) continue;
        gPlaceTable[gPlaceCount].unit = static_cast<int16_t>(index);
        gPlaceTable[gPlaceCount].sortKey = static_cast<uint8_t>(ClassOfUnit(unit));
        ++gPlaceCount;
    }
    if (gPlaceCount > 0) SortUnitListByClass(gPlaceTable, gPlaceCount);
}

// Payment is settled before the unit is touched, so an upgrade that is too dear returns with
// nothing changed.
void Upgrade() {
    UnitRecord* unit = ChosenUnit();
    if (!unit || gCurrentPlayer < 0) return;
    const int32_t equip = gBuyEquip;
    const int16_t price = GetBuyPrice(equip, 0);
    // A price of 0 or less gives prestige back: -40 credits 40. Passing true to ChangePrestige
    // takes the amount, false gives it.
    if (price < 1)
        ChangePrestige(-price, gCurrentPlayer, false);
    else if (price > gPrestige[gCurrentPlayer])
        return;
    else
        ChangePrestige(price, gCurrentPlayer, true);
    unit->attachment1 = gEditUnit.attachment1;
    unit->attachment2 = gEditUnit.attachment2;
    const EquipRecord* record = equip >= 1 && equip < kMaxEquipment ? GetEquipPtr(equip) : nullptr;
    // With no new equipment chosen this is skipped, and the upgrade changes attachments and
    // refills ammunition.
    if (record && equip != unit->baseEquip) {
        unit->baseEquip = unit->currentEquip = static_cast<uint16_t>(equip);
        // A name set by the player or the scenario survives the upgrade; an ordinary one follows
        // the new equipment.
        if (!(unit->flags & (UNIT_CUSTOM_NAME | UNIT_SCENARIO_NAME))) unit->nameIndex = record->nameIndex;
    }
    // Comes after equipment and attachments are written, since the maximum is taken from the unit
    // as it now stands.
    unit->ammo = static_cast<uint8_t>(std::min(2 * GetUnitMaxAmmo(unit), 255));
    // The number goes back to 0 before the panel prices the unit again, so the next price starts
    // from the upgraded unit.
    gBuyEquip = 0;
    ShowUnitOnPanel(unit);
    RedrawAll();
}

void Buy() {
    if (gCurrentPlayer < 0 || gBuyEquip == 0) return;
    // Switched off before the attempt, so a refused purchase also ends undo.
    gUndoAllowed = 0;
    const int32_t index =
        PurchaseUnit(gBuyEquip, gEditUnit.attachment1, gEditUnit.attachment2, gCurrentPlayer, 0, gBuyGrade, false);
    if (index < 0) return;
    UnitRecord* unit = GetUnitPtr(gCurrentPlayer, index);
    // The list covers the nation's whole side, so the equipment may belong to another nation than
    // the one selected.
    if (const EquipRecord* equip = GetEquipPtr(unit->baseEquip)) unit->nation = equip->nation;
    // With a full table the unit is still bought and paid for; it just gets no row.
    if (gPlaceCount < kPlaceTableSize) {
        gPlaceTable[gPlaceCount].unit = static_cast<int16_t>(index);
        gPlaceTable[gPlaceCount].sortKey = static_cast<uint8_t>(ClassOfUnit(unit));
        ++gPlaceCount;
        SortUnitListByClass(gPlaceTable, gPlaceCount);
    }
    // Looked up after the sort, because sorting moves the new entry away from the end.
    ScrollUnitsTo(PlacePositionOf(index));
    // gBuyEquip and the panel stay as they are, so pressing the button again buys another of the
    // same type.
    gBuyUnit = -1;
    RedrawAll();
}

void ScrollEquipRows(int32_t by) {
    int32_t scroll = gBuyListScroll + by;
    if (by > 0 && gBuyListScroll + kBuyEquipRows >= gEquipPickCount) return;
    // The last page is aligned to the end of the list: with pages of ten and 23 entries the scroll
    // goes 0, 10, 13. A list shorter than a page gives a negative limit, which the next line
    // raises to 0.
    scroll = std::min<int32_t>(scroll, gEquipPickCount - kBuyEquipRows);
    gBuyListScroll = static_cast<int16_t>(std::max(scroll, 0));
    RedrawAll();
}

void ScrollUnitRows(int32_t by) {
    if (by > 0 && gBuyUnitScroll + kBuyUnitRows >= gPlaceCount) return;
    gBuyUnitScroll = ClampUnitScroll(gBuyUnitScroll + by);
    RedrawAll();
}

// Only asks; SellChosenUnit checks the unit again and does the selling. The selection outlasts the
// question because EnterBuyScreen keeps its state when coming back from a requester.
void AskToSell() {
    if (InUpgradeMode() || !ChosenUnit()) return;
    const char* question = GetText(TEXT_GUI, kSellQuestion);
    char text[256];
    std::snprintf(text, sizeof text, "%s", question ? question : "");
    const bool yes = ShowRequester(text, true) != 0;
    SellChosenUnit(yes);
}

void DrawFlag(int32_t nation, int32_t x, int32_t y);

// The flag slides out of its well, or in, a pixel at a time.
void SlideFlag(int32_t nation, bool in) {
    const HotspotRecord& r = gBuyList[BUY_FLAG];
    for (int32_t step = 0; step < 12; ++step) {
        // Cleared 12 pixels wider than the flag's place, so no step leaves a trail. Going out the
        // flag moves from x1 + 1 to x1 + 12, coming in from x1 + 11 to x1, and the loop holds the
        // program for about 120 milliseconds.
        RestoreRect(r.x1, r.y1, r.x2 + 12, r.y2);
        DrawFlag(nation, r.x1 + (in ? 11 - step : step + 1), r.y1);
        WaitMilliseconds(10, true);
    }
}

void BuyClick() {
    // Copied once, because an action can change gActiveButton on its way, as EnterBuyScreen does
    // when it sets it to -1.
    const int16_t b = gActiveButton;
    if (b == BUY_PREV_NATION || b == BUY_NEXT_NATION) {
        if (InUpgradeMode()) return;
        const uint32_t before = gBuyNation;
        // The old nation's flag must leave before BuyChooseNation replaces gBuyNation, and the new
        // one comes in after.
        SlideFlag(static_cast<int32_t>(before), false);
        BuyChooseNation(b == BUY_NEXT_NATION);
        SlideFlag(static_cast<int32_t>(gBuyNation), true);
    } else if (b >= BUY_GRADE_0 && b < BUY_GRADE_0 + 3) {
        BuyChooseGrade(b - BUY_GRADE_0);
    } else if (b >= BUY_FIRST_CLASS && b < BUY_FIRST_CLASS + kBuyClassButtons) {
        BuyChooseClassButton(b - BUY_FIRST_CLASS);
    } else if (b >= BUY_FIRST_EQUIP_ROW && b < BUY_FIRST_EQUIP_ROW + kBuyEquipRows) {
        BuyChooseEquipRow(b - BUY_FIRST_EQUIP_ROW);
    } else if (b == BUY_BUY) {
        BuyButtonClick();
    } else if (b == BUY_EQUIP_UP || b == BUY_EQUIP_DOWN) {
        ScrollEquipRows(b == BUY_EQUIP_UP ? -kBuyEquipRows : kBuyEquipRows);
    } else if (b >= BUY_FIRST_ATTACHMENT && b < BUY_FIRST_ATTACHMENT + 9) {
        // Buttons count from 0 and attachment codes from 1.
        BuyToggleAttachment(b - BUY_FIRST_ATTACHMENT + 1);
    } else if (b >= BUY_FIRST_UNIT_ROW && b < BUY_FIRST_UNIT_ROW + kBuyUnitRows) {
        BuyChooseUnitRow(b - BUY_FIRST_UNIT_ROW);
    } else if (b == BUY_SELL) {
        AskToSell();
    } else if (b == BUY_BACK) {
        LeaveBuyScreen();
    } else if (b == BUY_UNITS_UP || b == BUY_UNITS_DOWN) {
        ScrollUnitRows(b == BUY_UNITS_UP ? -kBuyUnitRows : kBuyUnitRows);
    }
}

// Does the same as a left click: the next-nation arrow still goes forward.
void BuyRightClick() {
    BuyClick();
}

// The unit that small area k shows: 0 the panel unit, 1-6 the unit rows.
const UnitRecord* AreaUnit(int32_t k) {
    if (k == 0) return (gBuyPanelUnit || gBuyPanelNew) ? &gEditUnit : nullptr;
    return PlaceUnitAt(gBuyUnitScroll + k - 1);
}

void ShowTopTip(const char* text) {
    ClearTopBar();
    if (!text || !*text) {
        HideTooltip();
        return;
    }
    // Centred on x 400, the middle of the screen: a text 120 wide starts at 340. It is passed as
    // an argument to %s, so a percent sign in it is not read as a format.
    ShowTooltip(static_cast<int16_t>(400 - GetTextWidth(text) / 2), 5, 0, "%s", text);
}

void ShowAreaTip(int16_t b) {
    char text[127] = "";
    if (b >= BUY_FIRST_COUNTRY_AREA && b < BUY_FIRST_COUNTRY_AREA + kBuyEquipRows) {
        // Country area r belongs to equipment row r and takes the number from that row's record.
        const EquipRecord* equip = GetEquipPtr(gBuyList[b - BUY_FIRST_COUNTRY_AREA + BUY_FIRST_EQUIP_ROW].extra);
        const char* name = equip && equip->nation >= 1 && equip->nation <= 31 ? GetText(TEXT_GUI, equip->nation - 1) : nullptr;
        std::snprintf(text, sizeof text, "%s", name ? name : " ");
    } else if (b >= BUY_FIRST_UNIT_AREA && b < BUY_FIRST_UNIT_AREA + 28) {
        // The numbering of BuildBuyList undone: offset 16 gives kind 2, the first attachment, and
        // unit 2, the second unit row.
        const int32_t kind = (b - BUY_FIRST_UNIT_AREA) / 7;
        const UnitRecord* unit = AreaUnit((b - BUY_FIRST_UNIT_AREA) % 7);
        if (!unit) return ShowTopTip(nullptr);
        if (kind == 0) {
            const char* grade = GetText(TEXT_GUI, kFirstGradeName + GetUnitExperienceGrade(unit));
            std::snprintf(text, sizeof text, "%s", grade ? grade : "");
        } else if (kind == 1) {
            const LeaderRecord* leader = UnitLeader(unit);
            if (!leader) return ShowTopTip(nullptr);
            const char* first = GetText(TEXT_GUI, kFirstTraitText + leader->power);
            // A leader with a second power shows both, joined by a slash.
            const char* second = leader->classPower ? GetText(TEXT_GUI, kFirstTraitText + leader->classPower) : nullptr;
            if (second)
                std::snprintf(text, sizeof text, "%s/%s", first ? first : "", second);
            else
                std::snprintf(text, sizeof text, "%s", first ? first : "");
        } else {
            const uint8_t attachment = kind == 2 ? unit->attachment1 : unit->attachment2;
            if (attachment == 0 || attachment > 9) return ShowTopTip(nullptr);
            const char* name = GetText(TEXT_GUI, kFirstAttachmentName + attachment);
            std::snprintf(text, sizeof text, "%s", name ? name : "");
        }
    } else if (b >= 0 && b < kBuyListRecords && gBuyList[b].text >= 0) {
        const char* help = GetText(TEXT_GUI, gBuyList[b].text);
        std::snprintf(text, sizeof text, "%s", help ? help : "");
    }
    ShowTopTip(text);
}

// These areas have a tip but no picture of their own to highlight, so hovering over them draws no
// frame.
bool IsSmallArea(int16_t b) {
    return (b >= BUY_FIRST_COUNTRY_AREA && b < BUY_FIRST_COUNTRY_AREA + kBuyEquipRows) ||
           (b >= BUY_FIRST_UNIT_AREA && b < BUY_FIRST_UNIT_AREA + 28) || b == BUY_PANEL_NATION || b == BUY_CAPTION;
}

void DrawPanelValues();

// The values lie inside their icons: a redrawn icon gets its number back without the box's
// background, which would take the icon's well away from under it.
void RepaintValueTexts() {
    // gFrameDirty is forced on for the printing and then put back, so this small repaint neither
    // cancels a full redraw that is due nor causes one. The dirty rectangle spans the sixteen
    // value icons exactly.
    const uint16_t dirty = gFrameDirty;
    gFrameDirty = 1;
    DrawPanelValues();
    gFrameDirty = dirty;
    AddDirtyRect(420, 208, 595, 419);
}

bool IsValueRecord(int16_t b) {
    // Covers the value icons and the abilities as one span, which relies on their record numbers
    // following each other.
    return b >= BUY_FIRST_VALUE && b < BUY_FIRST_ABILITY + 4;
}

void BuyScreenHover() {
    // Work is done when the pointer enters another record; without this test a resting pointer
    // would redraw its button over and over.
    if (gActiveButton == gLastHoverButton) return;
    const int16_t former = gLastHoverButton;
    if (former >= 0 && former < kBuyListRecords && (gBuyList[former].flags & HS_SHOWN)) {
        HotspotRecord& r = gBuyList[former];
        // The pressed look is taken off before the former button is redrawn, otherwise it would be
        // drawn pressed again.
        if (IsValueRecord(former)) r.flags &= ~HS_PRESSED;
        DrawButton(former);
        if (IsValueRecord(former)) RepaintValueTexts();
    }
    const int16_t b = gActiveButton;
    // Recorded before the early returns below, so that leaving the buttons or entering a small
    // area also counts as a change.
    SetLastHoverButton(b);
    if (b < 0 || b >= kBuyListRecords) {
        HideTooltip();
        return;
    }
    HotspotRecord& r = gBuyList[b];
    if (IsSmallArea(b)) {
        ShowAreaTip(b);
        return;
    }
    if (IsValueRecord(b)) {
        r.flags |= HS_PRESSED;
        DrawButton(b);
        RepaintValueTexts();
        ShowAreaTip(b);
        return;
    }
    if ((r.flags & HS_SHOWN) && r.art >= 0 && (r.flags & HS_ENABLED)) DrawHoverFrame();
    ShowAreaTip(b);
}

void DrawFlag(int32_t nation, int32_t x, int32_t y) {
    // Nation 1 is shape 0. Nation 0 and numbers past the flag set draw nothing.
    if (nation >= 1 && static_cast<uint32_t>(nation - 1) < gFlagShapes.count) DrawShape(&gBackDesc, &gFlagShapes, nation - 1, x, y);
}

void DrawBuyRecord(int16_t index) {
    if (index < 0 || index >= kBuyListRecords) return;
    const HotspotRecord& r = gBuyList[index];
    if (index == BUY_FLAG) {
        DrawFlag(static_cast<int32_t>(gBuyNation), r.x1, r.y1);
    } else if (index == BUY_PANEL_NATION) {
        if (PanelEquip()) DrawFlag(gEditUnit.nation, r.x1, r.y1);
    } else if (index >= BUY_FIRST_EQUIP_ROW && index < BUY_FIRST_EQUIP_ROW + kBuyEquipRows) {
        const EquipRecord* equip = GetEquipPtr(r.extra);
        if (!equip) return;
        int32_t grade = InUpgradeMode() ? 0 : std::max<int16_t>(gBuyGrade, 0);
        // Only the picture changes: for a nation without grade 2 icons the grade 1 icon is drawn,
        // while gBuyGrade and the price stay at grade 2.
        if (grade == 2 && !IsEliteIconNation(r.extra)) grade = 1;
        DrawUnitIcon(&r, r.extra, grade, grade);
        DrawFlag(equip->nation, r.x1 + 82, r.y1 + 4);
    } else if (index == BUY_PANEL) {
        if (PanelEquip()) DrawUnitButton(&gEditUnit, &r);
    } else if (index >= BUY_FIRST_UNIT_ROW && index < BUY_FIRST_UNIT_ROW + kBuyUnitRows) {
        const UnitRecord* unit = PlaceUnitAt(gBuyUnitScroll + index - BUY_FIRST_UNIT_ROW);
        if (unit) DrawUnitButton(unit, &r);
    }
}

void PrintValue(int32_t box, int32_t value, bool defenceOnly) {
    SetValueColor();
    // Brackets mark a value that serves in defence alone: 7 appears as [7].
    if (defenceOnly)
        PrintBox(box, "[%d]", value);
    else
        PrintBox(box, "%d", value);
}

void DrawPanelValues() {
    const EquipRecord* equip = PanelEquip();
    if (!equip) return;
    const UnitRecord* u = &gEditUnit;
    const bool cav = UnitHasAttachment(u, ATTACH_CAV), heli = UnitHasAttachment(u, ATTACH_ATTACK_HELI);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintBox(kFirstValueBox, "%d", GetUnitMaxAmmo(u));
    SetTextColorIndex(cav || heli ? TEXT_COLOR_BONUS : TEXT_COLOR_GREEN);
    // ATTACH_CAV and ATTACH_ATTACK_HELI add 1 apiece, so spotting 2 shows as 4 with both, in the
    // bonus colour.
    PrintBox(kFirstValueBox + 1, "%d", equip->spotting + (cav ? 1 : 0) + (heli ? 1 : 0));
    SetTextColorIndex(cav ? TEXT_COLOR_BONUS : TEXT_COLOR_GREEN);
    // ATTACH_CAV lowers the profile by 1, but a profile of 0 stays 0.
    PrintBox(kFirstValueBox + 2, "%d", cav && equip->profile > 0 ? equip->profile - 1 : equip->profile);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintBox(kFirstValueBox + 3, "%d", equip->move);
    PrintBox(kFirstValueBox + 4, "%d", equip->range);
    gBonusApplied = 0;
    PrintValue(kFirstValueBox + 5, GetUnitSoftAttack(u), equip->flags & EQUIP_DEF_SOFT_ATTACK);
    const int32_t close = GetUnitCloseCombat(u);
    // Close combat is printed in two boxes. Its bonus mark is saved here and put back before the
    // second print, because the attack getters in between may change gBonusApplied.
    const bool closeBonus = gBonusApplied;
    PrintValue(kFirstValueBox + 6, close, equip->flags & EQUIP_NO_CLOSE_ATTACK);
    PrintValue(kFirstValueBox + 7, GetUnitHeliAttack(u), equip->flags & EQUIP_DEF_HELI_ATTACK);
    PrintValue(kFirstValueBox + 8, GetUnitHardAttack(u), equip->flags & EQUIP_DEF_HARD_ATTACK);
    PrintValue(kFirstValueBox + 9, GetUnitAirAttack(u), equip->flags & EQUIP_DEF_AIR_ATTACK);
    gBonusApplied = closeBonus;
    PrintValue(kFirstValueBox + 10, close, equip->flags & EQUIP_NO_CLOSE_ATTACK);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintBox(kFirstValueBox + 11, "%d", equip->groundDefense);
    gBonusApplied = 0;
    PrintValue(kFirstValueBox + 12, GetUnitAirDefense(u), false);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintBox(kFirstValueBox + 13, "%d", equip->indirectDefense);
    SetTextColorIndex(0);
}

const char* EquipName(const EquipRecord* equip) {
    const char* name = equip ? GetText(TEXT_EQUIP, equip->nameIndex) : nullptr;
    return name ? name : "";
}

void DrawTexts() {
    const char* cost = GetText(TEXT_GUI, kCostText);
    cost = cost ? cost : "";
    SetTextColorIndex(TEXT_COLOR_GREEN);
    for (int32_t r = 0; r < kBuyEquipRows; ++r) {
        const EquipRecord* equip = GetEquipPtr(gBuyList[BUY_FIRST_EQUIP_ROW + r].extra);
        if (!equip) continue;
        PrintBox(kEquipNameBox + r, "%s", EquipName(equip));
        // The plain list price: value 12 shows 120. Grade and attachments are counted in the
        // panel's price from GetBuyPrice, so the two can differ.
        PrintBox(kEquipPriceBox + r, "%s %d", cost, equip->value * 10);
    }
    for (int32_t r = 0; r < kBuyUnitRows; ++r) {
        const UnitRecord* unit = PlaceUnitAt(gBuyUnitScroll + r);
        if (!unit) continue;
        const char* name = GetUnitName(unit);
        PrintBox(kUnitNameBox + r, "%s", name ? name : "");
    }
    const char* prestige = GetText(TEXT_GUI, kPrestigeText);
    if (gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers)
        PrintBox(kPrestigeBox, "%s %d", prestige ? prestige : "", gPrestige[gCurrentPlayer]);
    if (const EquipRecord* equip = PanelEquip()) {
        PrintBox(kPanelPriceBox, "%s %d", cost, GetBuyPrice(gBuyEquip, 0));
        const char* name = GetUnitName(&gEditUnit);
        const char* className = GetEquipmentClassName(equip);
        PrintBox(kPanelNameBox, "%s", name ? name : "");
        PrintBox(kPanelNameBox + 1, "%s", className ? className : "");
        PrintBox(kPanelNameBox + 2, "%s", EquipName(equip));
    }
    SetTextColorIndex(0);
    DrawPanelValues();
}

void DrawBackground() {
    DrawPanelOverScreen(false, nullptr, 0, 0, 60);
    DrawShapeBlended(&gBackDesc, &gPurchaseShapes, 1, 18, 40, 60);
    DrawShapeBlended(&gBackDesc, &gPurchaseShapes, 2, 103, 40, 60);
    DrawShapeBlended(&gBackDesc, &gPurchaseShapes, 3, 620, 40, 60);
    // Saved last, so that RestoreScreen brings back the finished background and the panels need
    // not be blended again.
    SaveScreen();
}

// Its initializer is what runs BuildBuyList, so the records are laid out before the screen is
// first entered.
const bool kBuyListBuilt = BuildBuyList();

}  // namespace

// One record more than kBuyListRecords, for the HS_END record that closes the list.
HotspotRecord gBuyList[kBuyListRecords + 1];

bool IsAttachmentAllowed(int32_t attachment, int32_t unitClass) {
    switch (attachment) {
        case ATTACH_CAV:
        case ATTACH_ANTITANK:
        case ATTACH_MUNITION:
            return true;
        case ATTACH_COMBAT_ENG:
        case ATTACH_AIR_DEFENSE:
        case ATTACH_BRIDGE_ENG:
        case ATTACH_CSU:
            return unitClass != CLASS_HELICOPTER;
        case ATTACH_ATTACK_HELI:
        case ATTACH_FIST:
            return unitClass != CLASS_ARTILLERY;
        default:
            // Code 0, an empty slot, lands here as well; RefreshAttachments then just writes 0
            // over 0.
            return false;
    }
}

int16_t GetBuyPrice(int32_t equip, int32_t costClass) {
    if (gGameMode == MODE_UPGRADE) {
        const UnitRecord* unit = gBuyUnit >= 0 ? GetUnitPtr(gCurrentPlayer, gBuyUnit) : nullptr;
        if (!unit) return 0;
        // With nothing chosen, the unit's present equipment is priced, so attachments can be
        // changed without a new type.
        const int32_t target = equip != 0 ? equip : unit->baseEquip;
        int32_t price = GetUpgradeCost(unit, target) + gBuyAttachCost;
        // Attachments the unit already has were paid for, so they come off the total. Going from
        // two to one gives 80 - 160 = -80 on top of the upgrade cost, which is how a price can
        // turn negative.
        if (unit->attachment1 != 0) price -= kAttachmentPrice;
        if (unit->attachment2 != 0) price -= kAttachmentPrice;
        return static_cast<int16_t>(std::clamp(price, -32768, 32767));
    }
    if (equip == 0) return 0;
    return static_cast<int16_t>(std::min(UnitCost(equip, costClass, std::max<int16_t>(gBuyGrade, 0)) + gBuyAttachCost, 32767));
}

void EnterBuyScreen() {
    (void)kBuyListBuilt;
    SetHotspotList(gBuyList);
    // Coming back from a wait or a question, the hotspot list is put in place again, but
    // selection, scroll and panel stay as the player left them.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_REQUESTER) return;
    // Holds back button drawing while the records are half set up. Both ways out below must clear
    // it again.
    gSuppressButtonDraw = 1;
    gActiveButton = -1;
    SetLastHoverButton(-1);
    for (int16_t i = 0; i < kBuyListRecords; ++i) gBuyList[i].flags &= ~(HS_SELECTED | HS_PRESSED);
    DrawBackground();
    std::memset(&gEditUnit, 0, sizeof gEditUnit);
    const bool upgrade = gGameMode == MODE_UPGRADE;
    for (int16_t g = 0; g < 3; ++g) {
        SetRecordShown(static_cast<int16_t>(BUY_GRADE_0 + g), !upgrade);
        SetRecordActive(static_cast<int16_t>(BUY_GRADE_0 + g), !upgrade);
        if (upgrade) gBuyList[BUY_GRADE_0 + g].flags &= ~HS_ENABLED;
    }
    SetRecordShown(BUY_SELL, !upgrade);
    SetRecordActive(BUY_SELL, false);
    if (upgrade) gBuyList[BUY_SELL].flags &= ~HS_ENABLED;
    for (int16_t k = BUY_PREV_NATION; k <= BUY_NEXT_NATION; ++k) {
        SetRecordShown(k, !upgrade);
        SetRecordActive(k, !upgrade);
    }
    gBuyList[BUY_BUY].art = upgrade ? 93 : 81;
    gBuyList[BUY_BUY].text = upgrade ? 66 : 107;
    gBuyList[BUY_CAPTION].text = gGameMode == MODE_UPGRADE ? 455 : gGameMode == MODE_EDITOR_PURCHASE ? 456 : 452;
    gBuyListScroll = 0;
    gBuyUnitScroll = 0;
    gBuyClass = 0;
    gBuyClassSlot = 5;
    gBuyPanelUnit = gBuyPanelNew = 0;
    gBuyGrade = upgrade ? -1 : 0;
    gBuyAttachCost = 0;
    // The unit information screens are side trips from here; taking one as the return mode would
    // make the back button lead there instead of to the place the player came from.
    if (gLastGameMode != MODE_UNIT_INFO && gLastGameMode != MODE_INSPECT_UNIT)
        gBuyReturnMode = static_cast<uint8_t>(gLastGameMode);
    SetRecordSelected(BUY_GRADE_0, !upgrade);
    const SideRecord* side = CurrentSide();
    if (upgrade) {
        FillUpgradeRows();
        if (gPlaceCount == 0) {
            DebugPrint("ERROR: Went to Upgrade with no units!\n");
            gSuppressButtonDraw = 0;
            LeaveBuyScreen();
            return;
        }
        // With class 0 and no nation set, the first unit is bound to count as changed, so
        // ChooseUpgradeUnit builds the equipment list.
        gBuyNation = kNoBuyNation;
        gBuyEquip = 0;
        gBuyClass = 0;
        ChooseUpgradeUnit();
    } else {
        BuildPlaceTable(gCurrentPlayer);
        gBuyUnit = -1;
        gBuyEquip = 0;
        gBuyNation = side ? side->nations[0] : 0;
        gBuyNationSlot = 0;
        // The order matters: the counts enable the class buttons, ChooseClass picks among the
        // enabled ones, and RebuildLists lists the class that was picked.
        TakeClassCounts();
        ChooseClass();
        EmptyPanel();
        RebuildLists();
        ChooseClass();
    }
    gSuppressButtonDraw = 0;
    RedrawAll();
}

void DrawBuyScreen() {
    ClearTopAndBottomBars();
    // The bars above are cleared on each call, the rest is redrawn when something changed.
    // Background, records and texts go in that order, each over the last.
    if (!gFrameDirty) return;
    RestoreScreen();
    DrawHotspotList(gBuyList);
    DrawTexts();
    gFrameDirty = 0;
}

void LeaveBuyScreen() {
    const uint32_t back = gBuyReturnMode ? uint32_t{gBuyReturnMode} : uint32_t{MODE_BATTLE_MAP};
    if (gInScenarioEditor) {
        // While upgrading, gPlaceTable holds upgradable units rather than waiting ones, so its
        // count must not send the editor to deployment.
        SetGameMode(gPlaceCount > 0 && gGameMode != MODE_UPGRADE ? MODE_EDITOR_DEPLOY : back, true);
        return;
    }
    if (back == MODE_BATTLE_MAP && gGameMode != MODE_UPGRADE) {
        // Counted afresh: when units are waiting, a purchase made from the map leads on to
        // deployment instead of straight back.
        BuildPlaceTable(gCurrentPlayer);
        if (gPlaceCount > 0) {
            gDeployZoneOpen = 0;
            SetGameMode(MODE_DEPLOY, true);
            return;
        }
    }
    gRedrawNeeded = 1;
    SetGameMode(back, true);
}

void OpenPurchaseScreen() {
    SetGameMode(MODE_PURCHASE, true);
}

void OpenUpgradeScreen(int32_t unit) {
    // Set before the mode changes, since EnterBuyScreen keeps gBuyUnit when upgrading and starts
    // from that unit.
    gBuyUnit = static_cast<int16_t>(unit);
    SetGameMode(MODE_UPGRADE, true);
}

void BuyChooseNation(bool next) {
    const SideRecord* side = CurrentSide();
    if (InUpgradeMode() || !side) return;
    int32_t slot = gBuyNationSlot;
    if (next) {
        // The nation list ends at its first 0 or at kSideNations, and both directions wrap. With
        // three nations, next from slot 2 gives 0 and previous from slot 0 gives 2.
        slot = slot + 1 >= kSideNations || side->nations[slot + 1] == 0 ? 0 : slot + 1;
    } else if (slot > 0) {
        --slot;
    } else {
        slot = 0;
        while (slot + 1 < kSideNations && side->nations[slot + 1] != 0) ++slot;
    }
    if (side->nations[slot] == 0) slot = 0;
    gBuyNationSlot = static_cast<uint8_t>(slot);
    gBuyNation = side->nations[slot];
    const uint32_t before = gBuyClass;
    TakeClassCounts();
    ChooseClass();
    // The unit rows move only if the new nation forced another class; otherwise they stay where
    // the player scrolled them.
    if (gBuyClass != before) ScrollUnitsTo(FirstPositionOfClass(gBuyClass));
    RebuildLists();
    // The new list has dropped the chosen equipment, so its preview goes too. A waiting unit on
    // the panel stays.
    if (gBuyPanelNew) EmptyPanel();
    RedrawAll();
}

void BuyChooseClassButton(int32_t slot) {
    if (slot < 0 || slot >= kBuyClassButtons || !ClassButtonEnabled(slot)) return;
    if (gBuyClassButtons[slot] == gBuyClass) return;
    gBuyClassSlot = static_cast<uint8_t>(slot);
    gBuyClass = gBuyClassButtons[slot];
    for (int32_t s = 0; s < kBuyClassButtons; ++s) SetRecordSelected(static_cast<int16_t>(BUY_FIRST_CLASS + s), s == slot);
    RefreshAttachments();
    if (InUpgradeMode()) {
        const int32_t position = FirstPositionOfClass(gBuyClass);
        if (position >= 0) {
            gBuyUnit = PlaceUnitAt(position)->index;
            ChooseUpgradeUnit();
            return;
        }
    }
    ScrollUnitsTo(FirstPositionOfClass(gBuyClass));
    RebuildLists();
    if (gBuyPanelNew) EmptyPanel();
    RedrawAll();
}

void BuyChooseEquipRow(int32_t row) {
    if (row < 0 || row >= kBuyEquipRows) return;
    const uint16_t equip = gBuyList[BUY_FIRST_EQUIP_ROW + row].extra;
    if (equip == 0 || equip == gBuyEquip) return;
    // Set before ShowEquipOnPanel, which prices the new choice for the buy button.
    gBuyEquip = equip;
    // Buying new equipment and selecting a waiting unit exclude each other, so the sell button
    // goes inactive.
    if (!InUpgradeMode()) gBuyUnit = -1;
    ShowEquipOnPanel(equip);
    RedrawAll();
}

void BuyChooseUnitRow(int32_t row) {
    if (row < 0 || row >= kBuyUnitRows) return;
    const UnitRecord* unit = PlaceUnitAt(gBuyUnitScroll + row);
    if (!unit) return;
    gBuyEquip = 0;
    gBuyUnit = unit->index;
    if (InUpgradeMode()) {
        ChooseUpgradeUnit();
        return;
    }
    ShowUnitOnPanel(unit);
    RedrawAll();
}

void BuyChooseGrade(int32_t grade) {
    // A grade can be chosen only for new equipment on the panel; a waiting unit keeps the grade it
    // was bought with.
    if (InUpgradeMode() || !gBuyPanelNew || grade < 0 || grade > 2 || grade == gBuyGrade) return;
    gBuyGrade = static_cast<int16_t>(grade);
    ApplyGrade(gEditUnit, grade);
    for (int16_t g = 0; g < 3; ++g) SetRecordSelected(static_cast<int16_t>(BUY_GRADE_0 + g), g == grade);
    UpdateBuyButtons();
    RequestRedraw(false);
}

void BuyToggleAttachment(int32_t attachment) {
    if (attachment < 1 || attachment > 9 || !(gBuyPanelUnit || gBuyPanelNew)) return;
    // An inactive button marks an attachment the class may not have, or a third one while two are
    // chosen.
    if (!(gBuyList[BUY_FIRST_ATTACHMENT + attachment - 1].flags & HS_ENABLED)) return;
    // An attachment already on the panel is taken off; otherwise it goes into the first free slot.
    if (gEditUnit.attachment1 == attachment)
        gEditUnit.attachment1 = 0;
    else if (gEditUnit.attachment2 == attachment)
        gEditUnit.attachment2 = 0;
    else if (gEditUnit.attachment1 == 0)
        gEditUnit.attachment1 = static_cast<uint8_t>(attachment);
    else if (gEditUnit.attachment2 == 0)
        gEditUnit.attachment2 = static_cast<uint8_t>(attachment);
    RefreshAttachments();
    UpdateBuyButtons();
    RequestRedraw(false);
}

void BuyButtonClick() {
    // The flag holds the verdict of UpdateBuyButtons, so a choice the player cannot afford stops
    // here.
    if (!(gBuyList[BUY_BUY].flags & HS_ENABLED)) return;
    if (InUpgradeMode())
        Upgrade();
    else
        Buy();
}

void SellChosenUnit(bool confirmed) {
    UnitRecord* unit = ChosenUnit();
    if (!confirmed || InUpgradeMode() || !unit || unit->status != UNIT_WAITING || PlacePositionOf(unit->index) < 0) {
        RequestRedraw(false);
        return;
    }
    // Taken off the table while the unit's record is still whole, since SellWaitingUnit removes
    // the unit itself.
    RemoveFromPlaceTable(unit);
    if (gPlaceCount > 0) SortUnitListByClass(gPlaceTable, gPlaceCount);
    // The list is one shorter, so a scroll at its end would show an empty last row.
    gBuyUnitScroll = ClampUnitScroll(gBuyUnitScroll);
    SellWaitingUnit(unit);
    gBuyUnit = -1;
    EmptyPanel();
    RedrawAll();
}

std::string FormatBuyScreenDump() {
    // In other modes the result is empty, because the records and the price would describe no open
    // screen.
    if (gGameMode != MODE_PURCHASE && gGameMode != MODE_UPGRADE && gGameMode != MODE_EDITOR_PURCHASE) return {};
    char line[160];
    std::snprintf(line, sizeof line, "buyscreen nation=%u class=%u equip=%u unit=%d grade=%d price=%d waiting=%d list=",
                  gBuyNation, gBuyClass, gBuyEquip, gBuyUnit, gBuyGrade, GetBuyPrice(gBuyEquip, 0), gPlaceCount);
    std::string text = line;
    for (int32_t r = 0; r < kBuyEquipRows; ++r) {
        // Writes the equipment number stored in each row's record, with 0 for an empty row and a
        // comma before all but the first.
        std::snprintf(line, sizeof line, r ? ",%u" : "%u", gBuyList[BUY_FIRST_EQUIP_ROW + r].extra);
        text += line;
    }
    text += "\n";
    return text;
}
