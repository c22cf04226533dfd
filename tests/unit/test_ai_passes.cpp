// The computer's objective passes and support positions: who may enter an objective, the units
// pulled back for replacements, recon sent to poorly seen clusters, empty hexes taken, artillery
// placed by its own units, and air bases.
#include "test_ai_fixture.h"

namespace {

using AiPassesTest = AiTest;

// One objective of player 0 on (x, y) wanting one unit, with the given units listed.
AiObjective& OneObjective(int32_t x, int32_t y, std::initializer_list<UnitRecord*> units) {
    BuildAiObjectiveList(0);
    EXPECT_EQ(gAiObjectiveCount, 1);
    AiObjective& o = gAiObjectives[0];
    EXPECT_EQ(o.x, x);
    EXPECT_EQ(o.y, y);
    o.wanted = 1;
    for (UnitRecord* u : units) {
        u->aiAssignment = AI_OBJECTIVE;
        u->aiTargetX = static_cast<uint16_t>(x);
        u->aiTargetY = static_cast<uint16_t>(y);
        o.assigned[o.assignedCount++] = u;
    }
    return o;
}

TEST_F(AiPassesTest, AnObjectiveHeldByAnAllyIsNeverEntered) {
    gPlayerTable[2].active = 1;
    gPlayerTable[2].side = 0;
    Own(5, 5, 0, HEXDATA_VICTORY);
    UnitRecord* ally = Put(2, 0, EQ_INFANTRY, 5, 5);
    UnitRecord* tank = Put(0, 0, EQ_TANK, 3, 5);
    OneObjective(5, 5, {tank});
    OccupyAiObjectives(0);
    ImproveAiObjectiveOccupants(0);
    EXPECT_EQ(+tank->x, 3);
    EXPECT_EQ(+ally->x, 5);
    // Once the ally has gone the tank takes the hex.
    ally->status = UNIT_FREE;
    MarkUnitsOnMoveMap();
    const uint16_t budget = gAiActionBudget;
    OccupyAiObjectives(0);
    EXPECT_EQ(+tank->x, 5);
    EXPECT_EQ(+tank->y, 5);
    EXPECT_EQ(gAiActionBudget, budget - 1);
}

TEST_F(AiPassesTest, AUnitNeedingReplacementsOnItsVictoryHexStays) {
    Own(5, 5, 0, HEXDATA_VICTORY);
    Put(1, 0, EQ_INFANTRY, 6, 5);  // next to it: no replacements here
    UnitRecord* held = Put(0, 0, EQ_TANK, 5, 5);
    UnitRecord* away = Put(0, 1, EQ_TANK, 6, 6);
    for (UnitRecord* u : {held, away}) {
        u->strength = 4;
        u->ammo = 0;  // nothing to fire before pulling back
        u->aiAssignment = AI_REFIT;
    }
    ASSERT_FALSE(CanGiveReplacements(held));
    DoAiReplacementPass(0);
    EXPECT_EQ(+held->x, 5);
    EXPECT_EQ(+held->y, 5);
    EXPECT_FALSE(away->x == 6 && away->y == 6) << "the unit off the victory hex was not pulled back";
    EXPECT_FALSE(IsEnemyNearHex(away->x, away->y, 0, false));
}

TEST_F(AiPassesTest, ReconScoutsOnlyHotSpotsItsSideSeesPoorly) {
    UnitRecord* recon = Put(0, 0, EQ_RECON, 3, 5);
    recon->movePoints = 6;
    gAiEnemyHotSpots = {{{7, 5, 4}}, 1};
    GetSpotCell(7, 5)->seen0 = 5;
    DoAiReconPass(0);
    EXPECT_EQ(+recon->x, 3) << "a hot spot already seen well";
    EXPECT_EQ(+recon->aiTargetX, 0);
    GetSpotCell(7, 5)->seen0 = 2;
    DoAiReconPass(0);
    EXPECT_EQ(+recon->aiTargetX, 7);
    EXPECT_EQ(+recon->aiTargetY, 5);
    EXPECT_NE(+recon->x, 3);
}

TEST_F(AiPassesTest, ATakerOfAnEmptyHexStartsWithItsFullMovePointsAgain) {
    Own(7, 5, 1);
    UnitRecord* tank = Put(0, 0, EQ_TANK, 3, 5);
    tank->movePoints = 1;  // spent most of its move, not marked as moved
    CaptureAiHexesOfKind(0, 1);
    EXPECT_EQ(+tank->x, 7);
    EXPECT_EQ(+tank->y, 5);
    EXPECT_EQ(GetHexOwner(gScenarioHeader.hexData[5][7]), 0);
    // A unit holding an objective of a higher kind stays on it.
    Own(7, 8, 1);
    Own(4, 8, 0, HEXDATA_VICTORY);
    UnitRecord* holder = Put(0, 1, EQ_TANK, 4, 8);
    holder->aiAssignment = AI_OBJECTIVE;
    holder->aiTargetX = 4;
    holder->aiTargetY = 8;
    tank->flags |= UNIT_MOVED;
    CaptureAiHexesOfKind(0, 1);
    EXPECT_EQ(+holder->x, 4);
}

TEST_F(AiPassesTest, ArtilleryWithNoTargetGoesNextToItsOwnUnits) {
    UnitRecord* gun = Put(0, 0, EQ_ARTILLERY, 2, 2);
    Put(0, 1, EQ_TANK, 6, 7);
    UnitRecord* enemy = Put(1, 0, EQ_TANK, 10, 2);
    gFogOfWar = 1;
    enemy->spotted = 1;  // not seen: no target
    PositionAiSupportUnit(gun, false);
    EXPECT_LE(QuickHexDistance(gun->x, gun->y, 6, 7), GetUnitRange(gun));
    // A unit that may not move is left where it is.
    const uint16_t x = gun->x;
    gun->flags &= ~UNIT_MAY_MOVE;
    Put(0, 1, EQ_TANK, 2, 9);
    PositionAiSupportUnit(gun, false);
    EXPECT_EQ(+gun->x, x);
}

TEST_F(AiPassesTest, ExposureCountsEnemiesThatMayStartAttacksInReach) {
    UnitRecord* inf = Put(0, 0, EQ_INFANTRY, 5, 5);
    EXPECT_EQ(GetAiHexExposure(inf, 5, 5, false), 0);
    UnitRecord* tank = Put(1, 0, EQ_TANK, 6, 5);
    const uint16_t near = GetAiHexExposure(inf, 5, 5, false);
    EXPECT_GT(near, 0);
    EXPECT_EQ(GetAiHexExposure(inf, 1, 5, false), near / 2) << "beyond its range the danger is halved";
    tank->x = 11;
    EXPECT_EQ(GetAiHexExposure(inf, 5, 5, false), 0) << "out of reach";
    tank->x = 6;
    gEquipTable[EQ_TANK].flags |= EQUIP_DEF_SOFT_ATTACK;
    EXPECT_EQ(GetAiHexExposure(inf, 5, 5, false), 0) << "it fires back but starts no attack on soft targets";
    gEquipTable[EQ_TANK].flags &= ~EQUIP_DEF_SOFT_ATTACK;
    Put(1, 0, EQ_ARTILLERY, 7, 5);
    EXPECT_EQ(GetAiHexExposure(inf, 5, 5, true), 0) << "artillery left out";
}

TEST_F(AiPassesTest, AirBasesFreeFirstThenNearestAndTransportsSentThere) {
    AddType(7, CLASS_AIRTRANS, TARGET_AIR, 0, 0, 4, 0);
    gEquipTable[7].medium = 1;
    gEquipTable[7].moveMode = MOVE_AIR;
    gEquipCount = 8;
    UnitRecord* plane = Put(0, 0, 7, 5, 5);
    EXPECT_FALSE(FindAiAirBase(plane, false)) << "no airfield";
    EXPECT_FALSE(MarkAiAirTransport(plane));
    gAirfields[0] = {6, 5, 6, 5};
    gAirfields[1] = {9, 9, 9, 9};
    gAirfields[2] = {2, 2, 2, 2};
    gAirfieldCount = 3;
    Own(6, 5, 0);
    Own(9, 9, 0);
    Own(2, 2, 1);  // the enemy's
    Put(0, 1, EQ_TANK, 6, 5);  // the near field's ground is taken
    ASSERT_TRUE(FindAiAirBase(plane, false));
    EXPECT_EQ(+plane->aiTargetX, 6);
    ASSERT_TRUE(FindAiAirBase(plane, true));
    EXPECT_EQ(+plane->aiTargetX, 9) << "a free field wins over a nearer one";
    EXPECT_TRUE(MarkAiAirTransport(plane));
    EXPECT_EQ(plane->aiAssignment, AI_ADVANCE);
    CountFreeAiUnits(0);
    EXPECT_EQ(gAiFreeUnitCounts[CLASS_AIRTRANS], 0);
    EXPECT_EQ(gAiFreeUnitCounts[CLASS_TANK], 1);
}

}  // namespace
