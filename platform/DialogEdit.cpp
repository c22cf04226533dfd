// The edit control: its text cut into the lines it shows, the caret, typing and the editing keys.
#include <algorithm>
#include <cstdlib>

#include "DialogInternal.h"
#include "TextInternal.h"

namespace platform_internal {
namespace {

// Matches the 3 pixels DrawEdit leaves at either side, so that measuring, wrapping and clicking
// use the width that is drawn.
constexpr int32_t kEditPadding = 3;

// Begin and end are byte positions within the text. An empty or reversed range, or no font,
// measures 0.
int32_t WidthOfRange(const DialogControl& control, const GameFont* font, int32_t begin, int32_t end) {
    if (!font || end <= begin) return 0;
    return MeasureTextExtent(control.text.c_str() + begin, end - begin, font).width;
}

int32_t EditVisibleLines(const DialogControl& control) {
    // The 4 pixels are the 2 that DrawEdit leaves at the top and at the bottom. Only whole rows
    // count, but a very low edit still counts as one line.
    return std::max(1, (control.rect.bottom - control.rect.top - 4) / kDialogRowHeight);
}

// The position in [from, end] whose left edge is nearest to x pixels past the start of from.
int32_t NearestPosition(const DialogControl& control, const GameFont* font, int32_t from, int32_t end, int32_t x) {
    int32_t best = from;
    int32_t bestDistance = std::abs(x);
    for (int32_t p = from + 1; p <= end; ++p) {
        const int32_t distance = std::abs(x - WidthOfRange(control, font, from, p));
        // A tie keeps the earlier position: with characters 6 pixels wide, x = 8 gives the first
        // boundary, and so does x = 9, which is 3 pixels from both 6 and 12.
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

bool IsMultiline(const DialogControl& control) {
    return control.style & CTRL_MULTILINE;
}

// Keeps the caret near the same horizontal place by measuring its distance from the start of its
// line. That distance isn't remembered between calls, so crossing a short line pulls the caret
// left for the lines after it.
void MoveCaretToLine(DialogControl& control, const GameFont* font, int32_t toLine) {
    const auto lines = EditLines(control, font);
    const int32_t from = CaretLine(lines, control.caret);
    // Up on the first line and Down on the last clamp back to the current line, and the caret
    // stays where it is.
    toLine = std::clamp(toLine, 0, int32_t(lines.size()) - 1);
    if (toLine == from) return;
    const int32_t x = WidthOfRange(control, font, lines[size_t(from)].first, control.caret);
    const auto& line = lines[size_t(toLine)];
    control.caret = NearestPosition(control, font, line.first, line.second, x);
}

}  // namespace

int32_t EditTextWidth(const DialogControl& control) {
    return std::max(1, control.rect.right - control.rect.left - 2 * kEditPadding);
}

// Returns byte ranges whose end is exclusive. Only a multi-line edit with a font is wrapped.
std::vector<std::pair<int32_t, int32_t>> EditLines(const DialogControl& control, const GameFont* font) {
    std::vector<std::pair<int32_t, int32_t>> lines;
    const int32_t length = int32_t(control.text.size());
    if (IsMultiline(control) && font) {
        for (const TextLine& line :
             LayOutText(control.text.c_str(), length, TEXT_WORDBREAK, EditTextWidth(control), *font))
            lines.emplace_back(line.begin, line.end);
    }
    // Callers index the result without testing it, so there is at least one line, {0, 0} for an
    // empty text.
    if (lines.empty()) lines.emplace_back(0, length);
    return lines;
}

int32_t CaretLine(const std::vector<std::pair<int32_t, int32_t>>& lines, int32_t caret) {
    int32_t found = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].first <= caret) found = int32_t(i);
    }
    return found;
}

// Has to follow a change of caret or text made by the user, since EditTypeChar and EditKey leave
// scroll alone.
void ScrollEditToCaret(DialogControl& control, const GameFont* font) {
    control.caret = std::clamp(control.caret, 0, int32_t(control.text.size()));
    if (IsMultiline(control)) {
        const int32_t line = CaretLine(EditLines(control, font), control.caret);
        const int32_t shown = EditVisibleLines(control);
        if (line < control.scroll) control.scroll = line;
        if (line >= control.scroll + shown) control.scroll = line - shown + 1;
        return;
    }
    control.scroll = std::clamp(control.scroll, 0, control.caret);
    // Drops bytes on the left until the caret fits. The >= keeps one pixel free for the caret
    // itself, which DrawEdit draws only left of the inner edge.
    while (control.scroll < control.caret &&
           WidthOfRange(control, font, control.scroll, control.caret) >= EditTextWidth(control))
        ++control.scroll;
}

int32_t CaretFromPoint(const DialogControl& control, const GameFont* font, int32_t x, int32_t y) {
    const auto lines = EditLines(control, font);
    const int32_t dx = x - control.rect.left - kEditPadding;
    if (!IsMultiline(control)) {
        // Starts at the first visible byte, so a click can't land in the text scrolled out on the
        // left.
        const int32_t from = std::min(control.scroll, int32_t(control.text.size()));
        return NearestPosition(control, font, from, int32_t(control.text.size()), dx);
    }
    int32_t line = control.scroll + (y - control.rect.top - 2) / kDialogRowHeight;
    line = std::clamp(line, 0, int32_t(lines.size()) - 1);
    return NearestPosition(control, font, lines[size_t(line)].first, lines[size_t(line)].second, dx);
}

// Returns true only when the text changed, which is what decides whether NOTIFY_CHANGE is sent.
// Control characters are refused, so a typed carriage return adds no line break.
bool EditTypeChar(DialogControl& control, uint8_t c) {
    if (control.style & CTRL_READONLY) return false;
    if (c < 0x20 || c == 0x7F) return false;
    if ((control.style & CTRL_NUMBER) && (c < '0' || c > '9')) return false;
    if (int32_t(control.text.size()) >= control.limit) return false;
    control.caret = std::clamp(control.caret, 0, int32_t(control.text.size()));
    control.text.insert(control.text.begin() + control.caret, char(c));
    ++control.caret;
    return true;
}

// Returns true only when a byte was removed; caret moves return false and also work in a read-only
// edit.
bool EditKey(DialogControl& control, const GameFont* font, uint32_t key) {
    const int32_t length = int32_t(control.text.size());
    control.caret = std::clamp(control.caret, 0, length);
    const bool editable = !(control.style & CTRL_READONLY);
    switch (key) {
        case KEY_LEFT:
            control.caret = std::max(0, control.caret - 1);
            return false;
        case KEY_RIGHT:
            control.caret = std::min(length, control.caret + 1);
            return false;
        case KEY_HOME:
        case KEY_END: {
            if (!IsMultiline(control)) {
                control.caret = key == KEY_HOME ? 0 : length;
                return false;
            }
            const auto lines = EditLines(control, font);
            const auto& line = lines[size_t(CaretLine(lines, control.caret))];
            control.caret = key == KEY_HOME ? line.first : line.second;
            return false;
        }
        case KEY_UP:
        case KEY_DOWN:
            if (IsMultiline(control)) {
                const int32_t line = CaretLine(EditLines(control, font), control.caret);
                MoveCaretToLine(control, font, key == KEY_UP ? line - 1 : line + 1);
            }
            return false;
        case KEY_BACKSPACE:
            if (!editable || control.caret == 0) return false;
            control.text.erase(size_t(control.caret - 1), 1);
            --control.caret;
            return true;
        case KEY_DELETE:
            if (!editable || control.caret >= length) return false;
            control.text.erase(size_t(control.caret), 1);
            return true;
        default:
            return false;
    }
}

}  // namespace platform_internal
