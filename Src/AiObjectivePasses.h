// The computer player's objective passes: the right units onto the objectives, empty enemy hexes
// taken, replacements and supplies given (pulling back units that cannot get them where they
// stand), and recon sent toward poorly seen enemy clusters.
#pragma once

#include <cstdint>

#include "Unit.h"

void OccupyAiObjectives(int32_t player);
void ImproveAiObjectiveOccupants(int32_t player);
void CaptureAiHexesOfKind(int32_t player, int32_t kind);
void DoAiReplacementPass(int32_t player);
void DoAiSupplyPass(int32_t player);
void DoAiReconPass(int32_t player);

// The index of the listed unit the table rates highest that can reach (x, y), with the except
// unit's hex taken as empty; -1 when none can.
int32_t FindAiUnitForHex(UnitRecord* const* list, const uint8_t* table, int32_t count, const UnitRecord* except,
                         int32_t x, int32_t y);
void MoveAiUnitTo(UnitRecord* unit, int32_t x, int32_t y);
bool RepositionAiUnit(UnitRecord* unit);
