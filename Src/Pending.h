// Routines and state of screens and services that are not built yet. The shell calls them by
// their own names; each moves to its own file, with its real body, when its area lands.
#pragma once

#include <atomic>
#include <cstdint>

#include "Hotspot.h"
#include "Platform.h"

struct UnitRecord;

// The clock thread, sound, music and movies, the cursor, the keyboard and the modal states,
// until their callers include them themselves.
#include "Clock.h"
#include "Cursor.h"
#include "Gui.h"
#include "Keyboard.h"
#include "Movie.h"
#include "Music.h"
#include "Sound.h"

// The network slot and the main bar, as the clock thread reads them.
extern uint8_t gNetworkGame;
extern uint8_t gLocalPlayer;
extern HotspotRecord gMainBarList[17];

// Players and turns.
extern int16_t gCurrentPlayer;
extern int16_t gBattleResult;
bool IsComputerPlayer(int16_t player);
int32_t EndPlayerTurn(bool show);
void StartNewTurn(bool show);
void DoAiTurn(int16_t player);

// Network.
bool IsNetworkGame();
void PumpNetworkMessages();
void PollSessionsPeriodically();
void LeaveNetworkGame();

// The main map screen and its bars.
extern uint8_t gStrategicMapShown;
extern uint32_t gDisplayFlags;
extern uint8_t gChatBoxOpen;
extern uint8_t gAnimating;
extern int16_t gHoverHexX;
void SelectMainButtonBar();
void MainBarClick();
void ClearTopAndBottomBars();
void ClearTopBar();
void PlaceVolumeSliders();
void RefreshChatBox();
extern uint8_t gChatNewLine;

// Screens drawn by the frame dispatcher, and what they share.
void DrawMainScreen();
void DrawLoadSaveOptionsScreen();
extern uint8_t gBonusApplied;

// The map picture, the hex grid, screen objects and the chat surface.
extern int32_t gMapPixelWidth;
extern int32_t gMapPixelHeight;
extern int32_t gCurrentMap;
bool LoadMapPicture(int32_t map);
void FreeMapShapes();
void DrawHexGrid(int32_t mode);
void DrawAllUnits(int32_t keepSprites, int32_t reshade);
void CopyMapViewToBack(int32_t x, int32_t y, int32_t mode);
void RedrawActiveObjects();
extern int16_t gActiveObjects[10];
void InitChatSurface();

// Releases of the shut-down path.
void FreeScenarioList();

// What the keyboard commands reach of screens and rules not built yet.
bool IsLocalPlayersTurn();
void BarAClick();
void StartScreenClick();
void LeaveTextScreen();
void EnterEmailGameScreen();
void LeaveBuyScreen();
void LeaveLoadSaveScreen();
void LeaveLoadSaveOptionsScreen();
void FullScreenButton();
void ContinueAfterBattle();
void CloseDossierScreen();
void LeaveHighScoreScreen();
void StartGameClicked();
void LeaveInspectUnitScreen();
void LeaveScenarioSelectScreen();
void LeaveCampaignScreen();
void LeaveMapChooserScreen();
void LeaveForcesScreen();
void EndDeployment();
void LeaveUnitInfoScreen();
void CloseAirMissionMenu();
void CancelAirMission();
void CloseAirSupremacyScreen();
void LeaveScenarioPickScreen();
void LeavePlayerEditorScreen();
void LeaveScenarioSettingsScreen();
void LeaveSidesScreen();
void LeaveForceEditScreen();
void LeaveUnitLeaderScreen();
bool CanUndoMove();
bool HasUnitsToPlace();
extern UnitRecord* gInspectUnitPtr;
extern UnitRecord* gInfoUnitPtr;
int16_t PrevActiveUnit();
bool SetUnitActive(int32_t player, int32_t unit, bool center, bool noSend);
void UpdateMainButtons();
void ToggleSoundEffects();
void ToggleMusic();
bool CanUseAirMission(UnitRecord* unit, int32_t type, int32_t player);
void UnitInfoAirTransportClick();
bool CanOrderSupply(UnitRecord* unit);
void UnitInfoSupplyClick();
bool CanOrderReplacements(UnitRecord* unit);
void UnitInfoReplacementsClick();
extern uint32_t gOptionsReturnMode;
bool QuickSave();
void ToggleBarD();
extern uint8_t gWeatherSpotting;
extern uint8_t gAmmoRule;
void GotoEditorDeployScreen();
void DeployToBuyScreen();
void ToggleAirLayer();
void ToggleDeployStrategicMap();
extern uint8_t gPlaceFacing;
void SetObjectFacing(int32_t object, int32_t facing);
void PageSaveFileListUp();
void PageSaveFileListDown();
void PageScenarioListUp();
void PageScenarioListDown();
void PageMapListUp();
void PageMapListDown();

// What the keyboard reaches of the map view, sprites and placement.
extern int16_t gCurrentUnit;
extern uint8_t gShowUnitMarkers;
extern int16_t gPlaceSelection;
bool CenterViewOnObject(int32_t object, bool force);
void ToggleHexGridButton();
