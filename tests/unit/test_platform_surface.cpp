// Memory surfaces, blits, lock and lost state, injected faults and the flip chain.
#include <gtest/gtest.h>

#include <functional>

#include "Platform.h"
#include "Surface.h"

namespace {

// Full red and blue with no green in a 5-6-5 pixel; SetUp makes it the colour key of src_.
constexpr uint16_t kKey = 0xF81F;
// Differs from the key and from the source pixels 100 to 115, so an untouched pixel can be told
// from a drawn one.
constexpr uint16_t kBackground = 0x1111;

// The pitch is in bytes and a pixel takes two, hence the halving. Because this locks the surface,
// a fault still waiting to be injected would hit it, and the surface must not be locked already.
uint16_t Get(Surface* s, int x, int y) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    EXPECT_EQ(LockSurface(s, &pixels, &pitch), SurfResult::Ok);
    const uint16_t value = pixels[y * (pitch / 2) + x];
    UnlockSurface(s);
    return value;
}

void Set(Surface* s, int x, int y, uint16_t value) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(LockSurface(s, &pixels, &pitch), SurfResult::Ok);
    pixels[y * (pitch / 2) + x] = value;
    UnlockSurface(s);
}

// Gives the tests a 4 by 4 source and an 8 by 8 target filled with the background. With the wide
// pitch, a routine that steps from row to row by width instead of pitch reads the wrong pixels.
class PlatformSurface : public ::testing::Test {
protected:
    void SetUp() override {
        SetWidePitch(true);  // as headless runs: rows wider than their pixels
        src_ = CreateSurface(4, 4);
        dst_ = CreateSurface(8, 8);
        ASSERT_TRUE(src_ && dst_);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) Set(src_, x, y, SrcPixel(x, y));
        // The key has no effect until a blit passes BLT_KEYSRC; the plain copy below expects the
        // key pixel to be copied like the others.
        SetColorKey(src_, true, kKey);
        ASSERT_EQ(Blt(dst_, nullptr, nullptr, nullptr, BLT_COLORFILL, kBackground), SurfResult::Ok);
    }
    void TearDown() override {
        ReleaseSurface(src_);
        ReleaseSurface(dst_);
        PlatformShutdown();  // the display, the injected faults and the pitch setting
    }
    // Values run from 100 at 0,0 to 115 at 3,3 without repeating, so a pixel taken from the wrong
    // place shows. Position 1,1 holds the key instead of 105.
    static uint16_t SrcPixel(int x, int y) { return uint16_t(x == 1 && y == 1 ? kKey : 100 + y * 4 + x); }

    Surface* src_ = nullptr;
    Surface* dst_ = nullptr;
};

TEST_F(PlatformSurface, BltCases) {
    using Expect = std::function<uint16_t(int x, int y)>;
    const Expect untouched = [](int, int) { return kBackground; };
    // Inside r, the pixel f gives; outside, the background.
    auto within = [](Rect r, std::function<uint16_t(int, int)> f) -> Expect {
        // Captures r and f by copy, since the function returned outlives the call. f gets
        // coordinates relative to r.
        return [=](int x, int y) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? f(x - r.left, y - r.top) : kBackground;
        };
    };
    // Right and bottom edges are exclusive, so {5, 0, 9, 4} reaches column 8 of a surface that
    // ends at 7, and it is refused, not clipped. Without rectangles the whole surfaces are meant,
    // which doubles 4 pixels to 8. Halving takes source columns 1 and 3. Mirroring stays within
    // the source rectangle: for columns 1 and 2 of row 2, target 0 gets column 2 (110) and target
    // 1 gets column 1 (109).
    const struct {
        const char* name;
        bool hasDst;
        Rect dstRect;
        bool hasSrc;
        Rect srcRect;
        uint32_t flags;
        SurfResult result;
        Expect expect;
    } cases[] = {
        {"dst reaches right", true, {5, 0, 9, 4}, false, {}, 0, SurfResult::InvalidRect, untouched},
        {"dst above top", true, {0, -1, 4, 3}, false, {}, 0, SurfResult::InvalidRect, untouched},
        {"dst empty", true, {2, 2, 2, 6}, false, {}, 0, SurfResult::InvalidRect, untouched},
        {"src reaches out", true, {0, 0, 4, 4}, true, {1, 1, 5, 5}, 0, SurfResult::InvalidRect, untouched},
        {"src inverted", true, {0, 0, 4, 4}, true, {3, 0, 1, 4}, 0, SurfResult::InvalidRect, untouched},
        {"fill reaching out", true, {0, 0, 9, 9}, false, {}, BLT_COLORFILL, SurfResult::InvalidRect, untouched},
        {"copy", true, {2, 3, 6, 7}, false, {}, 0, SurfResult::Ok, within({2, 3, 6, 7}, SrcPixel)},
        {"colour key skips key pixels",
         true,
         {2, 3, 6, 7},
         false,
         {},
         BLT_KEYSRC,
         SurfResult::Ok,
         within({2, 3, 6, 7}, [](int x, int y) { return x == 1 && y == 1 ? kBackground : SrcPixel(x, y); })},
        {"mirror",
         true,
         {0, 0, 4, 4},
         false,
         {},
         BLT_MIRROR_LR,
         SurfResult::Ok,
         within({0, 0, 4, 4}, [](int x, int y) { return SrcPixel(3 - x, y); })},
        {"mirror of a part",
         true,
         {0, 0, 2, 1},
         true,
         {1, 2, 3, 3},
         BLT_MIRROR_LR,
         SurfResult::Ok,
         within({0, 0, 2, 1}, [](int x, int) { return SrcPixel(2 - x, 2); })},
        {"fill",
         true,
         {1, 1, 3, 2},
         false,
         {},
         BLT_COLORFILL,
         SurfResult::Ok,
         within({1, 1, 3, 2}, [](int, int) { return uint16_t(0x07E0); })},
        {"2x scale", false, {}, false, {}, 0, SurfResult::Ok, [](int x, int y) { return SrcPixel(x / 2, y / 2); }},
        {"2x scale keyed",
         false,
         {},
         false,
         {},
         BLT_KEYSRC,
         SurfResult::Ok,
         [](int x, int y) { return x / 2 == 1 && y / 2 == 1 ? kBackground : SrcPixel(x / 2, y / 2); }},
        {"half scale",
         true,
         {0, 0, 2, 2},
         false,
         {},
         0,
         SurfResult::Ok,
         within({0, 0, 2, 2}, [](int x, int y) { return SrcPixel(2 * x + 1, 2 * y + 1); })},
    };
    for (const auto& c : cases) {
        // Refilled for each case, so that what one blit drew cannot pass for the result of the
        // next.
        ASSERT_EQ(Blt(dst_, nullptr, nullptr, nullptr, BLT_COLORFILL, kBackground), SurfResult::Ok);
        const uint16_t fill = c.flags & BLT_COLORFILL ? 0x07E0 : 0;
        EXPECT_EQ(Blt(dst_, c.hasDst ? &c.dstRect : nullptr, src_, c.hasSrc ? &c.srcRect : nullptr, c.flags, fill),
                  c.result)
            << c.name;
        // Compares the whole target, which catches drawing outside the rectangle as well as
        // partial drawing by a refused blit.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(Get(dst_, x, y), c.expect(x, y)) << c.name << " at " << x << "," << y;
    }
}

TEST_F(PlatformSurface, OverlappingBlitWithinOneSurface) {
    for (int x = 0; x < 8; ++x) Set(dst_, x, 0, uint16_t(x));
    // Copied from left to right in place, the first pixel would smear along the row, so the source
    // has to survive the writing. Shifting right gives 0, 0, 1 up to 6. Shifting back gives 0 to 6
    // and leaves another 6 in the last pixel, which is why the later loops stop before it.
    const Rect right{1, 0, 8, 1}, left{0, 0, 7, 1};
    ASSERT_EQ(Blt(dst_, &right, dst_, &left, 0), SurfResult::Ok);  // shift right by one
    for (int x = 1; x < 8; ++x) EXPECT_EQ(Get(dst_, x, 0), x - 1);
    ASSERT_EQ(BltFast(dst_, 0, 0, dst_, &right, 0), SurfResult::Ok);  // and back
    for (int x = 0; x < 7; ++x) EXPECT_EQ(Get(dst_, x, 0), x);
    const Rect wide{0, 0, 8, 1}, stretched{0, 0, 8, 2};
    ASSERT_EQ(Blt(dst_, &stretched, dst_, &wide, 0), SurfResult::Ok);  // scaled onto itself
    for (int x = 0; x < 7; ++x) EXPECT_EQ(Get(dst_, x, 1), x);
}

TEST_F(PlatformSurface, BltFastCopiesUnscaledAndChecksTheTarget) {
    EXPECT_EQ(BltFast(dst_, 4, 4, src_, nullptr, BLT_KEYSRC | BLT_WAIT), SurfResult::Ok);
    EXPECT_EQ(Get(dst_, 4, 4), SrcPixel(0, 0));
    EXPECT_EQ(Get(dst_, 5, 5), kBackground);  // the key pixel
    EXPECT_EQ(Get(dst_, 7, 7), SrcPixel(3, 3));
    // 5 + 4 = 9 is past the width of 8, and BltFast refuses instead of clipping.
    EXPECT_EQ(BltFast(dst_, 5, 0, src_, nullptr, 0), SurfResult::InvalidRect);
    EXPECT_EQ(BltFast(dst_, -1, 0, src_, nullptr, 0), SurfResult::InvalidRect);
    const Rect bad{0, 0, 5, 1};
    EXPECT_EQ(BltFast(dst_, 0, 0, src_, &bad, 0), SurfResult::InvalidRect);
    EXPECT_EQ(Get(dst_, 0, 0), kBackground);
    EXPECT_EQ(BltFast(dst_, 0, 0, nullptr, nullptr, 0), SurfResult::InvalidParams);
}

TEST_F(PlatformSurface, PitchFollowsTheWidePitchSetting) {
    // A row is rounded up to a multiple of 4 bytes, and the wide setting adds 64: 3 pixels take 6
    // bytes, rounded to 8, or 72 when wide; 1 pixel takes 2, rounded to 4, and so 68.
    const struct {
        bool wide;
        int32_t width;
        int32_t pitch;
    } cases[] = {{false, 3, 8}, {false, 800, 1600}, {true, 3, 72}, {true, 800, 1664}, {true, 1, 68}};
    for (const auto& c : cases) {
        SetWidePitch(c.wide);
        Surface* s = CreateSurface(c.width, 2);
        ASSERT_NE(s, nullptr);
        SurfaceDesc desc;
        ASSERT_EQ(GetSurfaceDesc(s, desc), SurfResult::Ok);
        EXPECT_EQ(desc.pitch, c.pitch) << c.width << (c.wide ? " wide" : "");
        EXPECT_EQ(desc.greenMask, 0x07E0u);
        ReleaseSurface(s);
    }
    EXPECT_EQ(CreateSurface(0, 5), nullptr);
    EXPECT_EQ(CreateSurface(5, -1), nullptr);
}

TEST_F(PlatformSurface, LockIsExclusive) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(LockSurface(src_, &pixels, &pitch), SurfResult::Ok);
    EXPECT_GT(pitch, 4 * 2);
    EXPECT_EQ(LockSurface(src_, &pixels, &pitch), SurfResult::LockFailed);
    // A locked source blocks a blit too, but the answer is Generic and not LockFailed.
    EXPECT_EQ(Blt(dst_, nullptr, src_, nullptr, 0), SurfResult::Generic);
    EXPECT_EQ(UnlockSurface(src_), SurfResult::Ok);
    EXPECT_EQ(UnlockSurface(src_), SurfResult::NotLocked);
}

TEST_F(PlatformSurface, LostUntilRestoredThenZeroed) {
    InjectSurfaceLost(src_);
    EXPECT_TRUE(IsSurfaceLost(src_));
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    EXPECT_EQ(LockSurface(src_, &pixels, &pitch), SurfResult::Lost);
    EXPECT_EQ(Blt(dst_, nullptr, src_, nullptr, 0), SurfResult::Lost);
    // The 8 by 8 source would not fit either, yet the lost target is what gets reported.
    EXPECT_EQ(BltFast(src_, 0, 0, dst_, nullptr, 0), SurfResult::Lost);
    EXPECT_EQ(Get(dst_, 0, 0), kBackground);
    EXPECT_EQ(RestoreSurface(src_), SurfResult::Ok);
    EXPECT_FALSE(IsSurfaceLost(src_));
    // Restoring brings the memory back zeroed, without the old picture, so whoever restores a
    // surface has to draw it again.
    EXPECT_EQ(Get(src_, 0, 0), 0);
    EXPECT_EQ(Get(src_, 3, 3), 0);
    EXPECT_EQ(Blt(dst_, nullptr, src_, nullptr, 0), SurfResult::Ok);
}

TEST_F(PlatformSurface, InjectedFaultsAnswerTheNextCalls) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    // Blits and locks draw on one shared count, which goes down by one per call. BLT_WAIT does not
    // wait it out, so a caller has to be ready to try again.
    InjectStillDrawing(3);
    EXPECT_EQ(Blt(dst_, nullptr, src_, nullptr, BLT_WAIT), SurfResult::StillDrawing);
    EXPECT_EQ(BltFast(dst_, 0, 0, src_, nullptr, BLT_WAIT), SurfResult::StillDrawing);
    EXPECT_EQ(LockSurface(src_, &pixels, &pitch), SurfResult::StillDrawing);
    EXPECT_EQ(Get(dst_, 0, 0), kBackground);  // nothing was drawn meanwhile
    EXPECT_EQ(Blt(dst_, nullptr, src_, nullptr, BLT_WAIT), SurfResult::Ok);

    InjectLockFailure(1);
    EXPECT_EQ(LockSurface(src_, &pixels, &pitch), SurfResult::LockFailed);
    EXPECT_EQ(LockSurface(src_, &pixels, &pitch), SurfResult::Ok);
    EXPECT_EQ(UnlockSurface(src_), SurfResult::Ok);
}

TEST_F(PlatformSurface, FlipSwapsStorageAndKeepsHandles) {
    Surface* front = nullptr;
    Surface* back = nullptr;
    ASSERT_TRUE(CreateDisplay(&front, &back));
    EXPECT_TRUE(HasDisplay());
    SurfaceDesc desc;
    GetSurfaceDesc(front, desc);
    EXPECT_EQ(desc.width, 800);
    EXPECT_EQ(desc.height, 600);
    EXPECT_GT(desc.pitch, 1600);
    Blt(front, nullptr, nullptr, nullptr, BLT_COLORFILL, 0x0001);
    Blt(back, nullptr, nullptr, nullptr, BLT_COLORFILL, 0x0002);
    uint16_t* backPixels = nullptr;
    int32_t pitch = 0;
    // Notes where the storage of the back surface lies. The lock is given up at once because a
    // flip fails on a locked surface.
    ASSERT_EQ(LockSurface(back, &backPixels, &pitch), SurfResult::Ok);
    UnlockSurface(back);

    ASSERT_EQ(FlipDisplay(BLT_WAIT), SurfResult::Ok);
    Surface* front2 = nullptr;
    Surface* back2 = nullptr;
    // With a display in place, CreateDisplay hands out the same two surfaces again instead of
    // making new ones.
    ASSERT_TRUE(CreateDisplay(&front2, &back2));
    EXPECT_EQ(front2, front);
    EXPECT_EQ(back2, back);
    EXPECT_EQ(Get(front, 799, 599), 0x0002);
    EXPECT_EQ(Get(back, 0, 0), 0x0001);
    uint16_t* frontPixels = nullptr;
    ASSERT_EQ(LockSurface(front, &frontPixels, &pitch), SurfResult::Ok);
    // The front now sits on the memory that was the back's: the flip exchanges storage and copies
    // no pixels, so a pixel pointer kept across a flip belongs to the other surface.
    EXPECT_EQ(frontPixels, backPixels);
    EXPECT_EQ(FlipDisplay(0), SurfResult::Generic);  // the front is locked
    UnlockSurface(front);

    InjectSurfaceLost(back);
    EXPECT_EQ(FlipDisplay(0), SurfResult::Lost);
    EXPECT_EQ(Get(front, 0, 0), 0x0002);  // a failed flip swaps nothing
    // Restoring zeroes the back surface, and the flip that succeeds below brings it to the front,
    // hence the 0 read there at the end.
    RestoreSurface(back);
    InjectStillDrawing(1);
    EXPECT_EQ(FlipDisplay(BLT_WAIT), SurfResult::StillDrawing);
    EXPECT_EQ(FlipDisplay(BLT_WAIT), SurfResult::Ok);
    ReleaseSurface(front);  // the display's own: left alone
    EXPECT_EQ(Get(front, 0, 0), 0);
    ReleaseDisplay();
    EXPECT_FALSE(HasDisplay());
}

}  // namespace
