// Support positions, air bases and transports of the computer player: artillery and air defence
// go where they reach targets or cover their own units from the least exposed hex; air units are
// tied to their owner's nearest suitable air base; riders are unloaded at the start of the turn.
#pragma once

#include <cstdint>

#include "Unit.h"

uint16_t GetAiHexExposure(const UnitRecord* unit, int32_t x, int32_t y, bool noArtillery);
bool IsHexUnderOwnAirDefense(int32_t x, int32_t y, int32_t player);
void PositionAiSupportUnit(UnitRecord* unit, bool skipOwnHex);
bool HasAiTargetInRange(const UnitRecord* unit, int32_t x, int32_t y, int32_t range);
bool HasOwnUnitNear(const UnitRecord* unit, int32_t x, int32_t y, int32_t range);
// The base becomes the unit's target hex.
bool FindAiAirBase(UnitRecord* unit, bool needFreeSurface);
bool MarkAiAirTransport(UnitRecord* unit);
void SwitchAiMount(UnitRecord* unit, int32_t slot, bool send);
void DismountAiUnits(int32_t player);
