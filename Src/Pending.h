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
// The game messages, their senders, and the slots and start of a network game.
#include "Mplay.h"
#include "NetMessages.h"
#include "Remote.h"

// Players and turns: the turn sequence is in Phase.h; the computer's turn in AiTurn.h.
#include "AiTurn.h"
// What the computer's turn calls of its purchases and air missions.
#include "AiAirMissions.h"
#include "AiPurchase.h"

// The main map screen and its bars, and what they call of areas not built yet.
#include "MapClick.h"
#include "Mainmenu.h"
struct UnitRecord;
#include "ChatBox.h"
extern uint8_t gAnimating;
extern uint8_t gDeployZoneOpen;
extern uint8_t gLaunchedByLobby;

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
// The unit information and inspect screens and the air missions, likewise.
#include "Airpower.h"
#include "InspectUnit.h"
#include "UnitInfo.h"
// Leaders and unit values, for the files that still find them here.
#include "Leader.h"
#include "UnitValue.h"
#include "Upkeep.h"
// Mounts and placement, likewise.
#include "Mount.h"
#include "Placement.h"
// The force overview and the deployment screen, likewise.
#include "Deploy.h"
#include "Forces.h"
// The purchase rules and screen, likewise, and the senders of their messages.
#include "Purchase.h"
#include "PurchaseScreen.h"
extern uint8_t gOverlayMode;
extern uint8_t gInScenarioEditor;
bool AskSaveFileName(char* path, int32_t kind);
bool AskOpenFileName(char* path, int32_t kind);

// Combat, hex capture and victory, for the files that still find them here.
#include "Attack.h"
#include "CombatSlot.h"
#include "HexCapture.h"
#include "Victory.h"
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
void LeaveMapChooserScreen();
void LeaveScenarioPickScreen();
void LeavePlayerEditorScreen();
void LeaveScenarioSettingsScreen();
void LeaveSidesScreen();
void LeaveForceEditScreen();
void LeaveUnitLeaderScreen();
void GotoEditorDeployScreen();
void PageMapListUp();
void PageMapListDown();

// What the turn sequence, the moves and the end of an action call in areas not built yet, and
// the senders of their network messages (nothing is sent outside a network game).
extern int32_t gTurnTimeChoice;
void RedrawCaptureMarker(int32_t x, int32_t y);

// What upkeep, mounts and placement read of the force and deployment screens, and the senders of
// their messages.

// What the campaign calls of the high scores, the unit information screen and the force overview.


