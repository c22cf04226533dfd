// Objectives and victory: each side's list of victory hexes and the map's airfields, built at
// every load; the victory check after captures and at each turn; the start prestige; the music.
#pragma once

#include <cstdint>

#include "Scenario.h"

// -1 undecided, else a level of the scenario's thresholds.
using VictoryLevel = int8_t;
constexpr VictoryLevel VICTORY_UNDECIDED = -1;
constexpr VictoryLevel VICTORY_BRILLIANT = 0;
constexpr VictoryLevel VICTORY_WIN = 1;
constexpr VictoryLevel VICTORY_MINOR = 2;
constexpr VictoryLevel VICTORY_LOST = 3;

constexpr int kMaxVictoryHexes = 50;
constexpr int kMaxAirfields = 100;
constexpr uint8_t kNoForcedSide = 0xFF;

struct VictoryHexEntry {
    uint16_t x;
    uint16_t y;
    uint8_t listed;
};

struct AirfieldEntry {
    uint16_t x, y;            // the airfield hex
    uint16_t ownerX, ownerY;  // the hex whose owner decides who holds it
};

extern VictoryLevel gBattleResult;
extern uint8_t gWinnerSide;
extern uint8_t gForcedResult[2];  // side (kNoForcedSide none) and level
extern VictoryHexEntry gVictoryHexes[2][kMaxVictoryHexes];
extern uint16_t gVictoryHexCount[2];
extern AirfieldEntry gAirfields[kMaxAirfields];
extern uint16_t gAirfieldCount;

// A hex is owned when its owner bits name a player 0-3; any other value counts as no owner.
bool HexHasOwner(const HexData& hex);
// 2 for no victory hex, else the side for which it is an objective.
int32_t GetVictoryHexAttackerSide(int32_t x, int32_t y);
void BuildVictoryHexLists();
void BuildAirfieldList();
// -1 for a bad side or one that has lost one of its own start objectives, else the objectives of
// its list that it holds.
int32_t CountHeldObjectives(int32_t side);
VictoryLevel CheckVictory();
bool CheckEndOfScenario();
bool EndScenario();
void SetStartPrestige(bool campaignBattle);
void PlayScenarioMusic();
