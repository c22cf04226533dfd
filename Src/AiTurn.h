// The computer player's turn: one call plays a player's whole turn. It analyses the situation
// (objectives, concentrations, target hexes, unit states, purchases) and then runs a fixed chain
// of passes over the player's units. Every move, attack, supply or replacement goes through the
// rule functions a human's click uses, so it animates, rolls its dice and sends its message
// the same way.
#pragma once

#include <cstdint>

#include "Unit.h"

// Unit assignments (UnitRecord::aiAssignment).
enum AiAssignment : uint8_t {
    AI_FREE = 0,
    AI_OBJECTIVE = 1,  // holds or takes the objective in its target hex (2 and 3 count alike)
    AI_ADVANCE = 4,    // advances to its target hex; an air transport: its air base
    AI_REFIT = 5,      // needs replacements; an air unit returns to the air base in its target hex
    AI_RESUPPLY = 6,   // needs ammunition
};

constexpr uint16_t kAiActionsPerTurn = 10000;
constexpr uint16_t kAiNoHex = 0xFFFF;

// Unit actions the computer may still take in this call; each move that changes a unit's hex,
// each attack and each supply or replacement spends one.
extern uint16_t gAiActionBudget;
extern uint16_t gAiActionsPerStep;
extern uint8_t gAiAnalyseEachStep;

void DoAiTurn(int16_t player);

// The passes of the end of the turn.
void HoldAiObjectives(int32_t player);
void MoveAiAssignedUnits(int32_t player);
void DoAiUnitActions(int32_t player);

// The unit has an objective assignment (1-3) and stands on its target hex.
bool IsAtAiTarget(const UnitRecord* unit);

// What every pass shares.
void SpendAiAction();
bool AiBudgetLeft();
bool IsAiBattleOpen();
// The columns and rows the computer scans: the map's, and never past the hex tables.
int32_t AiMapWidth();
int32_t AiMapHeight();
// A search square's bounds, clamped to the inner columns and rows 1 to size - 2.
void ClampAiSquare(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t* x0, int32_t* x1, int32_t* y0,
                   int32_t* y1);
// The unit of the move map's layer (0 surface, 1 air) on the hex, when one stands there.
UnitRecord* GetAiLayerUnit(int32_t x, int32_t y, int32_t layer);
// The unit's own (base) class in the game's own order, 0 for none.
int32_t GetAiUnitClass(const UnitRecord* unit);
bool IsAiCombatUnit(const UnitRecord* unit);
bool IsAiAirClass(int32_t unitClass);
// The unit is seen by the other side: its spotted level is above 1.
bool IsAiUnitSeen(const UnitRecord* unit);
// The stance of the player's side record: 0 defensive, 1 offensive.
uint8_t GetAiPosture(int32_t player);
uint8_t GetAiSide(int32_t player);
// A unit that may still move this turn.
bool IsAiUnitReady(const UnitRecord* unit);
