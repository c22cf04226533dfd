// A colour fill of a whole surface.
#include "Shapes.h"

bool ClearSurface(Surface* surface, uint16_t pixel) {
    return surface && Blt(surface, nullptr, nullptr, nullptr, BLT_COLORFILL | BLT_WAIT, pixel) == SurfResult::Ok;
}
