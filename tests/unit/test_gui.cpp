// The timed waits, the requester, the message window and the pumps, driven by the headless
// script on the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gui.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "Music.h"
#include "TextEntry.h"

namespace {

// The window procedure as the game's, by mode, but a closing window only ends the loops: the
// game's own shut-down would end the test program.
int32_t TestWndProc(const Msg& msg) {
    if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
        PostQuitMsg(0);
        return 0;
    }
    // The mode is read again for every message, so a wait or a text entry takes over the input as
    // soon as it sets its mode and gives it back when it restores the old one.
    if (gGameMode == MODE_WAIT) return WaitWndProc(msg);
    if (gGameMode == MODE_TEXT_ENTRY) return TextEntryWndProc(msg);
    return GameWndProc(msg);
}

// Start must run before anything is waited for or shown. Tests with several cases call Start and
// TearDown themselves for each one, and the framework calls TearDown once more at the end, so
// tearing down twice in a row has to work.
class GuiTest : public ::testing::Test {
protected:
    void TearDown() override {
        gModeEntries[MODE_REQUESTER] = savedRequesterEntry_;
        gModeEntries[MODE_MESSAGE_WINDOW] = savedMessageEntry_;
        SetHotspotList(nullptr);
        ResetGameModes();
        StopScriptedDisplay(scriptPath_);
    }

    // Starts the headless platform with the script and puts the game on the battle map.
    void Start(const std::string& script) {
        StartScriptedDisplay(script, "gui", TestWndProc, scriptPath_);
        // A fatal failure inside StartScriptedDisplay returns only from that helper. Without this
        // check the set-up would go on with no display.
        if (HasFatalFailure()) return;
        ResetMainLoopState();
        ResetGameModes();
        ResetGuiState();
        ResetMusicState();
        gAppActive = 1;
        // The modal states' entries, as the mode table has them.
        savedRequesterEntry_ = gModeEntries[MODE_REQUESTER];
        savedMessageEntry_ = gModeEntries[MODE_MESSAGE_WINDOW];
        gModeEntries[MODE_REQUESTER] = EnterRequesterMode;
        gModeEntries[MODE_MESSAGE_WINDOW] = EnterMessageWindowMode;
        // The current and the last mode get different values, so a test can see that a modal state
        // has restored both and has not mixed them up.
        gGameMode = MODE_BATTLE_MAP;
        gLastGameMode = MODE_START;
    }

    std::string scriptPath_;
    ModeEntry savedRequesterEntry_ = nullptr;
    ModeEntry savedMessageEntry_ = nullptr;
};

TEST_F(GuiTest, WaitsOfNothingReturnAtOnce) {
    Start("");
    // A zero time returns false before the mode is touched, while a wait that really ran returns
    // true.
    EXPECT_FALSE(WaitMilliseconds(0, false));
    EXPECT_FALSE(WaitSeconds(0, true));
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
}

TEST_F(GuiTest, WaitMillisecondsRunsItsTimeWhateverIsPressed) {
    // The closing wait keeps the script going far beyond the 300 ms, so the end of the wait cannot
    // come from the script running out.
    Start("key Escape\nclick 10 10\nkey a\nwait 5000");
    const uint32_t start = GetTickMs();
    EXPECT_TRUE(WaitMilliseconds(300, true));
    EXPECT_GE(GetTickMs() - start, 300u);
    EXPECT_LT(GetTickMs() - start, 5000u);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    EXPECT_EQ(gLastGameMode, uint32_t(MODE_START));
    EXPECT_EQ(gMouseX, 10) << "the wait keeps the mouse position";
}

TEST_F(GuiTest, WaitSecondsEndsOnAKeyOrAReleasedButtonButNotOnF11) {
    struct Case {
        const char* script;
        bool interrupted;
    };
    // A button counts when it is released, so a click ends the wait but a press alone does not.
    // Moving the mouse does not end it either.
    const Case cases[] = {
        {"key a", true},    {"key Escape", true}, {"click 5 5", true},  {"rclick 5 5", true},
        {"key F11", false}, {"move 5 5", false},  {"press 5 5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Start(std::string(c.script) + "\nwait 10000");
        const uint32_t start = GetTickMs();
        // The result is true whether the wait was cut short or not. Only the elapsed time tells
        // the two apart.
        EXPECT_TRUE(WaitSeconds(3, false));
        EXPECT_EQ(GetTickMs() - start < 3000, c.interrupted);
        EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
        // Each case needs a display with its own script, so the old one is stopped before the next
        // Start.
        TearDown();
    }
}

struct RequesterCase {
    const char* what;
    bool yesNo;
    const char* script;
    int32_t result;
};

// The Yes button is hit at 510,300 and the No button at 550,300. A plain OK requester ignores the
// position and gives 1 for any click.
TEST_F(GuiTest, RequesterAnswers) {
    const RequesterCase cases[] = {
        {"OK closes on a click anywhere", false, "click 100 100", 1},
        {"OK closes on a click where Yes would be", false, "click 510 300", 1},
        {"Yes", true, "click 510 300", 1},
        {"No", true, "click 550 300", 0},
        {"No by the right button", true, "rclick 550 300", 0},
        {"clicks beside the buttons do nothing", true, "click 100 100\nclick 700 500\nclick 550 300", 0},
        {"a question the program leaves unanswered is a no", true, "", 0},
    };
    for (const RequesterCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.script);
        EXPECT_EQ(ShowRequester("Leave the scenario?", c.yesNo), c.result);
        // The requester runs as a mode of its own, so both mode globals must be back to what Start
        // set.
        EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
        EXPECT_EQ(gLastGameMode, uint32_t(MODE_START));
        TearDown();
    }
}

TEST_F(GuiTest, RequesterWithoutTextAnswersYesUnseenAndKeepsLongTexts) {
    Start("click 100 100");
    // An empty or null text gives 1 at once, even for a yes or no question, and uses no input. The
    // single scripted click is therefore still there to close the long text below.
    EXPECT_EQ(ShowRequester("", true), 1);
    EXPECT_EQ(ShowRequester(nullptr, true), 1);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    const std::string text(300, 'w');
    EXPECT_EQ(ShowRequester(text.c_str(), false), 1);
    EXPECT_EQ(std::strlen(gRequesterText), 300u);
}

TEST_F(GuiTest, MessageWindowFrameIsGrownAndClippedToTheScreen) {
    Start("");
    struct Case {
        int32_t x1, y1, x2, y2;
        MessageFrame frame;
    };
    // The frame is the given rectangle grown by 10 on each side, then held within 0 to 799 and 0
    // to 599. In the first case 5 - 10 becomes 0 and 100 + 10 gives 110; in the last 795 + 10 is
    // cut to 799.
    const Case cases[] = {
        {5, 5, 100, 50, {0, 0, 110, 60}},
        {200, 100, 400, 300, {190, 90, 410, 310}},
        {700, 560, 795, 595, {690, 550, 799, 599}},
    };
    for (const Case& c : cases) {
        // The window is shown again while it is still open. The mode remembered for the return
        // must stay the battle map, or the one close after the loop would lead back to the message
        // window.
        ShowMessageWindow("Reinforcements", c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(gMessageFrame.left, c.frame.left);
        EXPECT_EQ(gMessageFrame.top, c.frame.top);
        EXPECT_EQ(gMessageFrame.right, c.frame.right);
        EXPECT_EQ(gMessageFrame.bottom, c.frame.bottom);
        EXPECT_EQ(gGameMode, uint32_t(MODE_MESSAGE_WINDOW));
    }
    CloseMessageWindow();
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    EXPECT_EQ(gLastGameMode, uint32_t(MODE_START));
}

TEST_F(GuiTest, MessageWindowStaysUntilAClickAndStopsANarration) {
    Start("frames 20\nclick 300 300\nwait 10000");
    const std::string longText(2000, 'm');
    ShowMessageWindow(longText.c_str(), 100, 100, 300, 200);
    // Of 2000 characters the window keeps 1499.
    EXPECT_EQ(std::strlen(gMessageText), 1499u);
    // Pretends that a narration is running, which the closing click then has to stop.
    gVoicePlaying = 1;
    // The script holds its click back for 20 frames, so these ten pumps come before it.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(PumpMessages());
    EXPECT_EQ(gGameMode, uint32_t(MODE_MESSAGE_WINDOW)) << "no click yet";
    while (gGameMode == MODE_MESSAGE_WINDOW) ASSERT_TRUE(PumpMessages());
    EXPECT_EQ(gLastGameMode, uint32_t(MODE_START));
    EXPECT_EQ(gMusicStopped, 1);
}

TEST_F(GuiTest, PauseWithMessageEndsAfterItsTimeOrAtTheFirstClick) {
    struct Case {
        const char* script;
        bool early;
    };
    // The first script never clicks, so the full two seconds pass. The second clicks after five
    // frames and ends the pause early.
    const Case cases[] = {{"wait 10000", false}, {"frames 5\nclick 300 300\nwait 10000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Start(c.script);
        const uint32_t start = GetTickMs();
        PauseWithMessage("The enemy is advancing.", 2, true);
        const uint32_t took = GetTickMs() - start;
        EXPECT_EQ(took < 2000, c.early) << took;
        EXPECT_LT(took, 10000u);
        EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
        TearDown();
    }
}

TEST_F(GuiTest, PumpsHandTheQuitMessageOnToTheMainLoop) {
    Start("wait 10000");
    PostQuitMsg(3);
    // The pump takes the quit message, returns false to end its own loop and posts the message
    // again with its exit code. Otherwise an outer loop would never learn that the program is
    // closing.
    EXPECT_FALSE(PumpMessages());
    Msg msg;
    ASSERT_TRUE(PollMsg(msg));
    EXPECT_EQ(msg.type, uint32_t(MSG_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    // A different code shows that the second pump hands on its own message and not a leftover of
    // the first.
    PostQuitMsg(4);
    EXPECT_FALSE(PumpMessagesNoDraw());
    ASSERT_TRUE(PollMsg(msg));
    EXPECT_EQ(msg.wParam, 4u);
    gLeftButtonDown = gRightButtonDown = 1;
    ClearMouseButtons();
    EXPECT_EQ(gLeftButtonDown | gRightButtonDown, 0u);
}

}  // namespace
