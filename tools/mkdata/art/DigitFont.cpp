/*
 * Renders numbers as blocks of solid colour, taking each glyph from a small bit table with one
 * byte per row. DrawDigits does all the drawing, and DrawNumberCentred turns an integer into text,
 * measures it with NumberWidth and calls DrawDigits twice. Measuring and drawing both skip
 * non-digits and both leave one scaled pixel between glyphs, so a change to one has to be made in
 * the other or centring drifts.
 */
#include "DigitFont.h"

namespace mkdata::art {

namespace {

// Rows top to bottom, most significant bit leftmost.
constexpr uint8_t kSmall[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr uint8_t kNormal[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x06, 0x08, 0x10, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

}  // namespace

int DigitWidth(DigitSize size) { return size == DigitSize::Small ? 3 : 5; }
int DigitHeight(DigitSize size) { return size == DigitSize::Small ? 5 : 7; }

// Each digit takes its width plus one gap, less the gap after the last: "12" in Small at scale 2
// gives (2 * 4 - 1) * 2 = 14. Text without digits gives 0, not a negative width.
int NumberWidth(const std::string& text, DigitSize size, int scale)
{
    int n = 0;
    for (char ch : text)
        n += (ch >= '0' && ch <= '9') ? 1 : 0;
    return n == 0 ? 0 : (n * (DigitWidth(size) + 1) - 1) * scale;
}

void DrawDigits(Canvas& canvas, int x, int y, const std::string& text, Rgb color, DigitSize size, int scale)
{
    const int w = DigitWidth(size), h = DigitHeight(size);
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            continue;
        const int d = ch - '0';
        for (int row = 0; row < h; ++row) {
            const int bits = size == DigitSize::Small ? kSmall[d][row] : kNormal[d][row];
            for (int col = 0; col < w; ++col)
                if (bits & (1 << (w - 1 - col)))
                    canvas.FillRect({x + col * scale, y + row * scale, scale, scale}, color);
        }
        // Advances only after a drawn digit, so a skipped character leaves no hole.
        x += (w + 1) * scale;
    }
}

void DrawNumberCentred(Canvas& canvas, int cx, int cy, int value, Rgb color, Rgb shadow, DigitSize size, int scale)
{
    // A negative value loses its minus sign in DrawDigits: -5 shows as 5.
    const std::string text = std::to_string(value);
    const int x = cx - NumberWidth(text, size, scale) / 2;
    const int y = cy - DigitHeight(size) * scale / 2;
    // The shadow goes first so that the digits cover it where they overlap.
    DrawDigits(canvas, x + 1, y + 1, text, shadow, size, scale);
    DrawDigits(canvas, x, y, text, color, size, scale);
}

}  // namespace mkdata::art
