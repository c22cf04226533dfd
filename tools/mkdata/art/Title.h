// The game's name lettered into a picture: the title over the start screen's sky.
#pragma once

#include "mkdata/art/Canvas.h"

namespace mkdata::art {

// The name, large and in brass with its shadow, centred on cx with its top at y.
void PaintGameTitle(Canvas& c, int cx, int y);

}  // namespace mkdata::art
