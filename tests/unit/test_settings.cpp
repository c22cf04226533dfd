// The settings file and the language file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Gamefile.h"
#include "Settings.h"

namespace fs = std::filesystem;

namespace {

// Places settings and language files in an empty temporary root and checks the globals that
// loading them fills, and the bytes that saving writes. The settings outlive a test, so they are
// reset before and after each one.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kelvorn-settings-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        ResetSettings();
    }
    void TearDown() override {
        fs::remove_all(root);
        ResetSettings();
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // A missing file gives an empty vector, which the caller's size check then catches.
    std::vector<uint8_t> Read(const char* name) {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path root;
};

TEST_F(SettingsTest, WithoutAFileTheStartValuesStand) {
    EXPECT_FALSE(LoadSettingsFile());
    EXPECT_EQ(gShowTips, 1);
    EXPECT_EQ(gShowHexGrid, 0);
    EXPECT_EQ(gInitFile.musicVolume, 100);
    EXPECT_EQ(gInitFile.effectsOn, 1);
}

TEST_F(SettingsTest, SaveWritesAllFortyBytes) {
    gShowTips = 0;
    gShowHexGrid = 1;
    gInitFile.musicVolume = 35;
    ASSERT_TRUE(SaveSettingsFile());
    std::vector<uint8_t> bytes = Read("kelvorn.int");
    ASSERT_EQ(bytes.size(), 40u);
    // Four 16-bit volumes, low byte first, then one byte per switch: music, effects, hex grid,
    // tips. The last two are 1 and 0, the reverse of their start values.
    const uint8_t head[12] = {35, 0, 100, 0, 127, 0, 127, 0, 1, 1, 1, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    for (size_t i = 12; i < 40; ++i) EXPECT_EQ(bytes[i], 0) << i;

    // Wipes the saved values from memory, so that they can only come back from the file.
    ResetSettings();
    ASSERT_TRUE(LoadSettingsFile());
    EXPECT_EQ(gInitFile.musicVolume, 35);
    EXPECT_EQ(gShowTips, 0);
    EXPECT_EQ(gShowHexGrid, 1);
}

TEST_F(SettingsTest, ShortFileAndOutOfRangeVolumes) {
    // Ten bytes end just after the effects switch. 0x012C is 300, past the range, and loads as
    // 100.
    Write("kelvorn.int", {0x2C, 0x01, 50, 0, 9, 0, 9, 0, 0, 1});  // music 300, effects 50
    gShowTips = 1;
    gShowHexGrid = 1;
    ASSERT_TRUE(LoadSettingsFile());
    EXPECT_EQ(gInitFile.musicVolume, 100);
    EXPECT_EQ(gInitFile.effectsVolume, 50);
    EXPECT_EQ(gInitFile.musicOn, 0);
    // The two switches were not in the file, so the record's zeros switch both off.
    EXPECT_EQ(gShowTips, 0);
    EXPECT_EQ(gShowHexGrid, 0);
}

// The word must stand at the start of the text in lower case; what follows it does not matter. No
// match leaves English, yet the load still succeeds, even for an empty file.
TEST_F(SettingsTest, LanguageFile) {
    struct Case {
        std::string text;
        uint32_t language;
    } cases[] = {
        {"german", LANGUAGE_GERMAN},  {"germanic texts\n", LANGUAGE_GERMAN},
        {"German", LANGUAGE_ENGLISH}, {"french", LANGUAGE_FRENCH},
        {"germ", LANGUAGE_ENGLISH},   {"", LANGUAGE_ENGLISH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("lang.cfg", std::vector<uint8_t>(c.text.begin(), c.text.end()));
        gLanguageId = LANGUAGE_ENGLISH;
        EXPECT_TRUE(LoadLanguageConfigFile());
        EXPECT_EQ(gLanguageId, c.language);
    }
    // Only the bytes read count: what the buffer held before does not complete a short word.
    char stale[] = "german";
    // Length 4 covers only "germ", though the buffer goes on with the rest.
    EXPECT_EQ(LanguageFromConfigText(stale, 4), LANGUAGE_ENGLISH);
    fs::remove(root / "lang.cfg");
    gLanguageId = LANGUAGE_ENGLISH;
    EXPECT_FALSE(LoadLanguageConfigFile());
    EXPECT_EQ(gLanguageId, LANGUAGE_ENGLISH);
    EXPECT_STREQ(GetLanguageTextExtension(), ".txt");
}

}  // namespace
