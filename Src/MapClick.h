// The mouse on the battle map: a left click selects, moves, attacks, demolishes a crossing or
// picks a mission's target; a right click informs, deselects, arms a demolition or cancels a
// mission; moving the mouse fills the status lines, the unit summary and the cursor.
#pragma once

#include <cstdint>

// Cursor frames of the map.
constexpr uint16_t kCursorMove = 11;
constexpr uint16_t kCursorNoMove = 12;
constexpr uint16_t kCursorDemolishArmed = 29;
constexpr uint16_t kCursorDemolish = 30;
constexpr uint16_t kCursorDrop = 31;
constexpr uint16_t kCursorTarget = 32;
constexpr uint16_t kCursorNoDrop = 33;
constexpr uint16_t kCursorNoTarget = 34;

enum HexCursorKind : uint8_t {
    HEX_CURSOR_PLAIN = 0,
    HEX_CURSOR_MOVE = 1,
    HEX_CURSOR_TARGET = 2,
};

extern int16_t gHoverHexX;
extern int16_t gHoverHexY;
extern uint8_t gHexInfoForce;
extern int16_t gSummaryPlayer;
extern int16_t gSummaryUnit;
extern uint8_t gAttackCursorShown;
extern uint8_t gHexCursorKind;
extern uint8_t gHexCursorLegal;
extern uint8_t gDemolishArmed;

void MapLeftClick();
void MapRightClick();
void UpdateHexInfo();
void RefreshHexInfo();
bool StrategicMapClickToView(int32_t x, int32_t y);
bool StrategicMapPointToHex(int32_t x, int32_t y, int32_t* hx, int32_t* hy);

// Back to the start state (tests).
void ResetMapClickState();
