// The dirty-rectangle list, the button-art table and the look a button is drawn with.
#include <gtest/gtest.h>

#include "Drovak97.h"
#include "Frame.h"
#include "ShapeSets.h"

namespace {

// The dirty list is global, so it is emptied on both sides of each test. A leftover rectangle
// could merge with a new one or change the count.
class DirtyRectTest : public ::testing::Test {
protected:
    void SetUp() override { ClearDirtyRects(); }
    void TearDown() override { ClearDirtyRects(); }
};

TEST_F(DirtyRectTest, TouchingRectanglesMerge) {
    // The corners passed in are inclusive, while the stored right and bottom lie one past the
    // edge. 10 to 19 is kept as 10 to 20, so a rectangle starting at 20 touches it and the union
    // ends at 30.
    AddDirtyRect(10, 10, 19, 19);
    AddDirtyRect(20, 10, 29, 19);
    ASSERT_EQ(gDirtyCount, 1);
    EXPECT_EQ(gDirtyRects[0].left, 10);
    EXPECT_EQ(gDirtyRects[0].top, 10);
    EXPECT_EQ(gDirtyRects[0].right, 30);
    EXPECT_EQ(gDirtyRects[0].bottom, 20);
}

TEST_F(DirtyRectTest, ClampedToTheScreenAndOffScreenDropped) {
    AddDirtyRect(-5, -5, 900, 700);
    ASSERT_EQ(gDirtyCount, 1);
    EXPECT_EQ(gDirtyRects[0].left, 0);
    EXPECT_EQ(gDirtyRects[0].right, 800);
    EXPECT_EQ(gDirtyRects[0].bottom, 600);
    ClearDirtyRects();
    // One lies wholly right of the screen and one wholly above it. Neither may use up an entry or
    // raise the overflow flag.
    AddDirtyRect(900, 10, 950, 20);
    AddDirtyRect(10, -40, 20, -30);
    EXPECT_EQ(gDirtyCount, 0);
    EXPECT_EQ(gDirtyOverflow, 0);
}

TEST_F(DirtyRectTest, TwentyFirstSeparateRectangleOverflows) {
    // Rectangles 10 wide at steps of 30 leave gaps, so none of them merge and the list is exactly
    // full.
    for (int i = 0; i < 20; ++i) AddDirtyRect(i * 30, 0, i * 30 + 10, 10);
    EXPECT_EQ(gDirtyCount, 20);
    EXPECT_EQ(gDirtyOverflow, 0);
    AddDirtyRect(0, 300, 10, 310);
    EXPECT_EQ(gDirtyOverflow, 1);
    // While the whole screen is dirty nothing more is listed.
    AddDirtyRect(0, 400, 10, 410);
    EXPECT_EQ(gDirtyCount, 20);
}

TEST(ButtonArt, Table) {
    struct Case {
        int32_t id;
        const ShapeTable* set;
        int32_t frame;
        uint16_t normal, lit, disabled;
    } cases[] = {
        {0, &gPurchaseShapes, 0, 0, 7, 14},     {12, &gMedalShapes, 1, 0, 0, 0},
        {15, &gOldScenShapes, -20, 0, 19, 38},  {67, &gButtonShapes, -1, 0, 74, 148},
        {141, &gButtonShapes, 73, 0, 74, 148},  {186, &gInfoIconShapes, 0, 0, 23, 0},
        {248, &gAirSetShapes, 0, 7, 7, 0},      {309, &gScenDescShapes, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // GetButtonArt replaces the id with the frame number in place and sets the three
        // gButtonFrame globals, so it works on a copy. For 141 the id becomes 73.
        int32_t id = c.id;
        EXPECT_EQ(GetButtonArt(&id), c.set);
        EXPECT_EQ(id, c.frame);
        EXPECT_EQ(gButtonFrameNormal, c.normal);
        EXPECT_EQ(gButtonFrameLit, c.lit);
        EXPECT_EQ(gButtonFrameDisabled, c.disabled);
    }
    // 309 still has art in the table above, so 310 is the first id past the end.
    for (int32_t none : {-1, 310, 5000}) {
        int32_t id = none;
        EXPECT_EQ(GetButtonArt(&id), nullptr) << none;
    }
}

}  // namespace
