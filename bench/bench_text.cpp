// Text as the screens print it: a status line, a wrapped help box, and making a font.
#include <benchmark/benchmark.h>

#include <string>

#include "Platform.h"
#include "PlatformText.h"
#include "Surface.h"

namespace {

// Times drawing, measuring and font creation without a window. The three text benchmarks share
// Draw, which opens a TextBench session, stops with an error if the font or surface is missing,
// and repeats one DrawTextInto call. BM_CreateFont opens its own session, because there the font
// itself is what is timed.
const char kStatusLine[] = "3rd Armoured Brigade  Strength 10  Ammo 12  Fuel 40  Entrench 1";
const char kHelpText[] =
    "Select a unit to see where it can move. Units that have moved may still attack an adjacent "
    "enemy; artillery supports attacks on hexes within its range.\nRight-click a unit for its dossier.";

// A headless session with a 12-pixel font and the back buffer's size of surface.
struct TextBench {
    GameFont* font = nullptr;
    Surface* surface = nullptr;
    TextBench() {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        // If the platform does not start, the font stays null, and Draw checks for that before its
        // loop.
        if (PlatformInit(options, error)) font = CreateGameFont(12, false, &error);
        surface = CreateSurface(800, 600);
    }
    ~TextBench() {
        // The surface and font go before the platform they were made under.
        ReleaseSurface(surface);
        ReleaseGameFont(font);
        PlatformShutdown();
    }
};

void Draw(benchmark::State& state, const char* text, Rect box, uint32_t format) {
    // One session serves all passes, and its destructor also runs on the early return.
    TextBench bench;
    if (!bench.font || !bench.surface) {
        state.SkipWithError("no font or surface");
        return;
    }
    for (auto _ : state) {
        // A fresh copy, so each pass starts from the same box.
        Rect rect = box;
        benchmark::DoNotOptimize(DrawTextInto(bench.surface, text, rect, format, 0xFFFF, bench.font));
    }
}

void BM_DrawStatusLine(benchmark::State& state) {
    Draw(state, kStatusLine, Rect{86, 2, 712, 20}, TEXT_CENTER);
}
BENCHMARK(BM_DrawStatusLine);

void BM_DrawWrappedBox(benchmark::State& state) {
    Draw(state, kHelpText, Rect{20, 43, 334, 342}, TEXT_WORDBREAK);
}
BENCHMARK(BM_DrawWrappedBox);

void BM_MeasureWrappedBox(benchmark::State& state) {
    // Same text and box as BM_DrawWrappedBox, so the two times can be compared.
    Draw(state, kHelpText, Rect{20, 43, 334, 342}, TEXT_WORDBREAK | TEXT_CALCRECT);
}
BENCHMARK(BM_MeasureWrappedBox);

void BM_CreateFont(benchmark::State& state) {
    PlatformOptions options;
    options.headless = true;
    std::string error;
    if (!PlatformInit(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        GameFont* font = CreateGameFont(int32_t(state.range(0)), false, &error);
        if (!font) {
            // Leaves the loop but not the function, so the platform is still shut down below.
            state.SkipWithError(error.c_str());
            break;
        }
        // Inside the loop, so releasing the font is part of the time, and fonts do not pile up
        // over the passes.
        ReleaseGameFont(font);
    }
    PlatformShutdown();
}
BENCHMARK(BM_CreateFont)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
