// The unit table and the unit record. The same 65-byte record is the unit record of the
// scenario file and of the saved game, so its byte layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Equip.h"
#include "RecordFields.h"

constexpr int kPlayers = 4;
constexpr int kUnitsPerPlayer = 100;
// A unit at this column or row is off the map.
constexpr uint16_t kOffMapX = 45;
constexpr uint16_t kOffMapY = 40;

enum UnitFlags : uint32_t {
    UNIT_FIXED = 0x4,
    UNIT_DONE = 0x10,
    UNIT_MOVED = 0x20,
    UNIT_ATTACKED = 0x40,
    UNIT_SUPPORTED = 0x80,
    UNIT_CUSTOM_NAME = 0x200,
    UNIT_SCENARIO_NAME = 0x400,
    UNIT_JUST_PLACED = 0x800,
    UNIT_AWARDED = 0x1000,
    UNIT_MAY_ATTACK = 0x2000,
    UNIT_MAY_MOVE = 0x4000,
    UNIT_RESTORE_ACTION = 0x8000,
    UNIT_EXTRA_ATTACK_USED = 0x10000,
    UNIT_SKIP = 0x20000,
    UNIT_RESERVED_40000 = 0x40000,  // cleared when the unit moves
    UNIT_MOVED_THIS_TURN = 0x80000,
    UNIT_FIRED = 0x100000,
    UNIT_MISSION_MOVE = 0x200000,
    UNIT_HIDDEN_ADA_HIT = 0x400000,
    UNIT_GRADE_2 = 0x800000,
    UNIT_GRADE_1 = 0x1000000,
    UNIT_FLYING_OUT = 0x2000000,
};
// Every bit a unit may carry; a file that sets another is refused.
constexpr uint32_t kUnitFlagMask = 0x03FFFEF4u;

enum UnitStatus : uint8_t {
    UNIT_FREE = 0,
    UNIT_WAITING = 1,  // bought, arriving later or not yet placed: off the map
    UNIT_ON_MAP = 2,   // and every value above
};

constexpr uint16_t kNoObject = 0xFFFF;
constexpr uint8_t kMaxUnitLevel = 6;
// The full strength of a unit may rise above its nominal strength by its level.
constexpr uint8_t kMaxUnitStrength = 26;

enum Attachment : uint8_t {
    ATTACH_NONE = 0,
    ATTACH_CAV = 1,
    ATTACH_COMBAT_ENG = 2,
    ATTACH_AIR_DEFENSE = 3,
    ATTACH_BRIDGE_ENG = 4,
    ATTACH_ATTACK_HELI = 5,
    ATTACH_ANTITANK = 6,
    ATTACH_CSU = 7,
    ATTACH_FIST = 8,
    ATTACH_MUNITION = 9,
};

#pragma pack(push, 1)
struct UnitRecord {
    uint32_t flags;
    uint32_t equip;  // a pointer slot in the file: written 0, ignored on read
    uint16_t nameIndex;
    uint16_t x;
    uint16_t y;
    uint16_t objectIndex;  // 0xFFFF none
    int16_t index;
    uint16_t baseEquip;
    uint16_t transportEquip;
    uint8_t moverIndex;
    uint8_t scenarioLeader;
    uint8_t attachment1;
    uint8_t attachment2;
    uint16_t experience;
    uint16_t currentEquip;
    uint8_t leaderSlot;
    uint8_t leaderChance;
    uint8_t level;
    uint8_t status;  // 0 free, 1 waiting off the map, 2 and above on the map
    uint8_t player;
    uint8_t side;
    uint8_t nation;
    uint8_t suppression;
    uint8_t strength;
    uint8_t movePoints;
    uint8_t airMission;
    uint8_t ammo;  // in half shots
    uint8_t entrenchLevel;
    uint8_t entrenchPoints;
    uint8_t aiAssignment;
    uint16_t aiTargetX;
    uint16_t aiTargetY;
    uint8_t attacksTaken;
    uint16_t facing;
    uint8_t arrivalTurn;
    uint8_t maxStrength;
    uint8_t killsByCategory[8];
    uint8_t spotted;  // bits 0-3 the level seen by the other side, 4-7 the sprite's copy
    uint8_t bestLevel;
    uint8_t replacementsTaken;
};
#pragma pack(pop)
static_assert(sizeof(UnitRecord) == 65, "the unit record is a 65-byte file record");
static_assert(offsetof(UnitRecord, experience) == 26 && offsetof(UnitRecord, status) == 33 &&
              offsetof(UnitRecord, aiTargetX) == 45 && offsetof(UnitRecord, facing) == 50 &&
              offsetof(UnitRecord, killsByCategory) == 54 && offsetof(UnitRecord, replacementsTaken) == 64);

// The unit record as the scenario file and the saved game hold it, and what a file may put in
// each field. The equipment pointer slot is written 0; the screen object, the leader slot and
// the fields copied from the owner are rebuilt by the loaders.
inline constexpr RecordField kUnitFields[] = {
    {.name = "flags", .offset = 0, .type = FieldType::U32, .mask = kUnitFlagMask},
    {.name = "equip", .offset = 4, .type = FieldType::U32, .use = FieldUse::Rebuilt},
    {.name = "nameIndex", .offset = 8, .type = FieldType::U16, .max = 999},
    {.name = "x", .offset = 10, .type = FieldType::U16, .max = kOffMapX},
    {.name = "y", .offset = 12, .type = FieldType::U16, .max = kOffMapY},
    {.name = "objectIndex", .offset = 14, .type = FieldType::U16, .use = FieldUse::Rebuilt},
    {.name = "index", .offset = 16, .type = FieldType::I16, .use = FieldUse::Rebuilt},
    {.name = "baseEquip", .offset = 18, .type = FieldType::U16, .min = 1, .max = kMaxEquipment - 1},
    {.name = "transportEquip", .offset = 20, .type = FieldType::U16, .max = kMaxEquipment - 1},
    {.name = "moverIndex", .offset = 22, .type = FieldType::U8, .max = 9},
    {.name = "scenarioLeader", .offset = 23, .type = FieldType::U8, .max = 127},
    {.name = "attachment1", .offset = 24, .type = FieldType::U8, .max = 9},
    {.name = "attachment2", .offset = 25, .type = FieldType::U8, .max = 9},
    {.name = "experience", .offset = 26, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "currentEquip", .offset = 28, .type = FieldType::U16, .max = kMaxEquipment - 1},
    {.name = "leaderSlot", .offset = 30, .type = FieldType::U8, .max = 15},
    {.name = "leaderChance", .offset = 31, .type = FieldType::U8, .max = 255},
    {.name = "level", .offset = 32, .type = FieldType::U8, .max = kMaxUnitLevel},
    {.name = "status", .offset = 33, .type = FieldType::U8, .max = UNIT_ON_MAP},
    {.name = "player", .offset = 34, .type = FieldType::U8, .use = FieldUse::Rebuilt},
    {.name = "side", .offset = 35, .type = FieldType::U8, .use = FieldUse::Rebuilt},
    {.name = "nation", .offset = 36, .type = FieldType::U8, .use = FieldUse::Rebuilt},
    {.name = "suppression", .offset = 37, .type = FieldType::U8, .max = kMaxUnitStrength},
    {.name = "strength", .offset = 38, .type = FieldType::U8, .max = kMaxUnitStrength},
    {.name = "movePoints", .offset = 39, .type = FieldType::U8, .max = 255},
    {.name = "airMission", .offset = 40, .type = FieldType::U8, .max = 7},
    {.name = "ammo", .offset = 41, .type = FieldType::U8, .max = 255},
    {.name = "entrenchLevel", .offset = 42, .type = FieldType::U8, .max = 5},
    {.name = "entrenchPoints", .offset = 43, .type = FieldType::U8, .max = 255},
    {.name = "aiAssignment", .offset = 44, .type = FieldType::U8, .max = 6},
    {.name = "aiTargetX", .offset = 45, .type = FieldType::U16, .max = kOffMapX},
    {.name = "aiTargetY", .offset = 47, .type = FieldType::U16, .max = kOffMapY},
    {.name = "attacksTaken", .offset = 49, .type = FieldType::U8, .max = 255},
    {.name = "facing", .offset = 50, .type = FieldType::U16, .max = 15},
    {.name = "arrivalTurn", .offset = 52, .type = FieldType::U8, .max = 255},
    {.name = "maxStrength", .offset = 53, .type = FieldType::U8, .max = kMaxUnitStrength},
    {.name = "killsByCategory", .offset = 54, .type = FieldType::U8, .count = 8, .max = 255},
    {.name = "spotted", .offset = 62, .type = FieldType::U8, .max = 255},
    {.name = "bestLevel", .offset = 63, .type = FieldType::U8, .max = kMaxUnitLevel},
    {.name = "replacementsTaken", .offset = 64, .type = FieldType::U8, .max = 255},
};
inline constexpr RecordLayout kUnitLayout = MakeLayout("UnitRecord", sizeof(UnitRecord), kUnitFields);
static_assert(IsLayoutComplete(kUnitLayout));

// What CreateUnit makes a unit of.
struct UnitSpec {
    uint16_t equip;
    uint8_t attachment1;
    uint8_t attachment2;
    uint16_t player;
    uint8_t fixed;     // nonzero: the unit belongs to the scenario's fixed forces
    uint16_t level;    // experience level bought, 0-6
    uint16_t listRow;  // line of the Create Army dialog's unit list; kNoArmyRow none
};
constexpr uint16_t kNoArmyRow = 0xFFFF;

// The Create Army dialog's map from its list lines to units.
struct ArmyRow {
    uint16_t row;
    uint16_t unit;  // kNoArmyRow free
};

extern UnitRecord gUnitTable[kPlayers * kUnitsPerPlayer];
extern ArmyRow gArmyRows[kPlayers][kUnitsPerPlayer];

// The record of (player, index), or null outside 0-3 and 0-99.
UnitRecord* GetUnitPtr(int32_t player, int32_t index);
bool IsSameUnit(const UnitRecord* a, const UnitRecord* b);
// The equipment in use (the record's pointer slot holds nothing in memory either).
EquipRecord* GetUnitEquip(const UnitRecord* unit);

// The first free index of the player with its record zeroed; -1 when all 100 are used.
int32_t FindFreeUnitSlot(int32_t player);
// index when it is a free slot, else the first free one; -1 for a player outside 0-3.
int32_t ValidateUnitSlot(int32_t player, int32_t index);
// A new waiting unit of the UnitSpec's equipment; its index, or -1 (a full table changes nothing).
int32_t CreateUnit(const UnitSpec& spec);
// Completes a record that a loader has filled: its equipment, owner, strength, screen object
// and, when it stands on the map, its hex.
bool CreateUnitObject(int32_t player, int32_t index, bool keepEquipment);
void RemoveUnit(UnitRecord* unit, bool killed, bool quiet);
// Removes every unit quietly; with keepHuman a human player's own units (not of the scenario's
// fixed forces) only go back to waiting.
void ClearAllUnits(bool keepHuman);
// Empties the table without touching anything else: start-up and tests.
void ResetUnitTable();

void CountUnitsForSave(int32_t player, int32_t* withoutFixed, int32_t* withFixed);
int32_t CountAllUnits();
int32_t CountSideUnitsOnMap(int32_t side);

const char* GetUnitName(const UnitRecord* unit);
const char* GetUnitEquipmentName(const UnitRecord* unit);
const char* GetEquipmentClassName(const EquipRecord* equip);
uint8_t GetUnitBaseClass(const UnitRecord* unit);
// 20 for the infantry of the nations that field large squads, 10 for everyone else.
uint8_t GetUnitNominalStrength(const UnitRecord* unit);

// A "unit player=... index=..." line of the state dump for every used slot, in table order.
std::string FormatUnitDumpLines();
