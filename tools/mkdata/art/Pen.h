// Drawing in a design grid: shapes are laid out on a grid of cells (16 x 16 for the button
// symbols) and the pen scales and centres them into any box, so one design serves a 21-pixel
// ability icon and a 53-pixel class button alike.
#pragma once

#include <initializer_list>
#include <vector>

#include "mkdata/art/Canvas.h"

namespace mkdata::art {

class Pen {
public:
    Pen(Canvas& canvas, Rect box, double gridWidth = 16, double gridHeight = 16);

    Canvas& Target() { return canvas_; }
    double Scale() const { return scale_; }
    Point At(double x, double y) const { return {ox_ + x * scale_, oy_ + y * scale_}; }

    void Poly(std::initializer_list<Point> points, Rgb c);
    void Poly(const std::vector<Point>& points, Rgb c);
    void Box(double x, double y, double w, double h, Rgb c);
    // A stroke of width w (grid units) between two points.
    void Stroke(double x0, double y0, double x1, double y1, double w, Rgb c);
    // A closed outline through the points, stroke width w.
    void Outline(std::initializer_list<Point> points, double w, Rgb c);
    void FrameBox(double x, double y, double w, double h, double stroke, Rgb c);
    void Disc(double x, double y, double r, Rgb c);
    void Oval(double x, double y, double rx, double ry, Rgb c);
    void Ring(double x, double y, double outer, double inner, Rgb c);
    // An annulus sector from angle a0 to a1 in degrees (0 = right, 90 = down).
    void Arc(double x, double y, double outer, double inner, double a0, double a1, Rgb c);
    // A regular flat-topped hexagon outline of radius r.
    void Hex(double x, double y, double r, double stroke, Rgb c);
    void Star(double x, double y, double outer, double inner, int points, Rgb c, double rotation = -90);

private:
    Canvas& canvas_;
    double scale_;
    double ox_;
    double oy_;
};

}  // namespace mkdata::art
