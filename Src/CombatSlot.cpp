// The combat slots and the reactions that fire outside the main exchange of an attack.
#include "CombatSlot.h"

#include <cstring>

#include "Attack.h"
#include "CombatValue.h"
#include "Drovak97.h"
#include "FireResolution.h"
#include "Gui.h"
#include "Hex.h"
#include "Leader.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "Random.h"
#include "Text.h"
#include "TextBox.h"
#include "UnitValue.h"
#include "Unitmove.h"

// Works out the fire that third units add to an attack, and the fire that aircraft and moving
// units draw from hidden enemies. InitCombatSlot copies a unit into a slot, and the fight changes
// that copy rather than the unit's record. The cover and support reactions expect the attacker and
// defender slots to be filled already. They look for a unit with ForEachEnemyUnit or on the map,
// load it with PrepareReaction, fire with FinishReaction and settle the target's losses with
// AfterReaction. They share the one reacting slot, so each candidate overwrites the last. An
// estimate takes the same path but shows no text and leaves the reacting unit's record alone.
CombatSlot gCombatSlots[kCombatSlots];

namespace {

constexpr int32_t kNeighbourDirections[6] = {0, 1, 3, 4, 5, 7};
constexpr int32_t kRevealedLevel = 3;
constexpr uint8_t kAirCoverMission = 6;

enum ReactionText : int32_t {
    TEXT_AIR_COVER = 209,
    TEXT_ADA_COVER = 210,
    TEXT_ARTILLERY_NEAR = 211,
    TEXT_ARTILLERY_FAR = 212,
    TEXT_LEADER_SUPPORT = 213,
    TEXT_ATTACKER_SPENT = 214,
    TEXT_COUNTER_BATTERY = 30,  // of the miscellaneous texts
};

// The level is the low four bits; Reveal keeps the upper four as they are.
int32_t SpottedLevel(const UnitRecord* u) {
    return u->spotted & 0x0F;
}
uint8_t ClassOf(const UnitRecord* u) {
    const EquipRecord* e = GetUnitEquip(u);
    return e ? e->unitClass : uint8_t{CLASS_NONE};
}
int32_t Distance(const UnitRecord* a, const UnitRecord* b) {
    return HexDistance(a->x, a->y, b->x, b->y);
}
// With the ammunition rule off, an empty unit may still fire.
bool HasAmmo(const UnitRecord* u) {
    return u->ammo > 0 || !gAmmoRule;
}

// Calls fn(unit) for every unit on the map of the players who fight the owner of `of`, in player
// and index order; fn returns false to stop.
template <typename Fn>
void ForEachEnemyUnit(const UnitRecord& of, Fn fn) {
    for (int32_t p = 0; p < kPlayers; ++p) {
        const PlayerRecord& r = gPlayerTable[p];
        if (!r.active || p == of.player || r.side == of.side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            UnitRecord* u = GetUnitPtr(p, i);
            // The on-map test is made just before each call, so a unit removed by an earlier call
            // is skipped. A false from fn ends the whole walk, not just this player's units.
            if (IsUnitOnMap(u) && !fn(u)) return;
        }
    }
}

// What an estimate may know of a unit: under fog of war only what the other side has seen.
bool EstimatorKnows(const UnitRecord* u, bool estimate, int32_t level) {
    // Real fire passes at once. An estimate under fog of war leaves out units not spotted to the
    // given level, so its result does not give them away; an overrun estimate is exempt.
    return !estimate || !gFogOfWar || gOverrunEstimate || SpottedLevel(u) >= level;
}

void Reveal(UnitRecord* record, bool estimate) {
    if (estimate) return;
    // The slot copy has to be marked as well as the record, because FinishReaction later writes
    // the copy over the record and a mark on the record alone would be lost.
    CombatSlot& slot = gCombatSlots[SLOT_REACTING];
    if (SpottedLevel(&slot.unit) < kRevealedLevel)
        slot.unit.spotted = static_cast<uint8_t>((slot.unit.spotted & 0xF0) | kRevealedLevel);
    if (SpottedLevel(record) < kRevealedLevel)
        record->spotted = static_cast<uint8_t>((record->spotted & 0xF0) | kRevealedLevel);
}

// The reacting unit in slot 2 with its values against the target slot.
bool PrepareReaction(const UnitRecord* candidate, int32_t target, uint16_t range, bool ambush, bool closeCombat,
                     bool fist, bool estimate) {
    // A unit whose suppression has reached its strength has nothing left to fire with and is
    // turned down here.
    if (!InitCombatSlot(SLOT_REACTING, candidate) || gCombatSlots[SLOT_REACTING].effectiveStrength == 0) return false;
    // The argument order depends on the target: the defender slot goes first with the reacting
    // unit second, while for another target the reacting unit goes first.
    if (target == SLOT_DEFENDER)
        return ComputeCombatValues(SLOT_DEFENDER, SLOT_REACTING, range, ambush, closeCombat, fist, estimate);
    return ComputeCombatValues(SLOT_REACTING, target, range, ambush, closeCombat, fist, estimate);
}

// Slot 2 fires; a real reaction writes the reacting unit back, with its support mark when asked.
bool FinishReaction(UnitRecord* candidate, int32_t target, uint16_t range, bool reveal, bool markSupported,
                    bool estimate) {
    // Done before firing, so the copy written back below already carries the new spotting level.
    if (reveal) Reveal(candidate, estimate);
    const bool fired = FireAtSlot(SLOT_REACTING, target, range, false, estimate);
    // The whole unit is written back, whether or not the shot counted as fired. In an estimate the
    // record stays untouched.
    if (!estimate) {
        CombatSlot& slot = gCombatSlots[SLOT_REACTING];
        if (markSupported) slot.unit.flags |= UNIT_SUPPORTED;
        *candidate = slot.unit;
    }
    return fired;
}

void ShowReactionText(int32_t box, uint8_t table, int32_t line, bool clearMiddle) {
    ClearBox(1);
    if (clearMiddle) {
        ClearBox(3);
        ClearBox(2);
    }
    PrintBox(box, "%s", CombatText(table, line));
}

// What every reaction does once something fired at the target slot.
void AfterReaction(int32_t target, bool estimate, int32_t box, uint8_t table, int32_t line, bool clearMiddle) {
    if (!estimate) ShowReactionText(box, table, line, clearMiddle);
    // Losses are applied to the slot in an estimate too, so what follows reckons with the weakened
    // target.
    ApplySlotLosses(target, estimate, false);
    if (!estimate) WaitSeconds(1, true);
}

// Looks at the fixed attacker and defender slots. It asks for two ground units on the map no more
// than one hex apart, an attacker of a class below artillery, and no ambush.
bool BothOnGround(bool ambush) {
    const CombatSlot& a = gCombatSlots[SLOT_ATTACKER];
    const CombatSlot& d = gCombatSlots[SLOT_DEFENDER];
    return a.targetKind == KIND_GROUND && d.targetKind == KIND_GROUND && IsUnitOnMap(&a.unit) && IsUnitOnMap(&d.unit) &&
           !ambush && a.equipment.unitClass < CLASS_ARTILLERY && Distance(&a.unit, &d.unit) <= 1;
}

// The artillery unit nearest to the attacker that may fire at it; ties go to the first found, or
// with lastWins to the last.
UnitRecord* NearestArtillery(const UnitRecord& attacker, const UnitRecord& defender, bool estimate, bool lastWins,
                             bool counterBattery) {
    UnitRecord* best = nullptr;
    int32_t bestDistance = 0;
    ForEachEnemyUnit(attacker, [&](UnitRecord* u) {
        if (ClassOf(u) != CLASS_ARTILLERY || IsSameUnit(u, &defender) || !HasAmmo(u)) return true;
        if (!EstimatorKnows(u, estimate, kRevealedLevel)) return true;
        // A unit that has already given support is passed over, unless it has leader power 6 or,
        // for counter-battery fire, carries the EQUIP_MLRS flag.
        if (u->flags & UNIT_SUPPORTED) {
            const EquipRecord* e = GetUnitEquip(u);
            const bool mlrs = counterBattery && e && (e->flags & EQUIP_MLRS);
            if (!mlrs && !UnitHasLeaderPower(u, 6)) return true;
        }
        const int32_t d = Distance(u, &attacker);
        if (d > GetUnitRange(u)) return true;
        // With guns at distances 3, 2 and 2, the first of the two at 2 is chosen, or the second
        // with lastWins.
        if (!best || d < bestDistance || (lastWins && d == bestDistance)) best = u, bestDistance = d;
        return true;
    });
    return best;
}

}  // namespace

const char* CombatText(uint8_t table, int32_t line) {
    return TextOrEmpty(GetText(table, line));
}

CombatSlot* GetCombatSlot(int32_t index) {
    return index >= 0 && index < kCombatSlots ? &gCombatSlots[index] : nullptr;
}

// Base equipment 0, or an index beyond the table, counts as no value. Each attachment adds 8, so a
// base of 100 with one attachment gives 108.
uint16_t GetUnitPointValue(const UnitRecord* unit) {
    if (!unit) return 0;
    const uint16_t base =
        unit->baseEquip != 0 && unit->baseEquip < gEquipCount ? gEquipTable[unit->baseEquip].value : 0;
    return static_cast<uint16_t>(base + (unit->attachment1 ? 8 : 0) + (unit->attachment2 ? 8 : 0));
}

// Fills a slot with a copy of the unit and its equipment. On failure the slot keeps its old
// contents, so callers must check the result before using it.
bool InitCombatSlot(int32_t index, const UnitRecord* unit) {
    CombatSlot* slot = GetCombatSlot(index);
    if (!unit || !slot) return false;
    // A unit off the map is refused, except as the attacker in an air strike estimate.
    if (unit->status < UNIT_ON_MAP && !(index == SLOT_ATTACKER && gAirStrikeEstimate)) return false;
    std::memset(slot, 0, sizeof *slot);
    slot->unit = *unit;
    const EquipRecord* equip = GetUnitEquip(unit);
    if (equip) slot->equipment = *equip;
    // Scales with level: 108 points give 54 at level 0 and 216 at level 3.
    slot->pointValue = static_cast<uint16_t>(GetUnitPointValue(unit) * (unit->level + 1) / 2);
    slot->startStrength = slot->effectiveStrength = unit->strength;
    const uint8_t c = equip ? equip->unitClass : uint8_t{CLASS_NONE};
    // The kind depends on the order of the class numbers: up to air defence is ground, up to air
    // transport is air, the rest naval. A defender that is the attacker itself becomes KIND_SELF,
    // so the attacker slot must be filled before the defender slot.
    if (!equip)
        slot->targetKind = KIND_NONE;
    else if (index == SLOT_DEFENDER && IsSameUnit(unit, &gCombatSlots[SLOT_ATTACKER].unit))
        slot->targetKind = KIND_SELF;
    else
        slot->targetKind = c <= CLASS_AIR_DEFENSE ? KIND_GROUND : c <= CLASS_AIRTRANS ? KIND_AIR : KIND_NAVAL;
    // Suppressed strength does not fight: strength 10 with suppression 4 leaves 6, and suppression
    // of 10 or more leaves 0. startStrength keeps the full 10.
    slot->effectiveStrength =
        unit->strength > unit->suppression ? static_cast<uint8_t>(unit->strength - unit->suppression) : 0;
    return true;
}

uint8_t GetSlotTargetKind(int32_t index) {
    const CombatSlot* slot = GetCombatSlot(index);
    return slot ? slot->targetKind : uint8_t{KIND_NONE};
}

// An artillery attacker counts only in an ambush, and a helicopter only when heliToo is set. The
// defender must be a ground unit on the map.
bool IsGroundEngagement(const UnitRecord* attacker, const UnitRecord* defender, bool ambush, bool heliToo) {
    if (!IsUnitOnMap(attacker) || !IsUnitOnMap(defender)) return false;
    if (ClassOf(defender) > CLASS_AIR_DEFENSE) return false;
    const uint8_t c = ClassOf(attacker);
    if (heliToo && c == CLASS_HELICOPTER) return true;
    return c <= CLASS_AIR_DEFENSE && (c != CLASS_ARTILLERY || ambush);
}

// An index outside the slots answers false, the same as an attacker that can still fight. With
// quiet set, only the answer is given.
bool CheckAttackerSpent(int32_t index, bool quiet) {
    const CombatSlot* slot = GetCombatSlot(index);
    if (!slot || slot->effectiveStrength != 0) return false;
    if (!quiet) {
        PrintBox(2, "%s", CombatText(TEXT_GUI, TEXT_ATTACKER_SPENT));
        ClearBox(1);
        ClearBox(3);
        WaitSeconds(1, true);
    }
    return true;
}

bool FireAirCover(int32_t attacker, int32_t defender, bool estimate, bool ambush) {
    // Copies, not references, so the tests below keep using the units as they stood before any
    // cover fired.
    const UnitRecord a = gCombatSlots[attacker].unit;
    const UnitRecord d = gCombatSlots[defender].unit;
    if (!IsGroundEngagement(&a, &d, ambush, true)) return false;
    const bool fist = UnitHasAttachment(&d, ATTACH_FIST);
    bool any = false;
    // Rounds 0 to 5 look at the neighbouring hexes and round 6 at the defender's own hex, where x
    // and y stay unchanged.
    for (int32_t k = 0; k <= 6; ++k) {
        int32_t x = d.x, y = d.y;
        if (k < 6 && !GetNeighbourHex(kNeighbourDirections[k], &x, &y)) continue;
        const MoveCell* cell = GetMoveCell(x, y);
        UnitRecord* u = cell ? GetUnitPtr(cell->airPlayer, cell->airUnit) : nullptr;
        if (!IsUnitOnMap(u) || u->side == a.side || !IsActivePlayer(u->player)) continue;
        if (u->airMission != kAirCoverMission || !HasAmmo(u) || u->strength <= u->suppression) continue;
        // Level 2 is enough for an estimate to count air cover; the other reactions ask for 3.
        if (!EstimatorKnows(u, estimate, 2)) continue;
        if (!PrepareReaction(u, attacker, 1, false, false, fist, estimate)) continue;
        // FinishReaction stands before the "or" on purpose: with any first, the short circuit
        // would keep further aircraft from firing after the first success.
        any = FinishReaction(u, attacker, 1, false, false, estimate) || any;
    }
    // Losses are applied once, after the last aircraft has fired, so they cover the combined fire.
    if (any) AfterReaction(attacker, estimate, 2, TEXT_GUI, TEXT_AIR_COVER, true);
    return any;
}

bool FireAdaCover(int32_t attacker, int32_t defender, bool estimate) {
    // Covers a surface target against an attacking aircraft; a fight between two aircraft draws no
    // such fire.
    if (GetSlotTargetKind(attacker) != KIND_AIR || GetSlotTargetKind(defender) == KIND_AIR) return false;
    const UnitRecord a = gCombatSlots[attacker].unit;
    const UnitRecord d = gCombatSlots[defender].unit;
    bool any = false;
    ForEachEnemyUnit(a, [&](UnitRecord* u) {
        if (ClassOf(u) != CLASS_AIR_DEFENSE || IsSameUnit(u, &d) || !HasAmmo(u)) return true;
        if (!EstimatorKnows(u, estimate, kRevealedLevel)) return true;
        const int32_t range = Distance(u, &a);
        if (range > GetUnitRange(u)) return true;
        // Has to run before the test below, because it works out the attacker's attack value
        // against this very unit.
        if (!PrepareReaction(u, attacker, static_cast<uint16_t>(range), false, false, false, estimate)) return true;
        // An aircraft that could hit this unit itself draws no cover fire from it.
        if (gCombatSlots[attacker].attack != 0) return true;
        // The true distance has already gone into the combat values; the shot itself is made as at
        // range 1.
        any = FinishReaction(u, attacker, 1, true, false, estimate) || any;
        return true;
    });
    if (any) AfterReaction(attacker, estimate, 2, TEXT_GUI, TEXT_ADA_COVER, true);
    return any;
}

bool FireDefensiveArtillery(int32_t attacker, int32_t defender, bool estimate, bool ambush, bool closeCombat) {
    const UnitRecord a = gCombatSlots[attacker].unit;
    const UnitRecord d = gCombatSlots[defender].unit;
    // Leader power 41 on the attacker shuts out defensive artillery in close combat.
    if (!BothOnGround(ambush) || (closeCombat && UnitHasLeaderPower(&a, 41))) return false;
    const bool fist = UnitHasAttachment(&d, ATTACH_FIST);
    UnitRecord* gun = NearestArtillery(a, d, estimate, false, false);
    if (!gun) return false;
    // Two distances matter: the one to the attacker goes into the combat values, the one to the
    // defender into the shot and the choice of text.
    const int32_t toAttacker = Distance(gun, &a), toDefender = Distance(gun, &d);
    if (!PrepareReaction(gun, attacker, static_cast<uint16_t>(toAttacker), false, false, fist, estimate)) return false;
    // Artillery that does not stand beside the defender fires half its shots.
    if (!FinishReaction(gun, attacker, static_cast<uint16_t>(toDefender), true, true, estimate)) return false;
    AfterReaction(attacker, estimate, 3, TEXT_GUI, toDefender <= 1 ? TEXT_ARTILLERY_NEAR : TEXT_ARTILLERY_FAR, false);
    return true;
}

bool FireLeaderSupport(int32_t attacker, int32_t defender, bool estimate, bool ambush, bool closeCombat) {
    const UnitRecord a = gCombatSlots[attacker].unit;
    const UnitRecord d = gCombatSlots[defender].unit;
    if (!BothOnGround(ambush)) return false;
    UnitRecord* leader = nullptr;
    ForEachEnemyUnit(a, [&](UnitRecord* u) {
        if ((u->flags & UNIT_SUPPORTED) || !UnitHasLeaderPower(u, 38) || !HasAmmo(u)) return true;
        if (!EstimatorKnows(u, estimate, kRevealedLevel)) return true;
        // The leader must be within one hex of both the attacker and the defender.
        if (Distance(u, &a) > 1 || Distance(u, &d) > 1) return true;
        leader = u;
        // The first unit that fits is taken and the walk ends, so at most one leader supports an
        // attack.
        return false;
    });
    if (!leader || !PrepareReaction(leader, attacker, 1, false, closeCombat, false, estimate)) return false;
    if (!FinishReaction(leader, attacker, 1, true, true, estimate)) return false;
    AfterReaction(attacker, estimate, 3, TEXT_GUI, TEXT_LEADER_SUPPORT, false);
    return true;
}

bool FireCounterBattery(int32_t attacker, int32_t defender, bool estimate, bool ambush) {
    const UnitRecord a = gCombatSlots[attacker].unit;
    const UnitRecord d = gCombatSlots[defender].unit;
    // Applies to artillery firing from the map outside an ambush. Leader power 42 on the attacker
    // prevents the answer.
    if (ClassOf(&a) != CLASS_ARTILLERY || !IsUnitOnMap(&a) || ambush || UnitHasLeaderPower(&a, 42)) return false;
    UnitRecord* gun = NearestArtillery(a, d, estimate, true, true);
    if (!gun) return false;
    if (!PrepareReaction(gun, attacker, static_cast<uint16_t>(Distance(gun, &a)), false, false, false, estimate))
        return false;
    // Range 2 stands in for the real distance, which only went into the combat values. By the rule
    // noted in FireDefensiveArtillery, a gun not beside its target's defender fires half its
    // shots.
    if (!FinishReaction(gun, attacker, 2, true, true, estimate)) return false;
    AfterReaction(attacker, estimate, 3, TEXT_MISC, TEXT_COUNTER_BATTERY, false);
    return true;
}

bool FireHiddenADA(bool duringMission, bool fromMessage) {
    UnitRecord* air = GetUnitPtr(gCurrentPlayer, gCurrentUnit);
    if (!gFogOfWar || !air) return false;
    // Kept so that the roll state can be put back at the end; a recording already under way goes
    // on afterwards.
    const uint8_t wasRecording = gRollRecord, wasReplaying = gRollReplay;
    // A move made here starts a fresh roll table and records into it, unless a recording is
    // already running. A move that came by message replays rolls instead, so both machines reach
    // the same result.
    if (!fromMessage && !gRollRecord) {
        ResetRollTable();
        gRollRecord = 1;
        gRollReplay = 0;
    } else if (fromMessage) {
        gRollReplay = 1;
    }
    const uint8_t c = ClassOf(air);
    bool any = false;
    // The aircraft takes the defender slot here, and the hidden units fire at it one after another
    // from the reacting slot.
    if (IsUnitOnMap(air) && c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS && InitCombatSlot(SLOT_DEFENDER, air)) {
        const bool lowFlier = c == CLASS_HELICOPTER || air->airMission == 3;
        UnitRecord* lastFirer = nullptr;
        ForEachEnemyUnit(*air, [&](UnitRecord* u) {
            const uint8_t uc = ClassOf(u);
            if ((uc != CLASS_FLAK && uc != CLASS_AIR_DEFENSE) || !HasAmmo(u)) return true;
            const EquipRecord* e = GetUnitEquip(u);
            if (lowFlier && e && (e->flags & EQUIP_DEF_HELI_ATTACK)) return true;
            const int32_t range = Distance(u, air);
            // During a mission, a unit not yet revealed holds its fire unless the aircraft is
            // within one hex.
            if (duringMission && gFogOfWar && range > 1 && SpottedLevel(u) < kRevealedLevel) return true;
            // Flak reaches exactly one hex. Air defence reaches its full range, but fires at an
            // aircraft in its own hex only during a mission.
            const bool inReach =
                uc == CLASS_FLAK ? range == 1 : range <= GetUnitRange(u) && (range > 0 || duringMission);
            // The walk goes on, but once the aircraft is destroyed no further unit spends a shot
            // on it.
            if (!inReach || IsSlotDestroyed(SLOT_DEFENDER)) return true;
            if (!PrepareReaction(u, SLOT_DEFENDER, static_cast<uint16_t>(range), true, false, false, false))
                return true;
            if (FinishReaction(u, SLOT_DEFENDER, 1, true, false, false)) any = true, lastFirer = u;
            return true;
        });
        if (any) {
            ShowReactionText(2, TEXT_GUI, TEXT_ADA_COVER, true);
            ApplySlotLosses(SLOT_DEFENDER, false, false);
            WaitSeconds(1, true);
            const MoveCell* cell = GetMoveCell(air->x, air->y);
            const UnitRecord* above = cell ? GetUnitPtr(cell->airPlayer, cell->airUnit) : nullptr;
            // Another unit already holds the air place of this hex, so a surviving helicopter has
            // to give way below.
            const bool crowded = IsUnitOnMap(above) && !IsSameUnit(above, air);
            // The last unit that fired is loaded again, because later candidates may have
            // overwritten the reacting slot without firing.
            if (!IsSlotDestroyed(SLOT_DEFENDER) && c == CLASS_HELICOPTER && crowded && lastFirer &&
                InitCombatSlot(SLOT_REACTING, lastFirer)) {
                TryRetreat(SLOT_REACTING, SLOT_DEFENDER, false, true, fromMessage);
                WaitSeconds(1, true);
            }
            *air = gCombatSlots[SLOT_DEFENDER].unit;
            // Set after the slot has been copied back, since the copy would otherwise wipe the
            // mark.
            air->flags |= UNIT_HIDDEN_ADA_HIT;
            // Sent only from the machine where the move was made; a replayed move must not send
            // the message back.
            if (!fromMessage && !gRollReplay) MessageFireHiddenADA(gCurrentPlayer, gCurrentUnit, duringMission);
        }
    }
    gRollRecord = wasRecording;
    gRollReplay = wasReplaying;
    RequestRedraw(true);
    return any;
}

void TryLeaderAmbush(UnitRecord* unit) {
    if (!IsUnitOnMap(unit) || ClassOf(unit) >= CLASS_FIGHTER) return;
    ForEachEnemyUnit(*unit, [&](UnitRecord* it) {
        // Checked again for each candidate, because an earlier ambush may have destroyed the unit;
        // false then ends the walk.
        if (!IsUnitOnMap(unit)) return false;
        if ((it->flags & UNIT_SUPPORTED) || !UnitHasLeaderPower(it, 31)) return true;
        const int32_t range = Distance(it, unit);
        if (range > 1 || !CanAttack(it, unit, range, true, true, false)) return true;
        RotateToFaceEachOther(it, unit);
        // The moving unit is passed first and the ambusher second. If no attack comes about, the
        // ambusher keeps its support unspent and the next candidate is tried.
        if (!PerformAttack(unit, it, 0, true, false, true, true, false)) return true;
        // The mark uses up the ambusher's support, so this function passes it over while the mark
        // stands.
        if (IsUnitOnMap(it)) it->flags |= UNIT_SUPPORTED;
        UpdateMainButtons();
        // The fight may have removed or weakened units, so the reach of the current unit is worked
        // out anew if there still is one.
        if (UnitRecord* current = GetUnitPtr(gCurrentPlayer, gCurrentUnit)) FillMoveMaps(current, 255, 255);
        RequestRedraw(true);
        return true;
    });
}
