// Unit values and prestige: a unit's fighting values with its attachments' bonuses, its move
// points, the prestige store, a player's force value, the upgrade cost, who holds an airfield,
// and the campaign's award of new equipment.
#pragma once

#include <cstdint>

#include "Unit.h"

constexpr uint16_t kMaxPrestige = 60000;
constexpr int kAwardClasses = 7;

extern uint16_t gPrestige[kPlayers];
// Set by a value getter that added an attachment's bonus, so the value is shown in its colour.
extern uint8_t gBonusApplied;
extern const uint8_t gAwardClasses[kAwardClasses];

bool UnitHasAttachment(const UnitRecord* unit, int32_t code);

int32_t GetUnitCloseCombat(const UnitRecord* unit);
int32_t GetUnitAirDefense(const UnitRecord* unit);
int32_t GetUnitAirAttack(const UnitRecord* unit);
int32_t GetUnitHeliAttack(const UnitRecord* unit);
int32_t GetUnitSoftAttack(const UnitRecord* unit);
int32_t GetUnitHardAttack(const UnitRecord* unit);
// In shots; the unit holds twice as many half shots.
int32_t GetUnitMaxAmmo(const UnitRecord* unit);

int32_t GetUnitMovePoints(const UnitRecord* unit);
void UpdateUnitMovePoints(UnitRecord* unit);

// Adds up to kMaxPrestige, or subtracts down to 0.
void ChangePrestige(int32_t amount, int32_t player, bool subtract);
// filter 0: bought units only; 1: units standing in the player's deployment zone; else all.
int32_t GetPlayerForceValue(int32_t player, int32_t filter);
int32_t GetUpgradeCost(const UnitRecord* unit, int32_t newEquip);
// The airfield at (x, y) is held by the player's side.
bool IsHexHeldBySide(int32_t x, int32_t y, int32_t player);
// The equipment number of a campaign award, or 0.
int32_t TryAwardNewEquipment();
// Every player's prestige 0: a new game, tests.
void ClearPrestige();
