// A headless session with the null mixer and an install folder of small wave files made here.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Gamefile.h"
#include "Music.h"
#include "Settings.h"
#include "Sound.h"
#include "mkdata/FileIO.h"
#include "mkdata/Synth.h"
#include "platform/Platform.h"
#include "platform/Sound.h"

// Gives a test its own temporary install folder and a headless platform, then removes both. A test
// writes the waves it needs with WriteWav or WriteEffect, runs the sound code and counts the
// mixer's log lines with CountLog. TearDown shuts audio down before the platform and deletes the
// folder last.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running side by side out of each other's
        // folders.
        root =
            std::filesystem::temp_directory_path() / ("kelvorn-sound-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "wavs");
        std::filesystem::create_directories(root / "cine");
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        ResetSettings();
        ResetMusicState();
        // Comes last, so that CountLog sees no lines from the set-up or an earlier test.
        NullMixerClearLog();
    }
    void TearDown() override {
        ShutdownAudio();
        PlatformShutdown();
        std::filesystem::remove_all(root);
    }
    // A wave file of the given length in the wavs folder.
    void WriteWav(const std::string& name, double seconds) {
        mkdata::synth::Buffer samples(mkdata::synth::Samples(seconds), 0.1f);
        std::string error;
        ASSERT_TRUE(mkdata::WriteWholeFile(root / "wavs" / name, mkdata::synth::EncodeWav(samples), error));
    }
    void WriteEffect(int number, double seconds) { WriteWav(std::to_string(number) + ".wav", seconds); }
    int CountLog(const std::string& fragment) const {
        int n = 0;
        // A line counts once, however often it holds the fragment.
        for (const std::string& line : NullMixerLog()) n += line.find(fragment) != std::string::npos;
        return n;
    }
    std::filesystem::path root;
};
