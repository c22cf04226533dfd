// The display: flips under the retry rule, the restore of lost surfaces, and screen captures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Capture.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"

namespace fs = std::filesystem;

namespace {

// Exercises the headless display by injecting drawing delays and lost surfaces, then reading back
// return values, buffer state and written files. The fixture swaps the dossier mode's entry for a
// counter, gEntered, so a test can tell whether a flip re-entered the mode. The swap has to come
// before the dossier mode is set, and the counter is cleared after it. The capture tests write
// bitmaps to the temporary folder and check their bytes, sizes and numbering.
int gEntered = 0;
void CountEntry() { ++gEntered; }

class DisplayTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        ResetGameModes();
        gAppActive = 1;
        saved = gModeEntries[MODE_DOSSIER];
        gModeEntries[MODE_DOSSIER] = CountEntry;
        // Going through MODE_START first makes it the last mode, which the restore test expects to
        // find unchanged.
        SetGameMode(MODE_START, false);
        SetGameMode(MODE_DOSSIER, false);
        gEntered = 0;
    }
    void TearDown() override {
        gModeEntries[MODE_DOSSIER] = saved;
        HeadlessDisplayTest::TearDown();
    }
    ModeEntry saved = nullptr;
};

TEST_F(DisplayTest, FlipRetriesWhileStillDrawing) {
    int16_t before = gBufferIndex;
    InjectStillDrawing(3);
    EXPECT_TRUE(FlipSurface());
    EXPECT_NE(gBufferIndex, before);
    EXPECT_EQ(gEntered, 0);
}

TEST_F(DisplayTest, LostSurfaceDuringFlipRestoresAndReentersTheMode) {
    // Inactive, so that the restore's redraw of the screen does not flip on its own.
    gAppActive = 0;
    int16_t before = gBufferIndex;
    InjectSurfaceLost(gPrimarySurface);
    InjectSurfaceLost(gSavedScreen);
    // A value other than -1 is needed here to show that the restore resets both buffers' views.
    gBufferViewX[0] = gBufferViewX[1] = 5;
    EXPECT_FALSE(FlipSurface());
    EXPECT_EQ(gBufferIndex, before);
    EXPECT_FALSE(IsSurfaceLost(gPrimarySurface));
    EXPECT_FALSE(IsSurfaceLost(gSavedScreen));
    EXPECT_EQ(gEntered, 1);
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gLastGameMode, MODE_START);
    EXPECT_EQ(gBufferViewX[0], -1);
    EXPECT_EQ(gBufferViewX[1], -1);
    gAppActive = 1;
    EXPECT_TRUE(FlipSurface());
}

TEST_F(DisplayTest, ClippedBlitOffTheScreenDrawsNothingAndSucceeds) {
    Surface* source = CreateSurface(20, 20);
    ASSERT_NE(source, nullptr);
    for (auto [x, y] : {std::pair{-30, 0}, std::pair{800, 0}, std::pair{0, -30}, std::pair{0, 600}}) {
        // The blit clips the rectangle in place, so each call gets a fresh one.
        Rect rect{0, 0, 20, 20};
        EXPECT_TRUE(BltClippedToBack(x, y, source, &rect, BLT_WAIT)) << x << "," << y;
    }
    Rect rect{0, 0, 20, 20};
    EXPECT_TRUE(BltClippedToBack(-5, 590, source, &rect, BLT_WAIT));
    // At x = -5 the first 5 columns are off the screen, so left becomes 5; at y = 590 just 600 -
    // 590 = 10 rows fit, so bottom becomes 10.
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.bottom, 10);
    ReleaseSurface(source);
}

TEST_F(DisplayTest, CaptureHeaderAndFirstPixel) {
    Rect bottomLeft{0, 599, 1, 600};
    ASSERT_EQ(Blt(gBackBuffer, nullptr, nullptr, nullptr, BLT_COLORFILL, 0x0000), SurfResult::Ok);
    ASSERT_EQ(Blt(gBackBuffer, &bottomLeft, nullptr, nullptr, BLT_COLORFILL, 0xFFFF), SurfResult::Ok);
    fs::path file = fs::temp_directory_path() / ("kelvorn-capture-" + std::to_string(::getpid()) + ".bmp");
    ASSERT_TRUE(WriteScreenBitmap(gBackBuffer, file.c_str(), false));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    fs::remove(file);
    ASSERT_EQ(bytes.size(), kCaptureFileSize);
    // Numbers are little-endian: 0x15F936 is 1440054, that is 800 * 600 * 3 bytes of pixels plus
    // 54 of headers; 0x320 is 800, 0x258 is 600, with 24 bits a pixel.
    const uint8_t header[] = {'B', 'M', 0x36, 0xF9, 0x15, 0x00, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                              0x20, 0x03, 0, 0, 0x58, 0x02, 0, 0, 1, 0, 24, 0};
    for (size_t i = 0; i < sizeof header; ++i) EXPECT_EQ(bytes[i], header[i]) << "byte " << i;
    // The first pixel stored is the bottom-left one: white becomes F8 FC F8.
    EXPECT_EQ(bytes[54], 0xF8);
    EXPECT_EQ(bytes[55], 0xFC);
    EXPECT_EQ(bytes[56], 0xF8);
    EXPECT_EQ(bytes[57], 0x00);
}

TEST_F(DisplayTest, CapturesAreNumberedInTheInstallFolder) {
    fs::path root = fs::temp_directory_path() / ("kelvorn-captures-" + std::to_string(::getpid()));
    fs::create_directories(root);
    ASSERT_TRUE(SetupDirectoriesAt(root.string()));
    gCaptureCount = 0;
    CaptureScreen();
    CaptureScreen();
    EXPECT_EQ(fs::file_size(root / "screen0.bmp"), kCaptureFileSize);
    EXPECT_EQ(fs::file_size(root / "screen1.bmp"), kCaptureFileSize);
    gCaptureCount = INT16_MAX;
    CaptureScreen();
    EXPECT_EQ(gCaptureCount, 0);   // wraps instead of going negative
    fs::remove_all(root);
}

}  // namespace
