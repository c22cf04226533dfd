// Text and number entry in MODE_TEXT_ENTRY, the click that ended an entry, and the free-text
// dialog, all driven by the headless script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "Dialog.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gui.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "TextEntry.h"

namespace {

// While gGameMode says an entry is running, messages go to the text entry, otherwise to the game,
// so one window procedure serves every script here. Close and destroy are caught first, in either
// mode, and end the message loop.
int32_t TestWndProc(const Msg& msg) {
    if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
        PostQuitMsg(0);
        return 0;
    }
    if (gGameMode == MODE_TEXT_ENTRY) return TextEntryWndProc(msg);
    return GameWndProc(msg);
}

// Calls of the callback handed to EnterText. The tests only ask that it ran at least once, not how
// often.
int gFrames = 0;
void CountFrames(char*) {
    ++gFrames;
}

int gClicks = 0;
void CountClick() {
    ++gClicks;
}

class TextEntryTest : public ::testing::Test {
protected:
    // gtest runs this after each test, and the table tests also call it at the end of each row, so
    // after the last row it runs twice and has to bear that.
    void TearDown() override {
        // The lists the tests install are arrays local to their bodies, so none may stay set once
        // a test is over.
        SetHotspotList(nullptr);
        ResetGameModes();
        StopScriptedDisplay(scriptPath_);
    }

    void Start(const std::string& script) {
        StartScriptedDisplay(script, "entry", TestWndProc, scriptPath_);
        // A fatal failure inside the helper only leaves the helper, so it is looked for here
        // before the state is set up.
        if (HasFatalFailure()) return;
        ResetMainLoopState();
        ResetGameModes();
        ResetTextEntryState();
        gAppActive = 1;
        // Two different modes, so that the checks after an entry can tell that each was put back.
        gGameMode = MODE_BATTLE_MAP;
        gLastGameMode = MODE_START;
        gFrames = gClicks = 0;
    }

    std::string scriptPath_;
};

// One entry from its start text to its end. The caret is an index into the text: in "abc", 3 is
// behind the last character and 2 is on it, and Backspace treats the two differently.
struct TextCase {
    const char* what;
    const char* initial;
    int32_t maximum;
    bool nameOnly;
    const char* script;
    const char* text;
    int16_t caret;
    bool cancelled, byMouse;
};

// The caret starts behind the initial text, so Backspace on "abcd" takes the d and leaves it at 3.
// After Home it is on the a, which Backspace removes while the caret stays at 0. End puts it on
// the last character, index 3 of "abcd", and Backspace there leaves "abc" with the caret at 2. In
// the name row the script's second blank is the first typed character and is refused, as are - and
// !, while the blank before d is kept.
TEST_F(TextEntryTest, EditingKeysAndTyping) {
    const TextCase cases[] = {
        {"typing appends", "", 20, false, "text abc\nkey Return", "abc", 3, false, false},
        {"Backspace at the end removes the last character", "abcd", 20, false, "key Backspace\nkey Return", "abc", 3,
         false, false},
        {"Backspace deletes under the caret", "abcd", 20, false, "key Home\nkey Backspace\nkey Return", "bcd", 0, false,
         false},
        {"End goes onto the last character", "abcd", 20, false, "key Home\nkey End\nkey Backspace\nkey Return", "abc",
         2, false, false},
        {"Delete on the last character does nothing", "abc", 20, false, "key End\nkey Delete\nkey Return", "abc", 2,
         false, false},
        {"Delete before the last character", "abc", 20, false, "key Home\nkey Delete\nkey Return", "bc", 0, false,
         false},
        {"typing in the middle inserts", "abc", 20, false, "key Home\ntext XY\nkey Return", "XYabc", 2, false, false},
        {"Insert switches to typing over", "abc", 20, false, "key Insert\nkey Home\ntext X\nkey Return", "Xbc", 1,
         false, false},
        {"the maximum length", "", 3, false, "text abcdef\nkey Return", "abc", 3, false, false},
        {"punctuation and accented letters", "", 20, false, "text \xE9t\xE9, 3!\nkey Return", "\xE9t\xE9, 3!", 7, false,
         false},
        {"a name refuses a leading space and punctuation but _", "", 20, true, "text  a-b_c d!\nkey Return", "ab_c d",
         6, false, false},
        {"Escape keeps the text and says so", "", 20, false, "text abc\nkey Escape", "abc", 3, true, false},
        {"a click ends it", "", 20, false, "text ab\nclick 10 10", "ab", 2, false, true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.script);
        EnterText(c.maximum, c.nameOnly, c.initial, CountFrames);
        EXPECT_STREQ(gTextEntryBuffer, c.text);
        EXPECT_EQ(gTextEntryLength, int16_t(std::strlen(c.text)));
        EXPECT_EQ(gTextEntryCaret, c.caret);
        EXPECT_EQ(gTextEntryCancelled != 0, c.cancelled);
        EXPECT_EQ(gTextEntryByMouse != 0, c.byMouse);
        EXPECT_GT(gFrames, 0);
        EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
        EXPECT_EQ(gLastGameMode, uint32_t(MODE_START));
        TearDown();
    }
}

TEST_F(TextEntryTest, InitialTextAndMaximumAreHeldToTheBuffer) {
    Start("text more\nkey Return");
    const std::string longText(400, 'x');
    // 400 initial characters and 4 typed ones make 404, which the asked maximum of 499 would
    // allow, so the length stops at kTextEntryMaxLength only if the entry applies that limit
    // itself.
    EnterText(499, false, longText.c_str(), CountFrames);
    EXPECT_EQ(std::strlen(gTextEntryBuffer), size_t(kTextEntryMaxLength));
    EXPECT_EQ(gTextEntryLength, kTextEntryMaxLength);
}

TEST_F(TextEntryTest, NothingHappensWithoutACallback) {
    Start("text abc\nkey Return");
    // Without a callback the entry returns before it takes over anything: the buffer does not even
    // receive "keep", and the game mode stays as Start set it.
    EnterText(20, false, "keep", nullptr);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    EXPECT_STREQ(gTextEntryBuffer, "");
}

// The result and the text left in the buffer are checked apart because they can differ: an emptied
// text gives the minimum, here 1, while the buffer stays "".
struct NumberCase {
    const char* what;
    int32_t value, minimum, maximum;
    bool caretAtEnd;
    const char* script;
    int32_t result;
    const char* text;
};

// With the caret on the last digit a typed digit replaces it, so 40 becomes 45; with caretAtEnd it
// is added, so 4 becomes 45 too. In the reversed range 10 to 3 the minimum wins and 10 is
// returned, though the text still shows 5.
TEST_F(TextEntryTest, NumbersStayInTheirRange) {
    const NumberCase cases[] = {
        {"maximum 50 turns a typed 123 into 50", 0, 0, 50, false, "text 123\nkey Return", 50, "50"},
        {"minimum 1 with an empty text gives 1", 1, 1, 50, false, "key Backspace\nkey Return", 1, ""},
        {"the caret starts on the last digit", 40, 0, 100, false, "text 5\nkey Return", 45, "45"},
        {"or after it", 4, 0, 100, true, "text 5\nkey Return", 45, "45"},
        {"only digits are typed", 0, 0, 100, false, "text a7-\nkey Return", 7, "7"},
        {"a long number is read wide and held to the maximum", 0, 0, 2147483647, false,
         "text 99999999999999\nkey Return", 2147483647, "2147483647"},
        {"a range the wrong way round is one number", 5, 10, 3, false, "key Return", 10, "5"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.script);
        EXPECT_EQ(EnterNumberEx(c.value, c.minimum, c.maximum, CountFrames, c.caretAtEnd), c.result);
        EXPECT_STREQ(gTextEntryBuffer, c.text);
        EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
        TearDown();
    }
}

TEST_F(TextEntryTest, TheClickThatEndedAnEntryIsReplayedOnce) {
    // The wait keeps the script from running out, and so the window from closing, before the
    // replay is tested.
    Start("text ab\nclick 50 50\nwait 1000");
    // One button over 0 to 100 both ways, which contains the click at 50 50, and the HS_END record
    // that closes the list.
    HotspotRecord list[] = {
        {HS_ENABLED | HS_SHOWN, 0, 0, 100, 100, -1, -1, 0, nullptr, nullptr, CountClick, nullptr, nullptr},
        {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    SetHotspotList(list);
    EnterText(20, false, "", CountFrames);
    EXPECT_EQ(gTextEntryByMouse, 1);
    EXPECT_EQ(gClicks, 0) << "the click went to the entry, not the button";
    EXPECT_TRUE(ReplayDeferredClick());
    EXPECT_EQ(gClicks, 1);
    EXPECT_TRUE(ReplayDeferredClick()) << "nothing left to replay";
    EXPECT_EQ(gClicks, 1);
}

TEST_F(TextEntryTest, AnEntryEndedByEnterLeavesNoClick) {
    Start("click 50 50\nkey Return\nwait 1000");
    HotspotRecord list[] = {
        {HS_ENABLED | HS_SHOWN, 0, 0, 100, 100, -1, -1, 0, nullptr, nullptr, CountClick, nullptr, nullptr},
        {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    SetHotspotList(list);
    EnterText(20, false, "", CountFrames);  // ended by the click
    EnterText(20, false, "", CountFrames);  // ended by Enter: the earlier click is gone
    EXPECT_EQ(gTextEntryByMouse, 0);
    // The call still reports true with nothing to replay, so only gClicks shows whether a click
    // was delivered.
    EXPECT_TRUE(ReplayDeferredClick());
    EXPECT_EQ(gClicks, 0);
}

// The centre of a control of the free-text dialog, for the script.
std::string At(int32_t id) {
    // The check is an EXPECT because a gtest ASSERT returns without a value and cannot be used in
    // a function returning a string. The position comes from the dialog's template, so it can be
    // worked out before a dialog is open.
    Rect r;
    EXPECT_TRUE(GetControlScreenRect(TextInputDialogTemplate(), id, r));
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

TEST_F(TextEntryTest, TextInputDialogGivesTheTextOfOkOnly) {
    struct Case {
        std::string script;
        const char* text;  // null: none
    };
    // Typing without a first click also reaches the edit field. Return on an empty field gives no
    // text at all rather than an empty one.
    const Case cases[] = {
        {"click " + At(kTextInputEdit) + "\ntext 3rd Armoured Brigade\nkey Return", "3rd Armoured Brigade"},
        {"text Guards\nclick " + At(kTextInputOk), "Guards"},
        {"text Guards\nclick " + At(kTextInputCancel), nullptr},
        {"text Guards\nkey Escape", nullptr},
        {"key Return", nullptr},
        {"text Guards", nullptr},  // the window closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Start(c.script);
        char* text = RunTextInputDialog();
        if (c.text) {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        // The text belongs to the caller. Freeing it is also right for the rows that got null.
        std::free(text);
        TearDown();
    }
}

}  // namespace
