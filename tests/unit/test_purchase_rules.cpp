// Purchase lists, prices, purchases and sales.
#include <gtest/gtest.h>

#include <vector>

#include "Purchase.h"
#include "UnitRulesFixture.h"

namespace {

class PurchaseRulesTest : public UnitRulesTest {
protected:
    // A type of the class, country, price byte and start date.
    static EquipRecord& Offer(uint16_t number, uint8_t unitClass, uint8_t nation, uint8_t value, uint8_t year = 10,
                              uint8_t month = 1) {
        // The record is returned by reference so that a test can go on to set flags on it, as the
        // list tests do. The price in prestige is ten times the value byte.
        EquipRecord& r = AddType(number, unitClass);
        r.nation = nation;
        r.value = value;
        r.availableYear = year;
        r.availableMonth = month;
        r.nameIndex = number;
        return r;
    }
    // Copies only the first gEquipPickCount entries, so what lies past the count is not compared
    // and a result outlives the next build.
    static std::vector<uint16_t> Listed() {
        return std::vector<uint16_t>(gEquipPickList, gEquipPickList + gEquipPickCount);
    }
};

TEST_F(PurchaseRulesTest, ExperienceRaisesThePriceByGrade) {
    struct Case {
        int32_t grade, cost, expected;
    } cases[] = {
        {0, 200, 200}, {1, 200, 260}, {2, 200, 360}, {-1, 200, 200}, {3, 200, 200},
        {1, 15, 19},   {2, 15, 27},   {2, 0, 0},
        // The elite price of the dearest type: its product passes 16 bits on the way.
        {2, 2550, 4590}, {1, 2550, 3315},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyExperienceCostFactor(c.grade, c.cost), c.expected) << "grade " << c.grade << " cost " << c.cost;
}

TEST_F(PurchaseRulesTest, UnitCostIsValueTimesTenThroughTheGrade) {
    Offer(7, CLASS_TANK, NATION_UNITED_STATES, 20);
    // 255 is the most a value byte can hold, so its 2550 is the highest base price and 4590 the
    // highest with grade 2.
    Offer(8, CLASS_TANK, NATION_UNITED_STATES, 255);
    EXPECT_EQ(UnitCost(7, 0, 0), 200);
    EXPECT_EQ(UnitCost(7, 1, 1), 260);
    EXPECT_EQ(UnitCost(7, 0, 2), 360);
    EXPECT_EQ(UnitCost(8, 0, 2), 4590);
    // Equipment 0, a number past the count and a negative one cost 0, so the price alone does not
    // tell a free type from a bad number.
    EXPECT_EQ(UnitCost(0, 0, 2), 0);
    EXPECT_EQ(UnitCost(999, 0, 0), 0);  // past the table's count
    EXPECT_EQ(UnitCost(-3, 0, 0), 0);
}

TEST_F(PurchaseRulesTest, ExperienceGradeComesFromTheBoughtGradeFlags) {
    UnitRecord u{};
    EXPECT_EQ(GetUnitExperienceGrade(&u), 0);
    u.flags = UNIT_GRADE_1;
    EXPECT_EQ(GetUnitExperienceGrade(&u), 1);
    u.flags = UNIT_GRADE_2;
    EXPECT_EQ(GetUnitExperienceGrade(&u), 2);
    // With both flags set the higher grade counts.
    u.flags = UNIT_GRADE_1 | UNIT_GRADE_2;
    EXPECT_EQ(GetUnitExperienceGrade(&u), 2);
    EXPECT_EQ(GetUnitExperienceGrade(nullptr), 0);
}

TEST_F(PurchaseRulesTest, ListsTheNationsTypesOfTheClassAndDateDearestFirst) {
    // The types differ from one another in one respect at a time. Number 15 shows that the year is
    // compared before the month: its month 1 is below 6, yet its year 13 is too late.
    Offer(10, CLASS_TANK, NATION_GERMANY, 30);
    Offer(11, CLASS_TANK, NATION_GERMANY, 50);
    Offer(12, CLASS_TANK, NATION_GERMANY, 30);   // same price as 10: after it
    Offer(13, CLASS_TANK, NATION_GERMANY, 40, 12, 6);  // the scenario month itself
    Offer(14, CLASS_TANK, NATION_GERMANY, 60, 12, 7);  // a month later
    Offer(15, CLASS_TANK, NATION_GERMANY, 70, 13, 1);  // a year later
    Offer(16, CLASS_INFANTRY, NATION_GERMANY, 90);
    Offer(17, CLASS_TANK, NATION_FRANCE, 90);
    Offer(18, CLASS_TANK, NATION_GERMANY, 80).flags |= EQUIP_NO_BUY;
    Offer(19, CLASS_TANK, NATION_GERMANY, 85).flags |= EQUIP_NO_AI_BUY;
    BuildNationPurchaseList(CLASS_TANK, NATION_GERMANY, 12, 6, false);
    // Left after class, nation, date and flag are the values 85, 50, 40, 30 and 30; the two equal
    // ones keep the order of their numbers.
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{19, 11, 13, 10, 12}));
    // The computer ignores "no buy" but not "no ai buy".
    BuildNationPurchaseList(CLASS_TANK, NATION_GERMANY, 12, 6, true);
    // Type 18, at 80, takes the front place of type 19, because each flag binds only one kind of
    // buyer.
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{18, 11, 13, 10, 12}));
    // A nation on neither side buys only its own, and "all" does not widen it.
    BuildPurchaseList(CLASS_TANK, NATION_GERMANY, 12, 6, false, true);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{19, 11, 13, 10, 12}));
    BuildNationPurchaseList(CLASS_TANK, NATION_GERMANY, 12, 7, false);
    // One month later type 14 comes in, and its value of 60 puts it between 85 and 50.
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{19, 14, 11, 13, 10, 12}));
}

TEST_F(PurchaseRulesTest, SideNationsBuyFromTheirSidesList) {
    EXPECT_EQ(GetNationSide(NATION_CHINA), 0);
    EXPECT_EQ(GetNationSide(NATION_UNITED_STATES), 1);
    // Most of the list tests use this nation because it belongs to neither side.
    EXPECT_EQ(GetNationSide(NATION_GERMANY), kNoNationSide);
    EXPECT_EQ(GetNationSide(0), kNoNationSide);
    Offer(20, CLASS_INFANTRY, NATION_UNITED_STATES, 10);
    Offer(21, CLASS_INFANTRY, NATION_UNITED_KINGDOM, 12);
    Offer(22, CLASS_INFANTRY, NATION_UNITED_STATES, 11).flags |= EQUIP_NO_BUY;
    Offer(23, CLASS_INFANTRY, NATION_UNITED_STATES, 14, 20, 1);
    BuildPurchaseList(CLASS_INFANTRY, NATION_UNITED_STATES, 12, 6, false, false);
    // Type 22 is held back by its flag and type 23 by its date, and type 21 belongs to another
    // nation.
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{20}));
    BuildPurchaseList(CLASS_INFANTRY, NATION_UNITED_STATES, 12, 6, false, true);
    // With the last argument set, the "no buy" flag no longer holds back type 22, which goes first
    // at 11 against 10. Type 21 and the later type 23 stay out.
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{22, 20}));
    BuildPurchaseList(CLASS_INFANTRY, NATION_CHINA, 12, 6, false, true);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(IsEliteIconNation(20));
    EXPECT_FALSE(IsEliteIconNation(21));
    EXPECT_FALSE(IsEliteIconNation(0));
}

TEST_F(PurchaseRulesTest, AListNeverHoldsEquipmentZero) {
    Offer(5, CLASS_RECON, NATION_GERMANY, 10);
    // Record 0 of the table is never a type, whatever it holds.
    gEquipTable[0] = gEquipTable[5];
    BuildNationPurchaseList(CLASS_RECON, NATION_GERMANY, 50, 12, false);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{5}));
    // A new list replaces the old one whole.
    BuildNationPurchaseList(CLASS_TANK, NATION_GERMANY, 50, 12, false);
    EXPECT_TRUE(Listed().empty());
    // The first entry must read 0 for an empty list, or the 5 from the earlier list would still
    // stand there.
    EXPECT_EQ(gEquipPickList[0], 0);
}

TEST_F(PurchaseRulesTest, PurchasePaysAndCreatesAWaitingUnit) {
    Offer(7, CLASS_TANK, NATION_UNITED_STATES, 20);
    gPrestige[0] = 1000;
    const int32_t index = PurchaseUnit(7, ATTACH_CAV, ATTACH_CSU, 0, 0, 2, false);
    ASSERT_GE(index, 0);
    // The grade applies to the equipment alone: 20 * 10 * 18 / 10 = 360, and each attachment adds
    // a flat 80, which makes 520.
    EXPECT_EQ(gPrestige[0], 1000 - 520);  // 20 x 10 x 18 / 10 plus two attachments
    const UnitRecord* unit = GetUnitPtr(0, index);
    // The unary plus turns the field into a plain number, so the macro neither binds a reference
    // to the field nor prints a byte as a character.
    EXPECT_EQ(+unit->status, UNIT_WAITING);
    EXPECT_EQ(+unit->baseEquip, 7);
    EXPECT_EQ(+unit->attachment1, ATTACH_CAV);
    EXPECT_EQ(+unit->attachment2, ATTACH_CSU);
    EXPECT_EQ(GetUnitExperienceGrade(unit), 2);
    EXPECT_EQ(+unit->transportEquip, 0);
    // The fifth argument was 0 in this purchase; a unit bought with 1 there comes out fixed, as a
    // later test shows.
    EXPECT_FALSE(unit->flags & UNIT_FIXED);
    // Its worth is its price.
    EXPECT_EQ(GetUnitPrestigeValue(unit), 520);
}

TEST_F(PurchaseRulesTest, RefusedPurchasesPayNothing) {
    Offer(7, CLASS_TANK, NATION_UNITED_STATES, 20);
    struct Case {
        int32_t equip, player, prestige;
    } cases[] = {
        {7, 0, 199},      // too little
        {0, 0, 5000},     // no equipment
        {1000, 0, 5000},  // past the table
        {-1, 0, 5000},
        {500, 0, 5000},   // inside the range, past the count
        {7, 4, 5000},     // no such player
        {7, -1, 5000},
    };
    for (const Case& c : cases) {
        // Clears what the case before left, so each refusal is judged from its own prestige alone.
        ClearPrestige();
        // The table also holds players 4 and -1, which must not be used as an index into
        // gPrestige.
        if (c.player >= 0 && c.player < kPlayers) gPrestige[c.player] = static_cast<uint16_t>(c.prestige);
        EXPECT_EQ(PurchaseUnit(c.equip, 0, 0, c.player, 0, 0, false), -1) << c.equip << " " << c.player;
        EXPECT_EQ(CountAllUnits(), 0);
        if (c.player >= 0 && c.player < kPlayers) {
            EXPECT_EQ(gPrestige[c.player], c.prestige);
        }
    }
    // The other side of the limit: 199 was refused above, while exactly 200 is enough and leaves
    // 0.
    gPrestige[0] = 200;
    EXPECT_GE(PurchaseUnit(7, 0, 0, 0, 0, 0, false), 0);
    EXPECT_EQ(gPrestige[0], 0);
}

TEST_F(PurchaseRulesTest, AFullUnitTableRefusesAndKeepsThePrestige) {
    Offer(7, CLASS_INFANTRY, NATION_UNITED_STATES, 1);
    // At 10 prestige a unit this pays for 6000 of them, so that the slots give out and not the
    // money.
    gPrestige[1] = 60000;
    // Slots are handed out in order from 0, so the returned index has to equal the number of units
    // bought before.
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) ASSERT_EQ(PurchaseUnit(7, 0, 0, 1, 0, 0, false), i);
    const uint16_t before = gPrestige[1];
    EXPECT_EQ(PurchaseUnit(7, 0, 0, 1, 0, 0, false), -1);
    EXPECT_EQ(gPrestige[1], before);
}

TEST_F(PurchaseRulesTest, AttachmentsOutsideTheirCodesAreNeitherChargedNorKept) {
    Offer(7, CLASS_INFANTRY, NATION_UNITED_STATES, 10);
    gPrestige[0] = 1000;
    PurchaseRequest request{};
    request.equip = 7;
    // An unknown attachment code does not refuse the purchase; it is dropped, costs nothing and is
    // stored as 0.
    request.attachment1 = 200;  // as a bad message could carry
    request.attachment2 = ATTACH_MUNITION;
    request.player = 0;
    // A grade below 0 counts as 0, so the price stays at 100 and the unit gets no grade flag.
    request.grade = -5;
    const int32_t index = PurchaseUnit(request);
    ASSERT_GE(index, 0);
    EXPECT_EQ(gPrestige[0], 1000 - 100 - 80);
    EXPECT_EQ(+GetUnitPtr(0, index)->attachment1, 0);
    EXPECT_EQ(+GetUnitPtr(0, index)->attachment2, ATTACH_MUNITION);
    EXPECT_EQ(GetUnitExperienceGrade(GetUnitPtr(0, index)), 0);
}

TEST_F(PurchaseRulesTest, MissionAircraftCostNothingAndTheComputersUnitsAreFixed) {
    Offer(9, CLASS_TAC_BOMBER, NATION_UNITED_STATES, 50);
    Offer(7, CLASS_INFANTRY, NATION_UNITED_STATES, 10);
    // A value of 50 would come to 500 at the usual rate, yet the purchase goes through with a
    // prestige of 0.
    EXPECT_GE(PurchaseUnit(9, 0, 0, 0, 0, 0, false), 0);
    EXPECT_EQ(gPrestige[0], 0);
    gPrestige[1] = 100;
    const int32_t index = PurchaseUnit(7, 0, 0, 1, 1, 0, false);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(GetUnitPtr(1, index)->flags & UNIT_FIXED);
}

TEST_F(PurchaseRulesTest, WorthFollowsStrengthGradeLeaderAndAttachments) {
    Offer(7, CLASS_TANK, NATION_CHINA, 20);
    // Up to 10 strength the worth is the price times strength / 10, and each point above counts
    // double. In the last row 13 points count as 10 + 2 * 3 = 16, so 20 * 16 * 18 / 10 + 80 = 656.
    // The price of one point over also follows the grade: 40, then 40 * 13 / 10 = 52 and 40 * 18 /
    // 10 = 72.
    struct Case {
        uint8_t strength;
        uint32_t flags;
        uint8_t attachment;
        bool thrift;
        int16_t worth, overPoint;
    } cases[] = {
        {10, 0, 0, false, 200, 40},
        {5, 0, 0, false, 100, 40},   // half strength, half worth
        {3, 0, 0, false, 60, 40},
        {0, 0, 0, false, 0, 40},
        {12, 0, 0, false, 280, 40},  // two points over: 2 x value each
        {12, 0, 0, true, 200, 0},    // nothing over with the thrifty leader
        {10, UNIT_GRADE_1, 0, false, 260, 52},
        {13, UNIT_GRADE_2, ATTACH_CAV, false, 20 * 16 * 18 / 10 + 80, 72},
    };
    for (const Case& c : cases) {
        UnitRecord* u = Waiting(0, 0, 7, kOffMapX, kOffMapY);
        u->strength = c.strength;
        u->flags |= c.flags;
        u->attachment1 = c.attachment;
        if (c.thrift) GiveLeader(u, 0, 14);
        EXPECT_EQ(GetUnitPrestigeValue(u), c.worth) << int(c.strength);
        EXPECT_EQ(GetOverStrengthPointCost(u), c.overPoint) << int(c.strength);
        // The next case uses the same slot again, so a leader left in place would change its worth
        // too.
        ClearLeaderTable();
    }
    EXPECT_EQ(GetUnitPrestigeValue(nullptr), 0);
    // A unit whose base equipment is no type is worth only its attachments.
    UnitRecord* odd = Waiting(0, 1, 7, kOffMapX, kOffMapY);
    odd->baseEquip = 777;
    odd->attachment2 = ATTACH_FIST;
    EXPECT_EQ(GetUnitPrestigeValue(odd), 80);
}

TEST_F(PurchaseRulesTest, SaleRefundsTheWorthAndFreesTheSlot) {
    Offer(7, CLASS_TANK, NATION_CHINA, 20);
    gPrestige[0] = 500;
    const int32_t index = PurchaseUnit(7, ATTACH_CAV, 0, 0, 0, 1, false);
    ASSERT_GE(index, 0);
    // 200 * 13 / 10 = 260 for grade 1 plus 80 for the attachment makes 340, the same sum that the
    // sale pays back.
    EXPECT_EQ(gPrestige[0], 500 - 260 - 80);
    UnitRecord* unit = GetUnitPtr(0, index);
    EXPECT_EQ(GetSaleRefund(unit), 340);
    ASSERT_TRUE(SellWaitingUnit(unit));
    EXPECT_EQ(gPrestige[0], 500);
    EXPECT_EQ(+unit->status, UNIT_FREE);
    // The pointer still leads to the slot in the unit table, but its status is now free, so a
    // second sale must neither succeed nor pay again.
    EXPECT_FALSE(SellWaitingUnit(unit));  // already gone
    EXPECT_EQ(gPrestige[0], 500);
    // An awarded unit brings nothing back; a unit on the map is not for sale here.
    UnitRecord* awarded = Waiting(0, 3, 7, kOffMapX, kOffMapY);
    awarded->flags |= UNIT_AWARDED;
    // The sale of an awarded unit succeeds, so true does not mean that prestige was paid.
    EXPECT_TRUE(SellWaitingUnit(awarded));
    EXPECT_EQ(gPrestige[0], 500);
    UnitRecord* placed = Place(0, 4, 7, 3, 3);
    EXPECT_FALSE(SellWaitingUnit(placed));
    // A refused sale must leave the unit standing where it is.
    EXPECT_EQ(+placed->status, UNIT_ON_MAP);
    EXPECT_FALSE(SellWaitingUnit(nullptr));
}

}  // namespace
