// A test fixture base: the headless display with the sample data set's folders, texts and
// equipment, ready to choose and start one of its battles; taken down again after the test.
#pragma once

#include "Campaign.h"
#include "Equip.h"
#include "Gamefile.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "Pending.h"
#include "Phase.h"
#include "ScenarioList.h"
#include "Settings.h"
#include "StartScreen.h"
#include "Text.h"
#include "Unit.h"
#include "Victory.h"

class SampleBattleTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(KELVORN_TEST_DATA_DIR "/"));
        ResetSettings();
        ASSERT_TRUE(InitGlobalText());
        char path[kPathMax];
        ASSERT_TRUE(MakeInstallPath("Equip30.eqp", path));
        ASSERT_TRUE(LoadEquipmentFile(path));
        ResetStartScreenState();
        ResetUnitTable();
        ClearPlayerTable();
        gInScenarioEditor = 0;
        gCampaignActive = 0;
        gShowTips = 0;
    }
    void TearDown() override {
        FreeScenarioList();
        gScenarioListCount = 0;
        SetHotspotList(nullptr);
        ResetGameModes();
        ResetUnitTable();
        ClearPlayerTable();
        FreeAllTextTables();
        gCurrentPlayer = -1;
        gLocalPlayer = 255;
        gCampaignActive = 0;
        gBattleResult = -1;
        gWinnerSide = 2;
        HeadlessDisplayTest::TearDown();
    }
    // The battle of the list's first row, with the given players at the computer.
    void StartFirstBattle(uint8_t computer0, uint8_t computer1) {
        SetGameMode(MODE_START, false);
        SetGameMode(MODE_SCENARIO_SELECT, false);
        ASSERT_GT(gScenarioListCount, 0);
        gScenarioComputer[0] = computer0;
        gScenarioComputer[1] = computer1;
        gSelectedScenario = 0;
        ASSERT_TRUE(StartSelectedScenario());
    }
};
