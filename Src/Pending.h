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

// The network slot, the transport's pump and leaving a network game.
#include "NetTransport.h"

// Players and turns: the turn sequence is in Phase.h; what it calls of areas not built yet.
void DoAiTurn(int16_t player);

// Network.
void PollSessionsPeriodically();

// The main map screen and its bars, and what they call of areas not built yet.
#include "MapClick.h"
#include "Mainmenu.h"
struct UnitRecord;
extern uint8_t gChatBoxOpen;
extern uint8_t gAnimating;
void RefreshChatBox();
extern uint8_t gChatReopen;
void ToggleChatBox();
void RunChatEntry();
extern uint8_t gDeployZoneOpen;
extern uint8_t gLaunchedByLobby;
bool UpdateAirMissionButtons(int32_t player);
bool IsLegalAirMissionTarget(int32_t x, int32_t y, UnitRecord* missionUnit);
bool DoTheAirMission(int32_t x, int32_t y, bool fromMessage);
extern UnitRecord* gAirMissionCargo;
void ShowUnitInfo(UnitRecord* unit);

// Screens drawn by the frame dispatcher, and what they share.
extern uint8_t gChatNewLine;

// The chat surface.
void InitChatSurface();

// The start screens, the scenario list, the briefing and the end screen, for the shell's callers.
#include "Briefing.h"
#include "ScenarioList.h"
#include "StartScreen.h"

// What the map, hex and sprite code reads of areas not built yet: players, spotting, the
// move map, air missions, combat, placement and the editors.
#include "Calendar.h"
#include "MoveAnim.h"
#include "Phase.h"
#include "Scenario.h"
#include "Spotting.h"
#include "Undo.h"
#include "Unitmove.h"
// The campaign in play, for the files that still find it here.
#include "Campaign.h"
#include "CampaignChoice.h"
// The dossier, the high scores and saved games, for the files that still find them here.
#include "Dossier.h"
#include "HighScore.h"
#include "LoadSave.h"
#include "Savegame.h"
// The player-quit message of the network game.
void MessagePlayerQuit(int32_t player, bool lost);
// Leaders and unit values, for the files that still find them here.
#include "Leader.h"
#include "UnitValue.h"
#include "Upkeep.h"
// Mounts and placement, likewise.
#include "Mount.h"
#include "Placement.h"
extern uint8_t gAirLayer;
extern UnitRecord* gAirMissionUnit;
extern uint8_t gAirStrikeEstimate;
extern uint8_t gOverlayMode;
extern uint8_t gInScenarioEditor;
bool AskSaveFileName(char* path, int32_t kind);

// What the unit table and the scenario load call in areas not built yet.
void ResetAirMissionTallies();
void RollAirMissionPoints();
// Combat, hex capture and victory, for the files that still find them here.
#include "Attack.h"
#include "CombatSlot.h"
#include "HexCapture.h"
#include "Victory.h"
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
void LeaveBuyScreen();
void StartGameClicked();
void LeaveInspectUnitScreen();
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
extern UnitRecord* gInspectUnitPtr;
extern UnitRecord* gInfoUnitPtr;
bool CanUseAirMission(UnitRecord* unit, int32_t type, int32_t player);
void UnitInfoAirTransportClick();
void UnitInfoSupplyClick();
void UnitInfoReplacementsClick();
void GotoEditorDeployScreen();
void DeployToBuyScreen();
void ToggleAirLayer();
void ToggleDeployStrategicMap();
void PageMapListUp();
void PageMapListDown();

// What the turn sequence, the moves and the end of an action call in areas not built yet, and
// the senders of their network messages (nothing is sent outside a network game).
void RefundAirMissions(int32_t player);
void EnterPreBattleReview();
extern int32_t gTurnTimeChoice;
void RedrawCaptureMarker(int32_t x, int32_t y);
void SendSetActiveUnit(int32_t player, int32_t unit);
void SendEndOfTurn(const uint16_t* rolls);
void SendMoveUnit(int32_t player, int32_t unit, int32_t x, int32_t y);
void SendAbortMove(const UndoState& state);

// What the unit values read of air missions and the purchase rules.
int32_t GetAirSupremacy(int32_t side);
// What combat calls of air missions, the purchase rules and the network.
void AddAirMissionLosses(UnitRecord* unit, int32_t points);
void StoreAirMissionExperience(UnitRecord* unit);
int32_t GetNationSide(int32_t nation);
void MessageAttackUnit(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool ambush, bool show);
void MessageFireHiddenADA(int32_t player, int32_t unit, bool duringMission);
void MessageGoodTrigger(int32_t x, int32_t y, UnitRecord* unit, bool diceRolled);
int16_t GetUnitPrestigeValue(const UnitRecord* unit);
int16_t ApplyExperienceCostFactor(int32_t grade, int32_t cost);
extern uint16_t gEquipPickList[kMaxEquipment];
extern uint16_t gEquipPickCount;
void BuildNationPurchaseList(int32_t unitClass, int32_t nation, int32_t year, int32_t month, bool forAi);

// What upkeep, mounts and placement read of the force and deployment screens, and the senders of
// their messages.
extern uint8_t gPreBattleReview;
extern HotspotRecord gDeployList[42];
void UpdateDeployListRows();
void SortUnitListByClass(PlaceEntry* list, int32_t count);
void MessageReplacements(UnitRecord* unit, int32_t strengthAdded, int32_t prestigeChange);
void MessageChangeMount(UnitRecord* unit, int32_t slot, int32_t equip);
void MessageEmbark(UnitRecord* unit);
void MessageDisembark(UnitRecord* unit, int32_t x, int32_t y);
void MessagePlaceUnit(int32_t x, int32_t y, UnitRecord* unit, bool force);
void MessagePickUpUnit(UnitRecord* unit);

// What the campaign calls of the high scores, the unit information screen and the force overview.
extern uint8_t gNewEquipmentNotice;
void CollectNewEquipmentAndStart(int32_t nation, int32_t fromYear, int32_t fromMonth, int32_t toYear,
                                 int32_t toMonth);

// What the unit summary reads of the purchase rules and the map screen.
int32_t GetUnitExperienceGrade(const UnitRecord* unit);

