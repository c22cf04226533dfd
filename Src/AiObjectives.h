// The computer player's objectives and unit states: the hexes it wants to hold or take, how
// threatened each is and how many units it wants there, the nearby units assigned to them, and
// the units that need replacements or ammunition.
#pragma once

#include <cstdint>

#include "Equip.h"
#include "Unit.h"

constexpr int32_t kAiMaxObjectives = 30;
constexpr int32_t kAiObjectiveUnits = 5;
// GetAiObjectiveStatus's index when no listed unit qualifies.
constexpr int32_t kAiNoListedUnit = 5;

struct AiObjective {
    uint16_t x, y;
    uint8_t supplyHex;  // a friendly supply hex of the player: bought units go only here
    uint8_t kind;       // 1-3
    uint8_t wanted;
    uint8_t assignedCount;
    UnitRecord* assigned[kAiObjectiveUnits];
    uint8_t nearestEnemy;  // 255 none
    uint8_t threats;
    const uint8_t* wants;  // one of the three wants tables, by UnitClass
};

extern const uint8_t gAiCloseTerrainWants[CLASS_COUNT];
extern const uint8_t gAiOpenTerrainWants[CLASS_COUNT];
extern const uint8_t gAiSupportWants[CLASS_COUNT];
extern AiObjective gAiObjectives[kAiMaxObjectives];
extern uint16_t gAiObjectiveCount;

// 0 none, 1 any other ownable hex, 2 an untaken supply source, 3 a victory or marked hex; with
// ownSide only hexes the player's side holds count, else only hexes it does not hold.
int32_t ClassifyHexForAi(int32_t x, int32_t y, int32_t player, bool ownSide);

void PrepareAiObjectives(int32_t player);
void BuildAiObjectiveList(int32_t player);
void AddAiObjective(int32_t x, int32_t y, int32_t kind, int32_t player);
void CountAiObjectiveThreats(int32_t player);
void SetAiObjectiveWants(int32_t player);
bool IsNearEnemyHotSpot(const AiObjective* objective);
void AssignAiObjectiveUnits(int32_t player);
void AssignAiUnitsToObjective(AiObjective* objective, int32_t side, int32_t mode);
void AddAiObjectiveUnits(int32_t player);
// True when the objective has no or only a weak occupant, or a better one is assigned.
bool GetAiObjectiveStatus(const AiObjective* objective, int32_t* atIdx, int32_t* bestIdx, int32_t* atScore,
                          int32_t* bestScore);

void SetAiRefitStates(int32_t player);
void MarkAiUnitsForResupply(int32_t player);
