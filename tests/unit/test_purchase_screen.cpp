// The purchase and upgrade screen: the panel's attachments, prices, buying, selling, upgrading,
// the nation arrows and where the screen leads back to.
#include <gtest/gtest.h>

#include "Draw.h"
#include "Drovak97.h"
#include "Placement.h"
#include "Platform.h"
#include "Purchase.h"
#include "PurchaseScreen.h"
#include "UnitRulesFixture.h"

namespace {

// Opens the purchase and upgrade screens on a headless display and calls their handlers directly,
// as a click would. The fixture offers five American types and one British one and gives player 1
// some prestige. Each test then opens a screen, makes its choices and reads the globals that the
// handlers share: the button records in gBuyList, the chosen class, type and unit, the edited unit
// and the prestige. A screen has to be opened before choices are made, since opening it fills the
// lists that the helpers search.
enum : uint16_t {
    kUsTank = 10,
    kUsTankB = 11,
    kUsRifles = 12,
    kUsGuns = 13,
    kUsHeli = 14,
    kUkTank = 15,
};

class PurchaseScreenTest : public UnitRulesTest {
protected:
    // The display needs the platform, so the order matters here. Types are available from month 1
    // of year 10 and the scenario starts in month 6 of year 20, so the date rules none of them
    // out. A failed ASSERT leaves this method at once, and the types below it are then not set up.
    void SetUp() override {
        UnitRulesTest::SetUp();
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        Offer(kUsTank, CLASS_TANK, NATION_UNITED_STATES, 30);
        Offer(kUsTankB, CLASS_TANK, NATION_UNITED_STATES, 20);
        Offer(kUsRifles, CLASS_INFANTRY, NATION_UNITED_STATES, 10);
        Offer(kUsGuns, CLASS_ARTILLERY, NATION_UNITED_STATES, 25);
        Offer(kUsHeli, CLASS_HELICOPTER, NATION_UNITED_STATES, 40);
        Offer(kUkTank, CLASS_TANK, NATION_UNITED_KINGDOM, 35);
        gScenarioHeader.startYear = 20;
        gScenarioHeader.startMonth = 6;
        gScenarioHeader.sides[1].nations[0] = NATION_UNITED_STATES;
        gCurrentPlayer = 1;
        gGameMode = MODE_BATTLE_MAP;
        gLastGameMode = MODE_START;
        gPrestige[1] = 2000;
    }
    // Takes things down in the reverse order of SetUp: first the hotspot list, then the surfaces,
    // the platform and at last the base fixture's tables.
    void TearDown() override {
        gGameMode = MODE_BATTLE_MAP;
        SetHotspotList(nullptr);
        ReleaseDisplaySurfaces();
        PlatformShutdown();
        UnitRulesTest::TearDown();
    }
    // The value is a tenth of the price at grade 0 without attachments: 30 makes a tank of 300
    // prestige.
    static void Offer(uint16_t number, uint8_t unitClass, uint8_t nation, uint8_t value) {
        EquipRecord& r = AddType(number, unitClass);
        r.nation = nation;
        r.value = value;
        r.availableYear = 10;
        r.availableMonth = 1;
        r.nameIndex = number;
    }
    // Gives the row relative to the first equipment row, which is what BuyChooseEquipRow takes, or
    // -1 when the type is not listed.
    static int32_t RowOf(uint16_t equip) {
        for (int32_t r = 0; r < kBuyEquipRows; ++r)
            if (gBuyList[BUY_FIRST_EQUIP_ROW + r].extra == equip) return r;
        return -1;
    }
    // Finds the button by its class, so the tests don't depend on the order of the buttons. A
    // failed ASSERT in a helper ends only the helper; the test itself runs on.
    static void ChooseClass(uint32_t unitClass) {
        for (int32_t s = 0; s < kBuyClassButtons; ++s)
            if (gBuyClassButtons[s] == unitClass) BuyChooseClassButton(s);
        ASSERT_EQ(gBuyClass, unitClass);
    }
    static void ChooseEquip(uint16_t equip) {
        const int32_t row = RowOf(equip);
        ASSERT_GE(row, 0) << "equipment " << equip << " is not listed";
        BuyChooseEquipRow(row);
        ASSERT_EQ(gBuyEquip, equip);
    }
    static bool Enabled(int16_t record) { return gBuyList[record].flags & HS_ENABLED; }
    static bool Selected(int16_t record) { return gBuyList[record].flags & HS_SELECTED; }
    // Attachments are numbered from 1 to 9 and their records follow each other, so attachment 1
    // has the first record.
    static int16_t AttachmentButton(int32_t k) { return static_cast<int16_t>(BUY_FIRST_ATTACHMENT + k - 1); }
};

TEST_F(PurchaseScreenTest, OpensOnTheFirstNationWithTheTanksListedDearestFirst) {
    OpenPurchaseScreen();
    ASSERT_EQ(gGameMode, MODE_PURCHASE);
    EXPECT_EQ(gBuyNation, NATION_UNITED_STATES);
    EXPECT_EQ(gBuyClass, CLASS_TANK);
    EXPECT_EQ(gBuyList[BUY_FIRST_EQUIP_ROW].extra, kUsTank);
    EXPECT_EQ(gBuyList[BUY_FIRST_EQUIP_ROW + 1].extra, kUsTankB);
    // The British tank is also of this class, but only the chosen nation's types are listed, so
    // the third row stays empty.
    EXPECT_FALSE(Enabled(BUY_FIRST_EQUIP_ROW + 2));
    EXPECT_EQ(gBuyClassCounts[CLASS_TANK], 2);
    EXPECT_EQ(gBuyClassCounts[CLASS_INFANTRY], 1);
    // Only the classes with something to buy may be chosen; nothing is chosen to buy yet.
    EXPECT_FALSE(Enabled(BUY_FIRST_CLASS + 1));  // antitank
    EXPECT_TRUE(Enabled(BUY_FIRST_CLASS + 5));   // tank
    EXPECT_FALSE(Enabled(BUY_BUY));
    EXPECT_FALSE(Enabled(BUY_SELL));
    for (int k = 1; k <= 9; ++k) EXPECT_FALSE(Enabled(AttachmentButton(k)));
}

TEST_F(PurchaseScreenTest, TwoAttachmentsDisableTheOthersUntilOneIsRemoved) {
    OpenPurchaseScreen();
    ChooseEquip(kUsTank);
    BuyToggleAttachment(1);
    BuyToggleAttachment(7);
    EXPECT_EQ(+gEditUnit.attachment1, 1);
    EXPECT_EQ(+gEditUnit.attachment2, 7);
    // Each of the two costs 80 on this tank, and the price adds them to the 300 of the type.
    EXPECT_EQ(gBuyAttachCost, 160);
    EXPECT_EQ(GetBuyPrice(gBuyEquip, 0), 300 + 160);
    // The two chosen ones must stay enabled, or the player could not take one off again.
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(Enabled(AttachmentButton(k)), k == 1 || k == 7) << k;
    BuyToggleAttachment(3);  // disabled: nothing changes
    EXPECT_EQ(+gEditUnit.attachment2, 7);
    BuyToggleAttachment(1);
    // Removing the first attachment clears its slot and does not move the second one up: 7 stays
    // in attachment2.
    EXPECT_EQ(+gEditUnit.attachment1, 0);
    EXPECT_EQ(gBuyAttachCost, 80);
    for (int k = 1; k <= 9; ++k) EXPECT_TRUE(Enabled(AttachmentButton(k))) << k;
    EXPECT_TRUE(Selected(AttachmentButton(7)));
}

TEST_F(PurchaseScreenTest, ArtilleryAndHelicoptersNeverKeepTheirForbiddenAttachments) {
    struct Case {
        uint16_t equip;
        uint8_t unitClass;
        std::vector<int> forbidden;
    } cases[] = {
        {kUsGuns, CLASS_ARTILLERY, {5, 8}},
        {kUsHeli, CLASS_HELICOPTER, {2, 3, 4, 7}},
    };
    for (const Case& c : cases) {
        for (int k = 1; k <= 9; ++k) {
            const bool forbidden = std::find(c.forbidden.begin(), c.forbidden.end(), k) != c.forbidden.end();
            // Checked for all nine numbers, so an attachment that is refused without being on the
            // list fails as well.
            EXPECT_EQ(IsAttachmentAllowed(k, c.unitClass), !forbidden) << int(c.unitClass) << " " << k;
        }
        // A waiting unit that carries them loses them on the panel.
        UnitRecord* unit = Waiting(1, 5, c.equip, kOffMapX, kOffMapY);
        // Both slots are filled from the list, so each case needs at least two forbidden numbers.
        unit->attachment1 = static_cast<uint8_t>(c.forbidden[0]);
        unit->attachment2 = static_cast<uint8_t>(c.forbidden[1]);
        // The pass before this one left the purchase screen open; each case starts from the map
        // again.
        gGameMode = MODE_BATTLE_MAP;
        OpenPurchaseScreen();
        ChooseClass(c.unitClass);
        // Row 0 must hold the waiting unit before it is chosen.
        ASSERT_GE(gPlaceCount, 1);
        BuyChooseUnitRow(0);
        EXPECT_EQ(gBuyUnit, 5);
        EXPECT_EQ(+gEditUnit.attachment1, 0);
        EXPECT_EQ(+gEditUnit.attachment2, 0);
        for (int k : c.forbidden) EXPECT_FALSE(Enabled(AttachmentButton(k))) << k;
        // Without this the artillery unit would still be in the table when the helicopter is put
        // into slot 5.
        ResetUnitTable();
    }
    // 0 and 10 lie just outside the range of 1 to 9 and are refused even for a tank.
    EXPECT_FALSE(IsAttachmentAllowed(0, CLASS_TANK));
    EXPECT_FALSE(IsAttachmentAllowed(10, CLASS_TANK));
}

TEST_F(PurchaseScreenTest, BuyingAddsAWaitingUnitAndTheSameCanBeBoughtAgain) {
    // Enough for two tanks at 620 but not for three: 1500 - 2 * 620 leaves 260.
    gPrestige[1] = 1500;
    OpenPurchaseScreen();
    ChooseEquip(kUsTank);
    BuyChooseGrade(2);
    BuyToggleAttachment(6);
    // Grade 2 raises the type's 300 to 540, and the attachment adds its 80 unchanged by the grade.
    EXPECT_EQ(GetBuyPrice(gBuyEquip, 0), 540 + 80);
    BuyButtonClick();
    EXPECT_EQ(gPrestige[1], 1500 - 620);
    ASSERT_EQ(gPlaceCount, 1);
    const UnitRecord* unit = GetUnitPtr(1, gPlaceTable[0].unit);
    EXPECT_EQ(+unit->baseEquip, kUsTank);
    EXPECT_EQ(+unit->attachment1, ATTACH_ANTITANK);
    EXPECT_EQ(GetUnitExperienceGrade(unit), 2);
    EXPECT_EQ(+unit->nation, NATION_UNITED_STATES);
    // The choice outlives the purchase, so the next click buys the same tank again without
    // choosing anew.
    EXPECT_EQ(gBuyEquip, kUsTank);
    BuyButtonClick();
    EXPECT_EQ(gPlaceCount, 2);
    EXPECT_EQ(gPrestige[1], 1500 - 1240);
    // Too little left for a third: the button is off and a click buys nothing.
    EXPECT_FALSE(Enabled(BUY_BUY));
    BuyButtonClick();
    EXPECT_EQ(gPlaceCount, 2);
    EXPECT_EQ(gPrestige[1], 260);
}

TEST_F(PurchaseScreenTest, SellingRefundsAndLeavesTheWaitingList) {
    OpenPurchaseScreen();
    ChooseEquip(kUsTankB);
    BuyButtonClick();
    ASSERT_EQ(gPlaceCount, 1);
    EXPECT_EQ(gPrestige[1], 1800);
    BuyChooseUnitRow(0);
    EXPECT_TRUE(Enabled(BUY_SELL));
    // With false the call only leaves things as they are; the unit goes and the money comes back
    // with true.
    SellChosenUnit(false);
    EXPECT_EQ(gPlaceCount, 1);
    EXPECT_EQ(gPrestige[1], 1800);
    // Kept before the sale, because afterwards the waiting list has no row to read it from.
    const int16_t index = gPlaceTable[0].unit;
    SellChosenUnit(true);
    EXPECT_EQ(gPlaceCount, 0);
    // The full price of 200 comes back: 1800 + 200.
    EXPECT_EQ(gPrestige[1], 2000);
    EXPECT_EQ(+GetUnitPtr(1, index)->status, UNIT_FREE);
    EXPECT_EQ(gBuyUnit, -1);
    EXPECT_FALSE(Enabled(BUY_SELL));
}

TEST_F(PurchaseScreenTest, NationArrowsSkipEmptySlotsAndWrap) {
    SideRecord& side = gScenarioHeader.sides[1];
    side.nations[0] = NATION_UNITED_STATES;
    side.nations[1] = NATION_UNITED_KINGDOM;
    OpenPurchaseScreen();
    BuyChooseNation(true);
    EXPECT_EQ(gBuyNation, NATION_UNITED_KINGDOM);
    EXPECT_EQ(gBuyList[BUY_FIRST_EQUIP_ROW].extra, kUkTank);
    BuyChooseNation(true);
    EXPECT_EQ(gBuyNation, NATION_UNITED_STATES);
    BuyChooseNation(false);
    EXPECT_EQ(gBuyNation, NATION_UNITED_KINGDOM);
    BuyChooseNation(false);
    EXPECT_EQ(gBuyNation, NATION_UNITED_STATES);
    // A slot with 0 is empty. Slot 0 is the current one at this point, so both arrows have to come
    // round to it again.
    side.nations[1] = 0;
    for (bool next : {true, false, true}) {
        BuyChooseNation(next);
        EXPECT_EQ(gBuyNation, NATION_UNITED_STATES);
        EXPECT_EQ(gBuyNationSlot, 0);
    }
}

TEST_F(PurchaseScreenTest, UpgradingToTheOwnEquipmentRefillsAndChangesAttachments) {
    // Slot 3 of player 1, already on the map: the upgrade screen is opened with this number.
    UnitRecord* unit = Place(1, 3, kUsTankB, 4, 4);
    unit->ammo = 1;
    unit->attachment1 = ATTACH_CAV;
    OpenUpgradeScreen(3);
    ASSERT_EQ(gGameMode, MODE_UPGRADE);
    EXPECT_EQ(gBuyUnit, 3);
    EXPECT_EQ(gBuyClass, CLASS_TANK);
    EXPECT_EQ(gBuyList[BUY_BUY].art, 93);
    EXPECT_FALSE(gBuyList[BUY_SELL].flags & HS_SHOWN);
    // No new equipment: the same type, the attachments' difference.
    EXPECT_EQ(GetBuyPrice(0, 0), 0);
    // The fitted attachment has to come off first. With it still in place the next toggle would
    // fill the second slot, and the third would find its button disabled.
    BuyToggleAttachment(ATTACH_CAV);
    BuyToggleAttachment(ATTACH_MUNITION);
    BuyToggleAttachment(ATTACH_CSU);
    // Two attachments at 80 less the one taken off, also 80, leave 80 to pay.
    EXPECT_EQ(GetBuyPrice(0, 0), 80);
    BuyButtonClick();
    EXPECT_EQ(gPrestige[1], 2000 - 80);
    EXPECT_EQ(+unit->baseEquip, kUsTankB);
    EXPECT_EQ(+unit->attachment1, ATTACH_MUNITION);
    EXPECT_EQ(+unit->attachment2, ATTACH_CSU);
    EXPECT_EQ(+unit->ammo, 2 * GetUnitMaxAmmo(unit));
    // Rules out a maximum of 0, with which the line above would hold for an empty unit too.
    EXPECT_GT(+unit->ammo, 1);
}

TEST_F(PurchaseScreenTest, UpgradesPayTheDifferenceAndACheaperTypePaysBack) {
    UnitRecord* unit = Place(1, 3, kUsTankB, 4, 4);
    unit->flags |= UNIT_CUSTOM_NAME;
    unit->nameIndex = 5;
    OpenUpgradeScreen(3);
    ChooseEquip(kUsTank);
    // Only the difference is paid: 300 for the new type less 200 for the old one.
    EXPECT_EQ(GetBuyPrice(kUsTank, 0), 100);
    BuyButtonClick();
    EXPECT_EQ(gPrestige[1], 1900);
    EXPECT_EQ(+unit->baseEquip, kUsTank);
    EXPECT_EQ(+unit->currentEquip, kUsTank);
    EXPECT_EQ(+unit->nameIndex, 5);  // a custom name stays
    // Unlike a purchase, an upgrade clears the choice; 0 again stands for keeping the present
    // type.
    EXPECT_EQ(gBuyEquip, 0);
    ChooseEquip(kUsTankB);
    // The other way round the difference is negative, and buying at -100 adds 100 to the prestige.
    EXPECT_EQ(GetBuyPrice(kUsTankB, 0), -100);
    BuyButtonClick();
    EXPECT_EQ(gPrestige[1], 2000);
    EXPECT_EQ(+unit->baseEquip, kUsTankB);
}

TEST_F(PurchaseScreenTest, UpgradeWithoutUnitsGoesStraightBack) {
    // The player's only unit is fixed and does not count as one to upgrade, so the mode stays that
    // of the map.
    Place(1, 0, kUsTank, 4, 4)->flags |= UNIT_FIXED;
    gGameMode = MODE_BATTLE_MAP;
    OpenUpgradeScreen(0);
    EXPECT_EQ(gGameMode, MODE_BATTLE_MAP);
}

TEST_F(PurchaseScreenTest, LeavingWithBoughtUnitsGoesToDeploymentElseToTheMap) {
    OpenPurchaseScreen();
    // No unit is waiting yet, so leaving leads to the map, from where the screen is opened a
    // second time.
    LeaveBuyScreen();
    EXPECT_EQ(gGameMode, MODE_BATTLE_MAP);
    OpenPurchaseScreen();
    ChooseEquip(kUsTankB);
    BuyButtonClick();
    LeaveBuyScreen();
    EXPECT_EQ(gGameMode, MODE_DEPLOY);
}

TEST_F(PurchaseScreenTest, BadRowsAndButtonsFromOutsideChangeNothing) {
    OpenPurchaseScreen();
    // One below the first row, the first number past the equipment rows, and one far outside.
    for (int32_t bad : {-1, kBuyEquipRows, 1000}) {
        BuyChooseEquipRow(bad);
        BuyChooseUnitRow(bad);
        BuyChooseClassButton(bad);
        BuyToggleAttachment(bad);
        BuyChooseGrade(bad);
    }
    BuyChooseEquipRow(5);  // an empty row
    BuyChooseUnitRow(0);   // no waiting unit
    EXPECT_EQ(gBuyEquip, 0);
    EXPECT_EQ(gBuyUnit, -1);
    EXPECT_EQ(gBuyGrade, 0);
    // With no unit and no type chosen, selling and buying must do nothing, even when the sale is
    // confirmed.
    SellChosenUnit(true);
    BuyButtonClick();
    EXPECT_EQ(gPrestige[1], 2000);
    EXPECT_EQ(CountAllUnits(), 0);
}

}  // namespace
