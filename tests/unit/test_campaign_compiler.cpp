// The campaign script compiler: its messages and their lines, what the generator and the editor's
// compile command share, and that a failed compile leaves the files and the campaign as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Campaign.h"
#include "CampaignCompiler.h"
#include "CampaignScript.h"
#include "Victory.h"
#include "mkdata/Campaign.h"

namespace fs = std::filesystem;

namespace {

// Feeds campaign scripts to the compiler and checks what comes back: success or failure, the fatal
// message and its line, the count and first line of dropped statements, and the compiled image.
// The first tests pass text in memory through CompileCampaignText, each with an image of its own.
// The fixture's tests go through files in a temporary folder and the global gCampaign, which
// CompileCampaignScriptFile fills and WriteCampaignFile saves. One of them compares the game's
// result byte for byte with that of the mkdata generator.
struct Result {
    bool ok = false;
    CampaignCompile compile;
    std::unique_ptr<CampaignFile> image = std::make_unique<CampaignFile>();
};

// The script in a heap block of its own size.
Result Compile(const std::string& script) {
    Result out;
    // The vector holds no terminating zero, so the compiler has only the size it is given to tell
    // it where the text ends.
    std::vector<char> bytes(script.begin(), script.end());
    out.ok = CompileCampaignText(bytes.data(), static_cast<uint32_t>(bytes.size()), out.image.get(), out.compile);
    return out;
}

std::string Blocks(int count) {
    std::string script;
    for (int i = 0; i < count; ++i) script += "begin_campaign b" + std::to_string(i) + "\nend_campaign\n";
    return script;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a
// difference in size or content and not as an error here.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Goes up from tests/unit/ to the folder that holds both tests and data. A relative __FILE__ makes
// the path depend on the working directory, which is why the test first asserts that the script
// exists.
fs::path SampleScript() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "campaign" / "tidewater.txt";
}

TEST(CampaignCompiler, PassOneFailuresGiveTheirMessageAndLine) {
    struct Case {
        const char* what;
        std::string script;
        std::string fatal;
        uint32_t line;
    };
    // Lines count from 1 and blank ones are included. In the first case the labels a, B and A are
    // tokens 0, 1 and 2; a and A are equal because case is ignored, and the line given is that of
    // the second of the pair, 6. A label must stand on the line of its begin_campaign: in the
    // second case the word scenario on the next line is not taken for one.
    const Case cases[] = {
        {"two equal labels", "start_prestige 5\nbegin_campaign a\nend_campaign\n\nbegin_campaign B\nbegin_campaign A\n",
         "Fatal Error in Script token a[0] = token a[2] \n", 6},
        {"a label missing at the line's end", "description d.txt\r\nbegin_campaign\r\nscenario x.scn\r\n",
         "ERROR : Did not get block \n", 2},
        {"a label missing at the text's end", "begin_campaign", "ERROR : Did not get block \n", 1},
        {"more than 50 blocks", Blocks(51), "ERROR : more than 50 blocks \n", 101},
        {"a label too long to keep", "\n\nbegin_campaign " + std::string(70, 'x') + "\n",
         "ERROR : the label " + std::string(70, 'x') + " is too long \n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Compile(c.script);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.compile.fatal, c.fatal);
        EXPECT_EQ(r.compile.fatalLine, c.line);
    }
    // Fifty blocks are still accepted, so the limit itself is allowed and only the 51st block
    // fails.
    EXPECT_TRUE(Compile(Blocks(50)).ok);
}

// A dropped statement is not fatal: the compile still succeeds, and the count and line are the
// only sign that something was left out.
TEST(CampaignCompiler, DroppedStatementsAreCountedWithTheFirstLine) {
    struct Case {
        const char* what;
        std::string script;
        int dropped;
        uint32_t line;
    };
    // In the clean case a whole lost section stands on one line, so sections close at the word end
    // and not at a line break. The branch to no block is reported at the branch's own line, 3, and
    // not at the end of the script.
    const Case cases[] = {
        {"clean", "begin_campaign a\n scenario x.scn\n lost reward 5 end\nend_campaign\n", 0, 0},
        {"a section statement outside its section", "begin_campaign a\n scenario x.scn\n reward 5\nend_campaign\n", 1,
         3},
        {"an unknown word", "start_prestige 10\n\nbogus\n", 1, 3},
        {"a number with letters", "player_nation us\r\nstart_prestige 12oo\r\n", 1, 2},
        {"a missing number at the end", "begin_campaign a\nprestige_cap", 1, 2},
        {"an unknown nation", "player_nation xx\n", 1, 1},
        {"a branch to no block", "begin_campaign a\nvictory\nbranch nowhere\nend\nend_campaign\n", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Compile(c.script);
        ASSERT_TRUE(r.ok) << r.compile.fatal;
        EXPECT_EQ(r.compile.dropped, c.dropped) << r.compile.firstDropped;
        EXPECT_EQ(r.compile.firstDroppedLine, c.line) << r.compile.firstDropped;
    }
    // A number is its leading digits, as the tokenizer reads it; a sign is a separator.
    EXPECT_EQ(Compile("start_prestige 12oo\n").image->startPrestige, 12);
    EXPECT_EQ(Compile("start_prestige -300\n").image->startPrestige, 300);
}

TEST(CampaignCompiler, LineEndsAndCapitalsDoNotChangeTheImage) {
    const std::string script =
        "Start_Prestige 900\nBEGIN_CAMPAIGN First\n Scenario ONE.scn\n lost\n  game_over_lost Lost.MOV\n end\n"
        "End_Campaign\nbegin_campaign second\n victory branch FIRST end\nend_campaign\n";
    std::string crlf;
    // Turns each line feed into a carriage return and line feed, so both scripts have the same
    // words on the same lines.
    for (char c : script) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const Result lf = Compile(script);
    const Result dos = Compile(crlf);
    ASSERT_TRUE(lf.ok && dos.ok);
    EXPECT_EQ(lf.compile.dropped, 0) << lf.compile.firstDropped;
    // Compares the whole struct, unused blocks and the bytes after each string's end included, so
    // anything left uninitialised there would make equal scripts differ.
    EXPECT_EQ(std::memcmp(lf.image.get(), dos.image.get(), sizeof(CampaignFile)), 0);
    const CampaignFile& f = *lf.image;
    EXPECT_EQ(f.blockCount, 2);
    EXPECT_STREQ(f.blocks[0].scenario, "one.scn");
    // The script has no branch in its lost section; game_over_lost alone sets the target that ends
    // the campaign, besides naming the movie.
    EXPECT_EQ(f.blocks[0].branches[VICTORY_LOST][0].target, CAMPAIGN_LOST);
    EXPECT_STREQ(f.blocks[0].conditions[VICTORY_LOST].gameOverMovie, "lost.mov");
    EXPECT_EQ(f.blocks[1].branches[VICTORY_WIN][0].target, 0);  // the first block: 0, which is none
}

class CampaignCompilerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("kelvorn-camc-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // gCampaign outlives each test, so it is zeroed here and again in TearDown to keep one
        // test's campaign out of the next.
        std::memset(&gCampaign, 0, sizeof gCampaign);
    }
    void TearDown() override {
        std::memset(&gCampaign, 0, sizeof gCampaign);
        fs::remove_all(root);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to a compiler.
        std::ofstream(root / name, std::ios::binary) << text;
        return root / name;
    }
    fs::path root;
};

TEST_F(CampaignCompilerFiles, TheSampleCampaignCompilesInTheGameAsTheGeneratorCompilesIt) {
    ASSERT_TRUE(fs::exists(SampleScript())) << SampleScript();
    auto generated = std::make_unique<CampaignFile>();
    std::string error;
    ASSERT_TRUE(mkdata::CompileCampaignScript(SampleScript(), *generated, error)) << error;
    ASSERT_TRUE(CompileCampaignScriptFile(SampleScript().string().c_str()));
    EXPECT_EQ(std::memcmp(&gCampaign, generated.get(), sizeof gCampaign), 0);
    EXPECT_EQ(gCampaign.blockCount, 5);
    ASSERT_TRUE(WriteCampaignFile((root / "tidewater.cam").string().c_str()));
    const std::string written = ReadBytes(root / "tidewater.cam");
    ASSERT_EQ(written.size(), kCampaignFileSize);
    // The data set's campaign file is the generator's.
    const fs::path dataSet = fs::path(KELVORN_TEST_DATA_DIR) / "scenario" / "tidewater.cam";
    // The comparison is skipped where the data set has not been built.
    if (fs::exists(dataSet)) {
        EXPECT_EQ(written, ReadBytes(dataSet));
    }
}

TEST_F(CampaignCompilerFiles, AFailedCompileWritesNothingAndKeepsTheCampaign) {
    const fs::path cam = Write("camp.cam", "the old campaign file");
    // A marker value: any failed compile below that cleared or partly filled gCampaign would
    // change it.
    gCampaign.startPrestige = 4321;
    const fs::path bad = Write("bad.txt", "begin_campaign a\nend_campaign\nbegin_campaign a\nend_campaign\n");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CompileCampaignScriptFile(bad.string().c_str()));
    // This also ends the capture, which must happen before the next one starts, since GoogleTest
    // allows one stderr capture at a time.
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Fatal Error in Script token a[0] = token a[1]"), std::string::npos) << shown;
    EXPECT_FALSE(CompileCampaignScriptFile((root / "missing.txt").string().c_str()));
    EXPECT_FALSE(CompileCampaignScriptFile(Write("empty.txt", "").string().c_str()));
    EXPECT_EQ(gCampaign.startPrestige, 4321);
    EXPECT_EQ(ReadBytes(cam), "the old campaign file");

    // A write that cannot be made leaves no file behind; one that can replaces the file whole.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteCampaignFile((root / "no" / "such" / "folder.cam").string().c_str()));
    ::testing::internal::GetCapturedStderr();
    // The write does not create the missing parent folders either.
    EXPECT_FALSE(fs::exists(root / "no"));
    ASSERT_TRUE(WriteCampaignFile(cam.string().c_str()));
    EXPECT_EQ(ReadBytes(cam).size(), kCampaignFileSize);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(root)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3);  // camp.cam, bad.txt, empty.txt: no temporary file is left
}

TEST_F(CampaignCompilerFiles, TheMenuCommandsWithoutAChosenFileDoNothing) {
    gCampaign.startPrestige = 77;
    // The menu command takes no path; with no file chosen it has to fail before it touches
    // gCampaign.
    EXPECT_FALSE(CompileCampaignScript());
    EXPECT_EQ(gCampaign.startPrestige, 77);
}

}  // namespace
