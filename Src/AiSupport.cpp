// Support positions, air bases and transports of the computer player.
#include "AiSupport.h"

#include <vector>

#include "AiObjectivePasses.h"
#include "AiTurn.h"
#include "Attack.h"
#include "Hex.h"
#include "Leader.h"
#include "Mount.h"
#include "Phase.h"
#include "Scenario.h"
#include "Unitmove.h"
#include "Upkeep.h"
#include "Victory.h"

namespace {

// Rates how dangerous a hex is for a unit and uses that rating to station a computer player's
// units, artillery and air defence above all. For a move, the reachable hexes are graded by
// usefulness first, then by exposure to enemy fire and by the terrain's entrenchment rate.
// Separate routines choose an airfield as an air unit's target, switch mounts and unload riders.
// No state is kept here between calls: results go into the unit's target and assignment fields, or
// straight into a move. The move maps and the landing hex list are shared with the rest of the
// game.
struct Defences {
    int32_t ground, heli, artillery;
};

// Gives one defence value per kind of attacker. Terrain helps ground units alone: with close
// combat 5, ground defence 12 and rate 2, the ground value is 7 in close terrain and 14 elsewhere,
// while a flier keeps its plain ground defence.
Defences GetDefences(const EquipRecord& e, int32_t terrain) {
    Defences d{};
    const bool flier = e.targetType == TARGET_AIR || e.targetType == TARGET_HELI;
    const int32_t rate = terrain >= 0 && terrain < 20 ? gTerrainEntrenchRate[terrain] : 0;
    d.ground = flier ? e.groundDefense : (IsCloseTerrain(terrain) ? e.closeCombat : e.groundDefense) + rate;
    d.heli = e.airDefense;
    // At 200 a flier takes no danger points from artillery whose attack is 196 or less.
    d.artillery = flier ? 200 : e.indirectDefense;
    return d;
}

int32_t AttackAgainst(const EquipRecord& e, int32_t targetType) {
    switch (targetType) {
    case TARGET_SOFT: return e.softAttack;
    case TARGET_HARD: return e.hardAttack;
    case TARGET_AIR: return e.airAttack;
    default: return e.heliAttack;
    }
}

// The flag that keeps the equipment from starting attacks on such targets.
uint32_t DefensiveOnlyFlag(int32_t targetType) {
    switch (targetType) {
    case TARGET_SOFT: return EQUIP_DEF_SOFT_ATTACK;
    case TARGET_HARD: return EQUIP_DEF_HARD_ATTACK;
    case TARGET_AIR: return EQUIP_DEF_AIR_ATTACK;
    default: return EQUIP_DEF_HELI_ATTACK;
    }
}

// The unit itself does not block the layer, so a base it already occupies still counts as free.
bool IsLayerFreeFor(const UnitRecord* unit, int32_t x, int32_t y, int32_t layer) {
    const UnitRecord* there = GetAiLayerUnit(x, y, layer);
    return !there || there == unit;
}

}  // namespace

// Adds up danger points from the enemy units that could strike the unit if it stood on this hex.
// Enemies count whether spotted or not. The result is 0 when the unit has no equipment record.
uint16_t GetAiHexExposure(const UnitRecord* unit, int32_t x, int32_t y, bool noArtillery) {
    const EquipRecord* own = GetUnitEquip(unit);
    if (!own) return 0;
    const int32_t tt = own->targetType;
    const int32_t terrain = GetHexTerrain(x, y);
    const Defences def = GetDefences(*own, terrain);
    int32_t score = 0;
    // -1 means not yet looked up. The answer depends on the hex and the player alone, so one scan
    // serves all enemy helicopters.
    int32_t coveredByAirDefense = -1;
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (player == unit->player || !IsActivePlayer(player)) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* enemy = GetUnitPtr(player, i);
            if (!IsUnitOnMap(enemy)) continue;
            const EquipRecord* e = GetUnitEquip(enemy);
            if (!e) continue;
            const int32_t c = GetAiUnitClass(enemy);
            if (noArtillery && c == CLASS_ARTILLERY) continue;
            int32_t a = AttackAgainst(*e, tt);
            if (a <= 0) continue;
            const int32_t range = GetUnitRange(enemy);
            const int32_t d = QuickHexDistance(enemy->x, enemy->y, x, y);
            // Four hexes beyond range still count, at half weight, for enemies that could close
            // in.
            if (d > range + 4) continue;
            // Own air defence over the hex cancels enemy helicopters, except when the rated unit
            // is itself a helicopter.
            if (c == CLASS_HELICOPTER && tt != TARGET_HELI) {
                if (coveredByAirDefense < 0) coveredByAirDefense = IsHexUnderOwnAirDefense(x, y, unit->player) ? 1 : 0;
                if (coveredByAirDefense) continue;
            }
            if (e->flags & DefensiveOnlyFlag(tt)) continue;
            int32_t defence;
            if (c == CLASS_ARTILLERY) {
                defence = def.artillery;
            } else if (c == CLASS_HELICOPTER) {
                defence = def.heli;
            } else {
                defence = def.ground;
                // In close terrain the attacker uses close combat too, to match the value
                // GetDefences picks for a ground unit there.
                if (IsCloseTerrain(terrain)) a = e->closeCombat;
            }
            int32_t danger = 0;
            // For attack 10, defence 14 or more adds nothing, 10 to 13 adds 2, 6 to 9 adds 4, and
            // 5 or less adds 6.
            if (defence < a + 4) danger = defence >= a ? 2 : a - defence <= 4 ? 4 : 6;
            if (d > range) danger /= 2;
            score += danger;
        }
    }
    // Capped so that a large sum cannot wrap round to a low score.
    return static_cast<uint16_t>(score > 0xFFFF ? 0xFFFF : score);
}

bool IsHexUnderOwnAirDefense(int32_t x, int32_t y, int32_t player) {
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
        const UnitRecord* u = GetUnitPtr(player, i);
        if (!IsUnitOnMap(u) || GetAiUnitClass(u) != CLASS_AIR_DEFENSE) continue;
        // The comparison is strict: a unit of range 3 covers hexes up to 2 away.
        if (QuickHexDistance(u->x, u->y, x, y) < GetUnitRange(u)) return true;
    }
    return false;
}

bool HasAiTargetInRange(const UnitRecord* unit, int32_t x, int32_t y, int32_t range) {
    const bool artillery = GetAiUnitClass(unit) == CLASS_ARTILLERY;
    const EquipRecord* own = GetUnitEquip(unit);
    const bool heliToo = own && !(own->flags & EQUIP_DEF_HELI_ATTACK);
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (player == unit->player || !IsActivePlayer(player)) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* t = GetUnitPtr(player, i);
            // Under fog of war, enemies that are not seen are passed over; without fog all those
            // on the map count.
            if (!IsUnitOnMap(t) || (!IsAiUnitSeen(t) && gFogOfWar)) continue;
            if (QuickHexDistance(t->x, t->y, x, y) > range) continue;
            const EquipRecord* e = GetUnitEquip(t);
            if (!e) continue;
            // Artillery looks for medium 0 and other classes for medium 1, where helicopters count
            // only if the unit may start attacks on them.
            if (artillery ? e->medium == 0 : e->medium == 1 && (e->unitClass != CLASS_HELICOPTER || heliToo)) return true;
        }
    }
    return false;
}

bool HasOwnUnitNear(const UnitRecord* unit, int32_t x, int32_t y, int32_t range) {
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
        const UnitRecord* u = GetUnitPtr(unit->player, i);
        // The unit is left out of its own search, or the hexes around its present place would
        // always qualify.
        if (!IsUnitOnMap(u) || u == unit || GetAiUnitClass(u) == CLASS_HELICOPTER) continue;
        if (QuickHexDistance(u->x, u->y, x, y) <= range) return true;
    }
    return false;
}

void PositionAiSupportUnit(UnitRecord* unit, bool skipOwnHex) {
    if (!IsUnitOnMap(unit) || !(unit->flags & UNIT_MAY_MOVE) || (unit->flags & UNIT_DONE)) return;
    const int32_t c = GetAiUnitClass(unit);
    const bool support = c == CLASS_ARTILLERY || c == CLASS_AIR_DEFENSE;
    // For other classes the tier stays 0, so exposure and terrain alone decide and this range goes
    // unused.
    const int32_t range = support ? GetUnitRange(unit) : 1;
    // Has to run before the scan, which reads reachability from these maps; 255 marks a hex out of
    // reach.
    FillMoveMaps(unit, 255, 255);
    std::vector<std::pair<int32_t, int32_t>> reachable;
    for (int32_t x = 0; x < AiMapWidth(); ++x)
        for (int32_t y = 0; y < AiMapHeight(); ++y) {
            if (skipOwnHex && x == unit->x && y == unit->y) continue;
            if (GetMoveMapPoints(x, y) != 255) reachable.emplace_back(x, y);
        }
    int32_t bestX = -1, bestY = -1, bestTier = 0, bestScore = 10000, bestRate = 0;
    for (const auto& [x, y] : reachable) {
        int32_t tier = 0;
        // Tier 2 has a target in range, tier 1 an own unit to cover, tier 0 neither.
        if (support) tier = HasAiTargetInRange(unit, x, y, range) ? 2 : HasOwnUnitNear(unit, x, y, range) ? 1 : 0;
        if (tier < bestTier) continue;
        // A higher tier throws away the best hex so far, so usefulness outranks exposure however
        // dangerous the new hex is.
        if (tier > bestTier) {
            bestTier = tier;
            bestX = bestY = -1;
            bestScore = 10000;
            bestRate = 0;
        }
        const int32_t score = GetAiHexExposure(unit, x, y, false);
        const uint16_t terrain = GetHexTerrain(x, y);
        const int32_t rate = terrain < 20 ? gTerrainEntrenchRate[terrain] : 0;
        // Against a best of score 10 and rate 2, a score of 7 wins on any terrain, 8 or 9 needs at
        // least rate 2, and 10 needs rate 3 or more.
        const bool better = score + 2 < bestScore ||
                            (score <= bestScore && (rate > bestRate || (rate == bestRate && score < bestScore)));
        if (!better) continue;
        bestX = x;
        bestY = y;
        bestScore = score;
        bestRate = rate;
    }
    if (bestX >= 0) MoveAiUnitTo(unit, bestX, bestY);
}

bool FindAiAirBase(UnitRecord* unit, bool needFreeSurface) {
    if (!unit) return false;
    // Starting at -1 lets an occupied base, which scores 0, be taken when nothing better exists.
    int32_t best = -1, bestScore = -1, bestDistance = 0;
    for (int32_t i = 0; i < gAirfieldCount && i < kMaxAirfields; ++i) {
        const AirfieldEntry& a = gAirfields[i];
        const HexData* owner = GetHexData(a.ownerX, a.ownerY);
        // Ownership is read from the entry's owner hex, which is stored apart from the airfield's
        // own position.
        if (!owner || a.x >= kOffMapX || a.y >= kOffMapY || GetHexOwner(*owner) != unit->player) continue;
        int32_t score = 0;
        if (IsLayerFreeFor(unit, a.x, a.y, 1)) score = !needFreeSurface || IsLayerFreeFor(unit, a.x, a.y, 0) ? 2 : 1;
        const int32_t d = HexDistance(unit->x, unit->y, a.x, a.y);
        // Distance only breaks ties: a free base 12 hexes away beats an occupied one 2 away.
        if (score > bestScore || (score == bestScore && d < bestDistance)) {
            best = i;
            bestScore = score;
            bestDistance = d;
        }
    }
    if (best < 0) return false;
    unit->aiTargetX = gAirfields[best].x;
    unit->aiTargetY = gAirfields[best].y;
    return true;
}

bool MarkAiAirTransport(UnitRecord* unit) {
    if (!unit || unit->aiAssignment != AI_FREE || GetAiUnitClass(unit) != CLASS_AIRTRANS) return false;
    const EquipRecord* base = GetEquipPtr(unit->baseEquip);
    // The base search stands last because it writes the unit's target; a unit refused by the
    // earlier tests keeps its old one.
    if (!base || base->transportType == TRANSPORT_AIRBORNE || !FindAiAirBase(unit, true)) return false;
    unit->aiAssignment = AI_ADVANCE;
    return true;
}

void SwitchAiMount(UnitRecord* unit, int32_t slot, bool send) {
    // A unit now riding its transport is left alone.
    if (!unit || unit->currentEquip == unit->transportEquip) return;
    if (CanEmbarkOrDisembark(unit, slot)) ChangeMount(unit, slot, send);
}

void DismountAiUnits(int32_t p) {
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
        UnitRecord* u = GetUnitPtr(p, i);
        // Riding shows as the current equipment being the transport; 0 means there is no
        // transport.
        if (!IsUnitOnMap(u) || u->transportEquip == 0 || u->currentEquip != u->transportEquip) continue;
        if (!CanEmbarkOrDisembark(u, 0)) continue;
        // The search runs only while the list is empty, and a unit for which it fails stays
        // aboard.
        if (gLandingHexCount == 0 && !FindLandingHexes(u)) continue;
        DisembarkUnit(u, gLandingHexes[0].x, gLandingHexes[0].y, false);
    }
}
