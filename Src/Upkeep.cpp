// Turn upkeep: supply, replacements, entrenchment and ammunition.
#include "Upkeep.h"

#include "Hex.h"
#include "Leader.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "UnitValue.h"

// A factor of 0 means the class cannot dig in: AddEntrenchment returns before it touches the unit.
const uint8_t gEntrenchClassFactor[CLASS_COUNT] = {
    0, 3, 1, 2, 2, 1, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// Added to the engineer term before the class factor multiplies it, so terrain with rate 0 still
// lets a unit dig in, just slowly.
const uint8_t gTerrainEntrenchRate[20] = {0, 3, 0, 2, 2, 1, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 2, 0, 0, 0};
uint8_t gAmmoRule = 1;

namespace {

// Direction numbers 2 and 6 are left out, which leaves the six steps IsNearOwnAirBase tries.
constexpr int32_t kStepDirections[6] = {0, 1, 3, 4, 5, 7};
// What a computer player's replacements may cost, whatever his prestige.
constexpr int32_t kComputerPrestige = 1000;
constexpr int32_t kSupportRange = 2;
constexpr uint32_t kSupportEquipFlag = 1u << 30;

bool IsValidPlayer(int32_t player) {
    return player >= 0 && player < kPlayers;
}

bool IsAirClass(uint8_t c) {
    return c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS;
}
bool IsNavalClass(uint8_t c) {
    return c >= CLASS_SUBMARINE && c <= CLASS_LIGHT_CRUISER;
}

uint8_t ClassInUse(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip ? equip->unitClass : uint8_t{CLASS_NONE};
}

int32_t TerrainOf(const UnitRecord* unit) {
    return GetHexTerrain(unit->x, unit->y);
}

// Every unit on the map of an active player; fn returns true to stop.
template <typename Fn>
bool AnyUnitOnMap(Fn fn) {
    // Walks player by player, then slot by slot. A callback that returns false throughout turns
    // the search into a full count, as in CountAdjacentEnemies.
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!gPlayerTable[player].active) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            const UnitRecord* u = GetUnitPtr(player, index);
            if (IsUnitOnMap(u) && fn(*u)) return true;
        }
    }
    return false;
}

bool IsOwnAirfield(int32_t x, int32_t y, const UnitRecord* unit) {
    return GetHexTerrain(x, y) == TERRAIN_AIRFIELD && IsHexHeldBySide(x, y, unit->player);
}

bool IsOnOwnPort(const UnitRecord* unit) {
    if (TerrainOf(unit) != TERRAIN_PORT) return false;
    const HexData* hex = GetHexData(unit->x, unit->y);
    return hex && GetHexOwner(*hex) >= 0 && GetHexSide(*hex) == unit->side;
}

// Compares sides, not players, so a carrier of an allied player on the same hex serves too.
bool HasCarrierOfSideAt(const UnitRecord* unit) {
    return AnyUnitOnMap([unit](const UnitRecord& u) {
        return u.side == unit->side && u.x == unit->x && u.y == unit->y && ClassInUse(&u) == CLASS_CARRIER;
    });
}

// Aircraft are served at an air base, ships in a port, everything else where it stands.
bool IsAtServiceBase(const UnitRecord* unit, uint8_t unitClass, bool* atAirBase) {
    // Stays false for ships and land units even when they are served, so GetSupplyAmount still
    // applies the Sand cut to them.
    if (atAirBase) *atAirBase = false;
    if (IsAirClass(unitClass)) {
        if (!IsNearOwnAirBase(unit)) return false;
        if (atAirBase) *atAirBase = true;
        return true;
    }
    return !IsNavalClass(unitClass) || IsOnOwnPort(unit);
}

bool HasMoved(const UnitRecord* unit) {
    // Either sign is enough: the flag, or fewer move points than the full allowance.
    return (unit->flags & UNIT_MOVED) || unit->movePoints < GetUnitMovePoints(unit);
}

// What supply and replacements ordered during the turn both ask of the unit.
bool MayTakeUpkeep(const UnitRecord* unit) {
    if (!IsUnitOnMap(unit) || (unit->flags & (UNIT_DONE | UNIT_ATTACKED | UNIT_RESTORE_ACTION))) return false;
    // A unit that has moved may still take upkeep if a support unit is within two hexes. One that
    // has attacked or is done may not.
    return !HasMoved(unit) || IsNearSupportUnit(unit);
}

void EndUpkeepAction(UnitRecord* unit) {
    unit->flags = (unit->flags | UNIT_DONE) & ~(UNIT_MAY_ATTACK | UNIT_MAY_MOVE);
}

bool IsEngineer(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return (equip && (equip->flags & EQUIP_ENGINEER_3)) || UnitHasLeaderPower(unit, 21) ||
           UnitHasAttachment(unit, ATTACH_COMBAT_ENG);
}

// A tank stops digging in at level 2, well below kMaxEntrenchLevel.
bool IsCappedTank(const UnitRecord* unit) {
    return ClassInUse(unit) == CLASS_TANK && unit->entrenchLevel >= 2;
}

int32_t PlayerPrestige(int32_t player) {
    if (IsComputerPlayer(static_cast<int16_t>(player))) return kComputerPrestige;
    return IsValidPlayer(player) ? gPrestige[player] : 0;
}

int32_t MaxReplacementsOfClass(uint8_t unitClass, int32_t n) {
    // A smaller n passes unchanged; these are upper limits per call, not fixed amounts.
    if (unitClass == CLASS_SUBMARINE || unitClass == CLASS_DESTROYER) return n < 2 ? n : 2;
    if (unitClass == CLASS_BATTLESHIP || unitClass == CLASS_CARRIER) return n < 1 ? n : 1;
    return n;
}

}  // namespace

int32_t CountAdjacentEnemies(int32_t x, int32_t y, const UnitRecord* unit) {
    if (!unit) return 0;
    const EquipRecord* own = GetUnitEquip(unit);
    const uint8_t medium = own ? own->medium : 0;
    int32_t count = 0;
    AnyUnitOnMap([&](const UnitRecord& u) {
        // A unit without an equipment record counts as medium 0, the same default as for the
        // asking unit above.
        const EquipRecord* equip = GetUnitEquip(&u);
        if (u.side != unit->side && (equip ? equip->medium : 0) == medium && HexDistance(x, y, u.x, u.y) <= 1) ++count;
        return false;
    });
    return count;
}

bool IsNearOwnAirBase(const UnitRecord* unit) {
    if (!unit) return false;
    if (IsOwnAirfield(unit->x, unit->y, unit)) return true;
    for (int32_t dir : kStepDirections) {
        int32_t x = unit->x, y = unit->y;
        if (GetNeighbourHex(dir, &x, &y) && IsOwnAirfield(x, y, unit)) return true;
    }
    const uint8_t c = ClassInUse(unit);
    // A carrier has to be on the very same hex; unlike an airfield, one on a neighbouring hex does
    // not count.
    return (c == CLASS_FIGHTER || c == CLASS_TAC_BOMBER) && HasCarrierOfSideAt(unit);
}

// The unit itself is not excluded, so one on the map that carries the flag supports itself at
// distance 0.
bool IsNearSupportUnit(const UnitRecord* unit) {
    if (!unit) return false;
    return AnyUnitOnMap([unit](const UnitRecord& u) {
        const EquipRecord* equip = GetUnitEquip(&u);
        return u.side == unit->side && equip && (equip->flags & kSupportEquipFlag) &&
               HexDistance(unit->x, unit->y, u.x, u.y) <= kSupportRange;
    });
}

int32_t GetSupplyAmount(int32_t ammo, int32_t maxAmmo, bool atBase, int32_t terrain) {
    if (ammo >= maxAmmo) return 0;
    int32_t amount = maxAmmo;
    if (terrain == TERRAIN_SAND && !atBase) {
        // On Sand away from an air base a unit gets a quarter of its maximum, not of what it
        // lacks. With a maximum of 20 and 3 left it takes 5; with 18 left the limit below cuts
        // that to 2. A maximum of 3 would round down to 0, hence the minimum of 1.
        amount = maxAmmo / 4;
        if (amount < 1) amount = 1;
    }
    if (ammo + amount > maxAmmo) amount = maxAmmo - ammo;
    return amount;
}

// One enemy next to the unit blocks supply altogether. Ammunition is held in half shots, so the
// maximum passed on is twice GetUnitMaxAmmo. With ignoreBase, atBase stays false and the Sand cut
// applies.
bool ComputeSupplyAmount(const UnitRecord* unit, int32_t adjacentEnemies, int32_t* amount, bool ignoreBase) {
    if (amount) *amount = 0;
    if (!unit || !amount || adjacentEnemies > 0) return false;
    bool atBase = false;
    if (!ignoreBase && !IsAtServiceBase(unit, ClassInUse(unit), &atBase)) return false;
    *amount = GetSupplyAmount(unit->ammo, 2 * GetUnitMaxAmmo(unit), atBase, TerrainOf(unit));
    return *amount > 0;
}

// Takes off one point at a time. With n 5, a cost of 30 and prestige 100, the totals 150 and 120
// are too much and 90 fits, so 3 is returned.
int32_t LimitByPrestige(int32_t n, int32_t costPerPoint, int32_t prestige) {
    while (n > 0 && costPerPoint * n > prestige) --n;
    return n;
}

int32_t GetReplacementPointCost(const UnitRecord*) {
    return 0;
}

int32_t GetReinforceLimit(UnitRecord* unit) {
    if (!unit) return 0;
    const bool csu = UnitHasAttachment(unit, ATTACH_CSU);
    // Each earlier replacement lowers the limit by one point, up to three. The CSU attachment or
    // leader power 36 lifts this.
    int32_t taken = unit->replacementsTaken < 3 ? unit->replacementsTaken : 3;
    if (csu || UnitHasLeaderPower(unit, 36)) taken = 0;
    const int32_t nominal = GetUnitNominalStrength(unit);
    // This writes to the record, so even a mere query through CanGiveReplacements can lower
    // maxStrength.
    if (unit->maxStrength > nominal + unit->level) unit->maxStrength = static_cast<uint8_t>(nominal + unit->level);
    // Strength above nominal can be refilled only with the CSU attachment. With nominal 10, level
    // 2 and maxStrength 14, the maximum drops to 12 and the cap is 10, or 12 with CSU. At strength
    // 6 after one replacement, without CSU, 10 - 1 - 6 leaves 3 points.
    const int32_t cap = unit->maxStrength < nominal || csu ? unit->maxStrength : nominal;
    int32_t n = cap - taken - unit->strength;
    if (n <= 0) return 0;
    n = LimitByPrestige(n, GetReplacementPointCost(unit), PlayerPrestige(unit->player));
    if (n > 0 && TerrainOf(unit) == TERRAIN_SAND && !gInScenarioEditor && !gPreBattleReview) {
        // Applied after the prestige limit, and at least one point survives: 7 becomes 1, and so
        // does 3.
        n /= 4;
        if (n < 1) n = 1;
    }
    return MaxReplacementsOfClass(GetUnitBaseClass(unit), n);
}

int32_t ComputeReplacements(UnitRecord* unit, int32_t adjacentEnemies, int32_t* newExperience, int32_t* cost,
                            bool ignorePort) {
    if (!unit) return 0;
    // The outputs are set before the early returns, so a refused unit reports its present
    // experience and no cost.
    if (newExperience) *newExperience = unit->experience;
    if (cost) *cost = 0;
    if (adjacentEnemies > 0) return 0;
    // Tests the base class, whereas supply tests the class of the equipment in use, so the two can
    // ask for different bases for one unit.
    if (!ignorePort && !IsAtServiceBase(unit, GetUnitBaseClass(unit), nullptr)) return 0;
    const int32_t n = GetReinforceLimit(unit);
    if (n <= 0) return 0;
    if (cost && !IsComputerPlayer(unit->player)) *cost = GetReplacementPointCost(unit) * n;
    const int32_t grade = GetUnitExperienceGrade(unit);
    // Average weighted by strength, with new points entering at 100 times the grade. Strength 6 at
    // 300 experience plus 4 points of grade 1 gives (1800 + 400) / 10 = 220. Since n is above 0
    // here, the divisor cannot be 0.
    if (newExperience) *newExperience = (unit->experience * unit->strength + grade * 100 * n) / (unit->strength + n);
    return n;
}

bool CanSupplyUnit(const UnitRecord* unit) {
    if (!MayTakeUpkeep(unit)) return false;
    int32_t amount = 0;
    return ComputeSupplyAmount(unit, CountAdjacentEnemies(unit->x, unit->y, unit), &amount, false);
}

bool CanGiveReplacements(UnitRecord* unit) {
    if (!MayTakeUpkeep(unit)) return false;
    int32_t experience = 0, cost = 0;
    return ComputeReplacements(unit, CountAdjacentEnemies(unit->x, unit->y, unit), &experience, &cost, false) > 0;
}

// Does not check the done, moved or attacked flags; callers do that. When there is nothing to take
// it returns with the flags untouched, so the unit keeps its action.
void SupplyUnit(UnitRecord* unit, bool) {
    if (!unit) return;
    int32_t amount = 0;
    if (!ComputeSupplyAmount(unit, CountAdjacentEnemies(unit->x, unit->y, unit), &amount, false)) return;
    const int32_t ammo = unit->ammo + amount;
    unit->ammo = static_cast<uint8_t>(ammo > 255 ? 255 : ammo);
    // Unlike EndUpkeepAction, this also sets UNIT_ATTACKED.
    unit->flags = (unit->flags | UNIT_DONE | UNIT_ATTACKED) & ~(UNIT_MAY_ATTACK | UNIT_MAY_MOVE);
}

void GiveReplacements(UnitRecord* unit, bool fromMessage) {
    if (!unit) return;
    int32_t experience = unit->experience, cost = 0;
    const int32_t n =
        ComputeReplacements(unit, CountAdjacentEnemies(unit->x, unit->y, unit), &experience, &cost, false);
    // Nothing to give must not count as a replacement taken, which would lower the unit's cap.
    if (n <= 0) return;
    unit->strength = static_cast<uint8_t>(unit->strength + n);
    // Stops at 255, because wrapping round to 0 would give the unit its full replacement limit
    // back.
    if (unit->replacementsTaken < 255) ++unit->replacementsTaken;
    ChangePrestige(cost, unit->player, true);
    unit->experience = static_cast<uint16_t>(experience);
    // The level follows the new average and may fall: 220 gives level 2, and 700 is held at 6.
    const int32_t level = experience / 100;
    unit->level = static_cast<uint8_t>(level > kMaxExperienceLevel ? kMaxExperienceLevel : level);
    EndUpkeepAction(unit);
    // Still works after EndUpkeepAction because SupplyUnit ignores UNIT_DONE; the unit gets
    // ammunition in the same action if it lacks some.
    SupplyUnit(unit, fromMessage);
    if (!fromMessage) MessageReplacements(unit, n, cost);
}

void AutoSupplyPlayerUnits(int32_t player) {
    if (!IsActivePlayer(player)) return;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (!IsUnitOnMap(unit) || (unit->flags & (UNIT_DONE | UNIT_ATTACKED | UNIT_MOVED))) continue;
        // Stricter than CanSupplyUnit: a nearby support unit does not help a unit that has used
        // move points.
        if (unit->movePoints < GetUnitMovePoints(unit)) continue;
        SupplyUnit(unit, false);
    }
}

// Digging in sets UNIT_DONE, which AutoSupplyPlayerUnits skips. Run first, with the flags not
// cleared in between, this would leave the units that dug in without supply.
void EntrenchPlayerUnits(int32_t player) {
    if (!IsActivePlayer(player)) return;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (IsUnitOnMap(unit)) AddEntrenchment(unit);
    }
}

// Fills up units in every slot that is not free, on the map or not, with no regard to enemies,
// bases or Sand.
void RefillPlayerAmmo(int32_t player) {
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (!unit) return;
        if (unit->status == UNIT_FREE) continue;
        const int32_t ammo = 2 * GetUnitMaxAmmo(unit);
        unit->ammo = static_cast<uint8_t>(ammo > 255 ? 255 : ammo);
    }
}

// Returns true if the unit spent its action digging in, even when the points gained did not reach
// the next level.
bool AddEntrenchment(UnitRecord* unit) {
    const uint8_t c = ClassInUse(unit);
    const int32_t factor = c < CLASS_COUNT ? gEntrenchClassFactor[c] : 0;
    if (factor == 0 || IsCappedTank(unit)) return false;
    const int32_t terrain = TerrainOf(unit);
    const int32_t rate = terrain < TERRAIN_COUNT ? gTerrainEntrenchRate[terrain] : 0;
    if (unit->entrenchLevel >= kMaxEntrenchLevel || (unit->flags & (UNIT_MOVED | UNIT_RESTORE_ACTION))) return false;
    // Factor 3, rate 2 and level 1 give 3 * (2 + 1) + 1 = 10 points, or 16 for an engineer.
    const int32_t gain = factor * (rate + (IsEngineer(unit) ? 3 : 1)) + unit->level;
    int32_t points = unit->entrenchPoints + gain;
    // The tank limit is tested again for each level, since one large gain can pass several
    // thresholds.
    while (unit->entrenchLevel < kMaxEntrenchLevel && !IsCappedTank(unit)) {
        // The steps cost 4, 13, 22, 31 and 40 points. From level 0 with 10 points, 4 buy level 1
        // and the remaining 6 are kept towards the 13 for level 2.
        const int32_t threshold = unit->entrenchLevel * 9 + 4;
        if (points < threshold) break;
        points -= threshold;
        ++unit->entrenchLevel;
    }
    unit->entrenchPoints = static_cast<uint8_t>(points > 255 ? 255 : points);
    EndUpkeepAction(unit);
    return true;
}

void UseUnitAmmo(UnitRecord* unit) {
    if (!unit || !gAmmoRule) return;
    // Counted in half shots: a normal shot costs 2, and leader power 15 halves that.
    const int32_t spent = UnitHasLeaderPower(unit, 15) ? 1 : 2;
    // Stops at 0, so a last single half shot still pays for a full one instead of wrapping round.
    unit->ammo = static_cast<uint8_t>(unit->ammo > spent ? unit->ammo - spent : 0);
}
