// Routines and state of screens and services that are not built yet. Each does nothing, or the
// least that keeps the shell running, until its area lands and takes it over.
#include "Pending.h"

#include <cstring>

#include "Draw.h"
#include "Drovak97.h"
#include "Hotspot.h"
#include "Unit.h"

// The computer's purchases and air missions.
void PlaceAiReserves(int32_t) {}
void BuyAiUnits(int32_t) {}
void DoAiReconMissions(int32_t) {}
void DoAiAirDefenseStrikes(int32_t) {}
void DoAiArmorStrikes(int32_t) {}
void DoAiFinishingStrikes(int32_t) {}


uint8_t gChatBoxOpen = 0;
uint8_t gAnimating = 0;
void RefreshChatBox() {}
uint8_t gChatReopen = 0;
void ToggleChatBox() {}
void RunChatEntry() {}
uint8_t gDeployZoneOpen = 0;
uint8_t gLaunchedByLobby = 0;
void AddChatLine(const char*, int32_t, bool) {}

uint8_t gChatNewLine = 0;

void InitChatSurface() {}


uint8_t gOverlayMode = 0;
uint8_t gInScenarioEditor = 0;
bool AskSaveFileName(char*, int32_t) {
    return false;
}
bool AskOpenFileName(char*, int32_t) {
    return false;
}

int16_t gArmyNationFilter = -1;
int16_t gArmyClassFilter = 0;
uint8_t gShowAllNations = 1;
uint8_t gShowAllClasses = 1;

void LeaveMapChooserScreen() {}
void LeaveScenarioPickScreen() {}
void LeavePlayerEditorScreen() {}
void LeaveScenarioSettingsScreen() {}
void LeaveSidesScreen() {}
void LeaveForceEditScreen() {}
void LeaveUnitLeaderScreen() {}
uint8_t gWeatherSpotting = 1;
void GotoEditorDeployScreen() {}
void PageMapListUp() {}
void PageMapListDown() {}

int32_t gTurnTimeChoice = 0;
void RedrawCaptureMarker(int32_t, int32_t) {}





