// The designer's tools for laying out a map's terrain on its hex grid, and the hex geometry the
// painter shares with them (the game's: flat-topped hexes 60 x 50, columns 45 pixels apart, odd
// columns half a hex lower).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "mkdata/Maps.h"

namespace mkdata::maps {

enum Terrain : uint16_t {
    kClear = 0,
    kCity = 1,
    kAirfield = 2,
    kForest = 3,
    kJungle = 4,
    kHill = 5,
    kMountain = 6,
    kSand = 7,
    kSwamp = 8,
    kOcean = 9,
    kRiver = 10,
    kFortification = 11,
    kPort = 12,
    kStream = 13,
    kEscarpment = 14,
    kImpassableRiver = 15,
    kRough = 16,
    kLake = 17,
    kRiceFields = 18,
    kLakeRegion = 19,
    kTerrainCount = 20,
};

bool IsOpenWater(uint16_t t);    // ocean and lake
bool IsWaterCourse(uint16_t t);  // river, stream, impassable river

struct PixelPoint {
    double x = 0;
    double y = 0;
};

PixelPoint HexCentre(HexPoint h);
// The hex whose centre is nearest (may lie outside any grid).
HexPoint PixelToHex(double px, double py);
bool Neighbour(const MapGrid& grid, HexPoint h, int dir, HexPoint* out);
// The six directions that reach a neighbour, in order.
inline constexpr int kRealDirections[6] = {0, 1, 3, 4, 5, 7};
int HexDistance(HexPoint a, HexPoint b);
// The direction from a to a neighbour b, or -1.
int DirectionTo(const MapGrid& grid, HexPoint a, HexPoint b);

// Deterministic noise of a hex, -1..1.
double HexNoise(HexPoint h, uint32_t seed, double scale = 6);

void FillAll(MapGrid& grid, uint16_t terrain);
// Every hex within radius (in hexes, widened or narrowed by noise) of the centre becomes terrain,
// when keep does not hold for what is there now.
void Blob(MapGrid& grid, HexPoint centre, double radius, uint16_t terrain, uint32_t seed,
          const std::function<bool(uint16_t)>& keep = nullptr);
// A coast: every hex on the water side of the line x = f(y) (or y = f(x)) becomes ocean.
void CoastWest(MapGrid& grid, const std::function<double(int y)>& edgeX, uint32_t seed);
void CoastSouth(MapGrid& grid, const std::function<double(int x)>& edgeY, uint32_t seed);
void CoastNorth(MapGrid& grid, const std::function<double(int x)>& edgeY, uint32_t seed);
void CoastEast(MapGrid& grid, const std::function<double(int y)>& edgeX, uint32_t seed);
// Relief: elevation from the terrain of each hex and its neighbours, for the painter's shading.
void SettleElevation(MapGrid& grid, uint32_t seed);

// A line through the waypoints, one neighbour step at a time, meandering a little. Its hexes
// take the line's terrain (open water and towns stay as they are and end it).
bool TraceLine(MapGrid& grid, LineKind kind, std::initializer_list<HexPoint> waypoints, uint32_t seed,
               std::string& error);
// A town: its centre (the dry hex nearest to near) and, by size, the hexes round it. Gives
// the centre.
HexPoint Town(MapGrid& grid, HexPoint near, int size, uint32_t seed);
// A port town on the coast: the coastal hex nearest to near. Gives the hex it took.
HexPoint Port(MapGrid& grid, HexPoint near);
// A road through the waypoints by the cheapest way over the terrain; it crosses rivers and
// streams only where it must, and there each crossing is a bridge.
bool Road(MapGrid& grid, std::initializer_list<HexPoint> waypoints, std::string& error);
// Lays terrain along a run of hexes (fortification lines).
void Lay(MapGrid& grid, std::initializer_list<HexPoint> hexes, uint16_t terrain);

}  // namespace mkdata::maps
