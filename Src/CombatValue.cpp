// Attack and defence values of a pair of combat slots.
#include "CombatValue.h"

#include "Attack.h"
#include "Calendar.h"
#include "CombatSlot.h"
#include "Debug.h"
#include "Hex.h"
#include "Leader.h"
#include "Pending.h"
#include "Spotting.h"
#include "UnitValue.h"
#include "Unitmove.h"

namespace {

// Works out the four numbers a pair of combat slots fights with, from the unit copies and
// equipment the slots already hold. ComputeCombatValues takes both attacks first, because a
// refused or pointless fight ends there, then picks the base defences by the kind of opponent,
// adds levels, and runs through the bonuses. The helpers supply terrain, leader and observer
// bonuses from the map and the player table. Results stay in local variables until the last step,
// so a false return comes before any attack or defence is stored in the slots.
constexpr int32_t kNeighbourDirections[6] = {0, 1, 3, 4, 5, 7};

// The ground a side is taken to fight on. The road flag counts in the river test alone, where it
// cancels the penalty.
struct SlotTerrain {
    int32_t terrain;
    bool road;
};

uint8_t ClassOf(const CombatSlot& slot) {
    return slot.equipment.unitClass;
}

SlotTerrain TerrainOf(const CombatSlot& slot, bool isDefender) {
    // Air units count as over clear terrain without a road, wherever they are. A defending
    // helicopter is the exception and gets the terrain of its hex, while an attacking one is
    // treated like the other aircraft.
    if (slot.targetKind == KIND_AIR && !(isDefender && ClassOf(slot) == CLASS_HELICOPTER))
        return {TERRAIN_CLEAR, false};
    return {GetHexTerrain(slot.unit.x, slot.unit.y), HexHasRoad(slot.unit.x, slot.unit.y)};
}

// The attack of one unit at another by the target's type; a type the rules do not know gives 0.
uint16_t AttackByTargetType(const UnitRecord* firer, const CombatSlot& target, bool quiet) {
    switch (target.equipment.targetType) {
        case TARGET_SOFT:
            return static_cast<uint16_t>(GetUnitSoftAttack(firer));
        case TARGET_HARD:
            return static_cast<uint16_t>(GetUnitHardAttack(firer));
        case TARGET_AIR:
            return static_cast<uint16_t>(GetUnitAirAttack(firer));
        case TARGET_HELI:
            return static_cast<uint16_t>(GetUnitHeliAttack(firer));
        default:
            NetLogPrint(quiet, "  ERROR : ATTACK Bad Defense Type \n");
            return 0;
    }
}

// The attack value of one side before its bonuses, 0 when it may not fire.
uint16_t BaseAttack(CombatSlot& firer, CombatSlot& target, uint16_t range, bool isAttacker, bool ambush,
                    bool closeCombat, bool quiet, bool* allowed) {
    *allowed = CanAttack(&firer.unit, &target.unit, range, isAttacker, ambush, closeCombat);
    // A refused firer gets 0 before its target type is looked at, so neither its level nor a later
    // bonus can raise the value.
    if (!*allowed) return 0;
    uint16_t value = closeCombat ? static_cast<uint16_t>(GetUnitCloseCombat(&firer.unit))
                                 : AttackByTargetType(&firer.unit, target, quiet);
    // The level goes through AdjustAttackValue, so an attack of 6 at level 3 becomes 9 while an
    // attack of 0 stays 0.
    AdjustAttackValue(&value, ADJUST_ADD, firer.unit.level);
    return value;
}

// A range test, so it depends on the air classes being numbered without a gap from fighter to
// helicopter; a class inserted between them would count as air.
bool IsAirAttackClass(uint8_t c) {
    return c >= CLASS_FIGHTER && c <= CLASS_HELICOPTER;
}

bool IsRiverWithoutRoad(const SlotTerrain& t, const CombatSlot& slot) {
    return (t.terrain == TERRAIN_RIVER || t.terrain == TERRAIN_STREAM) && !t.road && slot.equipment.medium != 1;
}

// Entrenchment and terrain for one side's defence.
uint16_t TerrainDefence(const CombatSlot& self, const CombatSlot& other, int32_t terrain, bool twiceEntrenched) {
    // Here self is the side being protected and other the one whose engineers or leader may cancel
    // that protection. The attacker's own hex is worked out with the roles swapped.
    const int32_t mode = GetTerrainDefenseMode(&self.unit, &other.unit, terrain);
    uint16_t bonus = 0;
    if (mode == TERRAIN_DEFENSE_ENTRENCHED)
        bonus = static_cast<uint16_t>(self.unit.entrenchLevel * (twiceEntrenched ? 2 : 1));
    // A terrain number outside the table adds nothing, but entrenchment found above still counts.
    // With entrenchment 3, counted twice, and a terrain rate of 2 the bonus is 3 * 2 + 2 = 8; a
    // helicopter takes half the rate and gets 7.
    if (mode != TERRAIN_DEFENSE_NONE && terrain >= 0 && terrain < TERRAIN_COUNT) {
        const uint16_t rate = gTerrainEntrenchRate[terrain];
        bonus = static_cast<uint16_t>(bonus + (ClassOf(self) == CLASS_HELICOPTER ? rate / 2 : rate));
    }
    return bonus;
}

// The levels of the leaders with power 20 around a unit, on its own side and in its own layer.
uint16_t NeighbourLeaderBonus(const CombatSlot& slot) {
    uint16_t bonus = 0;
    const bool air = slot.equipment.medium == 1;
    // The six directions are not consecutive numbers (2 and 6 are left out), so the loop walks the
    // table instead of counting.
    for (int32_t dir : kNeighbourDirections) {
        // GetNeighbourHex moves the coordinates it is given, so they start again from the slot's
        // hex in each round.
        int32_t nx = slot.unit.x, ny = slot.unit.y;
        if (!GetNeighbourHex(dir, &nx, &ny)) continue;
        const MoveCell* cell = GetMoveCell(nx, ny);
        if (!cell) continue;
        const UnitRecord* u =
            air ? GetUnitPtr(cell->airPlayer, cell->airUnit) : GetUnitPtr(cell->surfacePlayer, cell->surfaceUnit);
        // The test is by side, so a leader of an allied player counts too. Bonuses add up:
        // neighbours with the power at levels 2 and 3 give 5.
        if (IsUnitOnMap(u) && u->side == slot.unit.side && UnitHasLeaderPower(u, 20))
            bonus = static_cast<uint16_t>(bonus + u->level);
    }
    return bonus;
}

// Looks for a unit with the FIST attachment on the attacker's side, whichever active player owns
// it, standing on the target's hex or next to it. The first one found ends the search, since a
// second would not raise the bonus.
bool FindFistObserver(const CombatSlot& att, const CombatSlot& def, bool quiet) {
    for (int32_t p = 0; p < kPlayers; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side != att.unit.side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* u = GetUnitPtr(p, i);
            if (!IsUnitOnMap(u) || !UnitHasAttachment(u, ATTACH_FIST)) continue;
            if (HexDistance(u->x, u->y, def.unit.x, def.unit.y) > 1) continue;
            NetLogPrint(quiet, "%s has (%d) = FST \n", TextOrEmpty(GetUnitName(u)), ATTACH_FIST);
            return true;
        }
    }
    return false;
}

}  // namespace

void AdjustAttackValue(uint16_t* value, int32_t mode, int32_t amount) {
    if (!value || *value == 0) return;
    if (mode == ADJUST_ADD) {
        *value = static_cast<uint16_t>(*value + amount);
    } else {
        *value = *value > amount ? static_cast<uint16_t>(*value - amount) : uint16_t{1};
    }
}

// The order of the tests decides which power wins. Power 30 of the defender beats everything the
// attacker has, and an engineer with power 26 attacking a city gets the full cancellation, not
// just the loss of entrenchment.
int32_t GetTerrainDefenseMode(const UnitRecord* defender, const UnitRecord* attacker, int32_t terrain) {
    if (UnitHasLeaderPower(defender, 30)) return TERRAIN_DEFENSE_ENTRENCHED;
    if (UnitHasLeaderPower(attacker, 26) && (terrain == TERRAIN_CITY || terrain == TERRAIN_PORT))
        return TERRAIN_DEFENSE_NONE;
    // A unit without equipment simply counts as no engineer.
    const EquipRecord* equip = GetUnitEquip(attacker);
    const bool engineer = equip && (equip->flags & EQUIP_ENGINEER_0);
    if (!engineer && !UnitHasLeaderPower(attacker, 21)) return TERRAIN_DEFENSE_ENTRENCHED;
    return TERRAIN_DEFENSE_TERRAIN;
}

bool ComputeCombatValues(int32_t attSlot, int32_t defSlot, uint16_t range, bool ambush, bool closeCombat, bool fist,
                         bool quiet) {
    CombatSlot* attP = GetCombatSlot(attSlot);
    CombatSlot* defP = GetCombatSlot(defSlot);
    if (!attP || !defP) return false;
    CombatSlot& att = *attP;
    CombatSlot& def = *defP;
    NetLogPrint(quiet, "Attacker = %s   Defender = %s \n", TextOrEmpty(GetUnitName(&att.unit)),
                TextOrEmpty(GetUnitName(&def.unit)));
    const uint8_t attClass = ClassOf(att), defClass = ClassOf(def);

    // The search is made for the main attacker's artillery alone. A caller that passes fist as
    // true gets the bonus without a search, whatever the slot or class.
    if (attSlot == SLOT_ATTACKER && attClass == CLASS_ARTILLERY && !fist) fist = FindFistObserver(att, def, quiet);

    const SlotTerrain defTerrain = TerrainOf(def, true);
    // Close combat takes place in the defender's hex, so both sides share its terrain. On a river
    // without a road each ground side then hands the other the same river bonus.
    const SlotTerrain attTerrain = closeCombat ? defTerrain : TerrainOf(att, false);

    bool allowed = false;
    uint16_t attAttack = BaseAttack(att, def, range, true, ambush, closeCombat, quiet, &allowed);
    // In an ambush the calculation goes on with an attack of 0, so that the side lying in wait can
    // still fire at a unit that may not fire back.
    if (!allowed && !ambush) return false;
    NetLogPrint(quiet, "  Level = %d attAttack = %d \n", att.unit.level, attAttack);
    // The defender's permission is not tested here: one that may not fire has an attack of 0 and
    // still needs a defence value.
    uint16_t defAttack = BaseAttack(def, att, range, false, ambush, closeCombat, quiet, &allowed);
    if (attAttack == 0 && defAttack == 0) return false;

    uint16_t attDefend = 0, defDefend = 0;
    if (!closeCombat) {
        // The defence used depends on who is shooting, so the attacker's is chosen by the
        // defender's class and the other way round below. Artillery matters in one direction: an
        // artillery attacker meets indirect defence, but an artillery defender faces the
        // attacker's ground defence.
        if (IsAirAttackClass(defClass)) {
            attDefend = static_cast<uint16_t>(GetUnitAirDefense(&att.unit));
            NetLogPrint(quiet, "  attacker ATTACK_FROM_AIR \n");
        } else {
            attDefend = att.equipment.groundDefense;
            NetLogPrint(quiet, "  attacker ATTACK_FROM_GROUND \n");
        }
        if (attClass == CLASS_ARTILLERY) {
            defDefend = def.equipment.indirectDefense;
            NetLogPrint(quiet, "  defender ATTACK_FROM_INDIRECT \n");
        } else if (IsAirAttackClass(attClass)) {
            defDefend = static_cast<uint16_t>(GetUnitAirDefense(&def.unit));
            NetLogPrint(quiet, "  defender ATTACK_FROM_AIR \n");
        } else {
            defDefend = def.equipment.groundDefense;
            // These two additions belong to the ground case, so they do not count against
            // artillery or aircraft. The antitank one also needs the unit to be in the defender's
            // slot.
            if (defClass == CLASS_TAC_BOMBER && def.unit.airMission == 4)
                defDefend = static_cast<uint16_t>(defDefend + 6);
            if (defClass == CLASS_ANTITANK && defSlot == SLOT_DEFENDER)
                defDefend = static_cast<uint16_t>(defDefend + 4);
            NetLogPrint(quiet, "  defender ATTACK_FROM_GROUND \n");
        }
    } else {
        // In close combat the same rating serves as attack and as defence, and the equipment's
        // ground, air and indirect defences play no part.
        attDefend = static_cast<uint16_t>(GetUnitCloseCombat(&att.unit));
        defDefend = static_cast<uint16_t>(GetUnitCloseCombat(&def.unit));
        if (UnitHasLeaderPower(&att.unit, 1)) {
            attDefend = static_cast<uint16_t>(attDefend + 4);
            AdjustAttackValue(&attAttack, ADJUST_ADD, 4);
        }
        if (UnitHasLeaderPower(&def.unit, 1)) {
            defDefend = static_cast<uint16_t>(defDefend + 4);
            AdjustAttackValue(&defAttack, ADJUST_ADD, 4);
        }
    }

    // Defences alone take the level here, since BaseAttack has already added it to the attacks.
    attDefend = static_cast<uint16_t>(attDefend + att.unit.level);
    defDefend = static_cast<uint16_t>(defDefend + def.unit.level);
    NetLogPrint(quiet, "  After Level %d,%d \n", attDefend, defDefend);

    // Each bonus of the list below goes to one side's attack, defence or both.
    auto bonusAtt = [&](int32_t attack, int32_t defence) {
        // The two halves behave differently: a unit with attack 0 gains nothing from a 4, 4 bonus
        // in attack but does gain 4 in defence.
        AdjustAttackValue(&attAttack, ADJUST_ADD, attack);
        attDefend = static_cast<uint16_t>(attDefend + defence);
    };
    auto bonusDef = [&](int32_t attack, int32_t defence) {
        AdjustAttackValue(&defAttack, ADJUST_ADD, attack);
        defDefend = static_cast<uint16_t>(defDefend + defence);
    };

    // The comma ties the log line to the bonus under a single if. Splitting it into two statements
    // without braces would print the line in every fight.
    if (fist) bonusAtt(4, 0), NetLogPrint(quiet, "  FIST_ATTACHMENT_FPF_BONUS \n");
    // A unit caught in the river helps its opponent, so the defender's terrain raises the
    // attacker's values.
    if (IsRiverWithoutRoad(defTerrain, def)) bonusAtt(4, 4), NetLogPrint(quiet, "  RIVER_BONUS defender \n");
    if (IsRiverWithoutRoad(attTerrain, att)) bonusDef(4, 4), NetLogPrint(quiet, "  RIVER_BONUS attacker \n");
    if (ambush) bonusDef(4, 4), NetLogPrint(quiet, "  AMBUSH_BONUS \n");
    // Relies on the weather values being ordered, with rain and everything after it counting as
    // bad.
    if (!closeCombat && gWeather >= WEATHER_RAIN && gWeatherSpotting) {
        bonusAtt(0, 3), bonusDef(0, 3);
        NetLogPrint(quiet, "  BAD WEATHER BONUS \n");
    }
    if (gWeather != WEATHER_FAIR && gWeatherSpotting) {
        if (attClass == CLASS_AIR_DEFENSE && def.equipment.targetType == TARGET_AIR) bonusAtt(2, 0);
        if (defClass == CLASS_AIR_DEFENSE && att.equipment.targetType == TARGET_AIR) bonusDef(2, 0);
        NetLogPrint(quiet, "  ADA_OVERCAST_BONUS \n");
    }
    if (attClass == CLASS_INFANTRY && defClass == CLASS_ANTITANK)
        bonusAtt(0, 2), NetLogPrint(quiet, "  INFANTRY_VS_AT_BONUS \n");
    if (attClass == CLASS_ARTILLERY && ambush) bonusDef(0, 3), NetLogPrint(quiet, "  ARTILLEY_DEFENSE_BONUS \n");
    if (defClass == CLASS_ARTILLERY) bonusAtt(0, 3), NetLogPrint(quiet, "  ARTILLEY_DEFENSE_BONUS \n");
    if (attClass == CLASS_ARTILLERY && !ambush) {
        // The low four bits hold the spotting level. A value of 0x12 gives level 2 and the target
        // 4 more defence, level 3 gives 2, and other levels give nothing.
        const int32_t spotted = def.unit.spotted & 0x0F;
        if (spotted == 3) bonusDef(0, 2), NetLogPrint(quiet, "  ARTILLEY_VS_PARTIAL_DEFENSE_BONUS \n");
        if (spotted == 2) bonusDef(0, 4), NetLogPrint(quiet, "  ARTILLEY_VS_BLIT_DEFENSE_BONUS \n");
    }
    // Artillery makes the target's entrenchment count twice, so level 3 is worth 6 before the
    // terrain is added.
    bonusDef(0, TerrainDefence(def, att, defTerrain.terrain, attClass == CLASS_ARTILLERY));
    NetLogPrint(quiet, "  USE_ENTRENCH USE_TERRAIN defender %d \n", defDefend);
    // An attacker keeps the protection of its own hex when it has not moved and is neither
    // ambushed nor going into close combat.
    if (!ambush && !closeCombat && !(att.unit.flags & UNIT_MOVED)) {
        bonusAtt(0, TerrainDefence(att, def, attTerrain.terrain, false));
        NetLogPrint(quiet, "  USE_ENTRENCH USE_TERRAIN attacker %d \n", attDefend);
    }
    if (att.targetKind == KIND_AIR && def.targetKind == KIND_GROUND && UnitHasLeaderPower(&att.unit, 25))
        bonusAtt(4, 0), NetLogPrint(quiet, "  LEADER_POWER_STRAFFER \n");
    if (UnitHasLeaderPower(&att.unit, 9)) bonusAtt(2, 2), NetLogPrint(quiet, "  LEADER_POWER_ATTACK \n");
    if (UnitHasLeaderPower(&def.unit, 10)) bonusDef(2, 2), NetLogPrint(quiet, "  LEADER_POWER_DEFEND \n");
    // Earlier attacks on the same defender wear it down by 2 each: after 3 attacks a defence of 9
    // falls to 3 and one of 5 stops at 0. It comes before the neighbouring leaders' bonus, which
    // therefore still counts in full on top of a defence reduced to 0.
    if (attSlot == SLOT_ATTACKER && attClass != CLASS_ARTILLERY && attClass != CLASS_TAC_BOMBER) {
        const uint16_t ganged = static_cast<uint16_t>((def.unit.attacksTaken * 2) % 256);
        defDefend = defDefend > ganged ? static_cast<uint16_t>(defDefend - ganged) : uint16_t{0};
        NetLogPrint(quiet, "  GANE_UP_BONUS %d \n", ganged);
    }
    // Reacting fire gets no help from leaders around the firer, but its target does from those
    // around it.
    if (attSlot != SLOT_REACTING) {
        const uint16_t lead = NeighbourLeaderBonus(att);
        if (lead) bonusAtt(lead, lead), NetLogPrint(quiet, "  LEADER_POWER_LEADER attacker \n");
    }
    const uint16_t lead = NeighbourLeaderBonus(def);
    if (lead) bonusDef(lead, lead), NetLogPrint(quiet, "  LEADER_POWER_LEADER defender \n");

    att.attack = attAttack;
    att.defence = attDefend;
    def.attack = defAttack;
    def.defence = defDefend;
    NetLogPrint(quiet, "final values = attacker = (%d,%d) defender = (%d,%d) \n", attAttack, attDefend, defAttack,
                defDefend);
    return true;
}
