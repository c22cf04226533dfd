// The Create Army dialog's lists, filled from the equipment table and the interface texts.
#include "EquipCombos.h"

#include "Debug.h"
#include "Dialog.h"
#include "Pending.h"
#include "Text.h"
#include "Unit.h"

// Fills the dialog's lists so that a line's position tells which value it stands for. The nation,
// class, attachment and power lists have a fixed order, so position converts by arithmetic. The
// equipment list is filtered, so FillEquipmentCombo records each line's number in gEquipDialogList
// and GetEquipmentComboNumber reads it back.
uint16_t gEquipDialogList[kMaxEquipment];
uint16_t gNumDialog = 0;

namespace {

// Lines of the interface texts.
constexpr int32_t kNationNameLine = 0;  // nation n on line n - 1
constexpr int32_t kAttachmentNameLine = 94;
constexpr int32_t kClassNameLine = 139;
constexpr int32_t kLeaderPowerNameLine = 269;
constexpr int32_t kFirstRandomPower = 9;
constexpr int32_t kLastRandomPower = 43;

// A missing text becomes an empty item instead of being skipped, which would shift the positions
// after it.
const char* GuiText(int32_t line) {
    const char* text = GetText(TEXT_GUI, line);
    return text ? text : "";
}

}  // namespace

// "All" takes item 0, so item n is nation n.
void FillNationCombo(Dialog* dialog) {
    ClearControlItems(dialog, IDC_ARMY_NATION);
    AddControlItem(dialog, IDC_ARMY_NATION, "All");
    for (int32_t nation = 1; nation < NATION_COUNT; ++nation) {
        AddControlItem(dialog, IDC_ARMY_NATION, GuiText(kNationNameLine + nation - 1));
    }
}

void FillClassCombo(Dialog* dialog) {
    ClearControlItems(dialog, IDC_ARMY_CLASS);
    AddControlItem(dialog, IDC_ARMY_CLASS, "All");
    for (int32_t unitClass = 1; unitClass < CLASS_COUNT; ++unitClass) {
        AddControlItem(dialog, IDC_ARMY_CLASS, GuiText(kClassNameLine + unitClass));
    }
}

void FillAttachmentCombos(Dialog* dialog) {
    for (int32_t id : {IDC_ARMY_ATTACHMENT_1, IDC_ARMY_ATTACHMENT_2}) {
        ClearControlItems(dialog, id);
        for (int32_t code = ATTACH_NONE; code <= ATTACH_MUNITION; ++code) {
            AddControlItem(dialog, id, GuiText(kAttachmentNameLine + code));
        }
    }
}

// Items 1 to 35 are power item + 8, so item 5 is power 13. Changing the range also changes
// kLeaderPowerItems.
void FillLeaderPowerCombo(Dialog* dialog) {
    ClearControlItems(dialog, IDC_ARMY_LEADER_POWER);
    AddControlItem(dialog, IDC_ARMY_LEADER_POWER, GuiText(kLeaderPowerNameLine));
    for (int32_t power = kFirstRandomPower; power <= kLastRandomPower; ++power) {
        AddControlItem(dialog, IDC_ARMY_LEADER_POWER, GuiText(kLeaderPowerNameLine + power));
    }
    AddControlItem(dialog, IDC_ARMY_LEADER_POWER, "Random");
}

// Resetting the count is enough to retire the old entries, as lookups stop at gNumDialog.
void ClearEquipmentCombo(Dialog* dialog) {
    ClearControlItems(dialog, IDC_ARMY_EQUIPMENT);
    gNumDialog = 0;
}

void FillEquipmentCombo(Dialog* dialog) {
    ClearEquipmentCombo(dialog);
    for (int32_t number = 1; number < gEquipCount && number < kMaxEquipment; ++number) {
        const EquipRecord& record = gEquipTable[number];
        if (!(record.flags & EQUIP_DEFINED)) continue;
        if (!gShowAllNations && record.nation != gArmyNationFilter) continue;
        if (!gShowAllClasses && record.unitClass != gArmyClassFilter) continue;
        if (gNumDialog >= kMaxEquipment) {
            DebugPrint("gNumDialog is greater than MAX EQUIP\n");
            return;
        }
        const char* name = GetText(TEXT_EQUIP, record.nameIndex);
        AddControlItem(dialog, IDC_ARMY_EQUIPMENT, name ? name : "");
        gEquipDialogList[gNumDialog++] = static_cast<uint16_t>(number);
    }
}

// A negative line also gives 0, a number GetEquipPtr refuses.
uint16_t GetEquipmentComboNumber(int32_t line) {
    return line >= 0 && line < gNumDialog ? gEquipDialogList[line] : 0;
}
