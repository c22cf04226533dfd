// Purchase lists, prices, purchases and sales.
#include "Purchase.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Debug.h"
#include "Leader.h"
#include "Pending.h"
#include "UnitValue.h"

// Decides what may be bought, what it costs, and how a purchase or sale moves prestige. Both list
// builders run through BuildList, which filters the equipment by sale flags, class, date and
// nation and overwrites the shared gEquipPickList and gEquipPickCount, so a caller must use or
// copy one list before asking for another. Prices, refunds and over-strength points pass through
// ApplyExperienceCostFactor, which keeps them on one scale. PurchaseUnit charges prestige after
// the unit exists, and SellWaitingUnit credits it before the unit is removed.
uint16_t gEquipPickList[kMaxEquipment];
uint16_t gEquipPickCount = 0;
const uint8_t gCostFactor[2] = {10, 10};
// Each list ends at its first 0.
const uint32_t gNationSides[2][kNationSideEntries] = {{NATION_CHINA}, {NATION_UNITED_STATES}};
const uint32_t gEliteIconNations[kEliteIconNationEntries] = {NATION_UNITED_STATES};

namespace {

constexpr int32_t kLeaderPowerThrift = 14;

// Ends at the first 0 as well as at count, so nation 0 is found in no list and a completely filled
// list needs no terminator.
bool ListHolds(const uint32_t* list, int32_t count, int32_t nation) {
    for (int32_t i = 0; i < count && list[i] != 0; ++i) {
        if (static_cast<int32_t>(list[i]) == nation) return true;
    }
    return false;
}

// For the computer player EQUIP_NO_AI_BUY alone decides; EQUIP_NO_BUY and all count for other
// buyers.
bool IsOnSale(const EquipRecord& equip, int32_t unitClass, int32_t year, int32_t month, bool forAi, bool all) {
    if (forAi) {
        if (equip.flags & EQUIP_NO_AI_BUY) return false;
    } else if (!all && (equip.flags & EQUIP_NO_BUY)) {
        return false;
    }
    if (equip.unitClass != unitClass) return false;
    // On sale from its month onward: a type available from month 6 of a year is refused in month
    // 5, and accepted in month 6 and in month 1 of the next year.
    return equip.availableYear < year || (equip.availableYear == year && equip.availableMonth <= month);
}

// Before the first cheaper entry, so equal prices keep the order of the equipment numbers.
void InsertByPrice(uint16_t number) {
    if (gEquipPickCount >= kMaxEquipment) return;
    const int16_t price = UnitCost(number, 0, 0);
    uint16_t at = 0;
    while (at < gEquipPickCount && UnitCost(gEquipPickList[at], 0, 0) >= price) ++at;
    // The entries from at onward move one place down, which needs the free slot checked above.
    // With prices 300, 200 and 100 listed, another 200 goes to index 2 and the 100 moves to 3.
    std::memmove(&gEquipPickList[at + 1], &gEquipPickList[at], sizeof(uint16_t) * (gEquipPickCount - at));
    gEquipPickList[at] = number;
    ++gEquipPickCount;
}

template <typename CountryTest>
void BuildList(int32_t unitClass, int32_t year, int32_t month, bool forAi, bool all, CountryTest isCountryListed) {
    std::memset(gEquipPickList, 0, sizeof gEquipPickList);
    gEquipPickCount = 0;
    // Starts at 1 because 0 marks an empty entry in the list.
    for (int32_t number = 1; number < kMaxEquipment; ++number) {
        const EquipRecord* equip = GetEquipPtr(number);
        if (!equip || !IsOnSale(*equip, unitClass, year, month, forAi, all)) continue;
        if (!isCountryListed(equip->nation)) continue;
        InsertByPrice(static_cast<uint16_t>(number));
    }
}

// Saturates instead of wrapping: 40000 becomes 32767, not a negative price.
int16_t ClampPrice(int32_t price) {
    return static_cast<int16_t>(std::clamp(price, int32_t{INT16_MIN}, int32_t{INT16_MAX}));
}

}  // namespace

void BuildNationPurchaseList(int32_t unitClass, int32_t nation, int32_t year, int32_t month, bool forAi) {
    BuildList(unitClass, year, month, forAi, false, [nation](int32_t country) { return country == nation; });
}

void BuildPurchaseList(int32_t unitClass, int32_t nation, int32_t year, int32_t month, bool forAi, bool all) {
    const int32_t side = GetNationSide(nation);
    // A nation on neither side gets a list of its own equipment, and all has no effect on this
    // path.
    if (side == kNoNationSide) {
        BuildNationPurchaseList(unitClass, nation, year, month, forAi);
        return;
    }
    BuildList(unitClass, year, month, forAi, all, [side](int32_t country) {
        return ListHolds(gNationSides[side], kNationSideEntries, country);
    });
}

int32_t GetNationSide(int32_t nation) {
    for (int32_t side = 0; side < 2; ++side) {
        if (ListHolds(gNationSides[side], kNationSideEntries, nation)) return side;
    }
    return kNoNationSide;
}

bool IsEliteIconNation(int32_t equip) {
    const EquipRecord* record = GetEquipPtr(equip);
    return record && ListHolds(gEliteIconNations, kEliteIconNationEntries, record->nation);
}

// The product is taken in 32 bits: a dear type's elite price would wrap in 16.
int16_t ApplyExperienceCostFactor(int32_t grade, int32_t cost) {
    // Integer division drops the fraction: a cost of 125 becomes 162 at grade 1 and 225 at grade
    // 2.
    if (grade == 1) return ClampPrice(cost * 13 / 10);
    if (grade == 2) return ClampPrice(cost * 18 / 10);
    return ClampPrice(cost);
}

int32_t GetUnitExperienceGrade(const UnitRecord* unit) {
    return !unit ? 0 : (unit->flags & UNIT_GRADE_2) ? 2 : (unit->flags & UNIT_GRADE_1) ? 1 : 0;
}

// Equipment without a record costs 0, so a price of 0 does not prove that the type exists.
int16_t UnitCost(int32_t equip, int32_t costClass, int32_t grade) {
    const EquipRecord* record = equip > 0 ? GetEquipPtr(equip) : nullptr;
    if (!record) return 0;
    const int32_t factor = gCostFactor[costClass == 1 ? 1 : 0];
    return ApplyExperienceCostFactor(grade, record->value * factor);
}

int32_t PurchaseUnit(const PurchaseRequest& request) {
    const int32_t grade = request.grade < 0 ? 0 : request.grade;
    const int32_t equip = request.equip;
    if (equip < 1 || equip >= kMaxEquipment) return -1;
    const EquipRecord* record = GetEquipPtr(equip);
    int32_t cost = UnitCost(equip, request.costClass, grade);
    for (uint8_t attachment : {request.attachment1, request.attachment2}) {
        // Two known attachments add 160; a code outside this range adds nothing.
        if (attachment >= ATTACH_CAV && attachment <= ATTACH_MUNITION) cost += kAttachmentPrice;
    }
    // Set after the attachments were added, so their price is waived too.
    if (record && record->unitClass == CLASS_TAC_BOMBER) cost = 0;
    if (!request.fromMessage && !gInScenarioEditor) MessagePurchase(request);
    const int32_t player = request.player;
    if (player < 0 || player >= kPlayers || !record) return -1;
    if (gPrestige[player] < cost) return -1;
    // Only the two attachment slots' known codes reach the unit.
    const uint8_t a1 = request.attachment1 <= ATTACH_MUNITION ? request.attachment1 : 0;
    const uint8_t a2 = request.attachment2 <= ATTACH_MUNITION ? request.attachment2 : 0;
    UnitSpec spec{};
    spec.equip = static_cast<uint16_t>(equip);
    spec.attachment1 = a1;
    spec.attachment2 = a2;
    spec.player = static_cast<uint16_t>(player);
    spec.fixed = request.costClass;
    spec.level = static_cast<uint16_t>(std::min(grade, 2));
    spec.listRow = kNoArmyRow;
    const int32_t index = CreateUnit(spec);
    // Returning here, before ChangePrestige, keeps a purchase that got no unit free of charge.
    if (index < 0) return -1;
    ChangePrestige(cost, player, true);
    GetUnitPtr(player, index)->transportEquip = 0;
    return index;
}

int32_t PurchaseUnit(int32_t equip, int32_t attachment1, int32_t attachment2, int32_t player, int32_t costClass,
                     int32_t grade, bool fromMessage) {
    // Clamped before narrowing, because a plain cast would wrap: equipment 65537 would turn into
    // 1, a different type.
    PurchaseRequest request{};
    request.equip = static_cast<uint16_t>(std::clamp(equip, 0, 0xFFFF));
    request.attachment1 = static_cast<uint8_t>(std::clamp(attachment1, 0, 0xFF));
    request.attachment2 = static_cast<uint8_t>(std::clamp(attachment2, 0, 0xFF));
    request.player = static_cast<uint16_t>(std::clamp(player, 0, 0xFFFF));
    request.costClass = static_cast<uint8_t>(std::clamp(costClass, 0, 0xFF));
    request.grade = static_cast<int16_t>(std::clamp(grade, -1, 2));
    request.fromMessage = fromMessage ? 1 : 0;
    return PurchaseUnit(request);
}

int16_t GetUnitPrestigeValue(const UnitRecord* unit) {
    if (!unit) return 0;
    const EquipRecord* base = GetEquipPtr(unit->baseEquip);
    const int32_t value = base ? base->value : 0;
    const int32_t strength = unit->strength;
    const int32_t nominal = GetUnitNominalStrength(unit);
    // The factor is in tenths of the list value. With value 12 and nominal strength 10, strength 7
    // gives factor 7 and a worth of 84; strength 12 gives 10 + 2 * 2 = 14 and 168. With the leader
    // power, strength above nominal adds nothing.
    int32_t factor = 10;
    if (strength < nominal)
        factor = nominal > 0 ? strength * 10 / nominal : 0;
    else if (!UnitHasLeaderPower(unit, kLeaderPowerThrift))
        factor = 10 + 2 * (strength - nominal);
    int32_t worth = ApplyExperienceCostFactor(GetUnitExperienceGrade(unit), value * factor);
    // Added after the grade factor, so attachments keep their flat price at higher grades.
    if (unit->attachment1 != 0) worth += kAttachmentPrice;
    if (unit->attachment2 != 0) worth += kAttachmentPrice;
    return ClampPrice(worth);
}

int16_t GetOverStrengthPointCost(const UnitRecord* unit) {
    if (!unit || UnitHasLeaderPower(unit, kLeaderPowerThrift)) return 0;
    const EquipRecord* base = GetEquipPtr(unit->baseEquip);
    // Twice the value matches the 2 per extra point in GetUnitPrestigeValue: value 12 gives 24, or
    // 31 at grade 1.
    return ApplyExperienceCostFactor(GetUnitExperienceGrade(unit), 2 * (base ? base->value : 0));
}

int16_t GetSaleRefund(const UnitRecord* unit) {
    if (!unit || (unit->flags & UNIT_AWARDED)) return 0;
    return GetUnitPrestigeValue(unit);
}

bool SellWaitingUnit(UnitRecord* unit) {
    if (!unit || unit->status != UNIT_WAITING || unit->player >= kPlayers) return false;
    // Refund and message are taken from the unit's record, so both come before RemoveUnit.
    const int16_t refund = GetSaleRefund(unit);
    MessageSellUnit(unit->player, unit->index, refund);
    ChangePrestige(refund, unit->player, false);
    RemoveUnit(unit, false, true);
    return true;
}
