// Spotting: each side's spotting value per hex, the recon screens, and the level at which the
// other side sees each unit.
#pragma once

#include <cstdint>

#include "Unit.h"

#pragma pack(push, 1)
struct SpotCell {
    uint8_t seen0, seen1;
    uint8_t screen0, screen1;
    uint8_t screenUnit, screenPlayer;
};
#pragma pack(pop)
static_assert(sizeof(SpotCell) == 6, "the spot cell is a 6-byte saved record");

extern SpotCell gSpotGrid[40][45];  // [row][column]
extern uint8_t gReconSweep;
extern uint8_t gWeatherSpotting;
extern const uint8_t gTerrainConcealment[20];

// Cell (0, 0) outside the grid.
SpotCell* GetSpotCell(uint32_t x, uint32_t y);
int32_t GetSpottingRange(const UnitRecord* unit, bool ignoreConditions);
void MarkSpottingArea(int32_t range, int32_t x, int32_t y, int32_t side, int32_t step, const UnitRecord* unit,
                      int32_t bonus);
void RecomputeReconScreens(int32_t player);
void RecomputeSpotting(int32_t player);
bool UpdateSpottedLevels(int32_t side);
bool UpdateUnitSpottedLevel(UnitRecord* unit);
int32_t ComputeSpottedLevel(const UnitRecord* unit, int32_t x, int32_t y, bool moved, bool fired);
bool IsUnitVisible(const UnitRecord* unit);
