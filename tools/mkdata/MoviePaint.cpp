/*
 * Draws shapes and lettering into an RgbFrame in floating-point pixel coordinates, with y growing
 * downwards. Most shapes end in Blend, which clips to the frame and mixes by alpha; Line and Star
 * only build outlines for Polygon. Text takes a coverage mask from MaskFor, which renders each
 * distinct string, size and weight once through the platform's text layer and keeps it for later
 * frames. The mask and font caches are shared by the drawing threads and guarded by one mutex.
 */
#include "MoviePaint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/PlatformText.h"
#include "platform/Surface.h"

namespace mkdata::paint {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest byte and clamps, so callers may pass overbright or negative colours.
uint8_t Channel(double v) {
    return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5);
}

struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> covered;
};

struct FontDeleter {
    void operator()(GameFont* font) const { ReleaseGameFont(font); }
};

// The movies are drawn on several threads at once.
std::mutex gTextMutex;

// Call with gTextMutex held, as MaskFor does, since the font map has no lock of its own. A font
// that could not be made leaves its slot empty, and the next call for it tries again.
const GameFont* FontFor(int pixelHeight, bool bold) {
    static std::map<std::pair<int, bool>, std::unique_ptr<GameFont, FontDeleter>> fonts;
    auto& slot = fonts[{pixelHeight, bold}];
    if (!slot) slot.reset(CreateGameFont(pixelHeight, bold));
    return slot.get();
}

// The text drawn once through the text layer into a surface, kept as a coverage mask.
const Mask& MaskFor(const std::string& text, int pixelHeight, bool bold) {
    // Held through the whole rendering, as the fonts and both maps are shared. The returned
    // reference outlives the lock: a std::map does not move its entries when others are added, and
    // a mask is not changed once it is made.
    std::lock_guard<std::mutex> lock(gTextMutex);
    static std::map<std::tuple<std::string, int, bool>, Mask> masks;
    auto key = std::make_tuple(text, pixelHeight, bold);
    auto found = masks.find(key);
    if (found != masks.end()) return found->second;
    // The entry exists before anything is drawn, so a failure below leaves an empty mask in the
    // cache. Text then draws nothing for that key, and it is not tried again.
    Mask& mask = masks[key];
    const GameFont* font = FontFor(pixelHeight, bold);
    if (!font) return mask;
    const TextExtent extent = MeasureTextExtent(text.c_str(), -1, font);
    if (extent.width <= 0 || extent.height <= 0) return mask;
    // Two spare pixels on each side leave room for glyphs that reach a little beyond their
    // measured box.
    Surface* surface = CreateSurface(extent.width + 4, extent.height + 4);
    if (!surface) return mask;
    Blt(surface, nullptr, nullptr, nullptr, BLT_COLORFILL, 0);
    Rect rect{2, 2, extent.width + 2, extent.height + 2};
    DrawTextInto(surface, text.c_str(), rect, TEXT_LEFT | TEXT_SINGLELINE, 0xFFFF, font);
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    if (LockSurface(surface, &pixels, &pitch) == SurfResult::Ok) {
        mask.width = extent.width + 4;
        mask.height = extent.height + 4;
        mask.covered.resize(size_t(mask.width) * size_t(mask.height));
        for (int y = 0; y < mask.height; ++y) {
            // The pitch counts bytes, not pixels, so the row is found through a byte pointer. The
            // background was filled with 0, so a pixel that is not 0 belongs to a letter.
            const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < mask.width; ++x) mask.covered[size_t(y) * size_t(mask.width) + size_t(x)] = row[x] != 0;
        }
        UnlockSurface(surface);
    }
    ReleaseSurface(surface);
    return mask;
}

}  // namespace

Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void Blend(RgbFrame& f, int x, int y, Color c, double alpha) {
    if (x < 0 || y < 0 || x >= f.width || y >= f.height || alpha <= 0) return;
    uint8_t* p = f.At(x, y);
    if (alpha >= 1) {
        p[0] = Channel(c.r);
        p[1] = Channel(c.g);
        p[2] = Channel(c.b);
        return;
    }
    p[0] = Channel(p[0] + (c.r - p[0]) * alpha);
    p[1] = Channel(p[1] + (c.g - p[1]) * alpha);
    p[2] = Channel(p[2] + (c.b - p[2]) * alpha);
}

// bottom is exclusive, and its last row gets exactly the colour to: for rows 0 to 5, row 4 is at 4
// / 4 = 1. The position is measured from the unclipped top, so a gradient that starts above the
// frame keeps its slope.
void VerticalGradient(RgbFrame& f, int top, int bottom, Color from, Color to) {
    for (int y = std::max(0, top); y < std::min(f.height, bottom); ++y) {
        const Color c = Mix(from, to, double(y - top) / std::max(1, bottom - top - 1));
        const uint8_t rgb[3] = {Channel(c.r), Channel(c.g), Channel(c.b)};
        for (int x = 0; x < f.width; ++x) std::copy(rgb, rgb + 3, f.At(x, y));
    }
}

// Grows outwards to whole pixels: 2.3 to 4.1 covers pixels 2, 3 and 4 at the same alpha.
void FillRect(RgbFrame& f, double x0, double y0, double x1, double y1, Color c, double alpha) {
    for (int y = std::max(0, int(std::floor(y0))); y < std::min(f.height, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(std::floor(x0))); x < std::min(f.width, int(std::ceil(x1))); ++x)
            Blend(f, x, y, c, alpha);
}

void Disc(RgbFrame& f, double cx, double cy, double r, Color c, double alpha) {
    for (int y = std::max(0, int(cy - r - 1)); y <= std::min(f.height - 1, int(cy + r + 1)); ++y)
        for (int x = std::max(0, int(cx - r - 1)); x <= std::min(f.width - 1, int(cx + r + 1)); ++x) {
            // Coverage falls from full to none across one pixel at the rim, measured at pixel
            // centres. For r = 4 it is 1 at a distance of 3.5, 0.5 at 4 and 0 at 4.5.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            Blend(f, x, y, c, alpha * std::clamp(r - d + 0.5, 0.0, 1.0));
        }
}

void Polygon(RgbFrame& f, const std::vector<Pt>& points, Color c, double alpha) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const Pt& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    for (int y = std::max(0, int(top)); y <= std::min(f.height - 1, int(bottom)); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            const Pt& a = points[i];
            const Pt& b = points[(i + 1) % points.size()];
            // Counting an end point on one side only makes a corner shared by two edges count
            // once, and the crossings come in pairs. Level edges fail the test, so there is no
            // division by zero.
            if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // A pixel is filled when its centre lies in the span: crossings at 2.4 and 5.6 fill pixels
        // 2 to 5.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = std::max(0, int(std::lround(xs[i]))); x < std::min(f.width, int(std::lround(xs[i + 1]))); ++x)
                Blend(f, x, y, c, alpha);
    }
}

void Line(RgbFrame& f, double x0, double y0, double x1, double y1, double width, Color c, double alpha) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len <= 0) return;
    // Half the width along the normal, to either side of the line.
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Polygon(f, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, alpha);
}

void Star(RgbFrame& f, double cx, double cy, double r, double rotation, Color c) {
    std::vector<Pt> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternating between tip and notch. The first tip points
        // straight up at rotation 0, and a positive rotation, in radians, turns the star
        // clockwise.
        const double a = rotation - kPi / 2 + i * kPi / 5;
        const double radius = i % 2 == 0 ? r : r * 0.38;
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    Polygon(f, points, c);
}

void Text(RgbFrame& f, const std::string& text, double cx, double y, int pixelHeight, bool bold, Color c,
          double alpha) {
    const Mask& mask = MaskFor(text, pixelHeight, bold);
    if (mask.width == 0) return;
    const int left = int(std::lround(cx - mask.width / 2.0)), top = int(std::lround(y));
    // The first pass lays the shadow down and to the right, 6 pixels off at height 96 and 1 at
    // height 22; the second pass puts the letters over it.
    const int shadow = std::max(1, pixelHeight / 16);
    for (int pass = 0; pass < 2; ++pass) {
        const int off = pass == 0 ? shadow : 0;
        const Color colour = pass == 0 ? Color{0, 0, 0} : c;
        const double a = pass == 0 ? alpha * 0.7 : alpha;
        for (int my = 0; my < mask.height; ++my)
            for (int mx = 0; mx < mask.width; ++mx)
                if (mask.covered[size_t(my) * size_t(mask.width) + size_t(mx)])
                    Blend(f, left + mx + off, top + my + off, colour, a);
    }
}

}  // namespace mkdata::paint
