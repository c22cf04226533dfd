// The shape library: .s16 parsing and decoding, clipped and mirrored blits, the blend, fills.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Shapes.h"

namespace {

// Full red, no green and full blue in RGB565. The RGB555 key below is the same colour, so a file
// pixel of 0xF81F must arrive as 0x7C1F on a 555 display and still match the key.
constexpr uint16_t kKey565 = 0xF81F;
constexpr uint16_t kKey555 = 0x7C1F;
// Equal to neither key nor any value FramePixel returns (those stop at 1246, or 0x4DE), so a
// background pixel in a result means that nothing was drawn there.
constexpr uint16_t kBackground = 0x1111;

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint16_t>;

// Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void PutU16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

Bytes Raw(const Pixels& pixels) {
    Bytes out;
    for (uint16_t p : pixels) PutU16(out, p);
    return out;
}

struct Run {
    uint8_t count;
    uint16_t pixel;
};

// Writes count and pixel separately because a run takes three bytes in the file, while the struct
// may hold padding. {4, 0x1234}, {2, 0x4321} becomes 04 34 12 02 21 43.
Bytes Runs(std::initializer_list<Run> runs) {
    Bytes out;
    for (const Run& run : runs) {
        out.push_back(run.count);
        PutU16(out, run.pixel);
    }
    return out;
}

// One frame as it is to be written, honest or not. A case can claim a data size that differs from
// its bytes: {1, 1, Raw({5}), 0, 3} stores two bytes and claims three.
struct TestFrame {
    TestFrame(uint32_t w, uint32_t h, Bytes bytes, uint32_t packed = 0, std::optional<uint32_t> claimed = {})
        : width(w), height(h), data(std::move(bytes)), compressed(packed), dataSize(claimed) {}
    uint32_t width;
    uint32_t height;
    Bytes data;
    uint32_t compressed;
    std::optional<uint32_t> dataSize;  // what the header claims; the data's length when unset
    int32_t xOffset = 0, yOffset = 0;
    uint32_t canvasWidth = 0, canvasHeight = 0;
};

// Builds the file as a 32-bit count, then a 40-byte header for each frame, then the frames' data
// back to back. Passing count changes the first word alone, so the file can promise more headers
// than it has.
Bytes ShapeImage(const std::vector<TestFrame>& frames, std::optional<uint32_t> count = std::nullopt) {
    Bytes out;
    PutU32(out, count.value_or(uint32_t(frames.size())));
    for (const TestFrame& f : frames) {
        // The order of these ten words is the header layout. The two 0xDEADBEEF words, seventh and
        // tenth, are junk: images that carry them must still parse, so the parser may not depend
        // on them.
        for (uint32_t v : {f.width, f.height, uint32_t(f.xOffset), uint32_t(f.yOffset), f.canvasWidth,
                           f.canvasHeight, 0xDEADBEEFu, f.dataSize.value_or(uint32_t(f.data.size())), f.compressed,
                           0xDEADBEEFu})
            PutU32(out, v);
    }
    for (const TestFrame& f : frames) out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

// Parses from an allocation of exactly the image's size, so that a read past its end is caught.
bool Parse(const Bytes& image, ShapeTable* set) {
    // An empty image still gets a byte of storage, so the parser is handed a real pointer with
    // size 0.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[image.size() + (image.empty() ? 1 : 0)]);
    if (!image.empty()) std::memcpy(exact.get(), image.data(), image.size());
    // The buffer is freed on return. Tests read the frames afterwards, so the set must hold its
    // own copy of the pixels.
    return ParseShapeTable(exact.get(), image.size(), set);
}

// Returns the pixels row after row without the padding between rows, so results can be compared
// with plain lists whatever the pitch is.
Pixels ReadPixels(Surface* surface) {
    SurfaceDesc desc;
    // EXPECT rather than ASSERT, because a fatal assertion returns no value and so does not
    // compile in a function that returns one.
    EXPECT_EQ(GetSurfaceDesc(surface, desc), SurfResult::Ok);
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    Pixels out;
    if (LockSurface(surface, &pixels, &pitch) != SurfResult::Ok) {
        ADD_FAILURE() << "lock failed";
        return out;
    }
    // The pitch is in bytes and the pixels are 16 bits wide, hence the halving: with a pitch of
    // 16, row 1 starts at pixel 8 even if the surface is 6 wide.
    for (int32_t y = 0; y < desc.height; ++y)
        for (int32_t x = 0; x < desc.width; ++x) out.push_back(pixels[y * (pitch / 2) + x]);
    // A surface left locked here would make the next blit to it fail, as
    // RefusedBlitsAreTracedByTheirShortName shows.
    UnlockSurface(surface);
    return out;
}

// Global because the trace hook is a plain function pointer and cannot carry a fixture with it.
// SetUp empties it for each test.
std::string gTraced;

// A failed ASSERT here leaves this helper but not the test that called it; the failure is still
// recorded.
void Fill(Surface* surface, uint16_t pixel) {
    ASSERT_EQ(Blt(surface, nullptr, nullptr, nullptr, BLT_COLORFILL, pixel), SurfResult::Ok);
}

// Appends, so a test that checks a second message clears gTraced first. Text beyond 255 characters
// is cut by vsnprintf, and the line break comes from the library's own format.
void CaptureTrace(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    gTraced += line;
}

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWidePitch(true);  // rows wider than their pixels, so pitch mistakes show
        // Has to run before a test parses, since pixels are converted to the display's format
        // during parsing. The first argument is 0 for RGB565 and 1 for RGB555.
        InitShapeLib(0, kKey565);
        gTraced.clear();
        gShapeTrace = CaptureTrace;
    }
    // Besides freeing the surfaces, this puts back the library's global settings. Tests change the
    // pixel format and arm lock failures without undoing it, and the next test in the same process
    // would inherit that.
    void TearDown() override {
        FreeShapeTable(&set_);
        // target_ is still null in tests that made no target, so this call and the one in
        // MakeTarget rely on ReleaseSurface accepting null.
        ReleaseSurface(target_);
        SetWidePitch(false);
        InjectLockFailure(0);
        InitShapeLib(0, kKey565);
        gShapeTrace = nullptr;
    }
    // Releases the previous target, so a BlitDesc that still points to it must be built anew, as
    // the blend test does in its loop.
    Surface* MakeTarget(int32_t width, int32_t height, uint16_t fill = kBackground) {
        ReleaseSurface(target_);
        target_ = CreateSurface(width, height);
        Fill(target_, fill);
        return target_;
    }

    ShapeTable set_;
    Surface* target_ = nullptr;
};

// --- Reading files -----------------------------------------------------------------------------

using ShapeFile = ShapeTest;

TEST_F(ShapeFile, DecodesRawAndRunLengthFrames) {
    const uint16_t A = 0x1234, B = 0x4321, X = 0x7777;
    struct Case {
        const char* name;
        TestFrame frame;
        Pixels expect;
    };
    // Five bytes: one whole run, then a count of 2 with half a pixel. Its case also sets the
    // compressed field to 2, so any decoder change must keep treating values other than 1 as
    // run-length data.
    Bytes partRun = Runs({{1, A}});
    partRun.insert(partRun.end(), {2, 0x34});
    // Runs ignore row ends: in the 3 x 2 frame, four A fill row 0 and the first pixel of row 1.
    // Pixels that no run reaches must read 0, and surplus pixels are dropped without failing the
    // parse.
    const Case cases[] = {
        {"raw rows", {3, 2, Raw({1, 2, 3, 4, 5, 6})}, {1, 2, 3, 4, 5, 6}},
        {"raw data longer than its pixels", {2, 1, Raw({7, 8, 9})}, {7, 8}},
        {"runs cross row ends", {3, 2, Runs({{4, A}, {2, B}}), 1}, {A, A, A, A, B, B}},
        {"a count of 0 writes nothing", {2, 1, Runs({{0, X}, {1, A}, {0, X}, {1, B}}), 1}, {A, B}},
        {"runs that stop short leave 0", {2, 2, Runs({{3, A}}), 1}, {A, A, A, 0}},
        {"runs past the frame are ignored", {2, 1, Runs({{5, A}, {1, B}}), 1}, {A, A}},
        {"a part-run at the end is not read", {2, 1, partRun, 2}, {A, 0}},
        {"no runs at all", {2, 2, {}, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Parse(ShapeImage({c.frame}), &set_));
        ASSERT_EQ(set_.count, 1u);
        EXPECT_EQ(ReadPixels(set_.frames[0].surface), c.expect);
    }
}

TEST_F(ShapeFile, FramesFollowEachOtherAndKeepTheirHeaders) {
    // Frame 0 claims one byte more than its pixel, so frame 1's data starts at an odd offset.
    TestFrame first{1, 1, {0x22, 0x11, 0xEE}};
    first.xOffset = -3, first.yOffset = 4, first.canvasWidth = 10, first.canvasHeight = 12;
    // Its data starts at byte 87: 4 for the count, 80 for two headers and 3 claimed by frame 0. A
    // decoder may therefore not assume that 16-bit values are aligned.
    TestFrame second{2, 1, Runs({{2, 0xABCD}}), 1};
    second.xOffset = 5, second.yOffset = 6, second.canvasWidth = 7, second.canvasHeight = 8;
    ASSERT_TRUE(Parse(ShapeImage({first, second}), &set_));
    ASSERT_EQ(set_.count, 2u);
    const ShapeFrame& a = set_.frames[0];
    const ShapeFrame& b = set_.frames[1];
    // Widened to 64 bits so that signed offsets and sizes fit one comparison. An offset of -3 read
    // as unsigned would show up as 4294967293 and fail.
    EXPECT_EQ((std::vector<int64_t>{a.width, a.height, a.xOffset, a.yOffset, a.canvasWidth, a.canvasHeight}),
              (std::vector<int64_t>{1, 1, -3, 4, 10, 12}));
    EXPECT_EQ((std::vector<int64_t>{b.width, b.height, b.xOffset, b.yOffset, b.canvasWidth, b.canvasHeight}),
              (std::vector<int64_t>{2, 1, 5, 6, 7, 8}));
    // The bytes 22 11 make 0x1122; the third byte, 0xEE, belongs to the frame's data but not to
    // its picture.
    EXPECT_EQ(ReadPixels(a.surface), Pixels{0x1122});
    EXPECT_EQ(ReadPixels(b.surface), (Pixels{0xABCD, 0xABCD}));
    // The raw header values stay readable after parsing, with the data size as claimed (3) and not
    // as needed (2).
    EXPECT_EQ(gShapeHeaders[0].dataSize, 3u);
    EXPECT_EQ(gShapeHeaders[1].compressed, 1u);
}

TEST_F(ShapeFile, RefusesBadFilesAndLeavesTheSetEmpty) {
    // 52 bytes: count 4, header 40, pixels 8. The cut cases below shorten a copy of it, since the
    // lambda takes its image by value.
    const Bytes valid = ShapeImage({{2, 2, Raw({1, 2, 3, 4})}});
    auto cut = [](Bytes image, size_t size) {
        image.resize(size);
        return image;
    };
    // The two sides of the frame limit: 1000 frames must load and 1001 must be refused, although
    // both files are otherwise well formed.
    std::vector<TestFrame> tiny(1000, TestFrame{1, 1, Raw({5})});
    std::vector<TestFrame> tooMany(1001, TestFrame{1, 1, Raw({5})});
    struct Case {
        const char* name;
        Bytes image;
        bool ok;
    };
    // Two cases catch 32-bit arithmetic. A data size of 0xFFFFFFF0 added to offset 44 wraps to 28,
    // which would seem to lie inside the 46-byte image. 0x10000 x 0x10000 wraps to 0 pixels, for
    // which no data would seem enough. A single 4096 x 4096 frame is allowed, but three of them,
    // about 50 million pixels, exceed what one set may hold.
    const Case cases[] = {
        {"empty", {}, false},
        {"no whole count", {1, 0, 0}, false},
        {"no frames", ShapeImage({}), false},
        {"1000 frames", ShapeImage(tiny), true},
        {"1001 frames", ShapeImage(tooMany), false},
        {"count larger than the headers", ShapeImage({{1, 1, Raw({5})}}, 2), false},
        {"headers cut short", cut(valid, 4 + 39), false},
        {"last data byte missing", cut(valid, valid.size() - 1), false},
        {"data size past the end", ShapeImage({{1, 1, Raw({5}), 0, 3}}), false},
        {"data size near 4 GB", ShapeImage({{1, 1, Raw({5}), 1, 0xFFFFFFF0u}}), false},
        {"raw data shorter than its pixels", ShapeImage({{2, 2, Raw({1, 2, 3}), 0}}), false},
        {"width 0", ShapeImage({{0, 2, {}, 1}}), false},
        {"height 0", ShapeImage({{2, 0, {}, 1}}), false},
        {"width 4097", ShapeImage({{4097, 1, {}, 1}}), false},
        {"a product that wraps 32 bits", ShapeImage({{0x10000, 0x10000, {}, 0}}), false},
        {"4096 x 4096", ShapeImage({{4096, 4096, {}, 1}}), true},
        {"more pixels than a set may hold", ShapeImage(std::vector<TestFrame>(3, {4096, 4096, {}, 1})), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the set first, so that a refusal has to empty it; a parser that merely returned
        // false would leave this frame behind.
        ASSERT_TRUE(Parse(valid, &set_));
        EXPECT_EQ(Parse(c.image, &set_), c.ok);
        if (!c.ok) {
            EXPECT_EQ(set_.count, 0u);
            EXPECT_EQ(set_.frames, nullptr);
        }
    }
    EXPECT_FALSE(ParseShapeTable(nullptr, 100, &set_));
    EXPECT_FALSE(ParseShapeTable(valid.data(), valid.size(), nullptr));
}

TEST_F(ShapeFile, ConvertsToTheDisplaysRgb555) {
    InitShapeLib(1, kKey555);
    // Green drops its lowest bit: 0x07E0 (63) becomes 31, or 0x03E0, and 0x0020 (1) becomes 0. Red
    // moves down one bit, blue stays, and bit 15 ends up clear.
    const Pixels file = {0xFFFF, kKey565, 0x07E0, 0x0020, 0xF800, 0x001F};
    const Pixels shown = {0x7FFF, kKey555, 0x03E0, 0x0000, 0x7C00, 0x001F};
    Bytes runs;
    for (uint16_t p : file) runs.insert(runs.end(), {1, uint8_t(p), uint8_t(p >> 8)});
    // The same six pixels go through both decoders, and both must convert them alike.
    for (const TestFrame& frame : {TestFrame{6, 1, Raw(file)}, TestFrame{6, 1, runs, 1}}) {
        SCOPED_TRACE(frame.compressed ? "run-length" : "raw");
        ASSERT_TRUE(Parse(ShapeImage({frame}), &set_));
        EXPECT_EQ(ReadPixels(set_.frames[0].surface), shown);
    }
}

// Run under the sanitizers, a leak of the first set's surfaces fails the suite.
TEST_F(ShapeFile, ParsingAgainReleasesTheOldFrames) {
    ASSERT_TRUE(Parse(ShapeImage({{2, 1, Raw({1, 2})}, {1, 1, Raw({3})}}), &set_));
    // Goes from two frames to one, so the second old surface has no successor in its slot and must
    // be released all the same.
    ASSERT_TRUE(Parse(ShapeImage({{1, 1, Raw({9})}}), &set_));
    ASSERT_EQ(set_.count, 1u);
    EXPECT_EQ(ReadPixels(set_.frames[0].surface), Pixels{9});
    ASSERT_FALSE(Parse(ShapeImage({}), &set_));
    EXPECT_EQ(set_.count, 0u);
}

TEST_F(ShapeFile, LoadsAPlainFileWhateverItsCase) {
    // The directory may exist from a run that stopped early: create_directories accepts that, and
    // opening with "wb" truncates old files.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "kelvorn_shapes_load";
    std::filesystem::create_directories(dir);
    const Bytes image = ShapeImage({{2, 1, Raw({0x0102, 0x0304})}});
    FILE* file = std::fopen((dir / "Tiles.S16").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(image.data(), 1, image.size(), file);
    // Closing flushes the buffered bytes; the loader opens the file by name and would otherwise
    // find it short.
    std::fclose(file);
    FILE* broken = std::fopen((dir / "broken.s16").c_str(), "wb");
    ASSERT_NE(broken, nullptr);
    std::fwrite(image.data(), 1, image.size() - 1, broken);
    std::fclose(broken);

    // Written as Tiles.S16 and asked for as tiles.s16, so on a case-sensitive file system the
    // loader has to match names without regard to case.
    ASSERT_TRUE(LoadShapeTable((dir / "tiles.s16").c_str(), &set_));
    EXPECT_EQ(ReadPixels(set_.frames[0].surface), (Pixels{0x0102, 0x0304}));
    EXPECT_FALSE(LoadShapeTable((dir / "missing.s16").c_str(), &set_));
    EXPECT_FALSE(LoadShapeTable((dir / "broken.s16").c_str(), &set_));
    EXPECT_EQ(set_.count, 0u);
    std::filesystem::remove_all(dir);
}

// --- Clipped blits -----------------------------------------------------------------------------

constexpr int32_t kFrameW = 30, kFrameH = 20;
constexpr int32_t kTargetW = 64, kTargetH = 48;
// A single key-coloured pixel, off centre both ways, so mirroring moves it: column 5 lands in
// column 30 - 1 - 5 = 24.
constexpr int32_t kKeyCol = 5, kKeyRow = 3;

// Gives each position its own value, so a pixel taken from the wrong place is noticed. The shift
// by 6 leaves room for columns up to 63, and adding 1 keeps 0 out: (0, 0) is 1 and (10, 0) is 11.
uint16_t FramePixel(int32_t col, int32_t row) {
    return col == kKeyCol && row == kKeyRow ? kKey565 : uint16_t((row << 6 | col) + 1);
}

class ShapeDraw : public ShapeTest {
protected:
    void SetUp() override {
        // The base must run first: it selects the pixel format that the parse below converts to.
        ShapeTest::SetUp();
        Pixels pixels;
        for (int32_t r = 0; r < kFrameH; ++r)
            for (int32_t c = 0; c < kFrameW; ++c) pixels.push_back(FramePixel(c, r));
        ASSERT_TRUE(Parse(ShapeImage({{kFrameW, kFrameH, Raw(pixels)}}), &set_));
        MakeTarget(kTargetW, kTargetH);
    }
    uint16_t At(int32_t x, int32_t y) { return ReadPixels(target_)[size_t(y * kTargetW + x)]; }
};

TEST_F(ShapeDraw, ClipsToTheDescriptorAndItsSurface) {
    struct Case {
        const char* name;
        BlitDesc desc;
        int32_t x, y;
        uint32_t flags;
        bool drawn;
    };
    // Edges are inclusive here, so the right one is 63 for a width of 64. The surface is filled in
    // for each case in the loop.
    const BlitDesc whole{0, 0, kTargetW - 1, kTargetH - 1, nullptr};
    const BlitDesc inner{10, 8, 49, 39, nullptr};
    const BlitDesc beyond{-5, -5, 100, 100, nullptr};
    // Positions count from the descriptor's left and top. In inner, x = 40 lands on column 50, one
    // past its right edge, while x = 30 lands on 40 and leaves ten columns visible. At x = -30 the
    // frame's last column falls on -1, so nothing shows. The INT32 extremes would overflow if the
    // frame's size or the edge were added in 32 bits.
    const Case cases[] = {
        {"inside", whole, 5, 5, BLT_KEYSRC, true},
        {"cut on the left", whole, -10, 0, 0, true},
        {"wholly left", whole, -40, 0, 0, false},
        {"just left", whole, -30, 0, 0, false},
        {"cut at the top", whole, 3, -15, BLT_KEYSRC, true},
        {"cut at the inner bottom right", inner, 30, 25, BLT_KEYSRC, true},
        {"cut at the inner top left", inner, -10, -4, 0, true},
        {"just right of the inner", inner, 40, 0, 0, false},
        {"just below the inner", inner, 0, 32, 0, false},
        {"descriptor past its surface", beyond, 50, 40, 0, true},
        {"far right", whole, INT32_MAX, INT32_MAX, 0, false},
        {"far left", whole, INT32_MIN, INT32_MIN, 0, false},
        {"mirrored", whole, 5, 5, BLT_MIRROR_LR | BLT_KEYSRC, true},
        {"mirrored cut on the left", whole, -10, 0, BLT_MIRROR_LR, true},
        {"mirrored cut on the right", whole, 50, 0, BLT_MIRROR_LR, true},
        {"mirrored at the inner bottom right", inner, 30, 25, BLT_MIRROR_LR | BLT_KEYSRC, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last case's picture, so cases that must draw nothing also prove that no pixel
        // was written.
        Fill(target_, kBackground);
        BlitDesc desc = c.desc;
        desc.surface = target_;
        EXPECT_EQ(BltShape(&desc, &set_, 0, c.x, c.y, c.flags | BLT_WAIT), c.drawn);
        const bool mirrored = (c.flags & BLT_MIRROR_LR) != 0;
        const Pixels shown = ReadPixels(target_);
        // Works out each target pixel on its own, without clipping a rectangle first, so an error
        // in the library's clipping is not repeated in the expected picture. The differences are
        // 64-bit because of the extreme positions.
        for (int32_t ty = 0; ty < kTargetH; ++ty) {
            for (int32_t tx = 0; tx < kTargetW; ++tx) {
                // The picture's column and row that land here, if the descriptor shows this pixel.
                const int64_t col = int64_t(tx) - desc.left - c.x, row = int64_t(ty) - desc.top - c.y;
                uint16_t expect = kBackground;
                if (tx >= desc.left && tx <= desc.right && ty >= desc.top && ty <= desc.bottom && col >= 0 &&
                    col < kFrameW && row >= 0 && row < kFrameH) {
                    const uint16_t p = FramePixel(mirrored ? kFrameW - 1 - int32_t(col) : int32_t(col), int32_t(row));
                    // The key colour leaves the background showing if BLT_KEYSRC is set; without
                    // the flag it is copied like any other pixel.
                    if (!(p == kKey565 && (c.flags & BLT_KEYSRC))) expect = p;
                }
                // Stops at the first wrong pixel, since one clipping mistake could otherwise
                // report up to 3072 of them.
                ASSERT_EQ(shown[size_t(ty * kTargetW + tx)], expect) << "at " << tx << "," << ty;
            }
        }
    }
}

TEST_F(ShapeDraw, LeftCutShowsWhatWouldHaveBeenDrawnBeyondTheEdge) {
    BlitDesc desc{0, 0, kTargetW - 1, kTargetH - 1, target_};
    ASSERT_TRUE(BltShape(&desc, &set_, 0, -10, 0, BLT_WAIT));
    EXPECT_EQ(At(0, 0), FramePixel(10, 0));
    EXPECT_EQ(At(19, 0), FramePixel(29, 0));
    EXPECT_EQ(At(20, 0), kBackground);

    Fill(target_, kBackground);
    ASSERT_TRUE(BltShape(&desc, &set_, 0, -10, 0, BLT_MIRROR_LR | BLT_WAIT));
    // The mirror image's columns 10-29 are the frame's columns 19 down to 0.
    EXPECT_EQ(At(0, 0), FramePixel(19, 0));
    EXPECT_EQ(At(19, 0), FramePixel(0, 0));
    EXPECT_EQ(At(20, 0), kBackground);
}

TEST_F(ShapeDraw, RefusedBlitsAreTracedByTheirShortName) {
    BlitDesc desc{0, 0, kTargetW - 1, kTargetH - 1, target_};
    InjectSurfaceLost(target_);
    EXPECT_FALSE(BltShape(&desc, &set_, 0, 0, 0, BLT_WAIT));
    // Comparing the whole text also checks that one refusal gives exactly one message.
    EXPECT_EQ(gTraced, "SurfaceLost\n");
    RestoreSurface(target_);

    gTraced.clear();
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    // Holding the lock makes the blit fail for a reason other than a lost surface, which is
    // reported under the general name.
    ASSERT_EQ(LockSurface(target_, &pixels, &pitch), SurfResult::Ok);
    EXPECT_FALSE(BltShape(&desc, &set_, 0, 0, 0, BLT_WAIT));
    UnlockSurface(target_);
    EXPECT_EQ(gTraced, "Generic Error\n");
}

TEST_F(ShapeDraw, FramesThatCannotBeDrawnAreRefused) {
    ShapeFrame bare[1];
    bare[0].width = 4;
    bare[0].height = 4;
    // Points into an array on the stack, so it must not be passed to FreeShapeTable.
    ShapeTable surfaceless{1, bare};
    ShapeTable empty;
    BlitDesc desc{0, 0, kTargetW - 1, kTargetH - 1, target_};
    BlitDesc noSurface{0, 0, kTargetW - 1, kTargetH - 1, nullptr};
    struct Case {
        const char* name;
        const BlitDesc* desc;
        const ShapeTable* set;
        int32_t frame;
    };
    const Case cases[] = {
        {"null set", &desc, nullptr, 0},    {"empty set", &desc, &empty, 0},
        {"frame -1", &desc, &set_, -1},     {"frame past the end", &desc, &set_, 1},
        {"no surface", &desc, &surfaceless, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t w = -1, h = -1;
        // The frame without a surface has a size of 4 x 4, yet even its size is refused: a frame
        // counts as usable only with its surface.
        EXPECT_FALSE(GetShapeSize(c.set, c.frame, &w, &h));
        EXPECT_FALSE(BltShape(c.desc, c.set, c.frame, 0, 0, BLT_WAIT));
        EXPECT_FALSE(DrawShapeBlended(c.desc, c.set, c.frame, 0, 0, 60));
    }
    EXPECT_FALSE(BltShape(nullptr, &set_, 0, 0, 0, BLT_WAIT));
    EXPECT_FALSE(BltShape(&noSurface, &set_, 0, 0, 0, BLT_WAIT));
    EXPECT_FALSE(DrawShapeBlended(&noSurface, &set_, 0, 0, 0, 60));
    // Covers the refused calls above together: none of them may have touched the target.
    EXPECT_EQ(ReadPixels(target_), Pixels(size_t(kTargetW * kTargetH), kBackground));

    int32_t w = 0, h = 0;
    EXPECT_TRUE(GetShapeSize(&set_, 0, &w, &h));
    EXPECT_EQ(w, kFrameW);
    EXPECT_EQ(h, kFrameH);
}

// --- The blend ---------------------------------------------------------------------------------

using ShapeBlend = ShapeTest;

TEST_F(ShapeBlend, MixesEachChannelByThePercentage) {
    struct Case {
        bool is555;
        int32_t percent;
        uint16_t filePixel;  // RGB565 as in the file
        uint16_t target;
        uint16_t expect;
    };
    // Each channel is (shape x percent + target x (100 - percent)) / 100, rounded down. At 60%,
    // red 31 over 0 gives 18 and blue 0 over 31 gives 12, hence 0x900C. A percentage of 150 acts
    // as 100, and a key pixel leaves the target alone. In RGB555, bit 15 is kept from the target:
    // full white over 0x8000 gives 0xFFFF, over 0x0000 it gives 0x7FFF.
    const Case cases[] = {
        {false, 60, 0xF800, 0x001F, 0x900C},   {false, 100, 0x1234, 0xFFFF, 0x1234},
        {false, 0, 0x1234, 0xABCD, 0xABCD},    {false, 60, kKey565, 0x1234, 0x1234},
        {false, 150, 0x1234, 0xFFFF, 0x1234},  {false, 50, 0x07E0, 0x0000, 0x03E0},
        {true, 50, 0xF800, 0x801F, 0xBC0F},    {true, 100, 0xFFFF, 0x8000, 0xFFFF},
        {true, 100, 0xFFFF, 0x0000, 0x7FFF},   {true, 60, kKey565, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.is555 ? "555 " : "565 ") << c.percent << "% of " << c.filePixel);
        // Precedes the parse in each case, so that the file's RGB565 pixel is converted for the
        // format under test.
        InitShapeLib(c.is555, c.is555 ? kKey555 : kKey565);
        ASSERT_TRUE(Parse(ShapeImage({{1, 1, Raw({c.filePixel})}}), &set_));
        MakeTarget(3, 3, c.target);
        BlitDesc desc{0, 0, 2, 2, target_};
        ASSERT_TRUE(DrawShapeBlended(&desc, &set_, 0, 1, 1, c.percent));
        Pixels expect(9, c.target);
        // Index 4 is row 1, column 1 of the 3 x 3 target. The eight pixels around it must keep
        // their value, which shows that the blend stays within its frame.
        expect[4] = c.expect;
        EXPECT_EQ(ReadPixels(target_), expect);
    }
}

TEST_F(ShapeDraw, BlendIsClippedLikeTheBlit) {
    BlitDesc inner{10, 8, 49, 39, target_};
    // At 100 percent a blend equals a keyed copy, so the blit, checked at this same position
    // above, can serve as the reference. The visible ten columns and seven rows include the key
    // pixel.
    ASSERT_TRUE(DrawShapeBlended(&inner, &set_, 0, 30, 25, 100));
    const Pixels blended = ReadPixels(target_);
    Fill(target_, kBackground);
    ASSERT_TRUE(BltShape(&inner, &set_, 0, 30, 25, BLT_KEYSRC | BLT_WAIT));
    EXPECT_EQ(blended, ReadPixels(target_));
    EXPECT_FALSE(DrawShapeBlended(&inner, &set_, 0, -30, 0, 100));
}

TEST_F(ShapeDraw, BlendLeavesNothingLockedWhenALockFails) {
    BlitDesc desc{0, 0, kTargetW - 1, kTargetH - 1, target_};
    InjectLockFailure(1);
    EXPECT_FALSE(DrawShapeBlended(&desc, &set_, 0, 0, 0, 50));

    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    // Succeeds only if the failed blend left the frame's surface unlocked and the injected failure
    // is used up. Holding this lock then makes the next blend fail on the frame's side.
    ASSERT_EQ(LockSurface(set_.frames[0].surface, &pixels, &pitch), SurfResult::Ok);
    EXPECT_FALSE(DrawShapeBlended(&desc, &set_, 0, 0, 0, 50));
    UnlockSurface(set_.frames[0].surface);

    // Reading the target also needs its lock, so this shows that neither failure left it locked or
    // changed it.
    EXPECT_EQ(ReadPixels(target_), Pixels(size_t(kTargetW * kTargetH), kBackground));
    EXPECT_TRUE(DrawShapeBlended(&desc, &set_, 0, 0, 0, 50));
}

// --- Fills -------------------------------------------------------------------------------------

using ShapeFill = ShapeTest;

TEST_F(ShapeFill, FillsTheRectangleWithRightAndBottomExclusive) {
    MakeTarget(6, 4);
    // Unlike in the shape blits, right and bottom are exclusive here: columns 2 to 4 and rows 1 to
    // 2 are filled, six pixels.
    BlitDesc desc{2, 1, 5, 3, target_};
    ASSERT_TRUE(FillSurfaceRect(&desc, 0x00FF));
    const Pixels shown = ReadPixels(target_);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(shown[size_t(y * 6 + x)], x >= 2 && x < 5 && y >= 1 && y < 3 ? 0x00FF : kBackground)
                << x << "," << y;

    BlitDesc noSurface{0, 0, 1, 1, nullptr};
    // Reaches one column past the 6-pixel width. A fill is refused as a whole in that case, not
    // clipped.
    BlitDesc outside{0, 0, 7, 4, target_};
    EXPECT_FALSE(FillSurfaceRect(nullptr, 0));
    EXPECT_FALSE(FillSurfaceRect(&noSurface, 0));
    EXPECT_FALSE(FillSurfaceRect(&outside, 0));
    EXPECT_EQ(ReadPixels(target_), shown);
}

TEST_F(ShapeFill, ClearsAWholeSurface) {
    MakeTarget(6, 4);
    EXPECT_FALSE(ClearSurface(nullptr, 0));
    ASSERT_TRUE(ClearSurface(target_, 0xBEEF));
    EXPECT_EQ(ReadPixels(target_), Pixels(24, 0xBEEF));
}

}  // namespace
