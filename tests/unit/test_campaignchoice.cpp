// The campaign choice screen: the list of the scenario folder's campaign files, its rows and
// scrolling, the prestige modifiers, and the start of the campaign chosen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Campaign.h"
#include "CampaignChoice.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Gui.h"
#include "HexCapture.h"
#include "Hotspot.h"
#include "Phase.h"
#include "Platform.h"
#include "Settings.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace {

// Runs the campaign choice screen on the headless platform against a scenario folder made for each
// test. A test writes campaign files there with AddCampaign, then enters MODE_CAMPAIGN_SELECT,
// which builds the list and sets up the rows. Click then calls a hotspot's handler directly, and
// the results are read from the globals the screen works on, such as gCampaignListTop and
// gSelectedCampaign. Those globals outlive a test, so SetUp and TearDown both reset campaign
// state, and TearDown also frees the list and closes the platform.
class CampaignChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kelvorn-campchoice-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenario");
        char path[] = "/tmp/kelvorn-campchoice-script-XXXXXX";
        const int fd = mkstemp(path);
        // A failed assertion in SetUp skips the test body, but TearDown still runs, so its calls
        // must cope with a setup that stopped halfway.
        ASSERT_GE(fd, 0);
        close(fd);
        script_ = path;
        // The script holds one empty line, so it brings no input of its own and the tests make
        // every click themselves.
        std::ofstream(script_) << "\n";
        PlatformOptions options;
        options.headless = true;
        options.scriptPath = script_;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_TRUE(CreateMainWindow("campaign choice", TestWndProc));
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root_.string()));
        ResetSettings();
        ResetCampaignState();
    }
    void TearDown() override {
        FreeCampaignList();
        gCampaignListCount = 0;
        SetHotspotList(nullptr);
        ResetGameModes();
        ReleaseDisplaySurfaces();
        PlatformShutdown();
        std::remove(script_.c_str());
        ResetCampaignState();
        FreeAllTextTables();
        fs::remove_all(root_);
    }
    static int32_t TestWndProc(const Msg& msg) {
        // Closing the window is answered here with a quit message; all other messages go to the
        // game's own window procedure.
        if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
            PostQuitMsg(0);
            return 0;
        }
        return GameWndProc(msg);
    }
    // A campaign file whose description names text; the text is written when title is given.
    void AddCampaign(const std::string& file, const std::string& text, const char* title, uint8_t nation) {
        auto image = std::make_unique<CampaignFile>();
        // The file is the raw struct, so the bytes not set below are cleared to keep stray memory
        // out of it.
        std::memset(image.get(), 0, sizeof *image);
        image->blockCount = 1;
        image->playerNation = nation;
        std::snprintf(image->description, sizeof image->description, "%s", text.c_str());
        std::snprintf(image->blocks[0].scenario, sizeof image->blocks[0].scenario, "none.scn");
        std::ofstream(root_ / "scenario" / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.get()), sizeof *image);
        // The first line of the text becomes the title and the rest the description. With a null
        // title no text is written, and the campaign names a description that does not exist.
        if (title) std::ofstream(root_ / "scenario" / text, std::ios::binary) << title << "\r\nIts story.\r\n";
    }
    static void Click(int16_t button) {
        // onClick takes no argument, so the button must be made active first for a handler to know
        // which one was pressed. Flags are not checked here: a disabled or hidden button would run
        // its handler too.
        gActiveButton = button;
        gCampaignSelectList[button].onClick();
    }
    fs::path root_;
    std::string script_;
};

// Five files are written out of order and three are listed. The one without its text and the one
// that is no campaign file are left out without spoiling the rest.
TEST_F(CampaignChoiceTest, TheListHoldsTheCampaignsWithTextsInFileNameOrder) {
    AddCampaign("west.cam", "west_d.txt", "Western Front", 1);
    AddCampaign("Alpha.cam", "alpha_d.txt", "Alpha", 6);
    AddCampaign("east.cam", "east_d.txt", "Eastern Front", 3);
    AddCampaign("untold.cam", "untold_d.txt", nullptr, 1);  // its description is missing
    std::ofstream(root_ / "scenario" / "broken.cam") << "not a campaign";
    BuildCampaignList();
    ASSERT_EQ(gCampaignListCount, 3);
    EXPECT_STREQ(gCampaignList[0].fileName, "Alpha.cam");
    EXPECT_STREQ(gCampaignList[1].fileName, "east.cam");
    EXPECT_STREQ(gCampaignList[2].fileName, "west.cam");
    EXPECT_STREQ(gCampaignList[1].title, "Eastern Front");
    // The text was written with CRLF line ends; the list keeps only the line feed.
    EXPECT_STREQ(gCampaignList[1].description, "Its story.\n");
    EXPECT_EQ(gCampaignList[0].nation, 6);
}

TEST_F(CampaignChoiceTest, SevenCampaignsScrolledToTheBottomShowEntriesOneToSix) {
    for (int i = 0; i < 7; ++i) {
        AddCampaign("c" + std::to_string(i) + ".cam", "c" + std::to_string(i) + "_d.txt", "Campaign", 1);
    }
    SetGameMode(MODE_CAMPAIGN_SELECT, false);
    ASSERT_EQ(gCampaignListCount, 7);
    // Seven entries on six rows leave 7 - 6 = 1 step of scrolling, so the last three of these four
    // clicks must change nothing.
    for (int i = 0; i < 4; ++i) Click(CAMPSEL_LIST_DOWN);
    EXPECT_EQ(gCampaignListTop, 1);
    // One click brings the list back to the top; the other two must not take it below 0.
    for (int i = 0; i < 3; ++i) Click(CAMPSEL_LIST_UP);
    EXPECT_EQ(gCampaignListTop, 0);
    for (int16_t row = 0; row < kCampaignRowsShown; ++row) EXPECT_TRUE(gCampaignSelectList[row].flags & HS_SHOWN);
}

TEST_F(CampaignChoiceTest, ShortListsShowOnlyTheirRowsAndStartWaitsForAChoice) {
    AddCampaign("one.cam", "one_d.txt", "One", 1);
    AddCampaign("two.cam", "two_d.txt", "Two", 1);
    SetGameMode(MODE_CAMPAIGN_SELECT, false);
    for (int16_t row = 0; row < kCampaignRowsShown; ++row) {
        EXPECT_EQ((gCampaignSelectList[row].flags & HS_SHOWN) != 0, row < 2) << row;
    }
    EXPECT_FALSE(gCampaignSelectList[CAMPSEL_START].flags & HS_ENABLED);
    // The start is refused by the function itself and not only by the disabled button.
    EXPECT_FALSE(StartChosenCampaign());
    // With the list at its top, the second row is entry 1.
    Click(CAMPSEL_ROW_FIRST + 1);
    EXPECT_EQ(gSelectedCampaign, 1);
    EXPECT_TRUE(gCampaignSelectList[CAMPSEL_START].flags & HS_ENABLED);
    Click(CAMPSEL_LIST_DOWN);  // two entries: nothing to scroll
    EXPECT_EQ(gCampaignListTop, 0);
}

TEST_F(CampaignChoiceTest, ModifiersStepBy25AndWrap) {
    AddCampaign("one.cam", "one_d.txt", "One", 1);
    SetGameMode(MODE_CAMPAIGN_SELECT, false);
    EXPECT_EQ(gPrestigeModifiers[0], 100);
    EXPECT_EQ(gPrestigeModifiers[1], 100);
    Click(CAMPSEL_RAISE_0);
    EXPECT_EQ(gPrestigeModifiers[0], 125);
    // Set directly to the highest value, which would take 16 clicks from 100. One more step up
    // wraps to 0, and one step down from 0 wraps back to 500.
    gPrestigeModifiers[1] = 500;
    Click(CAMPSEL_RAISE_1);
    EXPECT_EQ(gPrestigeModifiers[1], 0);
    Click(CAMPSEL_LOWER_1);
    EXPECT_EQ(gPrestigeModifiers[1], 500);
}

TEST_F(CampaignChoiceTest, AChosenRowClickedAgainStartsTheCampaignWithItsNameKeptInTheState) {
    // Its battle cannot be loaded, so the campaign ends on the start screen at once; what the
    // start kept of the file shows.
    AddCampaign("averyveryverylongcampaignname.cam", "long_d.txt", "Long", 1);
    SetGameMode(MODE_CAMPAIGN_SELECT, false);
    Click(CAMPSEL_ROW_FIRST);
    // The first click only selects the row; the second on the same row starts the campaign.
    Click(CAMPSEL_ROW_FIRST);
    // The state keeps the first 24 characters of the file name, so a longer name is cut and still
    // ends properly.
    EXPECT_STREQ(gCampaignState.fileName, "averyveryverylongcampaig");
    EXPECT_EQ(gPlayerTable[0].computer, 0);
    EXPECT_EQ(gPlayerTable[1].computer, 1);
    EXPECT_EQ(gCampaignListCount, 0);
    EXPECT_EQ(gCampaignActive, 0);
    EXPECT_EQ(gGameMode, uint32_t(MODE_START));
}

TEST_F(CampaignChoiceTest, BackFreesTheListAndGoesToTheStartScreen) {
    AddCampaign("one.cam", "one_d.txt", "One", 1);
    SetGameMode(MODE_CAMPAIGN_SELECT, false);
    Click(CAMPSEL_BACK);
    EXPECT_EQ(gGameMode, uint32_t(MODE_START));
    // The freed entry's pointer must be null, because TearDown calls FreeCampaignList again on the
    // same list.
    EXPECT_EQ(gCampaignList[0].fileName, nullptr);
}

}  // namespace
