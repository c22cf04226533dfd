// Campaigns: the campaign file that chains up to 50 scenario blocks with their movies, narration
// and texts, the branches and rewards of each result, and the progress of the campaign in play,
// which campaign saved games carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "RecordFields.h"

constexpr int kCampaignBlocks = 50;
constexpr int kCampaignLevels = 4;    // VictoryLevel 0-3
constexpr int kCampaignBranches = 5;  // branch entries per level
constexpr int kCampaignNameSize = 20;
constexpr int kCampaignFileNameSize = 25;
constexpr int kCampaignTitleSize = 300;
constexpr int kCampaignUnitSlots = 100;
constexpr int kCampaignUnitLevels = 6;
constexpr uint32_t kCampaignFileSize = 31944;
constexpr uint32_t kCampaignStateSize = 16247;

// Branch targets beside the block numbers.
constexpr uint16_t CAMPAIGN_NO_BLOCK = 0;
constexpr uint16_t CAMPAIGN_WON = 254;
constexpr uint16_t CAMPAIGN_LOST = 255;

#pragma pack(push, 1)
struct VictoryCondition {
    uint16_t reward;  // player 0's prestige after this result
    char movie[kCampaignNameSize];
    char voice[kCampaignNameSize];
    char text[kCampaignNameSize];
    char gameOverMovie[kCampaignNameSize];  // when the campaign ends on this result
};

// A target or condition of 0 means none, so block 0 can be neither.
struct CampaignBranch {
    uint16_t target;     // 0 none, 254 campaign won, 255 campaign lost
    uint16_t condition;  // 0 none
    uint16_t elseBlock;  // chosen when the condition block has not been played
};

struct CampaignBlock {
    uint32_t prestigeCap;  // compiled, not used in play
    uint32_t prestigeMod;  // compiled, not used in play
    char scenario[kCampaignNameSize];
    char openMovie[kCampaignNameSize];
    char openVoice[kCampaignNameSize];
    char openText[kCampaignNameSize];
    VictoryCondition conditions[kCampaignLevels];
    CampaignBranch branches[kCampaignLevels][kCampaignBranches];
    uint8_t reserved536[100];
};

struct CampaignFile {
    uint16_t blockCount;
    uint16_t startPrestige;            // player 0's
    char winMovie[kCampaignNameSize];  // compiled, not used in play
    char lossMovie[kCampaignNameSize];
    CampaignBlock blocks[kCampaignBlocks];
    char description[kCampaignNameSize];  // the text the campaign choice shows
    uint8_t playerNation;
    uint8_t reserved31865[79];
};

struct CampaignState {
    char fileName[kCampaignFileNameSize];  // in the scenario folder
    uint8_t played[kCampaignBlocks];
    uint8_t results[kCampaignBlocks];  // VictoryLevel reached
    char renameText[kCampaignNameSize];
    uint16_t awardCounter;  // the chance of an award in percent, raised by each try
    // For each of player 0's unit slots and each experience level 1-6: the block plus 1 in which
    // the unit reached it, 0 none.
    uint8_t levelBlocks[kCampaignUnitSlots][kCampaignUnitLevels];
    char titles[kCampaignBlocks][kCampaignTitleSize];
    int16_t triggerPrestige;  // player 0's prestige from trigger hexes over the campaign
    uint8_t reserved15749[498];
};
#pragma pack(pop)
static_assert(sizeof(VictoryCondition) == 82, "the victory condition is 82 bytes");
static_assert(sizeof(CampaignBranch) == 6, "the branch entry is 6 bytes");
static_assert(sizeof(CampaignBlock) == 636, "the campaign block is 636 bytes");
static_assert(sizeof(CampaignFile) == kCampaignFileSize, "the campaign file is 31,944 bytes");
static_assert(sizeof(CampaignState) == kCampaignStateSize, "the campaign state is 16,247 bytes");
static_assert(offsetof(CampaignBlock, conditions) == 88 && offsetof(CampaignBlock, branches) == 416 &&
              offsetof(CampaignBlock, reserved536) == 536);
static_assert(offsetof(CampaignFile, blocks) == 44 && offsetof(CampaignFile, description) == 31844 &&
              offsetof(CampaignFile, playerNation) == 31864);
static_assert(offsetof(CampaignState, awardCounter) == 145 && offsetof(CampaignState, titles) == 747 &&
              offsetof(CampaignState, triggerPrestige) == 15747);

// Branch values are read as they stand: one that names no block of the 50 counts as none where
// it is used, so a file that holds one still loads.
inline constexpr RecordField kCampaignBranchFields[] = {
    {.name = "target", .offset = 0, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "condition", .offset = 2, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "elseBlock", .offset = 4, .type = FieldType::U16, .max = 0xFFFF},
};
inline constexpr RecordLayout kCampaignBranchLayout =
    MakeLayout("CampaignBranch", sizeof(CampaignBranch), kCampaignBranchFields);

inline constexpr RecordField kVictoryConditionFields[] = {
    {.name = "reward", .offset = 0, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "movie", .offset = 2, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "voice", .offset = 22, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "text", .offset = 42, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "gameOverMovie", .offset = 62, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
};
inline constexpr RecordLayout kVictoryConditionLayout =
    MakeLayout("VictoryCondition", sizeof(VictoryCondition), kVictoryConditionFields);

inline constexpr RecordField kCampaignBlockFields[] = {
    {.name = "prestigeCap", .offset = 0, .type = FieldType::U32, .mask = 0xFFFFFFFFu},
    {.name = "prestigeMod", .offset = 4, .type = FieldType::U32, .mask = 0xFFFFFFFFu},
    {.name = "scenario", .offset = 8, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "openMovie", .offset = 28, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "openVoice", .offset = 48, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "openText", .offset = 68, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "conditions",
     .offset = 88,
     .type = FieldType::Record,
     .count = kCampaignLevels,
     .sub = &kVictoryConditionLayout},
    {.name = "branches",
     .offset = 416,
     .type = FieldType::Record,
     .count = kCampaignLevels * kCampaignBranches,
     .sub = &kCampaignBranchLayout},
    {.name = "reserved536", .offset = 536, .type = FieldType::Bytes, .count = 100, .use = FieldUse::Reserved},
};
inline constexpr RecordLayout kCampaignBlockLayout =
    MakeLayout("CampaignBlock", sizeof(CampaignBlock), kCampaignBlockFields);

inline constexpr RecordField kCampaignFileFields[] = {
    {.name = "blockCount", .offset = 0, .type = FieldType::U16, .max = kCampaignBlocks},
    {.name = "startPrestige", .offset = 2, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "winMovie", .offset = 4, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "lossMovie", .offset = 24, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "blocks", .offset = 44, .type = FieldType::Record, .count = kCampaignBlocks, .sub = &kCampaignBlockLayout},
    {.name = "description", .offset = 31844, .type = FieldType::Text, .count = kCampaignNameSize, .fileName = true},
    {.name = "playerNation", .offset = 31864, .type = FieldType::U8, .max = 20},
    {.name = "reserved31865", .offset = 31865, .type = FieldType::Bytes, .count = 79, .use = FieldUse::Reserved},
};
inline constexpr RecordLayout kCampaignFileLayout =
    MakeLayout("CampaignFile", sizeof(CampaignFile), kCampaignFileFields);
static_assert(IsLayoutComplete(kCampaignFileLayout));

inline constexpr RecordField kCampaignTitleFields[] = {
    {.name = "title", .offset = 0, .type = FieldType::Text, .count = kCampaignTitleSize},
};
inline constexpr RecordLayout kCampaignTitleLayout =
    MakeLayout("CampaignTitle", kCampaignTitleSize, kCampaignTitleFields);

// The campaign state as a saved game carries it.
inline constexpr RecordField kCampaignStateFields[] = {
    {.name = "fileName", .offset = 0, .type = FieldType::Text, .count = kCampaignFileNameSize, .fileName = true},
    {.name = "played", .offset = 25, .type = FieldType::U8, .count = kCampaignBlocks, .max = 1},
    {.name = "results", .offset = 75, .type = FieldType::U8, .count = kCampaignBlocks, .max = 3},
    {.name = "renameText", .offset = 125, .type = FieldType::Text, .count = kCampaignNameSize},
    {.name = "awardCounter", .offset = 145, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "levelBlocks",
     .offset = 147,
     .type = FieldType::U8,
     .count = kCampaignUnitSlots * kCampaignUnitLevels,
     .max = kCampaignBlocks},
    {.name = "titles",
     .offset = 747,
     .type = FieldType::Record,
     .count = kCampaignBlocks,
     .sub = &kCampaignTitleLayout},
    {.name = "triggerPrestige", .offset = 15747, .type = FieldType::I16, .min = -32768, .max = 32767},
    {.name = "reserved15749", .offset = 15749, .type = FieldType::Bytes, .count = 498, .use = FieldUse::Reserved},
};
inline constexpr RecordLayout kCampaignStateLayout =
    MakeLayout("CampaignState", sizeof(CampaignState), kCampaignStateFields);
static_assert(IsLayoutComplete(kCampaignStateLayout));

extern CampaignFile gCampaign;
extern CampaignState gCampaignState;
// The award counter lives in the campaign state, so that it travels with a campaign save. The
// state is a packed file image where the counter is not aligned: it is read and written by copy.
struct AwardCounterField {
    operator uint16_t() const {
        uint16_t value = 0;
        std::memcpy(&value, reinterpret_cast<const uint8_t*>(&gCampaignState) + kAwardCounterOffset, sizeof value);
        return value;
    }
    AwardCounterField& operator=(uint16_t value) {
        std::memcpy(reinterpret_cast<uint8_t*>(&gCampaignState) + kAwardCounterOffset, &value, sizeof value);
        return *this;
    }
    static constexpr size_t kAwardCounterOffset = offsetof(CampaignState, awardCounter);
};
inline AwardCounterField gAwardCounter;
extern uint8_t gCampaignActive;
extern uint16_t gCampaignBlock;    // the block in play
extern int16_t gCampaignResult;    // the result just booked, -1 at the start
extern int16_t gCampaignPrevYear;  // the previous battle's start date; 99 before the first
extern int16_t gCampaignPrevMonth;
extern int16_t gCampaignYear;  // the next battle's start date
extern int16_t gCampaignMonth;
// The language text last loaded by LoadLanguageText (null when none).
extern char* gLanguageText;

// Checks a whole campaign file into image: its size, every count and name. Nothing outside image
// is touched; false with the reason in why.
bool ParseCampaignImage(const uint8_t* data, uint32_t size, CampaignFile* image, std::string* why);
// Checks a campaign state (from a saved game) and terminates its texts in place.
bool CheckCampaignState(CampaignState* state, std::string* why);

// Reads the campaign file at path into gCampaign; a bad file leaves gCampaign as it was.
bool LoadCampaignFile(const char* path);
void StartCampaign();
// Books the result of block (or starts the campaign with result -1), plays what frames it and
// loads the next battle; false when the next scenario could not be loaded.
bool AdvanceCampaign(uint16_t block, int16_t result);
// The block the branches of (block, result) lead to; the block itself when they give two or
// more targets, 0 when they give none.
uint16_t ChooseNextCampaignBlock(uint16_t block, int16_t result);
// Loads the language version of a text file of the scenario folder into gLanguageText.
bool LoadLanguageText(const char* path);
void FreeLanguageText();
void ShowCampaignOpenText();
void ShowCampaignResultText();
// What follows the opening text: an award when one is due, then the battle.
void ContinueCampaignAfterText();

// The campaign's globals as "name=value" lines, for the state dump.
std::string FormatCampaignState();
// Back to no campaign (start-up, tests).
void ResetCampaignState();
