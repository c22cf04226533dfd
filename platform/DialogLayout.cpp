// Laying a dialog template out on the screen: dialog units into pixels, the dialog centred, the
// radio buttons grouped by the group boxes around them, and the questions of where things are.
#include <algorithm>
#include <cstring>

#include "DialogInternal.h"

namespace platform_internal {
namespace {

// Turns a dialog template into a Dialog whose rectangles are screen pixels, and answers where its
// controls lie and which one comes next. LayOutDialog checks the template, centres the frame and
// fills out.controls in template order, so an index in that list is also an index in the template.
// Focus and radio groups are stored as such indices. The tab and hit-test functions read the
// finished list, while the list and scroll bar functions work from a single control, its items and
// its scroll.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// Our font's mean character width is about 6 pixels and its lines are 14 apart: a dialog unit is
// a quarter of the one across and an eighth of the other down. Fixed, so a template lies the same
// on every machine whatever font fontconfig finds.
constexpr int32_t kUnitXNum = 3, kUnitXDen = 2;
constexpr int32_t kUnitYNum = 7, kUnitYDen = 4;
// Holds the client area to 3000 by 3500 pixels, since 2000 units convert to 2000 * 3 / 2 and 2000
// * 7 / 4.
constexpr int32_t kMaxDialogUnits = 2000;

// The division drops the fraction. Position and width are converted separately, so a control at x
// 1, width 1, ends at pixel 2, while one at x 2 starts at pixel 3.
int32_t UnitsToX(int32_t units) {
    return units * kUnitXNum / kUnitXDen;
}
// Eight units make 14 pixels, the height of one list row.
int32_t UnitsToY(int32_t units) {
    return units * kUnitYNum / kUnitYDen;
}

bool TemplateIsSound(const DialogTemplate& t) {
    if (t.width <= 0 || t.height <= 0 || t.width > kMaxDialogUnits || t.height > kMaxDialogUnits) return false;
    if (t.controlCount < 0 || t.controlCount > kMaxDialogControls) return false;
    // A null controls pointer is accepted only with a count of zero, where the loop never reads
    // it.
    if (t.controlCount > 0 && !t.controls) return false;
    for (int32_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0) return false;
        if (c.x > t.width || c.y > t.height) return false;
        // ComboBox is the highest kind accepted; a kind numbered after it is refused until this
        // bound moves.
        if (static_cast<uint8_t>(c.kind) > static_cast<uint8_t>(ControlKind::ComboBox)) return false;
    }
    return true;
}

int32_t Area(const Rect& r) {
    return (r.right - r.left) * (r.bottom - r.top);
}

// The smallest group box around the button's centre: the group a radio button belongs to.
int32_t GroupOf(const Dialog& dialog, const DialogControl& radio) {
    const int32_t cx = (radio.rect.left + radio.rect.right) / 2;
    const int32_t cy = (radio.rect.top + radio.rect.bottom) / 2;
    int32_t best = -1;
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const DialogControl& box = dialog.controls[i];
        if (box.kind != ControlKind::GroupBox || !RectContains(box.rect, cx, cy)) continue;
        // The strict comparison keeps the earlier box when two have equal areas.
        if (best < 0 || Area(box.rect) < Area(dialog.controls[size_t(best)].rect)) best = int32_t(i);
    }
    return best;
}

// Expects box already cut to its closed height, and templateHeight in pixels for box and list
// together. A height of 100 gives (100 - 20 - 4) / 14 = 5 rows, so a list 74 high; the 4 is the
// two-pixel edge above and below that ListArea takes off again.
Rect ComboDropRect(const Rect& box, int32_t templateHeight) {
    const int32_t rows = std::max(1, (templateHeight - kComboBoxHeight - 4) / kDialogRowHeight);
    const int32_t height = rows * kDialogRowHeight + 4;
    Rect drop{box.left, box.bottom, box.right, box.bottom + height};
    // An open list that would leave the screen opens upwards instead.
    if (drop.bottom > kScreenHeight) drop = Rect{box.left, box.top - height, box.right, box.top};
    return drop;
}

}  // namespace

// A rectangle of zero width or height contains no point.
bool RectContains(const Rect& rect, int32_t x, int32_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// On false, out is untouched. On success only the geometry, title and controls are set; focus,
// procedure and font stay the caller's to fill in.
bool LayOutDialog(const DialogTemplate& t, Dialog& out) {
    if (!TemplateIsSound(t)) return false;
    const bool titled = t.title && t.title[0];
    const int32_t clientW = UnitsToX(t.width);
    const int32_t clientH = UnitsToY(t.height);
    const int32_t frameW = clientW + 2 * kDialogBorder;
    // A titled 200 by 100 template has a 300 by 175 client and a 306 by 201 frame, placed at left
    // 247, top 199.
    const int32_t frameH = clientH + 2 * kDialogBorder + (titled ? kDialogTitleHeight : 0);
    // A frame larger than the screen is held at the top left corner, so its title bar stays
    // visible and the excess runs off the right or bottom.
    const int32_t left = std::max(0, (kScreenWidth - frameW) / 2);
    const int32_t top = std::max(0, (kScreenHeight - frameH) / 2);
    out.frame = Rect{left, top, left + frameW, top + frameH};
    out.titleBar = titled ? Rect{left + kDialogBorder, top + kDialogBorder, left + frameW - kDialogBorder,
                                 top + kDialogBorder + kDialogTitleHeight}
                          : Rect{};
    const int32_t clientTop = top + kDialogBorder + (titled ? kDialogTitleHeight : 0);
    out.client = Rect{left + kDialogBorder, clientTop, left + kDialogBorder + clientW, clientTop + clientH};
    out.title = titled ? t.title : "";
    out.controls.clear();
    out.controls.reserve(size_t(t.controlCount));
    for (int32_t i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        DialogControl control;
        control.kind = c.kind;
        control.id = c.id;
        control.style = c.style;
        control.enabled = !(c.style & CTRL_DISABLED);
        control.rect.left = out.client.left + UnitsToX(c.x);
        control.rect.top = out.client.top + UnitsToY(c.y);
        control.rect.right = control.rect.left + UnitsToX(c.width);
        control.rect.bottom = control.rect.top + UnitsToY(c.height);
        if (c.kind == ControlKind::ComboBox) {
            // The full height must be read before the next line shortens the rectangle to the
            // closed box, or the list would lose its rows.
            const int32_t listHeight = control.rect.bottom - control.rect.top;
            control.rect.bottom = control.rect.top + kComboBoxHeight;
            control.dropRect = ComboDropRect(control.rect, listHeight);
        }
        if (c.kind == ControlKind::Edit) {
            SetEditText(control, c.text);
        } else if (c.text) {
            // strnlen stops at the limit, so longer text is cut there.
            control.text.assign(c.text, strnlen(c.text, kMaxControlText));
        }
        out.controls.push_back(std::move(control));
    }
    // A second pass, because a group box may come later in the template than the buttons inside
    // it.
    for (DialogControl& control : out.controls) {
        if (control.kind == ControlKind::RadioButton) control.group = GroupOf(out, control);
    }
    return true;
}

// With duplicate ids the first in template order wins. The pointer goes into the controls vector
// and lasts only until that vector is changed.
DialogControl* FindControl(Dialog* dialog, int32_t id) {
    if (!dialog) return nullptr;
    for (DialogControl& control : dialog->controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

const DialogControl* FindControl(const Dialog* dialog, int32_t id) {
    // The cast only shares the search loop; nothing is written, and the result is const again.
    return FindControl(const_cast<Dialog*>(dialog), id);
}

bool CanTakeFocus(const DialogControl& control) {
    return control.enabled && control.kind != ControlKind::Static && control.kind != ControlKind::GroupBox;
}

bool IsTabStop(const Dialog& dialog, int32_t index) {
    if (index < 0 || size_t(index) >= dialog.controls.size()) return false;
    const DialogControl& control = dialog.controls[size_t(index)];
    if (!CanTakeFocus(control)) return false;
    if (control.kind != ControlKind::RadioButton) return true;
    // A radio group is one stop: its checked button, or its first enabled one when none is.
    int32_t first = -1;
    // Scans the whole list, since a group's buttons need not be neighbours. A disabled button is
    // passed over even when checked, so the first enabled one then stands for the group.
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const DialogControl& other = dialog.controls[i];
        if (other.kind != ControlKind::RadioButton || other.group != control.group || !other.enabled) continue;
        if (other.checked) return int32_t(i) == index;
        if (first < 0) first = int32_t(i);
    }
    return first == index;
}

int32_t NextTabStop(const Dialog& dialog, int32_t index, bool backwards) {
    const int32_t count = int32_t(dialog.controls.size());
    if (count == 0) return -1;
    // A negative index starts one step before the end wanted: with 4 controls, forwards starts at
    // 3 and lands on 0, backwards starts at 0 and lands on 3.
    int32_t at = index < 0 ? (backwards ? 0 : count - 1) : index;
    // The last of the count steps returns to the starting index, so a lone tab stop finds itself.
    for (int32_t step = 0; step < count; ++step) {
        at = backwards ? (at + count - 1) % count : (at + 1) % count;
        if (IsTabStop(dialog, at)) return at;
    }
    return -1;
}

// Disabled controls are hit too, and the first in template order wins an overlap. A combo box
// counts by its closed box only, not its open list.
int32_t HitTestControl(const Dialog& dialog, int32_t x, int32_t y) {
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const DialogControl& control = dialog.controls[i];
        if (control.kind == ControlKind::Static || control.kind == ControlKind::GroupBox) continue;
        if (RectContains(control.rect, x, y)) return int32_t(i);
    }
    return -1;
}

Rect ListArea(const DialogControl& control) {
    const Rect& outer = control.kind == ControlKind::ComboBox ? control.dropRect : control.rect;
    Rect area{outer.left + 2, outer.top + 2, outer.right - 2, outer.bottom - 2};
    if (HasScrollBar(control)) area.right -= kScrollBarWidth;
    return area;
}

// A row that fits only in part is not counted.
int32_t VisibleRows(const DialogControl& control) {
    const Rect& outer = control.kind == ControlKind::ComboBox ? control.dropRect : control.rect;
    return std::max(1, (outer.bottom - outer.top - 4) / kDialogRowHeight);
}

bool HasScrollBar(const DialogControl& control) {
    const Rect& outer = control.kind == ControlKind::ComboBox ? control.dropRect : control.rect;
    // Must stay the same sum as in VisibleRows, or the bar and the scroll range disagree. Items
    // that fit exactly need no bar.
    const int32_t rows = std::max(1, (outer.bottom - outer.top - 4) / kDialogRowHeight);
    return int32_t(control.items.size()) > rows;
}

// Starts where ListArea ends. It gives a rectangle whether or not the bar is needed, so ask
// HasScrollBar first.
Rect ScrollBarRect(const DialogControl& control) {
    const Rect& outer = control.kind == ControlKind::ComboBox ? control.dropRect : control.rect;
    return Rect{outer.right - 2 - kScrollBarWidth, outer.top + 2, outer.right - 2, outer.bottom - 2};
}

Rect ScrollThumbRect(const DialogControl& control) {
    const Rect bar = ScrollBarRect(control);
    const int32_t trackTop = bar.top + kScrollBarWidth;
    // The track leaves out a square of the bar's width at each end.
    const int32_t trackHeight = std::max(0, bar.bottom - kScrollBarWidth - trackTop);
    // At least one, so an empty list does not divide by zero below.
    const int32_t count = std::max(1, int32_t(control.items.size()));
    const int32_t rows = std::min(VisibleRows(control), count);
    const int32_t thumbHeight = std::min(trackHeight, std::max(8, trackHeight * rows / count));
    const int32_t range = count - rows;
    // For a track of 100 with 20 items and 5 rows the thumb is 25 and the range 15: scroll 6 puts
    // it at 75 * 6 / 15 = 30, and scroll 15 at 75, flush with the end.
    const int32_t offset = range > 0 ? (trackHeight - thumbHeight) * std::clamp(control.scroll, 0, range) / range : 0;
    return Rect{bar.left, trackTop + offset, bar.right, trackTop + offset + thumbHeight};
}

void ScrollSelectionIntoView(DialogControl& control) {
    const int32_t rows = VisibleRows(control);
    const int32_t count = int32_t(control.items.size());
    if (control.selection >= 0) {
        if (control.selection < control.scroll) control.scroll = control.selection;
        // Moves no further than needed: with 5 rows and scroll 0, selecting item 9 scrolls to 5,
        // showing items 5 to 9.
        if (control.selection >= control.scroll + rows) control.scroll = control.selection - rows + 1;
    }
    // Runs without a selection too, pulling back a scroll left too large after the items shrank.
    control.scroll = std::clamp(control.scroll, 0, std::max(0, count - rows));
}

}  // namespace platform_internal

// Uses the same layout as a running dialog, so the two agree. A combo box gives its closed box,
// and out is unchanged on false.
bool GetControlScreenRect(const DialogTemplate& dialogTemplate, int32_t id, Rect& out) {
    Dialog dialog;
    if (!platform_internal::LayOutDialog(dialogTemplate, dialog)) return false;
    const DialogControl* control = platform_internal::FindControl(&dialog, id);
    if (!control) return false;
    out = control->rect;
    return true;
}
