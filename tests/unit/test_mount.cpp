// Mounts and transports: switching to a unit's own truck, boarding the pools' air and sea
// transports and leaving them onto landing hexes, with the pools counted on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Mount.h"
#include "UnitRulesFixture.h"

namespace {

// Checks how units board and leave transports by driving the rules on a small hand-made map. The
// fixture sets up infantry with different transport types, one air and one sea transport in the
// pool of side 0, and an airfield. A test places a unit, marks the units on the move map, asks
// whether boarding or landing is allowed, acts, and then looks at the unit, the pool and the list
// of landing hexes. The marking must be repeated after each change of position, or the answers
// rest on old places.
enum : uint16_t {
    kAirMobile = 1,
    kParatroops = 2,
    kMarines = 3,
    kStayHome = 4,
    kAirtrans = 5,
    kSeaTrans = 6,
    kTruck = 7,
    kLaterAirtrans = 8,
    kUsAirtrans = 9,
};

// The direction numbers that lead to a neighbour; 2 and 6 are not among them. The order matters,
// because the expected landing lists are built from it and compared entry by entry.
constexpr int32_t kDirections[6] = {0, 1, 3, 4, 5, 7};

class MountTest : public UnitRulesTest {
protected:
    void SetUp() override {
        // The base fixture comes first, so that the settings below are made on top of its clean
        // state.
        UnitRulesTest::SetUp();
        gScenarioHeader.turnLimit = 50;
        Infantry(kAirMobile, TRANSPORT_AIR_MOBILE);
        Infantry(kParatroops, TRANSPORT_AIRBORNE);
        Infantry(kMarines, TRANSPORT_NAVAL);
        Infantry(kStayHome, TRANSPORT_NONE);
        // The last argument is the movement allowance: a unit aboard this type is later expected
        // to have 20 points, on the truck 9 and on foot 3.
        AddType(kAirtrans, CLASS_AIRTRANS, 20).nation = NATION_CHINA;
        AddType(kSeaTrans, CLASS_SEA_TRANS, 8).nation = NATION_CHINA;
        AddType(kTruck, CLASS_TRUCK, 9).moveMode = MOVE_WHEELED;
        gNationAirTransport[NATION_CHINA] = kAirtrans;
        gNationSeaTransport[NATION_CHINA] = kSeaTrans;
        // Just one of each, so that a single boarding empties a pool and the next unit finds
        // nothing.
        Pools().airTransports = 1;
        Pools().seaTransports = 1;
        AddAirfield(5, 5, 0);
    }
    static void Infantry(uint16_t number, uint8_t transportType) {
        EquipRecord& e = AddType(number, CLASS_INFANTRY, 3);
        e.moveMode = MOVE_LEG;
        e.transportType = transportType;
        e.nation = NATION_CHINA;
    }
    static SideRecord& Pools() { return gScenarioHeader.sides[0]; }
    // Marks the move map before boarding, so the rules find the unit where it was just placed, and
    // again afterwards, because it now stands there as a transport. It does not check that
    // boarding worked; the tests do.
    static UnitRecord* Board(int32_t index, uint16_t equip, int32_t x, int32_t y) {
        UnitRecord* unit = Place(0, index, equip, x, y);
        MarkUnitsOnMoveMap();
        EmbarkUnit(unit, false);
        MarkUnitsOnMoveMap();
        return unit;
    }
    static std::vector<std::pair<int32_t, int32_t>> Landings() {
        std::vector<std::pair<int32_t, int32_t>> out;
        // Only the first gLandingHexCount entries are valid.
        for (int32_t i = 0; i < gLandingHexCount; ++i) out.emplace_back(gLandingHexes[i].x, gLandingHexes[i].y);
        return out;
    }
};

TEST_F(MountTest, AUnitBoardsAndLeavesTheAirTransportOfItsPool) {
    UnitRecord* unit = Board(0, kAirMobile, 5, 5);
    ASSERT_EQ(+unit->transportEquip, kAirtrans);
    EXPECT_EQ(+unit->currentEquip, kAirtrans);
    EXPECT_EQ(GetMountSlot(unit), 1);
    EXPECT_EQ(unit->movePoints, 20);
    EXPECT_EQ(Pools().airTransports, 0);

    // Aboard already: boarding again takes nothing more from the pool.
    EXPECT_TRUE(CanEmbarkOrDisembark(unit, 1));
    // One is put back by hand: if boarding again took a transport, the pool would fall from 1 to
    // 0.
    Pools().airTransports = 1;
    EmbarkUnit(unit, false);
    EXPECT_EQ(Pools().airTransports, 1);
    Pools().airTransports = 0;

    // The last transport is gone: a second unit on the airfield cannot board.
    UnitRecord* second = Place(0, 1, kAirMobile, 5, 5);
    MarkUnitsOnMoveMap();
    EXPECT_FALSE(CanEmbarkOrDisembark(second, 1));
    // Nor can the first land while it stands on the airfield's ground.
    EXPECT_FALSE(CanEmbarkOrDisembark(unit, 0));
    // Clears the airfield again. The map must be marked anew before the first unit is asked once
    // more, this time with the ground free.
    second->status = UNIT_FREE;
    MarkUnitsOnMoveMap();

    ASSERT_TRUE(CanEmbarkOrDisembark(unit, 0));
    // Air mobile troops get only the hex below them, unlike the airborne troops further down.
    EXPECT_EQ(Landings(), (std::vector<std::pair<int32_t, int32_t>>{{5, 5}}));
    // Set so that the landing can be seen to clear it: a landing cannot be undone.
    gUndoAllowed = 1;
    DisembarkUnit(unit, 5, 5, false);
    EXPECT_EQ(Pools().airTransports, 1);
    EXPECT_EQ(+unit->transportEquip, 0);
    EXPECT_EQ(+unit->currentEquip, kAirMobile);
    // Masks two flags and compares both at once: done must be set and the right to attack gone.
    EXPECT_EQ(unit->flags & (UNIT_DONE | UNIT_MAY_ATTACK), uint32_t{UNIT_DONE});
    EXPECT_EQ(gUndoAllowed, 0);
    // Leaving again gives nothing back.
    DisembarkUnit(unit, 5, 5, false);
    // Still 1 and not 2, since the unit no longer had a borrowed transport to return.
    EXPECT_EQ(Pools().airTransports, 1);
}

TEST_F(MountTest, TheTransportTypeDecidesWhereAUnitMayBoard) {
    SetTerrain(7, 7, TERRAIN_PORT);
    struct Row {
        uint16_t equip;
        int32_t x, y;
        bool boards;
    };
    const Row rows[] = {
        {kAirMobile, 5, 5, true}, {kParatroops, 5, 5, true}, {kMarines, 5, 5, false},  {kStayHome, 5, 5, false},
        {kMarines, 7, 7, true},   {kAirMobile, 7, 7, true},  {kStayHome, 7, 7, false}, {kAirMobile, 3, 3, false},
    };
    for (const Row& r : rows) {
        // Each row uses unit 0 again, so no more than one unit stands on the map.
        UnitRecord* unit = Place(0, 0, r.equip, r.x, r.y);
        MarkUnitsOnMoveMap();
        EXPECT_EQ(CanEmbarkOrDisembark(unit, 1), r.boards) << "equipment " << r.equip << " at " << r.x;
    }
    UnitRecord* marines = Board(0, kMarines, 7, 7);
    EXPECT_EQ(+marines->transportEquip, kSeaTrans);
    EXPECT_EQ(Pools().seaTransports, 0);
    // Boarding by sea must leave the air pool alone.
    EXPECT_EQ(Pools().airTransports, 1);
}

TEST_F(MountTest, AUnitThatMovedNeitherBoardsNorLeaves) {
    UnitRecord* unit = Place(0, 0, kAirMobile, 5, 5);
    MarkUnitsOnMoveMap();
    unit->flags |= UNIT_MOVED;
    EXPECT_FALSE(CanEmbarkOrDisembark(unit, 1));
    // The action has to refuse by itself, not only the question before it, so the pool stays at 1.
    EmbarkUnit(unit, false);
    EXPECT_EQ(+unit->transportEquip, 0);
    EXPECT_EQ(Pools().airTransports, 1);

    unit->flags &= ~UNIT_MOVED;
    // Unit 0 is placed and boarded again, so the pointer from above still refers to it.
    Board(0, kAirMobile, 5, 5);
    unit->flags |= UNIT_DONE;
    EXPECT_FALSE(CanEmbarkOrDisembark(unit, 0));
    // 0 asks about leaving and 1 about boarding; any other request is refused.
    EXPECT_FALSE(CanEmbarkOrDisembark(unit, 2));
    EXPECT_FALSE(CanEmbarkOrDisembark(nullptr, 1));
}

TEST_F(MountTest, AirborneTroopsLandAroundTheTransportInsideTheMap) {
    UnitRecord* unit = Board(0, kParatroops, 5, 5);
    ASSERT_EQ(GetMountSlot(unit), 1);
    // One neighbour becomes water and another gets a unit below. Both must drop out of the landing
    // list.
    SetTerrain(5, 4, TERRAIN_OCEAN);
    Place(0, 1, kStayHome, 5, 6);
    MarkUnitsOnMoveMap();
    ASSERT_TRUE(FindLandingHexes(unit));
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t dir : kDirections) {
        // Started afresh on each pass, because GetNeighbourHex replaces both with the neighbour's
        // position.
        int32_t x = 5, y = 5;
        ASSERT_TRUE(GetNeighbourHex(dir, &x, &y));
        if ((x == 5 && y == 4) || (x == 5 && y == 6)) continue;
        expected.emplace_back(x, y);
    }
    // The hex under the transport comes after its neighbours in the list.
    expected.emplace_back(5, 5);
    EXPECT_EQ(Landings(), expected);
    // Entries past the count must be reset to 0xFFFF, so that no hex of an earlier search stays
    // behind.
    for (int32_t i = gLandingHexCount; i < kMaxLandingHexes; ++i) EXPECT_EQ(+gLandingHexes[i].x, 0xFFFF);
}

TEST_F(MountTest, ASeaTransportUnloadsOnlyOntoFreePassableLandInsideTheMap) {
    // Nothing but water to begin with, so that land appears only where the test puts it.
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) SetTerrain(x, y, TERRAIN_OCEAN);
    SetTerrain(7, 7, TERRAIN_PORT);
    UnitRecord* unit = Board(0, kMarines, 7, 7);
    ASSERT_EQ(+unit->currentEquip, kSeaTrans);
    // Moved by hand to the second column, close to the edge of the map. With water all round there
    // is nowhere to land yet.
    unit->x = 1;
    unit->y = 5;
    MarkUnitsOnMoveMap();
    EXPECT_FALSE(CanEmbarkOrDisembark(unit, 0));

    std::vector<std::pair<int32_t, int32_t>> land;
    for (int32_t dir : kDirections) {
        int32_t x = 1, y = 5;
        if (!GetNeighbourHex(dir, &x, &y)) continue;
        SetTerrain(x, y, TERRAIN_CLEAR);
        land.emplace_back(x, y);
    }
    // A unit of the other player stands here, so the hex is land but not free.
    const std::pair<int32_t, int32_t> blocked{1, 6};
    Place(1, 0, kStayHome, blocked.first, blocked.second);
    MarkUnitsOnMoveMap();
    ASSERT_TRUE(CanEmbarkOrDisembark(unit, 0));
    std::vector<std::pair<int32_t, int32_t>> expected;
    // Column 0 is left out too: it has neighbours on the map, but the edge does not count as a
    // place to land.
    for (const auto& hex : land)
        if (hex.first >= 1 && hex != blocked) expected.push_back(hex);
    EXPECT_EQ(Landings(), expected);

    // Landing also moves the unit to the chosen hex and gives the sea transport back to the pool.
    DisembarkUnit(unit, expected.front().first, expected.front().second, false);
    EXPECT_EQ(Pools().seaTransports, 1);
    EXPECT_EQ(+unit->x, expected.front().first);
    EXPECT_EQ(+unit->currentEquip, kMarines);
}

TEST_F(MountTest, ANationPastTheTransportTablesBoardsNothing) {
    UnitRecord* unit = Place(0, 0, kAirMobile, 5, 5);
    // A number beyond the transport tables must be refused and not used as an index.
    unit->nation = 40;
    MarkUnitsOnMoveMap();
    EXPECT_FALSE(CanEmbarkOrDisembark(unit, 1));
    EmbarkUnit(unit, false);
    EXPECT_EQ(+unit->transportEquip, 0);
    EXPECT_EQ(Pools().airTransports, 1);
}

TEST_F(MountTest, TheNationsFirstTransportTypeElseTheSidesLeadNation) {
    // A second Chinese air transport with a higher number; the search must still give the first.
    AddType(kLaterAirtrans, CLASS_AIRTRANS).nation = NATION_CHINA;
    AddType(kUsAirtrans, CLASS_AIRTRANS).nation = NATION_UNITED_STATES;
    EXPECT_EQ(FindNationTransport(NATION_CHINA, 1, true), kAirtrans);
    EXPECT_EQ(FindNationTransport(NATION_UNITED_STATES, 0, true), kUsAirtrans);
    // Nation 40 has no transports, so the lead nation of side 0 decides. Germany has none either
    // and on side 1 gets the American type.
    EXPECT_EQ(FindNationTransport(40, 0, true), kAirtrans);
    EXPECT_EQ(FindNationTransport(NATION_GERMANY, 1, true), kUsAirtrans);
    EXPECT_EQ(FindNationTransport(NATION_GERMANY, 0, false), kSeaTrans);
    // The lead nation of side 1 has no sea transport, and -1 says that none was found.
    EXPECT_EQ(FindNationTransport(NATION_GERMANY, 1, false), -1);
}

TEST_F(MountTest, AUnitSwitchesFreelyToItsOwnTruckAndBack) {
    UnitRecord* unit = Place(0, 0, kStayHome, 3, 3);
    // Without a transport of its own the unit stays as it is.
    ChangeMount(unit, 1, false);
    EXPECT_EQ(+unit->currentEquip, kStayHome);
    unit->transportEquip = kTruck;
    // Slot 2 cannot be chosen, so the unit stays on foot in slot 0.
    ChangeMount(unit, 2, false);
    EXPECT_EQ(GetMountSlot(unit), 0);
    ChangeMount(unit, 1, true);
    EXPECT_EQ(GetMountSlot(unit), 1);
    EXPECT_EQ(unit->movePoints, 9);
    // A truck is no borrowed transport: leaving it is a mount change, not a landing.
    EXPECT_FALSE(CanEmbarkOrDisembark(unit, 0));
    ChangeMount(unit, 0, false);
    EXPECT_EQ(+unit->currentEquip, kStayHome);
    EXPECT_EQ(unit->movePoints, 3);
    // Neither the unit's own type nor its truck, which is what slot 2 reports.
    unit->currentEquip = kAirtrans;
    EXPECT_EQ(GetMountSlot(unit), 2);
}

}  // namespace
