// Painting into the movies' RGB frames: gradients, shapes with soft edges, and lettering with
// the game's own text layer.
#pragma once

#include <string>
#include <vector>

#include "MovieEncoder.h"

namespace mkdata::paint {

struct Color {
    double r = 0, g = 0, b = 0;
};
Color Mix(Color a, Color b, double t);

// alpha 0-1 of c over the pixel.
void Blend(RgbFrame& f, int x, int y, Color c, double alpha);
void VerticalGradient(RgbFrame& f, int top, int bottom, Color from, Color to);
void FillRect(RgbFrame& f, double x0, double y0, double x1, double y1, Color c, double alpha = 1);
void Disc(RgbFrame& f, double cx, double cy, double r, Color c, double alpha = 1);
// A filled polygon, even-odd.
struct Pt {
    double x, y;
};
void Polygon(RgbFrame& f, const std::vector<Pt>& points, Color c, double alpha = 1);
void Line(RgbFrame& f, double x0, double y0, double x1, double y1, double width, Color c, double alpha = 1);
// A star of five points.
void Star(RgbFrame& f, double cx, double cy, double r, double rotation, Color c);

// Text centred on cx with its top at y, in a sans face pixelHeight high, with a dark shadow.
// Nothing is drawn when no font is installed.
void Text(RgbFrame& f, const std::string& text, double cx, double y, int pixelHeight, bool bold, Color c,
          double alpha = 1);

}  // namespace mkdata::paint
