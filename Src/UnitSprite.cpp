// Unit sprites: the drawing of every unit into the map picture in its passes, the sprite with
// its facing and markers, and the per-frame drawing of the active objects over the map window.
#include <algorithm>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Frame.h"
#include "Hex.h"
#include "Leader.h"
#include "MapPicture.h"
#include "ScreenObject.h"
#include "ShapeSets.h"

namespace {

constexpr int32_t kHiddenEnemyFrame = 35;
constexpr int32_t kTargetMarkerFrame = 16;
// Map pixels added on each side of a moving unit's rectangle, because its tag and markers are
// drawn at offsets from the centre and may reach past the sprite.
constexpr int32_t kActiveMargin = 20;

const EquipRecord* UnitEquipment(const UnitRecord* unit) {
    return unit ? GetEquipPtr(unit->currentEquip) : nullptr;
}

bool IsCurrentUnit(const UnitRecord& unit) {
    return gCurrentUnit != -1 && unit.player == gCurrentPlayer && unit.index == gCurrentUnit;
}

int32_t PlayerSide(const UnitRecord& unit) {
    return unit.player < 4 ? gPlayerTable[unit.player].side : -1;
}

// Where a sprite is drawn: a surface descriptor and the map pixel at its origin.
struct SpriteTarget {
    // Callers pass map pixels and DrawFrame subtracts the origin. With originX 300, a sprite at
    // map x 340 lands at 40 on the surface.
    const BlitDesc* desc;
    int32_t originX, originY;
    bool moving;  // an active sprite over the map window, with the sprite's own copy of its spot level
};

// A missing set or a frame outside it draws nothing and returns false. The mirrored case blits
// directly, so it reports its own dirty rectangle, shifted by the descriptor's left and top, when
// the target is the back buffer.
bool DrawFrame(const SpriteTarget& target, const ShapeTable* set, int32_t frame, int32_t x, int32_t y, bool mirrored) {
    if (!set || frame < 0 || static_cast<uint32_t>(frame) >= set->count) return false;
    const ShapeFrame& f = set->frames[frame];
    const int32_t dx = x - target.originX, dy = y - target.originY;
    if (!mirrored) return DrawShape(target.desc, set, frame, dx, dy);
    if (!BltShape(target.desc, set, frame, dx, dy, BLT_KEYSRC | BLT_MIRROR_LR | BLT_WAIT)) return false;
    if (target.desc->surface == gBackBuffer)
        AddDirtyRect(target.desc->left + dx, target.desc->top + dy,
                     target.desc->left + dx + static_cast<int32_t>(f.width),
                     target.desc->top + dy + static_cast<int32_t>(f.height));
    return true;
}

void DrawAtFrameOffsets(const SpriteTarget& target, const ShapeTable* set, int32_t frame, int32_t x, int32_t y) {
    // The range is tested here as well, since the frame's offsets are read before DrawFrame can
    // test it.
    if (!set || frame < 0 || static_cast<uint32_t>(frame) >= set->count) return;
    DrawFrame(target, set, frame, x + set->frames[frame].xOffset, y + set->frames[frame].yOffset, false);
}

// The set of a unit object's sprite; its half size follows the set whenever it changes.
const ShapeTable* ChooseSpriteSet(ScreenObject& object, const UnitRecord& unit) {
    const EquipRecord* equip = UnitEquipment(&unit);
    if (!equip) return nullptr;
    const int32_t set = (object.flags & OBJ_MOVE_ICON) ? equip->moveIconShape : equip->iconShape;
    if (set < 0 || set >= kUnitShapeSets) return nullptr;
    // object.shape caches the set number, so the size is measured again only on a change. Frame 4
    // stands for the whole set: a width of 61 gives a halfWidth of 30, and a failed measurement
    // gives 0.
    if (set != object.shape) {
        object.shape = static_cast<int16_t>(set);
        int32_t w = 0, h = 0;
        if (!GetShapeSize(&gUnitShapes[set], 4, &w, &h)) w = h = 0;
        object.halfWidth = static_cast<int16_t>(w / 2);
        object.halfHeight = static_cast<int16_t>(h / 2);
    }
    if (gUnitShapes[set].count == 0) {
        DebugPrint("ERROR : Shapetable is null \n");
        return nullptr;
    }
    return &gUnitShapes[set];
}

bool StrengthTagShown(const UnitRecord& unit, int32_t spotLevel) {
    return spotLevel == 4 || unit.side == gViewSide;
}

// Each player has 66 frames in three blocks of 22, indexed by strength, so a strength above 21
// would run into the next block. Player 1 with strength 10 uses frame 76; as the current player
// without UNIT_MAY_MOVE it uses 98.
int32_t StrengthFrame(const UnitRecord& unit) {
    int32_t frame = unit.player * 66 + unit.strength;
    if (unit.player == gCurrentPlayer) {
        if (!(unit.flags & UNIT_MAY_MOVE))
            frame += 22;
        else if ((unit.flags & UNIT_FIXED) && gCampaignActive && unit.player == 0)
            frame += 44;
    }
    return frame;
}

// A moving sprite is judged by its own UNIT_MAY_ATTACK flag. On the map picture the current
// player's units show their own flag, while units of another side are marked when the current unit
// has them in range and CanAttack agrees.
bool TargetMarkerShown(const UnitRecord& unit, bool tagShown, bool moving) {
    if (gInScenarioEditor) return false;
    if (moving) return unit.flags & UNIT_MAY_ATTACK;
    if (unit.player == gCurrentPlayer && (unit.flags & UNIT_MAY_ATTACK)) return tagShown;
    UnitRecord* current = GetUnitPtr(gCurrentPlayer, gCurrentUnit);
    if (gCurrentUnit == -1 || !current || current->side == unit.side || !(current->flags & UNIT_MAY_ATTACK))
        return false;
    const int32_t distance = HexDistance(current->x, current->y, unit.x, unit.y);
    return distance <= GetUnitRange(current) &&
           CanAttack(current, const_cast<UnitRecord*>(&unit), distance, true, false, false);
}

void DrawMarkers(const SpriteTarget& target, const ScreenObject& object, const UnitRecord& unit, int32_t spotLevel) {
    if (!gShowUnitMarkers) return;
    const EquipRecord* equip = UnitEquipment(&unit);
    int32_t lift = 0;
    // A unit above a hex with a surface unit has its markers raised 8 pixels so the two tags do
    // not coincide. This reads the occupancy in gMoveMap, where a player number of 4 or more means
    // no unit.
    if (equip && equip->medium != 0 && unit.x < 50 && unit.y < 50 && gMoveMap[unit.y][unit.x].surfacePlayer < 4)
        lift = 8;
    const int32_t x = object.x, y = object.y - lift;
    const bool tagShown = StrengthTagShown(unit, spotLevel);
    if (tagShown) {
        DrawAtFrameOffsets(target, &gStrengthShapes, StrengthFrame(unit), x - 30, y - 25);
        if (unit.leaderSlot != 0) DrawAtFrameOffsets(target, &gLeaderShapes, unit.side == 0 ? 0 : 1, x + 7, y + 17);
    }
    if (TargetMarkerShown(unit, tagShown, target.moving))
        DrawAtFrameOffsets(target, &gMapMarkerShapes, kTargetMarkerFrame, x - 30, y - 25);
}

// Draws back to front: frame 0 of gHexShapes under the current unit, then the sprite, then the
// markers. The moving pass leaves out the first.
void DrawUnitObject(const SpriteTarget& target, int32_t index) {
    ScreenObject* object = GetScreenObject(index);
    if (!object) return;
    const UnitRecord* unit = GetObjectUnit(*object);
    if (!unit) return;
    const ShapeTable* set = ChooseSpriteSet(*object, *unit);
    if (!set) return;
    if (!target.moving && IsCurrentUnit(*unit))
        DrawFrame(target, &gHexShapes, 0, object->x - 29, object->y - 24, false);
    if (!target.moving && unit->player == gCurrentPlayer && !IsCurrentUnit(*unit) &&
        (unit->flags & UNIT_RESERVED_40000) && gBridgingShape >= 0 && gBridgingShape < kUnitShapeSets &&
        gUnitShapes[gBridgingShape].count > 0)
        set = &gUnitShapes[gBridgingShape];
    // The low four bits hold the level for the map picture and the high four the moving sprite's
    // copy: 0x42 reads as 2 on the map and 4 while moving.
    const int32_t spotLevel = target.moving ? unit->spotted >> 4 : unit->spotted & 0x0F;
    int32_t facing = object->facing;
    // A unit of another side at level 2 is drawn as one neutral frame, which hides its type and
    // facing. The frame number is set after FacingFrame, which would turn facing 0 into frame 0.
    if (unit->side != gViewSide && spotLevel == 2) {
        set = &gCursorShapes;
        facing = 0;
    }
    bool mirrored = false;
    int32_t frame = FacingFrame(facing, &mirrored);
    if (set == &gCursorShapes) frame = kHiddenEnemyFrame;
    int32_t w = 0, h = 0;
    if (GetShapeSize(set, frame, &w, &h)) DrawFrame(target, set, frame, object->x - w / 2, object->y - h / 2, mirrored);
    DrawMarkers(target, *object, *unit, spotLevel);
}

// Active objects are refused because RedrawActiveObjects draws them over the view. Past the status
// and hidden tests, units of the viewing side are visible at any spot level; others need level 2
// or fog switched off.
bool DecideVisible(ScreenObject& object) {
    if ((object.flags & OBJ_ACTIVE) || !(object.flags & OBJ_IN_USE)) return false;
    if (object.kind != OBJECT_UNIT) return true;
    const UnitRecord* unit = GetObjectUnit(object);
    if (!unit || unit->status < 2) return false;
    if ((object.flags & OBJ_HIDDEN) && gFogOfWar == 1) return false;
    if (gCurrentPlayer != -1 && PlayerSide(*unit) == gViewSide) return true;
    return (unit->spotted & 0x0F) >= 2 || !gFogOfWar;
}

void DrawAnimationOnMap(const ScreenObject& object) {
    const SpriteTarget target{&gMapDesc, 0, 0, false};
    DrawFrame(target, object.animation, object.shape, object.x - object.halfWidth, object.y - object.halfHeight,
              object.mirrored != 0);
}

bool OverlapsView(const ObjectRect& r, int32_t viewW, int32_t viewH) {
    return r.left < gViewX + viewW && r.right > gViewX && r.top < gViewY + viewH && r.bottom > gViewY;
}

void DrawActiveAnimation(const ScreenObject& object, int32_t sx, int32_t sy) {
    const ShapeTable* set = object.animation;
    // The translucent path does not go through DrawFrame, so the frame is checked here for both
    // paths. sx and sy are already view coordinates, hence the zero origin below.
    if (object.shape < 0 || object.shape > 400 || !set || static_cast<uint32_t>(object.shape) >= set->count) {
        DebugPrint("ERROR : Bad objectIx \n");
        return;
    }
    if (object.flags & OBJ_TRANSLUCENT)
        DrawShapeTranslucent(&gViewDesc, set, object.shape, sx, sy);
    else
        DrawFrame({&gViewDesc, 0, 0, true}, set, object.shape, sx, sy, object.mirrored != 0);
}

}  // namespace

// Facings 9 to 15 reuse the frames of 7 down to 1, mirrored: 9 gives frame 7, 15 gives frame 1.
// Other values pass through unchanged, and mirrored may be null.
int32_t FacingFrame(int32_t facing, bool* mirrored) {
    const bool flip = facing >= 9 && facing <= 15;
    if (mirrored) *mirrored = flip;
    return flip ? 16 - facing : facing;
}

void DrawUnitSprite(int32_t index) {
    if (index < 0 || index >= kScreenObjects) return;
    DrawUnitObject({&gMapDesc, 0, 0, false}, index);
}

void DrawAllUnits(int32_t keepSprites, int32_t reshade) {
    if (!keepSprites) RestoreAllObjectBackgrounds();
    if (reshade && gHexShadeCallback) gHexShadeCallback();
    // Has to come after the shading and before the drawing: grabbed later, the backgrounds would
    // contain the sprites drawn below.
    GrabAllObjectBackgrounds();
    for (ScreenObject& object : gScreenObjects) {
        if (DecideVisible(object))
            object.flags |= OBJ_VISIBLE;
        else
            object.flags &= ~OBJ_VISIBLE;
    }
    // Pass 0 draws units of medium 0 and pass 1 those of medium 1, so the latter cover the former.
    // Animations are drawn in both passes; the second drawing puts them back over the sprites of
    // pass 0.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < kScreenObjects; ++i) {
            const ScreenObject& object = gScreenObjects[i];
            if (!(object.flags & OBJ_VISIBLE)) continue;
            if (object.kind == OBJECT_ANIMATION) {
                DrawAnimationOnMap(object);
                continue;
            }
            const EquipRecord* equip = UnitEquipment(GetObjectUnit(object));
            if (equip && equip->medium == pass) DrawUnitSprite(i);
        }
    }
}

void RedrawUnitsAndRefresh() {
    DrawAllUnits(0, 1);
    RequestRedraw(true);
}

void ForceRedraw() {
    gRedrawNeeded = 1;
    RequestRedraw(true);
}

// Each of the two buffers still shows what was last drawn into it, so an object keeps one
// rectangle per buffer. The map is first restored under those old rectangles, then units are
// drawn, then animations on top.
void RedrawActiveObjects() {
    const int32_t b = gBufferIndex & 1;
    const int32_t viewW = gViewRight - gViewLeft + 1, viewH = gViewBottom - gViewTop + 1;
    for (int16_t index : gActiveObjects) {
        const ScreenObject* object = GetScreenObject(index);
        if (!object) continue;
        const ObjectRect& r = object->bufferRect[b];
        if (!OverlapsView(r, viewW, viewH)) continue;
        // The rectangle is in map pixels and is clipped to the view and the map surface before
        // copying. With gViewLeft 10 and gViewX 100, a left edge of 130 goes to back buffer column
        // 40.
        Rect area{std::max(r.left, static_cast<int32_t>(gViewX)), std::max(r.top, static_cast<int32_t>(gViewY)),
                  std::min(r.right, gViewX + viewW), std::min(r.bottom, gViewY + viewH)};
        area.right = std::min(area.right, kMapSurfaceSide);
        area.bottom = std::min(area.bottom, kMapSurfaceSide);
        if (area.right <= area.left || area.bottom <= area.top) continue;
        BltClippedToBack(gViewLeft + area.left - gViewX, gViewTop + area.top - gViewY, gMapSurface, &area, BLT_WAIT);
        AddDirtyRect(gViewLeft + r.left - gViewX, gViewTop + r.top - gViewY, gViewLeft + r.right - gViewX,
                     gViewTop + r.bottom - gViewY);
    }
    for (int16_t index : gActiveObjects) {
        ScreenObject* object = GetScreenObject(index);
        if (!object || object->kind != OBJECT_UNIT || !(object->flags & (OBJ_DRAW_ACTIVE | OBJ_MOVING))) continue;
        const int32_t left = object->x - object->halfWidth, top = object->y - object->halfHeight;
        // Stored before the overlap test, so the rectangle follows the object even while it is
        // outside the view.
        object->bufferRect[b] = {left - kActiveMargin, top - kActiveMargin, left + object->width + kActiveMargin,
                                 top + object->height + kActiveMargin};
        if (OverlapsView(object->bufferRect[b], viewW, viewH))
            DrawUnitObject({&gViewDesc, gViewX, gViewY, true}, index);
    }
    for (int16_t index : gActiveObjects) {
        ScreenObject* object = GetScreenObject(index);
        if (!object || object->kind != OBJECT_ANIMATION || !(object->flags & OBJ_DRAW_ACTIVE)) continue;
        int32_t w = 0, h = 0;
        GetShapeSize(object->animation, object->shape, &w, &h);
        const int32_t left = object->x - object->halfWidth, top = object->y - object->halfHeight;
        object->bufferRect[b] = {left, top, left + w, top + h};
        if (OverlapsView(object->bufferRect[b], viewW, viewH))
            DrawActiveAnimation(*object, left - gViewX, top - gViewY);
    }
    if (gChatBoxOpen) RefreshChatBox();
}
