// Routines and state of screens and services that are not built yet. Each does nothing, or the
// least that keeps the shell running, until its area lands and takes it over.
#include "Pending.h"

#include <cstring>

#include "Draw.h"
#include "Drovak97.h"
#include "Hotspot.h"
#include "Unit.h"

void DoAiTurn(int16_t) {}

void PollSessionsPeriodically() {}

uint8_t gChatBoxOpen = 0;
uint8_t gAnimating = 0;
void RefreshChatBox() {}
uint8_t gChatReopen = 0;
void ToggleChatBox() {}
void RunChatEntry() {}
uint8_t gDeployZoneOpen = 0;
uint8_t gLaunchedByLobby = 0;
bool UpdateAirMissionButtons(int32_t) {
    return false;
}
bool IsLegalAirMissionTarget(int32_t, int32_t, UnitRecord*) {
    return false;
}
bool DoTheAirMission(int32_t, int32_t, bool) {
    return false;
}
UnitRecord* gAirMissionCargo = nullptr;
void ShowUnitInfo(UnitRecord*) {}

uint8_t gChatNewLine = 0;

void InitChatSurface() {}


uint8_t gAirLayer = 0;
UnitRecord* gAirMissionUnit = nullptr;
uint8_t gAirStrikeEstimate = 0;
uint8_t gOverlayMode = 0;
uint8_t gInScenarioEditor = 0;
bool AskSaveFileName(char*, int32_t) {
    return false;
}

void ResetAirMissionTallies() {}
void RollAirMissionPoints() {}
void MessageDestroyUnit(UnitRecord*, bool) {}
int16_t gArmyNationFilter = -1;
int16_t gArmyClassFilter = 0;
uint8_t gShowAllNations = 1;
uint8_t gShowAllClasses = 1;

void LeaveBuyScreen() {}
void StartGameClicked() {}
void LeaveInspectUnitScreen() {}
void LeaveMapChooserScreen() {}
void LeaveForcesScreen() {}
void EndDeployment() {}
void LeaveUnitInfoScreen() {}
void CloseAirMissionMenu() {}
void CancelAirMission() {}
void CloseAirSupremacyScreen() {}
void LeaveScenarioPickScreen() {}
void LeavePlayerEditorScreen() {}
void LeaveScenarioSettingsScreen() {}
void LeaveSidesScreen() {}
void LeaveForceEditScreen() {}
void LeaveUnitLeaderScreen() {}
UnitRecord* gInspectUnitPtr = nullptr;
UnitRecord* gInfoUnitPtr = nullptr;
bool CanUseAirMission(UnitRecord*, int32_t, int32_t) {
    return false;
}
void UnitInfoAirTransportClick() {}
void UnitInfoSupplyClick() {}
void UnitInfoReplacementsClick() {}
uint8_t gWeatherSpotting = 1;
void GotoEditorDeployScreen() {}
void DeployToBuyScreen() {}
void ToggleAirLayer() {}
void ToggleDeployStrategicMap() {}
void PageMapListUp() {}
void PageMapListDown() {}

void RefundAirMissions(int32_t) {}
void EnterPreBattleReview() {}
int32_t gTurnTimeChoice = 0;
void RedrawCaptureMarker(int32_t, int32_t) {}
void SendSetActiveUnit(int32_t, int32_t) {}
void SendEndOfTurn(const uint16_t*) {}
void SendMoveUnit(int32_t, int32_t, int32_t, int32_t) {}
void SendAbortMove(const UndoState&) {}

int32_t GetAirSupremacy(int32_t side) {
    return side == 1 ? gAirSupremacy : side == 0 ? 100 - gAirSupremacy : 0;
}
void AddAirMissionLosses(UnitRecord*, int32_t) {}
void StoreAirMissionExperience(UnitRecord*) {}
int32_t GetNationSide(int32_t) {
    return 2;
}
void MessageAttackUnit(UnitRecord*, UnitRecord*, int32_t, bool, bool) {}
void MessageFireHiddenADA(int32_t, int32_t, bool) {}
void MessageGoodTrigger(int32_t, int32_t, UnitRecord*, bool) {}
int16_t GetUnitPrestigeValue(const UnitRecord*) {
    return 0;
}
int16_t ApplyExperienceCostFactor(int32_t, int32_t cost) {
    return static_cast<int16_t>(cost);
}
uint16_t gEquipPickList[kMaxEquipment];
uint16_t gEquipPickCount = 0;
void BuildNationPurchaseList(int32_t, int32_t, int32_t, int32_t, bool) {}

uint8_t gPreBattleReview = 0;
HotspotRecord gDeployList[42] = {};
void UpdateDeployListRows() {}
void SortUnitListByClass(PlaceEntry*, int32_t) {}
void MessageReplacements(UnitRecord*, int32_t, int32_t) {}
void MessageChangeMount(UnitRecord*, int32_t, int32_t) {}
void MessageEmbark(UnitRecord*) {}
void MessageDisembark(UnitRecord*, int32_t, int32_t) {}
void MessagePlaceUnit(int32_t, int32_t, UnitRecord*, bool) {}
void MessagePickUpUnit(UnitRecord*) {}

uint8_t gNewEquipmentNotice = 0;
// The least that starts the battle: the computer takes player 1, and the turns begin.
void CollectNewEquipmentAndStart(int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (!gNetworkGame) gPlayerTable[1].computer = 1;
    gRedrawNeeded = 1;
    StartGameTurns(true, false);
}

int32_t GetUnitExperienceGrade(const UnitRecord* unit) {
    return !unit ? 0 : (unit->flags & UNIT_GRADE_2) ? 2 : (unit->flags & UNIT_GRADE_1) ? 1 : 0;
}

void MessagePlayerQuit(int32_t, bool) {}
