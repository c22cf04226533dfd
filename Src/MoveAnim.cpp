/*
 * Turns a unit's hex path into small pixel steps and plays them back on its sprite.
 * BuildMoverFromPath fills a mover with offsets, facings and spot levels through AddMoverSegment,
 * and StepMovers plays them, turning the sprite before it moves. MoveUnitComplete and
 * AnimateRetreat call MoveUnit first, then loop on StepMovers until it returns 0, refreshing
 * gFrameTime each round because the step delay is measured against it. The movers, the active
 * object list and gAnimating are shared by these paths. The remaining code turns units towards
 * each other, moves a unit without animation and picks a hex to escape to.
 */
#include "MoveAnim.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Debug.h"
#include "Drovak97.h"
#include "Pending.h"
#include "Platform.h"
#include "Random.h"
#include "Spotting.h"
#include "Undo.h"
#include "Unitmove.h"

MoverRecord gMovers[10];
// Index of the next step to play in the mover of the same number. Once it reaches stepCount the
// mover counts as free, though its record stays until cleared or rebuilt.
int16_t gMoverStep[10];
// MoveUnitComplete clears this before its loop; a nonzero value seen there ends the animation and
// puts the sprite on its unit's hex.
uint8_t gTurboMove = 0;

namespace {
// The time of each object's last step, so one object steps at most once per frame delay.
uint32_t gLastStepTime[kScreenObjects];

bool IsMoverFree(int32_t m) {
    return gMovers[m].stepCount == 0 || gMoverStep[m] >= gMovers[m].stepCount;
}

void PlaceObjectOnHex(ScreenObject* object, int32_t x, int32_t y) {
    int32_t px = 0, py = 0;
    HexToMapPixel(x, y, &px, &py);
    object->x = static_cast<int16_t>(px);
    object->y = static_cast<int16_t>(py);
}

uint8_t StepSpotLevel(const UnitRecord* unit, int32_t hx, int32_t hy) {
    // Level 4 is used for the viewing side's own units and whenever the fog is off. For a unit of
    // the active current player's side the level is computed for the given hex, so it can change
    // along the path; otherwise the stored level holds for the whole move.
    if (unit->side == gViewSide || !gFogOfWar) return 4;
    if (IsActivePlayer(gCurrentPlayer) && unit->side == gPlayerTable[gCurrentPlayer].side)
        return static_cast<uint8_t>(ComputeSpottedLevel(unit, hx, hy, true, false));
    return unit->spotted & 0x0F;
}

// The view scrolls along with a visible mover that comes near the edge of the map window, so
// the player never loses sight of a unit walking off the screen.
void FollowMovingObject(const ScreenObject& o, int32_t dx, int32_t dy) {
    if (!(o.flags & OBJ_VISIBLE)) return;
    const int32_t width = gViewRight - gViewLeft + 1, height = gViewBottom - gViewTop + 1;
    const int32_t sx = o.x - gViewX, sy = o.y - gViewY;
    // Only the edge being approached counts. In a window 640 wide, a sprite at 590 moving right is
    // past 640 - 60 = 580 and scrolls the view; the same sprite moving left does not.
    const bool nearX = (dx > 0 && sx > width - kFollowMarginX) || (dx < 0 && sx < kFollowMarginX);
    const bool nearY = (dy > 0 && sy > height - kFollowMarginY) || (dy < 0 && sy < kFollowMarginY);
    if (!nearX && !nearY) return;
    const int16_t oldX = gViewX, oldY = gViewY;
    // The view shifts by the sprite's own step, which holds the sprite at the same place in the
    // window until the clamp stops at the map's border.
    gViewX = static_cast<int16_t>(std::clamp<int32_t>(gViewX + dx, 0, MaxViewOrigin(gMapPixelWidth, width)));
    gViewY = static_cast<int16_t>(std::clamp<int32_t>(gViewY + dy, 0, MaxViewOrigin(gMapPixelHeight, height)));
    if (gViewX != oldX || gViewY != oldY) gRedrawNeeded = 1;
}

// The hex a mover's unit is entering, so each step knows what the other side sees of it.
int32_t gSegmentHexX = 0, gSegmentHexY = 0;
// Set only while BuildMoverFromPath runs. AddMoverSegment called at other times finds null and
// records level 4.
const UnitRecord* gSegmentUnit = nullptr;
}  // namespace

void AddActiveObject(int32_t index, bool asFirst) {
    ScreenObject* object = index < kScreenObjects ? GetScreenObject(index) : nullptr;
    if (!object) return;
    int32_t slot = -1;
    if (asFirst) {
        // Slot 0 is reserved for the first object, whose predecessor loses its active flag. Other
        // objects search from slot 1 for a negative entry.
        if (ScreenObject* previous = GetScreenObject(gActiveObjects[0])) previous->flags &= ~OBJ_ACTIVE;
        slot = 0;
    } else {
        for (int32_t i = 1; i < kActiveObjects && slot < 0; ++i)
            if (gActiveObjects[i] < 0) slot = i;
    }
    // With every slot taken the object is left unchanged and does not become active.
    if (slot < 0) return;
    gActiveObjects[slot] = static_cast<int16_t>(index);
    object->flags = (object->flags | OBJ_ACTIVE) & ~OBJ_HIDDEN;
    DrawAllUnits(0, 0);
}

void RemoveActiveObject(int32_t index) {
    // All slots are scanned, since AddActiveObject does not check whether the object is already
    // listed.
    for (int16_t& slot : gActiveObjects)
        if (slot == index) slot = -1;
    if (ScreenObject* object = GetScreenObject(index)) object->flags &= ~(OBJ_ACTIVE | OBJ_HIDDEN);
    DrawAllUnits(0, 0);
}

bool IsObjectActive(int32_t index) {
    for (int16_t slot : gActiveObjects)
        if (slot >= 0 && slot == index) return true;
    return false;
}

void ClearMover(int32_t mover) {
    if (mover < 0 || mover >= kMovers) return;
    gMovers[mover].objectIndex = kNoObject;
    gMovers[mover].stepCount = 0;
    // A negative endX tells StepMovers that there is no final hex to place the sprite on.
    gMovers[mover].endX = gMovers[mover].endY = -1;
    gMoverStep[mover] = 0;
}

int32_t FindMoverOfObject(int32_t objectIndex) {
    for (int32_t m = 0; m < kMovers; ++m)
        if (gMovers[m].objectIndex == objectIndex && gMovers[m].stepCount > 0) return m;
    return kMovers;
}

int32_t FindFreeMover() {
    for (int32_t m = 0; m < kMovers; ++m)
        if (IsMoverFree(m)) return m;
    return kMovers;
}

int32_t TakeMoverFor(UnitRecord* unit) {
    int32_t m = FindFreeMover();
    // Reached only when all movers are busy. Reusing the object's own mover avoids taking one from
    // another object; failing that, mover 0 loses its remaining steps.
    if (m == kMovers && unit) m = FindMoverOfObject(unit->objectIndex);
    if (m == kMovers) {
        m = 0;
        ClearMover(0);
    }
    return m;
}

int32_t GetFacingCode(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx == 0 && dy == 0) return 0;
    // Codes run from 0 for right through 4 for up, 8 for left and 12 for down, with y growing
    // downwards. For 20 left and 30 down: 4 - 40 / 30 = 3, mirrored to 8 - 3 = 5, then flipped to
    // 16 - 5 = 11.
    int32_t c = dx < dy ? kFacingCount / 4 - (kFacingCount / 8 * dx) / dy : (kFacingCount / 8 * dy) / dx;
    if (x2 < x1) c = kFacingCount / 2 - c;
    if (y2 > y1) c = kFacingCount - c;
    // A shallow slope downwards to the right gives 16 - 0, which wraps to 0.
    return c >= kFacingCount ? 0 : c;
}

namespace {
// Spreads `left` one-pixel corrections (of the sign of `left`) evenly over `count` steps from
// `first`, so a segment ends exactly on its target.
void SpreadCorrections(int8_t* axis, int32_t first, int32_t count, int32_t left) {
    const int32_t sign = left < 0 ? -1 : 1;
    const int32_t n = std::abs(left);
    // With 10 steps and 3 pixels left, steps 0, 3 and 6 get one pixel more each.
    for (int32_t k = 0; k < n; ++k) axis[first + (k * count / n) % count] += static_cast<int8_t>(sign);
}
}  // namespace

// Appends one straight line to the mover. From (0,0) to (30,13) it takes 30 / 4 = 7 steps: x moves
// 4 each time, 28 in all, and y moves 1, 2, 2, 1, 2, 2, 2, 12 in all. The corrections then add the
// missing 2 pixels in x at steps 0 and 3, and 1 in y at step 0.
void AddMoverSegment(int32_t mover, int32_t fromPx, int32_t fromPy, int32_t toPx, int32_t toPy) {
    if (mover < 0 || mover >= kMovers || (fromPx == toPx && fromPy == toPy)) return;
    MoverRecord& m = gMovers[mover];
    const int32_t dx = toPx - fromPx, dy = toPy - fromPy;
    const bool xLong = std::abs(dx) >= std::abs(dy);
    const int32_t longLen = xLong ? std::abs(dx) : std::abs(dy);
    const int32_t shortLen = xLong ? std::abs(dy) : std::abs(dx);
    const int32_t longSign = (xLong ? dx : dy) < 0 ? -1 : 1;
    const int32_t shortSign = (xLong ? dy : dx) < 0 ? -1 : 1;
    // Whole steps along the long axis; a segment shorter than one step still takes one.
    const int32_t steps = std::max<int32_t>(1, longLen / kStepPixels);
    // A segment that does not fit is left out whole, so the arrays are never written past their
    // end.
    if (m.stepCount + steps > kMoverSteps) return;
    // Sprite facings lie a quarter turn from the codes of GetFacingCode: a move to the right has
    // code 0 and facing 4, a move up has code 4 and facing 8. RotToTarget adds the same 4.
    const uint8_t facing = static_cast<uint8_t>((GetFacingCode(fromPx, fromPy, toPx, toPy) + 4) % kFacingCount);
    const uint8_t level = gSegmentUnit ? StepSpotLevel(gSegmentUnit, gSegmentHexX, gSegmentHexY) : 4;
    int8_t* longAxis = xLong ? m.dx : m.dy;
    int8_t* shortAxis = xLong ? m.dy : m.dx;
    const int32_t first = m.stepCount;
    // Below one step length the loop moves nothing, and the corrections put the whole distance
    // into the single step: 3 pixels become one step of 3.
    const int32_t longStep = longLen >= kStepPixels ? kStepPixels : 0;
    int32_t share = 0, longDone = 0, shortDone = 0;
    for (int32_t i = 0; i < steps; ++i) {
        // The short axis moves a pixel each time its accumulated share reaches a whole long step.
        share += shortLen * longStep;
        const int32_t pixels = longLen > 0 ? share / longLen : 0;
        // The remainder carries over to the next step, so the short axis follows the line without
        // drifting.
        share -= pixels * longLen;
        longAxis[m.stepCount] = static_cast<int8_t>(longSign * longStep);
        shortAxis[m.stepCount] = static_cast<int8_t>(shortSign * pixels);
        m.facing[m.stepCount] = facing;
        m.spotLevel[m.stepCount] = level;
        longDone += longStep;
        shortDone += pixels;
        ++m.stepCount;
    }
    SpreadCorrections(longAxis, first, steps, longSign * (longLen - longDone));
    SpreadCorrections(shortAxis, first, steps, shortSign * (shortLen - shortDone));
}

void BuildMoverFromPath(UnitRecord* unit, int32_t mover) {
    if (!IsUnitOnMap(unit) || mover < 0 || mover >= kMovers) return;
    // Also resets gMoverStep, so the new steps play from the first one.
    ClearMover(mover);
    MoverRecord& m = gMovers[mover];
    m.objectIndex = unit->objectIndex;
    const PathEntry* path = gMovePaths[mover];
    const int32_t count = gPathLength[mover];
    gSegmentUnit = unit;
    int32_t px = 0, py = 0;
    // The path is stored backwards: path[count] is the start and path[0] the destination, hence
    // the loop counting down.
    HexToMapPixel(path[count].x, path[count].y, &px, &py);
    for (int32_t k = count - 1; k >= 0; --k) {
        // A straight run along a hex edge is one line, not a zigzag through the hex between.
        if (k >= 1) {
            int32_t fx = 0, fy = 0;
            MapPixelToHex(px, py, &fx, &fy);
            GetHexDirection(fx, fy, path[k - 1].x, path[k - 1].y);
            // GetHexDirection is called for this mask, not for its result. Skipping leaves px and
            // py at the last drawn point, so the next segment spans the hex left out. The
            // destination, k = 0, is not skipped.
            if (gDirectionTieMask) continue;
        }
        int32_t tx = 0, ty = 0;
        HexToMapPixel(path[k].x, path[k].y, &tx, &ty);
        // Set before the call because AddMoverSegment reads them for the spot level, which is that
        // of the hex the segment ends on.
        gSegmentHexX = path[k].x, gSegmentHexY = path[k].y;
        AddMoverSegment(mover, px, py, tx, ty);
        px = tx, py = ty;
    }
    gSegmentUnit = nullptr;
    m.endX = static_cast<int16_t>(path[0].x);
    m.endY = static_cast<int16_t>(path[0].y);
}

int32_t RotateStep(int32_t object, int32_t facing, int32_t* frame) {
    ScreenObject* o = GetScreenObject(object);
    if (!o) return 0;
    const int32_t current = o->facing & 15, target = facing & 15;
    // Nothing turns here, and *frame is left unwritten.
    if (current == target) return current;
    const int32_t up = (target - current + 16) % 16;
    // Takes the shorter way round. From 14 to 2, up is 4, so it steps up through 15 and 0; from 2
    // to 14, up is 12, so it steps down. At exactly 8 it goes towards the target without wrapping.
    int32_t step = up < 8 ? 1 : up > 8 ? -1 : (target > current ? 1 : -1);
    const int32_t next = (current + step + 16) % 16;
    o->facing = static_cast<int16_t>(next);
    bool mirrored = false;
    const int32_t drawn = FacingFrame(next, &mirrored);
    if (frame) *frame = drawn;
    if (o->kind == OBJECT_UNIT)
        if (UnitRecord* u = GetObjectUnit(*o)) u->facing = static_cast<uint16_t>(next);
    return next;
}

void SetObjectFacing(int32_t object, int32_t facing) {
    ScreenObject* o = GetScreenObject(object);
    if (!o) return;
    // Values outside 0 to 15 become 0 instead of wrapping round.
    o->facing = static_cast<int16_t>(facing >= 16 || facing < 0 ? 0 : facing);
    if (o->kind == OBJECT_UNIT)
        if (UnitRecord* u = GetObjectUnit(*o)) u->facing = static_cast<uint16_t>(o->facing);
}

// Returns 0 when no mover has steps left to play, 1 when some do but none was due, and 2 when at
// least one turned or moved.
int32_t StepMovers() {
    int32_t result = 0;
    for (int32_t mi = 0; mi < kMovers; ++mi) {
        MoverRecord& m = gMovers[mi];
        if (IsMoverFree(mi)) continue;
        ScreenObject* o = GetScreenObject(m.objectIndex);
        // Such a mover does not raise the result, so a loop waiting for 0 is not held up by it.
        if (!o || o->kind != OBJECT_UNIT) continue;
        if (result == 0) result = 1;
        uint32_t& last = gLastStepTime[m.objectIndex];
        // A last time of 0 means the object has not stepped yet and may do so at once. That is why
        // a frame time of 0 is stored as 1 below.
        if (gFrameTime - last < kFrameDelayMs && last != 0) continue;
        last = gFrameTime ? gFrameTime : 1;
        result = 2;
        const int32_t s = gMoverStep[mi];
        // Each due frame turns the sprite by one facing, and the step index stays put until the
        // facing matches. A quarter turn thus costs 4 frames before the sprite moves.
        if ((o->facing & 15) != m.facing[s]) {
            RotateStep(m.objectIndex, m.facing[s], nullptr);
            continue;
        }
        o->x = static_cast<int16_t>(o->x + m.dx[s]);
        o->y = static_cast<int16_t>(o->y + m.dy[s]);
        SetObjectSpotState(m.objectIndex, m.spotLevel[s]);
        FollowMovingObject(*o, m.dx[s], m.dy[s]);
        ++gMoverStep[mi];
        // After the last step the sprite is put exactly on its hex, which makes up for segments
        // that did not fit.
        if (gMoverStep[mi] >= m.stepCount && m.endX >= 0) PlaceObjectOnHex(o, m.endX, m.endY);
    }
    return result;
}

int32_t RotToTarget(const UnitRecord* unit, const UnitRecord* target) {
    if (!unit || !target) return 0;
    int32_t ax = 0, ay = 0, dx = 0, dy = 0;
    HexToMapPixel(unit->x, unit->y, &ax, &ay);
    HexToMapPixel(target->x, target->y, &dx, &dy);
    const int32_t angle = GetFacingCode(ax, ay, dx, dy);
    // Units on the same hex have angle 0 and so get facing 4; RotateToFace returns before asking
    // in that case.
    const int32_t rot = (angle + 4) % 16;
    DebugPrint("RotToTarget(%s) towards (%s) \nangle = %d rot = %d\natt = (%d,%d) def = (%d,%d) \n", GetUnitName(unit),
               GetUnitName(target), angle, rot, unit->x, unit->y, target->x, target->y);
    return rot;
}

void RotateToFace(UnitRecord* unit, UnitRecord* target) {
    if (!unit || !target) return;
    CenterViewOnObject(unit->objectIndex, false);
    if (unit->x == target->x && unit->y == target->y) return;
    const int32_t want = RotToTarget(unit, target);
    // The longest turn is 8 steps, so 16 rounds are enough and also bound the loop.
    for (int32_t i = 0; i < 16; ++i) {
        ScreenObject* o = GetScreenObject(unit->objectIndex);
        if (!o || (o->facing & 15) == want) break;
        RotateStep(unit->objectIndex, want, nullptr);
        PumpMessages();
    }
}

void RotateToFaceEachOther(UnitRecord* attacker, UnitRecord* defender) {
    if (!attacker || !defender) return;
    const bool wasA = IsObjectActive(attacker->objectIndex), wasD = IsObjectActive(defender->objectIndex);
    if (!wasA) AddActiveObject(attacker->objectIndex, false);
    if (!wasD) AddActiveObject(defender->objectIndex, false);
    const EquipRecord* ae = GetUnitEquip(attacker);
    // A defender does not turn towards an attacking artillery or air defense unit.
    const bool defenderTurns = !(ae && (ae->unitClass == CLASS_ARTILLERY || ae->unitClass == CLASS_AIR_DEFENSE));
    for (int32_t pass = 0; pass < 16; ++pass) {
        DebugPrint("set in rotate \n");
        gAnimating = 2;
        PumpMessages();
        bool turned = false;
        auto turn = [&](UnitRecord* u, const UnitRecord* t) {
            ScreenObject* o = GetScreenObject(u->objectIndex);
            const int32_t want = RotToTarget(u, t);
            // The comma puts both actions under the if: turned stays false once both sprites face
            // their targets, which ends the loop.
            if (o && (o->facing & 15) != want) RotateStep(u->objectIndex, want, nullptr), turned = true;
        };
        turn(attacker, defender);
        if (defenderTurns) turn(defender, attacker);
        if (!turned) break;
        WaitMilliseconds(25, false);
    }
    DebugPrint("cleared in rotate \n");
    gAnimating = 0;
    // Only objects made active here are removed, so one that was active before stays so.
    if (!wasA) RemoveActiveObject(attacker->objectIndex);
    if (!wasD) RemoveActiveObject(defender->objectIndex);
    RequestRedraw(true);
}

bool MoveUnitComplete(UnitRecord* unit, int32_t x, int32_t y, bool send, bool fromMessage) {
    if (!fromMessage) gRollRecord = gRollReplay = 0;
    if (!unit) return false;
    if (unit->x == x && unit->y == y) return true;
    gCurrentUnit = unit->index;
    // The state must be saved before MoveUnit changes the unit.
    SaveUndoState(unit);
    gUndoAllowed = 1;
    const bool wasActive = IsObjectActive(unit->objectIndex);
    if (!MoveUnit(unit->player, unit->index, x, y, false, true, fromMessage)) return false;
    if (!wasActive) AddActiveObject(unit->objectIndex, false);
    ScreenObject* o = GetScreenObject(unit->objectIndex);
    gAnimating = 1;
    if (o) o->flags &= ~OBJ_HIDDEN;
    const EquipRecord* e = GetUnitEquip(unit);
    const int32_t sound = (e ? e->moveSound : 0) + 1000;
    int32_t voice = -1;
    // The sound plays only if the unit is spotted above level 1 or the fog is off. If it does not
    // start here, the loop tries again once the sprite is visible.
    if ((unit->spotted & 0x0F) > 1 || !gFogOfWar) voice = PlaySfxIfEnabled(sound, true);
    // Cleared here so that a request left from an earlier move does not cut this one short.
    gTurboMove = 0;
    if (o) o->flags |= OBJ_MOVING;
    bool turbo = false;
    while (StepMovers() != 0) {
        if (gTurboMove) {
            if (o) {
                DebugPrint("gTurboMove = %d,%d vs. %d,%d \n", o->x, o->y, unit->x, unit->y);
                PlaceObjectOnHex(o, unit->x, unit->y);
            }
            turbo = true;
            break;
        }
        PumpMessages();
        // Without a fresh time StepMovers would find the delay still running and return 1 forever.
        gFrameTime = GetTickMs();
        if (voice < 0 && o && (o->flags & OBJ_VISIBLE) && ((unit->spotted & 0x0F) > 1 || !gFogOfWar))
            voice = PlaySfxIfEnabled(sound, true);
    }
    if (voice >= 0) StopSoundSample(voice);
    if (o) o->flags &= ~OBJ_MOVING;
    gAnimating = 0;
    if (send) MessageMoveUnit(unit->player, unit->index, x, y);
    EndUnitAction(unit, true, fromMessage);
    // The loop was left with steps unplayed. Were they kept, the next StepMovers call would carry
    // the sprite on from its final hex.
    if (turbo) ClearMover(unit->moverIndex);
    if (!IsUnitOnMap(unit)) return false;
    if (!wasActive) RemoveActiveObject(unit->objectIndex);
    RequestRedraw(true);
    if (UnitRecord* current = GetUnitPtr(gCurrentPlayer, gCurrentUnit)) FillMoveMaps(current, 255, 255);
    DrawAllUnits(0, 1);
    // Skipped for a move that arrived as a message.
    if (!fromMessage) TryLeaderAmbush(unit);
    return true;
}

bool MoveUnitNoShow(UnitRecord* unit, int32_t x, int32_t y, bool fromMessage) {
    if (!unit) {
        DebugPrint("ERROR : pUnit is null in move unit \n");
        return false;
    }
    if (unit->x == x && unit->y == y) {
        DebugPrint("ERROR : pUnit is already there \n");
        return true;
    }
    gCurrentUnit = unit->index;
    AddActiveObject(unit->objectIndex, false);
    SaveUndoState(unit);
    gUndoAllowed = 1;
    // A failed move skips only EndUnitAction; the mover, the sprite and the active list are still
    // put in order below.
    if (!MoveUnit(unit->player, unit->index, x, y, false, true, fromMessage)) {
        DebugPrint("ERROR : MoveUnit function failed already there \n");
    } else {
        EndUnitAction(unit, true, fromMessage);
    }
    // Nothing animates: the sprite goes straight to where the unit stands, and its mover is freed.
    ClearMover(unit->moverIndex);
    if (ScreenObject* o = GetScreenObject(unit->objectIndex); o && IsUnitOnMap(unit))
        PlaceObjectOnHex(o, unit->x, unit->y);
    RemoveActiveObject(unit->objectIndex);
    return false;
}

void AnimateRetreat(UnitRecord* unit, int32_t x, int32_t y) {
    if (!unit) return;
    const bool wasActive = IsObjectActive(unit->objectIndex);
    if (!wasActive) AddActiveObject(unit->objectIndex, false);
    // The result is not used: without steps to play the loop ends at once, and the entrenchment is
    // cleared all the same.
    MoveUnit(unit->player, unit->index, x, y, true, true, false);
    DebugPrint("set in retreat \n");
    gAnimating = 1;
    if (ScreenObject* o = GetScreenObject(unit->objectIndex)) o->flags &= ~OBJ_HIDDEN;
    while (StepMovers() != 0) {
        // 15 ms is longer than kFrameDelayMs, so a mover is normally due again on each round.
        WaitMilliseconds(15, false);
        gFrameTime = GetTickMs();
    }
    gAnimating = 0;
    unit->entrenchLevel = 0;
    unit->entrenchPoints = 0;
    if (!wasActive) RemoveActiveObject(unit->objectIndex);
    if (UnitRecord* current = GetUnitPtr(gCurrentPlayer, gCurrentUnit)) {
        FillMoveMaps(current, 255, 255);
        DrawAllUnits(0, 1);
    }
}

bool FindEscapeHex(UnitRecord* unit, int32_t* x, int32_t* y) {
    if (!x || !y) return false;
    *x = 1, *y = 1;
    if (!IsUnitOnMap(unit)) return false;
    const int32_t w = gMapBlock.width <= kMapColumns ? gMapBlock.width : kMapColumns;
    const int32_t h = gMapBlock.height <= kMapRows ? gMapBlock.height : kMapRows;
    // Without an air mission unit, hex (1,1) stands in as the place to get away from.
    const int32_t mx = gAirMissionUnit ? gAirMissionUnit->x : 1, my = gAirMissionUnit ? gAirMissionUnit->y : 1;
    const int32_t corners[4][2] = {{1, 1}, {1, h - 2}, {w - 2, 1}, {w - 2, h - 2}};
    int32_t best = -1;
    for (const auto& c : corners) {
        if (GetMoveMapPoints(c[0], c[1]) >= 255) continue;
        const int32_t own = QuickHexDistance(unit->x, unit->y, c[0], c[1]);
        // Drops a corner the mission unit is nearer to: at 10 hexes for this unit and 7 for the
        // other it is skipped, while equal distances pass. The nearest remaining corner wins.
        if (QuickHexDistance(mx, my, c[0], c[1]) < own) continue;
        if (best < 0 || own < best) best = own, *x = c[0], *y = c[1];
    }
    if (best >= 0) return true;
    // No corner qualified, so the search covers the part of the map on the far side from the
    // mission unit. With the unit at x 12 and the other at 20, columns 1 to 12 are searched.
    const int32_t x0 = mx > unit->x ? 1 : unit->x, x1 = mx > unit->x ? unit->x : w - 2;
    const int32_t y0 = my > unit->y ? 1 : unit->y, y1 = my > unit->y ? unit->y : h - 2;
    for (int32_t cy = y0; cy <= y1; ++cy)
        for (int32_t cx = x0; cx <= x1; ++cx) {
            if (GetMoveMapPoints(cx, cy) >= 255) continue;
            const int32_t d = QuickHexDistance(mx, my, cx, cy);
            // Here the farthest hex from the mission unit wins, and among equals the last one
            // scanned. best is still -1, so the first hex the move map allows is accepted. If
            // there is none, x and y stay at 1 and the result is still true.
            if (d >= best) best = d, *x = cx, *y = cy;
        }
    return true;
}
