// Fire resolution, retreat and experience, on the combat slots.
#include "FireResolution.h"

#include <algorithm>

#include "Calendar.h"
#include "Campaign.h"
#include "CombatSlot.h"
#include "Dossier.h"
#include "Drovak97.h"
#include "HexCapture.h"
#include "Leader.h"
#include "MapPicture.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "Random.h"
#include "ScreenObject.h"
#include "Spotting.h"
#include "Text.h"
#include "TextBox.h"
#include "UnitValue.h"
#include "Unitmove.h"

// Works out fire between two combat slots and what follows from it. FireAtSlot turns the attack
// and defence difference and the shot count into losses and suppression that pile up on the target
// slot; ApplySlotLosses then takes them off the strength and clears them, and only after that do
// IsSlotDestroyed and TryRetreat see the outcome. A slot holds a copy of its unit, so changes
// meant for the map must also reach the real record. The estimate path uses the expected result in
// place of dice and leaves out ammo, experience, animation and removal, but it still changes the
// slots.
const int16_t gKillThreshold = 15;
// Adjusted rolls from 11 to 14 suppress; from gKillThreshold up they kill.
const int16_t gSuppressThreshold = 11;
// Turns added to the direction leading away from the enemy, best first: straight away, then ever
// further to the side, straight back at the enemy last. The two columns mirror each other, so the
// die decides which side is tried first.
const uint8_t gRetreatOrder[8][2] = {{0, 0}, {7, 1}, {1, 7}, {6, 2}, {2, 6}, {3, 5}, {5, 3}, {4, 4}};
// When nonzero, rolled results are held against the expected ones in FireAtSlot, in the attacker's
// favour.
uint8_t gLeaderAvgResults = 0;

namespace {

// Entry numbers in the TEXT_GUI table, so they have to stay in step with that text.
enum SlotResultText : int32_t {
    TEXT_SURRENDERED = 215,
    TEXT_SUPPRESSED = 221,
    TEXT_LOSSES = 222,
};
// The cap holds for one kill, before FireAtSlot multiplies by the kills and divides.
constexpr int32_t kMaxExperiencePerKill = 15;

uint8_t ClassOf(const CombatSlot& slot) {
    return slot.equipment.unitClass;
}

// Relies on the ship classes standing together in the enum; a class put between these two counts
// as a ship.
bool IsShipClass(uint8_t c) {
    return c >= CLASS_SUBMARINE && c <= CLASS_LIGHT_CRUISER;
}

// The experience a kill pays: more for beating a dangerous unit, more for beating a sturdy one.
int32_t KillExperience(int32_t targetAttack, int32_t targetDefence, int32_t firerAttack, int32_t firerDefence,
                       int32_t targetShots, bool noReturnFire) {
    // Target attack 10 against firer defence 8 with 10 shots gives 8 * 10 / 10 = 8; target defence
    // 7 against firer attack 9 adds 4, so the kill pays 12. Without return fire only the second
    // part counts.
    const int32_t e1 = noReturnFire ? 0 : std::max(1, targetAttack + 6 - firerDefence) * targetShots / 10;
    const int32_t e2 = std::max(1, targetDefence + 6 - firerAttack);
    return std::min(kMaxExperiencePerKill, e1 + e2);
}

// The real record a slot's copy stands for.
UnitRecord* RecordOf(const CombatSlot& slot) {
    return GetUnitPtr(slot.unit.player, slot.unit.index);
}

// A one-hex move of a slot's unit, animated on its record and carried into the copy.
void MoveSlotUnit(CombatSlot& slot, int32_t x, int32_t y) {
    // The animation comes first, because the place, mover and facing are then read back from the
    // record.
    AnimateRetreat(&slot.unit, x, y);
    if (const UnitRecord* record = RecordOf(slot)) {
        slot.unit.x = record->x;
        slot.unit.y = record->y;
        slot.unit.moverIndex = record->moverIndex;
        slot.unit.facing = record->facing;
    }
    // A unit that has left its hex loses the entrenchment it had there.
    slot.unit.entrenchLevel = 0;
    slot.unit.entrenchPoints = 0;
}

// Removes an air unit along with what hangs on its mission: cargo first for missions 2 and 3, then
// the experience is stored while the unit still exists, then the unit goes. Both layers of the hex
// are unhidden.
void RemoveAirMissionUnit(CombatSlot& slot) {
    const bool carries = slot.unit.airMission == 2 || slot.unit.airMission == 3;
    if (carries && gAirMissionCargo) RemoveUnit(gAirMissionCargo, false, true);
    UnhideUnitAtHex(slot.unit.x, slot.unit.y, 0);
    StoreAirMissionExperience(&slot.unit);
    // Asked before the removal, while the pointer still stands for a live unit; the pointer is
    // cleared afterwards so that nothing follows it to a removed one.
    const bool isMission = IsSameUnit(gAirMissionUnit, &slot.unit);
    RemoveSlotUnit(slot, true);
    UnhideUnitAtHex(slot.unit.x, slot.unit.y, 1);
    if (isMission) gAirMissionUnit = nullptr;
}

}  // namespace

void RemoveSlotUnit(CombatSlot& slot, bool killed) {
    // RemoveUnit is handed the slot's copy, so the real record is marked free here.
    if (UnitRecord* record = RecordOf(slot)) record->status = UNIT_FREE;
    RemoveUnit(&slot.unit, killed, true);
}

int16_t CompressFireDifference(int16_t diff) {
    // Above 4 each further point counts two fifths, rounded down: 9 becomes 6 and 14 becomes 8.
    // Lower and negative differences stay as they are.
    if (diff > 4) diff = static_cast<int16_t>((2 * diff - 8) / 5 + 4);
    return diff;
}

// Starts from the effective strength and halves it for each handicap. The halvings add up, but a
// slot with any strength left keeps at least one shot.
int32_t GetShotCount(int32_t firer, int32_t /*target*/, uint16_t range, bool groundEngagement) {
    const CombatSlot* slot = GetCombatSlot(firer);
    if (!slot || slot->effectiveStrength == 0) return 0;
    int32_t shots = slot->effectiveStrength;
    if (ClassOf(*slot) == CLASS_ARTILLERY && firer == SLOT_REACTING && range > 1) shots /= 2;
    if (gWeatherSpotting && gWeather >= WEATHER_RAIN && slot->targetKind == KIND_AIR &&
        !UnitHasLeaderPower(&slot->unit, 18))
        shots /= 2;
    // Strength 10 at range 2 falls to 5 and then to 2. Leader power 37 or 4 spares the first
    // halving; tanks, helicopters and antitank units are spared the second.
    if (range > 1 && groundEngagement) {
        if (!UnitHasLeaderPower(&slot->unit, 37) && !UnitHasLeaderPower(&slot->unit, 4)) shots /= 2;
        const uint8_t c = ClassOf(*slot);
        if (c != CLASS_TANK && c != CLASS_HELICOPTER && c != CLASS_ANTITANK) shots /= 2;
    }
    return shots < 1 ? 1 : shots;
}

// Counts the faces of a 20-sided die that kill (k) and that suppress (s), matching ScoreShot. At
// difference 0 these are 6 and 4, so 10 shots give 3 kills and 3 + 4 = 7 half points of
// suppression.
void EstimateFireResults(int32_t killThreshold, int32_t diff, int32_t shots, int32_t* kills, int32_t* suppression) {
    int32_t k = 21 - killThreshold + diff;
    int32_t s = killThreshold - gSuppressThreshold;
    const int32_t m = 19 - s;
    // A natural 20 kills at any difference, so one killing face remains and the suppressing faces
    // shrink instead: at -8, k would be -2, and s becomes 1.
    if (k < 1) {
        s = k + s - 1;
        k = 1;
    }
    // A natural 1 misses at any difference, so only 19 faces can count. At +10, k is 16 and only 3
    // faces are left to suppress.
    if (k > m) s -= k - m;
    if (k > 19) k = 19;
    if (s < 0) s = 0;
    const int32_t expectedKills = (shots * k * 5 + 50) / 100;
    if (kills) *kills = expectedKills;
    if (suppression) *suppression = expectedKills + (shots * s * 5 + 25) / 50;
}

void ScoreShot(int32_t roll, int32_t diff, int32_t* kills, int32_t* suppression) {
    // Natural 1 and 20 are left unadjusted, so a 1 misses and a 20 kills whatever the difference.
    // At +3 a roll of 12 kills and a roll of 8 suppresses.
    if (roll != 1 && roll != 20) roll += diff;
    if (roll >= gKillThreshold) {
        // Suppression is counted in half points: a kill adds one, a suppressing hit two.
        // FireAtSlot halves the sum.
        ++*kills;
        ++*suppression;
    } else if (roll >= gSuppressThreshold) {
        *suppression += 2;
    }
}

// One volley, added to what the target slot already carries; strength is not touched until
// ApplySlotLosses. False means that no shot was fired.
bool FireAtSlot(int32_t firer, int32_t target, uint16_t range, bool groundEngagement, bool estimate) {
    CombatSlot* f = GetCombatSlot(firer);
    CombatSlot* t = GetCombatSlot(target);
    if (!f || !t) return false;
    const int32_t shots = GetShotCount(firer, target, range, groundEngagement);
    // Tested before ammo is used or the firer marked, so a unit that cannot fire pays nothing.
    if (f->attack == 0 || shots == 0) return false;
    if (!estimate) {
        if (gAmmoRule) UseUnitAmmo(&f->unit);
        f->unit.flags |= UNIT_FIRED;
        UpdateUnitSpottedLevel(&f->unit);
        if (CenterViewOnCombat(&f->unit, &t->unit)) RequestRedraw(true);
    }
    // The leader powers come after the compression, so their 2 points count in full: 14 against 5
    // gives 9, compressed to 6, and power 13 on the target makes it 4.
    int32_t diff = CompressFireDifference(static_cast<int16_t>(f->attack - t->defence));
    if (UnitHasLeaderPower(&t->unit, 13)) diff -= 2;
    if (UnitHasLeaderPower(&f->unit, 27)) diff += 2;

    int32_t kills = 0, suppression = 0;
    if (!estimate) {
        // Two units sharing a hex would be drawn over each other, so the firer is hidden during
        // the animation and shown again on the same layer.
        const bool sameHex = f->unit.x == t->unit.x && f->unit.y == t->unit.y;
        const int32_t layer = f->equipment.medium == 1 ? 1 : 0;
        if (sameHex) {
            HideUnitAtHex(f->unit.x, f->unit.y, layer);
            DrawAllUnits(0, 1);
        }
        PlayFiringAnimation(f->unit.objectIndex);
        if (sameHex) UnhideUnitAtHex(f->unit.x, f->unit.y, layer);
        for (int32_t i = 0; i < shots; ++i) ScoreShot(RollDice(1, 20, __LINE__, __FILE__), diff, &kills, &suppression);
        if (gLeaderAvgResults) {
            // The expected figures are also in half points, so they can be compared with the
            // rolled ones before the halving below.
            int32_t expectedKills = 0, expectedSuppression = 0;
            EstimateFireResults(gKillThreshold, diff, shots, &expectedKills, &expectedSuppression);
            // The leader's side always fares at least as well as the average.
            if (target == SLOT_ATTACKER) {
                kills = std::min(kills, expectedKills);
                suppression = std::min(suppression, expectedSuppression);
            } else {
                kills = std::max(kills, expectedKills);
                suppression = std::max(suppression, expectedSuppression);
            }
        }
    } else {
        EstimateFireResults(gKillThreshold, diff, shots, &kills, &suppression);
    }

    // Half the kills, rounded down, become suppression at two half points each: 5 kills turn into
    // 3 kills and 4 more half points.
    if (target == SLOT_DEFENDER && groundEngagement && ClassOf(*t) == CLASS_RECON) {
        const int32_t evaded = kills / 2;
        kills -= evaded;
        suppression += 2 * evaded;
    }
    if (t->losses + kills >= t->startStrength) {
        // The kill is recorded only by the volley that brings the losses up to the starting
        // strength, not by later ones at a target already finished.
        if (!estimate && t->losses < t->startStrength) RecordKill(&f->unit, &t->unit);
        // Kills are cut to the strength still left, so the experience below is not paid for more
        // than there was.
        kills = t->startStrength > t->losses ? t->startStrength - t->losses : 0;
    }
    t->losses = static_cast<uint8_t>(t->losses + kills);
    // Back from half points to whole ones, rounded down. Power 16 adds half again afterwards, so 3
    // becomes 4.
    suppression /= 2;
    if (UnitHasLeaderPower(&f->unit, 16)) suppression = suppression * 3 / 2;
    t->suppression = static_cast<uint8_t>(std::min(255, t->suppression + suppression));

    if (kills > 0 && !estimate) {
        // The target's defence and attack weigh in here; a target that cannot shoot back, or is
        // fired on by the reacting slot, pays only the smaller sum without return fire.
        int32_t e = KillExperience(t->attack, t->defence, f->attack, f->defence, t->effectiveStrength,
                                   t->attack == 0 || firer == SLOT_REACTING) *
                    kills;
        // 3 kills at 12 points make 36, which pays 18, or 7 to a tactical bomber.
        if (e) e = std::max(1, e / (ClassOf(*f) == CLASS_TAC_BOMBER ? 5 : 2));
        AddExperience(static_cast<uint16_t>(e), &f->unit);
        AddExperience(static_cast<uint16_t>(2 * kills), &t->unit);
    }
    return true;
}

// Settles what the volleys piled up on one slot. The losses also come off startStrength, which is
// what IsSlotDestroyed looks at.
void ApplySlotLosses(int32_t index, bool estimate, bool keepSuppression) {
    CombatSlot* slot = GetCombatSlot(index);
    if (!slot) return;
    UnitRecord& unit = slot->unit;
    // Losses and suppression together cannot exceed the strength, and losses go first: strength 8
    // with 5 lost and 6 suppressed leaves 3 suppressed.
    if (slot->losses + slot->suppression > unit.strength) {
        if (slot->losses > unit.strength) {
            slot->losses = unit.strength;
            slot->suppression = 0;
        } else {
            slot->suppression = static_cast<uint8_t>(unit.strength - slot->losses);
        }
    }
    // The effective strength may already be below the unit's strength, so the amount is bounded to
    // keep the byte from wrapping.
    const uint8_t taken =
        static_cast<uint8_t>(std::min<int32_t>(slot->effectiveStrength, slot->losses + slot->suppression));
    slot->effectiveStrength = static_cast<uint8_t>(slot->effectiveStrength - taken);
    unit.strength = static_cast<uint8_t>(unit.strength - slot->losses);
    slot->startStrength =
        slot->startStrength > slot->losses ? static_cast<uint8_t>(slot->startStrength - slot->losses) : 0;
    // Kept suppression lasts until the owner's next turn; otherwise it only weakens the unit here.
    if (keepSuppression && index == SLOT_DEFENDER)
        unit.suppression = static_cast<uint8_t>(unit.suppression + slot->suppression);
    if (!estimate) {
        if (ClassOf(*slot) == CLASS_TAC_BOMBER && slot->losses) AddAirMissionLosses(&unit, slot->losses);
        ShowSlotResult(index, slot->losses, slot->suppression);
    }
    // Cleared so that the next volley starts from zero and a second call takes nothing twice.
    slot->losses = 0;
    slot->suppression = 0;
    // An estimate removes nothing, and a unit whose status is below UNIT_ON_MAP is left alone.
    if (estimate || unit.strength != 0 || unit.status < UNIT_ON_MAP) return;
    if (ClassOf(*slot) == CLASS_TAC_BOMBER)
        RemoveAirMissionUnit(*slot);
    else
        RemoveSlotUnit(*slot, true);
}

void ShowSlotResult(int32_t index, int32_t losses, int32_t suppression) {
    PrintBox(index == SLOT_DEFENDER ? 3 : 1, "%s=%d, %s=%d", CombatText(TEXT_GUI, TEXT_LOSSES), losses,
             CombatText(TEXT_GUI, TEXT_SUPPRESSED), suppression);
}

// Experience stops at 65535 instead of wrapping. One call can raise several levels: at level 0
// with 250 points the unit passes 100 and 200 and stops at level 2.
void AddExperience(uint16_t points, UnitRecord* unit) {
    if (!unit || points == 0) return;
    unit->experience = static_cast<uint16_t>(std::min<int32_t>(0xFFFF, unit->experience + points));
    while (unit->experience >= (unit->level + 1) * 100 && unit->level < kMaxUnitLevel) {
        ++unit->level;
        // A level regained after a fall brings no second chance at a leader.
        if (unit->level <= unit->bestLevel) continue;
        // The index tests guard the array write, and the level has just been raised, so level - 1
        // is not negative.
        if (gCampaignActive && unit->player == 0 && !(unit->flags & UNIT_FIXED) && unit->index >= 0 &&
            unit->index < kUnitsPerPlayer)
            gCampaignState.levelBlocks[unit->index][unit->level - 1] = static_cast<uint8_t>(gCampaignBlock + 1);
        TryGiveUnitLeader(unit, 0, true);
        unit->bestLevel = unit->level;
    }
}

// A slot that does not exist counts as destroyed, which lets callers test without a null check.
bool IsSlotDestroyed(int32_t index) {
    const CombatSlot* slot = GetCombatSlot(index);
    return !slot || slot->startStrength == 0;
}

// Drives the target out of its hex once its effective strength is gone, so losses have to be
// applied first. A forced retreat skips the tests of strength, class, kind and entrenchment, but
// not leader power 35. With no hex to go to, the unit surrenders and is removed.
int32_t TryRetreat(int32_t firer, int32_t target, bool closeCombat, bool forced, bool /*fromMessage*/) {
    CombatSlot* f = GetCombatSlot(firer);
    CombatSlot* t = GetCombatSlot(target);
    if (!f || !t || IsSlotDestroyed(target) || UnitHasLeaderPower(&t->unit, 35)) return RETREAT_STAYS;
    if (t->effectiveStrength != 0 && !forced) return RETREAT_STAYS;
    bool surrenders = false;
    if (!forced) {
        const uint8_t firerBase = GetUnitBaseClass(&f->unit);
        if (firerBase == CLASS_ARTILLERY || firerBase == CLASS_FORT || firerBase == CLASS_TAC_BOMBER ||
            IsShipClass(firerBase))
            return RETREAT_STAYS;
        if (f->targetKind != KIND_GROUND || t->targetKind != KIND_GROUND) return RETREAT_STAYS;
        // An entrenched unit holds its hex unless it was beaten in close combat.
        if (!closeCombat && t->unit.entrenchLevel > 0) return RETREAT_STAYS;
        // A fort or a unit with no movement cannot leave, so it surrenders without a search for a
        // hex.
        surrenders = ClassOf(*t) == CLASS_FORT || t->equipment.move == 0;
    }
    int32_t x = 0, y = 0;
    if (!surrenders && FindRetreatHex(&t->unit, &f->unit, &x, &y)) {
        MoveSlotUnit(*t, x, y);
        // The capture fires its trigger from the attack's recorded dice, on every peer alike.
        CaptureHex(&t->unit, true);
        return RETREAT_DONE;
    }
    // Recorded before the removal, while the slot's unit and its record still stand.
    RecordKill(&f->unit, &t->unit);
    RemoveSlotUnit(*t, true);
    PrintBox(3, "%s", CombatText(TEXT_GUI, TEXT_SURRENDERED));
    return RETREAT_SURRENDERED;
}

// Gives the first open hex in the retreat order. x and y are written only on success.
bool FindRetreatHex(const UnitRecord* unit, const UnitRecord* enemy, int32_t* x, int32_t* y) {
    if (!unit || !enemy || !x || !y) return false;
    // Rolled once for each search, before any hex is looked at, so the number of dice drawn does
    // not depend on the map.
    const int32_t die = RollDice(1, 2, __LINE__, __FILE__) - 1;
    const int32_t base = GetHexDirection(enemy->x, enemy->y, unit->x, unit->y);
    const EquipRecord* equip = GetUnitEquip(unit);
    const bool airLayer = equip && equip->unitClass == CLASS_HELICOPTER;
    const int32_t mode = equip ? equip->moveMode : 0;
    const int32_t width = gMapBlock.width <= kMapColumns ? gMapBlock.width : kMapColumns;
    const int32_t height = gMapBlock.height <= kMapRows ? gMapBlock.height : kMapRows;
    for (const auto& row : gRetreatOrder) {
        // With base 2 and the row {7, 1}, one die gives direction 1 and the other 3, one step to
        // either side.
        const int32_t dir = (base + row[die & 1]) % 8;
        if (dir == HEX_E || dir == HEX_W) continue;
        int32_t nx = unit->x, ny = unit->y;
        if (!GetNeighbourHex(dir, &nx, &ny)) continue;
        // The outermost ring of hexes is refused, so x runs from 1 to width - 2 and y likewise.
        if (nx <= 0 || ny <= 0 || nx >= width - 1 || ny >= height - 1) continue;
        const MoveCell* cell = GetMoveCell(nx, ny);
        // A player number below kPlayers means that the layer is taken, by friend or enemy.
        // Helicopters look at the air layer, other units at the surface.
        if (!cell || (airLayer ? cell->airPlayer : cell->surfacePlayer) < kPlayers) continue;
        const uint16_t terrain = GetHexTerrain(nx, ny);
        // Both indexes are checked before the cost table is read, so the order of these tests
        // matters.
        if (terrain >= TERRAIN_COUNT || mode >= kMoveModes ||
            gMoveCostTable[terrain][mode][gGroundCondition & 1] == kCostImpassable)
            continue;
        *x = nx;
        *y = ny;
        return true;
    }
    return false;
}

// Only a city is entered after the fight. The move comes before the capture, because CaptureHex is
// given the slot's copy and that must already hold the new place.
void AdvanceIntoHex(int32_t x, int32_t y, bool /*fromMessage*/) {
    CombatSlot* attacker = GetCombatSlot(SLOT_ATTACKER);
    if (!attacker || GetHexTerrain(x, y) != TERRAIN_CITY) return;
    MoveSlotUnit(*attacker, x, y);
    CaptureHex(&attacker->unit, true);
}
