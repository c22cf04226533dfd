// The software cursor and tooltip over saved pixels, cursor shapes and hot spots, the attack
// cursor, the wait cursor's turning, and the system cursor's hidden mark.
#include <gtest/gtest.h>

#include <vector>

#include "Cursor.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "ShapeSets.h"
#include "TextBox.h"

namespace {

// Neither value is 0, which Pixel returns when a lock fails, so a failed read cannot pass for
// either colour.
constexpr uint16_t kBackground = 0x1234;
constexpr uint16_t kCursorColour = 0x07E0;

// A set of solid frames: frame i is width x height of colour base + i.
class FakeSet {
public:
    // The table is pointed at frames_ itself, so the vector must not grow after this. Frame i gets
    // colour base + i, which lets a test tell from one pixel which frame was drawn.
    FakeSet(ShapeTable& target, int count, int32_t width, int32_t height, uint16_t base) : target_(target) {
        frames_.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            ShapeFrame& frame = frames_[size_t(i)];
            frame.width = frame.canvasWidth = uint32_t(width);
            frame.height = frame.canvasHeight = uint32_t(height);
            frame.surface = CreateSurface(width, height);
            ClearSurface(frame.surface, uint16_t(base + i));
            SetColorKey(frame.surface, true, gShapeColorKey);
        }
        target_.count = uint32_t(count);
        target_.frames = frames_.data();
    }
    // A FakeSet is local to its test, so its surfaces are released before TearDown shuts the
    // platform down. Emptying the table keeps it from pointing at freed frames.
    ~FakeSet() {
        for (ShapeFrame& frame : frames_) ReleaseSurface(frame.surface);
        target_ = ShapeTable{};
    }
    // Returns the frame itself, so a test can change its size or swap its surface; the destructor
    // releases whatever surface the frame holds by then.
    ShapeFrame& operator[](int i) { return frames_[size_t(i)]; }

private:
    ShapeTable& target_;
    std::vector<ShapeFrame> frames_;
};

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        ResetCursorState();
        gDirtyOverflow = 0;
        gFrameDirty = 0;
        ClearDirtyRects();
        gAppActive = 1;
        for (TooltipSlot& slot : gTooltips) slot = TooltipSlot{};
        // Needs the back buffer that SetupDisplay made. With one known colour everywhere, any
        // other pixel is something that was drawn.
        ClearSurface(gBackBuffer, kBackground);
    }
    void TearDown() override {
        ResetCursorState();
        for (TooltipSlot& slot : gTooltips) slot = TooltipSlot{};
        DeleteGameFont();
        ReleaseDisplaySurfaces();
        PlatformShutdown();
    }

    static uint16_t Pixel(Surface* surface, int32_t x, int32_t y) {
        uint16_t* pixels = nullptr;
        int32_t pitch = 0;
        if (LockSurface(surface, &pixels, &pitch) != SurfResult::Ok) return 0;
        // The pitch is in bytes while x counts 16-bit pixels, so the row is found through a byte
        // pointer and the column through a pixel pointer.
        const uint16_t value = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch)[x];
        UnlockSurface(surface);
        return value;
    }
    // How many pixels of the area differ from colour.
    static int CountOther(Surface* surface, const Rect& area, uint16_t colour) {
        int count = 0;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x) count += Pixel(surface, x, y) != colour;
        return count;
    }
    // True only if a single dirty rectangle covers all of r; two that cover it between them do not
    // count.
    static bool IsDirty(const Rect& r) {
        for (int i = 0; i < gDirtyCount; ++i) {
            const DirtyRect& d = gDirtyRects[i];
            if (d.left <= r.left && d.top <= r.top && d.right >= r.right && d.bottom >= r.bottom) return true;
        }
        return false;
    }
};

TEST_F(CursorTest, OnlyTheVisibleCornerIsDrawnAndRestored) {
    FakeSet cursors(gCursorShapes, 36, 20, 20, kCursorColour);
    SetCursorShape(kCursorArrow);
    // On the 800 x 600 screen only 5 of the cursor's 20 columns and 5 of its 20 rows are visible
    // from here.
    gMouseX = 795;
    gMouseY = 595;
    DrawCursor();
    const Rect corner{795, 595, 800, 600};
    EXPECT_EQ(gCursorRect.left, 795);
    EXPECT_EQ(gCursorRect.top, 595);
    EXPECT_EQ(gCursorRect.right, 800);
    EXPECT_EQ(gCursorRect.bottom, 600);
    EXPECT_EQ(CountOther(gBackBuffer, corner, kCursorColour), 0) << "the 5 x 5 part is drawn";
    EXPECT_EQ(CountOther(gBackBuffer, Rect{780, 580, 800, 595}, kBackground), 0) << "nothing beside it";
    EXPECT_EQ(CountOther(gBackBuffer, Rect{780, 595, 795, 600}, kBackground), 0);
    EXPECT_TRUE(IsDirty(corner));
    // Emptied so that the last check proves EraseCursor marks the corner itself, rather than
    // finding the mark DrawCursor left.
    ClearDirtyRects();
    EraseCursor();
    EXPECT_EQ(CountOther(gBackBuffer, Rect{700, 500, 800, 600}, kBackground), 0) << "restored exactly";
    EXPECT_EQ(gCursorSaved, 0);
    EXPECT_TRUE(IsDirty(corner));
}

TEST_F(CursorTest, ShapesAndTheirHotSpots) {
    // Width and height differ so that a mix-up of the two hot spot axes shows: the centre is (10,
    // 7).
    FakeSet cursors(gCursorShapes, 36, 20, 14, kCursorColour);
    const struct {
        int32_t id;
        int16_t hotX, hotY;
    } cases[] = {{0, 0, 0},  {1, 10, 7},  {2, 0, 0},   {11, 10, 7}, {12, 10, 7},
                 {13, 0, 0}, {29, 10, 7}, {34, 10, 7}, {35, 0, 0}};
    for (const auto& c : cases) {
        SetCursorShape(c.id);
        EXPECT_EQ(gCursorShape, c.id);
        EXPECT_EQ(gCursorSurface, cursors[c.id].surface);
        EXPECT_EQ(gCursorHotX, c.hotX) << "id " << c.id;
        EXPECT_EQ(gCursorHotY, c.hotY) << "id " << c.id;
    }
    Surface* const current = gCursorSurface;
    SetCursorShape(99);
    SetCursorShape(-1);
    EXPECT_EQ(gCursorShape, 35) << "a frame the set lacks leaves the cursor";
    EXPECT_EQ(gCursorSurface, current);
    // With the surface cleared by hand, a call that did any work would set it again; it stays null
    // because the id is already current.
    gCursorSurface = nullptr;
    SetCursorShape(35);
    EXPECT_EQ(gCursorSurface, nullptr) << "the same id again changes nothing";
}

// The wait cursor runs through shapes 3 to 10 and starts over, so nine ticks show the whole circle
// and the step after the wrap.
TEST_F(CursorTest, TheWaitCursorTurnsEveryTickUntilAnotherShapeIsSet) {
    FakeSet cursors(gCursorShapes, 36, 8, 8, kCursorColour);
    SetCursorShape(kCursorArrow);
    StartWaitCursor();
    EXPECT_TRUE(IsWaitCursorRunning());
    EXPECT_EQ(gCursorShape, kCursorWaitFirst);
    EXPECT_EQ(gMouseX, 400);
    EXPECT_EQ(gMouseY, 300);
    WaitCursorTick();
    EXPECT_EQ(gCursorShape, kCursorWaitFirst) << "no tick is due yet";
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        SleepMs(kWaitCursorTickMs);
        WaitCursorTick();
        seen.push_back(gCursorShape);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 3, 4}));
    // A second start while the cursor turns must not put it back to its first shape.
    StartWaitCursor();
    EXPECT_EQ(gCursorShape, 4) << "already turning";
    SetCursorShape(kCursorArrow);
    EXPECT_FALSE(IsWaitCursorRunning());
    // Waits until a tick would be due, so an unchanged shape means the turning has stopped and not
    // merely that it was too early.
    SleepMs(kWaitCursorTickMs);
    WaitCursorTick();
    EXPECT_EQ(gCursorShape, kCursorArrow);
}

TEST_F(CursorTest, ATooltipAtTheRightEdgeIsClippedAndItsBackgroundRestored) {
    FakeSet cursors(gCursorShapes, 36, 8, 8, kCursorColour);
    SetCursorShape(kCursorArrow);
    // Keeps the 8 x 8 cursor well away from the tooltip, so that it adds nothing to the pixels
    // counted there.
    gMouseX = 10;
    gMouseY = 10;
    SetTextColorIndex(TEXT_COLOR_WHITE);
    ShowTooltip(700, 100, 0, "%s", "Supply source");
    EXPECT_GT(gTooltips[0].width, 0);
    DrawCursor();
    EXPECT_EQ(gTooltipRect.left, 700);
    EXPECT_EQ(gTooltipRect.right, 800);
    EXPECT_EQ(gTooltipRect.bottom, 160);
    const Rect area{700, 100, 800, 160};
    EXPECT_GT(CountOther(gBackBuffer, area, kBackground), 0) << "the text is drawn";
    EXPECT_GT(CountOther(gBackBuffer, area, ColorIndexToPixel(TEXT_COLOR_BLACK)), 0);
    EraseCursor();
    // The area reaches past the tooltip to the left, above and below, so stray pixels outside its
    // rectangle would show as well.
    EXPECT_EQ(CountOther(gBackBuffer, Rect{600, 90, 800, 170}, kBackground), 0);
    EXPECT_EQ(gTooltipSaved, 0);
}

TEST_F(CursorTest, TheAttackCursorShowsFlagsAndLossesOnlyAgainstASpottedDefender) {
    FakeSet cursors(gCursorShapes, 36, 4, 4, 0x0100);
    cursors[kCursorAttack].width = 20;
    cursors[kCursorAttack].height = 20;
    // The old surface is released by hand because the destructor sees only the new one. The larger
    // frame and its own colour set the cross apart from the 4 x 4 digits.
    ReleaseSurface(cursors[kCursorAttack].surface);
    cursors[kCursorAttack].surface = CreateSurface(20, 20);
    ClearSurface(cursors[kCursorAttack].surface, 0x0200);
    cursors[kCursorAttack].xOffset = 20;
    cursors[kCursorAttack].yOffset = 15;
    FakeSet flags(gFlagShapes, 3, 4, 4, 0x0400);

    AttackCursorSides sides;
    // Nations count from 1 and flag frames from 0, so nation 2 shows frame 1, whose colour is
    // 0x0401. Nation 9 would need frame 8 of a set of three.
    sides.attackerNation = 2;  // flag frame 1
    sides.defenderNation = 9;  // beyond the flag set: no flag
    sides.defenderSpotted = 0x34;
    sides.attackerLoss = 3;
    sides.defenderLoss = 16;  // too many for a digit
    ComposeAttackCursor(sides);
    EXPECT_EQ(gCursorSurface, gAttackCursorSurface);
    EXPECT_EQ(gCursorShape, kCursorAttack);
    EXPECT_EQ(gCursorHotX, 10);
    EXPECT_EQ(gCursorHotY, 10);
    EXPECT_EQ(gCursorSrcRect.right, 61);
    EXPECT_EQ(gCursorSrcRect.bottom, 51);
    EXPECT_EQ(Pixel(gAttackCursorSurface, 5, 10), 0x0401) << "the attacker's flag";
    EXPECT_EQ(Pixel(gAttackCursorSurface, 35, 10), gColorKey) << "no flag for a nation the set lacks";
    EXPECT_EQ(Pixel(gAttackCursorSurface, 11, 28), 0x0100 + kCursorDigitZero + 3) << "the digit 3";
    EXPECT_EQ(Pixel(gAttackCursorSurface, 42, 28), gColorKey) << "no digit for 16";
    // The cross is 20 x 20 at offset (20, 15), so its middle is at (30, 25).
    EXPECT_EQ(Pixel(gAttackCursorSurface, 30, 25), 0x0200) << "the cross at its frame's place";

    // Composed again over the same surface, so the flag and digit of the first round must also be
    // cleared, while the cross stays.
    sides.defenderSpotted = 0x03;
    ComposeAttackCursor(sides);
    EXPECT_EQ(Pixel(gAttackCursorSurface, 5, 10), gColorKey) << "a defender not seen well shows nothing";
    EXPECT_EQ(Pixel(gAttackCursorSurface, 11, 28), gColorKey);
    EXPECT_EQ(Pixel(gAttackCursorSurface, 30, 25), 0x0200);
}

// Hiding is a mark and not a count: after two hides, one show brings the cursor back, and the next
// reports that nothing was hidden.
TEST_F(CursorTest, TheSystemCursorIsHiddenOnce) {
    EXPECT_FALSE(ShowSystemCursor()) << "not hidden yet";
    HideSystemCursor();
    HideSystemCursor();
    EXPECT_TRUE(ShowSystemCursor());
    EXPECT_FALSE(ShowSystemCursor());
}

}  // namespace
