/*
 * Draws the interface's small symbols from discs, boxes, strokes and polygons on a 16 x 16 grid.
 * DrawSymbol builds a pen over the requested box and picks the shapes by symbol; the helpers
 * before it hold figures that several symbols share or that need some geometry of their own. Each
 * symbol uses up to three inks: main, accent, and back for the details cut out of the other two.
 * Shapes are painted in order and later ones cover earlier ones, so the order of calls within a
 * case is part of the design. DrawSymbolShadowed goes through the same routine, but on a separate
 * layer.
 */
#include "Symbols.h"

#include <cmath>
#include <numbers>

#include "mkdata/art/Pen.h"

namespace mkdata::art {

namespace {

// Direction 0 is up, 1 down, 2 left, and anything else right. The shape is symmetrical about x =
// 8, so mirroring or swapping coordinates gives the same result as a true rotation; an
// asymmetrical arrow would come out flipped in some directions.
void Arrow(Pen& p, int direction, Rgb c)
{
    // Designed pointing up; the other directions turn the points.
    static const Point kUp[] = {{8, 1.5}, {14.5, 8.5}, {10.2, 8.5}, {10.2, 14.5}, {5.8, 14.5}, {5.8, 8.5}, {1.5, 8.5}};
    std::vector<Point> points;
    for (const Point& q : kUp) {
        // The tip (8, 1.5) shows the mapping: down gives (8, 14.5), left (1.5, 8) and right (14.5,
        // 8).
        switch (direction) {
        case 0: points.push_back(q); break;
        case 1: points.push_back({q.x, 16 - q.y}); break;
        case 2: points.push_back({q.y, q.x}); break;
        default: points.push_back({16 - q.y, q.x}); break;
        }
    }
    p.Poly(points, c);
}

// A rectangle with both diagonals. The back fill comes first and hides whatever lies beneath,
// which lets Army stack one frame on another. The diagonals start 0.6 inside the corners so that
// their ends stay within the 1.3-wide border.
void UnitFrame(Pen& p, double x, double y, double w, double h, Rgb m, Rgb b)
{
    p.Box(x, y, w, h, b);
    p.FrameBox(x, y, w, h, 1.3, m);
    p.Stroke(x + 0.6, y + 0.6, x + w - 0.6, y + h - 0.6, 1.1, m);
    p.Stroke(x + w - 0.6, y + 0.6, x + 0.6, y + h - 0.6, 1.1, m);
}

// The outline is symmetrical about x = 8: a point moved on one side needs its partner at 16 - x
// moved too.
void PlaneTop(Pen& p, Rgb c)
{
    p.Poly({{8, 0.5}, {9.2, 3}, {9.2, 6}, {15.5, 9.5}, {15.5, 11}, {9.2, 9.8}, {9, 12.5}, {11.8, 14.3}, {11.8, 15.5},
            {8, 14.8}, {4.2, 15.5}, {4.2, 14.3}, {7, 12.5}, {6.8, 9.8}, {0.5, 11}, {0.5, 9.5}, {6.8, 6}, {6.8, 3}},
           c);
}

// Shares the symmetry about x = 8 with PlaneTop, but has straighter wings and two cut-outs on
// them, at x 3 to 4.2 and 11.8 to 13.
void CargoPlaneTop(Pen& p, Rgb c, Rgb b)
{
    p.Poly({{7, 1}, {9, 1}, {9.4, 5}, {15.5, 7}, {15.5, 8.8}, {9.4, 8.5}, {9.2, 12.5}, {12, 13.8}, {12, 15}, {4, 15},
            {4, 13.8}, {6.8, 12.5}, {6.6, 8.5}, {0.5, 8.8}, {0.5, 7}, {6.6, 5}},
           c);
    p.Box(3, 6.7, 1.2, 1.2, b);
    p.Box(11.8, 6.7, 1.2, 1.2, b);
}

// One colour and no cut-outs, so the figure also works as a plain silhouette and under a
// crosshair.
void Soldier(Pen& p, Rgb c)
{
    p.Disc(7.5, 2.8, 2.1, c);
    p.Poly({{4.8, 5.6}, {10.2, 5.6}, {11.6, 11}, {10.2, 11}, {9.6, 8.6}, {9.4, 15.5}, {8.1, 15.5}, {7.5, 11.2},
            {6.9, 15.5}, {5.6, 15.5}, {5.4, 8.6}, {4.8, 11}, {3.4, 11}},
           c);
    p.Stroke(9.8, 14.5, 13.6, 1.2, 1.1, c);
}

void TankSide(Pen& p, Rgb c, Rgb b)
{
    p.Poly({{0.8, 9.6}, {15.2, 9.6}, {13.6, 14}, {2.4, 14}}, c);
    p.Poly({{4.4, 6.6}, {10.4, 6.6}, {11.4, 9.6}, {3.6, 9.6}}, c);
    p.Box(10.4, 7.4, 5.4, 1.3, c);
    // Wheel centres fall at x 4, 6.7, 9.4 and 12.1, on the hull painted above; they are cut out of
    // it in the back colour.
    for (int i = 0; i < 4; ++i)
        p.Disc(4 + i * 2.7, 12, 0.9, b);
}

// The parts overlap slightly so that no gaps show between cabin, tail, rotor mast and skids. The
// window is painted last because the cabin oval would cover it.
void HeliSide(Pen& p, Rgb c, Rgb b)
{
    p.Oval(6.8, 9.2, 5, 3, c);
    p.Poly({{10.5, 8}, {15.5, 7.4}, {15.5, 9}, {10.5, 10.4}}, c);
    p.Box(14.6, 5.2, 1, 4.6, c);
    p.Box(0.8, 4.2, 14, 1.1, c);
    p.Box(6.1, 5, 1.3, 2, c);
    p.Box(2.5, 13.6, 9, 1, c);
    p.Box(4.2, 11.8, 0.9, 2, c);
    p.Box(8.6, 11.8, 0.9, 2, c);
    p.Oval(4.2, 8.6, 1.8, 1.3, b);
}

// The inset pulls the outline inwards on all sides, so painting the shield twice gives it a
// border: 0 in one colour, then 1.6 in another. With 1.6 the top point moves from y 1 to 2.6 and
// the bottom point from 15 to 12.92; the bottom moves by 1.3 times the inset, since two slanting
// sides meet there.
void ShieldShape(Pen& p, Rgb c, double inset)
{
    const double i = inset;
    p.Poly({{8, 1 + i}, {14 - i, 2.6 + i * 0.6}, {13.5 - i, 9}, {8, 15 - i * 1.3}, {2.5 + i, 9}, {2 + i, 2.6 + i * 0.6}}, c);
}

// The four ticks cross the ring and stop 5 units short of the centre, leaving the middle open for
// the figure underneath. Callers that aim at a figure paint this last.
void Crosshair(Pen& p, Rgb c)
{
    p.Ring(8, 8, 7.4, 6.2, c);
    p.Box(7.4, 0, 1.2, 3, c);
    p.Box(7.4, 13, 1.2, 3, c);
    p.Box(0, 7.4, 3, 1.2, c);
    p.Box(13, 7.4, 3, 1.2, c);
}

void Knife(Pen& p, bool mirrored, Rgb c, Rgb accent)
{
    // Mirrors about the grid's centre line, so two calls with opposite flags give a crossed pair:
    // the handle end at x 2.4 moves to 13.6.
    auto X = [&](double x) { return mirrored ? 16 - x : x; };
    p.Poly({{X(2.4), 14.6}, {X(1.4), 13.6}, {X(10.5), 4.5}, {X(14.5), 1.5}, {X(11.5), 5.5}}, c);
    p.Stroke(X(3), 10.5, X(5.5), 13, 1.5, accent);
}

// Three discs joined by a box that fills the gaps and flattens the base. dy shifts the whole
// cloud: Rain passes -2.4, which puts the top at y 0.1 and the base at 9.9, clear of the drops
// that start at 11.6.
void Cloud(Pen& p, double dy, Rgb c)
{
    p.Disc(5, 8.5 + dy, 3.3, c);
    p.Disc(9, 6.5 + dy, 4, c);
    p.Disc(12.3, 9.5 + dy, 2.8, c);
    p.Box(4.5, 8.5 + dy, 8.5, 3.8, c);
}

// Takes a pen instead of a box so that TriggerHex can draw the same bolt through a smaller pen.
void Lightning(Pen& p, Rgb c)
{
    p.Poly({{9.8, 0.8}, {3.5, 9}, {7.5, 9}, {5.4, 15.4}, {12.6, 6.4}, {8.6, 6.4}, {11.4, 0.8}}, c);
}

void Gear(Pen& p, Rgb m, Rgb b)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const double ca = std::cos(a), sa = std::sin(a);
        // Turns a point given along (u) and across (v) a tooth by the tooth's angle and moves it
        // to the centre. For the first tooth (7.8, -1.6) becomes (15.8, 6.4); for the third, a
        // quarter turn on, it becomes (9.6, 15.8).
        auto R = [&](double u, double v) { return Point{8 + u * ca - v * sa, 8 + u * sa + v * ca}; };
        p.Poly({R(3.5, -2), R(7.8, -1.6), R(7.8, 1.6), R(3.5, 2)}, m);
    }
    // The teeth start about 4 units from the centre, inside this disc of 5.4, so no seam shows at
    // their roots.
    p.Disc(8, 8, 5.4, m);
    p.Ring(8, 8, 4.2, 3.2, b);
    p.Disc(8, 8, 1.6, b);
}

}  // namespace

// A box that is not square gets the symbol centred at the scale of its shorter side. The switch
// has no default, so a value without a case leaves the canvas as it was.
void DrawSymbol(Canvas& canvas, Sym symbol, Rect box, const Ink& ink)
{
    Pen p(canvas, box);
    const Rgb m = ink.main, a = ink.accent, b = ink.back;
    switch (symbol) {
    case Sym::ArrowUp: Arrow(p, 0, m); break;
    case Sym::ArrowDown: Arrow(p, 1, m); break;
    case Sym::ArrowLeft: Arrow(p, 2, m); break;
    case Sym::ArrowRight: Arrow(p, 3, m); break;
    case Sym::Plus:
        p.Box(6.4, 2, 3.2, 12, m);
        p.Box(2, 6.4, 12, 3.2, m);
        break;
    case Sym::Minus: p.Box(2, 6.4, 12, 3.2, m); break;
    case Sym::NextUnit:
        UnitFrame(p, 0.8, 4, 8.4, 7.6, m, b);
        p.Poly({{10.4, 2.6}, {15.6, 7.8}, {10.4, 13}}, a);
        break;
    // The mirror image of NextUnit about x = 8: the frame's 0.8 to 9.2 becomes 6.8 to 15.2, and
    // the arrow's tip moves from 15.6 to 0.4. Change both together.
    case Sym::PrevUnit:
        UnitFrame(p, 6.8, 4, 8.4, 7.6, m, b);
        p.Poly({{5.6, 2.6}, {0.4, 7.8}, {5.6, 13}}, a);
        break;
    case Sym::Undo:
        // Angles grow clockwise because y points down, so the band starts just above the left
        // side, passes over the top and ends 18 degrees below the right side. Going past 360 keeps
        // it one sweep; the arrowhead sits on the starting end.
        p.Arc(8.8, 9.4, 6.4, 3.9, 185, 378, m);
        p.Poly({{0, 8.4}, {6.8, 8.4}, {3.4, 13.6}}, m);
        break;
    case Sym::EndTurn:
        p.Poly({{0.8, 2.5}, {7, 8}, {0.8, 13.5}}, m);
        p.Poly({{6.8, 2.5}, {13, 8}, {6.8, 13.5}}, m);
        p.Box(13.2, 2.5, 2.2, 11, a);
        break;
    case Sym::Check:
        // The strokes overlap at the lower corner, where one ends at (6, 12.6) and the next starts
        // at (5.4, 12.8), so the joint is solid.
        p.Stroke(1.8, 8.2, 6, 12.6, 2.8, a);
        p.Stroke(5.4, 12.8, 14.4, 2.8, 2.8, a);
        break;
    case Sym::Cross:
        p.Stroke(2.5, 2.5, 13.5, 13.5, 3, a);
        p.Stroke(13.5, 2.5, 2.5, 13.5, 3, a);
        break;
    case Sym::Collapse:
        p.Box(0.8, 6.8, 8, 2.4, m);
        p.Poly({{7.6, 2.6}, {13, 8}, {7.6, 13.4}}, m);
        p.Box(13.6, 1.5, 2, 13, a);
        break;
    case Sym::StrategicMap:
        p.Poly({{0.8, 3}, {5.5, 1.2}, {10.5, 3}, {15.2, 1.2}, {15.2, 13}, {10.5, 14.8}, {5.5, 13}, {0.8, 14.8}}, m);
        // The creases at x 5.5 and 10.5 run down from the sheet's own corner points, which is what
        // makes it look folded.
        p.Stroke(5.5, 1.6, 5.5, 13, 1, b);
        p.Stroke(10.5, 3.2, 10.5, 14.6, 1, b);
        p.Stroke(2.5, 11, 7.5, 7, 1, a);
        p.Stroke(7.5, 7, 12.5, 8.5, 1, a);
        p.Disc(12.8, 6, 1.5, a);
        break;
    case Sym::AirLayer:
        p.Poly({{1.5, 9.8}, {11, 9.8}, {14.5, 12.2}, {5, 12.2}}, m);
        // The lower slab is faded 110/256 towards the back colour to set it behind the upper one:
        // a channel of 200 over a back of 50 becomes 136.
        p.Poly({{1.5, 13}, {11, 13}, {14.5, 15.4}, {5, 15.4}}, Mix(m, b, 110));
        p.Stroke(8, 0.8, 8, 7.8, 1.6, a);
        p.Poly({{2, 5.2}, {8, 3}, {14, 5.2}, {14, 6.4}, {8, 5.4}, {2, 6.4}}, a);
        p.Poly({{5.6, 8}, {8, 6.8}, {10.4, 8}}, a);
        break;
    case Sym::HexGrid:
        // For radius 3.9, touching flat-topped hexes need columns 5.85 apart and rows 6.75 apart.
        // The centres use 6 and 6.8, with the right-hand hex half a row (3.4) down, so
        // neighbouring edges nearly coincide and read as one line.
        p.Hex(4.8, 4.4, 3.9, 1.3, m);
        p.Hex(10.8, 7.8, 3.9, 1.3, m);
        p.Hex(4.8, 11.2, 3.9, 1.3, m);
        p.Disc(10.8, 7.8, 1.3, a);
        break;
    case Sym::HideUnits:
        UnitFrame(p, 1.5, 3.5, 13, 9, m, b);
        p.Stroke(1, 15, 15, 1, 2.4, a);
        break;
    case Sym::Eye:
        // Painted from the outside in: white, iris, pupil, then a small off-centre glint. Any
        // other order would bury the smaller discs.
        p.Oval(8, 8, 7.4, 4.4, m);
        p.Disc(8, 8, 3.2, b);
        p.Disc(8, 8, 2, a);
        p.Disc(7.2, 7.2, 0.6, b);
        break;
    case Sym::Binoculars:
        p.Box(2.2, 3, 4.4, 6, m);
        p.Box(9.4, 3, 4.4, 6, m);
        p.Box(5.5, 5, 5, 2.4, m);
        p.Disc(4.4, 10.5, 3.7, m);
        p.Disc(11.6, 10.5, 3.7, m);
        p.Disc(4.4, 10.8, 2, b);
        p.Disc(11.6, 10.8, 2, b);
        p.Disc(3.8, 10.2, 0.8, a);
        p.Disc(11, 10.2, 0.8, a);
        break;
    case Sym::Target:
        Crosshair(p, m);
        p.Disc(8, 8, 1.6, a);
        break;
    case Sym::Deploy:
        p.Hex(8, 11.6, 4.8, 1.4, m);
        // Painted after the hex, so the arrow runs unbroken over its upper edge and ends inside
        // it.
        p.Poly({{8, 10.6}, {12.2, 5.6}, {9.6, 5.6}, {9.6, 0.6}, {6.4, 0.6}, {6.4, 5.6}, {3.8, 5.6}}, a);
        break;
    case Sym::Magnifier:
        p.Ring(6.5, 6.5, 5.4, 3.4, m);
        p.Stroke(10.2, 10.2, 14.6, 14.6, 2.8, m);
        p.Disc(5.2, 5.2, 1, a);
        break;
    case Sym::Army:
        // The rear frame goes first, faded 90/256 towards back; the front one then covers the area
        // where they overlap, x 5 to 11 and y 7.4 to 8.2.
        UnitFrame(p, 5, 1.2, 10.4, 7, Mix(m, b, 90), b);
        UnitFrame(p, 0.6, 7.4, 10.4, 7, m, b);
        p.Box(12.4, 10.2, 3, 1.4, a);
        p.Box(13.2, 9.4, 1.4, 3, a);
        break;
    case Sym::Dossier:
        p.Poly({{0.8, 2.6}, {6, 2.6}, {7.6, 4.6}, {15.2, 4.6}, {15.2, 14.4}, {0.8, 14.4}}, m);
        p.Box(0.8, 5.6, 14.4, 0.9, b);
        p.Star(8, 10.2, 3.6, 1.5, 5, a);
        break;
    case Sym::Coins:
        // The stack is built from the bottom up, at y 12.6, 9 and 5.4, so that each coin covers
        // part of the one below. The larger oval in back leaves a thin rim that separates the
        // coins.
        for (int i = 0; i < 3; ++i) {
            const double y = 12.6 - i * 3.6;
            p.Oval(8, y, 6.8, 2.9, b);
            p.Oval(8, y, 6.2, 2.3, a);
            p.Box(1.8, y - 0.2, 12.4, 1, a);
            p.Oval(8, y - 0.6, 6.2, 2.3, Mix(a, ink.main, 90));
        }
        // Marks the face of the top coin only, whose upper oval lies at y 4.8.
        p.Oval(8, 4.9, 3.4, 1.1, a);
        break;
    case Sym::Trash:
        p.Box(1.8, 2.8, 12.4, 1.8, m);
        p.Box(6, 1.2, 4, 1.6, m);
        p.Poly({{3.2, 5.4}, {12.8, 5.4}, {11.8, 15.2}, {4.2, 15.2}}, m);
        p.Stroke(6.4, 7, 6.7, 13.6, 1, b);
        p.Stroke(9.6, 7, 9.3, 13.6, 1, b);
        break;
    case Sym::Upgrade:
        p.Poly({{1.6, 7.6}, {8, 1.2}, {14.4, 7.6}, {14.4, 10.6}, {8, 4.2}, {1.6, 10.6}}, a);
        p.Poly({{1.6, 12.6}, {8, 6.2}, {14.4, 12.6}, {14.4, 15.6}, {8, 9.2}, {1.6, 15.6}}, m);
        break;
    case Sym::Pencil:
        p.Poly({{3.2, 10.2}, {11.2, 2.2}, {13.8, 4.8}, {5.8, 12.8}}, m);
        p.Poly({{11.9, 1.5}, {13, 0.4}, {15.6, 3}, {14.5, 4.1}}, a);
        p.Poly({{1, 15}, {3.2, 10.2}, {5.8, 12.8}}, Mix(m, b, 90));
        p.Poly({{1, 15}, {1.9, 13}, {3, 14.1}}, b);
        break;
    case Sym::Reinforce:
        // A cross within a cross: the accent one is 1.2 smaller on every side, which leaves a
        // border of the main colour.
        p.Box(5.2, 1.2, 5.6, 13.6, m);
        p.Box(1.2, 5.2, 13.6, 5.6, m);
        p.Box(6.4, 2.4, 3.2, 11.2, a);
        p.Box(2.4, 6.4, 11.2, 3.2, a);
        break;
    case Sym::ReinforceOne:
    case Sym::ReinforceTwo:
        // Both symbols share this smaller bordered cross, shifted left to make room for one or two
        // stars; the second star is the only difference.
        p.Box(3.6, 4.4, 4.8, 11, m);
        p.Box(0.6, 7.4, 10.8, 4.8, m);
        p.Box(4.6, 5.4, 2.8, 9, a);
        p.Box(1.6, 8.4, 8.8, 2.8, a);
        p.Star(13, 3.2, 3, 1.2, 5, m);
        if (symbol == Sym::ReinforceTwo)
            p.Star(13, 9.6, 3, 1.2, 5, m);
        break;
    case Sym::Supply:
        p.Box(1, 3, 14, 11.6, m);
        // Leaves a border 1.4 wide; the diagonals and the upright band are then painted over this
        // cleared middle.
        p.Box(2.4, 4.4, 11.2, 8.8, b);
        p.Stroke(3, 5, 13, 12.6, 1.5, m);
        p.Stroke(13, 5, 3, 12.6, 1.5, m);
        p.Box(6.4, 3, 3.2, 11.6, a);
        break;
    case Sym::AirTransport:
        CargoPlaneTop(p, m, b);
        p.Box(10.6, 10.6, 5, 4.8, a);
        // The frame in the back colour separates the crate from the aircraft's tail, which it
        // overlaps.
        p.FrameBox(10.6, 10.6, 5, 4.8, 0.8, b);
        break;
    case Sym::Plane: PlaneTop(p, m); break;
    case Sym::Transport: CargoPlaneTop(p, m, b); break;
    case Sym::Briefing:
        p.Box(2.4, 2.4, 11.2, 13.2, m);
        p.Box(5.4, 0.8, 5.2, 3.2, a);
        for (int i = 0; i < 3; ++i)
            p.Box(4.6, 6.6 + i * 2.8, 6.8, 1, b);
        break;
    case Sym::Document:
        p.Poly({{2.6, 0.8}, {10, 0.8}, {13.4, 4.2}, {13.4, 15.2}, {2.6, 15.2}}, m);
        // Cutting this triangle out along the slanted corner gives the page its folded edge.
        p.Poly({{10, 0.8}, {10, 4.2}, {13.4, 4.2}}, b);
        for (int i = 0; i < 4; ++i)
            p.Box(4.4, 6 + i * 2.3, 7.2, 0.9, b);
        break;
    case Sym::Bulb:
        p.Disc(8, 6.4, 5.2, a);
        p.Poly({{5.2, 9}, {10.8, 9}, {10.2, 12}, {5.8, 12}}, a);
        p.Box(5.8, 12.4, 4.4, 1.2, m);
        p.Box(6.4, 14, 3.2, 1.4, m);
        p.Disc(6.2, 4.8, 1.3, b);
        break;
    case Sym::Disk:
        p.Poly({{1.2, 1.2}, {12.6, 1.2}, {14.8, 3.4}, {14.8, 14.8}, {1.2, 14.8}}, m);
        p.Box(4.2, 1.2, 7.4, 5, b);
        p.Box(8.8, 2.2, 1.6, 3, m);
        p.Box(3.4, 8.8, 9.2, 6, a);
        p.Box(4.6, 10.4, 6.8, 0.8, b);
        p.Box(4.6, 12.4, 6.8, 0.8, b);
        break;
    case Sym::Gear: Gear(p, m, b); break;
    case Sym::Speaker:
        p.Poly({{0.8, 5.6}, {4.2, 5.6}, {8.4, 1.8}, {8.4, 14.2}, {4.2, 10.4}, {0.8, 10.4}}, m);
        // Angles run from negative to positive to pass through 0, which is to the right; both
        // waves share a centre just inside the cone's edge.
        p.Arc(8.2, 8, 4.6, 3.2, -50, 50, a);
        p.Arc(8.2, 8, 7.6, 6.2, -55, 55, a);
        break;
    case Sym::Note:
        p.Oval(4, 12.6, 2.6, 1.9, m);
        p.Oval(11.2, 11, 2.6, 1.9, m);
        p.Box(5.4, 3, 1.4, 9.6, m);
        p.Box(12.6, 1.4, 1.4, 9.6, m);
        p.Poly({{5.4, 2.8}, {14, 1.2}, {14, 4}, {5.4, 5.6}}, a);
        break;
    case Sym::Burst:
        // The two stars have different numbers of points, nine and seven, and different rotations,
        // so their tips do not line up and the blast looks irregular.
        p.Star(8, 8, 7.8, 3.4, 9, a, -80);
        p.Star(8, 8, 4.4, 2, 7, m, -60);
        break;
    case Sym::Envelope:
        p.Box(0.8, 3.2, 14.4, 10, m);
        p.Stroke(1.4, 3.8, 8, 9.4, 1.2, b);
        p.Stroke(14.6, 3.8, 8, 9.4, 1.2, b);
        p.Disc(8, 9.2, 1.3, a);
        break;
    case Sym::Chat:
        p.Poly({{2, 1.6}, {14, 1.6}, {15.2, 2.8}, {15.2, 10}, {14, 11.2}, {7.4, 11.2}, {3.4, 14.8}, {4.4, 11.2},
                {2, 11.2}, {0.8, 10}, {0.8, 2.8}},
               m);
        for (int i = 0; i < 3; ++i)
            p.Disc(4.8 + i * 3.2, 6.4, 1.2, a);
        break;
    case Sym::Multiplayer:
        // The person behind is faded 80/256 towards back and painted first, so that the nearer one
        // overlaps it.
        p.Disc(11, 4.2, 2.4, Mix(m, b, 80));
        p.Poly({{6.8, 13}, {7.6, 9.6}, {9, 8}, {13, 8}, {14.6, 9.6}, {15.4, 13}}, Mix(m, b, 80));
        p.Disc(5.6, 5.8, 2.8, m);
        p.Poly({{0.6, 15.4}, {1.2, 11.6}, {3, 9.6}, {8.2, 9.6}, {10, 11.6}, {10.6, 15.4}}, m);
        p.Stroke(10.6, 3, 14.6, 3, 1, a);
        break;
    case Sym::Wrench:
        p.Stroke(3.4, 12.6, 10.4, 5.6, 2.8, m);
        p.Ring(11.6, 4.4, 4, 1.8, m);
        // Opens the wrench's jaw by cutting a wedge from the ring. Two of its corners lie beyond
        // the grid because the wedge's outer side must clear the ring's radius of 4; a shorter
        // wedge would leave a sliver of rim.
        p.Poly({{11.6, 4.4}, {12.8, -1}, {17, 3.2}}, b);
        p.Disc(3, 13, 2.2, m);
        p.Disc(3, 13, 0.9, b);
        break;
    case Sym::Film:
        p.Box(0.8, 2.6, 14.4, 10.8, m);
        // Five holes 2.8 apart start at x 1.8 and end at 14.4, leaving roughly the same margin at
        // both ends of the strip.
        for (int i = 0; i < 5; ++i) {
            p.Box(1.8 + i * 2.8, 3.4, 1.4, 1.2, b);
            p.Box(1.8 + i * 2.8, 11.4, 1.4, 1.2, b);
        }
        p.Poly({{6.2, 5.6}, {10.8, 8}, {6.2, 10.4}}, a);
        break;
    case Sym::Reel:
        p.Disc(8, 8, 7.2, m);
        for (int i = 0; i < 5; ++i) {
            // Starts at the top, since -90 degrees points up, and moves on 72 degrees per hole. A
            // hole spans 2.3 to 5.7 units from the centre, clear of both the hub (1.1) and the rim
            // (7.2).
            const double t = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
            p.Disc(8 + std::cos(t) * 4, 8 + std::sin(t) * 4, 1.7, b);
        }
        p.Disc(8, 8, 1.1, a);
        break;
    case Sym::ScenarioFlag:
        p.Poly({{0, 15.6}, {4, 11.2}, {8, 9.8}, {12, 11.2}, {16, 15.6}}, m);
        p.Box(7.3, 1.2, 1.4, 9.4, m);
        p.Poly({{8.7, 1.2}, {15, 3.4}, {8.7, 6}}, a);
        break;
    case Sym::Campaign:
        // A route of three battles ending at a flag.
        p.Arc(8, 15, 7.4, 5.4, 200, 300, m);
        p.Poly({{9.4, 5.2}, {14, 8.6}, {9.2, 10.4}}, m);
        p.Disc(1.8, 13, 1.6, m);
        p.Disc(4.4, 9, 1.6, m);
        p.Box(12.4, 0.8, 1.2, 7.4, m);
        p.Poly({{13.6, 0.8}, {16, 2}, {13.6, 3.4}}, a);
        break;
    case Sym::Star: p.Star(8, 8.6, 7.6, 3.1, 5, m); break;
    case Sym::PickShovel:
        p.Stroke(2.6, 2.6, 10.2, 10.2, 1.4, m);
        p.Poly({{9, 9.6}, {13.2, 10.4}, {14.8, 14.8}, {10.4, 13.2}}, m);
        p.Stroke(13.4, 2.6, 3, 13, 1.4, a);
        p.Poly({{8.8, 1.2}, {12.2, 2.4}, {15.2, 0.8}, {13.8, 3.4}, {14.8, 7.2}, {12.6, 4.4}}, a);
        break;
    case Sym::AirDefenseGun:
        p.Poly({{1.4, 15.2}, {14.6, 15.2}, {12.6, 11.2}, {3.4, 11.2}}, m);
        p.Box(4.6, 8, 6.8, 3.4, m);
        p.Stroke(6.2, 8.4, 9.8, 0.8, 1.3, a);
        p.Stroke(9, 8.4, 12.6, 0.8, 1.3, a);
        break;
    case Sym::Bridge:
        p.Box(0.4, 5.4, 15.2, 2.2, m);
        // From 180 to 360 degrees is the upper half, as y grows downwards; the arch therefore
        // peaks at y 8, just beneath the deck.
        p.Arc(8, 15.4, 7.4, 5.2, 180, 360, m);
        p.Box(0.6, 7.4, 1.6, 8, m);
        p.Box(13.8, 7.4, 1.6, 8, m);
        p.Stroke(4.2, 13.8, 11.8, 13.8, 1, a);
        break;
    case Sym::Helicopter: HeliSide(p, m, b); break;
    case Sym::AntitankMissile:
        p.Stroke(3.2, 12.8, 12, 4, 2.8, m);
        p.Poly({{11, 3}, {15.4, 0.6}, {13, 5}}, m);
        p.Poly({{2, 10}, {4.6, 10.6}, {5.4, 13.2}, {2.8, 12.6}}, m);
        p.Poly({{3.2, 12.8}, {0.2, 15.8}, {1.6, 12.2}}, a);
        p.Poly({{3.2, 12.8}, {0.2, 15.8}, {3.8, 14.4}}, a);
        break;
    case Sym::FuelCan:
        p.Poly({{2.4, 3.6}, {9.6, 3.6}, {13.4, 7.4}, {13.4, 15.2}, {2.4, 15.2}}, m);
        p.Box(3.8, 4.8, 3.6, 1.6, b);
        p.Stroke(4, 8.6, 11.8, 14, 1, b);
        p.Stroke(11.8, 8.6, 4, 14, 1, b);
        p.Box(10.2, 1, 2.4, 3.2, a);
        break;
    case Sym::RadioMast:
        p.Stroke(8, 3, 4, 15.4, 1.3, m);
        p.Stroke(8, 3, 12, 15.4, 1.3, m);
        p.Stroke(5.6, 10.4, 10.4, 10.4, 1, m);
        p.Stroke(6.4, 7.4, 9.6, 7.4, 1, m);
        p.Disc(8, 2.6, 1.4, a);
        // The waves on both sides mirror each other: an angle a on the right becomes 180 - a on
        // the left, so -35 to 30 turns into 150 to 215.
        p.Arc(8, 2.6, 4.6, 3.4, 150, 215, a);
        p.Arc(8, 2.6, 4.6, 3.4, -35, 30, a);
        break;
    case Sym::Shell:
        p.Box(5.4, 6, 5.2, 8.6, m);
        p.Poly({{5.4, 6.2}, {8, 0.6}, {10.6, 6.2}}, m);
        p.Box(5.4, 11.2, 5.2, 1.4, a);
        p.Box(4.8, 14.4, 6.4, 1.2, m);
        break;
    case Sym::Dynamite:
        for (int i = 0; i < 3; ++i)
            p.Box(2.6 + i * 3.8, 6, 3.2, 9.4, a);
        // The band comes after the sticks, to tie them together across their gaps of 0.6.
        p.Box(2, 9.4, 12, 1.6, m);
        p.Stroke(8.2, 6, 10.6, 2.4, 1, m);
        p.Star(11.4, 1.8, 2, 0.8, 6, m);
        break;
    case Sym::Shovel:
        p.Stroke(8, 1.6, 8, 9.6, 1.6, m);
        p.Box(5.6, 0.6, 4.8, 1.6, m);
        p.Poly({{4.6, 9.2}, {11.4, 9.2}, {11.4, 12.8}, {8, 15.6}, {4.6, 12.8}}, a);
        break;
    case Sym::Mine:
        p.Poly({{1.4, 13}, {2.4, 9.6}, {5, 8}, {11, 8}, {13.6, 9.6}, {14.6, 13}}, m);
        p.Box(1, 12.6, 14, 1.8, m);
        p.Box(6, 5.8, 4, 2.4, a);
        p.Stroke(6.4, 6, 4.8, 3, 1, a);
        p.Stroke(8, 6, 8, 2.4, 1, a);
        p.Stroke(9.6, 6, 11.2, 3, 1, a);
        break;
    case Sym::Wire:
        p.Box(1.4, 3.4, 1.6, 12, m);
        p.Box(13, 3.4, 1.6, 12, m);
        // Both diagonals and the level strand meet at (8, 8.4), the spot where the middle barb is
        // placed. The -45 rotation turns the four-pointed stars into small X shapes.
        p.Stroke(3, 5.6, 13, 11.2, 1, a);
        p.Stroke(3, 11.2, 13, 5.6, 1, a);
        p.Stroke(3, 8.4, 13, 8.4, 1, a);
        for (int i = 0; i < 3; ++i)
            p.Star(5 + i * 3, 8.4, 1.6, 0.5, 4, a, -45);
        break;
    case Sym::Parachute:
        // A dome with its gores, the lines running down to the load.
        p.Arc(8, 8, 7.6, 0, 180, 360, m);
        // The seams lean away from the centre as they rise: 4.4 ends at 3.5 and 11.6 at 12.5,
        // while the middle one stays upright. This makes the flat half disc look rounded.
        for (double x : {4.4, 8.0, 11.6})
            p.Stroke(x, 8.2, x + (x - 8) * 0.25, 4.6, 0.9, b);
        p.Stroke(1.6, 8, 6.8, 12.8, 1, m);
        p.Stroke(14.4, 8, 9.2, 12.8, 1, m);
        p.Stroke(8, 8, 8, 12.8, 1, m);
        p.Box(6.2, 12.6, 3.6, 3.2, a);
        break;
    case Sym::SupportCross:
        p.Disc(8, 8, 7.4, m);
        p.Box(6.2, 2.6, 3.6, 10.8, a);
        p.Box(2.6, 6.2, 10.8, 3.6, a);
        break;
    case Sym::Boot:
        p.Poly({{3.6, 0.8}, {9.4, 0.8}, {9.4, 8.6}, {14.4, 10.4}, {15.2, 13.4}, {1.8, 13.4}, {2.8, 8.6}}, m);
        p.Box(1.8, 13.4, 13.4, 1.8, a);
        p.Stroke(4.6, 3.4, 8.4, 3.4, 0.9, b);
        p.Stroke(4.6, 6, 8.4, 6, 0.9, b);
        break;
    case Sym::ShieldSlash:
        ShieldShape(p, m, 0);
        p.Stroke(1.6, 14.4, 14.4, 1.6, 2.2, a);
        break;
    case Sym::Rockets:
        // The rockets stand at x 2.6, 6.8 and 11. Each flame is 0.6 wider than the body on both
        // sides, so the 1.6 gaps between bodies shrink to 0.4 at the flames.
        for (int i = 0; i < 3; ++i) {
            const double x = 2.6 + i * 4.2;
            p.Box(x, 4, 2.6, 9, m);
            p.Poly({{x, 4.2}, {x + 1.3, 0.8}, {x + 2.6, 4.2}}, m);
            p.Poly({{x - 0.6, 13}, {x + 3.2, 13}, {x + 1.3, 15.8}}, a);
        }
        break;
    case Sym::Ammo:
        for (int i = 0; i < 3; ++i) {
            const double x = 2 + i * 4.4;
            p.Box(x, 6, 3.2, 9, m);
            p.Poly({{x, 6.2}, {x + 1.6, 1.2}, {x + 3.2, 6.2}}, a);
            p.Box(x, 12.4, 3.2, 0.9, b);
        }
        break;
    case Sym::Profile:
        p.Box(0, 14.6, 16, 1.4, m);
        p.Poly({{1.6, 14.6}, {3.2, 9.8}, {7.8, 9.8}, {9.6, 14.6}}, m);
        p.Disc(5.4, 8, 2.2, m);
        p.Box(13, 1.4, 1.2, 13.2, a);
        for (int i = 0; i < 4; ++i)
            p.Box(11, 1.4 + i * 3.4, 2, 1, a);
        break;
    case Sym::Track:
        // Two discs and a box make a rounded bar. The same shape with a radius of 2.8 instead of
        // 4.2 is then cut out of it, leaving a belt 1.4 thick around the wheels; each box must
        // keep the height of its discs' diameter.
        p.Disc(4.6, 9, 4.2, m);
        p.Disc(11.4, 9, 4.2, m);
        p.Box(4.6, 4.8, 6.8, 8.4, m);
        p.Disc(4.6, 9, 2.8, b);
        p.Disc(11.4, 9, 2.8, b);
        p.Box(4.6, 6.2, 6.8, 5.6, b);
        for (int i = 0; i < 3; ++i)
            p.Disc(4.6 + i * 3.4, 9, 1.9, a);
        break;
    case Sym::Ship:
        p.Poly({{0.4, 9}, {15.6, 9}, {13, 13}, {2.6, 13}}, m);
        p.Box(4.6, 5.8, 5.6, 3.4, m);
        p.Box(6.2, 3.2, 2.4, 2.8, m);
        p.Box(10.2, 1.4, 0.9, 7.6, m);
        p.Stroke(0.6, 14.8, 5, 14.8, 1, a);
        p.Stroke(6, 14.8, 10, 14.8, 1, a);
        p.Stroke(11, 14.8, 15.4, 14.8, 1, a);
        break;
    case Sym::Wing:
        p.Poly({{8, 5.6}, {0.4, 3.2}, {2.4, 6.6}, {0.4, 7.6}, {3, 9.6}, {1.6, 10.6}, {8, 11}}, m);
        p.Poly({{8, 5.6}, {15.6, 3.2}, {13.6, 6.6}, {15.6, 7.6}, {13, 9.6}, {14.4, 10.6}, {8, 11}}, m);
        p.Disc(8, 8.2, 2.6, a);
        break;
    case Sym::Range:
        // The arc stops 8 degrees short of level on each side, and its right end runs into the
        // arrowhead painted next.
        p.Arc(7.6, 13.2, 6.6, 5.2, 188, 352, m);
        p.Poly({{11.8, 11.6}, {15.8, 11.6}, {13.8, 14.8}}, a);
        p.Box(0.6, 14.6, 14.8, 1.2, m);
        break;
    case Sym::SoftAttack:
        // The target goes first and the crosshair in the accent colour over it; the other attack
        // symbols follow the same pattern with different figures.
        Soldier(p, m);
        Crosshair(p, a);
        break;
    case Sym::CloseCombat:
        Knife(p, false, m, a);
        Knife(p, true, m, a);
        break;
    case Sym::HeliAttack:
        HeliSide(p, m, b);
        Crosshair(p, a);
        break;
    case Sym::HardAttack:
        TankSide(p, m, b);
        Crosshair(p, a);
        break;
    case Sym::AirAttack:
        PlaneTop(p, m);
        Crosshair(p, a);
        break;
    case Sym::CloseDefense:
        // The two shields with insets 0 and 1.6 leave a rim around a cleared field. The other
        // defence symbols repeat this pair and differ only in the emblem, which has to fit within
        // the smaller outline.
        ShieldShape(p, m, 0);
        ShieldShape(p, b, 1.6);
        p.Stroke(4.6, 11.4, 11.4, 4.6, 1.3, a);
        p.Stroke(4.6, 4.6, 11.4, 11.4, 1.3, a);
        break;
    case Sym::GroundDefense:
        ShieldShape(p, m, 0);
        ShieldShape(p, b, 1.6);
        p.Poly({{4.4, 9.8}, {8, 6.2}, {11.6, 9.8}, {11.6, 11.8}, {8, 8.2}, {4.4, 11.8}}, a);
        break;
    case Sym::AirDefenseShield:
        ShieldShape(p, m, 0);
        ShieldShape(p, b, 1.6);
        // A reduced aircraft with points of its own, as PlaneTop spans nearly the whole grid and
        // would run over the shield's rim.
        p.Poly({{8, 3.8}, {8.8, 6.4}, {12.4, 8.4}, {8.8, 8.4}, {8.6, 11}, {9.8, 12}, {6.2, 12}, {7.4, 11}, {7.2, 8.4},
                {3.6, 8.4}, {7.2, 6.4}},
               a);
        break;
    case Sym::IndirectDefense:
        ShieldShape(p, m, 0);
        ShieldShape(p, b, 1.6);
        p.Arc(8, 12, 4.4, 3.2, 195, 345, a);
        p.Disc(11.8, 10.4, 1.3, a);
        break;
    case Sym::Soldier: Soldier(p, m); break;
    case Sym::TankFront: TankSide(p, m, b); break;
    case Sym::Sun:
        for (int i = 0; i < 8; ++i) {
            const double t = i * std::numbers::pi / 4;
            // Rays run from 5 to 7.4 units out, which leaves a ring of background between them and
            // the disc of radius 3.8.
            p.Stroke(8 + std::cos(t) * 5, 8 + std::sin(t) * 5, 8 + std::cos(t) * 7.4, 8 + std::sin(t) * 7.4, 1.4, a);
        }
        p.Disc(8, 8, 3.8, a);
        break;
    case Sym::Cloud: Cloud(p, 0, m); break;
    case Sym::Rain:
        Cloud(p, -2.4, m);
        for (int i = 0; i < 4; ++i)
            p.Stroke(4 + i * 2.8, 11.6, 3 + i * 2.8, 15, 1.1, a);
        break;
    case Sym::Snowflake:
        // Three full lines, 60 degrees apart and starting upright, make six arms.
        for (int i = 0; i < 3; ++i) {
            const double t = i * std::numbers::pi / 3 + std::numbers::pi / 2;
            const double c = std::cos(t), s = std::sin(t);
            p.Stroke(8 - c * 7, 8 - s * 7, 8 + c * 7, 8 + s * 7, 1.3, m);
            // Handles both ends of the line. Multiplying the branch by end turns it outwards on
            // either side: on the upright line the branches at y 12.6 reach down to about 14.1,
            // and those at 3.4 reach up to about 1.9.
            for (int end = -1; end <= 1; end += 2) {
                const double bx = 8 + end * c * 4.6, by = 8 + end * s * 4.6;
                const double t2 = t + end * 0.0;
                p.Stroke(bx, by, bx + std::cos(t2 + 0.8) * 2.2 * end, by + std::sin(t2 + 0.8) * 2.2 * end, 1, m);
                p.Stroke(bx, by, bx + std::cos(t2 - 0.8) * 2.2 * end, by + std::sin(t2 - 0.8) * 2.2 * end, 1, m);
            }
        }
        p.Disc(8, 8, 1.4, a);
        break;
    case Sym::Moon:
        p.Disc(7.4, 8.4, 6.6, a);
        // The crescent is what this disc in the back colour leaves of the first one. The small
        // star at (13.8, 3) lies inside this disc, so it has to be painted afterwards.
        p.Disc(10.4, 6, 5.6, b);
        p.Disc(12.6, 12.6, 0.8, a);
        p.Disc(13.8, 3, 0.7, a);
        break;
    case Sym::DryGround:
        p.Disc(12.2, 4, 2.6, a);
        p.Poly({{0, 9}, {16, 8.4}, {16, 15.6}, {0, 15.6}}, m);
        p.Stroke(2, 11, 5, 12.6, 0.9, b);
        p.Stroke(5, 12.6, 4.4, 15, 0.9, b);
        p.Stroke(8, 10.2, 10.6, 12.4, 0.9, b);
        p.Stroke(10.6, 12.4, 14.4, 11.6, 0.9, b);
        break;
    case Sym::Desert:
        p.Disc(11.4, 4.4, 2.8, a);
        p.Poly({{0, 15.6}, {0, 11}, {4, 8.4}, {9, 11.2}, {13, 9}, {16, 10.6}, {16, 15.6}}, m);
        p.Stroke(4, 8.6, 7.6, 12.4, 0.8, b);
        break;
    case Sym::Palm:
        p.Poly({{7.2, 15.6}, {8.2, 8}, {9.4, 8}, {9.2, 15.6}}, m);
        // The fronds all start at (8.8, 7), just above the trunk's top, so moving the crown means
        // changing the first point of each.
        p.Poly({{8.8, 7}, {2, 6.4}, {0.8, 9.4}, {4, 7.6}}, a);
        p.Poly({{8.8, 7}, {15.6, 6.4}, {15.2, 9.6}, {12.6, 7.6}}, a);
        p.Poly({{8.8, 7}, {4, 2}, {1.6, 3.6}, {5.4, 3.6}}, a);
        p.Poly({{8.8, 7}, {13.4, 1.8}, {15, 4.4}, {12, 3.6}}, a);
        p.Poly({{8.8, 7}, {8.2, 0.6}, {10.4, 1.4}, {9.6, 5}}, a);
        break;
    case Sym::Tree:
        p.Box(7, 9.6, 2, 6, m);
        // The crown is painted after the trunk and hides its top end.
        p.Disc(8, 6, 5, a);
        p.Disc(4.8, 8.4, 3.4, a);
        p.Disc(11.2, 8.4, 3.4, a);
        break;
    case Sym::Conifer:
        p.Box(7.2, 13.6, 1.6, 2.4, m);
        p.Poly({{8, 0.6}, {11.8, 5.6}, {9.8, 5.6}, {13.4, 10}, {10.6, 10}, {14.2, 14}, {1.8, 14}, {5.4, 10}, {2.6, 10},
                {6.2, 5.6}, {4.2, 5.6}},
               a);
        break;
    case Sym::Mountain:
        p.Poly({{0, 15.4}, {6, 3.6}, {9, 8}, {11, 5.6}, {16, 15.4}}, m);
        // Each snow cap reuses the exact peak of the ridge outline, (6, 3.6) and (11, 5.6); a peak
        // that moves must take its cap along.
        p.Poly({{6, 3.6}, {8, 7}, {6.8, 6.4}, {5.6, 7.4}, {4.4, 6.6}}, a);
        p.Poly({{11, 5.6}, {12.6, 8.6}, {11.6, 8}, {10.4, 8.6}, {10, 7.2}}, a);
        break;
    case Sym::PageList:
        p.Box(2.4, 0.8, 11.2, 14.4, m);
        for (int i = 0; i < 4; ++i) {
            p.Box(4, 3 + i * 3, 1.6, 1.6, a);
            // The extra 0.3 centres the thin line on its marker: both have their middle at 3.8 in
            // the first row.
            p.Box(6.6, 3.3 + i * 3, 5.4, 1, b);
        }
        break;
    case Sym::MapSheet:
        p.Box(1, 1.6, 14, 12.8, m);
        // Steps of 3.5 and 3.2 are quarters of the sheet's 14 x 12.8, so three lines each way make
        // a 4 x 4 grid; starting at 1 keeps lines off the left and top edges.
        for (int i = 1; i < 4; ++i) {
            p.Box(1 + i * 3.5, 1.6, 0.7, 12.8, b);
            p.Box(1, 1.6 + i * 3.2, 14, 0.7, b);
        }
        p.Disc(9.5, 7, 1.8, a);
        break;
    case Sym::Sliders:
        for (int i = 0; i < 3; ++i) {
            const double x = 3.2 + i * 4.6;
            p.Box(x - 0.6, 1, 1.2, 14, m);
            // The knobs sit at different heights so that the three sliders look set to different
            // values.
            const double y = i == 0 ? 4 : (i == 1 ? 9.6 : 6.4);
            p.Box(x - 2, y, 4, 2.6, a);
        }
        break;
    case Sym::TwoFlags:
        // Two flags on crossed staffs, flying outwards.
        p.Stroke(3, 15.6, 11, 1.2, 1.5, m);
        p.Stroke(13, 15.6, 5, 1.2, 1.5, m);
        p.Poly({{11, 1.2}, {16, 2}, {16, 7.2}, {10, 6.4}}, a);
        p.Poly({{5, 1.2}, {0, 2}, {0, 7.2}, {6, 6.4}}, m);
        break;
    case Sym::VictoryHex:
        p.Hex(8, 8, 7.2, 1.5, m);
        p.Star(8, 8.4, 4.6, 1.9, 5, a);
        break;
    case Sym::TriggerHex:
        p.Hex(8, 8, 7.2, 1.5, m);
        {
            // A second pen covers the middle three fifths of the box, so the full-size bolt
            // shrinks to fit the hex: in a 40-pixel box it starts 8 pixels in, is 24 wide and
            // scales by 1.5 instead of 2.5.
            Pen inner(canvas, {box.x + box.w / 5, box.y + box.h / 5, box.w * 3 / 5, box.h * 3 / 5});
            Lightning(inner, a);
        }
        break;
    case Sym::Lightning: Lightning(p, a); break;
    case Sym::Shield:
        ShieldShape(p, m, 0);
        // The smaller shield on top leaves a rim of the main colour around the accent.
        ShieldShape(p, a, 1.5);
        break;
    case Sym::Sword:
        p.Poly({{2.4, 12.2}, {12.4, 2.2}, {15, 1}, {13.8, 3.6}, {3.8, 13.6}}, m);
        // The guard crosses the blade at right angles near its lower end, and the short stroke
        // after it forms the grip.
        p.Stroke(1.4, 9.8, 6.2, 14.6, 1.5, a);
        p.Stroke(2, 14, 0.6, 15.4, 1.8, a);
        break;
    case Sym::Computer:
        p.Box(1, 1.6, 14, 9.8, m);
        p.Box(2.6, 3.2, 10.8, 6.6, a);
        p.Box(6.4, 11.4, 3.2, 2.2, m);
        p.Box(3.6, 13.6, 8.8, 1.6, m);
        break;
    case Sym::Person:
        p.Disc(8, 4.8, 3.4, m);
        p.Poly({{1.6, 15.6}, {2.6, 11.4}, {4.8, 9.2}, {11.2, 9.2}, {13.4, 11.4}, {14.4, 15.6}}, m);
        p.Box(7.2, 9.2, 1.6, 3, a);
        break;
    case Sym::Radio: p.Ring(8, 8, 6.6, 4.6, m); break;
    case Sym::Clock:
        p.Ring(8, 8, 7.4, 5.8, m);
        p.Stroke(8, 8, 8, 3.4, 1.4, a);
        p.Stroke(8, 8, 11.2, 9.6, 1.4, a);
        // The hub comes last, to cover the joint where both hands start.
        p.Disc(8, 8, 1.2, m);
        break;
    }
}

// The symbol is first painted alone on a layer, so that the shadow is cast from its finished shape
// and not from what the canvas already holds. The shadow goes down before the symbol, which then
// covers it.
void DrawSymbolShadowed(Canvas& canvas, Sym symbol, Rect box, const Ink& ink, int shadowAlpha)
{
    // The layer is as large as the whole canvas, so box means the same place on both and the layer
    // can be drawn back at 0, 0. Every call therefore creates a full-size canvas, however small
    // the symbol.
    Canvas layer(canvas.Width(), canvas.Height());
    DrawSymbol(layer, symbol, box, ink);
    canvas.CastShadow(layer, 0, 0, 1, 1, shadowAlpha);
    canvas.Draw(layer, 0, 0);
}

}  // namespace mkdata::art
