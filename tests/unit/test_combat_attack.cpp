// The attack sequence: who fires first, what fires back, the reactions, retreat and surrender,
// the overrun, estimates that touch nothing, and attacks replayed on another machine.
#include <algorithm>
#include <vector>

#include "test_combat_fixture.h"

namespace {

int32_t Kills(const UnitRecord* u) {
    int32_t n = 0;
    for (uint8_t k : u->killsByCategory) n += k;
    return n;
}

std::vector<uint8_t> UnitTableBytes() {
    const auto* p = reinterpret_cast<const uint8_t*>(gUnitTable);
    return {p, p + sizeof gUnitTable};
}

using AttackTest = CombatTest;

TEST_F(AttackTest, ArtilleryDrawsNoReturnFireButCounterBattery) {
    UnitRecord* gun = Put(0, 0, EQ_ARTILLERY, 2, 5);
    UnitRecord* target = Put(1, 0, EQ_INFANTRY, 4, 5);
    UnitRecord* enemyGun = Put(1, 1, EQ_ARTILLERY, 2, 8);
    ASSERT_LE(HexDistance(enemyGun->x, enemyGun->y, gun->x, gun->y), gEquipTable[EQ_ARTILLERY].range);
    ASSERT_TRUE(PerformAttack(gun, target, 2, false, true, false, true, false));
    EXPECT_EQ(gCombatSlots[SLOT_DEFENDER].attack, 0);
    EXPECT_LT(gCombatSlots[SLOT_ATTACKER].unit.strength, gun->strength);
    EXPECT_LT(gCombatSlots[SLOT_DEFENDER].unit.strength, target->strength);

    ASSERT_TRUE(ScriptedAttack(gun, target, 2, {}));
    EXPECT_TRUE(enemyGun->flags & UNIT_SUPPORTED);
    EXPECT_TRUE(gun->flags & UNIT_ATTACKED);
    // Without the enemy battery nothing fires back at all.
    enemyGun->status = UNIT_FREE;
    gun->flags &= ~UNIT_ATTACKED;
    const uint8_t before = gun->strength;
    gEquipTable[EQ_INFANTRY].range = 3;  // even a unit that could reach the gun keeps quiet
    ASSERT_TRUE(ScriptedAttack(gun, target, 2, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}));
    EXPECT_EQ(gun->strength, before);
}

// Leader power 12 lets its side fire first: a one-point attacker dies before it can shoot.
TEST_F(AttackTest, LeaderPowerTwelveFiresFirst) {
    for (bool quick : {false, true}) {
        ResetBattlefield();
        UnitRecord* a = Put(0, 0, EQ_INFANTRY, 5, 6);
        UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
        a->strength = 1;
        if (quick) GiveLeader(d, 0, 12);
        ScriptDice({});
        for (uint16_t& r : gRollTable) r = 20;
        ASSERT_TRUE(PerformAttack(a, d, 1, false, false, false, false, true));
        EXPECT_EQ(a->status, UNIT_FREE);
        EXPECT_EQ(d->strength, quick ? 10 : 9) << quick;
    }
}

TEST_F(AttackTest, AnEstimateChangesNoByteOfTheUnitTable) {
    UnitRecord* a = Put(0, 0, EQ_INFANTRY, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    Put(1, 1, EQ_ARTILLERY, 5, 3);  // defensive fire
    UnitRecord* support = Put(1, 2, EQ_INFANTRY, 4, 5);
    GiveLeader(support, 0, 38);  // a leader's supporting fire
    d->spotted = 1;
    gFogOfWar = 1;
    a->level = 4;
    gRollIndex = 7;
    const std::vector<uint8_t> before = UnitTableBytes();
    const std::vector<uint16_t> rolls(gRollTable, gRollTable + kRollTableSize);
    for (bool show : {false, true}) {
        EXPECT_TRUE(PerformAttack(a, d, 1, false, true, show, true, false));
        EXPECT_EQ(UnitTableBytes(), before);
    }
    EXPECT_EQ(gRollIndex, 7);
    EXPECT_EQ(std::vector<uint16_t>(gRollTable, gRollTable + kRollTableSize), rolls);
    EXPECT_EQ(gInAttack, 0);
    // The slots keep the expected results for the caller.
    EXPECT_LT(gCombatSlots[SLOT_DEFENDER].unit.strength, d->strength);
}

TEST_F(AttackTest, AnEstimateAskedForDuringARealAttackIsRefusedButTheOverrunsIsNot) {
    UnitRecord* a = Put(0, 0, EQ_TANK, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    gInAttack = 1;
    EXPECT_FALSE(PerformAttack(a, d, 1, false, true, false, true, false));
    gOverrunEstimate = 1;
    EXPECT_TRUE(PerformAttack(a, d, 1, false, true, false, true, false));
    EXPECT_EQ(gInAttack, 1);  // the attack it runs in is still going on
    gOverrunEstimate = 0;
    gInAttack = 0;
}

TEST_F(AttackTest, ATankOverrunsALoneWeakUnitWithoutDice) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 6);
    UnitRecord* weak = Put(1, 0, EQ_INFANTRY, 5, 5);
    Put(1, 1, EQ_INFANTRY, 9, 9);  // the side still has a unit, so the battle goes on
    weak->strength = 1;
    gRollRecord = 0;
    ASSERT_TRUE(PerformAttack(tank, weak, 1, false, false, true, true, false));
    EXPECT_EQ(weak->status, UNIT_FREE);
    EXPECT_EQ(gRollIndex, 0);  // no dice were thrown
    EXPECT_TRUE(tank->flags & UNIT_RESTORE_ACTION);
    EXPECT_FALSE(tank->flags & UNIT_ATTACKED);
    EXPECT_EQ(tank->strength, 10);
    EXPECT_EQ(Kills(tank), 1);
    EXPECT_GT(tank->experience, 0);
    EXPECT_EQ(tank->ammo, 18);
    EXPECT_EQ(gInAttack, 0);
    EXPECT_EQ(gRollRecord, 0);
}

TEST_F(AttackTest, AnUnfitDefenderIsNotOverrun) {
    UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    ASSERT_TRUE(ScriptedAttack(tank, d, 1, {}));
    EXPECT_EQ(d->status, UNIT_ON_MAP);
    EXPECT_TRUE(tank->flags & UNIT_ATTACKED);
    EXPECT_FALSE(tank->flags & UNIT_RESTORE_ACTION);
    EXPECT_EQ(d->attacksTaken, 1);
}

// When neither side can fire, the attack still counts: the attacker has attacked and the
// defender's hold on its hex is shaken, on every machine alike.
TEST_F(AttackTest, AnAttackWithoutFireStillEndsTheAttackersAction) {
    UnitRecord* a = Put(0, 0, EQ_INFANTRY, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    a->ammo = 0;
    d->ammo = 0;
    d->entrenchLevel = 2;
    ASSERT_TRUE(PerformAttack(a, d, 1, false, false, false, true, false));
    EXPECT_TRUE(a->flags & UNIT_ATTACKED);
    EXPECT_FALSE(a->flags & UNIT_MAY_ATTACK);
    EXPECT_EQ(d->entrenchLevel, 1);
    EXPECT_EQ(d->attacksTaken, 1);
    EXPECT_EQ(d->strength, 10);
    EXPECT_EQ(gRollRecord, 0);
    EXPECT_EQ(gRollReplay, 0);
    EXPECT_EQ(gInAttack, 0);
}

TEST_F(AttackTest, RetreatGoesStraightAwayThenTurnsByTheDie) {
    const struct {
        uint16_t die;
        std::vector<int32_t> blocked;
        int32_t expected;
    } cases[] = {
        {1, {}, HEX_N},
        {1, {HEX_N}, HEX_NW},
        {2, {HEX_N}, HEX_NE},
        {1, {HEX_N, HEX_NW}, HEX_NE},
        {2, {HEX_N, HEX_NE, HEX_NW, HEX_SE}, HEX_SW},
        {1, {HEX_N, HEX_NE, HEX_NW}, HEX_SE},
    };
    for (const auto& c : cases) {
        ResetBattlefield();
        UnitRecord* enemy = Put(0, 0, EQ_TANK, 5, 6);
        UnitRecord* unit = Put(1, 0, EQ_INFANTRY, 5, 5);
        int32_t index = 1;
        for (int32_t dir : c.blocked) {
            int32_t x = 5, y = 5;
            ASSERT_TRUE(GetNeighbourHex(dir, &x, &y));
            Put(1, index++, EQ_INFANTRY, x, y);
        }
        gRollReplay = 1;
        ScriptDice({c.die});
        int32_t x = -1, y = -1;
        ASSERT_TRUE(FindRetreatHex(unit, enemy, &x, &y));
        int32_t ex = 5, ey = 5;
        ASSERT_TRUE(GetNeighbourHex(c.expected, &ex, &ey));
        EXPECT_EQ(x, ex) << c.die << " " << c.blocked.size();
        EXPECT_EQ(y, ey) << c.die << " " << c.blocked.size();
    }
    gRollReplay = 0;
}

// Ten shots that only suppress leave the defender without a shot: it falls back, or gives up
// when it has nowhere to go.
TEST_F(AttackTest, ABeatenUnitRetreatsAndASurroundedOneSurrenders) {
    for (bool surrounded : {false, true}) {
        ResetBattlefield();
        UnitRecord* tank = Put(0, 0, EQ_TANK, 5, 6);
        UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
        Put(1, 9, EQ_INFANTRY, 9, 9);
        if (surrounded) {
            int32_t index = 1;
            for (int32_t dir : {HEX_N, HEX_NE, HEX_NW, HEX_SE, HEX_SW}) {
                int32_t x = 5, y = 5;
                ASSERT_TRUE(GetNeighbourHex(dir, &x, &y));
                Put(1, index++, EQ_INFANTRY, x, y);
            }
        }
        // The tank hits on 12-14 after its +3: a roll of 10 suppresses; the defender's reply
        // at -6 does nothing; the last roll is the retreat's die.
        ASSERT_TRUE(ScriptedAttack(tank, d, 1, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}));
        if (surrounded) {
            EXPECT_EQ(d->status, UNIT_FREE);
            EXPECT_EQ(Kills(tank), 1);
        } else {
            EXPECT_EQ(d->status, UNIT_ON_MAP);
            EXPECT_EQ(d->strength, 10);
            EXPECT_EQ(+d->x, 5);
            EXPECT_EQ(+d->y, 4);  // straight away from the tank
        }
    }
}

// The mark of hidden air defence goes only on an aircraft that was fired at, and the owner's
// next turn takes it off again.
TEST_F(AttackTest, HiddenAirDefenceMarksOnlyAnAircraftItFiredAt) {
    AddType(EQ_TYPES, CLASS_AIR_DEFENSE, TARGET_HARD, 0, 0, 5, 2);
    gEquipCount = EQ_TYPES + 1;
    gFogOfWar = 1;
    UnitRecord* heli = Put(0, 0, EQ_HELI, 5, 5);
    gCurrentUnit = 0;
    EXPECT_FALSE(FireHiddenADA(false, false));
    EXPECT_FALSE(heli->flags & UNIT_HIDDEN_ADA_HIT);
    UnitRecord* flak = Put(1, 0, EQ_TYPES, 5, 7);
    ASSERT_LE(HexDistance(flak->x, flak->y, heli->x, heli->y), 2);
    EXPECT_TRUE(FireHiddenADA(false, false));
    EXPECT_TRUE(heli->flags & UNIT_HIDDEN_ADA_HIT);
    EXPECT_EQ(gRollRecord, 0);  // what it switched on it switched off again
    EXPECT_GT(gRollIndex, 0);
    ResetPlayerUnitsForTurn(0);
    EXPECT_FALSE(heli->flags & UNIT_HIDDEN_ADA_HIT);
}

TEST_F(AttackTest, AReceivedAttackReplaysToTheSameUnitTable) {
    UnitRecord* a = Put(0, 0, EQ_INFANTRY, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    Put(1, 1, EQ_ARTILLERY, 5, 3);
    Put(1, 2, EQ_RECON, 8, 8);
    a->level = 2;
    a->experience = 290;
    SetSeed(12345);
    std::vector<uint8_t> start = UnitTableBytes();
    LeaderRecord leaders[kPlayers][kLeaderSlots];
    std::memcpy(leaders, gLeaderTable, sizeof leaders);

    ASSERT_TRUE(PerformAttack(a, d, 1, false, false, true, true, false));
    EXPECT_GT(gRollIndex, 0);
    const std::vector<uint8_t> acted = UnitTableBytes();
    const std::vector<uint16_t> rolls(gRollTable, gRollTable + kRollTableSize);
    EXPECT_NE(acted, start);

    std::memcpy(gUnitTable, start.data(), start.size());
    std::memcpy(gLeaderTable, leaders, sizeof leaders);
    MarkUnitsOnMoveMap();
    SetSeed(999);  // another machine, another generator: only the table counts
    LoadRollTable(rolls.data(), kRollTableSize);
    gRollIndex = 0;
    ASSERT_TRUE(PerformAttack(a, d, 1, false, false, true, false, true));
    EXPECT_EQ(UnitTableBytes(), acted);
}

}  // namespace
