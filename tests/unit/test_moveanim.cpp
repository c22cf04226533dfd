// Facing codes, the pixel steps of a mover, and the view following a moving unit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "HeadlessDisplay.h"
#include "Loadmap.h"
#include "MapPicture.h"
#include "MoveAnim.h"
#include "ScreenObject.h"
#include "Unitmove.h"

namespace {

TEST(FacingCode, TheFourAxesGiveTheirCodes) {
    struct Case {
        int32_t dx, dy, code;
    };
    for (const Case& c : {Case{10, 0, 0}, Case{0, -10, 4}, Case{-10, 0, 8}, Case{0, 10, 12}, Case{0, 0, 0}})
        EXPECT_EQ(GetFacingCode(0, 0, c.dx, c.dy), c.code) << c.dx << "," << c.dy;
}

// Each segment takes whole 4-pixel steps along its long axis, the short axis follows the line,
// and the corrections land the sprite exactly on the target.
TEST(MoverSegment, StepsFollowTheLineAndEndOnTheTarget) {
    struct Case {
        int32_t dx, dy, steps;
    };
    for (const Case& c : {Case{37, 10, 9}, Case{-37, 10, 9}, Case{10, -37, 9}, Case{40, 0, 10}, Case{3, 2, 1},
                          Case{-48, -48, 12}, Case{1, 0, 1}, Case{33, 19, 8}}) {
        ClearMover(0);
        AddMoverSegment(0, 100, 100, 100 + c.dx, 100 + c.dy);
        const MoverRecord& m = gMovers[0];
        ASSERT_EQ(m.stepCount, c.steps) << c.dx << "," << c.dy;
        const bool xLong = std::abs(c.dx) >= std::abs(c.dy);
        int32_t x = 0, y = 0;
        for (int32_t i = 0; i < m.stepCount; ++i) {
            x += m.dx[i], y += m.dy[i];
            EXPECT_LE(std::abs(xLong ? m.dx[i] : m.dy[i]), kStepPixels + 1);
            // Never more than two pixels off the straight line.
            if (xLong) {
                EXPECT_NEAR(y, static_cast<double>(x) * c.dy / c.dx, 2.0) << i;
            } else {
                EXPECT_NEAR(x, static_cast<double>(y) * c.dx / c.dy, 2.0) << i;
            }
        }
        EXPECT_EQ(x, c.dx);
        EXPECT_EQ(y, c.dy);
    }
    ClearMover(0);
}

class MoverViewTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        ClearScreenObjects();
        for (int32_t m = 0; m < kMovers; ++m) ClearMover(m);
        gMapPixelWidth = 1500;
        gMapPixelHeight = 1200;
        gViewX = gViewY = 0;
    }
    void TearDown() override {
        for (int32_t m = 0; m < kMovers; ++m) ClearMover(m);
        ClearScreenObjects();
        HeadlessDisplayTest::TearDown();
    }
    // Runs a mover taking the object from (x, y) by (dx, dy) to its end.
    static void Run(int32_t object, int32_t x, int32_t y, int32_t dx, int32_t dy) {
        ScreenObject* o = GetScreenObject(object);
        o->x = static_cast<int16_t>(x), o->y = static_cast<int16_t>(y);
        ClearMover(0);
        gMovers[0].objectIndex = static_cast<uint16_t>(object);
        AddMoverSegment(0, x, y, x + dx, y + dy);
        o->facing = gMovers[0].facing[0];
        for (int32_t pass = 0; pass < 1000 && StepMovers() != 0; ++pass) gFrameTime += kFrameDelayMs;
    }
};

// A visible unit walking to the right edge drags the view with it, up to the map's edge; one in
// the middle of the window, or one the player cannot see, leaves the view alone.
TEST_F(MoverViewTest, TheViewFollowsAVisibleUnitNearTheEdge) {
    const int16_t object = CreateObject(20, 16);
    ASSERT_GE(object, 0);
    ScreenObject* o = GetScreenObject(object);
    o->kind = OBJECT_UNIT;
    const int32_t width = gViewRight - gViewLeft + 1;

    o->flags |= OBJ_VISIBLE;
    Run(object, 100, 100, 80, 0);
    EXPECT_EQ(gViewX, 0) << "far from the edge";

    Run(object, width - 100, 100, 200, 0);
    EXPECT_GT(gViewX, 0);
    EXPECT_GE(o->x - gViewX, width - kFollowMarginX - kStepPixels - 1) << "the unit stays near the edge";

    gViewX = 0;
    o->flags &= ~OBJ_VISIBLE;
    Run(object, width - 100, 100, 200, 0);
    EXPECT_EQ(gViewX, 0) << "an unseen unit";

    o->flags |= OBJ_VISIBLE;
    gViewX = static_cast<int16_t>(MaxViewOrigin(gMapPixelWidth, width) - 10);
    Run(object, gViewX + width - 70, 100, 60, 0);
    EXPECT_EQ(gViewX, MaxViewOrigin(gMapPixelWidth, width)) << "clamped to the map";
}

}  // namespace
