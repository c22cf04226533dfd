// Unit placement: where units may be put in the deployment and the editors, the list of waiting
// units, taking a unit back, and reinforcements that arrive on a taken hex or at sea.
#include <gtest/gtest.h>

#include "MapClick.h"
#include "Mount.h"
#include "Placement.h"
#include "UnitRulesFixture.h"

namespace {

// Sets up a small equipment table and an empty list of waiting units, then checks the placement
// calls through the globals they share. A test makes units that wait, arrive or already stand on
// the map, asks whether a hex is allowed or lets the code place them, and reads back the unit
// records, the list and the arrival report. Whether a hex is taken is read from the move map, so
// tests that put units down directly or free them call MarkUnitsOnMoveMap before they depend on
// it. The globals outlive a test, which is why the fixture resets them before and after.
enum : uint16_t {
    kTank = 1,
    kFighter = 2,
    kHelicopter = 3,
    kLanding = 4,  // amphibious ground unit
    kSeaTrans = 5,
};

class PlacementTest : public UnitRulesTest {
protected:
    void SetUp() override {
        UnitRulesTest::SetUp();
        gScenarioHeader.turnLimit = 50;
        AddType(kTank, CLASS_TANK).nation = NATION_CHINA;
        AddType(kFighter, CLASS_FIGHTER, 10);
        AddType(kHelicopter, CLASS_HELICOPTER, 8);
        EquipRecord& landing = AddType(kLanding, CLASS_INFANTRY, 3);
        landing.moveMode = MOVE_AMPHIBIOUS;
        landing.nation = NATION_CHINA;
        gGameMode = MODE_DEPLOY;
        gDeployZoneOpen = 0;
        // Filling with 0xFF makes every unit field -1, the value the list tests expect in the
        // entry behind the last unit.
        std::memset(gPlaceTable, 0xFF, sizeof gPlaceTable);
        gPlaceCount = 0;
        gPlaceScroll = 0;
        gPlaceSelection = -1;
        MarkUnitsOnMoveMap();
    }
    void TearDown() override {
        gDeployZoneOpen = 0;
        gPlaceCount = 0;
        gPlaceSelection = -1;
        gPlaceFacing = 0;
        gEntrenchEdit = 0;
        gAirLayer = 0;
        // Only the selected bit is cleared. SetPlaceSelection highlights a row in this shared
        // button list, and the highlight would otherwise carry over into the next test.
        for (HotspotRecord& button : gDeployList) button.flags &= static_cast<uint16_t>(~HS_SELECTED);
        UnitRulesTest::TearDown();
    }
    // Sets the owner as well as the supply flag, because a supply hex helps only the side that
    // holds it. The flag is or-ed in, so the other bits of the hex stay as they are.
    static void SupplyHex(int32_t x, int32_t y, int32_t player) {
        SetOwner(x, y, player);
        gScenarioHeader.hexData[y][x].bits |= HEXDATA_SUPPLY;
    }
    // The zone field stores player + 1: player 0 gives 1, player 1 gives 2, and an untouched field
    // of 0 names neither. The field is cleared first so that a second call replaces the old player
    // instead of mixing its bits in.
    static void DeployZone(int32_t x, int32_t y, int32_t player) {
        HexData& hex = gScenarioHeader.hexData[y][x];
        hex.bits = (hex.bits & ~HEXDATA_DEPLOY_MASK) | (static_cast<uint32_t>(player + 1) << HEXDATA_DEPLOY_SHIFT);
    }
    // Makes a waiting unit whose x and y are the hex it should arrive on. The default turn 1 is
    // due at the first PlaceArrivals call; a test passes a higher turn when the unit has to stay
    // behind.
    static UnitRecord* Arrival(int32_t index, uint16_t equip, int32_t x, int32_t y, uint8_t turn = 1) {
        UnitRecord* unit = Waiting(0, index, equip, x, y);
        unit->arrivalTurn = turn;
        return unit;
    }
};

TEST_F(PlacementTest, NeverOnTheOuterRingOnATakenLayerOrWhereTheUnitCannotGo) {
    // The editor asks for no supply hex or zone, so (10, 10) is accepted on bare ground and the
    // refusals below come from the ring, the taken layer and the terrain alone.
    gGameMode = MODE_EDITOR_PLACE;
    UnitRecord* tank = Waiting(0, 0, kTank, 45, 40);
    EXPECT_FALSE(CanPlaceUnitAt(0, 5, tank));
    EXPECT_FALSE(CanPlaceUnitAt(5, 11, tank));
    EXPECT_FALSE(CanPlaceUnitAt(5, 5 + 40, tank));
    EXPECT_TRUE(CanPlaceUnitAt(10, 10, tank));
    Place(1, 0, kTank, 5, 5);
    MarkUnitsOnMoveMap();
    EXPECT_FALSE(CanPlaceUnitAt(5, 5, tank));
    // The air above it is free.
    EXPECT_TRUE(CanPlaceUnitAt(5, 5, Waiting(0, 1, kFighter, 45, 40)));
    SetTerrain(6, 6, TERRAIN_OCEAN);
    EXPECT_FALSE(CanPlaceUnitAt(6, 6, tank));
    EXPECT_FALSE(PlaceUnit(6, 6, tank, false, false, false));
    // A refused placement must leave the unit waiting, or it would be neither in the list nor on
    // the map.
    EXPECT_EQ(tank->status, UNIT_WAITING);
}

TEST_F(PlacementTest, AFighterTakesAnAirfieldOfItsSideAnywhere) {
    AddAirfield(4, 4, 0);
    AddAirfield(8, 8, 1);
    UnitRecord* fighter = Waiting(0, 0, kFighter, 45, 40);
    EXPECT_TRUE(CanPlaceUnitAt(4, 4, fighter));
    EXPECT_FALSE(CanPlaceUnitAt(8, 8, fighter));
    // Plain ground without an airfield is refused, so the acceptance at (4, 4) comes from the
    // airfield and its owner.
    EXPECT_FALSE(CanPlaceUnitAt(6, 6, fighter));
    // The airfield is no supply hex: a tank may not stand there.
    EXPECT_FALSE(CanPlaceUnitAt(4, 4, Waiting(0, 1, kTank, 45, 40)));
    // A fighter aboard something else is no fighter on its own equipment.
    fighter->baseEquip = kTank;
    EXPECT_FALSE(CanPlaceUnitAt(4, 4, fighter));
}

TEST_F(PlacementTest, WithTheZoneClosedAUnitGoesOnOrNextToAFriendlySupplyHex) {
    SupplyHex(5, 5, 0);
    UnitRecord* tank = Waiting(0, 0, kTank, 45, 40);
    UnitRecord* heli = Waiting(0, 1, kHelicopter, 45, 40);
    EXPECT_TRUE(CanPlaceUnitAt(5, 5, tank));
    int32_t x = 5, y = 5;
    ASSERT_TRUE(GetNeighbourHex(0, &x, &y));
    EXPECT_TRUE(CanPlaceUnitAt(x, y, tank));
    EXPECT_TRUE(CanPlaceUnitAt(x, y, heli));
    // GetNeighbourHex changes x and y in place, so this second call steps on from the neighbour.
    // The hex is now two away from the supply hex, one too far.
    ASSERT_TRUE(GetNeighbourHex(0, &x, &y));
    EXPECT_FALSE(CanPlaceUnitAt(x, y, tank));
    // The other side's supply hex is no help.
    EXPECT_FALSE(CanPlaceUnitAt(5, 5, Waiting(1, 0, kTank, 45, 40)));
}

TEST_F(PlacementTest, WithTheZoneOpenTheDeploymentZoneIsAllowedToo) {
    DeployZone(8, 8, 0);
    DeployZone(3, 8, 1);
    UnitRecord* tank = Waiting(0, 0, kTank, 45, 40);
    // The zone bits alone do not help while gDeployZoneOpen is 0; the same hex is accepted as soon
    // as the flag is set.
    EXPECT_FALSE(CanPlaceUnitAt(8, 8, tank));
    gDeployZoneOpen = 1;
    EXPECT_TRUE(CanPlaceUnitAt(8, 8, tank));
    EXPECT_FALSE(CanPlaceUnitAt(3, 8, tank));
    ASSERT_TRUE(PlaceUnit(8, 8, tank, false, true, true));
    EXPECT_EQ(tank->status, UNIT_ON_MAP);
    EXPECT_EQ(+tank->x, 8);
    EXPECT_EQ(tank->spotted & 0x0F, 4);
    // PlaceUnit enters the unit on the move map itself, here as player 0, unit 0, with no
    // MarkUnitsOnMoveMap call in between.
    EXPECT_EQ(gMoveMap[8][8].surfacePlayer, 0);
    EXPECT_EQ(gMoveMap[8][8].surfaceUnit, 0);
    // Outside the deployment the zone counts for nothing.
    gGameMode = MODE_BATTLE_MAP;
    EXPECT_FALSE(CanPlaceUnitAt(8, 9, Waiting(0, 1, kTank, 45, 40)));
}

TEST_F(PlacementTest, TheListHoldsTheWaitingUnitsThatAreNotArrivals) {
    Waiting(0, 3, kTank, 45, 40);
    Arrival(4, kTank, 5, 5, 3);
    Place(0, 5, kTank, 6, 6);
    Waiting(0, 7, kTank, 45, 40);
    Waiting(1, 0, kTank, 45, 40);
    // Of the five units, number 4 is left out for its arrival turn, number 5 because it is on the
    // map, and the last because it belongs to player 1. Units 3 and 7 remain, in order of their
    // numbers.
    BuildPlaceTable(0);
    ASSERT_EQ(gPlaceCount, 2);
    EXPECT_EQ(int16_t{gPlaceTable[0].unit}, 3);
    EXPECT_EQ(int16_t{gPlaceTable[1].unit}, 7);
    EXPECT_EQ(int16_t{gPlaceTable[2].unit}, -1);
    EXPECT_EQ(gPlaceSelection, -1);
    EXPECT_TRUE(GetUnitPtr(0, 3)->flags & UNIT_JUST_PLACED);
    EXPECT_FALSE(GetUnitPtr(0, 4)->flags & UNIT_JUST_PLACED);
}

TEST_F(PlacementTest, TheSelectionMovesOnWhenItsUnitLeavesTheList) {
    for (int32_t i = 0; i < 3; ++i) Waiting(0, i, kTank, 45, 40);
    BuildPlaceTable(0);
    SetPlaceSelection(0);
    EXPECT_EQ(gPlaceSelection, 0);
    EXPECT_TRUE(gDeployList[kFirstPlaceRowButton].flags & HS_SELECTED);
    RemoveFromPlaceTable(GetUnitPtr(0, 0));
    EXPECT_EQ(gPlaceCount, 2);
    EXPECT_EQ(int16_t{gPlaceTable[0].unit}, 1);
    EXPECT_EQ(int16_t{gPlaceTable[2].unit}, -1);
    // The selection is a unit number, not a row. With unit 0 gone it passes to unit 1, and it
    // still reads 1 later, when unit 1 is the only entry and sits in row 0.
    EXPECT_EQ(gPlaceSelection, 1);
    RemoveFromPlaceTable(GetUnitPtr(0, 2));
    EXPECT_EQ(gPlaceSelection, 1);
    RemoveFromPlaceTable(GetUnitPtr(0, 1));
    EXPECT_EQ(gPlaceCount, 0);
    EXPECT_EQ(gPlaceSelection, -1);
    // Removing a unit that is no longer listed changes nothing, so the count cannot drop below 0.
    RemoveFromPlaceTable(GetUnitPtr(0, 1));
    EXPECT_EQ(gPlaceCount, 0);
}

TEST_F(PlacementTest, APickedUpUnitGoesOffTheMapAndToTheEndOfTheListOnce) {
    Waiting(0, 1, kTank, 45, 40);
    BuildPlaceTable(0);
    UnitRecord* tank = Place(0, 0, kTank, 5, 5);
    // The tank is aboard a transport when it is picked up. The transport has to be dropped and the
    // current equipment set back to the tank's own.
    tank->transportEquip = kFighter;
    tank->currentEquip = kFighter;
    ASSERT_TRUE(PickUpUnit(tank, false));
    EXPECT_EQ(tank->status, UNIT_WAITING);
    EXPECT_EQ(+tank->x, kOffMapX);
    EXPECT_EQ(+tank->y, kOffMapY);
    EXPECT_EQ(+tank->transportEquip, 0);
    EXPECT_EQ(+tank->currentEquip, kTank);
    ASSERT_EQ(gPlaceCount, 2);
    EXPECT_EQ(int16_t{gPlaceTable[1].unit}, 0);
    // The unit already waits in the list, so a second pick-up succeeds without adding a second
    // entry.
    ASSERT_TRUE(PickUpUnit(tank, true));
    EXPECT_EQ(gPlaceCount, 2);
    EXPECT_FALSE(PickUpUnit(Place(1, 0, kTank, 6, 6), false));

    // A full list takes nothing more.
    for (int32_t i = 0; i < kPlaceTableSize; ++i) gPlaceTable[i] = {static_cast<int16_t>(i % 50 + 50), 0};
    // The filler entries use numbers 50 to 99, so unit 2 is not among them and only the full list
    // can keep it out. The pick-up itself still succeeds.
    gPlaceCount = kPlaceTableSize;
    UnitRecord* other = Place(0, 2, kTank, 7, 7);
    ASSERT_TRUE(PickUpUnit(other, false));
    EXPECT_EQ(gPlaceCount, kPlaceTableSize);
}

TEST_F(PlacementTest, AnArrivalWhoseHexIsTakenComesDownOnTheFirstFreeNeighbour) {
    Place(1, 0, kTank, 5, 5);
    MarkUnitsOnMoveMap();
    UnitRecord* unit = Arrival(0, kTank, 5, 5);
    UnitRecord* later = Arrival(1, kTank, 8, 8, 2);
    PlaceArrivals(0);
    // The game mode has to be the same after PlaceArrivals as before it.
    EXPECT_EQ(gGameMode, uint32_t{MODE_DEPLOY});
    ASSERT_EQ(unit->status, UNIT_ON_MAP);
    int32_t x = 5, y = 5;
    ASSERT_TRUE(GetNeighbourHex(0, &x, &y));
    EXPECT_EQ(+unit->x, x);
    EXPECT_EQ(+unit->y, y);
    EXPECT_EQ(later->status, UNIT_WAITING);
    EXPECT_EQ(gArrivalReport[0].any, 1);
    EXPECT_EQ(gArrivalReport[0].units[0], 0);
    // The list of reported units ends with kNoArrival, right behind the one unit that came down.
    EXPECT_EQ(gArrivalReport[0].units[1], kNoArrival);
}

TEST_F(PlacementTest, AnArrivalWithEveryHexAroundTakenWaitsForTheNextTurn) {
    Place(1, 0, kTank, 5, 5);
    // These six direction codes cover the neighbours of a hex; 2 and 6 are left out. Using dir + 1
    // as the unit number keeps clear of unit 0 in the middle.
    for (int32_t dir : {0, 1, 3, 4, 5, 7}) {
        int32_t x = 5, y = 5;
        ASSERT_TRUE(GetNeighbourHex(dir, &x, &y));
        Place(1, dir + 1, kTank, x, y);
    }
    MarkUnitsOnMoveMap();
    UnitRecord* unit = Arrival(0, kTank, 5, 5);
    PlaceArrivals(0);
    EXPECT_EQ(unit->status, UNIT_WAITING);
    EXPECT_EQ(gArrivalReport[0].any, 0);
    GetUnitPtr(1, 0)->status = UNIT_FREE;
    MarkUnitsOnMoveMap();
    // The unit was due on turn 1, so this shows that an overdue arrival is tried again on a later
    // turn.
    gTurn = 2;
    PlaceArrivals(0);
    EXPECT_EQ(unit->status, UNIT_ON_MAP);
    EXPECT_EQ(+unit->x, 5);
    // It faces the centre of the map, (6, 6) here.
    EXPECT_EQ(+unit->facing, (GetFacingCode(5, 5, 6, 6) + 4) % 16);
}

TEST_F(PlacementTest, TheReportListsTenArrivalsAndPlacesTheRest) {
    // Spreads the units over separate hexes inside the outer ring: units 0 to 8 go to x 1 to 9 on
    // y 2, units 9 and 10 to (1, 4) and (2, 4).
    for (int32_t i = 0; i < 11; ++i) Arrival(i, kTank, 1 + i % 9, 2 + 2 * (i / 9));
    PlaceArrivals(0);
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(GetUnitPtr(0, i)->status, UNIT_ON_MAP) << "unit " << i;
    for (int32_t i = 0; i < kArrivalsListed; ++i) EXPECT_EQ(gArrivalReport[0].units[i], i);
}

TEST_F(PlacementTest, AGroundUnitArrivingAtSeaRidesItsNationsSeaTransportIfThereIsOne) {
    SetTerrain(5, 5, TERRAIN_OCEAN);
    UnitRecord* unit = Arrival(0, kLanding, 5, 5);
    PlaceArrivals(0);
    ASSERT_EQ(unit->status, UNIT_ON_MAP);
    EXPECT_EQ(+unit->transportEquip, 0);
    EXPECT_EQ(+unit->currentEquip, kLanding);

    AddType(kSeaTrans, CLASS_SEA_TRANS).nation = NATION_CHINA;
    UnitRecord* second = Arrival(1, kLanding, 5, 5);
    // The first unit still holds (5, 5), so the second has to move to a neighbour. That hex is
    // made ocean too, because the transport is given only at sea.
    SetTerrain(5, 4, TERRAIN_OCEAN);
    MarkUnitsOnMoveMap();
    PlaceArrivals(0);
    ASSERT_EQ(second->status, UNIT_ON_MAP);
    EXPECT_EQ(+second->y, 4);
    EXPECT_EQ(+second->transportEquip, kSeaTrans);
    EXPECT_EQ(+second->currentEquip, kSeaTrans);
}

TEST_F(PlacementTest, RightClicksInTheEditorTurnOrDigOutThePlacedUnit) {
    gGameMode = MODE_EDITOR_PLACE;
    UnitRecord* tank = Place(0, 0, kTank, 5, 5);
    const int16_t object = CreateObject(80, 60);
    ASSERT_GE(object, 0);
    // The unit and its screen object refer to each other: the object holds player and unit number,
    // the unit holds the object's index.
    GetScreenObject(object)->player = 0;
    GetScreenObject(object)->unit = 0;
    tank->objectIndex = static_cast<uint16_t>(object);
    MarkUnitsOnMoveMap();
    // PlaceRightClick takes no arguments; the hover hex tells it which unit was clicked.
    gHoverHexX = 5;
    gHoverHexY = 5;
    PlaceRightClick();
    PlaceRightClick();
    EXPECT_EQ(gPlaceFacing, 2);
    EXPECT_EQ(+tank->facing, 2);
    tank->entrenchLevel = 1;
    // With entrenchment editing on, the same clicks work on the level instead of the facing: it
    // goes from 1 to 0 while the facing stays at 2.
    ToggleEntrenchEdit();
    PlaceRightClick();
    PlaceRightClick();
    EXPECT_EQ(tank->entrenchLevel, 0);
    EXPECT_EQ(gPlaceFacing, 2);
}

}  // namespace
