// The battle map's chat box: the history and its scrolling, opening and closing the box, and
// typing lines driven by the headless script.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ChatBox.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gui.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "Mainmenu.h"
#include "NetTransport.h"
#include "TextEntry.h"

namespace {

// Tab stands for a turn change arriving from a peer while the player types.
void TurnChangeWhileTyping() {
    gChatNewLine = 0;
    ToggleChatBox();
    gChatReopen = 1;
}

int32_t ChatWndProc(const Msg& msg) {
    if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
        PostQuitMsg(0);
        return 0;
    }
    if (msg.type == MSG_KEYDOWN && msg.wParam == KEY_TAB && gChatBoxOpen) {
        TurnChangeWhileTyping();
        return 0;
    }
    if (gGameMode == MODE_TEXT_ENTRY) return TextEntryWndProc(msg);
    return GameWndProc(msg);
}

bool NothingSent() {
    for (const CachedMessage& message : gSendCache)
        if (message.used) return false;
    return true;
}

class ChatBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetChatBoxState();
        SetHotspotList(nullptr);
        ResetGameModes();
        ResetTextEntryState();
        StopScriptedDisplay(scriptPath_);
    }

    void Start(const std::string& script) {
        StartScriptedDisplay(script, "chat", ChatWndProc, scriptPath_);
        if (HasFatalFailure()) return;
        ResetMainLoopState();
        ResetGameModes();
        ResetTextEntryState();
        ResetChatBoxState();
        ResetMainScreenState();
        gAppActive = 1;
        gGameMode = MODE_BATTLE_MAP;
        gLastGameMode = MODE_START;
    }

    std::string scriptPath_;
};

TEST_F(ChatBoxTest, LinesScrollAndKeepTheirBounds) {
    Start("");
    AddChatLine(nullptr, 0, true);
    AddChatLine("", 0, true);
    EXPECT_EQ(gChatIx, 0);
    EXPECT_EQ(gChatNewLine, 0);

    // A line longer than a history line is cut to 99 characters.
    const std::string longLine(300, 'x');
    AddChatLine(longLine.c_str(), 1, true);
    EXPECT_EQ(std::strlen(gChatLines[0].text), size_t(kChatTextSize - 1));
    EXPECT_EQ(gChatLines[0].slot, 1);
    // Received with the box closed: the chat button blinks.
    EXPECT_EQ(gChatNewLine, 1);

    // A sender outside the four slots is kept as no sender at all.
    for (int32_t slot : {-1, 4, 255, 1000}) {
        AddChatLine("who", slot, true);
        EXPECT_EQ(gChatLines[gChatIx - 1].slot, kChatNoSender) << slot;
    }

    ResetChatBoxState();
    for (int i = 0; i < 26; ++i) AddChatLine(std::to_string(i).c_str(), i % 4, true);
    // The 26th line pushes the first out; the box shows the last eleven.
    EXPECT_EQ(gChatIx, kChatLineCount);
    EXPECT_EQ(gChatOffset, 14);
    EXPECT_STREQ(gChatLines[0].text, "1");
    EXPECT_STREQ(gChatLines[kChatLineCount - 1].text, "25");
    EXPECT_EQ(gChatLines[kChatLineCount - 1].slot, 25 % 4);
    for (int i = 0; i < 100; ++i) AddChatLine("more", 0, true);
    EXPECT_EQ(gChatIx, kChatLineCount);
    EXPECT_EQ(gChatOffset, 14);

    // Drawn with the box open, from a history whose senders are out of range or unnamed.
    gChatLines[3].slot = 200;
    gChatBoxOpen = 1;
    DrawChatLines();
    BlitChatBox();
    RefreshChatBox();
}

TEST_F(ChatBoxTest, OpeningTypesAndSendsLinesUntilEscape) {
    // Enter sends a line and starts the next; Escape sends what was typed and ends the typing.
    Start("text hello\nkey Return\ntext bye\nkey Escape");
    gChatNewLine = 1;
    ToggleChatBox();
    EXPECT_EQ(gChatBoxOpen, 1);
    EXPECT_EQ(gChatNewLine, 0);
    ASSERT_EQ(gChatIx, 2);
    EXPECT_STREQ(gChatLines[0].text, "hello");
    EXPECT_STREQ(gChatLines[1].text, "bye");
    EXPECT_EQ(gChatLines[0].slot, kChatNoSender);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    // Outside a network game nothing goes out.
    EXPECT_TRUE(NothingSent());
    // The box stays open until the chat button is pressed again.
    EXPECT_TRUE(gMainBarList[MAINBAR_CHAT].flags & HS_SELECTED);
    EXPECT_TRUE(gMainBarList[MAINBAR_CHAT_ENTRY].flags & HS_ENABLED);
    EXPECT_TRUE(gMainBarList[MAINBAR_CHAT_ENTRY].flags & HS_SHOWN);
    EXPECT_TRUE(gMainBarList[MAINBAR_CHAT_HEADER].flags & HS_SHOWN);
    EXPECT_FALSE(gMainBarList[MAINBAR_CHAT_ENTRY].flags & HS_NO_HOVER);

    ToggleChatBox();
    EXPECT_EQ(gChatBoxOpen, 0);
    EXPECT_FALSE(gMainBarList[MAINBAR_CHAT].flags & HS_SELECTED);
    EXPECT_FALSE(gMainBarList[MAINBAR_CHAT_ENTRY].flags & HS_ENABLED);
    EXPECT_TRUE(gMainBarList[MAINBAR_CHAT_HEADER].flags & HS_ENABLED);
    EXPECT_FALSE(gMainBarList[MAINBAR_CHAT_ENTRY].flags & HS_SHOWN);
    EXPECT_TRUE(gMainBarList[MAINBAR_CHAT_HEADER].flags & HS_NO_HOVER);
    EXPECT_EQ(gChatIx, 2);
}

TEST_F(ChatBoxTest, AClickElsewhereEndsTypingWithoutSending) {
    Start("text ab\nclick 400 300\nframes 2");
    ToggleChatBox();
    EXPECT_EQ(gChatIx, 0);
    EXPECT_EQ(gChatBoxOpen, 1);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
}

TEST_F(ChatBoxTest, AClickOnTheEntryLineGoesOnTyping) {
    Start("text ab\nclick 400 585\ntext cd\nkey Escape");
    ToggleChatBox();
    ASSERT_EQ(gChatIx, 1);
    EXPECT_STREQ(gChatLines[0].text, "abcd");
}

TEST_F(ChatBoxTest, ATurnChangeClosesTheBoxAndKeepsTheUnfinishedLine) {
    Start("text hal\nkey Tab\nframes 2\ntext f\nkey Escape");
    ToggleChatBox();
    // Closed under the entry: nothing was sent, and the box waits to reopen.
    EXPECT_EQ(gChatBoxOpen, 0);
    EXPECT_EQ(gChatReopen, 1);
    EXPECT_EQ(gChatIx, 0);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    // Entering the main screen again reopens it with the line that was being typed.
    SelectMainButtonBar();
    EXPECT_EQ(gChatReopen, 0);
    EXPECT_EQ(gChatBoxOpen, 1);
    ASSERT_EQ(gChatIx, 1);
    EXPECT_STREQ(gChatLines[0].text, "half");
}

}  // namespace
