// The map picture: built from its tiles into the map surface and its clean copy, the map's size
// taken from it, the map window and the scroll origin, and the strategic view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Loadmap.h"
#include "MapPicture.h"
#include "ScreenObject.h"
#include "mkdata/FileIO.h"
#include "mkdata/S16Writer.h"

namespace fs = std::filesystem;

namespace {

// Reads one 16-bit pixel. The pitch counts bytes, so the row is reached through a byte pointer and
// only then is x counted in pixels. A failed lock gives 0, the same as a cleared pixel. Nothing
// here checks x and y, so the caller keeps them inside the surface.
uint16_t SurfacePixel(Surface* surface, int x, int y) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    if (LockSurface(surface, &pixels, &pitch) != SurfResult::Ok) return 0;
    const uint16_t value = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch)[x];
    UnlockSurface(surface);
    return value;
}

class MapPictureTest : public ::testing::Test {
protected:
    // Brings up the headless platform first, then the surfaces the tests lock and fill. The
    // folder's name holds the test's name and the process id, so tests running side by side do not
    // share tiles.
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        root_ = fs::temp_directory_path() /
                ("kelvorn_picture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(getpid()));
        fs::create_directories(root_ / "map");
        ResetMainLoopState();
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        // No test loads a map numbered -1, so a first load cannot pass for a repeat of the current
        // map.
        gCurrentMap = -1;
        // Both edges belong to the window: 799 - 0 + 1 = 800 pixels across and 571 - 22 + 1 = 550
        // down, the sizes the scroll tests count with.
        gViewLeft = 0, gViewTop = 22, gViewRight = 799, gViewBottom = 571;
    }
    // The map's number and sizes are globals and would carry over into the next test. The surfaces
    // are released while the platform is still up.
    void TearDown() override {
        gCurrentMap = -1;
        gMapPixelWidth = gMapPixelHeight = gMapPictureWidth = 0;
        ClearScreenObjects();
        ReleaseDisplaySurfaces();
        PlatformShutdown();
        fs::remove_all(root_);
    }
    // Tiles of a plain colour each, for the (column, row) pairs given, then the folders.
    void MakeTiles(int map, const std::vector<std::pair<int, int>>& tiles) {
        for (auto [column, row] : tiles) {
            mkdata::S16Frame frame;
            frame.width = frame.canvasWidth = kMapTileWidth;
            frame.height = frame.canvasHeight = kMapTileHeight;
            frame.pixels.assign(kMapTileWidth * kMapTileHeight, TileColour(column, row));
            char name[32];
            GetMapTileName(map, column, row, name, sizeof name);
            std::string error;
            // A failed ASSERT here leaves only this helper; the test that called it goes on.
            ASSERT_TRUE(mkdata::WriteWholeFile(root_ / "map" / name, mkdata::BuildS16Image({frame}), error)) << error;
        }
        ASSERT_TRUE(SetupDirectoriesAt(root_.string()));
    }
    // Differs for each column and row below 16 and is never 0, so a misplaced tile or a cleared
    // pixel shows. Column 1, row 1 gives 0x1000 + 0x100 + 0x10 = 0x1110.
    static uint16_t TileColour(int column, int row) {
        return static_cast<uint16_t>(0x1000 + column * 0x100 + row * 0x10);
    }

    fs::path root_;
};

// The map number is padded to two digits, then come the column and the row, so swapping the last
// two would name another tile.
TEST(MapTileNames, ByMapColumnAndRow) {
    char name[32];
    GetMapTileName(5, 1, 2, name, sizeof name);
    EXPECT_STREQ(name, "map0512.s16");
    GetMapTileName(12, 0, 3, name, sizeof name);
    EXPECT_STREQ(name, "map1203.s16");
}

// The picture takes 640 pixels for each column of tiles and 480 for each row. The map's pixel
// width is 40 more, 1280 to 1320 and 640 to 680, except at 1920, where nothing is added.
TEST_F(MapPictureTest, SizesFromTheTiles) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> tiles;
        int width, height;  // the picture's pixels
        int pixelWidth;     // with the scroll margin
        int columns, rows;  // hexes
    } cases[] = {
        {"2 x 2", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 1280, 960, 1320, 30, 20},
        {"3 x 3", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 1920, 1440, 1920, 44, 29},
        {"3 x 4",
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}},
         1920,
         1920,
         1920,
         44,
         39},
        {"one column", {{0, 0}, {0, 1}}, 640, 960, 680, 16, 20},
    };
    // Each case has its own number, 20 to 23, because earlier tiles stay in the folder: under a
    // shared number the one-column map would also find the second and third columns.
    int map = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTiles(map, c.tiles);
        // No case expects 3, so the sizes checked below must come from this load and not from the
        // case before.
        gMapBlock.width = 3;
        gMapBlock.height = 3;
        ASSERT_TRUE(LoadMapPicture(map));
        EXPECT_EQ(gCurrentMap, map);
        EXPECT_EQ(gMapPictureWidth, c.width);
        EXPECT_EQ(gMapPixelHeight, c.height);
        EXPECT_EQ(gMapPixelWidth, c.pixelWidth);
        EXPECT_EQ(gMapBlock.width, c.columns);
        EXPECT_EQ(gMapBlock.height, c.rows);
        // Loading the same picture again comes from the clean copy, and the sizes stand.
        ASSERT_TRUE(LoadMapPicture(map));
        // The margin must not be added a second time: 1320 stays 1320 and does not grow to 1360.
        EXPECT_EQ(gMapPixelWidth, c.pixelWidth);
        EXPECT_EQ(gMapBlock.width, c.columns);
        EXPECT_EQ(gMapBlock.height, c.rows);
        ++map;
    }
}

TEST_F(MapPictureTest, TilesLandInTheirPlaceAndInTheCleanCopy) {
    MakeTiles(3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    ASSERT_TRUE(LoadMapPicture(3));
    for (auto [column, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        // A point well inside the tile; for column 1, row 1 it is (640 + 300, 480 + 200) = (940,
        // 680).
        const int x = column * kMapTileWidth + 300, y = row * kMapTileHeight + 200;
        EXPECT_EQ(SurfacePixel(gMapSurface, x, y), TileColour(column, row));
        EXPECT_EQ(SurfacePixel(gEditorSurface, x, y), TileColour(column, row));
    }
    EXPECT_EQ(SurfacePixel(gMapSurface, 1500, 300), 0);  // past the picture: cleared
    // A rebuild after the picture was drawn on starts again from the clean copy.
    ASSERT_TRUE(ClearSurface(gMapSurface, 0x7777));
    // No tile has the colour 0x7777, so finding the first tile's colour again proves that this
    // load wrote the map surface, although the map number is unchanged.
    ASSERT_TRUE(LoadMapPicture(3));
    EXPECT_EQ(SurfacePixel(gMapSurface, 10, 10), TileColour(0, 0));
}

TEST_F(MapPictureTest, MissingFirstTileFailsAndKeepsTheMap) {
    MakeTiles(4, {{1, 0}, {0, 1}});
    // Values that map 4 would not give, so a load that changed the state before finding the tile
    // missing would be caught.
    gCurrentMap = 9;
    gMapBlock.width = 17;
    gMapBlock.height = 13;
    EXPECT_FALSE(LoadMapPicture(4));
    EXPECT_EQ(gCurrentMap, 9);
    EXPECT_EQ(gMapBlock.width, 17);
    EXPECT_EQ(gMapBlock.height, 13);
    // The strategic view has no picture to scale and shows the window black.
    gStrategicMapShown = 1;
    DrawStrategicMap();
    EXPECT_EQ(SurfacePixel(gBackBuffer, 400, 300), 0);
    // TearDown does not touch this flag, so the test puts it back itself.
    gStrategicMapShown = 0;
}

// The far edges are restored too: y 100 with height 10 covers rows 100 to 110, and row 111 keeps
// its colour. Across, 1900 + 50 passes the surface's last column, so the copy stops at 1919.
TEST_F(MapPictureTest, CleanCopyRestoresARectangleCutToTheSurface) {
    ASSERT_TRUE(ClearSurface(gEditorSurface, 0x1234));
    ASSERT_TRUE(ClearSurface(gMapSurface, 0x0000));
    CleanObjectOnMap(1900, 100, 50, 10);
    EXPECT_EQ(SurfacePixel(gMapSurface, 1899, 105), 0x0000);
    EXPECT_EQ(SurfacePixel(gMapSurface, 1900, 105), 0x1234);
    EXPECT_EQ(SurfacePixel(gMapSurface, 1919, 110), 0x1234);
    EXPECT_EQ(SurfacePixel(gMapSurface, 1910, 111), 0x0000);
    // A start outside the surface is cut to 0 without moving the far edge, which stays at -5 + 10
    // = 5.
    CleanObjectOnMap(-5, -5, 10, 10);
    EXPECT_EQ(SurfacePixel(gMapSurface, 0, 0), 0x1234);
    EXPECT_EQ(SurfacePixel(gMapSurface, 5, 5), 0x1234);
    EXPECT_EQ(SurfacePixel(gMapSurface, 6, 6), 0x0000);
}

TEST_F(MapPictureTest, MapWindowAndScrollOrigin) {
    gMapPictureWidth = 1280;
    gMapPixelWidth = 1320;
    gMapPixelHeight = 960;
    // The far corner is given first, and the edges still come out as left 0, top 22, right 799 and
    // bottom 571.
    SetMapWindow(799, 571, 0, 22, 0);
    EXPECT_EQ(gViewLeft, 0);
    EXPECT_EQ(gViewTop, 22);
    EXPECT_EQ(gViewRight, 799);
    EXPECT_EQ(gViewBottom, 571);
    SetMapWindow(0, 0, 800, 600, 1);
    EXPECT_EQ(gViewRight, 799);
    EXPECT_EQ(gViewDesc.bottom, 571);
    // Far past the picture, so both origins stop at their greatest value for a window of 800 by
    // 550.
    CenterViewOnPoint(5000, 5000);
    EXPECT_EQ(gViewX, MaxViewOrigin(1320, 800));
    EXPECT_EQ(gViewY, MaxViewOrigin(960, 550));
    // Centring would give -300 - 400 = -700 and 10 - 275 = -265; both are held at 0.
    CenterViewOnPoint(-300, 10);
    EXPECT_EQ(gViewX, 0);
    EXPECT_EQ(gViewY, 0);
    CenterViewOnHex(15, 10);
    EXPECT_EQ(gViewX, HexColumnToX(15) - 400);
    EXPECT_EQ(gViewY, HexRowToY(15, 10) - 275);
}

TEST_F(MapPictureTest, CentringOnAnObjectOnlyWhenItIsNearTheEdge) {
    gMapPixelWidth = gMapPictureWidth = 1920;
    gMapPixelHeight = 1920;
    ClearScreenObjects();
    const int16_t index = CreateObject(40, 30);
    // A negative index means that no object was made, and it must not reach the array below.
    ASSERT_GE(index, 0);
    ScreenObject& object = gScreenObjects[index];
    object.halfWidth = 20;
    object.halfHeight = 15;
    object.x = 400;
    object.y = 300;
    gViewX = gViewY = 0;
    // With the view at the origin, (400, 300) lies well inside the 800 by 550 window, so an
    // unforced call leaves the view alone and returns false.
    EXPECT_FALSE(CenterViewOnObject(index, false));
    EXPECT_EQ(gViewX, 0);
    EXPECT_TRUE(CenterViewOnObject(index, true));
    EXPECT_EQ(gViewX, 0);  // centred, then held at the picture's edge
    object.x = 1500;
    object.y = 1200;
    // Now the object is outside the window, so the view moves without being forced, to (1100,
    // 925).
    EXPECT_TRUE(CenterViewOnObject(index, false));
    EXPECT_EQ(gViewX, 1500 - 400);
    EXPECT_EQ(gViewY, 1200 - 275);
    // The flag wins even over a forced call, and so does an index that names no object.
    object.flags |= OBJ_NO_CENTRE;
    EXPECT_FALSE(CenterViewOnObject(index, true));
    EXPECT_FALSE(CenterViewOnObject(-1, true));
}

}  // namespace
