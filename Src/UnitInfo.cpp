// The unit information screen (game mode 31): a translucent panel over the map with one unit's
// record, and the orders its owner may give it from there.
#include "UnitInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Airpower.h"
#include "Campaign.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Frame.h"
#include "Leader.h"
#include "Mainmenu.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "TextEntry.h"
#include "Undo.h"
#include "Unit.h"
#include "UnitValue.h"
#include "Upkeep.h"

// Shows one unit's record on a panel over the map and passes the orders given there to the supply,
// replacement, air mission and rename code. ShowUnitInfo stores the unit in gInfoUnitPtr and
// switches the mode; EnterUnitInfoScreen then fits the global record table gUnitInfoList to that
// unit, and DrawUnitInfoScreen paints it when the frame is dirty. The table's callbacks find the
// unit again through gInfoUnitPtr, so the pointer must be set before the screen is entered.
// Hovering redraws single records over the saved screen, without a full repaint. Because the table
// outlives a visit, each entry has to reset what the last unit left in it.
UnitRecord* gInfoUnitPtr = nullptr;
// While this is set the screen serves as an announcement: the five order buttons stay off, the
// unit's own name is left out, text 323 is printed, and leaving goes on to
// CollectNewEquipmentAndStart instead of the previous mode.
uint8_t gNewEquipmentNotice = 0;
uint8_t gRenameFromMain = 0;
uint8_t gAirLayer = 0;

namespace {

constexpr int32_t kBoxWidth = 44;
constexpr int32_t kBoxHeight = 53;
constexpr int32_t kBoxLeft = 285;
constexpr int32_t kBoxTop = 213;
constexpr int32_t kBoxStepX = 56;
constexpr int32_t kBoxStepY = 58;
constexpr int32_t kTooltipY = 60;
// The four name lines below the panel's icon block.
constexpr int32_t kNameLinesBottom = 210;

// The art of the fixed value boxes 15-28 (the transport, target type and move-mode boxes depend
// on the unit); -1 where the unit decides.
constexpr int16_t kValueBoxArt[16] = {-1, -1, 225, 226, 227, -1, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241};
// Indexed by the equipment's moveMode. SetupValueBoxes checks the index against 12 and uses 228
// for anything higher, so a longer table needs that bound changed too.
constexpr int16_t kMoveModeArt[12] = {228, 228, 228, 231, 228, 230, 229, 229, 228, 229, 231, 231};

struct AbilityIcon {
    uint32_t flag;
    int16_t art;
    int16_t text;
};
// Row order is priority. CollectAbilityIcons walks the rows from the top and stops at four, so
// equipment with the ENGINEER_0, PARATROOP, CSB, LIGHT_INFANTRY and MLRS flags shows the first
// four and drops MLRS.
constexpr AbilityIcon kAbilities[] = {
    {EQUIP_ENGINEER_0, 121, 626}, {EQUIP_ENGINEER_1, 124, 627},     {EQUIP_PARATROOP, 127, 628},
    {EQUIP_CSB, 128, 629},        {EQUIP_ENGINEER_2, 126, 630},     {EQUIP_LIGHT_INFANTRY, 123, 631},
    {EQUIP_ENGINEER_4, 122, 632}, {EQUIP_ENGINEER_3, 125, 633},     {1u << 30, 131, 634},
    {EQUIP_NO_RETURN_FIRE, 132, 635}, {EQUIP_MLRS, 133, 636},
};
// The ability records in the order the icons fill them.
constexpr int16_t kAbilityX[kUnitInfoAbilitySlots] = {352, 408, 296, 464};

constexpr uint16_t kButton = HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE;
// The whole screen takes the hover too, so that leaving a record takes its look off.
constexpr uint16_t kArea = HS_ENABLED;

constexpr HotspotRecord Button(int16_t x, int16_t art, int16_t text, void (*click)()) {
    return {kButton, x, 496, static_cast<int16_t>(x + 25), 521, art, text, 0, UnitInfoRecordBackground, nullptr,
            click, LeaveUnitInfoScreen, UnitInfoHover};
}
constexpr HotspotRecord Area(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t text) {
    return {HS_ENABLED, x1, y1, x2, y2, -1, text, 0, nullptr, nullptr, nullptr, LeaveUnitInfoScreen, UnitInfoHover};
}
// The record number is 13 + row * 4 + column, and the same offset picks the art. Column 2, row 1
// gives record 19 at x 285 + 112 = 397 to 440 and y 213 + 58 = 271 to 323, with art 232.
// GetBoxValue holds its text rectangles as plain numbers, so moving the grid means changing them
// as well.
constexpr HotspotRecord ValueBox(int column, int row) {
    const int16_t x = static_cast<int16_t>(kBoxLeft + kBoxStepX * column);
    const int16_t y = static_cast<int16_t>(kBoxTop + kBoxStepY * row);
    return {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE,
            x,
            y,
            static_cast<int16_t>(x + kBoxWidth - 1),
            static_cast<int16_t>(y + kBoxHeight - 1),
            kValueBoxArt[row * 4 + column],
            -1,
            0,
            UnitInfoRecordBackground,
            nullptr,
            nullptr,
            LeaveUnitInfoScreen,
            UnitInfoHover};
}
// Starts without HS_SHOWN and without art; SetRecordArt turns a slot on when the unit has an
// ability to put in it.
constexpr HotspotRecord Ability(int slot) {
    const int16_t x = kAbilityX[slot];
    return {HS_ENABLED | HS_DRAW_BEFORE,
            x,
            446,
            static_cast<int16_t>(x + 20),
            466,
            -1,
            -1,
            0,
            UnitInfoRecordBackground,
            nullptr,
            nullptr,
            LeaveUnitInfoScreen,
            UnitInfoHover};
}

}  // namespace

// The position in this list is the record number, so the order must match the UnitInfoRecord enum,
// and GetBoxValue's cases 15 to 28 also rely on it. The HS_END record is the extra element beyond
// kUnitInfoRecords, and the loop in EnterUnitInfoScreen stops on it.
HotspotRecord gUnitInfoList[kUnitInfoRecords + 1] = {
    Button(271, 72, 42, UnitInfoAirTransportClick),
    Button(355, 73, 43, UnitInfoSupplyClick),
    Button(313, 74, 44, UnitInfoReplacementsClick),
    Button(397, 95, 432, RenameUnit),
    Button(439, 100, 491, UnitInfoInspectClick),
    Button(481, 98, 110, LeaveUnitInfoScreen),
    {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE | HS_DRAW_AFTER, 336, 158, 530, 173, -1, -1, 0, UnitInfoRecordBackground,
     UnitInfoRecordDraw, nullptr, LeaveUnitInfoScreen, UnitInfoHover},
    Area(337, 101, 355, 118, 192),
    Area(337, 126, 355, 143, 193),
    Area(428, 101, 446, 118, -1),
    Area(428, 126, 446, 143, -1),
    {HS_ENABLED | HS_SHOWN | HS_DRAW_AFTER, 333, 95, 450, 150, -1, 491, 0, nullptr, UnitInfoRecordDraw,
     UnitInfoInspectClick, LeaveUnitInfoScreen, UnitInfoHover},
    Area(291, 95, 291, 95, -1),
    ValueBox(0, 0),
    ValueBox(1, 0),
    ValueBox(2, 0),
    ValueBox(3, 0),
    ValueBox(0, 1),
    ValueBox(1, 1),
    ValueBox(2, 1),
    ValueBox(3, 1),
    ValueBox(0, 2),
    ValueBox(1, 2),
    ValueBox(2, 2),
    ValueBox(3, 2),
    ValueBox(0, 3),
    ValueBox(1, 3),
    ValueBox(2, 3),
    ValueBox(3, 3),
    Ability(0),
    Ability(1),
    Ability(2),
    Ability(3),
    {kArea, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, LeaveUnitInfoScreen, UnitInfoHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {


// The saved screen (the map with the panel over it) put back under a rectangle, inclusive.
void RepaintFromSavedScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The blit rectangle excludes its right and bottom edges while the record corners are
    // inclusive, hence the + 1: x 336 to 530 becomes 336 to 531. AddDirtyRect is given the
    // inclusive corners.
    Rect rect{x1, y1, x2 + 1, y2 + 1};
    BltFast(gBackBuffer, rect.left, rect.top, gSavedScreen, &rect, BLT_WAIT);
    AddDirtyRect(x1, y1, x2, y2);
}

// A negative art number hides the record but leaves HS_ENABLED alone, so a hidden box can still be
// in the hover's path. That is why SetHoverLook tests HS_SHOWN itself.
void SetRecordArt(int16_t index, int16_t art, int16_t text) {
    HotspotRecord& record = gUnitInfoList[index];
    record.art = art;
    record.text = text;
    if (art >= 0) {
        record.flags |= HS_SHOWN;
    } else {
        record.flags &= static_cast<uint16_t>(~HS_SHOWN);
    }
}

bool OpenedFromMainScreen() {
    // After a name entry the last mode is the entry itself and no longer tells who opened this
    // screen, so the answer RenameUnit stored before calling EnterText is used.
    if (gLastGameMode == MODE_TEXT_ENTRY) return gRenameFromMain;
    return gLastGameMode == MODE_BATTLE_MAP;
}

// Orders need the local player's turn, a unit of the current player, no equipment notice, and a
// screen opened from the battle map. All five order buttons are switched off first, so an early
// return cannot leave one active from an earlier unit; INFO_DONE is outside the loop and is not
// touched.
void SetupOrderButtons(UnitRecord* unit) {
    const bool mayOrder = unit && IsLocalPlayersTurn() && !gNewEquipmentNotice && OpenedFromMainScreen() &&
                          unit->player == gCurrentPlayer;
    const int32_t grade = GetUnitExperienceGrade(unit);
    gUnitInfoList[INFO_REPLACEMENTS].art = grade == 1 ? 141 : grade == 2 ? 140 : 74;
    for (int16_t i = INFO_AIR_TRANSPORT; i <= INFO_INSPECT; ++i) SetListButtonActive(gUnitInfoList, i, false);
    if (!mayOrder) return;
    SetListButtonActive(gUnitInfoList, INFO_AIR_TRANSPORT, CanUseAirMission(unit, 2, unit->player));
    SetListButtonActive(gUnitInfoList, INFO_SUPPLY, CanOrderSupply(unit));
    SetListButtonActive(gUnitInfoList, INFO_REPLACEMENTS, CanOrderReplacements(unit));
    SetListButtonActive(gUnitInfoList, INFO_RENAME, true);
    SetListButtonActive(gUnitInfoList, INFO_INSPECT, true);
}

// The loop puts the fixed art back first, then the transport, target and move-mode boxes, which
// are -1 in the table, are filled from the equipment. Missing equipment counts as type 0 in each
// of the three.
void SetupValueBoxes(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    for (int16_t i = 0; i < 16; ++i) SetRecordArt(static_cast<int16_t>(INFO_FIRST_VALUE_BOX + i), kValueBoxArt[i], -1);
    const uint8_t transport = equip ? equip->transportType : 0;
    if (transport == 1) {
        SetRecordArt(INFO_TRANSPORT_BOX, 221, 105);
    } else if (transport == 2) {
        SetRecordArt(INFO_TRANSPORT_BOX, 220, 104);
    } else {
        SetRecordArt(INFO_TRANSPORT_BOX, -1, -1);
    }
    const uint8_t target = equip ? equip->targetType : 0;
    if (target == TARGET_SOFT) {
        SetRecordArt(INFO_TARGET_BOX, 223, 70);
    } else {
        // The target type is capped at TARGET_HELI, so a higher value takes the helicopter text
        // instead of running on into unrelated lines.
        SetRecordArt(INFO_TARGET_BOX, 224, static_cast<int16_t>(70 + std::min<int32_t>(target, TARGET_HELI)));
    }
    const uint8_t mode = equip ? equip->moveMode : 0;
    // Art and text follow the same mode: mode 3 gives art 231 and text 587, while 12 or more falls
    // back to art 228 and text 584.
    SetRecordArt(INFO_MOVE_MODE_BOX, mode < 12 ? kMoveModeArt[mode] : 228, static_cast<int16_t>(584 + (mode < 12 ? mode : 0)));
}

void SetupAbilityIcons(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    int16_t art[kUnitInfoAbilitySlots], text[kUnitInfoAbilitySlots];
    const int32_t count = CollectAbilityIcons(equip ? equip->flags : 0, art, text);
    for (int32_t slot = 0; slot < kUnitInfoAbilitySlots; ++slot) {
        const int16_t index = static_cast<int16_t>(INFO_FIRST_ABILITY + slot);
        // CollectAbilityIcons writes just the first count entries, so the slot test must come
        // before the arrays are read; the remaining slots are hidden.
        SetRecordArt(index, slot < count ? art[slot] : -1, slot < count ? text[slot] : -1);
    }
}

// The unit must not be null. A text of -1 means no tooltip, which is how an empty attachment slot
// stays silent, while a unit without a leader keeps the general text 193.
void SetupIconRecords(const UnitRecord* unit) {
    const LeaderRecord* leader = UnitLeader(unit);
    gUnitInfoList[INFO_LEADER].text = leader ? static_cast<int16_t>(269 + leader->power) : 193;
    const uint8_t attachments[2] = {unit->attachment1, unit->attachment2};
    for (int i = 0; i < 2; ++i) {
        gUnitInfoList[INFO_ATTACHMENT_1 + i].text = attachments[i] ? static_cast<int16_t>(94 + attachments[i]) : -1;
    }
    HotspotRecord& flag = gUnitInfoList[INFO_FLAG];
    const int32_t frame = unit->nation - 1;
    // Nations count from 1 and flag frames from 0. The flag's hover area is fitted to its shape
    // with inclusive corners, so a shape 30 wide runs from x 291 to 320. Without a usable frame
    // the area shrinks to a point and is disabled.
    if (unit->nation > 0 && static_cast<uint32_t>(frame) < gFlagShapes.count) {
        const ShapeFrame& shape = gFlagShapes.frames[frame];
        flag.x2 = static_cast<int16_t>(flag.x1 + static_cast<int32_t>(shape.width) - 1);
        flag.y2 = static_cast<int16_t>(flag.y1 + static_cast<int32_t>(shape.height) - 1);
        flag.text = static_cast<int16_t>(frame);
        flag.flags |= HS_ENABLED;
    } else {
        flag.x2 = flag.x1;
        flag.y2 = flag.y1;
        flag.text = -1;
        flag.flags &= static_cast<uint16_t>(~HS_ENABLED);
    }
}

// The value a box shows, its place inside the box, and whether it is bracketed.
struct BoxValue {
    int32_t x1, y1, x2, y2;
    int32_t value;
    bool bracketed;
    bool ammo;
};

// Besides filling out, this leaves gBonusApplied telling whether an attachment improved the value,
// so callers must read that global before another value is fetched. It returns false for records
// without a number and for a unit without equipment, and out is then left unwritten.
bool GetBoxValue(const UnitRecord* unit, int16_t index, BoxValue* out) {
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!equip) return false;
    const bool cav = UnitHasAttachment(unit, ATTACH_CAV);
    const bool heli = UnitHasAttachment(unit, ATTACH_ATTACK_HELI);
    const uint32_t flags = equip->flags;
    gBonusApplied = 0;
    BoxValue v{};
    switch (index) {
        case 15:
            // Ammo is halved with integer division, so a stored 7 shows as 3. The ammo mark makes
            // PrintBoxValue add the maximum after a slash.
            v = {397, 251, 440, 263, unit->ammo / 2, false, true};
            break;
        case 16:
            // The two attachments add up: spotting 2 becomes 4 when the unit has both.
            v = {453, 251, 496, 263, equip->spotting + (cav ? 1 : 0) + (heli ? 1 : 0), false, false};
            gBonusApplied = cav || heli;
            break;
        case 17:
            // Here the cavalry attachment lowers the number, and the test for a positive profile
            // keeps it from going below 0.
            v = {285, 310, 328, 322, cav && equip->profile > 0 ? equip->profile - 1 : equip->profile, false, false};
            gBonusApplied = cav;
            break;
        case 18:
            v = {341, 310, 384, 322, GetUnitMovePoints(unit), false, false};
            // Cleared after the call, so whatever GetUnitMovePoints leaves in the global cannot
            // mark this box as raised. The range box does the same.
            gBonusApplied = 0;
            break;
        case 19:
            v = {397, 310, 440, 322, GetUnitRange(unit), false, false};
            gBonusApplied = 0;
            break;
        case 20:
            // From here on an equipment flag decides the brackets: a soft attack of 8 prints as
            // [8] with EQUIP_DEF_SOFT_ATTACK and as 8 without it.
            v = {453, 310, 496, 324, GetUnitSoftAttack(unit), (flags & EQUIP_DEF_SOFT_ATTACK) != 0, false};
            break;
        case 21:
            v = {285, 370, 328, 384, GetUnitCloseCombat(unit), (flags & EQUIP_NO_CLOSE_ATTACK) != 0, false};
            break;
        case 22:
            v = {341, 370, 384, 384, GetUnitHeliAttack(unit), (flags & EQUIP_DEF_HELI_ATTACK) != 0, false};
            break;
        case 23:
            v = {397, 370, 440, 384, GetUnitHardAttack(unit), (flags & EQUIP_DEF_HARD_ATTACK) != 0, false};
            break;
        case 24:
            v = {453, 370, 496, 384, GetUnitAirAttack(unit), (flags & EQUIP_DEF_AIR_ATTACK) != 0, false};
            break;
        case 25:
            v = {285, 425, 328, 437, GetUnitCloseCombat(unit), (flags & EQUIP_NO_CLOSE_ATTACK) != 0, false};
            break;
        case 26:
            v = {341, 425, 384, 437, equip->groundDefense, false, false};
            break;
        case 27:
            v = {397, 425, 440, 437, GetUnitAirDefense(unit), false, false};
            break;
        case 28:
            v = {453, 425, 496, 437, equip->indirectDefense, false, false};
            break;
        default:
            return false;
    }
    *out = v;
    return true;
}

// The value of one box, printed into the well of its art: green, or in the bonus colour when an
// attachment raised it.
void PrintBoxValue(const UnitRecord* unit, int16_t index) {
    BoxValue v{};
    // This has to come before SetValueColor, because it sets gBonusApplied for the box in hand.
    // Records without a value end here, which lets SetHoverLook pass any record number.
    if (!GetBoxValue(unit, index, &v)) return;
    SetValueColor();
    if (v.ammo) {
        PrintCentered(v.x1, v.y1, v.x2, v.y2, &gBackDesc, "%d/%d", v.value, GetUnitMaxAmmo(unit));
    } else {
        PrintCentered(v.x1, v.y1, v.x2, v.y2, &gBackDesc, v.bracketed ? "[%d]" : "%d", v.value);
    }
    SetTextColorIndex(0);
}

void DrawUnitValues(const UnitRecord* unit) {
    for (int16_t index = 15; index <= 28; ++index) PrintBoxValue(unit, index);
}

// The lines step down 13 pixels from y 158. During an equipment notice the unit's own name is
// skipped and the strength line moves up from 197 to 184.
void DrawNameLines(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    const char* className = GetEquipmentClassName(equip);
    const char* equipName = GetUnitEquipmentName(unit);
    const char* unitName = GetUnitName(unit);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    int32_t y = 158;
    PrintXY(336, y, &gBackDesc, "%s", className ? className : "");
    y += 13;
    PrintXY(336, y, &gBackDesc, "%s", equipName ? equipName : "");
    y += 13;
    if (!gNewEquipmentNotice) {
        PrintXY(336, y, &gBackDesc, "%s", unitName ? unitName : "");
        y += 13;
    }
    const char* format = GetText(TEXT_GUI, 575);
    if (format) {
        // The line is a format of the text file: its two numbers are given as it asks, and a line
        // that asks for anything else is shown as it stands.
        char line[128];
        const char* d1 = std::strstr(format, "%d");
        const char* d2 = d1 ? std::strstr(d1 + 2, "%d") : nullptr;
        // The line qualifies if its only two percent signs are the two %d. With strength 8 and a
        // limit of 2, "Strength %d (%d)" is cut into "Strength ", " (" and ")" and comes out as
        // "Strength 8 (10)": the second number is the strength the unit could reach, not the limit
        // itself.
        const bool twoNumbers = d2 && std::strchr(format, '%') == d1 && std::strchr(d1 + 2, '%') == d2 &&
                                !std::strchr(d2 + 2, '%');
        if (twoNumbers) {
            UnitRecord* mutableUnit = const_cast<UnitRecord*>(unit);
            const int32_t limit = GetReinforceLimit(mutableUnit);
            std::snprintf(line, sizeof line, "%.*s%d%.*s%d%s", static_cast<int>(d1 - format), format, unit->strength,
                          static_cast<int>(d2 - d1 - 2), d1 + 2, unit->strength + limit, d2 + 2);
        } else {
            std::snprintf(line, sizeof line, "%s", format);
        }
        PrintXY(336, y, &gBackDesc, "%s", line);
    }
    AddDirtyRect(336, 158, 530, kNameLinesBottom);
    SetTextColorIndex(0);
}

// The flag record has neither HS_SHOWN nor a draw callback, so DrawUnitInfoScreen calls this
// directly. The frame check matches the one in SetupIconRecords.
void DrawInfoFlag(const UnitRecord* unit) {
    const int32_t frame = unit->nation - 1;
    if (unit->nation == 0 || static_cast<uint32_t>(frame) >= gFlagShapes.count) return;
    DrawShape(&gBackDesc, &gFlagShapes, frame, gUnitInfoList[INFO_FLAG].x1, gUnitInfoList[INFO_FLAG].y1);
}


// The look of a record under the mouse, put on or taken off.
void SetHoverLook(int16_t index, bool on) {
    if (index < 0 || index >= kUnitInfoRecords) return;
    HotspotRecord& record = gUnitInfoList[index];
    if (index <= INFO_DONE) {
        if (!on) {
            DrawListButton(gUnitInfoList, index);
        } else if (record.flags & HS_ENABLED) {
            DrawHoverFrame();
        }
        return;
    }
    HotspotRecord* target = nullptr;
    // Grade, leader and attachments are small areas inside the icon block with no art of their
    // own, so hovering one of them lights the whole block.
    if (index >= INFO_GRADE && index <= INFO_ICON_BLOCK) {
        target = &gUnitInfoList[INFO_ICON_BLOCK];
    } else if (index >= INFO_FIRST_VALUE_BOX && index < INFO_WHOLE_SCREEN && (record.flags & HS_SHOWN)) {
        target = &record;
    }
    if (!target) return;
    if (on) {
        target->flags |= HS_SELECTED;
    } else {
        target->flags &= static_cast<uint16_t>(~HS_SELECTED);
    }
    const int16_t drawn = static_cast<int16_t>(target - gUnitInfoList);
    DrawListButton(gUnitInfoList, drawn);
    // Redrawing a value box paints its art over the number, so the number is printed again on top.
    if (gInfoUnitPtr) PrintBoxValue(gInfoUnitPtr, drawn);
}

void ShowRecordTooltip(int16_t index) {
    const UnitRecord* unit = gInfoUnitPtr;
    if (index < 0 || index >= kUnitInfoRecords || !unit) {
        HideTooltip();
        return;
    }
    const HotspotRecord& record = gUnitInfoList[index];
    // Grade and leader carry texts 192 and 193 in the table, which gets them past this test even
    // though ShowUnitPanelTooltip may choose a different text for them.
    if (record.text < 0 || (record.flags & HS_NO_HOVER)) {
        HideTooltip();
        return;
    }
    ShowUnitPanelTooltip(kUnitInfoPanelX, record, unit, index == INFO_GRADE, index == INFO_LEADER);
}

// The name being typed, over the name line, with a caret that blinks four times a second.
void DrawRenameField(char* buffer) {
    const HotspotRecord& line = gUnitInfoList[INFO_NAME_LINE];
    RepaintFromSavedScreen(line.x1, line.y1, line.x2, line.y2);
    // The caret is shown for 250 ms and hidden for the next 250: tick 600 gives 2, shown, and tick
    // 800 gives 3, hidden.
    const bool caret = (GetTickMs() / 250) % 2 == 0;
    SetTextColorIndex(TEXT_COLOR_BRIGHT_YELLOW);
    PrintXY(line.x1, line.y1, &gBackDesc, "%s%s", buffer, caret ? "|" : " ");
    SetTextColorIndex(0);
}

}  // namespace

int32_t GetUnitInfoValue(const UnitRecord* unit, int16_t record, bool* bonus) {
    BoxValue v{};
    const bool known = GetBoxValue(unit, record, &v);
    if (bonus) *bonus = known && gBonusApplied;
    // Cleared so that the bonus of this query does not carry over into a later reader of the
    // global.
    gBonusApplied = 0;
    return known ? v.value : -1;
}

int32_t CollectAbilityIcons(uint32_t equipFlags, int16_t art[kUnitInfoAbilitySlots],
                            int16_t text[kUnitInfoAbilitySlots]) {
    int32_t count = 0;
    for (const AbilityIcon& ability : kAbilities) {
        if (count >= kUnitInfoAbilitySlots) break;
        if (!(equipFlags & ability.flag)) continue;
        art[count] = ability.art;
        text[count] = ability.text;
        ++count;
    }
    return count;
}

// The name must not point into the unit's own line of the table, since that line is freed before
// the copy. The index and the flag are written last, so a failed allocation leaves the unit as it
// was.
bool SetUnitCustomName(UnitRecord* unit, const char* name) {
    if (!unit || !name || !*name) return false;
    int32_t line = -1;
    if ((unit->flags & UNIT_CUSTOM_NAME) && unit->nameIndex < kTextTableLines) {
        // The unit keeps its line. The text there may have come from a saved game, sized to the
        // name it held, so the line gets a block of its own that any name of the entry fits.
        line = unit->nameIndex;
        // The new block is obtained before the old one is freed; if that fails, the old name is
        // still in place.
        char* block = static_cast<char*>(CheckedCalloc(1, kRenameUnitMax + 1, __LINE__, __FILE__));
        if (!block) return false;
        std::free(gTextTables[TEXT_UNIT_NAMES][line]);
        gTextTables[TEXT_UNIT_NAMES][line] = block;
    } else {
        line = AllocTextSlot(TEXT_UNIT_NAMES, kRenameUnitMax + 1);
        if (line < 0) return false;
    }
    char* slot = gTextTables[TEXT_UNIT_NAMES][line];
    if (!slot) return false;
    std::strncpy(slot, name, kRenameUnitMax);
    // strncpy adds no terminator when the name fills all 20 characters.
    slot[kRenameUnitMax] = '\0';
    unit->nameIndex = static_cast<uint16_t>(line);
    unit->flags |= UNIT_CUSTOM_NAME;
    return true;
}

void ShowUnitInfo(UnitRecord* unit) {
    // Set before the mode change, because EnterUnitInfoScreen reads it. A null unit clears the
    // pointer and leaves the mode alone.
    gInfoUnitPtr = unit;
    if (unit) SetGameMode(MODE_UNIT_INFO, true);
}

void EnterUnitInfoScreen() {
    SetHotspotList(gUnitInfoList);
    gActiveButton = -1;
    SetLastHoverButton(-1);
    HideTooltip();
    UnitRecord* unit = gInfoUnitPtr;
    DrawPanelOverScreen(false, &gAirSetShapes, kUnitInfoPanelX, kUnitInfoPanelY, 60);
    // The table keeps its flags between visits, so a record that was lit or pressed when the
    // screen was left would otherwise come back that way.
    for (HotspotRecord* record = gUnitInfoList; !(record->flags & HS_END); ++record) {
        record->flags &= static_cast<uint16_t>(~(HS_SELECTED | HS_PRESSED));
    }
    SetupOrderButtons(unit);
    if (unit) {
        SetupIconRecords(unit);
        SetupValueBoxes(unit);
        SetupAbilityIcons(unit);
    }
    RequestRedraw(false);
}

void DrawUnitInfoScreen() {
    if (!gFrameDirty) return;
    RestoreScreen();
    const UnitRecord* unit = gInfoUnitPtr;
    if (gNewEquipmentNotice) {
        SetTextColorIndex(TEXT_COLOR_GREEN);
        const char* notice = GetText(TEXT_GUI, 323);
        PrintBox(2, "%s", notice ? notice : "");
        SetTextColorIndex(0);
    }
    if (unit) DrawInfoFlag(unit);
    // The value boxes' art has a well at the bottom, so the values go over the drawn list.
    DrawHotspotList(gUnitInfoList);
    if (unit) DrawUnitValues(unit);
    gFrameDirty = 0;
}

// The name line and the icon block are the two records with this callback, so whatever is not the
// name line is drawn as the unit's icon block.
void UnitInfoRecordDraw(int16_t index) {
    const UnitRecord* unit = gInfoUnitPtr;
    if (!unit || index < 0 || index >= kUnitInfoRecords) return;
    if (index == INFO_NAME_LINE) {
        DrawNameLines(unit);
        return;
    }
    DrawUnitButton(unit, &gUnitInfoList[index]);
}

void UnitInfoRecordBackground(int16_t index) {
    if (index < 0 || index >= kUnitInfoRecords) return;
    const HotspotRecord& record = gUnitInfoList[index];
    if (index == INFO_NAME_LINE) {
        // The record ends at y 173, but DrawNameLines writes up to four lines below its top, so
        // the repaint reaches down to 210. Stopping at the record's edge would print the lower
        // lines over their old text.
        RepaintFromSavedScreen(record.x1, record.y1, record.x2, kNameLinesBottom);
        return;
    }
    RepaintFromSavedScreen(record.x1, record.y1, record.x2, record.y2);
}

void UnitInfoHover() {
    const int16_t active = gActiveButton;
    if (active == gLastHoverButton) return;
    const int16_t former = gLastHoverButton;
    SetLastHoverButton(active);
    // The old look comes off before the new one goes on. Grade and leader share the icon block, so
    // the reverse order would leave the block dark when the mouse moves from one to the other.
    SetHoverLook(former, false);
    SetHoverLook(active, true);
    ShowRecordTooltip(active);
}

void LeaveUnitInfoScreen() {
    gRedrawNeeded = 1;
    HideTooltip();
    if (!gNewEquipmentNotice) {
        RestorePreviousGameMode();
        return;
    }
    const uint8_t nation = gScenarioHeader.sides[0].nations[0];
    CollectNewEquipmentAndStart(nation, gCampaignPrevYear, gCampaignPrevMonth, gCampaignYear, gCampaignMonth);
    // The notice stays set while CollectNewEquipmentAndStart runs and is cleared once it returns.
    gNewEquipmentNotice = 0;
}

void UnitInfoAirTransportClick() {
    UnitRecord* unit = gInfoUnitPtr;
    if (!unit) return;
    LaunchAirMission(unit->player, 3, unit, false);
}

void UnitInfoSupplyClick() {
    UnitRecord* unit = gInfoUnitPtr;
    if (!unit) return;
    SupplyUnit(unit, false);
    EndUnitAction(unit, false, false);
    // The mode is checked because ending the action may already have moved the game to another
    // screen; stepping back then would leave that one instead. The replacements order ends the
    // same way.
    if (gGameMode == MODE_UNIT_INFO) RestorePreviousGameMode();
}

void UnitInfoReplacementsClick() {
    UnitRecord* unit = gInfoUnitPtr;
    if (!unit) return;
    GiveReplacements(unit, false);
    EndUnitAction(unit, false, false);
    if (gGameMode == MODE_UNIT_INFO) RestorePreviousGameMode();
}

// The icon block uses this handler too, and SetupOrderButtons does not switch that record off, so
// inspection remains available there when the button is inactive.
void UnitInfoInspectClick() {
    UnitRecord* unit = gInfoUnitPtr;
    if (!unit) return;
    const uint32_t opener = gLastGameMode;
    gInspectUnitPtr = unit;
    SetGameMode(MODE_INSPECT_UNIT, true);
    // The inspection screen goes back to the screen this one was opened from, not to this one.
    if (!gNewEquipmentNotice) gLastGameMode = opener;
}

void RenameUnit() {
    UnitRecord* unit = gInfoUnitPtr;
    if (!unit) return;
    // Stored before EnterText, since the mode change of the entry hides the opener from
    // OpenedFromMainScreen, and cleared once the entry is over.
    gRenameFromMain = OpenedFromMainScreen() ? 1 : 0;
    const char* name = GetUnitName(unit);
    char initial[kRenameUnitMax + 1] = "";
    std::snprintf(initial, sizeof initial, "%s", name ? name : "");
    EnterText(kRenameUnitMax, false, initial, DrawRenameField);
    // A cancelled or empty entry leaves the present name alone.
    if (!gTextEntryCancelled && gTextEntryBuffer[0]) SetUnitCustomName(unit, gTextEntryBuffer);
    gRenameFromMain = 0;
    RequestRedraw(false);
}

void ToggleAirLayer() {
    gAirLayer = gAirLayer ? 0 : 1;
    ToggleButtonSelected(gActiveButton);
    DrawAllUnits(0, 1);
    RequestRedraw(false);
}

// gUnitInfoList is not reset here; its art, texts and flags stay until EnterUnitInfoScreen
// prepares them for the next unit.
void ResetUnitInfoState() {
    gInfoUnitPtr = nullptr;
    gNewEquipmentNotice = 0;
    gRenameFromMain = 0;
    gAirLayer = 0;
}

// Panels that stand over the screen at panelX, as wide as the air set's panel art.
void ShowPanelTooltip(int32_t panelX, const char* text) {
    if (!text || !*text) {
        HideTooltip();
        return;
    }
    // The width of 340 stands in when the air set has no frames. With the panel at 231, that width
    // and a text 100 wide, x is 231 + 170 - 50 = 351.
    const int32_t width = gAirSetShapes.count > 0 ? static_cast<int32_t>(gAirSetShapes.frames[0].width) : 340;
    const int32_t x = panelX + width / 2 - GetTextWidth(text) / 2;
    ShowTooltip(static_cast<int16_t>(x), kTooltipY, 0, "%s", text);
}

// The grade takes precedence, then a leader if the unit has one; otherwise the record's own text
// is shown, which for a leader record without a leader is 193.
void ShowUnitPanelTooltip(int32_t panelX, const HotspotRecord& record, const UnitRecord* unit, bool grade,
                          bool leaderRecord) {
    if (grade) {
        ShowPanelTooltip(panelX, GetText(TEXT_GUI, 580 + GetUnitExperienceGrade(unit)));
        return;
    }
    const LeaderRecord* leader = UnitLeader(unit);
    if (leaderRecord && leader) {
        const char* first = GetText(TEXT_GUI, 269 + leader->power);
        const char* second = leader->classPower ? GetText(TEXT_GUI, 269 + leader->classPower) : nullptr;
        char text[127];
        // The two powers are joined with a slash when both texts exist and the powers differ.
        // Otherwise one is shown, the second standing in if the first is missing, and an empty
        // result hides the tooltip.
        if (first && second && leader->classPower != leader->power) {
            std::snprintf(text, sizeof text, "%s/%s", first, second);
        } else {
            std::snprintf(text, sizeof text, "%s", first ? first : second ? second : "");
        }
        ShowPanelTooltip(panelX, text);
        return;
    }
    ShowPanelTooltip(panelX, GetText(TEXT_GUI, record.text));
}
