// Typed input in the game's own modal state, MODE_TEXT_ENTRY, drawn over the screen that asked
// for it; and the free-text dialog of the editors.
#pragma once

#include <cstdint>

#include "Platform.h"

constexpr int kTextEntrySize = 256;
constexpr int16_t kTextEntryMaxLength = kTextEntrySize - 1;

extern char gTextEntryBuffer[kTextEntrySize];
extern int16_t gTextEntryCaret;
extern int16_t gTextEntryLength;
extern uint8_t gTextEntryInsert;     // typing moves the text after the caret on (else overwrites)
extern uint8_t gTextEntryCancelled;  // Escape ended the entry
extern uint8_t gTextEntryByMouse;    // a mouse button ended it

using TextEntryCallback = void (*)(char* buffer);

// Edits up to maximum bytes (at most kTextEntryMaxLength) starting from initial, calling perFrame
// with the buffer after every message and every frame. Nothing happens without perFrame. The
// caller reads gTextEntryBuffer and the two flags.
void EnterText(int32_t maximum, bool nameOnly, const char* initial, TextEntryCallback perFrame);
// Edits value as a number of minimum to maximum, calling perKey after every message; the caret
// starts on the last digit unless caretAtEnd. Returns the number typed, kept in the range.
int32_t EnterNumberEx(int32_t value, int32_t minimum, int32_t maximum, TextEntryCallback perKey, bool caretAtEnd);
// Hands the click that ended an entry to the buttons, once. true when there was none to hand on.
bool ReplayDeferredClick();
// The procedure of MODE_TEXT_ENTRY.
int32_t TextEntryWndProc(const Msg& msg);

// The free-text dialog: the text entered with OK (the caller frees it with free()), or null after
// Cancel or an OK with nothing typed.
char* RunTextInputDialog();
// Its controls, for the editors that open it and for scripts that click in it.
constexpr int32_t kTextInputEdit = 1138;
constexpr int32_t kTextInputOk = 1139;
constexpr int32_t kTextInputCancel = 1136;
struct DialogTemplate;
const DialogTemplate& TextInputDialogTemplate();

// Back to the start state (tests).
void ResetTextEntryState();
