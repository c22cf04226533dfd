/*
 * Builds up a map's hex grid from simple strokes: areas, coasts, rivers, escarpments, towns, ports
 * and roads, all on a shared geometry of centres, neighbours and distances. Each stroke reads the
 * terrain left by the earlier ones and writes into the same MapGrid, so the order of calls shapes
 * the map. Coasts overwrite whatever they meet, lines stop at water, towns look for dry hexes, and
 * roads weigh the terrain they find. Elevation is derived from the terrain, so it belongs after
 * the last change to it. The irregular shapes come from seeded noise, so equal calls give equal
 * maps.
 */
#include "mkdata/MapsTools.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "mkdata/art/Canvas.h"

namespace mkdata::maps {

bool IsOpenWater(uint16_t t) {
    return t == kOcean || t == kLake;
}

bool IsWaterCourse(uint16_t t) {
    return t == kRiver || t == kStream || t == kImpassableRiver;
}

// Columns are 45 pixels apart and rows 50, with odd columns half a hex lower: (1,0) lies at
// (30,25) and (2,0) at (75,0). Column 0 has its centre at x = -15, left of the picture.
PixelPoint HexCentre(HexPoint h) {
    return {(h.x - 1) * 45.0 + 30.0, h.y * 50.0 + ((h.x & 1) ? 25.0 : 0.0)};
}

// The result may lie outside the grid, so a caller has to test it before using it as an index.
// Pixel (75,60) starts from column 2; there row 1 has its centre at (75,50) and scores 10 * 10 *
// 1.2 = 120, while the nearest centres of columns 1 and 3 score 2295, so the answer is (2,1).
HexPoint PixelToHex(double px, double py) {
    // The nearest centre: the column band and its neighbour, then the rows of each.
    const int c = static_cast<int>(std::floor((px - 30.0) / 45.0)) + 1;
    HexPoint best{c, 0};
    double bestDistance = 1e30;
    for (int x = c - 1; x <= c + 1; ++x) {
        const double offset = (x & 1) ? 25.0 : 0.0;
        const int r = static_cast<int>(std::floor((py - offset) / 50.0 + 0.5));
        for (int y = r - 1; y <= r + 1; ++y) {
            const PixelPoint centre = HexCentre({x, y});
            const double d = (centre.x - px) * (centre.x - px) + (centre.y - py) * (centre.y - py) * 1.2;
            if (d < bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    }
    return best;
}

// Directions run clockwise in eighths of a turn from 0, straight up; 2 and 6 do not exist, as
// hexes have no neighbour straight to the side. The opposite of a direction is therefore (dir + 4)
// & 7. On false, for a bad direction or a step off the map, out is left untouched.
bool Neighbour(const MapGrid& grid, HexPoint h, int dir, HexPoint* out) {
    int x = h.x, y = h.y;
    switch (dir) {
        case 0:
            --y;
            break;
        case 4:
            ++y;
            break;
        case 1:
            ++x;
            // The parity tested here and below is that of the column just entered. From (2,3)
            // direction 1 enters odd column 3, which sits half a hex lower, so the row drops to 2
            // to go up and to the right.
            if (x & 1) --y;
            break;
        case 3:
            ++x;
            if (!(x & 1)) ++y;
            break;
        case 5:
            --x;
            if (!(x & 1)) ++y;
            break;
        case 7:
            --x;
            if (x & 1) --y;
            break;
        default:
            return false;
    }
    if (!grid.Inside(x, y)) return false;
    *out = {x, y};
    return true;
}

// Counts height in half hexes, because a step to the next column also moves half a hex up or down.
// From (1,0) to (3,2) ax is 4 and by is 4: the two column steps cover 2 of the 4 half hexes and
// one vertical step the rest, giving 3.
int HexDistance(HexPoint a, HexPoint b) {
    const int ax = std::abs(2 * (b.x - a.x));
    const int by = std::abs(((b.x & 1) + 2 * b.y) - ((a.x & 1) + 2 * a.y));
    // The column steps alone can make up the difference in height, so the number of columns is the
    // distance.
    if (2 * by < ax) return ax / 2;
    return (by - ax / 2) / 2 + ax / 2;
}

// Gives -1 when b is not a direct neighbour of a, which includes a itself.
int DirectionTo(const MapGrid& grid, HexPoint a, HexPoint b) {
    for (int dir : kRealDirections) {
        HexPoint n;
        if (Neighbour(grid, a, dir, &n) && n == b) return dir;
    }
    return -1;
}

// Samples the noise at the hex's centre, measured in hexes, so odd columns get their half-hex
// shift here too. A larger scale gives broader patches.
double HexNoise(HexPoint h, uint32_t seed, double scale) {
    const PixelPoint c = HexCentre(h);
    return art::FractalNoise(c.x / (45.0 * scale), c.y / (50.0 * scale), 3, seed);
}

void FillAll(MapGrid& grid, uint16_t terrain) {
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) grid.terrain[y][x] = terrain;
}

// The noise bends the edge of the disc: with radius 4, a noise of 0.5 reaches 4.9 and takes in
// hexes at distance 4, while -0.5 reaches 3.1 and stops at 3. Terrain for which keep returns true
// stays as it was.
void Blob(MapGrid& grid, HexPoint centre, double radius, uint16_t terrain, uint32_t seed,
          const std::function<bool(uint16_t)>& keep) {
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const HexPoint h{x, y};
            const double reach = radius * (1.0 + 0.45 * HexNoise(h, seed, 2.5));
            if (HexDistance(h, centre) > reach) continue;
            // An empty keep protects nothing; testing it first matters, as calling an empty
            // std::function throws.
            if (keep && keep(grid.terrain[y][x])) continue;
            grid.terrain[y][x] = terrain;
        }
    }
}

// The edge is a column for each row, shifted by noise: an edge of 5 with a noise of 0.5 becomes
// 5.65, so columns 0 to 5 turn to ocean. Whatever stood there is overwritten, so towns and lines
// near the shore belong after the coasts.
void CoastWest(MapGrid& grid, const std::function<double(int y)>& edgeX, uint32_t seed) {
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (x < edgeX(y) + 1.3 * HexNoise({x, y}, seed, 3)) grid.terrain[y][x] = kOcean;
}

// Mirror of CoastWest: the columns beyond the edge turn to ocean.
void CoastEast(MapGrid& grid, const std::function<double(int y)>& edgeX, uint32_t seed) {
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (x > edgeX(y) + 1.3 * HexNoise({x, y}, seed, 3)) grid.terrain[y][x] = kOcean;
}

// The edge is a row for each column here, and the rows below it on the map turn to ocean.
void CoastSouth(MapGrid& grid, const std::function<double(int x)>& edgeY, uint32_t seed) {
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (y > edgeY(x) + 1.3 * HexNoise({x, y}, seed, 3)) grid.terrain[y][x] = kOcean;
}

// As CoastSouth, for the rows above the edge.
void CoastNorth(MapGrid& grid, const std::function<double(int x)>& edgeY, uint32_t seed) {
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (y < edgeY(x) + 1.3 * HexNoise({x, y}, seed, 3)) grid.terrain[y][x] = kOcean;
}

// Works in two passes through a separate base array, so that each hex is smoothed from its
// neighbours' unsmoothed heights and the order of the walk does not matter. Terrain changed
// afterwards keeps its old elevation.
void SettleElevation(MapGrid& grid, uint32_t seed) {
    float base[kGridRows][kGridColumns] = {};
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const uint16_t t = grid.terrain[y][x];
            float e = 0.12f;
            if (t == kHill) e = 0.45f;
            if (t == kMountain) e = 0.9f;
            if (t == kEscarpment) e = 0.3f;
            if (t == kRough || t == kFortification) e = 0.22f;
            if (IsOpenWater(t) || IsWaterCourse(t) || t == kSwamp || t == kRiceFields || t == kLakeRegion) e = 0.04f;
            base[y][x] = e + 0.06f * static_cast<float>(HexNoise({x, y}, seed, 2));
        }
    }
    // One pass of smoothing, so that hills rise out of the plain and mountains out of hills.
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            // The hex counts twice and each neighbour on the map once, so the weight is 8 inland
            // and less at the edge.
            float sum = base[y][x] * 2, weight = 2;
            for (int dir : kRealDirections) {
                HexPoint n;
                if (!Neighbour(grid, {x, y}, dir, &n)) continue;
                sum += base[n.y][n.x];
                weight += 1;
            }
            // Half of the original height is mixed back in, so peaks survive the smoothing.
            // Without noise, a mountain of 0.9 amid plain of 0.12 averages (1.8 + 0.72) / 8 =
            // 0.315 and ends at about 0.61.
            grid.elevation[y][x] = std::clamp(sum / weight * 0.5f + base[y][x] * 0.5f, 0.0f, 1.0f);
        }
    }
}

static uint16_t LineTerrain(LineKind kind) {
    switch (kind) {
        case LineKind::River:
            return kRiver;
        case LineKind::Stream:
            return kStream;
        case LineKind::ImpassableRiver:
            return kImpassableRiver;
        case LineKind::Escarpment:
            return kEscarpment;
    }
    return kRiver;
}

// Where a line leaves its end hex: into open water beside it, or off the map's edge.
static int OutwardDirection(const MapGrid& grid, HexPoint h, LineKind kind) {
    // Water beside the hex wins over the map's edge, so a river's mouth turns to the sea even on a
    // border hex. Escarpments have no mouth and look at the edge alone.
    if (kind != LineKind::Escarpment) {
        for (int dir : kRealDirections) {
            HexPoint n;
            if (Neighbour(grid, h, dir, &n) && IsOpenWater(grid.At(n))) return dir;
        }
    }
    if (h.y == 0) return 0;
    if (h.y == grid.height - 1) return 4;
    // There is no direction straight left or right, so a line leaves by a side edge slanting up in
    // the upper half of the map and down in the lower half.
    if (h.x == 0) return (h.y < grid.height / 2) ? 7 : 5;
    if (h.x == grid.width - 1) return (h.y < grid.height / 2) ? 1 : 3;
    // The line simply ends inland, as a river does at its spring.
    return -1;
}

// Walks greedily from waypoint to waypoint, each time to the neighbour with the smallest distance
// to the target plus some noise. The terrain is written only after the whole walk has succeeded,
// so a failure leaves the grid as it was. The first hex is taken without the test that ends a
// line, so a line may start in a lake, and that hex then becomes part of it.
bool TraceLine(MapGrid& grid, LineKind kind, std::initializer_list<HexPoint> waypoints, uint32_t seed,
               std::string& error) {
    TerrainLine line;
    line.kind = kind;
    const uint16_t terrain = LineTerrain(kind);
    auto visited = [&line](HexPoint h) {
        return std::find(line.hexes.begin(), line.hexes.end(), h) != line.hexes.end();
    };
    // The hex that stops a line is not added to it and keeps its terrain. Rivers end at towns,
    // ports and other water courses too, while an escarpment is stopped by open water alone.
    auto stops = [&grid, kind](HexPoint h) {
        const uint16_t t = grid.At(h);
        return IsOpenWater(t) || (kind != LineKind::Escarpment && (t == kCity || t == kPort || IsWaterCourse(t)));
    };
    std::vector<HexPoint> points(waypoints);
    if (points.empty() || !grid.Inside(points[0].x, points[0].y)) {
        error = "a line starts off the map";
        return false;
    }
    HexPoint at = points[0];
    line.hexes.push_back(at);
    uint32_t step = 0;
    bool ended = false;
    for (size_t w = 1; w < points.size() && !ended; ++w) {
        const HexPoint target = points[w];
        if (!grid.Inside(target.x, target.y)) {
            error = "a waypoint lies off the map";
            return false;
        }
        while (!(at == target) && !ended) {
            HexPoint best{};
            double bestScore = 1e30;
            for (int dir : kRealDirections) {
                HexPoint n;
                if (!Neighbour(grid, at, dir, &n) || visited(n)) continue;
                // The step number goes into the noise, so the same hex scores differently at
                // another point of the walk and the line meanders.
                const double wobble = 0.7 * art::HashNoise(n.x * 7 + static_cast<int>(step), n.y * 13, seed);
                const double score = HexDistance(n, target) + wobble;
                if (score < bestScore) {
                    bestScore = score;
                    best = n;
                }
            }
            // A score still at its start value means that the line has boxed itself in: its
            // neighbours are visited or off the map. The limit of 400 steps counts over all
            // waypoints together.
            if (bestScore > 1e29 || ++step > 400) {
                error = "a line cannot reach its waypoint";
                return false;
            }
            if (stops(best)) {
                // It flows into the sea, a lake or another water course there.
                if (IsWaterCourse(grid.At(best))) line.endOut = DirectionTo(grid, at, best);
                ended = true;
                break;
            }
            at = best;
            line.hexes.push_back(at);
        }
    }
    for (const HexPoint& h : line.hexes) grid.terrain[h.y][h.x] = terrain;
    line.startOut = OutwardDirection(grid, line.hexes.front(), kind);
    if (line.endOut < 0) line.endOut = OutwardDirection(grid, line.hexes.back(), kind);
    // With a single hex both ends would leave the same way, so only the far end keeps its
    // direction.
    if (line.hexes.size() == 1) line.startOut = -1;
    grid.lines.push_back(std::move(line));
    return true;
}

// Returns the hex actually used, which may differ from near; roads should start from the returned
// one. Lines have to be traced first, since water courses are avoided only where they already
// exist. Among equally near hexes the first in row order wins.
HexPoint Town(MapGrid& grid, HexPoint near, int size, uint32_t seed) {
    // A town stands on dry land: the dry hex nearest to where the designer pointed.
    HexPoint centre = near;
    int bestDistance = 1 << 30;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const uint16_t t = grid.terrain[y][x];
            if (IsOpenWater(t) || IsWaterCourse(t) || t == kPort || t == kEscarpment) continue;
            const int d = HexDistance({x, y}, near);
            if (d < bestDistance) {
                bestDistance = d;
                centre = {x, y};
            }
        }
    }
    grid.terrain[centre.y][centre.x] = kCity;
    grid.townSize[centre.y][centre.x] = static_cast<uint8_t>(std::min(size, 3));
    if (size < 2) return centre;
    int added = 0;
    // Size 2 gets one more hex of size 1; size 3 gets up to three more of size 2. Fewer are added
    // when water or existing city hexes are in the way.
    const int wanted = size == 2 ? 1 : 3;
    for (int i = 0; i < 6 && added < wanted; ++i) {
        // The seed picks the side on which the town starts to grow: seed 8 begins with entry 2 of
        // kRealDirections, and each direction is tried at most once.
        const int dir = kRealDirections[(i + seed) % 6];
        HexPoint n;
        if (!Neighbour(grid, centre, dir, &n) || IsOpenWater(grid.At(n)) || IsWaterCourse(grid.At(n))) continue;
        if (grid.At(n) == kCity) continue;
        grid.terrain[n.y][n.x] = kCity;
        grid.townSize[n.y][n.x] = static_cast<uint8_t>(size - 1);
        ++added;
    }
    return centre;
}

// The cost of entering a hex; a negative one bars it. An existing road is cheaper than any bare
// terrain, so later roads join earlier ones and share their bridges. At 12 against 1 for clear
// ground, a new bridge is worth it only if it saves a long detour.
static double RoadCost(uint16_t t, bool hasRoad) {
    if (hasRoad) return 0.6;
    switch (t) {
        case kClear:
        case kCity:
        case kAirfield:
        case kPort:
            return 1.0;
        case kSand:
        case kRiceFields:
            return 1.6;
        case kForest:
        case kRough:
        case kFortification:
            return 2.4;
        case kHill:
            return 2.6;
        case kJungle:
        case kLakeRegion:
            return 3.5;
        case kSwamp:
            return 5.0;
        case kMountain:
            return 7.0;
        case kEscarpment:
            return 9.0;
        case kRiver:
        case kStream:
            return 12.0;  // a bridge
        default:
            return -1;  // open water and gorges are not crossed
    }
}

// Finds the cheapest way with Dijkstra's search and then marks it in grid.roads. Both ends must
// lie inside the grid, because they index the arrays directly. When no way exists, nothing is
// marked.
static bool RoadLeg(MapGrid& grid, HexPoint from, HexPoint to, std::string& error) {
    const int w = grid.width, h = grid.height;
    std::vector<double> cost(static_cast<size_t>(w) * h, 1e30);
    std::vector<int> back(static_cast<size_t>(w) * h, -1);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    auto index = [w](HexPoint p) { return p.y * w + p.x; };
    cost[index(from)] = 0;
    open.push({0, index(from)});
    while (!open.empty()) {
        auto [c, i] = open.top();
        open.pop();
        // A hex is queued again whenever a cheaper way to it turns up; the older, dearer entries
        // are dropped here.
        if (c > cost[i]) continue;
        const HexPoint p{i % w, i / w};
        // The queue yields the cheapest entry first and each step costs more than zero, so the way
        // to the target is final once it comes out.
        if (p == to) break;
        const bool fromWater = IsWaterCourse(grid.At(p));
        for (int dir : kRealDirections) {
            HexPoint n;
            if (!Neighbour(grid, p, dir, &n)) continue;
            const double step = RoadCost(grid.At(n), grid.roads[n.y][n.x] != 0);
            if (step < 0) continue;
            // A road crosses a water course and leaves it: it never follows one along its bank.
            if (fromWater && IsWaterCourse(grid.At(n))) continue;
            // The tiny share of distance settles ties between equally dear ways in favour of the
            // one that stays nearer to the target, without outweighing a real difference in
            // terrain.
            const double next = c + step + 0.001 * HexDistance(n, to);
            if (next < cost[index(n)]) {
                cost[index(n)] = next;
                back[index(n)] = i;
                open.push({next, index(n)});
            }
        }
    }
    if (back[index(to)] < 0 && !(from == to)) {
        error = "no way for a road from (" + std::to_string(from.x) + "," + std::to_string(from.y) + ") to (" +
                std::to_string(to.x) + "," + std::to_string(to.y) + ")";
        return false;
    }
    // Follows the predecessors from the target to the start, whose own entry stays -1 because
    // nothing beats its cost of 0.
    for (int i = index(to); back[i] >= 0; i = back[i]) {
        const HexPoint a{back[i] % w, back[i] / w}, b{i % w, i / w};
        const int dir = DirectionTo(grid, a, b);
        // Both hexes of a step record it, each from its own side: direction 7 sets bit 7 in a and
        // bit (7 + 4) & 7 = 3 in b.
        grid.roads[a.y][a.x] |= static_cast<uint8_t>(1u << dir);
        grid.roads[b.y][b.x] |= static_cast<uint8_t>(1u << ((dir + 4) & 7));
    }
    return true;
}

// Each leg is laid before the next is searched, so a later leg can reuse an earlier one. If a leg
// fails, those before it stay on the grid. A single waypoint lays nothing and counts as success.
bool Road(MapGrid& grid, std::initializer_list<HexPoint> waypoints, std::string& error) {
    std::vector<HexPoint> points(waypoints);
    for (size_t i = 1; i < points.size(); ++i)
        if (!RoadLeg(grid, points[i - 1], points[i], error)) return false;
    return true;
}

// Only ocean makes a hex coastal, so a lake shore gets no port. The coasts must therefore be drawn
// before this call.
HexPoint Port(MapGrid& grid, HexPoint near) {
    // The coastal land hex nearest to where the designer pointed.
    HexPoint best = near;
    int bestDistance = 1 << 30;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const uint16_t t = grid.terrain[y][x];
            if (IsOpenWater(t) || IsWaterCourse(t)) continue;
            bool coastal = false;
            for (int dir : kRealDirections) {
                HexPoint n;
                if (Neighbour(grid, {x, y}, dir, &n) && grid.At(n) == kOcean) coastal = true;
            }
            const int d = HexDistance({x, y}, near);
            if (coastal && d < bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    }
    grid.terrain[best.y][best.x] = kPort;
    grid.townSize[best.y][best.x] = 2;
    return best;
}

// Hexes off the map are skipped without an error, and water, cities and ports keep their terrain,
// so a patch may be listed generously around them.
void Lay(MapGrid& grid, std::initializer_list<HexPoint> hexes, uint16_t terrain) {
    for (const HexPoint& h : hexes) {
        if (!grid.Inside(h.x, h.y)) continue;
        const uint16_t t = grid.terrain[h.y][h.x];
        if (IsOpenWater(t) || IsWaterCourse(t) || t == kCity || t == kPort) continue;
        grid.terrain[h.y][h.x] = terrain;
    }
}

}  // namespace mkdata::maps
