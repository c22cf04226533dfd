// The generator's interface art: the .s16 writer, read back by the game's own shape library,
// and the thirty interface sets the game loads at start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Shapes.h"
#include "mkdata/FileIO.h"
#include "mkdata/InterfaceArt.h"
#include "mkdata/Mkdata.h"
#include "mkdata/S16Writer.h"

namespace fs = std::filesystem;
using namespace mkdata;

namespace {

constexpr uint16_t kKey = 0xF81F;

S16Frame Frame(uint32_t w, uint32_t h, std::vector<uint16_t> pixels, int32_t x = 0, int32_t y = 0, uint32_t cw = 0,
               uint32_t ch = 0)
{
    return {w, h, x, y, cw ? cw : w, ch ? ch : h, std::move(pixels)};
}

std::vector<uint16_t> Gradient(size_t count)
{
    std::vector<uint16_t> pixels(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = static_cast<uint16_t>(i * 37 + 5);
    return pixels;
}

uint32_t U32At(const std::vector<uint8_t>& image, size_t at)
{
    uint32_t value;
    std::memcpy(&value, &image[at], 4);
    return value;
}

std::vector<uint16_t> SurfacePixels(Surface* surface, uint32_t w, uint32_t h)
{
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    std::vector<uint16_t> out;
    if (LockSurface(surface, &pixels, &pitch) != SurfResult::Ok) {
        ADD_FAILURE() << "lock failed";
        return out;
    }
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            out.push_back(pixels[y * (pitch / 2) + x]);
    UnlockSurface(surface);
    return out;
}

class S16WriterTest : public ::testing::Test {
protected:
    void SetUp() override { InitShapeLib(0, kKey); }
    void TearDown() override { FreeShapeTable(&set_); }
    ShapeTable set_;
};

TEST_F(S16WriterTest, RunsCoverLongStretchesAndCarryOnAcrossRows)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> pixels;
        std::vector<std::pair<int, uint16_t>> runs;
    };
    const std::vector<Case> cases = {
        {"one long stretch", std::vector<uint16_t>(600, 0x1234), {{255, 0x1234}, {255, 0x1234}, {90, 0x1234}}},
        {"exactly 255", std::vector<uint16_t>(255, 7), {{255, 7}}},
        {"changes every pixel", {1, 2, 1}, {{1, 1}, {1, 2}, {1, 1}}},
        {"key then colour", {kKey, kKey, kKey, 9}, {{3, kKey}, {1, 9}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> expected;
        for (const auto& [count, pixel] : c.runs) {
            expected.push_back(static_cast<uint8_t>(count));
            expected.push_back(static_cast<uint8_t>(pixel));
            expected.push_back(static_cast<uint8_t>(pixel >> 8));
        }
        EXPECT_EQ(EncodeS16Runs(c.pixels), expected) << c.name;
    }
}

TEST_F(S16WriterTest, LaysOutCountHeadersAndDataAsTheFileFormatSays)
{
    const std::vector<S16Frame> frames = {Frame(2, 1, {0x1111, 0x2222}, -3, 4, 9, 8), Frame(3, 2, std::vector<uint16_t>(6, 5))};
    const std::vector<uint8_t> image = BuildS16Image(frames);

    ASSERT_EQ(U32At(image, 0), 2u);
    const size_t h0 = 4, h1 = 44, data = 84;
    EXPECT_EQ(U32At(image, h0 + 0), 2u);
    EXPECT_EQ(U32At(image, h0 + 4), 1u);
    EXPECT_EQ(static_cast<int32_t>(U32At(image, h0 + 8)), -3);
    EXPECT_EQ(U32At(image, h0 + 12), 4u);
    EXPECT_EQ(U32At(image, h0 + 16), 9u);
    EXPECT_EQ(U32At(image, h0 + 20), 8u);
    EXPECT_EQ(U32At(image, h0 + 28), 4u);  // two raw pixels: raw is smaller than two runs
    EXPECT_EQ(U32At(image, h0 + 32), 0u);
    EXPECT_EQ(U32At(image, h1 + 28), 3u);  // six equal pixels: one run
    EXPECT_NE(U32At(image, h1 + 32), 0u);
    EXPECT_EQ(image.size(), data + 4 + 3);
    EXPECT_EQ(image[data], 0x11);
    EXPECT_EQ(image[data + 4], 6);
}

TEST_F(S16WriterTest, TheGamesReaderGetsBackEveryFrameRawOrInRuns)
{
    std::vector<uint16_t> rows(40 * 12, 0x0841);  // one run across all twelve rows and past 255
    rows[5] = kKey;
    rows[479] = 0xFFFF;
    std::vector<uint16_t> sprite(9 * 7, kKey);
    sprite[31] = 0xF800;
    const std::vector<S16Frame> frames = {
        Frame(40, 12, rows, 0, 0),
        Frame(9, 7, sprite, 12, -6, 33, 20),
        Frame(17, 5, Gradient(17 * 5)),
        Frame(1, 1, {0x07E0}),
    };
    for (S16Packing packing : {S16Packing::Raw, S16Packing::Runs, S16Packing::Smaller}) {
        const std::vector<uint8_t> image = BuildS16Image(frames, packing);
        ASSERT_TRUE(ParseShapeTable(image.data(), image.size(), &set_)) << static_cast<int>(packing);
        ASSERT_EQ(set_.count, frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            const ShapeFrame& got = set_.frames[i];
            const S16Frame& want = frames[i];
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            EXPECT_EQ(got.xOffset, want.xOffset);
            EXPECT_EQ(got.yOffset, want.yOffset);
            EXPECT_EQ(got.canvasWidth, want.canvasWidth);
            EXPECT_EQ(got.canvasHeight, want.canvasHeight);
            EXPECT_EQ(SurfacePixels(got.surface, got.width, got.height), want.pixels)
                << "frame " << i << " packing " << static_cast<int>(packing);
        }
        FreeShapeTable(&set_);
    }
}

TEST_F(S16WriterTest, RefusesFramesTheReaderCouldNotTake)
{
    EXPECT_NE(CheckS16Frames({}), nullptr);
    EXPECT_NE(CheckS16Frames({Frame(0, 3, {})}), nullptr);
    EXPECT_NE(CheckS16Frames({Frame(2, 2, {1, 2, 3})}), nullptr);
    EXPECT_NE(CheckS16Frames(std::vector<S16Frame>(1001, Frame(1, 1, {1}))), nullptr);
    EXPECT_EQ(CheckS16Frames({Frame(2, 1, {1, 2})}), nullptr);
}

// What the game draws from each set decides how many frames it must hold: the button-art
// strides, the frames the screens draw directly, the ids of the cursors.
const std::vector<std::pair<std::string, uint32_t>> kNeededFrames = {
    {"buttn30.s16", 222},  // art 141: frame 73, disabled 73 + 148
    {"st030.s16", 2},      // frame 1, the start screen
    {"mouse.s16", 36},     // cursor 35, the hidden enemy
    {"fire.s16", 342},     // rocket artillery: 252 + 9 directions x 10
    {"explode.s16", 13},   // thirteen steps
    {"hex.s16", 1},
    {"olduInfo.s16", 17},  // frame 16, the target marker
    {"purchase.s16", 25},  // art 10 disabled: 10 + 14
    {"fla31a.s16", 93},    // nation 31's marker: 30 + 62
    {"brf30.s16", 10},     // the message box's pieces 0-9
    {"MEDALS.S16", 3},     // art 13
    {"backgrd.s16", 2},    // frame 1, the scenario choice
    {"hiscor.s16", 1},
    {"loadsave.s16", 21},  // art 14 disabled: 0 + 20
    {"dialog.s16", 20},    // art 301 lit: 9 + 10
    {"oldescen.s16", 67},  // art 63 disabled: 28 + 38
    {"vt_scen.s16", 115},  // art 184 disabled: 42 + 72
    {"inficn30.s16", 80},  // frame 79, the chosen unit row
    {"mainbar.s16", 4},    // art 245
    {"audio.s16", 2},
    {"airset.s16", 19},    // art 259 normal: 11 + 7
    {"gamefunc.s16", 4},   // art 262 lit: 2 + 1
    {"airslct.s16", 27},   // art 273 lit: 10 + 16
    {"inspunit.s16", 26},  // art 291 normal: 17 + 8
    {"deploy.s16", 1},
    {"vicflags.s16", 3},
    {"leaders.s16", 6},
    {"strngm.s16", 264},   // player 3, plus 44, strength 21
    {"edplshdn.s16", 6},   // art 307
    {"scendesc.s16", 3},   // art 309 lit: 1 + 1
};

class InterfaceArtTest : public ::testing::Test {
protected:
    void SetUp() override { InitShapeLib(0, kKey); }
    void TearDown() override
    {
        FreeShapeTable(&set_);
        unsetenv("MKDATA_DUMP_ART");
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    struct ReadFrame {
        uint32_t width;
        std::vector<uint16_t> pixels;
        uint16_t At(uint32_t x, uint32_t y) const { return pixels.at(y * width + x); }
    };

    // The frames of one set as the game reads them.
    std::vector<ReadFrame> ReadSet(const std::string& file)
    {
        for (const InterfaceArtSet& set : InterfaceArtSets()) {
            if (file != set.file)
                continue;
            std::vector<S16Frame> frames;
            std::string error;
            EXPECT_TRUE(DrawInterfaceArtSet(set, frames, error)) << error;
            const std::vector<uint8_t> image = BuildS16Image(frames);
            FreeShapeTable(&set_);
            EXPECT_TRUE(ParseShapeTable(image.data(), image.size(), &set_)) << file;
            std::vector<ReadFrame> out;
            for (uint32_t i = 0; i < set_.count; ++i) {
                const ShapeFrame& f = set_.frames[i];
                out.push_back({f.width, SurfacePixels(f.surface, f.width, f.height)});
            }
            return out;
        }
        ADD_FAILURE() << "no set " << file;
        return {};
    }

    ShapeTable set_;
    fs::path folder_ = fs::temp_directory_path() / ("kelvorn_art_" + std::to_string(getpid()));
};

TEST_F(InterfaceArtTest, EverySetIsAMemberWithTheFramesTheGameUses)
{
    setenv("MKDATA_DUMP_ART", folder_.c_str(), 1);
    MkdataContext context;
    std::string error;
    ASSERT_TRUE(AddInterfaceArt(context, error)) << error;

    ASSERT_EQ(context.members.size(), kNeededFrames.size());
    for (size_t i = 0; i < kNeededFrames.size(); ++i) {
        const auto& [file, needed] = kNeededFrames[i];
        const ArchiveMember& member = context.members[i];
        ASSERT_EQ(member.name, file) << "the sets go in the order the game loads them";
        ASSERT_TRUE(ParseShapeTable(member.bytes.data(), member.bytes.size(), &set_)) << file;
        EXPECT_GE(set_.count, needed) << file;
        for (uint32_t f = 0; f < set_.count; ++f) {
            const ShapeFrame& frame = set_.frames[f];
            EXPECT_TRUE(frame.width >= 1 && frame.width <= 800 && frame.height >= 1 && frame.height <= 600)
                << file << " frame " << f << " is " << frame.width << " x " << frame.height;
        }
        FreeShapeTable(&set_);

        std::vector<uint8_t> dumped;
        ASSERT_TRUE(ReadWholeFile(folder_ / file, dumped, error)) << error;
        EXPECT_EQ(dumped, member.bytes) << file;
    }
}

TEST_F(InterfaceArtTest, OpaqueArtNeverHoldsTheColourKey)
{
    // Buttons, panels and backgrounds must be solid: a key pixel there would let the screen
    // behind show through a hole.
    std::map<std::string, std::vector<uint32_t>> solid = {
        {"st030.s16", {0, 1}},
        {"backgrd.s16", {0, 1, 2}},
        {"hiscor.s16", {0, 1}},
        {"oldescen.s16", {0, 3, 4}},
        {"purchase.s16", {}},
        {"loadsave.s16", {0, 10, 20}},
        {"gamefunc.s16", {0, 2, 3}},
        {"airset.s16", {}},
        {"deploy.s16", {0}},
        {"brf30.s16", {0, 9}},
        {"vt_scen.s16", {12, 13, 25, 48, 49, 84, 85}},
        {"inficn30.s16", {33, 56, 79}},
        {"dialog.s16", {4, 6, 7, 8, 9}},
        {"airslct.s16", {8, 11, 16, 24}},
    };
    for (uint32_t f = 0; f < 25; ++f)
        solid["purchase.s16"].push_back(f);
    for (uint32_t f = 0; f < 19; ++f)
        solid["airset.s16"].push_back(f);
    for (uint32_t f = 34; f <= 78; ++f)
        if (f != 56)
            solid["inficn30.s16"].push_back(f);
    // Every button of buttn30 but the hover outline (62) and the knob (43), in all three looks.
    for (uint32_t f = 0; f < 74; ++f)
        if (f != 62 && f != 43)
            for (uint32_t look : {0u, 74u, 148u})
                solid["buttn30.s16"].push_back(f + look);

    for (const auto& [file, frames] : solid) {
        const auto pixels = ReadSet(file);
        for (uint32_t f : frames) {
            ASSERT_LT(f, pixels.size()) << file;
            size_t keys = 0;
            for (uint16_t p : pixels[f].pixels)
                keys += p == kKey ? 1 : 0;
            EXPECT_EQ(keys, 0u) << file << " frame " << f;
        }
    }
}

TEST_F(InterfaceArtTest, SpritesAndOutlinesAreClearWhereTheyShowWhatLiesBehind)
{
    struct Case {
        const char* file;
        uint32_t frame;
        uint32_t x, y;  // a pixel that must be the key
    };
    const Case cases[] = {
        {"mouse.s16", 0, 14, 0},       // beside the arrow's tip
        {"mouse.s16", 1, 30, 45},      // the attack cross leaves the flags and digits visible
        {"buttn30.s16", 62, 13, 13},   // the hover outline's middle
        {"hex.s16", 0, 0, 0},          // outside the hex's corner
        {"fla31a.s16", 0, 0, 0},       // a flag's corner
        {"vt_scen.s16", 1, 100, 14},   // the row highlight's middle
        {"airslct.s16", 0, 32, 20},    // the mission row highlight's middle
        {"olduInfo.s16", 16, 30, 25},  // the target marker's middle
    };
    std::map<std::string, std::vector<ReadFrame>> sets;
    for (const Case& c : cases) {
        if (!sets.count(c.file))
            sets[c.file] = ReadSet(c.file);
        ASSERT_LT(c.frame, sets[c.file].size()) << c.file;
        EXPECT_EQ(sets[c.file][c.frame].At(c.x, c.y), kKey) << c.file << " frame " << c.frame;
    }
}

}  // namespace
