// Attack and defence values: bonuses never lift a zero attack, and the terrain a side fights
// from counts as the rules say.
#include "test_combat_fixture.h"

namespace {

TEST(AdjustAttack, AZeroAttackStaysZero) {
    for (int32_t mode : {ADJUST_ADD, ADJUST_SUBTRACT}) {
        uint16_t value = 0;
        AdjustAttackValue(&value, mode, 4);
        EXPECT_EQ(value, 0);
    }
    uint16_t value = 3;
    AdjustAttackValue(&value, ADJUST_SUBTRACT, 10);
    EXPECT_EQ(value, 1);
    AdjustAttackValue(&value, ADJUST_ADD, 4);
    EXPECT_EQ(value, 5);
}

class CombatValueTest : public CombatTest {
protected:
    bool Values(UnitRecord* a, UnitRecord* d, uint16_t range, bool ambush, bool closeCombat, bool fist = false) {
        EXPECT_TRUE(InitCombatSlot(SLOT_ATTACKER, a));
        EXPECT_TRUE(InitCombatSlot(SLOT_DEFENDER, d));
        return ComputeCombatValues(SLOT_ATTACKER, SLOT_DEFENDER, range, ambush, closeCombat, fist, true);
    }
    static const CombatSlot& Att() { return gCombatSlots[SLOT_ATTACKER]; }
    static const CombatSlot& Def() { return gCombatSlots[SLOT_DEFENDER]; }
};

// Every bonus the rules give: level, FIST, the rivers, the ambush, the weather, the leaders and
// the leaders next door. A side that cannot fire still cannot.
TEST_F(CombatValueTest, NoBonusLiftsAZeroAttack) {
    gEquipTable[EQ_INFANTRY].hardAttack = 0;  // the infantry cannot hurt the tank
    gEquipTable[EQ_INFANTRY].softAttack = 0;  // nor the tank the infantry's kind in return
    gEquipTable[EQ_TANK].softAttack = 0;
    gMapBlock.hexes[5][5].terrain = TERRAIN_RIVER;
    gMapBlock.hexes[6][5].terrain = TERRAIN_STREAM;
    gWeather = WEATHER_RAIN;
    gWeatherSpotting = 1;
    UnitRecord* a = Put(0, 0, EQ_INFANTRY, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_TANK, 5, 5);
    a->level = d->level = 5;
    GiveLeader(a, 0, 9);
    GiveLeader(d, 0, 10);
    UnitRecord* aide = Put(0, 1, EQ_INFANTRY, 4, 6);
    GiveLeader(aide, 1, 20);
    aide->level = 3;
    UnitRecord* dAide = Put(1, 1, EQ_INFANTRY, 6, 5);
    GiveLeader(dAide, 1, 20);
    dAide->level = 3;
    // With the ambush the attacker may not fire, which leaves its attack 0 but goes on.
    EXPECT_FALSE(Values(a, d, 1, true, false, true));  // neither side can fire
    gEquipTable[EQ_INFANTRY].softAttack = 6;
    gEquipTable[EQ_TANK].softAttack = 8;
    ASSERT_TRUE(Values(a, d, 1, true, false, true));
    EXPECT_EQ(Att().attack, 0);
    EXPECT_GT(Def().attack, 0);
    // The other way round: the tank's return fire at infantry is 0 whatever it is given.
    gEquipTable[EQ_TANK].softAttack = 0;
    gEquipTable[EQ_INFANTRY].hardAttack = 3;
    ASSERT_TRUE(Values(a, d, 1, true, false, true));
    EXPECT_GT(Att().attack, 0);
    EXPECT_EQ(Def().attack, 0);
}

TEST_F(CombatValueTest, AHelicopterTakesHalfTheTerrainButAllItsEntrenchment) {
    gMapBlock.hexes[5][5].terrain = TERRAIN_FOREST;
    UnitRecord* a = Put(0, 0, EQ_TANK, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_HELI, 5, 5);
    d->entrenchLevel = 2;
    gEquipTable[EQ_TANK].heliAttack = 5;
    ASSERT_TRUE(Values(a, d, 1, false, false));
    const uint16_t heli = Def().defence;
    gEquipTable[EQ_HELI].unitClass = CLASS_INFANTRY;
    gEquipTable[EQ_HELI].medium = 0;
    ASSERT_TRUE(Values(a, d, 1, false, false));
    EXPECT_EQ(Def().defence - heli, gTerrainEntrenchRate[TERRAIN_FOREST] - gTerrainEntrenchRate[TERRAIN_FOREST] / 2);
    EXPECT_EQ(heli, gEquipTable[EQ_HELI].airDefense + 2 + gTerrainEntrenchRate[TERRAIN_FOREST] / 2);
}

TEST_F(CombatValueTest, AMovedAttackerHasNoTerrainOrEntrenchment) {
    gMapBlock.hexes[6][5].terrain = TERRAIN_CITY;
    UnitRecord* a = Put(0, 0, EQ_TANK, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    a->entrenchLevel = 3;
    ASSERT_TRUE(Values(a, d, 1, false, false));
    const uint16_t dug = Att().defence;
    a->flags |= UNIT_MOVED;
    ASSERT_TRUE(Values(a, d, 1, false, false));
    EXPECT_EQ(Att().defence, gEquipTable[EQ_TANK].groundDefense);
    EXPECT_EQ(dug, gEquipTable[EQ_TANK].groundDefense + 3 + gTerrainEntrenchRate[TERRAIN_CITY]);
}

TEST_F(CombatValueTest, WeatherCountsOnlyWithWeatherEffectsOn) {
    UnitRecord* a = Put(0, 0, EQ_TANK, 5, 6);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    a->flags |= UNIT_MOVED;
    ASSERT_TRUE(Values(a, d, 1, false, false));
    const CombatSlot fair[2] = {Att(), Def()};
    gWeather = WEATHER_SNOW;
    gWeatherSpotting = 0;
    ASSERT_TRUE(Values(a, d, 1, false, false));
    EXPECT_EQ(Att().defence, fair[0].defence);
    EXPECT_EQ(Def().defence, fair[1].defence);
    gWeatherSpotting = 1;
    ASSERT_TRUE(Values(a, d, 1, false, false));
    EXPECT_EQ(Att().defence, fair[0].defence + 3);
    EXPECT_EQ(Def().defence, fair[1].defence + 3);
}

TEST_F(CombatValueTest, AnAmbushingArtilleryGivesTheDefenderItsEntrenchmentTwice) {
    UnitRecord* a = Put(0, 0, EQ_ARTILLERY, 5, 7);
    UnitRecord* d = Put(1, 0, EQ_INFANTRY, 5, 5);
    d->spotted = 2;
    ASSERT_TRUE(Values(a, d, 2, true, false));
    const uint16_t flat = Def().defence;
    d->entrenchLevel = 2;
    ASSERT_TRUE(Values(a, d, 2, true, false));
    EXPECT_EQ(Def().defence, flat + 4);
    // Ambush: +4 and the artillery's +3, but nothing for being half seen.
    EXPECT_EQ(flat, gEquipTable[EQ_INFANTRY].indirectDefense + 4 + 3);
}

}  // namespace
