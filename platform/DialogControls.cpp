// Reading and changing a running dialog's controls by their ids.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DialogInternal.h"

using namespace platform_internal;

namespace {

// List boxes and combo boxes share items, selection and scroll, so this one test admits both kinds
// to the item functions below.
bool IsList(const DialogControl& control) {
    return control.kind == ControlKind::ListBox || control.kind == ControlKind::ComboBox;
}

bool IsCheckable(const DialogControl& control) {
    return control.kind == ControlKind::CheckBox || control.kind == ControlKind::RadioButton;
}

// Copies at most limit bytes and stops early at a null byte, so a limit of 5 turns "Hello world"
// into "Hello". A null pointer gives an empty string.
std::string Bounded(const char* text, size_t limit) {
    if (!text) return {};
    return std::string(text, strnlen(text, limit));
}

// Gives null for a control of the wrong kind as well as for an id that isn't found, so a caller's
// single null check covers both.
DialogControl* ListControl(Dialog* dialog, int32_t id) {
    DialogControl* control = FindControl(dialog, id);
    return control && IsList(*control) ? control : nullptr;
}

const DialogControl* ListControl(const Dialog* dialog, int32_t id) {
    const DialogControl* control = FindControl(dialog, id);
    return control && IsList(*control) ? control : nullptr;
}

void MarkDirty(Dialog* dialog) {
    if (dialog) dialog->dirty = true;
}

}  // namespace

namespace platform_internal {

// Cuts the text to the edit's own limit, puts the caret behind the last byte and scrolls back to
// the start. Marking the dialog dirty is left to the caller.
void SetEditText(DialogControl& control, const char* text) {
    control.text = Bounded(text, size_t(control.limit));
    control.caret = int32_t(control.text.size());
    control.scroll = 0;
}

// The index must be a valid position in controls. Radio buttons with the same group number form
// one set, and checking one clears the others. No command is sent from here; ClickButton does that
// for the user's clicks.
void CheckRadio(Dialog& dialog, int32_t index) {
    DialogControl& chosen = dialog.controls[size_t(index)];
    for (DialogControl& other : dialog.controls) {
        if (other.kind == ControlKind::RadioButton && other.group == chosen.group) other.checked = false;
    }
    // Set after the loop, because the loop clears the chosen button as well.
    chosen.checked = true;
    dialog.dirty = true;
}

}  // namespace platform_internal

// Only records the result and clears running; the rest of the dialog is left alone, so input code
// that has just called the procedure can still test running afterwards.
void CloseDialog(Dialog* dialog, int32_t result) {
    if (!dialog) return;
    dialog->result = result;
    dialog->running = false;
}

bool SetControlText(Dialog* dialog, int32_t id, const char* text) {
    DialogControl* control = FindControl(dialog, id);
    if (!control) return false;
    // A list's text is its selected item, so it is changed through the item functions and
    // SelectControlItem instead.
    if (IsList(*control)) return false;
    if (control->kind == ControlKind::Edit) {
        SetEditText(*control, text);
    } else {
        control->text = Bounded(text, kMaxControlText);
    }
    MarkDirty(dialog);
    return true;
}

// An empty result can mean no such control, no selection or an empty text. GetControlTextLength
// tells the first case apart by returning -1.
std::string GetControlText(const Dialog* dialog, int32_t id) {
    const DialogControl* control = FindControl(dialog, id);
    if (!control) return {};
    if (IsList(*control)) {
        if (control->selection < 0) return {};
        return control->items[size_t(control->selection)];
    }
    return control->text;
}

int32_t GetControlTextLength(const Dialog* dialog, int32_t id) {
    if (!FindControl(dialog, id)) return -1;
    return int32_t(GetControlText(dialog, id).size());
}

bool SetControlNumber(Dialog* dialog, int32_t id, int32_t value) {
    // The longest value, -2147483648, takes 11 characters plus the closing null, so it fits in 16
    // bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return SetControlText(dialog, id, text);
}

// Accepts an optional sign followed by decimal digits only: "-42" gives -42, while "", "+", " 7"
// and "42px" fail. The output is written only on success.
bool GetControlNumber(const Dialog* dialog, int32_t id, int32_t* out) {
    if (!out || !FindControl(dialog, id)) return false;
    const std::string text = GetControlText(dialog, id);
    // At most 12 characters reach strtoll, too few to overflow a long long. A text such as
    // 999999999999 therefore parses and is then refused by the int32_t range test.
    if (text.empty() || text.size() > 12) return false;
    size_t digitsFrom = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (digitsFrom == text.size()) return false;
    for (size_t i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    *out = int32_t(value);
    return true;
}

bool SetEditLimit(Dialog* dialog, int32_t id, int32_t maxBytes) {
    DialogControl* control = FindControl(dialog, id);
    if (!control || control->kind != ControlKind::Edit || maxBytes < 1 || maxBytes > kMaxControlText) return false;
    control->limit = maxBytes;
    // Text and caret shrink with the limit: 10 bytes with the caret at 9 and a new limit of 4
    // leave 4 bytes and the caret at 4, the end of the text.
    if (int32_t(control->text.size()) > maxBytes) control->text.resize(size_t(maxBytes));
    control->caret = std::min(control->caret, int32_t(control->text.size()));
    MarkDirty(dialog);
    return true;
}

bool SetControlChecked(Dialog* dialog, int32_t id, bool checked) {
    DialogControl* control = FindControl(dialog, id);
    if (!control || !IsCheckable(*control)) return false;
    // Checking a radio button has to clear the rest of its group, while unchecking one touches no
    // other button and can leave the group without a choice.
    if (control->kind == ControlKind::RadioButton && checked) {
        CheckRadio(*dialog, int32_t(control - dialog->controls.data()));
    } else {
        control->checked = checked;
    }
    MarkDirty(dialog);
    return true;
}

bool IsControlChecked(const Dialog* dialog, int32_t id) {
    const DialogControl* control = FindControl(dialog, id);
    return control && IsCheckable(*control) && control->checked;
}

bool EnableControl(Dialog* dialog, int32_t id, bool enabled) {
    DialogControl* control = FindControl(dialog, id);
    if (!control) return false;
    // Changed before the focus moves, so that NextTabStop sees the control's new state.
    control->enabled = enabled;
    if (!enabled) {
        // An open list closes here without a notification, and a press in progress is forgotten
        // below, so the later release of the mouse button does nothing.
        control->dropped = false;
        const int32_t index = int32_t(control - dialog->controls.data());
        // The focus may not stay on a control that can no longer take it.
        if (dialog->focus == index) dialog->focus = NextTabStop(*dialog, index, false);
        if (dialog->pressed == index) dialog->pressed = -1;
    }
    MarkDirty(dialog);
    return true;
}

bool IsControlEnabled(const Dialog* dialog, int32_t id) {
    const DialogControl* control = FindControl(dialog, id);
    return control && control->enabled;
}

bool FocusControl(Dialog* dialog, int32_t id) {
    DialogControl* control = FindControl(dialog, id);
    if (!control || !CanTakeFocus(*control)) return false;
    dialog->focus = int32_t(control - dialog->controls.data());
    MarkDirty(dialog);
    return true;
}

// Returns the control's id, not its index, or -1 when focus points at no control.
int32_t FocusedControl(const Dialog* dialog) {
    if (!dialog || dialog->focus < 0 || size_t(dialog->focus) >= dialog->controls.size()) return -1;
    return dialog->controls[size_t(dialog->focus)].id;
}

bool ClearControlItems(Dialog* dialog, int32_t id) {
    DialogControl* control = ListControl(dialog, id);
    if (!control) return false;
    control->items.clear();
    control->selection = -1;
    control->scroll = 0;
    MarkDirty(dialog);
    return true;
}

int32_t AddControlItem(Dialog* dialog, int32_t id, const char* text) {
    // The count is also the index just past the last item, so inserting there appends.
    const int32_t count = ControlItemCount(dialog, id);
    return count < 0 ? -1 : InsertControlItem(dialog, id, count, text);
}

int32_t InsertControlItem(Dialog* dialog, int32_t id, int32_t index, const char* text) {
    DialogControl* control = ListControl(dialog, id);
    if (!control) return -1;
    const int32_t count = int32_t(control->items.size());
    if (count >= kMaxControlItems || index < 0 || index > count) return -1;
    control->items.insert(control->items.begin() + index, Bounded(text, kMaxControlText));
    // Keeps the same item selected: with B selected at 1 in A, B, C, an insert at 1 moves the
    // selection to 2 and an insert at 2 leaves it at 1. No selection, -1, is below any valid index
    // and stays.
    if (control->selection >= index) ++control->selection;
    MarkDirty(dialog);
    return index;
}

bool DeleteControlItem(Dialog* dialog, int32_t id, int32_t index) {
    DialogControl* control = ListControl(dialog, id);
    if (!control || index < 0 || index >= int32_t(control->items.size())) return false;
    control->items.erase(control->items.begin() + index);
    // Deleting the selected item leaves nothing selected. Deleting one above it moves the index
    // down with its item, so selection 3 becomes 2 when item 1 goes.
    if (control->selection == index) {
        control->selection = -1;
    } else if (control->selection > index) {
        --control->selection;
    }
    ScrollSelectionIntoView(*control);
    MarkDirty(dialog);
    return true;
}

int32_t ControlItemCount(const Dialog* dialog, int32_t id) {
    const DialogControl* control = ListControl(dialog, id);
    return control ? int32_t(control->items.size()) : -1;
}

bool SelectControlItem(Dialog* dialog, int32_t id, int32_t index) {
    DialogControl* control = ListControl(dialog, id);
    // An index of -1 is allowed and clears the selection. No NOTIFY_SELCHANGE is sent from here,
    // unlike a choice the user makes through SelectLine.
    if (!control || index < -1 || index >= int32_t(control->items.size())) return false;
    control->selection = index;
    ScrollSelectionIntoView(*control);
    MarkDirty(dialog);
    return true;
}

int32_t ControlSelection(const Dialog* dialog, int32_t id) {
    const DialogControl* control = ListControl(dialog, id);
    return control ? control->selection : -1;
}

std::string ControlItemText(const Dialog* dialog, int32_t id, int32_t index) {
    const DialogControl* control = ListControl(dialog, id);
    if (!control || index < 0 || index >= int32_t(control->items.size())) return {};
    return control->items[size_t(index)];
}
