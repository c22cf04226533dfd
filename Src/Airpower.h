// Air missions: the players' off-map air power. A mission creates a temporary aircraft unit of the
// player's nation, flies it onto the map, lets it act and takes it off again. Missions are paid
// with air-mission points, partly refunded each turn by the side's air supremacy; supremacy is
// bought with prestige. Also the air mission menu and the air supremacy screen.
#pragma once

#include <cstdint>
#include <string>

#include "Unit.h"

enum AirMissionType : uint8_t {
    AIR_NONE = 0,
    AIR_RECON = 1,
    AIR_LANDING = 2,
    AIR_DROP = 3,
    AIR_DEFENSE_STRIKE = 4,
    AIR_STRIKE = 5,
    AIR_PATROL = 6,
    AIR_PATROL_2 = 7,
};
constexpr int kAirMissionTypes = 8;
constexpr uint16_t kNoMissionEquipment = 1000;
constexpr uint16_t kMaxMissionExperience = 600;

extern const uint8_t gAirMissionCost[kAirMissionTypes];
extern UnitRecord* gAirMissionUnit;
extern UnitRecord* gAirMissionCargo;
extern uint8_t gAirStrikeEstimate;

bool CanUseAirMission(UnitRecord* unit, int32_t type, int32_t player);
bool IsAirMissionTypeAllowed(int32_t side, int32_t type);
bool CanAirliftFromHex(const UnitRecord* unit);
bool IsHexCoveredByEnemyAirDefense(int32_t x, int32_t y, int32_t side);
uint16_t FindAirMissionEquipment(int32_t player, int32_t type);
UnitRecord* CreateAirMissionUnit(int32_t player, int32_t type);
// The points the player's ordered missions hold back.
int32_t GetReservedMissionPoints(int32_t player);

void LaunchAirMission(int32_t player, int32_t type, UnitRecord* carried, bool fromMessage);
bool PlaceAirMissionUnit(int32_t x, int32_t y, UnitRecord* unit, bool force, bool send, bool spot);
bool IsLegalAirMissionTarget(int32_t x, int32_t y, UnitRecord* missionUnit);
bool IsLegalDropHex(const UnitRecord* unit, int32_t x, int32_t y);
bool DoTheAirMission(int32_t x, int32_t y, bool fromMessage);
void CancelAirMission();

bool FlyAirMissionToTarget(int32_t x, int32_t y, bool fromMessage);
bool FlyAirTransportMissionToTarget(int32_t x, int32_t y, bool fromMessage);
void DoReconSweep(bool fromMessage);
void DoAirStrike(int32_t x, int32_t y, bool fromMessage);
bool FlyAirMissionOut(bool fromMessage);
void RemoveAirMissionUnit();
// The recon radius of a mission aircraft of the strength.
int32_t GetReconRadius(int32_t strength);

void ResetAirMissionTallies();
void RollAirMissionPoints();
void RefundAirMissionPoints(int32_t player);
void SpendAirMissionPoints(int32_t player, int32_t type);
void AddAirMissionLosses(UnitRecord* unit, int32_t points);
void ApplyAirMissionExperience(UnitRecord* unit);
void StoreAirMissionExperience(UnitRecord* unit);
int32_t GetAirSupremacy(int32_t side);

// The mission menu (game mode 34) and the supremacy screen (game mode 37).
bool UpdateAirMissionButtons(int32_t player);
void OpenAirMissionMenu();
void DrawAirMissionMenu();
void CloseAirMissionMenu();
// The supremacy bar of side at x0 (the menu's 281, the supremacy screen's 218).
void DrawSupremacyBar(int32_t side, int32_t x0);
extern uint8_t gSupremacySide;
extern uint8_t gMissionTypeAllowed[kAirMissionTypes];
extern int16_t gSupremacySliderBottom;
extern int16_t gSupremacySliderTop;
// The thumb's top for a percentage, and the step (0-20) whose band holds a thumb top.
int32_t SupremacyToSliderY(int32_t percent);
int32_t SliderYToSupremacyStep(int32_t y);
// The highest percentage player 0 could buy for gSupremacySide with the prestige it has.
int32_t GetMaxAffordableSupremacy();
// The thumb follows the mouse y; the change of supremacy is paid or refunded in prestige.
void SetSupremacyFromSlider();
void OpenAirSupremacyScreen();
void DrawAirSupremacyScreen();
void CloseAirSupremacyScreen();

// Per player "airmission player=... points=... base=... spent=... ordered=... experience=...
// losses=..." and the supremacy and mission in preparation, for the state dump.
std::string FormatAirMissionDump();

// Back to no mission in preparation (tests).
void ResetAirMissionState();
