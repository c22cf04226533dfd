// The computer's attack decisions: the grades of an estimate, the thresholds by mode, the choice
// among targets, and the attack pass that fires for real.
#include "test_ai_fixture.h"

#include <vector>

namespace {

using AiAttackTest = AiTest;

TEST_F(AiAttackTest, ThresholdsByModeAndDefenderGrade) {
    struct Case {
        int32_t attacker, defender, mode;
        bool accepted;
    } cases[] = {
        // Mode 4 takes only a destroyed or nearly destroyed defender, at attacker grade 4 or better.
        {4, 1, 4, true}, {3, 1, 4, false}, {4, 2, 4, true}, {8, 3, 4, false}, {8, 5, 4, false},
        // Mode 2 takes a defender hurt to grade 4 at any attacker grade of 2 or more.
        {2, 4, 2, true}, {1, 4, 2, false}, {4, 7, 2, false}, {5, 7, 2, true},
        // No defender loss is never worth it; an even exchange depends on the mode.
        {9, 8, 0, false}, {5, 5, 0, true}, {4, 5, 0, false}, {5, 5, 1, false}, {6, 5, 1, true},
        // Bad modes and grades are refused.
        {9, 1, 5, false}, {9, -1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAiAttackAccepted(c.attacker, c.defender, c.mode), c.accepted)
            << "attacker " << c.attacker << " defender " << c.defender << " mode " << c.mode;
}

TEST_F(AiAttackTest, GradesOfACrushingAttackAndTheVictoryHexPenalty) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 5);
    UnitRecord* inf = Put(1, 0, EQ_INFANTRY, 6, 5);
    inf->strength = 1;
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(gUnitTable),
                                      reinterpret_cast<uint8_t*>(gUnitTable) + sizeof gUnitTable);
    AiAttackContext c{tank, inf, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(EvaluateAiAttack(&c));
    EXPECT_EQ(c.defenderGrade, 1);
    const uint8_t plain = c.attackerGrade;
    EXPECT_GE(plain, 7);
    AiAttackContext onVictory{tank, inf, 0, 0, 1, 0, 0, 1};
    EvaluateAiAttack(&onVictory);
    EXPECT_EQ(onVictory.attackerGrade, plain - 2);
    AiAttackContext onObjective{tank, inf, 0, 0, 1, 1, 0, 0};
    EvaluateAiAttack(&onObjective);
    EXPECT_EQ(onObjective.attackerGrade, plain - 1);
    const std::vector<uint8_t> after(reinterpret_cast<uint8_t*>(gUnitTable),
                                     reinterpret_cast<uint8_t*>(gUnitTable) + sizeof gUnitTable);
    EXPECT_EQ(before, after) << "an evaluation changes no unit";
    // Out of range no estimate runs.
    AiAttackContext far{tank, inf, 0, 0, 3, 0, 0, 0};
    EXPECT_FALSE(EvaluateAiAttack(&far));
    EXPECT_EQ(far.attackerGrade, 7);
    EXPECT_EQ(far.defenderGrade, 8);
}

TEST_F(AiAttackTest, TheMostHurtDefenderIsChosenAndUnseenUnitsAreNoCandidates) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 5);
    Put(1, 0, EQ_INFANTRY, 4, 5);                       // scanned first, whole
    UnitRecord* weak = Put(1, 1, EQ_INFANTRY, 6, 5);    // scanned later, nearly gone
    weak->strength = 1;
    uint8_t ag = 0, dg = 0;
    EXPECT_EQ(FindAiAttackTarget(tank, false, 0, &ag, &dg), weak);
    EXPECT_EQ(dg, 1);
    gFogOfWar = 1;
    for (int32_t i = 0; i < 2; ++i) GetUnitPtr(1, i)->spotted = 1;
    gCombatSlots[SLOT_DEFENDER].unit.strength = 99;
    EXPECT_EQ(FindAiAttackTarget(tank, false, 0, &ag, &dg), nullptr);
    EXPECT_EQ(dg, 8);
    EXPECT_EQ(gCombatSlots[SLOT_DEFENDER].unit.strength, 99) << "no estimate was made against an unseen unit";
    // A unit riding its transport looks for nothing.
    gFogOfWar = 0;
    AddType(7, CLASS_TRUCK, TARGET_SOFT, 0, 0, 2, 0);
    gEquipCount = 8;
    tank->transportEquip = tank->currentEquip = 7;
    EXPECT_EQ(FindAiAttackTarget(tank, false, 0, &ag, &dg), nullptr);
}

TEST_F(AiAttackTest, TheAttackPassFiresForRealAndSpendsTheBudget) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 5);
    UnitRecord* inf = Put(1, 0, EQ_INFANTRY, 6, 5);
    inf->strength = 1;
    Put(1, 1, EQ_TANK, 9, 9);  // far: no target in reach of any move
    gBattleResult = VICTORY_UNDECIDED;
    const uint16_t budget = gAiActionBudget;
    DoAiAttackPass(0);
    EXPECT_FALSE(IsUnitOnMap(inf) && inf->strength == 1) << "the weak infantry was not attacked";
    EXPECT_LT(gAiActionBudget, budget);
    if (!IsUnitOnMap(inf)) {
        // An overrun gives the attacker its rights back at once.
        EXPECT_FALSE(tank->flags & (UNIT_RESTORE_ACTION | UNIT_ATTACKED | UNIT_DONE));
        EXPECT_TRUE(tank->flags & UNIT_MAY_ATTACK);
    } else {
        EXPECT_TRUE(tank->flags & UNIT_ATTACKED);
    }
}

TEST_F(AiAttackTest, AUnitMovesToTheHexOfTheBestAttack) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 3, 5);
    UnitRecord* inf = Put(1, 0, EQ_INFANTRY, 7, 5);
    inf->strength = 1;
    EXPECT_EQ(FindAiAttackTarget(tank, false, 4, nullptr, nullptr), nullptr) << "out of range from where it stands";
    UnitRecord* target = MoveAiUnitToAttack(tank, 4);
    EXPECT_EQ(target, inf);
    EXPECT_EQ(HexDistance(tank->x, tank->y, inf->x, inf->y), 1);
    // Artillery does not move to attack.
    UnitRecord* gun = Put(0, 1, EQ_ARTILLERY, 3, 9);
    EXPECT_EQ(MoveAiUnitToAttack(gun, 4), nullptr);
    EXPECT_EQ(+gun->x, 3);
}

}  // namespace
