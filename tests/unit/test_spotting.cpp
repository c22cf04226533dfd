// Spotting values around a unit and the spotted level they give.
#include <gtest/gtest.h>

#include <cstring>

#include "Pending.h"

namespace {

// Clears the map block and the spot grid before each test, then marks one spotting area around
// 10,10.
struct SpottingTest : ::testing::Test {
    void SetUp() override {
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gMapBlock.width = 20;
        gMapBlock.height = 20;
        std::memset(gSpotGrid, 0, sizeof gSpotGrid);
    }
};

TEST_F(SpottingTest, RangeThreeGivesTheWorkedValues) {
    MarkSpottingArea(3, 10, 10, 0, 2, nullptr, 0);
    struct Case {
        int32_t x, y, value;
    };
    // x stays at 10, so the rows differ in distance alone; the last, four cells away, is past the
    // range.
    for (const Case& c : {Case{10, 10, 99}, Case{10, 11, 99}, Case{10, 12, 4}, Case{10, 13, 2}, Case{10, 14, 0}})
        EXPECT_EQ(GetSpotCell(c.x, c.y)->seen0, c.value) << c.y;
}

}  // namespace
