// The install folder, its fall-back to the CD folder, and whole-file loading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Gamefile.h"

namespace fs = std::filesystem;

namespace {

// The parent folders are made first because ofstream does not create them. The stream is a
// temporary that closes at the end of its statement, so the bytes are readable once this returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets its own root with an install and a cd folder. An empty gCdDir stands for no CD,
// and UseCd switches the fall-back on before SetupDirectoriesAt is called.
class GamefileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs that run at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("kelvorn-gamefile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "install");
        fs::create_directories(root / "cd");
        gCdDir[0] = '\0';
    }
    void TearDown() override {
        gCdDir[0] = '\0';
        fs::remove_all(root);
    }
    // The closing slash matters, because folder names such as sfx/ are expected straight after it.
    void UseCd() { std::snprintf(gCdDir, sizeof gCdDir, "%s/", (root / "cd").c_str()); }
    std::string Install() const { return (root / "install").string(); }
    fs::path root;
};

TEST_F(GamefileTest, FoldersFallBackToTheCdOnlyWhenEmpty) {
    WriteFile(root / "install/map/tiles.s16", "x");
    WriteFile(root / "install/cine/readme.txt", "x");  // cine takes any file
    fs::create_directories(root / "install/sfx");      // sfx wants a *.bnk
    UseCd();
    ASSERT_TRUE(SetupDirectoriesAt(Install()));
    EXPECT_EQ(std::string(gMapDir), Install() + "/map/");
    EXPECT_EQ(std::string(gCineDir), Install() + "/cine/");
    // The install sfx folder exists but holds no *.bnk, so it counts as empty. The CD path is
    // chosen even though no cd/sfx folder was made here.
    EXPECT_EQ(std::string(gSfxDir), (root / "cd/sfx/").string());
    // The save folder holds no files either, yet it stays in the install folder when a CD is set.
    EXPECT_EQ(std::string(gSaveDir), Install() + "/save/");

    // With its only file gone the map folder counts as empty. The choice is made afresh at each
    // SetupDirectoriesAt call.
    fs::remove(root / "install/map/tiles.s16");
    ASSERT_TRUE(SetupDirectoriesAt(Install()));
    EXPECT_EQ(std::string(gMapDir), (root / "cd/map/").string());
}

TEST_F(GamefileTest, WithoutACdFolderEverythingStaysInstalled) {
    ASSERT_TRUE(SetupDirectoriesAt(Install()));
    EXPECT_EQ(std::string(gMapDir), Install() + "/map/");
    EXPECT_EQ(std::string(gSfxDir), Install() + "/sfx/");
}

TEST_F(GamefileTest, LoadDataFileByKind) {
    ASSERT_TRUE(SetupDirectoriesAt(Install()));
    // Written as Battle.SCN and asked for as battle.scn, so the lookup must ignore case even where
    // the file system does not.
    WriteFile(root / "install/scenario/Battle.SCN", "scenario");
    WriteFile(root / "install/save/game.sav", "saved");
    WriteFile(root / "install/empty.txt", "");

    uint32_t size = 77;
    // Without a buffer from the caller the function allocates one, and the caller releases it with
    // free.
    char* text = static_cast<char*>(LoadDataFile("battle.scn", DIR_SCENARIO, &size, nullptr));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(std::string(text), "scenario");  // a terminator follows the last byte
    std::free(text);

    // The file exists, but in the save folder. The kind names the one folder searched, so this
    // gives null.
    EXPECT_EQ(LoadDataFile("game.sav", DIR_SCENARIO, &size, nullptr), nullptr);
    // An odd starting value shows whether a failed load writes to the size.
    size = 77;
    EXPECT_EQ(LoadDataFile("empty.txt", DIR_INSTALL, &size, nullptr), nullptr);
    EXPECT_EQ(size, 77u);  // left as it was

    std::string full = (root / "install/save/game.sav").string();
    // With DIR_NONE the name is taken as a complete path.
    void* whole = LoadDataFile(full.c_str(), DIR_NONE, &size, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(size, 5u);
    std::free(whole);
}

TEST_F(GamefileTest, CallersBufferIsNeverOverrun) {
    ASSERT_TRUE(SetupDirectoriesAt(Install()));
    WriteFile(root / "install/save/game.sav", "saved");
    // Four bytes for a file of five: the length has to be checked before anything is copied, so
    // the old letters survive.
    char small[4] = {'a', 'b', 'c', 'd'};
    uint32_t size = 0;
    EXPECT_EQ(LoadDataFile("game.sav", DIR_SAVE, &size, small, sizeof small), nullptr);
    EXPECT_EQ(std::memcmp(small, "abcd", 4), 0);
    // Exactly five bytes are enough, so no room is asked for a terminator in a caller's buffer.
    char fits[5];
    EXPECT_EQ(LoadDataFile("game.sav", DIR_SAVE, &size, fits, sizeof fits), fits);
    EXPECT_EQ(std::memcmp(fits, "saved", 5), 0);
}

TEST_F(GamefileTest, ListFilesKeepsToTheTable) {
    ASSERT_TRUE(SetupDirectoriesAt(Install()));
    for (const char* name : {"b.sav", "A.sav", "c.sav", "note.txt"}) WriteFile(root / "install/save" / name, "x");
    fs::create_directories(root / "install/save/sub");
    // Three saves match but the table holds two. Listing stops there and gives the first two by
    // name, though b.sav was written first.
    FileEntry entries[2] = {};
    EXPECT_EQ(ListFiles(entries, 2, gSaveDir, "*.sav", false), 2);
    EXPECT_STREQ(entries[0].name, "A.sav");
    EXPECT_STREQ(entries[1].name, "b.sav");
    FreeFileEntries(entries, 2);
    // With the last argument true only folders are listed, so the four files beside sub do not
    // appear.
    EXPECT_EQ(ListFiles(entries, 2, gSaveDir, "*.*", true), 1);
    EXPECT_STREQ(entries[0].name, "sub");
    EXPECT_EQ(entries[0].attributes, FILE_ATTR_DIRECTORY);
    FreeFileEntries(entries, 2);
    EXPECT_EQ(ListFiles(entries, 2, gSaveDir, "*.xyz", false), 0);
}

TEST(FileNames, Editing) {
    struct Case {
        const char* in;
        const char* stripped;
        const char* suffixed;  // with "_u"
        const char* unsuffixed;
    } cases[] = {
        {"battle.txt", "battle", "battle_u.txt", "battle.txt"},
        {"battle_m.txt", "battle_m", "battle_m_u.txt", "battle.txt"},
        {"noext", "noext", "noext", "noext"},
        {"a.b.c", "a.b", "a.b_u.c", "a.b.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char name[32];
        // The three functions edit the name in place, so each one starts from a fresh copy.
        std::strcpy(name, c.in);
        StripExtension(name);
        EXPECT_STREQ(name, c.stripped);
        std::strcpy(name, c.in);
        InsertNameSuffix(name, sizeof name, "_u");
        EXPECT_STREQ(name, c.suffixed);
        std::strcpy(name, c.in);
        StripNameSuffix(name);
        EXPECT_STREQ(name, c.unsuffixed);
    }
    // Ten characters and the terminator fill all 11 bytes. The suffix would need 13, so the call
    // fails and leaves the name whole.
    char tight[11] = "battle.txt";
    EXPECT_FALSE(InsertNameSuffix(tight, sizeof tight, "_u"));
    EXPECT_STREQ(tight, "battle.txt");
    char base[16];
    // Both kinds of slash separate folders, so the name starts after the last of either.
    EXPECT_TRUE(GetBaseName("maps/east\\front.map", base, sizeof base));
    EXPECT_STREQ(base, "front.map");
    EXPECT_FALSE(GetBaseName(nullptr, base, sizeof base));
}

}  // namespace
