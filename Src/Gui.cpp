// Short modal states over the current screen: the timed wait, the yes/no or OK requester, the
// message window, and the message pumps that long operations call to keep the window alive.
#include "Gui.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Hotspot.h"
#include "Music.h"
#include "Pending.h"
#include "ShapeSets.h"
#include "TextBox.h"

// Holds the screen for a wait, a question or a message while messages and drawing go on. The wait
// and the requester share one pattern: enter the mode, take messages until none is left, draw a
// frame, switch back at the end. Their loops stop through global flags that the window procedure
// or the hotspot callbacks clear during dispatch, or when gGameMode changes. The message window
// has no loop of its own: ShowMessageWindow returns with it open, CloseMessageWindow undoes it,
// and PauseWithMessage pumps until then. A quit message is posted again wherever it is met, so
// nested loops unwind in turn.
uint8_t gWaitRunning = 0;
uint8_t gWaitInterrupted = 0;
uint8_t gModalRunning = 0;
char gRequesterText[kRequesterTextSize];
uint8_t gRequesterYesNo = 0;
uint8_t gRequesterResult = 0;
char gMessageText[kMessageTextSize];
MessageFrame gMessageFrame = {0, 0, 0, 0};
uint32_t gSavedLastGameMode = 0;

static uint32_t sMessageSavedLastMode = 0;
// More messages than this in one pump are taken on the next: a timer as fast as the passes must
// not keep a pump from ever drawing.
static constexpr int kMaxPumpedMessages = 256;

// ---------------------------------------------------------------------------------------------
// The modal loops' shared steps

ModalSwitch EnterModalMode(uint32_t mode, bool drawNow) {
    ModalSwitch modal;
    modal.mode = mode;
    modal.savedLastMode = gLastGameMode;
    modal.switched = gGameMode != mode;
    if (modal.switched) {
        // Copied before SetGameMode, which overwrites gLastGameMode with the screen being left.
        gSavedLastGameMode = gLastGameMode;
        SetGameMode(mode, drawNow);
    }
    return modal;
}

void LeaveModalMode(const ModalSwitch& modal) {
    if (!modal.switched || gGameMode != modal.mode) return;
    RestorePreviousGameMode();
    // Must follow the restore, which writes gLastGameMode itself and would undo an earlier
    // assignment.
    gLastGameMode = modal.savedLastMode;
}

bool TakeModalMessage(bool* quit) {
    *quit = false;
    Msg msg;
    if (!PollMsg(msg)) return false;
    if (msg.type == MSG_QUIT) {
        PostMsg(msg);  // the main loop still has to see it
        *quit = true;
        // A quit counts as a taken message, so a caller has to test *quit before it loops again;
        // otherwise it would keep finding the message just posted.
        return true;
    }
    TranslateMsg(msg);
    DispatchMsg(msg);
    return true;
}

void DrawModalFrame() {
    if (!UpdateViewScroll()) {
        RefreshChatBox();
        DrawCursor();
        CopyDirtyRects(false);
        return;
    }
    // Only a pending redraw resets both entries; a scroll alone goes to DrawScreen with them
    // unchanged.
    if (gRedrawNeeded) gBufferViewX[0] = gBufferViewX[1] = -1;
    DrawScreen();
}

// Clears the variables only: it neither leaves a modal mode nor stops the wait timer.
void ResetGuiState() {
    gWaitRunning = gWaitInterrupted = gModalRunning = 0;
    gRequesterText[0] = '\0';
    gRequesterYesNo = 0;
    gRequesterResult = 0;
    gMessageText[0] = '\0';
    gMessageFrame = MessageFrame{0, 0, 0, 0};
    gSavedLastGameMode = 0;
    sMessageSavedLastMode = 0;
}

// ---------------------------------------------------------------------------------------------
// Timed waits

static void RunWaitLoop(bool musicUpkeep, bool interruptible) {
    // WaitWndProc clears gWaitRunning when the timer fires. The mode test ends the wait when a
    // dispatched message switched elsewhere, and input counts only for an interruptible wait.
    while (gWaitRunning && gGameMode == MODE_WAIT && !(interruptible && gWaitInterrupted)) {
        if (musicUpkeep) UpdateMusic();
        bool quit = false;
        if (TakeModalMessage(&quit)) {
            if (quit) break;
            // Back to the queue first: a frame is drawn only once no message waits.
            continue;
        }
        DrawModalFrame();
    }
}

static bool RunWait(uint64_t ms, bool presentFirst, bool musicUpkeep, bool interruptible) {
    // A zero wait returns before anything is presented, timed or switched.
    if (ms < 1) return false;
    if (presentFirst) CopyDirtyRects(false);
    // The timer takes 32 bits, so a longer wait is cut to UINT32_MAX: 5,000,000 seconds are
    // 5,000,000,000 ms and become 4,294,967,295.
    SetWindowTimer(kWaitTimerId, static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX)));
    gWaitInterrupted = 0;
    const ModalSwitch modal = EnterModalMode(MODE_WAIT, false);
    gWaitRunning = 1;
    RunWaitLoop(musicUpkeep, interruptible);
    gWaitRunning = 0;
    // Needed when input, a quit or a mode change ended the wait early, so that the timer does not
    // outlive it.
    KillWindowTimer(kWaitTimerId);
    LeaveModalMode(modal);
    return true;
}

// Keeps the music going and runs its full time: keys and clicks still set gWaitInterrupted, but
// this loop does not look at it.
bool WaitMilliseconds(uint32_t ms, bool presentFirst) {
    return RunWait(ms, presentFirst, true, false);
}

bool WaitSeconds(uint32_t seconds, bool presentFirst) {
    // Widened before the multiplication, so that large values reach RunWait's clamp instead of
    // wrapping. This wait ends early on a key or a button release and does no music upkeep.
    return RunWait(uint64_t(seconds) * 1000, presentFirst, false, true);
}

int32_t WaitWndProc(const Msg& msg) {
    switch (msg.type) {
        case MSG_TIMER:
            // Timers with another id must not end the wait.
            if (msg.wParam == kWaitTimerId) gWaitRunning = 0;
            break;
        case MSG_MOUSEMOVE:
            gMouseX = msg.x;
            gMouseY = msg.y;
            break;
        case MSG_KEYDOWN:
            // F11 is the one key that does not interrupt.
            if (msg.wParam != KEY_F11) gWaitInterrupted = 1;
            break;
        case MSG_LBUTTONUP:
        case MSG_RBUTTONUP:
            gWaitInterrupted = 1;
            break;
        case MSG_DESTROY:
            PostQuitMsg(0);
            break;
        case MSG_CLOSE:
        case MSG_PAINT:
            // The window's own business: closing it, showing its picture again.
            return GameWndProc(msg);
        default:
            break;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The requester

static void RequesterDrawsNothing(int16_t) {}

// Yes is record 0, No record 1.
static void RequesterAnswer() {
    // Any active record other than 0 counts as No. Clearing gModalRunning ends ShowRequester's
    // loop after this dispatch.
    gRequesterResult = gActiveButton == 0 ? 1 : 0;
    gModalRunning = 0;
}

static void RequesterClickAnywhere() {
    // With Yes and No on show a click beside them does nothing. An OK requester closes and keeps
    // the result 1 that EnterRequesterMode set.
    if (!gRequesterYesNo) gModalRunning = 0;
}

static void RequesterHover() {
    if (!gRequesterYesNo || gActiveButton == gLastHoverButton || gActiveButton < 0 || gActiveButton >= gHotspotCount)
        return;
    // Drawing the old button again removes its hover frame before the new one gets its own. Moving
    // onto the full-screen record 2 therefore only clears the frame.
    if (gLastHoverButton == 0 || gLastHoverButton == 1) DrawButton(gLastHoverButton);
    if (gActiveButton == 0 || gActiveButton == 1) DrawHoverFrame();
    SetLastHoverButton(gActiveButton);
}

static constexpr uint16_t kRequesterButtonFlags = HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE;
// The order is fixed: the answer and hover callbacks and EnterRequesterMode know Yes and No by
// their positions 0 and 1.
static HotspotRecord sRequesterList[4] = {
    {kRequesterButtonFlags, 501, 287, 526, 322, 98, -1, 0, RequesterDrawsNothing, nullptr, RequesterAnswer,
     RequesterAnswer, RequesterHover},
    {kRequesterButtonFlags, 540, 287, 565, 322, 88, -1, 0, RequesterDrawsNothing, nullptr, RequesterAnswer,
     RequesterAnswer, RequesterHover},
    {HS_ENABLED, 0, 0, 800, 600, -1, -1, 0, nullptr, nullptr, RequesterClickAnywhere, RequesterClickAnywhere,
     RequesterHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

void EnterRequesterMode() {
    SetHotspotList(sRequesterList);
    for (int16_t button = 0; button < 2; ++button) {
        // Set in both directions, because the static records keep what the previous requester left
        // in them.
        SetButtonActive(button, gRequesterYesNo);
        SetButtonShown(button, gRequesterYesNo);
    }
    gRequesterResult = 1;
    SetLastHoverButton(-1);
}

int32_t ShowRequester(const char* text, bool yesNo) {
    // Without text there is nothing to ask, and the answer is 1 even for a yes/no question.
    if (!text || !*text) return 1;
    // The flag and the text have to be in place before EnterModalMode, whose mode entry sets up
    // the buttons and which draws at once.
    gRequesterYesNo = yesNo;
    std::snprintf(gRequesterText, sizeof gRequesterText, "%s", text);
    gModalRunning = 1;
    const ModalSwitch modal = EnterModalMode(MODE_REQUESTER, true);
    uint32_t lastHover = 0;
    bool quit = false;
    while (gModalRunning && gGameMode == MODE_REQUESTER) {
        if (TakeModalMessage(&quit)) {
            if (quit) break;
            // The hover pass of the main loop, so that Yes and No light up under the mouse.
            if (gLastMessage == MSG_MOUSEMOVE && GetTickMs() - lastHover > 100) {
                HandleMouseHover(MSG_MOUSEMOVE);
                // Cleared so that one mouse move gives one hover pass; passes are also kept more
                // than 100 ms apart.
                gLastMessage = 0;
                lastHover = GetTickMs();
            }
            continue;
        }
        // Network messages are still served while the question stands open, in the passes where
        // the window queue is empty.
        PumpNetworkMessages();
        DrawModalFrame();
    }
    gModalRunning = 0;
    // A question the program is leaving before it was answered has not been agreed to.
    if (quit && yesNo) gRequesterResult = 0;
    LeaveModalMode(modal);
    return gRequesterResult;
}

void DrawRequester() {
    if (!DrawShape(&gBackDesc, &gGameFuncShapes, 0, 194, 184)) return;
    SetTextColorIndex(TEXT_COLOR_GREEN);
    constexpr int32_t kWrapWidth = 337;
    int32_t left = 224, right = 561;
    // With buttons the text area ends at 284, just above their top edge at 287; without them it
    // sits lower, from 211 to 310.
    int32_t top = gRequesterYesNo ? 187 : 211;
    const int32_t bottom = gRequesterYesNo ? 284 : 310;
    int32_t width = 0, height = 0;
    const BlitDesc measure{0, 0, kWrapWidth - 1, 599, nullptr};
    MeasureText(gRequesterText, &width, &height, nullptr, measure);
    // A yes/no text 37 high starts at 187 + (97 - 37) / 2 = 217. Text taller than the area starts
    // at its top.
    if (height < bottom - top) top += (bottom - top - height) / 2;
    if (width < kWrapWidth) {
        // The print area shrinks to the text: a width of 137 gives left 224 + 100 = 324 and right
        // 324 + 137 + 2 = 463.
        left += (kWrapWidth - width) / 2;
        right = left + width + 2;
    }
    PrintCentered(left, top, right, bottom, &gBackDesc, "%s", gRequesterText);
    SetTextColorIndex(TEXT_COLOR_DEFAULT);
    DrawHotspotList(sRequesterList);
}

// ---------------------------------------------------------------------------------------------
// The message window

static HotspotRecord sMessageList[2] = {
    {HS_ENABLED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, CloseMessageWindow, CloseMessageWindow, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

void EnterMessageWindowMode() {
    SetHotspotList(sMessageList);
}

// Adds the 10-pixel margin that DrawMessageText takes off again, held within the 800 by 600
// screen. Near an edge the text moves inward: x1 = 5 gives a frame at 0 and text from 10.
static MessageFrame FrameAround(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return MessageFrame{std::max(0, x1 - 10), std::max(0, y1 - 10), std::min(799, x2 + 10), std::min(599, y2 + 10)};
}

static void CopyMessageText(const char* text) {
    std::snprintf(gMessageText, sizeof gMessageText, "%s", text ? text : "");
}

void ShowMessageWindow(const char* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    gMessageFrame = FrameAround(x1, y1, x2, y2);
    CopyMessageText(text);
    RequestRedraw(true);
    // Comes before any text: it saves the framed screen that DrawMessageText restores.
    DrawMessageFrame();
    // A second message over an open window keeps the first value, since gLastGameMode by then
    // names the screen beneath and not the mode before it.
    if (gGameMode != MODE_MESSAGE_WINDOW) sMessageSavedLastMode = gLastGameMode;
    SetGameMode(MODE_MESSAGE_WINDOW, true);
    SetHotspotList(sMessageList);
    AddDirtyRect(x1, y1, x2, y2);
}

void CloseMessageWindow() {
    // Outside the window's mode no mode is switched, but the redraw and the voice stop still
    // happen.
    if (gGameMode == MODE_MESSAGE_WINDOW) {
        RestorePreviousGameMode();
        gLastGameMode = sMessageSavedLastMode;
    }
    gRedrawNeeded = 1;
    RequestRedraw(true);
    if (gVoicePlaying) StopMusic();
}

void DrawMessageFrame() {
    int32_t tileWidth = 0, tileHeight = 0;
    // A tile size of zero would keep the loops below from ever advancing.
    if (GetShapeSize(&gMessageFrameShapes, 9, &tileWidth, &tileHeight) && tileWidth > 0 && tileHeight > 0) {
        const MessageFrame& f = gMessageFrame;
        const BlitDesc clip{f.left, f.top, f.right, f.bottom, gBackBuffer};
        // The tile repeats until it fills the frame, however large the text made it.
        for (int32_t y = 0; y <= f.bottom - f.top; y += tileHeight) {
            // The edges are inclusive. A frame with right - left = 150 and a tile 64 wide takes
            // tiles at 0, 64 and 128, the last one clipped.
            for (int32_t x = 0; x <= f.right - f.left; x += tileWidth) {
                DrawShapeTranslucent(&clip, &gMessageFrameShapes, 9, x, y);
            }
        }
    }
    SaveScreen();
}

void DrawMessageText() {
    // Starts from the saved frame each time, so repeated calls do not print text over older text.
    RestoreScreen();
    if (!gMessageText[0]) return;
    const MessageFrame& f = gMessageFrame;
    const BlitDesc inside{f.left + 10, f.top + 10, f.right - 10, f.bottom - 10, gBackBuffer};
    SetTextColorIndex(TEXT_COLOR_WHITE);
    DrawTextFromLine(0, gMessageText, &inside, false);
    SetTextColorIndex(TEXT_COLOR_DEFAULT);
}

// true when the window opened.
static bool OpenCenteredMessage(const char* text) {
    int32_t width = 0, height = 0;
    const BlitDesc area{100, 10, 700, 590, nullptr};
    if (text) MeasureText(text, &width, &height, nullptr, area);
    DebugPrint("DEMO dims = %d,%d \n %s", width, height, text ? text : "");
    // Null or empty text measures nothing and opens no window.
    if (!width || !height) return false;
    ++width;
    // Centred on 400, 300: a text of 199 by 40 widens to 200 and spans 300 to 500 across and 280
    // to 320 down.
    const int32_t x1 = 400 - width / 2;
    const int32_t y1 = 300 - height / 2;
    ShowMessageWindow(text, x1, y1, x1 + width, y1 + height);
    DrawMessageText();
    return true;
}

void ShowCenteredMessage(const char* text) {
    OpenCenteredMessage(text);
}

// Only draws: no mode or hotspot change, so nothing here closes it. It shares gMessageText and
// gMessageFrame with the message window and centres on y = 400 instead of 300.
void DrawCenteredMessageBox(const char* text) {
    if (!text || !*text) return;
    int32_t width = 0, height = 0;
    const BlitDesc area{0, 0, 399, 599, nullptr};
    MeasureText(text, &width, &height, nullptr, area);
    ++width;
    const int32_t x1 = 400 - width / 2;
    const int32_t y1 = 400 - height / 2;
    gMessageFrame = FrameAround(x1, y1, x1 + width, y1 + height);
    CopyMessageText(text);
    AddDirtyRect(gMessageFrame.left, gMessageFrame.top, gMessageFrame.right, gMessageFrame.bottom);
    DrawMessageFrame();
    DrawMessageText();
}

void PauseWithMessage(const char* text, uint32_t seconds, bool redrawAfter) {
    const uint32_t start = GetTickMs();
    const uint64_t limit = uint64_t(seconds) * 1000;
    if (OpenCenteredMessage(text)) {
        while (gGameMode == MODE_MESSAGE_WINDOW) {
            // On a quit the loop stops with the window still open.
            if (!PumpMessages()) break;
            // Closing changes gGameMode, which ends the loop just as a click does.
            if (GetTickMs() - start > limit) CloseMessageWindow();
        }
    }
    if (redrawAfter) RequestRedraw(true);
}

// ---------------------------------------------------------------------------------------------
// Pumps

static bool IsMovieMode() {
    return gGameMode == MODE_MOVIE || gGameMode == MODE_MOVIE_DIRECTSHOW;
}

// Hands on what waits; false when the quit message came.
static bool PumpWaiting(bool musicOnlyWhileActive) {
    Msg msg;
    for (int taken = 0; taken < kMaxPumpedMessages && PollMsg(msg); ++taken) {
        if (msg.type == MSG_QUIT) {
            PostMsg(msg);
            return false;
        }
        // Runs once per message taken, not once per pass, and not during movies.
        // PumpMessagesNoDraw also skips it while the program is inactive.
        if (!IsMovieMode() && (gAppActive || !musicOnlyWhileActive)) UpdateMusic();
        TranslateMsg(msg);
        DispatchMsg(msg);
    }
    return true;
}

bool PumpMessages() {
    if (!PumpWaiting(false)) return false;
    DrawModalFrame();
    return true;
}

bool PumpMessagesNoDraw() {
    return PumpWaiting(true);
}

void ClearMouseButtons() {
    gLeftButtonDown = gRightButtonDown = 0;
}

void NormalPalette() {}
void FadeToNormal() {}
