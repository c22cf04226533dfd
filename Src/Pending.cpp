// Routines and state of screens and services that are not built yet. Each does nothing, or the
// least that keeps the shell running, until its area lands and takes it over.
#include "Pending.h"

#include "Hotspot.h"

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

int16_t gCurrentPlayer = -1;
int16_t gBattleResult = -1;
bool IsComputerPlayer(int16_t) {
    return false;
}
int32_t EndPlayerTurn(bool) {
    return 0;
}
void StartNewTurn(bool) {}
void DoAiTurn(int16_t) {}

bool IsNetworkGame() {
    return gNetworkGame != 0;
}
void PumpNetworkMessages() {}
void PollSessionsPeriodically() {}
void LeaveNetworkGame() {}

uint8_t gStrategicMapShown = 0;
uint32_t gDisplayFlags = 0;
uint8_t gChatBoxOpen = 0;
uint8_t gAnimating = 0;
int16_t gHoverHexX = 0;
void SelectMainButtonBar() {}
void MainBarClick() {}
void ClearTopAndBottomBars() {}
void ClearTopBar() {}
void PlaceVolumeSliders() {}
void RefreshChatBox() {}
uint8_t gChatNewLine = 0;

void DrawMainScreen() {}
void DrawLoadSaveOptionsScreen() {}
uint8_t gBonusApplied = 0;

int32_t gMapPixelWidth = 0;
int32_t gMapPixelHeight = 0;
int32_t gCurrentMap = -1;
bool LoadMapPicture(int32_t) {
    return true;
}
void FreeMapShapes() {}
void DrawHexGrid(int32_t) {}
void DrawAllUnits(int32_t, int32_t) {}
void CopyMapViewToBack(int32_t, int32_t, int32_t) {}
void RedrawActiveObjects() {}
int16_t gActiveObjects[10];
void InitChatSurface() {}

void FreeScenarioList() {}

// Off the local player's turn the keyboard answers only the chat key: the turn rule itself.
bool IsLocalPlayersTurn() {
    const bool editorScreen = gGameMode == MODE_MAP_CHOOSER || gGameMode >= MODE_EDITOR_SCENARIO_PICK;
    if ((gCurrentPlayer == -1 || IsComputerPlayer(gCurrentPlayer)) && !editorScreen) return false;
    return gCurrentPlayer == gLocalPlayer || gLocalPlayer == 255;
}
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
bool CanUndoMove() {
    return false;
}
bool HasUnitsToPlace() {
    return false;
}
UnitRecord* gInspectUnitPtr = nullptr;
UnitRecord* gInfoUnitPtr = nullptr;
int16_t PrevActiveUnit() {
    return -1;
}
bool SetUnitActive(int32_t, int32_t, bool, bool) {
    return false;
}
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
void SetObjectFacing(int32_t, int32_t) {}
void PageSaveFileListUp() {}
void PageSaveFileListDown() {}
void PageScenarioListUp() {}
void PageScenarioListDown() {}
void PageMapListUp() {}
void PageMapListDown() {}

int16_t gCurrentUnit = -1;
uint8_t gShowUnitMarkers = 1;
int16_t gPlaceSelection = -1;
bool CenterViewOnObject(int32_t, bool) { return false; }
void ToggleHexGridButton() {}
