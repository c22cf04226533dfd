// The generator's sample scenarios: each loads in the game with the sample equipment, gives
// every player a force on the map and reinforcements to come, and both sides something to fight
// for, with the attacker stronger but not overwhelming.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "Equip.h"
#include "Gamefile.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "Text.h"
#include "Unit.h"
#include "mkdata/Equipment.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Scenarios.h"

namespace fs = std::filesystem;

namespace {

// Builds one installation folder for the whole suite and then reads it back with the game's own
// loaders. Every test points the game at that folder, starts from empty tables and loads the
// sample equipment; the tests then go through the scenario plans and compare what was loaded with
// the plan. The game keeps the loaded battle in globals, so a test that loads several scenarios
// has to call Reset between them. The folder is only read by the tests, which lets them share it
// in any order.
class SampleScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held through a pointer because the path is made when the suite starts and deleted when
        // it ends.
        root = new fs::path(fs::temp_directory_path() / ("kelvorn-mkscn-" + std::to_string(::getpid())));
        fs::remove_all(*root);
        mkdata::MkdataContext context;
        context.options.installDir = *root;
        std::string error;
        // The folders come first, since the two steps after it put their files into them.
        ASSERT_TRUE(mkdata::MakeInstallFolders(context, error)) << error;
        ASSERT_TRUE(mkdata::AddEquipment(context, error)) << error;
        ASSERT_TRUE(mkdata::AddScenarios(context, error)) << error;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root);
        delete root;
    }
    void SetUp() override {
        // Cleared before the directories are set up, so that no CD path left by another test is in
        // force.
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root->string()));
        ResetSettings();
        Reset();
        ClearEquipmentTable();
        // Loaded after the table is cleared. Reset does not touch the equipment, so one load
        // serves all the scenarios of a test.
        ASSERT_TRUE(LoadEquipmentFile((*root / "Equip30.eqp").string().c_str()));
    }
    void TearDown() override {
        Reset();
        ClearEquipmentTable();
        FreeAllTextTables();
    }
    // Empties what a loaded battle leaves in the globals and sets player and unit to -1, as 0 is a
    // real index for both.
    static void Reset() {
        ResetUnitTable();
        ClearScreenObjects();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gTurn = 0;
    }
    static fs::path ScenarioPath(const mkdata::ScenarioPlan& plan) {
        return *root / (plan.userScenario ? "userscen" : "scenario") / (std::string(plan.stem) + ".scn");
    }
    static fs::path* root;
};

fs::path* SampleScenarioTest::root = nullptr;

TEST_F(SampleScenarioTest, ThereAreBattlesForTwoThreeAndFourPlayers) {
    std::set<size_t> counts;
    for (const mkdata::ScenarioPlan& plan : mkdata::SampleScenarioPlans()) counts.insert(plan.players.size());
    // Comparing whole sets works both ways: each of the three sizes must occur, and a plan with
    // any other number of players fails.
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
}

TEST_F(SampleScenarioTest, EveryScenarioLoadsAsAPlayableBattle) {
    std::vector<mkdata::SampleMap> maps;
    std::string error;
    ASSERT_TRUE(mkdata::MapsBySize(maps, error)) << error;
    std::set<std::string> mapNames;
    for (const mkdata::SampleMap& map : maps) mapNames.insert(map.design->file);

    for (const mkdata::ScenarioPlan& plan : mkdata::SampleScenarioPlans()) {
        SCOPED_TRACE(plan.stem);
        // Units and header of the scenario before would otherwise be counted in this one.
        Reset();
        ASSERT_TRUE(LoadScenario(ScenarioPath(plan).string().c_str(), false, false));
        EXPECT_TRUE(mapNames.count(gScenarioHeader.mapName)) << gScenarioHeader.mapName;
        ASSERT_NE(GetText(TEXT_SCENARIO, gScenarioHeader.titleLine), nullptr);
        EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), plan.title.en);

        int objectives[2] = {};  // by the side that must take them
        for (const auto& row : gScenarioHeader.hexData) {
            for (const HexData& hex : row) {
                if (hex.name) {
                    EXPECT_NE(GetText(TEXT_SCENARIO, hex.name - 1), nullptr);
                }
                // A hex is a goal for the side that does not hold it at the start, so one held by
                // side 0 is counted in objectives[1].
                if (hex.bits & HEXDATA_VICTORY) ++objectives[1 - GetHexStartSide(hex)];
            }
        }
        EXPECT_GT(objectives[0], 0);
        EXPECT_GT(objectives[1], 0);

        uint32_t sideValue[2] = {};
        // Declared outside the player loop, so two ground units on one hex are found even when
        // they belong to different players.
        std::set<std::pair<int, int>> ground;
        for (int p = 0; p < static_cast<int>(plan.players.size()); ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(gPlayerTable[p].active, 1);
            EXPECT_EQ(gPlayerTable[p].side, plan.players[p].side);
            int onMap = 0, later = 0;
            for (int i = 0; i < kUnitsPerPlayer; ++i) {
                const UnitRecord* unit = GetUnitPtr(p, i);
                if (unit->status == UNIT_FREE) continue;
                EXPECT_TRUE(unit->flags & UNIT_FIXED);
                EXPECT_NE(GetUnitName(unit), nullptr);
                // Takes the unit's own type and not what it is riding in. Units still to arrive
                // are counted too, because this comes before they are skipped.
                sideValue[unit->side] += GetEquipPtr(unit->baseEquip)->value * 10u;
                if (unit->status == UNIT_WAITING) {
                    // A unit due on turn 1 would be no reinforcement. The continue below also
                    // spares waiting units the position checks.
                    EXPECT_GT(unit->arrivalTurn, 1);
                    ++later;
                    continue;
                }
                ++onMap;
                // The plus makes an int copy, so the check is not handed a reference to the field
                // itself.
                EXPECT_LT(+unit->x, kScenarioColumns);
                EXPECT_LT(+unit->y, kScenarioRows);
                // Aircraft are left out, since they may share a hex with a ground unit.
                if (GetUnitEquip(unit)->medium == 0) {
                    const int x = unit->x, y = unit->y;
                    EXPECT_TRUE(ground.insert({x, y}).second) << "two units at " << x << "," << y;
                }
            }
            EXPECT_GE(onMap, 8);
            EXPECT_GE(later, 2);
            EXPECT_GT(+gScenarioHeader.sides[p].startPrestige, 0u);
        }
        // The attacking side is the stronger, but by no more than its task needs.
        const int attacker = gScenarioHeader.offense[1] ? 1 : 0;
        // Whole-number form of a range from 0.8 to 1.7 times the defender: against 1000 the
        // attacker may have from 800 to 1700.
        EXPECT_GE(sideValue[attacker] * 10, sideValue[1 - attacker] * 8);
        EXPECT_LE(sideValue[attacker] * 10, sideValue[1 - attacker] * 17);
    }
}

TEST_F(SampleScenarioTest, TextsAndDescriptionsComeInEveryLanguage) {
    for (const mkdata::ScenarioPlan& plan : mkdata::SampleScenarioPlans()) {
        SCOPED_TRACE(plan.stem);
        const fs::path path = ScenarioPath(plan);
        for (uint32_t language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN, LANGUAGE_FRENCH}) {
            // The language has to be set before the load, which picks the texts by it.
            gLanguageId = language;
            ASSERT_TRUE(LoadScenarioText(path.string().c_str())) << language;
            EXPECT_NE(GetText(TEXT_SCENARIO, 0), nullptr);
            EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 0), "dummy");
            // Neither of the two expected answers, so a call that leaves the flag alone is
            // noticed.
            uint8_t isPly = 9;
            // The caller owns the returned text and gives it back with free, as done at the end of
            // the loop.
            char* description = ReadScenarioDescription(path.string().c_str(), &isPly);
            ASSERT_NE(description, nullptr) << language;
            EXPECT_GT(std::strlen(description), 40u);
            EXPECT_EQ(isPly, plan.userScenario ? 1 : 0);
            std::free(description);
        }
        // The loop ends in French; the title below is compared with the English one.
        ResetSettings();
        char title[64] = {};
        EXPECT_TRUE(ReadScenarioTitle(path.string().c_str(), title, sizeof title));
        EXPECT_STREQ(title, plan.title.en);
    }
}

}  // namespace
