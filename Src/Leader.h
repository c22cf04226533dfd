// Leaders: the named officers a unit may gain, each held in one of its player's 15 leader slots
// with two powers, one fixed by the unit's class and one drawn from the powers that suit it.
#pragma once

#include <cstdint>

#include "RecordFields.h"
#include "Unit.h"

constexpr int kLeaderSlots = 15;
constexpr int kLeaderNameRows = 32;

// A leader power 1-43: 1-8 are the class powers, 9-43 those drawn at random.
using LeaderPower = uint8_t;
constexpr LeaderPower kFirstDrawnPower = 9;
constexpr LeaderPower kLastDrawnPower = 43;
// Asks for a leader whose power is drawn at random (a good trigger, a scenario's unit).
constexpr LeaderPower kRandomLeaderPower = 127;

enum LeaderFlags : uint16_t {
    LEADER_IN_USE = 0x1,
};

#pragma pack(push, 1)
struct LeaderRecord {
    uint16_t leaderFlags;
    uint8_t reserved2[6];
    uint16_t leaderName;  // line of the personal names
    uint8_t power;        // the drawn power, or a forced one
    uint8_t classPower;   // 1-8
};

// The unit's leader, or null when it has none (or its slot is out of range).
const LeaderRecord* UnitLeader(const UnitRecord* unit);
#pragma pack(pop)
static_assert(sizeof(LeaderRecord) == 12, "the leader record is a 12-byte saved-game record");

// The leader record as the saved game holds it.
inline constexpr RecordField kLeaderFields[] = {
    {.name = "leaderFlags", .offset = 0, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "reserved2", .offset = 2, .type = FieldType::Bytes, .count = 6, .use = FieldUse::Reserved},
    {.name = "leaderName", .offset = 8, .type = FieldType::U16, .max = 999},
    {.name = "power", .offset = 10, .type = FieldType::U8, .max = kRandomLeaderPower},
    {.name = "classPower", .offset = 11, .type = FieldType::U8, .max = 8},
};
inline constexpr RecordLayout kLeaderLayout = MakeLayout("LeaderRecord", sizeof(LeaderRecord), kLeaderFields);
static_assert(IsLayoutComplete(kLeaderLayout));

// Where a nation's leader names lie among the personal names.
struct LeaderNameRow {
    uint16_t first;
    uint16_t count;
};

extern LeaderRecord gLeaderTable[kPlayers][kLeaderSlots];
extern const uint8_t gClassLeaderPower[CLASS_COUNT];
extern const LeaderNameRow gLeaderNameRows[kLeaderNameRows];

// The unit has a leader and either of the leader's powers is power.
bool UnitHasLeaderPower(const UnitRecord* unit, int32_t power);
// The first free slot of the player, now in use with a name of his first nation; -1 for none.
int32_t AssignLeaderSlot(int32_t player);
void FreeLeaderSlot(int32_t player, int32_t slot);
// A line of the personal names for a leader of the nation.
uint16_t RandomLeaderName(int32_t nation);
// The text of a random leader name of the nation, or null.
const char* GetLeaderName(int32_t nation);
// forcedPower 0 tries by the unit's growing chance; anything else always succeeds when a slot is
// free, kRandomLeaderPower with a drawn power and 9-43 with that power.
void TryGiveUnitLeader(UnitRecord* unit, uint8_t forcedPower, bool announce);
bool IsLeaderPowerAllowed(int32_t power, const UnitRecord* unit);
// The range of the equipment in use, one more with leader power 5 when it has any.
int32_t GetUnitRange(const UnitRecord* unit);
// Every slot of every player free: start-up, a new battle, tests.
void ClearLeaderTable();
