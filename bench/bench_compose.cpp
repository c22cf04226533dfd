// Composing a full back buffer from shapes (a full-screen background and 200 colour-keyed
// sprites) against the bare copy of one 800x600 16-bit frame, the least a frame can cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Shapes.h"

namespace {

// Compares the cost of drawing a full scene with that of copying the same number of bytes.
// SceneImage writes a two-frame shape table in memory, Scene parses it and creates the target
// surface, and Compose draws the background and then the sprites over it. BM_ComposeBackBuffer
// times a compose and a copy in each pass but reports the compose as its time, with the copy and
// the ratio as counters. Scene's ok() must be checked before Compose is called.
constexpr int32_t kScreenW = 800, kScreenH = 600;
constexpr size_t kFrameBytes = size_t(kScreenW) * kScreenH * 2;  // 960,000
constexpr int32_t kSprites = 200, kSpriteW = 60, kSpriteH = 50;

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Frame 0: a full-screen gradient; frame 1: an oval sprite on the colour key.
std::vector<uint8_t> SceneImage() {
    std::vector<uint8_t> image;
    PutU32(image, 2);
    for (auto [w, h] : {std::pair{kScreenW, kScreenH}, std::pair{kSpriteW, kSpriteH}}) {
        // Ten words make a 40-byte header; the eighth is the size of the frame's pixels in bytes,
        // 60 * 50 * 2 = 6000 for the sprite. Both headers come before any pixels.
        for (uint32_t v : {uint32_t(w), uint32_t(h), 0u, 0u, uint32_t(w), uint32_t(h), 0u, uint32_t(w * h * 2), 0u, 0u})
            PutU32(image, v);
    }
    // Red grows downwards to 30 and green to the right up to 62, in 5-6-5 bits; blue stays 0.
    for (int32_t y = 0; y < kScreenH; ++y)
        for (int32_t x = 0; x < kScreenW; ++x) PutU16(image, uint16_t((y * 31 / kScreenH) << 11 | (x * 63 / kScreenW) << 5));
    for (int32_t y = 0; y < kSpriteH; ++y) {
        for (int32_t x = 0; x < kSpriteW; ++x) {
            // Doubled coordinates measure from the sprite's centre without halves: x runs from -59
            // to 59. The oval's equation is multiplied out to stay in whole numbers, and its
            // largest sum, about 17.3 million, fits 32 bits.
            const int32_t dx = 2 * x - kSpriteW + 1, dy = 2 * y - kSpriteH + 1;
            const bool inside = dx * dx * kSpriteH * kSpriteH + dy * dy * kSpriteW * kSpriteW <=
                                kSpriteW * kSpriteW * kSpriteH * kSpriteH;
            PutU16(image, inside ? uint16_t(0x4A69 + x) : kShapeKey565);
        }
    }
    return image;
}

class Scene {
public:
    Scene() {
        // The shape library is set up before the table is parsed.
        InitShapeLib(0, kShapeKey565);
        const std::vector<uint8_t> image = SceneImage();
        ok_ = ParseShapeTable(image.data(), image.size(), &set_);
        desc_ = BlitDesc{0, 0, kScreenW - 1, kScreenH - 1, CreateSurface(kScreenW, kScreenH)};
        ok_ = ok_ && desc_.surface;
    }
    ~Scene() {
        FreeShapeTable(&set_);
        ReleaseSurface(desc_.surface);
    }
    bool ok() const { return ok_; }

    // Sprites spread over the whole screen, some cut at its edges.
    void Compose() {
        // Drawn first and without the colour key, as it covers the whole buffer.
        BltShape(&desc_, &set_, 0, 0, 0, BLT_WAIT);
        for (int32_t i = 0; i < kSprites; ++i) {
            // x runs from -15 to 814 and y from -12 to 612. Sprite 5 lands at x = 770, so only 30
            // of its 60 columns are on the screen.
            const int32_t x = (i * 157) % (kScreenW + kSpriteW / 2) - kSpriteW / 4;
            const int32_t y = (i * 89) % (kScreenH + kSpriteH / 2) - kSpriteH / 4;
            BltShape(&desc_, &set_, 1, x, y, BLT_KEYSRC | BLT_WAIT);
        }
    }

private:
    ShapeTable set_;
    BlitDesc desc_;
    bool ok_ = false;
};

using Clock = std::chrono::steady_clock;

void BM_BareFrameCopy(benchmark::State& state) {
    std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so that the copy is not dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_BareFrameCopy);

// The benchmark's time is the compose alone; each pass also times one bare copy, so that the
// ratio compares the two under the same conditions.
void BM_ComposeBackBuffer(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
    // One copy before the timing starts, so the first timed one does not meet cold buffers.
    std::memcpy(to.data(), from.data(), kFrameBytes);
    double composeSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.Compose();
        // This one time stamp ends the compose and starts the copy, so nothing falls between the
        // two.
        const auto composed = Clock::now();
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        const double compose = std::chrono::duration<double>(composed - start).count();
        composeSeconds += compose;
        copySeconds += std::chrono::duration<double>(copied - composed).count();
        state.SetIterationTime(compose);
    }
    // The total is in microseconds, and kAvgIterations divides it by the number of passes.
    state.counters["bare_copy_us"] =
        benchmark::Counter(copySeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_copy"] = copySeconds > 0 ? composeSeconds / copySeconds : 0;
}
// UseManualTime makes the benchmark take the time given to SetIterationTime, which leaves the copy
// out.
BENCHMARK(BM_ComposeBackBuffer)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
