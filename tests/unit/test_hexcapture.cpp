// Hex capture: who may take a hex, what the first capture pays, what undo takes back, and when
// a trigger hex gives its reward.
#include "test_combat_fixture.h"

namespace {

class HexCaptureTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        for (int32_t& m : gPrestigeModifiers) m = 100;
        gEquipTable[EQ_TANK].flags |= EQUIP_DEFINED;
        AddType(EQ_TYPES, CLASS_TRUCK, TARGET_SOFT, 0, 0, 2, 0);
        gEquipCount = EQ_TYPES + 1;
    }
    void TearDown() override {
        for (int32_t& m : gPrestigeModifiers) m = 100;
        CombatTest::TearDown();
    }
    // An ownable hex held by player 1 (side 1).
    static HexData& EnemyHex(int32_t x, int32_t y, uint32_t extraBits = 0) {
        HexData& hex = gScenarioHeader.hexData[y][x];
        hex.bits = extraBits;
        SetHexOwner(hex, 1);
        hex.bits |= HEXDATA_CURRENT_SIDE;
        return hex;
    }
};

TEST_F(HexCaptureTest, TheFirstCapturePaysByTheHexAndTheModifier) {
    const struct {
        uint32_t bits;
        int32_t modifier;
        uint16_t paid;
    } cases[] = {
        {0, 100, 10}, {HEXDATA_SUPPLY, 100, 25}, {HEXDATA_SUPPLY | HEXDATA_VICTORY, 100, 50},
        {0, 150, 15}, {HEXDATA_VICTORY, 50, 12},
    };
    for (const auto& c : cases) {
        ClearPrestige();
        gPrestigeModifiers[0] = c.modifier;
        UnitRecord* u = Put(0, 0, EQ_INFANTRY, 4, 4);
        u->nation = NATION_GERMANY;
        HexData& hex = EnemyHex(4, 4, c.bits);
        ASSERT_TRUE(CaptureHex(u, false));
        EXPECT_EQ(gPrestige[0], c.paid);
        EXPECT_EQ(+gUndoState.capturePrestige, c.paid);
        EXPECT_EQ(GetHexOwner(hex), 0);
        EXPECT_EQ(GetHexSide(hex), 0);
        EXPECT_EQ(hex.bits & HEXDATA_NATION_MASK, uint32_t{NATION_GERMANY});
        // Taken back and taken again: nothing is paid twice.
        SetHexOwner(hex, 1);
        hex.bits |= HEXDATA_CURRENT_SIDE;
        ASSERT_TRUE(CaptureHex(u, false));
        EXPECT_EQ(gPrestige[0], c.paid);
        EXPECT_FALSE(CaptureHex(u, false));  // already its side's
    }
}

TEST_F(HexCaptureTest, OnlyAGroundUnitOnItsOwnFeetCaptures) {
    EnemyHex(4, 4);
    UnitRecord* u = Put(0, 0, EQ_INFANTRY, 4, 4);
    u->transportEquip = u->currentEquip = EQ_TYPES;  // riding its truck
    EXPECT_FALSE(CaptureHex(u, false));
    u->currentEquip = u->baseEquip;
    UnitRecord* heli = Put(0, 1, EQ_HELI, 4, 4);
    EXPECT_FALSE(CaptureHex(heli, false));
    EXPECT_TRUE(CaptureHex(u, false));
    // Owner bits that name no player: the hex cannot be owned.
    HexData& odd = gScenarioHeader.hexData[5][5];
    odd.bits = (6u << HEXDATA_OWNER_SHIFT) | HEXDATA_CURRENT_SIDE;
    u->x = u->y = 5;
    EXPECT_FALSE(CaptureHex(u, false));
    EXPECT_EQ(uint32_t{odd.bits}, (6u << HEXDATA_OWNER_SHIFT) | HEXDATA_CURRENT_SIDE);
}

// The prestige cap can cut what a capture pays; the undo takes back only what was added.
TEST_F(HexCaptureTest, UndoTakesBackWhatTheCaptureAdded) {
    gPrestige[0] = 59995;
    UnitRecord* u = Put(0, 0, EQ_INFANTRY, 4, 5);
    gCurrentUnit = 0;
    SaveUndoState(u);
    u->y = 4;
    HexData& hex = EnemyHex(4, 4, HEXDATA_VICTORY);
    const HexData before = hex;
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(gPrestige[0], kMaxPrestige);
    EXPECT_EQ(+gUndoState.capturePrestige, 5);
    ASSERT_TRUE(RestoreUndoState(u));
    EXPECT_EQ(gPrestige[0], 59995);
    EXPECT_EQ(uint32_t{hex.bits}, uint32_t{before.bits});
    EXPECT_EQ(+u->y, 5);
}

TEST_F(HexCaptureTest, AReactionHexBringsTheEnemysReinforcementsAtOnce) {
    gTurn = 3;
    EnemyHex(4, 4, HEXDATA_REACTION_0);
    UnitRecord* waiting = Put(1, 5, EQ_TANK, kOffMapX, kOffMapY);
    waiting->status = UNIT_WAITING;
    waiting->arrivalTurn = 9;
    UnitRecord* u = Put(0, 0, EQ_INFANTRY, 4, 4);
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(waiting->arrivalTurn, 3);
    EXPECT_FALSE(gScenarioHeader.hexData[4][4].bits & HEXDATA_REACTION_0);
}

// A retreat or an advance captures with the from-message flag set. The acting machine, which
// records the attack's dice, still draws the trigger, and a peer replaying them draws it too;
// a capture outside both draws nothing.
TEST_F(HexCaptureTest, ATriggerFiresWhereTheAttacksDiceAreRecordedOrReplayed) {
    gScenarioHeader.triggerTurnEnd[0] = 5;
    gScenarioHeader.triggerPrestige[0] = 300;
    gAirSupremacy = 100;  // side 0 has none: no reward draws a second die
    const struct {
        uint8_t record, replay;
        bool fires;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const auto& c : cases) {
        ClearPrestige();
        HexData& hex = EnemyHex(4, 4, HEXDATA_TRIGGER_0);
        UnitRecord* u = Put(0, 0, EQ_INFANTRY, 4, 4);
        u->level = kMaxUnitLevel;
        u->leaderSlot = 1;  // a leader already: roll 3 falls through to 4, then to the prestige
        ScriptDice({3});
        gRollRecord = c.record;
        gRollReplay = c.replay;
        ASSERT_TRUE(CaptureHex(u, true));
        EXPECT_EQ(gRollIndex, c.fires ? 1 : 0);
        EXPECT_EQ((hex.bits & HEXDATA_TRIGGER_0) == 0, c.fires);
        if (c.replay) {
            EXPECT_EQ(gPrestige[0], 10 + 300);
        } else if (!c.record) {
            EXPECT_EQ(gPrestige[0], 10);
        }
    }
    gRollRecord = gRollReplay = 0;
}

TEST_F(HexCaptureTest, ATriggerPastItsLastTurnNeverFires) {
    gScenarioHeader.triggerTurnEnd[0] = 2;
    gTurn = 3;
    HexData& hex = EnemyHex(4, 4, HEXDATA_TRIGGER_0);
    UnitRecord* u = Put(0, 0, EQ_INFANTRY, 4, 4);
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_TRUE(hex.bits & HEXDATA_TRIGGER_0);
    EXPECT_EQ(gRollIndex, 0);
}

TEST_F(HexCaptureTest, TriggerRewardsFallThroughToWhatCanBeGiven) {
    gScenarioHeader.triggerPrestige[0] = 200;
    gAirSupremacy = 60;  // side 0 has 40 %: no air support
    const struct {
        uint16_t roll;
        uint8_t level;
        bool hasLeader;
        bool experience, prestige;
    } cases[] = {
        {2, 0, true, true, false},  {3, 6, true, false, true}, {4, 2, false, true, false},
        {5, 0, false, false, true}, {1, 0, true, true, false},  // no campaign: no award
    };
    for (const auto& c : cases) {
        ClearPrestige();
        HexData& hex = EnemyHex(4, 4, HEXDATA_TRIGGER_0);
        UnitRecord* u = Put(0, 0, EQ_INFANTRY, 4, 4);
        u->level = u->bestLevel = c.level;
        u->experience = static_cast<uint16_t>(c.level * 100);
        u->leaderSlot = c.hasLeader ? 1 : 0;
        gRollReplay = 1;
        ScriptDice({c.roll});
        ApplyGoodTrigger(4, 4, u, true);
        gRollReplay = 0;
        EXPECT_FALSE(hex.bits & HEXDATA_TRIGGER_0);
        EXPECT_EQ(+u->experience, c.level * 100 + (c.experience ? 100 : 0)) << c.roll;
        EXPECT_EQ(gPrestige[0], c.prestige ? 200 : 0) << c.roll;
    }
    gAirSupremacy = 0;
}

}  // namespace
