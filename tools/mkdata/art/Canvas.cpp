/*
 * A small software painter: shapes, gradients and noise are drawn into RGBA pixels and turned into
 * 16-bit frames at the end. The drawing calls come down to Plot, which overwrites, and Blend,
 * which mixes and builds up alpha; both drop points outside the canvas, so callers may draw past
 * the edge. Filled shapes test pixel centres and have no smoothed edges. ToFrame comes last, as it
 * reduces colour and alpha to what the format holds through an ordered dither.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace mkdata::art {

namespace {

// The 4 x 4 ordered-dither thresholds, 0 to 15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Reduces 0-255 to 0-levels, rounding up where the remainder beats the threshold. Value 128 with
// 31 levels gives 248 sixteenths, that is 15 and 8/16, so thresholds 0 to 7 yield 16 and the rest
// 15. A flat area therefore averages to the colour asked for.
int Quantize(int value, int levels, int threshold)
{
    const int scaled = value * levels * 16 / 255;  // sixteenths of a step
    const int base = scaled >> 4;
    return std::min(levels, base + ((scaled & 15) > threshold ? 1 : 0));
}

// Scrambles the bits so that neighbouring inputs give unrelated results. It relies on unsigned
// arithmetic wrapping at 32 bits.
uint32_t Mix32(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

double Lattice(int x, int y, uint32_t seed)
{
    // The casts make negative coordinates wrap in a defined way. Hashing y with the seed before x
    // joins in keeps {x, y} and {y, x} from giving the same value.
    const uint32_t h = Mix32(static_cast<uint32_t>(x) * 0x9E3779B1U ^ Mix32(static_cast<uint32_t>(y) + seed * 0x85EBCA77U));
    // The low 24 bits, scaled to roughly -1 to 1.
    return (h & 0xFFFFFF) / double(0x7FFFFF) - 1.0;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, which hides the cell borders in
// ValueNoise.
double Smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

// Packs 5-6-5 by dropping the low bits, without dithering. A colour that would equal the
// transparent key moves to the value next to it, so it stays visible.
uint16_t PackOpaque(Rgb c)
{
    const uint16_t p = static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
    return p == kS16ColorKey ? static_cast<uint16_t>(kS16ColorKey - 1) : p;
}

double HashNoise(int x, int y, uint32_t seed) { return Lattice(x, y, seed ^ 0xA511E9B3U); }

// Blends the four lattice values round the point. floor, unlike a plain cast, keeps the cells in
// step below zero: x -0.25 lies in cell -1 with a fraction of 0.75.
double ValueNoise(double x, double y, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - x0);
    const double fy = Smooth(y - y0);
    const double a = Lattice(x0, y0, seed), b = Lattice(x0 + 1, y0, seed);
    const double c = Lattice(x0, y0 + 1, seed), d = Lattice(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Adds layers of noise, each finer and half as strong. Dividing by the sum of weights, 1.75 for
// three octaves, keeps the range of a single layer. octaves must be at least 1, or the division is
// 0 by 0.
double FractalNoise(double x, double y, int octaves, uint32_t seed)
{
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101) * weight;
        total += weight;
        weight *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / total;
}

// Samples the noise once per step pixels for At to interpolate. The 2 extra columns and rows give
// the last cell a right and lower neighbour: w 48 with step 8 makes 8 columns. samples_ takes its
// size from columns_ and rows_, so the class must declare those first.
NoiseGrid::NoiseGrid(int w, int h, int step, double scale, int octaves, uint32_t seed, double originX, double originY,
                     double stretchY)
    : step_(step), columns_(w / step + 2), rows_(h / step + 2), samples_(static_cast<size_t>(columns_) * rows_)
{
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i)
            samples_[static_cast<size_t>(j) * columns_ + i] =
                FractalNoise((originX + i * step) / scale, (originY + j * step) / (scale * stretchY), octaves, seed);
}

double NoiseGrid::At(int x, int y) const
{
    // The cell is clamped so that its four samples exist. The fractions are not, so a point
    // outside the grid continues the slope of the nearest cell.
    const int i = std::clamp(x / step_, 0, columns_ - 2), j = std::clamp(y / step_, 0, rows_ - 2);
    const double fx = (x - i * step_) / static_cast<double>(step_), fy = (y - j * step_) / static_cast<double>(step_);
    const double* row = &samples_[static_cast<size_t>(j) * columns_ + i];
    const double top = row[0] + (row[1] - row[0]) * fx;
    const double bottom = row[columns_] + (row[columns_ + 1] - row[columns_]) * fx;
    return top + (bottom - top) * fy;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

Canvas::Canvas(int width, int height, Rgb fill) : Canvas(width, height) { Fill(fill); }

// Reads the stored colour without its alpha. A point outside gives a default Rgb.
Rgb Canvas::ColorAt(int x, int y) const
{
    if (!Inside(x, y))
        return {};
    const Pixel& p = At(x, y);
    return {p.r, p.g, p.b};
}

void Canvas::Plot(int x, int y, Rgb c)
{
    if (Inside(x, y))
        At(x, y) = {c.r, c.g, c.b, 255};
}

void Canvas::Blend(int x, int y, Rgb c, int alpha)
{
    if (!Inside(x, y) || alpha <= 0)
        return;
    Pixel& p = At(x, y);
    // On an empty pixel the colour is stored whole and alpha becomes its coverage; mixing with the
    // empty pixel's stored colour would tint it.
    if (p.a == 0) {
        p = {c.r, c.g, c.b, ClampByte(alpha)};
        return;
    }
    // Brings alpha to the 0-256 scale used with Mix, so that 255 replaces the colour fully.
    const Rgb mixed = Mix({p.r, p.g, p.b}, c, std::min(alpha, 255) * 256 / 255);
    // Coverage builds up without passing 255: 110 over 110 gives 110 + 145 * 110 / 255 = 172.
    p = {mixed.r, mixed.g, mixed.b, ClampByte(p.a + (255 - p.a) * alpha / 255)};
}

void Canvas::Erase(int x, int y)
{
    if (Inside(x, y))
        At(x, y) = {};
}

void Canvas::FillRect(Rect r, Rgb c)
{
    // The bounds are cut to the canvas here because At is used directly, without Plot's check.
    for (int y = std::max(0, r.y); y < std::min(height_, r.Bottom()); ++y)
        for (int x = std::max(0, r.x); x < std::min(width_, r.Right()); ++x)
            At(x, y) = {c.r, c.g, c.b, 255};
}

void Canvas::BlendRect(Rect r, Rgb c, int alpha)
{
    for (int y = r.y; y < r.Bottom(); ++y)
        for (int x = r.x; x < r.Right(); ++x)
            Blend(x, y, c, alpha);
}

void Canvas::EraseRect(Rect r)
{
    for (int y = r.y; y < r.Bottom(); ++y)
        for (int x = r.x; x < r.Right(); ++x)
            Erase(x, y);
}

void Canvas::FrameRect(Rect r, Rgb c)
{
    for (int x = r.x; x < r.Right(); ++x) {
        Plot(x, r.y, c);
        Plot(x, r.Bottom() - 1, c);
    }
    for (int y = r.y; y < r.Bottom(); ++y) {
        Plot(r.x, y, c);
        Plot(r.Right() - 1, y, c);
    }
}

void Canvas::VerticalGradient(Rect r, Rgb top, Rgb bottom)
{
    for (int y = r.y; y < r.Bottom(); ++y) {
        // t runs from 0 on the first row to exactly 256 on the last, so both end colours appear. A
        // rectangle one row high takes the top colour and avoids dividing by zero.
        const int t = r.h > 1 ? (y - r.y) * 256 / (r.h - 1) : 0;
        FillRect({r.x, y, r.w, 1}, Mix(top, bottom, t));
    }
}

void Canvas::HorizontalGradient(Rect r, Rgb left, Rgb right)
{
    for (int x = r.x; x < r.Right(); ++x) {
        const int t = r.w > 1 ? (x - r.x) * 256 / (r.w - 1) : 0;
        FillRect({x, r.y, 1, r.h}, Mix(left, right, t));
    }
}

void Canvas::Bevel(Rect r, Rgb light, Rgb dark, int thickness)
{
    for (int i = 0; i < thickness; ++i) {
        const Rect e = r.Inset(i);
        for (int x = e.x; x < e.Right(); ++x) {
            Plot(x, e.y, light);
            Plot(x, e.Bottom() - 1, dark);
        }
        for (int y = e.y; y < e.Bottom(); ++y) {
            Plot(e.x, y, light);
            Plot(e.Right() - 1, y, dark);
        }
        // The edges overlap at these two corners, where light meets dark, so both are repainted
        // with an even mix after the loops.
        Plot(e.Right() - 1, e.y, Mix(light, dark, 128));
        Plot(e.x, e.Bottom() - 1, Mix(light, dark, 128));
    }
}

void Canvas::InnerShadow(Rect r, int depth, int strength)
{
    for (int i = 0; i < depth; ++i) {
        // Fades inwards: depth 3 and strength 90 give 90, 60 and 30. Only the top and left edges
        // are darkened, as if the light came from the upper left.
        const int alpha = strength * (depth - i) / depth;
        const Rect e = r.Inset(i);
        // Starts one pixel in, since the left edge below covers the corner; blending it twice
        // would darken it.
        for (int x = e.x + 1; x < e.Right(); ++x)
            Blend(x, e.y, pal::kBlack, alpha);
        for (int y = e.y; y < e.Bottom(); ++y)
            Blend(e.x, y, pal::kBlack, alpha);
    }
}

// Bresenham's line for all directions, with both ends included. dy is kept negative so that one
// error term serves both axes.
void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::ThickLine(Point a, Point b, double width, Rgb c)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Too short to have a direction, and dividing by its length would fail, so it becomes a dot of
    // the same width.
    if (length < 1e-9) {
        Disc(a, width / 2, c);
        return;
    }
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

namespace {

// Fills by the even-odd rule, calling plot for each pixel whose centre is inside. Corner order
// does not matter, and fewer than three points draw nothing. Rows are cut to the canvas here,
// while columns are left to the check in Plot or Blend.
template <typename PlotFn>
void ScanPolygon(const std::vector<Point>& points, int height, PlotFn plot)
{
    if (points.size() < 3)
        return;
    double minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<double> xs;
    for (int y = std::max(0, static_cast<int>(std::floor(minY))); y < std::min(height, static_cast<int>(std::ceil(maxY)) + 1);
         ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            const Point& q = points[(i + 1) % points.size()];
            // Each edge includes its upper end and not its lower, so a corner exactly on the scan
            // line is not counted twice. Level edges fail both tests, which also keeps the
            // division below from meeting zero.
            if ((p.y <= yc && yc < q.y) || (q.y <= yc && yc < p.y))
                xs.push_back(p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Takes centres from the left crossing up to, but not including, the right one:
            // crossings 2.3 and 5.5 fill pixels 2, 3 and 4. Two shapes sharing an edge thus
            // neither overlap nor leave a gap.
            const int from = static_cast<int>(std::ceil(xs[i] - 0.5));
            const int to = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
            for (int x = from; x < to; ++x)
                plot(x, y);
        }
    }
}

}  // namespace

void Canvas::Polygon(std::initializer_list<Point> points, Rgb c) { Polygon(std::vector<Point>(points), c); }

void Canvas::Polygon(const std::vector<Point>& points, Rgb c)
{
    ScanPolygon(points, height_, [&](int x, int y) { Plot(x, y, c); });
}

void Canvas::BlendPolygon(const std::vector<Point>& points, Rgb c, int alpha)
{
    ScanPolygon(points, height_, [&](int x, int y) { Blend(x, y, c, alpha); });
}

void Canvas::Disc(Point centre, double radius, Rgb c) { Ellipse(centre, radius, radius, c); }

void Canvas::Ellipse(Point centre, double rx, double ry, Rgb c) { BlendEllipse(centre, rx, ry, c, 255); }

// Disc and Ellipse end up here with alpha 255, which takes the Plot path. A pixel counts if its
// centre lies within the curve, and a radius of zero or less draws nothing.
void Canvas::BlendEllipse(Point centre, double rx, double ry, Rgb c, int alpha)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int y = static_cast<int>(std::floor(centre.y - ry)); y <= static_cast<int>(std::ceil(centre.y + ry)); ++y) {
        for (int x = static_cast<int>(std::floor(centre.x - rx)); x <= static_cast<int>(std::ceil(centre.x + rx)); ++x) {
            const double u = (x + 0.5 - centre.x) / rx, v = (y + 0.5 - centre.y) / ry;
            if (u * u + v * v <= 1.0) {
                if (alpha >= 255)
                    Plot(x, y, c);
                else
                    Blend(x, y, c, alpha);
            }
        }
    }
}

void Canvas::Ring(Point centre, double outer, double inner, Rgb c)
{
    for (int y = static_cast<int>(std::floor(centre.y - outer)); y <= static_cast<int>(std::ceil(centre.y + outer)); ++y) {
        for (int x = static_cast<int>(std::floor(centre.x - outer)); x <= static_cast<int>(std::ceil(centre.x + outer));
             ++x) {
            const double u = x + 0.5 - centre.x, v = y + 0.5 - centre.y;
            const double d = u * u + v * v;
            // Comparing squares saves the root. Both limits belong to the ring, and an inner
            // radius of 0 gives a full disc.
            if (d <= outer * outer && d >= inner * inner)
                Plot(x, y, c);
        }
    }
}

void Canvas::Grain(Rect r, int amount, uint32_t seed)
{
    for (int y = std::max(0, r.y); y < std::min(height_, r.Bottom()); ++y) {
        for (int x = std::max(0, r.x); x < std::min(width_, r.Right()); ++x) {
            Pixel& p = At(x, y);
            if (p.a == 0)
                continue;
            // One offset for all three channels changes the brightness and leaves the hue nearly
            // alone. It depends only on position and seed, so the same drawing comes out the same
            // on each run.
            const int d = static_cast<int>(HashNoise(x, y, seed) * amount);
            p.r = ClampByte(p.r + d);
            p.g = ClampByte(p.g + d);
            p.b = ClampByte(p.b + d);
        }
    }
}

void Canvas::ShadeRect(Rect r, int percent)
{
    for (int y = std::max(0, r.y); y < std::min(height_, r.Bottom()); ++y) {
        for (int x = std::max(0, r.x); x < std::min(width_, r.Right()); ++x) {
            Pixel& p = At(x, y);
            const Rgb c = Shade({p.r, p.g, p.b}, percent);
            p.r = c.r;
            p.g = c.g;
            p.b = c.b;
        }
    }
}

void Canvas::Mute(int t, int percent)
{
    for (Pixel& p : pixels_) {
        if (p.a == 0)
            continue;
        // Colour is drained before the brightness is scaled, and alpha is left as it was, so soft
        // edges survive.
        const Rgb c = Shade(Desaturate({p.r, p.g, p.b}, t), percent);
        p.r = c.r;
        p.g = c.g;
        p.b = c.b;
    }
}

void Canvas::Lighten(int amount)
{
    for (Pixel& p : pixels_) {
        if (p.a == 0)
            continue;
        const Rgb c = Mix({p.r, p.g, p.b}, pal::kWhite, amount);
        p.r = c.r;
        p.g = c.g;
        p.b = c.b;
    }
}

void Canvas::Draw(const Canvas& src, int x, int y) { DrawBlended(src, x, y, 255); }

void Canvas::DrawBlended(const Canvas& src, int x, int y, int alpha)
{
    for (int sy = 0; sy < src.Height(); ++sy) {
        for (int sx = 0; sx < src.Width(); ++sx) {
            const Pixel& p = src.At(sx, sy);
            if (p.a == 0)
                continue;
            // The pixel's own alpha is scaled by the call's: 172 drawn at 128 gives 86. Only a
            // result of 255 overwrites the target; anything less is blended.
            const int a = p.a * alpha / 255;
            if (a >= 255)
                Plot(x + sx, y + sy, {p.r, p.g, p.b});
            else
                Blend(x + sx, y + sy, {p.r, p.g, p.b}, a);
        }
    }
}

void Canvas::CastShadow(const Canvas& src, int x, int y, int dx, int dy, int alpha)
{
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx)
            if (src.At(sx, sy).a >= 128)
                Blend(x + sx + dx, y + sy + dy, pal::kBlack, alpha);
}

void Canvas::Outline(Rgb c)
{
    // Neighbours are read from a copy; otherwise each new outline pixel would count as part of the
    // shape and the line would spread across the canvas.
    const Canvas before = *this;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (before.At(x, y).a >= 128)
                continue;
            // Only the four direct neighbours count, so the line stays thin at corners. A faint
            // pixel beside the shape is replaced by the outline.
            if (before.Opaque(x - 1, y) || before.Opaque(x + 1, y) || before.Opaque(x, y - 1) || before.Opaque(x, y + 1))
                Plot(x, y, c);
        }
    }
}

Canvas Canvas::Crop(Rect r) const
{
    // The result always has the size asked for; places beyond the source keep the new canvas's
    // initial pixels.
    Canvas out(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (Inside(r.x + x, r.y + y))
                out.At(x, y) = At(r.x + x, r.y + y);
    return out;
}

Canvas Canvas::MirroredLeftRight() const
{
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.At(width_ - 1 - x, y) = At(x, y);
    return out;
}

S16Frame Canvas::ToFrame() const
{
    S16Frame frame;
    frame.width = static_cast<uint32_t>(width_);
    frame.height = static_cast<uint32_t>(height_);
    frame.canvasWidth = frame.width;
    frame.canvasHeight = frame.height;
    frame.pixels.resize(pixels_.size());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Pixel& p = At(x, y);
            // The pattern repeats every 4 pixels from the canvas corner, and one threshold serves
            // alpha and all three channels.
            const int threshold = kBayer[y & 3][x & 3];
            // Partial alpha becomes a share of opaque pixels: 128 scales to 8, which beats
            // thresholds 0 to 7, half of them.
            const bool opaque = p.a == 255 || (p.a * 16 / 255) > threshold;
            uint16_t value = kS16ColorKey;
            if (opaque) {
                value = static_cast<uint16_t>((Quantize(p.r, 31, threshold) << 11) | (Quantize(p.g, 63, threshold) << 5) |
                                              Quantize(p.b, 31, threshold));
                // The key means transparent, so an opaque pixel that lands on it takes the value
                // just below.
                if (value == kS16ColorKey)
                    value = kS16ColorKey - 1;
            }
            frame.pixels[static_cast<size_t>(y) * width_ + x] = value;
        }
    }
    return frame;
}

}  // namespace mkdata::art
