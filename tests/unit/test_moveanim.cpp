// Facing codes of the move animation.
#include <gtest/gtest.h>

#include "MoveAnim.h"

namespace {

TEST(FacingCode, TheFourAxesGiveTheirCodes) {
    struct Case {
        int32_t dx, dy, code;
    };
    for (const Case& c : {Case{10, 0, 0}, Case{0, -10, 4}, Case{-10, 0, 8}, Case{0, 10, 12}, Case{0, 0, 0}})
        EXPECT_EQ(GetFacingCode(0, 0, c.dx, c.dy), c.code) << c.dx << "," << c.dy;
}

}  // namespace
