// The start screen's flags and buttons, the e-mail panel's double click, and the players' names
// typed for an e-mail game, driven by the headless script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Calendar.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Gui.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "Pending.h"
#include "ScenarioList.h"
#include "Settings.h"
#include "StartScreen.h"
#include "Text.h"
#include "TextEntry.h"

namespace fs = std::filesystem;

namespace {

// Drives the game's screens on a scripted headless display and checks the globals they leave
// behind. Start brings up the display with this window procedure, resets the modules' state and
// points the game at a temporary folder tree; a test then enters a mode, sets gActiveButton and
// calls a click handler directly. Messages go to the text entry procedure while gGameMode is
// MODE_TEXT_ENTRY and to the game's own otherwise. Tests that loop over cases call Start and Stop
// once per case, because the mode, the flags and the names are shared globals.
int32_t TestWndProc(const Msg& msg) {
    if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
        PostQuitMsg(0);
        return 0;
    }
    if (gGameMode == MODE_TEXT_ENTRY) return TextEntryWndProc(msg);
    return GameWndProc(msg);
}

class StartScreenTest : public ::testing::Test {
protected:
    // Runs after tests that already called Stop as well; started_ turns that second call into a
    // no-op.
    void TearDown() override { Stop(); }
    void Start(const std::string& script) {
        StartScriptedDisplay(script, "start", TestWndProc, scriptPath_);
        // A fatal assertion inside the helper returns from the helper alone, so Start has to look
        // for the failure itself before going on.
        if (HasFatalFailure()) return;
        ResetMainLoopState();
        ResetGameModes();
        ResetTextEntryState();
        ResetGuiState();
        ResetStartScreenState();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("kelvorn-startscreen-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "scenario");
        fs::create_directories(root_ / "userscen");
        fs::create_directories(root_ / "save");
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root_.string()));
        gTurn = 0;
        started_ = true;
    }
    void Stop() {
        if (!started_) return;
        started_ = false;
        FreeScenarioList();
        SetHotspotList(nullptr);
        ResetGameModes();
        StopScriptedDisplay(scriptPath_);
        fs::remove_all(root_);
        gInScenarioEditor = 0;
        gCampaignActive = 0;
        gNetworkGame = 0;
        gTurn = 0;
    }
    std::string scriptPath_;
    fs::path root_;
    bool started_ = false;
};

TEST_F(StartScreenTest, EnteringClearsTheGameFlagsAndTheEmailGameUnlessBackFromTyping) {
    struct Case {
        uint32_t from;
        uint8_t emailAfter;
    };
    // Coming back from typing a name or from waiting must not drop the e-mail game being set up,
    // while arriving from the battle map or the scenario's end does drop it.
    for (const Case& c :
         {Case{MODE_BATTLE_MAP, 0}, Case{MODE_SCENARIO_END, 0}, Case{MODE_TEXT_ENTRY, 1}, Case{MODE_WAIT, 1}}) {
        SCOPED_TRACE(c.from);
        Start("frames 1");
        gGameMode = c.from;
        // All flags start at 1, so a zero afterwards proves that entering the mode cleared it.
        gInScenarioEditor = gCampaignActive = gNetworkGame = 1;
        gEmailGame = 1;
        SetGameMode(MODE_START, false);
        EXPECT_EQ(gHotspotList, gStartScreenList);
        EXPECT_EQ(gInScenarioEditor, 0);
        EXPECT_EQ(gCampaignActive, 0);
        EXPECT_EQ(gNetworkGame, 0);
        EXPECT_EQ(gEmailGame, c.emailAfter);
        Stop();
    }
}

TEST_F(StartScreenTest, ButtonsLeadToTheirScreens) {
    struct Case {
        int16_t button;
        uint32_t mode;
        uint8_t email;
    };
    for (const Case& c : {Case{START_BATTLE, MODE_SCENARIO_SELECT, 0}, Case{START_EMAIL, MODE_EMAIL_GAME, 1},
                          Case{START_LOAD, MODE_LOAD_GAME, 0}}) {
        SCOPED_TRACE(c.button);
        Start("frames 1");
        SetGameMode(MODE_START, false);
        // StartScreenClick takes no argument; the button to act on has to be in gActiveButton
        // before the call.
        gActiveButton = c.button;
        StartScreenClick();
        EXPECT_EQ(gGameMode, c.mode);
        EXPECT_EQ(gEmailGame, c.email);
        if (c.mode == MODE_LOAD_GAME) {
            EXPECT_EQ(gOptionsReturnMode, uint32_t(MODE_START));
        }
        Stop();
    }
}

TEST_F(StartScreenTest, EmailItemsChooseAndASecondQuickClickActs) {
    struct Case {
        uint32_t gapMs;
        uint32_t mode;
    };
    // The two gaps lie on either side of the double click limit: after 100 ms the second click
    // loads, after 600 ms it merely chooses again and the mode stays.
    for (const Case& c : {Case{100, MODE_LOAD_GAME}, Case{600, MODE_EMAIL_GAME}}) {
        SCOPED_TRACE(c.gapMs);
        Start("frames 1");
        SetGameMode(MODE_START, false);
        gEmailGame = 1;
        SetGameMode(MODE_EMAIL_GAME, false);
        // OK stays disabled until an item is chosen; the first click below enables it.
        EXPECT_FALSE(gEmailGameList[EMAIL_OK].flags & HS_ENABLED);
        gActiveButton = EMAIL_CONTINUE;
        gEmailGameList[EMAIL_CONTINUE].onClick();
        EXPECT_EQ(gEmailChoice, EMAIL_CONTINUE);
        EXPECT_TRUE(gEmailGameList[EMAIL_OK].flags & HS_ENABLED);
        EXPECT_TRUE(gEmailGameList[EMAIL_CONTINUE].flags & HS_SELECTED);
        SleepMs(c.gapMs);
        gActiveButton = EMAIL_CONTINUE;
        gEmailGameList[EMAIL_CONTINUE].onClick();
        EXPECT_EQ(gGameMode, c.mode);
        Stop();
    }
}

TEST_F(StartScreenTest, EmailBackReturnsToTheStartScreen) {
    Start("frames 1");
    SetGameMode(MODE_START, false);
    gEmailGame = 1;
    SetGameMode(MODE_EMAIL_GAME, false);
    gActiveButton = EMAIL_BACK;
    gEmailGameList[EMAIL_BACK].onClick();
    EXPECT_EQ(gGameMode, uint32_t(MODE_START));
    EXPECT_EQ(gEmailGame, 0);
}

TEST_F(StartScreenTest, NewEmailGameAsksTheFirstNameThenBothPlayHuman) {
    // The script types the name while the click on OK is still running, so the checks after that
    // call already see the finished entry.
    Start("text Commander Able\nkey Return");
    SetGameMode(MODE_START, false);
    gEmailGame = 1;
    SetGameMode(MODE_EMAIL_GAME, false);
    gActiveButton = EMAIL_NEW;
    gEmailGameList[EMAIL_NEW].onClick();
    gActiveButton = EMAIL_OK;
    gEmailGameList[EMAIL_OK].onClick();
    EXPECT_STREQ(gPlayerNames[0], "Commander Able");
    EXPECT_EQ(gGameMode, uint32_t(MODE_SCENARIO_SELECT));
    EXPECT_EQ(gEmailGame, 1);
    EXPECT_EQ(gScenarioComputer[0], 0);
    EXPECT_EQ(gScenarioComputer[1], 0);
}

TEST_F(StartScreenTest, NamesAreCheckedWhenAnEmailTurnIsLoaded) {
    struct Case {
        const char* what;
        int16_t turn;
        int32_t player;
        const char* stored;
        const char* script;
        bool accepted;
        const char* storedAfter;
    };
    // The stored name decides, except when it is empty or when the second player has turn 1: there
    // Dora replaces Anna, while on turn 3 Bob is refused and Anna stays. Scripts for refused names
    // hold one more click, which accepted names do not need.
    const Case cases[] = {
        {"the right name", 3, 0, "Anna", "text Anna\nkey Return", true, "Anna"},
        {"names are case-sensitive", 3, 0, "Anna", "text anna\nkey Return\nclick 400 300", false, "Anna"},
        {"a wrong name is refused", 3, 1, "Anna", "text Bob\nkey Return\nclick 400 300", false, "Anna"},
        {"the first load stores the name", 3, 0, "", "text Carl\nkey Return", true, "Carl"},
        {"the second player's first turn", 1, 1, "Anna", "text Dora\nkey Return", true, "Dora"},
        {"names stop at twenty characters", 4, 2, "", "text abcdefghijklmnopqrstuvwxyz\nkey Return", true,
         "abcdefghijklmnopqrst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.script);
        // A screen whose entry does nothing the check could depend on.
        gGameMode = MODE_CAMPAIGN_TEXT;
        gTurn = c.turn;
        std::snprintf(gPlayerNames[c.player], kPlayerNameSize, "%s", c.stored);
        EXPECT_EQ(CheckPlayerName(c.player), c.accepted);
        EXPECT_STREQ(gPlayerNames[c.player], c.storedAfter);
        // Typing the name switches to another mode for a while; the caller's mode must be back
        // afterwards, whether the name was accepted or not.
        EXPECT_EQ(gGameMode, uint32_t(MODE_CAMPAIGN_TEXT));
        Stop();
    }
}

}  // namespace
