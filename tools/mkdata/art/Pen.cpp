/*
 * Turns shapes given in grid units into pixels on a canvas. The constructor fixes one scale and
 * one origin per pen; At applies both to points, while radii and stroke widths are only multiplied
 * by the scale. Compound shapes are built from simple ones: Box, Arc and Star end in Poly, while
 * Outline and Hex are chains of Stroke. The pen does not clip, so coordinates outside the grid map
 * to pixels outside its drawing area.
 */
#include "Pen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mkdata::art {

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

Pen::Pen(Canvas& canvas, Rect box, double gridWidth, double gridHeight) : canvas_(canvas)
{
    // The smaller ratio wins, so the design keeps its proportions: a 48 x 32 grid in a 96 x 40 box
    // gets 1.25, and the 36 spare pixels of width are split between both sides.
    scale_ = std::min(box.w / gridWidth, box.h / gridHeight);
    // Whole-pixel origins keep one-cell strokes on the pixel grid at scale 1.
    ox_ = std::round(box.x + (box.w - gridWidth * scale_) / 2);
    oy_ = std::round(box.y + (box.h - gridHeight * scale_) / 2);
}

// The explicit vector selects the other overload; passing the list itself would call this one
// again.
void Pen::Poly(std::initializer_list<Point> points, Rgb c) { Poly(std::vector<Point>(points), c); }

void Pen::Poly(const std::vector<Point>& points, Rgb c)
{
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (const Point& p : points)
        mapped.push_back(At(p.x, p.y));
    canvas_.Polygon(mapped, c);
}

void Pen::Box(double x, double y, double w, double h, Rgb c) { Poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c); }

void Pen::Stroke(double x0, double y0, double x1, double y1, double w, Rgb c)
{
    // The floor of one pixel keeps thin strokes from fading out at small scales.
    canvas_.ThickLine(At(x0, y0), At(x1, y1), std::max(1.0, w * scale_), c);
}

void Pen::Outline(std::initializer_list<Point> points, double w, Rgb c)
{
    const std::vector<Point> p(points);
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        Stroke(a.x, a.y, b.x, b.y, w, c);
        // A disc on each corner fills the notch between the two strokes that meet there.
        Disc(a.x, a.y, w / 2, c);
    }
}

void Pen::FrameBox(double x, double y, double w, double h, double stroke, Rgb c)
{
    Box(x, y, w, stroke, c);
    Box(x, y + h - stroke, w, stroke, c);
    Box(x, y, stroke, h, c);
    Box(x + w - stroke, y, stroke, h, c);
}

void Pen::Disc(double x, double y, double r, Rgb c) { canvas_.Disc(At(x, y), r * scale_, c); }

void Pen::Oval(double x, double y, double rx, double ry, Rgb c) { canvas_.Ellipse(At(x, y), rx * scale_, ry * scale_, c); }

void Pen::Ring(double x, double y, double outer, double inner, Rgb c)
{
    canvas_.Ring(At(x, y), outer * scale_, inner * scale_, c);
}

void Pen::Arc(double x, double y, double outer, double inner, double a0, double a1, Rgb c)
{
    std::vector<Point> points;
    // One step per 10 degrees, but at least six: 185 to 378 spans 193 degrees, giving 19 steps and
    // 40 points.
    const int steps = std::max(6, static_cast<int>(std::abs(a1 - a0) / 10));
    for (int i = 0; i <= steps; ++i) {
        const double a = Radians(a0 + (a1 - a0) * i / steps);
        points.push_back({x + std::cos(a) * outer, y + std::sin(a) * outer});
    }
    // The inner edge runs backwards so that both edges form one closed band.
    for (int i = steps; i >= 0; --i) {
        const double a = Radians(a0 + (a1 - a0) * i / steps);
        points.push_back({x + std::cos(a) * inner, y + std::sin(a) * inner});
    }
    Poly(points, c);
}

void Pen::Hex(double x, double y, double r, double stroke, Rgb c)
{
    for (int i = 0; i < 6; ++i) {
        const double a0 = Radians(60.0 * i), a1 = Radians(60.0 * (i + 1));
        Stroke(x + std::cos(a0) * r, y + std::sin(a0) * r, x + std::cos(a1) * r, y + std::sin(a1) * r, stroke, c);
    }
}

void Pen::Star(double x, double y, double outer, double inner, int points, Rgb c, double rotation)
{
    std::vector<Point> p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = Radians(rotation + 180.0 * i / points);
        p.push_back({x + std::cos(a) * r, y + std::sin(a) * r});
    }
    Poly(p, c);
}

}  // namespace mkdata::art
