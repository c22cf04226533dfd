// Side views of the kinds of unit, for the class buttons of the purchase screen and the kill
// tallies: designed on a 48 x 32 grid, ground at the bottom.
#pragma once

#include "mkdata/art/Canvas.h"

namespace mkdata::art {

enum class Silhouette { AirDefense, Antitank, Artillery, Infantry, Recon, Tank, Helicopter, Fighter, Bomber };

// main fills the shape, back is the colour of its cut-outs (wheels, windows).
void DrawSilhouette(Canvas& canvas, Silhouette kind, Rect box, Rgb main, Rgb back);

}  // namespace mkdata::art
