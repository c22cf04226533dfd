// What the mouse and the keyboard do to a running dialog: focus and Tab, Enter and Escape,
// buttons pressed and released, typing into edits, lines chosen in lists and combo boxes.
#include <algorithm>
#include <cctype>

#include "DialogInternal.h"

namespace platform_internal {
namespace {

constexpr uint32_t kModifiers = KEYMOD_SHIFT | KEYMOD_CTRL | KEYMOD_ALT;
// Relies on the function key codes being consecutive.
constexpr uint32_t kKeyF4 = KEY_F1 + 3;

// Null when focus is -1 or out of range. The pointer leads into the controls vector and is good
// only while that vector isn't resized.
DialogControl* Focused(Dialog& dialog) {
    if (dialog.focus < 0 || size_t(dialog.focus) >= dialog.controls.size()) return nullptr;
    return &dialog.controls[size_t(dialog.focus)];
}

int32_t DroppedCombo(const Dialog& dialog) {
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i].dropped) return int32_t(i);
    }
    return -1;
}

// A command; Enter's and Escape's own ids close the dialog when the procedure leaves them be.
void SendCommand(Dialog& dialog, int32_t id, uint32_t notify) {
    const bool handled = NotifyDialog(dialog, DialogEventKind::Command, id, notify);
    // The procedure may have closed the dialog itself with another result; the test of running
    // keeps that result from being overwritten by the id.
    if (!handled && dialog.running && (id == kDialogOk || id == kDialogCancel)) CloseDialog(&dialog, id);
}

// Shared by the mouse, Space, Enter and the radio arrows. The checked state changes before the
// command goes out, so the procedure already reads the new one.
void ClickButton(Dialog& dialog, int32_t index) {
    DialogControl& control = dialog.controls[size_t(index)];
    if (!control.enabled) return;
    if (control.kind == ControlKind::CheckBox) control.checked = !control.checked;
    if (control.kind == ControlKind::RadioButton) CheckRadio(dialog, index);
    dialog.dirty = true;
    SendCommand(dialog, control.id, NOTIFY_CLICKED);
}

void SelectLine(Dialog& dialog, int32_t index, int32_t line, bool notify) {
    DialogControl& control = dialog.controls[size_t(index)];
    const int32_t count = int32_t(control.items.size());
    if (count == 0) return;
    line = std::clamp(line, 0, count - 1);
    dialog.dirty = true;
    if (line == control.selection) return;
    control.selection = line;
    ScrollSelectionIntoView(control);
    if (notify) NotifyDialog(dialog, DialogEventKind::Command, control.id, NOTIFY_SELCHANGE);
}

// Ends an open list. Without accept, the selection goes back to what it was on opening and nothing
// is sent. Otherwise one NOTIFY_SELCHANGE covers the whole visit: opened at 2 and closed at 4
// sends one, while going to 4 and back to 2 sends none.
void CloseDrop(Dialog& dialog, int32_t index, bool accept) {
    DialogControl& control = dialog.controls[size_t(index)];
    control.dropped = false;
    dialog.dirty = true;
    if (!accept) {
        control.selection = control.selectionAtDrop;
        return;
    }
    if (control.selection != control.selectionAtDrop)
        NotifyDialog(dialog, DialogEventKind::Command, control.id, NOTIFY_SELCHANGE);
}

void OpenDrop(Dialog& dialog, int32_t index) {
    DialogControl& control = dialog.controls[size_t(index)];
    control.dropped = true;
    // Remembered so that CloseDrop can restore it or tell whether anything changed.
    control.selectionAtDrop = control.selection;
    ScrollSelectionIntoView(control);
    dialog.dirty = true;
}

// The new line for a navigation key in a list of count lines showing rows of them; -2 when the
// key does not move the selection.
int32_t NavigatedLine(uint32_t key, int32_t selection, int32_t count, int32_t rows) {
    switch (key) {
        case KEY_UP:
            // With no selection, plain subtraction would turn -1 into -2, the value for no move,
            // so Up goes to the first line instead.
            return selection < 0 ? 0 : selection - 1;
        case KEY_DOWN:
            return selection + 1;
        case KEY_HOME:
            return 0;
        case KEY_END:
            return count - 1;
        case KEY_PAGEUP:
            return selection - rows;
        case KEY_PAGEDOWN:
            return selection < 0 ? rows - 1 : selection + rows;
        default:
            return -2;
    }
}

// The next line after the selection that starts with the typed character.
int32_t LineStartingWith(const DialogControl& control, uint8_t c) {
    const int32_t count = int32_t(control.items.size());
    for (int32_t step = 1; step <= count; ++step) {
        const int32_t line = (std::max(control.selection, -1) + step + count) % count;
        const std::string& item = control.items[size_t(line)];
        // Compares the first byte without regard to case, and skips empty items, which have none.
        if (!item.empty() && std::tolower(uint8_t(item[0])) == std::tolower(c)) return line;
    }
    return -1;
}

// Moves to the nearest enabled button of the same group, wrapping at the ends of the control list:
// one step back from index 0 of 5 controls gives 4. Focus and check move together, and the click
// sends a command. A button alone in its group stays as it is.
void StepRadio(Dialog& dialog, int32_t index, bool backwards) {
    const int32_t count = int32_t(dialog.controls.size());
    const int32_t group = dialog.controls[size_t(index)].group;
    for (int32_t step = 1; step < count; ++step) {
        const int32_t at = backwards ? (index - step + count) % count : (index + step) % count;
        const DialogControl& other = dialog.controls[size_t(at)];
        if (other.kind != ControlKind::RadioButton || other.group != group || !other.enabled) continue;
        dialog.focus = at;
        ClickButton(dialog, at);
        return;
    }
}

// A focused push button takes Enter ahead of the default one. Failing that, the first enabled
// default button is clicked, and with none the dialog gets kDialogOk as if such a button existed.
void PressEnter(Dialog& dialog) {
    DialogControl* focused = Focused(dialog);
    if (focused && focused->kind == ControlKind::PushButton) {
        ClickButton(dialog, dialog.focus);
        return;
    }
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const DialogControl& control = dialog.controls[i];
        if (control.kind == ControlKind::PushButton && (control.style & CTRL_DEFAULT) && control.enabled) {
            ClickButton(dialog, int32_t(i));
            return;
        }
    }
    SendCommand(dialog, kDialogOk, NOTIFY_CLICKED);
}

// An open list takes the keyboard for itself, which is why Escape closes only the list and not the
// dialog.
void KeyInDroppedList(Dialog& dialog, int32_t index, uint32_t key, uint32_t mods) {
    DialogControl& control = dialog.controls[size_t(index)];
    switch (key) {
        case KEY_RETURN:
        case KEY_KP_ENTER:
        case kKeyF4:
            CloseDrop(dialog, index, true);
            return;
        case KEY_ESCAPE:
            CloseDrop(dialog, index, false);
            return;
        case KEY_TAB:
            // The choice is accepted before the focus moves on, so the procedure hears of it while
            // the combo box still has the focus.
            CloseDrop(dialog, index, true);
            dialog.focus = NextTabStop(dialog, index, mods & KEYMOD_SHIFT);
            return;
        default:
            break;
    }
    // Has to come before the navigation below, where Up would move the selection instead of
    // closing the list.
    if ((mods & KEYMOD_ALT) && key == KEY_UP) {
        CloseDrop(dialog, index, true);
        return;
    }
    const int32_t line = NavigatedLine(key, control.selection, int32_t(control.items.size()), VisibleRows(control));
    // No command for single steps here; CloseDrop reports the outcome once.
    if (line != -2) SelectLine(dialog, index, line, false);
}

void KeyInFocused(Dialog& dialog, uint32_t key, uint32_t mods) {
    DialogControl* control = Focused(dialog);
    if (!control || !control->enabled) return;
    // Copied before anything is sent, since the procedure may move the focus.
    const int32_t index = dialog.focus;
    switch (control->kind) {
        case ControlKind::Edit: {
            const bool changed = EditKey(*control, dialog.font, key);
            // Runs even when the text didn't change, because the arrow keys can carry the caret
            // out of view.
            ScrollEditToCaret(*control, dialog.font);
            dialog.dirty = true;
            if (changed) NotifyDialog(dialog, DialogEventKind::Command, control->id, NOTIFY_CHANGE);
            return;
        }
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
            if (key == KEY_SPACE) ClickButton(dialog, index);
            return;
        case ControlKind::RadioButton:
            if (key == KEY_SPACE) ClickButton(dialog, index);
            if (key == KEY_UP || key == KEY_LEFT) StepRadio(dialog, index, true);
            if (key == KEY_DOWN || key == KEY_RIGHT) StepRadio(dialog, index, false);
            return;
        case ControlKind::ComboBox:
            if (key == kKeyF4 || ((mods & KEYMOD_ALT) && key == KEY_DOWN)) {
                OpenDrop(dialog, index);
                return;
            }
            // Other keys work on a closed combo box as in a list box, and each change is reported
            // at once because no CloseDrop follows.
            [[fallthrough]];
        case ControlKind::ListBox: {
            const int32_t line =
                NavigatedLine(key, control->selection, int32_t(control->items.size()), VisibleRows(*control));
            if (line != -2) SelectLine(dialog, index, line, true);
            return;
        }
        default:
            return;
    }
}

void HandleKey(Dialog& dialog, const Msg& msg) {
    const uint32_t key = msg.wParam;
    const uint32_t mods = msg.lParam & kModifiers;
    // Asked first, so that Tab, Enter and Escape reach the open list before their meaning for the
    // dialog.
    if (const int32_t dropped = DroppedCombo(dialog); dropped >= 0) {
        KeyInDroppedList(dialog, dropped, key, mods);
        return;
    }
    switch (key) {
        case KEY_TAB:
            dialog.focus = NextTabStop(dialog, dialog.focus, mods & KEYMOD_SHIFT);
            dialog.dirty = true;
            return;
        case KEY_RETURN:
        // Caught before the focused control sees it, so Enter in a multi-line edit also goes to
        // the default button.
        case KEY_KP_ENTER:
            PressEnter(dialog);
            return;
        case KEY_ESCAPE:
            SendCommand(dialog, kDialogCancel, NOTIFY_CLICKED);
            return;
        default:
            KeyInFocused(dialog, key, mods);
            return;
    }
}

// Typed characters go into an edit or jump to a matching line in a list. With a list open they are
// ignored.
void HandleChar(Dialog& dialog, uint8_t c) {
    DialogControl* control = Focused(dialog);
    if (!control || !control->enabled || DroppedCombo(dialog) >= 0) return;
    if (control->kind == ControlKind::Edit) {
        if (!EditTypeChar(*control, c)) return;
        ScrollEditToCaret(*control, dialog.font);
        dialog.dirty = true;
        NotifyDialog(dialog, DialogEventKind::Command, control->id, NOTIFY_CHANGE);
        return;
    }
    if (control->kind == ControlKind::ListBox || control->kind == ControlKind::ComboBox) {
        const int32_t line = LineStartingWith(*control, c);
        if (line >= 0) SelectLine(dialog, dialog.focus, line, true);
    }
}

// A click on a list's scroll bar: a line at a time on its arrows, a page beside its thumb.
void ClickScrollBar(DialogControl& control, int32_t y) {
    const Rect bar = ScrollBarRect(control);
    const Rect thumb = ScrollThumbRect(control);
    const int32_t rows = VisibleRows(control);
    if (y < bar.top + kScrollBarWidth) {
        --control.scroll;
    } else if (y >= bar.bottom - kScrollBarWidth) {
        ++control.scroll;
    } else if (y < thumb.top) {
        control.scroll -= rows;
    } else if (y >= thumb.bottom) {
        control.scroll += rows;
    }
    // The last allowed position shows a full final page: 20 items with 6 rows stop at 14. A list
    // that fits entirely stays at 0.
    control.scroll = std::clamp(control.scroll, 0, std::max(0, int32_t(control.items.size()) - rows));
}

// The line of a list under the point, -1 none.
int32_t LineAt(const DialogControl& control, int32_t x, int32_t y) {
    const Rect area = ListArea(control);
    if (!RectContains(area, x, y)) return -1;
    const int32_t line = control.scroll + (y - area.top) / kDialogRowHeight;
    // The blank area below the last item counts as no line.
    return line < int32_t(control.items.size()) ? line : -1;
}

void ClickListBox(Dialog& dialog, int32_t index, int32_t x, int32_t y) {
    DialogControl& control = dialog.controls[size_t(index)];
    if (HasScrollBar(control) && RectContains(ScrollBarRect(control), x, y)) {
        ClickScrollBar(control, y);
        return;
    }
    const int32_t line = LineAt(control, x, y);
    if (line < 0) return;
    SelectLine(dialog, index, line, true);
    // The selection command may have closed the dialog, and a double click must not be reported
    // after that.
    if (!dialog.running) return;
    const uint32_t now = GetTickMs();
    // A double click needs the same list and the same line within kDoubleClickMs. Forgetting the
    // control afterwards makes a third quick click start a new pair instead of reporting a second
    // double click.
    if (dialog.lastClickControl == index && dialog.lastClickItem == line &&
        now - dialog.lastClickTime <= kDoubleClickMs) {
        dialog.lastClickControl = -1;
        NotifyDialog(dialog, DialogEventKind::Command, control.id, NOTIFY_DBLCLK);
        return;
    }
    dialog.lastClickControl = index;
    dialog.lastClickItem = line;
    dialog.lastClickTime = now;
}

// With a combo box open, a click on a line chooses it, one on the scroll bar scrolls, and any
// other click only closes the list.
void ClickWhileDropped(Dialog& dialog, int32_t index, int32_t x, int32_t y) {
    DialogControl& combo = dialog.controls[size_t(index)];
    dialog.dirty = true;
    if (HasScrollBar(combo) && RectContains(ScrollBarRect(combo), x, y)) {
        ClickScrollBar(combo, y);
        return;
    }
    const int32_t line = LineAt(combo, x, y);
    // Set directly, since CloseDrop compares it with selectionAtDrop and sends the command. A
    // click elsewhere keeps the line reached by the keys and accepts it.
    if (line >= 0) combo.selection = line;
    CloseDrop(dialog, index, true);
}

void ButtonDown(Dialog& dialog, int32_t x, int32_t y) {
    // While a list is open, the click belongs to it and doesn't reach the control underneath.
    if (const int32_t dropped = DroppedCombo(dialog); dropped >= 0) {
        ClickWhileDropped(dialog, dropped, x, y);
        return;
    }
    const int32_t index = HitTestControl(dialog, x, y);
    if (index < 0) return;
    DialogControl& control = dialog.controls[size_t(index)];
    // A disabled control swallows the click and leaves the focus where it was.
    if (!control.enabled) return;
    dialog.focus = index;
    dialog.dirty = true;
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            // Buttons only note the press here and act in ButtonUp, so the user can still slide
            // off to cancel.
            dialog.pressed = index;
            dialog.pressedInside = true;
            return;
        case ControlKind::Edit:
            control.caret = CaretFromPoint(control, dialog.font, x, y);
            ScrollEditToCaret(control, dialog.font);
            return;
        case ControlKind::ListBox:
            ClickListBox(dialog, index, x, y);
            return;
        case ControlKind::ComboBox:
            OpenDrop(dialog, index);
            return;
        default:
            return;
    }
}

void ButtonUp(Dialog& dialog, int32_t x, int32_t y) {
    const int32_t index = dialog.pressed;
    if (index < 0) return;
    // Cleared before the click, so that the procedure never runs with the button still held down.
    dialog.pressed = -1;
    dialog.dirty = true;
    // Judged by where the button is released; outside the control the press is simply dropped.
    if (RectContains(dialog.controls[size_t(index)].rect, x, y)) ClickButton(dialog, index);
}

}  // namespace

// Returns the procedure's answer, where true means the event was handled. Without a procedure it
// is false, so OK and Cancel still close the dialog through SendCommand. The dialog is marked
// dirty up front because the procedure may change any control.
bool NotifyDialog(Dialog& dialog, DialogEventKind kind, int32_t id, uint32_t notify) {
    dialog.dirty = true;
    if (!dialog.proc) return false;
    DialogEvent event;
    event.kind = kind;
    event.id = id;
    event.notify = notify;
    return dialog.proc(&dialog, event, dialog.context);
}

void HandleDialogMessage(Dialog& dialog, const Msg& msg) {
    switch (msg.type) {
        case MSG_KEYDOWN:
            HandleKey(dialog, msg);
            return;
        case MSG_CHAR:
            HandleChar(dialog, uint8_t(msg.wParam));
            return;
        case MSG_MOUSEMOVE:
            dialog.mouseX = msg.x;
            dialog.mouseY = msg.y;
            // Only a held button follows the mouse, and a redraw is asked for only when the
            // pointer crosses its edge.
            if (dialog.pressed >= 0) {
                const bool inside = RectContains(dialog.controls[size_t(dialog.pressed)].rect, msg.x, msg.y);
                if (inside != dialog.pressedInside) dialog.dirty = true;
                dialog.pressedInside = inside;
            }
            return;
        case MSG_LBUTTONDOWN:
            ButtonDown(dialog, msg.x, msg.y);
            return;
        case MSG_LBUTTONUP:
            ButtonUp(dialog, msg.x, msg.y);
            return;
        default:
            return;
    }
}

}  // namespace platform_internal
