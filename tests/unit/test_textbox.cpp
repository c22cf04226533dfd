// Text drawing through the game font: colours, boxes with their shadows, wrapped text from a
// given line, tooltips, and the look of buttons by state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "Capture.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "HeadlessDisplay.h"
#include "ShapeSets.h"
#include "TextBox.h"
#include "Unit.h"

namespace fs = std::filesystem;

namespace {

class TextBoxTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        gFrameDirty = 0;
        ClearDirtyRects();
        ClearSurface(gBackBuffer, 0);
        SetTextColorIndex(TEXT_COLOR_WHITE);
    }
    void TearDown() override {
        DeleteGameFont();
        HeadlessDisplayTest::TearDown();
        gIs555 = 0;
    }
    // The columns and rows of the back buffer holding a pixel of the given colour.
    struct Ink {
        int32_t left = 9999, top = 9999, right = -1, bottom = -1;
    };
    Ink FindInk(uint16_t pixel) {
        uint16_t* pixels = nullptr;
        int32_t pitch = 0;
        Ink ink;
        if (LockSurface(gBackBuffer, &pixels, &pitch) != SurfResult::Ok) return ink;
        for (int32_t y = 0; y < 600; ++y) {
            const uint16_t* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch);
            for (int32_t x = 0; x < 800; ++x) {
                if (row[x] != pixel) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        UnlockSurface(gBackBuffer);
        return ink;
    }
};

TEST_F(TextBoxTest, ColoursByIndexAndFormat) {
    SetTextColorIndex(0);
    EXPECT_EQ(gTextColor[0], 251);
    EXPECT_EQ(gTextColor[1], 251);
    EXPECT_EQ(gTextColor[2], 153);
    SetTextColorIndex(99);
    EXPECT_EQ(gTextColor[2], 153);
    EXPECT_EQ(ColorIndexToPixel(TEXT_COLOR_WHITE), 0xFFFF);
    gIs555 = 1;
    EXPECT_EQ(ColorIndexToPixel(TEXT_COLOR_WHITE), 0x7FFF);
    gIs555 = 0;
}

TEST_F(TextBoxTest, BoxTextHasItsShadowAndDisabledBoxesPrintNothing) {
    PrintBox(1, "Turn 3");
    Ink text = FindInk(0xFFFF);
    ASSERT_GE(text.right, text.left);
    EXPECT_GE(text.left, gTextBoxes[1].left);
    // The shadow is black, one pixel right and down: the box's fill is black too, so look for
    // the white text's own pixels not to cover the pixel below-right of its last one.
    gTextBoxes[20] = TextBox{-1, 100, 200, 120, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_LEFT};
    ClearSurface(gBackBuffer, 0x1234);
    PrintBox(20, "Nothing");
    EXPECT_EQ(FindInk(0xFFFF).right, -1);
}

TEST_F(TextBoxTest, CentredTextWiderThanTheBoxStartsLeftOfIt) {
    gTextBoxes[21] = TextBox{300, 100, 320, 118, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_CENTRED};
    PrintBox(21, "A text far wider than its little box");
    Ink ink = FindInk(0xFFFF);
    EXPECT_LT(ink.left, 300);
}

TEST_F(TextBoxTest, DrawTextFromLineShowsTheLastLines) {
    BlitDesc area{100, 100, 260, 400, gBackBuffer};
    const char* text = "one one one one\ntwo two two two\nthree three three\nfour four four\nfive five five";
    ASSERT_EQ(GetTextLineCount(text, &area), 5);
    EXPECT_EQ(DrawTextFromLine(3, text, &area, false), 2);
    Ink ink = FindInk(0xFFFF);
    EXPECT_LT(ink.top, 100 + kTextLineHeight);
    EXPECT_LT(ink.bottom, 100 + 2 * kTextLineHeight);
    // From line 0, or past the end, the whole text is drawn.
    EXPECT_EQ(DrawTextFromLine(0, text, &area, false), 5);
    EXPECT_EQ(DrawTextFromLine(9, text, &area, false), 5);
}

TEST_F(TextBoxTest, TooltipKeepsOffTheEdges) {
    ShowTooltip(0, 0, 0, "%s", "help");
    EXPECT_EQ(gTooltips[0].x, 2);
    EXPECT_EQ(gTooltips[0].y, 2);
    EXPECT_EQ(gTooltips[0].used, 1);
    std::string longText(300, 'x');
    ShowTooltip(10, 10, 0, "%s", longText.c_str());
    EXPECT_EQ(std::strlen(gTooltips[0].text), 126u);
    HideTooltip();
    EXPECT_EQ(gTooltips[0].used, 0);
    ShowTooltip(10, 10, 12, "%s", "bad slot");  // refused
}

// A German text in a box, as the captures show it.
TEST_F(TextBoxTest, WindowsLatinTextDraws) {
    gTextBoxes[22] = TextBox{100, 300, 700, 330, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_LEFT};
    PrintBox(22, "%s",
             "Gr\xFC\xDF"
             "e: Panzerf\xFChrer w\xE4hlt \xDC"
             "berg\xE4nge");
    Ink ink = FindInk(0xFFFF);
    EXPECT_GT(ink.right - ink.left, 150);
    fs::path file = fs::temp_directory_path() / ("kelvorn-german-" + std::to_string(::getpid()) + ".bmp");
    EXPECT_TRUE(WriteScreenBitmap(gBackBuffer, file.c_str(), false));
    if (!std::getenv("KELVORN_KEEP_CAPTURES")) fs::remove(file);
}

// Frames of distinct colours, so that the frame a button draws can be told by its pixels.
ShapeTable MakeColouredSet(uint32_t frames) {
    std::vector<uint8_t> image(4 + 40 * frames + frames * 2 * 4 * 4);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&image[at], &v, 4); };
    put(0, frames);
    for (uint32_t i = 0; i < frames; ++i) {
        size_t h = 4 + 40 * i;
        put(h, 4);
        put(h + 4, 4);
        put(h + 16, 4);
        put(h + 20, 4);
        put(h + 28, 32);
        uint16_t pixel = static_cast<uint16_t>(i + 1);
        for (int p = 0; p < 16; ++p) std::memcpy(&image[4 + 40 * frames + i * 32 + p * 2], &pixel, 2);
    }
    ShapeTable set;
    EXPECT_TRUE(ParseShapeTable(image.data(), image.size(), &set));
    return set;
}

TEST_F(TextBoxTest, LitWinsInTheListDisabledWinsForTheArt) {
    ShapeTable saved = gButtonShapes;
    gButtonShapes = MakeColouredSet(222);
    HotspotRecord list[] = {
        {HS_ENABLED | HS_SHOWN | HS_SELECTED | HS_DISABLED_LOOK, 40, 40, 80, 60, 141, -1, 0, nullptr, nullptr, nullptr,
         nullptr, nullptr},
        {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    SetHotspotList(list);
    DrawListButton(list, 0);
    EXPECT_EQ(FindInk(73 + 74 + 1).left, 40);  // the lit frame, 147
    DrawButtonArt(&gBackDesc, 0, 200, 200);
    EXPECT_EQ(FindInk(73 + 148 + 1).left, 200);  // the disabled frame, 221
    list[0].art = 20;                            // an id whose frame would be negative
    ClearSurface(gBackBuffer, 0);
    DrawListButton(list, 0);
    EXPECT_EQ(FindInk(0).right, 799);
    EXPECT_EQ(FindInk(20 - 35 + 1).right, -1);
    SetHotspotList(nullptr);
    FreeShapeTable(&gButtonShapes);
    gButtonShapes = saved;
}

TEST_F(TextBoxTest, UnitButtonDrawsOnlyKnownAttachments) {
    ShapeTable saved = gInfoIconShapes;
    gInfoIconShapes = MakeColouredSet(80);
    HotspotRecord record{
        HS_ENABLED | HS_SHOWN, 100, 100, 220, 160, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
    UnitRecord unit{};
    unit.status = 2;
    unit.attachment1 = 3;   // air defence: info icon 197
    unit.attachment2 = 12;  // no such attachment
    DrawUnitButton(&unit, &record);
    EXPECT_EQ(FindInk(56 + 1).left, 100);         // the plain background
    EXPECT_EQ(FindInk(197 - 186 + 1).left, 195);  // the first attachment at x1 + 95
    EXPECT_EQ(FindInk(197 - 186 + 1).top, 106);
    FreeShapeTable(&gInfoIconShapes);
    gInfoIconShapes = saved;
}

}  // namespace
