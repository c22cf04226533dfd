// The combat slots and the reactions. All fire is worked out on copies of the units held in three
// fixed slots, so that an estimate can run the whole sequence without touching a real unit; the
// reactions are the fire that comes from outside the main exchange of an attack.
#pragma once

#include <cstdint>

#include "Equip.h"
#include "Unit.h"

// The roles of the slots. Hidden air defence puts the air unit it fires on into the defender's
// slot and the firing unit into the reacting one.
enum CombatSlotIndex : int32_t {
    SLOT_ATTACKER = 0,
    SLOT_DEFENDER = 1,
    SLOT_REACTING = 2,
    kCombatSlots = 3,
};

// What a slot's unit is, as fire sees it.
enum SlotTargetKind : uint8_t {
    KIND_GROUND = 0,  // classes 0-9
    KIND_AIR = 1,     // classes 10-13
    KIND_NAVAL = 2,   // classes 14-21
    KIND_SELF = 3,    // the defender's slot holds the attacker itself
    KIND_NONE = 4,    // no equipment
};

struct CombatSlot {
    EquipRecord equipment;  // of the unit's equipment in use
    UnitRecord unit;        // every change made in combat goes here first
    uint16_t attack;
    uint16_t defence;
    int16_t initiative;  // always 0
    uint16_t pointValue;
    uint8_t suppression;  // taken in the current exchange
    uint8_t losses;       // taken in the current exchange
    uint8_t startStrength;
    uint8_t effectiveStrength;  // the pool of shots
    uint8_t targetKind;
};

extern CombatSlot gCombatSlots[kCombatSlots];

CombatSlot* GetCombatSlot(int32_t index);
// False for no unit, a bad index, or a unit off the map (the attacker may be off the map while an
// air strike is being tested).
bool InitCombatSlot(int32_t index, const UnitRecord* unit);
uint8_t GetSlotTargetKind(int32_t index);
// The value byte of the unit's own equipment and 8 for each attachment.
uint16_t GetUnitPointValue(const UnitRecord* unit);
// A fight between two units on the ground, the kind in which air cover and recon evasion count.
bool IsGroundEngagement(const UnitRecord* attacker, const UnitRecord* defender, bool ambush, bool heliToo);
// The slot has no shots left; unless quiet that is shown for a second.
bool CheckAttackerSpent(int32_t index, bool quiet);

// The reactions of an attack, in the order PerformAttack calls them; each is true when anything
// fired. attacker and defender are slot indices.
bool FireAirCover(int32_t attacker, int32_t defender, bool estimate, bool ambush);
bool FireAdaCover(int32_t attacker, int32_t defender, bool estimate);
bool FireDefensiveArtillery(int32_t attacker, int32_t defender, bool estimate, bool ambush, bool closeCombat);
bool FireLeaderSupport(int32_t attacker, int32_t defender, bool estimate, bool ambush, bool closeCombat);
bool FireCounterBattery(int32_t attacker, int32_t defender, bool estimate, bool ambush);

// The hidden air defence that fires at the current unit, an air unit that has just moved or
// flies a mission.
bool FireHiddenADA(bool duringMission, bool fromMessage);
// A hidden leader's ambush of a ground unit that has moved next to it.
void TryLeaderAmbush(UnitRecord* unit);

// A line of a text table for the combat boxes, or "" when the table does not hold it.
const char* CombatText(uint8_t table, int32_t line);
// A text that may be missing, as "" when it is.
inline const char* TextOrEmpty(const char* text) {
    return text ? text : "";
}
