// Unit values and prestige.
#include "UnitValue.h"

#include <cstring>

#include "Campaign.h"
#include "Leader.h"
#include "Pending.h"
#include "Random.h"
#include "Scenario.h"
#include "Victory.h"

uint16_t gPrestige[kPlayers];
// Reset at the start of each WithBonuses call, so it describes the latest getter alone and has to
// be read before the next one.
uint8_t gBonusApplied = 0;
const uint8_t gAwardClasses[kAwardClasses] = {
    CLASS_TANK, CLASS_HELICOPTER, CLASS_INFANTRY, CLASS_ARTILLERY, CLASS_ANTITANK, CLASS_RECON, CLASS_AIR_DEFENSE,
};

namespace {

bool IsValidPlayer(int32_t player) {
    return player >= 0 && player < kPlayers;
}

// A getter's value: the equipment's, plus the bonus of each attachment the unit carries. Unless
// onZero, a value of 0 stays 0: a weapon the type lacks is not given by an attachment.
struct AttachmentBonus {
    uint8_t code;
    int32_t bonus;
};

// The member pointer picks the field, and the sum is kept in 32 bits. Each listed attachment
// counts once, even if both slots hold it. A hardAttack of 8 with ATTACH_MUNITION and
// ATTACH_ANTITANK gives 8 + 2 + 4 = 14.
template <size_t N>
int32_t WithBonuses(const UnitRecord* unit, uint8_t EquipRecord::*field, const AttachmentBonus (&bonuses)[N],
                    bool onZero) {
    gBonusApplied = 0;
    const EquipRecord* equip = GetUnitEquip(unit);
    if (!equip) return 0;
    int32_t value = equip->*field;
    if (value == 0 && !onZero) return 0;
    for (const AttachmentBonus& b : bonuses) {
        if (!UnitHasAttachment(unit, b.code)) continue;
        value += b.bonus;
        gBonusApplied = 1;
    }
    return value;
}

constexpr AttachmentBonus kCombatEngBonus[] = {{ATTACH_COMBAT_ENG, 2}};
constexpr AttachmentBonus kAirDefenseBonus[] = {{ATTACH_AIR_DEFENSE, 2}};
constexpr AttachmentBonus kMunitionBonus[] = {{ATTACH_MUNITION, 2}};
constexpr AttachmentBonus kHardAttackBonus[] = {{ATTACH_MUNITION, 2}, {ATTACH_ATTACK_HELI, 2}, {ATTACH_ANTITANK, 4}};
constexpr AttachmentBonus kCsuBonus[] = {{ATTACH_CSU, 3}};

// Free slots and units flagged UNIT_AWARDED count under no filter. For filter 1 the unit must be
// on the map and inside the scenario area before its hex is asked for the deploying player.
bool CountsForForce(const UnitRecord& unit, int32_t player, int32_t filter) {
    if (unit.status == UNIT_FREE || (unit.flags & UNIT_AWARDED)) return false;
    if (filter == 0) return !(unit.flags & UNIT_FIXED);
    if (filter != 1) return true;
    const HexData* hex = IsUnitOnMap(&unit) ? GetHexData(unit.x, unit.y) : nullptr;
    return hex && unit.x < kScenarioColumns && unit.y < kScenarioRows && GetHexDeployPlayer(*hex) == player;
}

// Years and months compare as one number; month 13 lies after every real month of its year.
int32_t DateKey(int32_t year, int32_t month) {
    // The factor 16 leaves room for month 13: year 5, month 13 gives 93, still below year 6, month
    // 1 with 97.
    return year * 16 + month;
}

// The type of a class to award, among those not yet available on the scenario's date; 0 none.
uint16_t PickAwardOfClass(uint8_t unitClass) {
    // Listed as for the computer, so that types kept from the purchase list can be awarded.
    BuildNationPurchaseList(unitClass, gScenarioHeader.sides[0].nations[0], 15, 12, true);
    const int32_t today = DateKey(gScenarioHeader.startYear, gScenarioHeader.startMonth);
    int32_t bestDate = DateKey(15, 13);
    int32_t bestRoll = 0;
    uint16_t choice = 0;
    const uint16_t count = gEquipPickCount < kMaxEquipment ? gEquipPickCount : uint16_t{kMaxEquipment};
    for (uint16_t i = 0; i < count; ++i) {
        const EquipRecord* equip = GetEquipPtr(gEquipPickList[i]);
        if (!equip) continue;
        const int32_t date = DateKey(equip->availableYear, equip->availableMonth);
        if (date <= today) continue;
        const bool noBuy = equip->flags & EQUIP_NO_BUY;
        // A purchasable type must be dated before the best one so far and also beat its roll,
        // while an EQUIP_NO_BUY type needs only the roll. Choosing a no-buy type leaves bestDate
        // alone, so it does not shut out later purchasable ones.
        if (!noBuy && date >= bestDate) continue;
        const int32_t roll = RollDice(1, 1000, __LINE__, __FILE__);
        if (roll <= bestRoll) continue;
        choice = gEquipPickList[i];
        bestRoll = roll;
        if (!noBuy) bestDate = date;
    }
    return choice;
}

}  // namespace

bool UnitHasAttachment(const UnitRecord* unit, int32_t code) {
    return unit && (unit->attachment1 == code || unit->attachment2 == code);
}

int32_t GetUnitCloseCombat(const UnitRecord* unit) {
    return WithBonuses(unit, &EquipRecord::closeCombat, kCombatEngBonus, false);
}

// Passes onZero, unlike the other getters, so a type with air defence 0 still gains 2 from
// ATTACH_AIR_DEFENSE.
int32_t GetUnitAirDefense(const UnitRecord* unit) {
    return WithBonuses(unit, &EquipRecord::airDefense, kAirDefenseBonus, true);
}

int32_t GetUnitAirAttack(const UnitRecord* unit) {
    return WithBonuses(unit, &EquipRecord::airAttack, kAirDefenseBonus, false);
}

int32_t GetUnitHeliAttack(const UnitRecord* unit) {
    return WithBonuses(unit, &EquipRecord::heliAttack, kAirDefenseBonus, false);
}

int32_t GetUnitSoftAttack(const UnitRecord* unit) {
    return WithBonuses(unit, &EquipRecord::softAttack, kMunitionBonus, false);
}

int32_t GetUnitHardAttack(const UnitRecord* unit) {
    return WithBonuses(unit, &EquipRecord::hardAttack, kHardAttackBonus, false);
}

int32_t GetUnitMaxAmmo(const UnitRecord* unit) {
    return WithBonuses(unit, &EquipRecord::maxAmmo, kCsuBonus, false);
}

int32_t GetUnitMovePoints(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    // Returning before the leader bonuses keeps an immobile type at 0.
    if (!equip || equip->move == 0) return 0;
    int32_t m = equip->move;
    // A quarter of a helicopter's move is fixed and the rest scales with air supremacy in percent:
    // move 12 at 50 gives 3 + 9 * 50 / 100 = 7. Leader power 7 exempts the unit.
    if (equip->unitClass == CLASS_HELICOPTER && !UnitHasLeaderPower(unit, 7))
        m = m / 4 + ((m - m / 4) * GetAirSupremacy(unit->side)) / 100;
    if (UnitHasLeaderPower(unit, 2)) ++m;
    if (UnitHasLeaderPower(unit, 22)) ++m;
    return m;
}

void UpdateUnitMovePoints(UnitRecord* unit) {
    if (!unit) return;
    const int32_t m = GetUnitMovePoints(unit);
    unit->movePoints = static_cast<uint8_t>(m > 255 ? 255 : m);
}

// Works in 32 bits and clamps before storing: 59000 + 2000 becomes 60000, and 100 - 250 becomes 0.
// A subtraction is not cut to kMaxPrestige; the 0xFFFF limit guards the 16-bit store.
void ChangePrestige(int32_t amount, int32_t player, bool subtract) {
    if (!IsValidPlayer(player)) return;
    const int32_t prestige = gPrestige[player];
    int32_t result = subtract ? prestige - amount : prestige + amount;
    if (result < 0) result = 0;
    if (!subtract && result > kMaxPrestige) result = kMaxPrestige;
    if (result > 0xFFFF) result = 0xFFFF;
    gPrestige[player] = static_cast<uint16_t>(result);
}

int32_t GetPlayerForceValue(int32_t player, int32_t filter) {
    if (!IsActivePlayer(player)) return 0;
    int32_t sum = 0;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(player, index);
        if (CountsForForce(*unit, player, filter)) sum += GetUnitPrestigeValue(unit);
    }
    return sum;
}

// The factor is 10 at nominal strength, smaller below it and 2 higher for each point above: with
// nominal 10, a maxStrength of 5 gives 5 and 12 gives 14. Leader power 14 drops the surcharge for
// extra strength and halves the final cost. A cheaper target makes the difference negative.
int32_t GetUpgradeCost(const UnitRecord* unit, int32_t newEquip) {
    const EquipRecord* target = newEquip != 0 ? GetEquipPtr(newEquip) : nullptr;
    if (!unit || !target) return 0;
    const int32_t nominal = GetUnitNominalStrength(unit);
    const bool halved = UnitHasLeaderPower(unit, 14);
    int32_t factor = 10;
    if (unit->maxStrength < nominal)
        factor = unit->maxStrength * 10 / nominal;
    else if (!halved)
        factor = (unit->maxStrength - nominal) * 2 + 10;
    const EquipRecord* base = GetEquipPtr(unit->baseEquip);
    const int32_t difference = target->value - (base ? base->value : 0);
    int32_t cost = ApplyExperienceCostFactor(GetUnitExperienceGrade(unit), difference * factor);
    if (halved) cost /= 2;
    return cost;
}

// Answers for airfield hexes only; another hex gives false. The first entry matching (x, y)
// decides, and the owner is read from that entry's ownerX, ownerY hex, which need not be (x, y)
// itself.
bool IsHexHeldBySide(int32_t x, int32_t y, int32_t player) {
    if (!IsValidPlayer(player)) return false;
    const uint16_t count = gAirfieldCount < kMaxAirfields ? gAirfieldCount : uint16_t{kMaxAirfields};
    for (uint16_t i = 0; i < count; ++i) {
        const AirfieldEntry& entry = gAirfields[i];
        if (entry.x != x || entry.y != y) continue;
        const HexData* deciding = entry.ownerX < kScenarioColumns && entry.ownerY < kScenarioRows
                                      ? GetHexData(entry.ownerX, entry.ownerY)
                                      : nullptr;
        return deciding && HexHasOwner(*deciding) && GetHexSide(*deciding) == gPlayerTable[player].side;
    }
    return false;
}

int32_t TryAwardNewEquipment() {
    // The counter lies unaligned in the packed campaign state: it is reached through the record.
    gCampaignState.awardCounter = static_cast<uint16_t>(gCampaignState.awardCounter + 20);
    // The counter grows by 20 at each call and is cleared here only by an award, so the chance
    // rises with each failure: from 0 it stands at 20 for the first roll and 40 for the second.
    if (RollDice(1, 100, __LINE__, __FILE__) >= gCampaignState.awardCounter) return 0;
    // Each class is tried once from a random start: starting at 5 the order is 5, 6, 0, 1, 2, 3,
    // 4. If none yields a type, the counter keeps its value.
    int32_t classIndex = RollDice(1, kAwardClasses, __LINE__, __FILE__) - 1;
    for (int32_t attempt = 0; attempt < kAwardClasses; ++attempt) {
        const uint16_t choice = PickAwardOfClass(gAwardClasses[(classIndex + attempt) % kAwardClasses]);
        if (choice == 0) continue;
        gCampaignState.awardCounter = 0;
        return choice;
    }
    return 0;
}

void ClearPrestige() {
    std::memset(gPrestige, 0, sizeof gPrestige);
}
