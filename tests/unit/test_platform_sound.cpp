// The sound module of the platform layer: wave headers, the null mixer and the desktop mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "mkdata/FileIO.h"
#include "mkdata/Synth.h"
#include "platform/Platform.h"
#include "platform/Sound.h"

namespace {

// Gives a mono 16-bit sound at 22050 Hz with one constant level: 0.5 seconds make 11025 samples,
// or 22050 bytes after the 44-byte header.
std::vector<uint8_t> Wav(double seconds) {
    return mkdata::synth::EncodeWav(mkdata::synth::Buffer(mkdata::synth::Samples(seconds), 0.2f));
}

// Stores v low byte first, as WAV files do. The caller has to make sure that four bytes from at on
// lie inside the buffer.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

TEST(WavHeaderTest, ReadsTheFormatOfAGoodFile) {
    const auto wav = Wav(0.5);
    WavFormat format;
    ASSERT_TRUE(ParseWavHeader(wav.data(), wav.size(), wav.size(), format));
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.rate, 22050u);
    EXPECT_EQ(format.bits, 16);
    EXPECT_EQ(format.dataOffset, 44u);
    EXPECT_EQ(format.dataBytes, 22050u);
    // 22050 bytes are 11025 samples of 2 bytes, which last half a second at 22050 samples a
    // second.
    EXPECT_EQ(format.DurationMs(), 500u);
}

TEST(WavHeaderTest, RefusesDamagedFiles) {
    struct Case {
        const char* what;
        size_t at;  // byte to change, or SIZE_MAX to cut the file instead
        uint32_t value;
        size_t keep;
    };
    // Put32 covers two 16-bit fields in some rows: at 20 the format tag in the low half and the
    // channel count in the high half, at 32 the block alignment and the bits per sample. A block
    // of 4 bytes contradicts mono 16-bit sound, which needs 2. Adding 1 to the first word turns
    // the R of RIFF into an S.
    const Case cases[] = {
        {"not RIFF", 0, 0x46464952 + 1, 0},
        {"not PCM", 20, 3 | (1u << 16), 0},
        {"three channels", 20, 1 | (3u << 16), 0},
        {"rate out of range", 24, 100, 0},
        {"bad block alignment", 32, 4 | (16u << 16), 0},
        {"cut in the header", SIZE_MAX, 0, 30},
        {"no samples", SIZE_MAX, 0, 44},
    };
    for (const Case& c : cases) {
        auto wav = Wav(0.1);
        if (c.at == SIZE_MAX)
            wav.resize(c.keep);
        else
            Put32(wav, c.at, c.value);
        WavFormat format;
        std::string error;
        EXPECT_FALSE(ParseWavHeader(wav.data(), wav.size(), wav.size(), format, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A data chunk claiming more than the file holds is cut to what is there.
    auto wav = Wav(0.1);
    // Offset 40 holds the size field of the data chunk.
    Put32(wav, 40, 0x7FFFFFF0);
    WavFormat format;
    ASSERT_TRUE(ParseWavHeader(wav.data(), wav.size(), wav.size(), format));
    EXPECT_EQ(format.dataBytes, wav.size() - 44);
}

class NullMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error));
        // Cleared before SoundOpen, so that what opening logs stands at index 0 and the calls of a
        // test follow from index 1 on.
        NullMixerClearLog();
        std::string description;
        ASSERT_TRUE(SoundOpen(SoundOutput::Default, description));
        EXPECT_EQ(description.rfind("Device: ", 0), 0u);
        ASSERT_EQ(SoundAllocateVoices(4), 4);
        path = std::filesystem::temp_directory_path() / ("kelvorn-stream-" + std::to_string(::getpid()) + ".wav");
    }
    void TearDown() override {
        SoundClose();
        PlatformShutdown();
        std::filesystem::remove(path);
    }
    std::filesystem::path path;
};

// Voice 0 lasts 500 ms, so it still plays at 400 and has ended at 600; voice 1 repeats its 200 ms
// until SoundVoiceEnd. The logged sizes include the header: 22050 + 44 = 22094 and 8820 + 44 =
// 8864.
TEST_F(NullMixerTest, VoicesPlayForTheirLengthOnTheVirtualClockAndLoopsUntilEnded) {
    const auto once = Wav(0.5), loop = Wav(0.2);
    ASSERT_TRUE(SoundVoiceStart(0, once.data(), once.size(), 127, false));
    ASSERT_TRUE(SoundVoiceStart(1, loop.data(), loop.size(), 40, true));
    SleepMs(400);
    EXPECT_TRUE(SoundVoicePlaying(0));
    SleepMs(200);
    EXPECT_FALSE(SoundVoicePlaying(0));
    EXPECT_TRUE(SoundVoicePlaying(1));
    SoundVoiceEnd(1);
    EXPECT_FALSE(SoundVoicePlaying(1));
    const std::vector<std::string> expected = {"voices 4", "voice 0 start 22094 bytes volume 127 loop 0",
                                               "voice 1 start 8864 bytes volume 40 loop 1", "voice 1 end"};
    // The slice below reads up to index 4 and so needs five entries. It also shows that voice 0
    // running out by itself leaves no entry before the end of voice 1.
    ASSERT_GE(NullMixerLog().size(), 5u);
    EXPECT_EQ(std::vector<std::string>(NullMixerLog().begin() + 1, NullMixerLog().begin() + 5), expected);
}

// Four voices were allocated, so 0 to 3 are valid numbers and -1 and 4 are refused. The image of
// 20 bytes ends inside its header.
TEST_F(NullMixerTest, BadVoicesAndImagesAreRefused) {
    const auto wav = Wav(0.1);
    EXPECT_FALSE(SoundVoiceStart(-1, wav.data(), wav.size(), 100, false));
    EXPECT_FALSE(SoundVoiceStart(4, wav.data(), wav.size(), 100, false));
    EXPECT_FALSE(SoundVoiceStart(0, nullptr, 0, 100, false));
    EXPECT_FALSE(SoundVoiceStart(0, wav.data(), 20, 100, false));
    EXPECT_FALSE(SoundVoicePlaying(7));
    SoundVoiceEnd(9);  // nothing happens
}

TEST_F(NullMixerTest, AStreamPausedDoesNotPlayAndResumesWhereItStood) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteWholeFile(path, Wav(1.0), error));
    EXPECT_FALSE(SoundStreamOpen(path.string() + ".missing"));
    ASSERT_TRUE(SoundStreamOpen(path.string()));
    EXPECT_FALSE(SoundStreamPlaying());  // opened paused
    SoundStreamStart();
    SleepMs(600);
    EXPECT_TRUE(SoundStreamPlaying());
    SoundStreamPause();
    EXPECT_FALSE(SoundStreamPlaying());
    // Time spent paused must not count: the stream stands at 600 ms however long this lasts.
    SleepMs(5000);
    SoundStreamStart();
    SleepMs(300);
    EXPECT_TRUE(SoundStreamPlaying());  // 900 ms of its 1000 played
    // Brings the time played to 1100 ms, past the 1000 of the file.
    SleepMs(200);
    EXPECT_FALSE(SoundStreamPlaying());
    SoundStreamClose();
    EXPECT_FALSE(SoundStreamIsOpen());
}

// The desktop mixer on SDL's silent driver, which keeps time as a sound card would.
TEST(SdlMixerTest, PlaysVoicesAndAStreamOnTheSilentDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string description;
    // Kept in a variable so that the driver setting is removed again before the test can be
    // skipped.
    const bool opened = SoundOpen(SoundOutput::Default, description);
    ::unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL2_mixer could not open even its silent driver";
    EXPECT_EQ(description.rfind("Device: ", 0), 0u);
    EXPECT_EQ(SoundAllocateVoices(4), 4);
    const auto wav = Wav(5.0);
    // Looped and five seconds long, so the voice cannot run out in real time before the check.
    ASSERT_TRUE(SoundVoiceStart(2, wav.data(), wav.size(), 100, true));
    EXPECT_TRUE(SoundVoicePlaying(2));
    SoundVoiceEnd(2);
    EXPECT_FALSE(SoundVoicePlaying(2));
    const auto path = std::filesystem::temp_directory_path() / ("kelvorn-sdl-" + std::to_string(::getpid()) + ".wav");
    std::string error;
    ASSERT_TRUE(mkdata::WriteWholeFile(path, wav, error));
    ASSERT_TRUE(SoundStreamOpen(path.string()));
    SoundStreamStart();
    EXPECT_TRUE(SoundStreamPlaying());
    SoundStreamPause();
    EXPECT_FALSE(SoundStreamPlaying());
    SoundClose();
    std::filesystem::remove(path);
}

}  // namespace
