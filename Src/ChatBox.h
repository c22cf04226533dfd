// The chat box of the battle map in a network game: the history of lines (shared with the
// multiplayer setup screen), opening and closing the box, and typing and sending a line.
#pragma once

#include <cstdint>

constexpr int kChatLineCount = 25;   // lines kept; the oldest drops out
constexpr int kChatTextSize = 100;   // text bytes of a line, the terminating zero included
constexpr int kChatBoxRows = 11;     // rows the box shows from gChatOffset
constexpr uint8_t kChatNoSender = 255;

struct ChatLine {
    char text[kChatTextSize];
    uint8_t slot;  // the sender's player slot; kChatNoSender when it was none of 0-3
};

extern ChatLine gChatLines[kChatLineCount];
extern int16_t gChatIx;      // lines stored, 0-25
extern int16_t gChatOffset;  // first line shown
extern uint8_t gChatBoxOpen;
extern uint8_t gChatNewLine;  // a line came in while the box was closed: the chat button blinks
extern uint8_t gChatReopen;   // a turn change closed the box: it reopens on the next main screen

// Appends a line (cut to 99 characters). show: redraw the box when it is open.
void AddChatLine(const char* text, int32_t slot, bool show);
// Opens or closes the box; opening starts the typing at once.
void ToggleChatBox();
// Types and sends lines until Escape or a click elsewhere ends the typing.
void RunChatEntry();
// The text entry's per-frame callback: the typed line with its caret in the entry line.
void DrawChatEntryLine(char* text);
void SetChatButtonsActive(bool open);
void SetChatLinesVisible(bool open);

// The chat surface: cleared at start-up, drawn from the history, and laid over the map.
void InitChatSurface();
void DrawChatLines();
void BlitChatBox();
// Lays the box over the back buffer when it is open and the battle map is on screen.
void RefreshChatBox();

// Back to the start state (tests).
void ResetChatBoxState();
