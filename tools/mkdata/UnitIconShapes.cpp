// The designs of the unit icons, one kind of unit at a time, seen from above and pointing
// forward (along u). Sizes are in pixels of the 48 x 40 icon.
#include <cmath>

#include "mkdata/UnitIconDesign.h"

namespace mkdata::icons {

// The corners run round the rectangle. u0 may exceed u1, as it does for FieldGun's reversed
// muzzle, because the polygon fill does not depend on which way the corners turn.
void Design::Box(Role role, double u0, double v0, double u1, double v1, int alpha) {
    parts.push_back({Part::Polygon, role, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, 0, alpha, false, false});
}

void Design::Poly(Role role, std::initializer_list<Vec> points, int alpha) {
    parts.push_back({Part::Polygon, role, points, 0, alpha, false, false});
}

// The mirror negates v only and both halves are opaque. Corners that stop short of the axis leave
// a gap between the halves: the Fighter's wings start at v 1.2, and the fuselage painted after
// them covers it.
void Design::MirroredPoly(Role role, std::initializer_list<Vec> points) {
    Poly(role, points);
    std::vector<Vec> mirrored;
    for (const Vec& p : points) mirrored.push_back({p.u, -p.v});
    parts.push_back({Part::Polygon, role, mirrored, 0, 255, false, false});
}

void Design::Disc(Role role, double u, double v, double r, int alpha) {
    parts.push_back({Part::Disc, role, {{u, v}}, r, alpha, false, false});
}

// Turns a centre line into a four-cornered polygon with flat ends. A rod of no length adds no
// part, so a caller that reads parts.back() afterwards, as Helicopter does, must pass two
// different points.
void Design::Rod(Role role, Vec a, Vec b, double w, int alpha) {
    const double du = b.u - a.u, dv = b.v - a.v, len = std::hypot(du, dv);
    if (len <= 0) return;
    // The normal to the line, scaled to half the width: {3, 0} to {20, 0} with w 1.8 gives nu 0
    // and nv 0.9, so the piece covers v from -0.9 to 0.9.
    const double nu = -dv / len * w / 2, nv = du / len * w / 2;
    parts.push_back({Part::Polygon,
                     role,
                     {{a.u + nu, a.v + nv}, {b.u + nu, b.v + nv}, {b.u - nu, b.v - nv}, {a.u - nu, a.v - nv}},
                     0,
                     alpha,
                     false,
                     false});
}

// Sets the flag whatever the caller put in the part. DrawFacing paints these parts on the ground
// layer, so they stay beneath the unit wherever they stand in the list.
void Design::Under(Part part) {
    part.underUnit = true;
    parts.push_back(std::move(part));
}

// DrawFacing holds these parts back until the outline is made, then paints them in list order over
// the rest of the unit.
void Design::Over(Part part) {
    part.overOutline = true;
    parts.push_back(std::move(part));
}

namespace {

// Dust thrown up behind a vehicle on the move.
void Dust(Design& d, double tail) {
    // Three puffs that shrink and change sides as they trail away: for a tail at -13 they lie at u
    // -16, -19.5 and -23, with v -2.5, 2.5, -2.5 and radii 3.2, 2.6, 2.0.
    for (int i = 0; i < 3; ++i)
        d.Under(
            {Part::Disc, Role::White, {{tail - 3 - i * 3.5, (i % 2 ? 2.5 : -2.5)}}, 3.2 - i * 0.6, 110, true, false});
}

// Here beam is half the ship's width, which is why Warship passes beam / 2. A ship at rest keeps a
// shorter, fainter wake. The shape starts 2 pixels inside the stern so that no gap shows: for tail
// -16 and beam 2 on the move it widens from 2 either side at u -14 to 9 at u -29, and the canvas
// cuts off what falls outside.
void Wake(Design& d, double tail, double beam, bool moving) {
    const double spread = moving ? 7 : 3;
    d.Under(
        {Part::Polygon,
         Role::White,
         {{tail + 2, -beam}, {tail - spread - 6, -beam - spread}, {tail - spread - 6, beam + spread}, {tail + 2, beam}},
         0,
         moving ? 110 : 60,
         true,
         false});
}

// Parts are painted in list order, so the hull covers the inner edges of the tracks and the turret
// lies on the hull. The barrel starts at u 3, inside the turret's edge at 4.6, which keeps the two
// joined at each facing.
void Tank(Design& d, bool moving) {
    if (moving) Dust(d, -13);
    d.Box(Role::Dark, -13, -9, 13, -5.5);
    d.Box(Role::Dark, -13, 5.5, 13, 9);
    d.Poly(Role::Paint, {{-12, -6.5}, {10, -6.5}, {13, -4}, {13, 4}, {10, 6.5}, {-12, 6.5}});
    d.Box(Role::Dark, -11.5, -4, -7.5, 4);
    d.Disc(Role::Light, -1, 0, 5.6);
    d.Rod(Role::Metal, {3, 0}, {20, 0}, 1.8);
    d.Box(Role::Metal, 18, -1.3, 20.5, 1.3);
    d.Disc(Role::Dark, -3, 2.4, 1.4);
}

void Recon(Design& d, bool moving) {
    if (moving) Dust(d, -11);
    // Three axles, each a pair of wheels 4.4 long. The wheels reach in to v 5.0 and the hull out
    // to 5.5, so the hull must come after them to cover the overlap.
    for (double u : {-7.5, 0.0, 7.5}) {
        d.Box(Role::Dark, u - 2.2, -7.5, u + 2.2, -5.0);
        d.Box(Role::Dark, u - 2.2, 5.0, u + 2.2, 7.5);
    }
    d.Poly(Role::Paint, {{-11, -5.5}, {8, -5.5}, {13, -2.5}, {13, 2.5}, {8, 5.5}, {-11, 5.5}});
    d.Box(Role::Glass, 8.5, -3.5, 10, 3.5);
    d.Disc(Role::Light, -1.5, 0, 3.8);
    d.Rod(Role::Metal, {1.5, 0}, {12.5, 0}, 1.3);
}

// Everything is measured back from the nose, so front alone places the truck. With front 13 the
// cab covers u 7 to 13 and the bed -12 to 6; with 19, used for towing, the bed ends at -6 and
// leaves room behind for a gun.
void TruckBody(Design& d, double front, bool covered) {
    for (double u : {front - 22, front - 15.5, front - 3}) {
        d.Box(Role::Dark, u - 1.8, -7, u + 1.8, -5.4);
        d.Box(Role::Dark, u - 1.8, 5.4, u + 1.8, 7);
    }
    d.Box(Role::Paint, front - 6, -5.5, front, 5.5);
    d.Box(Role::Glass, front - 2.4, -4.2, front - 1.0, 4.2);
    d.Box(covered ? Role::Canvas : Role::Paint, front - 25, -6, front - 7, 6);
    // Four ribs, at 22, 18, 14 and 10 behind the nose. Alpha 150 lets the cover's colour show
    // through.
    if (covered)
        for (double u = front - 22; u < front - 8; u += 4) d.Rod(Role::Dark, {u, -5.5}, {u, 5.5}, 0.7, 150);
}

void Truck(Design& d, bool moving) {
    if (moving) Dust(d, -14);
    TruckBody(d, 13, true);
}

// A field gun from above: its shield, barrel, wheels and the split trail behind it. Reversed
// (pointing back) when it is hooked behind its truck.
void FieldGun(Design& d, double at, double barrel, double size, bool reversed) {
    // s points the barrel along u and the trails against it. Towed at rest, with at 4, barrel 15
    // and size 1, puts the muzzle at u 19 and the trail ends at -9. Hooked up, with at -8, barrel
    // 12 and size 0.8, the muzzle is at -20 and the trail ends reach forward to 2.4, over the
    // truck's bed.
    const double s = reversed ? -1 : 1;
    d.Rod(Role::Paint, {at, -1.5 * size}, {at - s * 13 * size, -6 * size}, 1.6 * size);
    d.Rod(Role::Paint, {at, 1.5 * size}, {at - s * 13 * size, 6 * size}, 1.6 * size);
    d.Box(Role::Dark, at - 2 * size, -7.5 * size, at + 2 * size, -5.5 * size);
    d.Box(Role::Dark, at - 2 * size, 5.5 * size, at + 2 * size, 7.5 * size);
    // Both directions give the same 3-pixel depth about at; only the order of the corners changes.
    // That depth does not grow with size, while the width does.
    d.Box(Role::Paint, at - (reversed ? -1 : 1) * 1.5, -6 * size, at + (reversed ? -1 : 1) * 1.5, 6 * size);
    d.Rod(Role::Metal, {at, 0}, {at + s * barrel, 0}, 1.7 * size);
    d.Box(Role::Metal, at + s * (barrel - 1.5), -1.4 * size, at + s * barrel, 1.4 * size);
}

// On the move the gun shrinks to four fifths and is painted after the truck, since its trails lie
// on top of the bed. The crew appear only when the gun is set up.
void Towed(Design& d, double barrel, double size, bool moving) {
    if (moving) {
        Dust(d, -20);
        TruckBody(d, 19, true);
        FieldGun(d, -8, barrel * 0.8, size * 0.8, true);
    } else {
        FieldGun(d, 4, barrel, size, false);
        // The crew beside the gun.
        d.Disc(Role::Dark, -3, -9, 1.9);
        d.Disc(Role::Dark, -6, 8.5, 1.9);
    }
}

void AntiAircraftGun(Design& d, bool moving) {
    if (moving) {
        Dust(d, -20);
        TruckBody(d, 19, true);
    }
    // One mount serves both looks: at rest it is centred with legs reaching 11 each way, in tow it
    // sits at -9 with legs of 5. The barrels keep their length of 14, so in tow they run from -9
    // to 5 across the bed and must be painted after the truck.
    const double at = moving ? -9 : 0;
    const double legs = moving ? 5 : 11;
    d.Rod(Role::Paint, {at - legs, -legs}, {at + legs, legs}, 1.8);
    d.Rod(Role::Paint, {at - legs, legs}, {at + legs, -legs}, 1.8);
    d.Disc(Role::Light, at, 0, 4.6);
    d.Rod(Role::Metal, {at, -1.6}, {at + 14, -1.6}, 1.2);
    d.Rod(Role::Metal, {at, 1.6}, {at + 14, 1.6}, 1.2);
}

void MissileLauncher(Design& d, bool moving) {
    if (moving) Dust(d, -13);
    d.Box(Role::Dark, -13, -8.5, 13, -5.5);
    d.Box(Role::Dark, -13, 5.5, 13, 8.5);
    d.Box(Role::Paint, -12, -6, 12, 6);
    d.Disc(Role::Dark, -8, 0, 3.4);
    d.Disc(Role::Light, -8, 0, 2.0);
    d.Disc(Role::Light, 2, 0, 4.8);
    // Missiles 1.6 wide set 2.4 apart leave 0.8 of the launcher visible between them.
    for (double v : {-3.6, -1.2, 1.2, 3.6}) d.Rod(Role::White, {-1, v}, {13, v}, 1.6);
}

void Infantry(Design& d, bool moving) {
    if (moving) {
        Dust(d, -14);
        TruckBody(d, 13, false);
        // Six helmets in two rows on the open bed, which spans u -12 to 6 for front 13. TruckBody
        // is called with covered false so that they sit in a plain bed without ribs.
        for (double u : {-9.0, -4.0, 1.0})
            for (double v : {-3.0, 3.0}) d.Disc(Role::Dark, u, v, 1.7);
        return;
    }
    // A section in a wedge, rifles forward: packs, shoulders and helmets from above.
    const Vec men[] = {{6, 0}, {-3, -8}, {-3, 8}};
    for (const Vec& m : men) {
        // The rifle goes first so that the shoulders, painted later, hide its rear end. It lies 3
        // to one side of the man and reaches 10 ahead of him, to u 16 for the leading man.
        d.Rod(Role::Metal, {m.u + 1, m.v + 3}, {m.u + 10, m.v + 3}, 1.2);
        d.Box(Role::Canvas, m.u - 4.8, m.v - 2.4, m.u - 2.0, m.v + 2.4);
        d.Poly(Role::Paint, {{m.u - 2.6, m.v - 4.2},
                             {m.u + 1.6, m.v - 3.8},
                             {m.u + 2.4, m.v},
                             {m.u + 1.6, m.v + 3.8},
                             {m.u - 2.6, m.v + 4.2}});
        d.Disc(Role::Dark, m.u, m.v, 2.7);
        // The highlight is offset in the unit's own coordinates, so it turns with the man and does
        // not stay on one side of the screen.
        d.Disc(Role::Light, m.u - 0.6, m.v - 0.6, 1.2);
    }
}

void Bunker(Design& d) {
    for (int i = 0; i < 12; ++i) {
        // One disc each 30 degrees round an ellipse of 11 by 10: i = 3 lands at {0, 10}. The discs
        // have radius 2.3 and neighbours stand more than 5 apart, so they stay separate.
        const double a = i * 3.14159265 / 6;
        d.Disc(Role::Canvas, std::cos(a) * 11, std::sin(a) * 10, 2.3);
    }
    d.Poly(Role::Deck, {{-8, -4}, {-4, -8}, {4, -8}, {8, -4}, {8, 4}, {4, 8}, {-4, 8}, {-8, 4}});
    d.Poly(Role::Light, {{-5, -2.5}, {-2.5, -5}, {2.5, -5}, {5, -2.5}, {5, 2.5}, {2.5, 5}, {-2.5, 5}, {-5, 2.5}});
    d.Box(Role::Dark, 6.5, -3.5, 8.2, 3.5);
    // Painted last so that the barrel crosses both the dark slit and the disc at u 11.
    d.Rod(Role::Metal, {4, 0}, {13, 0}, 1.6);
}

// An aircraft seen from above: a fuselage, its wings and tail, the nation's roundels.
void Fighter(Design& d) {
    // DrawFacing turns this into a shadow 5 to the right and 7 down, the same on screen for each
    // facing.
    d.altitude = 7;
    d.MirroredPoly(Role::Paint, {{4, 1.2}, {-6, 12}, {-9.5, 12}, {-6, 1.2}});
    d.MirroredPoly(Role::Paint, {{-10, 1}, {-15, 5.5}, {-16.5, 5.5}, {-14, 1}});
    d.Poly(Role::Paint, {{16, 0}, {12, -1.8}, {-15, -1.6}, {-16.5, 0}, {-15, 1.6}, {12, 1.8}});
    d.Poly(Role::Glass, {{11.5, 0}, {9, -1.1}, {5.5, -1.1}, {5, 0}, {5.5, 1.1}, {9, 1.1}});
    // At v 7.5 the swept wing runs from about u -8.0 to -1.8, so a roundel of radius 1.8 at -4.5
    // fits inside it. Moving the wing's corners means checking this again.
    d.Disc(Role::Marking, -4.5, 7.5, 1.8);
    d.Disc(Role::Marking, -4.5, -7.5, 1.8);
}

void Bomber(Design& d) {
    d.altitude = 7;
    d.MirroredPoly(Role::Paint, {{3, 1.5}, {0, 16}, {-4.5, 16}, {-4.5, 1.5}});
    d.MirroredPoly(Role::Paint, {{-12, 1}, {-15.5, 7}, {-18, 7}, {-17, 1}});
    d.Poly(Role::Paint, {{17, 0}, {14, -2.4}, {-17, -2}, {-18.5, 0}, {-17, 2}, {14, 2.4}});
    // The engines go on after the wing and stand out ahead of it: at v 7.5 the leading edge is
    // near u 1.8 while the box reaches 5.5. The thin rod across the front, at u 6, is the
    // propeller.
    for (double v : {-7.5, 7.5}) {
        d.Box(Role::Dark, -3, v - 1.7, 5.5, v + 1.7);
        d.Rod(Role::Metal, {6, v - 2.8}, {6, v + 2.8}, 0.6);
    }
    d.Poly(Role::Glass, {{16.5, 0}, {14.5, -1.4}, {12, -1.2}, {12, 1.2}, {14.5, 1.4}});
    d.Disc(Role::Marking, -2, 12, 1.8);
    d.Disc(Role::Marking, -2, -12, 1.8);
}

void Transport(Design& d) {
    d.altitude = 8;
    // The straight wing is one polygon of span 40, the full height of the icon, so when the
    // aircraft faces sideways a longer wing would be cut off.
    d.Poly(Role::Paint, {{3.5, -20}, {3.5, 20}, {-1.5, 20}, {-1.5, -20}});
    d.MirroredPoly(Role::Paint, {{-14, 1.5}, {-17, 8}, {-19.5, 8}, {-19, 1.5}});
    d.Poly(Role::Paint, {{18, 0}, {15, -3.2}, {-18, -2.6}, {-20, 0}, {-18, 2.6}, {15, 3.2}});
    for (double v : {-13.0, -6.5, 6.5, 13.0}) d.Box(Role::Dark, 2, v - 1.3, 7.5, v + 1.3);
    d.Box(Role::Glass, 14, -1.8, 16, 1.8);
    d.Disc(Role::Marking, 1, 16.5, 1.8);
    d.Disc(Role::Marking, 1, -16.5, 1.8);
}

void Helicopter(Design& d) {
    d.altitude = 5;
    d.Rod(Role::Paint, {-2, 0}, {-17, 0}, 2.0);
    d.Rod(Role::Paint, {-16.5, -3.5}, {-16.5, 3.5}, 1.4);
    d.Poly(Role::Paint, {{11, 0}, {8, -3.6}, {0, -4.4}, {-4, -3}, {-5, 0}, {-4, 3}, {0, 4.4}, {8, 3.6}});
    d.Poly(Role::Glass, {{11, 0}, {9, -2.6}, {6, -3}, {6, 3}, {9, 2.6}});
    d.Box(Role::Dark, -2, -5.5, 5, -4.2);
    d.Box(Role::Dark, -2, 4.2, 5, 5.5);
    d.Disc(Role::Dark, -16.5, 3.6, 2.6, 120);
    // The rotor: a faint disc with its blades, which have no outline of their own.
    d.Over({Part::Disc, Role::Dark, {{1, 0}}, 14.5, 40, false, true});
    // Both blades have their middle at {1, 0}, the centre of the rotor disc, and a half length of
    // 14.5, equal to its radius. Change the disc and these end points together.
    for (const auto& [a, b] :
         {std::pair<Vec, Vec>{{-9.5, -10}, {11.5, 10}}, std::pair<Vec, Vec>{{-9.5, 10}, {11.5, -10}}}) {
        // A scratch design lets Rod work out the blade's corners. Rod leaves overOutline false, so
        // the flag is set on the finished part before it is copied into d.
        Design blade;
        blade.Rod(Role::Metal, a, b, 1.1);
        blade.parts.back().overOutline = true;
        d.parts.push_back(blade.parts.back());
    }
    d.Over({Part::Disc, Role::Metal, {{1, 0}}, 1.6, 255, false, true});
}

// A warship: hull, deck, superstructure, and turrets fore and aft.
void Warship(Design& d, double length, double beam, int turretsFore, int turretsAft, bool moving) {
    // Lengths are fractions of the hull so that one routine draws each size of warship.
    // DesignFor's 38 by 10 hull with 2 and 1 turrets runs from u -19 to 19.
    const double half = length / 2;
    Wake(d, -half, beam / 2, moving);
    if (moving)
        d.Under({Part::Polygon,
                 Role::White,
                 {{half + 1, 0}, {half - 6, -beam / 2 - 3}, {half - 6, beam / 2 + 3}},
                 0,
                 120,
                 true,
                 false});
    d.Poly(Role::Paint, {{half, 0},
                         {half - length * 0.28, -beam / 2},
                         {-half + 2, -beam / 2},
                         {-half, -beam * 0.3},
                         {-half, beam * 0.3},
                         {-half + 2, beam / 2},
                         {half - length * 0.28, beam / 2}});
    d.Poly(Role::Deck, {{half - 2, 0},
                        {half - length * 0.3, -beam / 2 + 1},
                        {-half + 3, -beam / 2 + 1},
                        {-half + 1.5, 0},
                        {-half + 3, beam / 2 - 1},
                        {half - length * 0.3, beam / 2 - 1}});
    // Ends at -0.14 and 0.12 of the length, clear of the turret centres, which begin at 0.17
    // forward and -0.2 aft.
    d.Box(Role::Light, -length * 0.14, -beam * 0.28, length * 0.12, beam * 0.28);
    d.Disc(Role::Dark, -length * 0.03, 0, beam * 0.16);
    // Distance between turrets of one group. For beam 10 it is 7, so the forward pair of a
    // 38-pixel hull stands at u 6.46 and 13.46.
    const double step = beam * 0.55 + 1.5;
    for (int i = 0; i < turretsFore; ++i) {
        const double u = length * 0.17 + i * step;
        // Each barrel precedes its own turret, which hides the inner end. Where a second turret
        // stands farther out, it is painted later and covers the muzzle of the one behind it.
        d.Rod(Role::Metal, {u, 0}, {u + beam * 0.55 + 2, 0}, 1.0);
        d.Disc(Role::Paint, u, 0, beam * 0.24 + 0.5);
    }
    for (int i = 0; i < turretsAft; ++i) {
        const double u = -length * 0.2 - i * step;
        d.Rod(Role::Metal, {u, 0}, {u - beam * 0.55 - 2, 0}, 1.0);
        d.Disc(Role::Paint, u, 0, beam * 0.24 + 0.5);
    }
    d.Box(Role::Marking, -half + 3, -beam / 2 + 1, -half + 5, beam / 2 - 1);
}

void Submarine(Design& d, bool moving) {
    Wake(d, -16, 2, moving);
    // The hull is tapered at both ends; the rod across u -17 is added after it and sticks out 4 on
    // each side as the stern planes.
    d.Poly(Role::Dark, {{17, 0}, {12, -2.8}, {-12, -2.8}, {-17, -1}, {-17, 1}, {-12, 2.8}, {12, 2.8}});
    d.Box(Role::Paint, 1, -1.5, 6, 1.5);
    d.Rod(Role::Dark, {-17, -4}, {-17, 4}, 1.0);
}

void Carrier(Design& d, bool moving) {
    Wake(d, -19, 5, moving);
    d.Poly(Role::Paint, {{19, 0}, {13, -5.5}, {-18, -5.5}, {-19, 0}, {-18, 5.5}, {13, 5.5}});
    // The deck is shifted against the hull: it overhangs to v -6.5 on one side and stops at 5 on
    // the other, where the island stands out to 7.2. The shape is therefore not symmetrical and
    // cannot use MirroredPoly.
    d.Poly(Role::Deck, {{18, -1}, {13, -6.5}, {-17, -6.5}, {-18, -4}, {-18, 5}, {10, 5}, {14, 2}});
    d.Rod(Role::White, {-16, -0.8}, {15, -2.5}, 0.6);
    d.Rod(Role::White, {-14, -4.5}, {4, 3.5}, 0.6);
    d.Box(Role::Light, -4, 4.5, 3, 7.2);
    d.Box(Role::Marking, -2, 5, 0, 6.8);
}

void Freighter(Design& d, bool moving) {
    Wake(d, -16, 4, moving);
    d.Poly(Role::Paint, {{16, 0}, {11, -4.5}, {-16, -4.5}, {-16, 4.5}, {11, 4.5}});
    d.Box(Role::Light, -15, -3.5, -10, 3.5);
    static constexpr Role kCargo[] = {Role::Marking, Role::Canvas, Role::Metal, Role::Canvas};
    // Blocks 3.5 long at a pitch of 5 leave gaps of 1.5: u -8 to -4.5, -3 to 0.5, 2 to 5.5 and 7
    // to 10.5. The loop's bound must match the length of kCargo.
    for (int i = 0; i < 4; ++i) d.Box(kCargo[i], -8 + i * 5, -3.2, -4.5 + i * 5, 3.2);
    d.Rod(Role::Dark, {-6, -5.5}, {-6, 5.5}, 0.8);
    d.Rod(Role::Dark, {4, -5.5}, {4, 5.5}, 0.8);
}

void Generic(Design& d) {
    // The white box is one pixel larger on each side than the painted one, so it remains as a
    // border.
    d.Box(Role::White, -9, -6, 9, 6);
    d.Box(Role::Paint, -8, -5, 8, 5);
    d.Rod(Role::White, {-8, -5}, {8, 5}, 1.2);
    d.Rod(Role::White, {-8, 5}, {8, -5}, 1.2);
}

}  // namespace

// Picks the drawing routine and its measurements. Classes 4 and 8 share Towed with different
// barrels and sizes, and the warships differ only in length, beam and turrets. Classes 6 and 10 to
// 13 look the same moving or still. The classes without a plate are those that LookOf paints as
// aircraft, so the two must be changed together.
Design DesignFor(uint8_t unitClass, bool moving) {
    Design d;
    switch (unitClass) {
        case 1:
            Infantry(d, moving);
            break;
        case 2:
            Tank(d, moving);
            break;
        case 3:
            Recon(d, moving);
            break;
        case 4:
            Towed(d, 15, 1.0, moving);
            break;
        case 5:
            AntiAircraftGun(d, moving);
            break;
        case 6:
            Bunker(d);
            break;
        case 7:
            Truck(d, moving);
            break;
        case 8:
            Towed(d, 19, 1.2, moving);
            break;
        case 9:
            MissileLauncher(d, moving);
            break;
        case 10:
            d.plate = false;
            Fighter(d);
            break;
        case 11:
            d.plate = false;
            Bomber(d);
            break;
        case 12:
            d.plate = false;
            Helicopter(d);
            break;
        case 13:
            d.plate = false;
            Transport(d);
            break;
        case 14:
            Submarine(d, moving);
            break;
        case 15:
            Warship(d, 30, 6.5, 1, 1, moving);
            break;
        case 16:
            Warship(d, 38, 10, 2, 1, moving);
            break;
        case 17:
            Carrier(d, moving);
            break;
        case 18:
            Freighter(d, moving);
            break;
        case 19:
            Warship(d, 36, 8.5, 2, 1, moving);
            break;
        case 20:
            Warship(d, 33, 8, 2, 1, moving);
            break;
        case 21:
            Warship(d, 31, 7, 1, 2, moving);
            break;
        default:
            Generic(d);
            break;
    }
    return d;
}

Design BridgingDesign() {
    // Pontoons across the span, the roadway over them.
    Design d;
    // Boxes 4.4 wide at a pitch of 6.5 leave 2.1 between them, where the plate shows through.
    for (double u : {-10.0, -3.5, 3.0, 9.5}) d.Box(Role::Dark, u - 2.2, -9, u + 2.2, 9);
    d.Box(Role::Paint, -14, -4, 14, 4);
    // Nine planks, from u -12 to 12. The rails that follow cover their ends at v -4 and 4.
    for (double u = -12; u <= 12; u += 3) d.Rod(Role::Dark, {u, -4}, {u, 4}, 0.5, 160);
    d.Box(Role::Metal, -14, -4.6, 14, -3.8);
    d.Box(Role::Metal, -14, 3.8, 14, 4.6);
    return d;
}

}  // namespace mkdata::icons
