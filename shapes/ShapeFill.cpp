// A colour fill of a descriptor's rectangle.
#include "Shapes.h"

bool FillSurfaceRect(const BlitDesc* desc, uint16_t pixel) {
    if (!desc || !desc->surface) return false;
    const Rect area{desc->left, desc->top, desc->right, desc->bottom};
    return Blt(desc->surface, &area, nullptr, nullptr, BLT_COLORFILL | BLT_WAIT, pixel) == SurfResult::Ok;
}
