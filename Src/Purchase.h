// Purchase lists, prices, purchases and sales: the rules every buyer shares, whether the player
// on the purchase screen, the computer player, the air missions or the purchase message of a
// network game. Also the table that puts nations on the two campaign sides.
#pragma once

#include <cstdint>

#include "Equip.h"
#include "Unit.h"

constexpr int kNationSideEntries = 16;
constexpr int kEliteIconNationEntries = 16;
constexpr int32_t kAttachmentPrice = 80;
// The side of a nation on neither campaign side.
constexpr int32_t kNoNationSide = 2;

// The arguments of a purchase, as the purchase message carries them.
#pragma pack(push, 1)
struct PurchaseRequest {
    uint16_t equip;
    uint8_t attachment1;
    uint8_t attachment2;
    uint16_t player;
    uint8_t costClass;  // 0 or 1: the row of gCostFactor
    int16_t grade;      // bought experience grade 0-2; negative counts as 0
    uint8_t fromMessage;
};
#pragma pack(pop)
static_assert(sizeof(PurchaseRequest) == 10, "the purchase request is a packed 10-byte record");

// The list the builders fill, most expensive first; an entry of 0 is empty.
extern uint16_t gEquipPickList[kMaxEquipment];
extern uint16_t gEquipPickCount;
extern const uint8_t gCostFactor[2];
extern const uint32_t gNationSides[2][kNationSideEntries];
extern const uint32_t gEliteIconNations[kEliteIconNationEntries];

// The equipment of one nation that may be bought for the class and date.
void BuildNationPurchaseList(int32_t unitClass, int32_t nation, int32_t year, int32_t month, bool forAi);
// The equipment of the nation's whole side; all also admits equipment no player may buy.
void BuildPurchaseList(int32_t unitClass, int32_t nation, int32_t year, int32_t month, bool forAi, bool all);
// 0 or 1, or kNoNationSide.
int32_t GetNationSide(int32_t nation);
bool IsEliteIconNation(int32_t equip);

int16_t ApplyExperienceCostFactor(int32_t grade, int32_t cost);
int32_t GetUnitExperienceGrade(const UnitRecord* unit);
int16_t UnitCost(int32_t equip, int32_t costClass, int32_t grade);

// The new waiting unit's index, or -1 (bad equipment, too little prestige, no free slot): a
// refused purchase pays nothing.
int32_t PurchaseUnit(const PurchaseRequest& request);
int32_t PurchaseUnit(int32_t equip, int32_t attachment1, int32_t attachment2, int32_t player, int32_t costClass,
                     int32_t grade, bool fromMessage);

// What the unit is worth: its refund when sold, its share of a force's value.
int16_t GetUnitPrestigeValue(const UnitRecord* unit);
int16_t GetOverStrengthPointCost(const UnitRecord* unit);

// The refund a waiting unit brings when sold.
int16_t GetSaleRefund(const UnitRecord* unit);
// Sells a waiting unit of the player: refund, message, removal. False for no such unit.
bool SellWaitingUnit(UnitRecord* unit);
