// The generated maps and unit icons: every map's grid as the game reads it, its picture, tiles and
// objects, the icon sets, and a generated map shown in the map window with units on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Capture.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Gamefile.h"
#include "Hex.h"
#include "Loadmap.h"
#include "MapPicture.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "Unit.h"
#include "mkdata/FileIO.h"
#include "mkdata/InterfaceArt.h"
#include "mkdata/Maps.h"
#include "mkdata/UnitIcons.h"

namespace fs = std::filesystem;
using namespace mkdata;

namespace {

// Takes each generated map and icon set through the game's own readers, so that the writing and
// the reading side are checked against each other. A MapDesign becomes a MapGrid, the grid a
// painted MapPicture, and these become tiles and file images that the game parses. The last test
// goes the whole way: it writes a map to a temporary folder, loads it, fills the game's unit,
// equipment and move tables and compares pixels on the surfaces. Those tables are globals shared
// with other tests, which is why the fixture resets them on both sides of a test.
const MapDesign& DesignNamed(const char* file) {
    for (const MapDesign& design : MapDesigns())
        if (std::strcmp(design.file, file) == 0) return design;
    // An unknown file name gives the first design, so the returned reference stays valid as long
    // as the list is not empty. A map renamed in the designs must be renamed in the calls below
    // too.
    return MapDesigns().front();
}

TEST(GeneratedMaps, GridsAreGoodMapFilesOfTheirPictureSize) {
    // Filled by all the maps together and checked after the loop: one map need not show every
    // terrain, but the whole set must.
    std::set<uint16_t> terrains;
    std::set<int> pictures;
    for (const MapDesign& design : MapDesigns()) {
        SCOPED_TRACE(design.file);
        MapGrid grid;
        std::string error;
        ASSERT_TRUE(BuildMapGrid(design, grid, error)) << error;
        // insert reports false in second when the picture number is already in the set, which
        // catches two designs that would share tiles.
        EXPECT_TRUE(pictures.insert(design.picture).second) << "two maps on one picture";
        int columns = 0, rows = 0;
        // The expected size is worked out from the tile counts alone, so the grid is held to its
        // picture and not to itself.
        MapSizeForTiles(design.tileColumns, design.tileRows, &columns, &rows);
        EXPECT_EQ(grid.width, columns);
        EXPECT_EQ(grid.height, rows);
        // The game takes the file, and the grid is what it holds.
        const std::vector<uint8_t> image = MapFileImage(grid, design.picture);
        MapBlock block;
        // A null result means the image was accepted; anything else stops the test before the
        // block is read.
        ASSERT_EQ(ParseMapImage(image.data(), static_cast<uint32_t>(image.size()), &block), nullptr);
        EXPECT_EQ(block.picture, design.picture);
        int towns = 0;
        for (int y = 0; y < grid.height; ++y) {
            for (int x = 0; x < grid.width; ++x) {
                terrains.insert(grid.terrain[y][x]);
                // The comparison adds 1 or 0, so cities and ports are counted together; airfields
                // do not count here.
                towns += grid.terrain[y][x] == TERRAIN_CITY || grid.terrain[y][x] == TERRAIN_PORT;
                // Roads run both ways, between neighbours only.
                for (int dir = 0; dir < 8; ++dir) {
                    // The road byte of a hex holds one bit for each direction number from 0 to 7.
                    if (!(grid.roads[y][x] & (1 << dir))) continue;
                    // A hex has six neighbours but there are eight direction numbers, so a road
                    // bit can sit on a number that leads nowhere.
                    ASSERT_TRUE(IsRealHexDirection(dir));
                    // GetNeighbourHex gets no map size as an argument, so the global map block is
                    // given this grid's size before the call.
                    gMapBlock.width = static_cast<uint16_t>(grid.width);
                    gMapBlock.height = static_cast<uint16_t>(grid.height);
                    int32_t nx = x, ny = y;
                    // The call overwrites nx and ny with the neighbour's position. A road off the
                    // map must stop the test here, because the next line uses both as array
                    // indexes.
                    ASSERT_TRUE(GetNeighbourHex(dir, &nx, &ny));
                    // The opposite direction is four further on, wrapped to eight: a road leaving
                    // by 1 must come back by 5, and one leaving by 5 by (5 + 4) & 7 = 1.
                    EXPECT_TRUE(grid.roads[ny][nx] & (1 << ((dir + 4) & 7))) << x << "," << y << " dir " << dir;
                }
            }
        }
        EXPECT_GE(towns, 3);
        // Water courses run hex to hex.
        for (const TerrainLine& line : grid.lines)
            for (size_t i = 1; i < line.hexes.size(); ++i)
                EXPECT_EQ(HexDistance(line.hexes[i - 1].x, line.hexes[i - 1].y, line.hexes[i].x, line.hexes[i].y), 1);
        // The game's table of map objects stands on this map's bridges, in order.
        std::vector<HexPoint> places;
        for (const MapObjectPlace& place : kMapObjectPlaces)
            if (place.picture == design.picture) places.push_back({place.hexX, place.hexY});
        // Comparing the vectors checks number, places and order at once, so adding or moving a
        // bridge in a design means changing kMapObjectPlaces as well.
        EXPECT_EQ(places, grid.bridges);
    }
    for (uint16_t t = 0; t < TERRAIN_COUNT; ++t) EXPECT_TRUE(terrains.count(t)) << "no map shows terrain " << t;
    // Puts back the size set for the neighbour lookups, so that later tests do not find a map that
    // was never loaded.
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
}

TEST(GeneratedMaps, PictureTilesAndBlownBridges) {
    const MapDesign& design = DesignNamed("coast.map");
    MapGrid grid;
    MapPicture picture;
    std::string error;
    ASSERT_TRUE(BuildMapGrid(design, grid, error)) << error;
    ASSERT_TRUE(PaintMapPicture(design, grid, picture, error)) << error;
    EXPECT_EQ(picture.picture.Width(), design.tileColumns * 640);
    EXPECT_EQ(picture.picture.Height(), design.tileRows * 480);
    // Tiles count from zero, so this is the second column and second row. Both offsets into the
    // picture are then non-zero, and a mix-up of either one shows.
    const S16Frame tile = CutMapTile(picture.picture, 1, 1);
    ASSERT_EQ(tile.width, 640u);
    ASSERT_EQ(tile.height, 480u);
    // ASSERT and not EXPECT, because a bad tile could otherwise report up to 640 * 480 = 307200
    // pixels one by one.
    for (uint16_t pixel : tile.pixels) ASSERT_NE(pixel, kS16ColorKey);  // a tile has no holes
    // One object frame belongs to each bridge of the grid.
    ASSERT_EQ(picture.objects.size(), grid.bridges.size());
    for (const S16Frame& object : picture.objects) {
        EXPECT_EQ(object.width, static_cast<uint32_t>(kMapObjectFrameWidth));
        EXPECT_EQ(object.height, static_cast<uint32_t>(kMapObjectFrameHeight));
        size_t drawn = 0;
        // Adds 1 for each pixel that differs from the colour key, the value that stands for a
        // see-through pixel.
        for (uint16_t pixel : object.pixels) drawn += pixel != kS16ColorKey;
        EXPECT_GT(drawn, 0u);                        // the wreck shows
        EXPECT_LT(drawn, object.pixels.size() / 2);  // and the rest of the hex box shows through
    }
}

TEST(UnitIcons, EveryClassHasItsNineFacings) {
    for (uint8_t unitClass = 0; unitClass < CLASS_COUNT; ++unitClass) {
        for (bool moving : {false, true}) {
            SCOPED_TRACE(std::to_string(unitClass) + (moving ? " moving" : ""));
            // The second argument runs from 1 to 20 and then starts again: class 0 gives 1, class
            // 19 gives 20 and class 20 gives 1. It is never 0.
            const std::vector<uint8_t> image = MakeUnitIconSet(unitClass, 1 + unitClass % 20, moving);
            ShapeTable set;
            ASSERT_TRUE(ParseShapeTable(image.data(), image.size(), &set));
            EXPECT_EQ(set.count, static_cast<uint32_t>(kUnitIconFacings));
            int32_t w = 0, h = 0;
            // One facing stands for the set here; 4 is the middle one of the nine.
            ASSERT_TRUE(GetShapeSize(&set, 4, &w, &h));
            EXPECT_EQ(w, kUnitIconWidth);
            EXPECT_EQ(h, kUnitIconHeight);
            // The table is a new local on each pass and is released by hand, so this must stay at
            // the end of the loop body.
            FreeShapeTable(&set);
        }
    }
    // Facing 4 looks right and facing 0 down: a tank's gun reaches further that way.
    const std::vector<S16Frame> tank = DrawUnitIconFrames(CLASS_TANK, 1, false);
    // Pixels lie row by row, so y is multiplied by the frame width. The points asked for must lie
    // inside the frame, as there is no range check.
    auto drawnAt = [](const S16Frame& f, int x, int y) { return f.pixels[y * f.width + x] != kS16ColorKey; };
    // Past the plate (5 to 42 across, 6 to 33 down) only the gun is drawn.
    EXPECT_TRUE(drawnAt(tank[4], kUnitIconWidth / 2 + 20, kUnitIconHeight / 2));
    // The same distance on the other side of the middle must be empty; without this a gun drawn
    // both ways, or an oversized plate, would pass.
    EXPECT_FALSE(drawnAt(tank[4], kUnitIconWidth / 2 - 20, kUnitIconHeight / 2));
    EXPECT_TRUE(drawnAt(tank[0], kUnitIconWidth / 2, kUnitIconHeight / 2 + 19));
    // Facing 8 is at the other end of the half circle from facing 0, so nothing may reach down
    // past the plate.
    EXPECT_FALSE(drawnAt(tank[8], kUnitIconWidth / 2, kUnitIconHeight / 2 + 19));
}

TEST(UnitIcons, TheStepMakesTheAskedSetsAndTheFallbacks) {
    MkdataContext context;
    // Two spellings of one name that differ only in case, plus a moving set. The step must fold
    // the first two into a single member.
    context.unitIcons = {
        {"m1a2", CLASS_TANK, 1, false}, {"M1A2", CLASS_TANK, 1, false}, {"bmp2mv", CLASS_RECON, 2, true}};
    std::string error;
    ASSERT_TRUE(AddUnitIcons(context, error)) << error;
    std::set<std::string> names;
    for (const ArchiveMember& member : context.members) names.insert(member.name);
    for (const char* name :
         {"m1a2.s16", "bmp2mv.s16", "TBD.s16", "ZR20.s16", "I30.s16", "VOR20.s16", "ac23us.s16", "bridg.s16"})
        EXPECT_TRUE(names.count(name)) << name;
    // Two asked sets, m1a2 and bmp2mv, and the six fallbacks listed above make eight. The count is
    // needed because the names were gathered in a set, which would hide a repeated member.
    EXPECT_EQ(context.members.size(), 8u);  // one set for a name asked twice
    // An empty name, one that is too long and one with a path separator: each must be refused with
    // a message that speaks of the name.
    for (const char* bad : {"", "much_too_long", "a/b"}) {
        // A fresh context for each name, so that a refusal cannot come from what an earlier pass
        // left behind.
        MkdataContext refused;
        refused.unitIcons = {{bad, CLASS_TANK, 1, false}};
        EXPECT_FALSE(AddUnitIcons(refused, error)) << bad;
        EXPECT_NE(error.find("unit icon name"), std::string::npos);
    }
}

// A generated map in the map window, as the battle screen will show it: the picture from its
// tiles, the hex grid, flags and objectives, and units of two sides with their tags.
class MapWindowCapture : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, but TearDown still runs, so it has
    // to cope with a half-finished setup.
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        // The process number keeps test runs going on at the same time out of each other's folder.
        root_ = fs::temp_directory_path() / ("kelvorn_mapwindow_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "map");
        ClearScreenObjects();
        std::memset(gUnitTable, 0, sizeof gUnitTable);
        std::memset(gEquipTable, 0, sizeof gEquipTable);
        // Filled with 0xFF and not zero, because player 0 and unit 0 are real: a zeroed cell would
        // read as holding the first unit of the first player.
        std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        ResetMainLoopState();
        // No map is current, so the later check on gCurrentMap can only pass if the load really
        // set it.
        gCurrentMap = -1;
    }
    // Shape tables and map shapes are released while the display still exists; the surfaces go
    // next and the platform last.
    void TearDown() override {
        ClearScreenObjects();
        for (ShapeTable* set : kLoaded) FreeShapeTable(set);
        for (ShapeTable& set : gUnitShapes) FreeShapeTable(&set);
        FreeMapShapes();
        gEquipCount = 0;
        gShowHexGrid = 0;
        gCurrentPlayer = gCurrentUnit = -1;
        // Neither of the sides 0 and 1 used by the test.
        gViewSide = 2;
        gCurrentMap = -1;
        std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        ReleaseDisplaySurfaces();
        PlatformShutdown();
        fs::remove_all(root_);
    }
    // Draws the named set and parses it straight from memory, with no file between. A name that
    // matches no set loads nothing and reports nothing, so the caller's names must be spelt as in
    // InterfaceArtSets. A failed ASSERT leaves only this helper, not the test that called it.
    static void LoadInterfaceSet(const char* file, ShapeTable* set) {
        for (const InterfaceArtSet& art : InterfaceArtSets()) {
            if (std::strcmp(art.file, file) != 0) continue;
            std::vector<S16Frame> frames;
            std::string error;
            ASSERT_TRUE(DrawInterfaceArtSet(art, frames, error)) << error;
            const std::vector<uint8_t> image = BuildS16Image(frames);
            ASSERT_TRUE(ParseShapeTable(image.data(), image.size(), set));
        }
    }
    // Builds a unit directly in the game's tables, in the order the links need: icon set,
    // equipment record that names the set, unit record that names the equipment, screen object,
    // and last the move map cell. Each index may be used once per player, since a second call
    // would overwrite the record.
    void AddUnit(int player, int index, uint8_t unitClass, int x, int y, int facing, int strength) {
        const int equip = unitClass;  // one equipment type a class, with its icon set of the same number
        // Each player has a block of 25 slots, so class 3 is slot 3 for player 0 and 28 for player
        // 1. The blocks stay apart only while class numbers are below 25. A set already loaded is
        // used again.
        if (gUnitShapes[equip + player * 25].count == 0) {
            const std::vector<uint8_t> image = MakeUnitIconSet(unitClass, player == 0 ? 1 : 2, false);
            ASSERT_TRUE(ParseShapeTable(image.data(), image.size(), &gUnitShapes[equip + player * 25]));
        }
        EquipRecord& e = gEquipTable[equip + player * 25];
        e.unitClass = unitClass;
        e.iconShape = static_cast<uint16_t>(equip + player * 25);
        // Relies on the class numbers from CLASS_FIGHTER to CLASS_AIRTRANS being one unbroken run.
        e.medium = unitClass >= CLASS_FIGHTER && unitClass <= CLASS_AIRTRANS ? 1 : 0;
        UnitRecord* unit = GetUnitPtr(player, index);
        unit->player = static_cast<uint8_t>(player);
        unit->side = static_cast<uint8_t>(player);
        unit->index = static_cast<int16_t>(index);
        unit->currentEquip = static_cast<uint16_t>(equip + player * 25);
        unit->x = static_cast<uint16_t>(x);
        unit->y = static_cast<uint16_t>(y);
        unit->status = 2;
        unit->strength = static_cast<uint8_t>(strength);
        unit->spotted = 0x44;
        unit->flags = UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
        // The result is an index into gScreenObjects, and a negative one means that no object was
        // made, so it is checked before use.
        const int16_t object = CreateObject(80, 60);
        ASSERT_GE(object, 0);
        ScreenObject& o = gScreenObjects[object];
        o.player = static_cast<int16_t>(player);
        o.unit = static_cast<int16_t>(index);
        o.facing = static_cast<int16_t>(facing);
        o.shape = -1;
        int32_t px = 0, py = 0;
        // The object takes its place in map pixels from the hex, so sprite and unit record agree.
        HexToMapPixel(x, y, &px, &py);
        o.x = static_cast<int16_t>(px);
        o.y = static_cast<int16_t>(py);
        // Ties the unit to its sprite; the object's player and unit fields above are the link the
        // other way.
        unit->objectIndex = static_cast<uint16_t>(object);
        // A cell is found by row first, then column. It has separate fields for an aircraft and a
        // surface unit, so one of each can share a hex; the medium chooses which pair is written.
        MoveCell& cell = gMoveMap[y][x];
        (e.medium ? cell.airPlayer : cell.surfacePlayer) = static_cast<uint8_t>(player);
        (e.medium ? cell.airUnit : cell.surfaceUnit) = static_cast<uint8_t>(index);
    }

    fs::path root_;
    // The order must match the list of file names in the test, which pairs the two by index. The
    // same list tells TearDown what to free.
    ShapeTable* const kLoaded[7] = {&gStrengthShapes, &gHexShapes,       &gFlagShapes,  &gVictoryFlagShapes,
                                    &gLeaderShapes,   &gMapMarkerShapes, &gCursorShapes};
};

TEST_F(MapWindowCapture, AGeneratedMapWithUnitsInTheMapWindow) {
    // The valley map, written as the data step writes it.
    const MapDesign& design = DesignNamed("valley.map");
    MapGrid grid;
    MapPicture picture;
    std::string error;
    ASSERT_TRUE(BuildMapGrid(design, grid, error)) << error;
    ASSERT_TRUE(PaintMapPicture(design, grid, picture, error)) << error;
    for (int row = 0; row < design.tileRows; ++row) {
        for (int column = 0; column < design.tileColumns; ++column) {
            char name[32];
            // The name is made by the game's own function, so the loader will look for exactly the
            // files written here.
            GetMapTileName(design.picture, column, row, name, sizeof name);
            ASSERT_TRUE(
                WriteWholeFile(root_ / "map" / name, BuildS16Image({CutMapTile(picture.picture, column, row)}), error));
        }
    }
    ASSERT_TRUE(WriteWholeFile(root_ / "map" / design.file, MapFileImage(grid, design.picture), error));
    // From here on the game looks for its files under the temporary folder, so this has to come
    // before the map is loaded.
    ASSERT_TRUE(SetupDirectoriesAt(root_.string()));
    // Nothing may be left from an earlier test, or a set that failed to load could go unnoticed.
    for (ShapeTable* set : kLoaded) ASSERT_EQ(set->count, 0u);
    const char* files[7] = {"strngm.s16",  "hex.s16",      "fla31a.s16", "vicflags.s16",
                            "leaders.s16", "olduInfo.s16", "mouse.s16"};
    for (int i = 0; i < 7; ++i) LoadInterfaceSet(files[i], kLoaded[i]);

    // Towns held by the two nations, the county town an objective.
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (grid.terrain[y][x] != TERRAIN_CITY && grid.terrain[y][x] != TERRAIN_AIRFIELD) continue;
            HexData& data = gScenarioHeader.hexData[y][x];
            // The same number goes into the lowest bits and again from bit 5 up: west of column 24
            // that is 1 + 32 = 33, from column 24 on 2 + 64 = 66.
            data.bits = (x < 24 ? 1u : 2u) | ((x < 24 ? 1u : 2u) << 5);
            // The bits are added with |=, so the holder written above stays: 33 becomes 33 + 256 +
            // 131072 = 131361.
            if (grid.townSize[y][x] == 3) data.bits |= (1u << 17) | (1u << 8);
        }
    }
    gShowHexGrid = 1;
    const std::string mapFile = (root_ / "map" / design.file).string();
    ASSERT_TRUE(LoadMapFile(mapFile.c_str(), false));
    EXPECT_EQ(gCurrentMap, design.picture);
    EXPECT_EQ(gMapBlock.width, grid.width);
    EXPECT_EQ(gMapBlock.height, grid.height);

    // Must be above the highest slot that AddUnit fills, which is 25 plus the class number for
    // player 1.
    gEquipCount = 60;
    // The table was zeroed, which already puts player 0 on side 0; without this line both players
    // would be on the same side.
    gPlayerTable[1].side = 1;
    AddUnit(0, 0, CLASS_TANK, 21, 13, 4, 10);
    AddUnit(0, 1, CLASS_INFANTRY, 19, 12, 3, 8);
    AddUnit(0, 2, CLASS_ARTILLERY, 18, 11, 4, 10);
    AddUnit(0, 3, CLASS_RECON, 23, 11, 5, 6);
    AddUnit(0, 4, CLASS_FIGHTER, 20, 10, 3, 9);
    AddUnit(0, 5, CLASS_AIR_DEFENSE, 17, 12, 4, 10);
    AddUnit(1, 0, CLASS_TANK, 26, 13, 12, 10);
    AddUnit(1, 1, CLASS_INFANTRY, 27, 15, 12, 7);
    AddUnit(1, 2, CLASS_ANTITANK, 25, 11, 11, 10);
    AddUnit(1, 3, CLASS_HELICOPTER, 26, 10, 13, 5);
    AddUnit(1, 4, CLASS_TRUCK, 29, 14, 10, 4);
    AddUnit(1, 5, CLASS_FORT, 27, 9, 12, 10);
    gCurrentPlayer = 0;
    gCurrentUnit = 0;
    gViewSide = 0;
    gFogOfWar = 1;
    // The tank's reach, as its move map would give it.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 45; ++x) gMoveMap[y][x].points = HexDistance(21, 13, x, y) <= 3 ? 4 : MOVE_UNREACHED;
    // Set once the loop above has given the cells their points: 4 within three hexes of the tank
    // at 21,13 and MOVE_UNREACHED beyond. That loop touches only the points, so the units entered
    // by AddUnit stay in the cells.
    gHexShadeCallback = RefreshMoveShading;
    DrawAllUnits(0, 1);
    // Sets the scroll origin that the copy on the next line and the pixel checks below use.
    CenterViewOnHex(22, 12);
    CopyMapViewToBack(gViewX, gViewY, 0);

    // The window shows the map surface at the scroll origin, sprites and all; the clean copy
    // has the picture without them.
    int32_t tx = 0, ty = 0;
    HexToMapPixel(21, 13, &tx, &ty);
    // The pitch is in bytes, so the row is found through a byte pointer before going back to
    // 16-bit pixels. A surface that cannot be locked reads as 0.
    auto pixel = [](Surface* s, int x, int y) {
        uint16_t* p = nullptr;
        int32_t pitch = 0;
        if (LockSurface(s, &p, &pitch) != SurfResult::Ok) return uint16_t{0};
        const uint16_t v = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(p) + y * pitch)[x];
        UnlockSurface(s);
        return v;
    };
    // A map pixel lands on the screen at its place less the scroll origin, plus the corner of the
    // map window.
    EXPECT_EQ(pixel(gBackBuffer, tx - gViewX + gViewLeft, ty - gViewY + gViewTop), pixel(gMapSurface, tx, ty));
    EXPECT_NE(pixel(gMapSurface, tx, ty), pixel(gEditorSurface, tx, ty));
    // Two failed locks would both read 0 and count as equal above, so a pixel that is not 0 shows
    // that the back buffer was read and drawn on.
    EXPECT_NE(pixel(gBackBuffer, 400, 300), 0);

    const fs::path capture = fs::temp_directory_path() / ("kelvorn-map-window-" + std::to_string(getpid()) + ".bmp");
    ASSERT_TRUE(WriteScreenBitmap(gBackBuffer, capture.c_str(), false));
    // Only whether the variable exists counts, not its value; even an empty one keeps the picture.
    if (std::getenv("KELVORN_KEEP_CAPTURES"))
        std::printf("map window capture: %s\n", capture.c_str());
    else
        fs::remove(capture);
}

}  // namespace
