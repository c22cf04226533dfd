/*
 * Paints the parts of the interface in layers, where each later layer covers part of the one
 * before, so the order of the calls shapes the result. ButtonFace turns a look into a set of
 * colours, which the button, arrow, radio, row and value box painters share. Those painters return
 * a new canvas of the requested size, while the panel, well, title bar, rivet and vignette
 * painters draw into the caller's canvas at a given place.
 */
#include "Widgets.h"

#include <algorithm>
#include <cmath>

#include "mkdata/art/Pen.h"

namespace mkdata::art {

// Disabled drops the caller's accent for a grey, so a coloured detail fades with the rest, while
// Lit brightens it and turns the symbol brass.
Face ButtonFace(Look look, Rgb accent)
{
    switch (look) {
    case Look::Lit:
        return {{104, 108, 86}, {66, 68, 50}, {188, 178, 128}, {30, 30, 22}, pal::kBrassLight, Lift(accent, 30)};
    case Look::Disabled:
        return {{76, 77, 76}, {66, 67, 66}, {98, 99, 98}, {46, 47, 46}, {110, 111, 108}, {104, 105, 102}};
    case Look::Normal:
        break;
    }
    return {{86, 92, 84}, {50, 54, 50}, {154, 160, 144}, {22, 24, 22}, pal::kBone, accent};
}

void PaintButtonFace(Canvas& c, Rect r, Look look, const Face& face)
{
    // The ink fill survives only as a one-pixel outline, because everything after it is painted on
    // the inset rectangle.
    c.FillRect(r, pal::kInk);
    const Rect inner = r.Inset(1);
    c.VerticalGradient(inner, face.top, face.bottom);
    // The seed depends on the size alone, so equal buttons get the same texture: 40 x 40 adds 40 *
    // 31 + 40 = 1280. Disabled faces stay smooth and get a thinner bevel.
    if (look != Look::Disabled)
        c.Grain(inner, 4, 0x5EED + static_cast<uint32_t>(r.w * 31 + r.h));
    c.Bevel(inner, face.light, face.dark, look == Look::Disabled ? 1 : 2);
    if (look == Look::Lit) {
        // Selected and pressed buttons show a brass rim inside the bevel.
        c.FrameRect(inner.Inset(2), pal::kBrass);
    }
}

Canvas PaintButton(int w, int h, Sym symbol, Look look, Rgb accent, int symbolSize)
{
    Canvas c(w, h);
    const Face face = ButtonFace(look, accent);
    PaintButtonFace(c, c.Bounds(), look, face);
    // Without an explicit size the symbol keeps 5 pixels clear on the shorter side: a 40 x 30
    // button gives size 20 and a box at (10, 5). The shorter side must exceed 10 for that default
    // to be positive.
    const int size = symbolSize > 0 ? symbolSize : std::min(w, h) - 10;
    const Rect box{(w - size) / 2, (h - size) / 2, size, size};
    // Cut-outs need one flat colour, so a mix of the two gradient ends stands in for the face
    // behind the symbol.
    const Ink ink{face.symbol, face.accent, Mix(face.top, face.bottom, 128)};
    if (look == Look::Disabled)
        DrawSymbol(c, symbol, box, ink);
    else
        DrawSymbolShadowed(c, symbol, box, ink);
    return c;
}

Canvas PaintArrowButton(int w, int h, bool up, Look look)
{
    Canvas c(w, h);
    const Face face = ButtonFace(look, pal::kBrass);
    c.FillRect(c.Bounds(), pal::kInk);
    const Rect inner = c.Bounds().Inset(1);
    c.VerticalGradient(inner, face.top, face.bottom);
    c.Bevel(inner, face.light, face.dark, 1);
    const double cx = w / 2.0;
    const double top = 2.5, bottom = h - 2.5;
    // Half the base is limited by the width and by the height. At 16 x 12 the width decides,
    // min(5, 7.7) = 5; at 30 x 12 the height does, min(12, 7.7) = 7.7, which keeps the arrow from
    // flattening.
    const double half = std::min(w / 2.0 - 3, (bottom - top) * 1.1);
    std::vector<Point> tri = up ? std::vector<Point>{{cx, top}, {cx + half, bottom}, {cx - half, bottom}}
                                : std::vector<Point>{{cx - half, top}, {cx + half, top}, {cx, bottom}};
    // The shadow goes down first, so the triangle hides all but its offset edge.
    if (look != Look::Disabled) {
        std::vector<Point> shadow;
        for (const Point& p : tri)
            shadow.push_back({p.x + 1, p.y + 1});
        c.BlendPolygon(shadow, pal::kBlack, 150);
    }
    c.Polygon(tri, look == Look::Lit ? pal::kBrassLight : face.symbol);
    return c;
}

Canvas PaintHoverOutline(int w, int h, Rgb color, int thickness)
{
    Canvas c(w, h);
    for (int i = 0; i < thickness; ++i)
        c.FrameRect(c.Bounds().Inset(i), i == 0 ? color : Shade(color, 80));
    // Corner ticks make the outline read even over a busy background.
    const Rgb tick = Lift(color, 30);
    // Ticks run along both edges from each corner, at most 5 pixels and at most a third of the
    // shorter side: 40 x 12 gives 4. They overwrite the outer ring, so they come after the frames.
    for (int i = 0; i < std::min(5, std::min(w, h) / 3); ++i) {
        c.Plot(i, 0, tick);
        c.Plot(0, i, tick);
        c.Plot(w - 1 - i, 0, tick);
        c.Plot(w - 1, i, tick);
        c.Plot(i, h - 1, tick);
        c.Plot(0, h - 1 - i, tick);
        c.Plot(w - 1 - i, h - 1, tick);
        c.Plot(w - 1, h - 1 - i, tick);
    }
    return c;
}

Canvas PaintRadio(int size, Look look)
{
    Canvas c(size, size);
    const Face face = ButtonFace(look, pal::kBrass);
    const double r = size / 2.0;
    const Point centre{r, r};
    c.Disc(centre, r - 0.2, pal::kInk);
    // Two equal discs, shifted half a pixel apart from the centre, leave a light crescent at the
    // upper left and a dark one at the lower right once the next disc covers their middle.
    c.Disc({r - 0.5, r - 0.5}, r - 1.4, face.light);
    c.Disc({r + 0.5, r + 0.5}, r - 1.4, face.dark);
    c.Disc(centre, r - 2.2, Mix(face.top, face.bottom, 128));
    c.Disc(centre, r - 3.6, Shade(face.bottom, 60));
    if (look == Look::Lit) {
        c.Disc(centre, r - 5, pal::kBrass);
        // The lower limit keeps the highlight visible on small buttons: at size 16, r - 7.5 is
        // only 0.5, so the radius becomes 1.
        c.Disc({r - 0.8, r - 0.8}, std::max(1.0, r - 7.5), pal::kBrassLight);
    }
    return c;
}

Canvas PaintListRow(int w, int h, Look look)
{
    Canvas c(w, h);
    const Face face = ButtonFace(look, pal::kBrass);
    c.FillRect(c.Bounds(), pal::kInk);
    const Rect inner = c.Bounds().Inset(1);
    const Rgb top = look == Look::Lit ? Rgb{92, 88, 62} : (look == Look::Disabled ? Rgb{56, 57, 56} : Rgb{50, 56, 50});
    const Rgb bottom = look == Look::Lit ? Rgb{64, 60, 40} : (look == Look::Disabled ? Rgb{50, 51, 50} : Rgb{34, 38, 34});
    c.VerticalGradient(inner, top, bottom);
    if (look != Look::Disabled)
        c.Grain(inner, 3, 0xA0B1 + static_cast<uint32_t>(w));
    c.Bevel(inner, Shade(face.light, 80), face.dark, 1);
    c.InnerShadow(inner.Inset(1), 2, 70);
    // The frame and tab follow the inner shadow so that it does not darken them. A disabled row
    // has no tab.
    if (look == Look::Lit) {
        c.FrameRect(inner.Inset(1), pal::kBrass);
        // A brass tab at the left marks the chosen row.
        c.FillRect({3, 3, 4, h - 6}, pal::kBrassLight);
    } else if (look == Look::Normal) {
        c.FillRect({3, 3, 4, h - 6}, Rgb{70, 76, 66});
    }
    return c;
}

Canvas PaintValueBox(int w, int h, Look look)
{
    Canvas c(w, h);
    const Face face = ButtonFace(look, pal::kBrass);
    // A lit box is painted along the Normal path, still with the lit colours, to avoid the brass
    // rim that would lie right against the well. Its own brighter frame is added further out at
    // the end.
    PaintButtonFace(c, c.Bounds(), look == Look::Lit ? Look::Normal : look, face);
    const Rect well = c.Bounds().Inset(4);
    c.FillRect(well, look == Look::Disabled ? Rgb{40, 41, 40} : Rgb{16, 20, 18});
    c.InnerShadow(well, 2, 120);
    if (look == Look::Lit)
        c.FrameRect(c.Bounds().Inset(1), pal::kBrassLight);
    return c;
}

void PaintRivet(Canvas& c, int x, int y)
{
    c.Disc({x + 0.5, y + 0.5}, 2.2, Rgb{24, 26, 24});
    c.Disc({x + 0.2, y + 0.2}, 1.6, Rgb{150, 150, 136});
    c.Disc({x + 0.7, y + 0.7}, 1.2, Rgb{92, 94, 86});
    c.Plot(x, y, Rgb{200, 198, 180});
}

void PaintPanel(Canvas& c, Rect r, const PanelStyle& style, uint32_t seed)
{
    c.FillRect(r, style.dark);
    const Rect inner = r.Inset(1);
    c.VerticalGradient(inner, Lift(style.base, 8), Shade(style.base, 86));
    // Broad, soft mottling under the fine grain: painted steel rather than flat colour.
    const NoiseGrid mottle(inner.w, inner.h, 4, 40, 3, seed, inner.x, inner.y);
    for (int y = inner.y; y < inner.Bottom(); ++y) {
        for (int x = inner.x; x < inner.Right(); ++x) {
            if (!c.Inside(x, y))
                continue;
            Pixel& p = c.At(x, y);
            // One offset for all three channels changes brightness rather than tint. The cast cuts
            // toward zero, so a noise value of 0.5 gives 3.
            const int d = static_cast<int>(mottle.At(x - inner.x, y - inner.y) * 7);
            p.r = ClampByte(p.r + d);
            p.g = ClampByte(p.g + d);
            p.b = ClampByte(p.b + d);
        }
    }
    c.Grain(inner, style.grain, seed);
    c.Bevel(inner, style.light, Shade(style.dark, 80), 2);
    // Small panels lose their ornaments in steps: 50 x 50 still has the pinstripe but no rivets.
    if (style.pinstripe && r.w > 40 && r.h > 40) {
        const Rect stripe = inner.Inset(5);
        c.FrameRect(stripe, Shade(pal::kBrassDark, 90));
        c.FrameRect(stripe.Inset(1), Shade(style.base, 70));
    }
    if (style.rivets && r.w > 60 && r.h > 60) {
        PaintRivet(c, r.x + 9, r.y + 9);
        // Right() and Bottom() lie one past the last pixel, so 10 here mirrors the 9 on the other
        // side: a panel 100 wide from x = 0 has rivets at 9 and 90.
        PaintRivet(c, r.Right() - 10, r.y + 9);
        PaintRivet(c, r.x + 9, r.Bottom() - 10);
        PaintRivet(c, r.Right() - 10, r.Bottom() - 10);
    }
}

// A seed of 0 leaves the floor without grain. The lip is blended one pixel outside r, so the
// caller must leave room for it.
void PaintWell(Canvas& c, Rect r, Rgb fill, uint32_t seed)
{
    c.FillRect(r, Shade(fill, 60));
    const Rect inner = r.Inset(1);
    c.FillRect(inner, fill);
    if (seed != 0)
        c.Grain(inner, 3, seed);
    c.InnerShadow(inner, 3, 110);
    // The lit lower and right lip of the hole.
    for (int x = r.x; x < r.Right(); ++x)
        c.Blend(x, r.Bottom(), pal::kWhite, 40);
    // This loop includes the corner pixel that the row above stops short of, so the corner is
    // blended just once.
    for (int y = r.y; y <= r.Bottom(); ++y)
        c.Blend(r.Right(), y, pal::kWhite, 40);
}

void PaintTitleBar(Canvas& c, Rect r, uint32_t seed)
{
    c.VerticalGradient(r, Rgb{84, 76, 52}, Rgb{52, 46, 30});
    c.Grain(r, 4, seed);
    for (int x = r.x; x < r.Right(); ++x) {
        c.Plot(x, r.y, Rgb{150, 130, 80});
        c.Plot(x, r.Bottom() - 1, Rgb{24, 20, 12});
    }
}

void Vignette(Canvas& c, int strength)
{
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const double u = (x - cx) / cx, v = (y - cy) / cy;
            // Offsets run from 0 in the middle to about 1 at the edges, and nothing darkens within
            // 0.55. With strength 100, the middle of the left edge gets 48 and the corner reaches
            // the full 100.
            const double d = std::max(0.0, std::sqrt(u * u * 0.8 + v * v * 0.9) - 0.55);
            const int a = static_cast<int>(std::min(1.0, d * 1.4) * strength);
            if (a > 0)
                c.Blend(x, y, pal::kBlack, a);
        }
    }
}

}  // namespace mkdata::art
