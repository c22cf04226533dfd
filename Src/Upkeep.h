// Turn upkeep: supply (ammunition), replacements (strength), the limit on replacements, digging
// in, and the ammunition a shot spends. Units are supplied and dig in by themselves at the end of
// their owner's turn; supply and replacements can also be ordered during the turn.
#pragma once

#include <cstdint>

#include "Unit.h"

constexpr uint8_t kMaxEntrenchLevel = 5;
// Experience levels stop at this one, however much experience a unit gathers.
constexpr uint8_t kMaxExperienceLevel = 6;

extern const uint8_t gEntrenchClassFactor[CLASS_COUNT];
extern const uint8_t gTerrainEntrenchRate[20];
// Units spend ammunition and cannot attack without it.
extern uint8_t gAmmoRule;

// Units on the map of active players of another side on (x, y) or next to it, of the unit's
// medium only: aircraft count for an aircraft, surface units for everyone else.
int32_t CountAdjacentEnemies(int32_t x, int32_t y, const UnitRecord* unit);
bool IsNearOwnAirBase(const UnitRecord* unit);
bool IsNearSupportUnit(const UnitRecord* unit);

// The half shots a unit may take in; atBase keeps a Sand hex from cutting them.
int32_t GetSupplyAmount(int32_t ammo, int32_t maxAmmo, bool atBase, int32_t terrain);
bool ComputeSupplyAmount(const UnitRecord* unit, int32_t adjacentEnemies, int32_t* amount, bool ignoreBase);
// The strength points the unit may receive now, with the experience they leave it and their cost.
int32_t ComputeReplacements(UnitRecord* unit, int32_t adjacentEnemies, int32_t* newExperience, int32_t* cost,
                            bool ignorePort);
// May lower a maxStrength that has grown past the nominal strength and the level.
int32_t GetReinforceLimit(UnitRecord* unit);
// The prestige one replacement point costs.
int32_t GetReplacementPointCost(const UnitRecord* unit);
// n lowered until n points at costPerPoint are affordable with prestige.
int32_t LimitByPrestige(int32_t n, int32_t costPerPoint, int32_t prestige);

bool CanSupplyUnit(const UnitRecord* unit);
bool CanGiveReplacements(UnitRecord* unit);
void SupplyUnit(UnitRecord* unit, bool fromMessage);
void GiveReplacements(UnitRecord* unit, bool fromMessage);

void AutoSupplyPlayerUnits(int32_t player);
void EntrenchPlayerUnits(int32_t player);
void RefillPlayerAmmo(int32_t player);
bool AddEntrenchment(UnitRecord* unit);
void UseUnitAmmo(UnitRecord* unit);
