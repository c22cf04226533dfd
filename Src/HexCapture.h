// Hex capture and triggers: a ground unit that ends an action on an ownable hex takes it for its
// player, and trigger hexes give the capturing side one random reward.
#pragma once

#include <cstdint>

#include "Unit.h"

// Per player, in percent: scales the prestige of captured hexes and the start prestige.
extern int32_t gPrestigeModifiers[4];

// True when the hex changed hands.
bool CaptureHex(UnitRecord* unit, bool fromMessage);
void ApplyGoodTrigger(int32_t x, int32_t y, UnitRecord* unit, bool fromMessage);
