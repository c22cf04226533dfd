// The computer's whole turn: who plays, the order of the passes, the budget, and the end of the
// turn once the battle is decided.
#include "test_ai_fixture.h"

#include <vector>

namespace {

using AiTurnTest = AiTest;

// Copies the raw bytes of the whole unit table, so comparing two snapshots catches a change to any
// field of any unit, not only the ones a test names.
std::vector<uint8_t> UnitBytes() {
    const auto* p = reinterpret_cast<const uint8_t*>(gUnitTable);
    return {p, p + sizeof gUnitTable};
}

TEST_F(AiTurnTest, NoTurnForAnInactivePlayerOrABadNumber) {
    // Player 2 gets a tank near an enemy victory hex, so a turn played by mistake would have
    // something to do and would show in the byte comparison.
    Put(2, 0, EQ_TANK, 5, 5);
    Own(7, 5, 0, HEXDATA_VICTORY);
    const auto before = UnitBytes();
    for (int16_t p : {int16_t{-1}, int16_t{2}, int16_t{4}}) {
        // Set to a value other than -1 before each call, so the check proves that even a refused
        // turn clears the selection.
        gCurrentUnit = 3;
        DoAiTurn(p);
        EXPECT_EQ(gCurrentUnit, -1);
    }
    EXPECT_EQ(UnitBytes(), before);
}

TEST_F(AiTurnTest, TheComputerTakesAnEmptyEnemyVictoryHexWithinReach) {
    gCurrentPlayer = 1;
    gPlayerTable[1].computer = 1;
    Stance(1, 1);
    Own(3, 3, 0, HEXDATA_VICTORY);
    Own(9, 9, 1, HEXDATA_VICTORY);
    Put(0, 0, EQ_INFANTRY, 2, 9);  // a human unit far from the hex
    UnitRecord* tank = Put(1, 0, EQ_TANK, 5, 4);
    tank->movePoints = 6;
    DoAiTurn(1);
    EXPECT_EQ(+tank->x, 3);
    EXPECT_EQ(+tank->y, 3);
    EXPECT_EQ(GetHexOwner(gScenarioHeader.hexData[3][3]), 1) << "the move captured the hex";
    EXPECT_LT(gAiActionBudget, kAiActionsPerTurn);
    EXPECT_EQ(gAiActionsPerStep, kAiActionsPerTurn);
}

TEST_F(AiTurnTest, TheBudgetLimitsThePass) {
    gCurrentPlayer = 1;
    Own(3, 3, 0);
    Own(3, 8, 0);
    UnitRecord* a = Put(1, 0, EQ_TANK, 5, 3);
    UnitRecord* b = Put(1, 1, EQ_TANK, 5, 8);
    // Each tank stands two columns from an enemy hex of its own, so only the budget keeps the
    // second one from capturing.
    gAiActionBudget = 1;
    CaptureAiHexesOfKind(1, 1);
    EXPECT_EQ(gAiActionBudget, 0);
    // Counts either tank, so the test does not depend on which one is picked first.
    const int32_t moved = (a->x == 3) + (b->x == 3);
    EXPECT_EQ(moved, 1);
}

TEST_F(AiTurnTest, UnitsHoldingTheirObjectivesStayInTheLastPasses) {
    gCurrentPlayer = 1;
    Own(3, 3, 1, HEXDATA_VICTORY);
    Own(8, 8, 1, HEXDATA_VICTORY);
    UnitRecord* a = Put(1, 0, EQ_TANK, 3, 3);
    UnitRecord* b = Put(1, 1, EQ_INFANTRY, 8, 8);
    for (UnitRecord* u : {a, b}) {
        u->aiAssignment = AI_OBJECTIVE;
        // A target equal to the unit's own hex is what makes it count as holding its objective.
        u->aiTargetX = u->x;
        u->aiTargetY = u->y;
    }
    ASSERT_TRUE(IsAtAiTarget(a));
    HoldAiObjectives(1);
    EXPECT_FALSE(a->flags & UNIT_MAY_MOVE);
    EXPECT_FALSE(b->flags & UNIT_MAY_MOVE);
    // Taken after HoldAiObjectives, which itself changes the flags; an earlier snapshot would
    // differ.
    const auto before = UnitBytes();
    MoveAiAssignedUnits(1);
    Stance(1, 1);
    DoAiUnitActions(1);
    EXPECT_EQ(UnitBytes(), before);
}

TEST_F(AiTurnTest, ADecidedBattleEndsTheTurnBeforeAnyPass) {
    gCurrentPlayer = 1;
    Own(3, 3, 0, HEXDATA_VICTORY);
    UnitRecord* tank = Put(1, 0, EQ_TANK, 5, 4);
    UnitRecord* inf = Put(0, 0, EQ_INFANTRY, 6, 4);
    // A nearly destroyed enemy in the next column is a tempting target, so any attack pass that
    // ran would leave a trace.
    inf->strength = 1;
    gBattleResult = VICTORY_WIN;
    DoAiTurn(1);
    EXPECT_EQ(+tank->x, 5);
    EXPECT_FALSE(tank->flags & UNIT_ATTACKED);
    EXPECT_EQ(inf->strength, 1);
    EXPECT_EQ(gAiActionBudget, kAiActionsPerTurn);
    gBattleResult = VICTORY_UNDECIDED;
}

TEST_F(AiTurnTest, ArmourStrikesFollowTheStanceAndADie) {
    // The only die of this turn's driver with nothing on the map is the armour-strike roll.
    gCurrentPlayer = 1;
    for (uint8_t posture : {uint8_t{1}, uint8_t{0}}) {
        Stance(1, posture);
        gRollReplay = 0;
        // Recording starts at index 0, so an index of 1 after the turn means exactly one die, with
        // its result in entry 0.
        gRollRecord = 1;
        gRollIndex = 0;
        DoAiTurn(1);
        EXPECT_EQ(gRollIndex, 1) << "posture " << int(posture);
        // A recorded 5 is accepted for posture 0 but fails for posture 1.
        const int16_t sides = posture == 1 ? 4 : 5;
        EXPECT_LE(gRollTable[0], sides);
    }
    gRollRecord = 0;
}

}  // namespace
