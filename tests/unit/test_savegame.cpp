// The saved game: its blocks byte by byte, a round trip of a battle, the slot rule of loaded
// units, the refusal of bad files without a change to the game, and a save cut off halfway.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Calendar.h"
#include "Campaign.h"
#include "Dossier.h"
#include "Equip.h"
#include "Gamefile.h"
#include "HeadlessDisplay.h"
#include "HexCapture.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "Savegame.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Spotting.h"
#include "StartScreen.h"
#include "Text.h"
#include "Unit.h"
#include "UnitValue.h"
#include "layout_check.h"

namespace fs = std::filesystem;

namespace {

// Builds saved games in memory or on disk and checks them at fixed byte offsets, then loads them
// back and compares the game's global tables with what they held before. The fixture gives each
// test its own folder with a map file, and BuildBattle fills the globals with a small battle.
// Reset empties them between saving and loading, so what is found afterwards came from the file.
// The refusal test spoils one good file in many ways and compares snapshots of the whole state.
// The sizes here add up the blocks in file order, and the offsets in the tests are derived from
// them.
constexpr uint32_t kFixedBlocks = 27422;
// After the fixed blocks come three text tables with a count of 2 bytes each, the unit count of 2
// bytes and the spotting grid of 40 rows by 45 cells by 6 bytes: 27422 + 6 + 2 + 10800 = 38230.
constexpr uint32_t kEmptyGame = kFixedBlocks + 3 * 2 + 2 + 10800;
// The battle of the tests: four texts of 19, 9, 11 and 9 characters and five units.
constexpr uint32_t kBattleGame = kEmptyGame + 4 * 4 + 19 + 9 + 11 + 9 + 5 * 65;

// The fields follow each other without a gap, and the last one ends at 17423 + 9999 = 27422, which
// is kFixedBlocks. A field that changes its size moves all those behind it, and files already
// written would be read wrongly.
TEST(SavedGameLayout, FixedBlocksFieldByField) {
    using R = SavedGameHead;
    ExpectRecordLayout<R>(
        kSavedGameLayout,
        {
            {"ident", 0, 52, [](const R& r) { return static_cast<uint8_t>(r.ident[0]); }},
            {"description", 52, 250, [](const R& r) { return static_cast<uint8_t>(r.description[0]); }},
            {"currentPlayer", 302, 2, [](const R& r) { return r.currentPlayer; }},
            {"currentUnit", 304, 2, [](const R& r) { return r.currentUnit; }},
            {"players", 306, 224, [](const R& r) { return r.players[0].active; }},
            {"header", 530, 11350, [](const R& r) { return r.header.hidden; }},
            {"viewX", 11880, 2, [](const R& r) { return r.viewX; }},
            {"viewY", 11882, 2, [](const R& r) { return r.viewY; }},
            {"viewSide", 11884, 1, [](const R& r) { return r.viewSide; }},
            {"campaignActive", 11885, 1, [](const R& r) { return r.campaignActive; }},
            {"turn", 11886, 2, [](const R& r) { return r.turn; }},
            {"weather", 11888, 4, [](const R& r) { return r.weather; }},
            {"badWeather", 11892, 4, [](const R& r) { return r.badWeather; }},
            {"weatherTurnsLeft", 11896, 2, [](const R& r) { return r.weatherTurnsLeft; }},
            {"prestige", 11898, 8, [](const R& r) { return r.prestige[0]; }},
            {"prestigeModifiers", 11906, 16, [](const R& r) { return static_cast<uint32_t>(r.prestigeModifiers[0]); }},
            {"mapObjectShown", 11922, 44, [](const R& r) { return r.mapObjectShown[0]; }},
            {"leaders", 11966, 720, [](const R& r) { return static_cast<uint8_t>(r.leaders[0][0].leaderFlags); }},
            {"dossiers", 12686, 4736, [](const R& r) { return static_cast<uint8_t>(r.dossiers[0].name[0]); }},
            {"preBattleReview", 17422, 1, [](const R& r) { return r.preBattleReview; }},
            {"reserved", 17423, 9999, [](const R& r) { return r.reserved[0]; }},
        });
}

// One record ends at 40 + 16 = 56 bytes, and four of them fill the 224 bytes of the players block
// above.
TEST(SavedGameLayout, PlayerRecordFields) {
    using R = PlayerRecord;
    ExpectRecordLayout<R>(kPlayerLayout,
                          {
                              {"active", 0, 1, [](const R& r) { return r.active; }},
                              {"finished", 1, 1, [](const R& r) { return r.finished; }},
                              {"computer", 2, 1, [](const R& r) { return r.computer; }},
                              {"reserved3", 3, 1, [](const R& r) { return r.reserved3; }},
                              {"side", 4, 1, [](const R& r) { return r.side; }},
                              {"posture", 5, 1, [](const R& r) { return r.posture; }},
                              {"missionsOrdered", 6, 16, [](const R& r) { return r.missionsOrdered[0]; }},
                              {"missionExperience", 22, 16, [](const R& r) { return r.missionExperience[0]; }},
                              {"missionPointsSpent", 38, 2, [](const R& r) { return r.missionPointsSpent; }},
                              {"missionLosses", 40, 16, [](const R& r) { return r.missionLosses[0]; }},
                          });
}

// The numbers are indexes into the equipment table. kTypes is the count, one past the last type,
// so 77 in the refusal test is a type that is not loaded.
enum : uint16_t {
    kRifles = 1,
    kTank = 2,
    kTypes = 3,
};

// The table owns its lines as heap blocks, so the old line is freed before it is replaced; freeing
// a null line does nothing. A literal must not be put in directly, because the next call would
// free it.
void PutText(uint8_t table, int32_t line, const char* text) {
    std::free(gTextTables[table][line]);
    gTextTables[table][line] = static_cast<char*>(std::calloc(std::strlen(text) + 1, 1));
    std::strcpy(gTextTables[table][line], text);
}

// Copies the bytes instead of casting the pointer, since a text of odd length leaves the numbers
// behind it at odd addresses. The caller must keep both bytes inside the string.
uint16_t ReadU16(const std::string& bytes, size_t at) {
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Overwrites two bytes and leaves the length alone, so the blocks behind them stay where they are.
void PokeU16(std::string& bytes, size_t at, uint16_t value) {
    std::memcpy(&bytes[at], &value, 2);
}

std::vector<uint8_t> Bytes(const void* at, size_t size) {
    const uint8_t* b = static_cast<const uint8_t*>(at);
    return std::vector<uint8_t>(b, b + size);
}

// Everything a load may change.
struct GameState {
    std::vector<uint8_t> units, header, players, dossiers, prestige, leaders, spots, names;
    std::vector<std::string> texts;
    int16_t player = 0, unit = 0, turn = 0;
    uint32_t weather = 0;

    // Copies the tables byte by byte, so the snapshot does not change with the game. The raw unit
    // bytes also hold what the loader sets itself; they suit a check that nothing was touched,
    // while the round trip compares UnitLines instead.
    static GameState Take() {
        GameState s;
        s.units = Bytes(gUnitTable, sizeof gUnitTable);
        s.header = Bytes(&gScenarioHeader, sizeof gScenarioHeader);
        s.players = Bytes(gPlayerTable, sizeof gPlayerTable);
        s.dossiers = Bytes(gDossiers, sizeof gDossiers);
        s.prestige = Bytes(gPrestige, sizeof gPrestige);
        s.leaders = Bytes(gLeaderTable, sizeof gLeaderTable);
        s.spots = Bytes(gSpotGrid, sizeof gSpotGrid);
        s.names = Bytes(gPlayerNames, sizeof gPlayerNames);
        // Only the tables that a saved game carries. A missing line is written as a word of its
        // own, so it differs from an empty text.
        for (uint8_t table : kSaveTextTable) {
            for (const char* text : gTextTables[table]) s.texts.push_back(text ? text : "<null>");
        }
        s.player = gCurrentPlayer;
        s.unit = gCurrentUnit;
        s.turn = gTurn;
        s.weather = gWeather;
        return s;
    }
    // Compares all members, so a field added to the struct is checked without a change here.
    bool operator==(const GameState&) const = default;
};

class SavedGameTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("kelvorn-sav-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        for (const char* folder : {"scenario", "save", "map"}) fs::create_directories(root / folder);
        Reset();
        ClearEquipmentTable();
        AddType(kRifles, CLASS_INFANTRY, NATION_UNITED_STATES);
        AddType(kTank, CLASS_TANK, NATION_CHINA);
        gEquipCount = kTypes;
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gMapBlock.picture = 3;
        gMapBlock.width = 30;
        gMapBlock.height = 20;
        // The battle's header names ridge.map, and a load is refused when the map it names is not
        // there, so the file has to exist before the first load.
        ASSERT_TRUE(WriteMapFile(Path("map/ridge.map").c_str()));
    }
    void TearDown() override {
        Reset();
        ClearEquipmentTable();
        fs::remove_all(root);
        HeadlessDisplayTest::TearDown();
    }
    // Runs before and after each test and between a save and its load. It leaves gCampaignState
    // alone; the campaign test clears that itself.
    static void Reset() {
        ResetUnitTable();
        ClearScreenObjects();
        FreeAllTextTables();
        ClearPlayerTable();
        ClearDossiers();
        ClearLeaderTable();
        ClearPrestige();
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        std::memset(gSpotGrid, 0, sizeof gSpotGrid);
        std::memset(gPlayerNames, 0, sizeof gPlayerNames);
        std::memset(gSaveDescription, 0, sizeof gSaveDescription);
        // -1 stands for no player and no unit, since 0 is a real slot for both.
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gCampaignActive = 0;
        gCampaignBlock = 0;
        gTurn = 0;
        gWeather = 0;
    }
    static void AddType(uint16_t number, uint8_t unitClass, uint8_t nation) {
        EquipRecord& r = gEquipTable[number];
        // Clears what an earlier test may have left in the record before the few fields are set.
        r = EquipRecord{};
        r.nameIndex = number;
        r.unitClass = unitClass;
        r.nation = nation;
        r.maxAmmo = 6;
        r.flags = EQUIP_DEFINED;
    }
    std::string Path(const std::string& name) const { return (root / name).string(); }
    std::string Read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    static UnitRecord* AddUnit(int player, uint16_t equip, uint16_t x, uint16_t y) {
        // CreateUnit chooses the slot itself and returns it. In an empty table the first unit of a
        // player gets slot 0, the next slot 1, and the slot numbers in the tests count on that.
        int32_t index = CreateUnit(UnitSpec{equip, 0, 0, static_cast<uint16_t>(player), 0, 1, kNoArmyRow});
        UnitRecord* unit = GetUnitPtr(player, index);
        unit->x = x;
        unit->y = y;
        unit->status = UNIT_ON_MAP;
        return unit;
    }
    // Two players in the third turn of a battle, with named hexes and units, spotted levels, a
    // renamed unit, dossiers, leaders and prestige.
    static void BuildBattle() {
        ScenarioHeader& h = gScenarioHeader;
        h.turnLimit = 12;
        h.titleLine = 0;
        h.startDay = 14;
        h.startMonth = 5;
        h.startYear = 11;
        h.sides[0].nations[0] = NATION_CHINA;
        h.sides[0].currentAirPoints = 5;
        h.sides[1].nations[0] = NATION_UNITED_STATES;
        h.sides[1].side = 1;
        h.hexData[5][7].name = 3;
        std::strcpy(h.mapName, "ridge.map");
        // Different from the supremacy below on purpose: after a load, 45 shows that the second
        // one was used.
        h.airLevel = 60;
        h.airSupremacy = 45;
        SetPlayerSlot(0, 0, 1);
        SetPlayerSlot(1, 1, 0);
        gPlayerTable[1].computer = 1;
        gTurn = 3;
        gWeather = WEATHER_RAIN;
        gBadWeather = WEATHER_RAIN;
        gWeatherTurnsLeft = 2;
        gCurrentPlayer = 0;
        gCurrentUnit = 1;
        gViewSide = 0;
        AddUnit(0, kTank, 3, 4);
        UnitRecord* tank = AddUnit(0, kTank, 3, 5);
        tank->facing = 7;
        tank->killsByCategory[5] = 2;
        // This unit only holds slot 0 of player 1, so that the rifles after it get slots 1 to 3.
        // It is freed further down.
        AddUnit(1, kRifles, 0, 0);
        UnitRecord* rifles = AddUnit(1, kRifles, 20, 10);
        rifles->flags |= UNIT_CUSTOM_NAME;
        rifles->nameIndex = 4;
        // The low half is the spotted level, here 3, and the high half belongs to the sprite.
        rifles->spotted = 0x33;
        UnitRecord* hidden = AddUnit(1, kRifles, 21, 10);
        hidden->spotted = 0x21;
        AddUnit(1, kRifles, 22, 11);
        GetUnitPtr(1, 0)->status = UNIT_FREE;  // a gap in the slots stays a gap
        PutText(TEXT_SCENARIO, 0, "Battle of the Ridge");
        PutText(TEXT_SCENARIO, 2, "Hill Town");
        PutText(TEXT_SCENARIO_UNITS, 9, "1st Marines");
        PutText(TEXT_UNIT_NAMES, 4, "Iron Fist");
        SetDossierName(gDossiers[0], "Commander Lin");
        gDossiers[0].destroyed[DOSSIER_TANK] = 4;
        gDossiers[1].lost[DOSSIER_TANK] = 4;
        gDossiers[0].hexesCurrent = 6;
        gPrestige[0] = 1234;
        gPrestige[1] = 800;
        gLeaderTable[0][2].leaderFlags = LEADER_IN_USE;
        gLeaderTable[0][2].leaderName = 17;
        gSpotGrid[10][20].seen0 = 9;
        gSpotGrid[11][22].screen1 = 4;
        std::snprintf(gSaveDescription, sizeof gSaveDescription, "Before the river");
    }
    static std::vector<std::string> UnitLines() {
        std::vector<std::string> lines;
        // A copy, so clearing the sprite's half does not change the unit in the game. Written out
        // as text, two differing units show which field is wrong.
        for (UnitRecord unit : gUnitTable) {
            if (unit.status == UNIT_FREE) continue;
            unit.spotted &= 0x0F;  // the sprite's half is the loader's own
            lines.push_back("player=" + std::to_string(unit.player) + " index=" + std::to_string(unit.index) + " " +
                            FormatRecord(kUnitLayout, reinterpret_cast<const uint8_t*>(&unit)));
        }
        return lines;
    }
    // Goes through a real file, so size and read checks take part as well. The file is overwritten
    // by each call.
    bool LoadBytes(const std::string& bytes, bool mail = false) {
        Write("save/test.sav", bytes);
        return LoadGameFromFile(Path("save/test.sav").c_str(), mail);
    }
    fs::path root;
};

TEST_F(SavedGameTest, AnEmptyGameIsItsFixedBlocksAndTheSpotting) {
    std::string bytes;
    // The two flags add the campaign state and the players' names. With both false nothing follows
    // the spotting grid.
    BuildSavedGame(bytes, false, false);
    ASSERT_EQ(bytes.size(), kEmptyGame);
    EXPECT_STREQ(bytes.data(), "Kelvorn saved game 1.0");
    EXPECT_EQ(bytes[50], 0);
    EXPECT_EQ(bytes[51], 1);
    // Read as signed, because no current player is stored as -1, which would otherwise come out as
    // 65535.
    EXPECT_EQ(static_cast<int16_t>(ReadU16(bytes, 302)), -1);
    for (uint32_t block = 0; block < 3; ++block) EXPECT_EQ(ReadU16(bytes, kFixedBlocks + 2 * block), 0);
    EXPECT_EQ(ReadU16(bytes, kFixedBlocks + 6), 0) << "the unit count";
    for (size_t at = 17423; at < kFixedBlocks; ++at) ASSERT_EQ(bytes[at], 0) << at;

    // The string is filled anew and not appended to, otherwise the sizes below would add up. The
    // campaign block is 2 bytes for its number and 16247 for the state.
    BuildSavedGame(bytes, true, false);
    EXPECT_EQ(bytes.size(), kEmptyGame + 16249u);
    BuildSavedGame(bytes, false, true);
    // Four names of 21 bytes each.
    EXPECT_EQ(bytes.size(), kEmptyGame + 84u);
    // A campaign game ends with the campaign state even when it is an e-mail game.
    BuildSavedGame(bytes, true, true);
    EXPECT_EQ(bytes.size(), kEmptyGame + 16249u);
}

TEST_F(SavedGameTest, TextBlocksAndUnitRecordsByteByByte) {
    BuildBattle();
    std::string bytes;
    BuildSavedGame(bytes, false, false);
    // Walks through the file from here: each step adds what has just been checked, so one wrong
    // length shows in the checks that follow.
    size_t at = kFixedBlocks;
    // Table 5: two lines, 0 and 2, each as line number, length and the bytes.
    EXPECT_EQ(ReadU16(bytes, at), 2);
    EXPECT_EQ(ReadU16(bytes, at + 2), 0);
    EXPECT_EQ(ReadU16(bytes, at + 4), 19);
    EXPECT_EQ(bytes.substr(at + 6, 19), "Battle of the Ridge");
    // 2 bytes for the table's count, 4 for the line number and length, and 19 of text. The second
    // line has no count in front and takes 4 + 9.
    at += 6 + 19;
    EXPECT_EQ(ReadU16(bytes, at), 2);
    EXPECT_EQ(bytes.substr(at + 4, 9), "Hill Town");
    at += 4 + 9;
    // Table 7, then table 1.
    EXPECT_EQ(ReadU16(bytes, at), 1);
    EXPECT_EQ(ReadU16(bytes, at + 2), 9);
    at += 6 + 11;
    EXPECT_EQ(ReadU16(bytes, at), 1);
    EXPECT_EQ(ReadU16(bytes, at + 2), 4);
    EXPECT_EQ(bytes.substr(at + 6, 9), "Iron Fist");
    at += 6 + 9;
    // Every used slot, player by player, with its owner and slot.
    ASSERT_EQ(ReadU16(bytes, at), 5);
    at += 2;
    // Player 1 starts at slot 1, because the unit in slot 0 was freed; the gap is kept and not
    // closed up.
    const int expected[][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}};
    for (const auto& [player, index] : expected) {
        // Within a record the owner is at 34, the slot at 16 and the equipment pointer at 4. A
        // pointer means nothing to another run of the program, so its place is written as 0.
        EXPECT_EQ(static_cast<uint8_t>(bytes[at + 34]), player);
        EXPECT_EQ(ReadU16(bytes, at + 16), index);
        uint32_t pointer = 0;
        std::memcpy(&pointer, bytes.data() + at + 4, 4);
        EXPECT_EQ(pointer, 0u) << "the equipment pointer slot";
        at += 65;
    }
    EXPECT_EQ(bytes.size(), at + 10800);
    // Row 10, column 20: (10 * 45 + 20) * 6 = 2820 bytes into the grid, where seen0 is the first
    // byte of the cell.
    EXPECT_EQ(static_cast<uint8_t>(bytes[at + (10 * 45 + 20) * 6]), 9) << "the spotting grid, row by row";
}

TEST_F(SavedGameTest, SaveAndLoadGiveTheSameGame) {
    BuildBattle();
    const std::vector<std::string> units = UnitLines();
    const GameState before = GameState::Take();
    ASSERT_TRUE(SaveGameToFile(Path("save/ridge.sav").c_str(), false, false));
    EXPECT_EQ(Read("save/ridge.sav").size(), kBattleGame);

    Reset();
    // A leftover that is not in the file. The load must replace the dossiers as a whole, or the
    // comparison below would find this name.
    SetDossierName(gDossiers[2], "someone else");
    ASSERT_TRUE(LoadGameFromFile(Path("save/ridge.sav").c_str(), false)) << GetLoadError();
    EXPECT_EQ(UnitLines(), units);
    // The spotted level comes back from the file, the sprite's half is the loader's own.
    EXPECT_EQ(GetUnitPtr(1, 1)->spotted & 0x0F, 3);
    EXPECT_EQ(GetUnitPtr(1, 2)->spotted & 0x0F, 1);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "Hill Town");
    // A line that was not saved stays null and does not become an empty text.
    EXPECT_EQ(GetText(TEXT_SCENARIO, 1), nullptr);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 9), "1st Marines");
    EXPECT_STREQ(GetUnitName(GetUnitPtr(1, 1)), "Iron Fist");
    EXPECT_GE(std::strlen(GetText(TEXT_UNIT_NAMES, 4)) + 1, 10u);
    const GameState after = GameState::Take();
    EXPECT_TRUE(after.header == before.header);
    EXPECT_TRUE(after.players == before.players);
    EXPECT_TRUE(after.dossiers == before.dossiers);
    EXPECT_TRUE(after.prestige == before.prestige);
    EXPECT_TRUE(after.leaders == before.leaders);
    EXPECT_TRUE(after.spots == before.spots);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(+after.player, 0);
    EXPECT_EQ(+after.unit, 1);
    EXPECT_EQ(+after.turn, 3);
    EXPECT_EQ(+after.weather, uint32_t{WEATHER_RAIN});
    // The header holds 60 as its air level and 45 as the supremacy, and the second one must win.
    EXPECT_EQ(gAirSupremacy, 45) << "the supremacy of the moment, not the scenario's start";
    EXPECT_EQ(+gScenarioHeader.sides[0].currentAirPoints, 5);
    EXPECT_EQ(gWeatherTurnsLeft, 2);
    EXPECT_EQ(gLocalPlayer, 0);
    EXPECT_STREQ(gSaveDescription, "Before the river");
    // The description comes back as a heap block that the caller frees.
    char* description = ReadSaveDescription(Path("save/ridge.sav").c_str());
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "Before the river");
    std::free(description);
}

TEST_F(SavedGameTest, AUnitWhoseSlotIsTakenGoesToTheFirstFreeSlot) {
    BuildBattle();
    std::string bytes;
    BuildSavedGame(bytes, false, false);
    // Counted from the end, which works because no block follows the grid here: the five records
    // stand just in front of it.
    const size_t units = bytes.size() - 10800 - 5 * 65;
    // The last unit of player 1 claims slot 1, which the unit before it holds; another claims a
    // slot outside the table.
    PokeU16(bytes, units + 4 * 65 + 16, 1);
    // Records are numbered from 0, so 3 and 4 are the last two units, and 16 is the slot field.
    // They are loaded in file order: the unit at x 20 keeps slot 1, the one at x 21 gets the first
    // free slot, 0, and the one at x 22 then gets slot 2.
    PokeU16(bytes, units + 3 * 65 + 16, 250);
    Reset();
    ASSERT_TRUE(LoadBytes(bytes)) << GetLoadError();
    EXPECT_EQ(+GetUnitPtr(1, 1)->x, 20);
    EXPECT_EQ(+GetUnitPtr(1, 0)->x, 21) << "slot 250 is no slot: the first free one";
    EXPECT_EQ(+GetUnitPtr(1, 2)->x, 22) << "slot 1 was taken: the next free one";
    EXPECT_EQ(+GetUnitPtr(1, 2)->index, 2);
    EXPECT_EQ(+GetUnitPtr(1, 3)->status, UNIT_FREE);
}

TEST_F(SavedGameTest, ABadFileIsRefusedAndLeavesTheGameAsItWas) {
    BuildBattle();
    std::string good;
    // Built as an e-mail game, so the names are the last 84 bytes and the offsets below are
    // counted back from there.
    BuildSavedGame(good, false, true);
    const size_t texts = kFixedBlocks;
    // Points at the unit count, so the first record begins 2 bytes further on.
    const size_t units = good.size() - 84 - 10800 - 5 * 65 - 2;
    const size_t names = good.size() - 84;
    auto poke = [](size_t at, std::vector<uint8_t> values) {
        // The returned function outlives this call, so it has to hold copies of the offset and the
        // values; references would dangle.
        return [=](std::string& b) {
            for (size_t i = 0; i < values.size(); ++i) b[at + i] = static_cast<char>(values[i]);
        };
    };
    auto u16 = [](size_t at, uint16_t value) { return [=](std::string& b) { PokeU16(b, at, value); }; };
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* why;  // what the refusal names
    } cases[] = {
        {"a line number over 999", u16(texts + 2, 1000), "line=1000 over 999"},
        {"lines out of order", u16(texts + 2 + 4 + 19, 0), "out of order"},
        {"a text count over 1000", u16(texts, 1001), "count=1001"},
        {"a unit name over 20",
         [&](std::string& b) {
             // Steps over both lines of table 5 and the one line of table 7 to the count of table
             // 1. The length stands 4 bytes behind it.
             const size_t table1 = texts + 6 + 19 + 4 + 9 + 2 + 4 + 11;
             PokeU16(b, table1 + 4, 21);
             // The name grows with its length, 9 + 12 = 21 characters, so the blocks behind it
             // still line up and only the limit of 20 is broken.
             b.insert(table1 + 6, 12, 'x');
         },
         "over 20"},
        {"a unit count over 400", u16(units, 401), "unit count=401"},
        {"a unit of player 4", poke(units + 2 + 34, {4}), "player=4"},
        {"a unit in a free slot's state", poke(units + 2 + 33, {0}), "status=0"},
        {"a unit of equipment not loaded", u16(units + 2 + 18, 77), "equipment 77"},
        {"no free slot for a unit",
         [&](std::string& b) {
             // 101 units of player 0.
             std::string record = b.substr(units + 2, 65);
             std::string many;
             for (int i = 0; i < 101; ++i) many += record;
             // Puts the count and the five records aside for 101 copies of one unit. A player has
             // 100 slots, so the last copy finds none, although 101 is well below the 400 allowed
             // in all.
             b.replace(units, 2 + 5 * 65, std::string(2, '\0') + many);
             PokeU16(b, units, 101);
         },
         "no free slot"},
        {"a current player of 4", u16(302, 4), "currentPlayer=4"},
        {"a current unit of 100", u16(304, 100), "currentUnit=100"},
        {"weather 4", poke(11888, {4}), "weather=4"},
        {"a dossier name without its end", [](std::string& b) { std::memset(&b[12686], 'A', 50); }, "dossiers[0].name"},
        {"a player's name without its end", [&](std::string& b) { std::memset(&b[names + 21], 'B', 21); },
         "player 1 name"},
        {"a short file", [](std::string& b) { b.resize(b.size() - 1); }, "ends inside"},
        {"bytes after the last block", [](std::string& b) { b += "x"; }, "after its last block"},
        {"a campaign block of 50",
         [](std::string& b) {
             // Marks the game as a campaign game and swaps the 84 bytes of names for a campaign
             // block of the right size, so that only the block number is wrong. The length is
             // given because the text holds a zero byte.
             b[11885] = 1;
             b.resize(b.size() - 84);
             b += std::string("\x32\x00", 2) + std::string(16247, '\0');
         },
         "campaign block=50"},
        {"a map that is not there", [](std::string& b) { std::memcpy(&b[530 + 11210], "gone.map", 9); }, "gone.map"},
    };
    // The game in memory is another one, which every refusal must leave alone.
    Reset();
    BuildBattle();
    // Differs from the file in three places: the file has x 3, current unit 1 and no name. A load
    // that changes something before it refuses would show here.
    GetUnitPtr(0, 0)->x = 9;
    gCurrentUnit = 0;
    std::snprintf(gPlayerNames[1], sizeof gPlayerNames[1], "Anna");
    const GameState before = GameState::Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy, so the faults do not add up.
        std::string bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(LoadBytes(bytes, true));
        // The reason is checked as well; a file refused for another fault would not test the rule
        // that the case is about.
        EXPECT_NE(GetLoadError().find(c.why), std::string::npos) << GetLoadError();
        EXPECT_TRUE(GameState::Take() == before);
    }
    // The unspoiled file loads, so the refusals above came from the changed bytes and not from the
    // file itself or an earlier failed load.
    EXPECT_TRUE(LoadBytes(good, true)) << GetLoadError();
}

TEST_F(SavedGameTest, AnEmailGameCarriesThePlayersNames) {
    BuildBattle();
    std::snprintf(gPlayerNames[0], sizeof gPlayerNames[0], "Anna");
    std::snprintf(gPlayerNames[1], sizeof gPlayerNames[1], "Boris");
    ASSERT_TRUE(SaveGameToFile(Path("save/turn.eml").c_str(), false, true));
    Reset();
    ASSERT_TRUE(LoadGameFromFile(Path("save/turn.eml").c_str(), true)) << GetLoadError();
    EXPECT_STREQ(gPlayerNames[0], "Anna");
    EXPECT_STREQ(gPlayerNames[1], "Boris");
    // The same file read as an ordinary game holds more than its blocks.
    EXPECT_FALSE(LoadGameFromFile(Path("save/turn.eml").c_str(), false));
}

TEST_F(SavedGameTest, ACampaignGameCarriesTheCampaignState) {
    BuildBattle();
    // The campaign file that the state names, present in the scenario folder at its full size.
    Write("scenario/war.cam", std::string(kCampaignFileSize, '\0'));
    gCampaignActive = 1;
    gCampaignBlock = 7;
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    std::strcpy(gCampaignState.fileName, "war.cam");
    gCampaignState.played[3] = 1;
    ASSERT_TRUE(SaveGameToFile(Path("save/war.csv").c_str(), true, false));
    Reset();
    // Needed besides Reset, which does not clear the campaign state: without it the checks below
    // would pass on the old contents.
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    ASSERT_TRUE(LoadGameFromFile(Path("save/war.csv").c_str(), false)) << GetLoadError();
    EXPECT_EQ(gCampaignActive, 1);
    EXPECT_EQ(gCampaignBlock, 7);
    EXPECT_STREQ(gCampaignState.fileName, "war.cam");
    EXPECT_EQ(+gCampaignState.played[3], 1);
}

TEST_F(SavedGameTest, AGameWithoutACurrentUnitLoadsWithoutOne) {
    BuildBattle();
    // Stored as -1 in two bytes, which the load must accept although it refuses 100.
    gCurrentUnit = -1;
    ASSERT_TRUE(SaveGameToFile(Path("save/a.sav").c_str(), false, false));
    Reset();
    ASSERT_TRUE(LoadGameFromFile(Path("save/a.sav").c_str(), false)) << GetLoadError();
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gCurrentUnit, -1);
}

TEST_F(SavedGameTest, QuickSaveNamesTheFileByTheGameKind) {
    BuildBattle();
    PutText(TEXT_GUI, 449, "quicksave");
    PutText(TEXT_GUI, 450, "quickcampaign");
    ASSERT_TRUE(QuickSave());
    EXPECT_EQ(Read("save/quicksave.sav").size(), kBattleGame);
    EXPECT_FALSE(fs::exists(root / "save/quickcampaign.csv"));
}

TEST_F(SavedGameTest, ASaveCutOffHalfwayLeavesThePreviousFileWhole) {
    BuildBattle();
    ASSERT_TRUE(SaveGameToFile(Path("save/ridge.sav").c_str(), false, false));
    const std::string previous = Read("save/ridge.sav");
    // Makes the new save differ from the old one, so a file that was replaced after all would be
    // noticed.
    GetUnitPtr(0, 0)->x = 12;
    // The child inherits a copy of the stdio buffers; emptying them first keeps pending output
    // from being written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The system stops the writer at 20,000 bytes, in the middle of its write.
        ::signal(SIGXFSZ, SIG_DFL);
        // The default action of SIGXFSZ ends the process; if the signal were ignored, the write
        // would only fail and the child would live on. The battle takes 38619 bytes, so a limit of
        // 20000 falls inside the file.
        rlimit limit{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Should not return. If it does, the child exits normally and the parent's check for a
        // signal fails.
        SaveGameToFile(Path("save/ridge.sav").c_str(), false, false);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The old file is still complete, so the new one cannot have been written over it in place.
    EXPECT_EQ(Read("save/ridge.sav"), previous);
    Reset();
    EXPECT_TRUE(LoadGameFromFile(Path("save/ridge.sav").c_str(), false)) << GetLoadError();
    // 3 is the position of the first save; 12 would be the one from the interrupted save.
    EXPECT_EQ(+GetUnitPtr(0, 0)->x, 3);
}

}  // namespace
