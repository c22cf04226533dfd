// Typed input in the game's own modal state, MODE_TEXT_ENTRY, drawn over the screen that asked
// for it; and the free-text dialog of the editors.
#include "TextEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Cursor.h"
#include "Debug.h"
#include "Dialog.h"
#include "Drovak97.h"
#include "Gui.h"
#include "Hotspot.h"
#include "Pending.h"

// Runs a modal line editor for text or numbers over one shared buffer. EnterText and EnterNumberEx
// fill the buffer and set the rules, then switch the game mode and loop; TextEntryWndProc edits
// the buffer and clears sRunning when a key or mouse button ends the entry. The result flags stay
// readable until the next entry starts, and a click that ended the entry waits for
// ReplayDeferredClick. This state is file-wide, so entries cannot be nested. A separate dialog
// returns free text as an allocated string.
char gTextEntryBuffer[kTextEntrySize];
// Index of the next character to write, from 0 to gTextEntryLength; at the length it stands past
// the last character.
int16_t gTextEntryCaret = 0;
int16_t gTextEntryLength = 0;
// Toggled by the Insert key and kept from one entry to the next; number entry ignores it and types
// over.
uint8_t gTextEntryInsert = 1;
uint8_t gTextEntryCancelled = 0;
uint8_t gTextEntryByMouse = 0;

// Limits text entries only; digits are checked against kTextEntryMaxLength instead.
static int16_t sMaximumLength = 0;
static uint8_t sNameOnly = 0;
static uint8_t sNumeric = 0;
static int32_t sMinimum = 0;
static int32_t sMaximum = 0;
static uint8_t sRunning = 0;

// The button release that ended an entry, held until the caller replays it or another entry
// starts.
struct DeferredClick {
    uint32_t message = 0;  // 0: none
    int16_t x = 0, y = 0;
};
static DeferredClick sDeferredClick;

void ResetTextEntryState() {
    std::memset(gTextEntryBuffer, 0, sizeof gTextEntryBuffer);
    gTextEntryCaret = gTextEntryLength = 0;
    gTextEntryInsert = 1;
    gTextEntryCancelled = gTextEntryByMouse = 0;
    sMaximumLength = 0;
    sNameOnly = sNumeric = sRunning = 0;
    sMinimum = sMaximum = 0;
    sDeferredClick = DeferredClick{};
}

// ---------------------------------------------------------------------------------------------
// The buffer

static void SetBuffer(const char* text) {
    // The buffer is wiped before the copy, so text must not point into gTextEntryBuffer. Null
    // gives an empty buffer, and longer text is cut to fit.
    std::memset(gTextEntryBuffer, 0, sizeof gTextEntryBuffer);
    if (text) std::snprintf(gTextEntryBuffer, sizeof gTextEntryBuffer, "%s", text);
    gTextEntryLength = static_cast<int16_t>(std::strlen(gTextEntryBuffer));
    gTextEntryCaret = gTextEntryLength;
}

// The buffer's number: an optional minus and the digits, read wide enough that no typed number
// can overflow before it is kept in range.
static int64_t BufferValue() {
    const char* p = gTextEntryBuffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t value = 0;
    // Capping at 2^40 on each digit keeps the next multiplication by ten well inside 64 bits, yet
    // still above any int32_t maximum.
    for (; *p >= '0' && *p <= '9'; ++p) value = std::min<int64_t>(value * 10 + (*p - '0'), INT64_C(1) << 40);
    return negative ? -value : value;
}

// Only the maximum is enforced while typing, because a number below the minimum may be just half
// typed; EnterNumberEx applies the minimum at the end.
static void KeepNumberInRange() {
    if (!sNumeric || BufferValue() <= sMaximum) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", sMaximum);
    SetBuffer(text);
}

// Needs 0 <= at < gTextEntryLength. The count moves the tail together with its terminator;
// adjusting the caret is left to the caller.
static void RemoveAt(int16_t at) {
    std::memmove(gTextEntryBuffer + at, gTextEntryBuffer + at + 1, size_t(gTextEntryLength - at));
    --gTextEntryLength;
    gTextEntryBuffer[gTextEntryLength] = '\0';
}

// Writes c at the caret: over the character there, or (inserting) moving the rest on. Length
// and text always agree.
static void WriteAtCaret(char c, bool insert, int16_t limit) {
    if (insert) {
        if (gTextEntryLength >= limit) return;
        // The terminator is not moved along: the shifted tail or the new character lands on it, so
        // it is written again below at the new length.
        std::memmove(gTextEntryBuffer + gTextEntryCaret + 1, gTextEntryBuffer + gTextEntryCaret,
                     size_t(gTextEntryLength - gTextEntryCaret));
        ++gTextEntryLength;
    } else {
        if (gTextEntryCaret >= limit) return;
        // Typing over lengthens the text only when the caret stands past the last character.
        if (gTextEntryCaret >= gTextEntryLength) gTextEntryLength = static_cast<int16_t>(gTextEntryCaret + 1);
    }
    gTextEntryBuffer[gTextEntryCaret++] = c;
    gTextEntryBuffer[gTextEntryLength] = '\0';
}

// ---------------------------------------------------------------------------------------------
// What may be typed: the Windows-1252 letters, digits, punctuation and the space.

static bool IsLetter1252(uint8_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // 0xD7 and 0xF7 are the multiplication and division signs. IsPunctuation1252 stops at 0xBF, so
    // neither can be typed.
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    switch (c) {
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            return false;
    }
}

static bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

static bool IsPunctuation1252(uint8_t c) {
    if (c > 0x20 && c < 0x7F) return !IsLetter1252(c) && !IsDigit(c);
    // The unassigned codes and the soft hyphen are not typed.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0xAD) return false;
    return (c >= 0x80 && c <= 0xBF) && !IsLetter1252(c) && c != 0xA0;
}

// Control codes such as backspace or return match none of these classes, so they cannot enter the
// buffer as characters. A name also refuses a space while the caret is at the start.
static bool AcceptsChar(uint8_t c) {
    if (sNameOnly) return IsLetter1252(c) || IsDigit(c) || c == '_' || (c == ' ' && gTextEntryCaret > 0);
    return IsLetter1252(c) || IsDigit(c) || IsPunctuation1252(c) || c == ' ';
}

// ---------------------------------------------------------------------------------------------
// The window procedure

static void TextEntryKey(uint32_t key) {
    switch (key) {
        case KEY_BACKSPACE:
            if (gTextEntryLength == 0) return;
            RemoveAt(gTextEntryCaret >= gTextEntryLength ? static_cast<int16_t>(gTextEntryLength - 1)
                                                         : gTextEntryCaret);
            gTextEntryCaret = static_cast<int16_t>(std::max(0, gTextEntryCaret - 1));
            KeepNumberInRange();
            return;
        case KEY_DELETE:
            if (gTextEntryCaret >= gTextEntryLength - 1) return;
            RemoveAt(gTextEntryCaret);
            KeepNumberInRange();
            return;
        case KEY_HOME:
            gTextEntryCaret = 0;
            return;
        case KEY_END:
            gTextEntryCaret = static_cast<int16_t>(std::max(0, gTextEntryLength - 1));
            return;
        case KEY_INSERT:
            gTextEntryInsert = !gTextEntryInsert;
            return;
        case KEY_RETURN:
        case KEY_KP_ENTER:
            sRunning = 0;
            return;
        case KEY_ESCAPE:
            // The edited text stays in the buffer, so a caller must read this flag to tell Escape
            // from Return.
            gTextEntryCancelled = 1;
            sRunning = 0;
            return;
        default:
            return;
    }
}

static void TextEntryChar(uint8_t c) {
    if (sNumeric) {
        // Numbers are typed over: the caret starts on the last digit of the number shown.
        if (!IsDigit(c)) return;
        WriteAtCaret(char(c), false, kTextEntryMaxLength);
        KeepNumberInRange();
        return;
    }
    if (AcceptsChar(c)) WriteAtCaret(char(c), gTextEntryInsert, sMaximumLength);
}

int32_t TextEntryWndProc(const Msg& msg) {
    switch (msg.type) {
        case MSG_KEYDOWN:
            TextEntryKey(msg.wParam);
            break;
        case MSG_CHAR:
            TextEntryChar(static_cast<uint8_t>(msg.wParam));
            break;
        case MSG_MOUSEMOVE:
            gMouseX = msg.x;
            gMouseY = msg.y;
            break;
        case MSG_LBUTTONUP:
        case MSG_RBUTTONUP:
            gTextEntryByMouse = 1;
            sRunning = 0;
            // The position is the one stored by the last mouse move, not the one in this message.
            sDeferredClick = DeferredClick{msg.type, gMouseX, gMouseY};
            break;
        case MSG_DESTROY:
            PostQuitMsg(0);
            break;
        case MSG_CLOSE:
        case MSG_PAINT:
            return GameWndProc(msg);
        default:
            break;
    }
    return 0;
}

// Meant to be called after the entry has returned. With no click waiting it returns true,
// otherwise the result of ScanButtons.
bool ReplayDeferredClick() {
    if (!sDeferredClick.message) return true;
    const DeferredClick click = sDeferredClick;
    // Cleared before the scan, so that a click recorded while ScanButtons runs is not wiped.
    sDeferredClick = DeferredClick{};
    return ScanButtons(click.message, click.x, click.y);
}

// ---------------------------------------------------------------------------------------------
// The entries

static void RunEntryLoop(TextEntryCallback callback, bool everyFrame) {
    // Waiting messages are drained before the next frame is drawn. A change of game mode also ends
    // the loop.
    while (sRunning && gGameMode == MODE_TEXT_ENTRY) {
        bool quit = false;
        if (TakeModalMessage(&quit)) {
            if (quit) break;
            if (callback) callback(gTextEntryBuffer);
            continue;
        }
        if (everyFrame) {
            // Needs no null check: only EnterText sets everyFrame, and it returns early without a
            // callback.
            callback(gTextEntryBuffer);
            PumpNetworkMessages();
        }
        DrawModalFrame();
    }
    sRunning = 0;
}

// The caller must pass the returned switch to LeaveModalMode once its loop has ended.
static ModalSwitch StartEntry() {
    gTextEntryCancelled = 0;
    gTextEntryByMouse = 0;
    // A click left over from an entry whose caller did not hand it on must not fire later.
    sDeferredClick = DeferredClick{};
    const ModalSwitch modal = EnterModalMode(MODE_TEXT_ENTRY, false);
    sRunning = 1;
    return modal;
}

void EnterText(int32_t maximum, bool nameOnly, const char* initial, TextEntryCallback perFrame) {
    if (!perFrame) return;
    SetBuffer(initial);
    sMaximumLength = static_cast<int16_t>(std::clamp<int32_t>(maximum, 0, kTextEntryMaxLength));
    sNameOnly = nameOnly;
    sNumeric = 0;
    const ModalSwitch modal = StartEntry();
    RunEntryLoop(perFrame, true);
    LeaveModalMode(modal);
}

// With value 25, range 10 to 50 and caretAtEnd false, the caret starts on the 5. Typing 7 gives
// 27, then 3 gives 273, which is cut to 50; Backspace leaves 5, and Return then yields 10.
int32_t EnterNumberEx(int32_t value, int32_t minimum, int32_t maximum, TextEntryCallback perKey, bool caretAtEnd) {
    // std::clamp below needs its bounds in order, so a maximum under the minimum is raised to it.
    maximum = std::max(maximum, minimum);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetBuffer(text);
    if (!caretAtEnd) gTextEntryCaret = static_cast<int16_t>(std::max(0, gTextEntryLength - 1));
    sMinimum = minimum;
    sMaximum = maximum;
    sNameOnly = 0;
    sNumeric = 1;
    const ModalSwitch modal = StartEntry();
    RunEntryLoop(perKey, false);
    sNumeric = 0;
    // After Escape this is still the number left in the buffer, so callers must check
    // gTextEntryCancelled before using it.
    const int32_t result = static_cast<int32_t>(std::clamp<int64_t>(BufferValue(), sMinimum, sMaximum));
    LeaveModalMode(modal);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The free-text dialog

static const ControlTemplate kTextInputControls[] = {
    {ControlKind::Edit, kTextInputEdit, 20, 5, 355, 65, nullptr, CTRL_MULTILINE},
    {ControlKind::PushButton, kTextInputOk, 325, 80, 50, 14, "OK", CTRL_DEFAULT},
    {ControlKind::PushButton, kTextInputCancel, 270, 80, 50, 14, "Cancel", 0},
};
// The final 3 is the number of rows in kTextInputControls and must change with them.
static const DialogTemplate kTextInputDialog{nullptr, 387, 97, kTextInputControls, 3};

static char* sTextInputResult = nullptr;

const DialogTemplate& TextInputDialogTemplate() {
    return kTextInputDialog;
}

// Empty text or a failed allocation leaves sTextInputResult null, which the caller cannot tell
// from Cancel.
static void KeepEnteredText(const Dialog* dialog) {
    const std::string text = GetControlText(dialog, kTextInputEdit);
    if (text.empty()) return;
    // The extra byte is not touched by the memcpy; its zero from the allocation ends the string.
    char* copy = static_cast<char*>(CheckedCalloc(text.size() + 1, 1, __LINE__, "TextEntry"));
    if (!copy) {
        DebugPrint("could not allocate memory for string \n");
        return;
    }
    std::memcpy(copy, text.data(), text.size());
    sTextInputResult = copy;
}

static bool TextInputProc(Dialog* dialog, const DialogEvent& event, void*) {
    if (event.kind == DialogEventKind::Init) {
        gSavedLastGameMode = gLastGameMode;
        return true;
    }
    if (event.notify != NOTIFY_CLICKED) return false;
    if (event.id == kTextInputOk) {
        KeepEnteredText(dialog);
        CloseDialog(dialog, kTextInputOk);
        return true;
    }
    if (event.id == kTextInputCancel || event.id == kDialogCancel) {
        CloseDialog(dialog, kTextInputCancel);
        return true;
    }
    return false;
}

// Returns the entered text, which the caller owns, or null if there is none. The system cursor is
// hidden again only if it was hidden before.
char* RunTextInputDialog() {
    // A text an earlier run returned belongs to its caller now.
    sTextInputResult = nullptr;
    const bool cursorWasHidden = ShowSystemCursor();
    RunModalDialog(kTextInputDialog, TextInputProc, nullptr);
    if (cursorWasHidden) HideSystemCursor();
    return sTextInputResult;
}
