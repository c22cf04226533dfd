// Objectives and victory: who wins, at which level, and the start prestige.
#include <gtest/gtest.h>

#include <cstring>

#include "Calendar.h"
#include "Campaign.h"
#include "HexCapture.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "Unit.h"
#include "UnitValue.h"
#include "Victory.h"

namespace {

// Every test works on the game's global tables, so they are reset before and after each test and
// nothing leaks into the next one. Player 0 is on side 0 and player 1 on side 1, which lets the
// helpers pass a side number where a player number is expected.
class VictoryTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetUnitTable();
        ClearPrestige();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gPlayerTable[0].active = 1;
        gPlayerTable[1].active = 1;
        gPlayerTable[1].side = 1;
        gMapBlock.width = 20;
        gMapBlock.height = 20;
        gScenarioHeader.turnLimit = 10;
        gTurn = 1;
        gCampaignActive = 0;
        gCampaignBlock = 0;
        gForcedResult[0] = kNoForcedSide;
        for (int32_t& m : gPrestigeModifiers) m = 100;
        // This must come last: it rebuilds the lists from the cleared map and header, dropping the
        // objectives of an earlier test. Tests that add objectives have to call it again.
        BuildVictoryHexLists();
    }
    // An objective of `forSide`, held at the start by the other side's player.
    static void AddObjective(int32_t x, int32_t y, int32_t forSide) {
        HexData& hex = gScenarioHeader.hexData[y][x];
        hex.bits |= HEXDATA_VICTORY;
        SetHexSides(hex, static_cast<uint32_t>(1 - forSide));
        SetHexOwner(hex, 1 - forSide);
    }
    static void Take(int32_t x, int32_t y, int32_t side) {
        HexData& hex = gScenarioHeader.hexData[y][x];
        SetHexOwner(hex, side);
        // The current-side bit is changed along with the owner, so that the hex does not name one
        // side's player while counting for the other side.
        hex.bits = (hex.bits & ~HEXDATA_CURRENT_SIDE) | (side ? uint32_t{HEXDATA_CURRENT_SIDE} : 0u);
    }
};

// The thresholds are inclusive upper turns: with 4, 6 and 8, turn 4 is still brilliant, turn 6
// still a win, and turn 9 is past them all.
TEST_F(VictoryTest, ACampaignVictoryLevelComesFromTheTurnThresholds) {
    gCampaignActive = 1;
    gScenarioHeader.turnThresholds[0] = 4;
    gScenarioHeader.turnThresholds[1] = 6;
    gScenarioHeader.turnThresholds[2] = 8;
    AddObjective(3, 3, 0);
    AddObjective(4, 3, 0);
    BuildVictoryHexLists();
    Take(3, 3, 0);
    Take(4, 3, 0);
    const struct {
        int16_t turn;
        VictoryLevel level;
    } cases[] = {{4, VICTORY_BRILLIANT}, {5, VICTORY_WIN}, {6, VICTORY_WIN}, {7, VICTORY_MINOR}, {9, VICTORY_LOST}};
    for (const auto& c : cases) {
        gTurn = c.turn;
        EXPECT_EQ(CheckVictory(), c.level) << c.turn;
        // Side 0 stays the winner even on turn 9, where the level is LOST: it took the objectives,
        // but too late for the campaign.
        EXPECT_EQ(gWinnerSide, 0);
    }
    // With one of the two objectives given back, turn 6 no longer earns a level, so the thresholds
    // apply only once both are held.
    Take(4, 3, 1);
    gTurn = 6;
    EXPECT_EQ(CheckVictory(), VICTORY_UNDECIDED);
}

// The thresholds 5, 3 and 2 count held objectives. Three held out of six are enough for a win, but
// the level is given only on turn 11, after the limit of 10.
TEST_F(VictoryTest, ACampaignWithObjectiveThresholdsWaitsForTheTurnLimit) {
    gCampaignActive = 1;
    gScenarioHeader.objectiveThresholds[0] = 5;
    gScenarioHeader.objectiveThresholds[1] = 3;
    gScenarioHeader.objectiveThresholds[2] = 2;
    for (int32_t x = 1; x <= 6; ++x) AddObjective(x, 2, 0);
    BuildVictoryHexLists();
    for (int32_t x = 1; x <= 3; ++x) Take(x, 2, 0);
    gTurn = 10;
    EXPECT_EQ(CheckVictory(), VICTORY_UNDECIDED);
    gTurn = 11;
    EXPECT_EQ(CheckVictory(), VICTORY_WIN);
    // Five held reach the top threshold, and that ends the battle at once, here on turn 2; no
    // better level is left to wait for.
    for (int32_t x = 4; x <= 5; ++x) Take(x, 2, 0);
    gTurn = 2;
    EXPECT_EQ(CheckVictory(), VICTORY_BRILLIANT);
}

// Two sides that must hold all of their (empty) lists both meet their condition at once.
TEST_F(VictoryTest, WhenBothSidesMeetTheirConditionSideZeroWins) {
    gScenarioHeader.offense[0] = gScenarioHeader.offense[1] = 1;
    EXPECT_EQ(CheckVictory(), VICTORY_WIN);
    EXPECT_EQ(gWinnerSide, 0);
    EXPECT_EQ(gBattleResult, VICTORY_WIN);
}

// With offense left at 0 for both sides, one captured objective is enough. A count of -1 means
// that the side has lost an objective it held at the start, which bars it from winning however
// many it has taken.
TEST_F(VictoryTest, AnyObjectiveWinsUnlessASideHasLostOneOfItsOwn) {
    AddObjective(2, 2, 0);
    AddObjective(8, 8, 1);
    BuildVictoryHexLists();
    EXPECT_EQ(CheckVictory(), VICTORY_UNDECIDED);
    Take(2, 2, 0);
    EXPECT_EQ(CountHeldObjectives(0), 1);
    EXPECT_EQ(CountHeldObjectives(1), -1);
    EXPECT_EQ(CheckVictory(), VICTORY_WIN);
    EXPECT_EQ(gWinnerSide, 0);
    Take(8, 8, 1);  // side 1 takes one of side 0's own
    EXPECT_EQ(CountHeldObjectives(0), -1);
    // Each side has now lost one of its own, so both counts are -1 and neither can win.
    EXPECT_EQ(CheckVictory(), VICTORY_UNDECIDED);
    // There is no side 2, and the count answers -1 for it as well.
    EXPECT_EQ(CountHeldObjectives(2), -1);
}

TEST_F(VictoryTest, AComputerSidesVictoryIsTheHumansDefeat) {
    gPlayerTable[0].computer = 1;
    gScenarioHeader.offense[0] = 1;
    AddObjective(2, 2, 0);
    AddObjective(3, 2, 0);
    BuildVictoryHexLists();
    Take(2, 2, 0);
    EXPECT_EQ(CheckVictory(), VICTORY_UNDECIDED);  // offense 1: every objective is needed
    // Side 0 now meets its condition, but only side 1 has a human player, so the result is turned
    // round: the level becomes LOST and the winner side 1.
    Take(3, 2, 0);
    EXPECT_EQ(CheckVictory(), VICTORY_LOST);
    EXPECT_EQ(gWinnerSide, 1);
    gPlayerTable[1].computer = 1;  // nobody to lose to: the computer's own victory stands
    EXPECT_EQ(CheckVictory(), VICTORY_WIN);
    EXPECT_EQ(gWinnerSide, 0);
}

TEST_F(VictoryTest, RunningOutOfTimeLosesForTheSideOppositePlayerZero) {
    gTurn = 11;
    EXPECT_EQ(CheckVictory(), VICTORY_LOST);
    EXPECT_EQ(gWinnerSide, 1);
    // CheckVictory stores its result in gBattleResult, so it is cleared before each call; the
    // answer then has to come from the turn number. Turn 10 equals the limit and is still played,
    // turn 11 is over it.
    gBattleResult = VICTORY_UNDECIDED;
    EXPECT_TRUE(CheckEndOfScenario());
    gTurn = 10;
    gBattleResult = VICTORY_UNDECIDED;
    EXPECT_FALSE(CheckEndOfScenario());
}

// Slot 0 holds the winning side and slot 1 the level. On turn 1 with no objectives nothing else
// would decide the battle, so both values can only come from here.
TEST_F(VictoryTest, AForcedResultStandsAsItIs) {
    gForcedResult[0] = 1;
    gForcedResult[1] = VICTORY_MINOR;
    EXPECT_EQ(CheckVictory(), VICTORY_MINOR);
    EXPECT_EQ(gWinnerSide, 1);
}

TEST_F(VictoryTest, OwnerBitsNamingNoPlayerCountAsNoOwner) {
    AddObjective(2, 2, 0);
    BuildVictoryHexLists();
    HexData& hex = gScenarioHeader.hexData[2][2];
    for (uint32_t bits = 5; bits <= 7; ++bits) {
        // The side bit is set too, yet the hex counts for nobody: without a valid owner it is
        // neither held by side 0 nor lost by it.
        hex.bits = (hex.bits & ~HEXDATA_OWNER_MASK) | (bits << HEXDATA_OWNER_SHIFT) | HEXDATA_CURRENT_SIDE;
        EXPECT_FALSE(HexHasOwner(hex));
        EXPECT_EQ(CountHeldObjectives(0), 0);
        BuildVictoryHexLists();  // reads no player record past the table
        EXPECT_EQ(gVictoryHexCount[0], 1);
    }
}

// Sixty objectives are laid in rows of ten and listed row by row, so the fiftieth, index 49, is x
// 9 in row 4.
TEST_F(VictoryTest, OnlyTheFirstFiftyObjectivesOfASideAreListed) {
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) AddObjective(x, y, 1);
    BuildVictoryHexLists();
    EXPECT_EQ(gVictoryHexCount[1], kMaxVictoryHexes);
    EXPECT_EQ(gVictoryHexes[1][kMaxVictoryHexes - 1].x, 9);
    EXPECT_EQ(gVictoryHexes[1][kMaxVictoryHexes - 1].y, 4);
}

// Arrays are indexed [y][x] and the list runs row by row, so (5, 4) comes before (5, 5).
TEST_F(VictoryTest, AirfieldsAreDecidedByThemselvesOrAnOwnedNeighbour) {
    gMapBlock.hexes[5][5].terrain = TERRAIN_AIRFIELD;
    gMapBlock.hexes[4][5].terrain = TERRAIN_AIRFIELD;
    SetHexOwner(gScenarioHeader.hexData[4][5], 1);
    gMapBlock.hexes[9][9].terrain = TERRAIN_AIRFIELD;
    BuildAirfieldList();
    ASSERT_EQ(gAirfieldCount, 3);
    EXPECT_EQ(gAirfields[0].ownerX, 5);
    EXPECT_EQ(gAirfields[0].ownerY, 4);  // (5, 4) owns itself
    EXPECT_EQ(gAirfields[1].ownerY, 4);  // (5, 5) through its owned neighbour
    EXPECT_EQ(gAirfields[2].ownerX, 9);  // nobody's, decided by itself
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) gMapBlock.hexes[y][x].terrain = TERRAIN_AIRFIELD;
    BuildAirfieldList();
    EXPECT_EQ(gAirfieldCount, kMaxAirfields);
}

// Modifiers are percentages: 5000 at 125 gives 6250, while 60000 would give 75000 and is held at
// 60000. The force's value is subtracted after the cap.
TEST_F(VictoryTest, StartPrestigeIsScaledCappedAndPaysForTheForce) {
    gScenarioHeader.sides[0].startPrestige = 5000;
    gScenarioHeader.sides[1].startPrestige = 60000;
    gPrestigeModifiers[0] = 125;
    gPrestigeModifiers[1] = 125;
    SetStartPrestige(false);
    EXPECT_EQ(gPrestige[0], 6250 - GetPlayerForceValue(0, 2));
    EXPECT_EQ(gPrestige[1], 60000 - GetPlayerForceValue(1, 2));
    // A negative modifier leaves the prestige unscaled.
    gPrestigeModifiers[0] = -1;
    SetStartPrestige(false);
    EXPECT_EQ(gPrestige[0], 5000 - GetPlayerForceValue(0, 2));
}

}  // namespace
