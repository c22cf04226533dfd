// The small battlefield of the combat tests, with what the computer player reads besides: hex
// owners and marks, the players' stances and a fresh action budget.
#pragma once

#include <cstring>

#include "AiAttack.h"
#include "AiConcentration.h"
#include "AiMovement.h"
#include "AiObjectivePasses.h"
#include "AiObjectives.h"
#include "AiSupport.h"
#include "AiTurn.h"
#include "test_combat_fixture.h"

class AiTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        ResetAi();
    }
    void TearDown() override {
        ResetAi();
        CombatTest::TearDown();
    }
    static void ResetAi() {
        std::memset(gAiObjectives, 0, sizeof gAiObjectives);
        gAiObjectiveCount = 0;
        std::memset(&gAiEnemyHotSpots, 0, sizeof gAiEnemyHotSpots);
        std::memset(&gAiOwnHotSpots, 0, sizeof gAiOwnHotSpots);
        gAiTargetHexCount = 0;
        std::memset(gAiFreeUnitCounts, 0, sizeof gAiFreeUnitCounts);
        gAiActionBudget = kAiActionsPerTurn;
        gPrestige[0] = gPrestige[1] = 1000;
        gScenarioHeader.sides[1].side = 1;
    }
    // The hex belongs to the player (and so to the player's side), with the extra marks.
    static void Own(int32_t x, int32_t y, int32_t player, uint32_t bits = 0) {
        HexData& hex = gScenarioHeader.hexData[y][x];
        SetHexOwner(hex, player);
        SetHexSides(hex, gPlayerTable[player].side);
        hex.bits |= bits;
    }
    static void Terrain(int32_t x, int32_t y, uint16_t terrain) { gMapBlock.hexes[y][x].terrain = terrain; }
    static void Stance(int32_t player, uint8_t posture) {
        gScenarioHeader.sides[player].computerStance = posture;
        gPlayerTable[player].posture = posture;
    }
};
