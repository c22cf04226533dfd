// The turn order of the players.
#include <gtest/gtest.h>

#include "Pending.h"

namespace {

// Drives the turn order through the shared player table and gCurrentPlayer: with slots 0 and 2
// filled, ending a turn skips empty slots, returns -1 after the last player, and StartNewTurn
// begins again at player 0.
TEST(TurnOrder, PlayersZeroAndTwoTakeTurnsThenANewTurnStarts) {
    ResetUnitTable();
    ClearPlayerTable();
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(2, 1, 0);
    gCurrentPlayer = 0;
    EXPECT_EQ(EndPlayerTurn(false), 2);
    EXPECT_EQ(gCurrentPlayer, 2);
    EXPECT_EQ(EndPlayerTurn(false), -1);
    gFirstTurn = 1;
    StartNewTurn(false);
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gPlayerTable[2].finished, 0);
    ClearPlayerTable();
    gCurrentPlayer = -1;
}

TEST(TurnOrder, SetPlayerSlotRefusesABadPlayer) {
    EXPECT_FALSE(SetPlayerSlot(4, 0, 0));
    EXPECT_FALSE(SetPlayerSlot(-1, 0, 0));
}

}  // namespace
