// Text into surfaces: proportional fonts by pixel height and weight, Windows-1252 text drawn in
// one colour on a transparent background, laid out in a rectangle, and measured.
//
// Glyphs are drawn unblended: a pixel takes the colour where the glyph covers at least half of
// it and is left alone elsewhere, so text on colour-keyed surfaces gets no fringes.
//
// A font is read once, when it is made, and never changes afterwards; any thread may measure or
// draw with it (each surface is still drawn by one thread at a time).
#pragma once

#include <cstdint>
#include <string>

#include "Surface.h"

struct GameFont;

// The smallest and largest pixel heights a font can be made with.
constexpr int32_t kMinFontPixelHeight = 4;
constexpr int32_t kMaxFontPixelHeight = 128;

// The distance from one line of text to the next: the one rule that ties a font's pixel height
// to its line spacing (a 12-pixel font has lines 14 pixels apart). 0 outside the heights above.
constexpr int32_t LineSpacingForPixelHeight(int32_t pixelHeight) {
    return pixelHeight < kMinFontPixelHeight || pixelHeight > kMaxFontPixelHeight ? 0 : pixelHeight + 2;
}

// The font file CreateGameFont uses for this weight: headless, DejaVu Sans from its Debian
// package when it is there, otherwise (and on the desktop) the sans face fontconfig chooses.
// Empty when no font is installed.
std::string FindGameFontFile(bool bold);

// A sans-serif font whose characters are pixelHeight pixels high (the em size that gives the
// line spacing above). Null when the height is outside kMinFontPixelHeight..kMaxFontPixelHeight
// or no font can be found or read; error (when given) then says why in one line.
GameFont* CreateGameFont(int32_t pixelHeight, bool bold, std::string* error = nullptr);
void ReleaseGameFont(GameFont* font);

// The line spacing of the font (LineSpacingForPixelHeight of its height); 0 for a null font.
int32_t GetFontLineHeight(const GameFont* font);

struct TextExtent {
    int32_t width = 0;
    int32_t height = 0;
};

// The advance width of the first length bytes of text (length -1: up to its terminator; a
// terminator inside the length ends it early) as one line: line breaks are not honoured and,
// like every control character, take no room. height is the font's line spacing. A null text or
// font, or a length below -1, measures {0, 0}.
TextExtent MeasureTextExtent(const char* text, int32_t length, const GameFont* font);

enum TextFormat : uint32_t {
    TEXT_LEFT = 0x00,
    TEXT_CENTER = 0x01,      // each line centred between rect's left and right
    TEXT_RIGHT = 0x02,       // each line ending at rect's right
    TEXT_VCENTER = 0x04,     // with TEXT_SINGLELINE only: the line centred between top and bottom
    TEXT_WORDBREAK = 0x10,   // lines wrapped at spaces to rect's width; a word wider than that
                             // stays whole on a line of its own
    TEXT_SINGLELINE = 0x20,  // one line: "\n" and "\r" take no room and break nothing
    TEXT_NOCLIP = 0x40,      // drawn beyond rect (still only inside the surface)
    TEXT_CALCRECT = 0x80,    // measure only: rect's right and bottom are set to the text's extent
                             // (left and top stay), nothing is drawn, target may be null
};

// The longest text DrawTextInto takes, in bytes.
constexpr int32_t kMaxDrawTextBytes = 65535;

// Lays text (Windows-1252, up to its terminator) out in rect and draws it into target in colour,
// clipped to rect (unless TEXT_NOCLIP) and to the surface. "\n", "\r\n" and a lone "\r" end a
// line; a text that ends in a line break has an empty last line. Lines are GetFontLineHeight
// apart, starting at rect's top.
//
// Returns the height of the text in pixels: its line count times the line spacing (0 for an
// empty text). A vertically centred line (TEXT_VCENTER | TEXT_SINGLELINE, drawn) instead returns
// the distance from rect's top to the bottom of that line.
// Returns -1 and changes nothing (neither pixels nor rect) for a null font or text, a text
// longer than kMaxDrawTextBytes, unknown or contradictory format bits, a rect whose right or
// bottom lies before its left or top or whose corners lie beyond +-kMaxTextCoord, a null target
// without TEXT_CALCRECT, or a target that cannot be locked (lost, locked already; one that is
// only busy for a moment is waited for).
constexpr int32_t kMaxTextCoord = 1 << 24;
int32_t DrawTextInto(Surface* target, const char* text, Rect& rect, uint32_t format, uint16_t colour,
                     const GameFont* font);
