// mouse.s16: the cursor frames (cursor id = frame), the loss digits of the attack cursor and the
// sprite of a hidden enemy.
#include <cmath>
#include <numbers>

#include "mkdata/ArtBuilders.h"
#include "mkdata/art/DigitFont.h"
#include "mkdata/art/Pen.h"
#include "mkdata/art/Symbols.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

namespace {

using namespace art;

Canvas Arrow(Rgb fill)
{
    // The pointer: the hot spot is its tip, the frame's top-left pixel.
    Canvas c(15, 23);
    const std::vector<Point> shape = {{1, 1}, {1, 18}, {5, 14.2}, {8.2, 21.6}, {11, 20.4}, {7.8, 13.2}, {13, 13.2}};
    c.Polygon(shape, fill);
    c.Polygon({{2, 4}, {2, 14.5}, {4.6, 12}}, Lift(fill, 30));
    c.Outline(pal::kBlack);
    return c;
}

// The attack cursor's cross. The game lays it over the 60 x 50 work area of the attack cursor,
// after the two flags (at 4,9 and 34,9) and the two loss digits (at 10,27 and 41,27), and takes
// half its size as the hot spot: so it fills that area, a ring at the middle between the flags.
Canvas AttackCross()
{
    Canvas c(60, 50);
    const Point m{30, 25};
    const Rgb red = pal::kRedLight, dark = pal::kBlack;
    Canvas ring(60, 50);
    ring.Ring(m, 7.5, 5.5, red);
    ring.FillRect({29, 13, 2, 8}, red);
    ring.FillRect({29, 30, 2, 8}, red);
    ring.FillRect({22, 24, 4, 2}, red);
    ring.FillRect({35, 24, 4, 2}, red);
    // Corner brackets frame the whole estimate.
    for (int i = 0; i < 7; ++i) {
        ring.Plot(1 + i, 1, red);
        ring.Plot(1, 1 + i, red);
        ring.Plot(58 - i, 1, red);
        ring.Plot(58, 1 + i, red);
        ring.Plot(1 + i, 48, red);
        ring.Plot(1, 48 - i, red);
        ring.Plot(58 - i, 48, red);
        ring.Plot(58, 48 - i, red);
    }
    ring.Plot(30, 25, pal::kWhite);
    c.Draw(ring, 0, 0);
    c.Outline(dark);
    return c;
}

Canvas WaitFrame(int step)
{
    // A radar scope whose sweep turns one eighth each frame.
    Canvas c(26, 26);
    const Point m{13, 13};
    c.Disc(m, 12.5, pal::kBlack);
    c.Disc(m, 11.5, Rgb{20, 40, 26});
    c.Ring(m, 11.6, 10.6, Rgb{120, 126, 110});
    c.Ring(m, 6.4, 5.8, Rgb{40, 80, 48});
    c.FillRect({12, 3, 1, 20}, Rgb{36, 70, 42});
    c.FillRect({3, 12, 20, 1}, Rgb{36, 70, 42});
    const double a = -std::numbers::pi / 2 + step * std::numbers::pi / 4;
    for (int trail = 0; trail < 5; ++trail) {
        const double t = a - trail * 0.16;
        c.ThickLine(m, {m.x + std::cos(t) * 10, m.y + std::sin(t) * 10}, 1.6,
                    Mix(Rgb{150, 240, 140}, Rgb{30, 70, 38}, trail * 50));
    }
    // A contact that the sweep has just passed.
    c.Disc({17.5, 8.5}, 1.3, (step % 8) >= 1 && (step % 8) <= 3 ? Rgb{200, 255, 180} : Rgb{60, 110, 60});
    return c;
}

Canvas SymbolCursor(Sym symbol, Rgb main, Rgb accent, bool refused)
{
    // Cursors with the hot spot at their middle: a symbol with a black rim, crossed out in red
    // when the hex under it will not do.
    // The symbol's cut-outs become clear: they are painted in a colour no symbol uses, then erased.
    constexpr Rgb kCut{255, 0, 255};
    Canvas c(28, 28);
    DrawSymbol(c, symbol, {3, 3, 22, 22}, {main, accent, kCut});
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Pixel& p = c.At(x, y);
            if (p.a && p.r == kCut.r && p.g == kCut.g && p.b == kCut.b)
                c.Erase(x, y);
        }
    if (refused) {
        c.Ring({14, 14}, 13, 11, pal::kRedLight);
        c.ThickLine({5, 23}, {23, 5}, 2.4, pal::kRedLight);
    }
    c.Outline(pal::kBlack);
    return c;
}

Canvas MoveCursor(bool legal)
{
    Canvas c(28, 28);
    const Rgb ink = legal ? pal::kGreenLight : Rgb{150, 150, 140};
    const Point m{14, 14};
    c.Ring(m, 5, 3, ink);
    for (int i = 0; i < 4; ++i) {
        const double a = i * std::numbers::pi / 2;
        const double ca = std::cos(a), sa = std::sin(a);
        auto P = [&](double u, double v) { return Point{m.x + u * ca - v * sa, m.y + u * sa + v * ca}; };
        c.Polygon({P(7, -4), P(12.5, 0), P(7, 4)}, ink);
    }
    if (!legal) {
        c.Ring(m, 13, 11, pal::kRedLight);
        c.ThickLine({5, 23}, {23, 5}, 2.4, pal::kRedLight);
    }
    c.Outline(pal::kBlack);
    return c;
}

Canvas LossDigits(int loss)
{
    // The predicted loss on a small red tag, readable over flags and terrain.
    const std::string text = std::to_string(loss);
    const int w = NumberWidth(text, DigitSize::Normal) + 6;
    Canvas c(w, 11, pal::kBlack);
    c.FillRect({1, 1, w - 2, 9}, pal::kRed);
    c.FillRect({1, 1, w - 2, 1}, pal::kRedLight);
    DrawDigits(c, 3, 2, text, pal::kWhite, DigitSize::Normal);
    return c;
}

Canvas HiddenEnemy()
{
    // An unidentified contact: the quatrefoil of an unknown unit, in a dull yellow.
    Canvas c(36, 30);
    const Rgb fill{176, 160, 88};
    c.Disc({18, 9}, 7, fill);
    c.Disc({18, 21}, 7, fill);
    c.Disc({11, 15}, 7, fill);
    c.Disc({25, 15}, 7, fill);
    c.Disc({18, 15}, 7, fill);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 36; ++x)
            if (c.Opaque(x, y) && ((x + y) % 4 == 0))
                c.Plot(x, y, Shade(fill, 78));
    c.Disc({18, 15}, 2.2, pal::kInk);
    c.Outline(pal::kBlack);
    return c;
}

}  // namespace

void DrawCursors(ArtFrames& frames)
{
    frames.Put(0, Arrow(pal::kWhite));
    frames.Put(1, AttackCross());
    frames.Put(2, Arrow(pal::kKhaki));
    for (int step = 0; step < 8; ++step)
        frames.Put(static_cast<uint32_t>(3 + step), WaitFrame(step));
    frames.Put(11, MoveCursor(true));
    frames.Put(12, MoveCursor(false));
    for (int loss = 0; loss <= 15; ++loss)
        frames.Put(static_cast<uint32_t>(13 + loss), LossDigits(loss));
    frames.Put(29, SymbolCursor(Sym::Dynamite, pal::kBone, pal::kRedLight, false));
    frames.Put(30, SymbolCursor(Sym::Burst, pal::kBrassLight, pal::kRedLight, false));
    frames.Put(31, SymbolCursor(Sym::Parachute, pal::kGreenLight, pal::kBone, false));
    frames.Put(32, SymbolCursor(Sym::Target, pal::kAmber, pal::kRedLight, false));
    frames.Put(33, SymbolCursor(Sym::Parachute, Rgb{150, 150, 140}, Rgb{120, 120, 112}, true));
    frames.Put(34, SymbolCursor(Sym::Target, Rgb{150, 150, 140}, Rgb{120, 120, 112}, true));
    frames.Put(35, HiddenEnemy());
}

}  // namespace mkdata
