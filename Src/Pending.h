// Routines and state of screens and services that are not built yet. The shell calls them by
// their own names; each moves to its own file, with its real body, when its area lands.
#pragma once

#include <atomic>
#include <cstdint>

#include "Hotspot.h"
#include "Platform.h"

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

// Players and turns: the turn sequence is in Phase.h; what it calls of areas not built yet.
extern int16_t gBattleResult;
void DoAiTurn(int16_t player);

// Network.
bool IsNetworkGame();
void PumpNetworkMessages();
void PollSessionsPeriodically();
void LeaveNetworkGame();

// The main map screen and its bars.
extern uint32_t gDisplayFlags;
extern uint8_t gChatBoxOpen;
extern uint8_t gAnimating;
extern int16_t gHoverHexX;
void SelectMainButtonBar();
void MainBarClick();
void ClearTopAndBottomBars();
void PlaceVolumeSliders();
void RefreshChatBox();

// Screens drawn by the frame dispatcher, and what they share.
void DrawMainScreen();
void DrawLoadSaveOptionsScreen();
void ClearTopBar();
extern uint8_t gChatNewLine;
extern uint8_t gBonusApplied;

// The chat surface.
void InitChatSurface();

// Releases of the shut-down path.
void FreeScenarioList();

// What the map, hex and sprite code reads of areas not built yet: players, spotting, the
// move map, air missions, combat, placement and the editors.
#include "Calendar.h"
#include "MoveAnim.h"
#include "Phase.h"
#include "Scenario.h"
#include "Spotting.h"
#include "Undo.h"
#include "Unitmove.h"
extern uint8_t gAirLayer;
extern UnitRecord* gAirMissionUnit;
extern uint8_t gAirStrikeEstimate;
extern uint8_t gOverlayMode;
extern uint8_t gInScenarioEditor;
extern uint8_t gCampaignActive;
extern int16_t gPlaceSelection;
int32_t GetUnitRange(const UnitRecord* unit);
bool CanAttack(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool isAttacker, bool ambush,
               bool closeCombat);
bool CanPlaceUnitAt(int32_t x, int32_t y, UnitRecord* unit);
void RedrawMainFrameIfDirty();
bool AskSaveFileName(char* path, int32_t kind);

// What the unit table and the scenario load call in areas not built yet.
extern uint16_t gCampaignBlock;
void FreeLeaderSlot(int32_t player, int32_t slot);
void TryGiveUnitLeader(UnitRecord* unit, uint8_t forcedPower, bool announce);
int32_t GetUnitMaxAmmo(const UnitRecord* unit);
bool PlaceUnit(int32_t x, int32_t y, UnitRecord* unit, bool force, bool send, bool spot);
void ResetAirMissionTallies();
void RollAirMissionPoints();
constexpr int kMaxVictoryHexes = 50;
struct VictoryHexEntry {
    uint16_t x;
    uint16_t y;
    uint8_t listed;
};
extern VictoryHexEntry gVictoryHexes[2][kMaxVictoryHexes];
extern uint16_t gVictoryHexCount[2];
void BuildVictoryHexLists();
void BuildAirfieldList();
void SetStartPrestige(bool campaignBattle);
bool EndScenario();
void MessageDestroyUnit(UnitRecord* unit, bool killed);
extern int16_t gArmyNationFilter;
extern int16_t gArmyClassFilter;
extern uint8_t gShowAllNations;
extern uint8_t gShowAllClasses;

// The map picture, the hex grid and unit sprites, for the files that still find them here.
#include "Hex.h"
#include "Loadmap.h"
#include "MapPicture.h"
#include "ScreenObject.h"

// What the keyboard commands reach of screens and rules not built yet.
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
bool HasUnitsToPlace();
extern UnitRecord* gInspectUnitPtr;
extern UnitRecord* gInfoUnitPtr;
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
extern uint8_t gAmmoRule;
void GotoEditorDeployScreen();
void DeployToBuyScreen();
void ToggleAirLayer();
void ToggleDeployStrategicMap();
extern uint8_t gPlaceFacing;
void PageSaveFileListUp();
void PageSaveFileListDown();
void PageScenarioListUp();
void PageScenarioListDown();
void PageMapListUp();
void PageMapListDown();

// What the turn sequence, the moves and the end of an action call in areas not built yet, and
// the senders of their network messages (nothing is sent outside a network game).
bool UnitHasLeaderPower(const UnitRecord* unit, int32_t power);
void UpdateUnitMovePoints(UnitRecord* unit);
void RefillPlayerAmmo(int32_t player);
void AutoSupplyPlayerUnits(int32_t player);
void EntrenchPlayerUnits(int32_t player);
void PlaceArrivals(int32_t player);
void RefundAirMissions(int32_t player);
void EnterPreBattleReview();
extern int32_t gTurnTimeChoice;
bool CheckEndOfScenario();
void ShowScenarioEndScreen(int32_t mode);
void ShowTurnBriefing(bool automatic);
bool IsHexHeldBySide(int32_t x, int32_t y, int32_t side);
extern const uint8_t gTerrainEntrenchRate[20];
bool CaptureHex(UnitRecord* unit, bool fromMessage);
int32_t CheckVictory();
bool PerformAttack(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool ambush, bool a, bool b, bool c,
                   bool d);
void FireHiddenADA(int32_t mode, bool fromMessage);
void ReactToMovedUnit(UnitRecord* unit);
void RefreshHexInfo();
void ChangeCapturedHexCount(int32_t mode, int32_t player);
void ChangePrestige(int32_t amount, int32_t player, bool subtract);
void RedrawCaptureMarker(int32_t x, int32_t y);
void SendSetActiveUnit(int32_t player, int32_t unit);
void SendEndOfTurn(const uint16_t* rolls);
void SendMoveUnit(int32_t player, int32_t unit, int32_t x, int32_t y);
void SendAbortMove(const UndoState& state);

// What the unit summary reads of the purchase rules and the map screen.
int32_t GetUnitExperienceGrade(const UnitRecord* unit);
extern uint8_t gSummaryInBoxes;
