// The computer's concentration map, hot spots and target hexes, and the free units sent to them.
#include "test_ai_fixture.h"

namespace {

using AiConcentrationTest = AiTest;

// BuildAiConcentrationMap(0) counts from player 0's view: in each cell, index 0 holds the enemy
// units near that hex and index 1 the player's own.
TEST_F(AiConcentrationTest, AUnitCountsOnEveryHexWithinTwoSteps) {
    Put(1, 0, EQ_TANK, 5, 5);
    Put(0, 0, EQ_FORT, 9, 9);  // forts are no combat units
    BuildAiConcentrationMap(0);
    int32_t enemyCells = 0, ownCells = 0;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const int32_t n = gAiConcentrationMap[y][x][0];
            // With a single enemy tank no cell may exceed 1, so the number of nonzero cells below
            // is also the area that the tank covers.
            EXPECT_LE(n, 1);
            if (n) {
                ++enemyCells;
                EXPECT_LE(HexDistance(5, 5, x, y), 2) << x << "," << y;
            }
            // The fort is player 0's only unit, so this sum stays 0 only if forts are skipped.
            ownCells += gAiConcentrationMap[y][x][1];
        }
    // The hex itself, 6 neighbours and 12 hexes in the second ring make 19. The tank at (5,5)
    // stands far enough from the edges that no ring is cut off.
    EXPECT_EQ(enemyCells, 19);
    EXPECT_EQ(ownCells, 0);
    EXPECT_EQ(gAiEnemyHotSpots.count, 0) << "one unit is no cluster";
}

TEST_F(AiConcentrationTest, NearbyClustersMergeIntoTheStrongerAndTheListStaysOrdered) {
    // The return value is the place the spot takes in the list, strongest first, or kAiNoHotSpot
    // when it is dropped.
    EXPECT_EQ(AddEnemyHotSpot(3, 5, 3), 0);
    EXPECT_EQ(AddEnemyHotSpot(6, 5, 5), 0) << "three hexes apart: the stronger takes the place";
    EXPECT_EQ(gAiEnemyHotSpots.count, 1);
    EXPECT_EQ(gAiEnemyHotSpots.spots[0].x, 6);
    EXPECT_EQ(AddEnemyHotSpot(4, 6, 4), kAiNoHotSpot) << "a weaker one nearby is dropped";
    EXPECT_EQ(AddEnemyHotSpot(20, 5, 4), 1);
    // Value 7 goes in front, and 5 and 4 move down one place. The 3 added next comes last, which
    // gives 7, 5, 4, 3.
    EXPECT_EQ(AddEnemyHotSpot(30, 5, 7), 0);
    EXPECT_EQ(AddEnemyHotSpot(40, 5, 3), 3);
    EXPECT_EQ(gAiEnemyHotSpots.count, 4);
    // With four spots listed, the threshold is the value of the last one.
    EXPECT_EQ(GetEnemyHotSpotThreshold(), 3);
    // The list holds four spots, so a 6 enters at index 1 and pushes the 3 off the end, leaving 7,
    // 6, 5, 4.
    EXPECT_EQ(AddEnemyHotSpot(40, 30, 6), 1);
    EXPECT_EQ(gAiEnemyHotSpots.count, 4);
    const uint16_t values[] = {7, 6, 5, 4};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(gAiEnemyHotSpots.spots[i].value, values[i]);
    // No own hot spot has been added here, so this is the threshold of an empty list.
    EXPECT_EQ(GetOwnHotSpotThreshold(), 2);
}

TEST_F(AiConcentrationTest, StackedEnemiesMakeAHotSpot) {
    Put(1, 0, EQ_TANK, 5, 5);
    Put(1, 1, EQ_INFANTRY, 5, 6);
    Put(1, 2, EQ_INFANTRY, 6, 5);
    Put(0, 0, EQ_TANK, 2, 2);
    BuildAiConcentrationMap(0);
    ASSERT_EQ(gAiEnemyHotSpots.count, 1);
    EXPECT_EQ(gAiEnemyHotSpots.spots[0].value, 3);
    // Several hexes lie within two steps of all three enemies and tie at 3, so the test limits the
    // distance and does not fix one hex.
    EXPECT_LE(HexDistance(gAiEnemyHotSpots.spots[0].x, gAiEnemyHotSpots.spots[0].y, 5, 5), 2);
    // The lone own tank reaches only 1 in the own counts, too little for a hot spot.
    EXPECT_EQ(gAiOwnHotSpots.count, 0);
}

TEST_F(AiConcentrationTest, TargetHexesByPosture) {
    Own(2, 2, 0, HEXDATA_VICTORY);
    Own(3, 8, 0, HEXDATA_SUPPLY);
    // This supply hex differs from the one above only by its paid mark, which keeps it out of the
    // list built for posture 0.
    Own(4, 8, 0, HEXDATA_SUPPLY | HEXDATA_CAPTURE_PAID);
    Own(9, 9, 1, HEXDATA_VICTORY | HEXDATA_SHIP_TARGET);
    gAiEnemyHotSpots = {{{8, 4, 5}}, 1};
    // Posture 0 lists the player's own victory and supply hexes, and neither the enemy's victory
    // hex nor the hot spot.
    Stance(0, 0);
    BuildAiTargetHexes(0);
    ASSERT_EQ(gAiTargetHexCount, 2);
    EXPECT_EQ(gAiTargetHexes[0].x, 2);
    EXPECT_EQ(gAiTargetHexes[1].x, 3);
    // Under posture 1 the rebuilt list replaces the old one: the own hexes are gone, and the
    // enemy's victory hex comes first.
    Stance(0, 1);
    BuildAiTargetHexes(0);
    ASSERT_EQ(gAiTargetHexCount, 2);
    EXPECT_EQ(gAiTargetHexes[0].x, 9);
    EXPECT_EQ(gAiTargetHexes[0].shipTarget, 1);
    EXPECT_EQ(gAiTargetHexes[1].x, 8) << "the enemy hot spot follows";
    EXPECT_EQ(gAiTargetHexes[1].y, 4);
}

TEST_F(AiConcentrationTest, ATargetBehindTheNearestTargetsOfFourUnitsIsPruned) {
    // Four free tanks west of their nearest target, a second target straight behind it, a third
    // to the north that no unit sees behind its own.
    Put(0, 0, EQ_TANK, 2, 5);
    Put(0, 1, EQ_TANK, 2, 6);
    Put(0, 2, EQ_TANK, 2, 7);
    Put(0, 3, EQ_TANK, 3, 6);
    gAiTargetHexes[0] = {5, 6, 0, 0, 0, 0};
    gAiTargetHexes[1] = {9, 6, 0, 0, 0, 0};
    gAiTargetHexes[2] = {2, 1, 0, 0, 0, 0};
    gAiTargetHexCount = 3;
    PruneAiTargetHexes(0);
    ASSERT_EQ(gAiTargetHexCount, 2);
    EXPECT_EQ(gAiTargetHexes[0].x, 5);
    EXPECT_EQ(gAiTargetHexes[1].x, 2) << "the last target moves into the gap";
    // All four tanks have target 0 as their nearest, yet the count reads 0 afterwards, so it does
    // not carry over into later use of the list.
    EXPECT_EQ(gAiTargetHexes[0].nearestCount, 0);
    EXPECT_EQ(gAiTargetHexes[1].behindCount, 0);
    EXPECT_EQ(gAiNearestTarget[0][3], 0);
    // Player 1 has no units, so its entry reads -1, meaning no target.
    EXPECT_EQ(gAiNearestTarget[1][0], -1);
    // With three units it stays.
    GetUnitPtr(0, 3)->status = UNIT_FREE;
    // Pruning changes the list in place, so the same three targets must be set again before the
    // second run.
    gAiTargetHexes[0] = {5, 6, 0, 0, 0, 0};
    gAiTargetHexes[1] = {9, 6, 0, 0, 0, 0};
    gAiTargetHexes[2] = {2, 1, 0, 0, 0, 0};
    gAiTargetHexCount = 3;
    PruneAiTargetHexes(0);
    EXPECT_EQ(gAiTargetHexCount, 3);
}

TEST_F(AiConcentrationTest, FreeUnitsAreSpreadOverTheTargetsAndShipsOverShipTargets) {
    AddType(7, CLASS_DESTROYER, TARGET_HARD, 5, 5, 5, 2);
    AddType(8, CLASS_SUBMARINE, TARGET_HARD, 5, 5, 5, 1);
    gEquipCount = 9;
    // The last field marks a ship target: the first and third targets are for ships, the second is
    // not.
    gAiTargetHexes[0] = {3, 3, 0, 0, 0, 1};
    gAiTargetHexes[1] = {6, 6, 0, 0, 0, 0};
    gAiTargetHexes[2] = {9, 9, 0, 0, 0, 1};
    gAiTargetHexCount = 3;
    UnitRecord* inf = Put(0, 0, EQ_INFANTRY, 5, 5);
    UnitRecord* tank = Put(0, 1, EQ_TANK, 5, 6);
    UnitRecord* subs[2] = {Put(0, 2, 8, 1, 1), Put(0, 3, 8, 1, 2)};
    UnitRecord* destroyers[2] = {Put(0, 4, 7, 10, 10), Put(0, 5, 7, 10, 9)};
    AssignAiFreeUnits(0);
    EXPECT_EQ(inf->aiAssignment, AI_ADVANCE);
    EXPECT_EQ(+inf->aiTargetX, 3);
    EXPECT_EQ(+tank->aiTargetX, 6) << "the next class goes on from where the last stopped";
    // Each ship class has two ships for the two ship targets at x 3 and 9. Either order passes,
    // but both ships on one target, or one sent to the land target at x 6, fails.
    for (UnitRecord** list : {subs, destroyers}) {
        EXPECT_EQ(list[0]->aiAssignment, AI_ADVANCE);
        EXPECT_EQ(list[1]->aiAssignment, AI_ADVANCE);
        const int32_t a = list[0]->aiTargetX, b = list[1]->aiTargetX;
        EXPECT_TRUE((a == 3 && b == 9) || (a == 9 && b == 3)) << a << " " << b;
    }
    // An assigned unit leaves the count of free units of its class, so none of the two destroyers
    // remains.
    EXPECT_EQ(gAiFreeUnitCounts[CLASS_DESTROYER], 0);
}

}  // namespace
