// fire.s16 and explode.s16: the animations of a unit firing and of a unit destroyed.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "mkdata/ArtBuilders.h"
#include "mkdata/art/Canvas.h"

namespace mkdata {

namespace {

using namespace art;

// Firing frames are cut out of this canvas, centred on the unit, and keep their place in it as
// their offsets; the game mirrors them for the facings that look left.
constexpr int kFireCanvas = 96;
constexpr double kCentre = kFireCanvas / 2.0;

struct Direction {
    double dx;
    double dy;
};

// Facing 0 looks down the screen, 4 to the right, 8 up.
Direction DirectionOf(int d)
{
    const double a = d * std::numbers::pi / 8;
    return {std::sin(a), std::cos(a)};
}

Rgb FireColor(double heat)
{
    // 1 white-hot, 0.5 orange, 0 dull red.
    if (heat > 0.75)
        return Mix(Rgb{255, 214, 120}, Rgb{255, 252, 226}, static_cast<int>((heat - 0.75) * 4 * 256));
    if (heat > 0.4)
        return Mix(Rgb{236, 120, 40}, Rgb{255, 214, 120}, static_cast<int>((heat - 0.4) / 0.35 * 256));
    return Mix(Rgb{150, 44, 24}, Rgb{236, 120, 40}, static_cast<int>(std::max(0.0, heat) / 0.4 * 256));
}

// A flash: a bright core stretched along the shot with petals to the sides.
void Flash(Canvas& c, Point at, Direction d, double length, double width, double heat)
{
    const double ang = std::atan2(d.dy, d.dx);
    for (int y = static_cast<int>(at.y - length - 2); y <= at.y + length + 2; ++y) {
        for (int x = static_cast<int>(at.x - length - 2); x <= at.x + length + 2; ++x) {
            const double px = x + 0.5 - at.x, py = y + 0.5 - at.y;
            const double u = px * d.dx + py * d.dy;   // along the shot
            const double v = -px * d.dy + py * d.dx;  // across it
            const double along = u >= 0 ? u / length : -u / (length * 0.35);
            const double spread = std::abs(v) / (width * (1 - 0.6 * std::max(0.0, along)));
            const double petal = 0.25 * std::cos(std::atan2(v, u) * 5 + ang);
            const double r = std::sqrt(along * along + spread * spread) - petal * 0.5;
            if (r < 1)
                c.Blend(x, y, FireColor(heat * (1 - r * 0.8)), 255);
        }
    }
}

// A puff of smoke. Thin smoke breaks up in clumps (a noise threshold) rather than in the even
// stipple of a dither, which would look like a screen door.
void Puff(Canvas& c, Point at, double radius, Rgb color, int alpha, uint32_t seed)
{
    for (int y = static_cast<int>(at.y - radius * 1.3); y <= at.y + radius * 1.3; ++y) {
        for (int x = static_cast<int>(at.x - radius * 1.3); x <= at.x + radius * 1.3; ++x) {
            const double px = x + 0.5 - at.x, py = y + 0.5 - at.y;
            const double a = std::atan2(py, px);
            const double edge = radius * (1 + 0.22 * ValueNoise(a * 2 + 10, seed * 0.37, seed));
            const double r = std::sqrt(px * px + py * py);
            if (r >= edge)
                continue;
            const double density = alpha / 255.0 * std::min(1.0, (edge - r) / std::max(2.0, radius * 0.35));
            const double clump = (ValueNoise(x / 2.5, y / 2.5, seed + 5) + 1) / 2;
            if (density < clump * 0.95)
                continue;
            const double shade = 0.75 + 0.35 * (-px - py) / (radius * 2);
            c.Plot(x, y, Shade(color, static_cast<int>(shade * 100)));
        }
    }
}

S16Frame CutFromCanvas(const Canvas& c)
{
    int left = c.Width(), top = c.Height(), right = -1, bottom = -1;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.At(x, y).a >= 16) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        left = top = right = bottom = static_cast<int>(kCentre);
    S16Frame f = c.Crop({left, top, right - left + 1, bottom - top + 1}).ToFrame();
    f.xOffset = left;
    f.yOffset = top;
    f.canvasWidth = static_cast<uint32_t>(c.Width());
    f.canvasHeight = static_cast<uint32_t>(c.Height());
    return f;
}

Canvas GunFrame(int direction, int k)
{
    Canvas c(kFireCanvas, kFireCanvas);
    const Direction d = DirectionOf(direction);
    const Point muzzle{kCentre + d.dx * 24, kCentre + d.dy * 24 - 3};
    const uint32_t seed = static_cast<uint32_t>(direction * 31 + 7);
    // Smoke first, so that the flash burns in front of it.
    if (k >= 2) {
        const double t = (k - 2) / 7.0;
        const Point at{muzzle.x + d.dx * (4 + 10 * t), muzzle.y + d.dy * (4 + 10 * t) - 8 * t};
        Puff(c, at, 5 + 9 * t, Mix(Rgb{110, 104, 94}, Rgb{150, 146, 138}, static_cast<int>(t * 256)),
             static_cast<int>(255 * (1 - t * 0.6)), seed + static_cast<uint32_t>(k));
        if (k >= 4)
            Puff(c, {at.x - d.dx * 6, at.y - d.dy * 6 + 2}, 3 + 5 * t, Rgb{96, 90, 82}, static_cast<int>(240 * (1 - t * 0.7)), seed + 40);
    }
    const double flash[] = {0.6, 1.0, 0.75, 0.45, 0.2};
    if (k < 5)
        Flash(c, muzzle, d, 7 + 9 * flash[k], 3.5 + 3 * flash[k], 0.5 + 0.5 * flash[k]);
    return c;
}

Canvas ArtilleryFrame(int direction, int k)
{
    Canvas c(kFireCanvas, kFireCanvas);
    const Direction d = DirectionOf(direction);
    // The tube points up into the sky: its muzzle stands above the unit.
    const Point muzzle{kCentre + d.dx * 20, kCentre + d.dy * 14 - 12};
    const uint32_t seed = static_cast<uint32_t>(direction * 17 + 3);
    const double t = k / 9.0;
    // The blast raises dust round the piece.
    if (k >= 1) {
        const double r = 10 + 16 * t;
        for (int i = 0; i < 10; ++i) {
            const double a = i * std::numbers::pi / 5 + direction;
            Puff(c, {kCentre + std::cos(a) * r, kCentre + 8 + std::sin(a) * r * 0.45}, 4 + 5 * t, Rgb{132, 116, 88},
                 static_cast<int>(240 * (1 - t * 0.7)), seed + static_cast<uint32_t>(i));
        }
    }
    if (k >= 2)
        Puff(c, {muzzle.x + d.dx * 6 * t, muzzle.y - 14 * t}, 6 + 10 * t, Rgb{140, 134, 124}, static_cast<int>(255 * (1 - t * 0.6)), seed + 50);
    const double flash[] = {0.8, 1.0, 0.8, 0.5, 0.25};
    // The shot leaves upwards and forwards.
    const double ux = d.dx * 0.8, uy = d.dy * 0.5 - 0.6;
    const double n = std::hypot(ux, uy);
    if (k < 5)
        Flash(c, muzzle, {ux / n, uy / n}, 9 + 11 * flash[k], 5 + 4 * flash[k], 0.55 + 0.45 * flash[k]);
    return c;
}

Canvas InfantryFrame(int direction, int k)
{
    // Small arms: short flashes along a firing line, winking on and off.
    Canvas c(kFireCanvas, kFireCanvas);
    const Direction d = DirectionOf(direction);
    const Direction across{-d.dy, d.dx};
    for (int i = -2; i <= 2; ++i) {
        const bool on = ((k + i + 4) % 3) == 0 && k < 7;
        const Point at{kCentre + d.dx * 13 + across.dx * i * 5, kCentre + d.dy * 13 + across.dy * i * 5 - 2};
        if (k >= 2)
            Puff(c, {at.x + d.dx * 3, at.y + d.dy * 3 - k * 0.6}, 2 + k * 0.6, Rgb{150, 146, 136}, 220 - k * 20,
                 static_cast<uint32_t>(direction * 5 + i + 20));
        if (on)
            Flash(c, at, d, 6, 2.5, 1.0);
    }
    return c;
}

Canvas RocketFrame(int direction, int k)
{
    // A rocket leaves the launcher and climbs away in the direction it faces.
    Canvas c(kFireCanvas, kFireCanvas);
    const Direction d = DirectionOf(direction);
    const double t = k / 9.0;
    const Point start{kCentre + d.dx * 10, kCentre + d.dy * 8 - 4};
    const Point head{start.x + d.dx * 38 * t, start.y + d.dy * 20 * t - 36 * t};
    for (int i = 0; i <= 12; ++i) {
        const double s = i / 12.0;
        const Point p{start.x + (head.x - start.x) * s, start.y + (head.y - start.y) * s};
        Puff(c, p, 2 + 5 * (1 - s) * t + 1, Rgb{168, 160, 150}, static_cast<int>(230 * (0.5 + 0.5 * s) * (1 - t * 0.4)),
             static_cast<uint32_t>(direction * 13 + i));
    }
    if (k < 9) {
        // The flame trails behind the rocket, against its line of flight.
        const double fx = d.dx * 38, fy = d.dy * 20 - 36;
        const double n = std::hypot(fx, fy);
        Flash(c, head, {-fx / n, -fy / n}, k == 0 ? 4 : 8, 2.5, 1.0);
        c.Disc(head, 1.6, pal::kWhite);
    }
    if (k < 3)
        Flash(c, start, {d.dx, d.dy}, 10 - k * 3, 6 - k * 1.5, 0.9);
    return c;
}

Canvas ExplosionFrame(int k)
{
    Canvas c(80, 80);
    const Point m{40, 42};
    const double t = k / 12.0;
    const double fireRadius = k < 5 ? 6 + k * 5.0 : std::max(0.0, 26 - (k - 5) * 3.6);
    const double smokeRadius = k < 3 ? 0 : 12 + (k - 3) * 2.6;
    if (smokeRadius > 0)
        Puff(c, {m.x, m.y - (k - 3) * 1.6}, smokeRadius, Mix(Rgb{60, 54, 50}, Rgb{110, 104, 98}, static_cast<int>(t * 256)),
             static_cast<int>(k < 9 ? 235 : 235 - (k - 8) * 45), 900 + static_cast<uint32_t>(k));
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const double px = x + 0.5 - m.x, py = y + 0.5 - m.y;
            const double a = std::atan2(py, px);
            const double edge = fireRadius * (1 + 0.3 * ValueNoise(a * 2.2 + 5, k * 0.4, 77));
            const double r = std::hypot(px, py);
            if (edge > 0 && r < edge) {
                const double heat = (1 - r / edge) * (k < 4 ? 1.0 : 1.0 - (k - 4) * 0.09) + 0.2 * ValueNoise(x / 4.0, y / 4.0, 78);
                c.Blend(x, y, FireColor(heat), 255);
            }
        }
    }
    // Debris thrown out as the fireball breaks.
    if (k >= 3 && k <= 10) {
        for (int i = 0; i < 9; ++i) {
            const double a = i * 0.73 + 0.4;
            const double r = 8 + (k - 3) * 4.2;
            const Point p{m.x + std::cos(a) * r, m.y + std::sin(a) * r * 0.8 - (k - 3) * 1.5 + (k - 3) * (k - 3) * 0.35};
            c.FillRect({static_cast<int>(p.x), static_cast<int>(p.y), 2, 2}, k < 6 ? Rgb{255, 200, 110} : Rgb{40, 34, 30});
        }
    }
    return c;
}

}  // namespace

void DrawFiring(ArtFrames& frames)
{
    for (int direction = 0; direction <= 8; ++direction) {
        for (int k = 0; k < 10; ++k) {
            frames.Put(static_cast<uint32_t>(direction * 10 + k), CutFromCanvas(GunFrame(direction, k)));
            frames.Put(static_cast<uint32_t>(90 + direction * 10 + k), CutFromCanvas(ArtilleryFrame(direction, k)));
            frames.Put(static_cast<uint32_t>(252 + direction * 10 + k), CutFromCanvas(RocketFrame(direction, k)));
        }
        for (int k = 0; k < 8; ++k)
            frames.Put(static_cast<uint32_t>(180 + direction * 8 + k), CutFromCanvas(InfantryFrame(direction, k)));
    }
}

void DrawExplosion(ArtFrames& frames)
{
    for (int k = 0; k < 13; ++k)
        frames.Put(static_cast<uint32_t>(k), ExplosionFrame(k));
}

}  // namespace mkdata
