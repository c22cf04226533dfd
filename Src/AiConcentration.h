// The computer player's view of the map as a few points: a concentration map that counts the
// combat units of each side around every hex, the four strongest clusters of the enemy and of its
// own side (hot spots), the hexes worth advancing to (target hexes), and the free units sent
// toward them.
#pragma once

#include <cstdint>

#include "Equip.h"
#include "Unit.h"

constexpr int32_t kAiConcentrationSide = 50;
constexpr int32_t kAiHotSpots = 4;
constexpr int32_t kAiMaxTargetHexes = 30;
// What AddEnemyHotSpot and AddOwnHotSpot return when they stored nothing.
constexpr int32_t kAiNoHotSpot = 4;

struct AiHotSpot {
    uint16_t x, y, value;
};
struct AiHotSpotList {
    AiHotSpot spots[kAiHotSpots];
    uint16_t count;
};
struct AiTargetHex {
    uint16_t x, y;
    uint16_t reserved;
    uint16_t nearestCount;  // free units for which this is the nearest target
    uint16_t behindCount;   // how often it lay behind another unit's nearest target
    uint8_t shipTarget;     // the hex marks a target for ships
};

// [row][column][0 enemy, 1 own side]
extern uint8_t gAiConcentrationMap[kAiConcentrationSide][kAiConcentrationSide][2];
extern AiHotSpotList gAiEnemyHotSpots;
extern AiHotSpotList gAiOwnHotSpots;
extern AiTargetHex gAiTargetHexes[kAiMaxTargetHexes];
extern uint16_t gAiTargetHexCount;
extern int16_t gAiNearestTarget[kPlayers][kUnitsPerPlayer];
extern uint16_t gAiFreeUnitCounts[CLASS_COUNT];

void BuildAiConcentrationMap(int32_t player);
int32_t AddEnemyHotSpot(int32_t x, int32_t y, int32_t value);
int32_t AddOwnHotSpot(int32_t x, int32_t y, int32_t value);
int32_t GetEnemyHotSpotThreshold();
int32_t GetOwnHotSpotThreshold();

void BuildAndPruneAiTargetHexes(int32_t player);
void BuildAiTargetHexes(int32_t player);
void PruneAiTargetHexes(int32_t player);

void AssignAiFreeUnits(int32_t player);
void CountFreeAiUnits(int32_t player);
void AssignAiTargetHexes(int32_t player);
