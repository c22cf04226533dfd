// Fire resolution: the difference the dice see, the expected results, the dice themselves, and
// experience.
#include "test_combat_fixture.h"

namespace {

// The difference is kept up to 4, and beyond that only two fifths of the excess count, rounded
// down: 7 gives 4 + 6/5 = 5, and 30 gives 4 + 52/5 = 14. Negative differences pass through
// unshrunk.
TEST(FireDifference, GrowsAtTwoFifthsBeyondFour) {
    const struct { int16_t in, out; } cases[] = {{-30, -30}, {0, 0}, {4, 4}, {5, 4}, {7, 5}, {10, 6}, {30, 14}};
    for (const auto& c : cases) EXPECT_EQ(CompressFireDifference(c.in), c.out) << c.in;
}

// Suppression is not capped at the number of shots: at difference 10, ten shots are expected to
// give 8 kills and 11 suppression.
TEST(FireEstimate, TenShotsGiveTheExpectedKillsAndSuppression) {
    const struct { int32_t diff, kills, suppression; } cases[] = {{0, 3, 7}, {-6, 1, 4}, {10, 8, 11}, {14, 10, 10}};
    for (const auto& c : cases) {
        int32_t kills = -1, suppression = -1;
        EstimateFireResults(gKillThreshold, c.diff, 10, &kills, &suppression);
        EXPECT_EQ(kills, c.kills) << c.diff;
        EXPECT_EQ(suppression, c.suppression) << c.diff;
    }
}

// One shot on each face is the exact average of a twenty-sided die, so the estimate for twenty
// shots must match the sum from ScoreShot. This ties the two together: a change to the scoring of
// one has to be made in the other.
TEST(FireEstimate, TwentyShotsOverTheTwentyFacesAgreeWithTheDice) {
    for (int32_t diff = -30; diff <= 30; ++diff) {
        int32_t kills = 0, suppression = 0;
        for (int32_t face = 1; face <= 20; ++face) ScoreShot(face, diff, &kills, &suppression);
        int32_t expectedKills = 0, expectedSuppression = 0;
        EstimateFireResults(gKillThreshold, diff, 20, &expectedKills, &expectedSuppression);
        EXPECT_EQ(kills, expectedKills) << diff;
        EXPECT_EQ(suppression, expectedSuppression) << diff;
    }
}

// The totals run on from the first shot to the second, so a kill count still at 1 means the roll
// of 1 added none, even at difference 30.
TEST(FireDice, TwentyAlwaysKillsAndOneNeverHits) {
    int32_t kills = 0, suppression = 0;
    ScoreShot(20, -30, &kills, &suppression);
    EXPECT_EQ(kills, 1);
    ScoreShot(1, 30, &kills, &suppression);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(suppression, 1);
}

class FireAtSlotTest : public CombatTest {};

// The whole shot loop of a real exchange on scripted dice: twenty shots, one on each face, give
// the expected raw results, which then come off the target halved in suppression.
TEST_F(FireAtSlotTest, ScriptedFacesGiveTheEstimateThroughFireAtSlot) {
    UnitRecord* a = Put(0, 0, EQ_TANK, 5, 5);
    UnitRecord* d = Put(1, 0, EQ_FORT, 5, 6);
    a->strength = 20;
    d->strength = 26;
    // Both slots are set up again in each pass, because the checks below expect the losses of that
    // pass alone.
    for (int32_t diff : {-8, -3, 0, 2, 9, 16}) {
        ASSERT_TRUE(InitCombatSlot(SLOT_ATTACKER, a));
        ASSERT_TRUE(InitCombatSlot(SLOT_DEFENDER, d));
        gCombatSlots[SLOT_DEFENDER].startStrength = 255;
        // Attack and defence are overwritten after InitCombatSlot so that their difference is
        // exactly diff. With diff 9 that is 49 against 40, which CompressFireDifference turns into
        // 4 + 10/5 = 6.
        gCombatSlots[SLOT_ATTACKER].attack = static_cast<uint16_t>(40 + diff);
        gCombatSlots[SLOT_DEFENDER].defence = 40;
        gRollReplay = 1;
        gRollIndex = 0;
        for (int32_t face = 0; face < 20; ++face) gRollTable[face] = static_cast<uint16_t>(face + 1);
        ASSERT_TRUE(FireAtSlot(SLOT_ATTACKER, SLOT_DEFENDER, 1, false, false));
        // The attacker's strength of 20 gives twenty shots, and each must take exactly one roll
        // from the table.
        EXPECT_EQ(gRollIndex, 20);
        int32_t kills = 0, suppression = 0;
        EstimateFireResults(gKillThreshold, CompressFireDifference(static_cast<int16_t>(diff)), 20, &kills,
                            &suppression);
        EXPECT_EQ(gCombatSlots[SLOT_DEFENDER].losses, kills) << diff;
        // The halving drops the remainder, so a raw suppression of 7 would leave 3.
        EXPECT_EQ(gCombatSlots[SLOT_DEFENDER].suppression, suppression / 2) << diff;
    }
    gRollReplay = 0;
}

TEST_F(FireAtSlotTest, ArtilleryFiringSupportFromAfarHalvesItsShots) {
    UnitRecord* gun = Put(0, 0, EQ_ARTILLERY, 2, 2);
    ASSERT_TRUE(InitCombatSlot(SLOT_REACTING, gun));
    ASSERT_TRUE(InitCombatSlot(SLOT_ATTACKER, gun));
    // At range 2 the ten shots of a full-strength gun become 5; at range 1 they stay at 10.
    EXPECT_EQ(GetShotCount(SLOT_REACTING, SLOT_ATTACKER, 2, false), 5);
    EXPECT_EQ(GetShotCount(SLOT_REACTING, SLOT_ATTACKER, 1, false), 10);
    // At range on the ground a gun that is not a tank, helicopter or antitank halves twice.
    EXPECT_EQ(GetShotCount(SLOT_ATTACKER, SLOT_DEFENDER, 2, true), 2);
    // Halving 1 twice would leave no shot at all, so this holds the count to a minimum of one.
    gCombatSlots[SLOT_ATTACKER].effectiveStrength = 1;
    EXPECT_EQ(GetShotCount(SLOT_ATTACKER, SLOT_DEFENDER, 2, true), 1);
}

// Only the destroyed air mission unit itself lets go of the mission.
TEST_F(FireAtSlotTest, OnlyTheMissionUnitItselfEndsTheMission) {
    AddType(EQ_TYPES, CLASS_TAC_BOMBER, TARGET_AIR, 6, 6, 4, 1);
    gEquipCount = EQ_TYPES + 1;
    UnitRecord* mission = Put(0, 0, EQ_TYPES, 5, 5);
    UnitRecord* other = Put(0, 1, EQ_TYPES, 7, 7);
    for (UnitRecord* shot : {other, mission}) {
        // Set anew in each pass, so that each shot unit is tested against a mission that is still
        // running.
        gAirMissionUnit = mission;
        ASSERT_TRUE(InitCombatSlot(SLOT_DEFENDER, shot));
        // Ten losses equal the full strength Put gives, so the unit in the slot is destroyed.
        gCombatSlots[SLOT_DEFENDER].losses = 10;
        ApplySlotLosses(SLOT_DEFENDER, false, false);
        EXPECT_EQ(gCombatSlots[SLOT_DEFENDER].unit.status, UNIT_FREE);
        EXPECT_EQ(gAirMissionUnit, shot == mission ? nullptr : mission);
    }
    gAirMissionUnit = nullptr;
}

// Adding 60 to 250 gives 310, enough to go from level 2 to 3, and bestLevel follows.
TEST_F(FireAtSlotTest, ExperienceRaisesOneLevelAtATime) {
    UnitRecord* u = Put(0, 0, EQ_TANK, 5, 5);
    u->level = u->bestLevel = 2;
    u->experience = 250;
    AddExperience(60, u);
    EXPECT_EQ(u->level, 3);
    EXPECT_EQ(u->bestLevel, 3);
    AddExperience(0, u);
    EXPECT_EQ(+u->experience, 310);
    u->experience = 65000;
    // The sum, 66000, does not fit in 16 bits and would wrap to 464, so experience has to stop at
    // 65535.
    AddExperience(1000, u);
    EXPECT_EQ(+u->experience, 0xFFFF);
    EXPECT_EQ(u->level, kMaxUnitLevel);
}

}  // namespace
