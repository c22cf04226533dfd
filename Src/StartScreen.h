// The start screen, the hub every kind of play leaves from; the reference page of the battle
// map; the play-by-e-mail choice and the players' names that an e-mail game carries.
#pragma once

#include <cstdint>

#include "Hotspot.h"

constexpr int kPlayerNameSize = 21;
constexpr int32_t kPlayerNameMax = kPlayerNameSize - 1;
// Two clicks on one item within this time act as its OK.
constexpr uint32_t kDoubleClickMs = 500;

extern uint8_t gEmailGame;
extern char gPlayerNames[4][kPlayerNameSize];
extern int16_t gEmailChoice;

// The buttons of the start screen, by their place in its list.
enum StartButton : int16_t {
    START_BATTLE = 0,
    START_CAMPAIGN = 1,
    START_NETWORK = 2,
    START_EMAIL = 3,
    START_HIGH_SCORES = 4,
    START_EDITOR = 5,
    START_LOAD = 6,
    START_INTRO = 7,
    START_CREDITS = 8,
    START_QUIT = 9,
    START_SCREEN = 10,
    START_COUNT = 11,
};
extern HotspotRecord gStartScreenList[START_COUNT + 1];

enum EmailButton : int16_t {
    EMAIL_NEW = 0,
    EMAIL_CONTINUE = 1,
    EMAIL_OK = 2,
    EMAIL_BACK = 3,
    EMAIL_COUNT = 4,
};
extern HotspotRecord gEmailGameList[EMAIL_COUNT + 1];
extern HotspotRecord gTextScreenList[2];

void EnterStartScreen();
void DrawStartScreen();
void StartScreenClick();

void EnterTextScreen();
void DrawTextScreen();
void LeaveTextScreen();

void EnterEmailGameScreen();
void DrawEmailGameScreen();

void EnterPlayerName(int32_t player);
bool CheckPlayerName(int32_t player);

// Back to the state before any screen was entered (tests).
void ResetStartScreenState();
