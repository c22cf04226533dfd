// The undo of a unit's last move, and the end of every unit action: spotting along the way, the
// rights the unit keeps, capture, victory, ambush and hidden air defence.
#pragma once

#include <cstdint>

#include "Unit.h"

#pragma pack(push, 1)
struct UndoState {
    uint16_t spriteX, spriteY, spriteFacing;
    uint16_t currentEquip, baseEquip, transportEquip;
    uint16_t x, y;
    uint8_t movePoints, entrenchLevel, entrenchPoints;
    uint8_t captured;
    uint16_t capturedX, capturedY;
    uint16_t capturePrestige;
    uint32_t flags;
    uint8_t capturedHex[6];  // the HexData before the capture
};
#pragma pack(pop)
static_assert(sizeof(UndoState) == 36, "the undo record is a 36-byte message record");

extern UndoState gUndoState;
extern uint8_t gUndoAllowed;

void SaveUndoState(UnitRecord* unit);
// false, changing nothing, when a record from a peer names a hex or equipment that does not exist.
bool RestoreUndoState(UnitRecord* unit);
void AbortUnitMove(UnitRecord* unit, bool fromMessage);
void EndUnitAction(UnitRecord* unit, bool moved, bool fromMessage);
bool CanUndoMove();
