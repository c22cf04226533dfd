// Which part of a frame a descriptor shows, shared by the plain and the blended draw.
#include <algorithm>

#include "Shapes.h"

bool ClipShapeRect(const BlitDesc& desc, int32_t width, int32_t height, int32_t x, int32_t y, bool mirrored,
                   ShapeClip* out) {
    SurfaceDesc surface;
    if (!out || width <= 0 || height <= 0 || GetSurfaceDesc(desc.surface, surface) != SurfResult::Ok) return false;
    // A descriptor may reach past its surface (a map window near the edge); the surface wins.
    // 64-bit sums, so that no position a caller passes can wrap.
    const int64_t clipLeft = std::max<int64_t>(desc.left, 0);
    const int64_t clipTop = std::max<int64_t>(desc.top, 0);
    const int64_t clipRight = std::min<int64_t>(int64_t(desc.right) + 1, surface.width);
    const int64_t clipBottom = std::min<int64_t>(int64_t(desc.bottom) + 1, surface.height);
    const int64_t frameLeft = int64_t(desc.left) + x;
    const int64_t frameTop = int64_t(desc.top) + y;
    const int64_t left = std::max(clipLeft, frameLeft);
    const int64_t right = std::min(clipRight, frameLeft + width);
    const int64_t top = std::max(clipTop, frameTop);
    const int64_t bottom = std::min(clipBottom, frameTop + height);
    if (left >= right || top >= bottom) return false;

    // Columns of the picture as it appears; for a mirrored frame that picture is the mirror
    // image, so its column c is the frame's column width - 1 - c.
    int32_t first = int32_t(left - frameLeft);
    int32_t last = int32_t(right - frameLeft);
    if (mirrored) {
        const int32_t mirroredFirst = width - last;
        last = width - first;
        first = mirroredFirst;
    }
    out->source = Rect{first, int32_t(top - frameTop), last, int32_t(bottom - frameTop)};
    out->destX = int32_t(left);
    out->destY = int32_t(top);
    return true;
}
