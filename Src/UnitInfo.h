// The unit information screen: one unit's names, flag, strength, grade, leader, attachments and
// fighting values on a panel over the map, with the orders a player may give it from there (air
// transport, supply, replacements, a new name, the inspection screen). Also the air-layer toggle
// of the map screens.
#pragma once

#include <cstdint>

#include "Hotspot.h"

struct UnitRecord;

constexpr int kUnitInfoRecords = 34;
// The record numbers of the screen's buttons.
enum UnitInfoRecord : int16_t {
    INFO_AIR_TRANSPORT = 0,
    INFO_SUPPLY = 1,
    INFO_REPLACEMENTS = 2,
    INFO_RENAME = 3,
    INFO_INSPECT = 4,
    INFO_DONE = 5,
    INFO_NAME_LINE = 6,
    INFO_GRADE = 7,
    INFO_LEADER = 8,
    INFO_ATTACHMENT_1 = 9,
    INFO_ATTACHMENT_2 = 10,
    INFO_ICON_BLOCK = 11,
    INFO_FLAG = 12,
    INFO_FIRST_VALUE_BOX = 13,
    INFO_TRANSPORT_BOX = 13,
    INFO_TARGET_BOX = 14,
    INFO_MOVE_MODE_BOX = 18,
    INFO_FIRST_ABILITY = 29,
    INFO_WHOLE_SCREEN = 33,
};
constexpr int kUnitInfoAbilitySlots = 4;
// The panel the screen lies on: frame 0 of the air-set shapes at this point.
constexpr int32_t kUnitInfoPanelX = 231;
constexpr int32_t kUnitInfoPanelY = 46;
constexpr int32_t kRenameUnitMax = 20;

extern UnitRecord* gInfoUnitPtr;
extern uint8_t gNewEquipmentNotice;
extern uint8_t gRenameFromMain;
extern uint8_t gAirLayer;
extern HotspotRecord gUnitInfoList[kUnitInfoRecords + 1];

void ShowUnitInfo(UnitRecord* unit);
void EnterUnitInfoScreen();
void DrawUnitInfoScreen();
void LeaveUnitInfoScreen();

void UnitInfoAirTransportClick();
void UnitInfoSupplyClick();
void UnitInfoReplacementsClick();
void UnitInfoInspectClick();
void RenameUnit();
void UnitInfoHover();
void UnitInfoRecordDraw(int16_t record);
void UnitInfoRecordBackground(int16_t record);

// Gives the unit a name of its own in the running game's name table; false for an empty name or
// when the table has no room (the name then stays as it was).
bool SetUnitCustomName(UnitRecord* unit, const char* name);
// The art of each ability icon the equipment earns, at most four, in the screen's order; the
// number filled.
int32_t CollectAbilityIcons(uint32_t equipFlags, int16_t art[kUnitInfoAbilitySlots], int16_t text[kUnitInfoAbilitySlots]);

// The value one of the boxes 15-28 shows for the unit (-1 for another record), and whether an
// attachment raised it.
int32_t GetUnitInfoValue(const UnitRecord* unit, int16_t record, bool* bonus);

void ToggleAirLayer();

// Back to the start state (tests).
void ResetUnitInfoState();

// Tooltips of the panels over the screen at panelX (this screen and the inspect screen): the
// text centred over the panel, and a unit record's help, with the grade's and the leader's own.
void ShowPanelTooltip(int32_t panelX, const char* text);
void ShowUnitPanelTooltip(int32_t panelX, const HotspotRecord& record, const UnitRecord* unit, bool grade,
                          bool leaderRecord);
