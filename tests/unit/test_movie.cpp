// The movie player of the platform layer on movies encoded here, played on the virtual clock,
// and the game's movie entry when there is nothing to play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Movie.h"
#include "mkdata/FileIO.h"
#include "mkdata/MovieEncoder.h"
#include "platform/Movie.h"
#include "platform/Platform.h"
#include "platform/Sound.h"
#include "platform/Surface.h"

namespace {

namespace fs = std::filesystem;

// Colours that sit exactly on the GIF palette, so frames can be told apart after encoding.
const uint8_t kColours[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}};

uint16_t Rgb565(const uint8_t* c) {
    return uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
}

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kelvorn-movie-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error));
        ASSERT_TRUE(MovieSystemInit());
        std::string description;
        ASSERT_TRUE(SoundOpen(SoundOutput::Default, description));
        screen = CreateSurface(800, 600);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        ReleaseSurface(screen);
        SoundClose();
        PlatformShutdown();
        fs::remove_all(dir);
    }
    // A movie of solid frames in the colours above, one after another.
    std::string Make(const char* name, mkdata::MovieFormat format, int width, int height, int frames,
                     double soundSeconds = 0) {
        mkdata::MoviePlan plan;
        plan.format = format;
        plan.width = width;
        plan.height = height;
        plan.fps = 10;
        plan.frames = frames;
        plan.draw = [](int i, mkdata::RgbFrame& f) {
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) std::copy(kColours[i % 5], kColours[i % 5] + 3, f.At(x, y));
        };
        plan.sound = mkdata::synth::Buffer(mkdata::synth::Samples(soundSeconds), 0.2f);
        std::string error;
        const std::string path = (dir / name).string();
        EXPECT_TRUE(mkdata::EncodeMovie(path, plan, error)) << error;
        return path;
    }
    uint16_t Pixel(int x, int y) {
        uint16_t* pixels = nullptr;
        int32_t pitch = 0;
        EXPECT_EQ(LockSurface(screen, &pixels, &pitch), SurfResult::Ok);
        const uint16_t p = *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch + x * 2);
        UnlockSurface(screen);
        return p;
    }
    // Plays to the end in steps of the virtual clock; returns the virtual time it took.
    uint32_t PlayToEnd(Movie* movie, int32_t left, int32_t top) {
        const uint32_t start = GetTickMs();
        MovieStart(movie);
        for (int step = 0; step < 10000 && !MovieDone(movie); ++step) {
            MovieIdle(movie, screen, left, top);
            SleepMs(10);
        }
        return GetTickMs() - start;
    }
    fs::path dir;
    Surface* screen = nullptr;
};

TEST_F(MovieTest, AGifPlaysEveryFrameAtItsOwnRate) {
    const std::string path = Make("five.gif", mkdata::MovieFormat::Gif, 64, 48, 5);
    Movie* movie = MovieOpen(path);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(MovieWidth(movie), 64);
    EXPECT_EQ(MovieHeight(movie), 48);
    EXPECT_FALSE(MovieHasSound(movie));
    MovieStart(movie);
    MovieIdle(movie, screen, 368, 276);
    EXPECT_EQ(Pixel(400, 300), Rgb565(kColours[0]));
    SleepMs(210);
    MovieIdle(movie, screen, 368, 276);
    EXPECT_EQ(Pixel(400, 300), Rgb565(kColours[2]));  // the third frame, at 200 ms
    EXPECT_EQ(Pixel(367, 300), 0);                    // nothing beside the movie's box
    const uint32_t took = PlayToEnd(movie, 368, 276);
    EXPECT_GE(took, 250u);                  // the five frames last 500 ms in all
    EXPECT_EQ(MovieFramesShown(movie), 4);  // the second frame was passed over, late
    EXPECT_EQ(Pixel(400, 300), Rgb565(kColours[4]));
    MovieClose(movie);
}

TEST_F(MovieTest, AQuickTimeMovieLargerThanTheScreenIsClippedAndItsSoundPlayed) {
    const std::string path = Make("big.mov", mkdata::MovieFormat::QuickTime, 900, 700, 3, 0.3);
    Movie* movie = MovieOpen(path);
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(MovieHasSound(movie));
    const uint64_t before = NullMixerMovieSamples();
    PlayToEnd(movie, 400 - 450, 300 - 350);
    EXPECT_EQ(MovieFramesShown(movie), 3);
    EXPECT_GE(NullMixerMovieSamples() - before, uint64_t(22050 * 0.3) - 1024);
    // Both corners of the screen lie inside the movie; its last frame is blue (within the codec's
    // rounding).
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{799, 599}}) {
        EXPECT_GT(Pixel(x, y) & 0x1F, 28) << x;
        EXPECT_LT(Pixel(x, y) >> 11, 3) << x;
    }
    MovieClose(movie);
}

TEST_F(MovieTest, ASilentMovieTakesTheWaveFileOfItsName) {
    const std::string path = Make("scene.gif", mkdata::MovieFormat::Gif, 32, 32, 2);
    std::string error;
    ASSERT_TRUE(
        mkdata::WriteWholeFile(dir / "scene.wav", mkdata::synth::EncodeWav(mkdata::synth::Buffer(2205, 0.1f)), error));
    Movie* movie = MovieOpen(path);
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(MovieHasSound(movie));
    PlayToEnd(movie, 0, 0);
    EXPECT_TRUE(MovieDone(movie));
    MovieClose(movie);
}

TEST_F(MovieTest, MissingAndDamagedFilesAreRefused) {
    std::string error;
    EXPECT_EQ(MovieOpen((dir / "none.mov").string(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(mkdata::WriteWholeFile(dir / "bad.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}, error));
    EXPECT_EQ(MovieOpen((dir / "bad.gif").string(), &error), nullptr);
    ASSERT_TRUE(mkdata::WriteWholeFile(dir / "sound.wav", mkdata::synth::EncodeWav(mkdata::synth::Buffer(100)), error));
    EXPECT_EQ(MovieOpen((dir / "sound.wav").string(), &error), nullptr);  // no picture
}

TEST_F(MovieTest, PlayMovieWithoutAFilePassesThroughMovieModeAndReturns) {
    ASSERT_TRUE(InitQuickTime());
    ResetGameModes();
    gGameMode = MODE_START;
    EXPECT_EQ(PlayMovie("missing.gif"), 1);
    EXPECT_EQ(gGameMode, uint32_t(MODE_START));
    EXPECT_EQ(gLastGameMode, uint32_t(MODE_MOVIE));
    EXPECT_EQ(gMoviePlaying, 0);
}

}  // namespace
