/*
 * Paints one-colour side views of military units, with details cut out in the background colour.
 * Most kinds are laid out directly on a 48 x 32 grid through a local pen; infantry and the
 * helicopter reuse the 16 x 16 symbols in boxes worked out from the caller's box. Bodies come
 * first and cut-outs after them, because a later shape covers an earlier one.
 */
#include "Silhouettes.h"

#include "mkdata/art/Pen.h"
#include "mkdata/art/Symbols.h"

namespace mkdata::art {

namespace {

void Wheels(Pen& p, int count, double x0, double step, double y, double r, Rgb back, Rgb main)
{
    for (int i = 0; i < count; ++i) {
        p.Disc(x0 + i * step, y, r, back);
        p.Disc(x0 + i * step, y, r * 0.45, main);
    }
}

}  // namespace

// The switch has no default, so a new kind draws nothing until it gets a case here.
void DrawSilhouette(Canvas& canvas, Silhouette kind, Rect box, Rgb m, Rgb b)
{
    Pen p(canvas, box, 48, 32);
    switch (kind) {
    case Silhouette::Tank:
        p.Poly({{2, 20}, {45, 20}, {42, 28}, {5, 28}}, m);
        p.Poly({{5, 16}, {40, 16}, {45, 20}, {2, 20}}, m);
        p.Poly({{14, 9.5}, {30, 9.5}, {34, 16}, {12, 16}}, m);
        p.Box(30, 11.6, 17, 2.2, m);
        p.Box(20, 7, 5, 3, m);
        // Six wheels, 6 units apart from 8.5, put the last centre at 38.5, inside the hull's lower
        // edge.
        Wheels(p, 6, 8.5, 6, 24.4, 2.5, b, m);
        break;
    case Silhouette::Antitank:
        p.Poly({{12, 9}, {25, 11}, {25, 23}, {12, 23}}, m);
        p.Box(22, 14, 24, 2.2, m);
        p.Box(44, 13, 3, 4, m);
        p.Stroke(15, 22, 2, 29, 2.4, m);
        p.Stroke(18, 22, 8, 29.5, 2.4, m);
        p.Disc(19, 24, 5, m);
        p.Disc(19, 24, 2.4, b);
        p.Disc(19, 24, 1, m);
        break;
    case Silhouette::Artillery:
        p.Poly({{2, 21}, {42, 21}, {39, 28}, {5, 28}}, m);
        p.Poly({{4, 17}, {40, 17}, {42, 21}, {2, 21}}, m);
        p.Poly({{6, 10}, {26, 10}, {28, 17}, {5, 17}}, m);
        p.Stroke(24, 12.5, 46.5, 3.5, 2.8, m);
        p.Box(44, 2.4, 3.4, 3, m);
        Wheels(p, 5, 8, 7, 24.8, 2.6, b, m);
        break;
    case Silhouette::Infantry: {
        const Ink ink{m, m, b};
        // In a 48 x 32 box the two soldiers get 29-unit squares at x 8 and 22, so they overlap and
        // both stand on the bottom edge.
        DrawSymbol(canvas, Sym::Soldier, {box.x + box.w * 8 / 48, box.y + box.h * 3 / 32, box.h * 29 / 32, box.h * 29 / 32}, ink);
        DrawSymbol(canvas, Sym::Soldier, {box.x + box.w * 22 / 48, box.y + box.h * 3 / 32, box.h * 29 / 32, box.h * 29 / 32}, ink);
        break;
    }
    case Silhouette::Recon:
        p.Poly({{3, 13.5}, {36, 13.5}, {45, 19}, {45, 24}, {2, 24}}, m);
        p.Poly({{17, 8.5}, {28, 8.5}, {30, 13.5}, {15, 13.5}}, m);
        p.Box(29, 10, 12, 1.8, m);
        p.Box(38, 15.5, 4, 2.6, b);
        Wheels(p, 3, 10, 13, 25.5, 4.2, b, m);
        break;
    case Silhouette::AirDefense:
        p.Poly({{2, 19}, {44, 19}, {44, 25}, {2, 25}}, m);
        p.Poly({{35, 13}, {44, 13}, {46, 19}, {35, 19}}, m);
        p.Box(38, 14.5, 5, 2.5, b);
        p.Poly({{9, 17}, {30, 5}, {33, 10}, {12, 21}}, m);
        p.Stroke(14, 13.5, 27, 6, 1, b);
        p.Stroke(16, 16.5, 29, 9, 1, b);
        p.Box(16, 16, 4, 4, m);
        Wheels(p, 4, 8, 10, 26.2, 3.3, b, m);
        break;
    case Silhouette::Helicopter: {
        const Ink ink{m, m, b};
        // The middle three quarters of a 48 x 32 box is 36 x 32; the symbol's square grid then
        // scales by 2 and is centred in it.
        DrawSymbol(canvas, Sym::Helicopter, {box.x + box.w / 8, box.y, box.w * 3 / 4, box.h}, ink);
        break;
    }
    case Silhouette::Fighter:
        p.Poly({{1, 18}, {9, 15}, {33, 14}, {47, 16.5}, {33, 18.6}, {9, 20}}, m);
        p.Poly({{6, 15.5}, {3.5, 5}, {8.5, 5}, {15, 15}}, m);
        p.Poly({{34, 14.2}, {38, 12}, {42, 15}}, b);
        p.Poly({{16, 18}, {31, 17.5}, {22, 25}, {17, 25}}, m);
        p.Poly({{4, 19}, {12, 19}, {8, 23}}, m);
        break;
    case Silhouette::Bomber:
        p.Poly({{1, 16}, {8, 13}, {38, 12.5}, {47, 15}, {38, 18}, {8, 19}}, m);
        p.Poly({{4, 14}, {2, 4}, {8, 4}, {13, 13.5}}, m);
        p.Box(18, 18, 12, 2.5, m);
        p.Box(15, 19.5, 7, 4, m);
        p.Box(26, 19.5, 7, 4, m);
        p.Box(38, 13.5, 4, 2, b);
        break;
    }
}

}  // namespace mkdata::art
