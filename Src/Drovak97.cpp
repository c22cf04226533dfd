// The program's entry, the main loop and the window procedures.
#include "Drovak97.h"

#include <algorithm>

#include "Capture.h"
#include "Debug.h"
#include "Draw.h"
#include "Hotspot.h"
#include "Init.h"
#include "Frame.h"
#include "Gui.h"
#include "Movie.h"
#include "TextEntry.h"
#include "Pending.h"
#include "TextBox.h"

// Brings the game up, then repeats MainLoopPass until a quit message arrives. A pass runs timer,
// computer-player and network work, dispatches at most one window message, and ends in either a
// full DrawScreen or a cheap copy of changed rectangles. The window procedures mostly just store
// mouse position, button state and last message type in the globals here; later steps of the pass
// act on them, so dispatch has to come before the hover and scroll checks.
uint8_t gAppActive = 0;
int16_t gMouseX = 0;
int16_t gMouseY = 0;
uint32_t gLeftButtonDown = 0;
uint32_t gRightButtonDown = 0;
uint32_t gLastMessage = 0;
uint32_t gFrameTime = 0;
uint8_t gRedrawNeeded = 1;
uint16_t gFrameDirty = 2;
uint8_t gDirtyOverflow = 0;
// Scrolling keeps origins at 0 or above, so -1 can never equal a real view.
int16_t gBufferViewX[2] = {-1, -1};
int16_t gBufferViewY[2] = {-1, -1};
int16_t gViewX = 0;
int16_t gViewY = 0;
uint8_t gScrollStep = 8;
// Both ends are inclusive, so the window is 799 - 0 + 1 = 800 wide and 571 - 22 + 1 = 550 high.
int16_t gViewLeft = 0, gViewTop = 22, gViewRight = 799, gViewBottom = 571;

static uint32_t sLastHoverTime = 0;

void ResetMainLoopState() {
    gMouseX = gMouseY = 0;
    gLeftButtonDown = gRightButtonDown = 0;
    gLastMessage = 0;
    gRedrawNeeded = 1;
    gFrameDirty = 2;
    gDirtyOverflow = 0;
    gBufferViewX[0] = gBufferViewX[1] = -1;
    gBufferViewY[0] = gBufferViewY[1] = -1;
    gViewX = gViewY = 0;
    gScrollStep = 8;
    sLastHoverTime = 0;
}

// A 2000-pixel map in an 800-pixel window gives 1199. The upper clamp keeps the result within
// int16_t before the cast.
int16_t MaxViewOrigin(int32_t mapPixels, int32_t windowPixels) {
    return static_cast<int16_t>(std::clamp(mapPixels - windowPixels - 1, 0, 0x7FFF));
}

// Exit codes are 2 for a bad command line, 1 for failed start-up and 0 when the instance check
// declines. Each early exit undoes only the steps that had already succeeded.
int WinMain(int argc, char** argv) {
    PlatformOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        StartupError("kelvorn: %s\n", error.c_str());
        return 2;
    }
    if (!PlatformInit(options, error)) {
        StartupError("kelvorn: %s\n", error.c_str());
        return 1;
    }
    if (!CheckSingleInstance()) {
        PlatformShutdown();
        return 0;
    }
    if (!DoInit()) {
        ReleaseSingleInstance();
        PlatformShutdown();
        return 1;
    }
    // GameWndProc sets this flag on MSG_ACTIVATE; the copy fixes its value before the clock and
    // music start.
    uint8_t active = gAppActive;
    StartClockThread();
    PlayMusicTrack(2);
    if (!active) EndGame(__LINE__, "Drovak97");
    int exitCode = 0;
    while (MainLoopPass(&exitCode)) {
    }
    PlatformShutdown();
    return exitCode;
}

bool MainLoopPass(int* exitCode) {
    ServiceClockThread();
    // The exchange reads and clears the flag in one step, so each time-out is acted on once. It
    // then follows the path of a main bar click, with gActiveButton set first because MainBarClick
    // takes no argument.
    if (gTimeOut.exchange(0)) {
        SetGameMode(MODE_BATTLE_MAP, true);
        gActiveButton = 11;
        MainBarClick();
    }
    if (gGameMode != MODE_MOVIE_DIRECTSHOW && gGameMode != MODE_MOVIE) UpdateMusic();
    // The whole computer turn runs inside this pass, so no message is polled here until it
    // returns. The -1 test must stay ahead of the IsComputerPlayer call.
    if (gCurrentPlayer != -1 && IsComputerPlayer(gCurrentPlayer) && gGameMode == MODE_BATTLE_MAP) {
        DoAiTurn(gCurrentPlayer);
        if (gBattleResult == -1 && EndPlayerTurn(false) == -1) StartNewTurn(true);
    }
    // Read after the computer's turn, so the time that turn took counts towards the hover delay
    // below.
    gFrameTime = GetTickMs();
    if (gGameMode == MODE_MULTIPLAYER) PollSessionsPeriodically();

    Msg msg;
    bool gotMessage = PollMsg(msg);
    if (gotMessage) {
        if (msg.type == MSG_QUIT) {
            *exitCode = static_cast<int>(msg.wParam);
            return false;
        }
        // A message taken as an accelerator is not dispatched, so it reaches no window procedure
        // from here.
        if (!TranslateAccelerator(msg)) {
            TranslateMsg(msg);
            DispatchMsg(msg);
        }
    }
    // Hover work waits for a mouse move and more than 100 ms since the last one: after a hover at
    // 5000, a pass at 5100 skips it and one at 5101 runs it. Clearing gLastMessage stops repeats
    // while the mouse rests.
    if (gLastMessage == MSG_MOUSEMOVE && gFrameTime - sLastHoverTime > 100) {
        HandleMouseHover(MSG_MOUSEMOVE);
        gLastMessage = 0;
        sLastHoverTime = GetTickMs();
    }
    PumpNetworkMessages();
    if (gRepeatClick.exchange(0)) ScanButtons(SCAN_AUTO_REPEAT, gMouseX, gMouseY);

    if (!UpdateViewScroll()) {
        RefreshChatBox();
        DrawCursor();
        CopyDirtyRects(0);
        // A pass with nothing to do gives the processor back on the desktop; the headless
        // clock is virtual and needs no rest.
        if (!gotMessage && !IsHeadless()) SleepMs(1);
    } else {
        // Marking X alone is enough, since a view must match on both axes.
        if (gRedrawNeeded) gBufferViewX[0] = gBufferViewX[1] = -1;
        DrawScreen();
    }
    return true;
}

// The >= test relies on the order of the mode values: a mode added after MODE_AIR_MISSION_TARGET
// becomes scrollable too.
static bool IsMapScrollable() {
    if (gStrategicMapShown) return false;
    return (gGameMode == MODE_BATTLE_MAP && !(gDisplayFlags & 2)) || gGameMode == MODE_DEPLOY ||
           gGameMode == MODE_AFTER_BATTLE || gGameMode >= MODE_AIR_MISSION_TARGET ||
           (gGameMode == MODE_TEXT_ENTRY && gLastGameMode == MODE_BATTLE_MAP && gChatBoxOpen);
}

// Returns true when the pass needs a full draw. On a scrollable map that also happens while the
// two buffers record different views, or while the mouse rests on a screen edge, even if the view
// is already at its limit.
bool UpdateViewScroll() {
    if (!IsMapScrollable()) return gRedrawNeeded || gAnimating == 2;
    bool onEdge = gMouseX == 0 || gMouseX == 799 || gMouseY == 0 || gMouseY == 599;
    bool buffersAgree = gBufferViewX[0] == gBufferViewX[1] && gBufferViewY[0] == gBufferViewY[1];
    if (!gRedrawNeeded && gAnimating != 2 && !onEdge && buffersAgree) return false;
    // The step is cut at the border: from 5 with a step of 8 the view goes to 0, not -3.
    if (gMouseX == 0) gViewX = static_cast<int16_t>(std::max(0, gViewX - gScrollStep));
    if (gMouseX == 799) {
        int16_t most = MaxViewOrigin(gMapPixelWidth, gViewRight - gViewLeft + 1);
        // The sum is compared in 32 bits, so it cannot overflow int16_t before the limit is
        // applied.
        gViewX = static_cast<int16_t>(std::min<int32_t>(gViewX + gScrollStep, most));
    }
    if (gMouseY == 0) gViewY = static_cast<int16_t>(std::max(0, gViewY - gScrollStep));
    if (gMouseY == 599) {
        int16_t most = MaxViewOrigin(gMapPixelHeight, gViewBottom - gViewTop + 1);
        gViewY = static_cast<int16_t>(std::min<int32_t>(gViewY + gScrollStep, most));
    }
    return true;
}

// Without now, the flag waits for the next loop pass, where UpdateViewScroll returns true for it
// on any screen.
void RequestRedraw(bool now) {
    gRedrawNeeded = 1;
    gFrameDirty = 1;
    gDirtyOverflow = 1;
    if (now) DrawScreen();
}

void HandleMouseHover(uint32_t message) {
    // Saved before ScanButtons, which may change gActiveButton; -1 here means there is no earlier
    // hover to undo.
    int16_t remembered = gActiveButton;
    if (ScanButtons(message, gMouseX, gMouseY)) return;
    SetCursorShape(0);
    if (remembered == -1) return;
    HideTooltip();
    // The old button is kept aside so that it can be redrawn after the hover mark has been
    // removed.
    int16_t former = gLastHoverButton;
    SetLastHoverButton(-1);
    DrawButton(former);
    switch (gGameMode) {
        case MODE_BATTLE_MAP:
        case MODE_AIR_MISSION_TARGET:
            gHoverHexX = 1;
            ClearTopAndBottomBars();
            break;
        case MODE_PURCHASE:
        case MODE_UPGRADE:
        case MODE_EDITOR_PURCHASE:
        case MODE_INSPECT_UNIT:
        case MODE_FORCES:
            ClearBox(2);
            break;
        default:
            break;
    }
}

// The mode is read for each message, so a mode change redirects the very next one.
int32_t MainWndProc(const Msg& msg) {
    switch (gGameMode) {
        case MODE_WAIT: return WaitWndProc(msg);
        case MODE_TEXT_ENTRY: return TextEntryWndProc(msg);
        case MODE_MOVIE: return MovieWndProc(msg);
        default: return GameWndProc(msg);
    }
}

int32_t GameWndProc(const Msg& msg) {
    // Recorded before the switch, so a click that follows a move replaces it and drops the pending
    // hover.
    gLastMessage = msg.type;
    switch (msg.type) {
        case MSG_CLOSE:
            // Closing the window destroys it, and its destruction ends the game.
            DestroyMainWindow();
            break;
        case MSG_DESTROY:
            EndGame(__LINE__, "Drovak97");
            break;
        case MSG_KEYDOWN:
            if (msg.wParam == KEY_F11) CaptureScreen();
            break;
        case MSG_ACTIVATE:
            gAppActive = static_cast<uint8_t>(msg.wParam);
            break;
        case MSG_COMMAND:
            HandleMenuCommand(msg.wParam & 0xFFFF);
            break;
        case MSG_MOUSEMOVE:
            gMouseX = msg.x;
            gMouseY = msg.y;
            break;
        case MSG_LBUTTONDOWN:
        case MSG_LBUTTONUP:
            // The comparison gives 1 for a press and 0 for a release, so one branch serves both.
            gLeftButtonDown = msg.type == MSG_LBUTTONDOWN;
            ScanButtons(msg.type, gMouseX, gMouseY);
            break;
        case MSG_RBUTTONDOWN:
        case MSG_RBUTTONUP:
            gRightButtonDown = msg.type == MSG_RBUTTONDOWN;
            ScanButtons(msg.type, gMouseX, gMouseY);
            break;
        case MSG_PAINT:
            PresentFront();
            break;
        default:
            break;
    }
    return 0;
}

// EndProcess keeps the noreturn promise should EndGame come back.
void ExitError(const char* text) {
    DebugPrint("ExitError : %s\n", text ? text : "");
    EndGame(__LINE__, "Drovak97");
    EndProcess(1);
}
