// The high scores: the file's layout, the score of a campaign, the place a new score takes, the
// file's round trip with a missing file, short names and repaired nations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Dossier.h"
#include "Gamefile.h"
#include "HighScore.h"
#include "Scenario.h"
#include "Text.h"
#include "layout_check.h"

namespace fs = std::filesystem;

namespace {

// The rows must tile the record without gaps: the flag takes byte 0, the dossier bytes 1 to 1184
// and the score bytes 1185 and 1186. That makes 1187 bytes an entry, the stride the parsing test
// below uses to address its raw image.
TEST(HighScoreLayout, EntryFieldByField) {
    using R = HighScoreEntry;
    ExpectRecordLayout<R>(kHighScoreLayout,
                          {
                              {"used", 0, 1, [](const R& r) { return r.used; }},
                              {"dossier", 1, 1184, [](const R& r) { return static_cast<uint8_t>(r.dossier.name[0]); }},
                              {"score", 1185, 2, [](const R& r) { return r.score; }},
                          });
}

class HighScoreTest : public ::testing::Test {
protected:
    // The directory name joins the process id and the test's name, so tests running in parallel
    // processes do not write to the same score file. It is removed before it is created because an
    // earlier run with the same id may have left files there.
    void SetUp() override {
        root = fs::temp_directory_path() / ("kelvorn-hs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        ClearHighScores();
        ClearDossiers();
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    }
    // The last test fills the name table with lines from calloc and has no release of its own, so
    // the text tables are freed here for every test.
    void TearDown() override {
        ClearHighScores();
        ClearDossiers();
        FreeAllTextTables();
        fs::remove_all(root);
    }
    // The counts go from the best result to the worst, worth 300, 200, 100 and 0 points. All four
    // are written together, so a second call in a test leaves nothing of the first.
    static void Results(uint16_t brilliant, uint16_t victory, uint16_t minor, uint16_t lost) {
        const uint16_t counts[] = {brilliant, victory, minor, lost};
        std::memcpy(gDossiers[0].results, counts, sizeof counts);
    }
    // Writes straight into slot k without sorting, so the caller must fill the slots from 0 upward
    // with falling scores.
    static void Entry(int k, int16_t score, const char* name) {
        gHighScores[k].used = 1;
        gHighScores[k].score = score;
        SetDossierName(gHighScores[k].dossier, name);
    }
    fs::path root;
};

// The division drops the remainder: 500 points over 3 battles give 166. With no battles the score
// is 0 and nothing is divided by zero. The rank texts change just above 150 and just above 250, so
// both sides of each limit are checked.
TEST_F(HighScoreTest, TheScoreIsTheAverageOfTheResults) {
    struct Case {
        uint16_t c0, c1, c2, c3;
        int16_t score;
    } cases[] = {
        {1, 1, 0, 1, 166},  // (300 + 200 + 0) / 3
        {0, 0, 0, 0, 0},    // no battles
        {2, 0, 0, 0, 300}, {0, 0, 1, 1, 50}, {0, 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        Results(c.c0, c.c1, c.c2, c.c3);
        EXPECT_EQ(ComputeCampaignScore(), c.score);
    }
    EXPECT_EQ(GetHighScoreRankText(150), 379);
    EXPECT_EQ(GetHighScoreRankText(151), 380);
    EXPECT_EQ(GetHighScoreRankText(250), 380);
    EXPECT_EQ(GetHighScoreRankText(251), 381);
}

// The place is the index of the first entry with a lower score, or the first free slot when there
// is none. An equal score keeps its older entry in front, which is why 200 goes to slot 2, behind
// Baker.
TEST_F(HighScoreTest, ANewScoreGoesBeforeTheFirstLowerOne) {
    Entry(0, 250, "Able");
    Entry(1, 200, "Baker");
    SetDossierName(gDossiers[0], "Charlie");
    // The nation of the new entry comes from the scenario's first side, not from the dossier; the
    // check for 8 below depends on this line.
    gScenarioHeader.sides[0].nations[0] = 8;
    Results(0, 2, 1, 1);  // (400 + 100) / 4 = 125: after both
    EXPECT_EQ(FindHighScorePlace(125), 2);
    Results(1, 1, 1, 0);  // 200: after the equal one
    EXPECT_EQ(FindHighScorePlace(200), 2);
    Results(1, 2, 0, 0);  // (300 + 400) / 3 = 233
    // 233 lies between 250 and 200, so the entry takes slot 1 and Baker moves down to slot 2 with
    // his score.
    EnterHighScore();
    EXPECT_STREQ(gHighScores[0].dossier.name, "Able");
    EXPECT_STREQ(gHighScores[1].dossier.name, "Charlie");
    // The unary plus makes a temporary copy. The test macro takes its arguments by reference, and
    // the score lies at an odd offset in the record.
    EXPECT_EQ(+gHighScores[1].score, 233);
    EXPECT_EQ(+gHighScores[1].dossier.nation, 8);
    EXPECT_EQ(+gHighScores[1].used, 1);
    EXPECT_STREQ(gHighScores[2].dossier.name, "Baker");
    EXPECT_EQ(+gHighScores[2].score, 200);
    // The first won campaign wrote the file.
    EXPECT_EQ(fs::file_size(root / kHighScoreFileName), kHighScoreFileSize);
}

// An equal score goes behind the old one, so 166 against a fifth score of 166 would land past the
// end. The table then stays as it was and no file is written.
TEST_F(HighScoreTest, AScoreEqualToTheFifthDoesNotEnterAFullTable) {
    const int16_t scores[] = {300, 250, 200, 180, 166};
    for (int k = 0; k < kHighScoreEntries; ++k) Entry(k, scores[k], "Old");
    Results(1, 1, 0, 1);
    EXPECT_EQ(ComputeCampaignScore(), 166);
    SetDossierName(gDossiers[0], "New");
    EnterHighScore();
    for (const HighScoreEntry& entry : gHighScores) EXPECT_STREQ(entry.dossier.name, "Old");
    EXPECT_FALSE(fs::exists(root / kHighScoreFileName));
    // (300 + 400 + 200) / 5 = 180, equal to the fourth: it goes after it, and the old fifth goes.
    Results(1, 2, 2, 0);
    EnterHighScore();
    EXPECT_STREQ(gHighScores[4].dossier.name, "New");
    EXPECT_EQ(+gHighScores[4].score, 180);
    EXPECT_EQ(+gHighScores[3].score, 180);
}

TEST_F(HighScoreTest, TheFileRoundTripsAndAMissingFileLeavesTheTableEmpty) {
    EXPECT_FALSE(LoadHighScores());
    for (const HighScoreEntry& entry : gHighScores) EXPECT_EQ(+entry.used, 0);
    Entry(0, 280, "Able");
    gHighScores[0].dossier.nation = 9;
    gHighScores[0].dossier.destroyed[3] = 41;
    ASSERT_TRUE(SaveHighScores());
    ClearHighScores();
    ASSERT_TRUE(LoadHighScores());
    EXPECT_STREQ(gHighScores[0].dossier.name, "Able");
    EXPECT_EQ(+gHighScores[0].dossier.destroyed[3], 41u);
    EXPECT_EQ(+gHighScores[0].score, 280);
    // A short file is refused and changes nothing.
    std::ofstream(root / kHighScoreFileName, std::ios::binary) << std::string(100, 'x');
    // The temporary stream closed at the end of its statement, so the 100 bytes have already
    // replaced the good file when it is read.
    EXPECT_FALSE(LoadHighScores());
    EXPECT_STREQ(gHighScores[0].dossier.name, "Able");
}

// The image is filled with Z and has no terminators, so each name ends only where the parser cuts
// it, one character short of its field.
TEST_F(HighScoreTest, NamesAreCutToTheirFieldsAndMissingNationsFoundByName) {
    std::string image(kHighScoreFileSize, 'Z');
    for (int k = 0; k < kHighScoreEntries; ++k) {
        image[1187 * k] = 1;
        image[1187 * k + 53] = 0;  // no nation of the four
    }
    // Entry 2 begins at byte 2374 and its name one byte later. The eighth byte copied is the
    // terminator, which hides the Z characters behind it.
    std::memcpy(&image[1187 * 2 + 1], "Fenwick\0", 8);
    HighScoreEntry entries[kHighScoreEntries];
    std::string why;
    ASSERT_TRUE(ParseHighScores(reinterpret_cast<const uint8_t*>(image.data()), kHighScoreFileSize, entries, &why));
    EXPECT_EQ(std::strlen(entries[0].dossier.name), size_t(kDossierNameSize - 1));
    for (const DossierBattleName& battle : entries[0].dossier.battles) {
        EXPECT_EQ(std::strlen(battle.name), size_t(kDossierNameSize - 1));
    }
    // The leader names tell the nation of an old entry: a name on line 150 is of nation 2.
    for (int32_t line = 0; line < 300; ++line) {
        gTextTables[TEXT_NAMES][line] = static_cast<char*>(std::calloc(16, 1));
        std::snprintf(gTextTables[TEXT_NAMES][line], 16, line == 150 ? "Fenwick" : "name%d", line);
    }
    RepairHighScoreNations(entries);
    EXPECT_EQ(+entries[2].dossier.nation, 2);
    EXPECT_EQ(+entries[0].dossier.nation, 0) << "a name not among them keeps its nation";
}

}  // namespace
