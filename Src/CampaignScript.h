// The campaign script compiler's core: a plain-text campaign script compiled in two passes into
// the campaign file image. It touches no game state, so the editor's compile command and the
// data generator run the same code.
#pragma once

#include <cstdint>
#include <string>

#include "Campaign.h"

constexpr int kCampaignKeywordCount = 27;
constexpr int kCampaignLabelSize = 64;

enum CampaignKeyword : int8_t {
    CKW_NONE = -1,
    CKW_START_PRESTIGE = 0,
    CKW_GENERIC_WIN_CINE = 1,
    CKW_GENERIC_LOSS_CINE = 2,
    CKW_DESCRIPTION = 3,
    CKW_BEGIN_CAMPAIGN = 4,
    CKW_END_CAMPAIGN = 5,
    CKW_SCENARIO = 6,
    CKW_BRILLIANT_VICTORY = 7,
    CKW_VICTORY = 8,
    CKW_MINOR_VICTORY = 9,
    CKW_LOST = 10,
    CKW_END = 11,
    CKW_BRANCH = 12,
    CKW_REWARD = 13,
    CKW_IF = 14,
    CKW_ELSE = 15,
    CKW_GAME_OVER_WON = 16,
    CKW_GAME_OVER_LOST = 17,
    CKW_OPEN_CINE = 18,
    CKW_OPEN_TEXT = 19,
    CKW_OPEN_VOICE = 20,
    CKW_VICTORY_CINE = 21,
    CKW_VICTORY_TEXT = 22,
    CKW_VICTORY_VOICE = 23,
    CKW_PRESTIGE_MOD = 24,
    CKW_PRESTIGE_CAP = 25,
    CKW_PLAYER_NATION = 26,
};
extern const char* const gCampaignKeywords[kCampaignKeywordCount];

// The block labels of the script being compiled: the n-th names block n.
struct CampaignLabels {
    int count = 0;
    char names[kCampaignBlocks][kCampaignLabelSize] = {};
};

// Where the compiler's traces go (the game's debug trace, or a generator's log); may be null.
using CampaignTraceFn = void (*)(void* context, const char* text);

struct CampaignCompile {
    CampaignTraceFn trace = nullptr;
    void* traceContext = nullptr;
    int dropped = 0;         // statements of pass 2 that were refused, dropped or read doubtfully
    std::string fatal;       // why pass 1 failed (the duplicate-label message is shown to the user)
    uint32_t fatalLine = 0;  // the script line of that failure (1 on), 0 when it has none
    // The first statement dropped: its trace and its line.
    std::string firstDropped;
    uint32_t firstDroppedLine = 0;
};

// The first label equal to word, or -1.
int FindCampaignLabel(const CampaignLabels& labels, const char* word);
// The nation of a text-file nation code ("us" .. "un"), 0 for an unknown code.
uint8_t FindNationCode(const char* code);

// Clears image and compiles the script into it with the tokenizer (whose parse state it takes
// over). False when pass 1 (the labels) failed, with the reason in compile.fatal; the statements
// pass 2 dropped are counted in compile.dropped.
bool CompileCampaignText(const char* text, uint32_t size, CampaignFile* image, CampaignCompile& compile);
