// The text tables: the line rule, the loaders and writers, the slot allocator, and the shipped
// text files of all three languages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Gamefile.h"
#include "Settings.h"
#include "Text.h"
#include "mkdata/Mkdata.h"

namespace fs = std::filesystem;

namespace {

// Checks how text bytes become numbered table lines and how those lines get back to disk. The line
// reader splits raw bytes by the language's printable characters, the loaders store the lines in
// gTextTables, and the slot functions free and reuse entries without renumbering the others. Tests
// with the fixture work in a temporary folder with empty tables and default settings. gLanguageId
// selects both the character classes and the file extension, so a test that changes it resets the
// settings before relying on English again.
std::vector<std::string> SplitLines(const std::string& bytes, uint32_t language) {
    TextLineReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), language);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    return lines;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// the code under test opens it. Binary mode keeps the line ends exactly as given.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text files as the repository holds them.
fs::path SourceTextFolder() {
    // The first step up drops the file name, the next two leave unit and tests, which ends at the
    // repository root. If the compiler recorded a relative path, the result depends on the working
    // directory.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "text";
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, even when several test
        // processes run at once.
        root = fs::temp_directory_path() / ("kelvorn-text-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under the same name, and its files would
        // make a missing-file check pass or fail wrongly.
        fs::remove_all(root);
        fs::create_directories(root);
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        ResetSettings();
        FreeAllTextTables();
    }
    void TearDown() override {
        FreeAllTextTables();
        ResetSettings();
        fs::remove_all(root);
    }
    std::string Path(const std::string& name) const { return (root / name).string(); }
    // Puts texts into the first slots of a table; null leaves a slot empty.
    static void FillSlots(uint8_t table, const std::vector<const char*>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            // The old text is released before the slot is overwritten, or it would leak. New texts
            // come from malloc because the slots are released with free.
            std::free(gTextTables[table][i]);
            gTextTables[table][i] = texts[i] ? static_cast<char*>(std::malloc(std::strlen(texts[i]) + 1)) : nullptr;
            if (texts[i]) std::strcpy(gTextTables[table][i], texts[i]);
        }
    }
    fs::path root;
};

TEST(TextLineRule, SplitsByTheLanguagesCharacterClasses) {
    const std::string longLine(300, 'x');
    struct Case {
        const char* what;
        uint32_t language;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A byte that is not printable in the language ends the line and is dropped, and a run of such
    // bytes gives no empty lines. The row with a zero byte passes its length, 5, since a plain
    // literal would stop after the a. The 300 byte line comes out as 255 and 45 bytes, so nothing
    // is lost at the cut.
    const Case cases[] = {
        {"English ends a line at 0xE9", LANGUAGE_ENGLISH, "caf\xE9 noir", {"caf", " noir"}},
        {"German keeps 0xE9", LANGUAGE_GERMAN, "caf\xE9 noir", {"caf\xE9 noir"}},
        {"French keeps the ligature and quotes",
         LANGUAGE_FRENCH,
         "\xAB"
         "c\x9Cur\xBB",
         {"\xAB"
          "c\x9Cur\xBB"}},
        {"Windows line ends", LANGUAGE_ENGLISH, "one\r\ntwo\r\n", {"one", "two"}},
        {"blank lines take no number", LANGUAGE_ENGLISH, "a\n\n\r\n\r\nb\n", {"a", "b"}},
        {"tabs end lines", LANGUAGE_ENGLISH, "name\tvalue", {"name", "value"}},
        {"control bytes end lines",
         LANGUAGE_GERMAN,
         std::string("a\0b\x7F"
                     "c",
                     5),
         {"a", "b", "c"}},
        {"unassigned code and no-break space end lines",
         LANGUAGE_GERMAN,
         "a\x81"
         "b\xA0"
         "c",
         {"a", "b", "c"}},
        {"another language number reads as English", 3, "caf\xE9", {"caf"}},
        {"a long line is cut after 255", LANGUAGE_ENGLISH, longLine, {longLine.substr(0, 255), longLine.substr(255)}},
        {"no printable byte, no line", LANGUAGE_ENGLISH, "\r\n\t\r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.bytes, c.language), c.lines) << c.what;
}

TEST(TextLineRule, CharacterClassesFollowTheLanguage) {
    struct Case {
        uint8_t byte;
        bool english, german;
    };
    // The rows take both sides of the ASCII range and then the upper half, where English accepts
    // none of the listed bytes. 0x9D and 0xA0 are refused in German and French too.
    const Case cases[] = {
        {' ', true, true},   {'~', true, true},   {'\t', false, false}, {0x7F, false, false},
        {0x80, false, true}, {0x8C, false, true}, {0x9F, false, true},  {0xC0, false, true},
        {0xD7, false, true}, {0xFF, false, true}, {0x9D, false, false}, {0xA0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTextPrintableIn(LANGUAGE_ENGLISH, c.byte), c.english) << int(c.byte);
        EXPECT_EQ(IsTextPrintableIn(LANGUAGE_GERMAN, c.byte), c.german) << int(c.byte);
        // French is held to the German column, as both use the same class for these bytes.
        EXPECT_EQ(IsTextPrintableIn(LANGUAGE_FRENCH, c.byte), c.german) << int(c.byte);
    }
    // IsTextPrintable takes its language from gLanguageId, so the same byte changes class with the
    // setting. This test has no fixture and must reset the settings itself.
    gLanguageId = LANGUAGE_FRENCH;
    EXPECT_TRUE(IsTextPrintable(0xE9));
    ResetSettings();
    EXPECT_FALSE(IsTextPrintable(0xE9));
}

TEST_F(TextTest, ATableHoldsAThousandLinesAndNoMore) {
    std::string bytes;
    // Five lines more than a table holds: the surplus is dropped without an error, the return
    // value is the number stored, and 999 is the last valid line.
    for (int i = 0; i < 1005; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(FillTextTable(TEXT_TIPS, bytes.data(), static_cast<uint32_t>(bytes.size()), "tips"), 1000);
    EXPECT_STREQ(GetText(TEXT_TIPS, 999), "line 999");
    EXPECT_EQ(GetText(TEXT_TIPS, 1000), nullptr);
    // kTextTableCount is one past the last table number, so the call must store nothing.
    EXPECT_EQ(FillTextTable(kTextTableCount, bytes.data(), 10, "none"), 0);
}

TEST_F(TextTest, AllocTextSlotPrefersAFreeSlotAnywhere) {
    // After the next call slot 2 is a hole and slot 4 is freed. The freed slot is handed out first
    // although the hole comes earlier, then the hole, and then slot 5 behind the used ones.
    FillSlots(TEXT_SCENARIO, {"a", "b", nullptr, "c", "d"});
    FreeTextSlot(TEXT_SCENARIO, 4);
    int32_t line = AllocTextSlot(TEXT_SCENARIO, 21);
    EXPECT_EQ(line, 4);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 4), "");  // a fresh zeroed block
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 21), 2);
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 21), 5);

    // Failure is -1, since 0 is a valid line number. A bad table, a size of zero and a full table
    // all give it.
    EXPECT_EQ(AllocTextSlot(kTextTableCount, 21), -1);
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 0), -1);
    while (CountTextEntries(TEXT_SCENARIO) < kTextTableLines) ASSERT_GE(AllocTextSlot(TEXT_SCENARIO, 4), 0);
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 4), -1);
}

TEST_F(TextTest, FreeTextSlotKeepsLaterLineNumbers) {
    FillSlots(TEXT_SCENARIO_UNITS, {"first", "second", "third"});
    FreeTextSlot(TEXT_SCENARIO_UNITS, 1);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 1), "FREE");
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 2), "third");
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO_UNITS), 3);
    FreeTextSlot(TEXT_SCENARIO_UNITS, 5);     // an empty slot stays empty
    FreeTextSlot(TEXT_SCENARIO_UNITS, -1);    // out of range: nothing
    FreeTextSlot(TEXT_SCENARIO_UNITS, 1000);  // likewise
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO_UNITS), 3);
    EXPECT_EQ(CountTextEntries(kTextTableCount), 0);
}

TEST(ScenarioTextNames, SuffixAndLanguage) {
    struct Case {
        uint32_t language;
        const char* scenario;
        const char* main;
        const char* units;
    };
    // A _m or _u already at the end of the name is replaced, not doubled, so either text file's
    // name leads to the same pair. The folder part is kept, and a name without an extension works
    // as well.
    const Case cases[] = {
        {LANGUAGE_ENGLISH, "battle.scn", "battle_m.txt", "battle_u.txt"},
        {LANGUAGE_ENGLISH, "battle_m.scn", "battle_m.txt", "battle_u.txt"},
        {LANGUAGE_ENGLISH, "maps/battle_u.scn", "maps/battle_m.txt", "maps/battle_u.txt"},
        {LANGUAGE_ENGLISH, "battle", "battle_m.txt", "battle_u.txt"},
        {LANGUAGE_GERMAN, "battle.scn", "battle_m.deu", "battle_u.deu"},
        {LANGUAGE_FRENCH, "battle.scn", "battle_m.fra", "battle_u.fra"},
    };
    char out[64];
    for (const Case& c : cases) {
        gLanguageId = c.language;
        ASSERT_TRUE(MakeScenarioTextName(c.scenario, "_m", out, sizeof out)) << c.scenario;
        EXPECT_STREQ(out, c.main);
        ASSERT_TRUE(MakeScenarioTextName(c.scenario, "_u", out, sizeof out)) << c.scenario;
        EXPECT_STREQ(out, c.units);
    }
    // There is no fixture here to restore the language, and the size check below counts on the
    // English extension.
    ResetSettings();
    char small[12];  // "battle_m.txt" needs 13 bytes
    EXPECT_FALSE(MakeScenarioTextName("battle.scn", "_m", small, sizeof small));
    EXPECT_FALSE(MakeScenarioTextName(nullptr, "_m", out, sizeof out));
}

TEST(FileNameHelpers, LanguageAndMapExtensions) {
    const std::pair<uint32_t, const char*> languages[] = {
        {LANGUAGE_ENGLISH, "gui030.txt"}, {LANGUAGE_GERMAN, "gui030.deu"}, {LANGUAGE_FRENCH, "gui030.fra"}};
    char out[16];
    for (const auto& [language, expected] : languages) {
        gLanguageId = language;
        ASSERT_TRUE(MakeLanguageFileName("gui030", out, sizeof out));
        EXPECT_STREQ(out, expected);
    }
    ResetSettings();
    // The name has 11 characters; with the extension and the terminator it needs 16 bytes, more
    // than the 12 offered.
    EXPECT_FALSE(MakeLanguageFileName("a-long-name", out, 12));

    struct Case {
        const char* in;
        uint32_t capacity;
        bool ok;
        const char* out;
    };
    // Only the part after the last dot is replaced. battle.map takes 11 bytes with its terminator,
    // so a capacity of 10 is refused and the name must be left as it was.
    const Case cases[] = {
        {"battle.scn", 16, true, "battle.map"},
        {"battle", 16, true, "battle.map"},
        {"a.b.c", 16, true, "a.b.map"},
        {"battle.scn", 10, false, "battle.scn"},
    };
    for (const Case& c : cases) {
        char name[16];
        std::strcpy(name, c.in);
        EXPECT_EQ(SetMapExtension(name, c.capacity), c.ok) << c.in;
        EXPECT_STREQ(name, c.out);
    }
}

TEST_F(TextTest, SaveScenarioTextCompactsHolesAndKeepsFreeSlots) {
    // Slot 1 is a real hole, while slot 3 holds an empty text, which is a used entry.
    FillSlots(TEXT_SCENARIO, {"Iron Bridge", nullptr, "Hill 203", "", "Depot"});
    FreeTextSlot(TEXT_SCENARIO, 4);
    FillSlots(TEXT_SCENARIO_UNITS, {"old", "1st Guards"});
    ResetScenarioUnitNames();
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 0), "dummy");
    char name[kPathMax];
    std::snprintf(name, sizeof name, "%s", Path("battle.txt").c_str());
    EXPECT_TRUE(SaveScenarioText(name, sizeof name));
    // The buffer is both input and output: it is rewritten for each file and ends up holding the
    // name of the units file, which was written last.
    EXPECT_EQ(std::string(name), Path("battle_u.txt"));
    // The hole is left out; an empty text and a freed one keep their lines.
    EXPECT_EQ(ReadFile(root / "battle_m.txt"), "Iron Bridge\r\nHill 203\r\nFREE\r\nFREE\r\n");
    EXPECT_EQ(ReadFile(root / "battle_u.txt"), "dummy\r\n1st Guards\r\n");

    ASSERT_TRUE(LoadScenarioText(Path("battle.scn").c_str()));
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 1), "Hill 203");
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO), 4);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 1), "1st Guards");
}

TEST_F(TextTest, LoadScenarioTextNeedsBothFiles) {
    WriteFile(root / "battle_m.txt", "Title\r\n");
    // With the units file absent the load must report failure, even though the main text is there.
    EXPECT_FALSE(LoadScenarioText(Path("battle.scn").c_str()));
    WriteFile(root / "battle_u.txt", "dummy\r\n");
    gLanguageId = LANGUAGE_GERMAN;
    EXPECT_FALSE(LoadScenarioText(Path("battle.scn").c_str()));  // no German texts
    ResetSettings();
    EXPECT_TRUE(LoadScenarioText(Path("battle_u.scn").c_str()));
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Title");
    FreeScenarioText();
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO) + CountTextEntries(TEXT_SCENARIO_UNITS), 0);
}

TEST_F(TextTest, ReadScenarioTitleTakesTheFirstLineBounded) {
    WriteFile(root / "battle_m.txt", "\r\n\r\nOperation Anvil\r\nBridge\r\n");
    // This file exists but holds no line. The call then succeeds and leaves the caller's buffer
    // alone, so a caller should put a default in it first.
    WriteFile(root / "empty_m.txt", "\r\n");
    char title[32] = "unchanged";
    EXPECT_TRUE(ReadScenarioTitle(Path("battle.scn").c_str(), title, sizeof title));
    EXPECT_STREQ(title, "Operation Anvil");
    // Six bytes hold five characters and the terminator; a long title is cut and still counts as
    // success.
    char shortTitle[6];
    EXPECT_TRUE(ReadScenarioTitle(Path("battle.scn").c_str(), shortTitle, sizeof shortTitle));
    EXPECT_STREQ(shortTitle, "Opera");
    std::strcpy(title, "unchanged");
    EXPECT_TRUE(ReadScenarioTitle(Path("empty.scn").c_str(), title, sizeof title));
    EXPECT_STREQ(title, "unchanged");
    EXPECT_FALSE(ReadScenarioTitle(Path("missing.scn").c_str(), title, sizeof title));
    EXPECT_FALSE(ReadScenarioTitle(Path("battle.scn").c_str(), nullptr, 32));
}

TEST_F(TextTest, LoadCampaignTextKeepsTheBodyRaw) {
    WriteFile(root / "scenario/iron.txt", "Iron Road\r\nThe first day.\r\n\tIndented\r\n");
    WriteFile(root / "scenario/iron.deu",
              "Eiserne Stra\xDF"
              "e\r\nDer erste Tag.");
    WriteFile(root / "scenario/bare.txt", "\r\nNo title here");
    ASSERT_TRUE(LoadCampaignText("iron"));
    EXPECT_STREQ(gCampaignTitle, "Iron Road");
    // The body starts at the line end that closed the title and is not split into lines, so line
    // ends and tabs stay in it.
    EXPECT_STREQ(gCampaignBody, "\r\nThe first day.\r\n\tIndented\r\n");
    ASSERT_TRUE(LoadCampaignText("iron.cam"));  // the extension gives way to the language's
    EXPECT_STREQ(gCampaignTitle, "Iron Road");

    gLanguageId = LANGUAGE_GERMAN;
    ASSERT_TRUE(LoadCampaignText("iron"));
    EXPECT_STREQ(gCampaignTitle,
                 "Eiserne Stra\xDF"
                 "e");
    EXPECT_STREQ(gCampaignBody, "\r\nDer erste Tag.");
    ResetSettings();

    ASSERT_TRUE(LoadCampaignText("bare"));
    // The title is what stands before the first line end. Here that is nothing, so the pointer is
    // null and the whole file becomes the body; users of the title have to expect null.
    EXPECT_EQ(gCampaignTitle, nullptr);
    EXPECT_STREQ(gCampaignBody, "\r\nNo title here");
    // A failed load also drops the texts of the load before it, so no old campaign text can be
    // shown by mistake.
    EXPECT_FALSE(LoadCampaignText("missing"));
    EXPECT_EQ(gCampaignTitle, nullptr);
    EXPECT_EQ(gCampaignBody, nullptr);
}

TEST_F(TextTest, EquipmentNamesRoundTripWithTheirNumbers) {
    FillSlots(TEXT_EQUIP, {"M1 Abrams", nullptr, "T-90"});
    // FillSlots touches the slots alone, so the count that goes with them is set by hand.
    gEquipNameCount = 3;
    ASSERT_TRUE(WriteEquipText(Path("equip.txt").c_str()));
    EXPECT_EQ(ReadFile(root / "equip.txt"), "M1 Abrams\r\nFREE\r\nT-90\r\n");
    ASSERT_TRUE(LoadEquipText(Path("equip.txt").c_str()));
    EXPECT_EQ(gEquipNameCount, 3);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 2), "T-90");
    EXPECT_FALSE(LoadEquipText(Path("missing.txt").c_str()));
    EXPECT_EQ(gEquipNameCount, 0);
}

TEST_F(TextTest, ScenarioDescriptionIsWrittenWhole) {
    // The buffer is cleared first so that the bytes behind the text are known; the file holds the
    // entire fixed-size buffer, not just the part up to the terminator.
    std::memset(gScenarioDescription, 0, sizeof gScenarioDescription);
    std::strcpy(gScenarioDescription, "Hold the bridge.");
    fs::create_directories(root / "userscen");
    ASSERT_TRUE(WriteScenarioPly(Path("userscen/battle.ply").c_str()));
    std::string bytes = ReadFile(root / "userscen/battle.ply");
    ASSERT_EQ(bytes.size(), kScenarioDescriptionSize);
    EXPECT_EQ(bytes.substr(0, 16), "Hold the bridge.");
    EXPECT_EQ(bytes[500], '\0');
}

TEST_F(TextTest, InitGlobalTextStopsAtTheFirstMissingFile) {
    WriteFile(root / "Equip30.deu", "Ausr\xFCstung\r\n");
    WriteFile(root / "gui030.deu", "Vereinigte Staaten\r\nRussland\r\n");
    WriteFile(root / "gui030.txt", "United States\r\n");
    gLanguageId = LANGUAGE_GERMAN;
    EXPECT_FALSE(InitGlobalText());  // no name030.deu
    EXPECT_STREQ(GetText(TEXT_EQUIP, 0), "Ausr\xFCstung");
    EXPECT_STREQ(GetText(TEXT_GUI, 1), "Russland");
    EXPECT_EQ(gEquipNameCount, 1);
    EXPECT_EQ(gTipCount, 0);
}

// The shipped text files: every language loads, the languages agree line for line, the lines the
// game addresses exist, and only the format lines hold '%'.
TEST_F(TextTest, ShippedTextFilesLoadInEveryLanguage) {
    ASSERT_TRUE(fs::is_directory(SourceTextFolder())) << SourceTextFolder();
    for (const auto& entry : fs::directory_iterator(SourceTextFolder())) {
        fs::copy_file(entry.path(), root / entry.path().filename());
    }
    // The highest line each table's users address, plus one.
    const std::pair<uint8_t, int32_t> needed[] = {
        {TEXT_EQUIP, 1}, {TEXT_GUI, 637}, {TEXT_NAMES, 1000}, {TEXT_MISC, 44}, {TEXT_TIPS, 30}};
    // Format lines and the specifiers they must hold, in order.
    const std::pair<int32_t, const char*> guiFormats[] = {{218, "%s"},   {219, "%d%s"}, {220, "%s%d%d"},
                                                          {316, "%s%s"}, {509, "%d%%"}, {575, "%d%d"}};
    // Collects each percent sign with the character after it and goes on behind both, so %d%%
    // gives %d and then %%. A flag or width would show up in place of the conversion letter and
    // fail the comparison.
    auto specifiers = [](const char* text) {
        std::string found;
        for (const char* p = std::strchr(text, '%'); p && p[1]; p = std::strchr(p + 2, '%')) found += {p[0], p[1]};
        return found;
    };
    std::vector<int32_t> englishCounts;
    for (uint32_t language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN, LANGUAGE_FRENCH}) {
        gLanguageId = language;
        ASSERT_TRUE(InitGlobalText()) << language;
        std::vector<int32_t> counts;
        for (const auto& [table, lines] : needed) {
            counts.push_back(CountTextEntries(table));
            EXPECT_GE(counts.back(), lines) << language << " table " << int(table);
        }
        // The first language loaded sets the counts the other two must match, as the game uses the
        // same line numbers in every language.
        if (englishCounts.empty()) englishCounts = counts;
        EXPECT_EQ(counts, englishCounts) << language;
        EXPECT_EQ(gTipCount, CountTextEntries(TEXT_TIPS));
        // Lines without an entry in guiFormats expect an empty string, so a stray percent sign in
        // a translation fails just as a missing specifier does.
        for (int32_t line = 0; line < CountTextEntries(TEXT_GUI); ++line) {
            std::string expected;
            for (const auto& [formatLine, format] : guiFormats) {
                if (formatLine == line) expected = format;
            }
            EXPECT_EQ(specifiers(GetText(TEXT_GUI, line)), expected) << language << " gui line " << line;
        }
        for (uint8_t table : {TEXT_MISC, TEXT_NAMES, TEXT_TIPS}) {
            for (int32_t line = 0; line < CountTextEntries(table); ++line) {
                EXPECT_EQ(std::strchr(GetText(table, line), '%'), nullptr) << int(table) << " line " << line;
            }
        }
        // Points at the last character of the line, which has to be a space in every language;
        // editors that trim line ends would remove it.
        EXPECT_STREQ(GetText(TEXT_MISC, 28) + std::strlen(GetText(TEXT_MISC, 28)) - 1, " ");
    }
}

TEST(MkdataTexts, CopiesTheTextFilesIntoTheInstallFolder) {
    const fs::path root = fs::temp_directory_path() / ("kelvorn-mkdata-texts-" + std::to_string(::getpid()));
    fs::remove_all(root);
    WriteFile(root / "text/gui030.txt", "Back\r\n");
    WriteFile(root / "text/README.md", "notes");
    // An older copy whose name differs only in case must be replaced, not left beside the new
    // file. The check that it is gone needs a file system that tells upper from lower case.
    WriteFile(root / "install/GUI030.TXT", "old");
    mkdata::MkdataContext context;
    context.options.installDir = root / "install";
    context.options.textDir = root / "text";
    std::string error;
    ASSERT_TRUE(mkdata::CopyTextFiles(context, error)) << error;
    EXPECT_EQ(ReadFile(root / "install/gui030.txt"), "Back\r\n");
    EXPECT_FALSE(fs::exists(root / "install/GUI030.TXT"));
    EXPECT_FALSE(fs::exists(root / "install/README.md"));

    // A missing source folder is an error with a message, not an empty copy that counts as
    // success.
    context.options.textDir = root / "missing";
    EXPECT_FALSE(mkdata::CopyTextFiles(context, error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(root);
}

}  // namespace
