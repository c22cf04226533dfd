// Fonts, text layout, drawing into surfaces and measuring (headless: the fixed font).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Platform.h"
#include "Surface.h"
#include "PlatformText.h"

namespace {

// Every test surface starts filled with this value, and a pixel counts as ink when it differs from
// it, so a drawing colour must never equal it.
constexpr uint16_t kSentinel = 0x1234;
constexpr uint16_t kInk = 0xFFE0;

// The pixels of a surface, padding included, and where ink differs from the sentinel.
struct Picture {
    // rowPixels is the pitch in pixels and may exceed width, since rows carry padding; the pixel
    // vector is laid out by rowPixels.
    int32_t width = 0, height = 0, rowPixels = 0;
    std::vector<uint16_t> pixels;  // rowPixels per row

    // Makes no bounds check. x may run up to rowPixels - 1, which lets a test look into the
    // padding to the right of width.
    uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(rowPixels) + size_t(x)]; }
    bool Inked(int32_t x, int32_t y) const { return At(x, y) != kSentinel; }
    // The bounding box of every changed pixel inside the surface's width; empty when none.
    Rect InkBox() const {
        // The box starts inside out, so the first inked pixel sets all four edges. Right and
        // bottom are one past the ink: a lone pixel at (3, 5) gives {3, 5, 4, 6}.
        Rect box{width, height, 0, 0};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (Inked(x, y)) box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                            std::max(box.bottom, y + 1)};
        // Without ink, right is still 0 and left still width, so the default Rect goes out instead
        // of the inside-out one.
        return box.right > box.left ? box : Rect{};
    }
    // Adds each bool as 0 or 1. Like InkBox it stops at width, so stray ink in the padding shows
    // only to a test that walks rowPixels.
    int32_t InkCount() const {
        int32_t n = 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) n += Inked(x, y);
        return n;
    }
};

// Looks at the width alone, which is enough for InkBox: any inked pixel gives its box both a width
// and a height.
bool Empty(const Rect& r) {
    return r.right <= r.left;
}

class PlatformText : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;  // the fixed font, and surfaces with rows wider than their pixels
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        // The 12-pixel font has 14-pixel lines, and the literal 14 in the tests below rests on
        // this height.
        font_ = CreateGameFont(12, false, &error);
        if (!font_) {
            // A machine without a font file skips the test, while a file that is found but yields
            // no font is a real failure.
            if (FindGameFontFile(false).empty()) GTEST_SKIP() << "no font installed: " << error;
            FAIL() << error;
        }
        surface_ = NewSurface(200, 60);
    }
    // GoogleTest runs this even when SetUp stopped early, so font_ may still be null and surfaces_
    // empty. The platform goes last because the surfaces and the font were made under it.
    void TearDown() override {
        for (Surface* s : surfaces_) ReleaseSurface(s);
        ReleaseGameFont(font_);
        PlatformShutdown();
    }

    // A surface whose every pixel, the padding of each row too, holds the sentinel.
    Surface* NewSurface(int32_t width, int32_t height) {
        Surface* s = CreateSurface(width, height);
        EXPECT_NE(s, nullptr);
        uint16_t* pixels = nullptr;
        int32_t pitch = 0;
        EXPECT_EQ(LockSurface(s, &pixels, &pitch), SurfResult::Ok);
        // The pitch is in bytes and a pixel takes two, so pitch / 2 counts the pixels of a row
        // with its padding.
        std::fill_n(pixels, size_t(pitch / 2) * size_t(height), kSentinel);
        UnlockSurface(s);
        // The fixture owns the surface from this point; a test must not release it, or TearDown
        // would release it a second time.
        surfaces_.push_back(s);
        return s;
    }
    // Copies the pixels out and unlocks again, so the Picture stays as it was while the surface is
    // drawn on further. The surface must be neither locked nor lost when this is called.
    static Picture Read(Surface* s) {
        SurfaceDesc desc;
        EXPECT_EQ(GetSurfaceDesc(s, desc), SurfResult::Ok);
        uint16_t* pixels = nullptr;
        int32_t pitch = 0;
        EXPECT_EQ(LockSurface(s, &pixels, &pitch), SurfResult::Ok);
        Picture p{desc.width, desc.height, pitch / 2, {}};
        p.pixels.assign(pixels, pixels + size_t(p.rowPixels) * size_t(desc.height));
        UnlockSurface(s);
        return p;
    }
    // A length of -1 measures up to the terminator.
    int32_t Width(const char* text) const { return MeasureTextExtent(text, -1, font_).width; }
    // The height CALCRECT gives and the rect it leaves.
    int32_t Calc(const char* text, uint32_t format, int32_t width, Rect* out = nullptr) const {
        // The rect starts with no height and away from the origin, so a test can see that left and
        // top stay at 10 and 20 while bottom grows from 20. Its width is the one that words wrap
        // at.
        Rect r{10, 20, 10 + width, 20};
        // Measuring needs no surface, so the target may be null as long as TEXT_CALCRECT is set.
        const int32_t height = DrawTextInto(nullptr, text, r, format | TEXT_CALCRECT, kInk, font_);
        if (out) *out = r;
        return height;
    }

    GameFont* font_ = nullptr;
    Surface* surface_ = nullptr;
    std::vector<Surface*> surfaces_;
};

TEST_F(PlatformText, LineHeightIsPixelHeightPlusTwo) {
    // Takes both ends of the accepted range and two heights between them, each in both weights.
    for (const int32_t height : {kMinFontPixelHeight, 12, 20, kMaxFontPixelHeight}) {
        for (const bool bold : {false, true}) {
            GameFont* font = CreateGameFont(height, bold);
            ASSERT_NE(font, nullptr) << height;
            EXPECT_EQ(GetFontLineHeight(font), height + 2) << height;
            EXPECT_EQ(MeasureTextExtent("x", -1, font).height, height + 2) << height;
            ReleaseGameFont(font);
        }
    }
    EXPECT_EQ(GetFontLineHeight(font_), 14);
    EXPECT_EQ(GetFontLineHeight(nullptr), 0);
}

TEST_F(PlatformText, BadFontHeightsAreRefusedWithAReason) {
    // Covers a negative height, zero, and the first value outside either limit.
    for (const int32_t height : {-12, 0, kMinFontPixelHeight - 1, kMaxFontPixelHeight + 1}) {
        std::string error;
        EXPECT_EQ(CreateGameFont(height, false, &error), nullptr) << height;
        // The message has to name the refused height in decimal, not just say that creation
        // failed.
        EXPECT_NE(error.find(std::to_string(height)), std::string::npos) << error;
    }
}

TEST_F(PlatformText, BoldIsItsOwnFaceAndInksMore) {
    EXPECT_NE(FindGameFontFile(true), FindGameFontFile(false));
    GameFont* bold = CreateGameFont(12, true);
    ASSERT_NE(bold, nullptr);
    Surface* other = NewSurface(200, 60);
    Rect r{0, 0, 200, 60};
    // DrawTextInto takes the rect by reference and may change it, so each call gets its own copy.
    Rect r2 = r;
    DrawTextInto(surface_, "Entrenched Infantry", r, TEXT_LEFT, kInk, font_);
    DrawTextInto(other, "Entrenched Infantry", r2, TEXT_LEFT, kInk, bold);
    // Text, rect and colour are the same and both surfaces began without ink, so the counts differ
    // by the weight alone.
    EXPECT_GT(Read(other).InkCount(), Read(surface_).InkCount());
    ReleaseGameFont(bold);
}

TEST_F(PlatformText, MeasureCases) {
    // Wider means that b is wider than a, not the reverse: the row with "i" and "W" expects "W" to
    // take more room.
    enum Relation { Same, Wider };
    struct Case {
        const char* a;
        int32_t lengthA;
        Relation relation;
        const char* b;
        int32_t lengthB;
    };
    const Case cases[] = {
        {"Tank", -1, Wider, "Tanks", -1},
        {"", -1, Wider, "i", -1},
        {"i", -1, Wider, "W", -1},
        {"Tank", 3, Same, "Tan", -1},        // a length counts only its bytes
        {"Tan\0k", 5, Same, "Tan", -1},      // a terminator ends the text early
        {"Tan\nk", -1, Same, "Tank", -1},    // one line: control bytes take no room
        {"a\x81\x8D\x8F\x90\x9D", -1, Same, "a", -1},  // the code page's holes take none either
        {"a", -1, Wider, "a\xA0", -1},       // a no-break space does
        {"ab", 0, Same, "", -1},
    };
    for (const Case& c : cases) {
        const TextExtent a = MeasureTextExtent(c.a, c.lengthA, font_);
        const TextExtent b = MeasureTextExtent(c.b, c.lengthB, font_);
        if (c.relation == Same)
            EXPECT_EQ(a.width, b.width) << c.a << " / " << c.b;
        else
            EXPECT_LT(a.width, b.width) << c.a << " / " << c.b;
        // The height is a full line even for an empty text or a length of 0, whereas DrawTextInto
        // gives an empty text the height 0.
        EXPECT_EQ(a.height, 14);
    }
    EXPECT_EQ(MeasureTextExtent("", -1, font_).width, 0);
    // Null text, null font and a length below -1 give 0 for both fields. The height thus tells a
    // refusal from an empty text, which measures 0 by 14.
    for (const TextExtent bad : {MeasureTextExtent(nullptr, -1, font_), MeasureTextExtent("a", -1, nullptr), MeasureTextExtent("a", -2, font_)}) {
        EXPECT_EQ(bad.width, 0);
        EXPECT_EQ(bad.height, 0);
    }
}

TEST_F(PlatformText, CalcRectCases) {
    // The expected extents are measured with the same font, so the table holds whatever the glyph
    // widths of the installed font are.
    const int32_t holdThe = Width("Hold the");
    const int32_t hold = Width("Hold");
    const int32_t longWord = Width("Reconnaissance");
    struct Case {
        const char* text;
        uint32_t format;
        int32_t width;
        int32_t lines;
        int32_t extent;  // the width the rect is given: the widest line
    };
    // A line that fits exactly does not wrap: at the width of "Hold the" only "line" moves down.
    // Without TEXT_WORDBREAK the rect grows past the width it was given, as in the row with width
    // 10. A trailing newline opens an empty second line, and TEXT_SINGLELINE drops newlines and
    // ignores word breaking, which leaves "Holdthe line".
    const Case cases[] = {
        {"", TEXT_LEFT, 100, 0, 0},
        {"Hold the line", TEXT_LEFT, 10, 1, Width("Hold the line")},
        {"Hold the line", TEXT_WORDBREAK, holdThe, 2, holdThe},         // wraps at the space
        {"Hold the line", TEXT_WORDBREAK, hold, 3, std::max({hold, Width("the"), Width("line")})},
        {"Hold the line", TEXT_WORDBREAK, 500, 1, Width("Hold the line")},
        {"Hold   the line", TEXT_WORDBREAK, holdThe, 2, std::max(hold, Width("the line"))},  // spaces at a break go
        {"Reconnaissance in force", TEXT_WORDBREAK, 10, 3, longWord},  // a long word stays whole
        {"Hold\nthe line", TEXT_LEFT, 500, 2, Width("the line")},
        {"Hold\r\nthe line", TEXT_LEFT, 500, 2, Width("the line")},
        {"Hold\rthe line", TEXT_LEFT, 500, 2, Width("the line")},
        {"Hold\n", TEXT_LEFT, 500, 2, Width("Hold")},
        {"Hold\n\nline", TEXT_WORDBREAK, 500, 3, Width("Hold")},
        {"Hold\nthe line", TEXT_SINGLELINE | TEXT_WORDBREAK, 10, 1, Width("Holdthe line")},
    };
    for (const Case& c : cases) {
        Rect r;
        // Three lines, for example, give a height of 3 * 14 = 42 and a bottom of 20 + 42 = 62.
        EXPECT_EQ(Calc(c.text, c.format, c.width, &r), c.lines * 14) << c.text << " in " << c.width;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.bottom, 20 + c.lines * 14) << c.text;
        EXPECT_EQ(r.right - r.left, c.extent) << c.text << " in " << c.width;
    }
}

TEST_F(PlatformText, CalcRectDrawsNothing) {
    Rect r{0, 0, 200, 60};
    // Unlike Calc, this passes a real surface, so a stray write would show in the ink count.
    EXPECT_EQ(DrawTextInto(surface_, "Hold the line", r, TEXT_CALCRECT | TEXT_WORDBREAK, kInk, font_), 14);
    EXPECT_EQ(Read(surface_).InkCount(), 0);
}

TEST_F(PlatformText, DrawingReturnsTheHeightCalcRectGives) {
    // The surface is not cleared between texts, because only the returned height and the rect are
    // looked at.
    for (const char* text : {"", "Hold", "Hold\nthe\nline", "Hold the line and wait for the relief column"}) {
        Rect draw{0, 0, 120, 60};
        const int32_t drawn = DrawTextInto(surface_, text, draw, TEXT_WORDBREAK, kInk, font_);
        // Calc measures at (10, 20) and the drawing starts at (0, 0); with the same width of 120
        // the position must make no difference to the height.
        EXPECT_EQ(drawn, Calc(text, TEXT_WORDBREAK, 120)) << text;
        EXPECT_EQ(draw.right, 120);  // only CALCRECT moves the rect
        EXPECT_EQ(draw.bottom, 60);
    }
}

TEST_F(PlatformText, AlignmentPutsTheInkWhereAsked) {
    const Rect box{20, 10, 180, 50};
    using Check = std::function<void(const Rect& ink)>;
    struct Case {
        uint32_t format;
        Check check;
    };
    // The tolerance of 2 pixels leaves room for blank columns that a glyph may have beside its
    // ink.
    const Case cases[] = {
        {TEXT_LEFT, [&](const Rect& ink) { EXPECT_LE(ink.left - box.left, 2); }},
        {TEXT_RIGHT, [&](const Rect& ink) { EXPECT_LE(box.right - ink.right, 2); }},
        {TEXT_CENTER,
         [&](const Rect& ink) {
             EXPECT_GT(ink.left - box.left, 20);
             // Centring is judged by comparing the margins on the left and right, so no text width
             // has to be known.
             EXPECT_LE(std::abs((ink.left - box.left) - (box.right - ink.right)), 2);
         }},
        {TEXT_CENTER | TEXT_VCENTER | TEXT_SINGLELINE,
         [&](const Rect& ink) {
             EXPECT_GE(ink.top, box.top + (40 - 14) / 2);
             EXPECT_LE(ink.bottom, box.top + (40 - 14) / 2 + 14);
         }},
        {TEXT_LEFT, [&](const Rect& ink) { EXPECT_LE(ink.bottom, box.top + 14); }},  // one line from the top
    };
    for (const Case& c : cases) {
        // Each case needs its own surface, or ink from earlier cases would widen the ink box.
        Surface* s = NewSurface(200, 60);
        Rect r = box;
        DrawTextInto(s, "Hold", r, c.format, kInk, font_);
        const Rect ink = Read(s).InkBox();
        // Stops before the edge checks, which mean nothing for the default rect that a blank
        // surface gives.
        ASSERT_FALSE(Empty(ink)) << c.format;
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        c.check(ink);
    }
}

TEST_F(PlatformText, VerticalCentringReturnsTheBottomOfTheLine) {
    Rect r{0, 10, 100, 50};
    // The result counts from the top of the rect, not from the top of the line: 13 rows above plus
    // 14 for the line make 27.
    EXPECT_EQ(DrawTextInto(surface_, "Hold", r, TEXT_VCENTER | TEXT_SINGLELINE, kInk, font_), (40 - 14) / 2 + 14);
}

TEST_F(PlatformText, EachLineIsAlignedOnItsOwn) {
    Rect r{0, 0, 200, 60};
    DrawTextInto(surface_, "Hold the line\ni", r, TEXT_RIGHT, kInk, font_);
    const Picture p = Read(surface_);
    int32_t secondLeft = 200;
    // Lines are 14 high and start at row 0, so rows 14 to 27 belong to the second line alone.
    for (int32_t y = 14; y < 28; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if (p.Inked(x, y)) secondLeft = std::min(secondLeft, x);
    EXPECT_GT(secondLeft, 190);  // the short line hugs the right edge below the long one
    // The leftmost ink of the whole picture comes from the long first line, so the two lines
    // cannot share one left edge.
    EXPECT_LT(p.InkBox().left, 150);
}

TEST_F(PlatformText, ClippingKeepsInkInsideRectAndSurface) {
    const char* text = "Hold the line and wait for the relief column\nSecond line\nThird line";
    struct Case {
        Rect rect;
        uint32_t format;
        Rect allowed;  // where ink may be; ink must show somewhere
    };
    // With clipping, the allowed area is the overlap of rect and surface; with TEXT_NOCLIP it is
    // the whole surface. In the last row the rect's middle is x = 0, so centred lines straddle the
    // left edge and part of them must still show.
    const Case cases[] = {
        {{30, 12, 90, 20}, TEXT_LEFT, {30, 12, 90, 20}},
        {{30, 12, 90, 20}, TEXT_WORDBREAK | TEXT_CENTER, {30, 12, 90, 20}},
        {{-40, -6, 60, 30}, TEXT_WORDBREAK, {0, 0, 60, 30}},           // partly off the top left
        {{150, 40, 400, 200}, TEXT_LEFT, {150, 40, 200, 60}},          // partly off the bottom right
        {{-40, -6, 10, 30}, TEXT_NOCLIP, {0, 0, 200, 60}},             // beyond the rect, not the surface
        {{-100000, -6, 100000, 30}, TEXT_CENTER | TEXT_NOCLIP, {0, 0, 200, 60}},
    };
    for (const Case& c : cases) {
        Surface* s = NewSurface(200, 60);
        Rect r = c.rect;
        EXPECT_GT(DrawTextInto(s, text, r, c.format, kInk, font_), 0);
        const Picture p = Read(s);
        ASSERT_FALSE(Empty(p.InkBox())) << c.rect.left << "," << c.rect.top;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.rowPixels; ++x) {
                const bool allowed = x >= c.allowed.left && x < c.allowed.right && y >= c.allowed.top && y < c.allowed.bottom;
                if (!allowed) {
                    // The fatal form ends the test at the first wrong pixel instead of reporting
                    // thousands of them.
                    ASSERT_EQ(p.At(x, y), kSentinel) << "(" << x << "," << y << ") for rect " << c.rect.left;
                }
            }
    }
    // Counterpart to the first case: the same rect without clipping must let ink out, which shows
    // that the clipping, not a short text, held it in.
    Surface* s = NewSurface(200, 60);
    Rect r{30, 12, 90, 20};
    DrawTextInto(s, text, r, TEXT_NOCLIP, kInk, font_);
    const Rect ink = Read(s).InkBox();
    EXPECT_TRUE(ink.right > 90 || ink.bottom > 20);  // without clipping the text runs on
}

TEST_F(PlatformText, PixelsAreExactlyTheColourOrUntouched) {
    GameFont* big = CreateGameFont(24, true);
    ASSERT_NE(big, nullptr);
    // None of these colours equals the sentinel, so drawn and untouched pixels can be told apart.
    for (const uint16_t colour : {uint16_t(0x0000), uint16_t(0xF81F), uint16_t(0x07E0)}) {
        Surface* s = NewSurface(200, 60);
        Rect r{0, 0, 200, 60};
        Rect r2{0, 20, 200, 60};
        DrawTextInto(s, "Armour & artillery, 1,250 men", r, TEXT_WORDBREAK, colour, font_);
        DrawTextInto(s, "Victory!", r2, TEXT_LEFT, colour, big);
        const Picture p = Read(s);
        int32_t inked = 0;
        for (uint16_t v : p.pixels) {
            // A blended shade at the edge of a glyph would fail this; the padding is checked as
            // well.
            ASSERT_TRUE(v == kSentinel || v == colour) << std::hex << v;
            inked += v == colour;
        }
        // Keeps the loop above from passing on a surface where nothing was drawn.
        EXPECT_GT(inked, 100);
    }
    ReleaseGameFont(big);
}

TEST_F(PlatformText, Windows1252Characters) {
    struct Case {
        const char* text;
        bool inks;
    };
    const Case cases[] = {
        {"\xFC", true},   // u with diaeresis
        {"\x80", true},   // euro sign
        {"\x84", true},   // low double quotation mark
        {"\xDF", true},   // sharp s
        {"A", true},
        {"\x81", false},  // unassigned
        {"\x8D\x8F\x90\x9D", false},
        {"\xA0", false},  // no-break space: room, no ink
        {"\t\x7F", false},
    };
    for (const Case& c : cases) {
        Surface* s = NewSurface(40, 20);
        Rect r{0, 0, 40, 20};
        // Characters without ink or width still make up one line, so the height is 14 and not the
        // 0 of an empty text.
        EXPECT_EQ(DrawTextInto(s, c.text, r, TEXT_LEFT, kInk, font_), 14);
        // The cast through uint8_t keeps bytes from 0x80 up from printing as negative values where
        // char is signed.
        EXPECT_EQ(Read(s).InkCount() > 0, c.inks) << std::hex << int(uint8_t(c.text[0]));
    }
    EXPECT_EQ(MeasureTextExtent("\x81", -1, font_).width, 0);
    EXPECT_GT(MeasureTextExtent("\xFC", -1, font_).width, 0);
}

TEST_F(PlatformText, BadRequestsChangeNothing) {
    const Rect good{0, 0, 100, 40};
    // One byte over the limit. The table keeps only the c_str pointer, so this string has to
    // outlive the loop.
    std::string tooLong(size_t(kMaxDrawTextBytes) + 1, 'a');
    struct Case {
        const char* why;
        Surface* target;
        const char* text;
        Rect rect;
        uint32_t format;
        const GameFont* font;
    };
    // Each row breaks one rule. The measured row may have a null target because of TEXT_CALCRECT,
    // so its refusal comes from the bottom lying above the top.
    const Case cases[] = {
        {"null font", surface_, "Hold", good, TEXT_LEFT, nullptr},
        {"null text", surface_, nullptr, good, TEXT_LEFT, font_},
        {"null target", nullptr, "Hold", good, TEXT_LEFT, font_},
        {"unknown bit", surface_, "Hold", good, 0x1000, font_},
        {"centre and right", surface_, "Hold", good, TEXT_CENTER | TEXT_RIGHT, font_},
        {"inverted", surface_, "Hold", Rect{50, 0, 10, 40}, TEXT_LEFT, font_},
        {"inverted, measured", nullptr, "Hold", Rect{0, 40, 100, 0}, TEXT_CALCRECT, font_},
        {"far off", surface_, "Hold", Rect{0, 0, kMaxTextCoord + 1, 40}, TEXT_NOCLIP, font_},
        {"too long", surface_, tooLong.c_str(), good, TEXT_LEFT, font_},
    };
    for (const Case& c : cases) {
        Rect r = c.rect;
        // A refusal is -1, since 0 is the proper height of an empty text.
        EXPECT_EQ(DrawTextInto(c.target, c.text, r, c.format, kInk, c.font), -1) << c.why;
        // The rect is passed by reference and must come back untouched, even in the TEXT_CALCRECT
        // row, where a valid call would rewrite it.
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.right, c.rect.right) << c.why;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.why;
    }
    EXPECT_EQ(Read(surface_).InkCount(), 0);
}

TEST_F(PlatformText, UnlockableSurfacesAreRefused) {
    Rect r{0, 0, 100, 40};
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(LockSurface(surface_, &pixels, &pitch), SurfResult::Ok);
    EXPECT_EQ(DrawTextInto(surface_, "Hold", r, TEXT_LEFT, kInk, font_), -1);  // locked already
    UnlockSurface(surface_);

    InjectLockFailure(1);
    // The one injected failure is used up by this call, so Read can lock the surface right after
    // it.
    EXPECT_EQ(DrawTextInto(surface_, "Hold", r, TEXT_LEFT, kInk, font_), -1);
    // Has to come before the next drawing, which does leave ink; it covers both refused calls
    // above.
    EXPECT_EQ(Read(surface_).InkCount(), 0);

    InjectStillDrawing(2);  // busy for a moment: the drawing waits
    EXPECT_EQ(DrawTextInto(surface_, "Hold", r, TEXT_LEFT, kInk, font_), 14);
    EXPECT_GT(Read(surface_).InkCount(), 0);

    InjectSurfaceLost(surface_);
    EXPECT_EQ(DrawTextInto(surface_, "Hold", r, TEXT_LEFT, kInk, font_), -1);
    // A lost surface stays refused until it is restored; after that the same call works again.
    ASSERT_EQ(RestoreSurface(surface_), SurfResult::Ok);
    EXPECT_EQ(DrawTextInto(surface_, "Hold", r, TEXT_LEFT, kInk, font_), 14);
}

}  // namespace
