// Helpers shared by the shape library's files.
#pragma once

#include <cstdint>
#include <cstring>

#include "Shapes.h"

namespace shapes_internal {

inline uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

inline uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The frame that a draw or a size query may use: in the set and holding a surface.
inline const ShapeFrame* UsableFrame(const ShapeTable* set, int32_t frame) {
    if (!set || !set->frames || frame < 0 || uint32_t(frame) >= set->count) return nullptr;
    const ShapeFrame* shape = &set->frames[frame];
    return shape->surface ? shape : nullptr;
}

template <typename... Args>
void Trace(const char* format, Args... args) {
    if (gShapeTrace) gShapeTrace(format, args...);
}

// A lock that waits while the surface is busy, as the lock's waiting flag asks.
inline SurfResult LockWaiting(Surface* surface, uint16_t** pixels, int32_t* pitch) {
    SurfResult result;
    do {
        result = LockSurface(surface, pixels, pitch);
    } while (result == SurfResult::StillDrawing);
    return result;
}

}  // namespace shapes_internal
