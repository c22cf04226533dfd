// Hex geometry on the hot paths: every mouse position and every sprite step is turned into a hex.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Hex.h"
#include "Loadmap.h"

// Times three hex routines in separate loops: pixel to hex, distance, and the neighbours of a
// whole map. The first two vary their input on each pass; the third sets the size of the global
// map first and then repeats the same walk.
static void BM_MapPixelToHex(benchmark::State& state) {
    int32_t px = 0, py = 0;
    for (auto _ : state) {
        int32_t x = 0, y = 0;
        benchmark::DoNotOptimize(MapPixelToHex(px, py, &x, &y));
        benchmark::DoNotOptimize(x + y);
        // Both coordinates wrap and stay within 0 to 1919.
        px = (px + 7) % 1920;
        py = (py + 13) % 1920;
    }
}
BENCHMARK(BM_MapPixelToHex);

static void BM_HexDistance(benchmark::State& state) {
    int32_t x = 0;
    for (auto _ : state) {
        // The remainders keep both hexes on a 45 x 40 map: x = 10 measures from 10, 10 to 25, 30.
        benchmark::DoNotOptimize(HexDistance(x % 45, x % 40, (x * 7) % 45, (x * 3) % 40));
        ++x;
    }
}
BENCHMARK(BM_HexDistance);

static void BM_NeighboursOfEveryHex(benchmark::State& state) {
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.width = 45;
    gMapBlock.height = 40;
    for (auto _ : state) {
        int32_t found = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 45; ++x)
                for (int32_t dir = 0; dir < 8; ++dir) {
                    // Fresh copies for each direction, because the call moves the coordinates it
                    // is given.
                    int32_t nx = x, ny = y;
                    found += GetNeighbourHex(dir, &nx, &ny);
                }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_NeighboursOfEveryHex);
