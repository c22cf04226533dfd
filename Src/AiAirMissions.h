// The computer player's air missions: recon over enemy units its artillery could reach, strikes
// on air defence, on strong armour near its own strong units, and strikes that finish a target.
#pragma once

#include <cstdint>

// Each pass flies its missions for the computer player and returns nothing.
void DoAiReconMissions(int32_t player);
void DoAiAirDefenseStrikes(int32_t player);
void DoAiArmorStrikes(int32_t player);
void DoAiFinishingStrikes(int32_t player);

// One of the player's own Infantry, Tank or Helicopter units of strength 8 or more stands on
// the map within distance of the hex.
bool HasStrongUnitNear(int32_t player, int32_t x, int32_t y, int32_t distance);
