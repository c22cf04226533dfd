// A map's grid from its design, and the map file written from the grid.
#include <algorithm>
#include <cstring>

#include "Src/Loadmap.h"
#include "mkdata/Maps.h"
#include "mkdata/MapsTools.h"

namespace mkdata {

using namespace maps;

namespace {

// The game's own reading of a pixel as a hex, which sets a map's size from its picture.
void GamePixelToHex(int px, int py, int* x, int* y) {
    // Each strip of 45 pixels has hex centres 50 apart, at r * 50 + 25 in even strips and r * 50
    // in odd ones. The pixel's own strip offers centre a and the strip to its left offers b. The
    // smaller squared distance wins, and a tie goes to the left.
    const int c = px / 45;
    const bool even = (c & 1) == 0;
    const int r = even ? py / 50 : (py + 25) / 50;
    const int k = even ? py / 25 : (py + 25) / 25;
    const int ax = c * 45 + 30, ay = r * 50 + (even ? 25 : 0);
    const int bx = (c - 1) * 45 + 30, by = (k & 1) ? ay + 25 : ay - 25;
    const int da = (px - ax) * (px - ax) + (py - ay) * (py - ay);
    const int db = (px - bx) * (px - bx) + (py - by) * (py - by);
    if (da < db) {
        *x = c + 1;
        *y = r;
    } else {
        *x = c;
        *y = even ? ((k & 1) ? r + 1 : r) : py / 50;
    }
}

// Every water-course hex crossed by a road is a bridge, in row order.
void CollectBridges(MapGrid& grid) {
    grid.bridges.clear();
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (IsWaterCourse(grid.terrain[y][x]) && grid.roads[y][x] != 0) grid.bridges.push_back({x, y});
}

}  // namespace

void MapSizeForTiles(int tileColumns, int tileRows, int* width, int* height) {
    int x = 0, y = 0;
    // Two by two tiles end at pixel (1280, 960): centre (1290, 975) beats (1245, 950), giving hex
    // (29, 19) and a map of 30 by 20 before the caps.
    GamePixelToHex(tileColumns * 640, tileRows * 480, &x, &y);
    *width = std::min(x + 1, kGridColumns);
    *height = std::min(y + 1, kGridRows);
}

bool BuildMapGrid(const MapDesign& design, MapGrid& grid, std::string& error) {
    // Nothing of an earlier grid survives. The size must be set before the design runs on the
    // grid, and a false return leaves the grid partly built.
    grid = MapGrid{};
    MapSizeForTiles(design.tileColumns, design.tileRows, &grid.width, &grid.height);
    if (!design.design(grid, design.seed, error)) {
        error = std::string(design.file) + ": " + error;
        return false;
    }
    SettleElevation(grid, design.seed + 7);
    CollectBridges(grid);
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            // GroundOf turns a code it has no case for into Fields, so an unknown terrain has to
            // be stopped here.
            if (grid.terrain[y][x] >= kTerrainCount) {
                error = std::string(design.file) + ": a hex of unknown terrain";
                return false;
            }
        }
    }
    if (grid.bridges.size() > static_cast<size_t>(kMapObjectsPerPicture)) {
        error = std::string(design.file) + ": more bridges than a picture has objects";
        return false;
    }
    return true;
}

std::vector<uint8_t> MapFileImage(const MapGrid& grid, int picture) {
    MapBlock block;
    // Hexes beyond the map's width and height, and any padding, go into the file as zeros, so
    // equal grids give equal bytes.
    std::memset(&block, 0, sizeof block);
    block.picture = static_cast<int16_t>(picture);
    block.width = static_cast<uint16_t>(grid.width);
    block.height = static_cast<uint16_t>(grid.height);
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            block.hexes[y][x].terrain = grid.terrain[y][x];
            block.hexes[y][x].roads = grid.roads[y][x];
        }
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&block);
    return std::vector<uint8_t>(bytes, bytes + sizeof block);
}

}  // namespace mkdata
