// The attack sequence and the attack test: PerformAttack is the one entry point of combat, real
// or estimated; CanAttack says whether one unit may fire at another.
#pragma once

#include <cstdint>

#include "Unit.h"

extern uint8_t gInAttack;
extern uint8_t gOverrunEstimate;
extern uint8_t gEstimateDefenderEntrenched;
extern const uint8_t gCloseTerrain[20];

bool IsCloseTerrain(int32_t terrain);
// With isAttacker false, the return fire of the unit passed first at the unit passed second.
bool CanAttack(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool isAttacker, bool ambush,
               bool closeCombat);
bool IsCloseCombat(const UnitRecord* attacker, const UnitRecord* defender, int32_t range, bool ambush);
bool HasLineOfFire(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t side);
bool IsBlockingHex(int32_t x, int32_t y, int32_t direction, int32_t side);
void EndAttackerAction(bool estimate);
// show displays the announcements; local rolls new dice and records them, otherwise the recorded
// dice of a received attack are replayed; fromMessage sends nothing.
bool PerformAttack(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool ambush, bool estimate, bool show,
                   bool local, bool fromMessage);
