// The saved game: a raw image of the game state written block by block in a fixed order and read
// back in the same order. An ordinary game ends with the spotting grid, a campaign game adds the
// campaign's progress, an e-mail game the players' names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Calendar.h"
#include "Campaign.h"
#include "Dossier.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Phase.h"
#include "RecordFields.h"
#include "Scenario.h"
#include "Spotting.h"
#include "Text.h"

constexpr int kSaveIdentSize = 52;
constexpr int kSaveDescriptionSize = 250;
// What the description entry lets a player type.
constexpr int kSaveDescriptionMax = 200;
constexpr int kSaveReservedSize = 9999;
constexpr int kSavePlayerNameSize = 21;
constexpr int kSaveExtensionSize = 10;
constexpr int kSaveKinds = 6;
// A unit's own name holds at most this many characters (its slot is one byte more).
constexpr uint16_t kUnitNameMax = 20;

enum SaveKind : uint8_t {
    SAVE_KIND_GAME = 0,
    SAVE_KIND_CAMPAIGN = 1,
    SAVE_KIND_EMAIL = 3,
    SAVE_KIND_SCENARIO = 5,
};

#pragma pack(push, 1)
// The fixed blocks at the start of every saved game.
struct SavedGameHead {
    char ident[kSaveIdentSize];  // never read back
    char description[kSaveDescriptionSize];
    int16_t currentPlayer;
    int16_t currentUnit;
    PlayerRecord players[kPlayers];
    ScenarioHeader header;
    int16_t viewX;
    int16_t viewY;
    uint8_t viewSide;
    uint8_t campaignActive;  // chooses the last block
    int16_t turn;
    uint32_t weather;
    uint32_t badWeather;
    int16_t weatherTurnsLeft;
    uint16_t prestige[kPlayers];
    int32_t prestigeModifiers[kPlayers];
    uint8_t mapObjectShown[kMapObjectsPerPicture];
    LeaderRecord leaders[kPlayers][kLeaderSlots];
    Dossier dossiers[kPlayers];
    uint8_t preBattleReview;
    uint8_t reserved[kSaveReservedSize];  // written as zeros and skipped on reading
};

struct PlayerNameRecord {
    char name[kSavePlayerNameSize];
};
#pragma pack(pop)
static_assert(sizeof(SavedGameHead) == 27422, "the fixed blocks of a saved game are 27,422 bytes");
static_assert(offsetof(SavedGameHead, description) == 52 && offsetof(SavedGameHead, players) == 306 &&
              offsetof(SavedGameHead, header) == 530 && offsetof(SavedGameHead, viewX) == 11880 &&
              offsetof(SavedGameHead, weather) == 11888 && offsetof(SavedGameHead, prestige) == 11898 &&
              offsetof(SavedGameHead, mapObjectShown) == 11922 && offsetof(SavedGameHead, leaders) == 11966 &&
              offsetof(SavedGameHead, dossiers) == 12686 && offsetof(SavedGameHead, preBattleReview) == 17422);
static_assert(sizeof(PlayerNameRecord) * kPlayers == 84, "the players' names of an e-mail game are 84 bytes");
static_assert(sizeof(SpotCell) * kScenarioColumns * kScenarioRows == 10800, "the spotting grid is 10,800 bytes");

inline constexpr RecordField kSavedGameFields[] = {
    {.name = "ident", .offset = 0, .type = FieldType::Bytes, .count = kSaveIdentSize, .use = FieldUse::Reserved},
    {.name = "description", .offset = 52, .type = FieldType::Text, .count = kSaveDescriptionSize},
    {.name = "currentPlayer", .offset = 302, .type = FieldType::I16, .min = -1, .max = kPlayers - 1},
    {.name = "currentUnit", .offset = 304, .type = FieldType::I16, .min = -1, .max = kUnitsPerPlayer - 1},
    {.name = "players", .offset = 306, .type = FieldType::Record, .count = kPlayers, .sub = &kPlayerLayout},
    {.name = "header", .offset = 530, .type = FieldType::Record, .sub = &kScenarioHeaderLayout},
    {.name = "viewX", .offset = 11880, .type = FieldType::I16, .min = 0, .max = 0x7FFF},
    {.name = "viewY", .offset = 11882, .type = FieldType::I16, .min = 0, .max = 0x7FFF},
    {.name = "viewSide", .offset = 11884, .type = FieldType::U8, .max = kNoViewSide},
    {.name = "campaignActive", .offset = 11885, .type = FieldType::U8, .max = 1},
    {.name = "turn", .offset = 11886, .type = FieldType::I16, .min = 0, .max = 255},
    {.name = "weather", .offset = 11888, .type = FieldType::U32, .max = WEATHER_SNOW},
    {.name = "badWeather", .offset = 11892, .type = FieldType::U32, .max = WEATHER_SNOW},
    {.name = "weatherTurnsLeft", .offset = 11896, .type = FieldType::I16, .min = -32768, .max = 32767},
    {.name = "prestige", .offset = 11898, .type = FieldType::U16, .count = kPlayers, .max = 0xFFFF},
    {.name = "prestigeModifiers", .offset = 11906, .type = FieldType::U32, .count = kPlayers, .mask = 0xFFFFFFFFu},
    {.name = "mapObjectShown", .offset = 11922, .type = FieldType::U8, .count = kMapObjectsPerPicture, .max = 255},
    {.name = "leaders",
     .offset = 11966,
     .type = FieldType::Record,
     .count = kPlayers * kLeaderSlots,
     .sub = &kLeaderLayout},
    {.name = "dossiers", .offset = 12686, .type = FieldType::Record, .count = kPlayers, .sub = &kDossierLayout},
    {.name = "preBattleReview", .offset = 17422, .type = FieldType::U8, .max = 1},
    {.name = "reserved",
     .offset = 17423,
     .type = FieldType::Bytes,
     .count = kSaveReservedSize,
     .use = FieldUse::Rebuilt},
};
inline constexpr RecordLayout kSavedGameLayout = MakeLayout("SavedGame", sizeof(SavedGameHead), kSavedGameFields);
static_assert(IsLayoutComplete(kSavedGameLayout));

inline constexpr RecordField kPlayerNameFields[] = {
    {.name = "name", .offset = 0, .type = FieldType::Text, .count = kSavePlayerNameSize},
};
inline constexpr RecordLayout kPlayerNameLayout = MakeLayout("PlayerName", sizeof(PlayerNameRecord), kPlayerNameFields);

// The saved-game text tables, in file order: the scenario's texts, its unit names, the game's own
// unit names.
constexpr int kSaveTextTables = 3;
constexpr uint8_t kSaveTextTable[kSaveTextTables] = {TEXT_SCENARIO, TEXT_SCENARIO_UNITS, TEXT_UNIT_NAMES};

// Everything a load takes in, read and checked before the first change; the texts are freed
// with it unless a load took them.
struct SavedGameStage {
    SavedGameHead head;
    char* texts[kSaveTextTables][kTextTableLines] = {};
    UnitRecord units[kPlayers * kUnitsPerPlayer];
    int16_t wanted[kPlayers * kUnitsPerPlayer];  // the slot each record was saved from
    int16_t slots[kPlayers * kUnitsPerPlayer];   // the slot it goes to
    uint16_t unitCount = 0;
    SpotCell spotGrid[kScenarioRows][kScenarioColumns];
    uint16_t campaignBlock = 0;
    CampaignState campaignState;
    PlayerNameRecord playerNames[kPlayers];
    bool hasNames = false;
    char mapPath[kPathMax] = {};
    char campaignPath[kPathMax] = {};

    SavedGameStage() = default;
    SavedGameStage(const SavedGameStage&) = delete;
    SavedGameStage& operator=(const SavedGameStage&) = delete;
    ~SavedGameStage();
};

extern char gSaveDescription[kSaveDescriptionSize];
extern const char gSaveExtensions[kSaveKinds][kSaveExtensionSize];

// The bytes of a saved game of the current state: the campaign block when campaign is set,
// otherwise the players' names when mail is set.
void BuildSavedGame(std::string& out, bool campaign, bool mail);
// Checks a whole saved game into stage: every block, count, index and name, the map it names and,
// in a campaign, the campaign file. Nothing outside stage is touched; false with the reason.
bool ParseSavedGame(const uint8_t* data, uint32_t size, bool mail, SavedGameStage* stage, std::string* why);
// Puts a checked stage into the game; false (with the trace of the failing step) when the map or
// the campaign file cannot be loaded after all.
bool CommitSavedGame(SavedGameStage& stage);

bool SaveGame(FILE* file, bool campaign, bool mail);
// Writes through a temporary file, so that a save that fails or is cut off leaves the old file.
bool SaveGameToFile(const char* path, bool campaign, bool mail);
bool LoadGame(FILE* file, bool mail);
bool LoadGameFromFile(const char* path, bool mail);
// A copy of the description at offset 52 (the caller frees it), also left in gSaveDescription.
char* ReadSaveDescription(const char* path);
bool QuickSave();

// The reason the last load was refused, for the load screen's message.
const std::string& GetLoadError();
// The state a saved game carries beside the units and the header, as one "game ..." line of the
// state dump: the weather, the prestige and its modifiers, the view, the map objects shown.
std::string FormatSavedGameDump();
// False once a load has begun to rebuild the game: a failure after that leaves it partly rebuilt.
bool LoadLeftGameUnchanged();
