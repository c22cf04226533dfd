// Short modal states over the current screen: the timed wait, the yes/no or OK requester, the
// message window, and the message pumps that long operations call to keep the window alive.
// Each modal function switches to its mode, runs its own message loop on the main thread until
// the state ends, switches back and returns the answer.
#pragma once

#include <cstdint>

#include "Platform.h"

// The window timer of the timed wait.
constexpr uint32_t kWaitTimerId = 1;
constexpr int kRequesterTextSize = 1024;
constexpr int kMessageTextSize = 1500;

struct MessageFrame {
    int32_t left, top, right, bottom;
};

extern uint8_t gWaitRunning;
extern uint8_t gWaitInterrupted;
extern uint8_t gModalRunning;
extern char gRequesterText[kRequesterTextSize];
extern uint8_t gRequesterYesNo;
extern uint8_t gRequesterResult;
extern char gMessageText[kMessageTextSize];
extern MessageFrame gMessageFrame;
// The mode beneath the screen a wait or text entry was started from: restored into
// gLastGameMode when the modal state ends.
extern uint32_t gSavedLastGameMode;

bool WaitMilliseconds(uint32_t ms, bool presentFirst);
bool WaitSeconds(uint32_t seconds, bool presentFirst);
// The procedure of MODE_WAIT.
int32_t WaitWndProc(const Msg& msg);

// 1 for Yes (or OK), 0 for No.
int32_t ShowRequester(const char* text, bool yesNo);
// MODE_REQUESTER's entry: the requester's buttons.
void EnterRequesterMode();
void DrawRequester();

void ShowMessageWindow(const char* text, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void CloseMessageWindow();
void ShowCenteredMessage(const char* text);
void DrawCenteredMessageBox(const char* text);
void PauseWithMessage(const char* text, uint32_t seconds, bool redrawAfter);
// MODE_MESSAGE_WINDOW's entry: a click anywhere closes the window.
void EnterMessageWindowMode();
void DrawMessageFrame();
void DrawMessageText();

// Both take and hand on every waiting message. false once the quit message came: it is posted
// again for the main loop, and the caller should stop what it is doing.
bool PumpMessages();
bool PumpMessagesNoDraw();
void ClearMouseButtons();

// A switch into a modal mode and back that keeps the mode beneath the screen (switching in makes
// gLastGameMode the screen, switching back would leave it the modal mode). Entering a mode that
// already runs switches nothing, and leaving after a callback switched elsewhere keeps that switch.
struct ModalSwitch {
    uint32_t mode = 0;
    uint32_t savedLastMode = 0;
    bool switched = false;
};
ModalSwitch EnterModalMode(uint32_t mode, bool drawNow);
void LeaveModalMode(const ModalSwitch& modal);

// One frame as the main loop draws it when no message waits: the cursor and the dirty
// rectangles, or the whole screen when a redraw is due or the map scrolls.
void DrawModalFrame();
// Takes one message and hands it on, translated (no accelerators); false when none waited.
// *quit is set when it was the quit message, which is then posted again.
bool TakeModalMessage(bool* quit);

// The campaign text screen's palette calls: the 16-bit display has no palette.
void NormalPalette();
void FadeToNormal();

// Back to the start state (tests).
void ResetGuiState();
