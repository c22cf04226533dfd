// Filling the move map of a unit with 255 move points on a 45 x 40 map of mixed terrain with
// roads and enemy units, and the path back from its farthest corner.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Calendar.h"
#include "Equip.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "ScreenObject.h"
#include "Unit.h"
#include "Unitmove.h"

namespace {

// Times the filling of the move map and the tracing of a path through it. This function builds the
// shared battle in the global tables and returns the moving unit, player 0's unit 0; both
// benchmarks call it before their loops. The path benchmark also fills the move map once
// beforehand, since GetUnitPath is timed on a finished map.
UnitRecord* SetUpBattle() {
    ResetUnitTable();
    ClearScreenObjects();
    ClearEquipmentTable();
    std::memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].active = 1;
    gPlayerTable[1].active = 1;
    gPlayerTable[1].side = 1;
    gCurrentPlayer = 0;
    gCurrentUnit = 0;
    gGroundCondition = 0;
    gFogOfWar = 1;
    EquipRecord& tank = gEquipTable[1];
    tank = EquipRecord{};
    tank.unitClass = CLASS_TANK;
    tank.moveMode = MOVE_TRACK;
    tank.flags = EQUIP_DEFINED;
    // Counts entry 0 too; the tank is entry 1.
    gEquipCount = 2;

    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.width = kMapColumns;
    gMapBlock.height = kMapRows;
    constexpr uint16_t kTerrains[] = {TERRAIN_CLEAR, TERRAIN_FOREST, TERRAIN_CLEAR, TERRAIN_HILL,
                                      TERRAIN_CITY,  TERRAIN_CLEAR,  TERRAIN_SWAMP, TERRAIN_ROUGH};
    for (int32_t y = 0; y < kMapRows; ++y) {
        for (int32_t x = 0; x < kMapColumns; ++x) {
            MapHex& hex = gMapBlock.hexes[y][x];
            // The eight entries repeat in a fixed pattern, so every run meets the same terrain:
            // hex 1, 0 takes entry 7, TERRAIN_ROUGH.
            hex.terrain = kTerrains[(x * 7 + y * 3) % 8];
            if (y == 20) hex.roads = 0x11;  // a road north and south crosses each hex of row 20
            if (x == 22) hex.roads = 0x11;
        }
    }
    for (int32_t k = 0; k < 12; ++k) {
        // Indexes 0 to 3 go to player 0 and 4 to 11 to player 1, so player 1's first four records
        // stay unused.
        UnitRecord* u = GetUnitPtr(k < 4 ? 0 : 1, k);
        *u = UnitRecord{};
        u->player = k < 4 ? 0 : 1;
        u->index = static_cast<int16_t>(k);
        u->side = u->player;
        u->status = UNIT_ON_MAP;
        u->baseEquip = u->currentEquip = 1;
        // Spreads the units over columns 3 to 41 and rows 3 to 36; unit 5 stands at 19, 4.
        u->x = static_cast<uint16_t>(3 + (k * 11) % 39);
        u->y = static_cast<uint16_t>(3 + (k * 7) % 34);
        u->objectIndex = kNoObject;
        u->spotted = k % 3 ? 2 : 0;  // a third of the enemies are hidden
    }
    // The loop has already filled this record; only its place and its movement change. The start
    // near one corner makes the opposite one a long way off.
    UnitRecord* mover = GetUnitPtr(0, 0);
    mover->x = 2;
    mover->y = 2;
    mover->movePoints = 255;
    mover->moverIndex = 0;
    mover->flags = UNIT_MAY_MOVE;
    return mover;
}

void BM_FillMoveMaps(benchmark::State& state) {
    UnitRecord* mover = SetUpBattle();
    for (auto _ : state) {
        FillMoveMaps(mover, 255, 255);
        // The array is indexed row first, so this is the hex at x = 43, y = 38.
        benchmark::DoNotOptimize(gMoveMap[38][43].points);
    }
}
BENCHMARK(BM_FillMoveMaps);

void BM_GetUnitPath(benchmark::State& state) {
    UnitRecord* mover = SetUpBattle();
    FillMoveMaps(mover, 255, 255);
    // 255 marks a hex the fill did not reach. Without this test the loop could time a search that
    // has no path to find.
    if (GetMoveMapPoints(42, 37) == 255) {
        state.SkipWithError("the far corner is out of reach");
        return;
    }
    for (auto _ : state) {
        // Runs from the far corner to the unit's own hex.
        benchmark::DoNotOptimize(GetUnitPath(42, 37, mover->x, mover->y, mover, false));
        benchmark::DoNotOptimize(gPathLength[0]);
    }
}
BENCHMARK(BM_GetUnitPath);

}  // namespace
