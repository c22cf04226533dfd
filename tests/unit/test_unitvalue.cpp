// Unit values and prestige: the prestige limits, the attachment bonuses of the value getters, a
// helicopter's move points under air supremacy, who holds an airfield, the upgrade cost and the
// campaign's award of new equipment.
#include <gtest/gtest.h>

#include "Campaign.h"
#include "UnitRulesFixture.h"
#include "UnitValue.h"

namespace {

// Indices into gEquipTable. SetUp registers the first three; the award tests add the future and
// secret tanks themselves, as their dates matter there.
enum : uint16_t {
    kTank = 1,
    kHelicopter = 2,
    kBetterTank = 3,
    kFutureTank = 4,
    kSecretTank = 5,
};

// Adds two tanks of different value and a helicopter to the rules fixture. The tests change these
// table entries freely and count on SetUp registering them anew each time.
class UnitValueTest : public UnitRulesTest {
protected:
    void SetUp() override {
        UnitRulesTest::SetUp();
        // AddType returns the table entry, so the value can be set on the spot. Values 20 and 30
        // give the difference of 10 that the upgrade costs are built on.
        AddType(kTank, CLASS_TANK).value = 20;
        AddType(kHelicopter, CLASS_HELICOPTER, 8);
        AddType(kBetterTank, CLASS_TANK).value = 30;
    }
};

TEST_F(UnitValueTest, PrestigeStopsAt60000AndAt0) {
    struct Row {
        uint16_t start;
        int32_t amount;
        bool subtract;
        uint16_t expected;
    };
    // 59950 + 100 would be 60050 and is cut to 60000. 100 - 150 would be -50, which an unsigned
    // 16-bit field cannot hold, and stops at 0.
    const Row rows[] = {
        {59950, 100, false, 60000}, {0, 60001, false, 60000}, {1000, 300, true, 700},
        {100, 150, true, 0},        {100, 100, true, 0},      {60000, 0, false, 60000},
    };
    for (const Row& r : rows) {
        gPrestige[2] = r.start;
        // The amount is given as a positive number; the last argument decides whether it is added
        // or taken away.
        ChangePrestige(r.amount, 2, r.subtract);
        EXPECT_EQ(gPrestige[2], r.expected) << r.start << (r.subtract ? " - " : " + ") << r.amount;
    }
    gPrestige[0] = 500;
    // Players 4 and -1 are outside the table. The calls must be ignored, and player 0's prestige
    // must not change through them.
    ChangePrestige(100, 4, false);
    ChangePrestige(100, -1, true);
    EXPECT_EQ(gPrestige[0], 500);
}

TEST_F(UnitValueTest, AttachmentsAddToValuesTheTypeHasAndMarkTheBonus) {
    struct Row {
        const char* getter;
        int32_t (*get)(const UnitRecord*);
        // A pointer to the field lets one loop set a different value of the type for each getter.
        uint8_t EquipRecord::*field;
        uint8_t base;
        uint8_t attachment1, attachment2;
        int32_t expected;
        bool bonus;
    };
    // A hard attack of 5 rises to 11 with both attachments, but one of 0 stays 0: attachments
    // strengthen a value and do not create it. Air defence is the exception, going from 0 to 2. A
    // CSU leaves the soft attack at 4 and reports no bonus, yet takes ammunition from 6 to 9.
    const Row rows[] = {
        {"hard", GetUnitHardAttack, &EquipRecord::hardAttack, 0, ATTACH_ANTITANK, ATTACH_MUNITION, 0, false},
        {"hard", GetUnitHardAttack, &EquipRecord::hardAttack, 5, ATTACH_ANTITANK, ATTACH_MUNITION, 11, true},
        {"hard", GetUnitHardAttack, &EquipRecord::hardAttack, 5, ATTACH_ATTACK_HELI, ATTACH_NONE, 7, true},
        {"soft", GetUnitSoftAttack, &EquipRecord::softAttack, 4, ATTACH_NONE, ATTACH_MUNITION, 6, true},
        {"soft", GetUnitSoftAttack, &EquipRecord::softAttack, 4, ATTACH_CSU, ATTACH_NONE, 4, false},
        {"air defence", GetUnitAirDefense, &EquipRecord::airDefense, 0, ATTACH_AIR_DEFENSE, ATTACH_NONE, 2, true},
        {"air", GetUnitAirAttack, &EquipRecord::airAttack, 0, ATTACH_AIR_DEFENSE, ATTACH_NONE, 0, false},
        {"heli", GetUnitHeliAttack, &EquipRecord::heliAttack, 3, ATTACH_AIR_DEFENSE, ATTACH_NONE, 5, true},
        {"close", GetUnitCloseCombat, &EquipRecord::closeCombat, 2, ATTACH_COMBAT_ENG, ATTACH_NONE, 4, true},
        {"ammo", GetUnitMaxAmmo, &EquipRecord::maxAmmo, 6, ATTACH_CSU, ATTACH_NONE, 9, true},
        {"ammo", GetUnitMaxAmmo, &EquipRecord::maxAmmo, 0, ATTACH_CSU, ATTACH_NONE, 0, false},
    };
    for (const Row& r : rows) {
        gEquipTable[kTank].*r.field = r.base;
        UnitRecord* unit = Place(0, 0, kTank, 5, 5);
        unit->attachment1 = r.attachment1;
        unit->attachment2 = r.attachment2;
        // Preset to 1 so that the rows without a bonus show the getter clearing the flag.
        gBonusApplied = 1;
        EXPECT_EQ(r.get(unit), r.expected) << r.getter << " of " << +r.base;
        // The flag is global and overwritten by the next getter call, so it is read before the
        // call with nullptr below.
        EXPECT_EQ(gBonusApplied != 0, r.bonus) << r.getter << " of " << +r.base;
        // A null unit yields 0 and also clears the flag, which the rows with a bonus have just
        // left set.
        EXPECT_EQ(r.get(nullptr), 0);
        EXPECT_EQ(gBonusApplied, 0);
    }
}

TEST_F(UnitValueTest, AHelicopterFliesAsFarAsItsSideRulesTheAir) {
    struct Row {
        uint8_t supremacy;  // of side 1
        uint8_t side;
        uint8_t power;
        int32_t expected;
    };
    // The helicopter's 8 points split into 2 it keeps and 6 that follow its side's share of the
    // air. At 75 % that is 2 + 450 / 100 = 6, the fraction dropped. Power 7 gives the full 8
    // whatever the share, while powers 2 and 22 add one point to the 5.
    const Row rows[] = {
        {50, 1, 0, 5},                                               // 2 + 6 x 50 / 100
        {50, 1, 7, 8}, {100, 1, 0, 8}, {0, 1, 0, 2}, {25, 0, 0, 6},  // side 0 holds 75 %
        {50, 1, 2, 6}, {50, 1, 22, 6},
    };
    for (const Row& r : rows) {
        // One number serves both sides: it is side 1's percentage, and side 0 holds the rest up to
        // 100.
        gAirSupremacy = r.supremacy;
        // Without this the leader of the row before could still count for the unit placed anew in
        // the same slot.
        ClearLeaderTable();
        UnitRecord* heli = Place(r.side, 0, kHelicopter, 5, 5);
        if (r.power) GiveLeader(heli, 0, r.power);
        UpdateUnitMovePoints(heli);
        EXPECT_EQ(heli->movePoints, r.expected) << +r.supremacy << "% power " << +r.power;
    }
}

TEST_F(UnitValueTest, LeaderPowersTwoAndTwentyTwoEachAddAPointUpTo255) {
    UnitRecord* tank = Place(0, 0, kTank, 5, 5);
    // One leader holds both powers, so the type's 6 points become 8.
    GiveLeader(tank, 0, 22, 2);
    UpdateUnitMovePoints(tank);
    EXPECT_EQ(tank->movePoints, 8);
    // The two extra points would give 257; the result stops at 255.
    gEquipTable[kTank].move = 255;
    UpdateUnitMovePoints(tank);
    EXPECT_EQ(tank->movePoints, 255);
    // A type that cannot move gains nothing from the powers.
    gEquipTable[kTank].move = 0;
    UpdateUnitMovePoints(tank);
    EXPECT_EQ(tank->movePoints, 0);
}

TEST_F(UnitValueTest, AnAirfieldIsHeldByTheSideOfItsDecidingHex) {
    AddAirfield(4, 4, 1);
    // An airfield without an owner of its own, decided by its owned neighbour.
    SetTerrain(6, 6, TERRAIN_AIRFIELD);
    // The first pair is the airfield's hex, the second the hex whose owner decides. Hex 6,6 thus
    // follows 4,4 and belongs to side 1.
    gAirfields[gAirfieldCount++] = {6, 6, 4, 4};
    // One whose deciding hex lies off the scenario's hexes.
    gAirfields[gAirfieldCount++] = {8, 8, 60, 60};
    SetTerrain(2, 2, TERRAIN_AIRFIELD);
    SetOwner(2, 2, 0);  // owned, but not in the list
    // Player 2 is put on side 1, so that he shares an airfield owned by player 1.
    gPlayerTable[2].active = 1;
    gPlayerTable[2].side = 1;

    EXPECT_TRUE(IsHexHeldBySide(4, 4, 1));
    // The last argument is a player number, not a side: 2 is true through his side in
    // gPlayerTable, and 4 and -1 below are no players and hold nothing.
    EXPECT_TRUE(IsHexHeldBySide(4, 4, 2));
    EXPECT_FALSE(IsHexHeldBySide(4, 4, 0));
    EXPECT_TRUE(IsHexHeldBySide(6, 6, 1));
    // With its deciding hex off the map, the airfield belongs to neither side and nothing is read
    // out of range.
    EXPECT_FALSE(IsHexHeldBySide(8, 8, 1));
    EXPECT_FALSE(IsHexHeldBySide(8, 8, 0));
    EXPECT_FALSE(IsHexHeldBySide(2, 2, 0));
    EXPECT_FALSE(IsHexHeldBySide(4, 4, 4));
    EXPECT_FALSE(IsHexHeldBySide(4, 4, -1));
}

TEST_F(UnitValueTest, AnUpgradeCostsTheValueDifferenceByTheUnitsStrength) {
    struct Row {
        uint8_t maxStrength;
        uint8_t power;
        uint16_t to;
        int32_t expected;
    };
    // The cost is a strength factor times the value difference of 10. At 12, two above nominal,
    // the factor is 14, so each extra point counts double. Changing to the same type or to type 0
    // costs nothing.
    const Row rows[] = {
        {10, 0, kBetterTank, 100},  // 10 x (30 - 20)
        {12, 0, kBetterTank, 140},  // factor 14 above nominal
        {5, 0, kBetterTank, 50},    // factor 5 below it
        {12, 14, kBetterTank, 50},  // factor 10, then halved
        {10, 0, kTank, 0},         {10, 0, 0, 0},
    };
    for (const Row& r : rows) {
        ClearLeaderTable();
        UnitRecord* unit = Place(0, 0, kTank, 5, 5);
        unit->maxStrength = r.maxStrength;
        if (r.power) GiveLeader(unit, 0, r.power);
        EXPECT_EQ(GetUpgradeCost(unit, r.to), r.expected) << "max " << +r.maxStrength << " power " << +r.power;
    }
    UnitRecord* better = Place(0, 1, kBetterTank, 6, 5);
    // Going down in value gives a negative cost, 10 x (20 - 30) = -100, so callers must expect a
    // sum below zero.
    EXPECT_EQ(GetUpgradeCost(better, kTank), -100);
    EXPECT_EQ(GetUpgradeCost(nullptr, kTank), 0);
    // 999 lies beyond the registered types and gives 0, like a null unit.
    EXPECT_EQ(GetUpgradeCost(better, 999), 0);
}

TEST_F(UnitValueTest, AnAwardComesOnARollBelowTheGrowingCounter) {
    gScenarioHeader.startYear = 5;
    gScenarioHeader.startMonth = 6;
    EquipRecord& future = AddType(kFutureTank, CLASS_TANK);
    future.nation = NATION_CHINA;
    future.availableYear = 7;
    future.availableMonth = 1;
    gEquipPickList[0] = kTank;  // already available: never an award
    gEquipPickList[1] = kFutureTank;
    gEquipPickCount = 2;

    // Each attempt first raises the counter by 20 and then compares. 20 becomes 40, and a roll of
    // 40 is not below 40, so there is no award and the 40 is kept for the next attempt.
    gCampaignState.awardCounter = 20;
    ReplayRolls({40});
    EXPECT_EQ(TryAwardNewEquipment(), 0);
    EXPECT_EQ(uint16_t{gCampaignState.awardCounter}, 40);

    // The d100, the class, the d1000 of the one candidate.
    ReplayRolls({59, 1, 500});
    EXPECT_EQ(TryAwardNewEquipment(), kFutureTank);
    EXPECT_EQ(uint16_t{gCampaignState.awardCounter}, 0);
    // The pick list is global; its count is cleared so that the entries do not reach another test.
    gEquipPickCount = 0;
}

TEST_F(UnitValueTest, ANoBuyTypeCompetesWhateverItsDate) {
    gScenarioHeader.startYear = 5;
    gScenarioHeader.startMonth = 6;
    EquipRecord& soon = AddType(kFutureTank, CLASS_TANK);
    soon.nation = NATION_CHINA;
    soon.value = 50;
    soon.availableYear = 6;
    soon.availableMonth = 1;
    EquipRecord& secret = AddType(kSecretTank, CLASS_TANK);
    secret.nation = NATION_CHINA;
    secret.value = 40;
    secret.availableYear = 9;
    secret.availableMonth = 1;
    // This flag is what lets the secret tank compete with its date of 9/1 against the 6/1 of the
    // type before it.
    secret.flags |= EQUIP_NO_BUY;
    gEquipPickList[0] = kFutureTank;
    gEquipPickList[1] = kSecretTank;
    gEquipPickCount = 2;
    // 80 rises to 100 before the comparison, so the first roll of 1 is sure to pass.
    gCampaignState.awardCounter = 80;
    // The later date would lose to the best date so far, but a "no buy" type rolls anyway.
    ReplayRolls({1, 1, 300, 700});
    EXPECT_EQ(TryAwardNewEquipment(), kSecretTank);
    gEquipPickCount = 0;
}

}  // namespace
