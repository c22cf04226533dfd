// The unit record, the unit table and its slots, unit creation and removal.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Equip.h"
#include "Pending.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Text.h"
#include "Unit.h"
#include "layout_check.h"

namespace {

// Each row gives a field's name, offset, size and a reader. Every offset is the one before plus
// its size, with no padding: aiAssignment is byte 44, aiTargetX starts at the odd byte 45 and
// aiTargetY at 47. A field added, moved or resized in the record therefore shifts all that follow
// it. The eight kill counters are one row, read through their first element, and the next field
// starts at 54 + 8 = 62.
TEST(UnitRecordLayout, FieldsLieWhereTheFilesHaveThem) {
    using R = UnitRecord;
    ExpectRecordLayout<R>(kUnitLayout, {
                                           {"flags", 0, 4, [](const R& r) { return r.flags; }},
                                           {"equip", 4, 4, [](const R& r) { return r.equip; }},
                                           {"nameIndex", 8, 2, [](const R& r) { return r.nameIndex; }},
                                           {"x", 10, 2, [](const R& r) { return r.x; }},
                                           {"y", 12, 2, [](const R& r) { return r.y; }},
                                           {"objectIndex", 14, 2, [](const R& r) { return r.objectIndex; }},
                                           {"index", 16, 2, [](const R& r) { return r.index; }},
                                           {"baseEquip", 18, 2, [](const R& r) { return r.baseEquip; }},
                                           {"transportEquip", 20, 2, [](const R& r) { return r.transportEquip; }},
                                           {"moverIndex", 22, 1, [](const R& r) { return r.moverIndex; }},
                                           {"scenarioLeader", 23, 1, [](const R& r) { return r.scenarioLeader; }},
                                           {"attachment1", 24, 1, [](const R& r) { return r.attachment1; }},
                                           {"attachment2", 25, 1, [](const R& r) { return r.attachment2; }},
                                           {"experience", 26, 2, [](const R& r) { return r.experience; }},
                                           {"currentEquip", 28, 2, [](const R& r) { return r.currentEquip; }},
                                           {"leaderSlot", 30, 1, [](const R& r) { return r.leaderSlot; }},
                                           {"leaderChance", 31, 1, [](const R& r) { return r.leaderChance; }},
                                           {"level", 32, 1, [](const R& r) { return r.level; }},
                                           {"status", 33, 1, [](const R& r) { return r.status; }},
                                           {"player", 34, 1, [](const R& r) { return r.player; }},
                                           {"side", 35, 1, [](const R& r) { return r.side; }},
                                           {"nation", 36, 1, [](const R& r) { return r.nation; }},
                                           {"suppression", 37, 1, [](const R& r) { return r.suppression; }},
                                           {"strength", 38, 1, [](const R& r) { return r.strength; }},
                                           {"movePoints", 39, 1, [](const R& r) { return r.movePoints; }},
                                           {"airMission", 40, 1, [](const R& r) { return r.airMission; }},
                                           {"ammo", 41, 1, [](const R& r) { return r.ammo; }},
                                           {"entrenchLevel", 42, 1, [](const R& r) { return r.entrenchLevel; }},
                                           {"entrenchPoints", 43, 1, [](const R& r) { return r.entrenchPoints; }},
                                           {"aiAssignment", 44, 1, [](const R& r) { return r.aiAssignment; }},
                                           {"aiTargetX", 45, 2, [](const R& r) { return r.aiTargetX; }},
                                           {"aiTargetY", 47, 2, [](const R& r) { return r.aiTargetY; }},
                                           {"attacksTaken", 49, 1, [](const R& r) { return r.attacksTaken; }},
                                           {"facing", 50, 2, [](const R& r) { return r.facing; }},
                                           {"arrivalTurn", 52, 1, [](const R& r) { return r.arrivalTurn; }},
                                           {"maxStrength", 53, 1, [](const R& r) { return r.maxStrength; }},
                                           {"killsByCategory", 54, 8, [](const R& r) { return r.killsByCategory[0]; }},
                                           {"spotted", 62, 1, [](const R& r) { return r.spotted; }},
                                           {"bestLevel", 63, 1, [](const R& r) { return r.bestLevel; }},
                                           {"replacementsTaken", 64, 1, [](const R& r) { return r.replacementsTaken; }},
                                       });
}

// Equipment numbers of the fixture's small table.
enum : uint16_t {
    kUsRifles = 1,
    kChinaRifles = 2,
    kKoreaRifles = 3,
    kChinaTank = 4,
    kChinaTruck = 5,
    kUsRecon = 6,
    // One past the last number. SetUp makes it gEquipCount, so the tests also use it as the first
    // number without equipment.
    kTypes = 7,
};

class UnitTest : public ::testing::Test {
protected:
    // The tables are global and shared by all tests of the program, so each test starts by
    // emptying them. Only players 0 and 1 get a slot, on sides 0 and 1; players 2 and 3 stay
    // zeroed and inactive, which the counting test relies on.
    void SetUp() override {
        ResetUnitTable();
        ClearScreenObjects();
        ClearEquipmentTable();
        FreeAllTextTables();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        // -1 stands for no player and no unit selected.
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gTurn = 0;
        AddType(kUsRifles, CLASS_INFANTRY, NATION_UNITED_STATES, 6);
        AddType(kChinaRifles, CLASS_INFANTRY, NATION_CHINA, 5);
        AddType(kKoreaRifles, CLASS_INFANTRY, NATION_NORTH_KOREA, 5);
        AddType(kChinaTank, CLASS_TANK, NATION_CHINA, 9);
        AddType(kChinaTruck, CLASS_TRUCK, NATION_CHINA, 0);
        AddType(kUsRecon, CLASS_RECON, NATION_UNITED_STATES, 4);
        gEquipCount = kTypes;
        SetPlayerSlot(0, 0, 0);
        SetPlayerSlot(1, 1, 0);
    }
    void TearDown() override {
        ResetUnitTable();
        ClearScreenObjects();
        ClearEquipmentTable();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
    }
    static void AddType(uint16_t number, uint8_t unitClass, uint8_t nation, uint8_t ammo) {
        EquipRecord& r = gEquipTable[number];
        r = EquipRecord{};
        r.nameIndex = static_cast<uint16_t>(number + 100);
        r.unitClass = unitClass;
        r.nation = nation;
        r.maxAmmo = ammo;
        r.flags = EQUIP_DEFINED;
    }
    // The members are filled by position, so a change of their order in UnitSpec has to be
    // followed here. Tests that want a fixed unit or an army list row set those fields on the
    // result.
    static UnitSpec Spec(uint16_t equip, uint16_t player, uint16_t level = 0) {
        return UnitSpec{equip, ATTACH_NONE, ATTACH_CAV, player, 0, level, kNoArmyRow};
    }
};

// The first unit of an empty player lands in slot 0. Side, nation and name are not part of the
// UnitSpec: the side follows from the player, the nation and the name from the equipment.
TEST_F(UnitTest, CreateUnitMakesAWaitingUnitOfItsEquipment) {
    UnitSpec spec = Spec(kUsRifles, 1);
    spec.fixed = 1;
    int32_t index = CreateUnit(spec);
    ASSERT_EQ(index, 0);
    const UnitRecord* unit = GetUnitPtr(1, 0);
    EXPECT_EQ(unit->status, UNIT_WAITING);
    // The unary plus passes a copy as an int. EXPECT_EQ takes its arguments by reference, and
    // fields of this record may lie unaligned.
    EXPECT_EQ(+unit->baseEquip, kUsRifles);
    EXPECT_EQ(+unit->currentEquip, kUsRifles);
    // The equip field stays 0; GetUnitEquip still finds the table entry, so the equipment is known
    // by its number.
    EXPECT_EQ(unit->equip, 0u);
    EXPECT_EQ(GetUnitEquip(unit), &gEquipTable[kUsRifles]);
    EXPECT_EQ(unit->nation, NATION_UNITED_STATES);
    EXPECT_EQ(unit->side, 1);
    EXPECT_EQ(unit->player, 1);
    EXPECT_EQ(+unit->index, 0);
    EXPECT_EQ(+unit->nameIndex, kUsRifles + 100);
    EXPECT_EQ(unit->attachment2, ATTACH_CAV);
    // Twice the 6 that the fixture gives this type as maxAmmo.
    EXPECT_EQ(unit->ammo, 12);
    EXPECT_TRUE(unit->flags & UNIT_FIXED);
    const ScreenObject* object = GetScreenObject(unit->objectIndex);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->flags & OBJ_IN_USE);
    // The object names its unit by player and slot, and the unit names the object by index; the
    // two links have to agree.
    EXPECT_EQ(object->player, 1);
    EXPECT_EQ(object->unit, 0);
    // No icon loaded: the object takes the smallest size.
    EXPECT_EQ(object->width, 80);
    EXPECT_EQ(object->height, 60);
}

// Every level brings 100 experience, but only levels 1 and 2 set a grade flag: level 3 and above
// have neither. The units pile up in one player's slots, so each row uses the index it was given.
TEST_F(UnitTest, TheLevelBoughtGivesExperienceAndGrade) {
    struct Case {
        uint16_t level;
        uint16_t experience;
        uint32_t grades;
    } cases[] = {{0, 0, 0}, {1, 100, UNIT_GRADE_1}, {2, 200, UNIT_GRADE_2}, {3, 300, 0}, {6, 600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        int32_t index = CreateUnit(Spec(kChinaTank, 0, c.level));
        const UnitRecord* unit = GetUnitPtr(0, index);
        EXPECT_EQ(unit->level, c.level);
        EXPECT_EQ(unit->bestLevel, c.level);
        EXPECT_EQ(+unit->experience, +c.experience);
        EXPECT_EQ(unit->flags & (UNIT_GRADE_1 | UNIT_GRADE_2), c.grades);
    }
}

// Both nation and class decide. Chinese and North Korean infantry start at 20, while a Chinese
// tank and American infantry start at 10. Strength, full strength and nominal strength have to
// agree, and a null unit counts as 10.
TEST_F(UnitTest, LargeSquadNationsFieldInfantryAtTwenty) {
    struct Case {
        uint16_t equip;
        uint8_t strength;
    } cases[] = {{kChinaRifles, 20}, {kKoreaRifles, 20}, {kUsRifles, 10}, {kChinaTank, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equip);
        const UnitRecord* unit = GetUnitPtr(0, CreateUnit(Spec(c.equip, 0)));
        EXPECT_EQ(unit->strength, c.strength);
        EXPECT_EQ(unit->maxStrength, c.strength);
        EXPECT_EQ(GetUnitNominalStrength(unit), c.strength);
    }
    EXPECT_EQ(GetUnitNominalStrength(nullptr), 10);
}

TEST_F(UnitTest, CreateUnitForAFullPlayerChangesNothing) {
    // The expected index is the loop counter, so this also checks that slots are handed out in
    // rising order without gaps.
    for (int i = 0; i < kUnitsPerPlayer; ++i) ASSERT_EQ(CreateUnit(Spec(kChinaTank, 0)), i);
    // Copies of the whole unit table and the army rows, and the number of objects in use, are
    // taken while the player is full. Comparing them afterwards shows that a refused creation
    // claimed nothing, not even for a moment's work left behind.
    auto units = std::make_unique<UnitRecord[]>(kPlayers * kUnitsPerPlayer);
    std::memcpy(units.get(), gUnitTable, sizeof gUnitTable);
    ArmyRow rows[kPlayers][kUnitsPerPlayer];
    std::memcpy(rows, gArmyRows, sizeof rows);
    uint32_t objectsInUse = 0;
    for (const ScreenObject& object : gScreenObjects) objectsInUse += (object.flags & OBJ_IN_USE) != 0;

    UnitSpec spec = Spec(kChinaTank, 0);
    // With a list row asked for, a creation that took an army row before it looked for a slot
    // would leave a trace in gArmyRows.
    spec.listRow = 3;
    EXPECT_EQ(CreateUnit(spec), -1);
    EXPECT_EQ(std::memcmp(units.get(), gUnitTable, sizeof gUnitTable), 0);
    EXPECT_EQ(std::memcmp(rows, gArmyRows, sizeof rows), 0);
    uint32_t objectsAfter = 0;
    for (const ScreenObject& object : gScreenObjects) objectsAfter += (object.flags & OBJ_IN_USE) != 0;
    EXPECT_EQ(objectsAfter, objectsInUse);
    EXPECT_EQ(CreateUnit(Spec(0, 0)), -1);
    // Player 1 still has room, so this refusal can only come from the equipment number.
    EXPECT_EQ(CreateUnit(Spec(kTypes, 1)), -1);
    EXPECT_EQ(CountAllUnits(), kUnitsPerPlayer);
}

// Row 0 is taken by hand, so the new unit's entry must go to row 1 without touching it. A free row
// is known by kNoArmyRow in its unit field, as row 2 still shows.
TEST_F(UnitTest, AListRowTakesTheFirstFreeArmyRow) {
    gArmyRows[0][0] = {7, 42};
    UnitSpec spec = Spec(kChinaTank, 0);
    spec.listRow = 5;
    int32_t index = CreateUnit(spec);
    EXPECT_EQ(gArmyRows[0][0].row, 7);
    EXPECT_EQ(gArmyRows[0][1].row, 5);
    EXPECT_EQ(gArmyRows[0][1].unit, index);
    EXPECT_EQ(gArmyRows[0][2].unit, kNoArmyRow);
}

// One unit exists, so the dump is exactly one line with its newline. Level 1 gives exp=100, the
// rifles' nation and class give strength=10, and the status is written as its number, 2 for
// UNIT_ON_MAP.
TEST_F(UnitTest, TheDumpHasALinePerUsedUnit) {
    UnitRecord* unit = GetUnitPtr(1, CreateUnit(Spec(kUsRifles, 1, 1)));
    unit->x = 10;
    unit->y = 7;
    unit->status = UNIT_ON_MAP;
    unit->movePoints = 6;
    EXPECT_EQ(FormatUnitDumpLines(),
              "unit player=1 index=0 equip=1 x=10 y=7 strength=10 status=2 flags=0x01000000 mp=6 ammo=12 exp=100 "
              "entrench=0\n");
}

TEST_F(UnitTest, SlotsAreFoundAndValidated) {
    CreateUnit(Spec(kChinaTank, 0));
    CreateUnit(Spec(kChinaTank, 0));
    // Frees the lower of two used slots, so the search must return to 0 and not go on to 2.
    RemoveUnit(GetUnitPtr(0, 0), false, true);
    EXPECT_EQ(FindFreeUnitSlot(0), 0);
    EXPECT_EQ(FindFreeUnitSlot(4), -1);
    // A bad index falls back to slot 0, but a bad player gives -1, as there is no table part to
    // fall back to. A slot need not be in use to be valid: 5 is returned though only slot 1 holds
    // a unit.
    struct Case {
        int32_t player, index, slot;
    } cases[] = {{0, 5, 5}, {0, 1, 0}, {0, 100, 0}, {0, -1, 0}, {-1, 3, -1}, {4, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(ValidateUnitSlot(c.player, c.index), c.slot) << c.player << "," << c.index;
    // The table is flat, 100 units for each of 4 players: 3 * 100 + 99 = 399 is the last one.
    EXPECT_EQ(GetUnitPtr(3, 99), &gUnitTable[399]);
    EXPECT_EQ(GetUnitPtr(4, 0), nullptr);
    EXPECT_EQ(GetUnitPtr(0, 100), nullptr);
}

// The record is filled in as if it had been loaded, with player, index and side left at 0;
// CreateUnitObject has to set them from the slot it is given. The strength of 1 is replaced by the
// full strength, 7 or 12, or by 10 when none is given, even for the Chinese infantry that
// CreateUnit starts at 20.
TEST_F(UnitTest, ALoadedRecordIsCompleted) {
    struct Case {
        const char* what;
        uint8_t maxStrength;
        uint16_t transport;
        uint8_t strength;
        uint16_t inUse;
        uint8_t nation;
    } cases[] = {
        {"no full strength", 0, 0, 10, kChinaRifles, NATION_CHINA},
        {"full strength 7", 7, 0, 7, kChinaRifles, NATION_CHINA},
        {"a transport starts in use", 12, kChinaTruck, 12, kChinaTruck, NATION_CHINA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetUnitTable();
        // Cleared together with the units, or the objects of earlier rows would stay in use with
        // no unit behind them.
        ClearScreenObjects();
        UnitRecord& unit = *GetUnitPtr(1, 4);
        unit = UnitRecord{};
        unit.status = UNIT_WAITING;
        unit.baseEquip = kChinaRifles;
        unit.transportEquip = c.transport;
        unit.maxStrength = c.maxStrength;
        unit.strength = 1;
        // A blank record would name object 0, so having no object has to be written explicitly.
        unit.objectIndex = kNoObject;
        unit.facing = 11;
        unit.x = kOffMapX;
        unit.y = kOffMapY;
        ASSERT_TRUE(CreateUnitObject(1, 4, false));
        EXPECT_EQ(unit.strength, c.strength);
        EXPECT_EQ(+unit.currentEquip, c.inUse);
        EXPECT_EQ(unit.nation, c.nation);
        EXPECT_EQ(unit.player, 1);
        EXPECT_EQ(+unit.index, 4);
        EXPECT_EQ(unit.side, 1);
        EXPECT_EQ(+unit.nameIndex, +gEquipTable[c.inUse].nameIndex);
        const ScreenObject* object = GetScreenObject(unit.objectIndex);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(+object->facing, 11);
        EXPECT_EQ(object->unit, 4);
    }
}

TEST_F(UnitTest, ALoadedUnitKeepsItsOwnNameAndArrivesLater) {
    UnitRecord& unit = *GetUnitPtr(0, 0);
    unit.status = UNIT_ON_MAP;
    unit.baseEquip = kChinaTank;
    // This flag keeps nameIndex at 3; without it the tank's own line, 104, would be filled in.
    unit.flags = UNIT_SCENARIO_NAME;
    unit.nameIndex = 3;
    unit.arrivalTurn = 4;
    unit.objectIndex = kNoObject;
    // Turn 1 is before the arrival turn 4, so the unit is put back to waiting although its record
    // says it is on the map.
    gTurn = 1;
    ASSERT_TRUE(CreateUnitObject(0, 0, false));
    EXPECT_EQ(+unit.nameIndex, 3);
    EXPECT_EQ(unit.status, UNIT_WAITING);

    // The counterpart: its arrival turn is 0, which has already passed in turn 1, so it keeps its
    // status and its hex.
    UnitRecord& here = *GetUnitPtr(0, 1);
    here.status = UNIT_ON_MAP;
    here.baseEquip = kChinaTank;
    here.x = 6;
    here.y = 9;
    here.objectIndex = kNoObject;
    ASSERT_TRUE(CreateUnitObject(0, 1, false));
    EXPECT_EQ(here.status, UNIT_ON_MAP);
    EXPECT_EQ(+here.x, 6);
    EXPECT_EQ(+here.y, 9);
}

TEST_F(UnitTest, CountsSplitFixedUnitsAndOnlyCountActiveSides) {
    for (int i = 0; i < 3; ++i) CreateUnit(Spec(kChinaTank, 0));
    UnitSpec fixed = Spec(kChinaTank, 0);
    fixed.fixed = 1;
    CreateUnit(fixed);
    CreateUnit(Spec(kUsRifles, 1));
    // Its zeroed table entry reads as side 0, so this unit would raise that side's count to 3 if
    // only the side were looked at.
    CreateUnit(Spec(kUsRifles, 2));  // player 2 takes no part
    GetUnitPtr(0, 0)->status = UNIT_ON_MAP;
    GetUnitPtr(0, 1)->status = UNIT_ON_MAP;
    GetUnitPtr(1, 0)->status = UNIT_ON_MAP;
    GetUnitPtr(2, 0)->status = UNIT_ON_MAP;
    // Both outputs start at -1, so a call that wrote only one of them would be noticed.
    int32_t plain = -1, withFixed = -1;
    CountUnitsForSave(0, &plain, &withFixed);
    // One of the three is still waiting, so the count for a save does not depend on being on the
    // map.
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(withFixed, 1);
    // For a player that does not exist both counts are set to 0 and not left at 3 and 1.
    CountUnitsForSave(7, &plain, &withFixed);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(withFixed, 0);
    // Unlike the count by side, this one takes every used slot: 4 of player 0, 1 of player 1 and 1
    // of the inactive player 2.
    EXPECT_EQ(CountAllUnits(), 6);
    EXPECT_EQ(CountSideUnitsOnMap(0), 2);
    EXPECT_EQ(CountSideUnitsOnMap(1), 1);
}

TEST_F(UnitTest, RemovingAUnitFreesItsSlotAndObject) {
    int32_t index = CreateUnit(Spec(kChinaTank, 0));
    UnitRecord* unit = GetUnitPtr(0, index);
    // Read before the removal, as the freed record need not name its object any longer.
    int32_t object = unit->objectIndex;
    gCurrentPlayer = 0;
    gCurrentUnit = static_cast<int16_t>(index);
    RemoveUnit(unit, false, true);
    EXPECT_EQ(unit->status, UNIT_FREE);
    EXPECT_FALSE(gScreenObjects[object].flags & OBJ_IN_USE);
    EXPECT_EQ(gCurrentUnit, -1);  // the current unit is deselected
    // A null unit is accepted and does nothing.
    RemoveUnit(nullptr, true, false);
}

// Side 0 has two objectives that belong to side 1, one of them already taken. When its only unit
// is killed, the taken hex goes back to player 1, and the other stays as it was.
TEST_F(UnitTest, KillingASidesLastUnitHandsItsObjectivesOver) {
    gVictoryHexCount[0] = 2;
    gVictoryHexes[0][0] = {3, 4, 1};
    gVictoryHexes[0][1] = {5, 6, 1};
    // The hex data is indexed row first, so the objective at x 3, y 4 is hexData[4][3].
    SetHexOwner(gScenarioHeader.hexData[4][3], 0);  // taken by side 0's player
    SetHexOwner(gScenarioHeader.hexData[6][5], 1);  // still held by its own side
    // Cleared after SetHexOwner, so the hex starts with side 0 as its current side; the handover
    // has to change the side as well as the owner.
    gScenarioHeader.hexData[4][3].bits &= ~HEXDATA_CURRENT_SIDE;
    int32_t index = CreateUnit(Spec(kChinaTank, 0));
    GetUnitPtr(0, index)->status = UNIT_ON_MAP;
    RemoveUnit(GetUnitPtr(0, index), true, true);
    EXPECT_EQ(GetHexOwner(gScenarioHeader.hexData[4][3]), 1);
    EXPECT_EQ(GetHexSide(gScenarioHeader.hexData[4][3]), 1);
    EXPECT_EQ(GetHexOwner(gScenarioHeader.hexData[6][5]), 1);
    // SetUp and TearDown do not touch this count, so it is taken back here for the tests that
    // follow.
    gVictoryHexCount[0] = 0;
}

// Three units cover the cases: a human's own unit stays but goes back from the map to waiting,
// while a human's fixed unit and a computer player's unit are freed. With false, nothing is kept.
TEST_F(UnitTest, ClearingKeepsAHumansOwnUnitsWhenAsked) {
    gPlayerTable[1].computer = 1;
    int32_t own = CreateUnit(Spec(kChinaTank, 0));
    UnitSpec fixed = Spec(kChinaTank, 0);
    fixed.fixed = 1;
    int32_t scenario = CreateUnit(fixed);
    int32_t computers = CreateUnit(Spec(kUsRifles, 1));
    GetUnitPtr(0, own)->status = UNIT_ON_MAP;
    gCurrentUnit = 0;
    ClearAllUnits(true);
    EXPECT_EQ(GetUnitPtr(0, own)->status, UNIT_WAITING);
    EXPECT_EQ(GetUnitPtr(0, scenario)->status, UNIT_FREE);
    EXPECT_EQ(GetUnitPtr(1, computers)->status, UNIT_FREE);
    // The selection is dropped even though the unit in slot 0 was kept.
    EXPECT_EQ(gCurrentUnit, -1);
    ClearAllUnits(false);
    EXPECT_EQ(CountAllUnits(), 0);
}

TEST_F(UnitTest, NamesComeFromTheTableTheFlagsName) {
    // The text is allocated from the heap because FreeAllTextTables releases what the tables hold;
    // a literal must not be put there.
    auto put = [](uint8_t table, int32_t line, const char* text) {
        gTextTables[table][line] = static_cast<char*>(std::calloc(std::strlen(text) + 1, 1));
        std::strcpy(gTextTables[table][line], text);
    };
    put(TEXT_EQUIP, kChinaTank + 100, "Type 99");
    put(TEXT_EQUIP, kChinaTruck + 100, "Truck");
    put(TEXT_UNIT_NAMES, 2, "Iron Fist");
    put(TEXT_SCENARIO_UNITS, 2, "3rd Guards");
    put(TEXT_GUI, 139 + CLASS_TANK, "Tank");
    UnitRecord* unit = GetUnitPtr(0, CreateUnit(Spec(kChinaTank, 0)));
    EXPECT_STREQ(GetUnitName(unit), "Type 99");
    unit->nameIndex = 2;
    unit->flags |= UNIT_SCENARIO_NAME;
    EXPECT_STREQ(GetUnitName(unit), "3rd Guards");
    // Both flags are set now, and the custom name wins over the scenario's.
    unit->flags |= UNIT_CUSTOM_NAME;
    EXPECT_STREQ(GetUnitName(unit), "Iron Fist");
    // Only the equipment in use changes: the equipment name becomes the truck's, while the base
    // class still comes from baseEquip and remains a tank.
    unit->currentEquip = kChinaTruck;
    EXPECT_STREQ(GetUnitEquipmentName(unit), "Truck");
    EXPECT_EQ(GetUnitBaseClass(unit), CLASS_TANK);
    EXPECT_STREQ(GetEquipmentClassName(&gEquipTable[kChinaTank]), "Tank");
    EXPECT_EQ(GetUnitName(nullptr), nullptr);
    // A number outside the equipment table gives CLASS_NONE and not a read past its end.
    unit->baseEquip = 1000;
    EXPECT_EQ(GetUnitBaseClass(unit), CLASS_NONE);
    // TearDown leaves the text tables alone, so the texts put in above are freed here.
    FreeAllTextTables();
}

}  // namespace
