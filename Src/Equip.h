// The equipment table: every type a unit can be, loaded from the equipment file. Records are
// 74-byte file records, addressed by equipment number (0 is never a valid type).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Gamefile.h"
#include "RecordFields.h"

constexpr int kMaxEquipment = 1000;
constexpr int kTransportNations = 32;
// Room for any path of the install folder (MakeInstallPath writes up to kPathMax bytes).
constexpr int kEquipPathSize = kPathMax;

enum UnitClass : uint8_t {
    CLASS_NONE = 0,
    CLASS_INFANTRY = 1,
    CLASS_TANK = 2,
    CLASS_RECON = 3,
    CLASS_ANTITANK = 4,
    CLASS_FLAK = 5,
    CLASS_FORT = 6,
    CLASS_TRUCK = 7,
    CLASS_ARTILLERY = 8,
    CLASS_AIR_DEFENSE = 9,
    CLASS_FIGHTER = 10,
    CLASS_TAC_BOMBER = 11,
    CLASS_HELICOPTER = 12,
    CLASS_AIRTRANS = 13,
    CLASS_SUBMARINE = 14,
    CLASS_DESTROYER = 15,
    CLASS_BATTLESHIP = 16,
    CLASS_CARRIER = 17,
    CLASS_SEA_TRANS = 18,
    CLASS_BATTLE_CRUISER = 19,
    CLASS_CRUISER = 20,
    CLASS_LIGHT_CRUISER = 21,
    CLASS_COUNT = 22,
};

enum TargetType : uint8_t {
    TARGET_SOFT = 0,
    TARGET_HARD = 1,
    TARGET_AIR = 2,
    TARGET_HELI = 3,
};

// The column of the move cost tables.
enum MoveMode : uint8_t {
    MOVE_TRACK = 0,
    MOVE_HALF_TRACK = 1,
    MOVE_WHEELED = 2,
    MOVE_LEG = 3,
    MOVE_GUN = 4,
    MOVE_AIR = 5,
    MOVE_DEEP_NAVAL = 6,
    MOVE_COASTAL_NAVAL = 7,
    MOVE_ALL_TERRAIN = 8,
    MOVE_AMPHIBIOUS = 9,
    MOVE_SUBMERGED = 10,
};

enum Nation : uint8_t {
    NATION_NONE = 0,
    NATION_UNITED_STATES = 1,
    NATION_RUSSIA = 2,
    NATION_CHINA = 3,
    NATION_VIETNAM = 4,
    NATION_NORTH_KOREA = 5,
    NATION_SOUTH_KOREA = 6,
    NATION_THAILAND = 7,
    NATION_GERMANY = 8,
    NATION_UNITED_KINGDOM = 9,
    NATION_FRANCE = 10,
    NATION_JAPAN = 11,
    NATION_SINGAPORE = 12,
    NATION_INDONESIA = 13,
    NATION_AUSTRALIA = 14,
    NATION_MONGOLIA = 15,
    NATION_TAIWAN = 16,
    NATION_UKRAINE = 17,
    NATION_KAZAKHSTAN = 18,
    NATION_MALAYSIA = 19,
    NATION_UNITED_NATIONS = 20,
    NATION_COUNT = 21,
};

// Flag bits of an equipment type, each set by a key of the equipment text file.
enum EquipFlags : uint32_t {
    EQUIP_DEFINED = 1u << 0,
    EQUIP_ENGINEER_0 = 1u << 2,  // the five bits of "engineer capacity": 2, 3, 13, 16, 15
    EQUIP_ENGINEER_1 = 1u << 3,
    EQUIP_DEF_SOFT_ATTACK = 1u << 4,
    EQUIP_DEF_HARD_ATTACK = 1u << 5,
    EQUIP_DEF_AIR_ATTACK = 1u << 6,
    EQUIP_NO_BUY = 1u << 7,
    EQUIP_NO_AI_BUY = 1u << 8,
    EQUIP_PARATROOP = 1u << 9,
    EQUIP_DEF_HELI_ATTACK = 1u << 10,
    EQUIP_NO_RETURN_FIRE = 1u << 11,
    EQUIP_CSB = 1u << 12,
    EQUIP_ENGINEER_2 = 1u << 13,
    EQUIP_LIGHT_INFANTRY = 1u << 14,
    EQUIP_ENGINEER_4 = 1u << 15,
    EQUIP_ENGINEER_3 = 1u << 16,
    EQUIP_HELI_TRANSPORT = 1u << 17,
    EQUIP_NO_CLOSE_ATTACK = 1u << 18,
    EQUIP_MLRS = 1u << 19,
};
// Bit 1 and bits 20-31 are never set.
constexpr uint32_t kEquipFlagMask = 0x000FFFFDu;

// Transport types of a type's own equipment.
enum TransportType : uint8_t {
    TRANSPORT_NONE = 0,
    TRANSPORT_NAVAL = 1,
    TRANSPORT_AIR_MOBILE = 2,
    TRANSPORT_AIRBORNE = 3,
};

constexpr int kIconNameSize = 11;

#pragma pack(push, 1)
struct EquipRecord {
    uint16_t nameIndex;
    uint8_t unitClass;
    uint8_t softAttack;
    uint8_t hardAttack;
    uint8_t airAttack;
    uint8_t heliAttack;
    uint8_t groundDefense;
    uint8_t airDefense;
    uint8_t indirectDefense;
    uint8_t targetType;
    uint8_t closeCombat;
    uint8_t range;
    uint8_t spotting;
    uint8_t profile;
    uint8_t medium;  // 0 surface, 1 air
    uint8_t moveMode;
    uint8_t move;
    uint8_t maxAmmo;
    uint8_t value;
    uint16_t iconShape;  // set from iconName when the shapes are loaded
    uint8_t availableMonth;
    uint8_t availableYear;
    uint8_t transportType;  // 0 none, 1 naval, 2 air mobile, 3 airborne
    uint8_t nation;
    uint32_t flags;
    uint32_t reserved30;
    char iconName[kIconNameSize];
    uint16_t fireSound;
    uint16_t moveSound;
    uint16_t deathSound;
    uint16_t reserved51;
    uint8_t experience;
    uint8_t airMission;
    char moveIconName[kIconNameSize];
    uint16_t moveIconShape;  // set from moveIconName when the shapes are loaded
    uint8_t reserved68[6];
};
#pragma pack(pop)
static_assert(sizeof(EquipRecord) == 74, "the equipment record is a 74-byte file record");
static_assert(offsetof(EquipRecord, iconShape) == 20 && offsetof(EquipRecord, flags) == 26 &&
              offsetof(EquipRecord, iconName) == 34 && offsetof(EquipRecord, fireSound) == 45 &&
              offsetof(EquipRecord, moveIconName) == 55 && offsetof(EquipRecord, moveIconShape) == 66);

// The equipment record as the file holds it, and what a file may put in each field.
inline constexpr RecordField kEquipFields[] = {
    {.name = "nameIndex", .offset = 0, .type = FieldType::U16, .max = kMaxEquipment - 1},
    {.name = "unitClass", .offset = 2, .type = FieldType::U8, .max = CLASS_COUNT - 1},
    {.name = "softAttack", .offset = 3, .type = FieldType::U8, .max = 255},
    {.name = "hardAttack", .offset = 4, .type = FieldType::U8, .max = 255},
    {.name = "airAttack", .offset = 5, .type = FieldType::U8, .max = 255},
    {.name = "heliAttack", .offset = 6, .type = FieldType::U8, .max = 255},
    {.name = "groundDefense", .offset = 7, .type = FieldType::U8, .max = 255},
    {.name = "airDefense", .offset = 8, .type = FieldType::U8, .max = 255},
    {.name = "indirectDefense", .offset = 9, .type = FieldType::U8, .max = 255},
    {.name = "targetType", .offset = 10, .type = FieldType::U8, .max = TARGET_HELI},
    {.name = "closeCombat", .offset = 11, .type = FieldType::U8, .max = 255},
    {.name = "range", .offset = 12, .type = FieldType::U8, .max = 255},
    {.name = "spotting", .offset = 13, .type = FieldType::U8, .max = 255},
    {.name = "profile", .offset = 14, .type = FieldType::U8, .max = 255},
    {.name = "medium", .offset = 15, .type = FieldType::U8, .max = 1},
    {.name = "moveMode", .offset = 16, .type = FieldType::U8, .max = MOVE_SUBMERGED},
    {.name = "move", .offset = 17, .type = FieldType::U8, .max = 255},
    {.name = "maxAmmo", .offset = 18, .type = FieldType::U8, .max = 255},
    {.name = "value", .offset = 19, .type = FieldType::U8, .max = 255},
    {.name = "iconShape", .offset = 20, .type = FieldType::U16, .use = FieldUse::Rebuilt},
    {.name = "availableMonth", .offset = 22, .type = FieldType::U8, .max = 12},
    {.name = "availableYear", .offset = 23, .type = FieldType::U8, .max = 255},
    {.name = "transportType", .offset = 24, .type = FieldType::U8, .max = TRANSPORT_AIRBORNE},
    {.name = "nation", .offset = 25, .type = FieldType::U8, .max = NATION_COUNT - 1},
    {.name = "flags", .offset = 26, .type = FieldType::U32, .mask = kEquipFlagMask},
    {.name = "reserved30", .offset = 30, .type = FieldType::U32, .use = FieldUse::Reserved},
    {.name = "iconName", .offset = 34, .type = FieldType::Text, .count = kIconNameSize, .fileName = true},
    {.name = "fireSound", .offset = 45, .type = FieldType::U16, .max = 255},
    {.name = "moveSound", .offset = 47, .type = FieldType::U16, .max = 255},
    {.name = "deathSound", .offset = 49, .type = FieldType::U16, .max = 255},
    {.name = "reserved51", .offset = 51, .type = FieldType::U16, .use = FieldUse::Reserved},
    {.name = "experience", .offset = 53, .type = FieldType::U8, .max = 255},
    {.name = "airMission", .offset = 54, .type = FieldType::U8, .max = 127},
    {.name = "moveIconName", .offset = 55, .type = FieldType::Text, .count = kIconNameSize, .fileName = true},
    {.name = "moveIconShape", .offset = 66, .type = FieldType::U16, .use = FieldUse::Rebuilt},
    {.name = "reserved68", .offset = 68, .type = FieldType::Bytes, .count = 6, .use = FieldUse::Reserved},
};
inline constexpr RecordLayout kEquipLayout = MakeLayout("EquipRecord", sizeof(EquipRecord), kEquipFields);
static_assert(IsLayoutComplete(kEquipLayout));

// The equipment file: a u16 count, then that many records from number 0.
constexpr uint32_t kEquipFileHeaderSize = 2;

extern EquipRecord gEquipTable[kMaxEquipment];
extern uint16_t gEquipCount;
extern char gEquipFilePath[kEquipPathSize];
// Per nation, the number of its air and sea transport type; 0 none.
extern uint16_t gNationAirTransport[kTransportNations];
extern uint16_t gNationSeaTransport[kTransportNations];

// The record of an equipment number, or null for 0 and numbers at or past gEquipCount.
EquipRecord* GetEquipPtr(int32_t number);

// The names file beside an equipment file: the extension of the file's name (the first "." of
// the name, not of its folders) becomes ".txt"; a name without "." gets ".txt" appended.
bool MakeEquipNamesPath(const char* path, char* out, uint32_t capacity);

// A whole equipment file checked into table (kMaxEquipment records, zeroed past the count) and
// count. Nothing outside them is touched; false with the reason in why.
bool ParseEquipmentImage(const uint8_t* data, uint32_t size, EquipRecord* table, uint16_t* count, std::string* why);
// The file image of the first count records of table.
bool BuildEquipmentImage(const EquipRecord* table, uint16_t count, std::string& out);

// Loads the equipment file into gEquipTable and its names into text table 0. A missing or bad
// file changes nothing and gives false; a missing names file only leaves the names empty.
bool LoadEquipmentFile(const char* path);
// Writes the first count records and the names file beside it.
bool SaveEquipmentFile(uint16_t count, const char* path);
// Back to the start-up state: no types, no transports.
void ClearEquipmentTable();
