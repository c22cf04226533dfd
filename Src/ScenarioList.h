// The scenario list: every scenario file of the scenario and user-scenario folders that fits a
// number of players, with its title, description and side records, sorted by title; and the
// scenario choice screen that shows the two-player battles and starts the one chosen.
#pragma once

#include <cstdint>
#include <string>

#include "Hotspot.h"
#include "Scenario.h"
#include "Shapes.h"

constexpr int kScenarioListSize = 200;
constexpr int kScenarioRowsShown = 7;
constexpr int kDescriptionLinesShown = 7;
constexpr int32_t kPrestigeModifierStep = 25;
constexpr int32_t kPrestigeModifierMax = 500;

struct ScenarioListEntry {
    char* title;        // the first line of the scenario's "_m" text; an entry without one is not counted
    char* fileName;     // without the folder
    char* description;  // or null
    SideRecord sides[4];
    uint8_t isPly;   // the file's description is a ".ply" file
    uint8_t folder;  // DIR_SCENARIO or DIR_USERSCEN: where the file was found
};

extern ScenarioListEntry gScenarioList[kScenarioListSize];
extern int16_t gScenarioListCount;
extern int16_t gScenarioListTop;
extern int16_t gSelectedScenario;
extern int16_t gDescriptionTop;
extern uint8_t gScenarioComputer[4];

// The buttons of the choice screen, by their place in its list.
enum ScenarioSelectButton : int16_t {
    SCENSEL_ROW_FIRST = 0,
    SCENSEL_FLAG_0 = 7,
    SCENSEL_RAISE_0 = 8,
    SCENSEL_LOWER_0 = 9,
    SCENSEL_MODIFIER_0 = 10,
    SCENSEL_COMPUTER_0 = 11,
    SCENSEL_HUMAN_0 = 12,
    SCENSEL_FLAG_1 = 13,
    SCENSEL_RAISE_1 = 14,
    SCENSEL_LOWER_1 = 15,
    SCENSEL_MODIFIER_1 = 16,
    SCENSEL_COMPUTER_1 = 17,
    SCENSEL_HUMAN_1 = 18,
    SCENSEL_BACK = 19,
    SCENSEL_START = 20,
    SCENSEL_PAGE_UP = 21,
    SCENSEL_PAGE_DOWN = 22,
    SCENSEL_TEXT_UP = 23,
    SCENSEL_TEXT_DOWN = 24,
    SCENSEL_MARKER = 25,
    SCENSEL_SCREEN = 26,
    SCENSEL_COUNT = 27,
};
extern HotspotRecord gScenarioSelectList[SCENSEL_COUNT + 1];

// players 0 lists any number of players, otherwise exactly that many.
void BuildScenarioList(int32_t players);
// Frees the texts of every entry; the count stays as it was.
void FreeScenarioList();
bool StartSelectedScenario();

void EnterScenarioSelectScreen();
void DrawScenarioSelectScreen();
void LeaveScenarioSelectScreen();
void PageScenarioListUp();
void PageScenarioListDown();
// The draw-before callback of a button drawn over a full-screen background: the background's
// pixels come back under the button.
void RestoreButtonBackground(int16_t index);
// Puts back a frame drawn at (0, 0) inside one rectangle (inclusive) of the back buffer.
void RestoreBackgroundRect(const ShapeTable* set, int32_t frame, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// A prestige modifier one step up or down, wrapping from above the top to 0 and from below 0 to
// the top (the campaign choice steps its modifiers the same way).
int32_t StepPrestigeModifier(int32_t value, bool raise);
// A text at (x, y) of the back buffer with the black shadow one pixel down and right.
void PrintTextWithShadow(int32_t x, int32_t y, int32_t color, const char* text);
// A description in green over its black shadow in text box boxIndex, from line firstLine.
void DrawDescriptionWithShadow(int32_t boxIndex, int32_t firstLine, const char* description);

// The same centred in (x1, y1)-(x2, y2).
void PrintCentredWithShadow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, const char* text);

// The chosen entry, or null.
const ScenarioListEntry* GetSelectedScenario();
// The list and the choice as "name=value" lines, for the state dump.
std::string FormatScenarioList();
