// The two screens drawn over the battle map in a translucent frame: the turn briefing at every
// change of turn, and the end-of-scenario screen with the battle's result.
#pragma once

#include <cstdint>
#include <string>

#include "Hotspot.h"

extern uint8_t gBriefingDeploy;  // closing the briefing continues into deployment
extern int16_t gTipIndex;

extern HotspotRecord gBriefingList[2];
extern HotspotRecord gScenarioEndList[3];

void ShowScenarioEndScreen(int32_t mode);
void ShowTurnBriefing(bool automatic);
void ShowBriefingAgain();
void FullScreenButton();
void DoDelayedPress();

void EnterTurnBriefingScreen();
void DrawTurnBriefingScreen();
void EnterScenarioEndScreen();
void DrawScenarioEndScreen();
void DrawBriefingFrame();

// What the briefing prints into its boxes, by box: filled by DrawTurnBriefingScreen.
constexpr int32_t kBriefingFirstBox = 172;
constexpr int32_t kBriefingLastBox = 182;
extern char gBriefingLines[kBriefingLastBox - kBriefingFirstBox + 1][256];
// The end screen's result line and its captured-hex total (-1 when not shown).
extern char gEndResultLine[128];
extern int32_t gEndCapturedHexes;

// The decided result of the battle for the campaign: the level when player 0's side won it,
// else 3, and 3 for a battle that ended undecided.
int16_t GetCampaignBattleResult();
// A date as the language writes it in full: weekday, day, month name and year.
std::string FormatLongDate(int32_t day, int32_t month, int32_t year, uint32_t languageId);
// The briefing's and the end screen's texts as "name=value" lines, for the state dump.
std::string FormatBriefing();
