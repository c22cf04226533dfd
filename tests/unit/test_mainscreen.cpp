// The battle map screen: which main-bar buttons each mode offers, the switching between the four
// bars, the sound knobs and the way on after a battle.
#include <gtest/gtest.h>

#include <set>

#include "Campaign.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "Mainmenu.h"
#include "MapClick.h"
#include "Pending.h"
#include "Phase.h"
#include "Settings.h"
#include "Undo.h"
#include "Unit.h"

namespace {

// Drives the battle map screen through its global state: a test sets the game mode, the display
// flags, the active button or the mouse, calls one screen function, and reads back button flags,
// the installed hotspot list or the stored settings. Modes and flags decide which buttons are live
// and which bar list is installed, while the volume tests check that knob position, level and
// stored volume agree. As this state outlives a test, the fixture puts it to a known start before
// each one and resets much of it afterwards. The helper below collects enabled main-bar records
// into a set, so a comparison catches extra buttons as well as missing ones.
std::set<int> EnabledMainButtons() {
    std::set<int> on;
    for (int i = 0; i < MAINBAR_RECORDS; ++i)
        if (gMainBarList[i].flags & HS_ENABLED) on.insert(i);
    return on;
}

// Puts the screen on a quiet footing: no network game, no current player or unit, and the bars as
// ResetMainScreenState leaves them. The base SetUp runs first and the base TearDown last, so the
// resets happen while the headless display exists.
class MainScreenTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        ResetGameModes();
        ResetUnitTable();
        ClearPlayerTable();
        ResetSettings();
        ResetMainScreenState();
        ResetMapClickState();
        gAppActive = 0;  // nothing is drawn through DrawScreen
        gNetworkGame = 0;
        gLocalPlayer = 255;
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gUndoAllowed = 0;
        gAirLayer = 0;
    }
    void TearDown() override {
        ResetGameModes();
        ResetMainScreenState();
        ClearPlayerTable();
        gNetworkGame = 0;
        gLocalPlayer = 255;
        gCurrentPlayer = -1;
        // SetUp does not set the campaign flag or the battle result, so a test that changes them
        // relies on this to keep them from the next one.
        gCampaignActive = 0;
        gBattleResult = -1;
        HeadlessDisplayTest::TearDown();
    }
};

TEST_F(MainScreenTest, EachModeEnablesItsButtons) {
    struct Row {
        const char* name;
        uint32_t mode;
        // State of record 0 before the update. Target choice leaves it as it was, which the first
        // two rows show with the same mode and different results; the other modes here switch it
        // off even when it was on.
        bool button0Before;
        bool network;
        int16_t currentPlayer;
        uint8_t localPlayer;
        uint16_t displayFlags;
        std::set<int> enabled;
    };
    const Row rows[] = {
        {"target choice keeps the cancel button", MODE_AIR_MISSION_TARGET, true, false, 0, 255, 0, {0, 6, 15}},
        {"target choice, cancel off before", MODE_AIR_MISSION_TARGET, false, false, 0, 255, 0, {6, 15}},
        {"mission in flight", MODE_AIR_MISSION_FLIGHT, true, false, 0, 255, 0, {}},
        {"after the battle", MODE_AFTER_BATTLE, true, false, 0, 255, 0, {6, 7, 11, 15}},
        {"a remote player's turn", MODE_BATTLE_MAP, true, true, 0, 1, 0, {6, 8, 12, 15}},
        {"own turn, no unit to act", MODE_BATTLE_MAP, true, false, 0, 255, 0, {3, 5, 6, 7, 9, 10, 11, 12, 15}},
        {"own turn under the sound bar", MODE_BATTLE_MAP, true, false, 0, 255, BAR_SOUND, {9, 10, 11, 12, 15}},
        {"no player current", MODE_BATTLE_MAP, true, false, -1, 255, 0, {15}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each row from fresh buttons, so one left enabled by the row before cannot pass
        // for a result. Button 0 is set after this, or the reset could undo it.
        ResetMainScreenState();
        SetListButtonActive(gMainBarList, 0, row.button0Before);
        gGameMode = row.mode;
        gNetworkGame = row.network;
        gCurrentPlayer = row.currentPlayer;
        gLocalPlayer = row.localPlayer;
        gDisplayFlags = row.displayFlags;
        // The row without a current player carries -1, which is no slot number, so its player
        // table stays empty.
        if (row.currentPlayer >= 0) SetPlayerSlot(row.currentPlayer, 0, 0);
        UpdateMainButtons();
        EXPECT_EQ(EnabledMainButtons(), row.enabled);
        ClearPlayerTable();
    }
}

// Both modes use the same record. Going to the battle map second, without a reset, proves that the
// update writes the normal art and text back and does not only replace them after a battle.
TEST_F(MainScreenTest, TheEndButtonContinuesAfterTheBattleAndEndsTurnsOtherwise) {
    gGameMode = MODE_AFTER_BATTLE;
    UpdateMainButtons();
    EXPECT_EQ(gMainBarList[MAINBAR_END_TURN].art, 98);
    EXPECT_EQ(gMainBarList[MAINBAR_END_TURN].text, 440);
    gGameMode = MODE_BATTLE_MAP;
    UpdateMainButtons();
    EXPECT_EQ(gMainBarList[MAINBAR_END_TURN].art, 77);
    EXPECT_EQ(gMainBarList[MAINBAR_END_TURN].text, 53);
}

TEST_F(MainScreenTest, StrategicMapAndAirLayerShowSelectedExceptInFlight) {
    gGameMode = MODE_BATTLE_MAP;
    gStrategicMapShown = 1;
    gAirLayer = 1;
    UpdateMainButtons();
    EXPECT_TRUE(gMainBarList[MAINBAR_STRATEGIC].flags & HS_SELECTED);
    EXPECT_TRUE(gMainBarList[MAINBAR_AIR_LAYER].flags & HS_SELECTED);
    gStrategicMapShown = 0;
    gAirLayer = 0;
    UpdateMainButtons();
    EXPECT_FALSE(gMainBarList[MAINBAR_STRATEGIC].flags & HS_SELECTED);
    // The map is marked as shown again, so only the flight mode can account for the button losing
    // its selected look.
    gStrategicMapShown = 1;
    gGameMode = MODE_AIR_MISSION_FLIGHT;
    UpdateMainButtons();
    EXPECT_FALSE(gMainBarList[MAINBAR_STRATEGIC].flags & HS_SELECTED);
    gStrategicMapShown = 0;
}

// The bars behave as a small state machine over gDisplayFlags. The sound switch swaps the view bit
// for the sound bit and, pressed again, returns to the view bar and not to the main one. Closing
// clears view or sound but leaves the minimal bar alone.
TEST_F(MainScreenTest, BarSwitchingFollowsTheDisplayFlags) {
    enum Action { VIEW, SOUND, MINIMAL, CLOSE };
    struct Row {
        uint16_t before;
        Action action;
        uint16_t after;
        HotspotRecord* list;
    };
    const Row rows[] = {
        {0, VIEW, BAR_VIEW, gBarAList},
        {BAR_VIEW, VIEW, 0, gMainBarList},
        {BAR_VIEW, SOUND, BAR_SOUND, gBarBList},
        {BAR_SOUND, SOUND, BAR_VIEW, gBarAList},
        {0, MINIMAL, BAR_MINIMAL, gBarDList},
        {BAR_MINIMAL, MINIMAL, 0, gMainBarList},
        {BAR_VIEW, MINIMAL, BAR_VIEW | BAR_MINIMAL, gBarAList},  // the view bar wins over the minimal one
        {BAR_VIEW, CLOSE, 0, gMainBarList},
        {BAR_SOUND, CLOSE, 0, gMainBarList},
        {BAR_MINIMAL, CLOSE, BAR_MINIMAL, gBarDList},
        {0, CLOSE, 0, gMainBarList},
    };
    gGameMode = MODE_BATTLE_MAP;
    // Any mode but text entry would serve here: coming from a text entry, SelectMainButtonBar
    // installs no list and the rows would start on a stale bar.
    gLastGameMode = MODE_TURN_BRIEFING;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.before << " action " << row.action);
        gDisplayFlags = row.before;
        // Installs the list that fits the row's starting flags, so the pointer checked below does
        // not depend on the previous row.
        SelectMainButtonBar();
        switch (row.action) {
            case VIEW:
                SwitchButtonBar(0);
                break;
            case SOUND:
                SwitchButtonBar(1);
                break;
            case MINIMAL:
                ToggleBarD();
                break;
            case CLOSE:
                CloseSubBar();
                break;
        }
        EXPECT_EQ(gDisplayFlags, row.after);
        EXPECT_EQ(gHotspotList, row.list);
    }
}

TEST_F(MainScreenTest, ReenteringTheScreenShowsTheBarThatWasShowing) {
    gGameMode = MODE_BATTLE_MAP;
    gDisplayFlags = BAR_SOUND;
    SelectMainButtonBar();
    EXPECT_EQ(gHotspotList, gBarBList);
    // Over a text entry the screen is only uncovered: nothing is installed again.
    SetHotspotList(gBarDList);
    // The installed list now disagrees with BAR_SOUND on purpose. Had the call installed anything,
    // gBarBList would be back.
    gLastGameMode = MODE_TEXT_ENTRY;
    SelectMainButtonBar();
    EXPECT_EQ(gHotspotList, gBarDList);
}

// The level is the volume divided by 6, rounded down and held to 15, and each level lifts the knob
// 11 pixels from its zero place. Volume 50 gives level 8, so the music knob stands at 242 - 88 =
// 154 and the effects knob at 494 - 88 = 406.
TEST_F(MainScreenTest, StoredVolumesPlaceTheKnobs) {
    struct Row {
        uint16_t volume;
        int16_t musicTop, effectsTop;
        int16_t level;
    };
    const Row rows[] = {
        {0, 242, 494, 0},  {90, 77, 329, 15}, {100, 77, 329, 15},  // level 16 would stand above the scale
        {50, 154, 406, 8}, {5, 242, 494, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume);
        gInitFile.musicVolume = row.volume;
        gInitFile.effectsVolume = row.volume;
        PlaceVolumeSliders();
        EXPECT_EQ(gBarBList[1].y1, row.musicTop);
        // The bottom edge must follow the top edge, or the knob's clickable area would stretch or
        // shrink as it moves.
        EXPECT_EQ(gBarBList[1].y2, row.musicTop + kKnobHeight);
        EXPECT_EQ(gBarBList[4].y1, row.effectsTop);
        EXPECT_EQ(gMusicLevel, row.level);
        EXPECT_EQ(gEffectsLevel, row.level);
    }
}

TEST_F(MainScreenTest, KnobLevelsByPosition) {
    struct Row {
        int32_t top;
        int32_t level;
    };
    // Each level's band is 11 pixels; the ends are cut to the scale, and a knob beside every band
    // counts as level 10.
    const Row music[] = {{77, 15}, {88, 15}, {89, 14}, {242, 0}, {244, 0}, {237, 1}, {60, 10}, {250, 10}};
    // The pairs 88 and 89 sit on either side of the border between levels 15 and 14. The values 60
    // and 250 lie above and below the scale and take the fallback level.
    for (const Row& row : music) {
        SCOPED_TRACE(row.top);
        EXPECT_EQ(MusicKnobLevel(row.top), row.level);
    }
    const Row effects[] = {{329, 15}, {340, 15}, {341, 14}, {494, 0}, {487, 1}, {300, 10}, {500, 10}};
    for (const Row& row : effects) {
        SCOPED_TRACE(row.top);
        EXPECT_EQ(EffectsKnobLevel(row.top), row.level);
    }
}

// Record 2 is the track of knob 1 and record 5 that of knob 4. The knob's top lands 8 pixels above
// the mouse, so 162 gives 154 and level 8. A click at 245 would give 237, which reads as level 1,
// but the snap to 244 makes it 0.
TEST_F(MainScreenTest, AClickOnATrackMovesTheKnobAndTheVolume) {
    struct Row {
        int16_t record;
        int16_t mouseY;
        int16_t knob;
        int16_t top;
        int16_t level;
    };
    const Row rows[] = {
        {2, 245, 1, 244, 0},  // the knob would pass the track's end: it snaps to the lowest place
        {2, 85, 1, 77, 15},  {2, 162, 1, 154, 8}, {5, 495, 4, 494, 0}, {5, 337, 4, 329, 15},
    };
    gGameMode = MODE_BATTLE_MAP;
    gDisplayFlags = BAR_SOUND;
    SelectMainButtonBar();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mouseY);
        gActiveButton = row.record;
        gMouseY = row.mouseY;
        VolumeTrackClick();
        EXPECT_EQ(gBarBList[row.knob].y1, row.top);
        const int16_t level = row.knob == 1 ? gMusicLevel : gEffectsLevel;
        const uint16_t volume = row.knob == 1 ? gInitFile.musicVolume : gInitFile.effectsVolume;
        EXPECT_EQ(level, row.level);
        // The stored volume is a multiple of 6, so level 8 stores 48: a volume of 50 read from the
        // settings is not kept exactly once its track is clicked.
        EXPECT_EQ(volume, row.level * 6);
    }
}

TEST_F(MainScreenTest, DraggingAKnobKeepsItOnItsScale) {
    gGameMode = MODE_BATTLE_MAP;
    gDisplayFlags = BAR_SOUND;
    SelectMainButtonBar();
    gLeftButtonDown = 1;
    // The first two positions are above the scale and the last is below it. The order matters,
    // because the level 0 expected after the loop comes from 599.
    for (int16_t y : {0, 40, 599}) {
        SCOPED_TRACE(y);
        gActiveButton = 1;
        gMouseY = y;
        DragVolumeKnob();
        EXPECT_GE(gBarBList[1].y1, kMusicKnobTop);
        EXPECT_LE(gBarBList[1].y1, kMusicKnobLowest);
        EXPECT_EQ(gActiveButton, 1);
    }
    EXPECT_EQ(gMusicLevel, 0);
    gMouseY = 0;
    // Here the track is the active record, not the knob, and the drag must still move the music
    // knob, this time to the top: level 15, volume 15 * 6 = 90.
    gActiveButton = 2;
    DragVolumeKnob();
    EXPECT_EQ(gMusicLevel, 15);
    EXPECT_EQ(gInitFile.musicVolume, 90);
    gLeftButtonDown = 0;
}

TEST_F(MainScreenTest, TheSoundSwitchesFlipTheSettings) {
    gInitFile.musicOn = 1;
    gInitFile.effectsOn = 1;
    // The first flips happen before the sound bar is installed, so the settings must change
    // without it; the bar then has to pick up both as off when it is selected.
    ToggleMusic();
    ToggleSoundEffects();
    EXPECT_EQ(gInitFile.musicOn, 0);
    EXPECT_EQ(gInitFile.effectsOn, 0);
    gGameMode = MODE_BATTLE_MAP;
    gDisplayFlags = BAR_SOUND;
    SelectMainButtonBar();
    EXPECT_FALSE(gBarBList[0].flags & HS_SELECTED);
    ToggleMusic();
    EXPECT_TRUE(gBarBList[0].flags & HS_SELECTED);
    // Only music was switched back on, so the effects switch must stay unselected.
    EXPECT_FALSE(gBarBList[3].flags & HS_SELECTED);
}

TEST_F(MainScreenTest, AnUndecidedBattleAdvancesACampaignAsALoss) {
    // Against a block that does not exist a booked result changes nothing, while -1 would start
    // the campaign over on its first text.
    gCampaignActive = 1;
    gCampaignBlock = 0xFFFF;
    gBattleResult = -1;
    gGameMode = MODE_AFTER_BATTLE;
    ContinueAfterBattle();
    // Unchanged mode and block are the evidence here: the undecided result was turned into a
    // booked one before the campaign looked at it.
    EXPECT_EQ(gGameMode, MODE_AFTER_BATTLE);
    EXPECT_EQ(gCampaignBlock, 0xFFFF);
}

// While the network game is still running, the way on is the multiplayer screen with the lobby
// flag raised. Once it has ended, the start screen follows and the flag stays down.
TEST_F(MainScreenTest, OutsideACampaignTheBattleLeadsToTheNetworkScreenOrTheStart) {
    gGameMode = MODE_AFTER_BATTLE;
    gNetworkGame = 1;
    gNetworkGameEnded = 0;
    gLaunchedByLobby = 0;
    ContinueAfterBattle();
    EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
    EXPECT_EQ(gLaunchedByLobby, 1);
    gGameMode = MODE_AFTER_BATTLE;
    gNetworkGameEnded = 1;
    // The first half raised this flag, so it is lowered by hand to show that the second call does
    // not raise it.
    gLaunchedByLobby = 0;
    ContinueAfterBattle();
    EXPECT_EQ(gGameMode, MODE_START);
    EXPECT_EQ(gLaunchedByLobby, 0);
    gNetworkGameEnded = 0;
}

TEST_F(MainScreenTest, AButtonIgnoresClicksWhileSpritesMove) {
    gGameMode = MODE_BATTLE_MAP;
    gAnimating = 1;
    gActiveButton = MAINBAR_OPTIONS;
    MainBarClick();
    EXPECT_EQ(gGameMode, MODE_BATTLE_MAP);
    gAnimating = 0;
    // A different button is used for the working click because it flips a flag and leaves the mode
    // alone, which makes the effect easy to read.
    gActiveButton = MAINBAR_SUMMARY_KEY;
    MainBarClick();
    EXPECT_EQ(gSummaryInBoxes, 1);
}

}  // namespace
