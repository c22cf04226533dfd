// Concentration map, hot spots and target hexes of the computer player.
#include "AiConcentration.h"

#include <cstdlib>
#include <cstring>

#include "AiSupport.h"
#include "AiTurn.h"
#include "Hex.h"
#include "Phase.h"
#include "Scenario.h"
#include "Unitmove.h"
#include "Victory.h"

// Counts how many combat units of each camp stand near every hex, picks the densest places as hot
// spots and turns these and the map's victory and supply hexes into targets for free units. Index
// 0 counts the enemy and index 1 the player's own side. The concentration map has to be built
// first, because the target list reads the hot spots; pruning then thins the list, and counting
// the free units comes before assigning them.
uint8_t gAiConcentrationMap[kAiConcentrationSide][kAiConcentrationSide][2];
AiHotSpotList gAiEnemyHotSpots;
AiHotSpotList gAiOwnHotSpots;
AiTargetHex gAiTargetHexes[kAiMaxTargetHexes];
uint16_t gAiTargetHexCount = 0;
// Holds -1 for a unit without a nearest target. The indexes refer to the list before pruning,
// which may move entries or drop them.
int16_t gAiNearestTarget[kPlayers][kUnitsPerPlayer];
uint16_t gAiFreeUnitCounts[CLASS_COUNT];

namespace {

constexpr int32_t kStepDirections[6] = {0, 1, 3, 4, 5, 7};

// The next of the six real directions clockwise.
int32_t NextClockwise(int32_t dir) {
    // The list wraps round, so 7 is followed by 0, and 1 by 3 because 2 is not a direction. An
    // unknown value comes back unchanged.
    for (int32_t i = 0; i < 6; ++i)
        if (kStepDirections[i] == dir) return kStepDirections[(i + 1) % 6];
    return dir;
}

void Count(int32_t x, int32_t y, int32_t index) {
    if (x < 0 || y < 0 || x >= kAiConcentrationSide || y >= kAiConcentrationSide) return;
    uint8_t& cell = gAiConcentrationMap[y][x][index];
    // The count stops at 255 instead of wrapping to 0, which would make the densest hex look
    // empty.
    if (cell < 255) ++cell;
}

// The unit's hex and every hex within two steps of it.
void CountAround(int32_t x, int32_t y, int32_t index) {
    // Six directions with a first step, a straight second step and one bent clockwise give 18
    // hexes, and with the centre 19, so away from the edge no hex is counted twice.
    Count(x, y, index);
    for (int32_t dir : kStepDirections) {
        int32_t nx = x, ny = y;
        // If the first step leaves the map, the two hexes beyond it are not counted either.
        if (!GetNeighbourHex(dir, &nx, &ny)) continue;
        Count(nx, ny, index);
        int32_t ax = nx, ay = ny;
        if (GetNeighbourHex(dir, &ax, &ay)) Count(ax, ay, index);
        int32_t bx = nx, by = ny;
        if (GetNeighbourHex(NextClockwise(dir), &bx, &by)) Count(bx, by, index);
    }
}

int32_t Threshold(const AiHotSpotList& list) {
    // Up to three spots, a count of 3 is enough to be offered; from the fourth on, a count must
    // beat the fourth entry.
    return list.count <= 3 ? 2 : list.spots[3].value;
}

int32_t AddHotSpot(AiHotSpotList& list, int32_t x, int32_t y, int32_t value) {
    const AiHotSpot spot{static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(value)};
    for (int32_t i = 0; i < list.count; ++i) {
        // Spots closer than 6 on both axes are treated as one place, so x 10 and 15 in the same
        // row merge but 10 and 16 do not. The first spot found this close decides: an equal or
        // higher value there keeps the new one out.
        if (std::abs(list.spots[i].x - x) < 6 && std::abs(list.spots[i].y - y) < 6) {
            if (list.spots[i].value >= value) return kAiNoHotSpot;
            list.spots[i] = spot;
            return i;
        }
    }
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.spots[i].value < value) {
            // Entries move back from the end so that none is overwritten before it is copied; in a
            // full list the last one falls out.
            for (int32_t j = kAiHotSpots - 1; j > i; --j) list.spots[j] = list.spots[j - 1];
            list.spots[i] = spot;
            if (list.count < kAiHotSpots) ++list.count;
            return i;
        }
    }
    if (list.count >= kAiHotSpots) return kAiNoHotSpot;
    list.spots[list.count] = spot;
    return list.count++;
}

void FindHotSpots(int32_t index, AiHotSpotList& list) {
    int32_t threshold = Threshold(list);
    for (int32_t x = 0; x < AiMapWidth(); ++x)
        for (int32_t y = 0; y < AiMapHeight(); ++y) {
            const int32_t count = gAiConcentrationMap[y][x][index];
            // The threshold is worked out again after each accepted spot, since the fourth entry
            // may have changed.
            if (count > threshold && AddHotSpot(list, x, y, count) != kAiNoHotSpot) threshold = Threshold(list);
        }
}

bool AddTargetHex(int32_t x, int32_t y, uint8_t shipTarget) {
    if (gAiTargetHexCount >= kAiMaxTargetHexes) return false;
    AiTargetHex& t = gAiTargetHexes[gAiTargetHexCount++];
    // Cleared first because the slot may still hold counters from an earlier list.
    t = AiTargetHex{};
    t.x = static_cast<uint16_t>(x);
    t.y = static_cast<uint16_t>(y);
    t.shipTarget = shipTarget;
    return true;
}

// The players whose free units the targets are pruned for.
bool CountsForPrune(int32_t p, int32_t player) {
    if (!IsActivePlayer(player)) return false;
    const uint8_t posture = GetAiPosture(p);
    // With a posture above 1 the units of all active players count, enemies included; otherwise
    // those of the player's side.
    if (posture > 1) return true;
    return GetAiSide(player) == GetAiSide(p);
}

bool IsPruneUnit(const UnitRecord* u) {
    if (!IsUnitOnMap(u) || u->aiAssignment != AI_FREE) return false;
    const int32_t c = GetAiUnitClass(u);
    return c >= CLASS_INFANTRY && c <= CLASS_ANTITANK;
}

}  // namespace

int32_t AddEnemyHotSpot(int32_t x, int32_t y, int32_t value) {
    return AddHotSpot(gAiEnemyHotSpots, x, y, value);
}

int32_t AddOwnHotSpot(int32_t x, int32_t y, int32_t value) {
    return AddHotSpot(gAiOwnHotSpots, x, y, value);
}

int32_t GetEnemyHotSpotThreshold() {
    return Threshold(gAiEnemyHotSpots);
}

int32_t GetOwnHotSpotThreshold() {
    return Threshold(gAiOwnHotSpots);
}

void BuildAiConcentrationMap(int32_t p) {
    // Both lists are emptied before the player is tested, so a call for an inactive player leaves
    // no old hot spots behind.
    std::memset(&gAiEnemyHotSpots, 0, sizeof gAiEnemyHotSpots);
    std::memset(&gAiOwnHotSpots, 0, sizeof gAiOwnHotSpots);
    if (p < 0 || p >= kPlayers || !IsActivePlayer(p)) return;
    std::memset(gAiConcentrationMap, 0, sizeof gAiConcentrationMap);
    const uint8_t side = GetAiSide(p);
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!IsActivePlayer(player)) continue;
        const int32_t index = GetAiSide(player) == side ? 1 : 0;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* u = GetUnitPtr(player, i);
            if (IsAiCombatUnit(u)) CountAround(u->x, u->y, index);
        }
    }
    FindHotSpots(0, gAiEnemyHotSpots);
    FindHotSpots(1, gAiOwnHotSpots);
    MarkUnitsOnMoveMap();
}

void BuildAiTargetHexes(int32_t p) {
    if (!IsActivePlayer(p)) return;
    gAiTargetHexCount = 0;
    const uint8_t posture = GetAiPosture(p);
    const uint8_t side = GetAiSide(p);
    for (int32_t x = 0; x < AiMapWidth(); ++x)
        for (int32_t y = 0; y < AiMapHeight(); ++y) {
            const HexData& hex = gScenarioHeader.hexData[y][x];
            const bool held = HexHasOwner(hex) && GetHexSide(hex) == side;
            // Posture 0 keeps hexes its side holds, posture 1 those it does not hold, and other
            // postures take both.
            if ((posture == 0 && !held) || (posture == 1 && held)) continue;
            const bool victory = hex.bits & HEXDATA_VICTORY;
            const bool supply = (hex.bits & HEXDATA_SUPPLY) && !(hex.bits & HEXDATA_CAPTURE_PAID);
            if (!victory && !supply) continue;
            // A full list ends the whole build, so the hot spots are not tried either.
            if (!AddTargetHex(x, y, (hex.bits & HEXDATA_SHIP_TARGET) ? 1 : 0)) return;
        }
    if (posture == 1) {
        for (int32_t i = 0; i < gAiEnemyHotSpots.count; ++i)
            AddTargetHex(gAiEnemyHotSpots.spots[i].x, gAiEnemyHotSpots.spots[i].y, 0);
        return;
    }
    for (int32_t i = 0; i < gAiOwnHotSpots.count; ++i) {
        const AiHotSpot& own = gAiOwnHotSpots.spots[i];
        for (int32_t j = 0; j < gAiEnemyHotSpots.count; ++j) {
            const AiHotSpot& enemy = gAiEnemyHotSpots.spots[j];
            // An own hot spot becomes a target if an enemy one lies within 4 hexes; the break
            // keeps it from being added once per such enemy spot.
            if (QuickHexDistance(own.x, own.y, enemy.x, enemy.y) <= 4) {
                AddTargetHex(own.x, own.y, 0);
                break;
            }
        }
    }
}

void PruneAiTargetHexes(int32_t p) {
    // Bytes of 0xFF make each 16-bit entry -1, the mark for no target.
    std::memset(gAiNearestTarget, 0xFF, sizeof gAiNearestTarget);
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!CountsForPrune(p, player)) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* u = GetUnitPtr(player, i);
            if (!IsPruneUnit(u)) continue;
            int32_t best = -1, bestDistance = 0;
            for (int32_t t = 0; t < gAiTargetHexCount; ++t) {
                const int32_t d = QuickHexDistance(u->x, u->y, gAiTargetHexes[t].x, gAiTargetHexes[t].y);
                // On equal distance the target earlier in the list stays.
                if (best < 0 || d < bestDistance) {
                    best = t;
                    bestDistance = d;
                }
            }
            if (best < 0) continue;
            gAiNearestTarget[player][i] = static_cast<int16_t>(best);
            ++gAiTargetHexes[best].nearestCount;
        }
    }
    // A target that lies straight behind the nearest targets of several units is left out.
    bool going = true;
    for (int32_t player = 0; player < kPlayers && going; ++player) {
        if (!CountsForPrune(p, player)) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer && going; ++i) {
            const UnitRecord* u = GetUnitPtr(player, i);
            const int32_t t = gAiNearestTarget[player][i];
            if (!IsPruneUnit(u) || t < 0) continue;
            const int32_t d = GetHexDirection(u->x, u->y, gAiTargetHexes[t].x, gAiTargetHexes[t].y);
            bool otherDirection = false;
            for (int32_t j = 0; j < gAiTargetHexCount; ++j) {
                AiTargetHex& target = gAiTargetHexes[j];
                // Targets that are nearest for some unit are not counted as behind, and the
                // counter stops at 4, which is all the removal below asks for.
                if (j == t || target.nearestCount != 0 || target.behindCount >= 4) continue;
                if (GetHexDirection(u->x, u->y, target.x, target.y) == d)
                    ++target.behindCount;
                else
                    otherDirection = true;
            }
            // Counting ends for all players as soon as one unit finds no remaining candidate in
            // another direction.
            if (!otherDirection) going = false;
        }
    }
    for (int32_t j = 0; j < gAiTargetHexCount;) {
        AiTargetHex& target = gAiTargetHexes[j];
        // Four units must have this target behind their nearest one before it is dropped.
        if (target.nearestCount == 0 && target.behindCount > 3) {
            // The last entry fills the gap and j stays where it is, so that the moved entry is
            // tested too.
            target = gAiTargetHexes[--gAiTargetHexCount];
            continue;
        }
        target.nearestCount = target.behindCount = 0;
        ++j;
    }
}

void BuildAndPruneAiTargetHexes(int32_t p) {
    BuildAiTargetHexes(p);
    PruneAiTargetHexes(p);
}

void CountFreeAiUnits(int32_t p) {
    std::memset(gAiFreeUnitCounts, 0, sizeof gAiFreeUnitCounts);
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
        UnitRecord* u = GetUnitPtr(p, i);
        // The order of tests matters: MarkAiAirTransport is called just for free units on the map,
        // and a unit it answers true for is not counted.
        if (!IsUnitOnMap(u) || u->aiAssignment != AI_FREE || MarkAiAirTransport(u)) continue;
        const int32_t c = GetAiUnitClass(u);
        if (c < CLASS_COUNT) ++gAiFreeUnitCounts[c];
    }
}

namespace {

// The free unit of the class, of the side's active players, nearest to the target hex.
UnitRecord* NearestFreeUnit(int32_t side, int32_t unitClass, const AiTargetHex& target) {
    UnitRecord* best = nullptr;
    int32_t bestDistance = 0;
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!IsActivePlayer(player) || GetAiSide(player) != side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            UnitRecord* u = GetUnitPtr(player, i);
            // Units of allied players on the same side qualify as well, not just those of the
            // player whose turn is planned.
            if (!IsUnitOnMap(u) || u->aiAssignment != AI_FREE || GetAiUnitClass(u) != unitClass) continue;
            const int32_t d = QuickHexDistance(u->x, u->y, target.x, target.y);
            if (!best || d < bestDistance) {
                best = u;
                bestDistance = d;
            }
        }
    }
    return best;
}

int32_t NextShipTarget(int32_t from) {
    // The search starts behind the given index and wraps round. With five targets and ship targets
    // at 1 and 4, it goes from 4 past 0 to 1.
    for (int32_t k = 1; k <= gAiTargetHexCount; ++k) {
        const int32_t j = (from + k) % gAiTargetHexCount;
        if (gAiTargetHexes[j].shipTarget) return j;
    }
    return from;
}

}  // namespace

void AssignAiTargetHexes(int32_t p) {
    if (gAiTargetHexCount == 0) return;
    const uint8_t side = GetAiSide(p);
    // The position carries over from class to class, which spreads the units evenly: with three
    // targets, four infantry take 0, 1, 2 and 0, and the next class starts at 1.
    int32_t current = 0, shipTargets = 0, firstShipTarget = -1;
    for (int32_t c = CLASS_INFANTRY; c < CLASS_COUNT; ++c) {
        const bool naval = c >= CLASS_SUBMARINE;
        if (c == CLASS_SUBMARINE) {
            for (int32_t j = 0; j < gAiTargetHexCount; ++j) {
                if (!gAiTargetHexes[j].shipTarget) continue;
                if (firstShipTarget < 0) firstShipTarget = j;
                ++shipTargets;
            }
            // Without a ship target the classes from submarine on are left free; this also keeps
            // firstShipTarget from being used as -1.
            if (shipTargets == 0) break;
        }
        int32_t t = naval ? firstShipTarget : current;
        // The player's own count limits how many units of the class are sent, even though the
        // nearest one may belong to an ally.
        while (gAiFreeUnitCounts[c] > 0) {
            UnitRecord* u = NearestFreeUnit(side, c, gAiTargetHexes[t]);
            if (!u) break;
            // The unit stops being free here, so the next search has to find another one.
            u->aiAssignment = AI_ADVANCE;
            u->aiTargetX = gAiTargetHexes[t].x;
            u->aiTargetY = gAiTargetHexes[t].y;
            --gAiFreeUnitCounts[c];
            if (!naval)
                t = (t + 1) % gAiTargetHexCount;
            else if (shipTargets > 1)
                t = NextShipTarget(t);
        }
        if (!naval) current = t;
    }
}

void AssignAiFreeUnits(int32_t p) {
    // The counts must be fresh, because assigning uses them up as it goes.
    CountFreeAiUnits(p);
    AssignAiTargetHexes(p);
}
