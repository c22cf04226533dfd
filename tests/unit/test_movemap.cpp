// Move maps: the points left and the way back on small fixture maps, the marks that enemy units
// leave around them, the first step of an unmoved unit, and the path a move follows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Calendar.h"
#include "Equip.h"
#include "Hex.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "ScreenObject.h"
#include "Unit.h"
#include "Unitmove.h"

namespace {

// Checks how a unit's reachable hexes are worked out and how a move then uses them, on maps a few
// hexes wide held in global tables. A test places units, lets FillMoveMaps write gMoveMap from the
// mover's hex outwards, and reads back points, marks and back directions. The fill has to come
// before GetUnitPath or MoveUnit, which work from the map it leaves. Tests with several rows reset
// the unit table before each row, because units left from the row before would mark the new map
// too.
enum : uint16_t {
    kTank = 1,
    kLightInfantry = 2,
    kTypes = 3,
};

// The six codes are not consecutive: 2 and 6 are left out, so code that visits neighbours has to
// go through this table instead of counting from 0 to 5.
constexpr int32_t kHexDirections[6] = {0, 1, 3, 4, 5, 7};

struct Hex {
    int32_t x, y;
};

// GetNeighbourHex moves the coordinates it is given, so each direction starts again from a fresh
// copy of x and y. Hexes off the map are dropped, which means a hex on the border yields fewer
// than six.
std::vector<Hex> Neighbours(int32_t x, int32_t y) {
    std::vector<Hex> out;
    for (int32_t dir : kHexDirections) {
        int32_t nx = x, ny = y;
        if (GetNeighbourHex(dir, &nx, &ny) && nx >= 0 && ny >= 0 && nx < gMapBlock.width && ny < gMapBlock.height)
            out.push_back({nx, ny});
    }
    return out;
}

// kMoveBlocked is a whole value and is compared as such, while MOVE_UNREACHED is a single mark
// that may stand beside others. A hex in a zone of control therefore still counts as reached, and
// so does the mover's own hex.
bool Reached(int32_t x, int32_t y) {
    const uint16_t p = gMoveMap[y][x].points;
    return p != kMoveBlocked && !(p & MOVE_UNREACHED);
}

class MoveMapTest : public ::testing::Test {
protected:
    // Player 0 gets side 0 and player 1 side 1, which makes them enemies. The player table has to
    // be filled before the first Place, which copies the side from it. Fog of war starts switched
    // on, and the tests with hidden units depend on that.
    void SetUp() override {
        ResetUnitTable();
        ClearScreenObjects();
        ClearEquipmentTable();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        for (int32_t p = 0; p < 2; ++p) {
            gPlayerTable[p].active = 1;
            gPlayerTable[p].side = static_cast<uint8_t>(p);
        }
        gCurrentPlayer = 0;
        gCurrentUnit = 0;
        gGroundCondition = 0;
        gFogOfWar = 1;
        AddType(kTank, CLASS_TANK, 0);
        AddType(kLightInfantry, CLASS_INFANTRY, EQUIP_LIGHT_INFANTRY);
        gEquipCount = kTypes;
        BuildMap(12, 12);
    }
    void TearDown() override {
        ResetUnitTable();
        ClearEquipmentTable();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        ClearMoveMap();
    }
    // Both types get the same tracks, 6 move points and spotting range of 2, so a different result
    // for the light infantry can come only from its class and flags.
    static void AddType(uint16_t number, uint8_t unitClass, uint32_t flags) {
        EquipRecord& r = gEquipTable[number];
        r = EquipRecord{};
        r.unitClass = unitClass;
        r.moveMode = MOVE_TRACK;
        r.move = 6;
        r.spotting = 2;
        r.flags = EQUIP_DEFINED | flags;
    }
    // All Clear; the outer ring of every map cannot be entered.
    static void BuildMap(uint16_t width, uint16_t height) {
        // Clearing the whole block also wipes the terrain an earlier row of the same test put on
        // the map.
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gMapBlock.width = width;
        gMapBlock.height = height;
    }
    // Overwrites the row of the unit table completely and returns a pointer into it, so a test can
    // adjust the unit afterwards. The defaults describe a unit that is fully spotted and has no
    // points to move with, which is enough for one that just stands there.
    static UnitRecord* Place(int32_t player, int32_t index, uint16_t equip, int32_t x, int32_t y,
                             uint8_t movePoints = 0, uint8_t spotted = 2) {
        UnitRecord* u = GetUnitPtr(player, index);
        *u = UnitRecord{};
        u->player = static_cast<uint8_t>(player);
        u->index = static_cast<int16_t>(index);
        u->side = gPlayerTable[player].side;
        u->status = UNIT_ON_MAP;
        u->baseEquip = u->currentEquip = equip;
        u->x = static_cast<uint16_t>(x);
        u->y = static_cast<uint16_t>(y);
        u->movePoints = movePoints;
        u->flags = UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
        u->objectIndex = kNoObject;
        u->spotted = spotted;
        u->strength = 10;
        return u;
    }
};

// One row per line of the marking table for an enemy of the other side (both on tracks).
TEST_F(MoveMapTest, EnemyUnitsMarkTheirHexAndTheirNeighbours) {
    struct Row {
        const char* name;
        uint16_t moverEquip;
        uint8_t spotted;
        uint8_t fogOfWar;
        bool hexBlocked;
        uint16_t hexMark;     // when not blocked
        uint16_t aroundMark;  // 0: no zone at all
    };
    // An enemy is known when it is spotted with value 2 or when fog of war is off, and then it
    // blocks its hex. With fog on, values 0 and 1 both leave it hidden: the hex stays open and
    // carries a mark instead. A light infantry mover gets no zone marks in either case.
    const Row rows[] = {
        {"spotted tank", kTank, 2, 1, true, 0, MOVE_ZOC},
        {"spotted tank, light infantry mover", kLightInfantry, 2, 1, true, 0, 0},
        {"unspotted, no fog of war", kTank, 0, 0, true, 0, MOVE_ZOC},
        {"hidden tank", kTank, 1, 1, false, MOVE_HIDDEN_UNIT, MOVE_HIDDEN_ZOC},
        {"hidden tank, light infantry mover", kLightInfantry, 0, 1, false, MOVE_HIDDEN_UNIT, 0},
    };
    constexpr int32_t kEnemyX = 6, kEnemyY = 6;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetUnitTable();
        gFogOfWar = row.fogOfWar;
        // 20 points are enough to reach the far corner of the map even when the way leads round
        // the enemy's zone, so the count of reached hexes below depends on the marks and not on
        // range.
        UnitRecord* mover = Place(0, 0, row.moverEquip, 2, 2, 20);
        Place(1, 4, kTank, kEnemyX, kEnemyY, 6, row.spotted);
        FillMoveMaps(mover, 255, 255);

        const uint16_t own = gMoveMap[kEnemyY][kEnemyX].points;
        if (row.hexBlocked) {
            EXPECT_EQ(own, kMoveBlocked);
        } else {
            EXPECT_TRUE(own & row.hexMark);
            // A hidden unit must not show on the map: its hex has a mark, yet still offers points
            // as a place to stop.
            EXPECT_LT(GetMoveMapPoints(kEnemyX, kEnemyY), 255);
        }
        const std::vector<Hex> around = Neighbours(kEnemyX, kEnemyY);
        // The enemy stands well away from the border. Without this check a shorter list would
        // quietly leave part of its zone untested.
        ASSERT_EQ(around.size(), 6u);
        for (const Hex& n : around) {
            const uint16_t p = gMoveMap[n.y][n.x].points;
            ASSERT_NE(p, kMoveBlocked) << n.x << "," << n.y;
            EXPECT_LT(GetMoveMapPoints(n.x, n.y), 255) << n.x << "," << n.y;
            if (row.aroundMark)
                EXPECT_TRUE(p & row.aroundMark) << n.x << "," << n.y;
            else
                EXPECT_FALSE(p & (MOVE_ZOC | MOVE_HIDDEN_ZOC)) << n.x << "," << n.y;
        }
        // A zone of control may be entered and not left: no reached hex was stepped into from it.
        int32_t reached = 0;
        for (int32_t y = 0; y < gMapBlock.height; ++y) {
            for (int32_t x = 0; x < gMapBlock.width; ++x) {
                // The mover's own hex is skipped because its back direction is kOwnHexDir, which
                // is no step to a neighbour.
                if (!Reached(x, y) || (x == mover->x && y == mover->y)) continue;
                ++reached;
                // Following backDir once gives the hex from which this one was entered. Just
                // MOVE_ZOC is looked for there, so leaving a hidden zone is not held against the
                // map.
                int32_t bx = x, by = y;
                ASSERT_TRUE(GetNeighbourHex(gMoveMap[y][x].backDir, &bx, &by)) << x << "," << y;
                EXPECT_FALSE(gMoveMap[by][bx].points & MOVE_ZOC) << x << "," << y << " from " << bx << "," << by;
            }
        }
        // Every hex inside the ring is reached but the enemy's own when it blocks.
        EXPECT_EQ(reached, 10 * 10 - 1 - (row.hexBlocked ? 1 : 0));
    }
}

// A mover whose leader has power 28 ignores zones of control: a spotted enemy tank still holds
// its own hex but marks none of its neighbours.
TEST_F(MoveMapTest, LeaderPower28IgnoresZonesOfControl) {
    constexpr int32_t kEnemyX = 6, kEnemyY = 6;
    UnitRecord* mover = Place(0, 0, kTank, 2, 2, 20);
    Place(1, 4, kTank, kEnemyX, kEnemyY, 6, 2);
    gLeaderTable[0][0] = LeaderRecord{};
    gLeaderTable[0][0].leaderFlags = LEADER_IN_USE;
    gLeaderTable[0][0].power = 28;
    // leaderSlot counts from 1, so 1 names the record at gLeaderTable[0][0], and 0 means that the
    // unit has no leader.
    mover->leaderSlot = 1;
    FillMoveMaps(mover, 255, 255);
    EXPECT_EQ(gMoveMap[kEnemyY][kEnemyX].points, kMoveBlocked);
    for (const Hex& n : Neighbours(kEnemyX, kEnemyY)) {
        EXPECT_FALSE(gMoveMap[n.y][n.x].points & (MOVE_ZOC | MOVE_HIDDEN_ZOC)) << n.x << "," << n.y;
        EXPECT_TRUE(Reached(n.x, n.y)) << n.x << "," << n.y;
    }
    // The same position is filled again without the leader. The zone has to come back, which
    // proves that the leader removed it and not some slip in the setup.
    mover->leaderSlot = 0;
    FillMoveMaps(mover, 255, 255);
    for (const Hex& n : Neighbours(kEnemyX, kEnemyY))
        EXPECT_TRUE(gMoveMap[n.y][n.x].points & MOVE_ZOC) << n.x << "," << n.y;
    // SetUp and TearDown leave the leader table alone, so it is cleared here to keep the leader
    // out of later tests.
    ClearLeaderTable();
}

// A one-hex-wide corridor down column 1: the unit at (1, 2), then (1, 3) and (1, 4).
TEST_F(MoveMapTest, AnUnmovedUnitAlwaysTakesItsFirstStep) {
    struct Row {
        const char* name;
        uint8_t movePoints;
        uint16_t first, second;             // terrain of (1, 3) and (1, 4)
        int32_t firstPoints, secondPoints;  // -1 not reached, -2 cannot be entered
    };
    // Forest costs 3 points. With 1 point the first step is still allowed and leaves 0, not a
    // negative number; after a Clear step 2 points have become 1, which no longer pays for it,
    // while 4 become 3 and then exactly 0. Jungle can be entered as the first step only: the 8
    // points left in the fifth row do not help.
    const Row rows[] = {
        {"forest costing 3 with 1 point", 1, TERRAIN_FOREST, TERRAIN_CLEAR, 0, -1},
        {"jungle, first step only", 1, TERRAIN_JUNGLE, TERRAIN_CLEAR, 0, -1},
        {"forest after one step", 2, TERRAIN_CLEAR, TERRAIN_FOREST, 1, -1},
        {"forest after one step with enough points", 4, TERRAIN_CLEAR, TERRAIN_FOREST, 3, 0},
        {"jungle after one step", 9, TERRAIN_CLEAR, TERRAIN_JUNGLE, 8, -1},
        {"escarpment is never entered", 1, TERRAIN_ESCARPMENT, TERRAIN_CLEAR, -2, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // In a map three hexes wide columns 0 and 2 belong to the border, so the way to (1, 4) has
        // to pass through (1, 3).
        BuildMap(3, 8);
        gMapBlock.hexes[3][1].terrain = row.first;
        gMapBlock.hexes[4][1].terrain = row.second;
        ResetUnitTable();
        UnitRecord* mover = Place(0, 0, kTank, 1, 2, row.movePoints);
        FillMoveMaps(mover, 255, 255);
        // gUnmovedMP takes the points the unit holds when the map is filled, not the 6 of its
        // type.
        EXPECT_EQ(gUnmovedMP, row.movePoints);
        EXPECT_EQ(gMoveMap[2][1].points, row.movePoints);
        EXPECT_EQ(gMoveMap[2][1].backDir, kOwnHexDir);
        const int32_t want[2] = {row.firstPoints, row.secondPoints};
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t y = 3 + k;
            const uint16_t p = gMoveMap[y][1].points;
            if (want[k] == -2)
                EXPECT_EQ(p, kMoveBlocked) << y;
            else if (want[k] == -1)
                EXPECT_TRUE(p & MOVE_UNREACHED) << y;
            else
                EXPECT_EQ(GetMoveMapPoints(1, y), want[k]) << y;
        }
    }
}

TEST_F(MoveMapTest, ThePathLeadsBackFromTheDestinationToTheUnit) {
    UnitRecord* mover = Place(0, 0, kTank, 2, 2, 10);
    Place(0, 1, kTank, 4, 4);  // a friend is passed through, never chosen
    // moverIndex selects the row of gMovePaths and gPathLength that GetUnitPath writes. A value
    // other than the 0 left by Place shows that the unit's own index is used.
    mover->moverIndex = 3;
    FillMoveMaps(mover, 255, 255);
    EXPECT_EQ(GetMoveMapPoints(4, 4), 255);

    ASSERT_EQ(GetUnitPath(8, 9, mover->x, mover->y, mover, false), MOVE_DONE);
    // The path is stored backwards: entry 0 is the destination and entry count the unit's hex, so
    // count steps take count + 1 entries.
    const PathEntry* path = gMovePaths[3];
    const uint16_t count = gPathLength[3];
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 20);
    EXPECT_EQ(path[0].x, 8);
    EXPECT_EQ(path[0].y, 9);
    EXPECT_EQ(path[count].x, 2);
    EXPECT_EQ(path[count].y, 2);
    // Each entry lies in its direction from the one before it, one point dearer on Clear.
    for (int32_t k = 1; k <= count; ++k) {
        // The direction in entry k leads from entry k - 1 to entry k, that is, back towards the
        // unit and against the way it will travel.
        int32_t x = path[k - 1].x, y = path[k - 1].y;
        ASSERT_TRUE(GetNeighbourHex(path[k].direction, &x, &y)) << k;
        EXPECT_EQ(x, path[k].x) << k;
        EXPECT_EQ(y, path[k].y) << k;
        EXPECT_EQ(GetMoveMapPoints(path[k - 1].x, path[k - 1].y) + 1, gMoveMap[path[k].y][path[k].x].points & 0xFF)
            << k;
    }
    EXPECT_EQ(GetMoveMapPoints(8, 9), 10 - count);

    // A destination the unit cannot stop on, or outside the map, gives no path.
    EXPECT_EQ(GetUnitPath(4, 4, mover->x, mover->y, mover, false), MOVE_NONE);
    // A failed search sets the length to 0, so the path found before cannot be followed by
    // mistake.
    EXPECT_EQ(gPathLength[3], 0);
    // Column 45 lies outside the map of 12 columns, whereas (0, 0) lies inside it but on the
    // border, which cannot be entered.
    EXPECT_EQ(GetUnitPath(45, 4, mover->x, mover->y, mover, false), MOVE_NONE);
    EXPECT_EQ(GetUnitPath(0, 0, mover->x, mover->y, mover, false), MOVE_NONE);
}

// A hidden enemy at (2, 6) beside the corridor the unit moves down, from (1, 1).
TEST_F(MoveMapTest, AHiddenUnitStopsTheMoveAndMayAmbush) {
    struct Row {
        const char* name;
        int32_t startY;
        int32_t destX, destY;
        uint8_t result;
        bool ambush;
    };
    // Passing by or ending beside the hidden unit stops the move in its zone without an ambush; an
    // ambush needs a step onto its hex. In the third row the unit starts beside it, so it is
    // stopped before it has moved at all.
    const Row rows[] = {
        {"moving past it", 1, 1, 10, MOVE_STOPPED_ZOC, false},
        {"moving into it", 1, 2, 6, MOVE_STOPPED_HIDDEN, true},
        {"moving into it from beside it", 6, 2, 6, MOVE_STOPPED_HIDDEN, true},
        {"ending in its zone", 1, 1, 5, MOVE_STOPPED_ZOC, false},
        {"staying clear of it", 1, 1, 3, MOVE_DONE, false},
    };
    constexpr int32_t kHiddenX = 2, kHiddenY = 6;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildMap(5, 12);
        ResetUnitTable();
        UnitRecord* mover = Place(0, 0, kTank, 1, row.startY, 20);
        Place(1, 7, kTank, kHiddenX, kHiddenY, 6, 0);
        FillMoveMaps(mover, 255, 255);
        // The map gives the hidden unit's hex points like an open one, so even (2, 6) is accepted
        // as a destination.
        ASSERT_LT(GetMoveMapPoints(row.destX, row.destY), 255);

        MoveUnit(0, 0, row.destX, row.destY, false, false, false);
        EXPECT_EQ(gMoveResult, row.result);
        const int32_t distance = HexDistance(mover->x, mover->y, kHiddenX, kHiddenY);
        if (row.result == MOVE_DONE) {
            EXPECT_EQ(mover->x, row.destX);
            EXPECT_EQ(mover->y, row.destY);
            EXPECT_GT(distance, 1);
        } else {
            // It ends in the hidden unit's zone, never on its hex.
            EXPECT_EQ(distance, 1);
            // A unit stopped on its starting hex is excused from the mark check, as it did not
            // enter the zone during this move.
            if (!(mover->x == 1 && mover->y == row.startY)) {
                EXPECT_TRUE(gMoveMap[mover->y][mover->x].points & MOVE_HIDDEN_ZOC);
            }
        }
        if (row.ambush) {
            // The stop hex is that of the hidden unit, not the one where the mover now stands, and
            // gAmbush names the unit found there: player 1, row 7.
            EXPECT_EQ(gMoveStopHex[0], kHiddenX);
            EXPECT_EQ(gMoveStopHex[1], kHiddenY);
            EXPECT_EQ(gAmbush.flag, 1);
            EXPECT_EQ(gAmbush.player, 1);
            EXPECT_EQ(gAmbush.unit, 7);
        } else {
            // The loop does not reset gAmbush itself, so the rows after an ambush also show that
            // the old flag does not survive into the next move.
            EXPECT_EQ(gAmbush.flag, 0);
        }
        const int32_t slot = mover->moverIndex;
        // A stopped move shortens its path: entry 0 becomes the hex actually reached instead of
        // the one asked for.
        EXPECT_EQ(gMovePaths[slot][0].x, mover->x);
        EXPECT_EQ(gMovePaths[slot][0].y, mover->y);
    }
}

}  // namespace
