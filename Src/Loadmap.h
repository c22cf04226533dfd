// The map file and the map block: the terrain and road grid laid over one of the map pictures,
// and the map objects of each picture (the overlays a battle can show on it, such as a blown
// bridge). The map file is the block byte for byte, so the block's layout is a file format.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

constexpr int kMapColumns = 45;
constexpr int kMapRows = 40;
constexpr int kMapPictures = 32;
constexpr int kMapObjectsPerPicture = 44;

constexpr uint32_t kMapFileSize = 14561;
// Everything before the trailing reserved area: a shorter file lacks hexes.
constexpr uint32_t kMapFileMinSize = 12610;

enum TerrainType : uint16_t {
    TERRAIN_CLEAR = 0,
    TERRAIN_CITY = 1,
    TERRAIN_AIRFIELD = 2,
    TERRAIN_FOREST = 3,
    TERRAIN_JUNGLE = 4,
    TERRAIN_HILL = 5,
    TERRAIN_MOUNTAIN = 6,
    TERRAIN_SAND = 7,
    TERRAIN_SWAMP = 8,
    TERRAIN_OCEAN = 9,
    TERRAIN_RIVER = 10,
    TERRAIN_FORTIFICATION = 11,
    TERRAIN_PORT = 12,
    TERRAIN_STREAM = 13,
    TERRAIN_ESCARPMENT = 14,
    TERRAIN_IMPASSABLE_RIVER = 15,
    TERRAIN_ROUGH = 16,
    TERRAIN_LAKE = 17,
    TERRAIN_RICE_FIELDS = 18,
    TERRAIN_LAKE_REGION = 19,
    TERRAIN_COUNT = 20,
};

static_assert(std::endian::native == std::endian::little, "the map file is read as it lies in memory");

#pragma pack(push, 1)
struct MapHex {
    uint16_t terrain;     // a TerrainType
    uint8_t roads;        // bit d: a road leaves the hex in HexDirection d
    uint8_t reserved[4];  // kept as read
};

struct MapBlock {
    int16_t picture;  // 0..31
    uint16_t width;   // columns, replaced by the picture's size when the picture is built
    uint16_t height;  // rows, likewise
    uint8_t reserved6[4];
    MapHex hexes[kMapRows][kMapColumns];
    uint8_t reservedTail[1951];
};
#pragma pack(pop)
static_assert(sizeof(MapHex) == 7);
static_assert(sizeof(MapBlock) == kMapFileSize);
static_assert(offsetof(MapBlock, width) == 2 && offsetof(MapBlock, reserved6) == 6 && offsetof(MapBlock, hexes) == 10 &&
              offsetof(MapBlock, reservedTail) == kMapFileMinSize);

extern MapBlock gMapBlock;

// One map object of a picture: where its frame is drawn, and the hex it stands on (worked out at
// every map load from the frame's centre).
struct MapObjectEntry {
    int16_t x;  // top-left map pixel of the object's frame; negative in entry 0: the picture has none
    int16_t y;
    uint8_t unused[12];
    int16_t hexX;
    int16_t hexY;
};

// Where the pictures' objects stand, by hex: entry i of a picture is its i-th place here, and
// frame i of the picture's object set. Each object's frame is one hex box, drawn at the hex
// centre less half the box; the data generator paints the objects over exactly these hexes.
struct MapObjectPlace {
    uint8_t picture;
    uint8_t hexX;
    uint8_t hexY;
};
constexpr int kMapObjectFrameWidth = 60;
constexpr int kMapObjectFrameHeight = 50;
inline constexpr MapObjectPlace kMapObjectPlaces[] = {
    // Picture 0 (coast.map): the bridges of the Aven and its streams; 1 (valley.map), 2 (highland.map)
    // and 4 (delta.map) likewise. Picture 3 (desert.map) has no bridge.
    {0, 20, 5},  {0, 11, 12}, {1, 16, 11}, {1, 32, 11}, {1, 21, 14}, {1, 12, 15}, {2, 14, 17},
    {2, 23, 20}, {2, 11, 22}, {2, 29, 28}, {4, 13, 11}, {4, 27, 11}, {4, 5, 18},  {4, 14, 20},
};

constexpr int16_t MapObjectLeft(int hexX) {
    return static_cast<int16_t>((hexX - 1) * 45 + 30 - kMapObjectFrameWidth / 2);
}
constexpr int16_t MapObjectTop(int hexX, int hexY) {
    return static_cast<int16_t>(hexY * 50 + ((hexX & 1) ? 25 : 0) - kMapObjectFrameHeight / 2);
}

struct ShapeTable;
extern MapObjectEntry gMapObjects[kMapPictures][kMapObjectsPerPicture];
extern ShapeTable gMapObjectShapes;
extern uint8_t gMapObjectShown[kMapObjectsPerPicture];

// Fills gMapObjects from kMapObjectPlaces (start-up; also safe to repeat).
void InitMapObjectTable();
bool PictureHasObjects(int32_t picture);
// "br032.s16" for picture 0, "br00%d.s16" for 1-9, "br0%d.s16" for 10 and above.
void GetMapObjectFileName(int32_t picture, char* out, uint32_t capacity);

// Checks a whole map file image and, when it is good, builds the block it holds in out (zeroed
// first, so a short file brings nothing of an older map). null when good, else what is wrong.
const char* ParseMapImage(const uint8_t* image, uint32_t size, MapBlock* out);

bool LoadMapFile(const char* path, bool fromScenarioFolder);
// The editor's save button: asks for a name and writes the block.
void SaveMapFile();
// The block into path, with the current picture's number; false when it cannot be written.
bool WriteMapFile(const char* path);

// Frees the object set of the last map and loads the picture's own, placing each object on its
// hex. Called by LoadMapFile.
void LoadMapObjects(int32_t picture);
int16_t FindMapObjectAt(int32_t x, int32_t y);
