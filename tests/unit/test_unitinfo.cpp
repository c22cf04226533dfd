// The unit information and inspect screens: which orders a player may give from there, what the
// orders do, the values with their attachment bonuses, the ability icons, renaming, the screens
// the two return to, and the campaign awards of the inspect screen.
#include <gtest/gtest.h>

#include <cstring>

#include "Airpower.h"
#include "Campaign.h"
#include "Draw.h"
#include "Drovak97.h"
#include "InspectUnit.h"
#include "Platform.h"
#include "Text.h"
#include "UnitInfo.h"
#include "UnitRulesFixture.h"
#include "Upkeep.h"

namespace {

constexpr uint16_t kInfantry = 1;
constexpr uint16_t kTank = 2;

// Puts a headless platform, the display surfaces and the blit rectangles under the rules fixture,
// since these tests open real screens. TearDown clears the screen state before the rules data it
// refers to goes away, and shuts the platform down last.
class UnitInfoTest : public UnitRulesTest {
protected:
    // A failed ASSERT leaves SetUp at once; gtest then skips the test body but still runs
    // TearDown.
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        UnitRulesTest::SetUp();
        AddType(kInfantry, CLASS_INFANTRY, 3);
        AddType(kTank, CLASS_TANK);
        ResetUnitInfoState();
        // 255 matches neither player 0 nor player 1, the two owners the tests place units for.
        gLocalPlayer = 255;
        // The tests start on the battle map because the information screen offers its orders only
        // when opened from there, and goes back to the mode it was opened from.
        gGameMode = MODE_BATTLE_MAP;
        // Set to something other than the battle map, so that a later check for MODE_BATTLE_MAP in
        // gLastGameMode cannot pass on a leftover value.
        gLastGameMode = MODE_TURN_BRIEFING;
    }
    void TearDown() override {
        ResetUnitInfoState();
        // The pointer refers to a unit placed by the test, so it is dropped before the rules
        // fixture is torn down.
        gInspectUnitPtr = nullptr;
        // The renaming test leaves a heap block in this table; freeing it here keeps custom names
        // out of the next test.
        FreeTextTable(TEXT_UNIT_NAMES);
        SetHotspotList(nullptr);
        UnitRulesTest::TearDown();
        ResetGameModes();
        ReleaseDisplaySurfaces();
        PlatformShutdown();
    }
    // Reads the live flag of the list, so the answer means something only after ShowUnitInfo has
    // set the records up for a unit.
    static bool Enabled(int16_t record) { return gUnitInfoList[record].flags & HS_ENABLED; }
};

TEST_F(UnitInfoTest, OrdersAreOfferedForTheCurrentPlayersOwnUnitOnly) {
    UnitRecord* own = Place(0, 0, kInfantry, 5, 5);
    // Strength 6 leaves room for replacements. Where the order is refused below, the cause is the
    // owner, the turn or the opening screen and not a full unit.
    own->strength = 6;
    UnitRecord* enemy = Place(1, 0, kInfantry, 9, 9);
    enemy->strength = 6;
    ShowUnitInfo(own);
    ASSERT_EQ(gGameMode, uint32_t(MODE_UNIT_INFO));
    EXPECT_TRUE(Enabled(INFO_REPLACEMENTS));
    EXPECT_TRUE(Enabled(INFO_RENAME));
    EXPECT_TRUE(Enabled(INFO_INSPECT));
    EXPECT_TRUE(Enabled(INFO_DONE));
    LeaveUnitInfoScreen();
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));

    ShowUnitInfo(enemy);
    // The loop relies on the order records being one unbroken run of indices. INFO_DONE is checked
    // apart, because the way out stays enabled even for a unit that takes no orders.
    for (int16_t record = INFO_AIR_TRANSPORT; record <= INFO_INSPECT; ++record) EXPECT_FALSE(Enabled(record)) << record;
    EXPECT_TRUE(Enabled(INFO_DONE));
    // Each opening is paired with a leave: the screen remembers gGameMode as its opener, so it has
    // to be back on the map before the next case.
    LeaveUnitInfoScreen();

    // The own unit during another player's turn, or reached from another screen than the map.
    gCurrentPlayer = 1;
    ShowUnitInfo(own);
    for (int16_t record = INFO_AIR_TRANSPORT; record <= INFO_INSPECT; ++record) EXPECT_FALSE(Enabled(record)) << record;
    LeaveUnitInfoScreen();
    // The turn goes back to the owner, so that the opening screen is the one thing that differs in
    // the last case.
    gCurrentPlayer = 0;
    gGameMode = MODE_DEPLOY;
    ShowUnitInfo(own);
    EXPECT_FALSE(Enabled(INFO_REPLACEMENTS));
    EXPECT_FALSE(Enabled(INFO_RENAME));
    LeaveUnitInfoScreen();
    EXPECT_EQ(gGameMode, uint32_t(MODE_DEPLOY));
}

TEST_F(UnitInfoTest, SupplyAndReplacementsActAndCloseTheScreen) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    unit->ammo = 2;
    // Ample prestige, so that the price does not cut the replacements ordered further down.
    gPrestige[0] = 1000;
    ShowUnitInfo(unit);
    ASSERT_TRUE(Enabled(INFO_SUPPLY));
    // The click handlers take no unit. They act on the one ShowUnitInfo opened, so the screen must
    // be showing before they are called.
    UnitInfoSupplyClick();
    EXPECT_GT(unit->ammo, 2);
    EXPECT_TRUE(unit->flags & UNIT_DONE);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));

    // A second unit is needed because the supply order has left the first one done for the turn.
    UnitRecord* other = Place(0, 1, kInfantry, 7, 7);
    other->strength = 5;
    ShowUnitInfo(other);
    ASSERT_TRUE(Enabled(INFO_REPLACEMENTS));
    UnitInfoReplacementsClick();
    EXPECT_GT(other->strength, 5);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
    // The order done, the unit takes no more.
    ShowUnitInfo(other);
    EXPECT_FALSE(Enabled(INFO_REPLACEMENTS));
    EXPECT_FALSE(Enabled(INFO_SUPPLY));
}

TEST_F(UnitInfoTest, TheCavAttachmentRaisesSpottingAndLowersProfileInTheBonusColour) {
    EquipRecord& tank = gEquipTable[kTank];
    tank.spotting = 2;
    tank.profile = 3;
    UnitRecord* unit = Place(0, 0, kTank, 5, 5);
    // Starts as true so that the first EXPECT_FALSE proves the function writes the flag even when
    // there is no bonus.
    bool bonus = true;
    EXPECT_EQ(GetUnitInfoValue(unit, 16, &bonus), 2);
    EXPECT_FALSE(bonus);
    EXPECT_EQ(GetUnitInfoValue(unit, 17, &bonus), 3);
    EXPECT_FALSE(bonus);
    // Value 16 is spotting and goes from 2 to 3; value 17 is the profile and goes from 3 to 2.
    // Both changes count as a bonus, although one of them is a decrease.
    unit->attachment1 = ATTACH_CAV;
    EXPECT_EQ(GetUnitInfoValue(unit, 16, &bonus), 3);
    EXPECT_TRUE(bonus);
    EXPECT_EQ(GetUnitInfoValue(unit, 17, &bonus), 2);
    EXPECT_TRUE(bonus);
    // The second slot adds to the first: 2 of the type, 1 for the cav and 1 for the helicopters
    // make 4.
    unit->attachment2 = ATTACH_ATTACK_HELI;
    EXPECT_EQ(GetUnitInfoValue(unit, 16, &bonus), 4);
    // With nothing left to lower, the profile stays at 0 and does not become -1.
    tank.profile = 0;
    EXPECT_EQ(GetUnitInfoValue(unit, 17, &bonus), 0);
    EXPECT_EQ(GetUnitInfoValue(unit, 13, &bonus), -1);
}

TEST_F(UnitInfoTest, AtMostFourAbilityIconsInTheirOrder) {
    // The arrays are not initialised, so only entries below the returned count may be read; the
    // ASSERTs on the count guard the reads that follow.
    int16_t art[kUnitInfoAbilitySlots], text[kUnitInfoAbilitySlots];
    const uint32_t many = EQUIP_MLRS | EQUIP_PARATROOP | EQUIP_ENGINEER_1 | EQUIP_CSB | EQUIP_LIGHT_INFANTRY |
                          EQUIP_ENGINEER_0;
    // Six flags are set but four icons come back. The MLRS icon is among those cut: its art number
    // is 132 or 133, behind the 128 that fills the last place.
    ASSERT_EQ(CollectAbilityIcons(many, art, text), 4);
    const int16_t expectedArt[4] = {121, 124, 127, 128};
    const int16_t expectedText[4] = {626, 627, 628, 629};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(art[i], expectedArt[i]);
        EXPECT_EQ(text[i], expectedText[i]);
    }
    ASSERT_EQ(CollectAbilityIcons(EQUIP_MLRS | EQUIP_NO_RETURN_FIRE, art, text), 2);
    EXPECT_EQ(art[0], 132);
    EXPECT_EQ(art[1], 133);
    EXPECT_EQ(CollectAbilityIcons(EQUIP_DEFINED, art, text), 0);
}

TEST_F(UnitInfoTest, RenamingKeepsTheUnitsLineAndRefusesAnEmptyName) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    unit->nameIndex = 7;
    // A refusal has to leave the unit as it was: the index stays 7 and the custom name flag stays
    // clear.
    EXPECT_FALSE(SetUnitCustomName(unit, ""));
    EXPECT_EQ(unit->nameIndex, 7);
    EXPECT_FALSE(unit->flags & UNIT_CUSTOM_NAME);
    ASSERT_TRUE(SetUnitCustomName(unit, "Iron Guard"));
    EXPECT_TRUE(unit->flags & UNIT_CUSTOM_NAME);
    const uint16_t line = unit->nameIndex;
    EXPECT_STREQ(GetUnitName(unit), "Iron Guard");
    // A name read from a saved game may sit in a block just its size; the longest name fits.
    std::free(gTextTables[TEXT_UNIT_NAMES][line]);
    gTextTables[TEXT_UNIT_NAMES][line] = static_cast<char*>(std::calloc(1, 2));
    ASSERT_TRUE(SetUnitCustomName(unit, "Twenty Letters Long!"));
    // A unit that already has a custom name keeps its line, so renaming again does not use up
    // another one.
    EXPECT_EQ(unit->nameIndex, line);
    EXPECT_STREQ(GetUnitName(unit), "Twenty Letters Long!");
    // An overlong name is cut to kRenameUnitMax letters and still accepted, unlike the empty one.
    ASSERT_TRUE(SetUnitCustomName(unit, "A name much longer than the entry takes"));
    EXPECT_EQ(std::strlen(GetUnitName(unit)), size_t(kRenameUnitMax));
}

TEST_F(UnitInfoTest, TheInspectScreenAndTheInformationScreenReturnToTheirOpener) {
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    ShowUnitInfo(unit);
    UnitInfoInspectClick();
    EXPECT_EQ(gGameMode, uint32_t(MODE_INSPECT_UNIT));
    // The inspect screen takes over the map as the place to return to, not the information screen.
    // If it recorded the latter, the two screens would lead back to each other and never to the
    // map.
    EXPECT_EQ(gLastGameMode, uint32_t(MODE_BATTLE_MAP));
    EXPECT_EQ(gInspectUnitPtr, unit);
    OpenInfoFromInspect();
    EXPECT_EQ(gGameMode, uint32_t(MODE_UNIT_INFO));
    EXPECT_EQ(gLastGameMode, uint32_t(MODE_BATTLE_MAP));
    LeaveUnitInfoScreen();
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));

    // The unit is set before the mode changes, because entering the inspect screen fills its
    // records from this pointer.
    gInspectUnitPtr = unit;
    SetGameMode(MODE_INSPECT_UNIT, false);
    LeaveInspectUnitScreen();
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
}

TEST_F(UnitInfoTest, InspectScreenRecordsFollowTheUnit) {
    UnitRecord* bare = Place(0, 0, kInfantry, 5, 5);
    gInspectUnitPtr = bare;
    SetGameMode(MODE_INSPECT_UNIT, false);
    // A text of -1 marks a record with nothing to show.
    for (int16_t record = INSPECT_LEADER; record <= INSPECT_ATTACHMENT_2; ++record)
        EXPECT_EQ(gInspectList[record].text, -1) << record;
    EXPECT_EQ(gInspectList[INSPECT_FLAG].text, -1);
    LeaveInspectUnitScreen();

    UnitRecord* unit = Place(0, 1, kTank, 6, 6);
    unit->nation = NATION_CHINA;
    unit->attachment2 = ATTACH_ANTITANK;
    // The leader has powers 12 and 3. The leader record is chosen by the first, 269 + 12 = 281,
    // and the second plays no part in it.
    GiveLeader(unit, 0, 12, 3);
    gInspectUnitPtr = unit;
    SetGameMode(MODE_INSPECT_UNIT, false);
    // Nation numbers are one higher than the flag texts, hence the minus one.
    EXPECT_EQ(gInspectList[INSPECT_FLAG].text, NATION_CHINA - 1);
    EXPECT_EQ(gInspectList[INSPECT_LEADER].text, 269 + 12);
    // Each slot has its own record: an attachment in the second slot does not move up into the
    // empty first one.
    EXPECT_EQ(gInspectList[INSPECT_ATTACHMENT_1].text, -1);
    EXPECT_EQ(gInspectList[INSPECT_ATTACHMENT_2].text, 94 + ATTACH_ANTITANK);
    LeaveInspectUnitScreen();
}

TEST_F(UnitInfoTest, CampaignAwardsShowForPlayerZerosOwnUnitsOnly) {
    const char* texts[kInspectAwardSlots];
    // Index 3 selects row 3 of levelBlocks, which is filled below.
    UnitRecord* unit = Place(0, 3, kInfantry, 5, 5);
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    std::strcpy(gCampaignState.titles[1], "Battle of the Ford");
    std::strcpy(gCampaignState.titles[4], "Hill 203");
    // Block numbers count from 1 and titles from 0, so 2 gives titles[1] and 5 gives titles[4].
    // The 0 left between them means no award and takes no place in the result.
    gCampaignState.levelBlocks[3][0] = 2;
    gCampaignState.levelBlocks[3][2] = 5;
    gCampaignState.levelBlocks[3][3] = 200;  // no such block: nothing shown
    EXPECT_EQ(CollectUnitAwards(unit, texts), 0);  // no campaign
    gCampaignActive = 1;
    ASSERT_EQ(CollectUnitAwards(unit, texts), 2);
    EXPECT_STREQ(texts[0], "Battle of the Ford");
    EXPECT_STREQ(texts[1], "Hill 203");
    unit->flags |= UNIT_FIXED;
    EXPECT_EQ(CollectUnitAwards(unit, texts), 0);
    // The enemy unit also has index 3, so the same row would match; the owner alone makes the
    // count 0.
    UnitRecord* enemy = Place(1, 3, kInfantry, 7, 7);
    EXPECT_EQ(CollectUnitAwards(enemy, texts), 0);
    // The campaign state is global and would carry these titles into later tests.
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
}

TEST_F(UnitInfoTest, TheAirLayerToggleFlipsTheLayer) {
    EXPECT_EQ(gAirLayer, 0);
    // Two toggles bring the layer back to 0, so it moves between two values instead of counting
    // up.
    ToggleAirLayer();
    EXPECT_EQ(gAirLayer, 1);
    ToggleAirLayer();
    EXPECT_EQ(gAirLayer, 0);
}

}  // namespace
