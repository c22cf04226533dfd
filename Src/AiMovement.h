// The computer player's movement search: the reachable hex that brings a unit nearest to its
// target, a well-defended hex at its target, or a hex away from the enemy. Everything works on
// the unit's move map; a hex is reachable when its points left are not 255.
#pragma once

#include <cstdint>

#include "Unit.h"

// The terrain's defence value for the unit: the entrenchment rate, on close terrain halved for
// most classes, doubled for infantry and kept for artillery, air defence and helicopters.
int32_t GetAiTerrainValue(const UnitRecord* unit, int32_t x, int32_t y);

bool MoveAiTowardTarget(UnitRecord* unit, bool keepHalf);
bool MoveAiUnitNearTarget(UnitRecord* unit, bool wide, bool keepHalf);
// The hex MoveAiUnitNearTarget goes to: the target when it is reachable, else, unless the unit
// already stands well defended near it, the best-defended reachable hex around it.
bool ChooseAiHexNearTarget(UnitRecord* unit, bool wide, bool keepHalf, uint16_t* x, uint16_t* y);
void FindAiHexTowardTarget(UnitRecord* unit, int32_t tx, int32_t ty, uint16_t* x, uint16_t* y, bool avoid,
                           int32_t reserve);
bool CanAiEnterHex(int32_t x, int32_t y, int32_t side, bool avoid, int32_t reserve);
void FindAiSafeHex(UnitRecord* unit, uint16_t* x, uint16_t* y, bool wide);
bool IsEnemyNearHex(int32_t x, int32_t y, int32_t side, bool wide);
bool IsEnemyThreateningHex(int32_t hx, int32_t hy, int32_t x, int32_t y, int32_t side, bool checkSight,
                           int32_t layer);
// The move to a chosen hex: a unit with ammunition that has not attacked fires from where it
// stands first. True when it then left the map, already stood there, or moved.
bool MoveAiUnitAfterChoice(UnitRecord* unit, int32_t x, int32_t y);
