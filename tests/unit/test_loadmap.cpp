// The map file: its layout, the checks of a file read, the round trip that keeps every reserved
// byte, and the map objects of the pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Hex.h"
#include "Loadmap.h"
#include "MapPicture.h"
#include "ShapeSets.h"
#include "mkdata/S16Writer.h"

namespace fs = std::filesystem;

namespace {

// Fills a whole map file with random bytes, so that the reserved bytes hold something a load or
// save could lose, then puts valid values in the fields that a load checks. The same seed gives
// the same image on every run, because the sequence of mt19937 is fixed by the standard.
std::vector<uint8_t> RandomMapImage(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> image(kMapFileSize);
    for (uint8_t& b : image) b = static_cast<uint8_t>(random());
    MapBlock block;
    std::memcpy(&block, image.data(), sizeof block);
    block.picture = 3;
    block.width = 30;
    block.height = 20;
    // Every hex needs a terrain below TERRAIN_COUNT, because a single one out of range makes the
    // load refuse the file.
    for (auto& row : block.hexes) {
        for (MapHex& hex : row) hex.terrain = static_cast<uint16_t>(random() % TERRAIN_COUNT);
    }
    std::memcpy(image.data(), &block, sizeof block);
    return image;
}

// Gives each test a folder of its own. The test name and the process number are part of its path,
// so tests that run at the same time do not share files. The map block and the current map are
// globals that outlast a test, so they are put back at the end.
class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kelvorn_map_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                   std::to_string(getpid()));
        fs::create_directories(folder_);
        gCurrentMap = -1;
    }
    void TearDown() override {
        fs::remove_all(folder_);
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gCurrentMap = -1;
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = folder_ / name;
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before its path is returned. An old file of the same name is cut to nothing
        // first.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an
        // empty vector.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder_;
};

// A head of 10 bytes is followed by 40 rows of 45 hexes at 7 bytes each, so a row takes 315 bytes.
// The last hex starts at 10 + 12285 + 308 = 12603 and ends at 12610. Padding anywhere in the
// structs would move these offsets and make existing map files unreadable.
TEST(MapBlockLayout, OffsetsOfTheFile) {
    MapBlock block{};
    const uint8_t* base = reinterpret_cast<const uint8_t*>(&block);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&block.hexes[1][0]) - base, 10 + 315);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&block.hexes[39][44].terrain) - base, 10 + 39 * 315 + 44 * 7);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&block.hexes[2][3].roads) - base, 10 + 2 * 315 + 3 * 7 + 2);
}

TEST_F(MapFileTest, RoundTripKeepsEveryByte) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<uint8_t> image = RandomMapImage(seed);
        const std::string path = Write("round.map", image);
        // No picture 3 exists here: the block keeps the size the file gives.
        ASSERT_TRUE(LoadMapFile(path.c_str(), false));
        EXPECT_EQ(gMapBlock.width, 30);
        // The copy goes to a second name, so the comparison reads what WriteMapFile wrote and not
        // the file that was loaded.
        const std::string saved = (folder_ / "saved.map").string();
        ASSERT_TRUE(WriteMapFile(saved.c_str()));
        EXPECT_EQ(Read(saved), image);
    }
}

// Only valley.map exists. The load is given the .txt name and must swap the extension to find the
// file; picture 3 shows that the contents arrived.
TEST_F(MapFileTest, TheExtensionIsAlwaysMap) {
    const std::string path = Write("valley.map", RandomMapImage(7));
    const std::string asText = path.substr(0, path.size() - 4) + ".txt";
    ASSERT_TRUE(LoadMapFile(asText.c_str(), false));
    EXPECT_EQ(gMapBlock.picture, 3);
}

// A good map is loaded first, so the block holds known bytes that a refused load could damage.
// After each bad file the whole block is compared with the copy, which catches a load that fills
// the block before it has finished its checks.
TEST_F(MapFileTest, BadFilesAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> good = RandomMapImage(11);
    ASSERT_TRUE(LoadMapFile(Write("good.map", good).c_str(), false));
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&gMapBlock),
                                      reinterpret_cast<uint8_t*>(&gMapBlock) + sizeof gMapBlock);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // One byte below the smallest size, and further down one byte above the full size: the nearest
    // lengths that must fail.
    cases.push_back({"too short", std::vector<uint8_t>(good.begin(), good.begin() + kMapFileMinSize - 1)});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"too long", longer});
    std::vector<uint8_t> negative = good;
    // The first two bytes are the picture, low byte first, and read as a signed number 0xFFFF is
    // -1.
    negative[0] = 0xFF, negative[1] = 0xFF;
    cases.push_back({"negative picture", negative});
    std::vector<uint8_t> picture32 = good;
    // 32 is the first number past the last picture, 31.
    picture32[0] = 32, picture32[1] = 0;
    cases.push_back({"picture 32", picture32});
    std::vector<uint8_t> terrain = good;
    // The terrain of the hex in row 17, column 9, at byte 10 + 5355 + 63 = 5428. One bad hex in
    // the middle of the grid is enough to refuse the file.
    terrain[10 + 17 * 315 + 9 * 7] = TERRAIN_COUNT;
    terrain[10 + 17 * 315 + 9 * 7 + 1] = 0;
    cases.push_back({"terrain 20", terrain});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadMapFile(Write("bad.map", c.bytes).c_str(), false));
        EXPECT_EQ(std::memcmp(&gMapBlock, before.data(), sizeof gMapBlock), 0);
    }
    EXPECT_FALSE(LoadMapFile((folder_ / "missing.map").c_str(), false));
}

// A file may end before the reserved tail. The full map goes in first to fill the tail with random
// bytes; the short one must then leave zeros there, or the next save would write bytes of another
// map.
TEST_F(MapFileTest, ShortFileLeavesNothingOfTheMapBefore) {
    std::vector<uint8_t> image = RandomMapImage(21);
    ASSERT_TRUE(LoadMapFile(Write("full.map", image).c_str(), false));
    image.resize(kMapFileMinSize);
    ASSERT_TRUE(LoadMapFile(Write("short.map", image).c_str(), false));
    for (uint8_t b : gMapBlock.reservedTail) ASSERT_EQ(b, 0);
    EXPECT_EQ(std::memcmp(&gMapBlock, image.data(), kMapFileMinSize), 0);
}

// A size beyond the grid is not an error: 60 by 41 is cut to the grid's columns and rows.
// ParseMapImage returns null when all is well and otherwise the reason as text, which for 100
// bytes must name the size 12610.
TEST(MapImage, SizeIsCutToTheGrid) {
    std::vector<uint8_t> image = RandomMapImage(5);
    MapBlock block;
    std::memcpy(&block, image.data(), sizeof block);
    block.width = 60;
    block.height = 41;
    std::memcpy(image.data(), &block, sizeof block);
    MapBlock out;
    ASSERT_EQ(ParseMapImage(image.data(), static_cast<uint32_t>(image.size()), &out), nullptr);
    EXPECT_EQ(out.width, kMapColumns);
    EXPECT_EQ(out.height, kMapRows);
    const char* why = ParseMapImage(image.data(), 100, &out);
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::string(why).find("12610"), std::string::npos) << why;
}

// The number in the name is the picture's own, filled up to three digits, except that picture 0
// uses 032.
TEST(MapObjects, FileNamesByPicture) {
    struct Case {
        int32_t picture;
        const char* file;
    } cases[] = {{0, "br032.s16"}, {1, "br001.s16"}, {7, "br007.s16"}, {12, "br012.s16"}, {31, "br031.s16"}};
    for (const Case& c : cases) {
        char name[32];
        GetMapObjectFileName(c.picture, name, sizeof name);
        EXPECT_STREQ(name, c.file);
    }
}

// The entries of a picture follow the order of kMapObjectPlaces, so a counter for each picture
// finds the entry that belongs to a place. An entry holds the top left corner of its frame; half a
// frame further is the centre, and that pixel must fall in the hex the place names.
TEST(MapObjects, TableStandsOnTheHexesItNames) {
    InitMapObjectTable();
    int32_t seen[kMapPictures] = {};
    for (const MapObjectPlace& place : kMapObjectPlaces) {
        // Checked with ASSERT because the picture is used as an index on the next lines.
        ASSERT_LT(place.picture, kMapPictures);
        const MapObjectEntry& entry = gMapObjects[place.picture][seen[place.picture]++];
        int32_t x = -1, y = -1;
        ASSERT_TRUE(MapPixelToHex(entry.x + kMapObjectFrameWidth / 2, entry.y + kMapObjectFrameHeight / 2, &x, &y));
        EXPECT_EQ(x, place.hexX);
        EXPECT_EQ(y, place.hexY);
    }
    // A picture has objects exactly when the table named at least one place for it; numbers on
    // either side of the range have none.
    for (int32_t p = 0; p < kMapPictures; ++p) EXPECT_EQ(PictureHasObjects(p), seen[p] > 0) << p;
    EXPECT_FALSE(PictureHasObjects(-1));
    EXPECT_FALSE(PictureHasObjects(kMapPictures));
}

TEST(MapObjects, FoundOnlyAmongTheFramesOfTheSet) {
    InitMapObjectTable();
    // A picture's objects, with a set of two frames: the third entry is never found.
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.picture = 9;
    // Three objects side by side on the hexes 4, 5 and 6 of row 2.
    for (int i = 0; i < 3; ++i) {
        gMapObjects[9][i].hexX = static_cast<int16_t>(4 + i);
        gMapObjects[9][i].hexY = 2;
    }
    mkdata::S16Frame frame;
    frame.width = frame.height = frame.canvasWidth = frame.canvasHeight = 2;
    frame.pixels.assign(4, 0x1234);
    // An object's index is also its frame number, so with frames 0 and 1 the object on hex 6,
    // entry 2, has nothing to show and must give -1.
    const std::vector<uint8_t> image = mkdata::BuildS16Image({frame, frame});
    ASSERT_TRUE(ParseShapeTable(image.data(), image.size(), &gMapObjectShapes));
    EXPECT_EQ(FindMapObjectAt(4, 2), 0);
    EXPECT_EQ(FindMapObjectAt(5, 2), 1);
    EXPECT_EQ(FindMapObjectAt(6, 2), -1);
    EXPECT_EQ(FindMapObjectAt(4, 3), -1);
    FreeShapeTable(&gMapObjectShapes);
    // The table is built again because the test wrote its own hexes into this global.
    InitMapObjectTable();
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
}

}  // namespace
