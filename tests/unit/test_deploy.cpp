// The deployment screen's rules: placing the unit chosen in the list, taking back only what was
// placed during this deployment, the purchase button by screen, and the list's scrolling.
#include <gtest/gtest.h>

#include "Deploy.h"
#include "Placement.h"
#include "UnitRulesFixture.h"

namespace {

// Sets up a small scenario for player 0, plays the deployment through clicks on hexes and
// scrolling of the list, and checks unit status, list globals and button flags. SetUp opens a
// three-hex zone in deployment mode; the tests then add units on the map or waiting, and call
// BuildPlaceTable before a row is chosen. From there DeployClickHex moves a unit between the list
// and the map. This state lives in globals, so TearDown resets the list for the next test.
enum : uint16_t {
    kTank = 1,
    kInfantry = 2,
};

class DeployTest : public UnitRulesTest {
protected:
    void SetUp() override {
        UnitRulesTest::SetUp();
        AddType(kTank, CLASS_TANK).nation = NATION_CHINA;
        AddType(kInfantry, CLASS_INFANTRY).nation = NATION_CHINA;
        gGameMode = MODE_DEPLOY;
        gDeployZoneOpen = 1;
        gDeployPanelOpen = 1;
        // Hexes (2,5), (3,5) and (4,5) become player 0's zone; the clicks below at (8,8), (6,6)
        // and (7,7) fall outside it.
        for (int32_t x = 2; x <= 4; ++x) DeployZone(x, 5, 0);
        MarkUnitsOnMoveMap();
    }
    void TearDown() override {
        gDeployZoneOpen = 0;
        gDeployPanelOpen = 0;
        gPlaceCount = 0;
        gPlaceScroll = 0;
        gPlaceSelection = -1;
        gLastPlacedUnit = -1;
        gEntrenchEdit = 0;
        for (HotspotRecord& button : gDeployList) button.flags &= static_cast<uint16_t>(~HS_SELECTED);
        UnitRulesTest::TearDown();
    }
    static void DeployZone(int32_t x, int32_t y, int32_t player) {
        HexData& hex = gScenarioHeader.hexData[y][x];
        // Replaces the deploy field and leaves the hex's other bits alone. The owner is stored
        // plus one, so player 0 is written as 1 and differs from a cleared field.
        hex.bits = (hex.bits & ~HEXDATA_DEPLOY_MASK) | (static_cast<uint32_t>(player + 1) << HEXDATA_DEPLOY_SHIFT);
    }
    static void ChooseRow(int32_t row) {
        SetPlaceSelection(row);
        UpdateDeployListRows();
    }
};

TEST_F(DeployTest, APlacedUnitLeavesTheListAndOnlyUnitsPlacedNowComeBack) {
    UnitRecord* veteran = Place(0, 0, kTank, 6, 6);  // on the map before the deployment
    UnitRecord* tank = Waiting(0, 1, kTank, kOffMapX, kOffMapY);
    UnitRecord* infantry = Waiting(0, 2, kInfantry, kOffMapX, kOffMapY);
    // The tank starts as one that has already moved and fired, so the checks after placement show
    // that the click renews its turn.
    tank->flags &= ~(UNIT_MAY_MOVE | UNIT_MAY_ATTACK);
    tank->flags |= UNIT_MOVED | UNIT_FIRED;
    BuildPlaceTable(0);
    ASSERT_EQ(gPlaceCount, 2);
    ChooseRow(0);
    // The selection holds the unit's index, not its row: row 0 is the tank, index 1.
    ASSERT_EQ(gPlaceSelection, 1);

    DeployClickHex(8, 8);  // outside the zone
    EXPECT_EQ(+tank->status, UNIT_WAITING);
    DeployClickHex(3, 5);
    EXPECT_EQ(+tank->status, UNIT_ON_MAP);
    EXPECT_EQ(+tank->x, 3);
    EXPECT_EQ(gPlaceCount, 1);
    EXPECT_EQ(gLastPlacedUnit, 1);
    EXPECT_EQ(tank->flags & (UNIT_MOVED | UNIT_FIRED), 0u);
    EXPECT_EQ(tank->flags & (UNIT_MAY_MOVE | UNIT_MAY_ATTACK), UNIT_MAY_MOVE | UNIT_MAY_ATTACK);
    EXPECT_EQ(gPlaceSelection, 2);  // the next waiting unit is chosen

    // The unit that stood there before stays; the one placed now comes back to the list.
    DeployClickHex(6, 6);
    EXPECT_EQ(+veteran->status, UNIT_ON_MAP);
    DeployClickHex(3, 5);
    EXPECT_EQ(+tank->status, UNIT_WAITING);
    EXPECT_EQ(gPlaceCount, 2);
    EXPECT_EQ(+infantry->status, UNIT_WAITING);
}

TEST_F(DeployTest, WithNoRowChosenAClickTakesBackAnyUnitPlacedNow) {
    UnitRecord* tank = Waiting(0, 0, kTank, kOffMapX, kOffMapY);
    BuildPlaceTable(0);
    ChooseRow(0);
    DeployClickHex(2, 5);
    ASSERT_EQ(+tank->status, UNIT_ON_MAP);
    ASSERT_EQ(gPlaceCount, 0);
    ASSERT_EQ(gPlaceSelection, -1);
    DeployClickHex(2, 5);
    EXPECT_EQ(+tank->status, UNIT_WAITING);
    EXPECT_EQ(gPlaceCount, 1);
    // In the editors' placement any unit of the player comes back.
    gGameMode = MODE_EDITOR_PLACE;
    UnitRecord* old = Place(0, 1, kTank, 7, 7);
    // The old unit was added after SetUp's marking, so the map is marked again. The selection is
    // cleared below so that the click takes a unit back and does not try to place the waiting
    // tank.
    MarkUnitsOnMoveMap();
    gPlaceSelection = -1;
    DeployClickHex(7, 7);
    EXPECT_EQ(+old->status, UNIT_WAITING);
}

TEST_F(DeployTest, TheOtherPlayersUnitsAreNeverTakenAndAnOccupiedHexTakesNoUnit) {
    UnitRecord* enemy = Place(1, 0, kTank, 4, 5);
    // With this flag set, ownership is what keeps the enemy on the map, not the rule about units
    // placed earlier.
    enemy->flags |= UNIT_JUST_PLACED;
    UnitRecord* tank = Waiting(0, 0, kTank, kOffMapX, kOffMapY);
    MarkUnitsOnMoveMap();
    BuildPlaceTable(0);
    ChooseRow(0);
    DeployClickHex(4, 5);
    EXPECT_EQ(+enemy->status, UNIT_ON_MAP);
    EXPECT_EQ(+tank->status, UNIT_WAITING);
    DeployClickHex(-1, 5);
    DeployClickHex(4, 99);
    EXPECT_EQ(+tank->status, UNIT_WAITING);
}

TEST_F(DeployTest, ThePurchaseButtonWorksInTheGameAndTheEditorsDeploymentOnly) {
    struct Case {
        uint32_t mode;
        bool enabled;
    };
    for (const Case& c : {Case{MODE_DEPLOY, true}, Case{MODE_EDITOR_DEPLOY, true}, Case{MODE_EDITOR_PLACE, false}}) {
        gGameMode = c.mode;
        UpdateDeployListRows();
        EXPECT_EQ((gDeployList[DEPLOY_PURCHASE].flags & HS_ENABLED) != 0, +c.enabled) << c.mode;
    }
}

TEST_F(DeployTest, TheListScrollsByPagesAndKeepsTheLastPageFull) {
    for (int32_t i = 0; i < 9; ++i) Waiting(0, i, kTank, kOffMapX, kOffMapY);
    BuildPlaceTable(0);
    ASSERT_EQ(gPlaceCount, 9);
    ScrollDeployList(true);
    // Six rows show at once, so with nine units the last full page starts at 9 - 6 = 3.
    EXPECT_EQ(gPlaceScroll, 3);
    ScrollDeployList(true);  // nothing more below
    EXPECT_EQ(gPlaceScroll, 3);
    EXPECT_TRUE(gDeployList[DEPLOY_FIRST_ROW + 5].flags & HS_ENABLED);
    ScrollDeployList(false);
    EXPECT_EQ(gPlaceScroll, 0);
    ScrollDeployList(false);
    EXPECT_EQ(gPlaceScroll, 0);
    // Indices 3 to 8 leave the list and three units remain, so rows 0 to 2 are enabled and row 3
    // is not.
    for (int32_t i = 3; i < 9; ++i) RemoveFromPlaceTable(GetUnitPtr(0, i));
    UpdateDeployListRows();
    EXPECT_TRUE(gDeployList[DEPLOY_FIRST_ROW + 2].flags & HS_ENABLED);
    EXPECT_FALSE(gDeployList[DEPLOY_FIRST_ROW + 3].flags & HS_ENABLED);
}

}  // namespace
