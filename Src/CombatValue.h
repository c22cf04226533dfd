// Attack and defence values: the four numbers a pair of combat slots fights with, every modifier
// taken in a fixed order.
#pragma once

#include <cstdint>

#include "Unit.h"

// How a bonus reaches an attack value.
enum AttackAdjustMode : int32_t {
    ADJUST_ADD = 0,
    ADJUST_SUBTRACT = 1,  // never below 1
};

// What the defender's hex gives it.
enum TerrainDefenseMode : int32_t {
    TERRAIN_DEFENSE_NONE = 0,
    TERRAIN_DEFENSE_TERRAIN = 1,
    TERRAIN_DEFENSE_ENTRENCHED = 2,  // entrenchment and terrain
};

// The only way a bonus reaches an attack value: an attack of 0 stays 0, so no bonus lets a unit
// fire that cannot fire.
void AdjustAttackValue(uint16_t* value, int32_t mode, int32_t amount);
int32_t GetTerrainDefenseMode(const UnitRecord* defender, const UnitRecord* attacker, int32_t terrain);
// Fills the attack and defence values of both slots. False when the firer may not fire at the
// target (outside an ambush), or when neither side could fire at the other.
bool ComputeCombatValues(int32_t attSlot, int32_t defSlot, uint16_t range, bool ambush, bool closeCombat, bool fist,
                         bool quiet);
