// The load and save panel and the options panel, driven by the headless script as a player
// drives them: the lists, the paging, saving under a new or an old name, and the double click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Gui.h"
#include "Hotspot.h"
#include "LoadSave.h"
#include "Loadmap.h"
#include "Mainmenu.h"
#include "Pending.h"
#include "Savegame.h"
#include "ScreenObject.h"
#include "StartScreen.h"
#include "Text.h"
#include "TextEntry.h"
#include "Unit.h"

namespace fs = std::filesystem;

namespace {

// Routes messages by game mode. While a name or description is being typed the text entry gets
// them, so the script's keys reach it; otherwise the game does. Closing the window posts the quit
// message that ends the loops.
int32_t TestWndProc(const Msg& msg) {
    if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
        PostQuitMsg(0);
        return 0;
    }
    if (gGameMode == MODE_TEXT_ENTRY) return TextEntryWndProc(msg);
    return GameWndProc(msg);
}

// Replaces one line of a text table. The table owns its lines as malloc memory, so the old one is
// freed, which does nothing for a null, and the new one comes from calloc with a byte for the
// final zero. TearDown frees the tables again.
void PutText(uint8_t table, int32_t line, const char* text) {
    std::free(gTextTables[table][line]);
    gTextTables[table][line] = static_cast<char*>(std::calloc(std::strlen(text) + 1, 1));
    std::strcpy(gTextTables[table][line], text);
}

// The centre of a record of the panel, where a player clicks it.
int16_t CentreX(int16_t record) {
    return static_cast<int16_t>((gLoadSaveList[record].x1 + gLoadSaveList[record].x2) / 2);
}
int16_t CentreY(int16_t record) {
    return static_cast<int16_t>((gLoadSaveList[record].y1 + gLoadSaveList[record].y2) / 2);
}

// Each test runs in a folder tree of its own with save and map folders. SetUp prepares only the
// files; a test calls Start when it is ready to hand over its script. The names and paths are
// relative to root.
class LoadSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kelvorn-ls-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same number may have left, since a stray save
        // would change the lists.
        fs::remove_all(root);
        fs::create_directories(root / "save");
        fs::create_directories(root / "map");
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
    }
    void TearDown() override {
        ResetLoadSaveState();
        SetHotspotList(nullptr);
        ResetGameModes();
        FreeAllTextTables();
        ResetUnitTable();
        ClearScreenObjects();
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        gNetworkGame = 0;
        gEmailGame = 0;
        // Only a test that got through PlatformInit has something to shut down, and the surfaces
        // go before the platform they were made on.
        if (started_) {
            ReleaseDisplaySurfaces();
            PlatformShutdown();
            started_ = false;
        }
        if (!scriptPath_.empty()) std::remove(scriptPath_.c_str());
        fs::remove_all(root);
    }
    // The headless platform with the script, the game on the battle map.
    void Start(const std::string& script) {
        // The script must be on disk before PlatformInit is given its path.
        scriptPath_ = (root / "script.txt").string();
        std::ofstream(scriptPath_) << script << "\n";
        PlatformOptions options;
        options.headless = true;
        options.scriptPath = scriptPath_;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        // Set right after the platform is up: if a later ASSERT leaves this function early,
        // TearDown still shuts the platform down.
        started_ = true;
        ASSERT_TRUE(CreateMainWindow("loadsave", TestWndProc));
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        ResetGameModes();
        ResetGuiState();
        ResetTextEntryState();
        ResetLoadSaveState();
        gAppActive = 1;
        PutText(TEXT_GUI, 240, "saved.");
        PutText(TEXT_GUI, 266, "New saved game");
        // The mode is set by hand and not through SetGameMode, so the battle map counts as current
        // without being entered.
        gGameMode = MODE_BATTLE_MAP;
        gLastGameMode = MODE_START;
        gOptionsReturnMode = MODE_BATTLE_MAP;
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // A missing file gives an empty string, so a test checks the size before it looks at a
    // position in the contents.
    std::string Read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A saved game with its description, of the game in memory.
    void WriteSave(const std::string& name, const char* description) {
        // The description travels through the global gSaveDescription into the saved bytes and
        // stays in that global afterwards.
        std::snprintf(gSaveDescription, sizeof gSaveDescription, "%s", description);
        std::string bytes;
        BuildSavedGame(bytes, false, false);
        Write("save/" + name, bytes);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        // A std::string may not be built from a null pointer, so an entry without a name is listed
        // as empty text.
        for (uint16_t i = 0; i < gSaveFileCount; ++i) names.push_back(gSaveFiles[i].name ? gSaveFiles[i].name : "");
        return names;
    }
    // A press and a release on the same spot make one click. Choosing a row on the save screen
    // runs the whole name and description entry inside this call, fed by the script, so a test can
    // check the files as soon as it returns.
    static void Click(int16_t record) {
        ScanButtons(MSG_LBUTTONDOWN, CentreX(record), CentreY(record));
        ScanButtons(MSG_LBUTTONUP, CentreX(record), CentreY(record));
    }
    // The first row whose entry has this name.
    static int16_t RowOf(const char* name) {
        // Looks only at the rows on the current page and stops at the end of a short list. The
        // result counts from the top of the page, as Click needs it; -1 means the name is not in
        // sight.
        for (int16_t row = 0; row < kSaveRows && gSaveListTop + row < gSaveFileCount; ++row) {
            if (std::strcmp(gSaveFiles[gSaveListTop + row].name, name) == 0) return row;
        }
        return -1;
    }
    fs::path root;
    std::string scriptPath_;
    bool started_ = false;
};

TEST_F(LoadSaveTest, TheLoadListShowsBothKindsInOneOrderByName) {
    Start("");
    // Written out of order, so the expected order can only come from sorting by name. The mail
    // file and the text file must not show up at all.
    WriteSave("bravo.sav", "second");
    WriteSave("alpha.csv", "first, a campaign");
    WriteSave("charlie.sav", "third");
    Write("save/delta.eml", "mail");
    Write("save/notes.txt", "text");
    SetGameMode(MODE_LOAD_GAME, false);
    EXPECT_EQ(gSaveMode, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"alpha.csv", "bravo.sav", "charlie.sav"}));
    ASSERT_NE(gSaveFiles[0].description, nullptr);
    EXPECT_STREQ(gSaveFiles[0].description, "first, a campaign");
    // Three entries take rows 0 to 2, so row 3 is the first empty one.
    EXPECT_EQ(gLoadSaveList[3].flags & HS_SHOWN, 0) << "rows without an entry are hidden";
    EXPECT_NE(gLoadSaveList[2].flags & HS_ENABLED, 0);
    EXPECT_EQ(gLoadSaveList[LOADSAVE_OK].flags & HS_ENABLED, 0) << "OK waits for a choice";

    // Saving lists the new-file entry first and only the ordinary games.
    LeaveLoadSaveScreen();
    SetGameMode(MODE_SAVE_GAME, false);
    EXPECT_EQ(gSaveMode, 1);
    // The campaign alpha.csv is missing here, and the new-file entry stands first although its
    // name would sort behind bravo.sav.
    EXPECT_EQ(Names(), (std::vector<std::string>{"New saved game", "bravo.sav", "charlie.sav"}));
    EXPECT_EQ(+gSaveFiles[0].newFile, 1);
}

TEST_F(LoadSaveTest, AFullFolderFillsTheListAndPagingStaysInside) {
    Start("");
    // More files than the list can hold. They are not saved games, only one letter each, but they
    // are listed all the same because the extension decides.
    for (int i = 0; i < 510; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "save/g%03d.sav", i);
        Write(name, "x");
    }
    SetGameMode(MODE_SAVE_GAME, false);
    ASSERT_EQ(gSaveFileCount, kSaveFileCapacity);
    // Entry 0 is the new file, so the first file on disk is entry 1.
    EXPECT_STREQ(gSaveFiles[1].name, "g000.sav");
    PageSaveFileListUp();
    EXPECT_EQ(gSaveListTop, 0);
    PageSaveFileListDown();
    EXPECT_EQ(gSaveListTop, 8);
    // A hundred pages of 8 rows run far past the end. The top must stop where the last page is
    // still full, and one page back from there is two pages before the end.
    for (int i = 0; i < 100; ++i) PageSaveFileListDown();
    EXPECT_EQ(gSaveListTop, kSaveFileCapacity - kSaveRows);
    PageSaveFileListUp();
    EXPECT_EQ(gSaveListTop, kSaveFileCapacity - 2 * kSaveRows);
}

TEST_F(LoadSaveTest, ANewNameAndDescriptionReplaceTheChosenSave) {
    // The name entry gets "river" and Return, the description entry the rest and Return, and the
    // click closes the notice after the save.
    Start("text river\nkey Return\ntext , at the river\nkey Return\nclick 400 300");
    WriteSave("old.sav", "an old game");
    SetGameMode(MODE_SAVE_GAME, false);
    const int16_t row = RowOf("old.sav");
    ASSERT_GE(row, 0);
    // The name entry starts with the chosen file's name; the typing goes after it.
    Click(row);
    EXPECT_FALSE(fs::exists(root / "save/old.sav")) << "the old file goes once the new one stands";
    const std::string saved = Read("save/oldriver.sav");
    // The description lies at byte 52 of the file; the size check keeps the comparison inside the
    // string.
    ASSERT_GT(saved.size(), 302u);
    // The description entry starts with the chosen file's own.
    EXPECT_STREQ(saved.data() + 52, "an old game, at the river");
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP)) << "the return screen, entered afresh";
}

// The new-file entry starts with both fields empty. "before" is still in gSaveDescription from
// WriteSave, so finding exactly "replaced" shows that it was not offered as a start. The name gets
// its extension and lands on the file that is already there.
TEST_F(LoadSaveTest, TheNewFileEntryWithAnExistingNameReplacesThatFile) {
    Start("text keep\nkey Return\ntext replaced\nkey Return\nclick 400 300");
    WriteSave("keep.sav", "before");
    SetGameMode(MODE_SAVE_GAME, false);
    Click(0);
    const std::string saved = Read("save/keep.sav");
    ASSERT_GT(saved.size(), 302u);
    EXPECT_STREQ(saved.data() + 52, "replaced");
}

TEST_F(LoadSaveTest, ASaveThatFailsKeepsTheChosenFile) {
    // Three Backspaces remove "old" from the name offered, and "dir" takes its place, so the save
    // aims at dir.sav.
    Start("key Backspace\nkey Backspace\nkey Backspace\ntext dir\nkey Return\ntext x\nkey Return\nclick 400 300");
    WriteSave("old.sav", "an old game");
    // A folder where the new file would go: the rename into place fails.
    fs::create_directories(root / "save/dir.sav");
    SetGameMode(MODE_SAVE_GAME, false);
    Click(RowOf("old.sav"));
    // The chosen file may only be deleted once the new one is in place; deleting it earlier would
    // lose both games here.
    EXPECT_TRUE(fs::exists(root / "save/old.sav"));
    EXPECT_EQ(gGameMode, uint32_t(MODE_SAVE_GAME)) << "a failed save stays on the screen";
    // The choice is still there, so OK stays enabled for another try.
    EXPECT_NE(gLoadSaveList[LOADSAVE_OK].flags & HS_ENABLED, 0);
}

// Escape drops the name already typed as well as the chosen row. With nothing selected OK is
// disabled again, as when the screen was entered.
TEST_F(LoadSaveTest, EscapeInTheNameClearsTheChoiceAndSavesNothing) {
    Start("text zulu\nkey Escape");
    SetGameMode(MODE_SAVE_GAME, false);
    Click(0);
    EXPECT_EQ(gSaveSelected, -1);
    EXPECT_FALSE(fs::exists(root / "save/zulu.sav"));
    EXPECT_EQ(gLoadSaveList[LOADSAVE_OK].flags & HS_ENABLED, 0);
}

TEST_F(LoadSaveTest, TwoClicksFarApartOnlyChooseADoubleClickLoads) {
    Start("click 400 300");
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.width = 10;
    gMapBlock.height = 10;
    // WriteMapFile writes the map block in memory, so the size is set first. The saved game names
    // this map, and loading it needs the file.
    ASSERT_TRUE(WriteMapFile((root / "map/a.map").string().c_str()));
    // The header is filled before WriteSave, which saves the game as it stands in memory.
    std::strcpy(gScenarioHeader.mapName, "a.map");
    gScenarioHeader.turnLimit = 5;
    gScenarioHeader.startDay = gScenarioHeader.startMonth = 1;
    WriteSave("game.sav", "a game");
    Write("save/broken.sav", "not a saved game");
    // Start leaves the battle map as the current and the return mode. With the start screen in its
    // place, arriving on the battle map at the end can only come from the load.
    gLastGameMode = MODE_START;
    gGameMode = MODE_START;
    gOptionsReturnMode = MODE_START;
    SetGameMode(MODE_LOAD_GAME, false);
    const int16_t row = RowOf("game.sav");
    Click(row);
    // Longer than a double click allows, so the second click counts as a first one again: the row
    // stays chosen and OK is enabled, but nothing is loaded.
    SleepMs(600);
    Click(row);
    EXPECT_EQ(gGameMode, uint32_t(MODE_LOAD_GAME)) << "600 ms apart: only chosen";
    EXPECT_EQ(gSaveSelected, gSaveListTop + row);
    EXPECT_NE(gLoadSaveList[LOADSAVE_OK].flags & HS_ENABLED, 0);
    // A broken file is refused with its reason (the script's click closes the notice).
    Click(RowOf("broken.sav"));
    // The second quick click tries to load the broken file. The refusal must leave the load screen
    // open, so that the good game can still be loaded from it.
    Click(RowOf("broken.sav"));
    EXPECT_EQ(gGameMode, uint32_t(MODE_LOAD_GAME));
    Click(row);
    Click(row);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
}

TEST_F(LoadSaveTest, InANetworkGameTheOptionsOfferOnlyQuittingAndLeaving) {
    Start("");
    // The same checks run without and with a network game, so loading and saving are seen enabled
    // in the first pass and disabled in the second. OK is off in both until an option is chosen.
    for (uint8_t network : {0, 1}) {
        SCOPED_TRACE(network);
        gNetworkGame = network;
        gGameMode = MODE_BATTLE_MAP;
        SetGameMode(MODE_LOADSAVE_OPTIONS, false);
        EXPECT_EQ((gLoadSaveOptionsList[LOADSAVE_OPTION_LOAD_GAME].flags & HS_ENABLED) != 0, !network);
        EXPECT_EQ((gLoadSaveOptionsList[LOADSAVE_OPTION_SAVE_GAME].flags & HS_ENABLED) != 0, !network);
        EXPECT_NE(gLoadSaveOptionsList[LOADSAVE_OPTION_QUIT_GAME].flags & HS_ENABLED, 0);
        EXPECT_NE(gLoadSaveOptionsList[LOADSAVE_OPTION_LEAVE].flags & HS_ENABLED, 0);
        EXPECT_EQ(gLoadSaveOptionsList[LOADSAVE_OPTION_OK].flags & HS_ENABLED, 0);
        LeaveLoadSaveOptionsScreen();
        EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    }
}

TEST_F(LoadSaveTest, AnOptionActsOnOkOrOnASecondQuickClick) {
    Start("");
    gGameMode = MODE_BATTLE_MAP;
    SetGameMode(MODE_LOADSAVE_OPTIONS, false);
    // The options panel has a hotspot list of its own, so Click, which reads the load and save
    // list, does not serve here. Five pixels in from the corner is inside the button.
    auto click = [](int16_t record) {
        const HotspotRecord& r = gLoadSaveOptionsList[record];
        ScanButtons(MSG_LBUTTONDOWN, r.x1 + 5, r.y1 + 5);
        ScanButtons(MSG_LBUTTONUP, r.x1 + 5, r.y1 + 5);
    };
    // A single click only marks the option; the panel stays open until OK is clicked.
    click(LOADSAVE_OPTION_SAVE_GAME);
    EXPECT_EQ(gOptionChoice, LOADSAVE_OPTION_SAVE_GAME);
    EXPECT_EQ(gGameMode, uint32_t(MODE_LOADSAVE_OPTIONS));
    click(LOADSAVE_OPTION_OK);
    EXPECT_EQ(gGameMode, uint32_t(MODE_SAVE_GAME));
    EXPECT_EQ(gLoadSaveReturnMode, uint32_t(MODE_BATTLE_MAP)) << "cancel goes back to the map, not the panel";
    LeaveLoadSaveScreen();
    SetGameMode(MODE_LOADSAVE_OPTIONS, false);
    // The other way to act: a second click on the same option in quick succession, without OK.
    // Load is used here, so the choice of save made earlier cannot stand in for the first click.
    click(LOADSAVE_OPTION_LOAD_GAME);
    click(LOADSAVE_OPTION_LOAD_GAME);
    EXPECT_EQ(gGameMode, uint32_t(MODE_LOAD_GAME));
}

}  // namespace
