// Keyboard control of the game: the accelerator table, and the dispatcher that carries each
// command out on the screen it was pressed on.
#include "Keyboard.h"

#include <algorithm>

#include "Draw.h"
#include "Drovak97.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Init.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Placement.h"
#include "ScreenObject.h"
#include "Unit.h"
#include "Upkeep.h"

// Turns key presses into commands and carries each command out according to the game mode.
// TranslateAccelerator looks a key up in gAccelTable and sends the result on as an MSG_COMMAND
// message. HandleMenuCommand takes a command number, drops all but the chat command when it is not
// the local player's turn, and hands the rest to the code for the current mode. Many commands only
// put a button's number into gActiveButton and call that button's click function, so keys and
// mouse share one path. Escape has a table of its own, from mode to handler.
constexpr uint32_t kNone = 0;
constexpr uint32_t kShift = KEYMOD_SHIFT;
constexpr uint32_t kCtrl = KEYMOD_CTRL;
constexpr uint32_t kAlt = KEYMOD_ALT;

// A key may appear several times with different modifiers, but a pair of key and modifiers only
// once, since the search takes the first match. Keys without a plain entry do nothing by
// themselves: E needs Shift or Alt and Q needs Ctrl.
const Accelerator gAccelTable[kAcceleratorCount] = {
    {'1', kNone, CMD_TURN_BRIEFING},
    {'2', kNone, CMD_TEXT_SCREEN},
    {'3', kNone, CMD_SOUND_EFFECTS},
    {'4', kNone, CMD_MUSIC},
    {'5', kNone, CMD_KEY_5},
    {'6', kNone, CMD_HIDE_UNITS},
    {'7', kNone, CMD_HEX_GRID},
    {'8', kNone, CMD_STRENGTH_FLAGS},
    {KEY_ESCAPE, kNone, CMD_ESCAPE},
    {KEY_SPACE, kNone, CMD_CENTRE_ON_UNIT},
    {KEY_LEFT, kNone, CMD_SCROLL_LEFT},
    {KEY_UP, kNone, CMD_SCROLL_UP},
    {KEY_RIGHT, kNone, CMD_SCROLL_RIGHT},
    {KEY_DOWN, kNone, CMD_SCROLL_DOWN},
    {'A', kNone, CMD_AIR_LAYER},
    {'A', kCtrl, CMD_QUICK_SAVE},
    {'A', kAlt, CMD_ALT_A},
    {'B', kNone, CMD_INSPECT_UNIT},
    {'C', kNone, CMD_CHAT},
    {'D', kNone, CMD_DEPLOY},
    {'E', kAlt, CMD_AIR_TRANSPORT},
    {'E', kShift, CMD_END_TURN},
    {'F', kNone, CMD_FORCES},
    {'F', kShift, CMD_BAR_D},
    {'G', kNone, CMD_DOSSIER},
    {'L', kNone, CMD_AMMO_RULE},
    {'L', kCtrl, CMD_LOAD_GAME},
    {'M', kNone, CMD_AIR_MISSION_MENU},
    {'N', kNone, CMD_NEXT_UNIT},
    {'O', kNone, CMD_SKIP_UNIT},
    {'P', kNone, CMD_PREVIOUS_UNIT},
    {'Q', kCtrl, CMD_QUIT},
    {'R', kNone, CMD_BUY_UNITS},
    {'R', kAlt, CMD_REPLACEMENTS},
    {'R', kShift, CMD_SHIFT_R},
    {'S', kNone, CMD_STRATEGIC_MAP},
    {'S', kCtrl, CMD_SAVE_GAME},
    {'S', kAlt, CMD_SUPPLY},
    {'T', kNone, CMD_SUMMARY_IN_BOXES},
    {'V', kNone, CMD_UNIT_INFO},
    {'W', kNone, CMD_WEATHER_SPOTTING},
    {'X', kNone, CMD_UNDO_MOVE},
    {KEY_KP_PLUS, kNone, CMD_STEP_UP},
    {KEY_KP_MINUS, kNone, CMD_STEP_DOWN},
};

uint16_t FindAccelerator(uint32_t key, uint32_t mods) {
    // Other modifier bits are dropped, and the three kept must match exactly: Ctrl+S saves, but
    // Ctrl+Shift+S finds nothing.
    mods &= KEYMOD_SHIFT | KEYMOD_CTRL | KEYMOD_ALT;
    for (const Accelerator& entry : gAccelTable) {
        if (entry.key == key && entry.mods == mods) return entry.command;
    }
    // 0 stands for no command, so no entry of the table may use it as its number.
    return 0;
}

// Returns true when the key was turned into a command, so that the caller can tell it from a key
// still to be handled. The message carries the key in wParam and the modifiers in lParam.
bool TranslateAccelerator(const Msg& msg) {
    if (msg.type != MSG_KEYDOWN) return false;
    const uint16_t command = FindAccelerator(msg.wParam, msg.lParam);
    if (!command) return false;
    Msg commandMsg;
    commandMsg.type = MSG_COMMAND;
    commandMsg.wParam = command;
    DispatchMsg(commandMsg);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Escape: the back key of every screen

static void PressMainBar(int16_t button) {
    // MainBarClick takes no argument, so the button's number goes through gActiveButton, as
    // ScanButtons does for a mouse click.
    gActiveButton = button;
    MainBarClick();
}

static void PressBarA(int16_t button) {
    gActiveButton = button;
    BarAClick();
}

// The start screen's quit button.
static void EscapeStartScreen() {
    gActiveButton = 9;
    StartScreenClick();
}

// The battle map's options button.
static void EscapeBattleMap() {
    PressMainBar(12);
}

struct EscapeEntry {
    // Both ends are included; a single mode is given twice.
    uint32_t firstMode, lastMode;
    EscapeHandler handler;
};
// The ranges do not overlap, so their order does not matter. Those over several modes rely on
// neighbouring GameMode values: MODE_PURCHASE to MODE_EDITOR_PURCHASE covers 6, 7 and 8. In a mode
// without an entry, such as MODE_MOVIE, Escape does nothing.
static const EscapeEntry kEscapeHandlers[] = {
    {MODE_START, MODE_START, EscapeStartScreen},
    {MODE_TEXT_SCREEN, MODE_TEXT_SCREEN, LeaveTextScreen},
    {MODE_EMAIL_GAME, MODE_EMAIL_GAME, EnterEmailGameScreen},
    {MODE_BATTLE_MAP, MODE_BATTLE_MAP, EscapeBattleMap},
    {MODE_PURCHASE, MODE_EDITOR_PURCHASE, LeaveBuyScreen},
    {MODE_SAVE_GAME, MODE_SAVE_SCENARIO, LeaveLoadSaveScreen},
    {MODE_LOADSAVE_OPTIONS, MODE_LOADSAVE_OPTIONS, LeaveLoadSaveOptionsScreen},
    {MODE_TURN_BRIEFING, MODE_SCENARIO_END, FullScreenButton},
    {MODE_AFTER_BATTLE, MODE_AFTER_BATTLE, ContinueAfterBattle},
    {MODE_DOSSIER, MODE_DOSSIER, CloseDossierScreen},
    {MODE_HIGH_SCORES, MODE_HIGH_SCORES, LeaveHighScoreScreen},
    {MODE_MULTIPLAYER, MODE_MULTIPLAYER, StartGameClicked},
    {MODE_INSPECT_UNIT, MODE_INSPECT_UNIT, LeaveInspectUnitScreen},
    {MODE_USER_SCENARIO_SELECT, MODE_SCENARIO_SELECT, LeaveScenarioSelectScreen},
    {MODE_CAMPAIGN_SELECT, MODE_CAMPAIGN_SELECT, LeaveCampaignScreen},
    {MODE_MAP_CHOOSER, MODE_MAP_CHOOSER, LeaveMapChooserScreen},
    {MODE_FORCES, MODE_FORCES, LeaveForcesScreen},
    {MODE_DEPLOY, MODE_DEPLOY, EndDeployment},
    {MODE_UNIT_INFO, MODE_UNIT_INFO, LeaveUnitInfoScreen},
    {MODE_AIR_MISSION_MENU, MODE_AIR_MISSION_MENU, CloseAirMissionMenu},
    {MODE_AIR_MISSION_TARGET, MODE_AIR_MISSION_TARGET, CancelAirMission},
    {MODE_AIR_SUPREMACY, MODE_AIR_SUPREMACY, CloseAirSupremacyScreen},
    {MODE_EDITOR_SCENARIO_PICK, MODE_EDITOR_SCENARIO_PICK, LeaveScenarioPickScreen},
    {MODE_EDITOR_PLAYERS, MODE_EDITOR_PLAYERS, LeavePlayerEditorScreen},
    {MODE_EDITOR_SETTINGS, MODE_EDITOR_SETTINGS, LeaveScenarioSettingsScreen},
    {MODE_EDITOR_SIDES, MODE_EDITOR_SIDES, LeaveSidesScreen},
    {MODE_EDITOR_FORCE_LIST, MODE_EDITOR_FORCE_LIST, LeaveForceEditScreen},
    {MODE_EDITOR_UNIT_LEADER, MODE_EDITOR_UNIT_LEADER, LeaveUnitLeaderScreen},
};

// Returns null for a mode without a handler, so the result has to be tested before the call.
EscapeHandler GetEscapeHandler(uint32_t mode) {
    for (const EscapeEntry& entry : kEscapeHandlers) {
        if (mode >= entry.firstMode && mode <= entry.lastMode) return entry.handler;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The battle map

static void ScrollView(uint32_t command) {
    switch (command) {
        case CMD_SCROLL_UP:
            // The view stops at the map's edge: from 20 with a step of 32 the sum is -12 and the
            // view goes to 0.
            gViewY = static_cast<int16_t>(std::max(0, gViewY - gScrollStep));
            break;
        case CMD_SCROLL_DOWN:
            // The view's edges are both inclusive, hence the + 1 in its height. MaxViewOrigin
            // gives the upper limit for the origin, so the view does not run past the map's far
            // edge.
            gViewY = static_cast<int16_t>(
                std::min<int32_t>(gViewY + gScrollStep, MaxViewOrigin(gMapPixelHeight, gViewBottom - gViewTop + 1)));
            break;
        case CMD_SCROLL_LEFT:
            gViewX = static_cast<int16_t>(std::max(0, gViewX - gScrollStep));
            break;
        case CMD_SCROLL_RIGHT:
            gViewX = static_cast<int16_t>(
                std::min<int32_t>(gViewX + gScrollStep, MaxViewOrigin(gMapPixelWidth, gViewRight - gViewLeft + 1)));
            break;
        default:
            return;
    }
    // Reached only after one of the four scroll commands, as the default case returns before it.
    gRedrawNeeded = 1;
}

// The current unit's orders that open its information screen's buttons.
static void UnitOrder(uint32_t command, UnitRecord* unit) {
    if (!unit) return;
    // The click functions below take no argument, so the unit is put where the information screen
    // keeps its own. Each order is tested first because a key, unlike a button, cannot be disabled
    // beforehand.
    gInfoUnitPtr = unit;
    if (command == CMD_AIR_TRANSPORT && CanUseAirMission(unit, 2, unit->player)) UnitInfoAirTransportClick();
    if (command == CMD_SUPPLY && CanOrderSupply(unit)) UnitInfoSupplyClick();
    if (command == CMD_REPLACEMENTS && CanOrderReplacements(unit)) UnitInfoReplacementsClick();
}

static void PreviousUnit() {
    // -1 means that no unit was found; nothing is activated then, but the buttons are still
    // updated.
    gCurrentUnit = PrevActiveUnit();
    if (gCurrentPlayer != -1 && gCurrentUnit != -1) SetUnitActive(gCurrentPlayer, gCurrentUnit, true, false);
    UpdateMainButtons();
}

static void ToggleStrengthFlags() {
    gShowUnitMarkers = !gShowUnitMarkers;
    DrawAllUnits(0, 1);
    RequestRedraw(true);
}

static void OpenSaveOrLoad(uint32_t mode) {
    // A network game is neither saved nor loaded from the keyboard.
    if (IsNetworkGame()) return;
    // Set before the switch, because SetGameMode runs the screen's entry function at once.
    gOptionsReturnMode = MODE_BATTLE_MAP;
    SetGameMode(mode, true);
}

// The rules a network game fixes for every player alike.
static void ToggleRule(uint8_t& rule) {
    // The rule is passed by reference, so this changes the caller's global itself; any value other
    // than 0 becomes 0, and 0 becomes 1.
    if (!IsNetworkGame()) rule = !rule;
}

// The battle map's keys that press a button of the main bar or of bar A, when allowed.
struct BarPress {
    uint16_t command;
    // Chooses the bar that button counts in: PressBarA if true, PressMainBar if false.
    bool barA;
    int16_t button;
    // Asked at the moment of the key press. When it says no, the command is used up without
    // effect.
    bool (*allowed)();
};
static bool Always() {
    return true;
}
static bool GridCanShow() {
    return !gStrategicMapShown;
}
// Each command stands here once. CMD_UNDO_MOVE, for example, presses button 2 of the main bar if
// CanUndoMove agrees, and CMD_HEX_GRID presses button 4 of bar A unless the strategic map is
// shown.
static const BarPress kBarPresses[] = {
    {CMD_AIR_MISSION_MENU, false, 0, Always},  {CMD_NEXT_UNIT, false, 1, Always},
    {CMD_UNDO_MOVE, false, 2, CanUndoMove},    {CMD_BUY_UNITS, false, 3, Always},
    {CMD_DEPLOY, false, 4, HasUnitsToPlace},   {CMD_FORCES, false, 5, Always},
    {CMD_AIR_LAYER, false, 6, Always},         {CMD_STRATEGIC_MAP, false, 7, Always},
    {CMD_CHAT, false, 8, IsNetworkGame},       {CMD_END_TURN, false, 11, Always},
    {CMD_SUMMARY_IN_BOXES, false, 18, Always}, {CMD_TURN_BRIEFING, true, 0, Always},
    {CMD_TEXT_SCREEN, true, 1, Always},        {CMD_HIDE_UNITS, true, 3, Always},
    {CMD_HEX_GRID, true, 4, GridCanShow},
};

static bool PressBarButton(uint32_t command) {
    for (const BarPress& press : kBarPresses) {
        if (press.command != command) continue;
        if (press.allowed()) press.barA ? PressBarA(press.button) : PressMainBar(press.button);
        // True even if the press was not allowed, since the command belongs to a button and
        // BattleMapCommand must not look for another meaning.
        return true;
    }
    return false;
}

// The commands on the current unit; none of them acts without one.
static void UnitCommand(uint32_t command, UnitRecord* unit) {
    if (!unit) return;
    switch (command) {
        case CMD_INSPECT_UNIT:
            // Set before the switch, because EnterInspectUnitScreen reads the pointer while
            // SetGameMode is still running.
            gInspectUnitPtr = unit;
            SetGameMode(MODE_INSPECT_UNIT, true);
            return;
        case CMD_UNIT_INFO:
            gInfoUnitPtr = unit;
            SetGameMode(MODE_UNIT_INFO, true);
            return;
        case CMD_SKIP_UNIT:
            // Flips the flag, so the same key takes it back.
            unit->flags ^= UNIT_SKIP;
            return;
        case CMD_AIR_TRANSPORT:
        case CMD_SUPPLY:
        case CMD_REPLACEMENTS:
            UnitOrder(command, unit);
            return;
        case CMD_CENTRE_ON_UNIT:
            // An objectIndex of 0xFFFF means the unit has no object on the map to centre on.
            if (unit->objectIndex != 0xFFFF) CenterViewOnObject(unit->objectIndex, true);
            return;
        default:
            return;
    }
}

static void BattleMapCommand(uint32_t command) {
    if (PressBarButton(command)) return;
    switch (command) {
        case CMD_INSPECT_UNIT:
        case CMD_UNIT_INFO:
        case CMD_SKIP_UNIT:
        case CMD_AIR_TRANSPORT:
        case CMD_SUPPLY:
        case CMD_REPLACEMENTS:
        case CMD_CENTRE_ON_UNIT:
            // The pointer may be null when no unit is current; UnitCommand tests for that.
            UnitCommand(command, GetUnitPtr(gCurrentPlayer, gCurrentUnit));
            return;
        case CMD_PREVIOUS_UNIT:
            PreviousUnit();
            return;
        case CMD_SOUND_EFFECTS:
            ToggleSoundEffects();
            return;
        case CMD_MUSIC:
            ToggleMusic();
            return;
        case CMD_STRENGTH_FLAGS:
            ToggleStrengthFlags();
            return;
        case CMD_SAVE_GAME:
        case CMD_LOAD_GAME:
            OpenSaveOrLoad(command == CMD_SAVE_GAME ? MODE_SAVE_GAME : MODE_LOAD_GAME);
            return;
        case CMD_QUICK_SAVE:
            if (!IsNetworkGame()) QuickSave();
            return;
        case CMD_SCROLL_UP:
        case CMD_SCROLL_DOWN:
        case CMD_SCROLL_LEFT:
        case CMD_SCROLL_RIGHT:
            ScrollView(command);
            return;
        case CMD_BAR_D:
            ToggleBarD();
            return;
        case CMD_STEP_UP:
            // The step grows by 8 up to 80: 76 becomes 80, not 84. The limit also keeps it well
            // inside a uint8_t.
            gScrollStep = static_cast<uint8_t>(std::min(80, gScrollStep + 8));
            return;
        case CMD_STEP_DOWN:
            // From 12 the step goes to 8, not 4. A step of 8 or less is left alone, as the max
            // would otherwise raise a smaller one to 8.
            if (gScrollStep > 8) gScrollStep = static_cast<uint8_t>(std::max(8, gScrollStep - 8));
            return;
        case CMD_DOSSIER:
            SetGameMode(MODE_DOSSIER, true);
            return;
        case CMD_WEATHER_SPOTTING:
            ToggleRule(gWeatherSpotting);
            return;
        case CMD_AMMO_RULE:
            ToggleRule(gAmmoRule);
            return;
        default:
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// The other screens

static void StartScreenCommand(uint32_t command) {
    if (command == CMD_SOUND_EFFECTS) ToggleSoundEffects();
    if (command == CMD_MUSIC) ToggleMusic();
}

// Keypad + and - turn the unit about to be placed.
static void TurnPlacementUnit(bool up) {
    // -1 means that no unit is selected for placing.
    if (gPlaceSelection == -1) return;
    UnitRecord* unit = GetUnitPtr(gCurrentPlayer, gPlaceSelection);
    if (!unit) return;
    constexpr uint8_t kFacings = 16;
    // Facings run from 0 to 15 and wrap around. Turning down adds 15 instead of subtracting 1, so
    // 0 gives 15 % 16 = 15 and the value never becomes negative before the cast.
    gPlaceFacing = static_cast<uint8_t>(up ? (gPlaceFacing + 1) % kFacings : (gPlaceFacing + kFacings - 1) % kFacings);
    SetObjectFacing(unit->objectIndex, gPlaceFacing);
    DrawAllUnits(0, 1);
}

// The deploy bar numbers its buttons differently from the main bar: the strategic map is 5 here
// and 7 in kBarPresses. So the commands call their own functions here and do not go through
// PressBarButton.
static void DeployCommand(uint32_t command) {
    switch (command) {
        case CMD_BUY_UNITS:
            gActiveButton = 3;
            DeployToBuyScreen();
            return;
        case CMD_AIR_LAYER:
            gActiveButton = 4;
            ToggleAirLayer();
            return;
        case CMD_STRATEGIC_MAP:
            gActiveButton = 5;
            ToggleDeployStrategicMap();
            return;
        case CMD_HEX_GRID:
            // The grid cannot be switched while the strategic map is shown, the same condition as
            // GridCanShow sets on the battle map.
            if (gStrategicMapShown) return;
            gActiveButton = 6;
            ToggleHexGridButton();
            return;
        case CMD_STEP_UP:
        case CMD_STEP_DOWN:
            TurnPlacementUnit(command == CMD_STEP_UP);
            return;
        default:
            return;
    }
}

static bool IsLoadSaveList(uint32_t mode) {
    // Relies on the modes for saving a game, loading a game and saving a scenario being
    // neighbours, 9 to 11.
    return mode >= MODE_SAVE_GAME && mode <= MODE_SAVE_SCENARIO;
}
static bool IsScenarioList(uint32_t mode) {
    return mode == MODE_USER_SCENARIO_SELECT || mode == MODE_SCENARIO_SELECT;
}

// Runs after the block of the current mode. The battle map's own scrolling is not repeated, since
// none of the list tests below matches MODE_BATTLE_MAP.
static void AnyModeCommand(uint32_t mode, uint32_t command) {
    if (command == CMD_QUIT) {
        EndGame(__LINE__, "Keyboard");
        // EndGame comes back if the display is not up, so the return is needed.
        return;
    }
    if (command == CMD_SCROLL_UP) {
        if (mode == MODE_START) FlipSurface();
        if (IsLoadSaveList(mode)) PageSaveFileListUp();
        if (IsScenarioList(mode)) PageScenarioListUp();
        if (mode == MODE_MAP_CHOOSER) PageMapListUp();
    }
    if (command == CMD_SCROLL_DOWN) {
        if (IsLoadSaveList(mode)) PageSaveFileListDown();
        if (IsScenarioList(mode)) PageScenarioListDown();
        if (mode == MODE_MAP_CHOOSER) PageMapListDown();
    }
}

void HandleMenuCommand(uint32_t command) {
    // Off the local player's turn only the chat box answers, and only in a network game.
    if (!IsLocalPlayersTurn()) {
        if (command == CMD_CHAT && IsNetworkGame()) PressMainBar(8);
        // This drops Escape and the quit command too while another player is on turn.
        return;
    }
    // The blocks below each name their own modes: a command that switches screens must not run
    // again in the block of the screen it switched to.
    const uint32_t mode = gGameMode;
    // Escape is settled here for all modes and does not reach the blocks below.
    if (command == CMD_ESCAPE) {
        // Many modes have no handler, and then the key is used up without effect.
        if (EscapeHandler handler = GetEscapeHandler(mode)) handler();
        return;
    }
    if (mode == MODE_BATTLE_MAP) BattleMapCommand(command);
    if (mode == MODE_START) StartScreenCommand(command);
    if (mode == MODE_EDITOR_PLAYERS && command == CMD_DEPLOY) GotoEditorDeployScreen();
    if (mode == MODE_DEPLOY) DeployCommand(command);
    AnyModeCommand(mode, command);
}
