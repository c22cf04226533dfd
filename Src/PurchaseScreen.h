// The purchase and upgrade screen: modes 6 (buy units), 7 (upgrade a unit) and 8 (buy units
// for the scenario editor). The player browses one nation's equipment by class, composes a unit
// on the panel and buys it; bought units wait to be placed and may be sold again.
#pragma once

#include <cstdint>
#include <string>

#include "Equip.h"
#include "Hotspot.h"
#include "Unit.h"

constexpr int kBuyClassButtons = 7;
constexpr int kBuyEquipRows = 10;
constexpr int kBuyUnitRows = 6;
constexpr int kAbilityIcons = 11;
constexpr int kBuyListRecords = 106;
constexpr int32_t kNoBuyNation = 21;

// The buttons of the screen, by record.
enum BuyRecord : int16_t {
    BUY_FLAG = 0,
    BUY_PREV_NATION = 1,
    BUY_NEXT_NATION = 2,
    BUY_GRADE_0 = 3,
    BUY_FIRST_CLASS = 6,
    BUY_FIRST_COUNTRY_AREA = 13,
    BUY_FIRST_EQUIP_ROW = 23,
    BUY_BUY = 33,
    BUY_EQUIP_UP = 34,
    BUY_EQUIP_DOWN = 35,
    BUY_PANEL_NATION = 36,
    BUY_FIRST_VALUE = 37,
    BUY_TRANSPORT_ICON = 37,
    BUY_TARGET_ICON = 38,
    BUY_MOVE_ICON = 42,
    BUY_FIRST_ABILITY = 53,
    BUY_FIRST_ATTACHMENT = 57,
    BUY_FIRST_UNIT_AREA = 66,
    BUY_PANEL = 94,
    BUY_FIRST_UNIT_ROW = 95,
    BUY_SELL = 101,
    BUY_BACK = 102,
    BUY_UNITS_UP = 103,
    BUY_UNITS_DOWN = 104,
    BUY_CAPTION = 105,
};

extern HotspotRecord gBuyList[kBuyListRecords + 1];

extern uint32_t gBuyNation;
extern uint8_t gBuyNationSlot;
extern uint32_t gBuyClass;
extern uint8_t gBuyClassSlot;
extern uint16_t gBuyClassCounts[CLASS_COUNT];
extern int16_t gBuyListScroll;
extern int16_t gBuyUnitScroll;
extern uint16_t gBuyEquip;
extern int16_t gBuyUnit;
extern int16_t gBuyGrade;
extern int16_t gBuyAttachCost;
extern uint8_t gBuyPanelUnit;
extern uint8_t gBuyPanelNew;
extern UnitRecord gEditUnit;
extern uint8_t gBuyReturnMode;

extern const uint32_t gBuyClassButtons[kBuyClassButtons];
extern const uint8_t gBuyClassOrder[kBuyClassButtons];
extern const uint32_t gAbilityBits[kAbilityIcons];
extern const int16_t gAbilityArt[kAbilityIcons];
extern const int16_t gAbilityHelp[kAbilityIcons];
extern const uint8_t gMoveModeArt[12];

void EnterBuyScreen();
void DrawBuyScreen();
void LeaveBuyScreen();
void OpenPurchaseScreen();
void OpenUpgradeScreen(int32_t unit);

// The panel's price: an upgrade's cost in mode 7, else the new unit's with its attachments.
int16_t GetBuyPrice(int32_t equip, int32_t costClass);
// Attachment k (1-9) may go on a unit of the class.
bool IsAttachmentAllowed(int32_t attachment, int32_t unitClass);

// The clicks, callable by the tests as by the buttons: each acts as its button would.
void BuyChooseNation(bool next);
void BuyChooseClassButton(int32_t slot);
void BuyChooseEquipRow(int32_t row);
void BuyChooseUnitRow(int32_t row);
void BuyChooseGrade(int32_t grade);
void BuyToggleAttachment(int32_t attachment);
// The buy button: a purchase in modes 6 and 8, an upgrade in mode 7.
void BuyButtonClick();
// The sale of the chosen waiting unit once the question is answered.
void SellChosenUnit(bool confirmed);

// The screen's state for the dump; empty outside its modes.
std::string FormatBuyScreenDump();
