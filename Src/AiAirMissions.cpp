// The computer player's air missions: each pass walks the enemy units in player and slot order,
// picks its targets by fixed rules and flies them with the steps of a player's own mission,
// without the menu and without the mission message.
#include "AiAirMissions.h"

#include "Airpower.h"
#include "Attack.h"
#include "CombatSlot.h"
#include "Debug.h"
#include "Equip.h"
#include "Hex.h"
#include "Leader.h"
#include "Phase.h"
#include "Scenario.h"
#include "Unit.h"
#include "UnitInfo.h"

namespace {

// Picks targets for one computer player and flies strikes and recon against them. A strike runs
// through PrepareStrike, which puts a temporary aircraft in gAirMissionUnit, and FlyStrike, which
// pays for it and flies it. The estimate flag gAirStrikeEstimate is raised around a trial and
// lowered again before the real flight. A missing aircraft or an illegal target hex ends a strike
// pass, while a refused attack moves on to the next enemy unit.
constexpr int32_t kAirDefenseStrikeThreshold = 15;
constexpr int32_t kStrongStrength = 8;
constexpr int32_t kStrongUnitDistance = 5;

// The range test stands first, so IsActivePlayer is not called with a number outside the player
// table.
bool IsAiMissionPlayer(int32_t player) {
    return player >= 0 && player < kPlayers && IsActivePlayer(player);
}

int32_t Points(int32_t player) {
    return gScenarioHeader.sides[player].currentAirPoints;
}

int32_t StrikeCost() {
    return gAirMissionCost[AIR_STRIKE];
}

uint8_t ClassOf(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip ? equip->unitClass : static_cast<uint8_t>(CLASS_NONE);
}

// The high four bits are masked off, so a stored 0x14 reads as level 4.
uint8_t SpotLevel(const UnitRecord* unit) {
    return unit->spotted & 0x0F;
}

// The on-map unit of an active player of another side, in player and slot order.
template <typename Visit>
void ForEachEnemyUnit(int32_t player, Visit visit) {
    const int32_t side = GetPlayerSide(player);
    for (int32_t other = 0; other < kPlayers; ++other) {
        if (!IsActivePlayer(other) || GetPlayerSide(other) == side) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            UnitRecord* unit = GetUnitPtr(other, index);
            // Status is read at the moment of the visit, so changes made by an earlier strike in
            // the same walk count.
            if (unit && unit->status > UNIT_WAITING) {
                // A false from the visitor ends the walk over all players, not just the current
                // one.
                if (!visit(unit)) return;
            }
        }
    }
}

void DropMissionUnit(bool quiet) {
    // The pointer is copied first, so the removal does not depend on what DeselectUnit leaves in
    // the global.
    UnitRecord* mission = gAirMissionUnit;
    DeselectUnit();
    if (mission) RemoveUnit(mission, false, quiet);
    gAirMissionUnit = nullptr;
}

// After Ready the aircraft waits in gAirMissionUnit for the caller to fly or drop; after the other
// two results the global is null.
enum class Prepared { Ready, Skip, EndPass };

// Creates the strike aircraft for the target and asks whether it may attack it there.
Prepared PrepareStrike(int32_t player, int32_t type, UnitRecord* target) {
    gAirMissionUnit = CreateAirMissionUnit(player, type);
    UnitRecord* mission = gAirMissionUnit;
    if (!mission) return Prepared::EndPass;
    if (!IsLegalAirMissionTarget(target->x, target->y, mission)) {
        DropMissionUnit(false);
        return Prepared::EndPass;
    }
    // The flag covers just the CanAttack question and is lowered before either return, so that a
    // refusal cannot leave estimating switched on.
    gAirStrikeEstimate = 1;
    // The aircraft is put on the target's own hex, which matches the range of 0 given to
    // CanAttack.
    mission->x = target->x;
    mission->y = target->y;
    const bool can = CanAttack(mission, target, 0, true, false, false);
    gAirStrikeEstimate = 0;
    if (!can) {
        DropMissionUnit(false);
        return Prepared::Skip;
    }
    return Prepared::Ready;
}

// Flies the prepared strike; true when the pass may go on (points left for another strike).
bool FlyStrike(int32_t player, int32_t type, UnitRecord* target) {
    // Position and layer are taken before the flight, because the strike may destroy the target.
    const int32_t x = target->x, y = target->y;
    const EquipRecord* equip = GetUnitEquip(target);
    const uint8_t layer = equip && equip->medium == 1 ? 1 : 0;
    gAirLayer = layer;
    // The points are paid before the flight, so a mission that does not reach its target still
    // costs them.
    SpendAirMissionPoints(player, type);
    DebugPrint("AI player %d flies air mission %d at %d,%d\n", player, type, x, y);
    if (FlyAirMissionToTarget(x, y, false)) {
        // Set a second time so that the strike uses the target's layer even if the flight changed
        // the global.
        gAirLayer = layer;
        DoAirStrike(x, y, false);
    }
    return Points(player) >= StrikeCost();
}

bool IsArtilleryTargetInRange(int32_t player, const UnitRecord* target) {
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* own = GetUnitPtr(player, index);
        if (!IsUnitOnMap(own) || ClassOf(own) != CLASS_ARTILLERY) continue;
        // The comparison is strict: with a range of 3, a target at distance 2 counts and one at
        // distance 3 does not.
        if (QuickHexDistance(own->x, own->y, target->x, target->y) < GetUnitRange(own)) return true;
    }
    return false;
}

// Flies one recon mission at the first fitting target; false when none was flown.
bool FlyOneRecon(int32_t player) {
    const int32_t side = GetPlayerSide(player);
    UnitRecord* target = nullptr;
    ForEachEnemyUnit(player, [&](UnitRecord* unit) {
        const uint8_t level = SpotLevel(unit);
        // Level 2 fits for any class and level 3 for artillery alone; a unit at level 4 is not a
        // recon target.
        const bool seen = level == 2 || (level == 3 && ClassOf(unit) == CLASS_ARTILLERY);
        if (seen && IsArtilleryTargetInRange(player, unit) && !IsHexCoveredByEnemyAirDefense(unit->x, unit->y, side)) {
            target = unit;
            return false;
        }
        return true;
    });
    if (!target) return false;
    gAirMissionUnit = CreateAirMissionUnit(player, AIR_RECON);
    if (!gAirMissionUnit) return false;
    const int32_t x = target->x, y = target->y;
    if (!IsLegalAirMissionTarget(x, y, gAirMissionUnit)) {
        DropMissionUnit(true);
        return false;
    }
    SpendAirMissionPoints(player, AIR_RECON);
    DebugPrint("AI player %d flies recon at %d,%d\n", player, x, y);
    if (FlyAirMissionToTarget(x, y, false)) DoReconSweep(false);
    // True even when the flight failed: the points are gone, and the caller tests the balance
    // before the next mission.
    return true;
}

}  // namespace

bool HasStrongUnitNear(int32_t player, int32_t x, int32_t y, int32_t distance) {
    if (player < 0 || player >= kPlayers) return false;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(player, index);
        if (!IsUnitOnMap(unit) || unit->strength < kStrongStrength) continue;
        const uint8_t c = ClassOf(unit);
        if (c != CLASS_INFANTRY && c != CLASS_TANK && c != CLASS_HELICOPTER) continue;
        // The limit is inclusive, so a unit exactly at the given distance counts.
        if (QuickHexDistance(unit->x, unit->y, x, y) <= distance) return true;
    }
    return false;
}

void DoAiReconMissions(int32_t player) {
    if (!IsAiMissionPlayer(player) || !gFogOfWar) return;
    // Availability and points are tested anew before each flight, and the target search restarts
    // from the first enemy, so it sees the spotting the last sweep left behind.
    for (;;) {
        if (!CanUseAirMission(nullptr, AIR_RECON, player)) return;
        if (Points(player) < gAirMissionCost[AIR_RECON]) return;
        if (!FlyOneRecon(player)) return;
    }
}

void DoAiAirDefenseStrikes(int32_t player) {
    if (!IsAiMissionPlayer(player) || !CanUseAirMission(nullptr, AIR_DEFENSE_STRIKE, player)) return;
    // The threshold is tested once, before the first strike. After that FlyStrike decides by the
    // strike cost whether the pass goes on.
    if (Points(player) < kAirDefenseStrikeThreshold) return;
    ForEachEnemyUnit(player, [&](UnitRecord* unit) {
        if (ClassOf(unit) != CLASS_AIR_DEFENSE || SpotLevel(unit) < 3) return true;
        const Prepared prepared = PrepareStrike(player, AIR_DEFENSE_STRIKE, unit);
        if (prepared == Prepared::EndPass) return false;
        if (prepared == Prepared::Skip) return true;
        return FlyStrike(player, AIR_DEFENSE_STRIKE, unit);
    });
}

void DoAiArmorStrikes(int32_t player) {
    if (!IsAiMissionPlayer(player) || !CanUseAirMission(nullptr, AIR_STRIKE, player)) return;
    if (Points(player) < StrikeCost()) return;
    const int32_t side = GetPlayerSide(player);
    for (int32_t other = 0; other < kPlayers; ++other) {
        if (!IsActivePlayer(other) || GetPlayerSide(other) == side) continue;
        // For each enemy player the first sweep takes the tanks and the second the other classes,
        // so one player's infantry comes before the next player's tanks.
        for (int32_t sweep = 0; sweep < 2; ++sweep) {
            for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
                UnitRecord* unit = GetUnitPtr(other, index);
                if (!unit || unit->status <= UNIT_WAITING) continue;
                // A tank gives true against true in sweep 0 and is considered; in sweep 1 it gives
                // true against false and is passed over.
                if ((ClassOf(unit) == CLASS_TANK) != (sweep == 0)) continue;
                if (unit->strength < kStrongStrength || SpotLevel(unit) != 4) continue;
                if (IsHexCoveredByEnemyAirDefense(unit->x, unit->y, side)) continue;
                if (!HasStrongUnitNear(player, unit->x, unit->y, kStrongUnitDistance)) continue;
                const Prepared prepared = PrepareStrike(player, AIR_STRIKE, unit);
                if (prepared == Prepared::EndPass) return;
                if (prepared == Prepared::Skip) continue;
                if (!FlyStrike(player, AIR_STRIKE, unit)) return;
            }
        }
    }
}

void DoAiFinishingStrikes(int32_t player) {
    if (!IsAiMissionPlayer(player) || !CanUseAirMission(nullptr, AIR_STRIKE, player)) return;
    if (Points(player) < StrikeCost()) return;
    const int32_t side = GetPlayerSide(player);
    ForEachEnemyUnit(player, [&](UnitRecord* unit) {
        if (SpotLevel(unit) != 4 || IsHexCoveredByEnemyAirDefense(unit->x, unit->y, side)) return true;
        const Prepared prepared = PrepareStrike(player, AIR_STRIKE, unit);
        if (prepared == Prepared::EndPass) return false;
        if (prepared == Prepared::Skip) return true;
        // A trial attack fills the combat slots without flying. If the defender's copy there keeps
        // strength, the aircraft is dropped before FlyStrike and no points are spent.
        gAirStrikeEstimate = 1;
        PerformAttack(gAirMissionUnit, unit, 0, false, true, true, true, true);
        gAirStrikeEstimate = 0;
        if (gCombatSlots[SLOT_DEFENDER].unit.strength > 0) {
            DropMissionUnit(false);
            return true;
        }
        return FlyStrike(player, AIR_STRIKE, unit);
    });
}
