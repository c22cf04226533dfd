// Objective passes of the computer player.
#include "AiObjectivePasses.h"

#include "AiAttack.h"
#include "AiConcentration.h"
#include "AiMovement.h"
#include "AiObjectives.h"
#include "AiSupport.h"
#include "AiTurn.h"
#include "Hex.h"
#include "Mount.h"
#include "MoveAnim.h"
#include "Phase.h"
#include "Spotting.h"
#include "Unitmove.h"
#include "Upkeep.h"

// Carries out the computer player's orders in separate passes over the objectives, the map or the
// player's units. The objective passes read gAiObjectives with its wanted counts and assigned
// units, so that list must be prepared first, and the recon pass reads gAiEnemyHotSpots.
// FindAiUnitForHex chooses who goes, MoveAiUnitTo sends it, and RepositionAiUnit clears a hex or
// pulls a unit back. Moves, replacements and supplies draw on one shared action budget, so an
// earlier pass can leave less for a later one.
int32_t FindAiUnitForHex(UnitRecord* const* list, const uint8_t* table, int32_t count, const UnitRecord* except,
                         int32_t x, int32_t y) {
    int32_t best = -1, bestRating = 0;
    for (int32_t i = 0; i < count; ++i) {
        UnitRecord* u = list[i];
        if (!IsUnitOnMap(u)) continue;
        const int32_t c = GetAiUnitClass(u);
        const int32_t rating = c < CLASS_COUNT ? table[c] : 0;
        // Comparing ratings first avoids filling the maps for a unit that could not win. Ties go
        // to the earlier unit, and a class rated 0 is never chosen.
        if (rating <= bestRating) continue;
        FillMoveMaps(u, except ? except->player : 255, except ? except->index : 255);
        if (GetMoveMapPoints(x, y) == 255) continue;
        best = i;
        bestRating = rating;
    }
    return best;
}

void MoveAiUnitTo(UnitRecord* unit, int32_t x, int32_t y) {
    if (!IsUnitOnMap(unit) || (unit->x == x && unit->y == y)) return;
    // The maps may still describe the last candidate tested by FindAiUnitForHex, so they are
    // filled for the unit that really moves.
    FillMoveMaps(unit, 255, 255);
    if (MoveUnitComplete(unit, x, y, true, false)) SpendAiAction();
}

bool RepositionAiUnit(UnitRecord* unit) {
    uint16_t x, y;
    // The narrow test is used: no seen enemy within 2 columns and rows of the new hex.
    FindAiSafeHex(unit, &x, &y, false);
    if (x == kAiNoHex) return false;
    return MoveAiUnitAfterChoice(unit, x, y);
}

namespace {

bool IsOwnReadyUnit(const UnitRecord* u, int32_t p) {
    return u && u->player == p && IsAiUnitReady(u);
}

// The best-suited assigned unit that can reach the objective goes there.
void FillObjective(AiObjective& o) {
    const int32_t idx = FindAiUnitForHex(o.assigned, o.wants, o.assignedCount, nullptr, o.x, o.y);
    if (idx >= 0) MoveAiUnitTo(o.assigned[idx], o.x, o.y);
}

void RepairOrResupplyPass(int32_t p, bool supply) {
    for (int32_t i = 0; i < kUnitsPerPlayer && AiBudgetLeft() && IsAiBattleOpen(); ++i) {
        UnitRecord* u = GetUnitPtr(p, i);
        if (!IsUnitOnMap(u) || (u->flags & UNIT_DONE)) continue;
        // Help is given on the spot where possible and costs one action; only units that cannot
        // get it here go on to the moves below.
        if (supply ? CanSupplyUnit(u) : CanGiveReplacements(u)) {
            if (supply)
                SupplyUnit(u, false);
            else
                GiveReplacements(u, false);
            SpendAiAction();
            continue;
        }
        if (!IsAiAirClass(GetAiUnitClass(u))) {
            if (u->aiAssignment != (supply ? AI_RESUPPLY : AI_REFIT)) continue;
            // A unit holding a victory or marked hex is not pulled back, as leaving would open
            // that hex.
            if (ClassifyHexForAi(u->x, u->y, p, true) == 3) continue;
            RepositionAiUnit(u);
        } else if (u->aiAssignment != AI_FREE) {
            // Air units are not pulled back from the enemy but sent to their stored target, or as
            // near to it as they can get this turn.
            if (!MoveAiUnitNearTarget(u, false, false)) MoveAiTowardTarget(u, false);
        }
    }
}

}  // namespace

void OccupyAiObjectives(int32_t p) {
    for (int32_t k = 0; k < gAiObjectiveCount && IsAiBattleOpen(); ++k) {
        AiObjective& o = gAiObjectives[k];
        int32_t atIdx, bestIdx, atScore, bestScore;
        // Without a listed unit standing off the hex there is nobody to send, so the objective is
        // passed over.
        if (!GetAiObjectiveStatus(&o, &atIdx, &bestIdx, &atScore, &bestScore) || bestIdx >= kAiNoListedUnit) continue;
        UnitRecord* occupant = GetAiLayerUnit(o.x, o.y, 0);
        if (occupant) {
            if (!IsOwnReadyUnit(occupant, p)) continue;
            // This pass disturbs an occupant only when it waits for replacements;
            // ImproveAiObjectiveOccupants deals with the others.
            if (occupant->aiAssignment != AI_REFIT) continue;
            if (CanGiveReplacements(occupant)) {
                GiveReplacements(occupant, false);
                SpendAiAction();
                continue;
            }
            // A swap takes two actions, one to pull the occupant out and one to move the new unit
            // in. Starting with one left would leave the hex empty.
            if (gAiActionBudget <= 1) continue;
            // The successor's path is checked with the occupant's hex taken as empty, before the
            // occupant gives up its place.
            if (FindAiUnitForHex(o.assigned, o.wants, o.assignedCount, occupant, o.x, o.y) < 0) continue;
            if (!RepositionAiUnit(occupant)) continue;
            // RepositionAiUnit also returns true for a unit that stayed where it was, so the hex
            // has to be checked again.
            if (GetAiLayerUnit(o.x, o.y, 0)) continue;
        }
        FillObjective(o);
    }
}

void ImproveAiObjectiveOccupants(int32_t p) {
    for (int32_t k = 0; k < gAiObjectiveCount && IsAiBattleOpen(); ++k) {
        AiObjective& o = gAiObjectives[k];
        int32_t atIdx, bestIdx, atScore, bestScore;
        if (!GetAiObjectiveStatus(&o, &atIdx, &bestIdx, &atScore, &bestScore) || bestIdx >= kAiNoListedUnit) continue;
        UnitRecord* occupant = GetAiLayerUnit(o.x, o.y, 0);
        if (occupant) {
            if (!IsOwnReadyUnit(occupant, p) || gAiActionBudget <= 1) continue;
            const int32_t idx = FindAiUnitForHex(o.assigned, o.wants, o.assignedCount, occupant, o.x, o.y);
            // The status call does not test whether the better unit can get here, so the rating of
            // the reachable one is compared again. On open ground a tank rated 3 gives way to an
            // antitank unit rated 5, but not to another tank.
            if (idx < 0 || o.wants[GetAiUnitClass(o.assigned[idx])] <= atScore) continue;
            if (!RepositionAiUnit(occupant) || GetAiLayerUnit(o.x, o.y, 0)) continue;
        }
        FillObjective(o);
    }
}

void CaptureAiHexesOfKind(int32_t p, int32_t kind) {
    for (int32_t x = 0; x < AiMapWidth() && AiBudgetLeft() && IsAiBattleOpen(); ++x)
        for (int32_t y = 0; y < AiMapHeight() && AiBudgetLeft() && IsAiBattleOpen(); ++y) {
            // Only empty hexes of exactly this kind are tried, so the caller's order of kinds sets
            // the priority.
            if (GetAiLayerUnit(x, y, 0) || ClassifyHexForAi(x, y, p, false) != kind) continue;
            int32_t x0, x1, y0, y1;
            ClampAiSquare(x, y, 5, 5, &x0, &x1, &y0, &y1);
            bool done = false;
            for (int32_t ux = x0; ux <= x1 && !done; ++ux)
                for (int32_t uy = y0; uy <= y1 && !done; ++uy) {
                    UnitRecord* u = GetAiLayerUnit(ux, uy, 0);
                    if (!u || u->player != p || GetMountSlot(u) == 1 || (u->flags & (UNIT_MOVED | UNIT_DONE))) continue;
                    const int32_t c = GetAiUnitClass(u);
                    if (c < CLASS_INFANTRY || c > CLASS_ANTITANK) continue;
                    // A unit already standing on a held target of a higher kind stays there: while
                    // kind 1 hexes are taken, the holder of an untaken supply source is left
                    // alone.
                    if (IsAtAiTarget(u) && ClassifyHexForAi(u->aiTargetX, u->aiTargetY, p, true) > kind) continue;
                    // The mount is switched before the maps are filled, so that they describe the
                    // unit in the form in which it will move.
                    SwitchAiMount(u, 0, true);
                    FillMoveMaps(u, 255, 255);
                    if (GetMoveMapPoints(x, y) != 255) MoveAiUnitTo(u, x, y);
                    // A unit that cannot reach the hex does not end the search; the next one in
                    // the square is tried.
                    done = (u->x == x && u->y == y) || !AiBudgetLeft();
                }
        }
}

void DoAiReplacementPass(int32_t p) {
    RepairOrResupplyPass(p, false);
}

void DoAiSupplyPass(int32_t p) {
    RepairOrResupplyPass(p, true);
}

void DoAiReconPass(int32_t p) {
    if (gAiEnemyHotSpots.count == 0) return;
    for (int32_t i = 0; i < kUnitsPerPlayer && AiBudgetLeft() && IsAiBattleOpen(); ++i) {
        UnitRecord* u = GetUnitPtr(p, i);
        if (!IsUnitOnMap(u) || (u->flags & (UNIT_MOVED | UNIT_DONE)) || GetAiUnitClass(u) != CLASS_RECON) continue;
        bool found = false;
        for (int32_t s = 0; s < gAiEnemyHotSpots.count && !found; ++s) {
            const AiHotSpot& spot = gAiEnemyHotSpots.spots[s];
            const SpotCell* cell = GetSpotCell(spot.x, spot.y);
            // Each side has its own count of how well a hex is seen; a cluster at 5 or more needs
            // no scouting.
            const uint8_t seen = u->side ? cell->seen1 : cell->seen0;
            // The distance must be below the move points: a unit with 6 points takes a cluster 5
            // hexes away, not one at 6. The first cluster in the list that fits is used.
            if (seen >= 5 || HexDistance(u->x, u->y, spot.x, spot.y) >= u->movePoints) continue;
            u->aiTargetX = spot.x;
            u->aiTargetY = spot.y;
            found = true;
        }
        if (!found) continue;
        if (!MoveAiUnitNearTarget(u, true, true)) MoveAiTowardTarget(u, true);
        // The unit may have fired before moving and been lost, so it is checked once more.
        if (IsUnitOnMap(u)) PositionAiSupportUnit(u, false);
    }
}
