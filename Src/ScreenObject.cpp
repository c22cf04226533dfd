// The screen-object table and the saving and restoring of the map pixels under each sprite.
#include "ScreenObject.h"

#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Hex.h"

// Keeps a fixed table of screen objects, each owning a small surface for the map pixels its sprite
// covers. CreateObject takes a free slot, GrabAllObjectBackgrounds copies the map under each used
// object and marks it OBJ_SAVED, and RestoreAllObjectBackgrounds copies the marked areas back. The
// grab has to run while the map picture is free of these sprites, or a sprite would be saved as
// background.
ScreenObject gScreenObjects[kScreenObjects];
// Indices into gScreenObjects, -1 for an empty slot. An entry without an initialiser would start
// as 0, a valid object index, so there must be as many -1s as kActiveObjects.
int16_t gActiveObjects[kActiveObjects] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
uint8_t gShowUnitMarkers = 1;

void ClearScreenObjects() {
    for (ScreenObject& object : gScreenObjects) {
        ReleaseSurface(object.saveSurface);
        object = ScreenObject{};
    }
    for (int16_t& slot : gActiveObjects) slot = -1;
}

ScreenObject* GetScreenObject(int32_t index) {
    return index >= 0 && index < kScreenObjects ? &gScreenObjects[index] : nullptr;
}

UnitRecord* GetObjectUnit(const ScreenObject& object) {
    // DestroyObject leaves kind, player and unit in the record, and a zeroed record has the kind
    // OBJECT_UNIT, so only the in-use flag tells a live unit from a leftover.
    if (object.kind != OBJECT_UNIT || !(object.flags & OBJ_IN_USE)) return nullptr;
    return GetUnitPtr(object.player, object.unit);
}

int16_t CreateObject(int32_t width, int32_t height) {
    for (int32_t i = 0; i < kScreenObjects; ++i) {
        ScreenObject& object = gScreenObjects[i];
        if (object.flags & OBJ_IN_USE) continue;
        // The surface is made before the slot is touched, so a failure leaves the table as it was.
        // The answer is -1 then, as for a full table.
        Surface* save = CreateSurface(width, height);
        if (!save) return -1;
        ReleaseSurface(object.saveSurface);
        object = ScreenObject{};
        object.saveSurface = save;
        object.width = width;
        object.height = height;
        object.flags = OBJ_IN_USE;
        return static_cast<int16_t>(i);
    }
    return -1;
}

void DestroyObject(int32_t index) {
    ScreenObject* object = GetScreenObject(index);
    if (!object) return;
    ReleaseSurface(object->saveSurface);
    object->saveSurface = nullptr;
    object->flags &= ~(OBJ_IN_USE | OBJ_VISIBLE);
    if (object->flags & OBJ_ACTIVE) {
        object->flags &= ~OBJ_ACTIVE;
        // The slot can be handed out again by CreateObject, and an index left here would make the
        // next object look active.
        for (int16_t& slot : gActiveObjects)
            if (slot == index) slot = -1;
    }
}

void GrabObjectBackground(int32_t x, int32_t y, int32_t index) {
    ScreenObject* object = GetScreenObject(index);
    if (!object || !object->saveSurface) return;
    // x and y are the top left corner. With a side of 1000, last is 999, and an object 60 wide at
    // x 950 is moved to 939.
    const int32_t last = kMapSurfaceSide - 1;
    if (x < 0)
        x = 0;
    else if (x + object->width > last)
        x = last - object->width;
    if (y < 0)
        y = 0;
    else if (y + object->height > last)
        y = last - object->height;
    // The corrected position is kept, so the restore writes to the place the pixels came from.
    object->savedRect = {x, y, x + object->width, y + object->height};
    Rect area{x, y, x + object->width, y + object->height};
    if (BltFast(object->saveSurface, 0, 0, gMapSurface, &area, BLT_WAIT) != SurfResult::Ok)
        DebugPrint("ERROR : Get Object Back Buffer failed \n");
}

void GrabAllObjectBackgrounds() {
    for (int32_t i = 0; i < kScreenObjects; ++i) {
        ScreenObject& object = gScreenObjects[i];
        if ((object.flags & OBJ_IN_USE) && object.saveSurface) {
            GrabObjectBackground(object.x - object.width / 2, object.y - object.height / 2, i);
            object.flags |= OBJ_SAVED;
        } else {
            object.flags &= ~OBJ_SAVED;
        }
    }
}

void RestoreObjectBackground(int32_t index) {
    ScreenObject* object = GetScreenObject(index);
    if (!object || !object->saveSurface) return;
    if (BltFast(gMapSurface, object->savedRect.left, object->savedRect.top, object->saveSurface, nullptr, BLT_WAIT) !=
        SurfResult::Ok)
        DebugPrint("ERROR : Get Object Back Buffer failed \n");
}

// The backgrounds were all taken before any restore, so overlapping objects can be put back in
// table order.
void RestoreAllObjectBackgrounds() {
    for (int32_t i = 0; i < kScreenObjects; ++i)
        if ((gScreenObjects[i].flags & OBJ_SAVED) && gScreenObjects[i].saveSurface) RestoreObjectBackground(i);
}
