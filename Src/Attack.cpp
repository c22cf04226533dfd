// The attack sequence and the attack test.
#include "Attack.h"

#include <algorithm>

#include "CombatSlot.h"
#include "CombatValue.h"
#include "Dossier.h"
#include "Drovak97.h"
#include "FireResolution.h"
#include "Frame.h"
#include "Gui.h"
#include "Hex.h"
#include "Leader.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "Random.h"
#include "Text.h"
#include "TextBox.h"
#include "Undo.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Victory.h"

// Resolves one unit's attack on another, either as a real attack that changes both units or as an
// estimate that leaves them alone. PerformAttack loads the two units into gCombatSlots, and
// reactions, the exchange of fire, counter battery and retreat all work on those slots. Only a
// real attack copies the slots back, at the very end, so until then the live records and the slots
// may differ. A tank attack first runs an estimate of itself to see whether the defender can be
// overrun. CanAttack, IsCloseCombat and HasLineOfFire hold the rules on who may fire at whom, and
// how.
uint8_t gInAttack = 0;
// Set only around the estimate that TryOverrun runs. It lets that one estimate through while
// gInAttack is set; other estimates are refused during a real attack.
uint8_t gOverrunEstimate = 0;
// Written by estimates only, from the defender's entrenchment, and cleared each time PerformAttack
// starts filling the slots.
uint8_t gEstimateDefenderEntrenched = 0;
const uint8_t gCloseTerrain[20] = {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0};

namespace {

enum AttackText : int32_t {
    TEXT_CLOSE_COMBAT = 206,
    TEXT_ATTACK = 207,
    TEXT_SUPPRESSED = 221,
    TEXT_LOSSES = 222,
    TEXT_OVERRUN = 325,
    TEXT_AMBUSH_GROUND = 437,
    TEXT_AMBUSH_AIR = 438,
    TEXT_AMBUSH_SHIP = 439,
};

// Who fires first in the main exchange.
enum FireOrder : int32_t {
    ATTACKER_FIRST = 0,
    DEFENDER_FIRST = 1,
    AT_ONCE = 2,
};

constexpr uint8_t kStrikeOnAirDefenseMission = 4;

uint8_t ClassOf(const UnitRecord* u) {
    const EquipRecord* e = GetUnitEquip(u);
    return e ? e->unitClass : uint8_t{CLASS_NONE};
}

// The basic attack value against the target's type, before any combat modifiers. Missing target
// equipment gives 0xFF, which falls to the default and yields 0; CanAttack reads 0 as "cannot fire
// at this target".
uint8_t RawAttack(const EquipRecord& e, const UnitRecord* target, bool closeCombat) {
    if (closeCombat) return e.closeCombat;
    const EquipRecord* te = GetUnitEquip(target);
    switch (te ? te->targetType : 0xFF) {
        case TARGET_SOFT:
            return e.softAttack;
        case TARGET_HARD:
            return e.hardAttack;
        case TARGET_AIR:
            return e.airAttack;
        case TARGET_HELI:
            return e.heliAttack;
        default:
            return 0;
    }
}

// The equipment flag that bars a unit from starting an attack on this type of target. CanAttack
// tests it only for the attacker outside an ambush, so such a unit can still return fire.
uint32_t ReturnOnlyFlag(const UnitRecord* target) {
    const EquipRecord* te = GetUnitEquip(target);
    switch (te ? te->targetType : 0xFF) {
        case TARGET_SOFT:
            return EQUIP_DEF_SOFT_ATTACK;
        case TARGET_HARD:
            return EQUIP_DEF_HARD_ATTACK;
        case TARGET_AIR:
            return EQUIP_DEF_AIR_ATTACK;
        case TARGET_HELI:
            return EQUIP_DEF_HELI_ATTACK;
        default:
            return 0;
    }
}

// The name the other side may know a unit by: under fog of war only its equipment, unless it
// has been seen clearly.
const char* ShownName(const UnitRecord* u) {
    // The low four bits of spotted hold the level; the high bits carry something else and must be
    // masked off before comparing.
    return TextOrEmpty((u->spotted & 0x0F) < 4 && gFogOfWar ? GetUnitEquipmentName(u) : GetUnitName(u));
}

// Only the defender's name is limited by fog of war; the attacker's is printed in full.
void ShowAnnouncement(int32_t line, const UnitRecord* attacker, const UnitRecord* defender) {
    PrintBox(2, "%s", CombatText(TEXT_GUI, line));
    PrintBox(3, "%s", ShownName(defender));
    PrintBox(1, "%s", TextOrEmpty(GetUnitName(attacker)));
    WaitSeconds(1, true);
}

void ClearCombatBoxes() {
    ClearBox(1);
    ClearBox(3);
    ClearBox(2);
}

// The tests run in order of weight: an ambush overrules all else, then leader power 12, which
// cancels out when both sides have it. Both slots must already be filled, since the last test
// reads targetKind and the equipment from them.
int32_t ChooseFireOrder(bool ambush) {
    const UnitRecord* a = &gCombatSlots[SLOT_ATTACKER].unit;
    const UnitRecord* d = &gCombatSlots[SLOT_DEFENDER].unit;
    if (ambush) return DEFENDER_FIRST;
    const bool aQuick = UnitHasLeaderPower(a, 12), dQuick = UnitHasLeaderPower(d, 12);
    if (aQuick && !dQuick) return ATTACKER_FIRST;
    if (dQuick && !aQuick) return DEFENDER_FIRST;
    if (gCombatSlots[SLOT_ATTACKER].targetKind == KIND_AIR && a->airMission == kStrikeOnAirDefenseMission &&
        gCombatSlots[SLOT_DEFENDER].equipment.unitClass == CLASS_AIR_DEFENSE)
        return ATTACKER_FIRST;
    return AT_ONCE;
}

// The main exchange of fire between the attacker's and the defender's slots.
void ExchangeFire(int32_t order, uint16_t range, bool groundEngagement, bool keepSuppression, bool estimate) {
    CombatSlot& att = gCombatSlots[SLOT_ATTACKER];
    const CombatSlot& def = gCombatSlots[SLOT_DEFENDER];
    // An entrenched attacker gives up a level to the return fire it draws.
    auto beforeDefenderFires = [&]() {
        // Runs just before the defender's fire, and only if that fire can happen. The test for a
        // level above 0 also keeps the unsigned level from wrapping round to 255.
        if (!estimate && def.attack && def.effectiveStrength && att.unit.entrenchLevel > 0) --att.unit.entrenchLevel;
    };
    auto attackerFires = [&]() { FireAtSlot(SLOT_ATTACKER, SLOT_DEFENDER, range, groundEngagement, estimate); };
    auto defenderFires = [&]() {
        beforeDefenderFires();
        FireAtSlot(SLOT_DEFENDER, SLOT_ATTACKER, range, groundEngagement, estimate);
    };
    switch (order) {
        case ATTACKER_FIRST:
            attackerFires();
            // Losses are applied before the other side answers, so a destroyed unit never fires
            // back. keepSuppression is passed on only for the defender's losses.
            ApplySlotLosses(SLOT_DEFENDER, estimate, keepSuppression);
            if (!IsSlotDestroyed(SLOT_DEFENDER)) {
                defenderFires();
                ApplySlotLosses(SLOT_ATTACKER, estimate, false);
            }
            break;
        case DEFENDER_FIRST:
            defenderFires();
            ApplySlotLosses(SLOT_ATTACKER, estimate, false);
            if (!IsSlotDestroyed(SLOT_ATTACKER)) {
                attackerFires();
                ApplySlotLosses(SLOT_DEFENDER, estimate, keepSuppression);
            }
            break;
        default:
            // Both sides fire before either takes its losses, so even a unit that is destroyed
            // here has fired.
            defenderFires();
            attackerFires();
            ApplySlotLosses(SLOT_ATTACKER, estimate, false);
            ApplySlotLosses(SLOT_DEFENDER, estimate, keepSuppression);
            break;
    }
}

// What an attack does to the defender's hold on its hex, or what an estimate learns of it.
void MarkDefender(bool closeCombat, bool estimate) {
    CombatSlot& att = gCombatSlots[SLOT_ATTACKER];
    CombatSlot& def = gCombatSlots[SLOT_DEFENDER];
    if (!estimate) {
        // Attacking raises the spotting level to at least 3 and leaves the high bits alone: 0x21
        // becomes 0x23.
        if ((att.unit.spotted & 0x0F) < 3) att.unit.spotted = static_cast<uint8_t>((att.unit.spotted & 0xF0) | 3);
        uint8_t& entrench = def.unit.entrenchLevel;
        if (att.equipment.flags & EQUIP_ENGINEER_4)
            entrench = 0;
        else
            entrench = static_cast<uint8_t>(std::max(0, entrench - (closeCombat ? 2 : 1)));
        // The entrenchment level falls by 2 in close combat and by 1 otherwise, but not below 0:
        // level 1 in close combat gives 1 - 2 = -1, stored as 0. The combat values have been
        // computed by now, so they saw the old level.
        def.unit.entrenchPoints = 0;
        if (att.targetKind == KIND_NAVAL && def.targetKind == KIND_NAVAL) def.unit.flags |= UNIT_SUPPORTED;
        if (def.unit.attacksTaken < 255) ++def.unit.attacksTaken;
    } else {
        gEstimateDefenderEntrenched = def.unit.entrenchLevel > 0;
    }
    // Applies to estimates too, so that a preview matches the attack. Strength 10 becomes 8 and 2
    // becomes 1; a strength of 0 is left alone, as the floor of 1 would otherwise revive it.
    if (UnitHasLeaderPower(&att.unit, 40) && def.effectiveStrength > 0)
        def.effectiveStrength = static_cast<uint8_t>(std::max(1, def.effectiveStrength - 2));
}

// The overrun of a defender that the estimate shows destroyed without loss: no dice, and the
// attacker keeps its rights. False when there is no overrun.
bool TryOverrun(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool show, bool local, bool fromMessage) {
    // Taken before the estimate, from the live unit; it weighs the defender's fire in the
    // experience sum below.
    const int32_t noted = std::max(0, defender->strength - defender->suppression);
    gOverrunEstimate = 1;
    const bool estimated = PerformAttack(attacker, defender, range, false, true, false, local, fromMessage);
    gOverrunEstimate = 0;
    CombatSlot& att = gCombatSlots[SLOT_ATTACKER];
    CombatSlot& def = gCombatSlots[SLOT_DEFENDER];
    // The order of the tests matters: if the estimate failed, the slots may hold old data and must
    // not be read. On refusal the slots still hold the estimate's results, and PerformAttack fills
    // them again for the normal attack.
    if (!estimated || def.unit.strength != 0 || att.unit.strength != attacker->strength) return false;
    const int32_t expectedLoss = defender->strength - def.unit.strength;

    RotateToFaceEachOther(attacker, defender);
    // The rotation turned the live units, but the slots are what gets copied back, so the new
    // facings must be carried over or they would be lost.
    att.unit.facing = attacker->facing;
    def.unit.facing = defender->facing;
    if (show) ShowAnnouncement(TEXT_OVERRUN, attacker, defender);
    ClearBox(2);
    PrintBox(3, "%s=%d, %s=%d", CombatText(TEXT_GUI, TEXT_LOSSES), defender->strength,
             CombatText(TEXT_GUI, TEXT_SUPPRESSED), 0);
    // PerformAttack clears this flag at the start of each real attack. EndAttackerAction is not
    // called for an overrun, so the attacker's attack and move flags stay as they were.
    att.unit.flags |= UNIT_RESTORE_ACTION;
    RecordKill(&att.unit, &def.unit);
    RemoveSlotUnit(def, true);
    gUndoAllowed = 0;
    // Experience per strength point destroyed, capped at 15. With def.attack 8, att.defence 10 and
    // noted 7, e1 is 4 * 7 / 10 = 2; with def.defence 6 and att.attack 9, e2 is 3. A defender of
    // strength 10 then gives 5 * 10 = 50.
    const int32_t e1 = def.attack == 0 ? 0 : std::max(1, def.attack + 6 - att.defence) * noted / 10;
    const int32_t e2 = std::max(1, def.defence + 6 - att.attack);
    AddExperience(static_cast<uint16_t>(std::min(15, e1 + e2) * expectedLoss), &att.unit);
    UseUnitAmmo(&att.unit);
    return true;
}

// The reactions before the main exchange; true when they left the attacker without shots.
bool RunReactions(bool estimate, bool ambush, bool closeCombat) {
    if (FireAirCover(SLOT_ATTACKER, SLOT_DEFENDER, estimate, ambush) && CheckAttackerSpent(SLOT_ATTACKER, estimate))
        return true;
    if (FireAdaCover(SLOT_ATTACKER, SLOT_DEFENDER, estimate) && CheckAttackerSpent(SLOT_ATTACKER, estimate))
        return true;
    if (FireDefensiveArtillery(SLOT_ATTACKER, SLOT_DEFENDER, estimate, ambush, closeCombat) && !ambush &&
        CheckAttackerSpent(SLOT_ATTACKER, estimate))
        return true;
    return FireLeaderSupport(SLOT_ATTACKER, SLOT_DEFENDER, estimate, ambush, closeCombat) && !ambush &&
           CheckAttackerSpent(SLOT_ATTACKER, estimate);
}

void StopDice() {
    gRollRecord = 0;
    gRollReplay = 0;
}

}  // namespace

// The bounds check comes first because the terrain number indexes a table of 20 entries; a number
// outside it counts as open.
bool IsCloseTerrain(int32_t terrain) {
    return terrain >= 0 && terrain < 20 && gCloseTerrain[terrain];
}

// Serves both directions of fire. With isAttacker false, the first argument is the unit returning
// fire and the second is the unit that started the attack, so the class tests on the target then
// look at the original attacker.
bool CanAttack(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool isAttacker, bool ambush,
               bool closeCombat) {
    UnitRecord* u = attacker;
    UnitRecord* t = defender;
    const EquipRecord* ue = GetUnitEquip(u);
    const EquipRecord* te = GetUnitEquip(t);
    if (!ue || !te || u->side == t->side) return false;
    if (u->ammo == 0 && gAmmoRule) return false;
    if (isAttacker && (u->flags & UNIT_ATTACKED)) return false;
    // In an ambush the attacker is the surprised side, as the defender fires first; against these
    // two leader powers it gets no shot.
    if (isAttacker && ambush && (UnitHasLeaderPower(t, 8) || UnitHasLeaderPower(t, 11))) return false;
    if (!isAttacker && !ambush && (ue->flags & EQUIP_NO_RETURN_FIRE) && te->unitClass <= CLASS_AIR_DEFENSE)
        return false;
    // A unit that has moved and stands in a river hex without a road cannot attack, unless it has
    // bridging equipment, the engineer flag or medium 1.
    if (isAttacker && (u->flags & UNIT_MOVED) && !UnitHasAttachment(u, ATTACH_BRIDGE_ENG) &&
        !(ue->flags & EQUIP_ENGINEER_2) && ue->medium != 1 && GetHexTerrain(u->x, u->y) == TERRAIN_RIVER &&
        !HexHasRoad(u->x, u->y))
        return false;
    if (range > GetUnitRange(u)) return false;
    // The line of fire is checked at range 2 only, where exactly one hex or one pair of hexes lies
    // between the units. Longer ranges are not checked.
    if (isAttacker && range == 2 && IsGroundEngagement(u, t, ambush, false) &&
        !HasLineOfFire(u->x, u->y, t->x, t->y, u->side))
        return false;
    if (RawAttack(*ue, t, closeCombat) == 0) return false;
    if (isAttacker && !ambush) {
        if (closeCombat ? (ue->flags & EQUIP_NO_CLOSE_ATTACK) != 0 : (ue->flags & ReturnOnlyFlag(t)) != 0) return false;
    }
    // Artillery draws no return fire, and air defence draws it only from helicopters. An ambush
    // lifts both limits.
    if (!isAttacker && !ambush && te->unitClass == CLASS_ARTILLERY) return false;
    if (!isAttacker && !ambush && te->unitClass == CLASS_AIR_DEFENSE && ue->unitClass != CLASS_HELICOPTER) return false;
    // Holds for both sides: outside a port, only tactical bombers and destroyers can fire at a
    // submarine.
    if (te->unitClass == CLASS_SUBMARINE && ue->unitClass != CLASS_TAC_BOMBER && ue->unitClass != CLASS_DESTROYER &&
        GetHexTerrain(t->x, t->y) != TERRAIN_PORT)
        return false;
    return true;
}

// Tells whether the neighbour in this direction stops the fire of the given side. A neighbour off
// the map does not block, nor do the side's own units or aircraft; the listed terrain blocks
// whoever stands there.
bool IsBlockingHex(int32_t x, int32_t y, int32_t direction, int32_t side) {
    int32_t nx = x, ny = y;
    if (!GetNeighbourHex(direction, &nx, &ny)) return false;
    const uint16_t terrain = GetHexTerrain(nx, ny);
    if (terrain == TERRAIN_CITY || terrain == TERRAIN_FOREST || terrain == TERRAIN_JUNGLE ||
        terrain == TERRAIN_MOUNTAIN)
        return true;
    for (int32_t p = 0; p < kPlayers; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* u = GetUnitPtr(p, i);
            if (!IsUnitOnMap(u) || u->x != nx || u->y != ny) continue;
            const uint8_t c = ClassOf(u);
            if (c < CLASS_FIGHTER || c > CLASS_AIRTRANS) return true;
        }
    }
    return false;
}

bool HasLineOfFire(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t side) {
    const int32_t direction = GetHexDirection(x1, y1, x2, y2);
    // The mask is a by-product of the GetHexDirection call above, so it is copied before anything
    // else can call that function again.
    const uint8_t tie = gDirectionTieMask;
    if (!tie) return !IsBlockingHex(x1, y1, direction, side);
    // Along a hex edge the line passes between two hexes: only both together block it.
    int32_t blocked = 0, candidates = 0;
    for (int32_t d = 0; d < 8; ++d) {
        if (!(tie & (1u << d))) continue;
        ++candidates;
        blocked += IsBlockingHex(x1, y1, d, side);
    }
    // With mask 0x06, directions 1 and 2 are candidates: one blocked gives 1 < 2 and the line is
    // open, two give 2 < 2 and it is closed.
    return blocked < candidates;
}

// Needs adjacent units, neither of medium 1, and close terrain under the defender. Artillery is
// drawn into it only by an ambush.
bool IsCloseCombat(const UnitRecord* attacker, const UnitRecord* defender, int32_t range, bool ambush) {
    const EquipRecord* ae = GetUnitEquip(attacker);
    const EquipRecord* de = GetUnitEquip(defender);
    if (range != 1 || !ae || !de) return false;
    if (ae->unitClass == CLASS_ARTILLERY && !ambush) return false;
    if (ae->medium == 1 || de->medium == 1) return false;
    const uint16_t terrain = GetHexTerrain(defender->x, defender->y);
    if (!IsCloseTerrain(terrain)) return false;
    if (terrain == TERRAIN_CITY || ae->unitClass == CLASS_INFANTRY) return true;
    const int32_t direction = GetHexDirection(attacker->x, attacker->y, defender->x, defender->y);
    // Outside a city, units other than infantry avoid close combat when a road leaves the
    // attacker's hex towards the defender; direction 3 tests bit 8 of roads.
    return !(GetMapHex(attacker->x, attacker->y)->roads & (1u << direction));
}

// Spends the attacker's right to attack, on the slot copy, so it takes effect when PerformAttack
// writes the slots back. Leader power 32 makes the first call set only its own flag; the next call
// finds that flag and ends the action normally.
void EndAttackerAction(bool estimate) {
    if (estimate) return;
    UnitRecord& unit = gCombatSlots[SLOT_ATTACKER].unit;
    if (UnitHasLeaderPower(&unit, 32) && !(unit.flags & UNIT_EXTRA_ATTACK_USED)) {
        unit.flags |= UNIT_EXTRA_ATTACK_USED;
        gUndoAllowed = 0;
        SaveUndoState(&unit);
        return;
    }
    unit.flags = (unit.flags | UNIT_FIRED | UNIT_ATTACKED) & ~UNIT_MAY_ATTACK;
    // A unit that moved before attacking is finished; one that has not moved keeps its move.
    if (unit.flags & UNIT_MOVED) unit.flags = (unit.flags | UNIT_DONE) & ~UNIT_MAY_MOVE;
}

bool PerformAttack(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool ambush, bool estimate, bool show,
                   bool local, bool fromMessage) {
    if (!attacker || !defender) return false;
    // An estimate may run inside a real attack (the overrun test): it leaves the attack's mark.
    const uint8_t outerInAttack = gInAttack;
    if (estimate) {
        if (gInAttack && !gOverrunEstimate) return false;
    } else {
        gInAttack = 1;
        gRollRecord = local ? 1 : 0;
        gRollReplay = local ? 0 : 1;
        // Only the machine that rolls starts with an empty table; a replay must keep the rolls it
        // is to read.
        if (local) ResetRollTable();
    }
    // Every exit after this point goes through here. An estimate leaves the dice switches alone,
    // since it may be running inside a real attack that is still recording or replaying.
    auto leave = [&](bool result) {
        if (estimate) {
            gInAttack = outerInAttack;
        } else {
            StopDice();
            gInAttack = 0;
        }
        return result;
    };

    gLeaderAvgResults = UnitHasLeaderPower(attacker, 39);
    const bool groundEngagement = IsGroundEngagement(attacker, defender, ambush, false);
    const bool closeCombat = IsCloseCombat(attacker, defender, range, ambush);
    if (!estimate) attacker->flags &= ~UNIT_RESTORE_ACTION;
    // The defender may retreat or be removed, so its hex is kept for the advance after the fight.
    const int32_t notedX = defender->x, notedY = defender->y;
    const uint16_t range16 = static_cast<uint16_t>(std::clamp(range, 0, 0xFFFF));

    // Excluding estimates also stops the overrun test from calling itself without end.
    const bool mayOverrun =
        !estimate && !ambush && range <= 1 && (ClassOf(attacker) == CLASS_TANK || UnitHasLeaderPower(attacker, 19));
    const bool overran = mayOverrun && TryOverrun(attacker, defender, range, show, local, fromMessage);
    if (!overran) {
        if (show && !estimate && ambush) {
            const uint8_t c = ClassOf(defender);
            PrintBox(2, "%s",
                     CombatText(TEXT_GUI, c < CLASS_FIGHTER     ? TEXT_AMBUSH_GROUND
                                          : c <= CLASS_AIRTRANS ? TEXT_AMBUSH_AIR
                                                                : TEXT_AMBUSH_SHIP));
            WaitSeconds(1, true);
        }
        gEstimateDefenderEntrenched = 0;
        if (range > GetUnitRange(attacker) || !InitCombatSlot(SLOT_ATTACKER, attacker) ||
            !InitCombatSlot(SLOT_DEFENDER, defender))
            return leave(false);
        const bool keepSuppression = ClassOf(attacker) == CLASS_TAC_BOMBER || UnitHasLeaderPower(attacker, 34);
        if (show && !estimate) {
            ShowAnnouncement(closeCombat ? TEXT_CLOSE_COMBAT : TEXT_ATTACK, attacker, defender);
            ClearCombatBoxes();
        }
        if (RunReactions(estimate, ambush, closeCombat)) {
            EndAttackerAction(estimate);
        } else {
            // The order is chosen after the reactions but before EndAttackerAction and
            // MarkDefender change the slots.
            const int32_t order = ChooseFireOrder(ambush);
            // Values that let neither side fire leave the exchange out; the rest of the attack
            // runs as ever, the same on every machine.
            const bool valuesOk =
                ComputeCombatValues(SLOT_ATTACKER, SLOT_DEFENDER, range16, ambush, closeCombat, false, estimate);
            EndAttackerAction(estimate);
            MarkDefender(closeCombat, estimate);
            if (valuesOk) ExchangeFire(order, range16, groundEngagement, keepSuppression, estimate);
            if (!estimate) WaitSeconds(1, true);
            FireCounterBattery(SLOT_ATTACKER, SLOT_DEFENDER, estimate, ambush);
            // Estimates never try a retreat.
            if (!estimate &&
                TryRetreat(SLOT_ATTACKER, SLOT_DEFENDER, closeCombat, false, fromMessage) == RETREAT_SURRENDERED)
                WaitSeconds(1, true);
        }
        // An estimate ends here, before the copy back, so the live units still have their old
        // strength and the difference from the slots is the expected loss.
        if (estimate) {
            if (show)
                ShowAttackPreview(attacker, defender, attacker->strength - gCombatSlots[SLOT_ATTACKER].unit.strength,
                                  defender->strength - gCombatSlots[SLOT_DEFENDER].unit.strength);
            return leave(true);
        }
    }

    const UnitRecord& att = gCombatSlots[SLOT_ATTACKER].unit;
    const UnitRecord& def = gCombatSlots[SLOT_DEFENDER].unit;
    // The attacker advances only if it survived and the defender has left its hex, by destruction
    // or retreat. This comes before the copy back so that the attacker's slot is still the current
    // record.
    if (closeCombat && IsUnitOnMap(&att) && UnitHasLeaderPower(&att, 26) &&
        (!IsUnitOnMap(&def) || def.x != notedX || def.y != notedY))
        AdvanceIntoHex(notedX, notedY, fromMessage);
    // Sent before the results are copied into the live units and before the dice are stopped. An
    // attack that itself came from a message is not sent on again.
    if (!fromMessage) MessageAttackUnit(attacker, defender, range, ambush, show);
    StopDice();
    *attacker = gCombatSlots[SLOT_ATTACKER].unit;
    *defender = gCombatSlots[SLOT_DEFENDER].unit;
    ClearCombatBoxes();
    // Losses, retreats and advances change which hexes can be reached, so the selected unit's move
    // maps are rebuilt from the records just written.
    if (UnitRecord* current = GetUnitPtr(gCurrentPlayer, gCurrentUnit)) FillMoveMaps(current, 255, 255);
    RequestRedraw(true);
    if (CheckVictory() != VICTORY_UNDECIDED) EndScenario();
    return leave(true);
}
