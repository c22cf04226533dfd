// The lists of the Create Army dialog that the equipment table fills: nations, classes,
// attachments, leader powers and the equipment types that pass the dialog's filters.
#pragma once

#include <cstdint>

#include "Equip.h"
#include "Leader.h"

struct Dialog;

enum ArmyComboId : int32_t {
    IDC_ARMY_EQUIPMENT = 1015,
    IDC_ARMY_NATION = 1017,
    IDC_ARMY_ATTACHMENT_1 = 1018,
    IDC_ARMY_CLASS = 1019,
    IDC_ARMY_ATTACHMENT_2 = 1020,
    IDC_ARMY_LEADER_POWER = 1021,
};

// The leader power list: item 0 none, items 1-35 the powers 9-43, item 36 a random power.
constexpr int32_t kLeaderPowerItems = 37;

// The equipment numbers of the lines of the equipment list, and how many there are.
extern uint16_t gEquipDialogList[kMaxEquipment];
extern uint16_t gNumDialog;

void FillNationCombo(Dialog* dialog);
void FillClassCombo(Dialog* dialog);
void FillAttachmentCombos(Dialog* dialog);
void FillLeaderPowerCombo(Dialog* dialog);
void ClearEquipmentCombo(Dialog* dialog);
void FillEquipmentCombo(Dialog* dialog);
// The equipment number of a line of the equipment list; 0 for a line it does not hold.
uint16_t GetEquipmentComboNumber(int32_t line);
