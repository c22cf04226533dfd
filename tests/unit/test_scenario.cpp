// The scenario header and its side and hex records, the scenario file's load and save, and the
// compaction of the scenario's texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Equip.h"
#include "Gamefile.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "Text.h"
#include "Unit.h"
#include "layout_check.h"

namespace fs = std::filesystem;

namespace {

// Each row gives a field's name, byte offset, size and a reader for its value, which
// ExpectRecordLayout takes together with kSideLayout. The offsets have no gaps: the last row
// starts at 88 and is 9 bytes long, so a side takes 97 bytes and four of them fill the 388 bytes
// the header sets aside. An array row reads just its first element.
TEST(ScenarioRecordLayout, SideRecordFields) {
    using R = SideRecord;
    ExpectRecordLayout<R>(kSideLayout, {
                                           {"nations", 0, 5, [](const R& r) { return r.nations[0]; }},
                                           {"computerStance", 5, 1, [](const R& r) { return r.computerStance; }},
                                           {"airTransports", 6, 1, [](const R& r) { return r.airTransports; }},
                                           {"seaTransports", 7, 1, [](const R& r) { return r.seaTransports; }},
                                           {"unitCount", 8, 2, [](const R& r) { return r.unitCount; }},
                                           {"fixedUnitCount", 10, 2, [](const R& r) { return r.fixedUnitCount; }},
                                           {"airPoints", 12, 2, [](const R& r) { return r.airPoints; }},
                                           {"currentAirPoints", 14, 2, [](const R& r) { return r.currentAirPoints; }},
                                           {"side", 16, 1, [](const R& r) { return r.side; }},
                                           {"prestigeTable", 17, 60, [](const R& r) { return r.prestigeTable[0]; }},
                                           {"editorSetting", 77, 1, [](const R& r) { return r.editorSetting; }},
                                           {"editorLevel", 78, 1, [](const R& r) { return r.editorLevel; }},
                                           {"editorStrength", 79, 1, [](const R& r) { return r.editorStrength; }},
                                           {"startPrestige", 80, 4, [](const R& r) { return r.startPrestige; }},
                                           {"locationX", 84, 2, [](const R& r) { return r.locationX; }},
                                           {"locationY", 86, 2, [](const R& r) { return r.locationY; }},
                                           {"reserved88", 88, 9, [](const R& r) { return r.reserved88[0]; }},
                                       });
}

TEST(ScenarioRecordLayout, HexDataBitsAndName) {
    using R = HexData;
    // Builds a reader for one bit field of the hex word: shift down, then mask. For the owner,
    // bits(5, 3) shifts by 5 and keeps the low three bits (mask 7). The fields share one 32-bit
    // word, which is why their rows all name offset 0 and size 4.
    auto bits = [](int shift, int width) {
        return [=](const R& r) -> int64_t { return (r.bits >> shift) & ((1u << width) - 1); };
    };
    ExpectRecordLayout<R>(kHexLayout, {
                                          {"nation", 0, 4, bits(0, 5)},
                                          {"owner", 0, 4, bits(5, 3)},
                                          {"supply", 0, 4, bits(8, 1)},
                                          {"side", 0, 4, bits(9, 1)},
                                          {"startSide", 0, 4, bits(10, 1)},
                                          {"victory", 0, 4, bits(17, 1)},
                                          {"reaction", 0, 4, bits(19, 2)},
                                          {"trigger", 0, 4, bits(21, 2)},
                                          {"capturePaid", 0, 4, bits(24, 1)},
                                          {"aiObjective", 0, 4, bits(25, 1)},
                                          {"deployment", 0, 4, bits(26, 3)},
                                          {"shipTarget", 0, 4, bits(30, 1)},
                                          {"name", 4, 2, [](const R& r) { return r.name; }},
                                      });
    HexData hex{};
    // Owner and deployment zone are stored as player number plus one. Player 2 is stored as 3 in
    // bits 5 to 7, and the 3 put into the deployment bits by hand reads back as player 2.
    SetHexOwner(hex, 2);
    hex.bits |= 3u << HEXDATA_DEPLOY_SHIFT;
    EXPECT_EQ(+hex.bits, (3u << 5) | (3u << 26));
    EXPECT_EQ(GetHexOwner(hex), 2);
    EXPECT_EQ(GetHexDeployPlayer(hex), 2);
    SetHexSides(hex, 1);
    // SetHexSides writes the current side (bit 9) and the starting side (bit 10) together, so side
    // 1 gives 0x200 + 0x400 = 0x600. The owner and deployment bits set earlier lie outside this
    // mask.
    EXPECT_EQ(hex.bits & 0x600, 0x600u);
}

// The rows cover the header from byte 0 to byte 11349, which makes it 11350 bytes long, and the
// unit records follow straight after it in a saved file. The hex block of 10800 bytes is 40 rows
// of 45 columns at 6 bytes each.
TEST(ScenarioRecordLayout, HeaderFields) {
    using R = ScenarioHeader;
    ExpectRecordLayout<R>(
        kScenarioHeaderLayout,
        {
            {"hidden", 0, 1, [](const R& r) { return r.hidden; }},
            {"turnLimit", 1, 1, [](const R& r) { return r.turnLimit; }},
            {"reserved2", 2, 2, [](const R& r) { return r.reserved2[0]; }},
            {"titleLine", 4, 2, [](const R& r) { return r.titleLine; }},
            {"weather", 6, 1, [](const R& r) { return r.weather; }},
            {"climate", 7, 1, [](const R& r) { return r.climate; }},
            {"startDay", 8, 2, [](const R& r) { return r.startDay; }},
            {"startMonth", 10, 2, [](const R& r) { return r.startMonth; }},
            {"startYear", 12, 2, [](const R& r) { return r.startYear; }},
            {"turnThresholds", 14, 3, [](const R& r) { return r.turnThresholds[0]; }},
            {"objectiveThresholds", 17, 3, [](const R& r) { return r.objectiveThresholds[0]; }},
            {"firstTurnDay", 20, 1, [](const R& r) { return r.firstTurnDay; }},
            {"groundCondition", 21, 1, [](const R& r) { return r.groundCondition; }},
            {"sides", 22, 388, [](const R& r) { return r.sides[0].nations[0]; }},
            {"hexData", 410, 10800, [](const R& r) { return r.hexData[0][0].bits & 0xFF; }},
            {"mapName", 11210, 20, [](const R& r) { return static_cast<uint8_t>(r.mapName[0]); }},
            {"airLevel", 11230, 1, [](const R& r) { return r.airLevel; }},
            {"airCost", 11231, 2, [](const R& r) { return r.airCost[0]; }},
            {"reserved11233", 11233, 4, [](const R& r) { return r.reserved11233[0]; }},
            {"triggerTurnEnd", 11237, 2, [](const R& r) { return r.triggerTurnEnd[0]; }},
            {"triggerPrestige", 11239, 4, [](const R& r) { return r.triggerPrestige[0]; }},
            {"offense", 11243, 2, [](const R& r) { return r.offense[0]; }},
            {"airSupremacy", 11245, 1, [](const R& r) { return r.airSupremacy; }},
            {"reserved11246", 11246, 83, [](const R& r) { return r.reserved11246[0]; }},
            {"descriptionName", 11329, 20, [](const R& r) { return static_cast<uint8_t>(r.descriptionName[0]); }},
            {"descriptionIsPly", 11349, 1, [](const R& r) { return r.descriptionIsPly; }},
        });
    // Hex (x, y) lies at 410 + 270 y + 6 x.
    EXPECT_EQ(offsetof(ScenarioHeader, hexData[7][3]), 410u + 270 * 7 + 6 * 3);
}

// Row numbers in the equipment table. The fixture fills rows 1 to 3, so kTypes is both the count
// it sets and the first number past the loaded types, which the bad-file test uses as an unknown
// type.
enum : uint16_t {
    kRifles = 1,
    kTank = 2,
    kTruck = 3,
    kTypes = 4,
};

void PutText(uint8_t table, int32_t line, const char* text) {
    // Freeing a null pointer does nothing, so this works for a line that is empty as well as for
    // one being replaced. The table owns the new buffer, which must come from the malloc family
    // because the next PutText on the line releases it with std::free.
    std::free(gTextTables[table][line]);
    gTextTables[table][line] = static_cast<char*>(std::calloc(std::strlen(text) + 1, 1));
    std::strcpy(gTextTables[table][line], text);
}

std::vector<std::string> TableLines(uint8_t table) {
    std::vector<std::string> lines;
    // A null line becomes a visible marker, so a freed line and a line holding an empty text
    // compare as different.
    for (const char* text : gTextTables[table]) lines.push_back(text ? text : "<null>");
    return lines;
}

// Everything a scenario load may change.
struct GameState {
    // The header, units and players are kept as raw bytes, so a comparison notices a change in any
    // field, even one that no test names. For screen objects just the in-use flag is kept, in
    // table order.
    std::vector<uint8_t> header, units, players, objects;
    std::vector<std::string> hexNames, unitNames;
    std::string path;

    static GameState Take() {
        GameState s;
        auto bytes = [](const void* at, size_t size) {
            const uint8_t* b = static_cast<const uint8_t*>(at);
            return std::vector<uint8_t>(b, b + size);
        };
        s.header = bytes(&gScenarioHeader, sizeof gScenarioHeader);
        s.units = bytes(gUnitTable, sizeof gUnitTable);
        s.players = bytes(gPlayerTable, sizeof gPlayerTable);
        for (const ScreenObject& object : gScreenObjects) s.objects.push_back(object.flags & OBJ_IN_USE);
        s.hexNames = TableLines(TEXT_SCENARIO);
        s.unitNames = TableLines(TEXT_SCENARIO_UNITS);
        s.path = gScenarioPath;
        return s;
    }
    // The defaulted operator compares the members one after another, so a member added to the
    // struct is compared without further work, provided Take fills it.
    bool operator==(const GameState&) const = default;
};

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together give each running test its own folder, so
        // tests running side by side do not overwrite each other's files. A folder left by an
        // earlier run under the same name is removed first.
        root = fs::temp_directory_path() / ("kelvorn-scn-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        // The output streams used by Write create files but not folders, so the folders must exist
        // before a test writes into them. The map folder stays empty until a test puts a file
        // there.
        for (const char* folder : {"scenario", "userscen", "map"}) fs::create_directories(root / folder);
        ResetSettings();
        Reset();
        // The equipment table is cleared before the types are added and the count is set last.
        // Units name their type by row number, so these rows must be in place before a test
        // creates or loads a unit.
        ClearEquipmentTable();
        AddType(kRifles, CLASS_INFANTRY, NATION_UNITED_STATES);
        AddType(kTank, CLASS_TANK, NATION_CHINA);
        AddType(kTruck, CLASS_TRUCK, NATION_UNITED_STATES);
        gEquipCount = kTypes;
    }
    void TearDown() override {
        Reset();
        ClearEquipmentTable();
        fs::remove_all(root);
    }
    // Tests also call this between a save and a load, so that what they check afterwards comes
    // from the file and not from leftovers. The equipment table is left alone on purpose of the
    // load: the units in the file refer to its rows.
    static void Reset() {
        ResetUnitTable();
        ClearScreenObjects();
        FreeAllTextTables();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        gScenarioPath[0] = '\0';
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gCampaignBlock = 0;
        gTurn = 0;
    }
    static void AddType(uint16_t number, uint8_t unitClass, uint8_t nation) {
        EquipRecord& r = gEquipTable[number];
        // The row is overwritten with a default record first, so fields not set below hold their
        // defaults whatever the row held before.
        r = EquipRecord{};
        r.nameIndex = number;
        r.unitClass = unitClass;
        r.nation = nation;
        r.maxAmmo = 6;
        r.flags = EQUIP_DEFINED;
    }
    std::string Path(const std::string& name) const { return (root / name).string(); }
    std::string Read(const std::string& name) const {
        // Binary mode keeps the \r\n line ends, which the tests compare byte for byte. A file that
        // cannot be opened gives an empty string, so a missing file shows up as a wrong size or
        // text.
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be read by the next line. An existing file is replaced.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // A unit of the player on hex (x, y), placed as the editors place units.
    static UnitRecord* AddUnit(int player, uint16_t equip, bool fixed, uint16_t x, uint16_t y) {
        // CreateUnit returns a slot within the player's own block, not an index into the whole
        // unit table, so GetUnitPtr needs the player as well. The returned pointer lets callers
        // override what is set here, as the waiting tank does with its status.
        int32_t index = CreateUnit(UnitSpec{equip, 0, 0, static_cast<uint16_t>(player), fixed, 1, kNoArmyRow});
        UnitRecord* unit = GetUnitPtr(player, index);
        unit->x = x;
        unit->y = y;
        unit->status = UNIT_ON_MAP;
        return unit;
    }
    // Two players on two sides, each with units in both blocks, named hexes and units.
    void BuildBattle() {
        ScenarioHeader& h = gScenarioHeader;
        h.turnLimit = 12;
        h.titleLine = 0;
        h.weather = 1;
        h.climate = 2;
        h.startDay = 14;
        h.startMonth = 5;
        h.startYear = 11;
        h.turnThresholds[0] = 6;
        h.objectiveThresholds[0] = 3;
        h.firstTurnDay = 1;
        h.groundCondition = 1;
        h.sides[0].nations[0] = NATION_CHINA;
        h.sides[0].computerStance = 1;
        h.sides[0].airPoints = 8;
        h.sides[0].startPrestige = 1500;
        h.sides[0].locationX = 300;
        h.sides[0].editorStrength = 10;
        h.sides[1].nations[0] = NATION_UNITED_STATES;
        h.sides[1].nations[1] = NATION_SOUTH_KOREA;
        h.sides[1].side = 1;
        h.sides[1].airTransports = 2;
        h.sides[1].prestigeTable[0] = 900;
        HexData& town = h.hexData[5][7];
        // This plain assignment replaces the whole word, so it has to come before SetHexOwner; the
        // other way round it would wipe the owner.
        town.bits = HEXDATA_VICTORY | HEXDATA_SUPPLY | NATION_CHINA;
        SetHexOwner(town, 0);
        town.name = 3;  // line 2
        HexData& bridge = h.hexData[20][30];
        SetHexOwner(bridge, 1);
        SetHexSides(bridge, 1);
        // A stored 2 is the deployment zone of player 1. The rifles are placed on this hex at x
        // 30, y 20, since hexData is indexed by row first, and the campaign test relies on them
        // standing in their own zone.
        bridge.bits |= 2u << HEXDATA_DEPLOY_SHIFT;
        bridge.name = 2;
        std::strcpy(h.mapName, "ridge.map");
        h.airLevel = 60;
        h.airCost[1] = 40;
        h.offense[1] = 1;
        std::strcpy(h.descriptionName, "ridge");
        h.reserved11246[10] = 0x42;  // reserved bytes travel unchanged
        SetPlayerSlot(0, 0, 1);
        SetPlayerSlot(1, 1, 0);
        AddUnit(0, kTank, true, 3, 4);
        AddUnit(0, kTank, true, 3, 5)->facing = 7;
        // The one unit of this battle that is not fixed and not on the map. It makes player 0
        // count two fixed units and one other, so both counts and both blocks of the file are
        // exercised.
        AddUnit(0, kTank, false, kOffMapX, kOffMapY)->status = UNIT_WAITING;
        UnitRecord* rifles = AddUnit(1, kRifles, true, 30, 20);
        // The rifles ride their truck: the current equipment is the transport and not the infantry
        // type. The load must keep this and not fall back to the base type.
        rifles->transportEquip = kTruck;
        rifles->currentEquip = kTruck;
        rifles->flags |= UNIT_SCENARIO_NAME;
        // A unit's name index is the line number itself, so 1 is "1st Marines". Hex names differ:
        // they hold the line plus one.
        rifles->nameIndex = 1;
        rifles->scenarioLeader = 0;
        rifles->entrenchLevel = 2;
        PutText(TEXT_SCENARIO, 0, "Battle of the Ridge");
        PutText(TEXT_SCENARIO, 1, "Old Bridge");
        PutText(TEXT_SCENARIO, 2, "Hill Town");
        PutText(TEXT_SCENARIO_UNITS, 0, "dummy");
        PutText(TEXT_SCENARIO_UNITS, 1, "1st Marines");
    }
    // The data fields of every used unit, player by player in slot order.
    static std::vector<std::string> UnitLines() {
        std::vector<std::string> lines;
        for (const UnitRecord& unit : gUnitTable) {
            // Free slots are skipped, so two tables match when their used units match in order,
            // whatever bytes the unused slots contain.
            if (unit.status == UNIT_FREE) continue;
            lines.push_back(FormatRecord(kUnitLayout, reinterpret_cast<const uint8_t*>(&unit)));
        }
        return lines;
    }
    fs::path root;
};

TEST_F(ScenarioTest, SaveAndLoadGiveTheSameBattle) {
    BuildBattle();
    const std::string path = Path("scenario/ridge.scn");
    ASSERT_TRUE(SaveScenario(path.c_str(), false));
    // The counts were never set by BuildBattle; the save works them out from the unit table.
    // Player 0 has two fixed tanks and the waiting one, player 1 just the rifles.
    EXPECT_EQ(+gScenarioHeader.sides[0].fixedUnitCount, 2);
    EXPECT_EQ(+gScenarioHeader.sides[0].unitCount, 1);
    EXPECT_EQ(+gScenarioHeader.sides[1].fixedUnitCount, 1);
    // The file is the header followed by the four unit records, with nothing after them. The texts
    // go into two files beside it, named after the scenario with _m for hex names and _u for unit
    // names.
    EXPECT_EQ(Read("scenario/ridge.scn").size(), sizeof(ScenarioHeader) + 4 * sizeof(UnitRecord));
    EXPECT_EQ(Read("scenario/ridge_m.txt"), "Battle of the Ridge\r\nOld Bridge\r\nHill Town\r\n");
    EXPECT_EQ(Read("scenario/ridge_u.txt"), "dummy\r\n1st Marines\r\n");

    // The copy is taken after the save, because the save fills in the unit counts. The load then
    // sets airSupremacy from airLevel, here 60, so the expected header has to carry that too.
    ScenarioHeader expected = gScenarioHeader;
    expected.airSupremacy = expected.airLevel;
    // A single scenario makes every unit of the file one of its fixed forces.
    GetUnitPtr(0, 2)->flags |= UNIT_FIXED;
    const std::vector<std::string> units = UnitLines();
    Reset();

    ASSERT_TRUE(LoadScenario(path.c_str(), false, false));
    // Every load rolls the players' air-mission points afresh.
    for (int p = 0; p < kPlayers; ++p) expected.sides[p].currentAirPoints = gScenarioHeader.sides[p].currentAirPoints;
    // With the rolled points copied over, the rest of the header must match to the byte, including
    // the reserved bytes.
    EXPECT_EQ(std::memcmp(&expected, &gScenarioHeader, sizeof expected), 0);
    EXPECT_EQ(UnitLines(), units);
    EXPECT_EQ(+GetUnitPtr(1, 0)->currentEquip, kTruck);
    EXPECT_STREQ(gScenarioPath, path.c_str());
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "Hill Town");
    EXPECT_STREQ(GetUnitName(GetUnitPtr(1, 0)), "1st Marines");
    EXPECT_EQ(gPlayerTable[0].active, 1);
    // The posture comes from the computerStance of the side record, which is 1 for player 0.
    // Player 2 has no nation in the file and so stays inactive.
    EXPECT_EQ(gPlayerTable[0].posture, 1);
    EXPECT_EQ(gPlayerTable[1].side, 1);
    EXPECT_EQ(gPlayerTable[2].active, 0);
    EXPECT_EQ(gAirSupremacy, 60);
    EXPECT_EQ(gNightFlag, 0);
    EXPECT_EQ(gGroundCondition, 1);
    EXPECT_EQ(gWeather, 1u);
    EXPECT_EQ(gScenarioReloaded, 1);
    for (const UnitRecord& unit : gUnitTable) {
        if (unit.status == UNIT_FREE) continue;
        EXPECT_TRUE(unit.flags & UNIT_FIXED);
        // Screen objects were cleared by Reset, so each loaded unit must have been given a new
        // one, and its objectIndex must point to it.
        EXPECT_NE(GetScreenObject(unit.objectIndex), nullptr);
    }
}

// The unfixed tank is created first and sits in the first slot, so a save that simply followed
// slot order would put it at the front of the file and fail.
TEST_F(ScenarioTest, SavingWritesTheFixedUnitsOfAllPlayersFirst) {
    gScenarioHeader.turnLimit = 5;
    gScenarioHeader.startDay = 1;
    gScenarioHeader.startMonth = 1;
    gScenarioHeader.sides[0].nations[0] = NATION_CHINA;
    gScenarioHeader.sides[1].nations[0] = NATION_UNITED_STATES;
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(1, 1, 0);
    AddUnit(0, kTank, false, 1, 1);  // the one other unit of player 0 goes last
    for (uint16_t i = 0; i < 3; ++i) AddUnit(0, kTank, true, 2, i);
    for (uint16_t i = 0; i < 2; ++i) AddUnit(1, kRifles, true, 9, i);
    PutText(TEXT_SCENARIO, 0, "Order");
    PutText(TEXT_SCENARIO_UNITS, 0, "dummy");
    ASSERT_TRUE(SaveScenario(Path("scenario/order.scn").c_str(), false));
    const std::string file = Read("scenario/order.scn");
    ASSERT_EQ(file.size(), sizeof(ScenarioHeader) + 6 * sizeof(UnitRecord));
    std::string owners;
    for (int i = 0; i < 6; ++i) {
        // Each record is copied out with memcpy because its place in the string's buffer need not
        // be aligned for a UnitRecord.
        UnitRecord record;
        std::memcpy(&record, file.data() + sizeof(ScenarioHeader) + i * sizeof record, sizeof record);
        // The equipment tells the owner, as player 0 has only tanks and player 1 only rifles. A
        // star marks a unit that is not fixed.
        owners += record.baseEquip == kTank ? (record.flags & UNIT_FIXED ? "0" : "0*") : "1";
        // The values of equip and objectIndex have meaning only in a running game, so the file
        // holds zero for both.
        EXPECT_EQ(record.equip, 0u);
        EXPECT_EQ(+record.objectIndex, 0);
    }
    // Three fixed tanks of player 0, two fixed rifles of player 1, then the unfixed tank of player
    // 0.
    EXPECT_EQ(owners, "000110*");
}

TEST_F(ScenarioTest, EveryKindOfBadFileIsRefusedAndChangesNothing) {
    BuildBattle();
    ASSERT_TRUE(SaveScenario(Path("scenario/good.scn").c_str(), false));
    const std::string good = Read("scenario/good.scn");
    const std::string hexNames = Read("scenario/good_m.txt");
    const std::string unitNames = Read("scenario/good_u.txt");
    Reset();
    // The good file is loaded first, which proves that the unchanged bytes are accepted and gives
    // each refused load a full game state that it could damage.
    ASSERT_TRUE(LoadScenario(Path("scenario/good.scn").c_str(), false, false));
    const GameState before = GameState::Take();

    using Change = std::function<void(std::string&)>;
    // Makes a change that overwrites bytes in place, so the file keeps its length. The offset and
    // the bytes are captured by copy, since the change runs long after the arguments are gone.
    // Values are little-endian: {0xE8, 0x03} is 0x03E8, or 1000.
    auto poke = [](size_t offset, std::vector<uint8_t> bytes) -> Change {
        return [=](std::string& f) { std::memcpy(f.data() + offset, bytes.data(), bytes.size()); };
    };
    // The second side record starts at 22 + 97 = 119. Player 1 has one fixed unit, so a unit count
    // of 100 there makes 101 in all, and a count of 1 asks for five records where the file holds
    // four.
    const size_t side1 = offsetof(ScenarioHeader, sides) + sizeof(SideRecord);
    const size_t firstUnit = sizeof(ScenarioHeader);
    const size_t hex00 = offsetof(ScenarioHeader, hexData);
    struct Case {
        const char* what;
        // Most cases change one value just past its limit. Hex owner 0xC0 puts 6 into bits 5 to 7,
        // which is player 5, and 0x14 in the top byte puts 5 into the deployment bits. Column 45
        // is refused for a unit on the map because columns run from 0 to 44.
        Change change;
        // When true the load must also read the map named in the header. The map folder is still
        // empty at that point, so an otherwise good file is refused.
        bool loadMap = false;
        // When false the hex name file is not written, and the scenario must be refused for want
        // of it.
        bool texts = true;
    } cases[] = {
        {"cut inside the header", [](std::string& f) { f.resize(11000); }},
        {"cut inside the units", [](std::string& f) { f.resize(f.size() - 10); }},
        {"a byte past the units", [](std::string& f) { f += 'x'; }},
        {"turn limit 0", poke(1, {0})},
        {"turn limit 128", poke(1, {128})},
        {"title line 1000", poke(4, {0xE8, 0x03})},
        {"weather 4", poke(6, {4})},
        {"month 13", poke(10, {13, 0})},
        {"ground condition 2", poke(21, {2})},
        {"nation 21", poke(offsetof(ScenarioHeader, sides), {21})},
        {"side 2", poke(side1 + 16, {2})},
        {"units of a player who takes no part", poke(side1, {0})},
        {"a negative unit count", poke(side1 + 8, {0xFF, 0xFF})},
        {"a unit count above 100", poke(side1 + 8, {101, 0})},
        {"more than 100 units for a player", poke(side1 + 8, {100, 0})},
        {"a count the file does not hold", poke(side1 + 8, {1, 0})},
        {"hex owner player 5", poke(hex00, {0xC0})},
        {"hex deployment zone 5", poke(hex00 + 3, {0x14})},
        {"hex name 1001", poke(hex00 + 4, {0xE9, 0x03})},
        {"a map name with a folder", poke(offsetof(ScenarioHeader, mapName), {'.', '.', '/', 'x', 0})},
        {"air level 101", poke(offsetof(ScenarioHeader, airLevel), {101})},
        {"offense 2", poke(offsetof(ScenarioHeader, offense), {2})},
        {"description flag 2", poke(offsetof(ScenarioHeader, descriptionIsPly), {2})},
        {"unit of equipment 0", poke(firstUnit + 18, {0, 0})},
        {"unit of equipment not loaded", poke(firstUnit + 18, {kTypes, 0})},
        {"unit of equipment 1000", poke(firstUnit + 18, {0xE8, 0x03})},
        {"transport not loaded", poke(firstUnit + 20, {0xE7, 0x03})},
        {"status 0", poke(firstUnit + 33, {0})},
        {"status 3", poke(firstUnit + 33, {3})},
        {"leader request 50", poke(firstUnit + 23, {50})},
        {"attachment 10", poke(firstUnit + 24, {10})},
        {"level 7", poke(firstUnit + 32, {7})},
        {"facing 16", poke(firstUnit + 50, {16, 0})},
        {"a flag no unit carries", poke(firstUnit, {0x05})},
        {"column 46", poke(firstUnit + 10, {46, 0})},
        {"on the map off the grid", poke(firstUnit + 10, {45, 0})},
        {"no hex names", [](std::string&) {}, false, false},
        {"no map", [](std::string&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = good;
        c.change(file);
        // The previous case left its hex names behind; without this removal the case that needs
        // them missing would find them.
        fs::remove(root / "scenario/bad_m.txt");
        Write("scenario/bad.scn", file);
        if (c.texts) Write("scenario/bad_m.txt", hexNames);
        Write("scenario/bad_u.txt", unitNames);
        EXPECT_FALSE(LoadScenario(Path("scenario/bad.scn").c_str(), false, c.loadMap));
        // The state is compared after each case, so a load that checks too late and has already
        // written something is caught. The state is not restored between cases, so one such change
        // makes the later comparisons fail as well.
        EXPECT_TRUE(GameState::Take() == before);
    }
    // A map that is there but is no map file.
    Write("map/ridge.map", "not a map");
    Write("scenario/bad.scn", good);
    Write("scenario/bad_m.txt", hexNames);
    EXPECT_FALSE(LoadScenario(Path("scenario/bad.scn").c_str(), false, true));
    EXPECT_TRUE(GameState::Take() == before);
    // A path with no file behind it is refused in the same way, with the state untouched.
    EXPECT_FALSE(LoadScenario(Path("scenario/none.scn").c_str(), false, false));
    EXPECT_TRUE(GameState::Take() == before);
}

TEST_F(ScenarioTest, ACampaignBattleTakesOrDropsUnitsInTheirOwnZone) {
    BuildBattle();
    // Player 0's second tank and player 1's rifles stand in their own deployment zones.
    SetHexOwner(gScenarioHeader.hexData[5][3], 0);
    // A stored 1 is the zone of player 0. Row 5, column 3 is where the second tank stands.
    gScenarioHeader.hexData[5][3].bits |= 1u << HEXDATA_DEPLOY_SHIFT;
    ASSERT_TRUE(SaveScenario(Path("scenario/camp.scn").c_str(), false));
    struct Case {
        uint16_t block;
        // The battle holds three tanks of player 0. With block 0 all three are loaded and one of
        // them is not fixed; with block 1 one is dropped and the two that remain are fixed.
        int32_t tanks;
        bool secondFixed;
    } cases[] = {{0, 3, false}, {1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Reset();
        // This must follow Reset, which clears the player table, and come before the load, which
        // has to know that player 1 is run by the computer to leave out the rifles in their zone.
        gPlayerTable[1].computer = 1;
        gCampaignBlock = c.block;
        ASSERT_TRUE(LoadScenario(Path("scenario/camp.scn").c_str(), true, false));
        int32_t tanks = 0, ownTanks = 0;
        for (int i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* unit = GetUnitPtr(0, i);
            if (unit->status == UNIT_FREE) continue;
            ++tanks;
            // Counts the tanks without the fixed flag. The comparison gives 0 or 1, which is added
            // directly.
            ownTanks += !(unit->flags & UNIT_FIXED);
        }
        EXPECT_EQ(tanks, c.tanks);
        EXPECT_EQ(ownTanks, c.secondFixed ? 0 : 1);
        EXPECT_EQ(GetUnitPtr(1, 0)->status, UNIT_FREE);  // the computer's unit in its zone
    }
}

// The file is saved with side bits that contradict the owners, and the load has to set them from
// the owner's side instead of trusting the file.
TEST_F(ScenarioTest, HeldHexesStartOnTheirOwnersSide) {
    BuildBattle();
    HexData& lost = gScenarioHeader.hexData[9][9];
    SetHexOwner(lost, 2);  // a player who takes no part
    SetHexSides(lost, 1);
    HexData& town = gScenarioHeader.hexData[5][7];
    SetHexSides(town, 1);  // player 0 is on side 0
    ASSERT_TRUE(SaveScenario(Path("scenario/sides.scn").c_str(), false));
    Reset();
    ASSERT_TRUE(LoadScenario(Path("scenario/sides.scn").c_str(), false, false));
    // Player 2 has no nation, so the hex falls back to side 0 and both side bits are cleared,
    // though the file had them set.
    EXPECT_EQ(gScenarioHeader.hexData[9][9].bits & (HEXDATA_CURRENT_SIDE | HEXDATA_START_SIDE), 0u);
    EXPECT_EQ(gScenarioHeader.hexData[5][7].bits & (HEXDATA_CURRENT_SIDE | HEXDATA_START_SIDE), 0u);
    // The bridge belongs to player 1 on side 1, so its bit must stay set. This rules out a load
    // that merely clears the side bits everywhere.
    EXPECT_EQ(gScenarioHeader.hexData[20][30].bits & HEXDATA_START_SIDE, uint32_t{HEXDATA_START_SIDE});
}

TEST_F(ScenarioTest, CompactionFreesUnnamedLinesAndRenumbers) {
    const char* names[] = {"dummy", "A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 7; ++i) PutText(TEXT_SCENARIO_UNITS, i, names[i]);
    SetPlayerSlot(0, 0, 0);
    // Element 0 stays null, so that the array index equals the text line each unit uses.
    UnitRecord* named[7] = {};
    for (int i = 1; i < 7; ++i) {
        named[i] = AddUnit(0, kTank, true, 1, static_cast<uint16_t>(i));
        named[i]->flags |= UNIT_SCENARIO_NAME;
        named[i]->nameIndex = static_cast<uint16_t>(i);
    }
    RemoveUnit(named[5], false, true);
    for (int i = 0; i < 5; ++i) PutText(TEXT_SCENARIO, i, names[i]);
    gScenarioHeader.hexData[0][0].name = 2;  // line 1
    gScenarioHeader.hexData[3][4].name = 4;  // line 3
    gScenarioHeader.hexData[8][1].name = 4;
    CompactScenarioTexts();
    std::vector<std::string> units = TableLines(TEXT_SCENARIO_UNITS);
    EXPECT_EQ(std::vector<std::string>(units.begin(), units.begin() + 7),
              (std::vector<std::string>{"dummy", "A", "B", "C", "D", "F", "<null>"}));
    EXPECT_EQ(+named[6]->nameIndex, 5);
    EXPECT_EQ(+named[4]->nameIndex, 4);
    std::vector<std::string> hexes = TableLines(TEXT_SCENARIO);
    EXPECT_EQ(std::vector<std::string>(hexes.begin(), hexes.begin() + 4),
              (std::vector<std::string>{"dummy", "A", "C", "<null>"}));
    EXPECT_EQ(+gScenarioHeader.hexData[0][0].name, 2);
    EXPECT_EQ(+gScenarioHeader.hexData[3][4].name, 3);
    EXPECT_EQ(+gScenarioHeader.hexData[8][1].name, 3);
}

TEST_F(ScenarioTest, InfoAndDescriptionAreReadWithoutLoading) {
    BuildBattle();
    gScenarioHeader.descriptionIsPly = 1;
    std::strcpy(gScenarioDescription, "Hold the ridge until dusk.");
    ASSERT_TRUE(SaveScenario(Path("userscen/ridge.scn").c_str(), true));
    // With descriptionIsPly set, the description goes into a .ply file beside the scenario, whose
    // size is the constant kPlyFileSize and not the length of the text.
    EXPECT_EQ(Read("userscen/ridge.ply").size(), kPlyFileSize);
    uint8_t info[kScenarioInfoSize];
    ASSERT_TRUE(ReadScenarioInfo(Path("userscen/ridge.scn").c_str(), info));
    // The info is simply the first kScenarioInfoSize bytes of the header. A null buffer is refused
    // with false.
    EXPECT_EQ(std::memcmp(info, &gScenarioHeader, kScenarioInfoSize), 0);
    EXPECT_FALSE(ReadScenarioInfo(Path("userscen/ridge.scn").c_str(), nullptr));
    // The start value 9 is neither of the two valid answers, so the check for 1 below proves that
    // the function wrote the flag.
    uint8_t isPly = 9;
    char* text = ReadScenarioDescription(Path("userscen/ridge.scn").c_str(), &isPly);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Hold the ridge until dusk.");
    EXPECT_EQ(isPly, 1);
    // The returned text belongs to the caller and is released with std::free, not delete.
    std::free(text);

    gScenarioHeader.descriptionIsPly = 0;
    // Without the .ply flag the header names a plain text file, extension included, which is read
    // from the scenario's folder. Its bytes come back as they are, line end included.
    std::strcpy(gScenarioHeader.descriptionName, "ridge_d.txt");
    ASSERT_TRUE(SaveScenario(Path("scenario/ridge.scn").c_str(), false));
    Write("scenario/ridge_d.txt", "A ridge to hold.\r\n");
    text = ReadScenarioDescription(Path("scenario/ridge.scn").c_str(), &isPly);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "A ridge to hold.\r\n");
    EXPECT_EQ(isPly, 0);
    std::free(text);
    EXPECT_EQ(ReadScenarioDescription(Path("scenario/none.scn").c_str(), &isPly), nullptr);
}

TEST_F(ScenarioTest, PlayerSidesAndSupplyHexes) {
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(1, 1, 0);
    struct Case {
        int32_t player;
        // Side 2 stands for no side. It is the answer for player 2, who has no slot set, and for
        // the numbers -1 and 4, which lie outside the four players.
        uint8_t side;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 2}, {4, 2}};
    for (const Case& c : cases) EXPECT_EQ(GetPlayerSide(c.player), c.side) << c.player;

    HexData& depot = gScenarioHeader.hexData[2][2];
    depot.bits = HEXDATA_SUPPLY;
    SetHexOwner(depot, 1);
    SetHexSides(depot, 1);
    EXPECT_TRUE(IsFriendlySupplyHex(2, 2, 1, false));
    EXPECT_FALSE(IsFriendlySupplyHex(2, 2, 0, false));
    // The owner remains player 1; only the side bits change. The hex therefore started on a side
    // other than its owner's, which is what marks it as captured.
    SetHexSides(depot, 0);  // taken from side 0: a captured depot supplies no one...
    EXPECT_FALSE(IsFriendlySupplyHex(2, 2, 1, false));
    gMapBlock.hexes[2][2].terrain = TERRAIN_PORT;  // ...unless it is a port
    EXPECT_TRUE(IsFriendlySupplyHex(2, 2, 1, false));
    // Reset does not touch the map block, so the terrain is put back here to keep the port from
    // reaching later tests in the same process.
    gMapBlock.hexes[2][2].terrain = TERRAIN_CLEAR;

    // A unit whose type has this flag can stand in for a supply hex, but only when the last
    // argument is true, and not while it is marked as just placed. Hex (6, 6) has no supply bit,
    // so the unit alone decides the answers.
    gEquipTable[kTruck].flags |= EQUIP_CSB;
    UnitRecord* base = AddUnit(1, kTruck, false, 6, 6);
    EXPECT_FALSE(IsFriendlySupplyHex(6, 6, 1, false));
    EXPECT_TRUE(IsFriendlySupplyHex(6, 6, 1, true));
    base->flags |= UNIT_JUST_PLACED;
    EXPECT_FALSE(IsFriendlySupplyHex(6, 6, 1, true));
    // Column 45 is one past the last column, so the call must answer false for a hex outside the
    // grid.
    EXPECT_FALSE(IsFriendlySupplyHex(45, 0, 1, true));
}

}  // namespace
