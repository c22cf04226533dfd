// What the text files share: a font as its rendered glyphs, the layout of a text into lines, and
// the Windows-1252 code points.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PlatformText.h"

// One run of set pixels in a glyph row, relative to the glyph's origin on the baseline.
struct GlyphSpan {
    int16_t y = 0;  // negative above the baseline
    int16_t x = 0;
    int16_t length = 0;
};

struct Glyph {
    int32_t advance = 0;  // whole pixels to the next character's origin
    std::vector<GlyphSpan> spans;
};

// Every one of the 256 characters is rendered when the font is made, so a font never changes
// afterwards and needs no lock.
struct GameFont {
    int32_t pixelHeight = 0;
    int32_t lineHeight = 0;
    int32_t ascent = 0;  // from a line's top to its baseline
    std::array<Glyph, 256> glyphs;

    const Glyph& GlyphOf(char c) const { return glyphs[uint8_t(c)]; }
};

namespace platform_internal {

// Text1252.cpp: the Unicode code point of a Windows-1252 byte; 0 for the five bytes the code
// page leaves unassigned.
uint32_t Cp1252ToCodePoint(uint8_t byte);

// TextFontFile.cpp: where the font of a weight is, and which face in the file.
struct FontFileChoice {
    std::string path;
    int32_t faceIndex = 0;
};
bool ChooseFontFile(bool bold, FontFileChoice& out, std::string& error);

// TextLayout.cpp: one laid-out line, the bytes [begin, end) of the text.
struct TextLine {
    int32_t begin = 0;
    int32_t end = 0;
    int32_t width = 0;
};
// Breaks text[0, length) into lines as DrawTextInto describes for these format bits; wrapWidth
// is used with TEXT_WORDBREAK.
std::vector<TextLine> LayOutText(const char* text, int32_t length, uint32_t format, int32_t wrapWidth,
                                 const GameFont& font);

}  // namespace platform_internal
