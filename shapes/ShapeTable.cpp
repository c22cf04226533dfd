// A loaded set's lifetime and the size query on its frames.
#include "ShapesInternal.h"

using namespace shapes_internal;

// Releases a set's surfaces and array and leaves it empty, so that freeing it again does nothing;
// the size query leaves its outputs untouched when UsableFrame refuses the frame.
void FreeShapeTable(ShapeTable* set) {
    if (!set) return;
    for (uint32_t i = 0; set->frames && i < set->count; ++i) {
        ShapeFrame& frame = set->frames[i];
        frame.width = 0;
        frame.height = 0;
        ReleaseSurface(frame.surface);
        frame.surface = nullptr;
    }
    // The surfaces go first, since their pointers live in this array.
    delete[] set->frames;
    set->frames = nullptr;
    set->count = 0;
}

bool GetShapeSize(const ShapeTable* set, int32_t frame, int32_t* width, int32_t* height) {
    const ShapeFrame* shape = UsableFrame(set, frame);
    if (!shape) return false;
    if (width) *width = int32_t(shape->width);
    if (height) *height = int32_t(shape->height);
    return true;
}
