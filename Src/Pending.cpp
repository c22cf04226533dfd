// Routines and state of screens and services that are not built yet. Each does nothing, or the
// least that keeps the shell running, until its area lands and takes it over.
#include "Pending.h"

#include <cstring>

#include "Draw.h"
#include "Drovak97.h"
#include "Hotspot.h"
#include "Unit.h"

uint8_t gNetworkGame = 0;
uint8_t gLocalPlayer = 255;
HotspotRecord gMainBarList[17] = {
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

int16_t gBattleResult = -1;
void DoAiTurn(int16_t) {}

bool IsNetworkGame() {
    return gNetworkGame != 0;
}
void PumpNetworkMessages() {}
void PollSessionsPeriodically() {}
void LeaveNetworkGame() {}

uint32_t gDisplayFlags = 0;
uint8_t gChatBoxOpen = 0;
uint8_t gAnimating = 0;
int16_t gHoverHexX = 0;
void SelectMainButtonBar() {}
void MainBarClick() {}
void ClearTopAndBottomBars() {}
void PlaceVolumeSliders() {}
void RefreshChatBox() {}

void DrawMainScreen() {}
void DrawLoadSaveOptionsScreen() {}
void ClearTopBar() {}
uint8_t gChatNewLine = 0;
uint8_t gBonusApplied = 0;

void InitChatSurface() {}

void FreeScenarioList() {}

uint8_t gAirLayer = 0;
UnitRecord* gAirMissionUnit = nullptr;
uint8_t gAirStrikeEstimate = 0;
uint8_t gOverlayMode = 0;
uint8_t gInScenarioEditor = 0;
uint8_t gCampaignActive = 0;
int16_t gPlaceSelection = -1;
int32_t GetUnitRange(const UnitRecord*) {
    return 0;
}
bool CanAttack(UnitRecord*, UnitRecord*, int32_t, bool, bool, bool) {
    return false;
}
bool CanPlaceUnitAt(int32_t, int32_t, UnitRecord*) {
    return false;
}
void RedrawMainFrameIfDirty() {}
bool AskSaveFileName(char*, int32_t) {
    return false;
}

uint16_t gCampaignBlock = 0;
void FreeLeaderSlot(int32_t, int32_t) {}
void TryGiveUnitLeader(UnitRecord*, uint8_t, bool) {}
int32_t GetUnitMaxAmmo(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip ? equip->maxAmmo : 0;
}
bool PlaceUnit(int32_t x, int32_t y, UnitRecord* unit, bool, bool, bool) {
    if (!unit) return false;
    unit->status = UNIT_ON_MAP;
    unit->x = static_cast<uint16_t>(x);
    unit->y = static_cast<uint16_t>(y);
    return true;
}
void ResetAirMissionTallies() {}
void RollAirMissionPoints() {}
VictoryHexEntry gVictoryHexes[2][kMaxVictoryHexes];
uint16_t gVictoryHexCount[2] = {};
void BuildVictoryHexLists() {}
void BuildAirfieldList() {}
void SetStartPrestige(bool) {}
bool EndScenario() {
    return true;
}
void MessageDestroyUnit(UnitRecord*, bool) {}
int16_t gArmyNationFilter = -1;
int16_t gArmyClassFilter = 0;
uint8_t gShowAllNations = 1;
uint8_t gShowAllClasses = 1;

void BarAClick() {}
void StartScreenClick() {}
void LeaveTextScreen() {}
void EnterEmailGameScreen() {}
void LeaveBuyScreen() {}
void LeaveLoadSaveScreen() {}
void LeaveLoadSaveOptionsScreen() {}
void FullScreenButton() {}
void ContinueAfterBattle() {}
void CloseDossierScreen() {}
void LeaveHighScoreScreen() {}
void StartGameClicked() {}
void LeaveInspectUnitScreen() {}
void LeaveScenarioSelectScreen() {}
void LeaveCampaignScreen() {}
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
bool HasUnitsToPlace() {
    return false;
}
UnitRecord* gInspectUnitPtr = nullptr;
UnitRecord* gInfoUnitPtr = nullptr;
void UpdateMainButtons() {}
void ToggleSoundEffects() {}
void ToggleMusic() {}
bool CanUseAirMission(UnitRecord*, int32_t, int32_t) {
    return false;
}
void UnitInfoAirTransportClick() {}
bool CanOrderSupply(UnitRecord*) {
    return false;
}
void UnitInfoSupplyClick() {}
bool CanOrderReplacements(UnitRecord*) {
    return false;
}
void UnitInfoReplacementsClick() {}
uint32_t gOptionsReturnMode = 0;
bool QuickSave() {
    return false;
}
void ToggleBarD() {}
uint8_t gWeatherSpotting = 1;
uint8_t gAmmoRule = 1;
void GotoEditorDeployScreen() {}
void DeployToBuyScreen() {}
void ToggleAirLayer() {}
void ToggleDeployStrategicMap() {}
uint8_t gPlaceFacing = 0;
void PageSaveFileListUp() {}
void PageSaveFileListDown() {}
void PageScenarioListUp() {}
void PageScenarioListDown() {}
void PageMapListUp() {}
void PageMapListDown() {}

bool UnitHasLeaderPower(const UnitRecord*, int32_t) {
    return false;
}
void UpdateUnitMovePoints(UnitRecord* unit) {
    const EquipRecord* equip = unit ? GetUnitEquip(unit) : nullptr;
    if (equip) unit->movePoints = equip->move;
}
void RefillPlayerAmmo(int32_t) {}
void AutoSupplyPlayerUnits(int32_t) {}
void EntrenchPlayerUnits(int32_t) {}
void PlaceArrivals(int32_t) {}
void RefundAirMissions(int32_t) {}
void EnterPreBattleReview() {}
int32_t gTurnTimeChoice = 0;
bool CheckEndOfScenario() {
    return false;
}
void ShowScenarioEndScreen(int32_t) {}
void ShowTurnBriefing(bool) {}
bool IsHexHeldBySide(int32_t x, int32_t y, int32_t side) {
    const HexData* hex = GetHexData(x, y);
    return hex && GetHexOwner(*hex) >= 0 && GetHexSide(*hex) == side;
}
const uint8_t gTerrainEntrenchRate[20] = {};
bool CaptureHex(UnitRecord*, bool) {
    return false;
}
int32_t CheckVictory() {
    return -1;
}
bool PerformAttack(UnitRecord*, UnitRecord*, int32_t, bool, bool, bool, bool, bool) {
    return false;
}
void FireHiddenADA(int32_t, bool) {}
void ReactToMovedUnit(UnitRecord*) {}
void RefreshHexInfo() {}
void ChangeCapturedHexCount(int32_t, int32_t) {}
void ChangePrestige(int32_t, int32_t, bool) {}
void RedrawCaptureMarker(int32_t, int32_t) {}
void SendSetActiveUnit(int32_t, int32_t) {}
void SendEndOfTurn(const uint16_t*) {}
void SendMoveUnit(int32_t, int32_t, int32_t, int32_t) {}
void SendAbortMove(const UndoState&) {}

int32_t GetUnitExperienceGrade(const UnitRecord* unit) {
    return !unit ? 0 : (unit->flags & UNIT_GRADE_2) ? 2 : (unit->flags & UNIT_GRADE_1) ? 1 : 0;
}
uint8_t gSummaryInBoxes = 0;
