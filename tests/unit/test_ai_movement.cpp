// The computer's movement search: toward a target through the half of the reach that faces it,
// into the best-defended hex at a target it cannot enter, and away from the enemy.
#include "test_ai_fixture.h"

namespace {

using AiMovementTest = AiTest;

TEST_F(AiMovementTest, ATargetDueEastIsApproachedThroughTheEasternHalfOnly) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 4, 5);
    tank->movePoints = 2;
    uint16_t x, y;
    FindAiHexTowardTarget(tank, 10, 5, &x, &y, false, 0);
    ASSERT_NE(x, kAiNoHex);
    EXPECT_GE(x, 4);
    // Of the hexes nearest the target in that half the first of the scan order is taken:
    // columns from the right edge, rows from the top.
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 4);
    // Due west the search looks only west.
    FindAiHexTowardTarget(tank, 1, 5, &x, &y, false, 0);
    ASSERT_NE(x, kAiNoHex);
    EXPECT_LE(x, 4);
    // A reserve of more points than any neighbour leaves keeps the unit where it is.
    FindAiHexTowardTarget(tank, 10, 5, &x, &y, false, 3);
    EXPECT_EQ(x, kAiNoHex);
}

TEST_F(AiMovementTest, AtATargetItCannotEnterInfantryTakesCoverWhereATankTakesTheOpen) {
    // The city target is held by a friendly fort; around it a hill first in the scan order, a
    // forest last, the rest clear.
    Terrain(6, 5, TERRAIN_CITY);
    Put(0, 5, EQ_FORT, 6, 5);
    Terrain(5, 4, TERRAIN_HILL);
    Terrain(7, 6, TERRAIN_FOREST);
    struct Case {
        uint16_t equip;
        uint16_t x, y;
    } cases[] = {{EQ_INFANTRY, 7, 6}, {EQ_TANK, 5, 4}};
    for (const Case& c : cases) {
        UnitRecord* u = Put(0, 0, c.equip, 3, 5);
        u->movePoints = 6;
        u->aiAssignment = AI_ADVANCE;
        u->aiTargetX = 6;
        u->aiTargetY = 5;
        uint16_t x, y;
        ASSERT_TRUE(ChooseAiHexNearTarget(u, false, false, &x, &y));
        EXPECT_EQ(x, c.x) << "equipment " << c.equip;
        EXPECT_EQ(y, c.y) << "equipment " << c.equip;
    }
    EXPECT_EQ(GetAiTerrainValue(GetUnitPtr(0, 0), 7, 6), 1) << "a tank halves the forest";
}

TEST_F(AiMovementTest, AUnitWellDefendedBesideItsTargetStays) {
    Put(0, 5, EQ_FORT, 6, 5);
    Terrain(5, 5, TERRAIN_FOREST);
    UnitRecord* inf = Put(0, 0, EQ_INFANTRY, 5, 5);
    inf->aiAssignment = AI_OBJECTIVE;
    inf->aiTargetX = 6;
    inf->aiTargetY = 5;
    ASSERT_EQ(GetAiTerrainValue(inf, 5, 5), 4);
    uint16_t x, y;
    EXPECT_FALSE(ChooseAiHexNearTarget(inf, false, false, &x, &y));
    EXPECT_FALSE(MoveAiUnitNearTarget(inf, false, false));
    EXPECT_EQ(+inf->x, 5);
    // On clear ground it moves up beside the target instead.
    Terrain(5, 5, TERRAIN_CLEAR);
    EXPECT_TRUE(ChooseAiHexNearTarget(inf, false, false, &x, &y));
}

TEST_F(AiMovementTest, EnemiesNearAndSafeHexes) {
    UnitRecord* enemy = Put(1, 0, EQ_TANK, 8, 5);
    EXPECT_TRUE(IsEnemyNearHex(7, 5, 0, false));
    EXPECT_FALSE(IsEnemyNearHex(3, 5, 0, false));
    EXPECT_FALSE(IsEnemyNearHex(7, 5, 1, false)) << "no enemy of its own side";
    // Wide, the enemy counts only within its spotting range of the hex.
    EXPECT_TRUE(IsEnemyThreateningHex(8, 5, 7, 5, 0, true, 0));
    EXPECT_FALSE(IsEnemyThreateningHex(8, 5, 2, 5, 0, true, 0));
    enemy->spotted = 1;
    EXPECT_FALSE(IsEnemyNearHex(7, 5, 0, false)) << "an enemy not seen threatens nothing";
    enemy->spotted = 4;
    UnitRecord* inf = Put(0, 0, EQ_INFANTRY, 6, 5);
    for (uint16_t roll = 1; roll <= 4; ++roll) {
        gRollReplay = 1;
        gRollIndex = 0;
        gRollTable[0] = roll;
        uint16_t x, y;
        FindAiSafeHex(inf, &x, &y, false);
        ASSERT_NE(x, kAiNoHex) << "roll " << roll;
        EXPECT_GE(HexDistance(x, y, 8, 5), 3) << "roll " << roll;
    }
    gRollReplay = 0;
}

}  // namespace
