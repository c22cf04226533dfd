// Cutting a text into lines: at line breaks, and with word breaking at the last space before a
// line would grow wider than its rectangle.
#include "TextInternal.h"

namespace platform_internal {
namespace {

int32_t WidthOf(const char* text, int32_t begin, int32_t end, const GameFont& font) {
    int32_t width = 0;
    for (int32_t i = begin; i < end; ++i) width += font.GlyphOf(text[i]).advance;
    return width;
}

// Wraps the hard line [begin, end). A line breaks only where a word ends before spaces; the
// spaces at a break belong to neither line, and a word too wide for any line keeps one alone.
void WrapLine(const char* text, int32_t begin, int32_t end, int32_t wrapWidth, const GameFont& font,
              std::vector<TextLine>& lines) {
    int32_t start = begin;
    for (;;) {
        int32_t x = 0;
        int32_t breakAt = -1;  // the end of the last word followed by a space
        int32_t widthAtBreak = 0;
        int32_t i = start;
        for (; i < end; ++i) {
            const int32_t advance = font.GlyphOf(text[i]).advance;
            if (text[i] == ' ') {
                if (i > start && text[i - 1] != ' ') {
                    breakAt = i;
                    widthAtBreak = x;
                }
            } else if (x + advance > wrapWidth && breakAt > start) {
                break;
            }
            x += advance;
        }
        if (i == end) {
            lines.push_back(TextLine{start, end, x});
            return;
        }
        lines.push_back(TextLine{start, breakAt, widthAtBreak});
        start = breakAt;
        while (start < end && text[start] == ' ') ++start;
    }
}

}  // namespace

std::vector<TextLine> LayOutText(const char* text, int32_t length, uint32_t format, int32_t wrapWidth,
                                 const GameFont& font) {
    std::vector<TextLine> lines;
    if (length <= 0) return lines;
    if (format & TEXT_SINGLELINE) {
        lines.push_back(TextLine{0, length, WidthOf(text, 0, length, font)});
        return lines;
    }
    int32_t begin = 0;
    for (;;) {
        int32_t end = begin;
        while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
        if (format & TEXT_WORDBREAK)
            WrapLine(text, begin, end, wrapWidth, font, lines);
        else
            lines.push_back(TextLine{begin, end, WidthOf(text, begin, end, font)});
        if (end == length) return lines;
        begin = end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? 2 : 1);
    }
}

}  // namespace platform_internal
