// The painter's shared parts: noise, the pixel-to-hex table, and the soft primitives.
// The painter touches every pixel of every map many times over: debug and sanitizer builds keep
// it optimised, so that the data set is still made in seconds there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <algorithm>
#include <cmath>
#include <thread>

#include "mkdata/MapsPaint.h"

namespace mkdata::maps {

using art::Rgb;

// The offsets on b and c keep their terms from vanishing when those arguments are 0. Overflow is
// meant to wrap, and the shifts and multiplications then spread each input bit over the word. The
// result depends on the arguments alone, so a seed repeats its picture.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Unit(uint32_t h) {
    // The low 24 bits divided by 2^24 give 0 up to, but not including, 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

NoiseField::NoiseField(uint32_t seed, int octaves) : values_(kSize * kSize, 0.0f) {
    // Each octave is a lattice that wraps at the field's size, so the sum tiles too.
    float total = 0, weight = 1;
    // Five octaves have 8, 16, 32, 64 and 128 cells a side, with steps of 32 down to 2 samples.
    // The count must lie in 1 to 6: a seventh octave would have 512 cells and a step of 0, and
    // with none the total stays 0.
    for (int o = 0; o < octaves; ++o) {
        const int cells = 8 << o;
        const int step = kSize / cells;
        std::vector<float> lattice(static_cast<size_t>(cells) * cells);
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i)
                lattice[static_cast<size_t>(j) * cells + i] =
                    static_cast<float>(Unit(Hash(seed, o * 7919 + i, j)) * 2 - 1);
        // Every sample adds this octave's value, interpolated between the four lattice points
        // around it. The index i + 1 wraps to 0 in the last cell, which makes the right edge run
        // on into the left one, and likewise from bottom to top.
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int i = x / step, j = y / step;
                float fx = static_cast<float>(x % step) / step, fy = static_cast<float>(y % step) / step;
                // The smoothstep curve is flat at both ends, so the slope does not break at
                // lattice lines; 0.25 becomes 0.15625, for example.
                fx = fx * fx * (3 - 2 * fx);
                fy = fy * fy * (3 - 2 * fy);
                const float a = lattice[static_cast<size_t>(j) * cells + i];
                const float b = lattice[static_cast<size_t>(j) * cells + (i + 1) % cells];
                const float c = lattice[static_cast<size_t>((j + 1) % cells) * cells + i];
                const float d = lattice[static_cast<size_t>((j + 1) % cells) * cells + (i + 1) % cells];
                values_[static_cast<size_t>(y) * kSize + x] +=
                    weight * (a + (b - a) * fx + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy);
            }
        }
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the sum of the weights (1.9375 for five octaves) keeps the result within -1..1.
    for (float& v : values_) v /= total;
}

float NoiseField::At(double x, double y) const {
    // One lattice cell of the coarsest octave is 32 samples.
    const double sx = x * 32.0, sy = y * 32.0;
    // Rounding down, not towards zero, keeps the fraction in 0..1 for negative positions too, and
    // the mask wraps the index: x = -0.01 gives sx = -0.32, sample 255 and fraction 0.68. The
    // field repeats every 8 units.
    const double fx0 = std::floor(sx), fy0 = std::floor(sy);
    const int x0 = static_cast<int>(fx0) & (kSize - 1), y0 = static_cast<int>(fy0) & (kSize - 1);
    const int x1 = (x0 + 1) & (kSize - 1), y1 = (y0 + 1) & (kSize - 1);
    const float fx = static_cast<float>(sx - fx0), fy = static_cast<float>(sy - fy0);
    const float a = values_[static_cast<size_t>(y0) * kSize + x0], b = values_[static_cast<size_t>(y0) * kSize + x1];
    const float c = values_[static_cast<size_t>(y1) * kSize + x0], d = values_[static_cast<size_t>(y1) * kSize + x1];
    return a + (b - a) * fx + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Rivers and streams become Meadow and an impassable river Gorge, so IsWaterGround is false for
// them; of the terrains here, only ocean and lake give water ground. A code without a case is
// treated as Fields.
Ground GroundOf(uint16_t terrain) {
    switch (terrain) {
        case kClear:
            return Ground::Fields;
        case kCity:
        case kPort:
            return Ground::Town;
        case kAirfield:
            return Ground::Grass;
        case kForest:
            return Ground::ForestFloor;
        case kJungle:
            return Ground::JungleFloor;
        case kHill:
            return Ground::Pasture;
        case kMountain:
            return Ground::Rock;
        case kSand:
            return Ground::Sand;
        case kSwamp:
            return Ground::Marsh;
        case kOcean:
            return Ground::Sea;
        case kRiver:
        case kStream:
            return Ground::Meadow;
        case kFortification:
            return Ground::Dirt;
        case kEscarpment:
            return Ground::Scarp;
        case kImpassableRiver:
            return Ground::Gorge;
        case kRough:
            return Ground::Rough;
        case kLake:
            return Ground::Lake;
        case kRiceFields:
            return Ground::Paddy;
        case kLakeRegion:
            return Ground::LakeLand;
        default:
            return Ground::Fields;
    }
}

bool IsWaterGround(Ground g) {
    return g == Ground::Sea || g == Ground::Lake;
}

HexPeriod::HexPeriod(double reach) : entries_(static_cast<size_t>(kWidth) * kHeight * 7) {
    // The period starts at the left edge of column 1, where odd and even columns begin again.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const HexPoint own = PixelToHex(px, py);
            // The seven entries of a position lie side by side. The nearest hex must be added
            // first, because Candidates clamps only entry 0 and Nearest reads no other.
            Entry* e = &entries_[(static_cast<size_t>(y) * kWidth + x) * 7];
            int n = 0;
            auto add = [&](HexPoint h) {
                const PixelPoint c = HexCentre(h);
                // Vertical distance counts 1.15 times, so a hex's pull fades sooner up and down
                // than sideways.
                const double dx = px - c.x, dy = (py - c.y) * 1.15;
                // The pull falls with the square: half the reach away it is 0.25. At a hex's
                // centre the hex above counts as 57.5 pixels away, which is no pull at a reach of
                // 54 and about 0.08 at 80.
                const double t = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / reach);
                e[n++] = {static_cast<int8_t>(h.x), static_cast<int8_t>(h.y), static_cast<float>(t * t)};
            };
            add(own);
            for (int dir : kRealDirections) {
                HexPoint nb = own;
                // Odd columns lie half a row lower than even ones, so a sideways step changes the
                // row only in some cases. From (2, 3), direction 1 leads up to (3, 2) and
                // direction 3 down to (3, 3). The parity tested is that of the column stepped
                // into. Neighbours may get the coordinate -1, which is why entries are signed.
                switch (dir) {
                    case 0:
                        --nb.y;
                        break;
                    case 4:
                        ++nb.y;
                        break;
                    case 1:
                        ++nb.x;
                        if (nb.x & 1) --nb.y;
                        break;
                    case 3:
                        ++nb.x;
                        if (!(nb.x & 1)) ++nb.y;
                        break;
                    case 5:
                        --nb.x;
                        if (!(nb.x & 1)) ++nb.y;
                        break;
                    case 7:
                        --nb.x;
                        if (nb.x & 1) --nb.y;
                        break;
                }
                add(nb);
            }
        }
    }
}

int HexPeriod::Candidates(const MapGrid& grid, int x, int y, Candidate out[7]) const {
    // This division rounds down for negative pixels as well: x = -1 gives period -1 and position
    // 89, where plain division would give period 0 and an index before the table.
    const int i = (x >= 0 ? x : x - kWidth + 1) / kWidth, j = (y >= 0 ? y : y - kHeight + 1) / kHeight;
    const int px = x - i * kWidth, py = y - j * kHeight;
    const Entry* e = &entries_[(static_cast<size_t>(py) * kWidth + px) * 7];
    int n = 0;
    for (int k = 0; k < 7; ++k) {
        // One period is two columns wide but one row high, hence 2 * i against j.
        HexPoint h{e[k].dx + 2 * i, e[k].dy + j};
        // The nearest hex is kept even when it is off the grid, moved to the border with its
        // weight unchanged, so the count is at least 1. It may then be the same hex as a neighbour
        // listed after it. Neighbours off the grid are dropped.
        if (k == 0) {
            h.x = std::clamp(h.x, 0, grid.width - 1);
            h.y = std::clamp(h.y, 0, grid.height - 1);
        } else if (!grid.Inside(h.x, h.y)) {
            continue;
        }
        out[n++] = {h, e[k].weight};
    }
    return n;
}

// The result is not clamped, as no grid is known here; a caller that indexes a grid with it must
// clamp it first, as the Painter constructor does.
HexPoint HexPeriod::Nearest(int x, int y) const {
    const int i = (x >= 0 ? x : x - kWidth + 1) / kWidth, j = (y >= 0 ? y : y - kHeight + 1) / kHeight;
    const Entry& e = entries_[(static_cast<size_t>(y - j * kHeight) * kWidth + (x - i * kWidth)) * 7];
    return {e.dx + 2 * i, e.dy + j};
}

void ForRowBands(int height, const std::function<void(int y0, int y1)>& body) {
    // hardware_concurrency may return 0 when the number is unknown; the clamp still gives one
    // band.
    const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
    std::vector<std::thread> threads;
    for (int b = 0; b < bands; ++b) {
        // Each band ends where the next begins, so every row is done exactly once: height 10 in
        // four bands gives 0-2, 2-5, 5-7 and 7-10, the end row excluded. The bodies run at the
        // same time, so one must not write what another reads or writes. An exception leaving a
        // body ends the program.
        const int y0 = height * b / bands, y1 = height * (b + 1) / bands;
        threads.emplace_back(body, y0, y1);
    }
    for (std::thread& t : threads) t.join();
}

// The two extra columns and rows put a sample beyond the last pixel: width 100 with step 16 gives
// 8 columns, the last at 112. The sample function is called only during construction and is not
// kept.
BlockField::BlockField(int width, int height, int step, const std::function<float(double, double)>& sample)
    : step_(step),
      columns_(width / step + 2),
      rows_(height / step + 2),
      samples_(static_cast<size_t>(columns_) * rows_) {
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i) samples_[static_cast<size_t>(j) * columns_ + i] = sample(i * step, j * step);
}

float BlockField::At(int x, int y) const {
    // Stopping at the last but one sample keeps row[1] and row[columns_ + 1] in the table. The
    // fractions are not clamped, so a pixel outside the field is extrapolated from the nearest
    // block.
    const int i = std::clamp(x / step_, 0, columns_ - 2), j = std::clamp(y / step_, 0, rows_ - 2);
    const float fx = static_cast<float>(x - i * step_) / step_, fy = static_cast<float>(y - j * step_) / step_;
    const float* row = &samples_[static_cast<size_t>(j) * columns_ + i];
    const float top = row[0] + (row[1] - row[0]) * fx;
    const float bottom = row[columns_] + (row[columns_ + 1] - row[columns_]) * fx;
    return top + (bottom - top) * fy;
}

namespace {

// The slow noise turns the fields by up to half a radian either way, and a second, still slower
// reading adds another half radian wherever it is positive. The turn therefore jumps between large
// districts, within -0.5..1 overall.
float FieldAngle(const NoiseField& coarse, double x, double y) {
    return static_cast<float>(0.5 * coarse.At(x / 900.0, y / 900.0) +
                              (coarse.At(x / 2000.0 + 9, y / 2000.0) > 0 ? 0.5 : 0));
}

}  // namespace

// Members are built in the order of their declaration, not of this list. The noise fields must
// stay declared before the block fields, whose samplers read warp and coarse while they are being
// built. The grid is held by reference and must outlive the painter.
Painter::Painter(const MapGrid& g, int w, int h, uint32_t s)
    : grid(g),
      width(w),
      height(h),
      seed(s),
      canvas(w, h, Rgb{0, 0, 0}),
      ground(static_cast<size_t>(w) * h, Ground::Fields),
      hexOf(static_cast<size_t>(w) * h, 0),
      relief(static_cast<size_t>(w) * h, 0.0f),
      water(static_cast<size_t>(w) * h, kLand),
      shoreDistance(static_cast<size_t>(w) * h, 255),
      bridge(static_cast<size_t>(w) * h, 0),
      roadDistance(static_cast<size_t>(w) * h, 1e9f),
      coarse(s * 3 + 1),
      fine(s * 5 + 2, 4),
      warp(s * 7 + 3),
      borderShiftX(w, h, 4,
                   [this](double x, double y) {
                       // The push reaches at most 33 pixels: 26 from broad bends and 7 from finer
                       // ones.
                       return 26 * warp.At(x / 110.0, y / 110.0) + 7 * warp.At(x / 28.0 + 2.2, y / 28.0 + 5.4);
                   }),
      borderShiftY(w, h, 4,
                   [this](double x, double y) {
                       // The added offsets read other parts of the same noise, so that the
                       // vertical push does not simply follow the horizontal one.
                       return 26 * warp.At(x / 110.0 + 7.3, y / 110.0 + 3.1) +
                              7 * warp.At(x / 28.0 + 9.1, y / 28.0 + 0.7);
                   }),
      fieldCos(w, h, 16, [this](double x, double y) { return std::cos(FieldAngle(coarse, x, y)); }),
      fieldSin(w, h, 16, [this](double x, double y) { return std::sin(FieldAngle(coarse, x, y)); }),
      fieldShiftU(w, h, 8, [this](double x, double y) { return 7 * warp.At(x / 140.0, y / 140.0); }),
      fieldShiftV(w, h, 8, [this](double x, double y) { return 7 * warp.At(x / 140.0 + 5, y / 140.0 + 3); }),
      nearGround(54.0),
      nearRelief(80.0) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            HexPoint hex = nearGround.Nearest(x, y);
            // Pixels beyond the last hex take the nearest column and row of the grid, since
            // TerrainAt indexes the terrain without a check.
            hex.x = std::clamp(hex.x, 0, grid.width - 1);
            hex.y = std::clamp(hex.y, 0, grid.height - 1);
            // The factor is kGridColumns whatever the map's own width, because HexAt divides by
            // the same number.
            hexOf[Index(x, y)] = static_cast<uint16_t>(hex.y * kGridColumns + hex.x);
        }
    }
}

Ground Painter::GroundAt(double x, double y) const {
    // A point off the picture takes the ground of the nearest edge pixel.
    const int ix = std::clamp(static_cast<int>(x), 0, width - 1), iy = std::clamp(static_cast<int>(y), 0, height - 1);
    return ground[Index(ix, iy)];
}

bool Painter::LandAt(double x, double y) const {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // Outside the picture there is no land. Inside, water starts as kLand throughout, so the
    // answer means something only once the water has been marked.
    if (!Inside(ix, iy)) return false;
    return water[Index(ix, iy)] == kLand;
}

void Painter::Blend(int x, int y, Rgb c, double coverage, int alpha) {
    // The primitives below rely on this test, as they walk their whole box without clipping it to
    // the picture.
    if (!Inside(x, y) || coverage <= 0) return;
    // Half coverage at alpha 255 gives 128, which takes a channel from 100 to 150 when the colour
    // has 200. Alpha must stay within 0..255, or the channel could leave the range of a byte.
    const int a = static_cast<int>(std::min(1.0, coverage) * alpha + 0.5);
    if (a <= 0) return;
    art::Pixel& px = canvas.At(x, y);
    px.r = static_cast<uint8_t>(px.r + (c.r - px.r) * a / 255);
    px.g = static_cast<uint8_t>(px.g + (c.g - px.g) * a / 255);
    px.b = static_cast<uint8_t>(px.b + (c.b - px.b) * a / 255);
}

void SoftDisc(Painter& p, PixelPoint c, double r, Rgb color, int alpha) {
    const int x0 = static_cast<int>(std::floor(c.x - r - 1)), x1 = static_cast<int>(std::ceil(c.x + r + 1));
    const int y0 = static_cast<int>(std::floor(c.y - r - 1)), y1 = static_cast<int>(std::ceil(c.y + r + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
            // Coverage falls from 1 to 0 over one pixel across the rim: with r = 3 it is 1 at
            // distance 2.5, 0.5 at 3 and 0 at 3.5. Distances are taken from pixel centres, hence
            // the 0.5 added to x and y.
            p.Blend(x, y, color, std::clamp(r + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0), alpha);
        }
    }
}

void SoftEllipse(Painter& p, PixelPoint c, double rx, double ry, double angle, Rgb color, int alpha) {
    const double r = std::max(rx, ry);
    const double cs = std::cos(angle), sn = std::sin(angle);
    const int x0 = static_cast<int>(std::floor(c.x - r - 1)), x1 = static_cast<int>(std::ceil(c.x + r + 1));
    const int y0 = static_cast<int>(std::floor(c.y - r - 1)), y1 = static_cast<int>(std::ceil(c.y + r + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
            // The offset is turned into the ellipse's own axes and scaled so that the rim lies at
            // length 1. Neither radius may be 0.
            const double u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
            // Scaling by the smaller radius turns this back into pixels exactly on the short axis
            // only. Along the long axis the edge is softer: with radii 10 and 2, full coverage
            // ends at 7.5.
            const double edge = (1.0 - std::sqrt(u * u + v * v)) * std::min(rx, ry);
            p.Blend(x, y, color, std::clamp(edge + 0.5, 0.0, 1.0), alpha);
        }
    }
}

void SoftSegment(Painter& p, PixelPoint a, PixelPoint b, double width, Rgb color, int alpha) {
    const double r = width / 2;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1));
    // The lower bound on len2 avoids dividing by zero when a and b coincide; the segment is then a
    // disc.
    const double vx = b.x - a.x, vy = b.y - a.y, len2 = std::max(1e-9, vx * vx + vy * vy);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // Clamping t to the segment measures pixels past an end from that end point, which
            // rounds the caps.
            const double t = std::clamp((px * vx + py * vy) / len2, 0.0, 1.0);
            const double dx = px - t * vx, dy = py - t * vy;
            p.Blend(x, y, color, std::clamp(r + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0), alpha);
        }
    }
}

void SoftBox(Painter& p, PixelPoint c, double w, double h, double angle, Rgb color, int alpha) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    // Half the diagonal covers the box at any angle, with a pixel to spare for the soft edge.
    const double r = std::sqrt(w * w + h * h) / 2 + 1;
    for (int y = static_cast<int>(std::floor(c.y - r)); y <= static_cast<int>(std::ceil(c.y + r)); ++y) {
        for (int x = static_cast<int>(std::floor(c.x - r)); x <= static_cast<int>(std::ceil(c.x + r)); ++x) {
            const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
            const double u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
            // The distance to the nearest side is positive inside and negative outside, so a pixel
            // centre right on a side gets half coverage.
            const double edge = std::min(w / 2 - std::abs(u), h / 2 - std::abs(v));
            p.Blend(x, y, color, std::clamp(edge + 0.5, 0.0, 1.0), alpha);
        }
    }
}

std::vector<PixelPoint> SmoothPath(const std::vector<PixelPoint>& points, double meander, uint32_t seed) {
    if (points.size() < 2) return points;
    // Bend each half-way point aside, then cut the corners twice.
    std::vector<PixelPoint> path;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const PixelPoint a = points[i], b = points[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::max(1e-9, std::hypot(dx, dy));
        // The bend lies between -meander and meander, at right angles to the leg. It depends on
        // the seed and the leg's index only, so a path keeps its shape from run to run.
        const double side = (Unit(Hash(seed, static_cast<uint32_t>(i))) * 2 - 1) * meander;
        path.push_back(a);
        path.push_back({(a.x + b.x) / 2 - dy / len * side, (a.y + b.y) / 2 + dx / len * side});
    }
    path.push_back(points.back());
    // Each round replaces a corner by points a quarter and three quarters along its legs and
    // doubles the number of points: two input points become 3, then 6, 12 and 24. Both ends are
    // carried over, so the path still starts and stops exactly where asked, but it passes beside
    // the inner points.
    for (int round = 0; round < 3; ++round) {
        std::vector<PixelPoint> cut;
        cut.push_back(path.front());
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const PixelPoint a = path[i], b = path[i + 1];
            cut.push_back({a.x * 0.75 + b.x * 0.25, a.y * 0.75 + b.y * 0.25});
            cut.push_back({a.x * 0.25 + b.x * 0.75, a.y * 0.25 + b.y * 0.75});
        }
        cut.push_back(path.back());
        path = std::move(cut);
    }
    return path;
}

// These offsets agree with the neighbour steps in the HexPeriod constructor: 45 pixels to the next
// column and half a row up or down. Any other number gives no offset.
PixelPoint DirectionOffset(int dir) {
    switch (dir) {
        case 0:
            return {0, -50};
        case 1:
            return {45, -25};
        case 3:
            return {45, 25};
        case 4:
            return {0, 50};
        case 5:
            return {-45, 25};
        case 7:
            return {-45, -25};
        default:
            return {0, 0};
    }
}

// A distance of 1e9 marks a pixel that no path has come near; its along and side stay 0.
PathField::PathField(int x, int y, int w, int h)
    : x0(x),
      y0(y),
      width(w),
      height(h),
      distance(static_cast<size_t>(w) * h, 1e9f),
      along(static_cast<size_t>(w) * h, 0.0f),
      side(static_cast<size_t>(w) * h, 0) {}

// Distances are kept between calls, so several paths can share a field and each pixel belongs to
// the nearest, while along starts again from 0 for each path.
void PathField::Stroke(const std::vector<PixelPoint>& path, double reach) {
    double travelled = 0;
    for (size_t s = 0; s + 1 < path.size(); ++s) {
        const PixelPoint a = path[s], b = path[s + 1];
        const double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy, len = std::sqrt(len2);
        // Only the segment's box, widened by reach and cut to the field, is visited. Its corners
        // lie further off than reach and still get a distance, so users must test the distance
        // themselves.
        const int bx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
        const int bx1 = std::min(x0 + width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
        const int by0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
        const int by1 = std::min(y0 + height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
        for (int y = by0; y <= by1; ++y) {
            for (int x = bx0; x <= bx1; ++x) {
                const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
                const double t = len2 > 1e-9 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
                const double dx = px - t * vx, dy = py - t * vy;
                const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
                const size_t i = Index(x, y);
                // With the strict comparison, a pixel equally near two segments keeps the values
                // of the first.
                if (d < distance[i]) {
                    distance[i] = d;
                    along[i] = static_cast<float>(travelled + t * len);
                    // As y grows downwards, 1 is the right-hand side of the direction of travel:
                    // for a segment running right, a pixel below it gives 1. A pixel on the line
                    // counts as 1 too.
                    side[i] = static_cast<int8_t>(vx * py - vy * px >= 0 ? 1 : -1);
                }
            }
        }
        travelled += len;
    }
}

PathField FieldOfPath(const Painter& p, const std::vector<PixelPoint>& path, double reach) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const PixelPoint& q : path) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    // The box is cut to the picture, with one more pixel of margin than reach.
    const int x0 = std::max(0, static_cast<int>(minX - reach - 1)),
              y0 = std::max(0, static_cast<int>(minY - reach - 1));
    const int x1 = std::min(p.width - 1, static_cast<int>(maxX + reach + 1));
    const int y1 = std::min(p.height - 1, static_cast<int>(maxY + reach + 1));
    // The field is at least one pixel each way, even for an empty path or one off the picture, and
    // may then lie outside the picture.
    PathField field(x0, y0, std::max(1, x1 - x0 + 1), std::max(1, y1 - y0 + 1));
    field.Stroke(path, reach);
    return field;
}

}  // namespace mkdata::maps
