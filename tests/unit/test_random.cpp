// The dice: the generator, recording and replay.
#include <gtest/gtest.h>

#include "Pending.h"
#include "Random.h"

namespace {

// Checks the dice against fixed numbers, with the generator, the roll table and its index as
// shared state. A roll either comes from the generator, which recording also writes to the table,
// or in replay from the table, so the index must be set back in between.
struct DiceTest : ::testing::Test {
    void SetUp() override {
        gNetworkGame = 0;
        gRollRecord = gRollReplay = gRollKeep = 0;
        // SetSeed skips a seed it already holds, so the kept one is changed first.
        gRandomSeed = 0;
        SetSeed(1);
        ResetRollTable();
    }
    void TearDown() override { gRollRecord = gRollReplay = 0; }
};

TEST_F(DiceTest, SeedOneGivesTheKnownSequence) {
    // As 1 * 214013 + 2531011 = 2745024, shifted right by 16, gives 41.
    for (int32_t expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(NextRandom(), expected);
}

TEST_F(DiceTest, ADieWithNoSidesShowsOne) {
    EXPECT_EQ(RollDice(3, 0), 3);
}

TEST_F(DiceTest, RecordingPastTheTableGivesTheMeanAndStoresNothing) {
    gRollRecord = 1;
    gRollIndex = 200;
    // Means are rounded down: 50 for 50.5.
    EXPECT_EQ(RollDice(1, 100), 50);
    EXPECT_EQ(RollDice(3, 6), 9);
    // The index counts rolls, not dice.
    EXPECT_EQ(gRollIndex, 202);
    for (uint16_t entry : gRollTable) EXPECT_EQ(entry, 0);
}

TEST_F(DiceTest, ReplayReturnsWhatWasRecordedInOrder) {
    gRollRecord = 1;
    int16_t recorded[5];
    for (int16_t& r : recorded) r = RollDice(2, 6);
    gRollRecord = 0;
    gRollReplay = 1;
    gRollIndex = 0;
    for (int16_t r : recorded) EXPECT_EQ(RollDice(2, 6), r);
}

TEST_F(DiceTest, ReplayHoldsAPeersEntryToWhatTheDiceCanShow) {
    gRollReplay = 1;
    gRollTable[0] = 5000;
    gRollTable[1] = 0;
    // Two dice show 2 to 12.
    EXPECT_EQ(RollDice(2, 6), 12);
    EXPECT_EQ(RollDice(2, 6), 2);
}

TEST_F(DiceTest, SettingTheKeptSeedAgainDoesNotRestartOutsideANetworkGame) {
    const int32_t first = NextRandom();
    SetSeed(1);
    EXPECT_NE(NextRandom(), first);
    gNetworkGame = 1;
    SetSeed(1);
    EXPECT_EQ(NextRandom(), first);
    gNetworkGame = 0;
}

}  // namespace
