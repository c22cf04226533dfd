// The computer's objectives: which hexes it lists and in what order, how many units it wants on
// them, which units it assigns, and the unit states for replacements and ammunition.
#include "test_ai_fixture.h"

namespace {

using AiObjectivesTest = AiTest;

// Kinds run from 3 for victory hexes and marked AI objectives, through 2 for supply hexes not yet
// paid for, down to 1 for plain hexes. Kind 0 means the hex is no objective for this query.
TEST_F(AiObjectivesTest, HexKindsBySideAndMarks) {
    struct Case {
        int32_t owner;  // -1 none
        uint32_t bits;
        // True asks about hexes of the player's own side, false about the others. A victory hex
        // without an owner counts among the others, while a plain hex without an owner counts for
        // neither.
        bool ownSide;
        int32_t kind;
    } cases[] = {
        {0, HEXDATA_VICTORY, true, 3},   {0, HEXDATA_VICTORY, false, 0},
        {1, HEXDATA_VICTORY, false, 3},  {-1, HEXDATA_VICTORY, false, 3},
        {-1, HEXDATA_VICTORY, true, 0},  {-1, 0, false, 0},
        {1, HEXDATA_SUPPLY, false, 2},   {1, HEXDATA_SUPPLY | HEXDATA_CAPTURE_PAID, false, 1},
        {1, 0, false, 1},                {0, HEXDATA_AI_OBJECTIVE, true, 3},
        {0, 0, true, 1},                 {1, 0, true, 0},
    };
    for (const Case& c : cases) {
        // Own only adds marks to those already on the hex, so without this reset the marks of one
        // case would carry into the next.
        gScenarioHeader.hexData[4][4] = HexData{};
        // Own also sets the owner and side, so a hex without an owner gets its marks directly.
        if (c.owner >= 0)
            Own(4, 4, c.owner, c.bits);
        else
            gScenarioHeader.hexData[4][4].bits = c.bits;
        EXPECT_EQ(ClassifyHexForAi(4, 4, 0, c.ownSide), c.kind)
            << "owner " << c.owner << " bits " << std::hex << c.bits << " own side " << c.ownSide;
    }
}

TEST_F(AiObjectivesTest, AFullListKeepsTheVictoryHexFirstAndDropsTheLastLesserHex) {
    gMapBlock.width = 12;
    gMapBlock.height = 12;
    // 30 plain own hexes in scan order (columns outer), then the victory hex last of all.
    int32_t placed = 0;
    int32_t lastX = 0, lastY = 0;
    // The 30 hexes fill columns 0 and 1 with 24, then rows 0 to 5 of column 2, so the last one
    // placed is (2,5).
    for (int32_t x = 0; x < 12 && placed < 30; ++x)
        for (int32_t y = 0; y < 12 && placed < 30; ++y) {
            Own(x, y, 0);
            lastX = x;
            lastY = y;
            ++placed;
        }
    Own(11, 11, 0, HEXDATA_VICTORY);
    BuildAiObjectiveList(0);
    // There are 31 candidates for 30 places. The victory hex is scanned last but still goes to the
    // front, and (2,5) falls off the end.
    ASSERT_EQ(gAiObjectiveCount, 30);
    EXPECT_EQ(gAiObjectives[0].kind, 3);
    EXPECT_EQ(gAiObjectives[0].x, 11);
    EXPECT_EQ(gAiObjectives[0].y, 11);
    for (int32_t i = 1; i < 30; ++i) {
        EXPECT_EQ(gAiObjectives[i].kind, 1);
        EXPECT_FALSE(gAiObjectives[i].x == lastX && gAiObjectives[i].y == lastY) << "the last lesser hex stayed";
    }
}

TEST_F(AiObjectivesTest, ANarrowTallMapYieldsObjectivesInEveryRow) {
    gMapBlock.width = 4;
    // The height far exceeds the width, so a scan that mixed up the two limits would miss most
    // rows.
    gMapBlock.height = 30;
    for (int32_t y = 0; y < 30; ++y) Own(2, y, 0, y == 29 ? uint32_t{HEXDATA_VICTORY} : 0u);
    BuildAiObjectiveList(0);
    // The 30 hexes just fill the list, so none is dropped and each row must appear.
    ASSERT_EQ(gAiObjectiveCount, 30);
    bool rows[30] = {};
    // Rows are ticked off in a table because the order differs from the scan: the victory hex in
    // row 29 moves to the front.
    for (int32_t i = 0; i < gAiObjectiveCount; ++i) rows[gAiObjectives[i].y] = true;
    for (int32_t y = 0; y < 30; ++y) EXPECT_TRUE(rows[y]) << "row " << y;
}

TEST_F(AiObjectivesTest, WantedUnitsByPostureKindAndEnemies) {
    Own(3, 3, 0, HEXDATA_VICTORY);
    Own(8, 8, 0);
    Put(1, 0, EQ_TANK, 8, 4);  // four hexes from the plain hex
    struct Case {
        uint8_t posture;
        bool hotSpotNear;
        int32_t victoryWanted, plainWanted;
    } cases[] = {{0, false, 3, 1}, {1, false, 1, 0}, {1, true, 3, 0}, {2, false, 0, 0}};
    for (const Case& c : cases) {
        Stance(0, c.posture);
        // The hot spot of the third case would otherwise still be listed in the fourth.
        gAiEnemyHotSpots.count = 0;
        if (c.hotSpotNear) gAiEnemyHotSpots = {{{4, 4, 5}}, 1};
        // The order matters: the list must exist before threats are counted on its entries and the
        // wanted numbers are set.
        BuildAiObjectiveList(0);
        CountAiObjectiveThreats(0);
        SetAiObjectiveWants(0);
        ASSERT_EQ(gAiObjectiveCount, 2);
        EXPECT_EQ(gAiObjectives[0].wanted, c.victoryWanted) << "posture " << int(c.posture);
        EXPECT_EQ(gAiObjectives[1].wanted, c.plainWanted) << "posture " << int(c.posture);
        // The enemy at (8,4) is in the same column as the plain hex at (8,8), so the distance is 8
        // - 4 = 4.
        EXPECT_EQ(gAiObjectives[1].nearestEnemy, 4);
    }
}

TEST_F(AiObjectivesTest, InfantryOnACloseVictoryHexIsNotTakenToALesserNeighbour) {
    Terrain(5, 5, TERRAIN_CITY);
    Own(5, 5, 0, HEXDATA_VICTORY);
    Own(6, 5, 0);
    UnitRecord* inf = Put(0, 0, EQ_INFANTRY, 5, 5);
    BuildAiObjectiveList(0);
    ASSERT_EQ(gAiObjectiveCount, 2);
    // The city makes the victory hex close terrain, so it uses the wants table for such ground.
    ASSERT_EQ(gAiObjectives[0].wants, gAiCloseTerrainWants);
    // The lesser objective asks first: the infantry stays free for the victory hex.
    gAiObjectives[1].wanted = 1;
    // The last argument is 1 for the first round and 0 for the support round. Neither may take the
    // infantry, although it stands only one hex away.
    AssignAiUnitsToObjective(&gAiObjectives[1], 0, 1);
    AssignAiUnitsToObjective(&gAiObjectives[1], 0, 0);
    EXPECT_EQ(inf->aiAssignment, AI_FREE);
    EXPECT_EQ(gAiObjectives[1].assignedCount, 0);
    gAiObjectives[0].wanted = 3;
    AssignAiUnitsToObjective(&gAiObjectives[0], 0, 1);
    EXPECT_EQ(inf->aiAssignment, AI_OBJECTIVE);
    EXPECT_EQ(+inf->aiTargetX, 5);
    EXPECT_EQ(+inf->aiTargetY, 5);
}

TEST_F(AiObjectivesTest, TheUnitOnTheObjectiveWinsATieInTheFirstRound) {
    Own(6, 6, 0, HEXDATA_VICTORY);
    UnitRecord* earlier = Put(0, 0, EQ_TANK, 4, 6);  // scanned first
    UnitRecord* onHex = Put(0, 1, EQ_TANK, 6, 6);
    BuildAiObjectiveList(0);
    // Two are wanted, so the single unit assigned below is the limit of the first round and not of
    // the wanted number.
    gAiObjectives[0].wanted = 2;
    AssignAiUnitsToObjective(&gAiObjectives[0], 0, 1);
    // Both tanks are of one type, so standing on the hex decides, not the earlier place in the
    // scan.
    EXPECT_EQ(onHex->aiAssignment, AI_OBJECTIVE);
    EXPECT_EQ(earlier->aiAssignment, AI_FREE);
    ASSERT_EQ(gAiObjectives[0].assignedCount, 1);
    // The support round then fills up to what is wanted.
    AssignAiUnitsToObjective(&gAiObjectives[0], 0, 0);
    EXPECT_EQ(earlier->aiAssignment, AI_OBJECTIVE);
    EXPECT_EQ(gAiObjectives[0].assignedCount, 2);
}

TEST_F(AiObjectivesTest, StatusAsksForABetterOccupant) {
    Own(6, 6, 0, HEXDATA_VICTORY);
    UnitRecord* recon = Put(0, 0, EQ_RECON, 6, 6);  // rated 1 on open terrain
    UnitRecord* tank = Put(0, 1, EQ_TANK, 3, 6);    // rated 3
    BuildAiObjectiveList(0);
    AiObjective& o = gAiObjectives[0];
    o.wanted = 0;
    int32_t at, best, atScore, bestScore;
    EXPECT_FALSE(GetAiObjectiveStatus(&o, &at, &best, &atScore, &bestScore)) << "nothing is wanted there";
    o.wanted = 2;
    // The units are listed by hand, recon first, so the indexes returned below are 0 for the unit
    // on the hex and 1 for the best one.
    o.assigned[0] = recon;
    o.assigned[1] = tank;
    o.assignedCount = 2;
    // True means that a listed unit is rated higher than the one on the hex, here 3 against 1.
    EXPECT_TRUE(GetAiObjectiveStatus(&o, &at, &best, &atScore, &bestScore));
    EXPECT_EQ(at, 0);
    EXPECT_EQ(atScore, 1);
    EXPECT_EQ(best, 1);
    EXPECT_EQ(bestScore, 3);
    // A null objective is accepted: the result is false and the index is set to kAiNoListedUnit.
    EXPECT_FALSE(GetAiObjectiveStatus(nullptr, &at, &best, &atScore, &bestScore));
    EXPECT_EQ(at, kAiNoListedUnit);
}

TEST_F(AiObjectivesTest, RefitStatesAndAirBases) {
    AddType(7, CLASS_FIGHTER, TARGET_AIR, 2, 2, 6, 1);
    gEquipTable[7].medium = 1;
    gEquipTable[7].moveMode = MOVE_AIR;
    gEquipCount = 8;
    UnitRecord* hurt = Put(0, 0, EQ_TANK, 3, 3);
    hurt->strength = 4;
    UnitRecord* whole = Put(0, 1, EQ_TANK, 4, 3);
    UnitRecord* plane = Put(0, 2, 7, 6, 6);
    plane->strength = 3;
    // The tank at strength 4 is marked for refit where it stands, while the plane, weaker still at
    // 3, also needs a base to go to.
    SetAiRefitStates(0);
    EXPECT_EQ(hurt->aiAssignment, AI_REFIT);
    EXPECT_EQ(whole->aiAssignment, AI_FREE);
    EXPECT_EQ(plane->aiAssignment, AI_FREE) << "no air base: no refit";
    // The base needs airfield terrain, an owner on the plane's side and an entry in the airfield
    // table. The second call then marks the plane and makes the field its target.
    Terrain(9, 9, TERRAIN_AIRFIELD);
    Own(9, 9, 0);
    gAirfields[0] = {9, 9, 9, 9};
    gAirfieldCount = 1;
    SetAiRefitStates(0);
    EXPECT_EQ(plane->aiAssignment, AI_REFIT);
    EXPECT_EQ(+plane->aiTargetX, 9);
    EXPECT_EQ(+plane->aiTargetY, 9);
}

TEST_F(AiObjectivesTest, UnitsLowOnAmmunitionAreMarkedUnlessTheyNeedReplacements) {
    UnitRecord* low = Put(0, 0, EQ_TANK, 3, 3);
    low->ammo = 4;  // half shots: below half of 10 shots
    UnitRecord* lowAndHurt = Put(0, 1, EQ_TANK, 5, 3);
    lowAndHurt->ammo = 4;
    lowAndHurt->strength = 5;
    UnitRecord* full = Put(0, 2, EQ_TANK, 7, 3);
    // In half shots 12 is 6 shots, just above half of 10, so this tank is not marked.
    full->ammo = 12;
    MarkAiUnitsForResupply(0);
    EXPECT_EQ(low->aiAssignment, AI_RESUPPLY);
    // Low strength goes before low ammunition, and this one call sets the refit state without
    // SetAiRefitStates having run.
    EXPECT_EQ(lowAndHurt->aiAssignment, AI_REFIT);
    EXPECT_EQ(full->aiAssignment, AI_FREE);
    gAmmoRule = 0;
    // The mark from the first call must be cleared, or the check below could not show that no new
    // one is set with the ammunition rule off.
    low->aiAssignment = AI_FREE;
    MarkAiUnitsForResupply(0);
    EXPECT_EQ(low->aiAssignment, AI_FREE);
}

}  // namespace
