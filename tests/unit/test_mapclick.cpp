// The mouse on the battle map: selecting and deselecting, the layers, clicks on enemies, the
// demolition of a crossing, the hover that reads a hex once, and the strategic map's scale.
#include <gtest/gtest.h>

#include <string>

#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Loadmap.h"
#include "Mainmenu.h"
#include "MapClick.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Phase.h"
#include "Platform.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Unit.h"
#include "UnitRulesFixture.h"
#include "Unitmove.h"

namespace {

// Plays the mouse on a small battle: a test places units, points the mouse at a hex and calls the
// click or hover function directly, then reads the selection, the air layer, the armed demolition
// or the unit flags. Clicks act on the hex under gMouseX and gMouseY, so pointing has to come
// first. Hovering is a separate call that a click helper does not make, and reading a hex anew
// disarms a demolition. The numbers below are the equipment types that the fixture registers and
// the tests place.
enum : uint16_t {
    kTank = 1,
    kEngineer = 2,
    kFighter = 3,
};

// The unit rules' small battle, on the headless display: the clicks draw.
class MapClickTest : public UnitRulesTest {
protected:
    // Platform, surfaces and blit rectangles come up before the unit rules, since clicks draw and
    // placed units get sprites. A failed assertion here makes the test framework skip the test
    // body, though TearDown still runs.
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        UnitRulesTest::SetUp();
        ResetGameModes();
        gGameMode = MODE_BATTLE_MAP;
        ResetMainScreenState();
        ResetMapClickState();
        gAppActive = 0;
        gLocalPlayer = 255;
        gNetworkGame = 0;
        gAirLayer = 0;
        AddType(kTank, CLASS_TANK);
        AddType(kEngineer, CLASS_INFANTRY).flags |= EQUIP_ENGINEER_0;
        AddType(kFighter, CLASS_FIGHTER);
    }
    void TearDown() override {
        gMapObjectShapes.count = 0;
        ResetGameModes();
        UnitRulesTest::TearDown();
        gAirLayer = 0;
        gNetworkGame = 0;
        // Surfaces go before the platform that they were made on, the reverse of the setup order.
        ReleaseDisplaySurfaces();
        PlatformShutdown();
    }
    // A unit on the map with its sprite, fully seen.
    static UnitRecord* Place(int32_t player, int32_t index, uint16_t equip, int32_t x, int32_t y) {
        UnitRecord* u = UnitRulesTest::Place(player, index, equip, x, y);
        u->spotted = 4;
        u->ammo = 6;
        const int16_t object = CreateObject(60, 50);
        u->objectIndex = static_cast<uint16_t>(object);
        ScreenObject* o = GetScreenObject(object);
        o->kind = OBJECT_UNIT;
        o->player = static_cast<int16_t>(player);
        o->unit = static_cast<int16_t>(index);
        o->flags |= OBJ_VISIBLE;
        // Runs after the unit is fully set up, so the move map includes it before the first click.
        MarkUnitsOnMoveMap();
        return u;
    }
    // The mouse onto the centre of a hex of the map window.
    static void PointAt(int32_t x, int32_t y) {
        int32_t px = 0, py = 0;
        HexToMapPixel(x, y, &px, &py);
        gMouseX = static_cast<int16_t>(px - gViewX + gViewLeft);
        gMouseY = static_cast<int16_t>(py - gViewY + gViewTop);
    }
    static void LeftClickAt(int32_t x, int32_t y) {
        PointAt(x, y);
        MapLeftClick();
    }
    static void RightClickAt(int32_t x, int32_t y) {
        PointAt(x, y);
        MapRightClick();
    }
};

TEST_F(MapClickTest, AClickSelectsOwnUnitAndASecondClickDeselectsIt) {
    Place(0, 3, kTank, 4, 4);
    LeftClickAt(4, 4);
    EXPECT_EQ(gCurrentUnit, 3);
    LeftClickAt(4, 4);
    EXPECT_EQ(gCurrentUnit, -1);
}

TEST_F(MapClickTest, SelectingAnAirUnitShowsTheAirLayerAndAGroundUnitTheGround) {
    // Grounded for the turn, so that a click on the tank's hex cannot send it there.
    UnitRecord* fighter = Place(0, 1, kFighter, 6, 6);
    fighter->movePoints = 0;
    fighter->flags &= ~UNIT_MAY_MOVE;
    Place(0, 2, kTank, 3, 3);
    LeftClickAt(6, 6);
    EXPECT_EQ(gCurrentUnit, 1);
    EXPECT_EQ(gAirLayer, 1);
    LeftClickAt(3, 3);
    EXPECT_EQ(gCurrentUnit, 2);
    EXPECT_EQ(gAirLayer, 0);
}

// The enemy stands on the neighbouring hex, so distance is no obstacle. With the attack spent, the
// click must neither fall back to a move onto that hex nor switch the selection to the other
// player's unit.
TEST_F(MapClickTest, AnEnemyThatCannotBeAttackedIsNeitherEnteredNorSelected) {
    UnitRecord* own = Place(0, 0, kTank, 4, 4);
    own->flags |= UNIT_ATTACKED;  // no attack left
    UnitRecord* enemy = Place(1, 0, kTank, 5, 4);
    LeftClickAt(4, 4);
    ASSERT_EQ(gCurrentUnit, 0);
    LeftClickAt(5, 4);
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gCurrentUnit, 0);
    EXPECT_EQ(own->x, 4);
    EXPECT_EQ(own->y, 4);
    EXPECT_EQ(enemy->x, 5);
}

TEST_F(MapClickTest, HoverOverAnEnemyInRangeEstimatesTheAttack) {
    // Both units are of this type and this is a reference into the table, so the attack and
    // defence values apply to either side.
    EquipRecord& tank = gEquipTable[kTank];
    tank.softAttack = tank.hardAttack = 8;
    tank.groundDefense = 6;
    UnitRecord* own = Place(0, 0, kTank, 4, 4);
    UnitRecord* enemy = Place(1, 0, kTank, 5, 4);
    LeftClickAt(4, 4);
    ASSERT_EQ(gCurrentUnit, 0);
    PointAt(5, 4);
    UpdateHexInfo();
    EXPECT_EQ(gAttackCursorShown, 1);
    EXPECT_EQ(enemy->strength, 10);  // an estimate changes no unit
    EXPECT_FALSE(own->flags & UNIT_ATTACKED);
    // The click itself shows the fire with its pauses; the end-to-end battle plays it.
}

TEST_F(MapClickTest, ARightClickOnAnEmptyHexDropsTheSelection) {
    Place(0, 0, kTank, 4, 4);
    LeftClickAt(4, 4);
    ASSERT_EQ(gCurrentUnit, 0);
    RightClickAt(8, 8);
    EXPECT_EQ(gCurrentUnit, -1);
    EXPECT_EQ(gHexInfoForce, 0);  // the empty hex was read again and its boxes cleared
}

TEST_F(MapClickTest, ClicksAreIgnoredOnAnotherPlayersTurn) {
    // The unit belongs to player 0, whose turn it is, while this machine plays for player 1.
    Place(0, 0, kTank, 4, 4);
    gLocalPlayer = 1;
    gNetworkGame = 1;
    LeftClickAt(4, 4);
    EXPECT_EQ(gCurrentUnit, -1);
}

TEST_F(MapClickTest, AClickDuringAMoveOnlyHurriesIt) {
    Place(0, 0, kTank, 4, 4);
    gAnimating = 1;
    gTurboMove = 0;
    LeftClickAt(4, 4);
    EXPECT_EQ(gTurboMove, 1);
    EXPECT_EQ(gCurrentUnit, -1);
    // Lowered again so that the right click has to raise it by itself.
    gTurboMove = 0;
    RightClickAt(4, 4);
    EXPECT_EQ(gTurboMove, 1);
    gAnimating = 0;
    gTurboMove = 0;
}

// Adds an engineer at (4, 4) beside a crossing at (5, 4). Roads are one bit per direction: the
// crossing and its southern neighbour run north and south, while the northern neighbour has only
// the southward bit that joins it to the crossing. SetUp ends with the engineer selected by a real
// click.
class DemolitionTest : public MapClickTest {
protected:
    void SetUp() override {
        MapClickTest::SetUp();
        engineer = Place(0, 0, kEngineer, 4, 4);
        // A crossing on hex (5, 4) with roads to its north and south neighbours.
        gMapBlock.picture = 0;
        gMapObjects[0][0].hexX = kHexX;
        gMapObjects[0][0].hexY = kHexY;
        // One shape makes the object placed above count; the base TearDown sets the number back to
        // 0.
        gMapObjectShapes.count = 1;
        gMapObjectShown[0] = 0;
        GetMapHex(kHexX, kHexY)->roads = (1u << HEX_N) | (1u << HEX_S);
        GetMapHex(kHexX, kHexY - 1)->roads = 1u << HEX_S;
        GetMapHex(kHexX, kHexY + 1)->roads = (1u << HEX_N) | (1u << HEX_S);
        LeftClickAt(4, 4);
    }
    void TearDown() override {
        InitMapObjectTable();
        MapClickTest::TearDown();
    }
    static constexpr int32_t kHexX = 5, kHexY = 4;
    UnitRecord* engineer = nullptr;
};

TEST_F(DemolitionTest, ARightClickArmsItAndALeftClickBlowsTheRoads) {
    ASSERT_EQ(gCurrentUnit, 0);
    RightClickAt(kHexX, kHexY);
    EXPECT_EQ(gDemolishArmed, 1);
    EXPECT_EQ(gCurrentUnit, 0);
    LeftClickAt(kHexX, kHexY);
    EXPECT_EQ(GetMapHex(kHexX, kHexY)->roads, 0);
    EXPECT_EQ(GetMapHex(kHexX, kHexY - 1)->roads, 0);
    // Only the bit facing the crossing is lost: north and south minus north leaves south. The
    // northern neighbour had just the joining bit and ends with no road.
    EXPECT_EQ(GetMapHex(kHexX, kHexY + 1)->roads, 1u << HEX_S);
    // Blowing the crossing costs the engineer his attack, and the selection is dropped with it.
    EXPECT_TRUE(engineer->flags & UNIT_ATTACKED);
    EXPECT_TRUE(engineer->flags & UNIT_FIRED);
    EXPECT_FALSE(engineer->flags & UNIT_MAY_ATTACK);
    EXPECT_EQ(gCurrentUnit, -1);
}

TEST_F(DemolitionTest, LeavingTheHexDisarmsIt) {
    PointAt(kHexX, kHexY);
    // Having read the hex already makes the later call on it a repeat, and a repeat leaves the
    // demolition armed.
    UpdateHexInfo();  // the mouse came onto the hex before the click
    RightClickAt(kHexX, kHexY);
    ASSERT_EQ(gDemolishArmed, 1);
    PointAt(kHexX, kHexY);
    UpdateHexInfo();
    EXPECT_EQ(gDemolishArmed, 1);  // the same hex is not read again
    PointAt(8, 8);
    UpdateHexInfo();
    EXPECT_EQ(gDemolishArmed, 0);
}

TEST_F(DemolitionTest, NeitherAnEngineerWhoFiredNorANetworkGameMayDemolish) {
    struct Row {
        const char* name;
        bool fired;
        bool network;
    };
    for (const Row& row : {Row{"fired", true, false}, Row{"network game", false, true}}) {
        SCOPED_TRACE(row.name);
        // The second row clears the flag, so the network game is the only thing left that can
        // forbid the demolition.
        engineer->flags = row.fired ? (engineer->flags | UNIT_ATTACKED) : (engineer->flags & ~UNIT_ATTACKED);
        gNetworkGame = row.network;
        // Player 0 is made the local one in the network row. Otherwise the click would be ignored
        // as made on another player's turn, and the selection would not drop.
        gLocalPlayer = row.network ? 0 : 255;
        // The previous row's right click dropped the selection, so it is set again directly.
        gCurrentUnit = 0;
        gDemolishArmed = 0;
        RightClickAt(kHexX, kHexY);
        EXPECT_EQ(gDemolishArmed, 0);
        EXPECT_EQ(gCurrentUnit, -1);  // the right click dropped the selection instead
        EXPECT_NE(GetMapHex(kHexX, kHexY)->roads, 0);
    }
}

TEST_F(MapClickTest, RefreshHexInfoReadsTheSameHexAgain) {
    PointAt(6, 6);
    UpdateHexInfo();
    EXPECT_EQ(gHoverHexX, 6);
    EXPECT_EQ(gHoverHexY, 6);
    // Used as a marker, with no engineer involved: reading a hex clears it, so it tells whether a
    // call read the hex or skipped it.
    gDemolishArmed = 1;
    UpdateHexInfo();
    EXPECT_EQ(gDemolishArmed, 1);
    RefreshHexInfo();
    EXPECT_EQ(gDemolishArmed, 0);
    EXPECT_EQ(gHoverHexX, 6);
}

TEST_F(MapClickTest, NamesAndNationsOutsideTheirTablesShowNothing) {
    GetHexData(6, 6)->name = 999;
    gScenarioHeader.sides[0].nations[0] = 250;
    PointAt(6, 6);
    UpdateHexInfo();
    // The second reading has a valid nation and only the name out of range. Reaching the checks at
    // all is most of this test; the hover position shows that the hex was handled.
    gScenarioHeader.sides[0].nations[0] = 0;
    RefreshHexInfo();
    EXPECT_EQ(gHoverHexX, 6);
    GetHexData(6, 6)->name = 0;
}

// The rectangle's edges are inclusive, so it is 200 by 100 pixels and stands for 2000 by 1600: one
// pixel is 10 map pixels across and 16 down. The click at (250, 175) is 150 and 75 pixels in,
// which is map point (1500, 1200), and the view's corner goes 400 left of and 275 above it.
TEST_F(MapClickTest, TheStrategicMapScalesClicksOntoTheMapPicture) {
    const int32_t keptWidth = gMapPixelWidth, keptHeight = gMapPixelHeight;
    gMapPixelWidth = 2000;
    gMapPixelHeight = 1600;
    gStrategicRect[0] = 100;
    gStrategicRect[1] = 100;
    gStrategicRect[2] = 299;
    gStrategicRect[3] = 199;
    // 99 is one pixel left of the rectangle and 200 one below it, while (299, 199) further down is
    // its last point inside.
    EXPECT_FALSE(StrategicMapClickToView(99, 150));
    EXPECT_FALSE(StrategicMapClickToView(150, 200));
    ASSERT_TRUE(StrategicMapClickToView(250, 175));
    EXPECT_EQ(gViewX, 1500 - 400);
    EXPECT_EQ(gViewY, 1200 - 275);
    int32_t px = 0, py = 0, hx = -1, hy = -1;
    HexToMapPixel(7, 5, &px, &py);
    // The divisions drop up to 9 map pixels across and 15 down. Starting from the hex's centre
    // leaves enough room for the point to stay in the same hex.
    ASSERT_TRUE(StrategicMapPointToHex(100 + px / 10, 100 + py / 16, &hx, &hy));
    EXPECT_EQ(hx, 7);
    EXPECT_EQ(hy, 5);
    EXPECT_TRUE(StrategicMapPointToHex(299, 199, &hx, &hy));
    gMapPixelWidth = keptWidth;
    gMapPixelHeight = keptHeight;
    gViewX = gViewY = 0;
}

}  // namespace
