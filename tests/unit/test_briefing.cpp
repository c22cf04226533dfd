// The turn briefing's texts at each change of turn, where closing it leads, the end screen's
// texts for each result, and the result a campaign is advanced with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Briefing.h"
#include "Calendar.h"
#include "Dossier.h"
#include "Equip.h"
#include "Gamefile.h"
#include "HeadlessDisplay.h"
#include "Hotspot.h"
#include "Pending.h"
#include "Phase.h"
#include "SampleBattleFixture.h"
#include "ScenarioList.h"
#include "Settings.h"
#include "StartScreen.h"
#include "Text.h"
#include "Victory.h"

namespace {

std::string Line(int32_t box) {
    return gBriefingLines[box - kBriefingFirstBox];
}

std::string Gui(int32_t line) {
    const char* text = GetText(TEXT_GUI, line);
    return text ? text : "";
}

class BriefingTest : public SampleBattleTest {
protected:
    // The first two-player battle of the sample set, both players at this machine.
    void StartSampleBattle() {
        StartFirstBattle(0, 0);
        ASSERT_EQ(gGameMode, uint32_t(MODE_TURN_BRIEFING));
    }
    static std::string TurnLine(int32_t player) {
        const int nation = gScenarioHeader.sides[player].nations[0];
        char text[256];
        std::snprintf(text, sizeof text, Gui(220).c_str(), Gui(nation - 1).c_str(), gTurn, gScenarioHeader.turnLimit);
        return text;
    }
};

TEST_F(BriefingTest, EachChangeOfTurnBriefsThePlayerToMove) {
    StartSampleBattle();
    DrawTurnBriefingScreen();
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(Line(173), TurnLine(0));
    EXPECT_EQ(Line(172), GetText(TEXT_SCENARIO, gScenarioHeader.titleLine));
    EXPECT_FALSE(Line(174).empty());
    EXPECT_NE(Line(175).find(Gui(317 + static_cast<int>(gWeather))), std::string::npos);
    EXPECT_FALSE(Line(182).empty());
    EXPECT_TRUE(Line(176).empty());  // the level lines are a campaign's

    // The second player's turn, then the next game turn back with the first player.
    FullScreenButton();
    EndTurn(false);
    ASSERT_EQ(gGameMode, uint32_t(MODE_TURN_BRIEFING));
    ASSERT_EQ(gCurrentPlayer, 1);
    DrawTurnBriefingScreen();
    EXPECT_EQ(Line(173), TurnLine(1));

    FullScreenButton();
    EndTurn(false);
    ASSERT_EQ(gGameMode, uint32_t(MODE_TURN_BRIEFING));
    ASSERT_EQ(gCurrentPlayer, 0);
    ASSERT_EQ(gTurn, 2);
    DrawTurnBriefingScreen();
    EXPECT_EQ(Line(173), TurnLine(0));
}

TEST_F(BriefingTest, CampaignLinesCountTurnsAndObjectives) {
    StartSampleBattle();
    gCampaignActive = 1;
    ScenarioHeader& h = gScenarioHeader;
    h.objectiveThresholds[0] = 0;
    h.turnThresholds[0] = 2;
    h.turnThresholds[1] = 3;
    h.turnThresholds[2] = 6;
    gTurn = 3;
    DrawTurnBriefingScreen();
    EXPECT_EQ(Line(176), Gui(34));
    EXPECT_EQ(Line(179), "-");
    EXPECT_EQ(Line(180), Gui(459));  // the last turn for a victory
    EXPECT_EQ(Line(181), "4 " + Gui(189));

    // By objectives: the lines stop at the first level already reached.
    h.objectiveThresholds[0] = 200;
    h.objectiveThresholds[1] = 0;
    h.objectiveThresholds[2] = 0;
    DrawTurnBriefingScreen();
    const int held = CountHeldObjectives(GetPlayerSide(0));
    if (held >= 0) {
        char missing[256];
        std::snprintf(missing, sizeof missing, Gui(219).c_str(), 200 - held, Gui(34).c_str());
        EXPECT_EQ(Line(176), missing);
        char reached[256];
        std::snprintf(reached, sizeof reached, Gui(218).c_str(), Gui(35).c_str());
        EXPECT_EQ(Line(177), reached);
        EXPECT_TRUE(Line(178).empty());
    }
}

TEST_F(BriefingTest, ClosingTheBriefingLeadsToTheMap) {
    StartSampleBattle();
    gBriefingDeploy = 0;  // the briefing asked for again from the map
    FullScreenButton();
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));

    // A computer player's briefing passes by itself.
    gPlayerTable[gCurrentPlayer].computer = 1;
    ShowTurnBriefing(true);
    EXPECT_EQ(gGameMode, uint32_t(MODE_BATTLE_MAP));
}

TEST_F(BriefingTest, EndScreenShowsTheResult) {
    StartSampleBattle();
    FullScreenButton();
    gDossiers[0].hexesCurrent = 4;
    gDossiers[1].hexesCurrent = 9;
    const uint8_t side0 = GetPlayerSide(0);
    struct Case {
        uint8_t winner;
        int8_t result;
        std::string line;
        int32_t hexes;
    };
    const Case cases[] = {
        {side0, VICTORY_WIN, Gui(32 + side0) + " " + Gui(35), 4},
        {static_cast<uint8_t>(1 - side0), VICTORY_BRILLIANT, Gui(33 - side0) + " " + Gui(34), 9},
        {2, VICTORY_UNDECIDED, Gui(38), -1},
        {side0, VICTORY_UNDECIDED, Gui(38), -1},  // a side without a result is no winner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        gWinnerSide = c.winner;
        gBattleResult = c.result;
        gForcedResult[0] = c.winner < 2 && c.result >= 0 ? c.winner : kNoForcedSide;
        gForcedResult[1] = static_cast<uint8_t>(c.result);
        SetGameMode(MODE_BATTLE_MAP, false);
        SetGameMode(MODE_SCENARIO_END, false);
        DrawScenarioEndScreen();
        EXPECT_EQ(std::string(gEndResultLine), c.line);
        EXPECT_EQ(gEndCapturedHexes, c.hexes);
    }
    gForcedResult[0] = kNoForcedSide;
    // Outside a campaign and a network game the end screen leads to the start screen.
    FullScreenButton();
    EXPECT_EQ(gGameMode, uint32_t(MODE_START));
}

TEST_F(BriefingTest, CampaignAdvancesWithPlayerZerosResult) {
    gPlayerTable[0].active = 1;
    gPlayerTable[0].side = 1;
    struct Case {
        uint8_t winner;
        int8_t result;
        int16_t advance;
    };
    const Case cases[] = {
        {1, VICTORY_BRILLIANT, 0}, {1, VICTORY_MINOR, 2},     {0, VICTORY_LOST, 3},  // lost on time
        {0, VICTORY_WIN, 3},       {2, VICTORY_UNDECIDED, 3},                        // never -1: that restarts it
        {1, VICTORY_UNDECIDED, 3},
    };
    for (const Case& c : cases) {
        gWinnerSide = c.winner;
        gBattleResult = c.result;
        EXPECT_EQ(GetCampaignBattleResult(), c.advance) << int(c.winner) << " " << int(c.result);
    }
}

TEST(LongDate, EachLanguageWritesItsOwnDate) {
    EXPECT_EQ(FormatLongDate(14, 5, 2011, LANGUAGE_ENGLISH), "Saturday, May 14, 2011");
    EXPECT_EQ(FormatLongDate(14, 5, 2011, LANGUAGE_GERMAN), "Samstag, 14. Mai 2011");
    EXPECT_EQ(FormatLongDate(1, 2, 2024, LANGUAGE_FRENCH), "jeudi 1 f\xE9vrier 2024");
    EXPECT_EQ(FormatLongDate(30, 2, 2024, LANGUAGE_ENGLISH), "");
    EXPECT_EQ(FormatLongDate(1, 13, 2024, LANGUAGE_ENGLISH), "");
}

}  // namespace
