// Objectives and unit states of the computer player.
#include "AiObjectives.h"

#include <algorithm>
#include <cstring>

#include "AiConcentration.h"
#include "AiSupport.h"
#include "AiTurn.h"
#include "Attack.h"
#include "Hex.h"
#include "Leader.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "UnitValue.h"
#include "Upkeep.h"
#include "Victory.h"

// Infantry, Tank, Recon, Antitank, Artillery and Air Defense; the other classes are wanted nowhere.
const uint8_t gAiCloseTerrainWants[CLASS_COUNT] = {0, 5, 2, 2, 4, 0, 0, 0, 1, 1};
// On open ground antitank units come first with 5, then tanks with 3; on close terrain infantry
// leads instead.
const uint8_t gAiOpenTerrainWants[CLASS_COUNT] = {0, 2, 3, 1, 5, 0, 0, 0, 1, 1};
// Used for the units that join after the first, where air defence counts most and antitank units
// come next.
const uint8_t gAiSupportWants[CLASS_COUNT] = {0, 2, 1, 1, 3, 0, 0, 0, 1, 5};
// Ordered from the highest kind to the lowest, so the loops below serve victory and marked hexes
// first.
AiObjective gAiObjectives[kAiMaxObjectives];
uint16_t gAiObjectiveCount = 0;

namespace {

// A missing table or a class outside it rates 0, which the searches treat as not wanted.
uint8_t Rate(const uint8_t* table, int32_t unitClass) {
    return table && unitClass >= 0 && unitClass < CLASS_COUNT ? table[unitClass] : 0;
}

// Air defence that reaches far is placed like artillery.
int32_t RatingKey(const UnitRecord* u) {
    const int32_t c = GetAiUnitClass(u);
    if (c == CLASS_AIR_DEFENSE && GetUnitRange(u) > 4) return CLASS_ARTILLERY;
    return c;
}

// Changing the assignment takes the unit out of the free pool, so later searches pass it over and
// it cannot serve two objectives.
void JoinObjective(AiObjective& o, UnitRecord* u) {
    u->aiAssignment = AI_OBJECTIVE;
    u->aiTargetX = o.x;
    u->aiTargetY = o.y;
    if (o.assignedCount < kAiObjectiveUnits) o.assigned[o.assignedCount++] = u;
}

// Another objective of at least this kind on the unit's hex that wants its class badly.
bool IsNeededElsewhere(const AiObjective& o, const UnitRecord* u) {
    for (int32_t i = 0; i < gAiObjectiveCount; ++i) {
        const AiObjective& other = gAiObjectives[i];
        if (&other == &o || other.x != u->x || other.y != u->y) continue;
        // Only the top rating of 5 holds a unit back, such as infantry on close terrain or
        // antitank units on open ground.
        if (other.kind >= o.kind && Rate(other.wants, RatingKey(u)) >= 5) return true;
    }
    return false;
}

}  // namespace

int32_t ClassifyHexForAi(int32_t x, int32_t y, int32_t player, bool ownSide) {
    if (x < 0 || y < 0 || x >= kOffMapX || y >= kOffMapY || player < 0 || player >= kPlayers) return 0;
    const HexData& hex = gScenarioHeader.hexData[y][x];
    const bool owned = HexHasOwner(hex);
    const bool held = owned && GetHexSide(hex) == GetAiSide(player);
    // With ownSide false, a hex without an owner passes here as not held.
    if (ownSide != held) return 0;
    // Tested before ownership, so a victory or marked hex counts even while nobody owns it; any
    // other unowned hex is dropped on the next line.
    if (hex.bits & (HEXDATA_VICTORY | HEXDATA_AI_OBJECTIVE)) return 3;
    if (!owned) return 0;
    if ((hex.bits & HEXDATA_SUPPLY) && !(hex.bits & HEXDATA_CAPTURE_PAID)) return 2;
    return 1;
}

void AddAiObjective(int32_t x, int32_t y, int32_t kind, int32_t p) {
    int32_t at = gAiObjectiveCount;
    // The new entry goes before the first one of a lower kind, which keeps the list sorted and
    // leaves equal kinds in the order they were added.
    for (int32_t i = 0; i < gAiObjectiveCount; ++i)
        if (gAiObjectives[i].kind < kind) {
            at = i;
            break;
        }
    // A full list with nothing of a lower kind has no room, and the new hex is dropped.
    if (at >= kAiMaxObjectives) return;
    // In a full list the last entry is overwritten. If a kind 3 hex lands at index 4, entries 4 to
    // 28 move to 5 to 29 and the old entry 29 is lost.
    const int32_t last = std::min<int32_t>(gAiObjectiveCount, kAiMaxObjectives - 1);
    for (int32_t i = last; i > at; --i) gAiObjectives[i] = gAiObjectives[i - 1];
    if (gAiObjectiveCount < kAiMaxObjectives) ++gAiObjectiveCount;
    AiObjective& o = gAiObjectives[at];
    o = AiObjective{};
    o.x = static_cast<uint16_t>(x);
    o.y = static_cast<uint16_t>(y);
    o.kind = static_cast<uint8_t>(kind);
    // 255 stands for no enemy, so the first real distance found replaces it.
    o.nearestEnemy = 255;
    o.wants = IsCloseTerrain(GetHexTerrain(x, y)) ? gAiCloseTerrainWants : gAiOpenTerrainWants;
    o.supplyHex = IsFriendlySupplyHex(x, y, p, true) ? 1 : 0;
}

void BuildAiObjectiveList(int32_t p) {
    gAiObjectiveCount = 0;
    std::memset(gAiObjectives, 0, sizeof gAiObjectives);
    for (int32_t x = 0; x < AiMapWidth(); ++x)
        for (int32_t y = 0; y < AiMapHeight(); ++y) {
            const int32_t kind = ClassifyHexForAi(x, y, p, true);
            if (kind > 0) AddAiObjective(x, y, kind, p);
        }
}

void CountAiObjectiveThreats(int32_t p) {
    const uint8_t side = GetAiSide(p);
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!IsActivePlayer(player) || GetAiSide(player) == side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* u = GetUnitPtr(player, i);
            if (!IsAiCombatUnit(u)) continue;
            const int32_t c = GetAiUnitClass(u);
            for (int32_t k = 0; k < gAiObjectiveCount; ++k) {
                AiObjective& o = gAiObjectives[k];
                const int32_t d = QuickHexDistance(u->x, u->y, o.x, o.y);
                // Any enemy combat unit within 5 hexes adds a threat, and the count stops at 255
                // instead of wrapping to 0.
                if (d < 6 && o.threats < 255) ++o.threats;
                // Only infantry through antitank set the nearest distance, so artillery or
                // aircraft close by raise the threats but do not count as an enemy at the gates.
                if (c >= CLASS_INFANTRY && c <= CLASS_ANTITANK && d < o.nearestEnemy)
                    o.nearestEnemy = static_cast<uint8_t>(d);
            }
        }
    }
}

bool IsNearEnemyHotSpot(const AiObjective* o) {
    if (!o) return false;
    for (int32_t i = 0; i < gAiEnemyHotSpots.count; ++i)
        if (QuickHexDistance(o->x, o->y, gAiEnemyHotSpots.spots[i].x, gAiEnemyHotSpots.spots[i].y) < 6) return true;
    return false;
}

// Turns threat and posture into a number of units. Posture 0 can want units for every kind of hex,
// posture 1 only for kinds 2 and 3 and mostly fewer, and any other posture wants none. It relies
// on the threat counts and the enemy hot spots being up to date.
void SetAiObjectiveWants(int32_t p) {
    const uint8_t posture = GetAiPosture(p);
    for (int32_t k = 0; k < gAiObjectiveCount; ++k) {
        AiObjective& o = gAiObjectives[k];
        const bool enemyNear = o.nearestEnemy < 6;
        // Four threats press an objective even without a ground unit near. In posture 0 a supply
        // source with 4 threats, the nearest enemy at 7 and no hot spot close gets 1 unit.
        const bool pressed = enemyNear || o.threats > 3;
        uint8_t wanted = 0;
        if (posture == 0) {
            if (o.kind == 1) wanted = enemyNear ? 1 : 0;
            else if (o.kind == 2) wanted = IsNearEnemyHotSpot(&o) ? 3 : pressed ? 1 : 0;
            else if (o.kind == 3) wanted = 3;
        } else if (posture == 1) {
            if (o.kind == 2) wanted = pressed ? 1 : 0;
            else if (o.kind == 3) wanted = IsNearEnemyHotSpot(&o) ? 3 : 1;
        }
        o.wanted = wanted;
    }
}

// Mode 1 adds a single unit chosen by the terrain table; mode 0 fills the remaining places by the
// support table. Units of every active player on the side are considered, not only the computer
// player's own.
void AssignAiUnitsToObjective(AiObjective* o, int32_t side, int32_t mode) {
    if (!o || o->assignedCount >= o->wanted) return;
    const uint8_t* table = mode == 0 ? gAiSupportWants : o->wants;
    // A square reaching 3 hexes each way holds 7 by 7 hexes, so 49 places cover one unit per hex.
    UnitRecord* candidates[49];
    int32_t count = 0;
    int32_t x0, x1, y0, y1;
    ClampAiSquare(o->x, o->y, 3, 3, &x0, &x1, &y0, &y1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) {
            UnitRecord* u = GetAiLayerUnit(x, y, 0);
            if (!u || !IsActivePlayer(u->player) || GetAiSide(u->player) != side || u->aiAssignment != AI_FREE) continue;
            const bool onHex = u->x == o->x && u->y == o->y;
            // A unit on another objective of equal or higher kind that needs it is not drawn away,
            // but one already on this hex may always serve here.
            if (!onHex && IsNeededElsewhere(*o, u)) continue;
            if (count < 49) candidates[count++] = u;
        }
    while (o->assignedCount < o->wanted && o->assignedCount < kAiObjectiveUnits) {
        int32_t best = -1, bestRating = 0;
        for (int32_t i = 0; i < count; ++i) {
            UnitRecord* u = candidates[i];
            if (u->aiAssignment != AI_FREE) continue;
            const int32_t rating = Rate(table, RatingKey(u));
            const bool onHex = u->x == o->x && u->y == o->y;
            // In mode 1 a unit already on the hex wins a tie, which saves a move. Having a best
            // first guarantees that the tie is not at rating 0.
            if (rating > bestRating || (mode == 1 && onHex && best >= 0 && rating == bestRating)) {
                best = i;
                bestRating = rating;
            }
        }
        if (best < 0 || bestRating == 0) return;
        JoinObjective(*o, candidates[best]);
        if (mode == 1) return;
    }
}

void AssignAiObjectiveUnits(int32_t p) {
    const uint8_t side = GetAiSide(p);
    // Every objective gets the chance of a first unit before any gets support, so one important
    // hex cannot use up the units its neighbours need.
    for (int32_t k = 0; k < gAiObjectiveCount; ++k) AssignAiUnitsToObjective(&gAiObjectives[k], side, 1);
    for (int32_t k = 0; k < gAiObjectiveCount; ++k) AssignAiUnitsToObjective(&gAiObjectives[k], side, 0);
}

bool GetAiObjectiveStatus(const AiObjective* o, int32_t* atIdx, int32_t* bestIdx, int32_t* atScore,
                          int32_t* bestScore) {
    int32_t at = kAiNoListedUnit, best = kAiNoListedUnit, atRating = 0, bestRating = 0;
    // The pointer must lie inside the live list, and an objective that wants no units never
    // reports a need.
    const bool valid = o && o >= gAiObjectives && o < gAiObjectives + gAiObjectiveCount && o->wanted > 0;
    if (valid) {
        for (int32_t i = 0; i < o->assignedCount && i < kAiObjectiveUnits; ++i) {
            const UnitRecord* u = o->assigned[i];
            if (!u) continue;
            const EquipRecord* e = GetUnitEquip(u);
            // A unit is left out only when it is neither ready nor able to move with its current
            // equipment.
            if (!IsAiUnitReady(u) && !(e && e->move > 0)) continue;
            const int32_t rating = Rate(o->wants, GetAiUnitClass(u));
            // The unit on the hex is kept apart from the best of the others, so callers can weigh
            // the occupant against a replacement.
            if (u->x == o->x && u->y == o->y) {
                at = i;
                atRating = rating;
            } else if (rating > bestRating) {
                best = i;
                bestRating = rating;
            }
        }
    }
    // The results are written even when the answer is false, and callers may pass null for those
    // they do not need.
    if (atIdx) *atIdx = at;
    if (bestIdx) *bestIdx = best;
    if (atScore) *atScore = atRating;
    if (bestScore) *bestScore = bestRating;
    // An empty hex rates 0 and so passes. An occupant rated 2 is weak and passes too; one rated 3
    // passes only if another listed unit rates 4 or more.
    return valid && (atRating < 3 || atRating < bestRating);
}

void AddAiObjectiveUnits(int32_t p) {
    for (int32_t k = 0; k < gAiObjectiveCount; ++k) {
        AiObjective& o = gAiObjectives[k];
        // Each round adds one unit or breaks off, and the status is read anew because the unit
        // just added may change it.
        while (o.assignedCount < kAiObjectiveUnits) {
            int32_t atIdx, bestIdx, atScore, bestScore;
            const bool status = GetAiObjectiveStatus(&o, &atIdx, &bestIdx, &atScore, &bestScore);
            const uint8_t* table = o.wants;
            int32_t minimum = 1;
            // The first unit may be any class the terrain table wants. Later ones must rate 3 or
            // more as support, which only antitank and air defence units do.
            if (o.assignedCount < o.wanted) {
                if (o.assignedCount > 0) {
                    table = gAiSupportWants;
                    minimum = 3;
                }
            } else if (status && bestScore <= 2) {
                minimum = 4;
            } else {
                break;
            }
            UnitRecord* best = nullptr;
            int32_t bestDistance = 0;
            for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
                UnitRecord* u = GetUnitPtr(p, i);
                if (!IsUnitOnMap(u) || u->aiAssignment != AI_FREE) continue;
                const int32_t c = GetAiUnitClass(u);
                const EquipRecord* base = GetEquipPtr(u->baseEquip);
                if (c < CLASS_INFANTRY || c > CLASS_AIR_DEFENSE || !base || base->move == 0) continue;
                if (Rate(table, c) < minimum) continue;
                const int32_t d = QuickHexDistance(u->x, u->y, o.x, o.y);
                // This compares straight distance with move points and ignores terrain, so a unit
                // that joins may still fail to arrive this turn.
                if (d > u->movePoints) continue;
                // Any class above the minimum will do; the nearest unit is taken, and ties go to
                // the lower unit slot.
                if (!best || d < bestDistance) {
                    best = u;
                    bestDistance = d;
                }
            }
            if (!best) break;
            JoinObjective(o, best);
        }
    }
}

// The order matters: threats are counted on the finished list, the wanted numbers are derived from
// those threats, and assignment stops at the wanted numbers. Nearby units are assigned before any
// are bought, and the last step searches the player's remaining free units within one move.
void PrepareAiObjectives(int32_t p) {
    BuildAiObjectiveList(p);
    CountAiObjectiveThreats(p);
    SetAiObjectiveWants(p);
    AssignAiObjectiveUnits(p);
    BuyAiUnits(p);
    AddAiObjectiveUnits(p);
}

// Overwrites the assignment of every unit in use, so it has to run before units join objectives or
// their AI_OBJECTIVE state would be lost.
void SetAiRefitStates(int32_t p) {
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
        UnitRecord* u = GetUnitPtr(p, i);
        if (!u || u->status == UNIT_FREE) continue;
        // A limit of 3 leaves the unit free for other tasks; from 4 on it is set aside for
        // replacements.
        if (GetReinforceLimit(u) < 4)
            u->aiAssignment = AI_FREE;
        else if (IsAiAirClass(GetAiUnitClass(u)) && !FindAiAirBase(u, false))
            u->aiAssignment = AI_FREE;
        else
            u->aiAssignment = AI_REFIT;
    }
}

void MarkAiUnitsForResupply(int32_t p) {
    if (!gAmmoRule) return;
    const uint8_t side = GetAiSide(p);
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!IsActivePlayer(player) || GetAiSide(player) != side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            UnitRecord* u = GetUnitPtr(player, i);
            // A unit that already has a task keeps it while it has any ammunition; only an empty
            // one is taken off it.
            if (!IsUnitOnMap(u) || (u->aiAssignment != AI_FREE && u->ammo != 0)) continue;
            const int32_t maxAmmo = GetUnitMaxAmmo(u);
            if (maxAmmo > 0 && u->ammo < maxAmmo) u->aiAssignment = AI_RESUPPLY;
            // A unit short of ammunition that could also take replacements is marked for refit
            // instead, even if its limit is only 1.
            if (u->aiAssignment == AI_RESUPPLY && GetReinforceLimit(u) > 0) u->aiAssignment = AI_REFIT;
            // Without an air base to go to, waiting would gain an aircraft nothing, so it is freed
            // again whatever was set above.
            if (IsAiAirClass(GetAiUnitClass(u)) && !FindAiAirBase(u, false)) u->aiAssignment = AI_FREE;
        }
    }
}
