// The map painter: what the layers of a map picture share while they are painted, one layer
// after another (ground, relief, water, water courses, vegetation, roads, places).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mkdata/Maps.h"
#include "mkdata/MapsTools.h"
#include "mkdata/art/Canvas.h"

namespace mkdata::maps {

// Tileable fractal noise, sampled by bilinear lookup: cheap enough for every pixel of a map.
class NoiseField {
public:
    explicit NoiseField(uint32_t seed, int octaves = 5);
    // -1..1; one cell of the lattice is one unit of x and y.
    float At(double x, double y) const;

private:
    static constexpr int kSize = 256;
    std::vector<float> values_;
};

// What the ground of a pixel is made of.
enum class Ground : uint8_t {
    Fields,
    Pasture,
    Meadow,
    Town,
    Grass,
    ForestFloor,
    JungleFloor,
    Rock,
    Sand,
    Marsh,
    Sea,
    Lake,
    Gorge,
    Dirt,
    Scarp,
    Rough,
    Paddy,
    LakeLand,
};

Ground GroundOf(uint16_t terrain);
bool IsWaterGround(Ground g);

// What lies on a pixel once the water is painted.
enum WaterMark : uint8_t { kLand = 0, kOpenWater = 1, kChannel = 2 };

// A slowly changing value sampled every few pixels and read between the samples: for the
// noise that only bends things (borders, field angles), which need not be worked out per pixel.
class BlockField {
public:
    BlockField(int width, int height, int step, const std::function<float(double x, double y)>& sample);
    float At(int x, int y) const;

private:
    int step_;
    int columns_;
    int rows_;
    std::vector<float> samples_;
};

// A hex that pulls on a pixel, and how strongly (1 at its centre, 0 at the reach).
struct Candidate {
    HexPoint hex;
    float weight;
};

// The hex grid repeats every two columns (90 pixels) and every row (50 pixels): what lies near a
// pixel is looked up in one such period instead of worked out for each of millions of pixels.
class HexPeriod {
public:
    explicit HexPeriod(double reach);
    // The nearest hex of a map pixel and its six neighbours (within the grid), with weights;
    // gives how many. The first is the nearest hex, clamped into the grid.
    int Candidates(const MapGrid& grid, int x, int y, Candidate out[7]) const;
    HexPoint Nearest(int x, int y) const;

private:
    struct Entry {
        int8_t dx, dy;  // from the period's base hex
        float weight;
    };
    static constexpr int kWidth = 90;
    static constexpr int kHeight = 50;
    std::vector<Entry> entries_;  // 7 per position, the nearest hex first
};

// Runs body(y0, y1) over bands of rows at once, on several threads.
void ForRowBands(int height, const std::function<void(int y0, int y1)>& body);

struct Painter {
    Painter(const MapGrid& grid, int width, int height, uint32_t seed);

    const MapGrid& grid;
    int width;
    int height;
    uint32_t seed;
    art::Canvas canvas;
    std::vector<Ground> ground;   // per pixel
    std::vector<uint16_t> hexOf;  // per pixel: y * 45 + x of the nearest hex, clamped into the grid
    std::vector<float> relief;    // per pixel height, 0..1
    std::vector<uint8_t> water;   // per pixel WaterMark
    std::vector<uint8_t>
        shoreDistance;            // per pixel: steps to the nearest pixel of the other kind (land/open water), to 255
    std::vector<uint8_t> bridge;  // per pixel: 1 + the bridge's index on deck pixels, else 0
    std::vector<float> roadDistance;       // per pixel: how far the nearest road's middle is
    std::vector<art::Canvas> bridgeUnder;  // each bridge's hex box as it was before the roads
    NoiseField coarse;
    NoiseField fine;
    NoiseField warp;
    BlockField borderShiftX;  // how far the point judged for a pixel's ground is pushed
    BlockField borderShiftY;
    BlockField fieldCos;  // the turn of the field patchwork
    BlockField fieldSin;
    BlockField fieldShiftU;  // the wander of field edges
    BlockField fieldShiftV;
    HexPeriod nearGround;  // the reach of a hex's ground
    HexPeriod nearRelief;  // the wider reach of its height

    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    HexPoint HexAt(int x, int y) const {
        const uint16_t i = hexOf[Index(x, y)];
        return {i % kGridColumns, i / kGridColumns};
    }
    uint16_t TerrainAt(int x, int y) const {
        const HexPoint h = HexAt(x, y);
        return grid.terrain[h.y][h.x];
    }
    Ground GroundAt(double x, double y) const;
    bool LandAt(double x, double y) const;
    // Blends c over the pixel with coverage 0..1 (times alpha 0..255).
    void Blend(int x, int y, art::Rgb c, double coverage, int alpha = 255);
};

// Soft primitives: their edges are blended by how much of each pixel they cover.
void SoftDisc(Painter& p, PixelPoint c, double r, art::Rgb color, int alpha = 255);
void SoftEllipse(Painter& p, PixelPoint c, double rx, double ry, double angle, art::Rgb color, int alpha = 255);
void SoftSegment(Painter& p, PixelPoint a, PixelPoint b, double width, art::Rgb color, int alpha = 255);
// A rectangle of size (w, h) centred on c, turned by angle (radians).
void SoftBox(Painter& p, PixelPoint c, double w, double h, double angle, art::Rgb color, int alpha = 255);
// A smooth curve through the points (corners cut twice), with a little meander of amplitude.
std::vector<PixelPoint> SmoothPath(const std::vector<PixelPoint>& points, double meander, uint32_t seed);

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
// 0..1 from a hash.
double Unit(uint32_t h);

void PaintGround(Painter& p);
void PaintRelief(Painter& p);
void PaintOpenWater(Painter& p);
void PaintWaterCourses(Painter& p);
void PaintEscarpments(Painter& p);
void PaintVegetation(Painter& p);
void PaintRoughAndMarsh(Painter& p);
// Bridges are painted with the roads: each deck pixel is marked with its bridge in p.bridge.
void PaintRoads(Painter& p);
void PaintTowns(Painter& p);
void PaintAirfields(Painter& p);
void PaintFortifications(Painter& p);
void PaintFinish(Painter& p);
// The finish of one pixel at map pixel (x, y), for what is painted apart from the picture.
void FinishPixel(const Painter& p, int x, int y, art::Pixel& px);

// How far each pixel near a path lies from it, on which side, and how far along: the shared
// base of water courses, cliffs and roads.
struct PathField {
    PathField(int x0, int y0, int width, int height);
    int x0, y0, width, height;
    std::vector<float> distance;
    std::vector<float> along;
    std::vector<int8_t> side;
    void Stroke(const std::vector<PixelPoint>& path, double reach);
    bool Has(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }
    size_t Index(int x, int y) const { return static_cast<size_t>(y - y0) * width + (x - x0); }
};
// A path's field, over the bounding box of the path widened by reach.
PathField FieldOfPath(const Painter& p, const std::vector<PixelPoint>& path, double reach);
// The map pixel offset from a hex centre to its neighbour's in direction dir.
PixelPoint DirectionOffset(int dir);

}  // namespace mkdata::maps
