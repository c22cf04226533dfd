// Drawing a dialog: a bevelled panel in the muted colours of the game's interface, its title,
// and each control in its state (focus, pressed, checked, disabled, an open combo list on top).
#include <algorithm>

#include "DialogInternal.h"

namespace platform_internal {
namespace {

// Packs a colour into 16 bits, 5 for red, 6 for green and 5 for blue, by dropping the low bits of
// each part. For kFace, 184, 180 and 160 become 23, 45 and 20, which pack to 0xBDB4.
constexpr uint16_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

constexpr uint16_t kFace = Rgb(184, 180, 160);
constexpr uint16_t kLight = Rgb(236, 232, 216);
constexpr uint16_t kShadow = Rgb(110, 106, 92);
constexpr uint16_t kDark = Rgb(40, 38, 32);
constexpr uint16_t kTitle = Rgb(60, 74, 46);
constexpr uint16_t kTitleText = Rgb(240, 236, 216);
constexpr uint16_t kField = Rgb(246, 244, 234);
constexpr uint16_t kText = Rgb(16, 16, 8);
constexpr uint16_t kDisabledText = Rgb(130, 126, 110);
constexpr uint16_t kSelection = Rgb(74, 94, 56);
constexpr uint16_t kSelectionText = Rgb(255, 255, 255);

// Draws on one surface with rectangles whose right and bottom edges lie just outside the area they
// cover. The shapes all end in Fill, which clips them, so callers may pass parts that reach past
// the surface. Surface and font are held as plain pointers and must outlive the painter; the font
// may be null, and then no text is drawn.
class Painter {
public:
    Painter(Surface* target, const GameFont* font) : target_(target), font_(font) {
        SurfaceDesc desc;
        if (GetSurfaceDesc(target, desc) == SurfResult::Ok) bounds_ = Rect{0, 0, desc.width, desc.height};
    }

    void Fill(Rect r, uint16_t colour) const {
        // Clipped to the surface before the blit. A rectangle wholly outside ends with left at or
        // past right, or top at or past bottom, and is dropped by the test below, as are empty
        // ones.
        r.left = std::max(r.left, bounds_.left);
        r.top = std::max(r.top, bounds_.top);
        r.right = std::min(r.right, bounds_.right);
        r.bottom = std::min(r.bottom, bounds_.bottom);
        if (r.left >= r.right || r.top >= r.bottom) return;
        Blt(target_, &r, nullptr, nullptr, BLT_COLORFILL | BLT_WAIT, colour);
    }
    void Span(int32_t x, int32_t y, int32_t width, uint16_t colour) const {
        Fill(Rect{x, y, x + width, y + 1}, colour);
    }

    // Two-tone edges: topLeft along the top and left, bottomRight along the bottom and right.
    void Edges(const Rect& r, uint16_t topLeft, uint16_t bottomRight) const {
        // The bottom and right strips are drawn last, so the two corners shared by both tones, top
        // right and bottom left, take bottomRight.
        Fill(Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
        Fill(Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    }
    // Two nested pairs of edges make the relief: light above and dark below on the outside, face
    // and shadow one pixel further in. The fill must come first, since it covers the whole
    // rectangle.
    void Raised(const Rect& r) const {
        Fill(r, kFace);
        Edges(r, kLight, kDark);
        Edges(Inset(r, 1), kFace, kShadow);
    }
    // The reverse of Raised, with the dark tones at the top and left so that the inside looks
    // lower than the panel. The caller picks the inside colour, which tells a usable field from a
    // disabled one.
    void Sunken(const Rect& r, uint16_t inside) const {
        Fill(r, inside);
        Edges(r, kShadow, kLight);
        Edges(Inset(r, 1), kDark, inside);
    }
    // Sets every second pixel along the four sides, starting from the left and top corners, for
    // the focus marks.
    void Dotted(const Rect& r, uint16_t colour) const {
        for (int32_t x = r.left; x < r.right; x += 2) {
            Span(x, r.top, 1, colour);
            Span(x, r.bottom - 1, 1, colour);
        }
        for (int32_t y = r.top; y < r.bottom; y += 2) {
            Span(r.left, y, 1, colour);
            Span(r.right - 1, y, 1, colour);
        }
    }
    // A small filled triangle pointing down (or up) centred in r.
    void Arrow(const Rect& r, bool down, uint16_t colour) const {
        const int32_t cx = (r.left + r.right) / 2;
        const int32_t cy = (r.top + r.bottom) / 2;
        for (int32_t row = 0; row < 4; ++row) {
            // Going down, the half widths 3, 2, 1, 0 give rows of 7, 5, 3 and 1 pixels; going up,
            // the same rows come in reverse.
            const int32_t half = down ? 3 - row : row;
            Span(cx - half, cy - 2 + row, 2 * half + 1, colour);
        }
    }

    // Without a font the width is 0, which lets callers compute captions and caret positions
    // without testing for one.
    int32_t TextWidth(const std::string& text) const {
        return font_ ? MeasureTextExtent(text.c_str(), int32_t(text.size()), font_).width : 0;
    }
    void Text(const std::string& text, Rect r, uint32_t format, uint16_t colour) const {
        if (!font_ || text.empty() || r.right <= r.left || r.bottom <= r.top) return;
        DrawTextInto(target_, text.c_str(), r, format, colour, font_);
    }
    void Line(const std::string& text, Rect r, uint16_t colour, uint32_t align = TEXT_LEFT) const {
        Text(text, r, TEXT_SINGLELINE | TEXT_VCENTER | align, colour);
    }

    static Rect Inset(const Rect& r, int32_t by) { return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

private:
    Surface* target_;
    const GameFont* font_;
    Rect bounds_;
};

uint16_t TextColour(const DialogControl& control) {
    return control.enabled ? kText : kDisabledText;
}

void DrawStatic(const Painter& p, const DialogControl& c) {
    const uint32_t align = (c.style & CTRL_CENTER) ? TEXT_CENTER : TEXT_LEFT;
    p.Text(c.text, c.rect, TEXT_WORDBREAK | align, TextColour(c));
}

void DrawGroupBox(const Painter& p, const DialogControl& c) {
    // The frame starts half a text row below the control's top, so its upper line runs through the
    // middle of the caption.
    const int32_t lineY = c.rect.top + kDialogRowHeight / 2;
    const Rect box{c.rect.left, lineY, c.rect.right, c.rect.bottom};
    p.Edges(box, kShadow, kLight);
    // A second frame one pixel further in with the tones swapped turns the two lines into an
    // engraved groove.
    p.Edges(Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kLight, kShadow);
    if (c.text.empty()) return;
    // The caption starts 6 pixels from the left and is cut to leave 6 on the right: in a box 100
    // pixels wide it gets at most 88 and ends at 94.
    const int32_t width = std::min(p.TextWidth(c.text) + 4, c.rect.right - c.rect.left - 12);
    const Rect caption{c.rect.left + 6, c.rect.top, c.rect.left + 6 + width, c.rect.top + kDialogRowHeight};
    // Wipes out the groove behind the caption, so it has to follow the edges and come before the
    // text.
    p.Fill(caption, kFace);
    p.Line(c.text, Rect{caption.left + 2, caption.top, caption.right, caption.bottom}, TextColour(c));
}

void DrawPushButton(const Painter& p, const Dialog& d, int32_t index) {
    const DialogControl& c = d.controls[size_t(index)];
    // A held button looks pressed only while the mouse is over it; HandleDialogMessage updates
    // pressedInside as the mouse moves, so it rises again when the pointer leaves.
    const bool down = d.pressed == index && d.pressedInside;
    Rect r = c.rect;
    // The default button and the focused one get an extra dark outline. The button itself shrinks
    // by a pixel, so the outline stays within the control's rectangle.
    if ((c.style & CTRL_DEFAULT) || d.focus == index) {
        p.Edges(r, kDark, kDark);
        r = Painter::Inset(r, 1);
    }
    if (down) {
        p.Fill(r, kFace);
        p.Edges(r, kShadow, kShadow);
    } else {
        p.Raised(r);
    }
    // The label moves one pixel right and down with the pressed face.
    const int32_t shift = down ? 1 : 0;
    p.Line(c.text, Rect{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift}, TextColour(c), TEXT_CENTER);
    if (d.focus == index) p.Dotted(Painter::Inset(r, 3), kShadow);
}

// The check mark of a check box, or the dot of a radio button, in a 13-pixel box at (x, y).
void DrawCheckMark(const Painter& p, int32_t x, int32_t y, uint16_t colour) {
    // Each pair is an offset from the corner of the box, filled one pixel wide and two high to
    // thicken the stroke.
    static const int8_t kTick[][2] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}};
    for (const auto& dot : kTick) p.Fill(Rect{x + dot[0], y + dot[1], x + dot[0] + 1, y + dot[1] + 2}, colour);
}

void DrawRadioCircle(const Painter& p, int32_t x, int32_t y, bool checked, uint16_t inside, uint16_t dot) {
    // Half widths of a 12-pixel circle, row by row.
    static const int8_t kOuter[12] = {2, 4, 5, 5, 6, 6, 6, 6, 5, 5, 4, 2};
    static const int8_t kDot[12] = {0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0};
    for (int32_t row = 0; row < 12; ++row) {
        const int32_t half = kOuter[row];
        // A half width of 6 covers x to x + 12. The upper six rows are dark and the lower six
        // light, as on a sunken field.
        p.Span(x + 6 - half, y + row, 2 * half, row < 6 ? kShadow : kLight);
        // The inside is a pixel narrower at both ends, x + 1 to x + 11 for a half width of 6,
        // which leaves the ring showing. The first and last rows stay ring all the way across.
        if (row > 0 && row < 11) p.Span(x + 7 - half, y + row, 2 * half - 2, inside);
        if (checked && kDot[row]) p.Span(x + 6 - kDot[row], y + row, 2 * kDot[row], dot);
    }
}

void DrawCheckable(const Painter& p, const Dialog& d, int32_t index) {
    const DialogControl& c = d.controls[size_t(index)];
    const bool down = d.pressed == index && d.pressedInside;
    // A held or disabled box loses its field colour and shows the panel's face instead.
    const uint16_t inside = down || !c.enabled ? kFace : kField;
    const int32_t boxY = (c.rect.top + c.rect.bottom - kCheckSize) / 2;
    if (c.kind == ControlKind::CheckBox) {
        p.Sunken(Rect{c.rect.left, boxY, c.rect.left + kCheckSize, boxY + kCheckSize}, inside);
        if (c.checked) DrawCheckMark(p, c.rect.left, boxY, TextColour(c));
    } else {
        DrawRadioCircle(p, c.rect.left, boxY, c.checked, inside, TextColour(c));
    }
    const Rect label{c.rect.left + kCheckSize + 5, c.rect.top, c.rect.right, c.rect.bottom};
    p.Line(c.text, label, TextColour(c));
    if (d.focus == index && !c.text.empty()) {
        // The focus mark surrounds the label, not the box. It starts 2 pixels left of the label,
        // so the label's width plus 2 is the most it can take without passing the control's right
        // edge.
        const int32_t width = std::min(p.TextWidth(c.text) + 4, label.right - label.left + 2);
        const int32_t midY = (c.rect.top + c.rect.bottom) / 2;
        p.Dotted(Rect{label.left - 2, midY - 8, label.left - 2 + width, midY + 8}, kShadow);
    }
}

// Draws the visible lines and, on the caret's line, the caret. The scroll field has two meanings:
// the first visible line in a multi-line edit, the first visible byte in a single-line one.
void DrawEdit(const Painter& p, const Dialog& d, int32_t index) {
    const DialogControl& c = d.controls[size_t(index)];
    p.Sunken(c.rect, c.enabled && !(c.style & CTRL_READONLY) ? kField : kFace);
    const Rect inner{c.rect.left + 3, c.rect.top + 2, c.rect.right - 3, c.rect.bottom - 2};
    const auto lines = EditLines(c, d.font);
    const bool multi = c.style & CTRL_MULTILINE;
    const int32_t caretLine = CaretLine(lines, c.caret);
    // The text may have become shorter since scroll was set, so it is clamped to an existing line.
    // EditLines returns at least one line, which keeps the upper bound at 0 or more.
    const int32_t first = multi ? std::clamp(c.scroll, 0, int32_t(lines.size()) - 1) : 0;
    for (int32_t i = first; i < int32_t(lines.size()); ++i) {
        const int32_t top = multi ? inner.top + (i - first) * kDialogRowHeight : inner.top;
        if (top >= inner.bottom) break;
        const int32_t begin = multi ? lines[size_t(i)].first : std::min(c.scroll, int32_t(c.text.size()));
        const std::string part = c.text.substr(size_t(begin), size_t(lines[size_t(i)].second - begin));
        const Rect row{inner.left, top, inner.right,
                       multi ? std::min(inner.bottom, top + kDialogRowHeight) : inner.bottom};
        p.Line(part, row, TextColour(c));
        if (d.focus != index || i != caretLine || !c.enabled) continue;
        // The caret's place is the width of the text between the first drawn byte and the caret. A
        // caret before that byte counts as zero bytes and is drawn at the left edge.
        const int32_t x = inner.left + p.TextWidth(c.text.substr(size_t(begin), size_t(std::max(0, c.caret - begin))));
        const int32_t caretTop = multi ? top + 1 : (inner.top + inner.bottom - kDialogRowHeight) / 2 + 1;
        if (x < inner.right)
            p.Fill(Rect{x, caretTop, x + 1, std::min(inner.bottom, caretTop + kDialogRowHeight - 2)}, kText);
    }
}

void DrawScrollBar(const Painter& p, const DialogControl& c) {
    const Rect bar = ScrollBarRect(c);
    p.Fill(bar, kLight);
    // The arrow boxes are as high as the bar is wide; ClickScrollBar measures its arrow zones the
    // same way, so the two must change together.
    const Rect up{bar.left, bar.top, bar.right, bar.top + kScrollBarWidth};
    const Rect down{bar.left, bar.bottom - kScrollBarWidth, bar.right, bar.bottom};
    p.Raised(up);
    p.Arrow(up, false, kText);
    p.Raised(down);
    p.Arrow(down, true, kText);
    p.Raised(ScrollThumbRect(c));
}

// Shared by list boxes and open combo boxes. LineAt uses the same ListArea, scroll and row height
// to find the line under the mouse, so drawing and clicking agree only while both keep this
// layout.
void DrawLines(const Painter& p, const DialogControl& c) {
    const Rect area = ListArea(c);
    const int32_t rows = VisibleRows(c);
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t line = c.scroll + row;
        // Fewer items than rows simply leaves the rest of the field blank.
        if (line < 0 || line >= int32_t(c.items.size())) break;
        const Rect r{area.left, area.top + row * kDialogRowHeight, area.right, area.top + (row + 1) * kDialogRowHeight};
        const bool selected = line == c.selection;
        if (selected) p.Fill(r, kSelection);
        p.Line(c.items[size_t(line)], Rect{r.left + 2, r.top, r.right, r.bottom},
               selected ? kSelectionText : TextColour(c));
    }
    if (HasScrollBar(c)) DrawScrollBar(p, c);
}

void DrawListBox(const Painter& p, const Dialog& d, int32_t index) {
    const DialogControl& c = d.controls[size_t(index)];
    p.Sunken(c.rect, c.enabled ? kField : kFace);
    DrawLines(p, c);
    if (d.focus == index) p.Dotted(Painter::Inset(c.rect, 2), kShadow);
}

void DrawComboBox(const Painter& p, const Dialog& d, int32_t index) {
    const DialogControl& c = d.controls[size_t(index)];
    p.Sunken(c.rect, c.enabled ? kField : kFace);
    const Rect button{c.rect.right - 2 - kScrollBarWidth, c.rect.top + 2, c.rect.right - 2, c.rect.bottom - 2};
    p.Raised(button);
    p.Arrow(button, true, TextColour(c));
    const Rect text{c.rect.left + 2, c.rect.top + 2, button.left - 1, c.rect.bottom - 2};
    // The field is filled with the selection colour when focused, so the text colour has to switch
    // with it to stay readable.
    const bool focused = d.focus == index && c.enabled;
    if (focused) p.Fill(text, kSelection);
    // The selection is either -1 or a valid index into items. Keys pressed in the open list change
    // it at once, so the field already shows a choice that Escape may still undo.
    if (c.selection >= 0)
        p.Line(c.items[size_t(c.selection)], Rect{text.left + 2, text.top, text.right, text.bottom},
               focused ? kSelectionText : TextColour(c));
}

void DrawDroppedList(const Painter& p, const DialogControl& c) {
    p.Fill(c.dropRect, kField);
    p.Edges(c.dropRect, kDark, kDark);
    DrawLines(p, c);
}

void DrawControl(const Painter& p, const Dialog& d, int32_t index) {
    switch (d.controls[size_t(index)].kind) {
        case ControlKind::Static:
            DrawStatic(p, d.controls[size_t(index)]);
            return;
        case ControlKind::Edit:
            DrawEdit(p, d, index);
            return;
        case ControlKind::PushButton:
            DrawPushButton(p, d, index);
            return;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            DrawCheckable(p, d, index);
            return;
        case ControlKind::ListBox:
            DrawListBox(p, d, index);
            return;
        case ControlKind::ComboBox:
            DrawComboBox(p, d, index);
            return;
        case ControlKind::GroupBox:
            return;  // drawn beneath everything
    }
}

}  // namespace

// Paints from back to front: panel, title, group boxes, the other controls, then open lists.
void DrawDialog(const Dialog& dialog, Surface* target) {
    if (!target) return;
    const Painter p(target, dialog.font);
    p.Raised(dialog.frame);
    p.Edges(Painter::Inset(dialog.frame, 2), kFace, kFace);
    if (!dialog.title.empty()) {
        p.Fill(dialog.titleBar, kTitle);
        p.Line(dialog.title,
               Rect{dialog.titleBar.left + 6, dialog.titleBar.top, dialog.titleBar.right - 4, dialog.titleBar.bottom},
               kTitleText);
    }
    for (const DialogControl& control : dialog.controls) {
        // Group boxes go first because they enclose other controls, and their captions fill the
        // background behind them.
        if (control.kind == ControlKind::GroupBox) DrawGroupBox(p, control);
    }
    for (size_t i = 0; i < dialog.controls.size(); ++i) DrawControl(p, dialog, int32_t(i));
    // Needs its own pass after the controls, since an open list can cover controls that come later
    // in the order.
    for (const DialogControl& control : dialog.controls) {
        if (control.dropped) DrawDroppedList(p, control);
    }
}

}  // namespace platform_internal
