// The scenario file and the scenario header: one battle's map, its players on two sides with
// their nations and settings, the victory conditions, a record for every hex, and the units that
// stand ready at the start. The header of the battle in play stays in gScenarioHeader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Equip.h"
#include "Gamefile.h"
#include "RecordFields.h"
#include "Unit.h"

constexpr int kScenarioColumns = 45;
constexpr int kScenarioRows = 40;
constexpr int kSideNations = 5;
constexpr int kPrestigeTableSize = 30;
constexpr int kScenarioNameSize = 20;
constexpr uint32_t kScenarioInfoSize = 410;
constexpr uint32_t kPlyFileSize = 501;
constexpr uint8_t kMaxTurnLimit = 127;
constexpr int16_t kNoTitleLine = -1;

#pragma pack(push, 1)
struct SideRecord {
    uint8_t nations[kSideNations];  // the player takes part when the first is not 0
    uint8_t computerStance;         // 0 defensive, 1 offensive
    uint8_t airTransports;          // boarding pools
    uint8_t seaTransports;
    int16_t unitCount;       // records of this player in the file's second block (not fixed)
    int16_t fixedUnitCount;  // records of this player in the first block (UNIT_FIXED)
    uint16_t airPoints;      // air-mission points per scenario
    uint16_t currentAirPoints;
    uint8_t side;  // 0 eastern, 1 western
    uint16_t prestigeTable[kPrestigeTableSize];
    uint8_t editorSetting;
    uint8_t editorLevel;
    uint8_t editorStrength;
    uint32_t startPrestige;
    uint16_t locationX;  // where the scenario list marks the battle; only player 0's is edited
    uint16_t locationY;
    uint8_t reserved88[9];
};

struct HexData {
    uint32_t bits;  // HexBits
    uint16_t name;  // line of text table 5 plus 1; 0 none
};

struct ScenarioHeader {
    uint8_t hidden;     // 1 keeps the scenario out of the scenario folder's list
    uint8_t turnLimit;  // 1-127
    uint8_t reserved2[2];
    int16_t titleLine;  // line of text table 5; -1 none
    uint8_t weather;    // at the start: 0 fair, 1 cloudy, 2 rain, 3 snow
    uint8_t climate;    // 0 desert ... 4 subarctic
    int16_t startDay;
    int16_t startMonth;              // 1-12
    int16_t startYear;               // less 2000
    uint8_t turnThresholds[3];       // brilliant victory, victory, minor victory
    uint8_t objectiveThresholds[3];  // the same three levels
    uint8_t firstTurnDay;
    uint8_t groundCondition;  // 0 or 1
    SideRecord sides[4];
    HexData hexData[kScenarioRows][kScenarioColumns];
    char mapName[kScenarioNameSize];
    uint8_t airLevel;    // side 1's air supremacy in percent at the start
    uint8_t airCost[2];  // per side
    uint8_t reserved11233[4];
    uint8_t triggerTurnEnd[2];    // per side: the last turn in which a trigger hex works
    uint16_t triggerPrestige[2];  // per side
    uint8_t offense[2];           // per side: 1 must hold all its objectives, 0 any will do
    uint8_t airSupremacy;         // current; set from airLevel at each load
    uint8_t reserved11246[83];
    char descriptionName[kScenarioNameSize];
    uint8_t descriptionIsPly;  // 1 a ".ply" file, 0 a language text file
};
#pragma pack(pop)
static_assert(sizeof(SideRecord) == 97, "the side record is 97 bytes");
static_assert(sizeof(HexData) == 6, "the hex record is 6 bytes");
static_assert(sizeof(ScenarioHeader) == 11350, "the scenario header is 11,350 bytes");
static_assert(offsetof(SideRecord, side) == 16 && offsetof(SideRecord, startPrestige) == 80 &&
              offsetof(SideRecord, reserved88) == 88);
static_assert(offsetof(ScenarioHeader, sides) == 22 && offsetof(ScenarioHeader, hexData) == kScenarioInfoSize &&
              offsetof(ScenarioHeader, mapName) == 11210 && offsetof(ScenarioHeader, airSupremacy) == 11245 &&
              offsetof(ScenarioHeader, descriptionName) == 11329 &&
              offsetof(ScenarioHeader, descriptionIsPly) == 11349);

// The fields before the hex records, which the scenario list reads without loading the battle.
#pragma pack(push, 1)
struct ScenarioInfo {
    uint8_t hidden;
    uint8_t turnLimit;
    uint8_t reserved2[2];
    int16_t titleLine;
    uint8_t weather;
    uint8_t climate;
    int16_t startDay;
    int16_t startMonth;
    int16_t startYear;
    uint8_t turnThresholds[3];
    uint8_t objectiveThresholds[3];
    uint8_t firstTurnDay;
    uint8_t groundCondition;
    SideRecord sides[4];
};
#pragma pack(pop)
static_assert(sizeof(ScenarioInfo) == kScenarioInfoSize &&
              offsetof(ScenarioInfo, sides) == offsetof(ScenarioHeader, sides));

// The bits of a hex record.
enum HexBits : uint32_t {
    HEXDATA_NATION_MASK = 0x1Fu,
    HEXDATA_OWNER_SHIFT = 5,
    HEXDATA_OWNER_MASK = 0x7u << HEXDATA_OWNER_SHIFT,  // owning player plus 1; 0 none
    HEXDATA_SUPPLY = 1u << 8,
    HEXDATA_CURRENT_SIDE = 1u << 9,  // the side that holds the hex now
    HEXDATA_START_SIDE = 1u << 10,   // the side that held it at the start
    HEXDATA_VICTORY = 1u << 17,
    HEXDATA_REACTION_0 = 1u << 19,
    HEXDATA_REACTION_1 = 1u << 20,
    HEXDATA_TRIGGER_0 = 1u << 21,
    HEXDATA_TRIGGER_1 = 1u << 22,
    HEXDATA_CAPTURE_PAID = 1u << 24,
    HEXDATA_AI_OBJECTIVE = 1u << 25,
    HEXDATA_DEPLOY_SHIFT = 26,
    HEXDATA_DEPLOY_MASK = 0x7u << HEXDATA_DEPLOY_SHIFT,  // deployment zone of player plus 1; 0 none
    HEXDATA_SHIP_TARGET = 1u << 30,
};

constexpr int32_t GetHexOwner(const HexData& hex) {
    return static_cast<int32_t>((hex.bits & HEXDATA_OWNER_MASK) >> HEXDATA_OWNER_SHIFT) - 1;
}
constexpr void SetHexOwner(HexData& hex, int32_t player) {
    hex.bits = (hex.bits & ~HEXDATA_OWNER_MASK) |
               ((static_cast<uint32_t>(player + 1) << HEXDATA_OWNER_SHIFT) & HEXDATA_OWNER_MASK);
}
constexpr int32_t GetHexDeployPlayer(const HexData& hex) {
    return static_cast<int32_t>((hex.bits & HEXDATA_DEPLOY_MASK) >> HEXDATA_DEPLOY_SHIFT) - 1;
}
constexpr uint8_t GetHexSide(const HexData& hex) {
    return (hex.bits & HEXDATA_CURRENT_SIDE) ? 1 : 0;
}
constexpr uint8_t GetHexStartSide(const HexData& hex) {
    return (hex.bits & HEXDATA_START_SIDE) ? 1 : 0;
}
constexpr void SetHexSides(HexData& hex, uint32_t side) {
    hex.bits = (hex.bits & ~(HEXDATA_CURRENT_SIDE | HEXDATA_START_SIDE)) |
               (side ? HEXDATA_CURRENT_SIDE | HEXDATA_START_SIDE : 0);
}

// The side record as the file holds it.
inline constexpr RecordField kSideFields[] = {
    {.name = "nations", .offset = 0, .type = FieldType::U8, .count = kSideNations, .max = NATION_COUNT - 1},
    {.name = "computerStance", .offset = 5, .type = FieldType::U8, .max = 1},
    {.name = "airTransports", .offset = 6, .type = FieldType::U8, .max = 255},
    {.name = "seaTransports", .offset = 7, .type = FieldType::U8, .max = 255},
    {.name = "unitCount", .offset = 8, .type = FieldType::I16, .max = kUnitsPerPlayer},
    {.name = "fixedUnitCount", .offset = 10, .type = FieldType::I16, .max = kUnitsPerPlayer},
    {.name = "airPoints", .offset = 12, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "currentAirPoints", .offset = 14, .type = FieldType::U16, .use = FieldUse::Rebuilt},
    {.name = "side", .offset = 16, .type = FieldType::U8, .max = 1},
    {.name = "prestigeTable", .offset = 17, .type = FieldType::U16, .count = kPrestigeTableSize, .max = 0xFFFF},
    {.name = "editorSetting", .offset = 77, .type = FieldType::U8, .max = 5},
    {.name = "editorLevel", .offset = 78, .type = FieldType::U8, .max = 5},
    {.name = "editorStrength", .offset = 79, .type = FieldType::U8, .max = 10},
    {.name = "startPrestige", .offset = 80, .type = FieldType::U32, .mask = 0xFFFFFFFFu},
    {.name = "locationX", .offset = 84, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "locationY", .offset = 86, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "reserved88", .offset = 88, .type = FieldType::Bytes, .count = 9, .use = FieldUse::Reserved},
};
inline constexpr RecordLayout kSideLayout = MakeLayout("SideRecord", sizeof(SideRecord), kSideFields);

// The hex record: its bits one by one, then the name.
inline constexpr RecordField kHexFields[] = {
    {.name = "nation", .offset = 0, .type = FieldType::U32, .max = NATION_COUNT - 1, .bitShift = 0, .bitWidth = 5},
    {.name = "owner", .offset = 0, .type = FieldType::U32, .max = 4, .bitShift = 5, .bitWidth = 3},
    {.name = "supply", .offset = 0, .type = FieldType::U32, .max = 1, .bitShift = 8, .bitWidth = 1},
    {.name = "side", .offset = 0, .type = FieldType::U32, .max = 1, .bitShift = 9, .bitWidth = 1},
    {.name = "startSide", .offset = 0, .type = FieldType::U32, .max = 1, .bitShift = 10, .bitWidth = 1},
    {.name = "reserved11",
     .offset = 0,
     .type = FieldType::U32,
     .use = FieldUse::Reserved,
     .bitShift = 11,
     .bitWidth = 6},
    {.name = "victory", .offset = 0, .type = FieldType::U32, .max = 1, .bitShift = 17, .bitWidth = 1},
    {.name = "reserved18",
     .offset = 0,
     .type = FieldType::U32,
     .use = FieldUse::Reserved,
     .bitShift = 18,
     .bitWidth = 1},
    {.name = "reaction", .offset = 0, .type = FieldType::U32, .max = 3, .bitShift = 19, .bitWidth = 2},
    {.name = "trigger", .offset = 0, .type = FieldType::U32, .max = 3, .bitShift = 21, .bitWidth = 2},
    {.name = "reserved23",
     .offset = 0,
     .type = FieldType::U32,
     .use = FieldUse::Reserved,
     .bitShift = 23,
     .bitWidth = 1},
    {.name = "capturePaid", .offset = 0, .type = FieldType::U32, .max = 1, .bitShift = 24, .bitWidth = 1},
    {.name = "aiObjective", .offset = 0, .type = FieldType::U32, .max = 1, .bitShift = 25, .bitWidth = 1},
    {.name = "deployment", .offset = 0, .type = FieldType::U32, .max = 4, .bitShift = 26, .bitWidth = 3},
    {.name = "reserved29",
     .offset = 0,
     .type = FieldType::U32,
     .use = FieldUse::Reserved,
     .bitShift = 29,
     .bitWidth = 1},
    {.name = "shipTarget", .offset = 0, .type = FieldType::U32, .max = 1, .bitShift = 30, .bitWidth = 1},
    {.name = "reserved31",
     .offset = 0,
     .type = FieldType::U32,
     .use = FieldUse::Reserved,
     .bitShift = 31,
     .bitWidth = 1},
    {.name = "name", .offset = 4, .type = FieldType::U16, .max = 1000},
};
inline constexpr RecordLayout kHexLayout = MakeLayout("HexData", sizeof(HexData), kHexFields);

inline constexpr RecordField kScenarioHeaderFields[] = {
    {.name = "hidden", .offset = 0, .type = FieldType::U8, .max = 1},
    {.name = "turnLimit", .offset = 1, .type = FieldType::U8, .min = 1, .max = kMaxTurnLimit},
    {.name = "reserved2", .offset = 2, .type = FieldType::Bytes, .count = 2, .use = FieldUse::Reserved},
    {.name = "titleLine", .offset = 4, .type = FieldType::I16, .min = kNoTitleLine, .max = 999},
    {.name = "weather", .offset = 6, .type = FieldType::U8, .max = 3},
    {.name = "climate", .offset = 7, .type = FieldType::U8, .max = 4},
    {.name = "startDay", .offset = 8, .type = FieldType::I16, .min = 1, .max = 31},
    {.name = "startMonth", .offset = 10, .type = FieldType::I16, .min = 1, .max = 12},
    {.name = "startYear", .offset = 12, .type = FieldType::I16, .min = 0, .max = 255},
    {.name = "turnThresholds", .offset = 14, .type = FieldType::U8, .count = 3, .max = 255},
    {.name = "objectiveThresholds", .offset = 17, .type = FieldType::U8, .count = 3, .max = 255},
    {.name = "firstTurnDay", .offset = 20, .type = FieldType::U8, .max = 1},
    {.name = "groundCondition", .offset = 21, .type = FieldType::U8, .max = 1},
    {.name = "sides", .offset = 22, .type = FieldType::Record, .count = 4, .sub = &kSideLayout},
    {.name = "hexData",
     .offset = kScenarioInfoSize,
     .type = FieldType::Record,
     .count = kScenarioRows * kScenarioColumns,
     .sub = &kHexLayout},
    {.name = "mapName", .offset = 11210, .type = FieldType::Text, .count = kScenarioNameSize, .fileName = true},
    {.name = "airLevel", .offset = 11230, .type = FieldType::U8, .max = 100},
    {.name = "airCost", .offset = 11231, .type = FieldType::U8, .count = 2, .max = 255},
    {.name = "reserved11233", .offset = 11233, .type = FieldType::Bytes, .count = 4, .use = FieldUse::Reserved},
    {.name = "triggerTurnEnd", .offset = 11237, .type = FieldType::U8, .count = 2, .max = 255},
    {.name = "triggerPrestige", .offset = 11239, .type = FieldType::U16, .count = 2, .max = 0xFFFF},
    {.name = "offense", .offset = 11243, .type = FieldType::U8, .count = 2, .max = 1},
    {.name = "airSupremacy", .offset = 11245, .type = FieldType::U8, .use = FieldUse::Rebuilt},
    {.name = "reserved11246", .offset = 11246, .type = FieldType::Bytes, .count = 83, .use = FieldUse::Reserved},
    {.name = "descriptionName", .offset = 11329, .type = FieldType::Text, .count = kScenarioNameSize, .fileName = true},
    {.name = "descriptionIsPly", .offset = 11349, .type = FieldType::U8, .max = 1},
};
inline constexpr RecordLayout kScenarioHeaderLayout =
    MakeLayout("ScenarioHeader", sizeof(ScenarioHeader), kScenarioHeaderFields);
static_assert(IsLayoutComplete(kScenarioHeaderLayout));

// The units of a scenario file, in file order: the first block (UNIT_FIXED) for players 0-3,
// then the second block the same way.
struct ScenarioImage {
    ScenarioHeader header;
    UnitRecord units[2][kPlayers][kUnitsPerPlayer];
    int16_t counts[2][kPlayers];  // block 0 the fixed units, block 1 the others
};

// The two blocks of unit records.
enum ScenarioBlock : int {
    BLOCK_FIXED = 0,
    BLOCK_OTHER = 1,
};

extern ScenarioHeader gScenarioHeader;
// The current air supremacy is the header's own byte, so that it travels with the header.
inline uint8_t& gAirSupremacy = gScenarioHeader.airSupremacy;
extern char gScenarioPath[kPathMax];
extern uint8_t gScenarioReloaded;

// Checks a whole scenario file into image: the header and its side and hex records field by
// field, the unit counts against the file's size, and every unit record, whose equipment must be
// a type of the loaded table. Nothing outside image is touched; false with the reason in why.
bool ParseScenarioImage(const uint8_t* data, uint32_t size, ScenarioImage* image, std::string* why);
// The file image of the header and the used units of the table: the fixed units of players 0-3,
// then the others. The side records' counts are filled from the table first.
void BuildScenarioImage(ScenarioHeader& header, std::string& out);

// The map file of the map name (mapPath, kPathMax bytes, its path) exists and is a good map;
// false with the reason in why.
bool CheckScenarioMap(const char* name, char* mapPath, std::string* why);
bool LoadScenario(const char* path, bool campaignBattle, bool loadMap);
bool SaveScenario(const char* path, bool writePly);
// Asks for a file name and saves there, without a ".ply".
void SaveScenarioAs();
// The first kScenarioInfoSize bytes of a scenario file: the fields before the hex records.
bool ReadScenarioInfo(const char* path, void* buffer);
// The scenario's description text (the caller frees it), or null; isPly tells which kind it is.
char* ReadScenarioDescription(const char* path, uint8_t* isPly);
// Frees the unit-name and hex-name lines nothing names and moves the rest down, renumbering.
void CompactScenarioTexts();

// The side of an active player, 2 for an inactive player or a number outside 0-3.
uint8_t GetPlayerSide(int32_t player);
bool IsFriendlySupplyHex(int32_t x, int32_t y, int32_t player, bool withUnits);
// The header of the battle in play as "name=value" lines, for the state dump.
std::string FormatScenarioHeader();
