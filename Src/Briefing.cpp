// The turn briefing and the end-of-scenario screen.
#include "Briefing.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Calendar.h"
#include "Campaign.h"
#include "Debug.h"
#include "Dossier.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gui.h"
#include "Mainmenu.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Phase.h"
#include "Random.h"
#include "Scenario.h"
#include "ScenarioList.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "TextEntry.h"
#include "Victory.h"

// ShowTurnBriefing sets this and ShowBriefingAgain clears it, so a briefing that is merely
// reopened never leads into deployment when it is closed.
uint8_t gBriefingDeploy = 0;
int16_t gTipIndex = 0;
char gBriefingLines[kBriefingLastBox - kBriefingFirstBox + 1][256] = {};
char gEndResultLine[128] = "";
int32_t gEndCapturedHexes = -1;

namespace {

constexpr int32_t kFrameX = 134;
constexpr int32_t kFrameY = 193;
constexpr uint32_t kDelayedPressMs = 1000;

enum BriefingBox : int32_t {
    BOX_TITLE = 172,
    BOX_TURN = 173,
    BOX_DATE = 174,
    BOX_WEATHER = 175,
    BOX_LEVEL_NAME = 176,  // 176-178
    BOX_LEVEL_TIME = 179,  // 179-181
    BOX_AIR = 182,
};

void RevealAllUnits();

}  // namespace

HotspotRecord gBriefingList[2] = {
    {HS_ENABLED | HS_NO_HOVER, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, FullScreenButton, FullScreenButton,
     nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The whole screen takes clicks but lets the mouse's moves through, so that leaving the reveal
// button takes its help away.
HotspotRecord gScenarioEndList[3] = {
    {HS_ENABLED | HS_SHOWN, 613, 318, 639, 344, 80, 324, 0, nullptr, nullptr, RevealAllUnits, nullptr, ShowButtonHelp},
    {HS_ENABLED | HS_NO_HOVER, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, FullScreenButton, FullScreenButton,
     nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

const char* Gui(int32_t line) {
    const char* text = GetText(TEXT_GUI, line);
    return text ? text : "";
}

char* BoxLine(int32_t box) {
    return gBriefingLines[box - kBriefingFirstBox];
}

void SetBoxLine(int32_t box, const char* format, ...) KELVORN_PRINTF(2, 3);
void SetBoxLine(int32_t box, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(BoxLine(box), sizeof gBriefingLines[0], format, args);
    va_end(args);
}

const char* NationName(int32_t nation) {
    return nation >= 1 && nation <= 31 ? Gui(nation - 1) : "";
}

bool IsValidPlayer(int32_t player) {
    return player >= 0 && player < kPlayers;
}

// The campaign lines: how far the player stands from each level, by turns or by objectives.
void FillCampaignLines() {
    const ScenarioHeader& h = gScenarioHeader;
    // A first objective threshold of zero selects the count of turns; otherwise the levels are
    // measured in objectives held.
    if (h.objectiveThresholds[0] == 0) {
        for (int32_t k = 0; k < 3; ++k) {
            SetBoxLine(BOX_LEVEL_NAME + k, "%s", Gui(34 + k));
            int32_t threshold = h.turnThresholds[k];
            // A level without a turn threshold has no time to show.
            if (threshold <= 0) continue;
            if (gTurn > threshold)
                SetBoxLine(BOX_LEVEL_TIME + k, "-");
            else if (gTurn == threshold)
                SetBoxLine(BOX_LEVEL_TIME + k, "%s", Gui(459));
            else
                SetBoxLine(BOX_LEVEL_TIME + k, "%d %s", threshold - gTurn + 1, Gui(189));
        }
        return;
    }
    int32_t held = CountHeldObjectives(GetPlayerSide(0));
    if (held == -1) return;
    // The first level already reached ends the list. With thresholds 12, 9 and 6 and 10 objectives
    // held, the first line reports 2 still missing, the second reports its level as reached, and
    // the third box stays empty.
    for (int32_t k = 0; k < 3; ++k) {
        int32_t threshold = h.objectiveThresholds[k];
        if (held >= threshold) {
            SetBoxLine(BOX_LEVEL_NAME + k, Gui(218), Gui(34 + k));
            return;
        }
        SetBoxLine(BOX_LEVEL_NAME + k, Gui(219), threshold - held, Gui(34 + k));
    }
}

void FillBriefingLines() {
    // Clearing first leaves the campaign boxes empty outside a campaign and removes level lines
    // that an earlier turn filled but this one does not.
    std::memset(gBriefingLines, 0, sizeof gBriefingLines);
    const ScenarioHeader& h = gScenarioHeader;
    const char* title = GetText(TEXT_SCENARIO, h.titleLine);
    SetBoxLine(BOX_TITLE, "%s", title ? title : "");
    int32_t nation = IsValidPlayer(gCurrentPlayer) ? h.sides[gCurrentPlayer].nations[0] : 0;
    SetBoxLine(BOX_TURN, Gui(220), NationName(nation), gTurn, h.turnLimit);
    SetBoxLine(BOX_DATE, "%s", FormatLongDate(h.startDay, h.startMonth, h.startYear + 2000, gLanguageId).c_str());
    uint32_t weather = gWeather <= WEATHER_SNOW ? gWeather : WEATHER_FAIR;
    SetBoxLine(BOX_WEATHER, Gui(316), Gui(317 + static_cast<int32_t>(weather)), Gui(481 + (gNightFlag ? 1 : 0)));
    int32_t side = IsValidPlayer(gCurrentPlayer) ? GetPlayerSide(gCurrentPlayer) : 2;
    SetBoxLine(BOX_AIR, Gui(509), GetAirSupremacy(side));
    if (gCampaignActive) FillCampaignLines();
}

void PrintBriefingLines() {
    for (int32_t box = kBriefingFirstBox; box <= kBriefingLastBox; ++box) {
        const char* line = BoxLine(box);
        if (!*line) continue;
        bool badWeather = box == BOX_WEATHER && (gWeather == WEATHER_RAIN || gWeather == WEATHER_SNOW);
        SetTextColorIndex(badWeather ? TEXT_COLOR_BONUS : TEXT_COLOR_GREEN);
        PrintBox(box, "%s", line);
    }
    SetTextColorIndex(0);
}

// Centred on x 399 at y, with the shadow every screen text carries.
void PrintCentredLine(int32_t y, const char* text) {
    PrintCentredWithShadow(0, y, 798, y + 18, TEXT_COLOR_GREEN, text);
}

// The winning side must be 0 or 1 and the result one of the levels up to VICTORY_LOST. The end
// screen and the campaign both ask here before they use either value.
bool IsBattleDecided() {
    return gWinnerSide < 2 && gBattleResult >= VICTORY_BRILLIANT && gBattleResult <= VICTORY_LOST;
}

void FillEndLines() {
    gEndCapturedHexes = -1;
    if (!IsBattleDecided()) {
        std::snprintf(gEndResultLine, sizeof gEndResultLine, "%s", Gui(38));
        return;
    }
    // The sum runs in 64 bits and is capped at INT32_MAX, so that a large total cannot wrap into a
    // negative number, which the end screen would take as nothing to show.
    int64_t total = 0;
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (IsActivePlayer(player) && GetPlayerSide(player) == gWinnerSide) total += gDossiers[player].hexesCurrent;
    }
    gEndCapturedHexes = static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total);
    std::snprintf(gEndResultLine, sizeof gEndResultLine, "%s %s", Gui(32 + gWinnerSide), Gui(34 + gBattleResult));
}

// Units in use get 4 in the low half of their spotted byte while the high half is kept, so 0x31
// becomes 0x34. FullScreenButton does nothing while MODE_AFTER_BATTLE lasts.
void RevealAllUnits() {
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!IsActivePlayer(player)) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            UnitRecord* unit = GetUnitPtr(player, index);
            if (unit && unit->status != UNIT_FREE) unit->spotted = static_cast<uint8_t>((unit->spotted & 0xF0) | 4);
        }
    }
    DrawAllUnits(0, 1);
    SetGameMode(MODE_AFTER_BATTLE, true);
}

// The current player may deploy: a person at this machine, or players sharing it.
bool CurrentPlayerMayDeploy() {
    if (!IsValidPlayer(gCurrentPlayer) || IsComputerPlayer(gCurrentPlayer)) return false;
    return gCurrentPlayer == gLocalPlayer || gLocalPlayer == 255;
}

}  // namespace

// Both screens call this on entry. It puts the map and the frame together and saves the picture;
// the draw functions then restore it before printing, so text from an earlier draw does not pile
// up.
void DrawBriefingFrame() {
    if (gRedrawNeeded || gBufferViewX[gBufferIndex] != gViewX || gBufferViewY[gBufferIndex] != gViewY) {
        gBufferViewX[gBufferIndex] = gViewX;
        gBufferViewY[gBufferIndex] = gViewY;
        CopyMapViewToBack(gViewX, gViewY, 0);
    }
    RedrawActiveObjects();
    ClearTopAndBottomBars();
    if (!DrawShapeTranslucent(&gBackDesc, &gMessageFrameShapes, 0, kFrameX, kFrameY))
        DebugPrint("ERROR : Drawing the winner shape failed \n");
    SaveScreen();
}

void ShowScenarioEndScreen(int32_t) {
    // A text being typed (the chat line) ends with the battle, and is not sent.
    if (gGameMode == MODE_TEXT_ENTRY) gTextEntryCancelled = 1;
    SetGameMode(MODE_SCENARIO_END, true);
}

// The deploy flag is set before the briefing can close, since FullScreenButton reads it. An
// automatic briefing, or one for another player in a network game, closes itself after a second
// through DoDelayedPress.
void ShowTurnBriefing(bool automatic) {
    gBriefingDeploy = 1;
    SetGameMode(MODE_TURN_BRIEFING, true);
    if (automatic || (IsNetworkGame() && gCurrentPlayer != gLocalPlayer)) DoDelayedPress();
}

void ShowBriefingAgain() {
    gBriefingDeploy = 0;
    SetGameMode(MODE_TURN_BRIEFING, true);
}

void DoDelayedPress() {
    DebugPrint("In DoDelayedPress \n");
    // The briefing stays on the screen for the second that nothing else is done.
    CopyDirtyRects(false);
    uint32_t start = GetTickMs();
    while (GetTickMs() - start < kDelayedPressMs) SleepMs(1);
    DebugPrint("About to do FullScreenButton \n");
    FullScreenButton();
}

// The value is never -1, which AdvanceCampaign would take as the start of a new campaign.
int16_t GetCampaignBattleResult() {
    if (!IsBattleDecided() || gWinnerSide != GetPlayerSide(0)) return VICTORY_LOST;
    return gBattleResult;
}

// Closes whichever of the two screens is up, by a click or from DoDelayedPress. A briefing leads
// to deployment or the battle map, an end screen to the next campaign step, the multiplayer screen
// or the start screen.
void FullScreenButton() {
    if (gGameMode == MODE_TURN_BRIEFING) {
        if (gBriefingDeploy && CurrentPlayerMayDeploy()) {
            // The table has to be built before gPlaceCount is read, because the count tells
            // whether this player has anything to place. With nothing to place the briefing goes
            // straight to the battle map.
            BuildPlaceTable(gCurrentPlayer);
            if (gPlaceCount > 0) {
                if (gTurn == 1) gDeployZoneOpen = 1;
                SetGameMode(MODE_DEPLOY, true);
                return;
            }
        }
        SetGameMode(MODE_BATTLE_MAP, true);
        return;
    }
    if (gGameMode != MODE_SCENARIO_END) return;
    if (gCampaignActive) {
        AdvanceCampaign(gCampaignBlock, GetCampaignBattleResult());
    } else if (IsNetworkGame() && !gNetworkGameEnded) {
        gLaunchedByLobby = 1;
        SetGameMode(MODE_MULTIPLAYER, true);
    } else {
        SetGameMode(MODE_START, true);
    }
}

void EnterTurnBriefingScreen() {
    SetHotspotList(gBriefingList);
    DrawBriefingFrame();
    int32_t tips = gTipCount;
    // The tip is chosen once on entry, so redraws keep showing the same one. The die counts from 1
    // and tip lines from 0: with 12 tips a roll of 12 gives index 11.
    gTipIndex = tips > 0 ? static_cast<int16_t>(RollDice(1, tips, __LINE__, "Briefing") - 1) : 0;
}

void DrawTurnBriefingScreen() {
    RestoreScreen();
    FillBriefingLines();
    PrintBriefingLines();
    if (gShowTips) {
        if (const char* tip = GetText(TEXT_TIPS, gTipIndex)) DrawCenteredMessageBox(tip);
    }
    gFrameDirty = 0;
}

void EnterScenarioEndScreen() {
    SetHotspotList(gScenarioEndList);
    DrawBriefingFrame();
    CheckVictory();
}

void DrawScenarioEndScreen() {
    RestoreScreen();
    FillEndLines();
    if (gEndCapturedHexes >= 0) {
        PrintCentredLine(272, Gui(508));
        char total[16];
        std::snprintf(total, sizeof total, "%d", gEndCapturedHexes);
        PrintCentredLine(255, total);
    }
    PrintCentredLine(230, gEndResultLine);
    RedrawMainFrame();
}

std::string FormatLongDate(int32_t day, int32_t month, int32_t year, uint32_t languageId) {
    // Accented letters are written as single bytes, such as E4 in the German March. The French
    // December is split into two literals because a hexadecimal escape takes in every hex digit
    // that follows, and the next letter, c, would otherwise become part of it.
    static const char* const kMonths[3][12] = {
        {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
         "December"},
        {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
         "Dezember"},
        {"janvier", "f\xE9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xFBt", "septembre", "octobre",
         "novembre",
         "d\xE9"
         "cembre"},
    };
    static const char* const kDays[3][7] = {
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
        {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
    };
    // The month indexes the name table, so it must be checked here. The ok() test below catches
    // days that a month does not have, such as 31 April, which also give an empty string.
    if (month < 1 || month > 12 || day < 1 || day > 31) return "";
    namespace chr = std::chrono;
    const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                   chr::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return "";
    // The encoding runs from 0 for Sunday to 6 for Saturday, which is the order of kDays. 6 June
    // 2003 gives 5 and is printed as "Friday, June 6, 2003", "Freitag, 6. Juni 2003" or "vendredi
    // 6 juin 2003".
    const unsigned weekday = chr::weekday{chr::sys_days{date}}.c_encoding();
    const int language = languageId == LANGUAGE_GERMAN ? 1 : languageId == LANGUAGE_FRENCH ? 2 : 0;
    const char* dayName = kDays[language][weekday];
    const char* monthName = kMonths[language][month - 1];
    char text[96];
    if (language == 1)
        std::snprintf(text, sizeof text, "%s, %d. %s %d", dayName, day, monthName, year);
    else if (language == 2)
        std::snprintf(text, sizeof text, "%s %d %s %d", dayName, day, monthName, year);
    else
        std::snprintf(text, sizeof text, "%s, %s %d, %d", dayName, monthName, day, year);
    return text;
}

std::string FormatBriefing() {
    std::string text;
    char line[320];
    std::snprintf(line, sizeof line, "briefing_deploy=%u tip=%d\n", gBriefingDeploy, gTipIndex);
    text += line;
    for (int32_t box = kBriefingFirstBox; box <= kBriefingLastBox; ++box) {
        if (!*BoxLine(box)) continue;
        text += "briefing box=" + std::to_string(box) + " text=" + BoxLine(box) + "\n";
    }
    text += std::string("end_result=") + gEndResultLine + " end_hexes=" + std::to_string(gEndCapturedHexes) +
            " winner_side=" + std::to_string(gWinnerSide) + "\n";
    return text;
}
