// Leaders: slots, names, the draw of a leader and of its power, and which powers suit a unit.
#include "Leader.h"

#include <cstring>

#include "Debug.h"
#include "Pending.h"
#include "Random.h"
#include "Scenario.h"
#include "Text.h"

// Keeps each player's fifteen leader slots and decides which units gain a leader, what it is
// called and which powers it has. TryGiveUnitLeader drives the rest: it rolls against the unit's
// chance, has AssignLeaderSlot find and name a slot, then fills in the class power and the drawn
// power. A unit points at its leader by slot number plus one, with 0 for none, so UnitLeader is
// the way from a unit to its record. The rolls go through RollDice, so their number and order must
// stay the same for a recorded game to replay alike.
LeaderRecord gLeaderTable[kPlayers][kLeaderSlots];

// Indexed by unit class. A 0 means that the class has no power of its own, and CanHaveLeader takes
// it as a class that never leads.
const uint8_t gClassLeaderPower[CLASS_COUNT] = {
    0, 1, 2, 3, 4, 0, 0, 0, 6, 5, 8, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Row r holds the names of nation r + 1; the last row, nation 0's, has none.
const LeaderNameRow gLeaderNameRows[kLeaderNameRows] = {
    {0, 90},   {90, 40},  {130, 80}, {210, 20}, {230, 30}, {260, 30}, {290, 20}, {310, 30},
    {340, 30}, {370, 30}, {400, 30}, {430, 20}, {450, 20}, {470, 20}, {490, 20}, {510, 30},
    {540, 20}, {560, 20}, {580, 20}, {600, 70}, {670, 60}, {730, 30}, {760, 30}, {790, 30},
    {820, 30}, {850, 40}, {890, 30}, {920, 20}, {940, 10}, {950, 20}, {970, 30}, {0, 0},
};

namespace {

constexpr int32_t kDrawnPowers = kLastDrawnPower - kFirstDrawnPower + 1;
constexpr int32_t kSfxLeaderSide0 = 4;
constexpr int32_t kSfxLeaderSide1 = 3;

bool IsValidPlayer(int32_t player) {
    return player >= 0 && player < kPlayers;
}

bool IsAirClass(uint8_t c) {
    return c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS;
}
bool IsNavalClass(uint8_t c) {
    return c >= CLASS_SUBMARINE && c <= CLASS_LIGHT_CRUISER;
}
bool IsFireSupport(uint8_t c) {
    return c == CLASS_ARTILLERY || c == CLASS_AIR_DEFENSE;
}

// Forts, combat support bases, aircraft other than helicopters and ships never lead.
bool CanHaveLeader(const UnitRecord* unit) {
    // The index is checked before the table is read, so a unit with an unusable equipment number
    // simply gets no leader.
    if (unit->baseEquip >= kMaxEquipment) return false;
    const EquipRecord& base = gEquipTable[unit->baseEquip];
    const uint8_t c = base.unitClass;
    if (c == CLASS_FORT || (base.flags & EQUIP_CSB)) return false;
    if (c == CLASS_FIGHTER || c == CLASS_TAC_BOMBER || c == CLASS_AIRTRANS || IsNavalClass(c)) return false;
    return c < CLASS_COUNT && gClassLeaderPower[c] != 0;
}

// The roll table is spent: the dice give the same mean again and again, which may never be a
// suitable power, so the power is found upwards from p instead, alike on every peer.
bool RollTableSpent() {
    return (gRollRecord || gRollReplay) && gRollIndex > kRollTableSize;
}

// Goes once round the drawn powers from p, which must lie in 9-43, and wraps at the top: from 42
// it tries 42, 43, 9, 10 and so on. When no power suits the unit, p itself comes back, so the
// caller's loop still ends.
int32_t FirstAllowedPowerFrom(int32_t p, const UnitRecord* unit) {
    for (int32_t step = 0; step < kDrawnPowers; ++step) {
        const int32_t candidate = kFirstDrawnPower + (p - kFirstDrawnPower + step) % kDrawnPowers;
        if (IsLeaderPowerAllowed(candidate, unit)) return candidate;
    }
    return p;
}

// Rolls until a suitable power turns up, with 0 marking a rejected roll. A forced power replaces
// the result after the first roll and is not tested for suitability; the roll is still made, so it
// takes its place in the sequence of rolls.
uint8_t DrawLeaderPower(const UnitRecord* unit, uint8_t forcedPower) {
    int32_t p = 0;
    while (p == 0) {
        // A roll of 1 gives power 9 and a roll of 35 gives power 43.
        p = RollDice(1, kDrawnPowers, __LINE__, __FILE__) + kFirstDrawnPower - 1;
        if (RollTableSpent())
            p = FirstAllowedPowerFrom(p, unit);
        else if (!IsLeaderPowerAllowed(p, unit))
            p = 0;
        if (forcedPower != 0 && forcedPower != kRandomLeaderPower) p = forcedPower;
    }
    return static_cast<uint8_t>(p);
}

void AnnounceLeader(const UnitRecord* unit) {
    PlaySfxIfEnabled(unit->side == 0 ? kSfxLeaderSide0 : kSfxLeaderSide1, false);
}

}  // namespace

// The stored number is one above the table index: slot number 15 reads entry 14.
const LeaderRecord* UnitLeader(const UnitRecord* unit) {
    if (!unit || unit->leaderSlot == 0 || unit->leaderSlot > kLeaderSlots || unit->player >= kPlayers) return nullptr;
    return &gLeaderTable[unit->player][unit->leaderSlot - 1];
}

bool UnitHasLeaderPower(const UnitRecord* unit, int32_t power) {
    const LeaderRecord* leader = UnitLeader(unit);
    return leader && (leader->power == power || leader->classPower == power);
}

// The in-use marks are first rebuilt from the units, so slots whose unit is gone become free
// again. The caller must store the slot in its unit before the next call, or that call hands out
// the same slot. The powers are left for the caller to fill in.
int32_t AssignLeaderSlot(int32_t player) {
    if (!IsValidPlayer(player)) return -1;
    LeaderRecord* slots = gLeaderTable[player];
    for (int32_t slot = 0; slot < kLeaderSlots; ++slot) slots[slot].leaderFlags &= ~LEADER_IN_USE;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(player, index);
        if (unit->status != UNIT_FREE && unit->leaderSlot > 0 && unit->leaderSlot <= kLeaderSlots)
            slots[unit->leaderSlot - 1].leaderFlags |= LEADER_IN_USE;
    }
    for (int32_t slot = 0; slot < kLeaderSlots; ++slot) {
        if (slots[slot].leaderFlags & LEADER_IN_USE) continue;
        slots[slot].leaderFlags |= LEADER_IN_USE;
        slots[slot].leaderName = RandomLeaderName(gScenarioHeader.sides[player].nations[0]);
        return slot;
    }
    return -1;
}

// Takes the index from 0, not the unit's number from 1. Only the mark goes: while a unit still
// refers to the slot, the next AssignLeaderSlot marks it again.
void FreeLeaderSlot(int32_t player, int32_t slot) {
    if (!IsValidPlayer(player) || slot < 0 || slot >= kLeaderSlots) return;
    gLeaderTable[player][slot].leaderFlags &= ~LEADER_IN_USE;
}

uint16_t RandomLeaderName(int32_t nation) {
    // The mask wraps the row number and needs a power of two: nation 1 reads row 0, and nation 0
    // gives 31, the empty last row. Nation 3 reads row 2 and so draws a line from 130 to 209.
    const LeaderNameRow& row = gLeaderNameRows[(nation + kLeaderNameRows - 1) & (kLeaderNameRows - 1)];
    if (row.count == 0) return row.first;
    return static_cast<uint16_t>(row.first + RollDice(1, row.count, __LINE__, __FILE__) - 1);
}

const char* GetLeaderName(int32_t nation) {
    return GetText(TEXT_NAMES, RandomLeaderName(nation));
}

void TryGiveUnitLeader(UnitRecord* unit, uint8_t forcedPower, bool announce) {
    if (!unit || unit->leaderSlot != 0 || !CanHaveLeader(unit)) return;
    // A forced try gets 120, which a roll of at most 100 cannot exceed. Otherwise a unit with
    // leaderChance 25 succeeds on 35 or less.
    const int32_t chance = forcedPower != 0 ? 120 : unit->leaderChance + 10;
    if (RollDice(1, 100, __LINE__, __FILE__) > chance) {
        // Each failed try adds 1 to 10 to the chance, held at 255 because the field is one byte.
        const int32_t raised = unit->leaderChance + RollDice(1, 10, __LINE__, __FILE__);
        unit->leaderChance = static_cast<uint8_t>(raised > 255 ? 255 : raised);
        return;
    }
    const int32_t slot = AssignLeaderSlot(unit->player);
    if (slot >= 0) {
        unit->leaderSlot = static_cast<uint8_t>(slot + 1);
        LeaderRecord& leader = gLeaderTable[unit->player][slot];
        leader.classPower = gClassLeaderPower[GetUnitBaseClass(unit)];
        leader.power = DrawLeaderPower(unit, forcedPower);
        DebugPrint("TryGiveUnitLeader unit[%d][%d] slot %d power %d \n", unit->player, unit->index, slot, leader.power);
    }
    if (announce) AnnounceLeader(unit);
}

// Judges by the equipment GetUnitEquip returns, whereas CanHaveLeader looks at the base equipment.
// Powers not named in the switch suit every unit that has equipment.
bool IsLeaderPowerAllowed(int32_t power, const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!equip) return false;
    const uint8_t c = equip->unitClass;
    switch (power) {
        case 11:
        case 12:
        case 40:
            return !IsFireSupport(c);
        case 14:
            return (gCampaignActive || gInScenarioEditor) && !(unit->flags & UNIT_AWARDED);
        case 16:
        case 26:
        case 35:
            return !IsAirClass(c) && !IsFireSupport(c);
        case 17:
        case 41:
            return c == CLASS_INFANTRY;
        case 18:
        case 25:
        case 38:
            return IsAirClass(c);
        case 19:
            return c != CLASS_TANK && !IsFireSupport(c);
        case 21:
            return c == CLASS_INFANTRY && !(equip->flags & EQUIP_ENGINEER_1);
        case 24:
            return c != CLASS_RECON && c != CLASS_HELICOPTER;
        case 27:
            return !IsAirClass(c) && c != CLASS_AIR_DEFENSE;
        case 28:
            return !IsFireSupport(c) && !(equip->flags & EQUIP_LIGHT_INFANTRY);
        case 30:
            return c == CLASS_INFANTRY || c == CLASS_ANTITANK || c == CLASS_AIR_DEFENSE;
        case 31:
            return c == CLASS_TANK;
        case 33:
        case 43:
            return !IsAirClass(c);
        case 37:
            return c != CLASS_ANTITANK && equip->range >= 2 && !IsAirClass(c) && !IsFireSupport(c);
        case 42:
            return c == CLASS_ARTILLERY;
        default:
            return true;
    }
}

int32_t GetUnitRange(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!equip) return 0;
    int32_t range = equip->range;
    if (range != 0 && UnitHasLeaderPower(unit, 5)) ++range;
    return range;
}

// The units keep their slot numbers, so they must be reset too; otherwise UnitLeader would give
// them a blank record.
void ClearLeaderTable() {
    std::memset(gLeaderTable, 0, sizeof gLeaderTable);
}
