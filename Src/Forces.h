// The force overview: the current player's units ten to a page with a panel of the chosen unit's
// values. Before a later campaign battle the same screen is the pre-battle review, where strength
// is bought above the nominal strength and sold back, units are upgraded or disbanded for a
// refund, and leaving the screen starts the battle.
#pragma once

#include <cstdint>
#include <string>

#include "Equip.h"
#include "Hotspot.h"
#include "Placement.h"
#include "Unit.h"

constexpr int kForceRows = 10;
constexpr int16_t kForcesRecords = 91;
// The list position of a class that is not listed.
constexpr uint8_t kUnlistedClass = 255;

// Records of the screen's list, by role.
enum ForcesRecord : int16_t {
    FORCES_PANEL_UNIT = 44,
    FORCES_FIRST_ROW = 45,
    FORCES_NATION = 55,
    FORCES_FIRST_VALUE = 56,
    FORCES_FIRST_ABILITY = 72,
    FORCES_ROWS_UP = 76,
    FORCES_ROWS_DOWN = 77,
    FORCES_STRENGTH_MORE = 78,
    FORCES_STRENGTH_LESS = 79,
    FORCES_AIR_SUPREMACY = 80,
    FORCES_DOSSIER = 81,
    FORCES_INSPECT = 82,
    FORCES_SHOW_ON_MAP = 83,
    FORCES_PURCHASE = 84,
    FORCES_UPGRADE = 85,
    FORCES_RENAME = 86,
    FORCES_LEAVE = 87,
    FORCES_DISBAND = 88,
    FORCES_OPTIONS = 89,
    FORCES_CAPTION = 90,
};

extern PlaceEntry gForceList[kUnitsPerPlayer];
extern int16_t gForceCount;
extern int16_t gForceScroll;
extern int16_t gSelectedListUnit;
extern const uint8_t gClassListOrder[CLASS_COUNT];
extern int16_t gClassFirstRow[CLASS_COUNT];
extern uint8_t gPreBattleReview;
// The panel shows its copy of the chosen unit (gEditUnit, shared with the purchase screen) while
// this is set.
extern uint8_t gEditUnitValid;
extern HotspotRecord gForcesHotspots[kForcesRecords + 1];

// The sort key of a unit of the current player: its class's list position x 10 plus its
// nation's slot among the player's nations; negative for a class that is not listed.
int8_t GetForceSortKey(const UnitRecord* unit);
void BuildForcesUnitList();
void SortUnitListByClass(PlaceEntry* list, int32_t count);

void EnterForcesScreen();
void DrawForcesScreen();
void LeaveForcesScreen();
void ForcesScreenHover();
// A campaign battle begins with the review of the forces carried over.
void EnterPreBattleReview();
void LeaveNewEquipmentScreen();
void CollectNewEquipmentAndStart(int32_t nation, int32_t fromYear, int32_t fromMonth, int32_t toYear,
                                 int32_t toMonth);

// The rules behind the buttons, on the chosen unit; false when nothing changed.
bool BuyStrengthPoint();
bool SellStrengthPoint();
bool DisbandChosenUnit();
// Makes the unit the chosen one and the panel unit; -1 clears the choice.
void ChooseForceUnit(int16_t unit);

// "forces ..." for the state dump.
std::string FormatForcesDump();
