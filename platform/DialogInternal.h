// What the dialog files share: a running dialog, its controls in screen pixels, and the steps
// that lay them out, draw them and feed them input.
#pragma once

#include <string>
#include <vector>

#include "Dialog.h"
#include "Platform.h"
#include "PlatformText.h"

struct DialogControl {
    ControlKind kind = ControlKind::Static;
    int32_t id = -1;
    uint32_t style = 0;
    Rect rect;      // screen pixels, right and bottom exclusive; a combo box's closed box
    Rect dropRect;  // a combo box's open list
    std::string text;
    bool enabled = true;
    bool checked = false;
    int32_t limit = kMaxControlText;
    int32_t caret = 0;   // edit: byte index
    int32_t scroll = 0;  // edit: first byte shown (one line) or first line; lists: first line
    std::vector<std::string> items;
    int32_t selection = -1;
    int32_t group = -1;    // radio buttons: the index of their group box, -1 the dialog's group
    bool dropped = false;  // combo box: the list is open
    int32_t selectionAtDrop = -1;
};

struct Dialog {
    Rect frame;   // the whole dialog on the screen
    Rect client;  // the inside, where the controls lie
    Rect titleBar;
    std::string title;
    std::vector<DialogControl> controls;
    int32_t focus = -1;    // index into controls
    int32_t pressed = -1;  // the button the left button went down on
    bool pressedInside = false;
    bool running = true;
    int32_t result = kDialogCancel;
    bool dirty = true;
    DialogProc proc = nullptr;
    void* context = nullptr;
    GameFont* font = nullptr;
    int16_t mouseX = 0, mouseY = 0;
    // The last click on a list line, for double clicks.
    int32_t lastClickControl = -1;
    int32_t lastClickItem = -1;
    uint32_t lastClickTime = 0;
};

namespace platform_internal {

constexpr int32_t kDialogBorder = 3;
constexpr int32_t kDialogTitleHeight = 20;
constexpr int32_t kDialogRowHeight = 14;  // a line of a list, and of text
constexpr int32_t kComboBoxHeight = 20;   // a combo box's closed box
constexpr int32_t kScrollBarWidth = 14;
constexpr int32_t kCheckSize = 13;
constexpr uint32_t kDoubleClickMs = 500;

// DialogLayout.cpp
bool LayOutDialog(const DialogTemplate& dialogTemplate, Dialog& out);
DialogControl* FindControl(Dialog* dialog, int32_t id);
const DialogControl* FindControl(const Dialog* dialog, int32_t id);
bool RectContains(const Rect& rect, int32_t x, int32_t y);
// The controls that Tab visits, in template order; a radio group counts once, by its checked
// button (or its first).
bool IsTabStop(const Dialog& dialog, int32_t index);
bool CanTakeFocus(const DialogControl& control);
// The next (or previous) tab stop after index, wrapping; -1 when there is none.
int32_t NextTabStop(const Dialog& dialog, int32_t index, bool backwards);
// The control under the point, passing over statics and group boxes; -1 none.
int32_t HitTestControl(const Dialog& dialog, int32_t x, int32_t y);
// Lines of a list or combo list that fit, and the area they are drawn in.
Rect ListArea(const DialogControl& control);
int32_t VisibleRows(const DialogControl& control);
bool HasScrollBar(const DialogControl& control);
// The scroll bar of a list that has one: the whole bar, and its thumb.
Rect ScrollBarRect(const DialogControl& control);
Rect ScrollThumbRect(const DialogControl& control);
void ScrollSelectionIntoView(DialogControl& control);

// DialogControls.cpp
void CheckRadio(Dialog& dialog, int32_t index);
void SetEditText(DialogControl& control, const char* text);

// DialogEdit.cpp: the lines an edit shows and where its caret goes.
std::vector<std::pair<int32_t, int32_t>> EditLines(const DialogControl& control, const GameFont* font);
int32_t EditTextWidth(const DialogControl& control);
// The caret's line among EditLines.
int32_t CaretLine(const std::vector<std::pair<int32_t, int32_t>>& lines, int32_t caret);
// Keeps the caret's line (or, on one line, the caret) in view.
void ScrollEditToCaret(DialogControl& control, const GameFont* font);
int32_t CaretFromPoint(const DialogControl& control, const GameFont* font, int32_t x, int32_t y);
// Typing and editing keys; true when the text changed.
bool EditTypeChar(DialogControl& control, uint8_t c);
bool EditKey(DialogControl& control, const GameFont* font, uint32_t key);

// DialogInput.cpp
void HandleDialogMessage(Dialog& dialog, const Msg& msg);
// Sends the event to the procedure; false when it did not handle it.
bool NotifyDialog(Dialog& dialog, DialogEventKind kind, int32_t id, uint32_t notify);

// DialogDraw.cpp: the whole dialog into the surface.
void DrawDialog(const Dialog& dialog, Surface* target);

}  // namespace platform_internal
