// The lines of a map picture: rivers, streams and gorges running through their hexes from centre
// to centre, the cliffs of escarpments, and the roads with their bridges.
// The painter touches every pixel of every map many times over: debug and sanitizer builds keep
// it optimised, so that the data set is still made in seconds there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <algorithm>
#include <cmath>

#include "mkdata/MapsPaint.h"

namespace mkdata::maps {

using art::Mix;
using art::Rgb;

namespace {

double Coverage(double edge, double d) {
    return std::clamp(edge + 0.5 - d, 0.0, 1.0);
}

// The hex centres of a line, with its ends carried on into the sea, the lake, the water course
// it joins or past the map's edge.
std::vector<PixelPoint> LineCentres(const TerrainLine& line) {
    std::vector<PixelPoint> points;
    auto outward = [](const HexPoint& h, int dir, double share) {
        const PixelPoint c = HexCentre(h), o = DirectionOffset(dir);
        return PixelPoint{c.x + o.x * share, c.y + o.y * share};
    };
    if (line.startOut >= 0) points.push_back(outward(line.hexes.front(), line.startOut, 1.0));
    for (const HexPoint& h : line.hexes) points.push_back(HexCentre(h));
    if (line.endOut >= 0) points.push_back(outward(line.hexes.back(), line.endOut, 1.0));
    return points;
}

struct CourseStyle {
    double width;
    double meander;
    Rgb water;
};

CourseStyle StyleOf(LineKind kind) {
    switch (kind) {
        case LineKind::Stream:
            return {3.4, 6, {74, 114, 138}};
        case LineKind::ImpassableRiver:
            return {10.5, 4, {52, 88, 116}};
        default:
            return {7.5, 8, {60, 100, 128}};
    }
}

void PaintCourse(Painter& p, const TerrainLine& line, uint32_t seed) {
    const CourseStyle style = StyleOf(line.kind);
    const bool gorge = line.kind == LineKind::ImpassableRiver;
    const std::vector<PixelPoint> path = SmoothPath(LineCentres(line), style.meander, seed);
    const double reach = style.width / 2 + (gorge ? 13 : 5);
    const PathField field = FieldOfPath(p, path, reach);
    for (int y = field.y0; y < field.y0 + field.height; ++y) {
        for (int x = field.x0; x < field.x0 + field.width; ++x) {
            const size_t f = field.Index(x, y);
            const double d = field.distance[f];
            if (d > reach) continue;
            const size_t i = p.Index(x, y);
            if (p.water[i] == kOpenWater) continue;  // the sea or lake it runs into
            const double half = style.width / 2;
            if (gorge) {
                // Rock walls either side, broken by noise, with a lit rim above the shadowed side.
                const double wall = half + 9 + 3 * p.fine.At(x / 6.0, y / 6.0);
                const double ledge = 0.5 + 0.5 * std::sin(field.along[f] * 0.9 + d * 1.7);
                const Rgb rock = field.side[f] > 0 ? Rgb{70, 60, 52} : Rgb{118, 104, 90};
                p.Blend(x, y, Mix(rock, Rgb{46, 40, 36}, static_cast<int>(ledge * 90)), Coverage(wall, d), 235);
                p.Blend(x, y, {164, 150, 128}, Coverage(wall + 1.6, d) - Coverage(wall, d), 200);
            } else {
                p.Blend(x, y, {72, 98, 56}, Coverage(half + 2.2, d), line.kind == LineKind::Stream ? 110 : 150);
            }
            const double wet = Coverage(half, d);
            if (wet > 0) {
                const double ripple = 6 * p.fine.At(x / 5.0, y / 5.0);
                Rgb c = {art::ClampByte(style.water.r + ripple), art::ClampByte(style.water.g + ripple),
                         art::ClampByte(style.water.b + ripple)};
                if (gorge)
                    c = Mix(c, Rgb{210, 224, 228},
                            static_cast<int>(std::max(0.0, static_cast<double>(p.fine.At(x / 3.0, y / 3.0))) * 200));
                p.Blend(x, y, c, wet);
                p.Blend(x, y, {112, 150, 170}, Coverage(half * 0.3, d), 110);
                if (wet > 0.5) p.water[i] = kChannel;
            }
        }
    }
}

}  // namespace

void PaintWaterCourses(Painter& p) {
    // Streams first, so that the river they join is painted over their mouths.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < p.grid.lines.size(); ++i) {
            const TerrainLine& line = p.grid.lines[i];
            if (line.kind == LineKind::Escarpment || (line.kind == LineKind::Stream) != (pass == 0)) continue;
            PaintCourse(p, line, p.seed * 31 + static_cast<uint32_t>(i));
        }
    }
}

void PaintEscarpments(Painter& p) {
    for (size_t n = 0; n < p.grid.lines.size(); ++n) {
        const TerrainLine& line = p.grid.lines[n];
        if (line.kind != LineKind::Escarpment) continue;
        const std::vector<PixelPoint> path = SmoothPath(LineCentres(line), 10, p.seed * 37 + static_cast<uint32_t>(n));
        const PathField field = FieldOfPath(p, path, 16);
        for (int y = field.y0; y < field.y0 + field.height; ++y) {
            for (int x = field.x0; x < field.x0 + field.width; ++x) {
                const size_t f = field.Index(x, y);
                const double d = field.distance[f];
                if (d > 16 || p.water[p.Index(x, y)] != kLand) continue;
                const double jag = 1.6 * p.fine.At(x / 4.0, y / 4.0);
                // The cliff's face: a lit crest, then the face in shadow with its falls of rock
                // towards the low side.
                p.Blend(x, y, {206, 186, 140}, Coverage(1.6, d + jag), 220);
                if (field.side[f] > 0) {
                    const double tick = std::fmod(field.along[f] + 100000.0, 6.0);
                    const double length = 9 + 4 * std::sin(field.along[f] * 0.37);
                    if (tick < 2.0 && d < length) p.Blend(x, y, {92, 72, 52}, 1.0 - d / length * 0.6, 210);
                    p.Blend(x, y, {120, 98, 70}, Coverage(4.0, d + jag), 170);
                } else {
                    p.Blend(x, y, {150, 128, 92}, Coverage(2.6, d + jag), 120);
                }
            }
        }
    }
}

void PaintRoads(Painter& p) {
    const MapGrid& g = p.grid;
    // What lies under each bridge before the deck is laid: the map object of a blown bridge
    // shows it again.
    p.bridgeUnder.clear();
    for (const HexPoint& b : g.bridges) {
        const PixelPoint c = HexCentre(b);
        p.bridgeUnder.push_back(p.canvas.Crop({static_cast<int>(c.x) - 30, static_cast<int>(c.y) - 25, 60, 50}));
    }
    PathField field(0, 0, p.width, p.height);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            for (int dir : kRealDirections) {
                HexPoint n;
                if (!(g.roads[y][x] & (1u << dir)) || !Neighbour(g, {x, y}, dir, &n)) continue;
                if (n.y * kGridColumns + n.x < y * kGridColumns + x) continue;  // each road once
                const PixelPoint a = HexCentre({x, y}), b = HexCentre(n);
                const double bend =
                    5 * (Unit(Hash(p.seed, static_cast<uint32_t>(y * 64 + x), static_cast<uint32_t>(dir))) * 2 - 1);
                const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
                const PixelPoint mid{(a.x + b.x) / 2 - dy / len * bend, (a.y + b.y) / 2 + dx / len * bend};
                field.Stroke(SmoothPath({a, mid, b}, 0, 0), 6);
            }
        }
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const size_t i = p.Index(x, y);
            const double d = field.distance[i];
            p.roadDistance[i] = static_cast<float>(d);
            if (d > 5) continue;
            const bool overWater = p.water[i] != kLand;
            if (overWater) {
                // The deck, with its parapets.
                const HexPoint h = p.HexAt(x, y);
                for (size_t b = 0; b < g.bridges.size(); ++b)
                    if (g.bridges[b] == h && d < 4.2) p.bridge[i] = static_cast<uint8_t>(b + 1);
                p.Blend(x, y, {44, 38, 32}, Coverage(4.0, d), 230);
                p.Blend(x, y, {146, 136, 118}, Coverage(2.8, d));
                continue;
            }
            const bool town = p.ground[i] == Ground::Town;
            p.Blend(x, y, {80, 68, 52}, Coverage(2.9, d), town ? 150 : 190);
            p.Blend(x, y, town ? Rgb{176, 172, 162} : Rgb{222, 206, 162}, Coverage(1.7, d));
        }
    }
}

}  // namespace mkdata::maps
