// Turn upkeep: digging in level by level, supply where a unit stands and at its base, the limit
// on replacements and what they do to experience, and the ammunition a shot spends.
#include <gtest/gtest.h>

#include "UnitRulesFixture.h"
#include "Upkeep.h"

namespace {

// Indices into gEquipTable, registered by SetUp. The classes differ because the rules do: ground
// units dig in, aircraft need a base, and ships need a port.
enum : uint16_t {
    kInfantry = 1,
    kTank = 2,
    kFighter = 3,
    kCarrier = 4,
    kBattleship = 5,
    kSupplyTruck = 6,
    kDestroyer = 7,
};

// Registers one type for each kind of unit the upkeep rules tell apart. The tests then place
// units, change a few fields and call the rules directly, without running a whole turn.
class UpkeepTest : public UnitRulesTest {
protected:
    void SetUp() override {
        UnitRulesTest::SetUp();
        AddType(kInfantry, CLASS_INFANTRY, 3);
        AddType(kTank, CLASS_TANK);
        AddType(kFighter, CLASS_FIGHTER, 10);
        AddType(kCarrier, CLASS_CARRIER);
        AddType(kBattleship, CLASS_BATTLESHIP);
        AddType(kSupplyTruck, CLASS_TRUCK);
        AddType(kDestroyer, CLASS_DESTROYER);
    }
    // The unit's rights at the start of its owner's next turn.
    static void NewTurn(UnitRecord* unit) {
        // Needed between two orders to the same unit, because an order leaves it done and without
        // its rights. UNIT_ATTACKED and the move points are left alone.
        unit->flags = (unit->flags & ~(UNIT_DONE | UNIT_MOVED)) | UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
    }
};

TEST_F(UpkeepTest, InfantryInACityDigsInOneLevelATurn) {
    SetTerrain(5, 5, TERRAIN_CITY);
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    // 3 x (3 + 1) = 12 points a turn against thresholds 4, 13, 22.
    const uint8_t levels[] = {1, 2, 2, 3};
    const uint8_t points[] = {8, 7, 19, 9};
    for (int32_t turn = 0; turn < 4; ++turn) {
        NewTurn(unit);
        ASSERT_TRUE(AddEntrenchment(unit));
        EXPECT_EQ(unit->entrenchLevel, levels[turn]) << "turn " << turn;
        EXPECT_EQ(unit->entrenchPoints, points[turn]) << "turn " << turn;
        // Digging in uses up the turn: the unit is done and may neither move nor attack.
        EXPECT_EQ(unit->flags & (UNIT_DONE | UNIT_MAY_MOVE | UNIT_MAY_ATTACK), uint32_t{UNIT_DONE});
    }
}

TEST_F(UpkeepTest, ATankStopsAtLevelTwo) {
    SetTerrain(5, 5, TERRAIN_FORTIFICATION);
    UnitRecord* tank = Place(0, 0, kTank, 5, 5);
    tank->level = 5;
    // 1 x (4 + 1) + 5 = 10 points a turn.
    ASSERT_TRUE(AddEntrenchment(tank));
    EXPECT_EQ(tank->entrenchLevel, 1);
    NewTurn(tank);
    // Far more points than the next level costs, yet the tank rises by one level only.
    tank->entrenchPoints = 200;
    ASSERT_TRUE(AddEntrenchment(tank));
    EXPECT_EQ(tank->entrenchLevel, 2);
    NewTurn(tank);
    // Level 2 is the tank's ceiling, so a rested unit on good ground is still refused.
    EXPECT_FALSE(AddEntrenchment(tank));
    EXPECT_EQ(tank->entrenchLevel, 2);
}

TEST_F(UpkeepTest, EngineersGainAsIfTheGroundWereTwoBetterAndMovedUnitsNothing) {
    UnitRecord* engineers = Place(0, 0, kInfantry, 5, 5);
    // On this ground infantry would gain 3 x (0 + 1) = 3 points, one short of the first level. The
    // engineers make the difference.
    engineers->attachment2 = ATTACH_COMBAT_ENG;
    ASSERT_TRUE(AddEntrenchment(engineers));
    // 3 x (0 + 3) = 9: level 1 at 4, then 5 points towards 13.
    EXPECT_EQ(engineers->entrenchLevel, 1);
    EXPECT_EQ(engineers->entrenchPoints, 5);

    UnitRecord* moved = Place(0, 1, kInfantry, 6, 5);
    moved->flags |= UNIT_MOVED;
    EXPECT_FALSE(AddEntrenchment(moved));
    UnitRecord* fighter = Place(0, 2, kFighter, 7, 5);
    EXPECT_FALSE(AddEntrenchment(fighter));
    // A refused unit is not marked done, so the attempt does not cost it its turn.
    EXPECT_EQ(fighter->flags & UNIT_DONE, 0u);
    UnitRecord* top = Place(0, 3, kInfantry, 8, 5);
    top->entrenchLevel = kMaxEntrenchLevel;
    EXPECT_FALSE(AddEntrenchment(top));
}

TEST_F(UpkeepTest, SandDeliversAQuarterOfTheNeed) {
    struct Row {
        int32_t ammo, max;
        bool atBase;
        uint16_t terrain;
        int32_t expected;
    };
    // The need is 12 - 2 = 10. Sand delivers a quarter, 2.5, which comes out as 3, and a need of 1
    // still brings 1. At its base a unit gets the full 10 even on sand. Holding 14 of 12 gives 0
    // and not -2.
    const Row rows[] = {
        {2, 12, false, TERRAIN_SAND, 3},   {2, 12, false, TERRAIN_CLEAR, 10}, {2, 12, true, TERRAIN_SAND, 10},
        {11, 12, false, TERRAIN_SAND, 1},  {12, 12, false, TERRAIN_CLEAR, 0}, {0, 2, false, TERRAIN_SAND, 1},
        {14, 12, false, TERRAIN_CLEAR, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetSupplyAmount(r.ammo, r.max, r.atBase, r.terrain), r.expected)
            << r.ammo << " of " << r.max << " on " << r.terrain;

    SetTerrain(5, 5, TERRAIN_SAND);
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    unit->ammo = 2;
    ASSERT_TRUE(CanSupplyUnit(unit));
    SupplyUnit(unit, false);
    // The same rule applied to a placed unit: 2 rounds and a delivery of 3 make 5.
    EXPECT_EQ(unit->ammo, 5);
    // Supply costs the attack as well as the move, and the unit that is now done cannot be
    // supplied again this turn.
    EXPECT_EQ(unit->flags & (UNIT_DONE | UNIT_ATTACKED | UNIT_MAY_MOVE | UNIT_MAY_ATTACK),
              uint32_t{UNIT_DONE | UNIT_ATTACKED});
    EXPECT_FALSE(CanSupplyUnit(unit));
}

TEST_F(UpkeepTest, AnEnemyNextToAUnitStopsSupplyAndReplacements) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    unit->ammo = 0;
    unit->strength = 5;
    Place(1, 0, kTank, 5, 6);
    EXPECT_EQ(CountAdjacentEnemies(5, 5, unit), 1);
    EXPECT_FALSE(CanSupplyUnit(unit));
    EXPECT_FALSE(CanGiveReplacements(unit));
    // An enemy aircraft overhead does not count against a ground unit.
    GetUnitPtr(1, 0)->currentEquip = kFighter;
    EXPECT_EQ(CountAdjacentEnemies(5, 5, unit), 0);
    EXPECT_TRUE(CanSupplyUnit(unit));
    EXPECT_TRUE(CanGiveReplacements(unit));
}

TEST_F(UpkeepTest, AFighterIsSuppliedOnACarrierOfItsSideButNotOverOpenSea) {
    // An all-ocean map leaves the fighter no other base that could supply it by accident.
    BuildMap(12, 12);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) SetTerrain(x, y, TERRAIN_OCEAN);
    UnitRecord* fighter = Place(0, 0, kFighter, 5, 5);
    fighter->ammo = 0;
    EXPECT_FALSE(CanSupplyUnit(fighter));
    Place(0, 1, kCarrier, 5, 5);
    EXPECT_TRUE(CanSupplyUnit(fighter));
    Place(1, 1, kCarrier, 5, 5);
    // The friendly carrier is taken off by its status, which leaves only the enemy carrier on the
    // hex: the side counts, not the mere presence of a carrier.
    GetUnitPtr(0, 1)->status = UNIT_FREE;
    EXPECT_FALSE(CanSupplyUnit(fighter));
    // An airfield of its side next to it serves as well.
    AddAirfield(6, 5, 0);
    EXPECT_TRUE(CanSupplyUnit(fighter));
}

// No equipment sets flag bit 30, so a unit that has moved is never near a support unit and
// cannot be supplied; a type given the bit in memory shows what the rule would do.
TEST_F(UpkeepTest, AMovedUnitNeedsASupportUnitWithinTwoHexes) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    unit->ammo = 0;
    // One point left of the type's 3 is what makes the unit count as moved here; the test does not
    // set UNIT_MOVED.
    unit->movePoints = 1;
    Place(0, 1, kSupplyTruck, 7, 5);
    EXPECT_FALSE(CanSupplyUnit(unit));
    gEquipTable[kSupplyTruck].flags |= 1u << 30;
    EXPECT_TRUE(CanSupplyUnit(unit));
    // From x 7 to x 8 the truck goes from two hexes away to three, just out of reach.
    GetUnitPtr(0, 1)->x = 8;
    EXPECT_FALSE(CanSupplyUnit(unit));
}

TEST_F(UpkeepTest, ReplacementsDiluteExperienceTowardsTheBoughtGrade) {
    struct Row {
        uint32_t grade;
        uint16_t experience;
        uint8_t strength;
        int32_t points, newExperience;
    };
    // The new experience is the average over the refilled strength of 10. Plain replacements bring
    // 0: 300 x 5 / 10 = 150. Grade 2 brings 200 a point: (300 x 5 + 200 x 5) / 10 = 250. Grade 1
    // brings 100, so a unit at 100 stays there.
    const Row rows[] = {
        {0, 300, 5, 5, 150},
        {UNIT_GRADE_2, 300, 5, 5, 250},
        {UNIT_GRADE_1, 100, 8, 2, 100},
        {0, 450, 9, 1, 405},
    };
    for (const Row& r : rows) {
        UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
        unit->flags |= r.grade;
        unit->experience = r.experience;
        unit->strength = r.strength;
        // The cost starts at -1 so that the 0 checked below must have been written by the call.
        int32_t experience = 0, cost = -1;
        EXPECT_EQ(ComputeReplacements(unit, 0, &experience, &cost, false), r.points);
        EXPECT_EQ(experience, r.newExperience) << r.experience << " at " << +r.strength;
        EXPECT_EQ(cost, 0);
    }
}

TEST_F(UpkeepTest, GivingReplacementsFillsTheUnitAndCountsTheReplacement) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    unit->strength = 4;
    unit->experience = 360;
    unit->level = 3;
    unit->ammo = 0;
    GiveReplacements(unit, false);
    EXPECT_EQ(unit->strength, 10);
    EXPECT_EQ(unit->replacementsTaken, 1);
    // Six new points without experience join the four old ones: 360 x 4 / 10 = 144. The level
    // follows the experience down from 3 to 1.
    EXPECT_EQ(+unit->experience, 144);
    EXPECT_EQ(unit->level, 1);
    EXPECT_EQ(unit->ammo, 12);
    EXPECT_EQ(unit->flags & (UNIT_DONE | UNIT_MAY_MOVE | UNIT_MAY_ATTACK), uint32_t{UNIT_DONE});

    // A full unit gets nothing, and the attempt does not count against its cap.
    NewTurn(unit);
    GiveReplacements(unit, false);
    EXPECT_EQ(unit->strength, 10);
    EXPECT_EQ(unit->replacementsTaken, 1);
    EXPECT_EQ(unit->flags & UNIT_DONE, 0u);
}

TEST_F(UpkeepTest, TheReinforcementLimitLowersAnOverstrengthAndTheCapWithEachReplacement) {
    struct Row {
        uint8_t maxStrength, level, strength, taken, attachment, power;
        int32_t limit;
        uint8_t maxAfter;
    };
    // The second and third rows differ only in power 36, which lifts the cap that 5 earlier
    // replacements had lowered to 2, so the unit gets the 5 points it lacks. The CSU in the fourth
    // row fills from 5 to 12 in spite of the same 5 taken.
    const Row rows[] = {
        {15, 2, 5, 0, ATTACH_NONE, 0, 5, 12},  // above nominal + level: lowered to 12; cap stays nominal
        {10, 0, 5, 5, ATTACH_NONE, 0, 2, 10},  // 10 - 3 - 5
        {10, 0, 5, 5, ATTACH_NONE, 36, 5, 10},
        {12, 2, 5, 5, ATTACH_CSU, 0, 7, 12},  // the CSU fills to the unit's own full strength
        {8, 0, 5, 0, ATTACH_NONE, 0, 3, 8},   // a weakened unit's cap is its own
        {10, 0, 10, 0, ATTACH_NONE, 0, 0, 10},
    };
    for (const Row& r : rows) {
        ClearLeaderTable();
        UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
        unit->maxStrength = r.maxStrength;
        unit->level = r.level;
        unit->strength = r.strength;
        unit->replacementsTaken = r.taken;
        unit->attachment1 = r.attachment;
        if (r.power) GiveLeader(unit, 0, r.power);
        // This call also writes the unit's maxStrength when the overstrength is above what its
        // level allows, so asking for the limit is not free of effects. The check below therefore
        // has to come after it.
        EXPECT_EQ(GetReinforceLimit(unit), r.limit) << "max " << +r.maxStrength << " taken " << +r.taken;
        EXPECT_EQ(unit->maxStrength, r.maxAfter);
    }
}

TEST_F(UpkeepTest, SandShipsAndPrestigeCutTheReplacements) {
    SetTerrain(5, 5, TERRAIN_SAND);
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    unit->strength = 1;
    // Lacking 9 points, the unit gets 2 on sand; lacking 2, it still gets 1.
    EXPECT_EQ(GetReinforceLimit(unit), 2);
    unit->strength = 8;
    EXPECT_EQ(GetReinforceLimit(unit), 1);
    // The scenario editor ignores the sand and allows the full 2 points. The flag is cleared again
    // so that the ships below are judged by the rules of play.
    gInScenarioEditor = 1;
    EXPECT_EQ(GetReinforceLimit(unit), 2);
    gInScenarioEditor = 0;

    UnitRecord* battleship = Place(0, 1, kBattleship, 6, 5);
    battleship->strength = 3;
    // Both ships lack 7 points, but the battleship gets 1 at a time and the destroyer 2. Neither
    // stands on the sand hex.
    EXPECT_EQ(GetReinforceLimit(battleship), 1);
    UnitRecord* destroyer = Place(0, 2, kDestroyer, 7, 5);
    destroyer->strength = 3;
    EXPECT_EQ(GetReinforceLimit(destroyer), 2);

    // Points are given while their price is affordable, an equal price included.
    EXPECT_EQ(LimitByPrestige(5, 30, 100), 3);
    EXPECT_EQ(LimitByPrestige(4, 25, 100), 4);
    EXPECT_EQ(LimitByPrestige(4, 200, 100), 0);
    EXPECT_EQ(LimitByPrestige(4, 0, 0), 4);
}

TEST_F(UpkeepTest, AShipIsReplenishedOnlyInAPortOfItsSide) {
    UnitRecord* ship = Place(0, 0, kDestroyer, 5, 5);
    ship->strength = 5;
    ship->ammo = 0;
    EXPECT_FALSE(CanGiveReplacements(ship));
    EXPECT_FALSE(CanSupplyUnit(ship));
    SetTerrain(5, 5, TERRAIN_PORT);
    // Player 1's port comes first, to show that the terrain alone is not enough; handing it to
    // player 0 then opens both supply and replacements.
    SetOwner(5, 5, 1);
    EXPECT_FALSE(CanSupplyUnit(ship));
    SetOwner(5, 5, 0);
    EXPECT_TRUE(CanSupplyUnit(ship));
    EXPECT_TRUE(CanGiveReplacements(ship));
}

TEST_F(UpkeepTest, AtTheEndOfHisTurnAPlayersIdleUnitsAreSuppliedAndDigIn) {
    SetTerrain(5, 5, TERRAIN_CITY);
    SetTerrain(7, 5, TERRAIN_CITY);
    UnitRecord* idle = Place(0, 0, kInfantry, 5, 5);
    idle->ammo = 0;
    UnitRecord* moved = Place(0, 1, kInfantry, 7, 5);
    moved->ammo = 0;
    moved->flags |= UNIT_MOVED;
    UnitRecord* enemy = Place(1, 0, kInfantry, 9, 9);
    enemy->ammo = 0;
    // The idle unit gains from both calls in this order: being supplied here does not keep it from
    // digging in afterwards.
    AutoSupplyPlayerUnits(0);
    EntrenchPlayerUnits(0);
    EXPECT_EQ(idle->ammo, 12);
    EXPECT_EQ(idle->entrenchLevel, 1);
    // The moved unit stands in a city just like the idle one, so its having moved is what denies
    // it both.
    EXPECT_EQ(moved->ammo, 0);
    EXPECT_EQ(moved->entrenchLevel, 0);
    EXPECT_EQ(enemy->ammo, 0);

    // The refill brings the enemy unit straight to its maximum of 12.
    RefillPlayerAmmo(1);
    EXPECT_EQ(enemy->ammo, 12);
}

TEST_F(UpkeepTest, AShotSpendsTwoHalfShotsOrOneWithPowerFifteen) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    // Ammunition is counted in half shots. 3 - 2 leaves 1, and the next shot takes that last half
    // and stops at 0 instead of going below.
    unit->ammo = 3;
    UseUnitAmmo(unit);
    EXPECT_EQ(unit->ammo, 1);
    UseUnitAmmo(unit);
    EXPECT_EQ(unit->ammo, 0);
    // With power 15 a shot costs one half: 3 becomes 2.
    GiveLeader(unit, 0, 15);
    unit->ammo = 3;
    UseUnitAmmo(unit);
    EXPECT_EQ(unit->ammo, 2);
    // With the ammunition rule off a shot costs nothing, and the 2 remain.
    gAmmoRule = 0;
    UseUnitAmmo(unit);
    EXPECT_EQ(unit->ammo, 2);
    // A null unit is accepted; the call only has to return.
    UseUnitAmmo(nullptr);
}

}  // namespace
