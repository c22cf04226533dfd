// The end of a unit's move, and taking a move back from the undo record.
#include <gtest/gtest.h>

#include <cstring>

#include "Calendar.h"
#include "Equip.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "ScreenObject.h"
#include "Spotting.h"
#include "Undo.h"
#include "Unit.h"
#include "Unitmove.h"

namespace {

// The numbers start at 1 because 0 stands for no equipment. kTypes is one past the last and
// becomes gEquipCount, so it is also the first number that must be refused.
enum : uint16_t {
    kTank = 1,
    kRecon = 2,
    kTruck = 3,
    kTypes = 4,
};

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUnitTable();
        ClearScreenObjects();
        ClearEquipmentTable();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        gPlayerTable[0].active = 1;
        gPlayerTable[1].active = 1;
        gPlayerTable[1].side = 1;
        gCurrentPlayer = 0;
        // The unit that Place fills, slot 0 of player 0, is the current one.
        gCurrentUnit = 0;
        gGroundCondition = 0;
        gFogOfWar = 1;
        std::memset(gSpotGrid, 0, sizeof gSpotGrid);
        std::memset(&gUndoState, 0, sizeof gUndoState);
        gUndoAllowed = 0;
        AddType(kTank, CLASS_TANK);
        AddType(kRecon, CLASS_RECON);
        AddType(kTruck, CLASS_TRUCK);
        gEquipCount = kTypes;
        // A corridor down column 1 of an all-Clear map; the outer ring cannot be entered.
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gMapBlock.width = 3;
        gMapBlock.height = 10;
    }
    void TearDown() override {
        ResetUnitTable();
        ClearEquipmentTable();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        std::memset(&gUndoState, 0, sizeof gUndoState);
        ClearMoveMap();
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
    }
    static void AddType(uint16_t number, uint8_t unitClass) {
        EquipRecord& r = gEquipTable[number];
        r = EquipRecord{};
        r.unitClass = unitClass;
        r.moveMode = MOVE_TRACK;
        r.move = 3;
        r.spotting = 1;
        r.flags = EQUIP_DEFINED;
    }
    // Each call rewrites the same slot from a blank record, so nothing of an earlier row survives.
    // The just-placed flag is set on purpose, for the tests to see it go.
    static UnitRecord* Place(uint16_t equip, int32_t x, int32_t y, uint8_t movePoints) {
        UnitRecord* u = GetUnitPtr(0, 0);
        *u = UnitRecord{};
        u->status = UNIT_ON_MAP;
        u->baseEquip = u->currentEquip = equip;
        u->x = static_cast<uint16_t>(x);
        u->y = static_cast<uint16_t>(y);
        u->movePoints = movePoints;
        u->flags = UNIT_MAY_MOVE | UNIT_MAY_ATTACK | UNIT_JUST_PLACED;
        u->objectIndex = kNoObject;
        u->strength = 10;
        return u;
    }
};

// The points left are those at the start, less one for each hex, less one more: the tank has 3 - 1
// - 1 = 1, the truck 6 - 2 - 1 = 3. Points alone do not allow a further move: of the two units
// left with 1, only the recon may go on, and a recon with 0 may not.
TEST_F(UndoTest, AMoveLeavesThePointsOfItsDestinationLessOne) {
    struct Row {
        const char* name;
        uint16_t equip;
        uint8_t movePoints;
        int32_t destY;  // from (1, 2), one point a hex
        uint8_t pointsLeft;
        bool mayMoveOn;
    };
    const Row rows[] = {
        {"tank, 3 points, one hex", kTank, 3, 3, 1, false},     {"recon keeps moving", kRecon, 3, 3, 1, true},
        {"recon with nothing left", kRecon, 3, 4, 0, false},    {"tank, 2 points, one hex", kTank, 2, 3, 0, false},
        {"truck, 6 points, two hexes", kTruck, 6, 4, 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UnitRecord* unit = Place(row.equip, 1, 2, row.movePoints);
        // Saved before the move, since the move changes the position and points that the record
        // has to hold.
        SaveUndoState(unit);
        FillMoveMaps(unit, 255, 255);
        MoveUnit(0, 0, 1, row.destY, false, false, false);
        // Fatal, because the checks on what EndUnitAction leaves mean nothing unless the unit
        // really arrived.
        ASSERT_EQ(gMoveResult, MOVE_DONE);
        ASSERT_EQ(unit->y, row.destY);
        EndUnitAction(unit, true, false);

        EXPECT_EQ(unit->movePoints, row.pointsLeft);
        EXPECT_EQ(unit->flags & UNIT_JUST_PLACED, 0u);
        EXPECT_EQ((unit->flags & UNIT_MAY_MOVE) != 0, row.mayMoveOn);
        // The moved flags are the reverse of being able to go on: a recon with points left does
        // not count as having moved yet.
        EXPECT_EQ((unit->flags & UNIT_MOVED) != 0, !row.mayMoveOn);
        EXPECT_EQ((unit->flags & UNIT_MOVED_THIS_TURN) != 0, !row.mayMoveOn);
        EXPECT_TRUE(unit->flags & UNIT_MAY_ATTACK);
        // Nothing was revealed: the move may be taken back.
        EXPECT_EQ(gUndoAllowed, 1);
        EXPECT_TRUE(CanUndoMove());
        // The map is filled again from the new hex; a unit that has moved reaches nothing.
        if (row.mayMoveOn) {
            // The unit's own hex is marked as the start of the new map, which shows that the map
            // was built from the destination.
            EXPECT_EQ(gMoveMap[row.destY][1].backDir, kOwnHexDir);
        }
        // 255 means that the hex cannot be reached. The recon's last point just covers the next
        // hex.
        EXPECT_EQ(GetMoveMapPoints(1, row.destY + 1) < 255, row.mayMoveOn);
        // Reset, so that the 1 expected in the next row must come from that row's own move.
        gUndoAllowed = 0;
    }
}

TEST_F(UndoTest, RestoreRefusesARecordNamingWhatDoesNotExist) {
    UnitRecord* unit = Place(kTank, 1, 2, 3);
    SaveUndoState(unit);
    const UndoState good = gUndoState;
    // The unit is changed away from the saved state, so that a refused restore and a successful
    // one leave visibly different records.
    unit->x = 1;
    unit->y = 5;
    unit->movePoints = 0;
    unit->flags |= UNIT_MOVED;

    struct Row {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*spoil)(UndoState&);
    };
    // Each row breaks one thing in a good record. The map is 3 by 10, so x = 3 and y = 10 are the
    // first values outside it, and kTypes is the first equipment number outside the table. Number
    // 0 is refused for the current and base equipment but not for the transport: the good record
    // has none and is accepted. The captured hex is spoilt together with its flag, which is 0 in
    // the good record.
    const Row rows[] = {
        {"column 45", [](UndoState& s) { s.x = 45; }},
        {"row 40", [](UndoState& s) { s.y = 40; }},
        {"column beyond this map", [](UndoState& s) { s.x = 3; }},
        {"row beyond this map", [](UndoState& s) { s.y = 10; }},
        {"no equipment in use", [](UndoState& s) { s.currentEquip = 0; }},
        {"equipment past the table", [](UndoState& s) { s.currentEquip = kTypes; }},
        {"equipment past every table", [](UndoState& s) { s.currentEquip = kMaxEquipment; }},
        {"base equipment past the table", [](UndoState& s) { s.baseEquip = 900; }},
        {"base equipment none", [](UndoState& s) { s.baseEquip = 0; }},
        {"transport past the table", [](UndoState& s) { s.transportEquip = kTypes + 1; }},
        {"transport past every table", [](UndoState& s) { s.transportEquip = 0xFFFF; }},
        {"captured hex off the map", [](UndoState& s) { s.captured = 1, s.capturedX = 45, s.capturedY = 2; }},
        {"captured hex below the map", [](UndoState& s) { s.captured = 1, s.capturedX = 1, s.capturedY = 40; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gUndoState = good;
        row.spoil(gUndoState);
        const UndoState spoilt = gUndoState;
        const UnitRecord before = *unit;
        // All checks have to come before the first write: a refusal leaves both the unit and the
        // undo record byte for byte as they were.
        EXPECT_FALSE(RestoreUndoState(unit));
        EXPECT_EQ(std::memcmp(unit, &before, sizeof before), 0);
        EXPECT_EQ(std::memcmp(&gUndoState, &spoilt, sizeof spoilt), 0);
    }
    EXPECT_FALSE(RestoreUndoState(nullptr));

    // The good record puts the unit back where and as it was.
    gUndoState = good;
    // Works although the refused rows ran on the same unit, because none of them altered it.
    ASSERT_TRUE(RestoreUndoState(unit));
    EXPECT_EQ(unit->x, 1);
    EXPECT_EQ(unit->y, 2);
    EXPECT_EQ(unit->movePoints, 3);
    EXPECT_EQ(uint32_t{unit->flags}, uint32_t{good.flags});
    EXPECT_EQ(unit->currentEquip, kTank);
}

}  // namespace
