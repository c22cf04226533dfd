// Leaders: the chance of gaining one, the slots, the names by nation, the draw of a power that
// suits the unit, and a draw that must end even when the dice have run out of recorded rolls.
#include <gtest/gtest.h>

#include "Leader.h"
#include "UnitRulesFixture.h"

namespace {

// Equipment numbers that SetUp registers one by one with AddType. They are only keys into the
// equipment table: a test may call AddType on the same number again to give it another class or
// range, as the table of powers and classes further down does with kInfantry.
enum : uint16_t {
    kInfantry = 1,
    kTank = 2,
    kArtillery = 3,
    kAirDefense = 4,
    kFighter = 5,
    kFort = 6,
    kDestroyer = 7,
    kHelicopter = 8,
};

class LeaderTest : public UnitRulesTest {
protected:
    // The base SetUp runs first, so that the eight types are added to the state it prepares and
    // not before it.
    void SetUp() override {
        UnitRulesTest::SetUp();
        AddType(kInfantry, CLASS_INFANTRY);
        AddType(kTank, CLASS_TANK);
        AddType(kArtillery, CLASS_ARTILLERY);
        AddType(kAirDefense, CLASS_AIR_DEFENSE);
        AddType(kFighter, CLASS_FIGHTER);
        AddType(kFort, CLASS_FORT);
        AddType(kDestroyer, CLASS_DESTROYER);
        AddType(kHelicopter, CLASS_HELICOPTER);
    }
};

// A leader carries two powers, the drawn one and the one of its class, and UnitHasLeaderPower
// answers yes to either. With 28 and 1 given, both are found and 2 is not.
TEST_F(LeaderTest, EitherPowerOfTheSlotCounts) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    // No leader yet: asking for power 0 must not match the zero of an empty record.
    EXPECT_FALSE(UnitHasLeaderPower(unit, 0));
    GiveLeader(unit, 3, 28, 1);
    EXPECT_TRUE(UnitHasLeaderPower(unit, 28));
    EXPECT_TRUE(UnitHasLeaderPower(unit, 1));
    EXPECT_FALSE(UnitHasLeaderPower(unit, 2));
    // A slot number from a file past the 15 slots names no leader.
    unit->leaderSlot = kLeaderSlots + 1;
    EXPECT_FALSE(UnitHasLeaderPower(unit, 28));
    EXPECT_FALSE(UnitHasLeaderPower(nullptr, 28));
}

// The rows must lie end to end: each row starts where the one before it stopped, so a running sum
// of the counts predicts every start. A gap or an overlap shows at the first row after it. The
// last row is empty and stands apart from the sum.
TEST_F(LeaderTest, TheNameRowsCoverThePersonalNamesInOrder) {
    uint32_t next = 0;
    for (int32_t row = 0; row < kLeaderNameRows - 1; ++row) {
        EXPECT_EQ(gLeaderNameRows[row].first, next) << "row " << row;
        next += gLeaderNameRows[row].count;
    }
    EXPECT_EQ(next, 1000u);
    EXPECT_EQ(gLeaderNameRows[kLeaderNameRows - 1].count, 0);
}

TEST_F(LeaderTest, ANationNamesItsLeadersFromItsRowWrappingPast31) {
    struct Row {
        int32_t nation;
        uint16_t roll;
        uint16_t line;
    };
    const Row rows[] = {
        {1, 1, 0}, {1, 90, 89}, {2, 1, 90}, {20, 70, 669}, {31, 30, 999}, {33, 5, 4},  // wraps to nation 1's row
        {0, 0, 0}, {32, 0, 0},                                                         // the empty row: line 0, no dice
    };
    for (const Row& r : rows) {
        ReplayRolls({r.roll});
        EXPECT_EQ(RandomLeaderName(r.nation), r.line) << "nation " << r.nation;
        // A nation with names uses exactly one die. The empty row must leave the recorded 0
        // unread, since a roll taken there would shift every later one in a replay.
        EXPECT_EQ(gRollIndex, r.roll ? 1 : 0) << "nation " << r.nation;
    }
}

TEST_F(LeaderTest, AUnitWithNoChanceYetLeadsOnATenOrLess) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    // The 11 misses the limit of ten by one. The next roll, 7, is then what the unit keeps as its
    // leaderChance.
    ReplayRolls({11, 7});
    TryGiveUnitLeader(unit, 0, false);
    EXPECT_EQ(unit->leaderSlot, 0);
    EXPECT_EQ(unit->leaderChance, 7);

    // The 7 kept from the failed try would change the limit, so it is cleared to test a 10 against
    // the starting limit once more.
    unit->leaderChance = 0;
    // The d100, the name, the power: 20 + 8 is power 28.
    ReplayRolls({10, 3, 20});
    TryGiveUnitLeader(unit, 0, false);
    ASSERT_EQ(unit->leaderSlot, 1);
    const LeaderRecord& leader = gLeaderTable[0][0];
    EXPECT_EQ(leader.leaderFlags & LEADER_IN_USE, LEADER_IN_USE);
    // Rows are indexed by nation minus one, and a name roll of 3 is the third line of the row, its
    // start plus 2. The unary plus passes a copy of the value, so that EXPECT_EQ does not bind a
    // reference to the field of the record.
    EXPECT_EQ(+leader.leaderName, gLeaderNameRows[NATION_CHINA - 1].first + 2);
    EXPECT_EQ(leader.power, 28);
    EXPECT_EQ(leader.classPower, 1);
}

// The third roll gives a power that a tank may not have, so the draw has to take a fourth one: 23
// + 8 = 31. The class power is 2 here, against 1 for the infantry above.
TEST_F(LeaderTest, AForcedLeaderAlwaysComesAndStillDrawsASuitablePower) {
    UnitRecord* unit = Place(0, 0, kTank, 5, 5);
    // 100 against a chance of 120; name; power 17 + 8 = 25 suits only aircraft, 31 only tanks.
    ReplayRolls({100, 1, 17, 23});
    TryGiveUnitLeader(unit, kRandomLeaderPower, true);
    ASSERT_EQ(unit->leaderSlot, 1);
    EXPECT_EQ(gLeaderTable[0][0].power, 31);
    EXPECT_EQ(gLeaderTable[0][0].classPower, 2);

    UnitRecord* other = Place(0, 1, kTank, 6, 5);
    ReplayRolls({100, 1, 17});
    // A power named by the caller is stored as it stands. 30 is refused for a tank by
    // IsLeaderPowerAllowed, yet it must end up in the record, and the roll of 100 does not stop
    // the leader although the call is not forced.
    TryGiveUnitLeader(other, 30, false);
    ASSERT_EQ(other->leaderSlot, 2);
    EXPECT_EQ(gLeaderTable[0][1].power, 30);
}

// Rolls of 1 would pass any chance, so only the class can refuse these units. The roll index must
// stay at 0: the refusal comes before the first die. The helicopter at the end shows that not all
// aircraft are shut out.
TEST_F(LeaderTest, FortsShipsAndWarplanesNeverLead) {
    for (uint16_t equip : {kFort, kDestroyer, kFighter}) {
        UnitRecord* unit = Place(0, 0, equip, 5, 5);
        ReplayRolls({1, 1, 1});
        TryGiveUnitLeader(unit, kRandomLeaderPower, false);
        EXPECT_EQ(unit->leaderSlot, 0) << "equipment " << equip;
        EXPECT_EQ(gRollIndex, 0) << "equipment " << equip;
    }
    UnitRecord* heli = Place(0, 0, kHelicopter, 5, 5);
    ReplayRolls({1, 1, 1});
    TryGiveUnitLeader(heli, kRandomLeaderPower, false);
    EXPECT_EQ(heli->leaderSlot, 1);
}

TEST_F(LeaderTest, TheSixteenthLeaderFindsNoSlotAndAFreedSlotIsReused) {
    for (int32_t i = 0; i < kLeaderSlots; ++i) {
        // Ten units to a line keep every unit on a hex of its own: i = 9 stands on 10, 1 and i =
        // 10 on 1, 2.
        UnitRecord* unit = Place(0, i, kInfantry, 1 + i % 10, 1 + i / 10);
        ReplayRolls({1, 1, 1});
        TryGiveUnitLeader(unit, kRandomLeaderPower, false);
        // leaderSlot counts from one, because 0 means no leader, while the leader table counts
        // from zero.
        ASSERT_EQ(unit->leaderSlot, i + 1);
    }
    UnitRecord* late = Place(0, 20, kInfantry, 8, 8);
    ReplayRolls({1, 1, 1});
    // Even a forced leader needs a free slot; with all of them taken the unit stays at 0.
    TryGiveUnitLeader(late, kRandomLeaderPower, true);
    EXPECT_EQ(late->leaderSlot, 0);

    // The unit of slot 4 is gone: the next leader takes slot 4, the lowest free one.
    UnitRecord* gone = GetUnitPtr(0, 4);
    // FreeLeaderSlot takes the index from zero, so the unit's number 5 becomes slot 4.
    FreeLeaderSlot(0, gone->leaderSlot - 1);
    gone->status = UNIT_FREE;
    ReplayRolls({1, 1, 1});
    TryGiveUnitLeader(late, kRandomLeaderPower, false);
    EXPECT_EQ(late->leaderSlot, 5);
    EXPECT_EQ(AssignLeaderSlot(7), -1);
}

// Past the 200 recorded rolls every die shows its mean, so the drawn power would be 25 again and
// again. The draw then takes the first suitable power from there upwards, wrapping at 43.
TEST_F(LeaderTest, ADrawPastTheRecordedRollsEndsOnTheNextSuitablePower) {
    struct Row {
        uint16_t equip;
        bool replay;
        uint8_t power;
    };
    // Each power is the first from 25 upwards that suits the class. Infantry takes 26, artillery
    // passes over it to 27, and air defense passes over 26, 27 and 28 to 29.
    const Row rows[] = {
        {kInfantry, false, 26},  {kArtillery, false, 27}, {kAirDefense, false, 29},
        {kAirDefense, true, 29}, {kFighter, true, 25},  // an aircraft takes 25 as it stands
    };
    for (const Row& r : rows) {
        // Every row starts with an empty table, so that the leader is found in slot 1 and record 0
        // each time.
        ClearLeaderTable();
        UnitRecord* unit = Place(0, 0, r.equip, 5, 5);
        // Only helicopters of the aircraft lead; the fighter is tested through its power rules.
        if (r.equip == kFighter) unit->baseEquip = kHelicopter;
        // Just one of the two modes is on in a row. The index stands on the first position past
        // the table, so no roll can be stored or read, and the draw has to end in either mode.
        gRollRecord = r.replay ? 0 : 1;
        gRollReplay = r.replay ? 1 : 0;
        gRollIndex = kRollTableSize;
        TryGiveUnitLeader(unit, kRandomLeaderPower, false);
        ASSERT_EQ(unit->leaderSlot, 1) << "equipment " << r.equip;
        EXPECT_EQ(gLeaderTable[0][0].power, r.power) << "equipment " << r.equip;
    }
}

TEST_F(LeaderTest, PowersSuitTheClassOfTheEquipmentInUse) {
    struct Row {
        int32_t power;
        uint8_t unitClass;
        uint32_t flags;
        uint8_t range;
        bool allowed;
    };
    // The rows stand in pairs around a rule, with one thing changed between them. Power 37 goes to
    // a tank of range 2 but not of range 1, nor to an antitank gun of range 2; 21 and 28 suit
    // infantry until a flag marks it as engineers or light infantry.
    const Row rows[] = {
        {11, CLASS_TANK, 0, 1, true},
        {11, CLASS_ARTILLERY, 0, 1, false},
        {17, CLASS_INFANTRY, 0, 1, true},
        {17, CLASS_TANK, 0, 1, false},
        {18, CLASS_HELICOPTER, 0, 1, true},
        {18, CLASS_TANK, 0, 1, false},
        {19, CLASS_TANK, 0, 1, false},
        {21, CLASS_INFANTRY, 0, 1, true},
        {21, CLASS_INFANTRY, EQUIP_ENGINEER_1, 1, false},
        {24, CLASS_RECON, 0, 1, false},
        {24, CLASS_HELICOPTER, 0, 1, false},
        {27, CLASS_AIR_DEFENSE, 0, 1, false},
        {28, CLASS_INFANTRY, 0, 1, true},
        {28, CLASS_INFANTRY, EQUIP_LIGHT_INFANTRY, 1, false},
        {30, CLASS_ANTITANK, 0, 1, true},
        {30, CLASS_TANK, 0, 1, false},
        {31, CLASS_TANK, 0, 1, true},
        {33, CLASS_FIGHTER, 0, 1, false},
        {37, CLASS_TANK, 0, 1, false},
        {37, CLASS_TANK, 0, 2, true},
        {37, CLASS_ANTITANK, 0, 2, false},
        {42, CLASS_ARTILLERY, 0, 1, true},
        {42, CLASS_TANK, 0, 1, false},
        {9, CLASS_AIR_DEFENSE, 0, 1, true},
    };
    for (const Row& r : rows) {
        // Equipment number 1 gets the class of the row, whatever its constant is called. The rows
        // count on AddType giving a fresh record, since the flags are only added to it with |=.
        EquipRecord& equip = AddType(kInfantry, r.unitClass);
        equip.flags |= r.flags;
        equip.range = r.range;
        UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
        // The plus makes the class print as a number; a uint8_t would go to the stream as a
        // character.
        EXPECT_EQ(IsLeaderPowerAllowed(r.power, unit), r.allowed) << "power " << r.power << " class " << +r.unitClass;
    }
}

// Power 14 is asked for under one condition at a time. The campaign allows it, the award flag
// takes it away again although the campaign is still on, and the editor allows it with the
// campaign switched off.
TEST_F(LeaderTest, HalfPriceUpgradesOnlyInACampaignOrTheEditorAndNeverForAnAward) {
    UnitRecord* unit = Place(0, 0, kTank, 5, 5);
    EXPECT_FALSE(IsLeaderPowerAllowed(14, unit));
    gCampaignActive = 1;
    EXPECT_TRUE(IsLeaderPowerAllowed(14, unit));
    unit->flags |= UNIT_AWARDED;
    EXPECT_FALSE(IsLeaderPowerAllowed(14, unit));
    gCampaignActive = 0;
    unit->flags &= ~UNIT_AWARDED;
    gInScenarioEditor = 1;
    EXPECT_TRUE(IsLeaderPowerAllowed(14, unit));
}

// The bonus applies only to a range above zero: 3 becomes 4, while 0 stays 0, so that a unit
// without a range does not gain one from its leader. A null unit has range 0.
TEST_F(LeaderTest, PowerFiveAddsOneToARangeThatExists) {
    AddType(kArtillery, CLASS_ARTILLERY).range = 3;
    UnitRecord* gun = Place(0, 0, kArtillery, 5, 5);
    EXPECT_EQ(GetUnitRange(gun), 3);
    GiveLeader(gun, 0, 5);
    EXPECT_EQ(GetUnitRange(gun), 4);
    AddType(kTank, CLASS_TANK).range = 0;
    UnitRecord* tank = Place(0, 1, kTank, 6, 5);
    // The second leader goes into slot 1, because slot 0 still belongs to the gun.
    GiveLeader(tank, 1, 5);
    EXPECT_EQ(GetUnitRange(tank), 0);
    EXPECT_EQ(GetUnitRange(nullptr), 0);
}

}  // namespace
