// The large pictures: a topographic map sheet (the menu screens' background, dark enough for
// text to read over it) and the start screen's view over a battlefield at dusk.
#pragma once

#include "mkdata/art/Canvas.h"

namespace mkdata::art {

struct MapSheetStyle {
    uint32_t seed = 1;
    double scale = 230;     // pixels per noise cell: the size of hills
    int brightness = 100;   // percent, applied at the end
    int saturation = 256;   // 256 keeps the colours, 0 is grey
    int gridStep = 100;     // map grid lines, 0 for none
};

// A map sheet: elevation tints, hill shading, contour lines, woods, a river and roads, a grid.
void PaintMapSheet(Canvas& canvas, Rect area, const MapSheetStyle& style);

// The start screen's picture: a dusk sky, ridges, a plain of fields under a faint hex grid,
// smoke, and armour on the near ridge.
void PaintBattlefieldView(Canvas& canvas, uint32_t seed);

}  // namespace mkdata::art
