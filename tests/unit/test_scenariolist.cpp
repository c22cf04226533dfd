// The scenario list built from both scenario folders, and the scenario choice screen: rows,
// paging, prestige modifiers, the player toggles and the start of the chosen battle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Briefing.h"
#include "Equip.h"
#include "Gamefile.h"
#include "HeadlessDisplay.h"
#include "HexCapture.h"
#include "Hotspot.h"
#include "Pending.h"
#include "Phase.h"
#include "SampleBattleFixture.h"
#include "ScenarioList.h"
#include "Settings.h"
#include "StartScreen.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace {

// Writes small scenario files into a temporary data root, builds the scenario list from them and
// works the choice screen through its hotspot handlers. Add has to run before the list is read,
// which happens either by a direct BuildScenarioList or on entering MODE_SCENARIO_SELECT. List,
// count, selection, hotspots and game mode are globals, so SetUp gives them known values and
// TearDown undoes them before the folder goes. The last test uses the sample battle's own fixture
// to start real battles.
struct FixtureScenario {
    const char* folder;  // "scenario" or "userscen"
    const char* stem;
    const char* title;  // null: no "_m" text
    int players;
    uint8_t hidden;
    // Zero keeps the nation that Add gives player 0; another value replaces it.
    uint8_t badNation = 0;  // a first nation past the table
};

class ScenarioListTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        // Process id and test name make the folder unique, so tests running side by side do not
        // delete each other's files.
        root = fs::temp_directory_path() / ("kelvorn-scnlist-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        // Add needs both folders in place: an ofstream creates a file but not its directory.
        for (const char* folder : {"scenario", "userscen"}) fs::create_directories(root / folder);
        ResetSettings();
        ResetStartScreenState();
        gInScenarioEditor = 0;
        gScenarioListCount = 0;
        // -1 stands for no choice; 0 would already be the first entry.
        gSelectedScenario = -1;
    }
    void TearDown() override {
        // Freeing keeps the count, so the count is zeroed by hand afterwards; otherwise the next
        // test would see entries with null texts.
        FreeScenarioList();
        gScenarioListCount = 0;
        SetHotspotList(nullptr);
        ResetGameModes();
        fs::remove_all(root);
        HeadlessDisplayTest::TearDown();
    }
    // The .scn file holds nothing but a zeroed ScenarioInfo with a few fields filled, enough for
    // the list but not for starting the battle. Player p gets nation p + 1 and side p % 2, so
    // three players have nations 1, 2, 3 on sides 0, 1, 0. The shared location (500, 300) is what
    // the marker test expects to find again.
    void Add(const FixtureScenario& s) const {
        ScenarioInfo info{};
        info.hidden = s.hidden;
        info.turnLimit = 10;
        info.startMonth = 1;
        info.startDay = 1;
        for (int p = 0; p < s.players; ++p) {
            info.sides[p].nations[0] = static_cast<uint8_t>(p + 1);
            info.sides[p].side = static_cast<uint8_t>(p % 2);
            info.sides[p].locationX = 500;
            info.sides[p].locationY = 300;
        }
        // Has to follow the loop, which has just given player 0 nation 1.
        if (s.badNation) info.sides[0].nations[0] = s.badNation;
        std::ofstream(root / s.folder / (std::string(s.stem) + ".scn"), std::ios::binary)
            .write(reinterpret_cast<const char*>(&info), sizeof info);
        // The first line is the title; the tests expect it back without its line end. A null title
        // writes no text file at all.
        if (s.title) std::ofstream(root / s.folder / (std::string(s.stem) + "_m.txt")) << s.title << "\r\nHex one\r\n";
    }
    // Only for a list that is built: after FreeScenarioList the count still stands but the titles
    // are null, and a std::string cannot be made from null.
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < gScenarioListCount; ++i) titles.push_back(gScenarioList[i].title);
        return titles;
    }
    // The handler takes no argument, so the button number goes into gActiveButton first. The flags
    // are not looked at here, so even a disabled button's handler would run.
    static void Click(int16_t button) {
        gActiveButton = button;
        gScenarioSelectList[button].onClick();
    }
    fs::path root;
};

TEST_F(ScenarioListTest, BothFoldersSortedByTitleInByteOrder) {
    Add({"scenario", "a", "alpha", 2, 0});
    Add({"scenario", "b", "Beta", 2, 0});
    Add({"userscen", "c", "Charlie", 2, 0});
    Add({"scenario", "hidden", "Hidden", 2, 1});       // hidden in the scenario folder: never listed
    Add({"userscen", "draft", "Draft", 2, 1});         // hidden in the user folder: the editor's list only
    Add({"scenario", "three", "Three", 3, 0});         // three players
    Add({"scenario", "untitled", nullptr, 2, 0});      // no title, no entry
    Add({"scenario", "broken", "Broken", 2, 0, 200});  // a nation past the table
    // Argument 2 asks for battles of two players. Of the eight files three remain, and byte order
    // puts 'B' (0x42) and 'C' (0x43) before 'a' (0x61).
    BuildScenarioList(2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Beta", "Charlie", "alpha"}));

    // Argument 0 lifts the limit on players and lets in the hidden user scenario, while the
    // hidden, untitled and broken ones of the scenario folder stay out. The second build replaces
    // the first list and does not add to it.
    BuildScenarioList(0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Beta", "Charlie", "Draft", "Three", "alpha"}));
    // Each entry remembers the folder it came from, whatever its description kind.
    for (int i = 0; i < gScenarioListCount; ++i) {
        const bool user =
            std::string(gScenarioList[i].title) == "Charlie" || std::string(gScenarioList[i].title) == "Draft";
        EXPECT_EQ(gScenarioList[i].folder, user ? DIR_USERSCEN : DIR_SCENARIO) << gScenarioList[i].title;
        EXPECT_EQ(gScenarioList[i].isPly, 0);
    }
}

TEST_F(ScenarioListTest, FreeingNullsTheTextsAndKeepsTheCount) {
    Add({"scenario", "a", "alpha", 2, 0});
    BuildScenarioList(2);
    ASSERT_EQ(gScenarioListCount, 1);
    FreeScenarioList();
    EXPECT_EQ(gScenarioListCount, 1);
    EXPECT_EQ(gScenarioList[0].title, nullptr);
    EXPECT_EQ(gScenarioList[0].fileName, nullptr);
    EXPECT_EQ(gScenarioList[0].description, nullptr);
    FreeScenarioList();  // a second free finds nothing to free twice
    // Index 0 lies below the kept count of 1, so a range check alone would accept it; the freed
    // entry still has to count as no selection.
    gSelectedScenario = 0;
    EXPECT_EQ(GetSelectedScenario(), nullptr);
    EXPECT_FALSE(StartSelectedScenario());
}

TEST_F(ScenarioListTest, AFullListTakesNoMoreThanItsEntries) {
    for (int i = 0; i < kScenarioListSize + 3; ++i) {
        // Counting from 1000 gives names of equal length, such as s1000 and s1001, each with its
        // own file.
        const std::string stem = "s" + std::to_string(1000 + i);
        Add({"scenario", stem.c_str(), stem.c_str(), 2, 0});
    }
    BuildScenarioList(2);
    EXPECT_EQ(gScenarioListCount, kScenarioListSize);
}

TEST_F(ScenarioListTest, RowsPastTheEndDoNothingAndAChosenRowEnablesStart) {
    Add({"scenario", "a", "alpha", 2, 0});
    Add({"scenario", "b", "Beta", 2, 0});
    // Entering the screen builds the list itself. Byte order makes Beta row 0 and alpha row 1.
    SetGameMode(MODE_SCENARIO_SELECT, false);
    ASSERT_EQ(gScenarioListCount, 2);
    EXPECT_FALSE(gScenarioSelectList[SCENSEL_START].flags & HS_ENABLED);

    Click(5);  // no entry below the second row
    EXPECT_EQ(gSelectedScenario, -1);
    EXPECT_FALSE(gScenarioSelectList[SCENSEL_START].flags & HS_ENABLED);

    Click(1);
    EXPECT_EQ(gSelectedScenario, 1);
    EXPECT_TRUE(gScenarioSelectList[SCENSEL_START].flags & HS_ENABLED);
    EXPECT_TRUE(gScenarioSelectList[1].flags & HS_SELECTED);
    // The marker moves to the battle's place on the picture.
    EXPECT_EQ(gScenarioSelectList[SCENSEL_MARKER].x1, 500);
    // The left edge is the location's 500 unchanged; the bottom edge is its 300 plus 25.
    EXPECT_EQ(gScenarioSelectList[SCENSEL_MARKER].y2, 325);

    // A second click starts it; this fixture cannot load, so the screen stays with a fresh list.
    Click(1);
    EXPECT_EQ(gGameMode, uint32_t(MODE_SCENARIO_SELECT));
    EXPECT_EQ(gScenarioListCount, 2);
    EXPECT_EQ(gSelectedScenario, -1);
    EXPECT_NE(gScenarioList[0].title, nullptr);
    EXPECT_FALSE(gScenarioSelectList[SCENSEL_START].flags & HS_ENABLED);
}

// The last allowed top is the number of entries less 7: 10 entries stop at 3 however often one
// pages down, 20 stop at 13. With 5 or 0 entries that would be negative, so the top stays 0.
TEST_F(ScenarioListTest, PagingStaysWithinTheList) {
    struct Case {
        int entries;
        std::vector<int> pages;  // +1 down, -1 up
        int top;
    };
    const Case cases[] = {
        {5, {1}, 0}, {10, {1}, 3}, {10, {1, 1}, 3}, {20, {1, 1}, 13}, {20, {1, -1}, 0}, {0, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // Files of the case before would otherwise be counted with this one's.
        fs::remove_all(root / "scenario");
        fs::create_directories(root / "scenario");
        for (int i = 0; i < c.entries; ++i) {
            const std::string stem = "p" + std::to_string(10 + i);
            Add({"scenario", stem.c_str(), stem.c_str(), 2, 0});
        }
        // Going out to the start screen first makes the next line a fresh entry, which reads the
        // new files.
        SetGameMode(MODE_START, false);
        SetGameMode(MODE_SCENARIO_SELECT, false);
        for (int step : c.pages) step > 0 ? PageScenarioListDown() : PageScenarioListUp();
        EXPECT_EQ(gScenarioListTop, c.top);
    }
}

// Steps are 25 and both 0 and 500 are valid values: 475 raised gives 500, and only a further raise
// wraps to 0.
TEST_F(ScenarioListTest, ModifiersWrapAtTheirEnds) {
    SetGameMode(MODE_SCENARIO_SELECT, false);
    struct Case {
        int32_t from;
        int16_t button;
        int32_t to;
    };
    const Case cases[] = {
        {100, SCENSEL_RAISE_0, 125}, {500, SCENSEL_RAISE_0, 0},   {0, SCENSEL_LOWER_0, 500},
        {25, SCENSEL_LOWER_0, 0},    {475, SCENSEL_RAISE_1, 500}, {0, SCENSEL_LOWER_1, 500},
    };
    for (const Case& c : cases) {
        const int player = c.button == SCENSEL_RAISE_0 || c.button == SCENSEL_LOWER_0 ? 0 : 1;
        gPrestigeModifiers[player] = c.from;
        Click(c.button);
        EXPECT_EQ(gPrestigeModifiers[player], c.to) << c.from << " button " << c.button;
    }
}

TEST_F(ScenarioListTest, TogglesAreExclusiveAndAnEmailGameHasTwoHumans) {
    SetGameMode(MODE_SCENARIO_SELECT, false);
    EXPECT_EQ(gScenarioComputer[0], 0);
    EXPECT_EQ(gScenarioComputer[1], 1);
    // The screen opens with player 0 human and player 1 computer; these two clicks swap both, so
    // neither result can be a leftover start value.
    Click(SCENSEL_COMPUTER_0);
    Click(SCENSEL_HUMAN_1);
    EXPECT_EQ(gScenarioComputer[0], 1);
    EXPECT_EQ(gScenarioComputer[1], 0);
    EXPECT_TRUE(gScenarioSelectList[SCENSEL_COMPUTER_0].flags & HS_SELECTED);
    EXPECT_FALSE(gScenarioSelectList[SCENSEL_HUMAN_0].flags & HS_SELECTED);
    EXPECT_TRUE(gScenarioSelectList[SCENSEL_HUMAN_1].flags & HS_SELECTED);

    SetGameMode(MODE_START, false);
    // Set before the screen is entered, since entry is where the choice of 1 and 0 made above
    // gives way to two humans and the toggles are locked.
    gEmailGame = 1;
    SetGameMode(MODE_SCENARIO_SELECT, false);
    EXPECT_EQ(gScenarioComputer[0], 0);
    EXPECT_EQ(gScenarioComputer[1], 0);
    for (int16_t b : {SCENSEL_COMPUTER_0, SCENSEL_HUMAN_0, SCENSEL_COMPUTER_1, SCENSEL_HUMAN_1})
        EXPECT_FALSE(gScenarioSelectList[b].flags & HS_ENABLED) << b;
}

TEST_F(ScenarioListTest, BackFreesTheListAndReturnsToTheStartScreen) {
    Add({"scenario", "a", "alpha", 2, 0});
    SetGameMode(MODE_START, false);
    SetGameMode(MODE_SCENARIO_SELECT, false);
    Click(SCENSEL_BACK);
    EXPECT_EQ(gGameMode, uint32_t(MODE_START));
    EXPECT_EQ(gScenarioList[0].title, nullptr);
}

// The sample data set's battles: the choice of who plays decides the player at this machine.
TEST_F(SampleBattleTest, TheHumanPlayerIsThePlayerAtThisMachine) {
    struct Case {
        uint8_t computer0, computer1;
        uint8_t local;
    };
    // With one human the local player is that human's number; with two there is no single one, and
    // 255 says so.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{0, 0, 255}}) {
        SCOPED_TRACE(int(c.local));
        StartFirstBattle(c.computer0, c.computer1);
        EXPECT_EQ(gLocalPlayer, c.local);
        EXPECT_EQ(gPlayerTable[0].computer, c.computer0);
        EXPECT_EQ(gPlayerTable[1].computer, c.computer1);
        EXPECT_FALSE(gPlayerTable[2].active);
        // The list went with the start; the battle opens on its briefing, or on the map once a
        // computer's briefing has passed by itself.
        EXPECT_EQ(gScenarioList[0].title, nullptr);
        EXPECT_TRUE(gGameMode == MODE_TURN_BRIEFING || gGameMode == MODE_BATTLE_MAP) << gGameMode;
    }
}

}  // namespace
