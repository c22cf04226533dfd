// Modal dialogs drawn over the game with our own surfaces and font: a template of controls laid
// out in dialog units, a procedure that hears of the dialog's start and of what the user does to
// its controls, and accessors that read and change the controls by their ids.
//
// While a dialog runs it owns the screen: it draws into the back buffer over the picture that
// was showing, presents it, and on its end puts both flip buffers back as they were, so the game
// finds its screen untouched. Input comes through PollMsg like any window's (the headless
// script's clicks, keys and text reach it the same way); window timers and activation still go
// to the game's window procedure.
#pragma once

#include <cstdint>
#include <string>

#include "Surface.h"

enum class ControlKind : uint8_t {
    Static,       // a text
    Edit,         // a text the user types
    PushButton,   // sends a click
    CheckBox,     // flips on a click
    RadioButton,  // one of a group: the radio buttons inside the same group box, or the dialog's
    GroupBox,     // a captioned frame; groups the radio buttons inside it
    ListBox,      // a list of lines, one of them selected
    ComboBox,     // a drop-down list: the selected line in a box, the list opened below it
};

enum ControlStyle : uint32_t {
    CTRL_DEFAULT = 0x01,    // push button: Enter presses it when no other push button has the focus
    CTRL_MULTILINE = 0x02,  // edit: the text wraps over the control's height
    CTRL_DISABLED = 0x04,   // starts disabled
    CTRL_CENTER = 0x08,     // static: each line centred
    CTRL_READONLY = 0x10,   // edit: shown and selectable, not typed into
    CTRL_NUMBER = 0x20,     // edit: digits only
};

// One control. x, y, width and height are dialog units (a quarter of the font's mean character
// width across, an eighth of its line height down). A combo box's height is that of its open
// list, box included, as dialog templates give it.
struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int32_t id = -1;
    int16_t x = 0, y = 0, width = 0, height = 0;
    const char* text = nullptr;
    uint32_t style = 0;
};

struct DialogTemplate {
    const char* title = nullptr;  // null or empty: no title bar
    int16_t width = 0;            // the inside of the dialog, in dialog units
    int16_t height = 0;
    const ControlTemplate* controls = nullptr;
    int32_t controlCount = 0;
};

// Ids that the keyboard and the window send when no control of the dialog stands for them:
// Enter without a default push button sends kDialogOk, Escape sends kDialogCancel. A procedure
// that does not handle them (returns false) has the dialog closed with that id as its result.
constexpr int32_t kDialogOk = 1;
constexpr int32_t kDialogCancel = 2;

constexpr int32_t kMaxDialogControls = 256;
constexpr int32_t kMaxControlText = 4096;    // bytes of a control's text, the terminator not counted
constexpr int32_t kMaxControlItems = 10000;  // lines of a list or combo box

enum class DialogEventKind : uint8_t {
    Init,     // once, before the dialog is first shown; controls may be filled now
    Command,  // something happened to control id (notify says what)
};

enum DialogNotify : uint32_t {
    NOTIFY_CLICKED = 0,    // a button was pressed (push, check box, radio button), or kDialogOk/kDialogCancel
    NOTIFY_SELCHANGE = 1,  // a list or combo box has another line selected
    NOTIFY_DBLCLK = 2,     // a second click on the same list line within 500 ms
    NOTIFY_CHANGE = 3,     // an edit's text changed by typing
};

struct DialogEvent {
    DialogEventKind kind = DialogEventKind::Init;
    int32_t id = 0;
    uint32_t notify = NOTIFY_CLICKED;
};

struct Dialog;

// Returns true when it handled the event.
using DialogProc = bool (*)(Dialog* dialog, const DialogEvent& event, void* context);

// Runs the dialog until the procedure closes it (or the window closes: then with kDialogCancel).
// Returns the result given to CloseDialog; -1 for a template that cannot be laid out (no size,
// a control that starts outside the dialog or has a negative size, more than kMaxDialogControls
// controls), with nothing shown.
int32_t RunModalDialog(const DialogTemplate& dialogTemplate, DialogProc proc, void* context);
// Ends the dialog once the event being handled returns.
void CloseDialog(Dialog* dialog, int32_t result);

// Where control id will lie on the screen (pixels, right and bottom exclusive) when the template
// runs; for a combo box its closed box. false for an unknown id or a bad template.
bool GetControlScreenRect(const DialogTemplate& dialogTemplate, int32_t id, Rect& out);

// The accessors below answer false, -1 or an empty text for a null dialog, an unknown id, or a
// control of a kind that has no such thing, and then change nothing. When several controls
// share an id (statics often do) the first one is meant.

// The caption of a button, static or group box, or an edit's text, cut to the edit's limit (an
// edit's caret goes to the end). A list or combo box answers its selected line.
bool SetControlText(Dialog* dialog, int32_t id, const char* text);
std::string GetControlText(const Dialog* dialog, int32_t id);
int32_t GetControlTextLength(const Dialog* dialog, int32_t id);
// The text as a decimal number: false when it is not one (optional sign, digits, nothing else)
// or does not fit 32 bits.
bool SetControlNumber(Dialog* dialog, int32_t id, int32_t value);
bool GetControlNumber(const Dialog* dialog, int32_t id, int32_t* out);
// The most bytes an edit takes (1 to kMaxControlText; a longer text is cut).
bool SetEditLimit(Dialog* dialog, int32_t id, int32_t maxBytes);

// Check boxes and radio buttons. Checking a radio button unchecks the others of its group.
bool SetControlChecked(Dialog* dialog, int32_t id, bool checked);
bool IsControlChecked(const Dialog* dialog, int32_t id);

bool EnableControl(Dialog* dialog, int32_t id, bool enabled);
bool IsControlEnabled(const Dialog* dialog, int32_t id);
// Gives the keyboard focus to an enabled control that can take it.
bool FocusControl(Dialog* dialog, int32_t id);
// The id of the control with the focus, -1 none.
int32_t FocusedControl(const Dialog* dialog);

// List and combo boxes. A new box has no lines and no selection.
bool ClearControlItems(Dialog* dialog, int32_t id);
// Adds a line at the end (a longer text is cut to kMaxControlText); its index, or -1 when the box
// is full or not a list.
int32_t AddControlItem(Dialog* dialog, int32_t id, const char* text);
// Inserts before index (the count: at the end); the selection moves with its line.
int32_t InsertControlItem(Dialog* dialog, int32_t id, int32_t index, const char* text);
// Deletes a line; a deleted selected line leaves nothing selected.
bool DeleteControlItem(Dialog* dialog, int32_t id, int32_t index);
int32_t ControlItemCount(const Dialog* dialog, int32_t id);
// Selects a line (scrolled into view) or, with -1, none. No notification is sent.
bool SelectControlItem(Dialog* dialog, int32_t id, int32_t index);
int32_t ControlSelection(const Dialog* dialog, int32_t id);
std::string ControlItemText(const Dialog* dialog, int32_t id, int32_t index);
