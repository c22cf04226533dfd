// The commander dossier: its record byte by byte, the categories kills and losses count in, the
// kill of an aircraft with its cargo, the captured-hex count, and the medals of the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Dossier.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Gui.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "Pending.h"
#include "Phase.h"
#include "TextEntry.h"
#include "Unit.h"
#include "layout_check.h"

namespace {

// Checks the commander's dossier as a record and as a screen. The layout test pins the fields'
// offsets, which run from 0 to 1184 with no gap. The DossierTest cases build units with Unit, pass
// them to RecordKill or ChangeCapturedHexCount, and read the totals back from gDossiers: a kill
// raises destroyed for the killer's player and lost for the victim's. The screen tests set the
// player, the dossier source and the mode before SetGameMode opens the screen, and the rename test
// plays scripted keys through the headless platform.
TEST(DossierLayout, FieldByField) {
    using R = Dossier;
    ExpectRecordLayout<R>(
        kDossierLayout,
        {
            {"name", 0, 50, [](const R& r) { return static_cast<uint8_t>(r.name[0]); }},
            {"reserved50", 50, 2, [](const R& r) { return r.reserved50[0]; }},
            {"nation", 52, 1, [](const R& r) { return r.nation; }},
            {"reserved53", 53, 31, [](const R& r) { return r.reserved53[0]; }},
            {"hexesEarlier", 84, 4, [](const R& r) { return r.hexesEarlier; }},
            {"hexesCurrent", 88, 4, [](const R& r) { return r.hexesCurrent; }},
            {"lost", 92, 32, [](const R& r) { return r.lost[0]; }},
            {"destroyed", 124, 32, [](const R& r) { return r.destroyed[0]; }},
            {"results", 156, 8, [](const R& r) { return r.results[0]; }},
            {"battleResults", 164, 20, [](const R& r) { return r.battleResults[0]; }},
            {"battles", 184, 1000, [](const R& r) { return static_cast<uint8_t>(r.battles[0].name[0]); }},
        });
    // The last battle name starts at 184 + 19 * 50 = 1134, so twenty slots of 50 bytes fill the
    // field's 1000.
    EXPECT_EQ(offsetof(Dossier, battles[19]), 184u + 19 * 50);
}

class DossierTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        ResetUnitTable();
        ClearDossiers();
        ClearEquipmentTable();
        // One type for each class, stored under the class's own number, so that Unit can use a
        // class as an equipment number.
        for (uint8_t unitClass = 1; unitClass < CLASS_COUNT; ++unitClass) {
            EquipRecord& r = gEquipTable[unitClass];
            r.unitClass = unitClass;
            r.flags = EQUIP_DEFINED;
        }
        gEquipCount = CLASS_COUNT;
        gAirMissionCargo = nullptr;
    }
    void TearDown() override {
        ResetUnitTable();
        ClearDossiers();
        ClearEquipmentTable();
        gAirMissionCargo = nullptr;
        gCampaignActive = 0;
        SetHotspotList(nullptr);
        ResetGameModes();
        HeadlessDisplayTest::TearDown();
    }
    // A record of the player's slot with the equipment of the class, not on the table's books.
    static UnitRecord* Unit(int player, int index, uint8_t unitClass) {
        UnitRecord* unit = GetUnitPtr(player, index);
        // Clears what an earlier use of the slot left, kill counters and air mission included,
        // since the cases reuse the same slots.
        std::memset(unit, 0, sizeof *unit);
        unit->player = static_cast<uint8_t>(player);
        unit->index = static_cast<int16_t>(index);
        unit->status = UNIT_ON_MAP;
        unit->baseEquip = unit->currentEquip = unitClass;
        return unit;
    }
};

TEST_F(DossierTest, EachClassCountsInItsCategoryOrNowhere) {
    struct Case {
        uint8_t unitClass;
        int16_t category;
    } cases[] = {
        {CLASS_AIR_DEFENSE, DOSSIER_AIR_DEFENSE},
        {CLASS_ANTITANK, DOSSIER_ANTITANK},
        {CLASS_ARTILLERY, DOSSIER_ARTILLERY},
        {CLASS_INFANTRY, DOSSIER_INFANTRY},
        {CLASS_RECON, DOSSIER_RECON},
        {CLASS_TANK, DOSSIER_TANK},
        {CLASS_FIGHTER, DOSSIER_FIGHTER},
        {CLASS_HELICOPTER, DOSSIER_FIGHTER},
        {CLASS_TAC_BOMBER, DOSSIER_BOMBER},
        {CLASS_TRUCK, DOSSIER_NONE},
        {CLASS_FLAK, DOSSIER_NONE},
        {CLASS_DESTROYER, DOSSIER_NONE},
        {CLASS_SEA_TRANS, DOSSIER_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unitClass));
        ClearDossiers();
        UnitRecord* killer = Unit(0, 0, CLASS_TANK);
        UnitRecord* victim = Unit(1, 0, c.unitClass);
        RecordKill(killer, victim);
        for (int k = 0; k < kDossierCategories; ++k) {
            // A class with a category raises that counter by one; with DOSSIER_NONE no k matches
            // and every counter must stay 0.
            const uint32_t expected = k == c.category ? 1 : 0;
            EXPECT_EQ(+gDossiers[0].destroyed[k], expected) << k;
            EXPECT_EQ(+gDossiers[1].lost[k], expected) << k;
            EXPECT_EQ(+killer->killsByCategory[k], expected) << k;
        }
        // The count runs one way: the victim's player gains no kill and the killer's player no
        // loss.
        EXPECT_EQ(gDossiers[1].destroyed[DOSSIER_TANK] + gDossiers[0].lost[DOSSIER_TANK], 0u);
    }
}

TEST_F(DossierTest, AKillCounterOfAUnitStopsAt255AndBadUnitsCountNothing) {
    UnitRecord* killer = Unit(0, 0, CLASS_TANK);
    UnitRecord* victim = Unit(1, 0, CLASS_INFANTRY);
    // The unit's counter starts at its limit and must not wrap to 0, while the dossier's counter
    // still goes up.
    killer->killsByCategory[DOSSIER_INFANTRY] = 255;
    RecordKill(killer, victim);
    EXPECT_EQ(+killer->killsByCategory[DOSSIER_INFANTRY], 255);
    EXPECT_EQ(+gDossiers[0].destroyed[DOSSIER_INFANTRY], 1u);
    RecordKill(nullptr, victim);
    RecordKill(killer, nullptr);
    // Player 4 has no dossier, so this kill, like the two with a null unit, leaves the total at 1.
    victim->player = 4;
    RecordKill(killer, victim);
    EXPECT_EQ(+gDossiers[0].destroyed[DOSSIER_INFANTRY], 1u);
}

TEST_F(DossierTest, DestroyingAnAirLandingCountsTheAircraftAndItsCargo) {
    UnitRecord* killer = Unit(0, 0, CLASS_AIR_DEFENSE);
    UnitRecord* cargo = Unit(1, 1, CLASS_INFANTRY);
    UnitRecord* aircraft = Unit(1, 0, CLASS_TAC_BOMBER);
    // Missions 2 and 3 carry the unit in gAirMissionCargo, so one kill counts twice: a bomber and
    // the infantry aboard.
    for (uint8_t mission : {2, 3}) {
        SCOPED_TRACE(static_cast<int>(mission));
        ClearDossiers();
        aircraft->airMission = mission;
        gAirMissionCargo = cargo;
        RecordKill(killer, aircraft);
        EXPECT_EQ(+gDossiers[1].lost[DOSSIER_BOMBER], 1u);
        EXPECT_EQ(+gDossiers[1].lost[DOSSIER_INFANTRY], 1u);
        EXPECT_EQ(gDossiers[0].destroyed[DOSSIER_BOMBER] + gDossiers[0].destroyed[DOSSIER_INFANTRY], 2u);
    }
    // A strike mission carries nothing.
    ClearDossiers();
    aircraft->airMission = 1;
    RecordKill(killer, aircraft);
    EXPECT_EQ(+gDossiers[1].lost[DOSSIER_INFANTRY], 0u);
    EXPECT_EQ(+gDossiers[1].lost[DOSSIER_BOMBER], 1u);
}

TEST_F(DossierTest, UndoingACaptureTakesTheCountBackButNotBelowZero) {
    // The first argument is 0 for a capture and 1 for its undoing, the second is the player: two
    // captures and one undo leave 1.
    ChangeCapturedHexCount(0, 2);
    ChangeCapturedHexCount(0, 2);
    ChangeCapturedHexCount(1, 2);
    EXPECT_EQ(+gDossiers[2].hexesCurrent, 1u);
    ChangeCapturedHexCount(1, 2);
    ChangeCapturedHexCount(1, 2);
    EXPECT_EQ(+gDossiers[2].hexesCurrent, 0u);
    // Players 4 and -1 lie outside the dossiers, so no count may change.
    ChangeCapturedHexCount(0, 4);
    ChangeCapturedHexCount(0, -1);
    for (const Dossier& dossier : gDossiers) EXPECT_EQ(+dossier.hexesCurrent, 0u);
}

TEST_F(DossierTest, ACampaignShowsAMedalForEachBattleWonUpToEighteen) {
    gCurrentPlayer = 0;
    gDossierSource = kDossierOfCurrentPlayer;
    gCampaignActive = 1;
    // Results cycle 0, 1, 2 over twenty battles. With slot 1 emptied below, 19 results compete for
    // 18 medals, which reaches the cap.
    for (int battle = 0; battle < kDossierBattles; ++battle) gDossiers[0].battleResults[battle] = battle % 3;
    gDossiers[0].battleResults[1] = kDossierNoResult;  // an empty slot gives no medal
    // Set directly, so that SetGameMode leaves from the forces screen and CloseDossierScreen has
    // that mode to return to.
    gGameMode = MODE_FORCES;
    SetGameMode(MODE_DOSSIER, false);
    ASSERT_EQ(gShownDossier, &gDossiers[0]);
    int shown = 0;
    for (int16_t record = 1; record <= kDossierMedals; ++record) {
        if (gHotspotList[record].flags & HS_SHOWN) ++shown;
    }
    EXPECT_EQ(shown, kDossierMedals);
    // Medals close up over the empty slot: the first takes result 0 and art 11 + 0, the second
    // result 2 and art 11 + 2 = 13.
    EXPECT_EQ(+gHotspotList[1].art, 11) << "battle 0, a brilliant victory";
    EXPECT_EQ(+gHotspotList[2].art, 13) << "battle 2, a minor victory: battle 1 is empty";
    EXPECT_NE(gHotspotList[19].flags & HS_ENABLED, 0) << "the own dossier may be renamed";
    CloseDossierScreen();
    EXPECT_EQ(gGameMode, uint32_t(MODE_FORCES));

    // Outside a campaign no medal shows.
    gCampaignActive = 0;
    SetGameMode(MODE_DOSSIER, false);
    for (int16_t record = 1; record <= kDossierMedals; ++record) EXPECT_EQ(gHotspotList[record].flags & HS_SHOWN, 0);
}

TEST_F(DossierTest, TheNameIsCutToItsFieldWithItsTerminator) {
    const std::string longName(80, 'n');
    SetDossierName(gDossiers[0], longName.c_str());
    EXPECT_EQ(std::strlen(gDossiers[0].name), size_t(kDossierNameSize - 1));
    SetDossierName(gDossiers[0], nullptr);
    EXPECT_STREQ(gDossiers[0].name, "");
}

int32_t RenameWndProc(const Msg& msg) {
    // Ends the message loop when the window goes; otherwise the text entry gets the messages while
    // its mode is on and the game gets the rest.
    if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) {
        PostQuitMsg(0);
        return 0;
    }
    if (gGameMode == MODE_TEXT_ENTRY) return TextEntryWndProc(msg);
    return GameWndProc(msg);
}

// The rename button as a player uses it: the entry starts with the name, Escape keeps it, and
// a name longer than twenty characters is cut there.
TEST(DossierRename, TheTypedNameBecomesTheCommandersName) {
    // Three Backspaces clear Lin before Zed is typed. Lin plus the 17 letters a to q makes 20,
    // where the typing is cut. Return on an emptied entry keeps the old name, as Escape does.
    struct Case {
        const char* script;
        const char* name;
    } cases[] = {
        {"key Backspace\nkey Backspace\nkey Backspace\ntext Zed\nkey Return", "Zed"},
        {"text ov\nkey Escape", "Lin"},
        {"text abcdefghijklmnopqrstuvwxyz\nkey Return", "Linabcdefghijklmnopq"},
        {"key Backspace\nkey Backspace\nkey Backspace\nkey Return", "Lin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // mkstemp writes the unique name into this array, so it must be writable and is made anew
        // for each case.
        char path[] = "/tmp/kelvorn-rename-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        std::ofstream(path) << c.script << "\n";
        PlatformOptions options;
        options.headless = true;
        options.scriptPath = path;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_TRUE(CreateMainWindow("rename", RenameWndProc));
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        ResetGameModes();
        ResetTextEntryState();
        gAppActive = 1;
        ClearDossiers();
        // The dossier of player 1 is renamed, so the name, the player and the source must be set
        // before the screen opens.
        SetDossierName(gDossiers[1], "Lin");
        gCurrentPlayer = 1;
        gDossierSource = kDossierOfCurrentPlayer;
        gGameMode = MODE_FORCES;
        SetGameMode(MODE_DOSSIER, false);
        // Runs the scripted keys to their end before returning, so the name can be checked on the
        // next line.
        RenameCommander();
        EXPECT_STREQ(gDossiers[1].name, c.name);
        EXPECT_EQ(gGameMode, uint32_t(MODE_DOSSIER));
        SetHotspotList(nullptr);
        ResetGameModes();
        ReleaseDisplaySurfaces();
        // The platform takes its script at start, so it is shut down and started again for each
        // case.
        PlatformShutdown();
        std::remove(path);
    }
    gCurrentPlayer = -1;
    ClearDossiers();
}

}  // namespace
