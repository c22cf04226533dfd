// The computer's purchases and reserves: which equipment it prefers, which class it buys for an
// objective by what the objective lacks or by a die, what the prestige pays for, where the new
// unit stands, and where waiting reserves go.
#include <vector>

#include "AiPurchase.h"
#include "Hex.h"
#include "Purchase.h"
#include "test_ai_fixture.h"

namespace {

using AiPurchaseTest = AiBuyTest;

// The player's on-map units from the slot on that the computer assigned, in slot order.
std::vector<UnitRecord*> BoughtUnits(int32_t player, int32_t fromSlot) {
    std::vector<UnitRecord*> units;
    for (int32_t i = fromSlot; i < kUnitsPerPlayer; ++i) {
        UnitRecord* u = GetUnitPtr(player, i);
        if (u && u->status >= UNIT_ON_MAP && u->aiAssignment == 1) units.push_back(u);
    }
    return units;
}

uint8_t ClassOf(const UnitRecord* u) {
    return gEquipTable[u->baseEquip].unitClass;
}

TEST_F(AiPurchaseTest, CompareEquipmentScoresByTheFirstTypesClassAndThePosture) {
    // Invalid numbers: the other one, or -1 for neither.
    EXPECT_EQ(CompareEquipment(-1, EQ_TANK, 0), EQ_TANK);
    EXPECT_EQ(CompareEquipment(EQ_TANK, 1000, 0), EQ_TANK);
    EXPECT_EQ(CompareEquipment(-1, 1000, 1), -1);

    EquipRecord& a = gEquipTable[20];
    EquipRecord& b = gEquipTable[21];
    struct Case {
        uint8_t unitClass;
        int32_t posture;
        // a's fields then b's: defence, soft, hard, air, close, move, spotting, range
        uint8_t av[8], bv[8];
        int32_t winner;
    } cases[] = {
        // Defence counts twice when defensive: a 2x5=10 beats b 2x3+3=9; offensive b 3+3=6 beats a 5.
        {CLASS_ANTITANK, 0, {5, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0}, 20},
        {CLASS_INFANTRY, 0, {2, 9, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 2, 0, 0, 0}, 20},  // soft counts nothing
        {CLASS_INFANTRY, 1, {0, 0, 1, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 2, 0, 0, 0}, 21},  // close + hard
        {CLASS_TANK, 0, {0, 1, 2, 0, 0, 9, 0, 0}, {0, 2, 2, 0, 0, 0, 0, 0}, 21},      // move only offensive
        {CLASS_TANK, 1, {0, 1, 2, 0, 0, 9, 0, 0}, {0, 2, 2, 0, 0, 0, 0, 0}, 20},
        {CLASS_RECON, 1, {0, 0, 0, 0, 0, 7, 1, 0}, {0, 0, 0, 0, 0, 0, 2, 0}, 21},     // 7+8 < 16
        {CLASS_ARTILLERY, 1, {0, 0, 3, 0, 0, 0, 0, 2}, {0, 0, 4, 0, 0, 0, 0, 1}, 20}, // 3+4 > 4+2
        {CLASS_AIR_DEFENSE, 1, {0, 0, 0, 1, 0, 0, 0, 3}, {0, 0, 0, 6, 0, 0, 0, 1}, 21},
        {CLASS_FIGHTER, 1, {0, 9, 9, 1, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 0, 0}, 21},
        {CLASS_HELICOPTER, 1, {0, 9, 1, 0, 0, 0, 0, 0}, {0, 0, 2, 0, 0, 0, 0, 0}, 21},
        {CLASS_FORT, 1, {0, 1, 9, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0, 0}, 21},       // others: soft
        {CLASS_TANK, 1, {0, 2, 2, 0, 0, 0, 0, 0}, {0, 2, 2, 0, 0, 0, 0, 0}, 20},       // a tie keeps a
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << int(c.unitClass) << " posture " << c.posture);
        for (int k = 0; k < 2; ++k) {
            EquipRecord& e = k == 0 ? a : b;
            const uint8_t* v = k == 0 ? c.av : c.bv;
            e = EquipRecord{};
            e.unitClass = k == 0 ? c.unitClass : uint8_t{CLASS_INFANTRY};  // b's own class does not count
            e.groundDefense = v[0];
            e.softAttack = v[1];
            e.hardAttack = v[2];
            e.airAttack = v[3];
            e.closeCombat = v[4];
            e.move = v[5];
            e.spotting = v[6];
            e.range = v[7];
        }
        EXPECT_EQ(CompareEquipment(20, 21, c.posture), c.winner);
    }
}

TEST_F(AiPurchaseTest, NoPrestigeOrADebtBuysNothing) {
    AddSupplyObjective(5, 5, 0, 2, gAiOpenTerrainWants);
    for (uint16_t prestige : {uint16_t{0}, uint16_t{0xFF00}}) {
        gPrestige[0] = prestige;
        BuyAiUnits(0);
        EXPECT_TRUE(BoughtUnits(0, 0).empty()) << prestige;
        EXPECT_EQ(gPrestige[0], prestige);
        EXPECT_EQ(FindFreeUnitSlot(0), 0);
    }
}

TEST_F(AiPurchaseTest, AnOpenObjectiveWithoutDefenderGetsAntitankFirstAndInfantryAfter) {
    // Five weak units are listed far away, so the objective lacks a suitable defender in every
    // round and the bought units cannot join its full list.
    AiObjective& o = AddSupplyObjective(5, 5, 0, 6, gAiOpenTerrainWants);
    for (int32_t i = 0; i < kAiObjectiveUnits; ++i) o.assigned[o.assignedCount++] = Put(0, i, EQ_ARTILLERY, 10, i);
    gPrestige[0] = 2000;
    gRollReplay = 1;  // no die may be rolled: every class follows from the objective
    ScriptDice({});
    BuyAiUnits(0);
    gRollReplay = 0;
    EXPECT_EQ(gRollIndex, 0);
    const std::vector<UnitRecord*> bought = BoughtUnits(0, kAiObjectiveUnits);
    // One unit a round for seven rounds: the hex and its six placement neighbours.
    ASSERT_EQ(bought.size(), 7u);
    EXPECT_EQ(ClassOf(bought[0]), CLASS_ANTITANK);
    EXPECT_EQ(+bought[0]->x, 5);
    EXPECT_EQ(+bought[0]->y, 5);
    int32_t expectedX = 5, expectedY = 5;
    ASSERT_TRUE(GetNeighbourHex(0, &expectedX, &expectedY));
    EXPECT_EQ(+bought[1]->x, expectedX);
    EXPECT_EQ(+bought[1]->y, expectedY);
    for (size_t i = 1; i < bought.size(); ++i) EXPECT_EQ(ClassOf(bought[i]), CLASS_INFANTRY) << i;
    for (const UnitRecord* u : bought) {
        EXPECT_EQ(u->aiAssignment, 1);
        EXPECT_EQ(+u->aiTargetX, +u->x);
        EXPECT_EQ(+u->aiTargetY, +u->y);
        EXPECT_EQ(u->nation, gScenarioHeader.sides[0].nations[0]);
    }
    EXPECT_EQ(o.assignedCount, kAiObjectiveUnits);
    EXPECT_EQ(gPrestige[0], 2000 - 7 * 120);
}

TEST_F(AiPurchaseTest, ACloseObjectiveGetsInfantryAndJoinsTheList) {
    AiObjective& o = AddSupplyObjective(4, 4, 0, 1, gAiCloseTerrainWants);
    gPrestige[0] = 500;
    BuyAiUnits(0);
    const std::vector<UnitRecord*> bought = BoughtUnits(0, 0);
    // The infantry on the hex satisfies the objective: one purchase only.
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(ClassOf(bought[0]), CLASS_INFANTRY);
    ASSERT_EQ(o.assignedCount, 1);
    EXPECT_EQ(o.assigned[0], bought[0]);
    EXPECT_EQ(gPrestige[0], 380);
}

TEST_F(AiPurchaseTest, TheDieChoosesTheClassWhenTheObjectiveIsWellHeld) {
    struct Case {
        uint8_t posture;
        uint16_t roll;
        uint8_t unitClass;
    } cases[] = {
        {0, 1, CLASS_ANTITANK}, {0, 3, CLASS_ARTILLERY}, {0, 6, CLASS_INFANTRY}, {0, 7, CLASS_TANK},
        {0, 10, CLASS_AIR_DEFENSE}, {1, 1, CLASS_TANK}, {1, 4, CLASS_TANK}, {1, 7, CLASS_ARTILLERY},
        {1, 9, CLASS_ANTITANK}, {2, 2, CLASS_TANK},  // another stance buys as an offensive one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "posture " << int(c.posture) << " roll " << c.roll);
        ResetUnitTable();
        ClearMoveMap();
        ResetAi();
        Stance(0, c.posture);
        AiObjective& o = AddSupplyObjective(5, 5, 0, 2, gAiOpenTerrainWants);
        o.assigned[o.assignedCount++] = Put(0, 0, EQ_ANTITANK, 5, 5);  // a well-suited defender
        gPrestige[0] = 130;  // one purchase
        gRollReplay = 1;
        ScriptDice({c.roll});
        BuyAiUnits(0);
        gRollReplay = 0;
        EXPECT_EQ(gRollIndex, 1);
        const std::vector<UnitRecord*> bought = BoughtUnits(0, 1);
        ASSERT_EQ(bought.size(), 1u);
        EXPECT_EQ(ClassOf(bought[0]), c.unitClass);
    }
}

TEST_F(AiPurchaseTest, TheBestAffordableTypeIsBoughtAndTooLittlePrestigeSkipsToTheNextObjective) {
    // Antitank types by price: 20 (400, best), EQ_ANTITANK (120), 21 (90, weak), 22 (60, good).
    AddType(20, CLASS_ANTITANK, TARGET_SOFT, 3, 20, 9, 1);
    gEquipTable[20].value = 40;
    AddType(21, CLASS_ANTITANK, TARGET_SOFT, 3, 2, 1, 1);
    gEquipTable[21].value = 9;
    AddType(22, CLASS_ANTITANK, TARGET_SOFT, 3, 5, 3, 1);
    gEquipTable[22].value = 6;
    gEquipCount = 23;
    // The first objective wants Infantry, which costs 120; the second Antitank.
    AddSupplyObjective(2, 2, 0, 1, gAiCloseTerrainWants);
    AddSupplyObjective(8, 8, 0, 1, gAiOpenTerrainWants);
    gPrestige[0] = 119;
    BuyAiUnits(0);
    const std::vector<UnitRecord*> bought = BoughtUnits(0, 0);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(+bought[0]->baseEquip, 22);
    EXPECT_EQ(+bought[0]->x, 8);
    EXPECT_EQ(+bought[0]->y, 8);
    EXPECT_EQ(gPrestige[0], 119 - 60);
}

TEST_F(AiPurchaseTest, ATakenOrImpassableHexMovesTheUnitToItsFirstFreePassableNeighbour) {
    int32_t water = -1;
    for (int32_t t = 0; t < 20 && water < 0; ++t)
        if (gMoveCostTable[t][MOVE_TRACK][0] == 255) water = t;
    ASSERT_GE(water, 0);
    int32_t n0x = 5, n0y = 5, n1x = 5, n1y = 5;
    ASSERT_TRUE(GetNeighbourHex(0, &n0x, &n0y));
    ASSERT_TRUE(GetNeighbourHex(1, &n1x, &n1y));
    struct Case {
        bool occupied, waterOnHex, waterOnFirst;
        int32_t x, y;
    } cases[] = {
        {true, false, false, n0x, n0y},
        {false, true, false, n0x, n0y},
        {true, false, true, n1x, n1y},
    };
    for (const Case& c : cases) {
        ResetUnitTable();
        ClearMoveMap();
        ResetAi();
        for (int32_t x = 0; x < 12; ++x)
            for (int32_t y = 0; y < 12; ++y) Terrain(x, y, 0);
        AiObjective& o = AddSupplyObjective(5, 5, 0, 1, gAiOpenTerrainWants);
        if (c.occupied) Put(0, 0, EQ_ARTILLERY, 5, 5);  // not listed: the objective still lacks one
        if (c.waterOnHex) Terrain(5, 5, static_cast<uint16_t>(water));
        if (c.waterOnFirst) Terrain(n0x, n0y, static_cast<uint16_t>(water));
        gPrestige[0] = 130;
        BuyAiUnits(0);
        const std::vector<UnitRecord*> bought = BoughtUnits(0, 0);
        ASSERT_EQ(bought.size(), 1u);
        EXPECT_EQ(+bought[0]->x, c.x);
        EXPECT_EQ(+bought[0]->y, c.y);
        EXPECT_EQ(o.assignedCount, 1);
    }
}

TEST_F(AiPurchaseTest, AFullUnitTableBuysNothing) {
    AddSupplyObjective(5, 5, 0, 2, gAiOpenTerrainWants);
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
        UnitRecord* u = GetUnitPtr(0, i);
        u->status = UNIT_WAITING;
        u->arrivalTurn = 9;
        u->baseEquip = u->currentEquip = EQ_INFANTRY;
    }
    ASSERT_EQ(FindFreeUnitSlot(0), -1);
    BuyAiUnits(0);
    EXPECT_EQ(gPrestige[0], 1000);
}

TEST_F(AiPurchaseTest, ReservesDueNowTakeTheFirstPlaceableHexByColumns) {
    Own(7, 3, 0, HEXDATA_SUPPLY);
    UnitRecord* due = GetUnitPtr(0, 0);
    UnitRecord* later = GetUnitPtr(0, 1);
    for (UnitRecord* u : {due, later}) {
        *u = UnitRecord{};
        u->status = UNIT_WAITING;
        u->player = 0;
        u->index = static_cast<int16_t>(u == due ? 0 : 1);
        u->baseEquip = u->currentEquip = EQ_INFANTRY;
        u->strength = 10;
        u->objectIndex = kNoObject;
    }
    later->arrivalTurn = 2;
    PlaceAiReserves(0);
    // The first hex next to the supply hex in column order is in column 6.
    EXPECT_EQ(due->status, UNIT_ON_MAP);
    EXPECT_EQ(+due->x, 6);
    EXPECT_EQ(HexDistance(due->x, due->y, 7, 3), 1);
    for (int32_t y = 0; y < due->y; ++y) EXPECT_GT(HexDistance(6, y, 7, 3), 1) << y;
    EXPECT_EQ(later->status, UNIT_WAITING);

    // With no placeable hex left the unit stays waiting.
    later->arrivalTurn = 0;
    gScenarioHeader.hexData[3][7] = HexData{};
    PlaceAiReserves(0);
    EXPECT_EQ(later->status, UNIT_WAITING);
}

}  // namespace
