// Drawing a frame with one blit, clipped to its descriptor.
#include "ShapesInternal.h"

using namespace shapes_internal;

namespace {

// The short names a refused blit is traced by; other refusals stay silent.
const char* BlitFailureText(SurfResult result) {
    // Null tells BltShape to trace nothing, as for a surface that is still drawing.
    switch (result) {
    case SurfResult::Generic:
        return "Generic Error\n";
    case SurfResult::InvalidParams:
        return "InvalidParams\n";
    case SurfResult::InvalidRect:
        return "InvalidRect\n";
    case SurfResult::Lost:
        return "SurfaceLost\n";
    default:
        return nullptr;
    }
}

}  // namespace

bool BltShape(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y, uint32_t bltFlags) {
    const ShapeFrame* shape = UsableFrame(set, frame);
    if (!desc || !shape) return false;
    // Clipping must know of the mirroring to pick the right source columns: a mirrored frame 10
    // wide that loses its 3 leftmost columns on screen reads columns 0 to 6.
    const bool mirrored = (bltFlags & BLT_MIRROR_LR) != 0;
    ShapeClip clip;
    if (!ClipShapeRect(*desc, int32_t(shape->width), int32_t(shape->height), x, y, mirrored, &clip)) return false;
    // Same size as the clipped source, so the blit never scales.
    const Rect dest{clip.destX, clip.destY, clip.destX + (clip.source.right - clip.source.left),
                    clip.destY + (clip.source.bottom - clip.source.top)};
    // Other caller bits are dropped, so a colour fill cannot be asked for through here.
    const SurfResult result = Blt(desc->surface, &dest, shape->surface, &clip.source,
                                  bltFlags & (BLT_KEYSRC | BLT_MIRROR_LR | BLT_WAIT));
    if (result == SurfResult::Ok) return true;
    if (const char* text = BlitFailureText(result)) Trace("%s", text);
    return false;
}
