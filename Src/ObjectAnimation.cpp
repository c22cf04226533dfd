// The short-lived objects of a unit firing and of a unit destroyed, and the spotted state a
// moving sprite shows.
#include <algorithm>

#include "Debug.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Frame.h"
#include "Gui.h"
#include "MapPicture.h"
#include "Pending.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Sound.h"

namespace {

constexpr uint32_t EQUIP_ROCKET_ARTILLERY = 0x80000;
// Upper limit only: a shape set with fewer frames shortens the explosion.
constexpr int32_t kExplosionSteps = 13;
constexpr uint32_t kAnimationDelayMs = 25;

// Makes a unit object active for the time of an animation; true when this call did it.
bool MakeActive(int32_t index) {
    // The result tells the caller whether to undo this at the end; a unit that was active
    // beforehand stays active after the animation.
    if (gScreenObjects[index].flags & OBJ_ACTIVE) return false;
    AddActiveObject(index, false);
    return true;
}

// Puts the hot spot at the centre of the full canvas, measured from the edge of the trimmed frame.
// With a canvas 60 wide, xOffset 10 and width 30 that is 30 - 10 = 20 from the left edge;
// mirrored, it is measured from the right edge, 10 + 30 - 30 = 10. shape and mirrored must be set
// beforehand, and shape must lie within the set, because the frame is read unchecked.
void SetFiringHalfSize(ScreenObject& flash) {
    const ShapeFrame& f = gFireShapes.frames[flash.shape];
    const int32_t halfCanvas = static_cast<int32_t>(f.canvasWidth) / 2;
    flash.halfWidth = static_cast<int16_t>(flash.mirrored ? f.xOffset + static_cast<int32_t>(f.width) - halfCanvas
                                                          : halfCanvas - f.xOffset);
    flash.halfHeight = static_cast<int16_t>(static_cast<int32_t>(f.canvasHeight) / 2 - f.yOffset);
}

void SetHalfFrameSize(ScreenObject& object) {
    int32_t w = 0, h = 0;
    GetShapeSize(object.animation, object.shape, &w, &h);
    object.halfWidth = static_cast<int16_t>(w / 2);
    object.halfHeight = static_cast<int16_t>(h / 2);
}

// A temporary animation object at the unit's place; -1 when none is free.
int32_t CreateAnimationObject(const ScreenObject& unitObject, const ShapeTable* set, int32_t frame, int32_t width,
                              int32_t height) {
    const int32_t index = CreateObject(width, height);
    if (index < 0) return -1;
    ScreenObject& object = gScreenObjects[index];
    object.kind = OBJECT_ANIMATION;
    object.facing = 0;
    object.x = unitObject.x;
    object.y = unitObject.y;
    object.animation = set;
    object.shape = static_cast<int16_t>(frame);
    return index;
}

// The object leaves the active list before its slot is freed, so the list does not keep the index
// of something that no longer exists.
void EndAnimationObject(int32_t index) {
    ScreenObject& object = gScreenObjects[index];
    object.flags &= ~OBJ_DRAW_ACTIVE;
    object.shape = kAnimationDone;
    RemoveActiveObject(index);
    DestroyObject(index);
}

}  // namespace

// Each case uses its own block of the fire set, split into one run of frames per direction.
// Infantry in direction 3 starts at 180 + 3 * 8 = 204 and plays 204 to 211. A null equip or any
// other class uses the block at 0 with runs of 10.
FiringFrames GetFiringFrames(const EquipRecord* equip, int32_t facing) {
    FiringFrames out{0, 10, false};
    const uint8_t unitClass = equip ? equip->unitClass : uint8_t{CLASS_NONE};
    if (unitClass == CLASS_INFANTRY) {
        out.start = 180;
        out.count = 8;
    } else if (unitClass == CLASS_ARTILLERY) {
        out.start = (equip->flags & EQUIP_ROCKET_ARTILLERY) ? 252 : 90;
    }
    const int32_t direction = FacingFrame(facing & 15, &out.mirrored);
    out.start += direction * out.count;
    return out;
}

bool PlayFiringAnimation(int32_t index) {
    ScreenObject* unitObject = GetScreenObject(index);
    if (!unitObject) return false;
    const UnitRecord* unit = GetObjectUnit(*unitObject);
    const EquipRecord* equip = unit ? GetEquipPtr(unit->currentEquip) : nullptr;
    const FiringFrames frames = GetFiringFrames(equip, unitObject->facing);
    int32_t w = 0, h = 0;
    // Both ends of the run are checked before anything changes, so the loop below can index its
    // frames and a failure here leaves the unit as it was.
    if (!GetShapeSize(&gFireShapes, frames.start, &w, &h) ||
        !GetShapeSize(&gFireShapes, frames.start + frames.count - 1, nullptr, nullptr))
        return false;
    const bool madeActive = MakeActive(index);
    unitObject->flags |= OBJ_DRAW_ACTIVE;
    const int32_t flash = CreateAnimationObject(*unitObject, &gFireShapes, frames.start, w + 1, h + 1);
    if (flash < 0) {
        DebugPrint("ERROR : Ran out of objects for firing, this is bad \n");
        if (madeActive) RemoveActiveObject(index);
        return false;
    }
    ScreenObject& object = gScreenObjects[flash];
    object.flags |= OBJ_DRAW_ACTIVE;
    object.mirrored = frames.mirrored ? 1 : 0;
    SetFiringHalfSize(object);
    AddActiveObject(flash, false);
    if (equip) PlaySfxIfEnabled(SFX_FIRE_BASE + equip->fireSound, false);
    // Frames are trimmed separately, so the hot spot is worked out anew for each; otherwise the
    // flash would shift about. Ten frames at 25 ms take about a quarter of a second.
    for (int32_t i = 0; i < frames.count; ++i) {
        gRedrawNeeded = 1;
        object.shape = static_cast<int16_t>(frames.start + i);
        SetFiringHalfSize(object);
        WaitMilliseconds(kAnimationDelayMs, true);
    }
    EndAnimationObject(flash);
    DrawScreen();
    if (madeActive) RemoveActiveObject(index);
    RequestRedraw(true);
    return true;
}

bool PlayExplosionAnimation(int32_t index) {
    ScreenObject* unitObject = GetScreenObject(index);
    int32_t w = 0, h = 0;
    if (!unitObject || !GetShapeSize(&gExplodeShapes, 0, &w, &h)) return false;
    const bool madeActive = MakeActive(index);
    const ShapeFrame& first = gExplodeShapes.frames[0];
    const int32_t blast =
        CreateAnimationObject(*unitObject, &gExplodeShapes, 0, static_cast<int32_t>(first.canvasWidth),
                              static_cast<int32_t>(first.canvasHeight));
    if (blast < 0) {
        if (madeActive) RemoveActiveObject(index);
        return false;
    }
    ScreenObject& object = gScreenObjects[blast];
    SetHalfFrameSize(object);
    AddActiveObject(blast, false);
    const UnitRecord* unit = GetObjectUnit(*unitObject);
    const EquipRecord* equip = unit ? GetEquipPtr(unit->currentEquip) : nullptr;
    const int32_t sound = equip ? PlaySfxIfEnabled(SFX_DEATH_BASE + equip->deathSound, false) : int32_t{SFX_NOT_PLAYED};
    // Done once the blast exists, so a failed creation leaves the unit on screen. Nothing here
    // shows it again: it is still hidden when the animation is over.
    unitObject->flags = (unitObject->flags & ~(OBJ_DRAW_ACTIVE | OBJ_VISIBLE)) | OBJ_HIDDEN;
    object.flags |= OBJ_DRAW_ACTIVE;
    const int32_t steps = std::min<int32_t>(kExplosionSteps, static_cast<int32_t>(gExplodeShapes.count));
    // Leaves right after drawing the last frame, so shape does not run past the set: 13 steps draw
    // frames 0 to 12 with 12 waits between them.
    for (int32_t step = 0; step < steps; ++step) {
        DrawMainScreen();
        if (step + 1 == steps) break;
        ++object.shape;
        SetHalfFrameSize(object);
        WaitMilliseconds(kAnimationDelayMs, true);
    }
    EndAnimationObject(blast);
    DrawMainScreen();
    UpdateScreen();
    if (madeActive) RemoveActiveObject(index);
    RequestRedraw(true);
    StopSoundSample(sound);
    return true;
}

void SetObjectSpotState(int32_t index, int32_t state) {
    ScreenObject* object = GetScreenObject(index);
    UnitRecord* unit = object ? GetObjectUnit(*object) : nullptr;
    if (!unit) return;
    // The low four bits go into both halves of the byte, so state 3 is stored as 0x33.
    state &= 0x0F;
    unit->spotted = static_cast<uint8_t>(state | (state << 4));
    const bool otherSide = unit->player < 4 && gPlayerTable[unit->player].side != gViewSide;
    // Hiding needs all three: state 0 or 1, fog on, and a unit of another side. The other branch
    // acts on the change from hidden to shown, so the view is centred once and not at every step
    // of a visible move.
    if (state < 2 && gFogOfWar && otherSide) {
        object->flags &= ~OBJ_DRAW_ACTIVE;
    } else if (!(object->flags & OBJ_DRAW_ACTIVE)) {
        CenterViewOnObject(index, false);
        object->flags |= OBJ_DRAW_ACTIVE;
    }
}
