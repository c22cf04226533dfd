// The maps of the data set, each laid out as a designer would: the lie of the land first, then
// water, towns and the roads between them.
#include <cmath>

#include "mkdata/Maps.h"
#include "mkdata/MapsTools.h"

namespace mkdata {

using namespace maps;

namespace {

// True for open water and for hexes of a water course. The designs pass it to the swamp blobs they
// lay after the coast, so that the swamp does not spread over the sea. No river or stream has been
// traced at that point, so the water course half matters only if that order changes.
bool KeepWater(uint16_t t) {
    return IsOpenWater(t) || IsWaterCourse(t);
}
[[maybe_unused]] bool KeepSettled(uint16_t t) {
    return KeepWater(t) || t == kCity || t == kPort || t == kAirfield;
}

// Channel coast: a harbour town on the western shore, the river Aven coming down from the eastern
// uplands past a market town to its marshy mouth, and a line of works on the hills.
bool DesignCoast(MapGrid& g, uint32_t seed, std::string& error) {
    // The base terrain comes first because it covers the whole grid; anything laid before it would
    // be lost. The steps after it go from broad to fine: relief and woods, coast, water lines,
    // settlements, works, and roads last.
    FillAll(g, kClear);
    Blob(g, {25, 3}, 4.2, kHill, seed + 1);
    Blob(g, {27, 1}, 1.6, kMountain, seed + 2);
    Blob(g, {25, 16}, 3.2, kHill, seed + 3);
    Blob(g, {12, 3}, 2.6, kForest, seed + 4);
    Blob(g, {21, 12}, 2.0, kForest, seed + 5);
    Blob(g, {10, 17}, 2.2, kForest, seed + 6);
    Blob(g, {28, 9}, 1.4, kRough, seed + 7);
    Blob(g, {17, 16}, 1.2, kRough, seed + 8);
    // The function gives the shore for each row. It swings by 1.4 around 4.2 and moves 1.8 further
    // inland from row 14 on: row 13 gives about 4.5, row 14 about 6.9.
    CoastWest(
        g, [](int y) { return 4.2 + 1.4 * std::sin(y * 0.5) + (y > 13 ? 1.8 : 0.0); }, seed + 9);
    Blob(g, {7, 13}, 1.4, kSwamp, seed + 10, KeepWater);
    // The points are waypoints, not neighbouring hexes: {29, 6} and {23, 8} are six columns apart.
    // The river is traced before the streams, whose last waypoints lie close to its course. The
    // first stream ends at {21, 9}, where the straight line from {23, 8} to {16, 11} passes at
    // about row 8.9.
    if (!TraceLine(g, LineKind::River, {{29, 6}, {23, 8}, {16, 11}, {10, 12}, {4, 12}}, seed + 11, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{19, 0}, {20, 4}, {21, 9}}, seed + 12, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{13, 19}, {14, 15}, {15, 12}}, seed + 13, error)) return false;
    // The roads below start from the hex Port returns, not from the one asked for. At row 8 the
    // shore function gives about 3.1, so {5, 8} is a little inland of it.
    const HexPoint harbour = Port(g, {5, 8});
    Town(g, {16, 9}, 3, seed);
    Town(g, {24, 15}, 1, seed);
    Town(g, {11, 15}, 1, seed + 1);
    Town(g, {23, 3}, 1, seed + 2);
    Town(g, {8, 2}, 1, seed + 3);
    Lay(g, {{19, 6}}, kAirfield);
    Lay(g, {{24, 6}, {25, 6}, {26, 7}, {27, 7}}, kFortification);
    // The roads are joined with &&, so the first one that fails ends the chain and its reason
    // stays in error. Four of the five meet at the town at {16, 9}, and the outer ends lie on the
    // map's edge.
    return Road(g, {{8, 0}, {8, 2}, harbour, {11, 15}, {11, 19}}, error) && Road(g, {harbour, {16, 9}}, error) &&
           Road(g, {{16, 9}, {19, 6}, {23, 3}, {29, 2}}, error) && Road(g, {{16, 9}, {24, 15}, {29, 17}}, error) &&
           Road(g, {{11, 15}, {16, 9}}, error);
}

// The Lauter valley: the river breaks out of the northern range through a gorge and winds west
// past the county town; a lake district in the western hills, farmland and woods to the south.
bool DesignValley(MapGrid& g, uint32_t seed, std::string& error) {
    FillAll(g, kClear);
    Blob(g, {12, 5}, 5.0, kHill, seed + 1);
    Blob(g, {27, 4}, 5.5, kHill, seed + 2);
    Blob(g, {39, 7}, 3.5, kHill, seed + 3);
    Blob(g, {30, 25}, 3.5, kHill, seed + 4);
    Blob(g, {9, 26}, 2.6, kHill, seed + 5);
    Blob(g, {8, 1}, 2.6, kMountain, seed + 6);
    Blob(g, {21, 1}, 3.0, kMountain, seed + 7);
    Blob(g, {34, 2}, 3.4, kMountain, seed + 8);
    Blob(g, {4, 22}, 3.0, kForest, seed + 9);
    Blob(g, {18, 20}, 2.4, kForest, seed + 10);
    Blob(g, {33, 19}, 3.0, kForest, seed + 11);
    Blob(g, {40, 25}, 2.4, kForest, seed + 12);
    Blob(g, {23, 7}, 1.8, kForest, seed + 13);
    Blob(g, {36, 14}, 1.4, kRough, seed + 14);
    Blob(g, {15, 9}, 1.2, kRough, seed + 15);
    Blob(g, {6, 8}, 3.2, kLakeRegion, seed + 16);
    // The lake goes in after the lake region around it, and is smaller (1.3 against 3.2), so a
    // belt of the region is left around the open water.
    Blob(g, {5, 8}, 1.3, kLake, seed + 17);
    if (!TraceLine(g, LineKind::River, {{36, 9}, {29, 12}, {21, 14}, {12, 15}, {0, 17}}, seed + 18, error))
        return false;
    // The gorge is the upper part of the same river: it ends at {36, 9}, the waypoint where the
    // river above begins. Moving one of the two points without the other would break the course in
    // two.
    if (!TraceLine(g, LineKind::ImpassableRiver, {{43, 4}, {39, 7}, {36, 9}}, seed + 19, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{15, 2}, {16, 8}, {16, 14}}, seed + 20, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{25, 28}, {24, 20}, {23, 15}}, seed + 21, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{7, 10}, {9, 13}, {11, 16}}, seed + 22, error)) return false;
    const HexPoint county = Town(g, {20, 12}, 3, seed);
    const HexPoint east = Town(g, {29, 15}, 2, seed + 1);
    const HexPoint west = Town(g, {10, 13}, 2, seed + 2);
    const HexPoint mill = Town(g, {34, 11}, 1, seed);
    const HexPoint wood = Town(g, {6, 19}, 1, seed);
    const HexPoint south = Town(g, {24, 23}, 1, seed);
    const HexPoint farm = Town(g, {39, 21}, 1, seed);
    const HexPoint pass = Town(g, {16, 5}, 1, seed);
    Lay(g, {{23, 17}}, kAirfield);
    Lay(g, {{26, 9}, {27, 9}, {28, 9}}, kFortification);
    // The roads take the hexes Town returned, so they follow a town that is moved above. The
    // airfield at {23, 17} is written out as a literal both here and in its Lay call, and the two
    // have to change together.
    return Road(g, {{0, 12}, west, county, mill, {43, 12}}, error) && Road(g, {county, east, farm, {43, 24}}, error) &&
           Road(g, {county, {23, 17}, south, {22, 28}}, error) && Road(g, {west, wood, {4, 28}}, error) &&
           Road(g, {county, pass, {17, 0}}, error);
}

// The Morven highlands: mountains in the north-west, a plateau crossed by a line of works, and the
// Morr running south-east to its delta and the port of Carrick.
bool DesignHighland(MapGrid& g, uint32_t seed, std::string& error) {
    FillAll(g, kClear);
    Blob(g, {10, 9}, 6.0, kHill, seed + 1);
    Blob(g, {35, 4}, 3.2, kHill, seed + 2);
    Blob(g, {5, 34}, 3.0, kHill, seed + 3);
    Blob(g, {6, 5}, 4.2, kMountain, seed + 4);
    Blob(g, {14, 3}, 2.8, kMountain, seed + 5);
    Blob(g, {4, 18}, 4.0, kForest, seed + 6);
    Blob(g, {18, 31}, 3.6, kForest, seed + 7);
    Blob(g, {26, 6}, 3.4, kForest, seed + 8);
    Blob(g, {37, 11}, 2.8, kForest, seed + 9);
    Blob(g, {9, 29}, 2.6, kForest, seed + 10);
    Blob(g, {17, 21}, 2.0, kRough, seed + 11);
    Blob(g, {12, 25}, 1.5, kRough, seed + 12);
    Blob(g, {21, 9}, 1.4, kLake, seed + 13);
    // A value of 60 is past the widest grid (45 columns), which keeps rows 0-13 free of sea. From
    // row 14 the shore starts at column 40 and comes in half a column per row: row 34 gives 30.
    CoastEast(
        g, [](int y) { return y < 14 ? 60.0 : 40.0 - 0.5 * (y - 14); }, seed + 14);
    // The same device for the south: 60 is past the 40 rows a grid can have, so the columns west
    // of 18 have no shore. Column 18 gives row 35.5, and column 43 gives 32.5.
    CoastSouth(
        g, [](int x) { return x < 18 ? 60.0 : 35.5 - 0.12 * (x - 18); }, seed + 15);
    Blob(g, {31, 31}, 2.2, kSwamp, seed + 16, KeepWater);
    // The last two waypoints lie out at sea, so that the course runs right through the shore: at
    // row 33 the east coast function gives 30.5, and the waypoint is at column 33.
    if (!TraceLine(g, LineKind::River, {{9, 11}, {14, 16}, {21, 22}, {27, 27}, {33, 33}, {40, 38}}, seed + 17, error))
        return false;
    // The second river comes down from the north edge and ends at {22, 22}, right beside the
    // waypoint {21, 22} of the first, which therefore has to be there already.
    if (!TraceLine(g, LineKind::River, {{30, 0}, {29, 9}, {25, 17}, {22, 22}}, seed + 18, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{3, 26}, {9, 24}, {15, 18}}, seed + 19, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{40, 16}, {33, 20}, {26, 25}}, seed + 20, error)) return false;
    const HexPoint harbour = Port(g, {33, 29});
    const HexPoint carrick = Town(g, {31, 27}, 3, seed);
    const HexPoint morven = Town(g, {18, 15}, 3, seed + 1);
    const HexPoint kirk = Town(g, {27, 13}, 2, seed + 2);
    const HexPoint dun = Town(g, {8, 21}, 2, seed + 3);
    const HexPoint glen = Town(g, {15, 7}, 1, seed);
    const HexPoint ford = Town(g, {24, 24}, 1, seed);
    const HexPoint moor = Town(g, {12, 33}, 1, seed);
    const HexPoint point = Town(g, {36, 18}, 1, seed);
    const HexPoint bay = Town(g, {24, 36}, 1, seed);
    Lay(g, {{14, 24}}, kAirfield);
    Lay(g, {{31, 15}}, kAirfield);
    // The line runs from column 11 to 21 but leaves out column 18, the column of the town asked
    // for at {18, 15}.
    Lay(g, {{11, 19}, {12, 18}, {13, 18}, {14, 18}, {15, 18}, {16, 17}, {17, 18}, {19, 17}, {20, 17}, {21, 17}},
        kFortification);
    return Road(g, {harbour, carrick, ford, morven, glen, {15, 0}}, error) &&
           Road(g, {morven, kirk, {31, 15}, point}, error) && Road(g, {morven, dun, {0, 22}}, error) &&
           Road(g, {dun, {14, 24}, ford}, error) && Road(g, {carrick, bay, moor, {0, 36}}, error) &&
           Road(g, {kirk, {30, 5}, {43, 3}}, error);
}

// The Sidra coast: a coastal strip with its road and harbour, the escarpment above it, and the
// sand sea beyond with an oasis, an airstrip and a line of works running up from the shore.
bool DesignDesert(MapGrid& g, uint32_t seed, std::string& error) {
    // The grid starts out as temperate, so only the arid and the tropical map set a climate.
    g.climate = Climate::Arid;
    FillAll(g, kSand);
    // Turns the sand near the north edge into clear ground with a ragged border. Noise of 0 clears
    // rows 0-5 of a column and noise of 2 only rows 0-3; rows 6 and 7 are reached only where the
    // noise is negative.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < g.width; ++x)
            if (y < 6 - HexNoise({x, y}, seed, 3)) g.terrain[y][x] = kClear;
    Blob(g, {8, 14}, 3.0, kRough, seed + 1);
    Blob(g, {30, 16}, 2.4, kRough, seed + 2);
    Blob(g, {28, 5}, 1.4, kRough, seed + 3);
    Blob(g, {39, 16}, 3.0, kHill, seed + 4);
    Blob(g, {40, 18}, 1.5, kMountain, seed + 5);
    // The value stays between 0.4 and 2.0, so the sea takes only a narrow band at the top and
    // leaves the coastal strip above the escarpment, whose waypoints lie in rows 7-9.
    CoastNorth(
        g, [](int x) { return 1.2 + 0.8 * std::sin(x * 0.3); }, seed + 6);
    if (!TraceLine(g, LineKind::Escarpment, {{0, 9}, {14, 8}, {30, 9}, {43, 7}}, seed + 7, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{35, 19}, {35, 14}, {33, 11}}, seed + 8, error)) return false;
    const HexPoint harbour = Port(g, {15, 2});
    const HexPoint bardia = Town(g, {27, 4}, 2, seed);
    const HexPoint sollum = Town(g, {38, 4}, 1, seed);
    const HexPoint oasis = Town(g, {20, 15}, 1, seed);
    // Unlike the other blobs this one comes after the towns and is centred on one of them, so the
    // test has to spare kCity or the forest would cover the oasis town itself.
    Blob(g, oasis, 1.0, kForest, seed + 9, [](uint16_t t) { return t == kCity || t == kEscarpment; });
    Lay(g, {{30, 12}}, kAirfield);
    Lay(g, {{11, 3}, {11, 4}, {12, 5}, {12, 6}, {12, 7}}, kFortification);
    return Road(g, {{0, 4}, harbour, bardia, sollum, {43, 3}}, error) && Road(g, {bardia, {30, 12}, oasis}, error) &&
           Road(g, {oasis, {20, 19}}, error);
}

// The Song delta: jungle hills in the north, the river and its arms through rice country and
// swamp to the sea, a lake district in the west.
bool DesignDelta(MapGrid& g, uint32_t seed, std::string& error) {
    g.climate = Climate::Tropical;
    FillAll(g, kClear);
    Blob(g, {8, 3}, 4.0, kHill, seed + 1);
    Blob(g, {22, 4}, 4.0, kHill, seed + 2);
    Blob(g, {15, 1}, 1.8, kMountain, seed + 3);
    // The jungle may grow over the hills laid just before, but not over the mountains; hence a
    // test for kMountain alone instead of KeepWater.
    Blob(g, {6, 6}, 4.6, kJungle, seed + 4, [](uint16_t t) { return t == kMountain; });
    Blob(g, {24, 8}, 3.8, kJungle, seed + 5, [](uint16_t t) { return t == kMountain; });
    Blob(g, {18, 16}, 2.2, kJungle, seed + 6);
    Blob(g, {12, 16}, 4.5, kRiceFields, seed + 7);
    Blob(g, {22, 19}, 3.6, kRiceFields, seed + 8);
    Blob(g, {4, 14}, 3.0, kLakeRegion, seed + 9);
    Blob(g, {3, 14}, 1.0, kLake, seed + 10);
    CoastSouth(
        g, [](int x) { return 25.0 - 1.5 * std::sin(x * 0.4); }, seed + 11);
    Blob(g, {14, 23}, 2.8, kSwamp, seed + 12, KeepWater);
    // This swamp reaches over the shore: at column 21 the coast function gives about row 23.7,
    // while the blob is centred on row 23 with a size of 1.8. KeepWater leaves the sea there as it
    // is.
    Blob(g, {21, 23}, 1.8, kSwamp, seed + 13, KeepWater);
    if (!TraceLine(g, LineKind::River, {{15, 0}, {14, 9}, {13, 17}, {14, 28}}, seed + 14, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{29, 9}, {21, 14}, {15, 17}}, seed + 15, error)) return false;
    if (!TraceLine(g, LineKind::Stream, {{5, 16}, {9, 20}, {13, 21}}, seed + 16, error)) return false;
    // The hex asked for is on the sea side, since the coast function gives about row 23.5 at
    // column 19. The roads therefore rely on the returned hex.
    const HexPoint harbour = Port(g, {19, 25});
    const HexPoint hoa = Town(g, {10, 12}, 2, seed);
    const HexPoint phu = Town(g, {21, 11}, 1, seed);
    const HexPoint lam = Town(g, {6, 19}, 1, seed);
    const HexPoint tan = Town(g, {25, 17}, 1, seed);
    const HexPoint ban = Town(g, {9, 6}, 1, seed);
    Lay(g, {{17, 12}}, kAirfield);
    return Road(g, {ban, hoa, {17, 12}, phu, {29, 12}}, error) && Road(g, {hoa, lam, {0, 21}}, error) &&
           Road(g, {{17, 12}, tan, harbour}, error) && Road(g, {lam, harbour}, error);
}

}  // namespace

const std::vector<MapDesign>& MapDesigns() {
    // After the title come the picture number, the tile columns and rows, the seed and the layout
    // function. The tile counts set the grid's size, and the designs hold fixed coordinates up to
    // their edges, so changing a count means reworking the design. The seeds are 101 apart and the
    // largest offset a design adds is 22, so no two maps share a seed.
    static const std::vector<MapDesign> designs = {
        {"coast.map", "Channel coast: a harbour, the Aven valley and the eastern uplands", 0, 2, 2, 101, DesignCoast},
        {"valley.map", "The Lauter valley: a gorge, the county town and a lake district", 1, 3, 3, 202, DesignValley},
        {"highland.map", "The Morven highlands: mountains, a fortified plateau and the Morr delta", 2, 3, 4, 303,
         DesignHighland},
        {"desert.map", "The Sidra coast: harbour, escarpment and the sand sea", 3, 3, 2, 404, DesignDesert},
        {"delta.map", "The Song delta: jungle hills, rice country and swamp", 4, 2, 3, 505, DesignDelta},
    };
    return designs;
}

}  // namespace mkdata
