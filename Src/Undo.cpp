/*
 * Keeps one snapshot of the selected unit and puts the unit back to it on request, and works
 * through what follows when a unit has acted. SaveUndoState fills the shared gUndoState, and
 * AbortUnitMove restores from it and then refreshes the view and the move maps. EndUnitAction
 * settles the unit's rights first, then capture and victory, then enemy reactions. Along the way
 * it sets gUndoAllowed after a move that changed no spotting, and clears it once a capture or a
 * fight makes the move final.
 */
#include "Undo.h"

#include <cstring>

#include "Debug.h"
#include "Drovak97.h"
#include "Leader.h"
#include "MoveAnim.h"
#include "Pending.h"
#include "Random.h"
#include "Spotting.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Upkeep.h"

UndoState gUndoState;
uint8_t gUndoAllowed = 0;

void SaveUndoState(UnitRecord* unit) {
    // Only the selected unit of the current player is recorded; for another unit the earlier
    // record stays as it was.
    if (!unit || unit->player != gCurrentPlayer || unit->index != gCurrentUnit) return;
    // Zeroing also clears captured, so a capture from an earlier move is not taken back with this
    // one. Without a screen object the sprite fields stay 0.
    std::memset(&gUndoState, 0, sizeof gUndoState);
    UndoState& s = gUndoState;
    if (const ScreenObject* o = GetScreenObject(unit->objectIndex)) {
        s.spriteX = static_cast<uint16_t>(o->x);
        s.spriteY = static_cast<uint16_t>(o->y);
        s.spriteFacing = static_cast<uint16_t>(o->facing);
    }
    s.currentEquip = unit->currentEquip;
    s.baseEquip = unit->baseEquip;
    s.transportEquip = unit->transportEquip;
    s.x = unit->x;
    s.y = unit->y;
    s.movePoints = unit->movePoints;
    s.entrenchLevel = unit->entrenchLevel;
    s.entrenchPoints = unit->entrenchPoints;
    s.flags = unit->flags;
}

bool RestoreUndoState(UnitRecord* unit) {
    const UndoState& s = gUndoState;
    // The smaller of the loaded map and the fixed array size is the limit, so an accepted
    // coordinate lies inside both.
    const uint16_t columns = gMapBlock.width < kMapColumns ? gMapBlock.width : uint16_t{kMapColumns};
    const uint16_t rows = gMapBlock.height < kMapRows ? gMapBlock.height : uint16_t{kMapRows};
    if (!unit || s.x >= columns || s.y >= rows || !GetEquipPtr(s.currentEquip) || !GetEquipPtr(s.baseEquip) ||
        (s.transportEquip != 0 && !GetEquipPtr(s.transportEquip)) ||
        (s.captured && (s.capturedX >= columns || s.capturedY >= rows)))
        return false;
    RestoreAllObjectBackgrounds();
    unit->x = s.x;
    unit->y = s.y;
    unit->entrenchLevel = s.entrenchLevel;
    unit->entrenchPoints = s.entrenchPoints;
    // The record can come from a peer, so bits outside the mask are dropped before they reach the
    // unit.
    unit->flags = s.flags & kUnitFlagMask;
    unit->baseEquip = s.baseEquip;
    unit->transportEquip = s.transportEquip;
    unit->movePoints = s.movePoints;
    unit->currentEquip = s.currentEquip;
    if (ScreenObject* o = GetScreenObject(unit->objectIndex)) {
        o->x = static_cast<int16_t>(s.spriteX);
        o->y = static_cast<int16_t>(s.spriteY);
        // Keeps the facing in 0-15, so 17 becomes 1; the unit then takes the same value as its
        // sprite.
        o->facing = static_cast<int16_t>(s.spriteFacing & 15);
        unit->facing = static_cast<uint16_t>(o->facing);
    }
    if (s.captured) {
        HexData before;
        // The record holds the hex as packed bytes, so it is copied into a real HexData before its
        // bits are read.
        std::memcpy(&before, s.capturedHex, sizeof before);
        if (!(before.bits & HEXDATA_CAPTURE_PAID)) ChangeCapturedHexCount(1, gCurrentPlayer);
        if (HexData* hex = GetHexData(s.capturedX, s.capturedY)) *hex = before;
        ChangePrestige(s.capturePrestige, gCurrentPlayer, true);
    }
    return true;
}

// A refused record stops everything here: nothing is redrawn or sent, and gUndoAllowed keeps its
// value. An abort that came from a message is not sent out again.
void AbortUnitMove(UnitRecord* unit, bool fromMessage) {
    if (!unit || !RestoreUndoState(unit)) return;
    CenterViewOnObject(unit->objectIndex, false);
    FillMoveMaps(unit, 255, 255);
    if (gUndoState.captured) {
        RedrawCaptureMarker(gUndoState.capturedX, gUndoState.capturedY);
        // The restore has just reversed the capture and its prestige. Clearing the mark keeps a
        // second restore of the same record from doing that twice.
        gUndoState.captured = 0;
    }
    DrawAllUnits(0, 1);
    if (!fromMessage) MessageAbortMove(unit->player, unit->index);
    ForceRedraw();
    gUndoAllowed = 0;
}

namespace {
void SpotAlongTheWay(UnitRecord* unit) {
    const int32_t r = GetSpottingRange(unit, false);
    const EquipRecord* e = GetUnitEquip(unit);
    // An index past the mover arrays falls back to mover 0, which keeps the lookups in bounds.
    const int32_t mover = unit->moverIndex < kMovers ? unit->moverIndex : 0;
    // Equipment of medium 1 marks only the area around the hex where it stands, and nothing while
    // flying out; the rest marks from each hex of its path.
    if (e && e->medium == 1) {
        if (!(unit->flags & UNIT_FLYING_OUT))
            MarkSpottingArea(r, unit->x, unit->y, unit->side, 2, nullptr, unit->level);
        return;
    }
    // Entry 0 is the destination, so the loop runs from the start of the path to its end. Both
    // ends count: a length of 3 visits entries 3, 2, 1 and 0.
    for (int32_t k = gPathLength[mover]; k >= 0; --k)
        MarkSpottingArea(r, gMovePaths[mover][k].x, gMovePaths[mover][k].y, unit->side, 2, nullptr, unit->level);
}

void KeepRightsAfterMove(UnitRecord* unit) {
    const int32_t mover = unit->moverIndex < kMovers ? unit->moverIndex : 0;
    const PathEntry& dest = gMovePaths[mover][0];
    // The low byte of the cell holds the points left plus one, and 0 when there is no such cell: 4
    // leaves 3 points, while 1 and 0 leave none. The map must still be the one the move was made
    // with.
    const int32_t p = GetMoveCell(dest.x, dest.y) ? gMoveMap[dest.y][dest.x].points & 0xFF : 0;
    if (p == 0 || p - 1 == 0) {
        unit->movePoints = 0;
        unit->flags = (unit->flags | UNIT_MOVED | UNIT_MOVED_THIS_TURN) & ~(UNIT_MAY_MOVE | UNIT_FIRED);
        return;
    }
    unit->movePoints = static_cast<uint8_t>(p - 1);
    const EquipRecord* e = GetUnitEquip(unit);
    // Recon units and units with leader power 24 may go on with the points left. Others keep the
    // number but lose the right to move.
    if ((e && e->unitClass == CLASS_RECON) || UnitHasLeaderPower(unit, 24)) {
        if (!(unit->flags & UNIT_DONE)) unit->flags |= UNIT_MAY_MOVE;
    } else {
        unit->flags = (unit->flags | UNIT_MOVED | UNIT_MOVED_THIS_TURN) & ~(UNIT_FIRED | UNIT_MAY_MOVE);
    }
}
}  // namespace

void EndUnitAction(UnitRecord* unit, bool moved, bool fromMessage) {
    DebugPrint("EndUnitAction fromMessageYN = %d \n", fromMessage ? 1 : 0);
    DrawAllUnits(0, 1);
    if (!unit) return;
    unit->flags &= ~UNIT_JUST_PLACED;
    if (moved) {
        // A move drops UNIT_RESTORE_ACTION, so the block below that hands rights back serves
        // actions without a move.
        unit->flags &= ~(UNIT_RESERVED_40000 | UNIT_RESTORE_ACTION);
        RequestRedraw(true);
        SpotAlongTheWay(unit);
        // Undo is granted only when the move changed no spotted level of the unit's side;
        // otherwise the other side and the unit are brought up to date too.
        if (UpdateSpottedLevels(unit->side)) {
            UpdateSpottedLevels(1 - unit->side);
            UpdateUnitSpottedLevel(unit);
        } else {
            gUndoAllowed = 1;
        }
        // Reads the destination's cell in the move map, so it must come before FillMoveMaps below
        // refills that map.
        KeepRightsAfterMove(unit);
    }
    if (unit->flags & UNIT_RESTORE_ACTION) {
        if (unit->movePoints == 0)
            unit->flags = (unit->flags | UNIT_MOVED) & ~UNIT_MAY_MOVE;
        else
            unit->flags = (unit->flags & ~UNIT_MOVED) | UNIT_MAY_MOVE;
        unit->flags = (unit->flags & ~(UNIT_DONE | UNIT_ATTACKED)) | UNIT_MAY_ATTACK;
        if (unit->ammo == 0 && gAmmoRule) unit->flags &= ~UNIT_MAY_ATTACK;
        // The unit with its rights handed back becomes the new state to return to.
        SaveUndoState(unit);
    }
    // Having both moved and attacked ends the unit's turn, provided the attack came after the
    // snapshot; one already recorded there does not count.
    if ((unit->flags & UNIT_ATTACKED) && (unit->flags & UNIT_MOVED) && !(gUndoState.flags & UNIT_ATTACKED)) {
        unit->flags = (unit->flags | UNIT_DONE) & ~UNIT_MAY_ATTACK;
        gUndoAllowed = 0;
    }
    if (unit->flags & UNIT_MOVED) unit->flags &= ~UNIT_MAY_MOVE;
    FillMoveMaps(unit, 255, 255);
    RefreshHexInfo();
    if (CaptureHex(unit, fromMessage)) {
        gUndoAllowed = 0;
        // CheckVictory gives -1 while the battle goes on.
        if (CheckVictory() != -1) {
            EndScenario();
            return;
        }
    }
    // Skipped when the action came from a message, so the ambush is fought only where the move was
    // made.
    if (gAmbush.flag && !fromMessage) {
        UnitRecord* hidden = GetUnitPtr(gAmbush.player, gAmbush.unit);
        if (hidden && CanAttack(hidden, unit, 0, true, true, false)) {
            RotateToFaceEachOther(hidden, unit);
            if (PerformAttack(unit, hidden, 0, true, false, true, true, false)) {
                gUndoAllowed = 0;
                UpdateMainButtons();
                // The fight may have removed the moving unit and dropped the selection, so the
                // current unit is looked up again instead of using the pointer at hand.
                if (UnitRecord* current = GetUnitPtr(gCurrentPlayer, gCurrentUnit)) FillMoveMaps(current, 255, 255);
            }
        }
    }
    if (gCurrentUnit != -1 && gAirUnitMoved && (!fromMessage || gRollReplay)) FireHiddenADA(0, fromMessage);
    UpdateMainButtons();
    DrawAllUnits(0, 1);
    // Both marks belong to this action; left set, they would trigger the same reactions after the
    // next one.
    gAmbush = {};
    gAirUnitMoved = 0;
}

bool CanUndoMove() {
    return gUndoAllowed != 0;
}
