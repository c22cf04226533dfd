// Game modes (the screens and modal states) and the hotspot lists of their buttons.
#pragma once

#include <cstdint>

#include "Platform.h"

enum GameMode : uint32_t {
    MODE_CAMPAIGN_TEXT = 1,
    MODE_START = 2,
    MODE_TEXT_SCREEN = 3,
    MODE_EMAIL_GAME = 4,
    MODE_BATTLE_MAP = 5,
    MODE_PURCHASE = 6,
    MODE_UPGRADE = 7,
    MODE_EDITOR_PURCHASE = 8,
    MODE_SAVE_GAME = 9,
    MODE_LOAD_GAME = 10,
    MODE_SAVE_SCENARIO = 11,
    MODE_LOADSAVE_OPTIONS = 12,
    MODE_POPUP_MENU = 13,
    MODE_TURN_BRIEFING = 14,
    MODE_SCENARIO_END = 15,
    MODE_AFTER_BATTLE = 16,
    MODE_DOSSIER = 17,
    MODE_HIGH_SCORES = 18,
    MODE_MULTIPLAYER = 19,
    MODE_INSPECT_UNIT = 20,
    MODE_USER_SCENARIO_SELECT = 21,
    MODE_SCENARIO_SELECT = 22,
    MODE_CAMPAIGN_SELECT = 23,
    MODE_MAP_CHOOSER = 24,
    MODE_FORCES = 25,
    MODE_DEPLOY = 26,
    MODE_WAIT = 27,
    MODE_REQUESTER = 28,
    MODE_TEXT_ENTRY = 29,
    MODE_MOVIE_DIRECTSHOW = 30,
    MODE_UNIT_INFO = 31,
    MODE_NEW_EQUIPMENT = 32,
    MODE_MESSAGE_WINDOW = 33,
    MODE_AIR_MISSION_MENU = 34,
    MODE_AIR_MISSION_FLIGHT = 35,
    MODE_AIR_MISSION_TARGET = 36,
    MODE_AIR_SUPREMACY = 37,
    MODE_EDITOR_SCENARIO_PICK = 38,
    MODE_EDITOR_PLAYERS = 39,
    MODE_EDITOR_SETTINGS = 40,
    MODE_EDITOR_SIDES = 41,
    MODE_EDITOR_FORCE_LIST = 42,
    MODE_EDITOR_UNIT_LEADER = 43,
    MODE_EDITOR_PRESTIGE_TABLE = 44,
    MODE_EDITOR_UNIT_TABLE = 45,
    MODE_EDITOR_SCENARIO_MAP = 46,
    MODE_EDITOR_DEPLOY = 47,
    MODE_EDITOR_MENU = 48,
    MODE_MAP_EDITOR = 49,
    MODE_EDITOR_PLACE = 50,
    MODE_SCENARIO_EDITOR = 51,
    MODE_RESET_TO_START = 52,
    MODE_MOVIE = 53,
    MODE_COUNT = 54,
};

// The private messages of ScanButtons, beside the mouse messages.
constexpr uint32_t SCAN_AUTO_REPEAT = 1;
constexpr uint32_t SCAN_HIT_TEST = 2;

enum HotspotFlags : uint16_t {
    HS_ENABLED = 0x0001,
    HS_HAS_TEXT = 0x0002,
    HS_SHOWN = 0x0004,
    HS_SELECTED = 0x0008,
    HS_PRESSED = 0x0010,
    HS_DISABLED_LOOK = 0x0020,
    HS_BLINK_PHASE = 0x0040,
    HS_ART_WHEN_HIDDEN = 0x0080,
    HS_TEXT_ON_ART = 0x0100,
    HS_CAPTURE = 0x0200,
    HS_NO_HOVER = 0x0400,
    HS_DRAW_AFTER = 0x0800,
    HS_DRAW_BEFORE = 0x1000,
    HS_BLINKS = 0x2000,
    HS_ACT_ON_PRESS = 0x4000,
    HS_END = 0x8000,
};

// One button of a screen. Lives in memory only: the callbacks are code pointers.
struct HotspotRecord {
    uint16_t flags;
    int16_t x1, y1, x2, y2;  // inclusive on all four sides
    int16_t art;             // -1 none
    int16_t text;            // line of the interface texts, -1 none
    uint16_t extra;
    void (*onDrawBefore)(int16_t index);
    void (*onDrawAfter)(int16_t index);
    void (*onClick)();
    void (*onRightClick)();
    void (*onHover)();
};
using HotspotList = HotspotRecord*;

extern uint32_t gGameMode;
extern uint32_t gLastGameMode;
extern HotspotRecord* gHotspotList;
extern int16_t gHotspotCount;
extern int16_t gActiveButton;
extern int16_t gPressedHotspot;

// Each mode's entry function; null where its screen has none.
using ModeEntry = void (*)();
extern ModeEntry gModeEntries[MODE_COUNT];

void SetGameMode(uint32_t mode, bool drawNow);
void RestorePreviousGameMode();
void SetHotspotList(HotspotRecord* list);
bool ScanButtons(uint32_t message, int16_t x, int16_t y);

void ToggleButtonSelected(int16_t index);
void SetButtonActive(int16_t index, bool on);
void SetListButtonActive(HotspotRecord* list, int16_t index, bool on);
void SetButtonShown(int16_t index, bool on);

// Back to the state before any screen was entered (start-up and tests).
void ResetGameModes();
