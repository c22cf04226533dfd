// The art's only lettering: digits, where the game shows numbers inside pictures (the attack
// cursor's predicted losses, the strength tags, player counts). Two hand-set sizes.
#pragma once

#include <string>

#include "mkdata/art/Canvas.h"

namespace mkdata::art {

enum class DigitSize {
    Small,   // 3 x 5
    Normal,  // 5 x 7
};

int DigitWidth(DigitSize size);
int DigitHeight(DigitSize size);
// Width of text (digits only) with one pixel between glyphs, at scale.
int NumberWidth(const std::string& text, DigitSize size, int scale = 1);
// Draws the digits of text with the top-left at (x, y); other characters are skipped.
void DrawDigits(Canvas& canvas, int x, int y, const std::string& text, Rgb color, DigitSize size, int scale = 1);
// Centred on (cx, cy), with a one-pixel shadow down and right.
void DrawNumberCentred(Canvas& canvas, int cx, int cy, int value, Rgb color, Rgb shadow, DigitSize size, int scale = 1);

}  // namespace mkdata::art
