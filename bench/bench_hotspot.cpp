// Hit-testing a screen's button list, as every mouse message does.
#include <benchmark/benchmark.h>

#include <vector>

#include "Hotspot.h"

// Times ScanButtons when no button is hit, for lists of 10, 40 and 100 buttons. The list is built
// once, closed with an HS_END record and installed as the current list before the loop.
static void BM_ScanButtonsMiss(benchmark::State& state) {
    std::vector<HotspotRecord> list(static_cast<size_t>(state.range(0)) + 1);
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        // Ten buttons to a row: button 23 starts at 240, 80 and ends at 310, 110.
        int16_t x = static_cast<int16_t>((i % 10) * 80);
        int16_t y = static_cast<int16_t>((i / 10) * 40);
        list[i] = HotspotRecord{HS_ENABLED | HS_SHOWN,
                                x,
                                y,
                                static_cast<int16_t>(x + 70),
                                static_cast<int16_t>(y + 30),
                                -1,
                                -1,
                                0,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr};
    }
    list.back().flags = HS_END;
    ResetGameModes();
    SetHotspotList(list.data());
    for (auto _ : state) {
        // Even 100 buttons reach only to 790, 390, so this point misses them all.
        benchmark::DoNotOptimize(ScanButtons(SCAN_HIT_TEST, 799, 599));
    }
    // The vector dies on return, so the list must not stay installed.
    SetHotspotList(nullptr);
}
BENCHMARK(BM_ScanButtonsMiss)->Arg(10)->Arg(40)->Arg(100);
