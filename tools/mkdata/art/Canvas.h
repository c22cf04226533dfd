// A drawing canvas for the interface art: 8-bit colour with a coverage byte, drawn with hard
// edges (the 16-bit display shows no anti-aliasing well against the colour key), turned into
// RGB565 frames at the end with an ordered dither.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "mkdata/S16Writer.h"
#include "mkdata/art/Palette.h"

namespace mkdata::art {

struct Pixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;  // 0 transparent, 255 opaque; between gives a stipple when converted
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int Right() const { return x + w; }  // exclusive
    int Bottom() const { return y + h; }
    Rect Inset(int d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

struct Point {
    double x = 0;
    double y = 0;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);           // all transparent
    Canvas(int width, int height, Rgb fill);  // all opaque

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Rgb ColorAt(int x, int y) const;
    bool Opaque(int x, int y) const { return Inside(x, y) && At(x, y).a >= 128; }

    // Single pixels, clipped to the canvas.
    void Plot(int x, int y, Rgb c);
    // alpha 0-255 of c over what is there; over a transparent pixel it paints c with that
    // coverage.
    void Blend(int x, int y, Rgb c, int alpha);
    void Erase(int x, int y);

    void Fill(Rgb c) { FillRect(Bounds(), c); }
    void FillRect(Rect r, Rgb c);
    void BlendRect(Rect r, Rgb c, int alpha);
    void EraseRect(Rect r);
    // A one-pixel frame just inside r.
    void FrameRect(Rect r, Rgb c);
    void VerticalGradient(Rect r, Rgb top, Rgb bottom);
    void HorizontalGradient(Rect r, Rgb left, Rgb right);
    // A raised edge: light along the top and left, dark along the bottom and right.
    void Bevel(Rect r, Rgb light, Rgb dark, int thickness = 1);
    // Darkens the inside edge of r as though it were sunk into the surface.
    void InnerShadow(Rect r, int depth, int strength);

    // Hard-edged shapes. Coordinates are pixel centres for lines and edges in pixel units for
    // areas: a polygon covers the pixels whose centres lie inside it.
    void Line(int x0, int y0, int x1, int y1, Rgb c);
    void ThickLine(Point a, Point b, double width, Rgb c);
    void Polygon(std::initializer_list<Point> points, Rgb c);
    void Polygon(const std::vector<Point>& points, Rgb c);
    void BlendPolygon(const std::vector<Point>& points, Rgb c, int alpha);
    void Disc(Point centre, double radius, Rgb c);
    void Ellipse(Point centre, double rx, double ry, Rgb c);
    void BlendEllipse(Point centre, double rx, double ry, Rgb c, int alpha);
    void Ring(Point centre, double outer, double inner, Rgb c);

    // Lightens or darkens every opaque pixel of r by up to amount in luma, from a fixed seed.
    void Grain(Rect r, int amount, uint32_t seed);
    // Multiplies the colour of r by percent.
    void ShadeRect(Rect r, int percent);
    // Every opaque pixel: towards grey by t (256 = grey), then scaled by percent.
    void Mute(int t, int percent);
    void Lighten(int amount);

    // Draws src with its top-left at (x, y); transparent source pixels leave the canvas alone.
    void Draw(const Canvas& src, int x, int y);
    void DrawBlended(const Canvas& src, int x, int y, int alpha);
    // The shape of src's opaque pixels, offset by (dx, dy), darkens this canvas (a cast shadow).
    void CastShadow(const Canvas& src, int x, int y, int dx, int dy, int alpha);
    // A one-pixel rim of c around every opaque region (the outline of a sprite).
    void Outline(Rgb c);
    Canvas Crop(Rect r) const;
    Canvas MirroredLeftRight() const;

    // The RGB565 frame of this canvas: a 4 x 4 ordered dither on the colour and on partial
    // coverage; an opaque pixel never comes out as the colour key.
    S16Frame ToFrame() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

// The pixel value of an opaque colour, nudged off the colour key.
uint16_t PackOpaque(Rgb c);

// Deterministic noise in -1..1: Hash for grain, ValueNoise (smooth, period-free) for terrain.
double HashNoise(int x, int y, uint32_t seed);
double ValueNoise(double x, double y, uint32_t seed);
// Octaves of ValueNoise summed and scaled back to -1..1.
double FractalNoise(double x, double y, int octaves, uint32_t seed);

// FractalNoise sampled every step pixels over a w x h area and read back between the samples:
// the large pictures need smooth noise at every pixel, which is costly to compute exactly.
class NoiseGrid {
public:
    NoiseGrid(int w, int h, int step, double scale, int octaves, uint32_t seed, double originX = 0, double originY = 0,
              double stretchY = 1);
    double At(int x, int y) const;

private:
    int step_;
    int columns_;
    int rows_;
    std::vector<double> samples_;
};

}  // namespace mkdata::art
