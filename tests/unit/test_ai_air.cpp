// The computer's air missions: which enemy units each pass goes for, the points each needs
// before it starts and after every strike, and that no test aircraft is left behind.
#include "AiAirMissions.h"
#include "Airpower.h"
#include "test_ai_fixture.h"

namespace {

class AiAirTest : public AiBuyTest {
protected:
    void SetUp() override {
        AiBuyTest::SetUp();
        ResetAirMissionState();
        gCurrentPlayer = 1;
        gPlayerTable[1].computer = 1;
    }
    void TearDown() override {
        ResetAirMissionState();
        AiBuyTest::TearDown();
    }
    // The side record is packed: its points are read and written by value.
    static uint16_t Points(int32_t player) { return gScenarioHeader.sides[player].currentAirPoints; }
    static void SetPoints(int32_t player, uint16_t points) { gScenarioHeader.sides[player].currentAirPoints = points; }
    // Units of the player in any state but free: a test aircraft left behind shows here.
    static int32_t UsedSlots(int32_t player) {
        int32_t used = 0;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i)
            if (GetUnitPtr(player, i)->status != 0) ++used;
        return used;
    }
    static UnitRecord* Enemy(int32_t index, uint16_t equip, int32_t x, int32_t y, uint8_t level) {
        UnitRecord* u = Put(0, index, equip, x, y);
        u->spotted = level;
        return u;
    }
};

TEST_F(AiAirTest, ReconGoesForUnitsHalfSeenNearItsArtilleryAndOnlyWithFogOfWar) {
    struct Case {
        uint8_t fog;
        uint16_t equip;
        uint8_t level;
        int32_t x;  // the own artillery stands at 3,5 with range 3
        bool flown;
    } cases[] = {
        {0, EQ_INFANTRY, 2, 5, false},  // no fog of war, no recon
        {1, EQ_INFANTRY, 2, 5, true},   {1, EQ_INFANTRY, 3, 5, false}, {1, EQ_ARTILLERY, 3, 5, true},
        {1, EQ_ARTILLERY, 4, 5, false}, {1, EQ_INFANTRY, 1, 5, false},
        {1, EQ_INFANTRY, 2, 6, false},  // three hexes away: not below the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fog " << int(c.fog) << " equip " << c.equip << " level "
                                        << int(c.level) << " x " << c.x);
        ResetUnitTable();
        ClearMoveMap();
        gFogOfWar = c.fog;
        Put(1, 0, EQ_ARTILLERY, 3, 5);
        Enemy(0, c.equip, c.x, 5, c.level);
        SetPoints(1, 3);  // one recon mission
        DoAiReconMissions(1);
        EXPECT_EQ(Points(1), c.flown ? 1 : 3);
        EXPECT_EQ(UsedSlots(1), 1);
        EXPECT_EQ(gAirMissionUnit, nullptr);
    }
    gFogOfWar = 0;
}

TEST_F(AiAirTest, AirDefenseStrikesNeedFifteenPointsAndStopBelowTen) {
    struct Case {
        uint16_t points;
        uint16_t left;
    } cases[] = {{14, 14}, {15, 5}, {24, 9}, {30, 15}};  // 30: all three seen ones struck
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "points " << c.points);
        ResetUnitTable();
        ClearMoveMap();
        Enemy(0, EQ_AIR_DEFENSE, 3, 3, 3);
        Enemy(1, EQ_AIR_DEFENSE, 6, 6, 3);
        Enemy(2, EQ_AIR_DEFENSE, 8, 3, 4);
        Enemy(3, EQ_AIR_DEFENSE, 8, 8, 2);  // not seen well enough
        Enemy(4, EQ_TANK, 3, 8, 4);         // no air defence
        SetPoints(1, c.points);
        DoAiAirDefenseStrikes(1);
        EXPECT_EQ(Points(1), c.left);
        EXPECT_EQ(UsedSlots(1), 0);
        EXPECT_EQ(gAirMissionUnit, nullptr);
    }
}

TEST_F(AiAirTest, ArmourStrikesTakeEveryTankFirstAndNeedAStrongFriendNear) {
    // The infantry comes first in slot order, yet the tank is struck first.
    Enemy(0, EQ_INFANTRY, 5, 5, 4);
    UnitRecord* tank = Enemy(1, EQ_TANK, 5, 7, 4);
    Put(1, 0, EQ_TANK, 3, 6);
    SetPoints(1, 12);  // one strike
    DoAiArmorStrikes(1);
    EXPECT_EQ(Points(1), 2);
    EXPECT_EQ(+gCombatSlots[SLOT_DEFENDER].unit.index, +tank->index);
    EXPECT_EQ(UsedSlots(1), 1);

    struct Case {
        uint8_t friendStrength, targetStrength, level;
        int32_t friendX;
        bool flown;
    } cases[] = {
        {8, 8, 4, 3, true},   {7, 10, 4, 3, false},  // the friend must be strong
        {10, 7, 4, 3, false},                        // so must the target
        {10, 10, 3, 3, false},                       // and fully seen
        {10, 10, 4, 11, false},                      // six hexes away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "friend " << int(c.friendStrength) << " target "
                                        << int(c.targetStrength) << " level " << int(c.level));
        ResetUnitTable();
        ClearMoveMap();
        UnitRecord* target = Enemy(0, EQ_TANK, 5, 6, c.level);
        target->strength = c.targetStrength;
        Put(1, 0, EQ_INFANTRY, c.friendX, 6)->strength = c.friendStrength;
        SetPoints(1, 10);
        DoAiArmorStrikes(1);
        EXPECT_EQ(Points(1), c.flown ? 0 : 10);
        EXPECT_EQ(UsedSlots(1), 1);
    }
}

TEST_F(AiAirTest, ArmourStrikesAvoidSpottedAirDefence) {
    Enemy(0, EQ_TANK, 5, 6, 4);
    Enemy(1, EQ_AIR_DEFENSE, 6, 6, 3);
    Put(1, 0, EQ_TANK, 3, 6);
    SetPoints(1, 10);
    DoAiArmorStrikes(1);
    EXPECT_EQ(Points(1), 10);
    EXPECT_EQ(UsedSlots(1), 1);
}

TEST_F(AiAirTest, FinishingStrikesFlyOnlyWhatTheEstimateDestroys) {
    // Full-strength targets survive the estimate: nothing is flown and every test aircraft goes.
    Enemy(0, EQ_TANK, 4, 4, 4);
    Enemy(1, EQ_INFANTRY, 7, 7, 4);
    SetPoints(1, 20);
    DoAiFinishingStrikes(1);
    EXPECT_EQ(Points(1), 20);
    EXPECT_EQ(UsedSlots(1), 0);
    EXPECT_EQ(gAirMissionUnit, nullptr);
    EXPECT_EQ(gAirStrikeEstimate, 0);

    // A unit of strength 1 is finished off.
    UnitRecord* weak = Enemy(2, EQ_INFANTRY, 8, 3, 4);
    weak->strength = 1;
    DoAiFinishingStrikes(1);
    EXPECT_EQ(Points(1), 10);
    EXPECT_EQ(UsedSlots(1), 0);
}

TEST_F(AiAirTest, NoPassFliesWithoutPointsAircraftOrAnActivePlayer) {
    Enemy(0, EQ_AIR_DEFENSE, 3, 3, 4);
    Enemy(1, EQ_TANK, 5, 6, 4)->strength = 1;
    Put(1, 0, EQ_TANK, 3, 6);
    SetPoints(1, 9);
    DoAiArmorStrikes(1);
    DoAiFinishingStrikes(1);
    EXPECT_EQ(Points(1), 9);
    // No aircraft of the nation.
    SetPoints(1, 40);
    gEquipTable[EQ_STRIKE_PLANE].airMission = 0;
    DoAiAirDefenseStrikes(1);
    DoAiArmorStrikes(1);
    DoAiFinishingStrikes(1);
    EXPECT_EQ(Points(1), 40);
    gEquipTable[EQ_STRIKE_PLANE].airMission = 0x7F;
    for (int32_t player : {-1, 4, 2}) {
        DoAiAirDefenseStrikes(player);
        DoAiArmorStrikes(player);
        DoAiFinishingStrikes(player);
        DoAiReconMissions(player);
    }
    EXPECT_EQ(UsedSlots(1), 1);
}

}  // namespace
