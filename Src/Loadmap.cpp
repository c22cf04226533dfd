// The map file and the map block, and the map objects of the pictures.
#include "Loadmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Gui.h"
#include "Hex.h"
#include "MapPicture.h"
#include "RecordFields.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "Text.h"

// Turns a map file's bytes into the block held in memory, writes that block back out, and keeps
// the objects that can stand on each picture. Loading parses into a staging block, replaces
// gMapBlock once the checks pass, then draws the picture and places its objects. Pixel positions
// of the objects are filled in once at start-up, while their hexes are worked out again on each
// load from the frame sizes. Lookups by hex therefore need a LoadMapObjects call for the current
// picture first.
MapBlock gMapBlock;
MapObjectEntry gMapObjects[kMapPictures][kMapObjectsPerPicture];
// Holds one picture's object set at a time; frame i belongs to entry i of that picture's row in
// gMapObjects.
ShapeTable gMapObjectShapes;
uint8_t gMapObjectShown[kMapObjectsPerPicture];

namespace {

// Terrain must be 0 to 19, while roads accepts any byte because each of its bits is a separate
// direction.
constexpr RecordField kMapHexFields[] = {
    {"terrain", 0, FieldType::U16, 1, 0, TERRAIN_COUNT - 1},
    {"roads", 2, FieldType::U8, 1, 0, 255},
    {"reserved", 3, FieldType::Bytes, 4, 0, 0, FieldUse::Reserved},
};
constexpr RecordLayout kMapHexLayout = MakeLayout("MapHex", sizeof(MapHex), kMapHexFields);

// Width and height are not checked: a larger value is cut to the grid, and the picture sets
// both anyway.
constexpr RecordField kMapBlockFields[] = {
    {"picture", 0, FieldType::I16, 1, 0, kMapPictures - 1},
    {"width", 2, FieldType::U16, 1, 0, 65535},
    {"height", 4, FieldType::U16, 1, 0, 65535},
    {"reserved6", 6, FieldType::Bytes, 4, 0, 0, FieldUse::Reserved},
    {"hexes", 10, FieldType::Record, kMapRows* kMapColumns, 0, 0, FieldUse::Data, 0, 0, 0, false, &kMapHexLayout},
    {"reservedTail", kMapFileMinSize, FieldType::Bytes, 1951, 0, 0, FieldUse::Reserved},
};
constexpr RecordLayout kMapBlockLayout = MakeLayout("MapBlock", sizeof(MapBlock), kMapBlockFields);
// The fields must account for the whole struct: 10 bytes of header, 1800 hexes of 7 bytes up to
// 12610, then 1951 reserved bytes make 14561.
static_assert(IsLayoutComplete(kMapBlockLayout));

// Static so that the text ParseMapImage returns outlives the call; the next failing parse
// overwrites it.
std::string gMapParseError;

}  // namespace

// The table is the program's own data: it is ready before anything loads a map.
[[maybe_unused]] static const bool kMapObjectTableReady = (InitMapObjectTable(), true);

void InitMapObjectTable() {
    for (auto& picture : gMapObjects) {
        for (MapObjectEntry& entry : picture) {
            entry = MapObjectEntry{};
            // Negative marks an entry without a place. Zero would not do, since it is a valid map
            // pixel.
            entry.x = entry.y = -1;
            entry.hexX = entry.hexY = -1;
        }
    }
    int32_t used[kMapPictures] = {};
    for (const MapObjectPlace& place : kMapObjectPlaces) {
        if (place.picture >= kMapPictures || used[place.picture] >= kMapObjectsPerPicture) continue;
        // Places fill a picture's row from entry 0 in table order. For picture 0, hex (20, 5)
        // becomes entry 0 at pixel (855, 225) and hex (11, 12) becomes entry 1 at (450, 600), the
        // odd column being shifted down by 25.
        MapObjectEntry& entry = gMapObjects[place.picture][used[place.picture]++];
        entry.x = MapObjectLeft(place.hexX);
        entry.y = MapObjectTop(place.hexX, place.hexY);
    }
}

bool PictureHasObjects(int32_t picture) {
    // Entry 0 speaks for the whole row because rows are filled from the front.
    return picture >= 0 && picture < kMapPictures && gMapObjects[picture][0].x >= 0;
}

void GetMapObjectFileName(int32_t picture, char* out, uint32_t capacity) {
    // Picture 0 takes number 32, which no other picture uses as they end at 31.
    if (picture == 0)
        std::snprintf(out, capacity, "br032.s16");
    else if (picture < 10)
        std::snprintf(out, capacity, "br00%d.s16", picture);
    else
        std::snprintf(out, capacity, "br0%d.s16", picture);
}

const char* ParseMapImage(const uint8_t* image, uint32_t size, MapBlock* out) {
    if (!image || size < kMapFileMinSize || size > kMapFileSize) {
        gMapParseError = "a map file holds " + std::to_string(kMapFileMinSize) + " to " + std::to_string(kMapFileSize) +
                         " bytes, this one " + std::to_string(size);
        return gMapParseError.c_str();
    }
    // Work is done on a copy, so out stays untouched when a check fails.
    MapBlock staging;
    std::memset(&staging, 0, sizeof staging);
    std::memcpy(&staging, image, size);
    std::string why;
    if (!CheckRecord(kMapBlockLayout, reinterpret_cast<const uint8_t*>(&staging), &why)) {
        gMapParseError = "bad map file: " + why;
        return gMapParseError.c_str();
    }
    // Keeps later loops over width and height inside the 45 by 40 grid: a stored width of 60
    // becomes 45.
    if (staging.width > kMapColumns) staging.width = kMapColumns;
    if (staging.height > kMapRows) staging.height = kMapRows;
    *out = staging;
    return nullptr;
}

bool LoadMapFile(const char* path, bool fromScenarioFolder) {
    if (!path) return false;
    char name[kPathMax];
    std::snprintf(name, sizeof name, "%s", path);
    SetMapExtension(name, sizeof name);
    uint32_t size = 0;
    uint8_t* image =
        static_cast<uint8_t*>(LoadDataFile(name, fromScenarioFolder ? DIR_SCENARIO : DIR_NONE, &size, nullptr));
    if (!image) return false;
    if (size >= 2) {
        int16_t picture = 0;
        std::memcpy(&picture, image, 2);
        // The first two bytes are the picture number; a negative one is reported with its value
        // before the general check runs.
        if (picture < 0) {
            DebugPrint("error : Bad map index = %d \n", picture);
            std::free(image);
            return false;
        }
    }
    MapBlock staging;
    const char* error = ParseMapImage(image, size, &staging);
    // The parsed block is a full copy, so the file buffer can go before the result is looked at.
    std::free(image);
    if (error) {
        DebugPrint("ERROR : map file %s: %s \n", name, error);
        return false;
    }
    // Up to here a failed load leaves the previous map in place.
    gMapBlock = staging;

    gCurrentMap = -1;
    if (LoadMapPicture(gMapBlock.picture) && gShowHexGrid) DrawHexGrid(0);
    for (ScreenObject& object : gScreenObjects) object.flags &= ~OBJ_SAVED;
    // Must follow the assignment of gMapBlock, whose picture number selects the object set.
    LoadMapObjects(gMapBlock.picture);
    return true;
}

void LoadMapObjects(int32_t picture) {
    // The old set goes first, even when the new picture has no objects of its own.
    if (gMapObjectShapes.count > 0) FreeShapeTable(&gMapObjectShapes);
    if (!PictureHasObjects(picture)) return;
    char file[32];
    GetMapObjectFileName(picture, file, sizeof file);
    if (!LoadShapeFile(file, &gMapObjectShapes)) {
        DebugPrint("error loading map object shape %d \n", picture);
        FreeShapeTable(&gMapObjectShapes);
        return;
    }
    if (gMapObjectShapes.count > static_cast<uint32_t>(kMapObjectsPerPicture)) {
        // The table has room for no more; the rest of the set is never drawn.
        DebugPrint("ERROR : map object shape %d has %u frames, %d are used \n", picture, gMapObjectShapes.count,
                   kMapObjectsPerPicture);
    }
    const uint32_t frames = std::min<uint32_t>(gMapObjectShapes.count, kMapObjectsPerPicture);
    for (uint32_t i = 0; i < frames; ++i) {
        MapObjectEntry& entry = gMapObjects[picture][i];
        int32_t width = 0, height = 0, hexX = -1, hexY = -1;
        if (!GetShapeSize(&gMapObjectShapes, static_cast<int32_t>(i), &width, &height)) continue;
        // The centre is used because a frame's corner can lie over a neighbouring hex: a 60 by 50
        // frame at (855, 225) is looked up at (885, 250). A frame with no place, or one off the
        // grid, gets -1 for both coordinates.
        if (entry.x < 0 || !MapPixelToHex(entry.x + width / 2, entry.y + height / 2, &hexX, &hexY)) hexX = hexY = -1;
        entry.hexX = static_cast<int16_t>(hexX);
        entry.hexY = static_cast<int16_t>(hexY);
    }
}

// Returns the frame index of the object on the hex, or -1; if two share a hex, the lower index
// wins.
int16_t FindMapObjectAt(int32_t x, int32_t y) {
    const int32_t picture = gMapBlock.picture;
    if (picture < 0 || picture >= kMapPictures) return -1;
    // Stops at the loaded frames, so a place without a shape is not reported.
    const int32_t frames = static_cast<int32_t>(std::min<uint32_t>(gMapObjectShapes.count, kMapObjectsPerPicture));
    for (int32_t i = 0; i < frames; ++i) {
        const MapObjectEntry& entry = gMapObjects[picture][i];
        if (entry.hexX == x && entry.hexY == y) return static_cast<int16_t>(i);
    }
    return -1;
}

bool WriteMapFile(const char* path) {
    // With no current picture the block keeps the number it already has, and the file is still
    // written.
    if (gCurrentMap < 0)
        DebugPrint("gCurrentMap is bad. \n");
    else
        gMapBlock.picture = static_cast<int16_t>(gCurrentMap);
    return SaveWholeFile(path, &gMapBlock, sizeof gMapBlock);
}

void SaveMapFile() {
    FlipToGDI();
    char path[kPathMax] = {};
    // When no name is given nothing is written, but the redraw and the clearing of the mouse
    // buttons still follow.
    if (AskSaveFileName(path, 1)) WriteMapFile(path);
    RequestRedraw(true);
    ClearMouseButtons();
}
