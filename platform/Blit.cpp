// Blits between memory surfaces: copy, colour key, left-right mirror, colour fill and
// nearest-neighbour scaling. Every rectangle is checked before a pixel is touched.
#include <cstring>
#include <vector>

#include "SurfaceInternal.h"

using namespace platform_internal;

namespace {

Rect Whole(const Surface& s) {
    return Rect{0, 0, s.width, s.height};
}

bool Inside(const Rect& r, const Surface& s) {
    return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= s.width &&
           r.bottom <= s.height;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Fill(Surface& dst, const Rect& d, uint16_t colour) {
    for (int32_t y = d.top; y < d.bottom; ++y) {
        uint16_t* row = dst.Row(y);
        for (int32_t x = d.left; x < d.right; ++x) row[x] = colour;
    }
}

// Nearest neighbour, sampling at the centre of each destination pixel.
int32_t SourceIndex(int32_t i, int32_t srcSize, int32_t dstSize) {
    return int32_t((int64_t(2 * i + 1) * srcSize) / (int64_t(2) * dstSize));
}

struct SourcePixels {
    const uint16_t* origin;  // the source rectangle's top-left pixel
    size_t pitchPixels;
    int32_t width, height;
};

// One row of an unscaled copy: straight, keyed, mirrored or both.
void CopyRow(const uint16_t* __restrict in, uint16_t* __restrict out, int32_t width, bool useKey, uint16_t key, bool mirror) {
    if (!mirror && !useKey) {
        std::memcpy(out, in, size_t(width) * 2);
        return;
    }
    if (!mirror) {
        // Written without a branch so that the compiler can do many pixels at a time.
        for (int32_t x = 0; x < width; ++x) out[x] = in[x] == key ? out[x] : in[x];
        return;
    }
    for (int32_t x = 0; x < width; ++x) {
        const uint16_t pixel = in[width - 1 - x];
        if (useKey && pixel == key) continue;
        out[x] = pixel;
    }
}

void Copy(const SourcePixels& src, Surface& dst, const Rect& d, bool useKey, uint16_t key, bool mirror) {
    const int32_t dw = d.right - d.left;
    const int32_t dh = d.bottom - d.top;
    if (dw == src.width && dh == src.height) {
        for (int32_t y = 0; y < dh; ++y) {
            CopyRow(src.origin + size_t(y) * src.pitchPixels, dst.Row(d.top + y) + d.left, dw, useKey, key, mirror);
        }
        return;
    }
    // Scaled: the source column of every destination column is worked out once. The table is
    // kept between calls, since most frames blit many sprites of one size.
    thread_local std::vector<int32_t> columns;
    columns.resize(static_cast<size_t>(dw));
    for (int32_t x = 0; x < dw; ++x) {
        const int32_t sx = SourceIndex(x, src.width, dw);
        columns[size_t(x)] = mirror ? src.width - 1 - sx : sx;
    }
    for (int32_t y = 0; y < dh; ++y) {
        const uint16_t* in = src.origin + size_t(SourceIndex(y, src.height, dh)) * src.pitchPixels;
        uint16_t* out = dst.Row(d.top + y) + d.left;
        for (int32_t x = 0; x < dw; ++x) {
            const uint16_t pixel = in[columns[size_t(x)]];
            if (useKey && pixel == key) continue;
            out[x] = pixel;
        }
    }
}

}  // namespace

SurfResult Blt(Surface* dst, const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags, uint16_t fill) {
    const bool filling = (flags & BLT_COLORFILL) != 0;
    if (!dst || (!filling && !src)) return SurfResult::InvalidParams;
    if (TakeStillDrawing()) return SurfResult::StillDrawing;
    if (dst->lost || (!filling && src->lost)) return SurfResult::Lost;
    // Someone holds the pixels by address: writing under them is a bug, not a blit.
    if (dst->locked || (!filling && src->locked)) return SurfResult::Generic;
    const Rect d = dstRect ? *dstRect : Whole(*dst);
    if (!Inside(d, *dst)) return SurfResult::InvalidRect;
    if (filling) {
        Fill(*dst, d, fill);
        return SurfResult::Ok;
    }
    const Rect s = srcRect ? *srcRect : Whole(*src);
    if (!Inside(s, *src)) return SurfResult::InvalidRect;

    SourcePixels pixels{src->Row(s.top) + s.left, size_t(src->pitch / 2), s.right - s.left, s.bottom - s.top};
    std::vector<uint16_t> copy;
    if (src == dst && Overlap(s, d)) {
        // Reading what this blit has already written would smear: read from a copy.
        copy.resize(size_t(pixels.width) * size_t(pixels.height));
        for (int32_t y = 0; y < pixels.height; ++y)
            std::memcpy(&copy[size_t(y) * size_t(pixels.width)], pixels.origin + size_t(y) * pixels.pitchPixels,
                        size_t(pixels.width) * 2);
        pixels.origin = copy.data();
        pixels.pitchPixels = size_t(pixels.width);
    }
    const bool useKey = (flags & BLT_KEYSRC) != 0 && src->hasKey;
    Copy(pixels, *dst, d, useKey, src->key, (flags & BLT_MIRROR_LR) != 0);
    return SurfResult::Ok;
}

SurfResult BltFast(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect* srcRect, uint32_t flags) {
    if (!dst || !src) return SurfResult::InvalidParams;
    const Rect s = srcRect ? *srcRect : Whole(*src);
    // An unscaled copy: the target is the source's size at (x, y). A bad source rectangle gives
    // an empty target, which Blt refuses in its turn.
    Rect d{x, y, x, y};
    const int64_t right = int64_t(x) + (int64_t(s.right) - s.left);
    const int64_t bottom = int64_t(y) + (int64_t(s.bottom) - s.top);
    if (Inside(s, *src) && right <= INT32_MAX && bottom <= INT32_MAX) {
        d.right = int32_t(right);
        d.bottom = int32_t(bottom);
    }
    return Blt(dst, &d, src, &s, flags & (BLT_KEYSRC | BLT_WAIT));
}
