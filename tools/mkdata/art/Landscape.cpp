/*
 * Paints two procedural pictures: a topographic map sheet and a battlefield at dusk. PaintMapSheet
 * first computes a whole height field, then colours it pixel by pixel and lays river, roads, grid,
 * grain and final toning over it. PaintBattlefieldView works from back to front, each layer
 * painting over the last: sky, far ridges, plain, smoke, near ridge, vehicles, aircraft.
 * Randomness comes from noise functions keyed by the caller's seed plus fixed offsets, so the same
 * seed and size repeat the same picture while the layers differ from each other.
 */
#include "Landscape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "mkdata/art/Pen.h"
#include "mkdata/art/Silhouettes.h"
#include "mkdata/art/Widgets.h"

namespace mkdata::art {

namespace {

struct Stop {
    double at;
    Rgb color;
};

Rgb Ramp(const std::vector<Stop>& stops, double v)
{
    if (v <= stops.front().at)
        return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (v <= stops[i].at) {
            // The divisor can't be zero: v is above the previous stop and no higher than this one.
            const double t = (v - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return Mix(stops[i - 1].color, stops[i].color, static_cast<int>(t * 256));
        }
    }
    return stops.back().color;
}

Rgb Scaled(Rgb c, double f) { return {ClampByte(static_cast<int>(c.r * f)), ClampByte(static_cast<int>(c.g * f)), ClampByte(static_cast<int>(c.b * f))}; }

// Heights below this are lake. The land ramp starts here, and the river and roads stop here.
const double kWaterLevel = -0.22;

// A wandering line across the sheet (river or road): y of x from a sum of slow waves.
double Meander(double x, double base, double amplitude, uint32_t seed)
{
    // The weights add up to 1.35, so the line strays at most 1.35 times amplitude from base: 81
    // rows for an amplitude of 60. The seed shifts the phase of the sines.
    return base + amplitude * (std::sin(x / 97.0 + seed) * 0.6 + std::sin(x / 41.0 + seed * 1.7) * 0.25 +
                               ValueNoise(x / 60.0, 3.5, seed) * 0.5);
}

}  // namespace

// The area must lie wholly inside the canvas: Plot clips, but the toning pass at the end uses At,
// which doesn't check its coordinates.
void PaintMapSheet(Canvas& canvas, Rect area, const MapSheetStyle& style)
{
    const int w = area.w, h = area.h;
    // Heights are finished for the whole sheet before any colouring, because slopes and contours
    // read neighbouring pixels.
    std::vector<double> height(static_cast<size_t>(w) * h);
    auto H = [&](int x, int y) -> double& { return height[static_cast<size_t>(y) * w + x]; };
    const double riverBase = h * 0.62;
    const NoiseGrid terrain(w, h, 2, style.scale, 5, style.seed, area.x, area.y);
    const NoiseGrid woods(w, h, 2, 55, 3, style.seed + 7, area.x, area.y);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double v = terrain.At(x, y);
            // The river's valley: the land falls towards its course.
            const double d = std::abs(y - Meander(x, riverBase, 60, style.seed)) / (h * 0.25);
            // Lowers the land by 0.18 on the river's course, fading to nothing a quarter of the
            // sheet's height away. On a sheet 400 high, a point 50 rows off drops by 0.09. The
            // course must use the same Meander arguments as the river drawn later, or the river
            // leaves its valley.
            v -= 0.18 * std::max(0.0, 1.0 - d);
            H(x, y) = v;
        }
    }
    const std::vector<Stop> land = {{kWaterLevel, {96, 106, 66}},  {-0.05, {108, 114, 70}}, {0.12, {128, 126, 80}},
                                    {0.26, {150, 138, 96}},        {0.40, {166, 154, 118}}, {0.6, {186, 178, 150}}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double v = H(x, y);
            // Clamping the neighbours keeps border pixels inside the field; there the difference
            // spans one pixel instead of two.
            const double gx = H(std::min(w - 1, x + 1), y) - H(std::max(0, x - 1), y);
            const double gy = H(x, std::min(h - 1, y + 1)) - H(x, std::max(0, y - 1));
            Rgb c;
            if (v < kWaterLevel) {
                // Water darkens with depth and reaches its deepest colour 0.2 below the water
                // level.
                c = Mix(Rgb{70, 96, 108}, Rgb{44, 64, 80}, static_cast<int>(std::min(1.0, (kWaterLevel - v) * 5) * 256));
            } else {
                c = Ramp(land, v);
                // Woods on the middle slopes.
                const double wood = woods.At(x, y);
                if (wood > 0.18 && v > -0.12 && v < 0.36) {
                    // Halving the coordinates gives the hash one value per 2 x 2 block, so woods
                    // look mottled rather than noisy.
                    const bool dot = HashNoise(x / 2, y / 2, style.seed) > 0.2;
                    c = Mix(c, dot ? Rgb{52, 70, 40} : Rgb{66, 84, 48}, 170);
                }
                // Light from the upper left.
                const double shade = 1.0 + (-gx - gy) * 9.0;
                c = Scaled(c, std::clamp(shade, 0.7, 1.25));
            }
            // Contour lines: where the band number changes towards the right or below.
            if (v >= kWaterLevel) {
                // Each band is 1/22 of a height unit: 0.10 falls in band 2 and 0.14 in band 3, so
                // a line runs between them. Looking only right and below marks one side of each
                // step, which keeps lines thin. Every fifth band gets the stronger index line.
                const int band = static_cast<int>(std::floor(v * 22));
                const int right = static_cast<int>(std::floor(H(std::min(w - 1, x + 1), y) * 22));
                const int below = static_cast<int>(std::floor(H(x, std::min(h - 1, y + 1)) * 22));
                if (band != right || band != below)
                    c = Mix(c, (band % 5 == 0) ? Rgb{96, 66, 38} : Rgb{118, 92, 60}, band % 5 == 0 ? 170 : 110);
            } else {
                // Negative here, since this is water; only the shallowest 0.015 is darkened, as a
                // shoreline.
                const double shore = H(x, y) - kWaterLevel;
                if (shore > -0.015)
                    c = Mix(c, Rgb{40, 56, 66}, 140);
            }
            canvas.Plot(area.x + x, area.y + y, c);
        }
    }
    // The river in its valley, and two roads.
    // The river and the roads run over land only: they end at a lake's shore.
    auto OnLand = [&](int x, int y) { return y >= 0 && y < h && H(x, y) >= kWaterLevel; };
    for (int x = 0; x < w; ++x) {
        const int ry = static_cast<int>(Meander(x, riverBase, 60, style.seed));
        // Tests the centre row only, and checks the row's range before reading the height.
        if (!OnLand(x, ry))
            continue;
        for (int dy = -2; dy <= 2; ++dy)
            canvas.Plot(area.x + x, area.y + ry + dy, std::abs(dy) == 2 ? Rgb{40, 58, 70} : Rgb{74, 102, 118});
    }
    auto Road = [&](double base, double amp, uint32_t seed) {
        for (int x = 0; x < w; ++x) {
            const int ry = static_cast<int>(Meander(x, base, amp, seed));
            if (!OnLand(x, ry))
                continue;
            canvas.Plot(area.x + x, area.y + ry - 1, Rgb{60, 44, 34});
            canvas.Plot(area.x + x, area.y + ry, Rgb{150, 92, 60});
            canvas.Plot(area.x + x, area.y + ry + 1, Rgb{60, 44, 34});
        }
    };
    Road(h * 0.28, 40, style.seed + 11);
    Road(h * 0.86, 25, style.seed + 23);
    // A step of zero or less turns the grid off, which also keeps the modulo below from dividing
    // by zero.
    if (style.gridStep > 0) {
        // Lines fall on canvas columns that are multiples of the step, whatever the area's offset:
        // with area.x 10 and a step of 64 the first is at x = 54, canvas column 64.
        for (int x = style.gridStep - area.x % style.gridStep; x < w; x += style.gridStep)
            for (int y = 0; y < h; ++y)
                canvas.Blend(area.x + x, area.y + y, Rgb{20, 24, 28}, 90);
        for (int y = style.gridStep - area.y % style.gridStep; y < h; y += style.gridStep)
            for (int x = 0; x < w; ++x)
                canvas.Blend(area.x + x, area.y + y, Rgb{20, 24, 28}, 90);
    }
    canvas.Grain(area, 5, style.seed + 99);
    for (int y = area.y; y < area.Bottom(); ++y) {
        for (int x = area.x; x < area.Right(); ++x) {
            Pixel& p = canvas.At(x, y);
            // Toning comes last so that relief, roads, grid and grain are all muted alike.
            const Rgb c = Shade(Desaturate({p.r, p.g, p.b}, 256 - style.saturation), style.brightness);
            p = {c.r, c.g, c.b, 255};
        }
    }
}

namespace {

// The sky: night blue above, dust and fire low down, banks of cloud lit from below.
void PaintSky(Canvas& c, int horizon, uint32_t seed)
{
    const std::vector<Stop> sky = {{0.0, {20, 26, 42}}, {0.45, {54, 56, 74}}, {0.78, {136, 94, 72}}, {1.0, {212, 144, 82}}};
    // Clouds are flat banks: their noise is stretched across.
    const NoiseGrid clouds(c.Width(), horizon + 8, 2, 170, 5, seed + 3, 0, 0, 36.0 / 170.0);
    const Point sun{548, horizon - 104.0};
    for (int y = 0; y < horizon; ++y) {
        const double t = static_cast<double>(y) / horizon;
        for (int x = 0; x < c.Width(); ++x) {
            Rgb col = Ramp(sky, t + ValueNoise(x / 300.0, y / 80.0, seed) * 0.03);
            // The glow round the low sun.
            const double d = std::hypot(x - sun.x, (y - sun.y) * 1.4);
            // The glow falls off with the square of the distance: weight 180 at the sun's centre,
            // 45 at a distance of 110, nothing from 220 on.
            if (d < 220)
                col = Mix(col, Rgb{252, 206, 136}, static_cast<int>((1 - d / 220) * (1 - d / 220) * 180));
            // The bias thins cloud high up and thickens it towards the horizon, from -0.275 at the
            // top to nearly +0.225.
            const double cloud = clouds.At(x, y) + (t - 0.55) * 0.5;
            if (cloud > 0.05) {
                const double k = std::min(1.0, (cloud - 0.05) * 4);
                // Looks six rows down to find the underside of a bank. With the slightly different
                // bias, a pixel is lit when the noise there is more than 0.065 lower than here.
                const double under = clouds.At(x, y + 6) + (t - 0.5) * 0.5;
                const double nearSun = std::max(0.0, 1 - d / 360);
                const Rgb lit = Mix(Rgb{186, 104, 68}, Rgb{240, 176, 104}, static_cast<int>(std::min(1.0, t * 0.6 + nearSun) * 256));
                const Rgb body = Mix(Rgb{30, 32, 44}, Rgb{78, 60, 62}, static_cast<int>(t * 256));
                col = Mix(col, under < cloud - 0.04 ? lit : body, static_cast<int>(k * 230));
            }
            c.Plot(x, y, col);
        }
    }
    // Drawn after the clouds, so no bank crosses the sun's disc.
    c.Disc(sun, 19, Rgb{252, 224, 160});
    c.Disc({sun.x - 3, sun.y - 3}, 14, Rgb{255, 236, 186});
}

// A ridge line across the picture, filled down to the bottom; lit along its crest.
void PaintRidge(Canvas& c, double base, double amplitude, double roughness, Rgb near, Rgb far, Rgb rim, uint32_t seed)
{
    for (int x = 0; x < c.Width(); ++x) {
        // The noise term runs from -0.5 to 1.5, so a crest can rise 1.5 amplitudes above base but
        // sink only half of one below it.
        const double top = base - amplitude * (FractalNoise(x / roughness, 0.5, 4, seed) + 0.5);
        for (int y = std::max(0, static_cast<int>(top)); y < c.Height(); ++y) {
            // The far colour sits at the crest and turns into the near colour over 60 rows.
            const double t = std::min(1.0, (y - top) / 60.0);
            c.Plot(x, y, Mix(far, near, static_cast<int>(t * 256)));
        }
        c.Blend(x, static_cast<int>(top), rim, 150);
    }
}

// How near a point of the ground is to an edge of the map's hex grid: 0 at a hex's centre,
// 1 on its edge.
double HexEdge(double wx, double wz, double radius)
{
    // Converts the point to hex coordinates: three numbers that add up to zero, one of them
    // derived from the other two.
    const double q = (2.0 / 3.0 * wx) / radius;
    const double r = (-1.0 / 3.0 * wx + std::sqrt(3.0) / 3.0 * wz) / radius;
    const double cx = q, cz = r, cy = -q - r;
    double rx = std::round(cx), ry = std::round(cy), rz = std::round(cz);
    const double dx = std::abs(rx - cx), dy = std::abs(ry - cy), dz = std::abs(rz - cz);
    // Rounding can break the zero sum, so the coordinate with the largest rounding error is
    // rebuilt from the others. For (0.45, -0.8, 0.35) rounding gives (0, -1, 0); x is furthest off
    // and becomes 1, giving the valid hex (1, -1, 0).
    if (dx > dy && dx > dz)
        rx = -ry - rz;
    else if (dy > dz)
        ry = -rx - rz;
    else
        rz = -rx - ry;
    const double ex = cx - rx, ey = cy - ry, ez = cz - rz;
    // Midway to a neighbour the offsets are (0.5, -0.5, 0), whose largest difference is 1.
    return std::max({std::abs(ex - ey), std::abs(ey - ez), std::abs(ez - ex)});
}

// The plain in perspective: fields of olive, khaki and stubble between hedges, a river, and
// the faint hex grid of a map laid over the country.
void PaintPlain(Canvas& c, int horizon, uint32_t seed)
{
    const Rgb fields[] = {{72, 80, 44}, {104, 98, 58}, {58, 68, 38}, {120, 106, 68}, {88, 86, 50}, {52, 62, 40}};
    const Rgb haze{156, 112, 88};
    const double ca = std::cos(0.5), sa = std::sin(0.5);
    for (int y = horizon; y < c.Height(); ++y) {
        // Depth shrinks with each row down the picture: 562.5 at the horizon, about 78 a hundred
        // rows below. The 16 keeps the horizon row finite.
        const double depth = 9000.0 / (y - horizon + 16);  // distance along the ground
        // No fog up to depth 40, half at 205, full from 370.
        const double fog = std::clamp((depth - 40) / 330.0, 0.0, 1.0);
        // Light falls from the sun on the right, late and low.
        for (int x = 0; x < c.Width(); ++x) {
            // Column 400 looks straight ahead, and a pixel spans more ground the further away it
            // is.
            const double wx = (x - 400) * depth / 380.0;
            const double wz = depth;
            // Fields lie at an angle to the view, in strips of different widths.
            const double fx = wx * ca - wz * sa, fz = wx * sa + wz * ca;
            const double u = fx / 52.0 + ValueNoise(fz / 90, 0.3, seed) * 0.7, v = fz / 34.0;
            // Floor rather than a plain cast, so cells on both sides of zero keep equal size and
            // fu and fv stay within 0..1.
            const int cu = static_cast<int>(std::floor(u)), cv = static_cast<int>(std::floor(v));
            const double hash = HashNoise(cu, cv, seed) * 0.5 + 0.5;
            // The modulo catches a hash of exactly 1, which would otherwise index one past the
            // last colour.
            Rgb col = fields[static_cast<int>(hash * 6) % 6];
            const double fu = u - cu, fv = v - cv;
            if (HashNoise(cu, cv, seed + 1) > 0 && std::fmod(fu * 7 + fv * 0.3, 1.0) < 0.35)
                col = Shade(col, 86);
            const double edge = std::min({fu, 1 - fu, fv * 1.6, (1 - fv) * 1.6});
            // The hedge threshold grows from 0.045 to 0.105 with fog, so distant hedges don't
            // vanish.
            if (edge < 0.045 + 0.06 * fog)
                col = Mix(col, Rgb{34, 44, 26}, 200);
            // Woods here and there.
            if (HashNoise(cu / 3, cv / 2, seed + 9) > 0.62)
                col = Mix(Rgb{38, 50, 30}, Rgb{56, 66, 38}, HashNoise(static_cast<int>(wx / 3), static_cast<int>(wz / 3), seed) > 0 ? 80 : 200);
            // The river, winding across the plain, catching the sky.
            const double river = wx - 150 * std::sin(wz / 170.0 + 1.3) - 60;
            // The half-width grows slightly with depth, which keeps the far river visible.
            const double half = 7 + depth * 0.006;
            if (std::abs(river) < half)
                col = Mix(Rgb{70, 76, 92}, Rgb{222, 162, 104}, static_cast<int>(std::max(0.2, 1 - depth / 400) * 150));
            else if (std::abs(river) < half + 4)
                col = Rgb{40, 48, 30};
            // Brightness climbs from 92 percent at the left edge to 105 at the right, towards the
            // sun.
            col = Shade(col, 92 + static_cast<int>(x * 14 / c.Width()));
            // The map's hex grid, as though printed over the land; it fades with distance.
            if (HexEdge(wx, wz, 34) > 0.955)
                col = Mix(col, Rgb{214, 184, 116}, static_cast<int>(64 * (1 - fog)));
            // Haze stops at 220 of 256, so the farthest ground keeps a trace of its own colour.
            c.Plot(x, y, Mix(col, haze, static_cast<int>(fog * 220)));
        }
    }
}

void PaintSmoke(Canvas& c, double x, double ground, double height, uint32_t seed)
{
    // Ninety overlapping puffs climb from the ground, drifting right, widening and thinning.
    // Halfway up, a puff has drifted 30 pixels before wobble, with radius 16 and alpha 40.
    for (int i = 0; i < 90; ++i) {
        const double t = i / 90.0;
        const double cx = x + t * t * 120 + ValueNoise(t * 6, 0, seed) * 10;
        const double cy = ground - t * height;
        const double r = 4 + t * 24;
        const int alpha = static_cast<int>((1 - t) * 60 + 10);
        c.BlendEllipse({cx, cy}, r * 1.2, r, Mix(Rgb{46, 42, 40}, Rgb{120, 100, 92}, static_cast<int>(t * 256)), alpha);
    }
    // The fire is blended after the smoke so that the plume's lowest puffs don't hide it.
    c.BlendEllipse({x, ground - 2}, 5, 3, Rgb{250, 170, 80}, 220);
    c.BlendEllipse({x, ground - 2}, 10, 5, Rgb{250, 150, 70}, 70);
}

// The ridge fill and the vehicle placement both call this; they must pass the same seed or the
// vehicles leave the crest. Rows stay within 454 to 546.
double NearRidgeTop(double x, uint32_t seed)
{
    return 500 - 34 * std::sin(x / 260.0 + 0.4) - 12 * FractalNoise(x / 40.0, 1.5, 3, seed + 9);
}

}  // namespace

// Positions and sizes are fixed in pixels and don't scale with the canvas.
void PaintBattlefieldView(Canvas& c, uint32_t seed)
{
    const int horizon = 318;
    PaintSky(c, horizon, seed);
    PaintRidge(c, 276, 46, 160, Rgb{82, 66, 70}, Rgb{146, 102, 92}, Rgb{220, 150, 100}, seed + 5);
    PaintRidge(c, 314, 30, 90, Rgb{56, 50, 46}, Rgb{102, 80, 72}, Rgb{180, 120, 80}, seed + 6);
    {
        // The plain goes on a transparent canvas of its own, and only its painted pixels are
        // copied over the ridges, which were filled down to the bottom.
        Canvas plain(c.Width(), c.Height());
        PaintPlain(plain, horizon, seed + 8);
        for (int y = horizon; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (plain.At(x, y).a)
                    c.At(x, y) = plain.At(x, y);
    }
    PaintSmoke(c, 262, 370, 220, seed + 1);
    PaintSmoke(c, 624, 348, 160, seed + 2);
    PaintSmoke(c, 120, 408, 150, seed + 3);
    // The near ridge and the armour on it, black against the plain, the crest lit by the sun.
    for (int x = 0; x < c.Width(); ++x) {
        const double top = NearRidgeTop(x, seed);
        for (int y = static_cast<int>(top); y < c.Height(); ++y) {
            // The ground reaches its darkest tone about 51 rows below the crest.
            const int t = std::min(256, static_cast<int>((y - top) * 5));
            const Rgb ground = Mix(Rgb{48, 40, 30}, Rgb{18, 18, 16}, t);
            c.Plot(x, y, Lift(ground, static_cast<int>(HashNoise(x, y, seed) * 5)));
        }
        c.Plot(x, static_cast<int>(top), Rgb{150, 96, 58});
        // Grass against the sky line.
        if (HashNoise(x, 3, seed) > 0.55)
            c.FillRect({x, static_cast<int>(top) - 2, 1, 2}, Rgb{28, 26, 20});
    }
    const Rgb dark{16, 16, 14};
    const struct {
        Silhouette kind;
        double x, w;
    } vehicles[] = {{Silhouette::Tank, 70, 120}, {Silhouette::Tank, 224, 92}, {Silhouette::Artillery, 540, 104},
                    {Silhouette::AirDefense, 676, 86}};
    for (const auto& v : vehicles) {
        // Keeps a 48 x 32 proportion: a width of 120 gives a height of 80.
        const int h = static_cast<int>(v.w * 32 / 48);
        // Takes the crest under the vehicle's middle. With the 2 added when drawing, the shape's
        // lower edge ends about six pixels below the crest, so it sinks into the ground instead of
        // hovering on a slope.
        const double ground = NearRidgeTop(v.x + v.w / 2, seed) + 4;
        Canvas shape(static_cast<int>(v.w), h);
        DrawSilhouette(shape, v.kind, shape.Bounds(), dark, dark);
        // Rim light from the sun on the right: the shape's right edges catch it.
        Canvas rim(static_cast<int>(v.w), h);
        // Marks opaque pixels whose right neighbour is clear; stopping one column short keeps that
        // neighbour inside the shape. The rim has its own canvas so that it can be laid over the
        // finished silhouette.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x + 1 < static_cast<int>(v.w); ++x)
                if (shape.Opaque(x, y) && !shape.Opaque(x + 1, y))
                    rim.Plot(x, y, Rgb{140, 92, 56});
        c.Draw(shape, static_cast<int>(v.x), static_cast<int>(ground) - h + 2);
        c.Draw(rim, static_cast<int>(v.x), static_cast<int>(ground) - h + 2);
    }
    // A flight of three aircraft crossing the dusk.
    const Point jets[] = {{500, 92}, {534, 108}, {474, 112}};
    for (const Point& j : jets) {
        Canvas plane(30, 20);
        DrawSilhouette(plane, Silhouette::Fighter, plane.Bounds(), Rgb{24, 24, 30}, Rgb{24, 24, 30});
        c.Draw(plane, static_cast<int>(j.x), static_cast<int>(j.y));
    }
    // Grain and vignette come last, so they cover all layers and tie them together.
    c.Grain(c.Bounds(), 3, seed + 77);
    Vignette(c, 170);
}

}  // namespace mkdata::art
