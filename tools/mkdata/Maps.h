// The maps of the data set: each map is designed here as terrain on the hex grid (a coast, a
// river valley, towns joined by roads ...), written as its ".map" file, and painted from that
// terrain into the map picture, cut into the 640 x 480 tiles the game builds it from. The map
// objects of a picture (the blown bridges a battle can show) are painted from the same art.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/Mkdata.h"
#include "mkdata/S16Writer.h"
#include "mkdata/art/Canvas.h"

namespace mkdata {

// The largest grid the game holds.
inline constexpr int kGridColumns = 45;
inline constexpr int kGridRows = 40;

// A water course or cliff line that runs through its hexes from centre to centre.
enum class LineKind : uint8_t { River, Stream, ImpassableRiver, Escarpment };

struct HexPoint {
    int x = 0;
    int y = 0;
    bool operator==(const HexPoint&) const = default;
};

struct TerrainLine {
    LineKind kind = LineKind::River;
    std::vector<HexPoint> hexes;  // neighbours one after another
    // Where the line enters and leaves, past its first and last hex: a direction 0-7 towards a
    // hex that holds no line (the sea, a lake, the map edge), or -1 to stop at the centre.
    int startOut = -1;
    int endOut = -1;
};

// The look of a map's open country.
enum class Climate : uint8_t { Temperate, Arid, Tropical };

// The terrain of one map, as the designer laid it out.
struct MapGrid {
    int width = 0;
    int height = 0;
    Climate climate = Climate::Temperate;
    uint16_t terrain[kGridRows][kGridColumns] = {};
    uint8_t roads[kGridRows][kGridColumns] = {};
    float elevation[kGridRows][kGridColumns] = {};   // 0 low ground, 1 high mountains: the relief painted
    uint8_t townSize[kGridRows][kGridColumns] = {};  // 0 none, 1 village, 2 town, 3 city centre
    std::vector<TerrainLine> lines;
    std::vector<HexPoint> bridges;  // in the order of the picture's map objects

    uint16_t At(HexPoint h) const { return terrain[h.y][h.x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct MapDesign {
    const char* file;   // the ".map" file
    const char* title;  // what it shows, for the readme of the maps
    int picture;
    int tileColumns;  // of 640 pixels
    int tileRows;     // of 480 pixels
    uint32_t seed;
    // Lays out the terrain; false with a reason when the design does not fit its grid.
    bool (*design)(MapGrid& grid, uint32_t seed, std::string& error);
};

const std::vector<MapDesign>& MapDesigns();

// The grid's width and height in hexes for a picture of so many tiles, as the game works them
// out from the picture's size.
void MapSizeForTiles(int tileColumns, int tileRows, int* width, int* height);

bool BuildMapGrid(const MapDesign& design, MapGrid& grid, std::string& error);
// The map file of a grid: the game's map block, byte for byte.
std::vector<uint8_t> MapFileImage(const MapGrid& grid, int picture);

struct MapPicture {
    art::Canvas picture;            // the whole picture, tileColumns x 640 by tileRows x 480
    std::vector<S16Frame> objects;  // frame i: map object i (the bridge at grid.bridges[i] blown)
};
bool PaintMapPicture(const MapDesign& design, const MapGrid& grid, MapPicture& out, std::string& error);
// The tile (column, row) of a picture as one frame.
S16Frame CutMapTile(const art::Canvas& picture, int column, int row);

// The step: every map's file, tiles and object set.
bool AddMaps(MkdataContext& context, std::string& error);

}  // namespace mkdata
