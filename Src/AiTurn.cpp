// The computer player's turn driver and the passes that close its turn.
#include "AiTurn.h"

#include <algorithm>

#include "AiAttack.h"
#include "AiConcentration.h"
#include "AiMovement.h"
#include "AiObjectivePasses.h"
#include "AiObjectives.h"
#include "AiSupport.h"
#include "Hex.h"
#include "Mainmenu.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Phase.h"
#include "Random.h"
#include "Scenario.h"
#include "Unitmove.h"
#include "Victory.h"

// Plays a computer player's whole turn in one call. DoAiTurn first has the situation analysed,
// which places reserves, unloads riders, sets objectives and assigns free units, and then fills
// the action budget and runs the passes in a fixed order. The budget is a shared counter that the
// passes draw down; together with the battle result it decides whether the next pass starts. The
// rest is small queries on units, players and map bounds that the other computer player code
// shares, and the passes that close the turn.
uint16_t gAiActionBudget = 0;
uint16_t gAiActionsPerStep = kAiActionsPerTurn;
uint8_t gAiAnalyseEachStep = 1;

void SpendAiAction() {
    // The counter is unsigned, so without the test a spend at 0 would wrap to 65535.
    if (gAiActionBudget > 0) --gAiActionBudget;
}

bool AiBudgetLeft() {
    return gAiActionBudget > 0;
}

bool IsAiBattleOpen() {
    return gBattleResult == VICTORY_UNDECIDED;
}

int32_t AiMapWidth() {
    return std::min<int32_t>(gMapBlock.width, kOffMapX);
}

int32_t AiMapHeight() {
    return std::min<int32_t>(gMapBlock.height, kOffMapY);
}

// On a map 30 wide, centre 28 and radius 5 give columns 23 to 28. A centre far outside can leave
// the low bound above the high one, which makes a loop over the range empty.
void ClampAiSquare(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t* x0, int32_t* x1, int32_t* y0,
                   int32_t* y1) {
    *x0 = std::max(cx - rx, 1);
    *x1 = std::min(cx + rx, AiMapWidth() - 2);
    *y0 = std::max(cy - ry, 1);
    *y1 = std::min(cy + ry, AiMapHeight() - 2);
}

UnitRecord* GetAiLayerUnit(int32_t x, int32_t y, int32_t layer) {
    const MoveCell* cell = GetMoveCell(x, y);
    if (!cell) return nullptr;
    UnitRecord* u = layer ? GetUnitPtr(cell->airPlayer, cell->airUnit) : GetUnitPtr(cell->surfacePlayer, cell->surfaceUnit);
    // The layers are rebuilt by every move map; a cell left behind by a unit that has gone is no unit.
    if (!IsUnitOnMap(u) || u->x != x || u->y != y) return nullptr;
    return u;
}

int32_t GetAiUnitClass(const UnitRecord* unit) {
    return GetUnitBaseClass(unit);
}

bool IsAiCombatUnit(const UnitRecord* unit) {
    if (!IsUnitOnMap(unit)) return false;
    const int32_t c = GetAiUnitClass(unit);
    // Forts lie inside the class range but are not counted as combat units.
    return c >= CLASS_INFANTRY && c <= CLASS_AIR_DEFENSE && c != CLASS_FORT;
}

bool IsAiAirClass(int32_t unitClass) {
    return unitClass >= CLASS_FIGHTER && unitClass <= CLASS_AIRTRANS;
}

bool IsAiUnitSeen(const UnitRecord* unit) {
    // The low four bits hold the spotted level; the upper bits are masked off before the
    // comparison.
    return unit && (unit->spotted & 0x0F) > 1;
}

uint8_t GetAiPosture(int32_t player) {
    if (player < 0 || player >= kPlayers) return 0;
    return gScenarioHeader.sides[player].computerStance;
}

uint8_t GetAiSide(int32_t player) {
    if (player < 0 || player >= kPlayers) return 2;
    return gPlayerTable[player].side;
}

// Equipment with no movement is never ready, whatever the unit's flags say.
bool IsAiUnitReady(const UnitRecord* unit) {
    if (!IsUnitOnMap(unit) || (unit->flags & (UNIT_MOVED | UNIT_DONE)) || !(unit->flags & UNIT_MAY_MOVE)) return false;
    const EquipRecord* e = GetUnitEquip(unit);
    return e && e->move > 0;
}

bool IsAtAiTarget(const UnitRecord* unit) {
    return unit && unit->aiAssignment >= 1 && unit->aiAssignment <= 3 && unit->x == unit->aiTargetX &&
           unit->y == unit->aiTargetY;
}

// Takes the right to move from units already on their target hex. PositionAiSupportUnit refuses
// units without that flag, so artillery holding an objective stays put later in the turn.
void HoldAiObjectives(int32_t player) {
    for (int32_t i = 0; i < kUnitsPerPlayer && AiBudgetLeft(); ++i) {
        UnitRecord* u = GetUnitPtr(player, i);
        if (!IsUnitOnMap(u) || (u->flags & UNIT_DONE)) continue;
        if (IsAtAiTarget(u)) u->flags &= ~UNIT_MAY_MOVE;
    }
}

void MoveAiAssignedUnits(int32_t player) {
    for (int32_t i = 0; i < kUnitsPerPlayer && AiBudgetLeft(); ++i) {
        UnitRecord* u = GetUnitPtr(player, i);
        if (!IsUnitOnMap(u) || (u->flags & UNIT_DONE)) continue;
        if (u->aiAssignment < 1 || u->aiAssignment > 3 || IsAtAiTarget(u)) continue;
        MoveAiUnitNearTarget(u, true, false);
    }
}

void DoAiUnitActions(int32_t player) {
    for (int32_t i = 0; i < kUnitsPerPlayer && AiBudgetLeft() && IsAiBattleOpen(); ++i) {
        UnitRecord* u = GetUnitPtr(player, i);
        if (!IsUnitOnMap(u) || (u->flags & UNIT_DONE)) continue;
        // A dug-in unit of a defensive player stays: on turn 3, level 3 holds and level 2 goes on.
        // The posture comes from the player table here, not from the side record GetAiPosture
        // reads.
        if (u->entrenchLevel >= gTurn && gPlayerTable[player].posture == 0) continue;
        if (GetAiUnitClass(u) == CLASS_ARTILLERY) {
            PositionAiSupportUnit(u, false);
        } else if (u->aiAssignment != AI_FREE) {
            // A free unit's target fields hold nothing it was sent to: it keeps its place.
            if (!MoveAiUnitNearTarget(u, true, false)) MoveAiTowardTarget(u, false);
        }
    }
}

namespace {

// A pass runs only while actions are left and the battle is undecided.
bool Gate() {
    return AiBudgetLeft() && IsAiBattleOpen();
}

// Reserves and riders come first so that the later steps find them on the map. Free units are
// assigned last, after the objectives, the target hexes and the refit and resupply marks.
void AnalyseAiTurn(int32_t p) {
    PlaceAiReserves(p);
    DismountAiUnits(p);
    BuildAiConcentrationMap(p);
    SetAiRefitStates(p);
    PrepareAiObjectives(p);
    MarkAiUnitsForResupply(p);
    BuildAndPruneAiTargetHexes(p);
    AssignAiFreeUnits(p);
}

// The odds are 2 in 4 for stance 1 and 1 in 5 for the others. Each call rolls anew, so ask once
// per turn.
bool ArmorStrikesAllowed(int32_t p) {
    if (GetAiPosture(p) == 1) return RollDice(1, 4, __LINE__, __FILE__) < 3;
    return RollDice(1, 5, __LINE__, __FILE__) == 1;
}

// The order sets priorities: objectives are occupied before supplies and strikes use up actions,
// and plain movement gets what is left. An early return ends the turn for this player.
void RunAiPasses(int32_t p) {
    OccupyAiObjectives(p);
    if (!AiBudgetLeft()) return;
    CaptureAiHexesOfKind(p, 3);
    if (!Gate()) return;
    ImproveAiObjectiveOccupants(p);
    if (!Gate()) return;
    DoAiReplacementPass(p);
    if (!Gate()) return;
    CaptureAiHexesOfKind(p, 2);
    CaptureAiHexesOfKind(p, 1);
    if (!Gate()) return;
    DoAiSupplyPass(p);
    if (!Gate()) return;
    DoAiReconPass(p);
    if (!AiBudgetLeft()) return;
    DoAiAirDefenseStrikes(p);
    DoAiReconMissions(p);
    DoAiAirDefenseStrikes(p);
    if (!Gate()) return;
    if (ArmorStrikesAllowed(p)) DoAiArmorStrikes(p);
    if (!Gate()) return;
    DoAiAttackPass(p);
    if (!Gate()) return;
    // Comes before the attack rounds and the closing moves, so units on their objectives are
    // already pinned.
    HoldAiObjectives(p);
    if (!Gate()) return;
    DoAiAttackRounds(p);
    if (!IsAiBattleOpen()) return;
    DoAiAttackRounds(p);
    if (!Gate()) return;
    DoAiAirDefenseStrikes(p);
    DoAiFinishingStrikes(p);
    if (!Gate()) return;
    MoveAiAssignedUnits(p);
    if (!Gate()) return;
    DoAiUnitActions(p);
}

}  // namespace

void DoAiTurn(int16_t player) {
    // Clears the selection even when the player turns out to be invalid or inactive.
    gCurrentUnit = -1;
    if (player < 0 || player >= kPlayers || !gPlayerTable[player].active) return;
    CloseSubBar();
    if (gStrategicMapShown) ToggleStrategicMap();
    if (gAiAnalyseEachStep) AnalyseAiTurn(player);
    gAiActionsPerStep = kAiActionsPerTurn;
    // Filled after the analysis, so actions spent there do not reduce what the passes may use.
    gAiActionBudget = gAiActionsPerStep;
    RunAiPasses(player);
}
