// The force overview's rules: which units it lists and in what order, strength bought above the
// nominal strength and sold back in the pre-battle review, and what a disbanded unit brings back.
#include <gtest/gtest.h>

#include "Forces.h"
#include "Purchase.h"
#include "UnitRulesFixture.h"

namespace {

// These ids are rows of gEquipTable and run without a gap, because SetUp walks from kTank to
// kHelicopter to set the nation. An id added after kHelicopter would miss that loop.
enum : uint16_t {
    kTank = 1,
    kInfantry = 2,
    kFighter = 3,
    kFort = 4,
    kTruck = 5,
    kShip = 6,
    kArtillery = 7,
    kHelicopter = 8,
};

// The force overview works through globals: BuildForcesUnitList fills gForceList, ChooseForceUnit
// picks the unit, and the buy, sell and disband calls then act on that choice. Tests therefore
// place their units first, build the list next and choose last.
class ForcesTest : public UnitRulesTest {
protected:
    void SetUp() override {
        UnitRulesTest::SetUp();
        // Side 0 gets a second nation so that the listing test can tell ordering by nation from
        // ordering by slot.
        gScenarioHeader.sides[0].nations[1] = NATION_UNITED_STATES;
        // The buying tests expect 40 prestige for one point of this tank and a refusal at 39, so
        // check those numbers when changing the value.
        AddType(kTank, CLASS_TANK).value = 20;
        AddType(kInfantry, CLASS_INFANTRY).value = 8;
        AddType(kFighter, CLASS_FIGHTER).value = 30;
        AddType(kFort, CLASS_FORT);
        AddType(kTruck, CLASS_TRUCK);
        AddType(kShip, CLASS_DESTROYER);
        AddType(kArtillery, CLASS_ARTILLERY).value = 15;
        AddType(kHelicopter, CLASS_HELICOPTER).value = 25;
        for (uint16_t e = kTank; e <= kHelicopter; ++e) gEquipTable[e].nation = NATION_CHINA;
        gPreBattleReview = 0;
        gSelectedListUnit = -1;
        gEditUnitValid = 0;
    }
    void TearDown() override {
        // These globals outlive the test object, so the review mode and the chosen unit are put
        // back for whichever test runs next.
        gPreBattleReview = 0;
        gSelectedListUnit = -1;
        gEditUnitValid = 0;
        gForceCount = 0;
        UnitRulesTest::TearDown();
    }
    static std::vector<int16_t> Listed() {
        std::vector<int16_t> units;
        // The unary plus makes a temporary int, so push_back gets a value and no reference to the
        // record's own field. The EXPECT lines use the same form.
        for (int32_t i = 0; i < gForceCount; ++i) units.push_back(+gForceList[i].unit);
        return units;
    }
    // A unit of nominal strength 10 with an experience level, waiting for the battle.
    static UnitRecord* Core(int32_t index, uint16_t equip, uint8_t level = 0) {
        UnitRecord* unit = Waiting(0, index, equip, kOffMapX, kOffMapY);
        unit->level = level;
        return unit;
    }
};

TEST_F(ForcesTest, ListsOnlyTheListedClassesInClassOrderAndKeepsSlotOrderWithinAKey) {
    Place(0, 0, kInfantry, 3, 3);
    Place(0, 1, kFighter, 4, 4);
    Place(0, 2, kTank, 5, 5);
    Place(0, 3, kFort, 6, 6);
    Place(0, 4, kTruck, 7, 7);
    Place(0, 5, kShip, 8, 8);
    Place(0, 6, kArtillery, 3, 5);
    Place(0, 7, kTank, 5, 7);
    UnitRecord* american = Place(0, 8, kTank, 5, 3);
    american->nation = NATION_UNITED_STATES;
    Place(0, 9, kHelicopter, 6, 3);
    Waiting(0, 10, kTank, kOffMapX, kOffMapY)->arrivalTurn = 3;  // arrives later: not listed
    Place(1, 0, kTank, 9, 9);                                    // the other player's
    BuildForcesUnitList();
    // Tanks (of the first nation in slot order, then the second nation's), artillery,
    // infantry, helicopter; no aircraft, fort, truck or ship.
    EXPECT_EQ(Listed(), (std::vector<int16_t>{2, 7, 8, 6, 0, 9}));
    // The second nation's tank has key 1, so the nation takes part in the key as well as the
    // class. A negative key belongs to a unit that is not listed at all.
    EXPECT_EQ(GetForceSortKey(GetUnitPtr(0, 8)), 1);
    EXPECT_LT(GetForceSortKey(GetUnitPtr(0, 1)), 0);
}

TEST_F(ForcesTest, TheFixedForcesAreLeftOutOfTheReviewOnly) {
    Place(0, 0, kTank, 3, 3)->flags |= UNIT_FIXED;
    Place(0, 1, kTank, 4, 4);
    BuildForcesUnitList();
    EXPECT_EQ(Listed(), (std::vector<int16_t>{0, 1}));
    // Only the mode changes between the two builds. The second one must replace the earlier rows,
    // not add to them, to give the single unit 1.
    gPreBattleReview = 1;
    BuildForcesUnitList();
    EXPECT_EQ(Listed(), (std::vector<int16_t>{1}));
}

TEST_F(ForcesTest, SortingAListReordersByKeyAndMarksEachClassFirstRow) {
    Waiting(0, 0, kInfantry, kOffMapX, kOffMapY);
    Waiting(0, 1, kTank, kOffMapX, kOffMapY);
    Waiting(0, 2, kInfantry, kOffMapX, kOffMapY);
    Waiting(0, 3, kArtillery, kOffMapX, kOffMapY);
    PlaceEntry list[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    SortUnitListByClass(list, 4);
    // The rows went in as infantry, tank, infantry, artillery. Sorted they are units 1, 3, 0, 2,
    // and the two infantry units keep their earlier order.
    EXPECT_EQ(+list[0].unit, 1);
    EXPECT_EQ(+list[1].unit, 3);
    EXPECT_EQ(+list[2].unit, 0);
    EXPECT_EQ(+list[3].unit, 2);
    EXPECT_EQ(gClassFirstRow[CLASS_TANK], 0);
    EXPECT_EQ(gClassFirstRow[CLASS_ARTILLERY], 1);
    EXPECT_EQ(gClassFirstRow[CLASS_INFANTRY], 2);
    // A class without a row in the list gets -1, since 0 is a real row.
    EXPECT_EQ(gClassFirstRow[CLASS_RECON], -1);
    SortUnitListByClass(list, 0);  // an empty list leaves everything as it was
    EXPECT_EQ(gClassFirstRow[CLASS_TANK], 0);
}

TEST_F(ForcesTest, StrengthIsBoughtUpToNominalPlusLevelAndSoldBackToNominalAtOnePrice) {
    gPreBattleReview = 1;
    gPrestige[0] = 1000;
    UnitRecord* tank = Core(0, kTank, 2);
    BuildForcesUnitList();
    ChooseForceUnit(0);
    // The price is read before the first purchase and used for both directions: 1000 falls to 920
    // after two points and is back at 1000 after two sales.
    const int32_t price = GetOverStrengthPointCost(tank);
    ASSERT_EQ(price, 40);
    EXPECT_TRUE(BuyStrengthPoint());
    EXPECT_TRUE(BuyStrengthPoint());
    EXPECT_FALSE(BuyStrengthPoint());  // 12 = nominal 10 + level 2
    EXPECT_EQ(+tank->strength, 12);
    EXPECT_EQ(+tank->maxStrength, 12);
    EXPECT_EQ(gPrestige[0], 1000 - 2 * price);
    EXPECT_EQ(+gEditUnit.strength, 12);  // the panel follows
    EXPECT_TRUE(SellStrengthPoint());
    EXPECT_TRUE(SellStrengthPoint());
    EXPECT_FALSE(SellStrengthPoint());  // not below the nominal strength
    EXPECT_EQ(+tank->strength, 10);
    EXPECT_EQ(gPrestige[0], 1000);
}

TEST_F(ForcesTest, StrengthCannotBeBoughtWithoutThePrestigeOrOutsideTheReviewOrForAnAward) {
    UnitRecord* tank = Core(0, kTank, 3);
    BuildForcesUnitList();
    ChooseForceUnit(0);
    // With level 3 and 1000 prestige there is room and money for a point, so the refusal can only
    // come from the mode.
    gPrestige[0] = 1000;
    EXPECT_FALSE(BuyStrengthPoint());  // the ordinary overview sells and buys nothing
    gPreBattleReview = 1;
    // One less than the price of 40. A refused purchase must leave both the prestige and the
    // strength alone.
    gPrestige[0] = 39;
    EXPECT_FALSE(BuyStrengthPoint());
    EXPECT_EQ(gPrestige[0], 39);
    EXPECT_EQ(+tank->strength, 10);
    gPrestige[0] = 1000;
    tank->flags |= UNIT_AWARDED;
    EXPECT_FALSE(BuyStrengthPoint());
    EXPECT_EQ(gPrestige[0], 1000);
}

TEST_F(ForcesTest, PointsAreFreeWithTheThriftyLeader) {
    gPreBattleReview = 1;
    // With no prestige at all, the purchase can succeed only if the point costs nothing. Level 1
    // leaves room for exactly one, from 10 to 11.
    gPrestige[0] = 0;
    UnitRecord* tank = Core(0, kTank, 1);
    GiveLeader(tank, 0, 14);
    BuildForcesUnitList();
    ChooseForceUnit(0);
    EXPECT_TRUE(BuyStrengthPoint());
    EXPECT_EQ(+tank->strength, 11);
    EXPECT_EQ(gPrestige[0], 0);
}

TEST_F(ForcesTest, DisbandingRefundsOnlyInTheReviewAndNotForAnAward) {
    struct Case {
        bool review;
        bool awarded;
        bool refunded;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        gPreBattleReview = c.review;
        gPrestige[0] = 100;
        UnitRecord* tank = Core(0, kTank);
        Core(1, kInfantry);
        if (c.awarded) tank->flags |= UNIT_AWARDED;
        // The worth is taken while the unit still exists, because disbanding frees its record.
        const int32_t worth = GetUnitPrestigeValue(tank);
        ASSERT_GT(worth, 0);
        BuildForcesUnitList();
        ChooseForceUnit(0);
        EXPECT_TRUE(DisbandChosenUnit());
        EXPECT_EQ(+tank->status, UNIT_FREE);
        EXPECT_EQ(gPrestige[0], c.refunded ? 100 + worth : 100) << c.review << c.awarded;
        // No second BuildForcesUnitList call is made here: disbanding itself has to rebuild the
        // list and drop the choice.
        EXPECT_EQ(Listed(), (std::vector<int16_t>{1}));
        EXPECT_EQ(gSelectedListUnit, -1);
        EXPECT_FALSE(gEditUnitValid);
        EXPECT_FALSE(DisbandChosenUnit());  // nothing is chosen any more
        // SetUp runs once for the test, not once for each pass, so the loop empties the unit table
        // itself.
        ResetUnitTable();
    }
}

TEST_F(ForcesTest, AtMostFourAbilityIconsShow) {
    EquipRecord& tank = gEquipTable[kTank];
    // Six ability bits compete for four icon places. They are taken from the lowest bit up, so
    // bits 2, 3, 9 and 12 get the places.
    tank.flags |= (1u << 2) | (1u << 3) | (1u << 9) | (1u << 12) | (1u << 13) | (1u << 16);
    Core(0, kTank);
    BuildForcesUnitList();
    ChooseForceUnit(0);
    int shown = 0;
    for (int16_t i = FORCES_FIRST_ABILITY; i < FORCES_FIRST_ABILITY + 4; ++i)
        if (gForcesHotspots[i].flags & HS_SHOWN) ++shown;
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(+gForcesHotspots[FORCES_FIRST_ABILITY].art, 121);
    EXPECT_EQ(gForcesHotspots[FORCES_FIRST_ABILITY + 3].art, 128);  // bits 13 and 16 are left out
    // Choosing -1 means no unit, and the icons of the previous one must be hidden again.
    ChooseForceUnit(-1);
    for (int16_t i = FORCES_FIRST_ABILITY; i < FORCES_FIRST_ABILITY + 4; ++i)
        EXPECT_FALSE(gForcesHotspots[i].flags & HS_SHOWN);
}

}  // namespace
