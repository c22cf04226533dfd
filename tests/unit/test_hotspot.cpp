// Game-mode switching and the hit-testing of hotspot lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Drovak97.h"
#include "Hotspot.h"

namespace {

// Each handler appends its name and a space, so one string shows which handlers ran, in what order
// and how often.
std::string gCalls;
void ClickA() {
    gCalls += "clickA ";
}
void ClickB() {
    gCalls += "clickB ";
}
void RightA() {
    gCalls += "rightA ";
}
void HoverA() {
    gCalls += "hoverA ";
}
void HoverB() {
    gCalls += "hoverB ";
}

// Sets the fields these tests vary and gives the others fixed values.
HotspotRecord Record(uint16_t flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2, void (*click)(), void (*right)(),
                     void (*hover)()) {
    return HotspotRecord{flags, x1, y1, x2, y2, -1, -1, 0, nullptr, nullptr, click, right, hover};
}

// Both bits are needed for a normal button: a record that is only shown swallows clicks without
// running them.
constexpr uint16_t ON = HS_ENABLED | HS_SHOWN;

// The return value and the active index are separate results. A disabled but shown record reports
// the click as handled, yet leaves the active index at -1.
struct ScanCase {
    const char* what;
    uint16_t flagsA;  // record 0: 10,10 - 50,50
    uint16_t flagsB;  // record 1: 30,30 - 90,90, below A where they overlap
    uint32_t message;
    int16_t x, y;
    bool handled;
    int16_t active;
    const char* calls;
};

class HotspotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameModes();
        ResetMainLoopState();
        gCalls.clear();
    }
    // The installed list points into the vector below, so it is taken out before the vector is
    // destroyed with the fixture.
    void TearDown() override { SetHotspotList(nullptr); }
    // The closing record covers the whole screen and has a click handler, so a scan that wrongly
    // tested it would show up in the call log.
    void Install(uint16_t flagsA, uint16_t flagsB) {
        list = {Record(flagsA, 10, 10, 50, 50, ClickA, RightA, HoverA),
                Record(flagsB, 30, 30, 90, 90, ClickB, nullptr, HoverB),
                Record(HS_END, 0, 0, 799, 599, ClickA, nullptr, nullptr)};
        SetHotspotList(list.data());
    }
    std::vector<HotspotRecord> list;
};

// The point 40,40 lies in both records, 20,20 only in the first and 80,80 only in the second.
// 50,10 is a corner of the first record and still counts as inside.
TEST_F(HotspotTest, ScanTable) {
    const ScanCase cases[] = {
        {"overlap: the earlier record wins", ON, ON, MSG_LBUTTONUP, 40, 40, true, 0, "clickA "},
        {"inclusive edges", ON, ON, MSG_LBUTTONUP, 50, 10, true, 0, "clickA "},
        {"outside every record", ON, ON, MSG_LBUTTONUP, 5, 5, false, -1, ""},
        {"the end record is never hit", ON, ON, MSG_LBUTTONUP, 200, 200, false, -1, ""},
        {"disabled but shown swallows a click", HS_SHOWN, ON, MSG_LBUTTONUP, 40, 40, true, -1, ""},
        {"disabled and hidden lets it through", 0, ON, MSG_LBUTTONUP, 40, 40, true, 1, "clickB "},
        {"disabled with no-hover lets it through", HS_SHOWN | HS_NO_HOVER, ON, MSG_LBUTTONUP, 40, 40, true, 1,
         "clickB "},
        {"hover reaches a disabled record", HS_SHOWN, ON, MSG_MOUSEMOVE, 40, 40, true, 0, "hoverA "},
        {"no-hover record passes a move on", ON | HS_NO_HOVER, ON, MSG_MOUSEMOVE, 40, 40, true, 1, "hoverB "},
        {"press without act-on-press runs nothing", ON, ON, MSG_LBUTTONDOWN, 20, 20, true, 0, ""},
        {"act-on-press runs on the press", ON | HS_ACT_ON_PRESS, ON, MSG_LBUTTONDOWN, 20, 20, true, 0, "clickA "},
        {"act-on-press does not run on release", ON | HS_ACT_ON_PRESS, ON, MSG_LBUTTONUP, 20, 20, true, 0, ""},
        {"auto-repeat runs act-on-press", ON | HS_ACT_ON_PRESS, ON, SCAN_AUTO_REPEAT, 20, 20, true, 0, "clickA "},
        {"auto-repeat ignores plain records", ON, ON, SCAN_AUTO_REPEAT, 20, 20, true, 0, ""},
        {"hit test calls nothing", HS_SHOWN, ON, SCAN_HIT_TEST, 20, 20, true, 0, ""},
        {"right click with a handler", ON, ON, MSG_RBUTTONDOWN, 40, 40, true, 0, "rightA "},
        {"right click passes over a record without one", ON, ON, MSG_RBUTTONDOWN, 80, 80, false, -1, ""},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.flagsA, c.flagsB);
        gCalls.clear();
        EXPECT_EQ(ScanButtons(c.message, c.x, c.y), c.handled);
        EXPECT_EQ(gActiveButton, c.active);
        EXPECT_EQ(gCalls, c.calls);
        // The list is taken out before the next case rewrites the vector, so no press is carried
        // from one row to the next.
        SetHotspotList(nullptr);
    }
}

TEST_F(HotspotTest, NoListIsRefused) {
    EXPECT_FALSE(ScanButtons(MSG_LBUTTONUP, 1, 1));
    EXPECT_EQ(gActiveButton, -1);
}

// The press marks record 0. Moving to 300,300, outside both records, clears the mark and the
// pressed index, so the later release has nothing to click.
TEST_F(HotspotTest, DragOffReleasesWithoutClick) {
    Install(ON, ON);
    // The scan is called directly here, so the test sets the held-button state itself.
    gLeftButtonDown = 1;
    ASSERT_TRUE(ScanButtons(MSG_LBUTTONDOWN, 20, 20));
    EXPECT_TRUE(list[0].flags & HS_PRESSED);
    EXPECT_EQ(gPressedHotspot, 0);
    EXPECT_FALSE(ScanButtons(MSG_MOUSEMOVE, 300, 300));
    EXPECT_FALSE(list[0].flags & HS_PRESSED);
    EXPECT_EQ(gPressedHotspot, -1);
    gLeftButtonDown = 0;
    EXPECT_FALSE(ScanButtons(MSG_LBUTTONUP, 300, 300));
    EXPECT_EQ(gCalls, "");
}

// 700,500 is outside both records, but the capture flag keeps the pressed record active while the
// button is held, and its hover handler still gets the move.
TEST_F(HotspotTest, CaptureKeepsMovesOutsideTheRecord) {
    Install(ON | HS_CAPTURE, ON);
    gLeftButtonDown = 1;
    ASSERT_TRUE(ScanButtons(MSG_LBUTTONDOWN, 20, 20));
    gCalls.clear();
    EXPECT_TRUE(ScanButtons(MSG_MOUSEMOVE, 700, 500));
    EXPECT_EQ(gActiveButton, 0);
    EXPECT_EQ(gPressedHotspot, 0);
    EXPECT_EQ(gCalls, "hoverA ");
}

// Installing a new list clears the pressed flag in the old one, so the old records must still
// exist at that moment. A list that starts with the end record counts as zero buttons.
TEST_F(HotspotTest, ListChangeDropsThePress) {
    Install(ON, ON);
    ASSERT_TRUE(ScanButtons(MSG_LBUTTONDOWN, 20, 20));
    HotspotRecord other[] = {Record(HS_END, 0, 0, 0, 0, nullptr, nullptr, nullptr)};
    SetHotspotList(other);
    EXPECT_EQ(gPressedHotspot, -1);
    EXPECT_FALSE(list[0].flags & HS_PRESSED);
    EXPECT_EQ(gHotspotCount, 0);
}

// Index 2 is the end record, the first index past the two buttons, and no operation may change it.
// Making a button inactive swaps its enabled flag for the disabled look, and making it active
// swaps them back.
TEST_F(HotspotTest, ButtonOperationsCheckTheIndex) {
    Install(ON, ON);
    EXPECT_EQ(gHotspotCount, 2);
    SetButtonActive(1, false);
    EXPECT_EQ(list[1].flags & (HS_ENABLED | HS_DISABLED_LOOK), HS_DISABLED_LOOK);
    SetButtonActive(1, true);
    EXPECT_EQ(list[1].flags & (HS_ENABLED | HS_DISABLED_LOOK), HS_ENABLED);
    uint16_t endFlags = list[2].flags;
    for (int16_t bad : {int16_t(-1), int16_t(2), int16_t(500)}) {
        SetButtonActive(bad, false);
        SetButtonShown(bad, true);
        ToggleButtonSelected(bad);
        SetListButtonActive(list.data(), bad, false);
    }
    EXPECT_EQ(list[2].flags, endFlags);
    ToggleButtonSelected(0);
    EXPECT_TRUE(list[0].flags & HS_SELECTED);
    SetButtonShown(0, false);
    EXPECT_FALSE(list[0].flags & HS_SHOWN);
}

int gEntries = 0;
void CountingEntry() {
    ++gEntries;
}

// Asking for the mode already shown neither runs the entry nor replaces the remembered mode.
// Otherwise the third call would make the dossier its own predecessor and the way back to the
// start screen would be lost.
TEST_F(HotspotTest, SetGameModeRunsTheEntryOnce) {
    ModeEntry saved = gModeEntries[MODE_DOSSIER];
    gModeEntries[MODE_DOSSIER] = CountingEntry;
    gEntries = 0;
    SetGameMode(MODE_START, false);
    SetGameMode(MODE_DOSSIER, false);
    SetGameMode(MODE_DOSSIER, false);
    EXPECT_EQ(gEntries, 1);
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gLastGameMode, MODE_START);

    // Going back swaps the current and the last mode, so doing it twice returns to the dossier.
    // The entry runs again on that return, hence the count of 2.
    RestorePreviousGameMode();
    EXPECT_EQ(gGameMode, MODE_START);
    EXPECT_EQ(gLastGameMode, MODE_DOSSIER);
    RestorePreviousGameMode();
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gLastGameMode, MODE_START);
    EXPECT_EQ(gEntries, 2);
    // The entry table is global, so the real entry goes back for the tests that follow.
    gModeEntries[MODE_DOSSIER] = saved;
}

// The list stays installed and only its count becomes -1, which differs from the 0 of an empty
// list.
TEST_F(HotspotTest, CampaignTextModeTakesNoClicks) {
    Install(ON, ON);
    SetGameMode(MODE_CAMPAIGN_TEXT, false);
    EXPECT_EQ(gHotspotCount, -1);
    EXPECT_EQ(gHotspotList, list.data());
}

}  // namespace
