// Attack pass, attack rounds and target evaluation of the computer player.
#include "AiAttack.h"

#include <vector>

#include "AiMovement.h"
#include "AiObjectivePasses.h"
#include "AiSupport.h"
#include "AiTurn.h"
#include "Attack.h"
#include "CombatSlot.h"
#include "Hex.h"
#include "Leader.h"
#include "Mount.h"
#include "Phase.h"
#include "Scenario.h"
#include "Unitmove.h"
#include "Upkeep.h"

// Runs a trial of each possible attack, turns the losses into two grades and accepts it through
// this table. FindAiAttackTarget applies that to the enemies in range of where the unit stands,
// and MoveAiUnitToAttack repeats the search from the hexes the unit can reach. The latter moves
// the unit but leaves the attack itself to its caller. DoAiAttackPass goes through the units once
// for near-certain kills, DoAiAttackRounds goes through them class by class, and both watch the
// action budget and whether the battle is still open.
const uint8_t gAiAttackThresholds[kAiDefenderGrades][kAiAttackModes] = {
    {2, 2, 2, 2, 2}, {4, 4, 2, 4, 4}, {5, 4, 4, 5, 4}, {5, 4, 4, 5, 4}, {6, 6, 2, 4, 7},
    {5, 6, 4, 5, 7}, {7, 7, 4, 5, 7}, {7, 7, 5, 5, 7}, {7, 7, 7, 7, 7},
};

// Round 0 air defence; 1 artillery and fighters; 2 forts, bombers, helicopters and the big ships;
// 3 tanks, antitank, submarines and destroyers; 4 infantry, recon and flak; 5 never.
const uint8_t gAiAttackRound[CLASS_COUNT] = {5, 4, 3, 4, 3, 4, 2, 5, 1, 0, 1, 2, 2, 5, 3, 3, 2, 5, 5, 2, 2, 2};
// The layer in which a class looks for targets; with 255 FindAiAttackTarget returns null for it.
const uint8_t gAiTargetLayer[CLASS_COUNT] = {255, 0, 0, 0, 0, 0, 0, 255, 0, 1, 1, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0};

namespace {

uint8_t Lost(int32_t before, int32_t after) {
    // A strength that did not fall counts as no loss; without the test, 5 to 7 would wrap to 254.
    return static_cast<uint8_t>(before > after ? before - after : 0);
}

// Products compared as 16-bit numbers, as the grades have always been worked out.
bool Below(int32_t a, int32_t b) {
    // Negative products wrap to large numbers: -20 compares as 65516. A comparison built on a loss
    // of 0 therefore means nothing, and the grade ladders test for zero losses before they use it.
    return static_cast<uint16_t>(a) < static_cast<uint16_t>(b);
}

void Attack(UnitRecord* unit, UnitRecord* target) {
    // The distance is measured from where the unit stands now, so a move has to be finished before
    // this call.
    PerformAttack(unit, target, HexDistance(unit->x, unit->y, target->x, target->y), false, false, true, true, false);
}

bool IsSupportClass(int32_t c) {
    return c == CLASS_ARTILLERY || c == CLASS_AIR_DEFENSE;
}

// What a unit does after an attack it chose from where it stood.
void AttackAndFollowUp(UnitRecord* unit, UnitRecord* target) {
    SwitchAiMount(unit, 0, true);
    Attack(unit, target);
    SpendAiAction();
    // The attacker may have been lost in its own attack; the action is spent all the same, but no
    // follow-up is made.
    if (!IsUnitOnMap(unit)) return;
    if (IsSupportClass(GetAiUnitClass(unit)))
        PositionAiSupportUnit(unit, true);
    else if (GetReinforceLimit(unit) < 4)
        MoveAiTowardTarget(unit, false);
    else
        RepositionAiUnit(unit);
}

// An overrun leaves the unit its rights to act again.
void RestoreAfterOverrun(UnitRecord* unit) {
    // The flag is cleared below, so one overrun restores the rights once. A unit without move
    // points gets back its attack but not its move.
    if (!(unit->flags & UNIT_RESTORE_ACTION)) return;
    if (unit->movePoints == 0) {
        unit->flags |= UNIT_MOVED;
        unit->flags &= ~UNIT_MAY_MOVE;
    } else {
        unit->flags &= ~UNIT_MOVED;
        unit->flags |= UNIT_MAY_MOVE;
    }
    unit->flags &= ~(UNIT_DONE | UNIT_ATTACKED | UNIT_RESTORE_ACTION);
    unit->flags |= UNIT_MAY_ATTACK;
}

}  // namespace

bool EvaluateAiAttack(AiAttackContext* c) {
    if (!c || !c->attacker || !c->defender || c->mode >= kAiAttackModes) return false;
    if (!CanAttack(c->attacker, c->defender, c->range, true, false, false)) {
        c->attackerGrade = 7;
        c->defenderGrade = 8;
        return false;
    }
    // The trial leaves its outcome in the combat slots, and the losses are the unit records'
    // strength minus the slots' strength.
    PerformAttack(c->attacker, c->defender, c->range, false, true, false, true, false);
    const CombatSlot& a = gCombatSlots[SLOT_ATTACKER];
    const CombatSlot& d = gCombatSlots[SLOT_DEFENDER];
    const int32_t aL = Lost(c->attacker->strength, a.unit.strength);
    const int32_t dL = Lost(c->defender->strength, d.unit.strength);
    const int32_t vA = a.pointValue, vD = d.pointValue;
    // Each side is given one point of doubt. With 5 lost at value 20 against 1 lost at value 10, 2
    // * 10 is below 4 * 20 and 3 is below 5, so the attacker is clearly worse: its grade is 3 and
    // the defender's 6.
    const bool attackerClearlyWorse = Below((dL + 1) * vD, (aL - 1) * vA) && dL + 2 < aL;
    const bool attackerClearlyBetter = Below((aL + 1) * vA, (dL - 1) * vD);

    int32_t ag;
    if (a.unit.strength == 0) ag = 1;
    else if (a.unit.strength == 1 && aL > 0) ag = 2;
    else if (aL == 0) ag = 7;
    else if (dL == 0) ag = 4;
    else if (attackerClearlyWorse) ag = aL < 5 ? 4 : 3;
    else if (attackerClearlyBetter) ag = 6;
    else ag = 5;
    // Off an objective the attacker's grade rises by one, which makes the attack easier to accept.
    if (!c->onObjective) ++ag;
    // A victory hex costs up to two grades, so a 5 raised to 6 above ends as 4. The second step is
    // left out at 0, which keeps the grade from going negative before the cast to uint8_t.
    if (c->onVictoryHex) {
        --ag;
        if (ag != 0) --ag;
    }

    int32_t dg;
    // The order matters: destroyed and nearly destroyed come before the loss comparisons. An
    // unhurt defender gets 8, which is always refused, but 7 if the trial found it entrenched,
    // which a high attacker grade can still pass.
    if (d.unit.strength == 0) dg = 1;
    else if (d.unit.strength == 1 && dL > 0) dg = 2;
    else if (dL == 0) dg = gEstimateDefenderEntrenched && c->defender->entrenchLevel ? 7 : 8;
    else if (aL == 0) dg = 4;
    else if (attackerClearlyWorse) dg = 6;
    else if (attackerClearlyBetter) dg = dL < 5 ? 4 : 3;
    else dg = 5;

    const int32_t defenderClass = GetAiUnitClass(c->defender);
    // Artillery is made more attractive on both grades, so a destroyed gun gets grade 0, where an
    // attacker grade of 2 is enough in all modes.
    if (defenderClass == CLASS_ARTILLERY && dg != 0) {
        --dg;
        ++ag;
    } else if (defenderClass == CLASS_RECON && dg != 0) {
        --dg;
    }
    c->attackerGrade = static_cast<uint8_t>(ag);
    c->defenderGrade = static_cast<uint8_t>(dg);
    return IsAiAttackAccepted(c->attackerGrade, c->defenderGrade, c->mode);
}

bool IsAiAttackAccepted(int32_t attackerGrade, int32_t defenderGrade, int32_t mode) {
    // Grade 8 is refused here, so the last row of the table is not reached.
    if (defenderGrade < 0 || defenderGrade >= 8 || mode < 0 || mode >= kAiAttackModes) return false;
    // The grade already holds the reduction for artillery and recon, so a gun first graded 3
    // arrives as 2 and passes this test.
    if (mode == 4 && defenderGrade >= 3) return false;
    // A destroyed defender of grade 1 needs an attacker grade of 4 in mode 0 but just 2 in mode 2.
    return attackerGrade >= gAiAttackThresholds[defenderGrade][mode];
}

UnitRecord* FindAiAttackTarget(UnitRecord* unit, bool onObjective, int32_t mode, uint8_t* attackerGrade,
                               uint8_t* defenderGrade) {
    uint8_t bestAttacker = 0, bestDefender = 8;
    UnitRecord* best = nullptr;
    const int32_t c = GetAiUnitClass(unit);
    if (IsUnitOnMap(unit) && GetMountSlot(unit) != 1 && c < CLASS_COUNT && gAiTargetLayer[c] != kAiNoTargetLayer &&
        mode >= 0 && mode < kAiAttackModes) {
        // A tactical bomber gets range 0 and so finds targets on its own hex alone.
        const int32_t range = c == CLASS_TAC_BOMBER ? 0 : GetUnitRange(unit);
        const int32_t layer = gAiTargetLayer[c];
        const bool victoryCounts = c != CLASS_ARTILLERY && c != CLASS_AIR_DEFENSE && c < CLASS_AIRTRANS;
        const HexData* hex = GetHexData(unit->x, unit->y);
        // Read from the unit's current coordinates, so while MoveAiUnitToAttack tries out hexes
        // the victory penalty follows the trial hex.
        const uint8_t onVictory = victoryCounts && hex && (hex->bits & HEXDATA_VICTORY) ? 1 : 0;
        int32_t x0, x1, y0, y1;
        ClampAiSquare(unit->x, unit->y, range, range + 1, &x0, &x1, &y0, &y1);
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y) {
                const bool ownHex = x == unit->x && y == unit->y;
                // On its own hex a fighter looks in layer 0 instead of its usual target layer.
                UnitRecord* t = GetAiLayerUnit(x, y, c == CLASS_FIGHTER && ownHex ? 0 : layer);
                if (!t || t == unit || t->side == unit->side) continue;
                if (!IsAiUnitSeen(t) && gFogOfWar) continue;
                const int32_t d = HexDistance(unit->x, unit->y, x, y);
                if (d > range) continue;
                AiAttackContext ctx{unit, t, 0, 0, static_cast<uint16_t>(d), static_cast<uint8_t>(onObjective ? 1 : 0),
                                    static_cast<uint8_t>(mode), onVictory};
                // Only a lower defender grade replaces the best one. On a tie the first target in
                // x, then y order stays, whatever the attacker's grade.
                if (!EvaluateAiAttack(&ctx) || ctx.defenderGrade >= bestDefender) continue;
                best = t;
                bestDefender = ctx.defenderGrade;
                bestAttacker = ctx.attackerGrade;
            }
    }
    // Without a target the grades handed back are 0 and 8.
    if (attackerGrade) *attackerGrade = bestAttacker;
    if (defenderGrade) *defenderGrade = bestDefender;
    return best;
}

void AiAttackFromHere(UnitRecord* unit) {
    UnitRecord* target = FindAiAttackTarget(unit, false, 0, nullptr, nullptr);
    if (target && GetMountSlot(unit) == 0) Attack(unit, target);
}

UnitRecord* MoveAiUnitToAttack(UnitRecord* unit, int32_t mode) {
    if (!IsUnitOnMap(unit) || GetMountSlot(unit) == 1 || (unit->flags & UNIT_MOVED) || !(unit->flags & UNIT_MAY_MOVE) ||
        IsAtAiTarget(unit))
        return nullptr;
    const int32_t c = GetAiUnitClass(unit);
    if (c == CLASS_FLAK || c == CLASS_FORT || c == CLASS_ARTILLERY) return nullptr;
    FillMoveMaps(unit, 255, 255);
    int32_t x0, x1, y0, y1;
    ClampAiSquare(unit->x, unit->y, unit->movePoints, unit->movePoints, &x0, &x1, &y0, &y1);
    // The estimates below may build move maps of their own: the reachable hexes are taken first.
    std::vector<std::pair<uint16_t, uint16_t>> reachable;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y)
            if (GetMoveMapPoints(x, y) != 255) reachable.emplace_back(x, y);
    // The loop below writes trial positions straight into the record, so the real position must be
    // back before the unit is moved.
    const uint16_t homeX = unit->x, homeY = unit->y;
    int32_t bestX = -1, bestY = -1;
    uint8_t bestDefender = 8;
    UnitRecord* target = nullptr;
    for (const auto& [x, y] : reachable) {
        unit->x = x;
        unit->y = y;
        uint8_t ag, dg;
        // Searched as if on an objective, so the bonus grade is missing and an attack after a move
        // must promise more than one from the spot.
        UnitRecord* t = FindAiAttackTarget(unit, true, mode, &ag, &dg);
        if (t && dg < bestDefender) {
            bestDefender = dg;
            bestX = x;
            bestY = y;
            target = t;
        }
    }
    unit->x = homeX;
    unit->y = homeY;
    if (bestX < 0) return nullptr;
    MoveAiUnitTo(unit, bestX, bestY);
    SpendAiAction();
    if (!IsUnitOnMap(unit)) return nullptr;
    // The unit may have stopped short, where the chosen target could be out of range, so the
    // search is made again from the actual hex. Null can thus come back after a move that has
    // spent an action.
    if (unit->x != bestX || unit->y != bestY) target = FindAiAttackTarget(unit, true, mode, nullptr, nullptr);
    return target;
}

void DoAiAttackPass(int32_t p) {
    for (int32_t i = 0; i < kUnitsPerPlayer && AiBudgetLeft() && IsAiBattleOpen(); ++i) {
        UnitRecord* u = GetUnitPtr(p, i);
        if (!IsUnitOnMap(u) || (u->flags & (UNIT_DONE | UNIT_ATTACKED))) continue;
        UnitRecord* target = FindAiAttackTarget(u, false, 4, nullptr, nullptr);
        if (!target) {
            target = MoveAiUnitToAttack(u, 4);
            // The move may have cost the unit its place on the map or its attack, so both are
            // tested again.
            if (target && IsUnitOnMap(u) && !(u->flags & UNIT_ATTACKED)) Attack(u, target);
        } else {
            AttackAndFollowUp(u, target);
        }
        if (IsUnitOnMap(u)) RestoreAfterOverrun(u);
    }
}

void DoAiAttackRounds(int32_t p) {
    const int32_t mode = GetAiPosture(p) == 1 ? 2 : 1;
    for (int32_t round = 0; round < 5; ++round)
        for (int32_t i = 0; i < kUnitsPerPlayer && AiBudgetLeft(); ++i) {
            if (!IsAiBattleOpen()) return;
            UnitRecord* u = GetUnitPtr(p, i);
            if (!IsUnitOnMap(u) || (u->flags & (UNIT_DONE | UNIT_ATTACKED))) continue;
            const int32_t c = GetAiUnitClass(u);
            // A class is handled in its own round alone, and one with round 5 matches none of the
            // rounds 0 to 4.
            if (c >= CLASS_COUNT || gAiAttackRound[c] != round) continue;
            const int32_t m = IsSupportClass(c) ? 2 : mode;
            // A unit on its assigned target is judged as on an objective, without the bonus grade.
            // If it finds nothing it stays, since MoveAiUnitToAttack refuses such units.
            UnitRecord* target = IsAtAiTarget(u) ? FindAiAttackTarget(u, true, 1, nullptr, nullptr)
                                                 : FindAiAttackTarget(u, false, m, nullptr, nullptr);
            // Support units without a target are repositioned first and search once more before a
            // move to attack is tried.
            if (!target && IsSupportClass(c)) {
                PositionAiSupportUnit(u, false);
                target = FindAiAttackTarget(u, false, m, nullptr, nullptr);
            }
            if (!target) {
                target = MoveAiUnitToAttack(u, m);
                if (target && IsUnitOnMap(u) && !(u->flags & UNIT_ATTACKED)) Attack(u, target);
            } else {
                AttackAndFollowUp(u, target);
            }
        }
}
