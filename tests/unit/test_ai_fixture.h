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

// Equipment of the classes the computer buys and the air missions fly, beyond the combat set.
enum AiTestEquip : uint16_t {
    EQ_ANTITANK = 7,
    EQ_AIR_DEFENSE = 8,
    EQ_STRIKE_PLANE = 9,
    EQ_AI_TYPES = 10,
};

class AiBuyTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        AddType(EQ_ANTITANK, CLASS_ANTITANK, TARGET_SOFT, 3, 9, 5, 1);
        AddType(EQ_AIR_DEFENSE, CLASS_AIR_DEFENSE, TARGET_SOFT, 3, 3, 4, 3);
        AddType(EQ_STRIKE_PLANE, CLASS_TAC_BOMBER, TARGET_AIR, 12, 12, 8, 1);
        gEquipTable[EQ_STRIKE_PLANE].medium = 1;
        gEquipTable[EQ_STRIKE_PLANE].moveMode = MOVE_AIR;
        gEquipTable[EQ_STRIKE_PLANE].move = 20;
        gEquipTable[EQ_STRIKE_PLANE].airMission = 0x7F;
        gEquipCount = EQ_AI_TYPES;
    }
    // An objective of the player's own supply hex.
    static AiObjective& AddSupplyObjective(int32_t x, int32_t y, int32_t player, uint8_t wanted, const uint8_t* wants) {
        Own(x, y, player, HEXDATA_SUPPLY);
        AiObjective& o = gAiObjectives[gAiObjectiveCount++];
        o = AiObjective{};
        o.x = static_cast<uint16_t>(x);
        o.y = static_cast<uint16_t>(y);
        o.supplyHex = 1;
        o.kind = 2;
        o.wanted = wanted;
        o.wants = wants;
        o.nearestEnemy = 255;
        return o;
    }
};
