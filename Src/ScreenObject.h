// Screen objects: everything on the map that moves or changes. Each unit on the map has one,
// and firing and explosion animations make short-lived ones. A static object is drawn into the
// map picture after the pixels under it are saved in its own small surface, so it is erased by
// copying them back; an active object is drawn each frame onto the map window of the back
// buffer instead, over the picture.
#pragma once

#include <cstdint>

#include "Shapes.h"
#include "Surface.h"
#include "Unit.h"

constexpr int32_t kScreenObjects = 400;
constexpr int32_t kActiveObjects = 10;
// The frame number that marks a finished animation.
constexpr int16_t kAnimationDone = 5000;

enum ScreenObjectFlags : uint32_t {
    OBJ_VISIBLE = 0x0001,
    OBJ_ACTIVE = 0x0002,
    OBJ_SAVED = 0x0004,
    OBJ_HIDDEN = 0x0010,
    OBJ_IN_USE = 0x0020,
    OBJ_DRAW_ACTIVE = 0x0040,
    OBJ_NO_CENTRE = 0x0080,
    OBJ_MOVING = 0x0100,
    OBJ_TRANSLUCENT = 0x0200,
    OBJ_MOVE_ICON = 0x0400,
};

enum ScreenObjectKind : int16_t {
    OBJECT_UNIT = 0,
    OBJECT_ANIMATION = 1,
};

struct ObjectRect {
    int32_t left, top, right, bottom;
};

struct ScreenObject {
    uint32_t flags;
    int16_t x, y;              // centre, map pixels
    ObjectRect bufferRect[2];  // what the active object covered in flip buffer 0 and 1
    int16_t halfWidth, halfHeight;
    int32_t width, height;  // of the save surface
    int16_t shape;          // unit: its set in gUnitShapes; animation: the frame drawn
    int16_t facing;         // 0..15
    int16_t kind;
    ObjectRect savedRect;  // the map area held in the save surface
    Surface* saveSurface;
    // A unit object's owner.
    int16_t player;
    int16_t unit;
    // An animation's set and whether it is drawn mirrored.
    uint8_t mirrored;
    const ShapeTable* animation;
};

extern ScreenObject gScreenObjects[kScreenObjects];
extern int16_t gActiveObjects[kActiveObjects];
extern uint8_t gShowUnitMarkers;

// Every record zeroed (the save surfaces released) and the active list emptied.
void ClearScreenObjects();
int16_t CreateObject(int32_t width, int32_t height);
void DestroyObject(int32_t index);
// The object for (index), or null for an index outside the table.
ScreenObject* GetScreenObject(int32_t index);
// The unit that owns a unit object, or null.
UnitRecord* GetObjectUnit(const ScreenObject& object);

void GrabObjectBackground(int32_t x, int32_t y, int32_t index);
void GrabAllObjectBackgrounds();
void RestoreObjectBackground(int32_t index);
void RestoreAllObjectBackgrounds();

void DrawAllUnits(int32_t keepSprites, int32_t reshade);
void DrawUnitSprite(int32_t index);
void RedrawUnitsAndRefresh();
void ForceRedraw();
void RedrawActiveObjects();
// The frame a facing draws and whether it is mirrored: 0..8 as they stand, 9..15 as 16 - f
// mirrored.
int32_t FacingFrame(int32_t facing, bool* mirrored);

struct EquipRecord;
// The frames of gFireShapes a unit of this equipment shows firing with this facing.
struct FiringFrames {
    int32_t start;
    int32_t count;
    bool mirrored;
};
FiringFrames GetFiringFrames(const EquipRecord* equip, int32_t facing);

void SetObjectSpotState(int32_t object, int32_t state);
bool PlayFiringAnimation(int32_t index);
bool PlayExplosionAnimation(int32_t index);
