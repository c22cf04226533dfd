// Routines and state of screens and services that are not built yet. Each does nothing, or the
// least that keeps the shell running, until its area lands and takes it over.
#include "Pending.h"

#include <cstring>

#include "Draw.h"
#include "Drovak97.h"
#include "Hotspot.h"
#include "Unit.h"


uint8_t gAnimating = 0;
uint8_t gDeployZoneOpen = 0;
uint8_t gLaunchedByLobby = 0;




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





