// Fire resolution, retreat and experience: one slot fires at another with a d20 a shot, the
// kills and suppression come off the target's strength, and a beaten ground unit retreats or
// surrenders. An estimate computes the expected results without dice and changes no real unit.
#pragma once

#include <cstdint>

#include "Unit.h"

// The results of TryRetreat.
enum RetreatResult : int32_t {
    RETREAT_STAYS = 0,
    RETREAT_DONE = 1,
    RETREAT_SURRENDERED = 2,
};

extern const int16_t gKillThreshold;
extern const int16_t gSuppressThreshold;
// By row, the turn from straight away for each of the two dice.
extern const uint8_t gRetreatOrder[8][2];
// The attacker's leader evens out the dice of this attack.
extern uint8_t gLeaderAvgResults;

// The difference of attack and defence as the dice see it: beyond 4 it grows at two fifths.
int16_t CompressFireDifference(int16_t diff);
int32_t GetShotCount(int32_t firer, int32_t target, uint16_t range, bool groundEngagement);
bool FireAtSlot(int32_t firer, int32_t target, uint16_t range, bool groundEngagement, bool estimate);
// The kills and the suppression that n shots at this difference give on average.
void EstimateFireResults(int32_t killThreshold, int32_t diff, int32_t shots, int32_t* kills, int32_t* suppression);
// The dice of a single shot: true for a kill (one kill, one suppression), else two suppression
// when it suppresses.
void ScoreShot(int32_t roll, int32_t diff, int32_t* kills, int32_t* suppression);
void ApplySlotLosses(int32_t index, bool estimate, bool keepSuppression);
void ShowSlotResult(int32_t index, int32_t losses, int32_t suppression);
void AddExperience(uint16_t points, UnitRecord* unit);
bool IsSlotDestroyed(int32_t index);
int32_t TryRetreat(int32_t firer, int32_t target, bool closeCombat, bool forced, bool fromMessage);
bool FindRetreatHex(const UnitRecord* unit, const UnitRecord* enemy, int32_t* x, int32_t* y);
void AdvanceIntoHex(int32_t x, int32_t y, bool fromMessage);

struct CombatSlot;
// The removal of a slot's unit. The record leaves the map together with its copy, so that the
// removal sees the side's last unit go; the copy-back then carries the rest of the removal.
void RemoveSlotUnit(CombatSlot& slot, bool killed);
