// Routines and state of screens and services that are not built yet. Each does nothing, or the
// least that keeps the shell running, until its area lands and takes it over.
#include "Pending.h"

std::atomic<uint8_t> gTimeOut{0};
std::atomic<uint8_t> gRepeatClick{0};
void StartClockThread() {}
void StopClockThread() {}

void UpdateMusic() {}
void PlayMusicTrack(int32_t) {}
void PlaySfxIfEnabled(int32_t, bool) {}
void ShutdownAudio() {}
void ChangeMusicVolume(uint16_t) {}
void ChangeSoundVolume(uint16_t) {}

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
    return false;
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

bool TranslateAccelerator(const Msg&) {
    return false;
}
void HandleMenuCommand(uint32_t) {}

void SetCursorShape(int32_t) {}
void DrawCursor() {}
void EraseCursor() {}
void RenderTooltip(int32_t) {}
void HideSystemCursor() {}

void DrawMainScreen() {}
void DrawLoadSaveOptionsScreen() {}
void DrawRequester() {}
void DrawMessageText() {}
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
