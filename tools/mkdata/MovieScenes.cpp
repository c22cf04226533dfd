/*
 * Draws the pictures of the intro, the credits and the two victory movies, one frame per call.
 * Each function turns the frame number into a time t from 0 to 1 and derives its positions, fades
 * and colours from that, so no motion is carried over from the frame before. Layers are painted
 * from back to front, and later ones hide earlier ones. Shapes and lettering come from the paint
 * functions; the flags are worked out point by point as colours and then sampled through a wave.
 */
#include "MovieScenes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "MoviePaint.h"

namespace mkdata {

using namespace paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Eases in and out: 0.25 gives 0.156 and 0.5 gives 0.5. Times outside 0-1 are clamped, so callers
// can write (t - start) * speed and get 0 before the start and 1 after the end.
double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The height of a ridge line at x: a few sines, so hills roll rather than repeat.
double Ridge(double x, double base, double amplitude, double seed) {
    // The three weights add up to 1, so the line stays within amplitude of base. The seed shifts
    // the waves sideways.
    return base - amplitude * (0.5 * std::sin(x * 0.011 + seed) + 0.3 * std::sin(x * 0.027 + seed * 2.1) +
                               0.2 * std::sin(x * 0.063 + seed * 0.7));
}

// Fills from the ridge line to the bottom of the frame, hiding whatever was drawn there before.
void FillRidge(RgbFrame& f, double base, double amplitude, double seed, Color c) {
    for (int x = 0; x < f.width; ++x) {
        const int top = int(Ridge(x, base, amplitude, seed));
        for (int y = std::max(0, top); y < f.height; ++y) Blend(f, x, y, c, 1);
    }
}

// A tank seen from the side, facing right, its tracks' bottom at (x, y).
void Tank(RgbFrame& f, double x, double y, double scale, Color body) {
    const Color dark = Mix(body, {0, 0, 0}, 0.4);
    Polygon(
        f, {{x - 34 * scale, y}, {x + 34 * scale, y}, {x + 40 * scale, y - 9 * scale}, {x - 40 * scale, y - 9 * scale}},
        dark);
    // Six wheels 11.2 units apart, from 28 units behind the middle to 28 ahead of it.
    for (int i = 0; i < 6; ++i)
        Disc(f, x - 28 * scale + i * 11.2 * scale, y - 4.5 * scale, 4 * scale, Mix(dark, {40, 40, 40}, 0.3));
    Polygon(f,
            {{x - 38 * scale, y - 9 * scale},
             {x + 38 * scale, y - 9 * scale},
             {x + 30 * scale, y - 17 * scale},
             {x - 34 * scale, y - 17 * scale}},
            body);
    Polygon(f,
            {{x - 16 * scale, y - 17 * scale},
             {x + 14 * scale, y - 17 * scale},
             {x + 10 * scale, y - 26 * scale},
             {x - 12 * scale, y - 26 * scale}},
            body);
    Line(f, x + 12 * scale, y - 22 * scale, x + 52 * scale, y - 23 * scale, 2.6 * scale, body);
}

// The nose is at (x, y) and points left; the body runs 44 units to the right of it, with a fin
// above and a wing below.
void Jet(RgbFrame& f, double x, double y, double scale, Color c) {
    Polygon(f,
            {{x, y},
             {x + 30 * scale, y - 3 * scale},
             {x + 36 * scale, y - 11 * scale},
             {x + 40 * scale, y - 2 * scale},
             {x + 44 * scale, y},
             {x + 30 * scale, y + 3 * scale}},
            c);
    Polygon(f, {{x + 12 * scale, y}, {x + 28 * scale, y}, {x + 36 * scale, y + 10 * scale}}, c);
}

}  // namespace

void DrawIntroFrame(int frame, int frames, RgbFrame& f) {
    // The last frame lands exactly on t = 1; the max keeps a movie of one frame from dividing by
    // zero.
    const double t = double(frame) / std::max(1, frames - 1);
    // Dawn is complete at t = 1 / 1.4, about 0.71, and the colours below then hold still.
    const double dawn = Smooth(t * 1.4);
    const int horizon = f.height * 2 / 3;
    VerticalGradient(f, 0, horizon + 40, Mix({8, 10, 40}, {40, 52, 110}, dawn),
                     Mix({70, 40, 60}, {236, 150, 70}, dawn));
    // The sun comes up behind the hills.
    const double sunY = horizon + 20 - 70 * dawn;
    Disc(f, f.width * 0.7, sunY, 46, {255, 210, 140}, 0.25);
    Disc(f, f.width * 0.7, sunY, 34, {255, 230, 170});
    // Guns flash on the far ridge before light.
    for (int k = 0; k < 4; ++k) {
        // The flashes start at t = 0.08, 0.17, 0.26 and 0.35. Each lasts 0.06, growing from radius
        // 14 to about 17.6 as it fades out.
        const double at = 0.08 + k * 0.09, age = t - at;
        if (age >= 0 && age < 0.06)
            Disc(f, f.width * (0.15 + 0.2 * k), horizon - 18, 14 + 60 * age, {255, 180, 80}, 1 - age / 0.06);
    }
    FillRidge(f, horizon - 8, 22, 1.3, Mix({30, 22, 40}, {92, 74, 88}, dawn));
    FillRidge(f, horizon + 34, 16, 4.1, Mix({18, 20, 16}, {52, 60, 38}, dawn));
    // An armoured column along the near ridge.
    const Color armour = Mix({12, 14, 10}, {38, 44, 30}, dawn);
    for (int i = 0; i < 4; ++i) {
        // The tanks follow one another 130 pixels apart. At t = 1 the first is 140 pixels past the
        // right edge and the last is still 250 short of it.
        const double x = -120 + (f.width + 260) * t - i * 130;
        // The ridge values must match those of the nearer FillRidge above, or the tanks would
        // float or sink. The 6 pixels set the tracks a little into the ground.
        Tank(f, x, Ridge(x, horizon + 34, 16, 4.1) + 6, 0.9, armour);
    }
    // Two jets cross the sky, right to left, with their trails.
    for (int i = 0; i < 2; ++i) {
        // Jet i sets off at t = 0.25 + 0.05 * i and takes 0.625 of the movie to cross. The clamp
        // keeps it beyond the right edge before that and beyond the left edge afterwards.
        const double x = f.width + 60 - (f.width + 200) * std::clamp((t - 0.25 - 0.05 * i) * 1.6, 0.0, 1.0);
        const double y = 70 + 30 * i;
        Line(f, x + 44, y, std::min<double>(f.width, x + 300), y - 4, 2, {230, 230, 240}, 0.35);
        Jet(f, x, y, 0.9, {30, 32, 40});
    }
    // The lowest the tracks can reach is horizon + 34 + 16 + 6 = horizon + 56, so this band of
    // ground does not cover them.
    FillRect(f, 0, horizon + 60, f.width, f.height, Mix({10, 12, 8}, {30, 34, 22}, dawn));
    // The title fades in.
    const double title = Smooth((t - 0.45) * 3);
    if (title > 0) {
        Text(f, "KELVORN", f.width / 2.0, 30, 96, true, {236, 200, 96}, title);
        Text(f, "OPERATIONAL COMMAND", f.width / 2.0, 138, 22, true, {230, 226, 210}, Smooth((t - 0.6) * 3));
    }
}

void DrawCreditsFrame(int frame, int frames, RgbFrame& f) {
    const double t = double(frame) / std::max(1, frames - 1);
    VerticalGradient(f, 0, f.height, {16, 28, 20}, {6, 12, 8});
    // A faint hex grid, as on a campaign map.
    const double r = 28, w = r * std::sqrt(3.0);
    for (int row = -1; row * r * 1.5 < f.height + r; ++row)
        for (int col = -1; col * w < f.width + w; ++col) {
            // Odd rows move half a hex sideways; row -1 counts as odd too, since -1 % 2 is not
            // zero in C++. The grid drifts 40 pixels down over the movie.
            const double cx = col * w + (row % 2 ? w / 2 : 0), cy = row * r * 1.5 + std::fmod(t * 40, r * 3);
            for (int k = 0; k < 6; ++k) {
                const double a0 = kPi / 6 + k * kPi / 3, a1 = a0 + kPi / 3;
                Line(f, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1), 1,
                     {70, 110, 80}, 0.35);
            }
        }
    static const struct {
        const char* text;
        int size;
        bool bold;
    } kLines[] = {{"KELVORN", 56, true},
                  {"", 20, false},
                  {"Design and Programming", 20, true},
                  {"The Kelvorn Team", 18, false},
                  {"", 16, false},
                  {"Art", 20, true},
                  {"Drawn in code", 18, false},
                  {"", 16, false},
                  {"Music and Sound", 20, true},
                  {"Synthesized note by note", 18, false},
                  {"", 16, false},
                  {"Thank you for playing", 22, true}};
    // The list starts 10 pixels below the frame and ends with its top at -350. The last line lies
    // 392 pixels down the list, so it finishes at y = 42, still in view. Changing the lines or
    // their sizes moves that end point.
    double y = f.height + 10 - t * (f.height + 360);
    for (const auto& line : kLines) {
        if (*line.text && y > -80 && y < f.height)
            Text(f, line.text, f.width / 2.0, y, line.size, line.bold,
                 line.bold ? Color{236, 200, 96} : Color{220, 224, 210});
        // Advances for blank and hidden lines as well, so blank entries act as gaps of their size
        // plus 14.
        y += line.size + 14;
    }
}

namespace {

// Tests one point against the outline that paint::Star would fill, for a flag that is computed as
// colours and not painted into a frame. A ray to the side flips inside at each edge it crosses;
// starting with j = 9 closes the outline.
bool PointInStar(double x, double y, double cx, double cy, double r, double rotation) {
    Pt points[10];
    for (int i = 0; i < 10; ++i) {
        const double a = rotation - kPi / 2 + i * kPi / 5, radius = i % 2 == 0 ? r : r * 0.38;
        points[i] = {cx + radius * std::cos(a), cy + radius * std::sin(a)};
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((points[i].y > y) != (points[j].y > y) &&
            x < points[j].x + (y - points[j].y) * (points[i].x - points[j].x) / (points[i].y - points[j].y))
            inside = !inside;
    return inside;
}

// u runs from the hoist to the fly and v from top to bottom, both 0-1. They are scaled to a grid
// of 30 x 20 units, in which the stars are placed.
Color RedStarsFlag(double u, double v) {
    const Color red{222, 41, 16}, gold{255, 222, 0};
    // The large star and four small ones turned towards it, in the hoist's upper quarter.
    const double x = u * 30, y = v * 20;
    // The farthest small star reaches x = 13 and y = 10, so the rest of the cloth needs no star
    // test.
    if (x > 16 || y > 11) return red;
    if (PointInStar(x, y, 5, 5, 3, 0)) return gold;
    const double small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (const auto& s : small)
        if (PointInStar(x, y, s[0], s[1], 1, std::atan2(5 - s[1], 5 - s[0]) + kPi / 2)) return gold;
    return red;
}

Color StripesFlag(double u, double v) {
    const Color red{178, 34, 52}, white{240, 240, 240}, blue{60, 59, 110};
    if (u < 0.4 && v < 7.0 / 13) {
        // Rows of stars in the canton, as white dots.
        const double sx = u / 0.4 * 12, sy = v / (7.0 / 13) * 10;
        const int row = int(sy), col = int(sx);
        const bool shifted = row % 2 == 1;
        const double cx = col + 0.5, cy = row + 0.5;
        if (((col + (shifted ? 1 : 0)) % 2 == 0) && std::hypot(sx - cx, sy - cy) < 0.35) return white;
        return blue;
    }
    return int(v * 13) % 2 == 0 ? red : white;
}

}  // namespace

void DrawVictoryFrame(Flag flag, int frame, int frames, RgbFrame& f) {
    const double t = double(frame) / std::max(1, frames - 1);
    VerticalGradient(f, 0, f.height, {30, 40, 70}, {150, 160, 180});
    const double left = f.width * 0.18, top = f.height * 0.12;
    const double width = f.width * 0.64, height = width * 2 / 3;
    // The pole.
    FillRect(f, left - 8, top - 10, left - 2, f.height, {90, 80, 60});
    Disc(f, left - 5, top - 12, 6, {210, 180, 90});
    // One and a half waves pass along the cloth during the movie.
    const double phase = t * 2 * kPi * 1.5;
    // The cloth's pattern is worked out once per flag; each frame only waves it.
    constexpr int kTexW = 480, kTexH = 320;
    static std::vector<Color> textures[2];
    std::vector<Color>& texture = textures[flag == Flag::RedStars ? 0 : 1];
    if (texture.empty()) {
        texture.resize(size_t(kTexW) * kTexH);
        for (int ty = 0; ty < kTexH; ++ty)
            for (int tx = 0; tx < kTexW; ++tx) {
                const double u = (tx + 0.5) / kTexW, v = (ty + 0.5) / kTexH;
                texture[size_t(ty) * kTexW + tx] = flag == Flag::RedStars ? RedStarsFlag(u, v) : StripesFlag(u, v);
            }
    }
    for (int x = int(left); x < int(left + width); ++x) {
        const double u = (x - left) / width;
        // The cloth waves more towards the fly, and is lit by the slope of its folds.
        const double wave = 9 * u * std::sin(u * 9 - phase);
        // The slope of the sine per pixel, made six times stronger for the lighting. Near the fly
        // of a cloth 400 pixels wide it reaches about 1.2 either way, so the light runs from about
        // 0.7 to 1.3.
        const double slope = 9 * u * 9 * std::cos(u * 9 - phase) / width * 6;
        const double light = std::clamp(1.0 + 0.25 * slope, 0.6, 1.3);
        const int tx = std::min(kTexW - 1, int(u * kTexW));
        for (int y = int(top + wave); y < int(top + height + wave) + 1; ++y) {
            const double v = (y - top - wave) / height;
            // The row range is rounded outwards, so rows just off the cloth are dropped here.
            if (v < 0 || v >= 1) continue;
            const Color c = texture[size_t(std::min(kTexH - 1, int(v * kTexH))) * kTexW + tx];
            // Light above 1 can push a channel past 255; Blend clamps it.
            Blend(f, x, y, {c.r * light, c.g * light, c.b * light}, 1);
        }
    }
    const double shown = Smooth((t - 0.2) * 3);
    if (shown > 0) Text(f, "VICTORY", f.width / 2.0, f.height * 0.74, 72, true, {250, 214, 100}, shown);
}

}  // namespace mkdata
