// What stands on the ground of a map picture: woods and jungle, rocks and reeds, the buildings
// of towns and ports, airfields with their runways, and fortifications.
// The painter touches every pixel of every map many times over: debug and sanitizer builds keep
// it optimised, so that the data set is still made in seconds there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <algorithm>
#include <cmath>
#include <numbers>

#include "mkdata/MapsPaint.h"

namespace mkdata::maps {

using art::Mix;
using art::Rgb;

namespace {

// Draws the objects standing on the finished ground, each as a small stack of soft shapes: shadow
// first, then body, then highlight. The public painters either walk the hexes of the grid by
// terrain or use Scatter to spread points and look up the ground under each. Trees and town
// buildings keep off water and roads by reading p.water and p.roadDistance, so PaintGround,
// PaintWaterCourses and PaintRoads have to run before them. Places and sizes come from hashes of
// position and p.seed, so the same map and seed give the same picture.
constexpr double kPi = std::numbers::pi;

Rgb Tint(Rgb c, int amount) {
    return {art::ClampByte(c.r + amount), art::ClampByte(c.g + amount), art::ClampByte(c.b + amount)};
}

// The shadow falls to the lower right and the highlight sits to the upper left. For r = 4 the
// shadow's centre lies 1.8 right and 2 down. The order matters, as each shape covers part of the
// one before.
void TreeCrown(Painter& p, PixelPoint c, double r, Rgb colour) {
    SoftEllipse(p, {c.x + r * 0.45, c.y + r * 0.5}, r * 1.05, r * 0.9, 0.4, {28, 40, 24}, 130);
    SoftDisc(p, c, r, colour);
    SoftDisc(p, {c.x - r * 0.32, c.y - r * 0.34}, r * 0.5, Tint(colour, 22), 120);
}

// Points spread evenly over the picture, each nudged at random inside its cell.
template <typename Visit>
void Scatter(const Painter& p, double spacing, uint32_t salt, Visit visit) {
    // Odd rows start half a cell further right, so the points do not form columns. Going from top
    // to bottom lets lower objects overlap those above them.
    for (double y = spacing / 2; y < p.height; y += spacing) {
        const int row = static_cast<int>(y / spacing);
        for (double x = spacing / 2 + (row % 2) * spacing / 2; x < p.width; x += spacing) {
            // Hashed from the cell's position before the nudge. The salt gives each layer its own
            // pattern; without it trees and stones of equal spacing would fall on the same spots.
            // Visitors get the same hash and shift it to draw sizes and colours.
            const uint32_t h = Hash(static_cast<uint32_t>(x * 7), static_cast<uint32_t>(y * 13), p.seed + salt);
            const PixelPoint at{x + (Unit(h) - 0.5) * spacing, y + (Unit(h >> 5) - 0.5) * spacing};
            if (p.Inside(static_cast<int>(at.x), static_cast<int>(at.y))) visit(at, h);
        }
    }
}

// A point outside the map counts as clear, so callers that go on to draw test Inside themselves or
// come through Scatter, which does. The distance is measured at the point alone, so the margin has
// to allow for the object's own size.
bool ClearOfRoads(const Painter& p, PixelPoint at, double margin) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    return !p.Inside(x, y) || p.roadDistance[p.Index(x, y)] > margin;
}

// The angle of the town's streets: along its first road, else a slant of its own.
double StreetAngle(const MapGrid& g, HexPoint h) {
    // The first road in the order of kRealDirections wins, so at a crossroads the houses follow
    // just one of the roads. The fallback of 0.35 is about 20 degrees.
    for (int dir : kRealDirections) {
        if (!(g.roads[h.y][h.x] & (1u << dir))) continue;
        const PixelPoint o = DirectionOffset(dir);
        return std::atan2(o.y, o.x);
    }
    return 0.35;
}

void Building(Painter& p, PixelPoint c, double w, double h, double angle, Rgb roof) {
    SoftBox(p, {c.x + 1.4, c.y + 1.6}, w, h, angle, {38, 36, 32}, 150);
    SoftBox(p, c, w, h, angle, roof);
    // The ridge along the longer side, lit on one half.
    const double along = w >= h ? angle : angle + kPi / 2;
    const double length = std::max(w, h), depth = std::min(w, h);
    SoftBox(p, {c.x - std::sin(along) * depth * 0.22, c.y + std::cos(along) * depth * 0.22 - 0.0}, length - 1,
            depth * 0.4, along, Tint(roof, 24), 150);
}

void PaintTown(Painter& p, HexPoint hex, int size) {
    const PixelPoint centre = HexCentre(hex);
    const double street = StreetAngle(p.grid, hex);
    // Sizes run from 1 to 3; anything above is built like 3. This is the number of houses aimed
    // for, not a promise, as the loop below can run out of tries.
    const int count = size >= 3 ? 70 : (size == 2 ? 44 : 20);
    const double radius = size >= 3 ? 27 : (size == 2 ? 24 : 17);
    static constexpr Rgb kRoofs[] = {{164, 82, 58},  {150, 96, 70}, {108, 110, 116}, {146, 142, 132},
                                     {176, 104, 72}, {120, 86, 66}, {132, 128, 122}};
    // A large town has an open place at its centre with a taller building beside it. It is drawn
    // before the houses, which are kept off the place further down.
    if (size >= 3) {
        SoftDisc(p, centre, 6.5, {178, 172, 156});
        Building(p, {centre.x + 9, centre.y - 7}, 6, 12, street, {150, 70, 52});
        SoftBox(p, {centre.x + 9, centre.y - 14}, 4, 4, street, {96, 92, 90});
    }
    // Rejected spots use up tries as well, so the loop ends after four times the count even if the
    // hex is mostly water or road. Such a town just gets fewer houses.
    for (int i = 0, placed = 0; i < count * 4 && placed < count; ++i) {
        const uint32_t h = Hash(static_cast<uint32_t>(hex.x * 97 + hex.y), static_cast<uint32_t>(i), p.seed);
        // The square root spreads the houses evenly by area: half of them land beyond 0.71 of the
        // radius. Without it they would crowd at the centre.
        const double r = radius * std::sqrt(Unit(h)), a = Unit(h >> 7) * 2 * kPi;
        const PixelPoint at{centre.x + std::cos(a) * r * 1.15, centre.y + std::sin(a) * r};
        const int ix = static_cast<int>(at.x), iy = static_cast<int>(at.y);
        if (!p.Inside(ix, iy) || p.water[p.Index(ix, iy)] != kLand || !ClearOfRoads(p, at, 4.5)) continue;
        // Clears 8 pixels round the centre, a little more than the open place of radius 6.5.
        if (size >= 3 && std::hypot(at.x - centre.x, at.y - centre.y) < 8) continue;
        // Each random trait takes other bits of the one hash. A turned house stands at right
        // angles to the street, so the rows look mixed but stay aligned.
        const bool turned = (h >> 13) & 1;
        const double w = 5.5 + Unit(h >> 15) * (size >= 3 ? 6 : 4.5), d = 4.5 + Unit(h >> 19) * 3;
        Building(p, at, w, d, street + (turned ? kPi / 2 : 0), kRoofs[(h >> 22) % 7]);
        ++placed;
    }
    // Garden trees: 5, 7 or 9 tries for sizes 1 to 3, with no second try for a rejected spot. They
    // come after the houses and may hang over the roofs.
    for (int i = 0; i < 3 + size * 2; ++i) {
        const uint32_t h = Hash(static_cast<uint32_t>(hex.x), static_cast<uint32_t>(hex.y * 31 + i), p.seed + 5);
        const PixelPoint at{centre.x + (Unit(h) - 0.5) * radius * 2.4, centre.y + (Unit(h >> 8) - 0.5) * radius * 2};
        const int ix = static_cast<int>(at.x), iy = static_cast<int>(at.y);
        if (p.Inside(ix, iy) && p.water[p.Index(ix, iy)] == kLand && ClearOfRoads(p, at, 4))
            TreeCrown(p, at, 2.2 + Unit(h >> 16) * 1.2, {72, 108, 56});
    }
}

void PaintPort(Painter& p, HexPoint hex) {
    const PixelPoint centre = HexCentre(hex);
    // Counted over all directions together: the first ocean neighbour gets two piers, a second
    // gets one, and further ones none.
    int piers = 0;
    for (int dir : kRealDirections) {
        HexPoint n;
        if (!Neighbour(p.grid, hex, dir, &n) || p.grid.At(n) != kOcean || piers >= 3) continue;
        const PixelPoint o = DirectionOffset(dir);
        const double angle = std::atan2(o.y, o.x);
        const double len = std::hypot(o.x, o.y);
        // A quay along the shore and a pier out from it, with a ship alongside.
        for (double side : {-1.0, 1.0}) {
            // The test above runs only once per direction, so this one is needed to stop between
            // the two sides.
            if (piers >= 3) break;
            const double shift = side * 8;
            // The pier starts 14 pixels from the hex centre towards the sea and 8 to one side; its
            // tip lies 26 further out.
            const PixelPoint base{centre.x + o.x / len * 14 - std::sin(angle) * shift,
                                  centre.y + o.y / len * 14 + std::cos(angle) * shift};
            const PixelPoint tip{base.x + o.x / len * 26, base.y + o.y / len * 26};
            SoftSegment(p, {base.x + 1.2, base.y + 1.5}, {tip.x + 1.2, tip.y + 1.5}, 4.2, {30, 40, 50}, 120);
            SoftSegment(p, base, tip, 4.2, {176, 172, 160});
            // The ship lies halfway along the pier on its outer side, so that the two ships of a
            // pair do not meet between their piers.
            const PixelPoint ship{(base.x + tip.x) / 2 - std::sin(angle) * side * 6,
                                  (base.y + tip.y) / 2 + std::cos(angle) * side * 6};
            SoftEllipse(p, {ship.x + 1, ship.y + 1.5}, 8, 2.6, angle, {24, 34, 44}, 120);
            SoftEllipse(p, ship, 8, 2.5, angle, {196, 194, 184});
            SoftBox(p, {ship.x - std::cos(angle) * 3, ship.y - std::sin(angle) * 3}, 3, 3, angle, {120, 60, 50});
            ++piers;
        }
    }
    // A port always gets a town of size 2, whatever the grid holds as its town size. It comes
    // after the piers, so houses may cover their landward ends.
    PaintTown(p, hex, 2);
    // Warehouses along the quay.
    for (int i = 0; i < 3; ++i) {
        // A different salt for each of the three, as the hex alone would put them all on one spot.
        // A warehouse whose spot is in water or near a road is dropped.
        const uint32_t h = Hash(static_cast<uint32_t>(hex.x), static_cast<uint32_t>(hex.y), p.seed + 77 + i);
        const PixelPoint at{centre.x + (Unit(h) - 0.5) * 26, centre.y + (Unit(h >> 8) - 0.5) * 22};
        const int ix = static_cast<int>(at.x), iy = static_cast<int>(at.y);
        if (p.Inside(ix, iy) && p.water[p.Index(ix, iy)] == kLand && ClearOfRoads(p, at, 6))
            Building(p, at, 13, 5, StreetAngle(p.grid, hex), {118, 122, 124});
    }
}

// The angle points to the nose: the wings sit slightly ahead of the middle and the tailplane 4
// pixels behind it. Only the fuselage casts a shadow.
void Aircraft(Painter& p, PixelPoint c, double angle, Rgb colour) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    SoftBox(p, {c.x + 1, c.y + 1.2}, 9, 2, angle, {30, 30, 28}, 110);
    SoftBox(p, c, 9, 2, angle, colour);
    SoftBox(p, {c.x + cs * 0.8, c.y + sn * 0.8}, 2.2, 10, angle, colour);
    SoftBox(p, {c.x - cs * 4, c.y - sn * 4}, 1.6, 4.4, angle, colour);
}

void PaintAirfield(Painter& p, HexPoint hex) {
    const PixelPoint c = HexCentre(hex);
    const uint32_t h = Hash(static_cast<uint32_t>(hex.x), static_cast<uint32_t>(hex.y), p.seed + 11);
    static constexpr double kAngles[] = {0.18, -0.52, 0.62, -0.1};
    // One of four fixed slants, chosen by the hash of the hex. All later parts are placed in the
    // runway's own frame, where (cs, sn) runs along it and (-sn, cs) across, so they turn
    // together.
    const double a = kAngles[h % 4], cs = std::cos(a), sn = std::sin(a);
    // Moved 3 pixels to one side of the centre to make room on the other: the taxiway then lies 7
    // and the apron 14 beyond the centre.
    const PixelPoint runway{c.x - sn * 3, c.y + cs * 3};
    SoftBox(p, {runway.x + 1, runway.y + 1.4}, 64, 7.5, a, {48, 50, 44}, 100);
    SoftBox(p, runway, 64, 7.5, a, {98, 98, 96});
    // Narrower than the box beneath, which leaves a darker edge of 0.75 pixels along both sides.
    SoftBox(p, runway, 64, 6.0, a, {112, 112, 108});
    // The centre line: eight dashes, from -26 to 23 in steps of 7. The loop after it draws three
    // stripes at each end of the runway.
    for (double t = -26; t <= 26; t += 7)
        SoftBox(p, {runway.x + cs * t, runway.y + sn * t}, 3.6, 0.9, a, {226, 226, 220}, 220);
    for (double end : {-29.5, 29.5})
        for (double s = -2.2; s <= 2.2; s += 1.5)
            SoftBox(p, {runway.x + cs * end - sn * s, runway.y + sn * end + cs * s}, 3, 0.8, a, {232, 232, 226});
    // A taxiway alongside, the apron and the hangars.
    const PixelPoint taxi{runway.x + sn * 10, runway.y - cs * 10};
    SoftBox(p, taxi, 40, 2.8, a, {118, 118, 112});
    for (double end : {-18.0, 18.0})
        SoftBox(p, {(taxi.x + runway.x) / 2 + cs * end, (taxi.y + runway.y) / 2 + sn * end}, 2.6, 10, a,
                {118, 118, 112});
    const PixelPoint apron{taxi.x + sn * 7, taxi.y - cs * 7};
    SoftBox(p, apron, 20, 8, a, {132, 130, 124});
    for (double t : {-14.0, 14.0}) Building(p, {apron.x + cs * t, apron.y + sn * t}, 8, 6.5, a, {116, 126, 112});
    // Turned a quarter circle from the runway's direction, so the parked aircraft point from the
    // apron towards the runway.
    Aircraft(p, {apron.x - cs * 4, apron.y - sn * 4}, a + kPi / 2, {196, 198, 196});
    Aircraft(p, {apron.x + cs * 4, apron.y + sn * 4}, a + kPi / 2, {196, 198, 196});
}

void PaintFort(Painter& p, HexPoint hex) {
    const PixelPoint c = HexCentre(hex);
    // The line runs towards the neighbouring works, across the hex.
    double dx = 0, dy = 0;
    for (int dir : kRealDirections) {
        HexPoint n;
        if (!Neighbour(p.grid, hex, dir, &n) || p.grid.At(n) != kFortification) continue;
        PixelPoint o = DirectionOffset(dir);
        // Opposite directions are folded onto one half, so that neighbours on both sides add up
        // instead of cancelling. With works to the left and right, (-x, 0) becomes (x, 0) and the
        // sum is a level line. It also keeps dx from going negative, which the layout below relies
        // on.
        if (o.x < 0 || (o.x == 0 && o.y < 0)) o = {-o.x, -o.y};
        dx += o.x, dy += o.y;
    }
    // A fort with no fortified neighbour gets a level line.
    const double a = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx);
    const double cs = std::cos(a), sn = std::sin(a);
    std::vector<PixelPoint> zigzag;
    for (int i = -6; i <= 6; ++i) {
        // The trench swings between 0.4 and 5.6 pixels behind the middle line. Testing i % 2 for
        // non-zero also works for negative i, where an odd number gives -1.
        const double t = i * 4.6, s = (i % 2 ? 2.6 : -2.6) + 3;
        zigzag.push_back({c.x + cs * t - sn * s, c.y + sn * t + cs * s});
    }
    for (size_t i = 0; i + 1 < zigzag.size(); ++i) {
        // The pale earth is drawn 1.2 pixels higher and before the trench, so the dark line covers
        // its lower part and a lit rim remains.
        SoftSegment(p, {zigzag[i].x, zigzag[i].y - 1.2}, {zigzag[i + 1].x, zigzag[i + 1].y - 1.2}, 1.4, {178, 162, 120},
                    200);
        SoftSegment(p, zigzag[i], zigzag[i + 1], 1.9, {70, 56, 40});
    }
    // Wire in front, teeth before it, bunkers behind.
    for (double t = -26; t <= 26; t += 2.2)
        p.Blend(static_cast<int>(c.x + cs * t + sn * 7), static_cast<int>(c.y + sn * t - cs * 7), {54, 50, 46}, 1.0,
                200);
    // The front is the side of (sn, -cs). As dx is never negative, this is the upper side of the
    // picture, or straight sideways for an upright line. The blocks are turned by about 45 degrees
    // and stand as diamonds beyond the wire.
    for (double t = -22; t <= 22; t += 4.5)
        SoftBox(p, {c.x + cs * t + sn * 12, c.y + sn * t - cs * 12}, 2.2, 2.2, a + 0.78, {196, 192, 180});
    for (double t : {-14.0, 2.0, 16.0}) {
        const PixelPoint b{c.x + cs * t - sn * 10, c.y + sn * t + cs * 10};
        SoftBox(p, {b.x + 1.2, b.y + 1.4}, 7, 6, a, {36, 36, 32}, 150);
        SoftBox(p, b, 7, 6, a, {152, 152, 144});
        // The firing slit lies near the bunker's front edge, facing the trench and the wire.
        SoftBox(p, {b.x + sn * 2.2, b.y - cs * 2.2}, 4, 1, a, {36, 36, 34});
    }
}

}  // namespace

// A palm seen from above: fronds in a star round a dark heart.
void Palm(Painter& p, PixelPoint c, double r, Rgb colour, uint32_t h) {
    SoftDisc(p, {c.x + r * 0.5, c.y + r * 0.6}, r * 0.8, {24, 40, 26}, 110);
    // A random turn for each palm, so that the stars do not all point the same way. The six fronds
    // are 60 degrees apart (1.047), and every second one is lighter.
    const double turn = Unit(h) * 6.28;
    for (int k = 0; k < 6; ++k) {
        const double a = turn + k * 1.047;
        SoftSegment(p, c, {c.x + std::cos(a) * r, c.y + std::sin(a) * r}, r * 0.45, Tint(colour, (k % 2) * 14));
    }
    // Drawn last to cover the point where the fronds meet.
    SoftDisc(p, c, r * 0.25, {52, 62, 34});
}

void PaintVegetation(Painter& p) {
    const bool arid = p.grid.climate == Climate::Arid;
    // Crowns are at least 6 pixels across on a spacing of 4.6, so they close into a canopy. Points
    // near a road or on water stay empty, which cuts a lane through the wood.
    Scatter(p, 4.6, 1, [&p, arid](PixelPoint at, uint32_t h) {
        const Ground g = p.GroundAt(at.x, at.y);
        if (g != Ground::ForestFloor || !p.LandAt(at.x, at.y) || !ClearOfRoads(p, at, 3.5)) return;
        static constexpr Rgb kWoods[] = {{58, 88, 44}, {66, 96, 48}, {50, 80, 42}, {74, 100, 52}};
        if (arid) {
            // In an arid climate fewer than half of the points carry a palm and the others stay
            // bare, so the forest floor shows through.
            if (Unit(h >> 2) < 0.45) Palm(p, at, 3.2 + Unit(h >> 9) * 1.2, {96, 120, 58}, h);
            return;
        }
        TreeCrown(p, at, 3.0 + Unit(h >> 9) * 1.6, kWoods[(h >> 20) % 4]);
    });
    // Jungle: a dense, bright canopy of big crowns, with palms and lit treetops among them.
    Scatter(p, 5.2, 4, [&p](PixelPoint at, uint32_t h) {
        if (p.GroundAt(at.x, at.y) != Ground::JungleFloor || !p.LandAt(at.x, at.y) || !ClearOfRoads(p, at, 3.5)) return;
        static constexpr Rgb kJungle[] = {{44, 112, 62}, {58, 124, 56}, {36, 100, 70}, {70, 134, 64}, {84, 140, 58}};
        // Larger crowns than in the woods, with a radius from 3.8 up to about 6.4.
        const double r = 3.8 + Unit(h >> 9) * 2.6;
        if (Unit(h >> 3) < 0.18)
            Palm(p, at, r, {86, 146, 70}, h);
        else
            TreeCrown(p, at, r, kJungle[(h >> 20) % 5]);
    });
    // Single trees and copses over the open country, bushes on the hills.
    Scatter(p, 13, 2, [&p](PixelPoint at, uint32_t h) {
        const Ground g = p.GroundAt(at.x, at.y);
        // The chance that a point carries a tree. Ground not listed here has 0, so it always
        // leaves at the test below.
        const double chance =
            g == Ground::Meadow
                ? 0.22
                : (g == Ground::Pasture ? 0.12 : (g == Ground::Fields ? 0.05 : (g == Ground::LakeLand ? 0.15 : 0)));
        if (Unit(h >> 3) >= chance || !p.LandAt(at.x, at.y) || !ClearOfRoads(p, at, 4)) return;
        TreeCrown(p, at, 2.4 + Unit(h >> 12) * 1.4, {70, 100, 52});
    });
}

void PaintRoughAndMarsh(Painter& p) {
    // Roads are not consulted here, unlike for the trees: stones and tufts would land on a road
    // painted earlier.
    Scatter(p, 6.5, 3, [&p](PixelPoint at, uint32_t h) {
        const Ground g = p.GroundAt(at.x, at.y);
        if (!p.LandAt(at.x, at.y)) return;
        // One draw decides both whether something stands here and what it is. On Rough and Scarp,
        // below 0.35 is a stone, from there to 0.8 a bush, and above that nothing. Rock and Dirt
        // enter only below 0.25 and 0.3, so they get stones alone.
        const double u = Unit(h >> 4);
        if (g == Ground::Rough || g == Ground::Scarp || (g == Ground::Rock && u < 0.25) ||
            (g == Ground::Dirt && u < 0.3)) {
            if (u < 0.35) {
                const double r = 1.2 + Unit(h >> 10) * 2.0;
                SoftEllipse(p, {at.x + 0.9, at.y + 1.0}, r, r * 0.75, 0.3, {60, 54, 46}, 140);
                SoftEllipse(p, at, r, r * 0.75, 0.3, {160, 152, 138});
                SoftDisc(p, {at.x - r * 0.3, at.y - r * 0.3}, r * 0.4, {196, 190, 176}, 120);
            } else if (u < 0.8 && g != Ground::Rock) {
                SoftDisc(p, at, 1.3 + Unit(h >> 12), {84, 96, 56}, 220);
            }
        } else if (g == Ground::Marsh && u < 0.6) {
            // A tuft of three reeds that lean apart: the outer ones start 1.6 from the middle and
            // end 2.24 from it, 3.2 higher up.
            for (int k = 0; k < 3; ++k) {
                const double ox = (k - 1) * 1.6;
                SoftSegment(p, {at.x + ox, at.y}, {at.x + ox * 1.4, at.y - 3.2}, 0.9, {66, 82, 44}, 200);
            }
        } else if (g == Ground::Sand && u < 0.04) {
            SoftDisc(p, at, 1.2, {128, 124, 74}, 200);  // a desert shrub
        }
    });
}

void PaintTowns(Painter& p) {
    for (int y = 0; y < p.grid.height; ++y) {
        for (int x = 0; x < p.grid.width; ++x) {
            // Ports are sent to PaintPort, which builds their houses as well. For a city a stored
            // size of 0 is raised to 1, so that it still gets the smallest town.
            const uint16_t t = p.grid.terrain[y][x];
            if (t == kPort)
                PaintPort(p, {x, y});
            else if (t == kCity)
                PaintTown(p, {x, y}, std::max<int>(1, p.grid.townSize[y][x]));
        }
    }
}

void PaintAirfields(Painter& p) {
    for (int y = 0; y < p.grid.height; ++y)
        for (int x = 0; x < p.grid.width; ++x)
            if (p.grid.terrain[y][x] == kAirfield) PaintAirfield(p, {x, y});
}

// Each work finds its neighbours through the grid and not from what is already drawn, so the order
// of the hexes has no effect on the angles of the lines.
void PaintFortifications(Painter& p) {
    for (int y = 0; y < p.grid.height; ++y)
        for (int x = 0; x < p.grid.width; ++x)
            if (p.grid.terrain[y][x] == kFortification) PaintFort(p, {x, y});
}

}  // namespace mkdata::maps
