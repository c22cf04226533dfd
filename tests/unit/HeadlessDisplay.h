// A test fixture base: the headless platform with the game's display set up, and taken down
// again after the test.
#pragma once

#include <gtest/gtest.h>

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
