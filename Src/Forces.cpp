// The force overview and the pre-battle review.
#include "Forces.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Calendar.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Dossier.h"
#include "Frame.h"
#include "Gui.h"
#include "Leader.h"
#include "Mainmenu.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Phase.h"
#include "Purchase.h"
#include "PurchaseScreen.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "TextEntry.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Upkeep.h"

// The rows of the list, sorted by sortKey read as a signed byte. The first gForceCount entries are
// in use; BuildForcesUnitList fills the rest with 0xFF, so their unit reads as -1. Entries hold
// unit indexes of gCurrentPlayer, not pointers, so the list has to be rebuilt after a unit is
// removed.
PlaceEntry gForceList[kUnitsPerPlayer];
int16_t gForceCount = 0;
// The list entry shown in the first row. ClampScroll keeps it from running past the last full page
// or below zero.
int16_t gForceScroll = 0;
// A unit index of the current player, not a position in gForceList; -1 when none is chosen. It
// therefore stays right when the list is scrolled or rebuilt.
int16_t gSelectedListUnit = -1;
// While it is 1, strength can be traded for prestige, disbanding pays back, and leaving the screen
// starts the first turn instead of returning to the map.
uint8_t gPreBattleReview = 0;
// Tells whether gEditUnit holds a copy to show. The panel draws from that copy, while changes go
// to the live record and reach the copy through RefreshPanel.
uint8_t gEditUnitValid = 0;
// By class, the first position in the list last given to SortUnitListByClass; -1 for a class that
// does not occur there.
int16_t gClassFirstRow[CLASS_COUNT];

// The rank of each unit class in the list, lowest first. GetForceSortKey multiplies it by ten and
// adds the nation's slot, so a new rank has to keep that result within 127 or the signed key turns
// negative and the class drops out of the list.
const uint8_t gClassListOrder[CLASS_COUNT] = {
    /* none */ kUnlistedClass, /* infantry */ 6, /* tank */ 0, /* recon */ 3, /* antitank */ 1,
    /* flak */ 5, /* fort */ kUnlistedClass, /* truck */ kUnlistedClass, /* artillery */ 2,
    /* air defence */ 4, /* fighter */ kUnlistedClass, /* tac bomber */ kUnlistedClass, /* helicopter */ 7,
    /* air transport and ships */ kUnlistedClass, kUnlistedClass, kUnlistedClass, kUnlistedClass, kUnlistedClass,
    kUnlistedClass, kUnlistedClass, kUnlistedClass, kUnlistedClass,
};

namespace {

constexpr int16_t kRowTop[5] = {65, 153, 241, 329, 417};
constexpr int16_t kRowLeft[2] = {320, 463};
constexpr int16_t kRowWidth = 117, kRowHeight = 55;
constexpr int16_t kPanelX = 151, kPanelY = 106;
constexpr int16_t kValueGridX = 119, kValueGridY = 221, kValueWidth = 44, kValueHeight = 53;
constexpr int32_t kFirstRowNameBox = 57, kFirstRowClassBox = 67;
constexpr int32_t kPanelNameBox = 77, kPanelClassBox = 78, kPanelEquipBox = 79, kStrengthBox = 80;
constexpr int32_t kFirstValueBox = 82, kPrestigeBox = 96;
constexpr int32_t kLeaderPowerFree = 14;
// Twenty characters and the closing zero; every block that RenameChosenUnit writes a name to has
// this size.
constexpr int32_t kUnitNameBytes = 21;
constexpr int32_t kUnitNameMax = 20;

constexpr uint16_t kOn = HS_ENABLED | HS_SHOWN;
// Reacts to the mouse without being drawn: the marks are part of the unit picture that lies under
// them.
constexpr uint16_t kArea = HS_ENABLED;

// The ability icons: equipment flag bit, icon art, help line.
struct AbilityIcon {
    uint32_t bit;
    int16_t art, help;
};
// The order is a priority. SetValueIcons takes the first four that match the equipment, so with
// five matching bits the last one in this table is not shown.
constexpr AbilityIcon kForceAbilities[] = {
    {1u << 2, 121, 465},  {1u << 3, 124, 466},  {1u << 9, 127, 467},  {1u << 12, 128, 468},
    {1u << 13, 126, 469}, {1u << 14, 123, 470}, {1u << 15, 122, 471}, {1u << 16, 125, 472},
};
constexpr int kShownAbilities = 4;

// Icon art per move mode, as on the purchase panel; modes above 11 show mode 0.
constexpr int16_t kMoveModeArt[12] = {228, 228, 228, 231, 228, 230, 229, 229, 228, 229, 231, 231};
// The fixed value icons of the grid, by cell; 0, 1 and 5 are chosen for the unit.
constexpr int16_t kValueArt[16] = {0, 0, 225, 226, 227, 0, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241};
// A -1 means no help line of its own. The entry for cell 5 is just a start value, since
// SetValueIcons sets the text of cells 0, 1 and 5 at each refresh.
constexpr int16_t kValueHelp[16] = {-1, -1, -1, -1, -1, 584, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Declared ahead because the record builders and the table below take the addresses of these
// functions.
void ForcesClick();
void ForcesRowClick();
void DrawForceRow(int16_t index);
void DrawPanelUnit(int16_t index);
void DrawPanelNation(int16_t index);
void LeaveForcesRightClick();

// Builds one record with the screen's common hover handler. Passing a drawAfter callback also sets
// HS_DRAW_AFTER, so the flag and the pointer cannot disagree. The casts are needed because braces
// refuse to narrow int parameters to 16 bits.
constexpr HotspotRecord Record(uint16_t flags, int x1, int y1, int x2, int y2, int art, int help,
                               void (*click)() = nullptr, void (*drawAfter)(int16_t) = nullptr) {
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
            nullptr,
            ForcesScreenHover};
}
constexpr HotspotRecord Button(int x, int y, int art, int help) {
    return Record(kOn, x, y, x + 25, y + 25, art, help, ForcesClick);
}

// The unit button of the panel (0) or of row 1-10: where its four small marks lie.
constexpr int16_t UnitLeft(int slot) {
    // Slots 1 to 5 fill the left column and 6 to 10 the right one. Slot 7 gives (7 - 1) / 5 = 1,
    // so x is 463, and in UnitTop 6 % 5 = 1, so y is 153.
    return slot == 0 ? kPanelX : kRowLeft[(slot - 1) / 5];
}
constexpr int16_t UnitTop(int slot) {
    return slot == 0 ? kPanelY : kRowTop[(slot - 1) % 5];
}
// kind 0 experience, 1 leader, 2 and 3 the attachments.
constexpr HotspotRecord MarkArea(int kind, int slot) {
    // Kinds 2 and 3 lie at the right edge, and the odd kinds in the lower half. Kind 3 of slot 7
    // is thus at 463 + 95 = 558 and 153 + 31 = 184.
    const int dx = kind >= 2 ? 95 : 4, dy = (kind & 1) ? 31 : 6;
    const int x = UnitLeft(slot) + dx, y = UnitTop(slot) + dy;
    return Record(kArea, x, y, x + 17, y + 17, -1, -1);
}
constexpr HotspotRecord RowRecord(int row) {
    // Rows count from 0 here, whereas UnitLeft and UnitTop count them from 1 because their slot 0
    // is the panel. Both must yield the same corner for the marks to sit on their row.
    const int x = kRowLeft[row / 5], y = kRowTop[row % 5];
    return Record(kOn, x, y, x + kRowWidth, y + kRowHeight, -1, -1, ForcesRowClick, DrawForceRow);
}
constexpr HotspotRecord ValueRecord(int cell) {
    const int x = kValueGridX + kValueWidth * (cell % 4), y = kValueGridY + kValueHeight * (cell / 4);
    return Record(HS_SHOWN, x, y, x + kValueWidth - 1, y + kValueHeight - 1, kValueArt[cell], kValueHelp[cell]);
}
constexpr HotspotRecord AbilityRecord(int slot) {
    const int x = 119 + 44 * slot, y = 438;
    // Starts with no flags and no art; SetValueIcons fills and shows as many of these as the
    // chosen unit needs.
    return Record(0, x, y, x + 20, y + 20, -1, -1);
}

}  // namespace

// A record is known by its position: the handlers receive the index and compare it with the
// FORCES_ constants. The first 44 must stay in the order kind * 11 + slot, which ShowMarkTooltip
// takes apart again, and the rows must stay consecutive from FORCES_FIRST_ROW. The full-screen
// record comes last before the HS_END entry that closes the list.
HotspotRecord gForcesHotspots[kForcesRecords + 1] = {
    MarkArea(0, 0), MarkArea(0, 1), MarkArea(0, 2), MarkArea(0, 3), MarkArea(0, 4), MarkArea(0, 5),
    MarkArea(0, 6), MarkArea(0, 7), MarkArea(0, 8), MarkArea(0, 9), MarkArea(0, 10),
    MarkArea(1, 0), MarkArea(1, 1), MarkArea(1, 2), MarkArea(1, 3), MarkArea(1, 4), MarkArea(1, 5),
    MarkArea(1, 6), MarkArea(1, 7), MarkArea(1, 8), MarkArea(1, 9), MarkArea(1, 10),
    MarkArea(2, 0), MarkArea(2, 1), MarkArea(2, 2), MarkArea(2, 3), MarkArea(2, 4), MarkArea(2, 5),
    MarkArea(2, 6), MarkArea(2, 7), MarkArea(2, 8), MarkArea(2, 9), MarkArea(2, 10),
    MarkArea(3, 0), MarkArea(3, 1), MarkArea(3, 2), MarkArea(3, 3), MarkArea(3, 4), MarkArea(3, 5),
    MarkArea(3, 6), MarkArea(3, 7), MarkArea(3, 8), MarkArea(3, 9), MarkArea(3, 10),
    /* 44 */ Record(HS_SHOWN, kPanelX, kPanelY, kPanelX + kRowWidth, kPanelY + kRowHeight, -1, -1, nullptr, DrawPanelUnit),
    /* 45-54 */ RowRecord(0), RowRecord(1), RowRecord(2), RowRecord(3), RowRecord(4), RowRecord(5), RowRecord(6),
    RowRecord(7), RowRecord(8), RowRecord(9),
    /* 55 */ Record(HS_ENABLED | HS_SHOWN, 121, 66, 141, 79, -1, -1, nullptr, DrawPanelNation),
    /* 56-71 */ ValueRecord(0), ValueRecord(1), ValueRecord(2), ValueRecord(3), ValueRecord(4), ValueRecord(5),
    ValueRecord(6), ValueRecord(7), ValueRecord(8), ValueRecord(9), ValueRecord(10), ValueRecord(11),
    ValueRecord(12), ValueRecord(13), ValueRecord(14), ValueRecord(15),
    /* 72-75 */ AbilityRecord(0), AbilityRecord(1), AbilityRecord(2), AbilityRecord(3),
    /* 76 */ Record(kOn, 583, 67, 600, 76, 110, 108, ForcesClick),
    /* 77 */ Record(kOn, 583, 461, 600, 470, 109, 109, ForcesClick),
    /* 78 */ Button(146, 508, 273, 510),
    /* 79 */ Button(186, 508, 272, 511),
    /* 80 */ Button(226, 508, 105, 505),
    /* 81 */ Button(346, 508, 79, 54),
    /* 82 */ Button(386, 508, 100, 491),
    /* 83 */ Button(426, 508, 94, 64),
    /* 84 */ Button(466, 508, 81, 107),
    /* 85 */ Button(426, 508, 93, 66),
    /* 86 */ Button(506, 508, 95, 432),
    /* 87 */ Button(553, 508, 98, 110),
    /* 88 */ Button(306, 508, 92, 67),
    /* 89 */ Button(266, 508, 83, 49),
    /* 90 */
    {HS_ENABLED | HS_NO_HOVER, 0, 0, 799, 599, -1, 453, 0, nullptr, nullptr, nullptr, LeaveForcesRightClick,
     ForcesScreenHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

bool IsPlayerIndex(int32_t player) {
    return player >= 0 && player < kPlayers;
}

// Takes -1 for no unit and answers null, so the result of RowUnit can be passed straight in. It
// does not look at the status; ChosenUnit does.
UnitRecord* ForceUnit(int32_t index) {
    return index >= 0 ? GetUnitPtr(gCurrentPlayer, index) : nullptr;
}

// The chosen index can outlive its unit, so the record is looked up afresh each time and a freed
// one counts as no choice. Callers have to test for null.
UnitRecord* ChosenUnit() {
    UnitRecord* unit = ForceUnit(gSelectedListUnit);
    return unit && unit->status != UNIT_FREE ? unit : nullptr;
}

// Gives -1 for a row below the end of the list, which callers take as an empty row.
int16_t RowUnit(int32_t row) {
    const int32_t entry = gForceScroll + row;
    return entry >= 0 && entry < gForceCount && entry < kUnitsPerPlayer ? gForceList[entry].unit : int16_t{-1};
}

void SetFlag(int16_t record, uint16_t flag, bool on) {
    uint16_t& flags = gForcesHotspots[record].flags;
    flags = static_cast<uint16_t>(on ? flags | flag : flags & ~flag);
}

// Enabled and drawn, or neither; the disabled look while shown but not enabled.
void ShowButton(int16_t record, bool shown) {
    SetFlag(record, HS_SHOWN, shown);
    SetFlag(record, HS_ENABLED, shown);
}
// Leaves HS_SHOWN alone, so a button hidden by ShowButton stays hidden. It would still become
// enabled, which is why RefreshPanel and UpdateStrengthButtons skip the buttons of the other mode.
void EnableButton(int16_t record, bool on) {
    SetFlag(record, HS_ENABLED, on);
    SetFlag(record, HS_DISABLED_LOOK, !on);
}

// An awarded unit takes no part in the prestige trade of the review: its strength is neither
// bought nor sold and disbanding it returns nothing.
bool IsReviewPurchaseFree(const UnitRecord* unit) {
    return unit && (unit->flags & UNIT_AWARDED);
}

// Gives -1 without a leader; the tooltip treats zero and below as no trait.
int32_t LeaderTraitOf(const UnitRecord* unit, bool second) {
    const LeaderRecord* leader = UnitLeader(unit);
    if (!leader) return -1;
    return second ? leader->power : leader->classPower;
}

void ClampScroll() {
    // With ten rows, 23 units allow a scroll of at most 13. With 6 units the limit is -4, and the
    // outer max raises it to 0.
    gForceScroll = static_cast<int16_t>(std::max(0, std::min<int32_t>(gForceScroll, gForceCount - kForceRows)));
}

// Applies the same limits as BuyStrengthPoint and SellStrengthPoint, so a lit button is one whose
// action will go through. Change the rules in both places.
void UpdateStrengthButtons() {
    const UnitRecord* unit = ChosenUnit();
    bool more = false, less = false;
    if (unit && !IsReviewPurchaseFree(unit)) {
        const int32_t nominal = GetUnitNominalStrength(unit);
        less = unit->strength > nominal;
        // Each level allows one point above the nominal strength: with nominal 10 and level 2 the
        // button goes dark at 12, or earlier when prestige does not cover the next point.
        more = unit->strength < nominal + unit->level && GetOverStrengthPointCost(unit) <= gPrestige[gCurrentPlayer & 3];
    }
    if (gPreBattleReview) {
        EnableButton(FORCES_STRENGTH_MORE, more);
        EnableButton(FORCES_STRENGTH_LESS, less);
    }
}

// Writes the icons that depend on the unit into the shared table. Everything is first set back to
// defaults, so that nothing of the previous unit remains; null equipment leaves it at that.
void SetValueIcons(const EquipRecord* equip) {
    HotspotRecord& transport = gForcesHotspots[FORCES_FIRST_VALUE];
    HotspotRecord& target = gForcesHotspots[FORCES_FIRST_VALUE + 1];
    HotspotRecord& move = gForcesHotspots[FORCES_FIRST_VALUE + 5];
    transport.art = -1;
    transport.text = -1;
    target.art = 224;
    target.text = 71;
    move.art = 228;
    move.text = 584;
    for (int i = 0; i < kShownAbilities; ++i) SetFlag(static_cast<int16_t>(FORCES_FIRST_ABILITY + i), HS_SHOWN, false);
    if (!equip) return;
    if (equip->transportType == TRANSPORT_NAVAL) {
        transport.art = 105;
        transport.text = 221;
    } else if (equip->transportType == TRANSPORT_AIR_MOBILE) {
        transport.art = 104;
        transport.text = 220;
    }
    target.art = equip->targetType == TARGET_SOFT ? 223 : 224;
    // Types up to 3 take text 70 plus their number, so type 2 gives 72; a higher one falls back to
    // 71.
    target.text = static_cast<int16_t>(equip->targetType == TARGET_SOFT ? 70 : equip->targetType <= 3 ? 70 + equip->targetType : 71);
    // The check keeps the index inside the 12 entries of kMoveModeArt. Mode 5 gives art 230 and
    // text 589.
    const int mode = equip->moveMode < 12 ? equip->moveMode : 0;
    move.art = kMoveModeArt[mode];
    move.text = static_cast<int16_t>(584 + mode);
    int shown = 0;
    for (const AbilityIcon& ability : kForceAbilities) {
        // Matching abilities are packed from the left without gaps, and those after the fourth are
        // dropped.
        if (!(equip->flags & ability.bit) || shown >= kShownAbilities) continue;
        HotspotRecord& icon = gForcesHotspots[FORCES_FIRST_ABILITY + shown++];
        icon.art = ability.art;
        icon.text = ability.help;
        icon.flags |= HS_SHOWN;
    }
}

// Square brackets mark a value that the equipment flag limits to defence. The colour is set back
// to 0 because the text colour is global and would carry over to the next box.
void PrintAttack(int32_t box, int32_t value, bool defenceOnly) {
    SetValueColor();
    PrintBox(box, defenceOnly ? "[%d]" : "%d", value);
    SetTextColorIndex(0);
}

void PrintPanelValues() {
    // Clearing comes before the early returns, so the texts of the previous unit vanish when
    // nothing is chosen. Prestige is printed even then.
    for (int32_t box = kPanelNameBox; box <= kPrestigeBox; ++box) ClearBox(box);
    const char* prestige = GetText(TEXT_GUI, 113);
    PrintBox(kPrestigeBox, "%s : %d", prestige ? prestige : "", gPrestige[gCurrentPlayer & 3]);
    if (!gEditUnitValid) return;
    // The values come from the copy, so after a change to the live unit RefreshPanel has to run
    // before they are right here.
    const UnitRecord* unit = &gEditUnit;
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!equip) return;
    const char* name = GetUnitName(unit);
    const char* className = GetEquipmentClassName(GetEquipPtr(unit->baseEquip));
    const char* equipName = GetUnitEquipmentName(unit);
    PrintBox(kPanelNameBox, "%s", name ? name : "");
    PrintBox(kPanelClassBox, "%s", className ? className : "");
    PrintBox(kPanelEquipBox, "%s", equipName ? equipName : "");
    const char* strength = GetText(TEXT_GUI, 575);
    UnitRecord* live = ChosenUnit();
    const int32_t limit = live ? GetReinforceLimit(live) : 0;
    // The second number is the strength the unit could be brought up to. The text serves as the
    // format, so a replacement must take exactly two integers, as the fallback does.
    PrintBox(kStrengthBox, strength ? strength : "%d %d", unit->strength, unit->strength + limit);
    PrintBox(kFirstValueBox, "%d", GetUnitMaxAmmo(unit));
    // Each kind of attachment counts once, even if it sits in both places. A unit with both kinds
    // spots 2 further than its equipment.
    const int32_t spotBonus = (unit->attachment1 == ATTACH_CAV || unit->attachment2 == ATTACH_CAV ? 1 : 0) +
                              (unit->attachment1 == ATTACH_ATTACK_HELI || unit->attachment2 == ATTACH_ATTACK_HELI ? 1 : 0);
    if (spotBonus) SetTextColorIndex(TEXT_COLOR_BONUS);
    PrintBox(kFirstValueBox + 1, "%d", equip->spotting + spotBonus);
    SetTextColorIndex(0);
    const bool cav = UnitHasAttachment(unit, ATTACH_CAV);
    if (cav) SetTextColorIndex(TEXT_COLOR_BONUS);
    // The attachment lowers the profile by one but not below zero, and the bonus colour marks the
    // change.
    PrintBox(kFirstValueBox + 2, "%d", cav ? std::max(0, equip->profile - 1) : equip->profile);
    SetTextColorIndex(0);
    PrintBox(kFirstValueBox + 3, "%d", equip->move);
    PrintBox(kFirstValueBox + 4, "%d", equip->range);
    const uint32_t f = equip->flags;
    PrintAttack(kFirstValueBox + 5, GetUnitSoftAttack(unit), f & (1u << 4));
    // The same close combat value fills two cells of the grid, this one and the one at offset 10,
    // both bracketed by the same flag bit.
    const int32_t close = GetUnitCloseCombat(unit);
    PrintAttack(kFirstValueBox + 6, close, f & (1u << 18));
    PrintAttack(kFirstValueBox + 7, GetUnitHeliAttack(unit), f & (1u << 10));
    PrintAttack(kFirstValueBox + 8, GetUnitHardAttack(unit), f & (1u << 5));
    PrintAttack(kFirstValueBox + 9, GetUnitAirAttack(unit), f & (1u << 6));
    PrintAttack(kFirstValueBox + 10, close, f & (1u << 18));
    PrintBox(kFirstValueBox + 11, "%d", equip->groundDefense);
    PrintBox(kFirstValueBox + 12, "%d", GetUnitAirDefense(unit));
    PrintBox(kFirstValueBox + 13, "%d", equip->indirectDefense);
}

void PrintRowTexts() {
    for (int32_t row = 0; row < kForceRows; ++row) {
        // Both boxes are cleared before the unit is looked up, otherwise rows past the end of the
        // list would keep the text of the page before.
        ClearBox(kFirstRowNameBox + row);
        ClearBox(kFirstRowClassBox + row);
        const UnitRecord* unit = ForceUnit(RowUnit(row));
        if (!unit) continue;
        const char* name = GetUnitName(unit);
        const char* className = GetEquipmentClassName(GetEquipPtr(unit->baseEquip));
        PrintBox(kFirstRowNameBox + row, "%s", name ? name : "");
        PrintBox(kFirstRowClassBox + row, "%s", className ? className : "");
    }
}

// Brings just the flags of the rows and the two scroll buttons into line; names and pictures are
// looked up again at drawing time. Call it after a change to the list, the scroll or the choice.
void RefreshRows() {
    for (int32_t row = 0; row < kForceRows; ++row) {
        const int16_t unit = RowUnit(row);
        HotspotRecord& record = gForcesHotspots[FORCES_FIRST_ROW + row];
        record.flags = static_cast<uint16_t>(unit >= 0 ? record.flags | HS_ENABLED : record.flags & ~HS_ENABLED);
        // The test for unit >= 0 matters: an empty row and a missing choice are both -1, and
        // without it empty rows would appear selected.
        const bool chosen = unit >= 0 && unit == gSelectedListUnit;
        record.flags = static_cast<uint16_t>(chosen ? record.flags | HS_SELECTED : record.flags & ~HS_SELECTED);
    }
    EnableButton(FORCES_ROWS_UP, gForceScroll > 0);
    EnableButton(FORCES_ROWS_DOWN, gForceCount > gForceScroll + kForceRows);
}

// Copies the live unit into the panel first, then derives icons and buttons from it. This is what
// makes a bought or sold strength point visible. If the live unit is gone the old copy is kept, so
// whoever removes a unit must clear gEditUnitValid as well.
void RefreshPanel() {
    if (gEditUnitValid) {
        if (UnitRecord* live = ChosenUnit()) gEditUnit = *live;
    }
    SetFlag(FORCES_PANEL_UNIT, HS_ENABLED, gEditUnitValid);
    SetValueIcons(gEditUnitValid ? GetUnitEquip(&gEditUnit) : nullptr);
    const UnitRecord* unit = ChosenUnit();
    // This button belongs to the normal screen and the upgrade button to the review; each is
    // touched in its own mode alone, so the hidden one is not enabled.
    if (!gPreBattleReview) EnableButton(FORCES_SHOW_ON_MAP, unit != nullptr);
    EnableButton(FORCES_INSPECT, unit != nullptr);
    EnableButton(FORCES_RENAME, unit != nullptr);
    EnableButton(FORCES_DISBAND, unit != nullptr);
    if (gPreBattleReview) EnableButton(FORCES_UPGRADE, unit != nullptr);
    UpdateStrengthButtons();
    // The help line follows the rule of DisbandChosenUnit: 328 where disbanding returns prestige,
    // 67 where it returns nothing.
    gForcesHotspots[FORCES_DISBAND].text =
        static_cast<int16_t>(gPreBattleReview && unit && !IsReviewPurchaseFree(unit) ? 328 : 67);
}

// Composes map, screen objects and the blended panel and saves the result. DrawForcesScreen starts
// each frame from that saved picture and DrawRenameField wipes its text with it, so SaveScreen has
// to follow the panel. The count is tested because shape 2 needs at least three shapes in the set.
void RepaintBackground() {
    gSuppressButtonDraw = 1;
    CopyMapViewToBack(gViewX, gViewY, 0);
    RedrawActiveObjects();
    if (gPurchaseShapes.count > 2) DrawShapeBlended(&gBackDesc, &gPurchaseShapes, 2, 105, 38, 60);
    SaveScreen();
    gSuppressButtonDraw = 0;
    RequestRedraw(false);
}

// Draws nothing for null, which leaves empty rows blank.
void DrawUnitSlot(const UnitRecord* unit, int16_t index) {
    if (unit) DrawUnitButton(unit, &gForcesHotspots[index]);
}

void DrawForceRow(int16_t index) {
    DrawUnitSlot(ForceUnit(RowUnit(index - FORCES_FIRST_ROW)), index);
}

void DrawPanelUnit(int16_t index) {
    if (gEditUnitValid) DrawUnitSlot(&gEditUnit, index);
}

void DrawPanelNation(int16_t index) {
    if (!gEditUnitValid) return;
    const int32_t nation = gEditUnit.nation;
    const HotspotRecord& record = gForcesHotspots[index];
    // Nations count from 1 and the flag shapes from 0; values outside 1 to 31 draw no flag.
    if (nation >= 1 && nation <= 31) DrawShape(&gBackDesc, &gFlagShapes, nation - 1, record.x1, record.y1);
}

// Moves by whole pages, yet the last page is kept full. With ten rows and 23 units, paging down
// goes 0, 10, 13 and then stops; paging up goes 13, 3, 0.
void ScrollRows(int32_t by) {
    if (by > 0 && gForceCount <= gForceScroll + kForceRows) return;
    gForceScroll = static_cast<int16_t>(gForceScroll + by);
    ClampScroll();
    RefreshRows();
    RequestRedraw(false);
}

void ShowChosenOnMap() {
    UnitRecord* unit = ChosenUnit();
    // The unit may refuse to become active, or no current unit may result; then the screen stays
    // open and nothing else has changed here.
    if (!unit || !SetUnitActive(gCurrentPlayer, unit->index, true, false) || gCurrentUnit < 0) return;
    const EquipRecord* equip = GetUnitEquip(unit);
    // Medium 1 belongs with the air layer. The layer is switched when it disagrees with the chosen
    // unit, so that the map opens on the layer the unit is in.
    if (equip && (equip->medium == 1) != (gAirLayer != 0)) {
        gAirLayer = gAirLayer ? 0 : 1;
        ForceRedraw();
    }
    FillMoveMaps(unit, 255, 255);
    gRedrawNeeded = 1;
    SetGameMode(MODE_BATTLE_MAP, true);
}

// The name well of the panel while a new name is typed.
void DrawRenameField(char* buffer) {
    // Called by EnterText while the name is typed. The well is restored from the saved screen
    // first, or each new text would be drawn over the last one.
    const TextBox& box = gTextBoxes[kPanelNameBox];
    // A Rect ends one past its last pixel, while the text box edges are part of the box, hence the
    // + 1.
    Rect well{box.left, box.top, box.right + 1, box.bottom + 1};
    BltFast(gBackBuffer, well.left, well.top, gSavedScreen, &well, BLT_WAIT);
    AddDirtyRect(box.left, box.top, box.right, box.bottom);
    // The caret is on for 250 ms and off for 250 ms.
    const bool caret = (GetTickMs() / 250) % 2 == 0;
    SetTextColorIndex(TEXT_COLOR_BRIGHT_YELLOW);
    PrintXY(box.left, box.top, &gBackDesc, "%s%s", buffer, caret ? "|" : " ");
    SetTextColorIndex(0);
}

// Gives the chosen unit a name of its own, kept in the unit names table and marked by
// UNIT_CUSTOM_NAME. A cancelled or empty entry leaves the old name in place.
void RenameChosenUnit() {
    UnitRecord* unit = ChosenUnit();
    if (!unit) return;
    gInspectUnitPtr = unit;
    const char* current = GetUnitName(unit);
    EnterText(kUnitNameMax, false, current ? current : "", DrawRenameField);
    if (!gTextEntryCancelled && gTextEntryBuffer[0]) {
        // The name index is used as the unit's own slot just when the flag is set; otherwise -1
        // leads to a newly allocated slot, so a name the unit did not own is not overwritten.
        int32_t slot = (unit->flags & UNIT_CUSTOM_NAME) ? unit->nameIndex : -1;
        if (slot >= 0 && slot < kTextTableLines) {
            // The slot keeps its number; its text is replaced by a block that holds any new name,
            // whatever size the old one had.
            char* block = static_cast<char*>(CheckedCalloc(kUnitNameBytes, 1, __LINE__, "Forces"));
            // The new block is obtained before the old one is freed, so a failed allocation leaves
            // the old name intact, and the slot of -1 skips the rest.
            if (block) {
                std::free(gTextTables[TEXT_UNIT_NAMES][slot]);
                gTextTables[TEXT_UNIT_NAMES][slot] = block;
            } else {
                slot = -1;
            }
        } else {
            slot = AllocTextSlot(TEXT_UNIT_NAMES, kUnitNameBytes);
        }
        if (slot >= 0) {
            // Cuts the entry at 20 characters, which with the closing zero fills the block
            // exactly.
            std::snprintf(gTextTables[TEXT_UNIT_NAMES][slot], kUnitNameBytes, "%.*s", kUnitNameMax, gTextEntryBuffer);
            unit->nameIndex = static_cast<uint16_t>(slot);
            unit->flags |= UNIT_CUSTOM_NAME;
            // The copy needs the new index and flag too, or the panel would go on printing the old
            // name.
            if (gEditUnitValid) gEditUnit = *unit;
        }
    }
    ReplayDeferredClick();
    RequestRedraw(false);
}

// Shared handler of the buttons, told apart by gActiveButton. Where another screen reads a global
// to know its subject or where to return, that global is set before SetGameMode switches over.
void ForcesClick() {
    const int16_t button = gActiveButton;
    switch (button) {
        case FORCES_ROWS_UP:
            ScrollRows(-kForceRows);
            break;
        case FORCES_ROWS_DOWN:
            ScrollRows(kForceRows);
            break;
        case FORCES_STRENGTH_MORE:
            BuyStrengthPoint();
            break;
        case FORCES_STRENGTH_LESS:
            SellStrengthPoint();
            break;
        case FORCES_AIR_SUPREMACY:
            gRedrawNeeded = 1;
            SetGameMode(MODE_AIR_SUPREMACY, true);
            break;
        case FORCES_DOSSIER:
            gRedrawNeeded = 1;
            gDossierSource = kDossierOfCurrentPlayer;
            SetGameMode(MODE_DOSSIER, true);
            break;
        case FORCES_INSPECT:
            if (UnitRecord* unit = ChosenUnit()) {
                gRedrawNeeded = 1;
                gInspectUnitPtr = unit;
                SetGameMode(MODE_INSPECT_UNIT, true);
            }
            break;
        case FORCES_SHOW_ON_MAP:
            ShowChosenOnMap();
            break;
        case FORCES_PURCHASE:
            gRedrawNeeded = 1;
            SetGameMode(MODE_PURCHASE, true);
            break;
        case FORCES_UPGRADE:
            if (UnitRecord* unit = ChosenUnit()) {
                gRedrawNeeded = 1;
                OpenUpgradeScreen(unit->index);
            }
            break;
        case FORCES_RENAME:
            RenameChosenUnit();
            break;
        case FORCES_LEAVE:
            LeaveForcesScreen();
            break;
        case FORCES_DISBAND: {
            const UnitRecord* unit = ChosenUnit();
            const char* question = GetText(TEXT_GUI, 431);
            // The unit is removed on an answer of 1 and kept on any other. The redraw follows in
            // both cases, since the requester has been over the screen.
            if (unit && ShowRequester(question ? question : "?", true) == 1) DisbandChosenUnit();
            RequestRedraw(false);
            break;
        }
        case FORCES_OPTIONS:
            gRedrawNeeded = 1;
            gOptionsReturnMode = MODE_FORCES;
            SetGameMode(MODE_LOADSAVE_OPTIONS, true);
            break;
        default:
            break;
    }
}

void ForcesRowClick() {
    const int16_t unit = RowUnit(gActiveButton - FORCES_FIRST_ROW);
    // Clicking an empty row or the unit already chosen does nothing, so a click cannot clear the
    // choice.
    if (unit < 0 || unit == gSelectedListUnit) return;
    ChooseForceUnit(unit);
    RequestRedraw(false);
}

void LeaveForcesRightClick() {
    // Leaving the review starts the battle and cannot be undone, so there it takes the button and
    // not a stray right click.
    if (!gPreBattleReview) LeaveForcesScreen();
}

// Slot 0 is the panel's copy and slots 1 to 10 are the visible rows, the same numbering as in
// MarkArea.
const UnitRecord* HoverUnit(int32_t slot) {
    if (slot == 0) return gEditUnitValid ? &gEditUnit : nullptr;
    return ForceUnit(RowUnit(slot - 1));
}

// The tooltip of a small area: grade, leader traits or attachment of that unit.
void ShowMarkTooltip(int16_t area) {
    // Undoes the order of the table: area 29 is 29 % 11 = slot 7, the seventh row, and 29 / 11 =
    // kind 2, the first attachment.
    const UnitRecord* unit = HoverUnit(area % 11);
    if (!unit) {
        HideTooltip();
        return;
    }
    char text[127] = "";
    const int kind = area / 11;
    if (kind == 0) {
        const char* grade = GetText(TEXT_GUI, 580 + GetUnitExperienceGrade(unit));
        std::snprintf(text, sizeof text, "%s", grade ? grade : "");
    } else if (kind == 1) {
        const int32_t first = LeaderTraitOf(unit, false), second = LeaderTraitOf(unit, true);
        const char* a = first > 0 ? GetText(TEXT_GUI, 269 + first) : nullptr;
        // A second trait equal to the first is left out, so the same name does not appear twice
        // around the slash.
        const char* b = second > 0 && second != first ? GetText(TEXT_GUI, 269 + second) : nullptr;
        if (a && b)
            std::snprintf(text, sizeof text, "%s/%s", a, b);
        else if (a || b)
            std::snprintf(text, sizeof text, "%s", a ? a : b);
    } else {
        const uint8_t attachment = kind == 2 ? unit->attachment1 : unit->attachment2;
        const char* name = attachment ? GetText(TEXT_GUI, 94 + attachment) : nullptr;
        std::snprintf(text, sizeof text, "%s", name ? name : "");
    }
    // With nothing to say, the tooltip of the area before must go, or it would seem to describe
    // this one.
    if (!text[0]) {
        HideTooltip();
        return;
    }
    ClearTopBar();
    // Centres the text on a screen 800 wide: a text of 120 starts at 400 - 60 = 340.
    ShowTooltip(static_cast<int16_t>(400 - GetTextWidth(text) / 2), 5, 0, "%s", text);
}

}  // namespace

// Orders by class first and by the nation's place in the side second. A recon unit (rank 3) of the
// side's second nation gets 3 * 10 + 1 = 31. A nation the side does not list sorts after the
// listed ones; for this not to reach into the next class, kSideNations must stay below 10. The
// side is that of gCurrentPlayer, not of the unit.
int8_t GetForceSortKey(const UnitRecord* unit) {
    const uint8_t unitClass = GetUnitBaseClass(unit);
    const uint8_t order = unitClass < CLASS_COUNT ? gClassListOrder[unitClass] : kUnlistedClass;
    int32_t slot = kSideNations;
    if (IsPlayerIndex(gCurrentPlayer)) {
        const SideRecord& side = gScenarioHeader.sides[gCurrentPlayer];
        for (int32_t i = 0; i < kSideNations; ++i) {
            if (side.nations[i] == unit->nation) {
                slot = i;
                break;
            }
        }
    }
    // Eight bits with sign, as the list keeps it: an unlisted class comes out negative.
    return static_cast<int8_t>(static_cast<uint8_t>(order * 10 + slot));
}

// Collects the units that are present, leaving out free records, those still to arrive, unlisted
// classes and, in the review, fixed units. It also returns the scroll to the top but leaves the
// choice alone, so the caller must check that the chosen unit is still listed.
void BuildForcesUnitList() {
    gForceCount = 0;
    gForceScroll = 0;
    std::memset(gForceList, 0xFF, sizeof gForceList);
    if (!IsPlayerIndex(gCurrentPlayer)) return;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(gCurrentPlayer, index);
        if (unit->status == UNIT_FREE || unit->arrivalTurn != 0) continue;
        if (gPreBattleReview && (unit->flags & UNIT_FIXED)) continue;
        const int8_t key = GetForceSortKey(unit);
        if (key < 0) continue;
        int32_t at = gForceCount;
        for (int32_t i = 0; i < gForceCount; ++i) {
            // Insertion goes before the first strictly greater key, so units with equal keys keep
            // the order of their indexes.
            if (static_cast<int8_t>(gForceList[i].sortKey) > key) {
                at = i;
                break;
            }
        }
        // Makes room by moving the tail up one; at the end of the list this moves zero bytes. The
        // loop adds each index at most once, so the array cannot overflow.
        std::memmove(&gForceList[at + 1], &gForceList[at], (gForceCount - at) * sizeof(PlaceEntry));
        gForceList[at] = {static_cast<int16_t>(index), static_cast<uint8_t>(key)};
        ++gForceCount;
    }
}

// Sorts a list given by the caller, whose units must belong to the current player. Keys are
// computed afresh, but an entry without a unit keeps the key it came with. Unlike
// BuildForcesUnitList it drops nothing, so unlisted classes, with their negative keys, come first.
void SortUnitListByClass(PlaceEntry* list, int32_t count) {
    if (!list || count <= 0) return;
    count = std::min<int32_t>(count, kUnitsPerPlayer);
    for (int32_t i = 0; i < count; ++i) {
        const UnitRecord* unit = list[i].unit >= 0 ? GetUnitPtr(gCurrentPlayer, list[i].unit) : nullptr;
        if (unit) list[i].sortKey = static_cast<uint8_t>(GetForceSortKey(unit));
    }
    for (int32_t pass = count - 1; pass >= 1; --pass) {
        for (int32_t i = 0; i < pass; ++i) {
            // A strict comparison swaps no equal keys, which keeps their order.
            if (static_cast<int8_t>(list[i + 1].sortKey) < static_cast<int8_t>(list[i].sortKey))
                std::swap(list[i], list[i + 1]);
        }
    }
    std::fill(std::begin(gClassFirstRow), std::end(gClassFirstRow), int16_t{-1});
    for (int32_t i = 0; i < count; ++i) {
        const UnitRecord* unit = list[i].unit >= 0 ? GetUnitPtr(gCurrentPlayer, list[i].unit) : nullptr;
        // CLASS_COUNT stands for an entry without a unit and fails the range test below.
        const uint8_t unitClass = unit ? GetUnitBaseClass(unit) : uint8_t{CLASS_COUNT};
        if (unitClass < CLASS_COUNT && gClassFirstRow[unitClass] < 0) gClassFirstRow[unitClass] = static_cast<int16_t>(i);
    }
}

// Sets the index, the valid flag and the copy together, then refreshes. An index of -1 clears all
// three uses of the choice. It requests no redraw; the caller does that.
void ChooseForceUnit(int16_t index) {
    UnitRecord* unit = ForceUnit(index);
    gSelectedListUnit = unit ? index : int16_t{-1};
    gEditUnitValid = unit ? 1 : 0;
    if (unit) gEditUnit = *unit;
    RefreshRows();
    RefreshPanel();
}

bool BuyStrengthPoint() {
    UnitRecord* unit = ChosenUnit();
    if (!gPreBattleReview || !unit || IsReviewPurchaseFree(unit)) return false;
    // The price is taken before the strength changes, so the test and the payment use the same
    // figure.
    const int32_t price = GetOverStrengthPointCost(unit);
    const int32_t player = unit->player & 3;
    if (unit->strength >= GetUnitNominalStrength(unit) + unit->level || price > gPrestige[player]) return false;
    ++unit->strength;
    // The maximum rises with the strength, and SellStrengthPoint lowers both again.
    ++unit->maxStrength;
    ChangePrestige(price, player, true);
    RefreshPanel();
    RequestRedraw(false);
    return true;
}

// Gives back one point bought above the nominal strength and credits its price. It stops at the
// nominal strength, so the basic strength of a unit cannot be turned into prestige.
bool SellStrengthPoint() {
    UnitRecord* unit = ChosenUnit();
    if (!gPreBattleReview || !unit || IsReviewPurchaseFree(unit)) return false;
    if (unit->strength <= GetUnitNominalStrength(unit)) return false;
    const int32_t price = GetOverStrengthPointCost(unit);
    --unit->strength;
    if (unit->maxStrength > 0) --unit->maxStrength;
    ChangePrestige(price, unit->player & 3, false);
    RefreshPanel();
    RequestRedraw(false);
    return true;
}

bool DisbandChosenUnit() {
    UnitRecord* unit = ChosenUnit();
    if (!unit) return false;
    // The choice is dropped before the unit is removed, so the refresh at the end finds no unit
    // and empties the panel.
    gEditUnitValid = 0;
    gSelectedListUnit = -1;
    // The value has to be read and credited while the record still exists. Outside the review
    // disbanding pays nothing.
    if (gPreBattleReview && !IsReviewPurchaseFree(unit)) ChangePrestige(GetUnitPrestigeValue(unit), unit->player & 3, false);
    RemoveUnit(unit, false, false);
    BuildForcesUnitList();
    ClampScroll();
    RefreshRows();
    RefreshPanel();
    return true;
}

void EnterForcesScreen() {
    // The review belongs to a campaign battle: a game begun since has none.
    if (!gCampaignActive) gPreBattleReview = 0;
    SetHotspotList(gForcesHotspots);
    gForcesHotspots[FORCES_CAPTION].text = static_cast<int16_t>(gPreBattleReview ? 576 : 453);
    // Coming back from the wait mode or from text entry, the list, scroll and choice are kept as
    // they were; from elsewhere the list is rebuilt.
    if (gLastGameMode != MODE_WAIT && gLastGameMode != MODE_TEXT_ENTRY) {
        BuildForcesUnitList();
        // The choice survives the screens opened from here (the requester, the dossier...); a unit
        // that left the list is no longer chosen, and the main screen brings its own selection.
        bool listed = false;
        for (int32_t i = 0; i < gForceCount; ++i) listed = listed || gForceList[i].unit == gSelectedListUnit;
        if (!listed || gLastGameMode == MODE_BATTLE_MAP) {
            gSelectedListUnit = -1;
            gEditUnitValid = 0;
        }
        // From the map the unit active there becomes the choice and the list scrolls to it. With
        // ten rows and 23 units, entry 17 asks for scroll 17, is clamped to 13 and appears in row
        // 4, counted from 0. A unit that is not in the list leaves nothing chosen.
        if (gLastGameMode == MODE_BATTLE_MAP && !gPreBattleReview && ForceUnit(gCurrentUnit)) {
            for (int32_t i = 0; i < gForceCount; ++i) {
                if (gForceList[i].unit != gCurrentUnit) continue;
                gSelectedListUnit = gCurrentUnit;
                gEditUnitValid = 1;
                gEditUnit = *ForceUnit(gCurrentUnit);
                gForceScroll = static_cast<int16_t>(i);
                ClampScroll();
                break;
            }
        }
        for (int16_t record : {FORCES_STRENGTH_MORE, FORCES_STRENGTH_LESS, FORCES_AIR_SUPREMACY, FORCES_UPGRADE})
            ShowButton(record, gPreBattleReview);
        ShowButton(FORCES_SHOW_ON_MAP, !gPreBattleReview);
    }
    if (gLastGameMode != MODE_WAIT) {
        // This follows ShowButton because ShowButton enables what it shows; the refresh then
        // darkens the buttons that do not apply to the present choice.
        RefreshRows();
        RefreshPanel();
        RepaintBackground();
    }
}

// The texts are printed after the hotspots so that they lie on top of them.
void DrawForcesScreen() {
    RestoreScreen();
    DrawHotspotList(gForcesHotspots);
    PrintRowTexts();
    PrintPanelValues();
}

void LeaveForcesScreen() {
    if (!gPreBattleReview) {
        SetGameMode(MODE_BATTLE_MAP, true);
        return;
    }
    // Leaving the review begins the battle: the flag is cleared, so that the screen opens in its
    // normal form later, and weather and turn counters are set before StartNewTurn runs.
    gPreBattleReview = 0;
    gRedrawNeeded = 1;
    InitWeather();
    gTurn = 1;
    gFirstTurn = 1;
    StartNewTurn(true, false);
}

void ForcesScreenHover() {
    // The work is done once per change of button, which also keeps the tooltip from being rebuilt
    // while the mouse rests.
    if (gActiveButton == gLastHoverButton) return;
    const int16_t former = gLastHoverButton;
    // Draws the former button again to remove the hover frame it may carry.
    if (former >= FORCES_ROWS_UP && former < FORCES_CAPTION) DrawButton(former);
    const int16_t active = gActiveButton;
    if (active >= 0 && active < FORCES_PANEL_UNIT) {
        ShowMarkTooltip(active);
    } else if (active >= FORCES_ROWS_UP && active < FORCES_CAPTION) {
        // A disabled button still explains itself but gets no frame.
        if (gForcesHotspots[active].flags & HS_ENABLED) DrawHoverFrame();
        ShowButtonHelp();
    } else if (active == FORCES_NATION && gEditUnitValid) {
        // Nation 1 has text 0, the same shift as for the flags.
        const char* nation = gEditUnit.nation >= 1 ? GetText(TEXT_GUI, gEditUnit.nation - 1) : nullptr;
        if (nation) {
            ClearTopBar();
            ShowTooltip(static_cast<int16_t>(400 - GetTextWidth(nation) / 2), 5, 0, "%s", nation);
        }
    } else if (active >= 0 && active < gHotspotCount && gForcesHotspots[active].text >= 0) {
        ShowButtonHelp();
    } else {
        HideTooltip();
    }
    // Recorded last, because the code above still needs the former button.
    SetLastHoverButton(active);
}

// The flag must be set before the mode changes, since EnterForcesScreen builds the list and picks
// the buttons by it. That function clears it again when no campaign is active.
void EnterPreBattleReview() {
    gPreBattleReview = 1;
    gSelectedListUnit = -1;
    gEditUnitValid = 0;
    gRedrawNeeded = 1;
    SetGameMode(MODE_FORCES, true);
}

void LeaveNewEquipmentScreen() {
    // Outside a network game player 1 is handed to the computer, and this must be settled before
    // the turns start.
    if (!IsNetworkGame()) gPlayerTable[1].computer = 1;
    gRedrawNeeded = 1;
    StartGameTurns(true, false);
}

// Takes five arguments to fit a callback's signature and uses none of them.
void CollectNewEquipmentAndStart(int32_t, int32_t, int32_t, int32_t, int32_t) {
    LeaveNewEquipmentScreen();
}

// Writes the state as one line of text, such as "forces review=0 count=3 scroll=0 chosen=7 panel=1
// units=0,7,12", with the name added when the panel holds a unit. The units appear in list order.
std::string FormatForcesDump() {
    char line[160];
    std::snprintf(line, sizeof line, "forces review=%u count=%d scroll=%d chosen=%d panel=%u units=", gPreBattleReview,
                  gForceCount, gForceScroll, gSelectedListUnit, gEditUnitValid);
    std::string out = line;
    for (int32_t i = 0; i < gForceCount && i < kUnitsPerPlayer; ++i) {
        if (i) out += ',';
        out += std::to_string(gForceList[i].unit);
    }
    const char* name = gEditUnitValid ? GetUnitName(&gEditUnit) : nullptr;
    if (name) out += std::string(" name=\"") + name + "\"";
    return out + "\n";
}
