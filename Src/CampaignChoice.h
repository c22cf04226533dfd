// The campaign choice screen: the campaign files of the scenario folder with their titles,
// nations and descriptions, the prestige modifiers of players 0 and 1, and the start of the
// campaign chosen.
#pragma once

#include <cstdint>
#include <string>

#include "Hotspot.h"

// More campaign files than this in the folder are left out of the list.
constexpr int kCampaignListSize = 64;
constexpr int kCampaignRowsShown = 6;

struct CampaignListEntry {
    char* title;
    char* fileName;  // without the folder
    char* description;
    uint8_t nation;
};

extern CampaignListEntry gCampaignList[kCampaignListSize];
extern int16_t gCampaignListCount;
extern int16_t gCampaignListTop;
extern int16_t gSelectedCampaign;

enum CampaignChoiceButton : int16_t {
    CAMPSEL_ROW_FIRST = 0,
    CAMPSEL_MODIFIER_0 = 6,
    CAMPSEL_RAISE_0 = 7,
    CAMPSEL_LOWER_0 = 8,
    CAMPSEL_MODIFIER_1 = 9,
    CAMPSEL_RAISE_1 = 10,
    CAMPSEL_LOWER_1 = 11,
    CAMPSEL_BACK = 12,
    CAMPSEL_START = 13,
    CAMPSEL_LIST_UP = 14,
    CAMPSEL_LIST_DOWN = 15,
    CAMPSEL_SCREEN = 16,
    CAMPSEL_COUNT = 17,
};
extern HotspotRecord gCampaignSelectList[CAMPSEL_COUNT + 1];

void BuildCampaignList();
void FreeCampaignList();
bool StartChosenCampaign();

void EnterCampaignScreen();
void DrawCampaignScreen();
void LeaveCampaignScreen();

// The list and the choice as "name=value" lines, for the state dump.
std::string FormatCampaignList();
