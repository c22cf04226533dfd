// A test fixture base: the headless platform with the game's display set up, and taken down
// again after the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Draw.h"
#include "Drovak97.h"
#include "Platform.h"

class HeadlessDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
    }
    void TearDown() override {
        ReleaseDisplaySurfaces();
        PlatformShutdown();
    }
};

// Starts the headless platform driven by a script of the given text, with the game's main window
// (its procedure proc) and display set up; the script's temporary file is left in scriptPath for
// StopScriptedDisplay to remove.
inline void StartScriptedDisplay(const std::string& script, const char* title, WindowProc proc,
                                 std::string& scriptPath) {
    char path[] = "/tmp/kelvorn-script-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    scriptPath = path;
    std::ofstream(scriptPath) << script << "\n";
    PlatformOptions options;
    options.headless = true;
    options.scriptPath = scriptPath;
    std::string error;
    ASSERT_TRUE(PlatformInit(options, error)) << error;
    ASSERT_TRUE(CreateMainWindow(title, proc));
    ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
    ASSERT_TRUE(InitBlitRects());
}

// Takes down what StartScriptedDisplay set up and removes its script.
inline void StopScriptedDisplay(std::string& scriptPath) {
    ReleaseDisplaySurfaces();
    PlatformShutdown();
    if (!scriptPath.empty()) std::remove(scriptPath.c_str());
    scriptPath.clear();
}
