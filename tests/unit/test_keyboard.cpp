// The accelerator table and the commands it gives, screen by screen, with the turn gate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Drovak97.h"
#include "Hotspot.h"
#include "Keyboard.h"
#include "Pending.h"
#include "Unit.h"

namespace {

// None means no player is on turn, as before any game; Local means this machine may give commands;
// Other means it has to wait.
enum class Turn { None, Local, Other };

class KeyboardTest : public ::testing::Test {
protected:
    // The platform runs headless, so the tests need no display. The mode, loop and unit resets
    // come before the single settings, and the two rules and the unit markers start switched on so
    // that a toggle shows as 0.
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_TRUE(CreateMainWindow("keyboard", MainWndProc));
        ResetGameModes();
        ResetMainLoopState();
        ResetUnitTable();
        gAppActive = 0;  // nothing is drawn
        gNetworkGame = 0;
        gCurrentUnit = -1;
        gMapPixelWidth = gMapPixelHeight = 2000;
        gStrategicMapShown = 0;
        gShowUnitMarkers = 1;
        gWeatherSpotting = gAmmoRule = 1;
        gOptionsReturnMode = 0;
        gPlaceSelection = -1;
        gPlaceFacing = 0;
        SetTurn(Turn::Local);
    }
    // These globals outlive the fixture, so they are put back for other tests in the same program.
    // This also runs when an assertion in the setup fails.
    void TearDown() override {
        gCurrentPlayer = -1;
        gLocalPlayer = 255;
        gNetworkGame = 0;
        gCurrentUnit = -1;
        gMapPixelWidth = gMapPixelHeight = 0;
        ResetGameModes();
        PlatformShutdown();
    }
    // Other gives current player 1 and local player 0, and the mismatch closes the turn gate.
    // Local gives player 0 with the local player left at 255, and the cases below expect commands
    // to be accepted then, in network games too.
    static void SetTurn(Turn turn) {
        gCurrentPlayer = turn == Turn::None ? -1 : turn == Turn::Local ? 0 : 1;
        gLocalPlayer = turn == Turn::Other ? 0 : 255;
    }
    // Hands the key straight to the accelerator code without going through the message queue. The
    // result says whether the table knows the key, not whether its command did anything.
    static bool Press(uint32_t key, uint32_t mods = 0) {
        Msg msg;
        msg.type = MSG_KEYDOWN;
        msg.wParam = key;
        msg.lParam = mods;
        return TranslateAccelerator(msg);
    }
};

// Compares each pair once. A key may occur again with other modifiers, as S does with none, Ctrl
// and Alt, but no chord and no command may occur twice.
TEST(AcceleratorTable, HasFortyFourDistinctKeys) {
    for (int i = 0; i < kAcceleratorCount; ++i) {
        for (int j = i + 1; j < kAcceleratorCount; ++j) {
            EXPECT_FALSE(gAccelTable[i].key == gAccelTable[j].key && gAccelTable[i].mods == gAccelTable[j].mods)
                << "entries " << i << " and " << j;
            EXPECT_NE(gAccelTable[i].command, gAccelTable[j].command);
        }
    }
}

// A command of 0 means that the table has no entry for the chord.
struct ChordCase {
    uint32_t key, mods;
    uint16_t command;
};

// An extra modifier is enough to miss: Shift+E ends the turn, while Shift+Ctrl+E is nothing. The
// repeat bit is the exception and is left out of the comparison. The lookup runs no command, so
// this test needs no window.
TEST(AcceleratorTable, MatchesModifiersExactly) {
    const ChordCase cases[] = {
        {'E', KEYMOD_SHIFT, CMD_END_TURN},
        {'E', 0, 0},
        {'E', KEYMOD_ALT, CMD_AIR_TRANSPORT},
        {'E', KEYMOD_SHIFT | KEYMOD_CTRL, 0},
        {'S', 0, CMD_STRATEGIC_MAP},
        {'S', KEYMOD_CTRL, CMD_SAVE_GAME},
        {'S', KEYMOD_ALT, CMD_SUPPLY},
        {'S', KEYMOD_CTRL | KEYMOD_SHIFT, 0},
        {'Q', KEYMOD_CTRL, CMD_QUIT},
        {'Q', 0, 0},
        {'1', 0, CMD_TURN_BRIEFING},
        {'8', 0, CMD_STRENGTH_FLAGS},
        {'9', 0, 0},
        {KEY_KP_PLUS, 0, CMD_STEP_UP},
        {KEY_KP_MINUS, 0, CMD_STEP_DOWN},
        {'=', KEYMOD_SHIFT, 0},                     // the + of the main keyboard is not the keypad's
        {KEY_KP_PLUS, KEYMOD_REPEAT, CMD_STEP_UP},  // a held key fires again
        {KEY_ESCAPE, 0, CMD_ESCAPE},
        {KEY_F11, 0, 0},  // the capture key is a plain key
    };
    for (const ChordCase& c : cases) {
        EXPECT_EQ(FindAccelerator(c.key, c.mods), c.command) << "key " << c.key << " mods " << c.mods;
    }
}

// A command shows itself in two ways, by the button it presses or by the mode it switches to. A
// row with -1 and an unchanged mode therefore expects that the key did nothing.
struct CommandCase {
    const char* what;
    uint32_t mode;
    bool network;
    Turn turn;
    uint32_t key, mods;
    int16_t button;  // the button pressed, -1 none
    uint32_t modeAfter;
};

// Button numbers belong to the screen's own bar, so one key gives different numbers: S presses 7
// on the battle map and 5 during deployment. On the other player's turn only C is let through in
// these rows, and only in a network game.
TEST_F(KeyboardTest, CommandsByScreenNetworkAndTurn) {
    const uint32_t S = KEYMOD_SHIFT, C = KEYMOD_CTRL, A = KEYMOD_ALT;
    const CommandCase cases[] = {
        {"start screen before any game: Escape", MODE_START, false, Turn::None, KEY_ESCAPE, 0, -1, MODE_START},
        {"start screen on a turn: Escape quits", MODE_START, false, Turn::Local, KEY_ESCAPE, 0, 9, MODE_START},
        {"battle map: Escape opens the options", MODE_BATTLE_MAP, false, Turn::Local, KEY_ESCAPE, 0, 12,
         MODE_BATTLE_MAP},
        {"other's turn: C opens the chat anywhere", MODE_FORCES, true, Turn::Other, 'C', 0, 8, MODE_FORCES},
        {"other's turn: N is ignored", MODE_BATTLE_MAP, true, Turn::Other, 'N', 0, -1, MODE_BATTLE_MAP},
        {"other's turn: Escape is ignored", MODE_BATTLE_MAP, true, Turn::Other, KEY_ESCAPE, 0, -1, MODE_BATTLE_MAP},
        {"other's turn: G is ignored", MODE_BATTLE_MAP, true, Turn::Other, 'G', 0, -1, MODE_BATTLE_MAP},
        {"other's turn outside a network game: C", MODE_BATTLE_MAP, false, Turn::Other, 'C', 0, -1, MODE_BATTLE_MAP},
        {"own turn: C outside a network game", MODE_BATTLE_MAP, false, Turn::Local, 'C', 0, -1, MODE_BATTLE_MAP},
        {"own turn: C in a network game", MODE_BATTLE_MAP, true, Turn::Local, 'C', 0, 8, MODE_BATTLE_MAP},
        {"M: air missions", MODE_BATTLE_MAP, false, Turn::Local, 'M', 0, 0, MODE_BATTLE_MAP},
        {"N: next unit", MODE_BATTLE_MAP, false, Turn::Local, 'N', 0, 1, MODE_BATTLE_MAP},
        {"R: buy units", MODE_BATTLE_MAP, false, Turn::Local, 'R', 0, 3, MODE_BATTLE_MAP},
        {"F: forces", MODE_BATTLE_MAP, false, Turn::Local, 'F', 0, 5, MODE_BATTLE_MAP},
        {"A: air layer", MODE_BATTLE_MAP, false, Turn::Local, 'A', 0, 6, MODE_BATTLE_MAP},
        {"S: strategic map", MODE_BATTLE_MAP, false, Turn::Local, 'S', 0, 7, MODE_BATTLE_MAP},
        {"Shift+E: end the turn", MODE_BATTLE_MAP, false, Turn::Local, 'E', S, 11, MODE_BATTLE_MAP},
        {"T: summary in boxes", MODE_BATTLE_MAP, false, Turn::Local, 'T', 0, 18, MODE_BATTLE_MAP},
        {"1: turn briefing", MODE_BATTLE_MAP, false, Turn::Local, '1', 0, 0, MODE_TURN_BRIEFING},
        {"2: text screen", MODE_BATTLE_MAP, false, Turn::Local, '2', 0, 1, MODE_TEXT_SCREEN},
        {"6: hide units", MODE_BATTLE_MAP, false, Turn::Local, '6', 0, 3, MODE_BATTLE_MAP},
        {"7: hex grid", MODE_BATTLE_MAP, false, Turn::Local, '7', 0, 4, MODE_BATTLE_MAP},
        {"X without a move to undo", MODE_BATTLE_MAP, false, Turn::Local, 'X', 0, -1, MODE_BATTLE_MAP},
        {"Shift+R does nothing", MODE_BATTLE_MAP, false, Turn::Local, 'R', S, -1, MODE_BATTLE_MAP},
        {"5 does nothing", MODE_BATTLE_MAP, false, Turn::Local, '5', 0, -1, MODE_BATTLE_MAP},
        {"Alt+A does nothing", MODE_BATTLE_MAP, false, Turn::Local, 'A', A, -1, MODE_BATTLE_MAP},
        {"Ctrl+S: save list", MODE_BATTLE_MAP, false, Turn::Local, 'S', C, -1, MODE_SAVE_GAME},
        {"Ctrl+S in a network game", MODE_BATTLE_MAP, true, Turn::Local, 'S', C, -1, MODE_BATTLE_MAP},
        {"Ctrl+L: load list", MODE_BATTLE_MAP, false, Turn::Local, 'L', C, -1, MODE_LOAD_GAME},
        {"Ctrl+L in a network game", MODE_BATTLE_MAP, true, Turn::Local, 'L', C, -1, MODE_BATTLE_MAP},
        {"G: dossier", MODE_BATTLE_MAP, false, Turn::Local, 'G', 0, -1, MODE_DOSSIER},
        {"deployment R: buy screen", MODE_DEPLOY, false, Turn::Local, 'R', 0, -1, MODE_PURCHASE},
        {"deployment A: air layer", MODE_DEPLOY, false, Turn::Local, 'A', 0, 4, MODE_DEPLOY},
        {"deployment S: strategic map", MODE_DEPLOY, false, Turn::Local, 'S', 0, 5, MODE_DEPLOY},
        {"deployment S again: the strategic map closes", MODE_DEPLOY, false, Turn::Local, 'S', 0, 5, MODE_DEPLOY},
        {"deployment 7: hex grid", MODE_DEPLOY, false, Turn::Local, '7', 0, 6, MODE_DEPLOY},
        {"deployment N: no such command", MODE_DEPLOY, false, Turn::Local, 'N', 0, -1, MODE_DEPLOY},
        {"forces M: no such command", MODE_FORCES, false, Turn::Local, 'M', 0, -1, MODE_FORCES},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode is assigned directly rather than switched to, so no screen's entry code runs.
        // Only the mode, network flag, turn and active button are set for each row; other state
        // carries over, which is why the second deployment S row must follow the first.
        gGameMode = c.mode;
        gNetworkGame = c.network;
        SetTurn(c.turn);
        gActiveButton = -1;
        // The main bar ignores its buttons while sprites move: only the button pressed counts here,
        // what it does is the main screen's to test.
        gAnimating = 1;
        // True is expected even in rows where the command is refused, because a chord in the table
        // is used up whatever the turn gate decides.
        EXPECT_TRUE(Press(c.key, c.mods));
        // Cleared in each pass because the fixture's teardown does not touch it.
        gAnimating = 0;
        EXPECT_EQ(gActiveButton, c.button);
        EXPECT_EQ(gGameMode, c.modeAfter);
        // Both lists must remember the battle map as the screen to return to.
        if (c.modeAfter == MODE_SAVE_GAME || c.modeAfter == MODE_LOAD_GAME) {
            EXPECT_EQ(gOptionsReturnMode, uint32_t(MODE_BATTLE_MAP));
        }
    }
}

// The step and both view coordinates are checked in every row, so a key that changes the wrong one
// is caught.
struct ScrollCase {
    const char* what;
    Turn turn;
    uint32_t key;
    uint8_t stepBefore;
    int16_t viewXBefore, viewYBefore;
    uint8_t stepAfter;
    int16_t viewXAfter, viewYAfter;
};

// The far limits are 2000 - 800 - 1 = 1199 and 2000 - 550 - 1 = 1449. Right from 1195 by 8 would
// reach 1203 and stops at 1199; Down from 1400 by 80 would reach 1480 and stops at 1449. The step
// is held in the same way: 76 + 8 = 84 becomes 80.
TEST_F(KeyboardTest, ScrollStepStaysWithinEightToEightyAndTheViewOnTheMap) {
    // A 2000-pixel map under the 800 x 550 map window: origins 0 to 1199 across, 0 to 1449 down.
    const ScrollCase cases[] = {
        {"keypad + adds 8", Turn::Local, KEY_KP_PLUS, 8, 100, 100, 16, 100, 100},
        {"keypad + stops at 80", Turn::Local, KEY_KP_PLUS, 80, 100, 100, 80, 100, 100},
        {"keypad + from 76 stops at 80", Turn::Local, KEY_KP_PLUS, 76, 100, 100, 80, 100, 100},
        {"keypad - takes 8", Turn::Local, KEY_KP_MINUS, 16, 100, 100, 8, 100, 100},
        {"keypad - stops at 8", Turn::Local, KEY_KP_MINUS, 8, 100, 100, 8, 100, 100},
        {"Left by the step", Turn::Local, KEY_LEFT, 8, 100, 100, 8, 92, 100},
        {"Left not below 0", Turn::Local, KEY_LEFT, 80, 40, 100, 80, 0, 100},
        {"Right not past the far edge", Turn::Local, KEY_RIGHT, 8, 1195, 100, 8, 1199, 100},
        {"Up not below 0", Turn::Local, KEY_UP, 16, 100, 10, 16, 100, 0},
        {"Down not past the far edge", Turn::Local, KEY_DOWN, 80, 100, 1400, 80, 100, 1449},
        {"other player's turn: no scrolling", Turn::Other, KEY_RIGHT, 8, 100, 100, 8, 100, 100},
        {"other player's turn: the step stays", Turn::Other, KEY_KP_PLUS, 8, 100, 100, 8, 100, 100},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.what);
        gGameMode = MODE_BATTLE_MAP;
        SetTurn(c.turn);
        // The rows for the other player's turn run as a network game, so they meet the gate in its
        // normal setting.
        gNetworkGame = c.turn == Turn::Other;
        gScrollStep = c.stepBefore;
        gViewX = c.viewXBefore;
        gViewY = c.viewYBefore;
        // Cleared first, so a set flag can only come from this key press.
        gRedrawNeeded = 0;
        Press(c.key);
        EXPECT_EQ(gScrollStep, c.stepAfter);
        EXPECT_EQ(gViewX, c.viewXAfter);
        EXPECT_EQ(gViewY, c.viewYAfter);
        // Only an arrow key on the own turn asks for a redraw. Changing the step moves nothing on
        // the map, and a refused key must leave the flag alone.
        const bool scrolled = c.turn == Turn::Local && c.key != KEY_KP_PLUS && c.key != KEY_KP_MINUS;
        EXPECT_EQ(gRedrawNeeded != 0, scrolled);
    }
}

// Nine presses take the step from 8 to 80, since 8 + 9 * 8 = 80. The remaining eleven must leave
// it there.
TEST_F(KeyboardTest, HeldKeypadPlusRepeatsUpToTheLimit) {
    gGameMode = MODE_BATTLE_MAP;
    gScrollStep = 8;
    for (int i = 0; i < 20; ++i) Press(KEY_KP_PLUS, KEYMOD_REPEAT);
    EXPECT_EQ(gScrollStep, 80);
}

// Both rules start at 1 and the first presses turn them off. If the presses in the network game
// were obeyed, they would return to 1, so the zeros show that they were ignored. The unit markers
// still toggle there, as they are not one of the rules.
TEST_F(KeyboardTest, RulesToggleOnlyOutsideANetworkGame) {
    gGameMode = MODE_BATTLE_MAP;
    Press('W');
    Press('L');
    EXPECT_EQ(gWeatherSpotting, 0);
    EXPECT_EQ(gAmmoRule, 0);
    gNetworkGame = 1;
    Press('W');
    Press('L');
    EXPECT_EQ(gWeatherSpotting, 0);
    EXPECT_EQ(gAmmoRule, 0);
    Press('8');
    EXPECT_EQ(gShowUnitMarkers, 0);
    Press('8');
    EXPECT_EQ(gShowUnitMarkers, 1);
}

// Without a current unit the keys must leave the screen alone. With one, O flips the skip flag on
// each press, while B and V store the unit's pointer for the screen they open.
TEST_F(KeyboardTest, UnitCommandsActOnTheCurrentUnitOnly) {
    gGameMode = MODE_BATTLE_MAP;
    Press('O');  // no unit: nothing happens
    Press('B');
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));

    gCurrentUnit = 3;
    // Player 0 is on turn here, so index 3 has to be looked up among that player's units to match
    // the current unit.
    UnitRecord* unit = GetUnitPtr(0, 3);
    // An assertion rather than an expectation, because the pointer is read right below.
    ASSERT_NE(unit, nullptr);
    Press('O');
    EXPECT_EQ(unit->flags & UNIT_SKIP, uint32_t(UNIT_SKIP));
    Press('O');
    EXPECT_EQ(unit->flags & UNIT_SKIP, 0u);
    Press('B');
    EXPECT_EQ(gInspectUnitPtr, unit);
    EXPECT_EQ(gGameMode, uint32_t(MODE_INSPECT_UNIT));
    // B has left the battle map, so the mode is set back by hand before V is tried there.
    gGameMode = MODE_BATTLE_MAP;
    Press('V');
    EXPECT_EQ(gInfoUnitPtr, unit);
    EXPECT_EQ(gGameMode, uint32_t(MODE_UNIT_INFO));
}

// The facing runs from 0 to 15 and wraps: one step down from 0 gives 15, and two steps up from
// there give 0 and then 1. Without a chosen unit it stays as it is.
TEST_F(KeyboardTest, KeypadTurnsTheUnitChosenForPlacement) {
    gGameMode = MODE_DEPLOY;
    Press(KEY_KP_PLUS);
    EXPECT_EQ(gPlaceFacing, 0) << "no unit chosen";
    gPlaceSelection = 2;
    Press(KEY_KP_MINUS);
    EXPECT_EQ(gPlaceFacing, 15);
    Press(KEY_KP_PLUS);
    Press(KEY_KP_PLUS);
    EXPECT_EQ(gPlaceFacing, 1);
    // The same two keys change the scroll step on the battle map, so the screen has to decide what
    // they mean.
    EXPECT_EQ(gScrollStep, 8) << "the battle map's keypad meaning does not apply";
}

// Only the function pointers are compared and no handler is called, so none of these screens has
// to be open. A null handler means that Escape has nothing to run in that mode. A mode given a new
// way back needs its row changed here.
TEST_F(KeyboardTest, EscapeRunsEachScreensBackHandler) {
    struct Case {
        uint32_t mode;
        EscapeHandler handler;
    };
    const Case cases[] = {
        {MODE_TEXT_SCREEN, LeaveTextScreen},
        {MODE_EMAIL_GAME, EnterEmailGameScreen},
        {MODE_PURCHASE, LeaveBuyScreen},
        {MODE_EDITOR_PURCHASE, LeaveBuyScreen},
        {MODE_LOAD_GAME, LeaveLoadSaveScreen},
        {MODE_SAVE_SCENARIO, LeaveLoadSaveScreen},
        {MODE_LOADSAVE_OPTIONS, LeaveLoadSaveOptionsScreen},
        {MODE_TURN_BRIEFING, FullScreenButton},
        {MODE_SCENARIO_END, FullScreenButton},
        {MODE_AFTER_BATTLE, ContinueAfterBattle},
        {MODE_DOSSIER, CloseDossierScreen},
        {MODE_HIGH_SCORES, LeaveHighScoreScreen},
        {MODE_MULTIPLAYER, StartGameClicked},
        {MODE_INSPECT_UNIT, LeaveInspectUnitScreen},
        {MODE_USER_SCENARIO_SELECT, LeaveScenarioSelectScreen},
        {MODE_SCENARIO_SELECT, LeaveScenarioSelectScreen},
        {MODE_CAMPAIGN_SELECT, LeaveCampaignScreen},
        {MODE_MAP_CHOOSER, LeaveMapChooserScreen},
        {MODE_FORCES, LeaveForcesScreen},
        {MODE_DEPLOY, EndDeployment},
        {MODE_UNIT_INFO, LeaveUnitInfoScreen},
        {MODE_AIR_MISSION_MENU, CloseAirMissionMenu},
        {MODE_AIR_MISSION_TARGET, CancelAirMission},
        {MODE_AIR_SUPREMACY, CloseAirSupremacyScreen},
        {MODE_EDITOR_SCENARIO_PICK, LeaveScenarioPickScreen},
        {MODE_EDITOR_PLAYERS, LeavePlayerEditorScreen},
        {MODE_EDITOR_SETTINGS, LeaveScenarioSettingsScreen},
        {MODE_EDITOR_SIDES, LeaveSidesScreen},
        {MODE_EDITOR_FORCE_LIST, LeaveForceEditScreen},
        {MODE_EDITOR_UNIT_LEADER, LeaveUnitLeaderScreen},
        {MODE_CAMPAIGN_TEXT, nullptr},
        {MODE_WAIT, nullptr},
        {MODE_REQUESTER, nullptr},
        {MODE_TEXT_ENTRY, nullptr},
        {MODE_MESSAGE_WINDOW, nullptr},
        {MODE_AIR_MISSION_FLIGHT, nullptr},
        {MODE_EDITOR_PRESTIGE_TABLE, nullptr},
        {MODE_EDITOR_MENU, nullptr},
        {MODE_MAP_EDITOR, nullptr},
        {MODE_MOVIE, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(GetEscapeHandler(c.mode), c.handler) << "mode " << c.mode;
    // For these two screens only the presence of a handler is checked here. What Escape does on
    // them is covered by the command table above, where it presses button 9 on the start screen
    // and 12 on the battle map.
    EXPECT_NE(GetEscapeHandler(MODE_START), nullptr);
    EXPECT_NE(GetEscapeHandler(MODE_BATTLE_MAP), nullptr);
}

// Plain N is in the table and plain E is not, so one script line tests each path. The fixture is
// not used because the platform has to be started with a script path.
TEST(AcceleratorTyping, ATranslatedKeyTypesNoCharacter) {
    // An array and not a pointer to a literal, because mkstemp writes the final name over the X
    // characters.
    char path[] = "/tmp/kelvorn-keys-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The descriptor only reserved the name. The stream below opens the file again by path, and as
    // a temporary it has written and closed it before the platform starts.
    close(fd);
    std::ofstream(path) << "key n\nkey e\n";
    PlatformOptions options;
    options.headless = true;
    options.scriptPath = path;
    std::string error;
    ASSERT_TRUE(PlatformInit(options, error)) << error;
    std::string typed;
    int translated = 0;
    // The number of passes is limited, so a key that never arrives makes the checks fail instead
    // of hanging the test. A pass without a message is simply skipped.
    for (int pass = 0; pass < 20; ++pass) {
        Msg msg;
        if (!PollMsg(msg)) continue;
        if (msg.type == MSG_CHAR) typed += char(msg.wParam);
        if (msg.type != MSG_KEYDOWN) continue;
        // The main loop's rule: a key the table knows is a command and nothing else.
        if (TranslateAccelerator(msg)) {
            ++translated;
        } else {
            // This call is what turns a key press into a character message, picked up by a later
            // pass. Leaving it out for translated keys keeps the n from being typed as well as
            // obeyed.
            TranslateMsg(msg);
        }
    }
    PlatformShutdown();
    std::remove(path);
    // One command and one character: n was only translated and e only typed. An n in the typed
    // text would mean that a command key also reached text entry.
    EXPECT_EQ(translated, 1);
    EXPECT_EQ(typed, "e");
}

}  // namespace
