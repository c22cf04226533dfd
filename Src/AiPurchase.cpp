// The computer player's purchases and reserves.
#include "AiPurchase.h"

#include "AiObjectives.h"
#include "AiTurn.h"
#include "Calendar.h"
#include "Debug.h"
#include "Equip.h"
#include "Hex.h"
#include "Loadmap.h"
#include "Phase.h"
#include "Placement.h"
#include "Purchase.h"
#include "Random.h"
#include "Scenario.h"
#include "UnitValue.h"
#include "Unitmove.h"

// Spends a computer player's prestige on new units and puts its waiting units on the map. Buying
// goes in rounds over the shared objective list, which has to be filled beforehand. For an
// objective short of units a class is chosen, the listed equipment is cut down by price and
// compared pair by pair, a hex is found, and then the unit is paid for, placed and tied to the
// objective. Waiting units take a separate, simpler path: a scan of the map for a hex that accepts
// them.
const uint8_t gAiPurchaseTable[2][10] = {
    {CLASS_ANTITANK, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_ARTILLERY, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_TANK,
     CLASS_TANK, CLASS_AIR_DEFENSE, CLASS_AIR_DEFENSE},
    {CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_ARTILLERY, CLASS_ANTITANK,
     CLASS_ANTITANK, CLASS_ARTILLERY},
};

namespace {

// A round buys at most one unit per objective, so this also caps what a single objective can
// receive in one call.
constexpr int32_t kMaxPurchaseRounds = 7;
// The neighbours a bought unit may stand on when the objective hex is taken, in order.
constexpr int32_t kPlacementDirections[] = {0, 1, 3, 4, 5, 7};

bool IsValidEquipNumber(int32_t equip) {
    return equip >= 0 && equip < kMaxEquipment;
}

// A posture outside the two rows buys as an offensive one.
int32_t PostureRow(int32_t posture) {
    // Folding other values into row 1 keeps the index inside the two-row table.
    return posture == 0 ? 0 : 1;
}

// The class comes from the caller, not from the record, so that two records can be rated by one
// formula. With ground defence 10, soft attack 8, hard attack 12 and move 6, a tank scores 20 + 8
// + 24 = 52 in posture 0 and 10 + 8 + 24 + 12 = 54 in posture 1.
int16_t EquipmentScore(const EquipRecord& e, int32_t unitClass, int32_t posture) {
    int32_t score = e.groundDefense * (posture == 0 ? 2 : 1);
    switch (unitClass) {
        case CLASS_INFANTRY: score += e.closeCombat + e.hardAttack; break;
        case CLASS_TANK:
            score += e.softAttack + 2 * e.hardAttack;
            // The move bonus needs posture 1 exactly, while the doubled defence needs 0; another
            // value gets neither.
            if (posture == 1) score += 2 * e.move;
            break;
        case CLASS_RECON: score += e.move + 8 * e.spotting; break;
        case CLASS_ANTITANK: score += 2 * e.hardAttack; break;
        case CLASS_ARTILLERY: score += e.hardAttack + 2 * e.range; break;
        case CLASS_AIR_DEFENSE: score += e.airAttack + 2 * e.range; break;
        case CLASS_FIGHTER: score += e.airAttack; break;
        case CLASS_TAC_BOMBER:
        case CLASS_HELICOPTER: score += e.hardAttack; break;
        default: score += e.softAttack; break;
    }
    return static_cast<int16_t>(score);
}

bool OnMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < gMapBlock.width && y < gMapBlock.height;
}

// The hex takes a unit of the equipment: passable for its move mode and free in its layer.
bool IsFreePassableHex(int32_t x, int32_t y, const EquipRecord& e) {
    // Must come first: a negative coordinate would turn into a huge number in the unsigned casts
    // below.
    if (!OnMap(x, y)) return false;
    const uint16_t terrain = GetHexTerrain(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    // These are the three indexes of the move cost table, each checked before the table is read.
    if (terrain >= 20 || e.moveMode >= kMoveModes || gGroundCondition >= kGroundConditions) return false;
    if (gMoveCostTable[terrain][e.moveMode][gGroundCondition] == 255) return false;
    // The layer follows the equipment's medium, so an aircraft can take a hex whose surface is
    // occupied.
    return GetAiLayerUnit(x, y, e.medium ? 1 : 0) == nullptr;
}

// Prefers the objective's own hex, then its neighbours in the listed order. The outputs are
// written only when true is returned.
bool FindPlacementHex(const AiObjective& objective, const EquipRecord& e, int32_t* outX, int32_t* outY) {
    if (IsFreePassableHex(objective.x, objective.y, e)) {
        *outX = objective.x;
        *outY = objective.y;
        return true;
    }
    for (int32_t dir : kPlacementDirections) {
        // GetNeighbourHex reads and changes the coordinates in place, so each direction starts
        // again from the objective.
        int32_t x = objective.x, y = objective.y;
        if (!GetNeighbourHex(dir, &x, &y)) continue;
        if (!IsFreePassableHex(x, y, e)) continue;
        *outX = x;
        *outY = y;
        return true;
    }
    return false;
}

int32_t ChooseClass(const AiObjective& objective, int32_t atScore, int32_t bestScore, int32_t round,
                    int32_t posture) {
    // With both scores under 4 no die is rolled: infantry is bought for close-terrain wants or
    // from round 2 on, and anti-tank in round 1 otherwise.
    if (atScore < 4 && bestScore < 4)
        return (objective.wants == gAiCloseTerrainWants || round >= 2) ? CLASS_INFANTRY : CLASS_ANTITANK;
    const int32_t roll = RollDice(1, 10, __LINE__, __FILE__);
    // Repeated entries in a row act as weights: row 1 holds four tanks in ten and no air defence.
    // The clamp keeps the index within 0 to 9.
    return gAiPurchaseTable[PostureRow(posture)][roll < 1 ? 0 : roll > 10 ? 9 : roll - 1];
}

// The best listed equipment the prestige pays for, or -1.
int32_t ChooseEquipment(int32_t prestige, int32_t posture) {
    int32_t best = -1;
    for (int32_t i = 0; i < gEquipPickCount && i < kMaxEquipment; ++i) {
        const int32_t equip = gEquipPickList[i];
        // Number 0 is skipped too, so it is never bought.
        if (equip <= 0 || equip >= kMaxEquipment) continue;
        // A unit costs ten times its table value: value 12 needs a prestige of 120.
        if (gEquipTable[equip].value * 10 > prestige) continue;
        // The best so far goes in first, so it wins ties and its class sets the formula.
        best = best < 0 ? equip : CompareEquipment(equip, best, posture);
    }
    return best;
}

// Buys one unit for the objective when it is served; false when no purchase was tried.
bool BuyForObjective(int32_t p, AiObjective& objective, int32_t round, int32_t posture, int32_t nation,
                     int16_t* lastPrestige) {
    int32_t atIdx = 0, bestIdx = 0, atScore = 0, bestScore = 0;
    const bool status = GetAiObjectiveStatus(&objective, &atIdx, &bestIdx, &atScore, &bestScore);
    if (!(objective.assignedCount < objective.wanted || (status && bestScore < 3))) return false;
    const int32_t unitClass = ChooseClass(objective, atScore, bestScore, round, posture);
    // ChooseEquipment reads the pick list, so the list has to be built before that call.
    BuildNationPurchaseList(unitClass, nation, gScenarioHeader.startYear, gScenarioHeader.startMonth, true);
    *lastPrestige = static_cast<int16_t>(gPrestige[p]);
    const int32_t equip = ChooseEquipment(*lastPrestige, posture);
    if (equip < 0) return true;
    int32_t x = 0, y = 0;
    // The hex is sought before paying, so no prestige goes on a unit that has nowhere to stand.
    if (!FindPlacementHex(objective, gEquipTable[equip], &x, &y)) return true;
    const int32_t index = PurchaseUnit(equip, 0, 0, p, 1, 0, false);
    *lastPrestige = static_cast<int16_t>(gPrestige[p]);
    UnitRecord* unit = index < 0 ? nullptr : GetUnitPtr(p, index);
    if (!unit || !PlaceUnit(x, y, unit, false, true, true)) return true;
    // The target is the hex the unit stands on, which may be a neighbour of the objective.
    // IsAtAiTarget therefore holds at once, and HoldAiObjectives keeps the unit there.
    unit->aiAssignment = 1;
    unit->aiTargetX = static_cast<uint16_t>(x);
    unit->aiTargetY = static_cast<uint16_t>(y);
    unit->nation = static_cast<uint8_t>(nation);
    // Once the array is full the unit keeps its assignment but is not listed, and the count stops
    // growing.
    if (objective.assignedCount < kAiObjectiveUnits) objective.assigned[objective.assignedCount++] = unit;
    DebugPrint("AI player %d bought equipment %d for objective %d,%d\n", p, equip, objective.x, objective.y);
    return true;
}

}  // namespace

int32_t CompareEquipment(int32_t a, int32_t b, int32_t posture) {
    const bool aValid = IsValidEquipNumber(a), bValid = IsValidEquipNumber(b);
    if (!aValid && !bValid) return -1;
    if (!bValid) return a;
    if (!aValid) return b;
    const int32_t unitClass = gEquipTable[a].unitClass;
    const int16_t scoreA = EquipmentScore(gEquipTable[a], unitClass, posture);
    const int16_t scoreB = EquipmentScore(gEquipTable[b], unitClass, posture);
    return scoreA < scoreB ? b : a;
}

// Scans column by column from the left, top row first. If no hex accepts the unit, it is left as
// it was.
void PlaceAiReserveUnit(UnitRecord* unit) {
    if (!unit) return;
    for (int32_t x = 0; x < gMapBlock.width; ++x) {
        for (int32_t y = 0; y < gMapBlock.height; ++y) {
            if (!CanPlaceUnitAt(x, y, unit)) continue;
            PlaceUnit(x, y, unit, false, true, true);
            return;
        }
    }
}

void PlaceAiReserves(int32_t player) {
    if (player < 0 || player >= kPlayers) return;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (unit && unit->status == UNIT_WAITING && unit->arrivalTurn == 0) PlaceAiReserveUnit(unit);
    }
}

void BuyAiUnits(int32_t player) {
    if (player < 0 || player >= kPlayers) return;
    // The prestige counts as signed: a debt buys nothing.
    if (static_cast<int16_t>(gPrestige[player]) <= 0) return;
    const int32_t nation = gScenarioHeader.sides[player].nations[0];
    const int32_t posture = GetAiPosture(player);
    int16_t lastPrestige = static_cast<int16_t>(gPrestige[player]);
    // Rounds are the outer loop, so each objective gets a chance before one is served twice.
    for (int32_t round = 1; round <= kMaxPurchaseRounds; ++round) {
        for (int32_t i = 0; i < gAiObjectiveCount && i < kAiMaxObjectives; ++i) {
            // This leaves the inner loop alone; later rounds meet the same test before buying.
            if (FindFreeUnitSlot(player) == -1) break;
            AiObjective& objective = gAiObjectives[i];
            if (!objective.supplyHex) continue;
            BuyForObjective(player, objective, round, posture, nation, &lastPrestige);
        }
        if (lastPrestige == 0) break;
    }
}
