// Drawing laid-out text into a surface, and measuring it.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "TextInternal.h"

using platform_internal::LayOutText;
using platform_internal::TextLine;

namespace {

// A request with any bit outside this mask is refused with -1 rather than drawn without it, so a
// new format bit has to be added here before DrawTextInto accepts it.
constexpr uint32_t kKnownFormatBits =
    TEXT_CENTER | TEXT_RIGHT | TEXT_VCENTER | TEXT_WORDBREAK | TEXT_SINGLELINE | TEXT_NOCLIP | TEXT_CALCRECT;

bool InCoordRange(int32_t v) {
    return v >= -kMaxTextCoord && v <= kMaxTextCoord;
}

// An empty rectangle passes, since equal edges are allowed, but an inverted one does not. Centre
// and right together are refused because LineLeft would silently let centre win.
bool ValidRequest(const char* text, const Rect& rect, uint32_t format, const GameFont* font) {
    if (!text || !font) return false;
    if ((format & ~kKnownFormatBits) != 0) return false;
    if ((format & TEXT_CENTER) && (format & TEXT_RIGHT)) return false;
    if (!InCoordRange(rect.left) || !InCoordRange(rect.top) || !InCoordRange(rect.right) || !InCoordRange(rect.bottom))
        return false;
    return rect.right >= rect.left && rect.bottom >= rect.top;
}

// Writable pixels of a locked surface and the clip rectangle within them.
struct Canvas {
    // DrawGlyph writes through this pointer with no check but the clip, so the clip must lie
    // within the surface. Its right and bottom edges are exclusive.
    uint16_t* pixels = nullptr;
    // Counted in 16-bit pixels, not in the bytes that a pitch is given in.
    int32_t rowPixels = 0;
    Rect clip;
};

void DrawGlyph(const Canvas& canvas, const Glyph& glyph, int32_t originX, int32_t baselineY, uint16_t colour) {
    for (const GlyphSpan& span : glyph.spans) {
        const int32_t y = baselineY + span.y;
        if (y < canvas.clip.top || y >= canvas.clip.bottom) continue;
        // Cuts the run to the clip: origin 5, span.x 2 and length 6 cover columns 7 to 12, and a
        // clip.left of 9 leaves four pixels from 9. A run wholly outside ends with x0 >= x1.
        const int32_t x0 = std::max(originX + span.x, canvas.clip.left);
        const int32_t x1 = std::min(originX + span.x + span.length, canvas.clip.right);
        if (x0 < x1) std::fill_n(canvas.pixels + std::ptrdiff_t(y) * canvas.rowPixels + x0, x1 - x0, colour);
    }
}

int32_t LineLeft(const Rect& rect, uint32_t format, int32_t width) {
    if (format & TEXT_CENTER) return rect.left + (rect.right - rect.left - width) / 2;
    if (format & TEXT_RIGHT) return rect.right - width;
    return rect.left;
}

void DrawLines(const Canvas& canvas, const char* text, const std::vector<TextLine>& lines, const Rect& rect,
               uint32_t format, int32_t top, uint16_t colour, const GameFont& font) {
    // Glyphs may reach a little above or below their line; lines wholly outside the clip are skipped.
    const int32_t reach = font.lineHeight;
    for (size_t n = 0; n < lines.size(); ++n) {
        const int32_t lineTop = top + int32_t(n) * font.lineHeight;
        // With a line height of 16 and clip.top 100, a line at 68 is skipped and one at 69 is
        // drawn.
        if (lineTop + font.lineHeight + reach <= canvas.clip.top) continue;
        // Line tops only grow, so no later line can reach the clip either.
        if (lineTop - reach >= canvas.clip.bottom) break;
        int32_t x = LineLeft(rect, format, lines[n].width);
        for (int32_t i = lines[n].begin; i < lines[n].end; ++i) {
            const Glyph& glyph = font.GlyphOf(text[i]);
            DrawGlyph(canvas, glyph, x, lineTop + font.ascent, colour);
            x += glyph.advance;
        }
    }
}

// A surface that is busy for a moment is waited for, as a blit with BLT_WAIT would be; one that
// is lost or locked is not drawn on.
bool LockForText(Surface* target, uint16_t*& pixels, int32_t& pitch) {
    constexpr int kBusyRetries = 1000;
    for (int attempt = 0; attempt < kBusyRetries; ++attempt) {
        const SurfResult result = LockSurface(target, &pixels, &pitch);
        // Only StillDrawing is tried again, at once and without a pause. After true the caller
        // owes an UnlockSurface.
        if (result != SurfResult::StillDrawing) return result == SurfResult::Ok;
    }
    return false;
}

}  // namespace

TextExtent MeasureTextExtent(const char* text, int32_t length, const GameFont* font) {
    if (!text || !font || length < -1) return TextExtent{};
    TextExtent extent;
    extent.height = font->lineHeight;
    // A length of -1 reads to the terminator, which also ends a longer count early. Line breaks
    // start no new line here, so the height is one line even for empty text.
    for (int32_t i = 0; (length == -1 || i < length) && text[i] != '\0'; ++i) extent.width += font->GlyphOf(text[i]).advance;
    return extent;
}

int32_t DrawTextInto(Surface* target, const char* text, Rect& rect, uint32_t format, uint16_t colour,
                     const GameFont* font) {
    if (!ValidRequest(text, rect, format, font)) return -1;
    const bool measureOnly = (format & TEXT_CALCRECT) != 0;
    if (!target && !measureOnly) return -1;
    // Looking one byte past the limit tells a text that just fits from one too long, without
    // scanning the rest.
    const size_t length = strnlen(text, size_t(kMaxDrawTextBytes) + 1);
    if (length > size_t(kMaxDrawTextBytes)) return -1;

    const std::vector<TextLine> lines = LayOutText(text, int32_t(length), format, rect.right - rect.left, *font);
    const int32_t height = int32_t(lines.size()) * font->lineHeight;
    int32_t top = rect.top;
    // A 16-pixel line in a 30-pixel rectangle moves down by 7, so drawing it returns 23.
    if ((format & TEXT_VCENTER) && (format & TEXT_SINGLELINE)) top += (rect.bottom - rect.top - height) / 2;

    // Measuring never touches the target, which may be null. The rectangle keeps its left and top,
    // without the centring offset, and its old width has already served for wrapping.
    if (measureOnly) {
        int32_t width = 0;
        for (const TextLine& line : lines) width = std::max(width, line.width);
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }

    SurfaceDesc desc;
    Canvas canvas;
    int32_t pitch = 0;
    if (GetSurfaceDesc(target, desc) != SurfResult::Ok) return -1;
    if (!LockForText(target, canvas.pixels, pitch)) return -1;
    canvas.rowPixels = pitch / 2;
    canvas.clip = Rect{0, 0, desc.width, desc.height};
    // TEXT_NOCLIP lifts only the rectangle's limits; the surface's own bounds stay.
    if (!(format & TEXT_NOCLIP)) {
        canvas.clip.left = std::max(canvas.clip.left, rect.left);
        canvas.clip.top = std::max(canvas.clip.top, rect.top);
        canvas.clip.right = std::min(canvas.clip.right, rect.right);
        canvas.clip.bottom = std::min(canvas.clip.bottom, rect.bottom);
    }
    // With nothing visible the drawing is skipped, but the unlock and the returned height are the
    // same.
    if (canvas.clip.left < canvas.clip.right && canvas.clip.top < canvas.clip.bottom)
        DrawLines(canvas, text, lines, rect, format, top, colour, *font);
    UnlockSurface(target);
    return top - rect.top + height;
}
