// The computer player's purchases and reserves: waiting units go onto the first hex that takes
// them; prestige buys units for the supply-hex objectives that lack them, placed on or next to
// the objective and assigned to it.
#pragma once

#include <cstdint>

#include "Unit.h"

// The class bought for a d10 roll (index roll - 1), by posture 0 (defensive) and 1 (offensive).
extern const uint8_t gAiPurchaseTable[2][10];

// The better of two equipment numbers for the posture: a when only a is valid, b when only b
// is, -1 when neither; otherwise a unless its score is below b's (a's class picks the formula).
int32_t CompareEquipment(int32_t a, int32_t b, int32_t posture);
void BuyAiUnits(int32_t player);
void PlaceAiReserves(int32_t player);
void PlaceAiReserveUnit(UnitRecord* unit);
