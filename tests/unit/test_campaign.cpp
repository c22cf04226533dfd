// The campaign file and its checks, the campaign script compiler, the branch walk, and the
// progression from battle to battle: results booked, core units refreshed, prestige rewarded, and
// the campaign's two ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Campaign.h"
#include "CampaignScript.h"
#include "Dossier.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Gamefile.h"
#include "Gui.h"
#include "HeadlessDisplay.h"
#include "HexCapture.h"
#include "Hotspot.h"
#include "Pending.h"
#include "Platform.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "Text.h"
#include "Unit.h"
#include "UnitValue.h"
#include "layout_check.h"
#include "mkdata/Campaign.h"
#include "mkdata/Mkdata.h"

namespace fs = std::filesystem;

namespace {

// ---- The records, byte by byte ----------------------------------------------------------------

TEST(CampaignRecordLayout, VictoryConditionAndBranch) {
    using V = VictoryCondition;
    // One reward word and four 20-byte names make 82 bytes, the step between the conditions of a
    // block.
    ExpectRecordLayout<V>(kVictoryConditionLayout,
                          {
                              {"reward", 0, 2, [](const V& r) { return r.reward; }},
                              {"movie", 2, 20, [](const V& r) { return uint8_t(r.movie[0]); }},
                              {"voice", 22, 20, [](const V& r) { return uint8_t(r.voice[0]); }},
                              {"text", 42, 20, [](const V& r) { return uint8_t(r.text[0]); }},
                              {"gameOverMovie", 62, 20, [](const V& r) { return uint8_t(r.gameOverMovie[0]); }},
                          });
    using B = CampaignBranch;
    // Three 16-bit words make 6 bytes, the step between the branch entries of a block.
    ExpectRecordLayout<B>(kCampaignBranchLayout, {
                                                     {"target", 0, 2, [](const B& r) { return r.target; }},
                                                     {"condition", 2, 2, [](const B& r) { return r.condition; }},
                                                     {"elseBlock", 4, 2, [](const B& r) { return r.elseBlock; }},
                                                 });
}

TEST(CampaignRecordLayout, BlockFields) {
    using R = CampaignBlock;
    // The offsets follow from the array sizes: four conditions of 82 bytes take 328 and end at
    // 416, four results with five branch entries of 6 bytes take 120 and end at 536, and the
    // reserved 100 bytes bring the block to 636.
    ExpectRecordLayout<R>(kCampaignBlockLayout,
                          {
                              {"prestigeCap", 0, 4, [](const R& r) { return r.prestigeCap; }},
                              {"prestigeMod", 4, 4, [](const R& r) { return r.prestigeMod; }},
                              {"scenario", 8, 20, [](const R& r) { return uint8_t(r.scenario[0]); }},
                              {"openMovie", 28, 20, [](const R& r) { return uint8_t(r.openMovie[0]); }},
                              {"openVoice", 48, 20, [](const R& r) { return uint8_t(r.openVoice[0]); }},
                              {"openText", 68, 20, [](const R& r) { return uint8_t(r.openText[0]); }},
                              {"conditions", 88, 328, [](const R& r) { return r.conditions[0].reward & 0xFF; }},
                              {"branches", 416, 120, [](const R& r) { return r.branches[0][0].target & 0xFF; }},
                              {"reserved536", 536, 100, [](const R& r) { return r.reserved536[0]; }},
                          });
    // Level 2's third branch entry lies where the file puts it.
    CampaignBlock block{};
    // The branch table is stored result by result, five entries to each. Entry [2][3] is number
    // 13, so its elseBlock lies at 416 + 13 * 6 + 4 = 498. The value has two different bytes, so
    // finding 0x34 first also shows that the low byte comes first.
    block.branches[2][3].elseBlock = 0x1234;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&block);
    EXPECT_EQ(bytes[416 + (2 * 5 + 3) * 6 + 4], 0x34);
    // The last condition starts at 88 + 3 * 82 = 334 and its gameOverMovie 62 bytes further on, at
    // 396.
    block.conditions[3].gameOverMovie[0] = 'x';
    EXPECT_EQ(bytes[88 + 3 * 82 + 62], 'x');
}

TEST(CampaignRecordLayout, FileFields) {
    using R = CampaignFile;
    // The 50 blocks are stored whether used or not: 44 + 50 * 636 = 31844, where the description
    // starts. With its 20 bytes, the nation byte and 79 reserved bytes the file comes to 31944.
    ExpectRecordLayout<R>(kCampaignFileLayout,
                          {
                              {"blockCount", 0, 2, [](const R& r) { return r.blockCount; }},
                              {"startPrestige", 2, 2, [](const R& r) { return r.startPrestige; }},
                              {"winMovie", 4, 20, [](const R& r) { return uint8_t(r.winMovie[0]); }},
                              {"lossMovie", 24, 20, [](const R& r) { return uint8_t(r.lossMovie[0]); }},
                              {"blocks", 44, 636 * 50, [](const R& r) { return r.blocks[0].prestigeCap & 0xFF; }},
                              {"description", 31844, 20, [](const R& r) { return uint8_t(r.description[0]); }},
                              {"playerNation", 31864, 1, [](const R& r) { return r.playerNation; }},
                              {"reserved31865", 31865, 79, [](const R& r) { return r.reserved31865[0]; }},
                          });
    auto file = std::make_unique<CampaignFile>();
    std::memset(file.get(), 0, sizeof *file);
    // Writing into the last block checks the step between blocks over its full range: a single
    // padding byte in each block would move this name by 49 bytes.
    file->blocks[49].scenario[0] = 's';
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(file.get())[44 + 636 * 49 + 8], 's');
    EXPECT_EQ(sizeof(CampaignFile), 31944u);
}

TEST(CampaignRecordLayout, StateFields) {
    using R = CampaignState;
    // Several words lie at odd offsets, such as awardCounter at 145 and triggerPrestige at 15747,
    // so the record must stay packed; natural alignment would shift whatever follows the first of
    // them.
    ExpectRecordLayout<R>(kCampaignStateLayout,
                          {
                              {"fileName", 0, 25, [](const R& r) { return uint8_t(r.fileName[0]); }},
                              {"played", 25, 50, [](const R& r) { return r.played[0]; }},
                              {"results", 75, 50, [](const R& r) { return r.results[0]; }},
                              {"renameText", 125, 20, [](const R& r) { return uint8_t(r.renameText[0]); }},
                              {"awardCounter", 145, 2, [](const R& r) { return r.awardCounter; }},
                              {"levelBlocks", 147, 600, [](const R& r) { return r.levelBlocks[0][0]; }},
                              {"titles", 747, 15000, [](const R& r) { return uint8_t(r.titles[0][0]); }},
                              {"triggerPrestige", 15747, 2, [](const R& r) { return r.triggerPrestige; }},
                              {"reserved15749", 15749, 498, [](const R& r) { return r.reserved15749[0]; }},
                          });
    auto state = std::make_unique<CampaignState>();
    std::memset(state.get(), 0, sizeof *state);
    // The last elements of both tables are used. The final levelBlocks byte is at 147 + 99 * 6 + 5
    // = 746, directly before the titles at 747, and the last title starts at 747 + 49 * 300 =
    // 15447.
    state->titles[49][0] = 't';
    state->levelBlocks[99][5] = 7;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(state.get());
    EXPECT_EQ(bytes[747 + 49 * 300], 't');
    EXPECT_EQ(bytes[147 + 99 * 6 + 5], 7);
}

// ---- The file's checks ------------------------------------------------------------------------

std::unique_ptr<CampaignFile> GoodImage() {
    // The smallest image the tests below need to pass the checks. They start from a fresh copy and
    // spoil one thing, so a refusal can only come from that change. Block 0 leads to block 1 on
    // result 1, which matches the count of two blocks.
    auto image = std::make_unique<CampaignFile>();
    std::memset(image.get(), 0, sizeof *image);
    image->blockCount = 2;
    image->startPrestige = 1500;
    image->playerNation = NATION_UNITED_STATES;
    std::snprintf(image->description, sizeof image->description, "camp_d.txt");
    std::snprintf(image->blocks[0].scenario, sizeof image->blocks[0].scenario, "one.scn");
    image->blocks[0].branches[1][0].target = 1;
    return image;
}

TEST(CampaignFileCheck, EveryBadImageIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer; one that captures would not compile here.
        void (*spoil)(CampaignFile&);
        const char* reason;
    };
    // The values lie just past their limits where there is one: 51 blocks for a table of 50. The
    // bad scenario name sits in block 3 although blockCount is 2, so the names of unused blocks
    // are checked too. Names may not hold a folder part or a control byte.
    const Case cases[] = {
        {"51 blocks", [](CampaignFile& f) { f.blockCount = 51; }, "blockCount"},
        {"a nation past the table", [](CampaignFile& f) { f.playerNation = 21; }, "playerNation"},
        {"a scenario in another folder", [](CampaignFile& f) { std::snprintf(f.blocks[3].scenario, 20, "../x.scn"); },
         "blocks[3].scenario"},
        {"a movie path", [](CampaignFile& f) { std::snprintf(f.blocks[0].conditions[2].movie, 20, "a/b.mov"); },
         "conditions[2].movie"},
        {"a description with a control byte", [](CampaignFile& f) { f.description[2] = '\x07'; }, "description"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = GoodImage();
        c.spoil(*image);
        CampaignFile out{};
        std::string why;
        EXPECT_FALSE(ParseCampaignImage(reinterpret_cast<const uint8_t*>(image.get()), sizeof *image, &out, &why));
        // The reason must name the spoiled field, otherwise an image refused for some other cause
        // would pass as a success.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // An otherwise good image that is one byte short is refused as well, and the reason gives the
    // length received: 31944 - 1 = 31943.
    auto image = GoodImage();
    CampaignFile out{};
    std::string why;
    EXPECT_FALSE(ParseCampaignImage(reinterpret_cast<const uint8_t*>(image.get()), sizeof *image - 1, &out, &why));
    EXPECT_NE(why.find("31943 bytes"), std::string::npos) << why;
}

TEST(CampaignFileCheck, NamesFillingTheirFieldAreTerminatedAndBranchValuesKept) {
    auto image = GoodImage();
    // All 20 bytes are letters with no terminator. Parsing gives up the last letter for the zero,
    // so 19 remain, and the name is accepted in its shortened form.
    std::memset(image->blocks[1].scenario, 'a', 20);
    image->blocks[0].branches[0][0].target = 300;  // kept: it counts as none where it is used
    auto out = std::make_unique<CampaignFile>();
    std::string why;
    ASSERT_TRUE(ParseCampaignImage(reinterpret_cast<const uint8_t*>(image.get()), sizeof *image, out.get(), &why))
        << why;
    EXPECT_EQ(std::strlen(out->blocks[1].scenario), 19u);
    EXPECT_EQ(out->blocks[0].branches[0][0].target, 300);
}

TEST(CampaignFileCheck, ABadFileLeavesTheCampaignAsItWas) {
    // The process id in the folder name keeps test programs that run at the same time from writing
    // over each other's files.
    const fs::path dir = fs::temp_directory_path() / ("kelvorn-camfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto good = GoodImage();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before it is loaded.
    std::ofstream(dir / "good.cam", std::ios::binary).write(reinterpret_cast<const char*>(good.get()), sizeof *good);
    auto bad = GoodImage();
    bad->blockCount = 99;
    std::ofstream(dir / "bad.cam", std::ios::binary).write(reinterpret_cast<const char*>(bad.get()), sizeof *bad);
    std::ofstream(dir / "short.cam", std::ios::binary) << "short";
    ResetCampaignState();
    ASSERT_TRUE(LoadCampaignFile((dir / "good.cam").string().c_str()));
    EXPECT_EQ(gCampaign.blockCount, 2);
    // Three ways to fail: contents that break a check, a file of the wrong size, and no file at
    // all. The campaign loaded from good.cam must survive each, which means a new image may only
    // replace gCampaign once it has passed.
    for (const char* name : {"bad.cam", "short.cam", "missing.cam"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadCampaignFile((dir / name).string().c_str()));
        EXPECT_EQ(gCampaign.blockCount, 2);
        EXPECT_STREQ(gCampaign.blocks[0].scenario, "one.scn");
    }
    EXPECT_FALSE(LoadCampaignFile(nullptr));
    ResetCampaignState();
    fs::remove_all(dir);
}

TEST(CampaignFileCheck, StateFromASaveIsCheckedAndTerminated) {
    auto state = std::make_unique<CampaignState>();
    std::memset(state.get(), 0, sizeof *state);
    // Both texts fill their fields to the last byte. The check works on the record in place: it
    // accepts them and writes the terminators itself, leaving 299 of 300 and 24 of 25 characters.
    std::memset(state->titles[4], 'T', sizeof state->titles[4]);
    std::memset(state->fileName, 'c', sizeof state->fileName);
    std::string why;
    ASSERT_TRUE(CheckCampaignState(state.get(), &why)) << why;
    EXPECT_EQ(std::strlen(state->titles[4]), 299u);
    EXPECT_EQ(std::strlen(state->fileName), 24u);
    // Results index the four rows of conditions and branches, 0 to 3, so 4 is the first value that
    // would read past them. Unlike an overlong text it isn't repaired but refused.
    state->results[7] = 4;
    EXPECT_FALSE(CheckCampaignState(state.get(), &why));
    EXPECT_NE(why.find("results[7]"), std::string::npos) << why;
}

// ---- The branch walk --------------------------------------------------------------------------

class BranchTest : public ::testing::Test {
protected:
    // The walk reads the global campaign and its played flags, so they are reset on both sides of
    // a test: entries or flags left over would change the choice.
    void SetUp() override { ResetCampaignState(); }
    void TearDown() override { ResetCampaignState(); }
    // Fills an entry of block 5 for result 1, the pair the tests ask about. With the defaults the
    // entry has no condition and no else, so it chooses its target outright.
    static void Branch(int entry, uint16_t target, uint16_t condition = 0, uint16_t elseBlock = 0) {
        gCampaign.blocks[5].branches[1][entry] = {target, condition, elseBlock};
    }
};

TEST_F(BranchTest, AConditionChoosesTheTargetWhenItsBlockWasPlayedElseTheElseBlock) {
    // Reads as: block 3 if block 2 was played, else block 4. The same entry gives 4 first and 3
    // once the played flag of block 2 is set.
    Branch(0, 3, 2, 4);
    EXPECT_EQ(ChooseNextCampaignBlock(5, 1), 4);
    gCampaignState.played[2] = 1;
    EXPECT_EQ(ChooseNextCampaignBlock(5, 1), 3);
    // The other results of the block have no entries: block 0.
    EXPECT_EQ(ChooseNextCampaignBlock(5, 0), 0);
}

TEST_F(BranchTest, TableOfWalks) {
    struct Case {
        const char* what;
        std::vector<CampaignBranch> entries;
        uint16_t expected;
    };
    // The walk goes through the entries in order and ends at the first that chooses nothing. No
    // choice gives 0, one gives its block, and two leave the campaign at the block it is in, here
    // 5. So 7, none, 8 gives 7, because the 8 is not reached. Numbers past the blocks count as
    // none, except 254 and 255 as targets, the two ends; a condition that counts as none makes its
    // target unconditional.
    const Case cases[] = {
        {"the end of a won campaign", {{254, 0, 0}}, 254},
        {"the end of a lost campaign", {{255, 0, 0}}, 255},
        {"one plain target", {{7, 0, 0}}, 7},
        {"two targets keep the block", {{7, 0, 0}, {8, 0, 0}}, 5},
        {"the walk stops at the first entry that chooses none", {{7, 0, 0}, {0, 0, 0}, {8, 0, 0}}, 7},
        {"an unplayed condition without an else chooses none", {{7, 9, 0}, {8, 0, 0}}, 0},
        {"a target past the 50 blocks counts as none", {{60, 0, 0}}, 0},
        {"an else past the 50 blocks counts as none", {{7, 9, 300}}, 0},
        {"a condition past the 50 blocks counts as none", {{7, 70, 8}}, 7},
        {"an end as condition counts as none", {{7, 254, 8}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases differ in length, so the table is emptied first; otherwise an entry from a
        // longer case would still follow a shorter one and be walked as part of it.
        std::memset(gCampaign.blocks[5].branches, 0, sizeof gCampaign.blocks[5].branches);
        for (size_t i = 0; i < c.entries.size(); ++i) gCampaign.blocks[5].branches[1][i] = c.entries[i];
        EXPECT_EQ(ChooseNextCampaignBlock(5, 1), c.expected);
    }
    // A block or result outside the tables gives 0, the same answer as no choice, and doesn't
    // index them: 50 is one past the last block, 4 one past the last result, and -1 is before the
    // first.
    EXPECT_EQ(ChooseNextCampaignBlock(50, 1), 0);
    EXPECT_EQ(ChooseNextCampaignBlock(5, 4), 0);
    EXPECT_EQ(ChooseNextCampaignBlock(5, -1), 0);
}

// ---- The script compiler ----------------------------------------------------------------------

struct Compiled {
    // What a compilation leaves behind. The image is over 31 KB, so it is kept on the heap, where
    // returning the struct by value moves a pointer and not the image. It starts zeroed, which
    // lets the tests tell a field that was left alone from one that was written.
    bool ok = false;
    CampaignCompile compile;
    std::unique_ptr<CampaignFile> image = std::make_unique<CampaignFile>();
};

Compiled Compile(const std::string& script) {
    Compiled out;
    // The length goes along with the text, so the compiler gets the script's end from the caller.
    out.ok = CompileCampaignText(script.data(), static_cast<uint32_t>(script.size()), out.image.get(), out.compile);
    return out;
}

TEST(CampaignScript, BlocksBranchesAndConditionsAreNumberedByTheirLabels) {
    // Labels become block numbers in the order of their begin_campaign lines: b1 is 0, b2 is 1, b3
    // is 2. The first block names b2 and b3 before they appear, so all labels must be known before
    // branches are resolved. The script also mixes upper case, line ends with a carriage return
    // and sections on one line or on several.
    const Compiled c = Compile(
        "start_prestige 2500\r\ndescription Camp_D.TXT\r\nplayer_nation sk\r\n"
        "begin_campaign b1\r\n scenario First.SCN\r\n victory reward 900 branch b2 if b1 else b3 end\r\n"
        "end_campaign\r\n"
        "begin_campaign b2\r\n lost\r\n  game_over_lost Defeat.MOV\r\n end\r\nend_campaign\r\n"
        "begin_campaign b3\r\n brilliant_victory game_over_won won.mov end\r\nend_campaign\r\n");
    ASSERT_TRUE(c.ok) << c.compile.fatal;
    EXPECT_EQ(c.compile.dropped, 0);
    const CampaignFile& f = *c.image;
    EXPECT_EQ(f.blockCount, 3);
    EXPECT_EQ(f.startPrestige, 2500);
    EXPECT_EQ(f.playerNation, NATION_SOUTH_KOREA);
    // File names are stored in lower case, whatever the script writes.
    EXPECT_STREQ(f.description, "camp_d.txt");
    EXPECT_STREQ(f.blocks[0].scenario, "first.scn");
    // The section keyword picks the row for conditions and branches alike: brilliant_victory is 0,
    // victory 1 and lost 3.
    EXPECT_EQ(f.blocks[0].conditions[1].reward, 900);
    const CampaignBranch& branch = f.blocks[0].branches[1][0];
    EXPECT_EQ(branch.target, 1);
    EXPECT_EQ(branch.condition, 0);  // b1 is block 0, which means no condition
    EXPECT_EQ(branch.elseBlock, 2);
    // A game_over statement does two things: it keeps the movie's name and makes the end code the
    // target of the section's first branch entry, so the branch walk needs no separate rule for
    // ending a campaign.
    EXPECT_EQ(f.blocks[1].branches[3][0].target, CAMPAIGN_LOST);
    EXPECT_STREQ(f.blocks[1].conditions[3].gameOverMovie, "defeat.mov");
    EXPECT_EQ(f.blocks[2].branches[0][0].target, CAMPAIGN_WON);
}

TEST(CampaignScript, DuplicateOrMissingLabelsFailPassOne) {
    // The third block isn't closed, but the message is about the label: the duplicate is found
    // before the bodies are compiled. The numbers in it are the positions of the two equal labels,
    // 0 and 2.
    Compiled c = Compile("begin_campaign a\nend_campaign\nbegin_campaign b\nend_campaign\nbegin_campaign a\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.compile.fatal, "Fatal Error in Script token a[0] = token a[2] \n");
    // A block without a label cannot be the target of a branch, so the script is refused, not
    // numbered silently.
    c = Compile("begin_campaign\nscenario x.scn\n");
    EXPECT_FALSE(c.ok);
    // Only a begin_campaign that starts its line names a block.
    c = Compile("scenario x begin_campaign hidden\nbegin_campaign shown\nend_campaign\n");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.image->blockCount, 1);
}

TEST(CampaignScript, NothingIsWrittenPastItsField) {
    // The scenario name has 25 characters for a field of 20 bytes, and the seven branches meet a
    // row of five entries. The open_text after them must still be read, which shows that a dropped
    // statement doesn't take the following ones with it.
    std::string script = "begin_campaign a\n scenario averyveryverylongname.scn\n victory\n";
    for (int i = 0; i < 7; ++i) script += "  branch a\n";
    script += " end\n open_text short.txt\nend_campaign\n";
    for (int i = 0; i < 52; ++i) script += "begin_campaign x" + std::to_string(i) + "\nend_campaign\n";
    Compiled c = Compile(script);
    EXPECT_FALSE(c.ok);  // 53 blocks
    // Cutting the text at the first extra block leaves only block a. The 53 blocks fail the whole
    // script, while overlong fields inside a block only cost their own statements.
    script.resize(script.find("begin_campaign x0"));
    c = Compile(script);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.compile.dropped, 3);  // the long name and two branches too many
    // A name that doesn't fit is left out whole; a shortened one would point to a different file.
    EXPECT_STREQ(c.image->blocks[0].scenario, "");
    EXPECT_STREQ(c.image->blocks[0].openText, "short.txt");
    // Block 1 starts directly after block 0 in the image, so a write past the end of block 0 would
    // show here.
    EXPECT_EQ(c.image->blocks[1].prestigeCap, 0u);
}

TEST(CampaignScript, MisplacedStatementsAreDroppedAndTheRestKept) {
    // A statement counts only in its own place: top level, block or section. One in the wrong
    // place is dropped and compiling goes on, so the script still succeeds. Of the two rewards
    // only the 300 inside the lost section arrives, in row 3, and the unknown nation code zz
    // leaves the nation at 0.
    const Compiled c = Compile(
        "reward 5\n"  // a section statement at the top level
        "begin_campaign a\n"
        " start_prestige 100\n"  // a top-level statement in a block
        " reward 7\n"            // a section statement outside a section
        " lost reward 300 end\n"
        " end\n"                // an end without a section ends the block
        " scenario late.scn\n"  // read at the top level: dropped
        "end_campaign\n"
        "player_nation zz\n");
    ASSERT_TRUE(c.ok);
    EXPECT_GT(c.compile.dropped, 0);
    EXPECT_EQ(c.image->startPrestige, 0);
    EXPECT_EQ(c.image->blocks[0].conditions[3].reward, 300);
    EXPECT_STREQ(c.image->blocks[0].scenario, "");
    EXPECT_EQ(c.image->playerNation, 0);
}

// ---- Progression ------------------------------------------------------------------------------

// A data set with the sample equipment, maps, scenarios and the campaign, built once; each test
// runs on the headless platform with its own script.
class CampaignTest : public ::testing::Test {
protected:
    // Building the data set takes many files, so it is done once for the suite and the tests only
    // read it. The folders must come first, since the later steps write into them. An ASSERT ends
    // this function at the first step that fails, with the step's own error text.
    static void SetUpTestSuite() {
        root = new fs::path(fs::temp_directory_path() / ("kelvorn-campaign-" + std::to_string(::getpid())));
        fs::remove_all(*root);
        mkdata::MkdataContext context;
        context.options.installDir = *root;
        // Three steps up from this source file, past unit and tests, is the top folder that holds
        // data.
        const fs::path data = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";
        context.options.campaignDir = data / "campaign";
        context.options.textDir = data / "text";
        std::string error;
        ASSERT_TRUE(mkdata::MakeInstallFolders(context, error)) << error;
        ASSERT_TRUE(mkdata::CopyTextFiles(context, error)) << error;
        ASSERT_TRUE(mkdata::AddEquipment(context, error)) << error;
        ASSERT_TRUE(mkdata::AddMaps(context, error)) << error;
        ASSERT_TRUE(mkdata::AddScenarios(context, error)) << error;
        ASSERT_TRUE(mkdata::AddCampaigns(context, error)) << error;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root);
        delete root;
    }
    void SetUp() override { Start(""); }
    // The hotspots and modes are let go while the scripted display still runs, and the tables they
    // may refer to are emptied after it has stopped. The order mirrors Start, which brings the
    // display up before it loads anything.
    void TearDown() override {
        SetHotspotList(nullptr);
        ResetGameModes();
        StopScriptedDisplay(scriptPath_);
        Reset();
        ClearEquipmentTable();
        FreeAllTextTables();
        ResetCampaignState();
    }
    void Start(const std::string& script) {
        StartScriptedDisplay(script, "campaign", TestWndProc, scriptPath_);
        // An ASSERT inside a called function only leaves that function. Without this check the
        // set-up would go on without a display.
        if (HasFatalFailure()) return;
        gCdDir[0] = '\0';
        // The directories must point at the built data set before the text tables are loaded, as
        // InitGlobalText gets no path of its own.
        ASSERT_TRUE(SetupDirectoriesAt(root->string()));
        ResetSettings();
        Reset();
        ResetCampaignState();
        ClearEquipmentTable();
        ASSERT_TRUE(LoadEquipmentFile((*root / "Equip30.eqp").string().c_str()));
        ASSERT_TRUE(InitGlobalText());
        // Tests begin on the battle map, so finding the start screen or the high scores afterwards
        // proves that the campaign changed the mode.
        SetGameMode(MODE_BATTLE_MAP, false);
    }
    // Closing the window only ends the message loop here; the game's own handling of these two
    // messages is bypassed, and the rest goes to it unchanged.
    static int32_t TestWndProc(const Msg& msg) {
        if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
            PostQuitMsg(0);
            return 0;
        }
        return GameWndProc(msg);
    }
    // Units, players, dossiers and prestige are globals that outlive a test. They are cleared
    // before and after each one, and -1 marks that no player and no unit is current.
    static void Reset() {
        ResetUnitTable();
        ClearScreenObjects();
        ClearPrestige();
        ClearDossiers();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
    }
    // A campaign of one block whose result r ends the campaign with end.
    static void OneBlockEnding(int16_t result, uint16_t end) {
        // Only the row of the given result is written, so a test can call this twice to give two
        // results an ending. The title is set back to First Battle on each call. Since the target
        // is an end, advancing loads no scenario, and the bookkeeping can be checked by itself.
        gCampaign.blockCount = 1;
        gCampaign.blocks[0].branches[result][0].target = end;
        gCampaign.blocks[0].conditions[result].reward = 2222;
        std::snprintf(gCampaignState.titles[0], sizeof gCampaignState.titles[0], "First Battle");
    }
    // Makes a tank for player 0. The strengths are written after creation, since the spec has no
    // part in them here. Entrenchment and replacements get values other than zero so that a test
    // can see them cleared. The index is the slot the caller expects: units must be added in order
    // from 0.
    static UnitRecord* AddCoreUnit(int index, uint8_t strength, uint8_t maxStrength, uint8_t level) {
        UnitSpec spec{};
        spec.equip = FirstEquipOfClass(CLASS_TANK);
        spec.player = 0;
        spec.level = level;
        const int32_t slot = CreateUnit(spec);
        // This has to be an EXPECT, as the ASSERT macros can't be used in a function that returns
        // a value.
        EXPECT_EQ(slot, index);
        UnitRecord* unit = GetUnitPtr(0, slot);
        unit->strength = strength;
        unit->maxStrength = maxStrength;
        unit->level = level;
        unit->experience = 250;
        unit->entrenchLevel = 3;
        unit->entrenchPoints = 40;
        unit->replacementsTaken = 2;
        return unit;
    }
    static uint16_t FirstEquipOfClass(uint8_t unitClass) {
        // The search starts at 1 because 0 is the answer for a class without equipment. Tests ask
        // for a class, not a number, so they hold when the sample equipment is renumbered.
        for (int e = 1; e < kMaxEquipment; ++e) {
            const EquipRecord* equip = GetEquipPtr(e);
            if (equip && equip->unitClass == unitClass) return static_cast<uint16_t>(e);
        }
        return 0;
    }
    // A pointer, because the folder name is made when the suite starts and dropped when it ends.
    static fs::path* root;
    std::string scriptPath_;
};

fs::path* CampaignTest::root = nullptr;

TEST_F(CampaignTest, TheEndsGoToTheStartScreenOrTheHighScores) {
    struct Case {
        uint16_t end;
        uint32_t mode;
    };
    for (const Case c : {Case{CAMPAIGN_LOST, MODE_START}, Case{CAMPAIGN_WON, MODE_HIGH_SCORES}}) {
        SCOPED_TRACE(c.end);
        // Both endings book into the same globals. Without the reset the second round would count
        // two wins in the dossier and the new battle would go to its second entry.
        ResetCampaignState();
        ClearDossiers();
        OneBlockEnding(VICTORY_WIN, c.end);
        gCampaignActive = 1;
        gPrestige[0] = 40000;
        // Reaching an end counts as success, even for a lost campaign; false is kept for a battle
        // that can't be loaded. The end code itself is left in gCampaignBlock, so code that
        // indexes the blocks with it must check the range first.
        EXPECT_TRUE(AdvanceCampaign(0, VICTORY_WIN));
        EXPECT_EQ(gGameMode, c.mode);
        EXPECT_EQ(gCampaignBlock, c.end);
        EXPECT_EQ(gPrestige[0], 2222);  // the reward, whatever was left before
        EXPECT_EQ(gCampaignState.played[0], 1);
        EXPECT_EQ(gCampaignState.results[0], VICTORY_WIN);
        EXPECT_EQ(gDossiers[0].results[VICTORY_WIN], 1);
        EXPECT_EQ(gDossiers[0].battleResults[0], VICTORY_WIN);
        EXPECT_STREQ(gDossiers[0].battles[0].name, "First Battle");
        EXPECT_EQ(gCampaignResult, VICTORY_WIN);
    }
}

TEST_F(CampaignTest, ALostBattleKeepsItsDossierEntry) {
    // Two results of the same block get an ending, so the block can be advanced twice. Renaming
    // its title in between tells the two dossier entries apart.
    OneBlockEnding(VICTORY_LOST, CAMPAIGN_LOST);
    OneBlockEnding(VICTORY_MINOR, CAMPAIGN_LOST);
    gDossiers[0].hexesCurrent = 4;
    ASSERT_TRUE(AdvanceCampaign(0, VICTORY_LOST));
    std::snprintf(gCampaignState.titles[0], sizeof gCampaignState.titles[0], "Second Battle");
    gDossiers[0].hexesCurrent = 3;
    ASSERT_TRUE(AdvanceCampaign(0, VICTORY_MINOR));
    EXPECT_EQ(gDossiers[0].battleResults[0], VICTORY_LOST);
    EXPECT_STREQ(gDossiers[0].battles[0].name, "First Battle");
    // Entries are appended in the order of the battles, not filed by block number: both battles
    // were block 0, yet the second goes to entry 1 and the first stays. Entry 2 still holds the
    // mark for no result. The hexes of both battles add up, 4 + 3 = 7, and the current count
    // starts again at 0.
    EXPECT_EQ(gDossiers[0].battleResults[1], VICTORY_MINOR);
    EXPECT_STREQ(gDossiers[0].battles[1].name, "Second Battle");
    EXPECT_EQ(gDossiers[0].battleResults[2], kDossierNoResult);
    EXPECT_EQ(gDossiers[0].hexesEarlier, 7u);
    EXPECT_EQ(gDossiers[0].hexesCurrent, 0u);
}

TEST_F(CampaignTest, CoreUnitsComeBackToFullStrengthWithTheirExperience) {
    OneBlockEnding(VICTORY_WIN, CAMPAIGN_LOST);
    gScenarioHeader.sides[0].nations[0] = NATION_UNITED_STATES;
    // Over-strength may reach the nominal strength plus one point for each level. With a nominal
    // of 10, the first unit at level 2 keeps its limit of 12 and is filled from 4 to 12, while the
    // second at level 1 is cut from 15 to 11.
    UnitRecord* hurt = AddCoreUnit(0, 4, 12, 2);   // lost strength; over-strength within its limit
    UnitRecord* over = AddCoreUnit(1, 15, 15, 1);  // over-strength beyond nominal plus level
    UnitRecord* fixed = AddCoreUnit(2, 5, 10, 0);
    // A fixed unit doesn't belong to the core that travels with the player, so it isn't refreshed
    // and stays at 5 of 10.
    fixed->flags |= UNIT_FIXED;
    // Read before advancing, so that the expected values don't depend on anything the refresh
    // changes.
    const uint8_t nominal = GetUnitNominalStrength(hurt);
    ASSERT_TRUE(AdvanceCampaign(0, VICTORY_WIN));
    EXPECT_EQ(hurt->maxStrength, std::min<int>(12, nominal + 2));
    EXPECT_EQ(hurt->strength, hurt->maxStrength);
    EXPECT_EQ(hurt->experience, 250);
    EXPECT_EQ(hurt->entrenchLevel, 0);
    EXPECT_EQ(hurt->entrenchPoints, 0);
    EXPECT_EQ(hurt->replacementsTaken, 0);
    EXPECT_EQ(over->maxStrength, nominal + 1);
    EXPECT_EQ(over->strength, nominal + 1);
    EXPECT_EQ(fixed->strength, 5);
}

TEST_F(CampaignTest, ABattleThatCannotBeLoadedEndsTheCampaignWithAWord) {
    // The branch itself is valid, block 1 exists and has a name; only its file is absent. The
    // failure therefore comes after the next block was chosen, and it must not leave a
    // half-started campaign: the active flag is cleared, the start screen shown and the file named
    // to the player.
    gCampaign.blockCount = 2;
    gCampaign.blocks[0].branches[VICTORY_WIN][0].target = 1;
    std::snprintf(gCampaign.blocks[1].scenario, sizeof gCampaign.blocks[1].scenario, "missing.scn");
    gCampaignActive = 1;
    EXPECT_FALSE(AdvanceCampaign(0, VICTORY_WIN));
    EXPECT_EQ(gGameMode, uint32_t(MODE_START));
    EXPECT_EQ(gCampaignActive, 0);
    EXPECT_NE(std::strstr(gRequesterText, "missing.scn"), nullptr) << gRequesterText;
}

TEST_F(CampaignTest, TheSampleCampaignReachesEveryBattleAndEachLoads) {
    ASSERT_TRUE(LoadCampaignFile((*root / "scenario" / "tidewater.cam").string().c_str()));
    ASSERT_EQ(gCampaign.blockCount, 5);
    EXPECT_EQ(gCampaign.playerNation, NATION_UNITED_STATES);
    ASSERT_TRUE(LoadCampaignText(gCampaign.description));
    EXPECT_STREQ(gCampaignTitle, "Tidewater");
    // Every block is reached from block 0 by some results, with or without the blocks played
    // that the conditions ask for; every result leads somewhere or ends the campaign.
    std::set<uint16_t> reached = {0};
    // Blocks found but not yet followed. A block is added only when the set takes it for the first
    // time, so the search ends even where battles lead back to earlier ones.
    std::vector<uint16_t> open = {0};
    bool won = false, lost = false;
    while (!open.empty()) {
        const uint16_t block = open.back();
        open.pop_back();
        for (int16_t result = 0; result < kCampaignLevels; ++result) {
            // With all played flags at 0 the conditions choose their else blocks, with all at 1
            // their targets. The two settings cover both arms of an entry without going through
            // the possible histories.
            for (uint8_t played : {0, 1}) {
                std::memset(gCampaignState.played, played, sizeof gCampaignState.played);
                const uint16_t next = ChooseNextCampaignBlock(block, result);
                // 0 means that no entry chose anything. Block 0 is the opening battle and is not a
                // target here, so a 0 can only be a gap in the campaign's branches.
                ASSERT_NE(next, 0) << "block " << block << " result " << result;
                won = won || next == CAMPAIGN_WON;
                lost = lost || next == CAMPAIGN_LOST;
                // The two end codes are larger than the number of blocks, so this test also keeps
                // them out of the search.
                if (next < kCampaignBlocks && reached.insert(next).second) open.push_back(next);
            }
        }
    }
    // All five blocks of the file were found, so it holds no battle that a player could not get
    // to.
    EXPECT_EQ(reached.size(), 5u);
    EXPECT_TRUE(won && lost);
    for (uint16_t block : reached) {
        SCOPED_TRACE(block);
        const CampaignBlock& b = gCampaign.blocks[block];
        ASSERT_TRUE(fs::exists(*root / "scenario" / b.scenario)) << b.scenario;
        EXPECT_TRUE(LoadLanguageText(b.openText)) << b.openText;
        for (const VictoryCondition& condition : b.conditions) EXPECT_TRUE(LoadLanguageText(condition.text));
        // Each battle is loaded onto cleared tables: units left from the previous one would be
        // counted below. The block number is set before the load, because the core units expected
        // afterwards differ between block 0 and the others.
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        gPlayerTable[1].computer = 1;
        ResetUnitTable();
        ClearScreenObjects();
        gCampaignBlock = block;
        ASSERT_TRUE(LoadScenario((*root / "scenario" / b.scenario).string().c_str(), true, false));
        EXPECT_EQ(gScenarioHeader.hidden, 1);
        EXPECT_EQ(gScenarioHeader.sides[0].nations[0], gCampaign.playerNation);
        int core = 0, enemies = 0;
        for (int i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* own = GetUnitPtr(0, i);
            // A unit counts as core when its slot is in use and it isn't fixed, the same
            // distinction the refresh between battles makes.
            if (own->status != UNIT_FREE && !(own->flags & UNIT_FIXED)) ++core;
            if (GetUnitPtr(1, i)->status != UNIT_FREE) ++enemies;
        }
        // The first battle gives the player his core; the later ones drop his scenario units
        // for the core he brings, and keep every enemy.
        if (block == 0) {
            EXPECT_GE(core, 10);
        } else {
            EXPECT_EQ(core, 0);
        }
        EXPECT_GE(enemies, 8);
    }
    FreeLanguageText();
}

TEST_F(CampaignTest, TheSampleCampaignStartsAndALostFirstBattleFallsBackToTheSaltmarsh) {
    ASSERT_TRUE(LoadCampaignFile((*root / "scenario" / "tidewater.cam").string().c_str()));
    gPlayerTable[1].computer = 1;
    // At 100 per cent the prestige amounts pass through unscaled, so the figures below are the
    // campaign file's own.
    for (int32_t& modifier : gPrestigeModifiers) modifier = 100;
    StartCampaign();
    ASSERT_EQ(gCampaignActive, 1);
    EXPECT_EQ(gCampaignBlock, 0);
    EXPECT_EQ(gLocalPlayer, 0);
    EXPECT_EQ(gPrestige[0], 1800);
    EXPECT_STRNE(gDossiers[0].name, "");
    EXPECT_STREQ(gCampaignState.titles[0], "Kessan Bay Landing");
    // The core is counted before the battle is lost, to be compared with what arrives in the next
    // one.
    int core = 0;
    for (int i = 0; i < kUnitsPerPlayer; ++i) {
        const UnitRecord* unit = GetUnitPtr(0, i);
        if (unit->status != UNIT_FREE && !(unit->flags & UNIT_FIXED)) ++core;
    }
    ASSERT_GE(core, 10);
    gPlayerTable[1].computer = 1;
    EXPECT_TRUE(AdvanceCampaign(0, VICTORY_LOST));
    // The lost row of block 0 leads to block 2, so the script's third battle is loaded, and its
    // title is booked under the same number.
    EXPECT_EQ(gCampaignBlock, 2);
    // The loss's reward, less what the core carried into the battle is worth.
    EXPECT_GT(GetPlayerForceValue(0, 0), 0);
    // The reward replaces the 1800 of the start and is not added to it. A core worth 2000, for
    // example, would leave 5300 - 2000 = 3300.
    EXPECT_EQ(gPrestige[0], 5300 - GetPlayerForceValue(0, 0));
    EXPECT_STREQ(gCampaignState.titles[2], "The Saltmarsh");
    int carried = 0;
    for (int i = 0; i < kUnitsPerPlayer; ++i) {
        const UnitRecord* unit = GetUnitPtr(0, i);
        if (unit->status != UNIT_FREE && !(unit->flags & UNIT_FIXED)) ++carried;
    }
    // An equal count shows both sides of the handover: no core unit was lost on the way, and the
    // scenario's own units for the player were not added to them.
    EXPECT_EQ(carried, core);
    EXPECT_EQ(gDossiers[0].battleResults[0], VICTORY_LOST);
}

}  // namespace
