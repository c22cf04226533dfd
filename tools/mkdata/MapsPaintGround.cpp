// The ground of a map picture: which ground each pixel shows (each hex's own at its centre, the
// borders between hexes wandering with noise), its texture (field patchwork, pasture, sand,
// rock ...), the relief shading of hills and mountains, and the sea and lakes with their coasts.
// The painter touches every pixel of every map many times over: debug and sanitizer builds keep
// it optimised, so that the data set is still made in seconds there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <algorithm>
#include <cmath>

#include "mkdata/MapsPaint.h"

namespace mkdata::maps {

using art::Mix;
using art::Rgb;

namespace {

// Fills the base layer of the map picture pixel by pixel. PaintGround comes first: it chooses a
// ground for each pixel, keeps it in p.ground and p.water, lays down the texture and then derives
// p.shoreDistance from the finished water marks. PaintRelief builds heights in p.relief and shades
// the land colours already on the canvas, while PaintOpenWater repaints sea and lakes by their
// distance from the shore. PaintFinish works on whatever the canvas holds by then, so anything
// painted after it stays without grain. Where ForRowBands splits the work, a band writes only the
// pixels of its own rows.
constexpr int kGroundKinds = 18;

// Blue moves by three quarters of the step, so a change of brightness also shifts the hue
// slightly. The amount is cut towards zero first: -5.7 gives -5 for red and green and -3 for blue,
// and anything between -1 and 1 changes nothing.
Rgb Vary(Rgb c, double amount) {
    const int d = static_cast<int>(amount);
    return {art::ClampByte(c.r + d), art::ClampByte(c.g + d), art::ClampByte(c.b + d * 3 / 4)};
}

// A patchwork of fields on a turned grid; hedges and tracks along some of their edges.
Rgb FieldColour(const Painter& p, int x, int y, bool pasture) {
    // The turn and shift are looked up per pixel, so the grid of fields can bend across the map
    // instead of lying in one straight raster.
    const double cs = p.fieldCos.At(x, y), sn = p.fieldSin.At(x, y);
    const double wu = p.fieldShiftU.At(x, y), wv = p.fieldShiftV.At(x, y);
    const double u = x * cs + y * sn + wu, v = -x * sn + y * cs + wv;
    const double cw = pasture ? 52 : 34, ch = pasture ? 38 : 21;
    const double row = std::floor(v / ch);
    // Each row is pushed 13.7 further than the one before, so that the short edges of neighbouring
    // rows do not line up: row 2 is shifted by 27.4.
    const double shiftedU = u + row * 13.7;
    const double column = std::floor(shiftedU / cw);
    // The place inside the cell, with du from 0 up to cw and dv from 0 up to ch. Because floor is
    // used, this also holds for negative coordinates.
    const double du = shiftedU - column * cw, dv = v - row * ch;
    // One hash for the whole cell: each of its pixels gets the same number and so the same crop.
    // The 5000 keeps cell numbers left of or above the origin from going negative.
    const uint32_t h = Hash(static_cast<uint32_t>(static_cast<int>(column) + 5000),
                            static_cast<uint32_t>(static_cast<int>(row) + 5000), p.seed);
    static constexpr Rgb kFields[] = {{190, 174, 102}, {118, 142, 70}, {146, 158, 86}, {138, 112, 76},
                                      {164, 152, 104}, {100, 128, 62}, {172, 166, 96}, {126, 150, 80}};
    static constexpr Rgb kPastures[] = {{118, 140, 74}, {128, 148, 80}, {108, 132, 70}, {136, 150, 88}};
    static constexpr Rgb kDryFields[] = {{196, 178, 128}, {176, 164, 112}, {160, 150, 100}, {184, 160, 118},
                                         {204, 188, 138}, {150, 146, 96},  {190, 170, 120}, {168, 158, 104}};
    static constexpr Rgb kDryPastures[] = {{170, 160, 110}, {160, 152, 104}, {178, 166, 116}, {152, 146, 98}};
    static constexpr Rgb kWetFields[] = {{104, 150, 70}, {120, 160, 78}, {96, 140, 66},  {132, 164, 84},
                                         {112, 156, 74}, {90, 134, 62},  {126, 152, 76}, {140, 168, 90}};
    const Climate climate = p.grid.climate;
    const Rgb* fields = climate == Climate::Arid ? kDryFields : (climate == Climate::Tropical ? kWetFields : kFields);
    const Rgb* pastures = climate == Climate::Arid ? kDryPastures : kPastures;
    // The fields are told apart, but quietly: the map's units must stand out against them.
    Rgb c = pasture ? pastures[h % 4]
                    : Mix(fields[h % 8], climate == Climate::Arid ? Rgb{180, 166, 116} : Rgb{140, 148, 88}, 90);
    // The first term is grain that changes from pixel to pixel; the second is fixed for the cell,
    // so two neighbouring fields with the same palette entry still differ a little.
    c = Vary(c, 10 * p.fine.At(x / 9.0, y / 9.0) + 6 * (Unit(h >> 8) - 0.5));
    // Remainder 3 is also the palette index, so furrows always fall on the fourth colour of the
    // climate's list. They repeat about every 4.8 pixels along du.
    if (!pasture && h % 8 == 3) c = Vary(c, 5 * std::sin(du * 1.3));  // furrows of a ploughed field
    const double edge = std::min({du, cw - du, dv, ch - dv});
    if (edge < 1.4 && !pasture) {
        const uint32_t e = Hash(static_cast<uint32_t>(column), static_cast<uint32_t>(row), p.seed + (du < dv ? 1 : 2));
        // The hedge is tested first and wins where both tests hold: e = 6 passes e % 3 == 0 and e
        // % 5 == 1, and becomes a hedge. Edges that pass neither get a faint dark line.
        if (e % 3 == 0) return Mix(c, Rgb{70, 90, 50}, 170);     // a hedge
        if (e % 5 == 1) return Mix(c, Rgb{182, 168, 128}, 110);  // a track
        return Mix(c, Rgb{92, 104, 60}, 60);
    }
    return c;
}

// Works like FieldColour with smaller cells of 15 by 11 pixels. Rows are staggered by 5, so every
// third row lines up again, and the noise added to u makes the cross banks wander. Pixels less
// than 1 from a cell side show the bank.
Rgb PaddyColour(const Painter& p, int x, int y) {
    const double angle = 0.4 * p.coarse.At(x / 700.0 + 3, y / 700.0);
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double u = x * cs + y * sn + 3 * p.warp.At(x / 60.0, y / 60.0), v = -x * sn + y * cs;
    const double row = std::floor(v / 11), column = std::floor((u + row * 5) / 15);
    const double du = u + row * 5 - column * 15, dv = v - row * 11;
    const uint32_t h = Hash(static_cast<uint32_t>(static_cast<int>(column) + 9000),
                            static_cast<uint32_t>(static_cast<int>(row) + 9000), p.seed);
    static constexpr Rgb kPaddies[] = {{112, 162, 102}, {96, 150, 116}, {128, 172, 96}, {104, 146, 126}};
    if (std::min({du, 15 - du, dv, 11 - dv}) < 1.0) return {172, 168, 118};
    return Vary(kPaddies[h % 4], 6 * p.fine.At(x / 6.0, y / 6.0));
}

// The patterned grounds and the water return early, before the shared noise is sampled. The flat
// sea and lake colours are only a base, since PaintOpenWater replaces the colour of each pixel
// marked as open water.
Rgb GroundColour(const Painter& p, Ground g, int x, int y) {
    if (g == Ground::Fields) return FieldColour(p, x, y, false);
    if (g == Ground::Pasture) return FieldColour(p, x, y, true);
    if (g == Ground::Paddy) return PaddyColour(p, x, y);
    if (g == Ground::Sea) return {44, 78, 110};
    if (g == Ground::Lake) return {66, 104, 128};
    const double n = p.fine.At(x / 11.0, y / 11.0), m = p.coarse.At(x / 90.0, y / 90.0);
    switch (g) {
        case Ground::Meadow:
            return Vary(p.grid.climate == Climate::Arid ? Rgb{150, 150, 92} : Rgb{108, 142, 70}, 12 * n + 8 * m);
        case Ground::Town:
            // The coarse noise splits a town's ground into green patches and paved ones; the
            // buildings come later.
            return m > 0.15 ? Vary({112, 132, 84}, 8 * n) : Vary({148, 144, 126}, 10 * n);
        case Ground::Grass:
            // Alternating stripes, lighter and darker by 5. The sum is cut into steps of 7: at y =
            // 0, x = 5 gives 4 / 7 = 0 and the darker stripe, x = 10 gives 8 / 7 = 1 and the
            // lighter one.
            return Vary(p.grid.climate == Climate::Arid ? Rgb{184, 170, 124} : Rgb{126, 150, 80},
                        5 * n + ((static_cast<int>(x * 0.8 + y * 0.3) / 7) % 2 ? 5 : -5));
        case Ground::ForestFloor:
            return Vary({54, 76, 40}, 10 * n);
        case Ground::JungleFloor:
            return Vary({30, 84, 58}, 12 * n);
        case Ground::Rock:
            return Vary({138, 128, 112}, 22 * n + 14 * m);
        case Ground::Sand: {
            // Dune ripples about 21 pixels apart. The slow warp noise shifts their phase, which
            // bends the crests.
            const double ripple = std::sin((x * 0.8 + y * 0.45 + 30 * p.warp.At(x / 160.0, y / 160.0)) * 0.32);
            return Vary({220, 198, 142}, 7 * ripple + 8 * n + 10 * m);
        }
        case Ground::Marsh: {
            // Sampled away from n, so that pools do not follow the grain of the grass. The mix
            // grows from 0 at 0.22 to its full 128 at 0.47, giving pools a soft rim.
            const double pool = p.fine.At(x / 13.0 + 4, y / 13.0 + 7);
            if (pool > 0.22)
                return Mix(Rgb{72, 98, 94}, Rgb{90, 118, 110},
                           static_cast<int>(std::min(1.0, (pool - 0.22) * 4) * 128));
            return Vary({102, 116, 70}, 12 * n);
        }
        case Ground::Gorge:
            return Vary({102, 90, 78}, 18 * n);
        case Ground::Dirt:
            return Vary({138, 128, 92}, 14 * n + 6 * m);
        case Ground::Scarp:
            return Vary({170, 148, 106}, 14 * n);
        case Ground::Rough:
            return Vary({144, 134, 98}, 18 * n + 10 * m);
        default:
            break;
        case Ground::LakeLand: {
            // These ponds are colour only: the pixel keeps LakeLand as its ground. The band from
            // 0.24 to 0.3 draws a light bank round each one.
            const double pond = p.coarse.At(x / 26.0 + 11, y / 26.0 + 2);
            if (pond > 0.3) return {70, 110, 130};
            if (pond > 0.24) return {126, 146, 96};
            return Vary({108, 138, 78}, 10 * n);
        }
    }
    return {};
}

// Chamfer distances to the nearest pixel of the other kind (open water or not), in pixels.
void ShoreDistances(Painter& p) {
    // A two-pass chamfer transform: a straight step costs 3 and a diagonal one 4, close to the
    // true ratio of 1 to 1.41 in whole numbers. It reads p.water for the whole map, so every pixel
    // must be marked beforehand.
    const int w = p.width, h = p.height;
    std::vector<uint16_t> d(static_cast<size_t>(w) * h);
    auto water = [&](int x, int y) { return p.water[p.Index(x, y)] == kOpenWater; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool border = false;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                if (p.Inside(x + dx, y + dy) && water(x + dx, y + dy) != water(x, y)) border = true;
            // Both sides of a shore start at 3, which becomes a distance of 1. The 60000 stands
            // for unreached and leaves room for a step cost within 16 bits.
            d[p.Index(x, y)] = border ? 3 : 60000;
        }
    }
    // Lowers a pixel's distance if the way through the given neighbour is shorter. The sum is
    // formed as int and stored only when smaller, so it cannot wrap.
    auto relax = [&](int x, int y, int dx, int dy, int cost) {
        if (!p.Inside(x + dx, y + dy)) return;
        uint16_t& here = d[p.Index(x, y)];
        const uint16_t other = d[p.Index(x + dx, y + dy)];
        if (other + cost < here) here = static_cast<uint16_t>(other + cost);
    };
    // The first pass looks left and up, at pixels it has already settled; the second runs
    // backwards and looks right and down. Changing either scan order would break the spread of
    // distances across the map.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3), relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3), relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
        }
    // Back to pixels, rounded down: a shore pixel plus two diagonal steps is 3 + 4 + 4 = 11,
    // stored as 3. Far pixels, and a map without any shore, end at 255.
    for (size_t i = 0; i < d.size(); ++i) p.shoreDistance[i] = static_cast<uint8_t>(std::min(255, d[i] / 3));
}

// Which ground a pixel shows. Open water against land is judged by the share of water hexes
// around it, which draws smooth coasts; among the kinds of land each is judged by its strongest
// hex, so that a lone hex holds its ground to its edges. The point judged is pushed about by
// noise, so that borders wander instead of following the hex outline.
Ground ChooseGround(const Painter& p, int x, int y) {
    // Only the point judged moves; the result still belongs to pixel (x, y). The noise below is
    // sampled at the unmoved position.
    const int wx = x + static_cast<int>(p.borderShiftX.At(x, y));
    const int wy = y + static_cast<int>(p.borderShiftY.At(x, y));
    Candidate c[7];
    const int count = p.nearGround.Candidates(p.grid, wx, wy, c);
    // Indexed by the value of Ground, so kGroundKinds must stay above the highest value of that
    // enum when a kind is added.
    double score[kGroundKinds] = {};
    double water = 0, total = 0, strongestWater = 0;
    Ground waterKind = Ground::Sea;
    for (int i = 0; i < count; ++i) {
        const Ground g = GroundOf(p.grid.At(c[i].hex));
        total += c[i].weight;
        if (IsWaterGround(g)) {
            water += c[i].weight;
            // The share decides whether there is water at all; the heaviest single water hex
            // decides whether it is sea or lake.
            if (c[i].weight > strongestWater) strongestWater = c[i].weight, waterKind = g;
            continue;
        }
        double& s = score[static_cast<int>(g)];
        // The maximum, not the sum. With two meadow hexes at 0.3 and one town hex at 0.4 the town
        // wins, before the wobble; summed, the meadow would swallow it with 0.6.
        s = std::max(s, static_cast<double>(c[i].weight));
    }
    // The threshold itself wavers round one half, which roughens the coast. With a water share of
    // 0.6, noise 0 gives water, while noise of 0.7 raises the threshold to 0.612 and gives land.
    const double coast = 0.5 + 0.16 * p.fine.At(x / 24.0 + 3.3, y / 24.0 + 1.7);
    if (total > 0 && water / total > coast) return waterKind;
    int best = -1;
    double bestScore = -1e9;
    for (int k = 0; k < kGroundKinds; ++k) {
        // Kinds that are not nearby must be left out here, or the wobble alone could bring them
        // into the picture.
        if (score[k] <= 0) continue;
        // The offsets by k give each kind its own noise, so two kinds of equal weight meet along a
        // ragged line.
        const double wobble = 0.1 * p.fine.At(x / 16.0 + k * 1.9, y / 16.0 + k * 2.3);
        if (score[k] + wobble > bestScore) {
            bestScore = score[k] + wobble;
            best = k;
        }
    }
    // No land hex was found. Without any candidates at all this is Sea, the starting value.
    if (best < 0) return waterKind;
    return static_cast<Ground>(best);
}

}  // namespace

void PaintGround(Painter& p) {
    ForRowBands(p.height, [&p](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const Ground g = ChooseGround(p, x, y);
                p.ground[p.Index(x, y)] = g;
                p.water[p.Index(x, y)] = IsWaterGround(g) ? kOpenWater : kLand;
                const Rgb colour = GroundColour(p, g, x, y);
                art::Pixel& px = p.canvas.At(x, y);
                px = {colour.r, colour.g, colour.b, 255};
            }
        }
    });
    // Must wait until all bands are done, as the distances cross band borders and need the whole
    // water mask.
    ShoreDistances(p);
}

// Two separate passes, because shading reads the heights of the rows above and below, which may
// belong to another band. The first must have filled p.relief everywhere before the second starts.
void PaintRelief(Painter& p) {
    ForRowBands(p.height, [&p](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < p.width; ++x) {
                Candidate c[7];
                const int count = p.nearRelief.Candidates(p.grid, x, y, c);
                double sum = 0, weight = 0, rock = 0;
                for (int i = 0; i < count; ++i) {
                    sum += c[i].weight * p.grid.elevation[c[i].hex.y][c[i].hex.x];
                    weight += c[i].weight;
                    if (p.grid.At(c[i].hex) == kMountain) rock += c[i].weight;
                }
                // The mean elevation of the nearby hexes by weight, and below it the share of
                // mountain among them from 0 to 1. With no weight both are 0 instead of a division
                // by zero.
                double h = weight > 0 ? sum / weight : 0;
                rock = weight > 0 ? rock / weight : 0;
                // Ridges in the mountains, swells on the hills, both fading out smoothly.
                const double ridged = 1.0 - std::abs(p.warp.At(x / 55.0 + 2, y / 55.0 + 8));
                // Taken from the plain mean height before the ridges are added: 0 up to a height
                // of 0.1, full from 0.5 on. Flat land keeps a slight swell of 0.025.
                const double swell = std::clamp((h - 0.1) * 2.5, 0.0, 1.0);
                h += rock * (0.3 * ridged * ridged + 0.05 * p.fine.At(x / 8.0, y / 8.0));
                h += (0.025 + 0.09 * swell) * p.coarse.At(x / 45.0, y / 45.0);
                p.relief[p.Index(x, y)] = static_cast<float>(h);
            }
        }
    });
    ForRowBands(p.height, [&p](int y0, int y1) {
        // The outermost rows and columns have no diagonal neighbours on both sides, so they are
        // left unshaded.
        for (int y = std::max(1, y0); y < std::min(y1, p.height - 1); ++y) {
            for (int x = 1; x + 1 < p.width; ++x) {
                const size_t i = p.Index(x, y);
                // Pixels of open water, or of a channel already marked, keep their colour: relief
                // is for land alone.
                if (p.water[i] != kLand) continue;
                // Light from the upper left: slopes facing it are lit, those turned away in shade.
                const double slope = (p.relief[p.Index(x - 1, y - 1)] - p.relief[p.Index(x + 1, y + 1)]) * 40.0;
                // The factor stays between 0.58 and 1.36, so steep ground keeps its texture. A
                // height difference of 0.005 gives a slope of 0.2 and a factor of 1.2.
                const double factor = 1.0 + std::clamp(slope, -0.42, 0.36);
                art::Pixel& px = p.canvas.At(x, y);
                px.r = art::ClampByte(static_cast<int>(px.r * factor));
                px.g = art::ClampByte(static_cast<int>(px.g * factor));
                px.b = art::ClampByte(static_cast<int>(px.b * factor));
                const double snowLine = 1.1 + 0.05 * p.coarse.At(x / 30.0, y / 30.0);
                if (p.ground[i] == Ground::Rock && p.relief[i] > snowLine) {
                    // Snow thickens with height above the line: 0.05 above gives 0.45 * 220 = 99,
                    // and the full 220 is reached about 0.11 above. It is laid over the shaded
                    // rock, so it takes its own greyer tone where the slope is negative.
                    const int amount = static_cast<int>(std::min(1.0, (p.relief[i] - snowLine) * 9) * 220);
                    const Rgb snow = Mix(Rgb{236, 238, 242}, Rgb{176, 184, 200}, slope < 0 ? 140 : 0);
                    p.Blend(x, y, snow, 1.0, amount);
                }
            }
        }
    });
}

// Needs the marks and distances left by PaintGround. A channel pixel does not count as open water
// here, so beach or reeds would be blended over a river mouth painted earlier.
void PaintOpenWater(Painter& p) {
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const size_t i = p.Index(x, y);
            const int d = p.shoreDistance[i];
            const bool sea = p.ground[i] == Ground::Sea;
            if (p.water[i] == kOpenWater) {
                // Full depth is reached 70 pixels from the coast at sea and 40 in a lake. The
                // square root darkens the sea quickly near land: 7 pixels out the depth is 0.1,
                // but the mix is already 80 of 256.
                const double depth = std::min(1.0, d / (sea ? 70.0 : 40.0));
                Rgb c = sea ? Mix(Rgb{86, 134, 154}, Rgb{36, 64, 96}, static_cast<int>(std::sqrt(depth) * 256))
                            : Mix(Rgb{88, 128, 140}, Rgb{54, 90, 114}, static_cast<int>(depth * 256));
                // Sampled twice as finely down as across, which draws the waves out sideways.
                const double wave = p.fine.At(x / 7.0, y / 3.5);
                c = Vary(c, 5 * wave);
                if (d <= 2)
                    c = Mix(c, Rgb{196, 212, 210}, sea ? 150 : 90);
                else if (d <= 4 && sea)
                    c = Mix(c, Rgb{150, 184, 190}, 70);
                art::Pixel& px = p.canvas.At(x, y);
                px = {c.r, c.g, c.b, 255};
                continue;
            }
            // A beach along the sea, a darker rim of reeds along lakes.
            if (d > 6) continue;
            const HexPoint h = p.HexAt(x, y);
            // Decided by hexes, not by the water nearest the pixel. The pixel's own hex counts
            // too, since wandering borders let land reach into an ocean hex.
            bool byTheSea = p.grid.At(h) == kOcean;
            for (int dir : kRealDirections) {
                HexPoint n;
                if (Neighbour(p.grid, h, dir, &n) && p.grid.At(n) == kOcean) byTheSea = true;
            }
            // Towns, rock and scarps meet the sea without a beach, and get no reeds there either.
            // Elsewhere the sand is full up to distance 4 and thin at 5.
            const Ground g = p.ground[i];
            if (byTheSea && g != Ground::Town && g != Ground::Rock && g != Ground::Scarp && d <= 5)
                p.Blend(x, y, Vary({214, 198, 148}, 6 * p.fine.At(x / 5.0, y / 5.0)), 1.0, d <= 4 ? 255 : 120);
            else if (!byTheSea && d <= 2)
                p.Blend(x, y, {78, 98, 58}, 1.0, 150);
        }
    }
}

// The pixel is passed apart from the painter, and only the noise is read from p, so it need not
// lie on p.canvas.
void FinishPixel(const Painter& p, int x, int y, art::Pixel& px) {
    // A faint print grain, and the whole sheet a touch muted.
    const int g = static_cast<int>(3.0 * p.fine.At(x / 2.3, y / 2.3));
    // The weights add up to 256, so the shift gives a brightness from 0 to 255. It is taken before
    // any channel changes. For (200, 100, 50) it is 124, and an eighth of the way towards it gives
    // (191, 103, 59) before the grain.
    const int l = (px.r * 77 + px.g * 150 + px.b * 29) >> 8;
    px.r = art::ClampByte(px.r + (l - px.r) / 8 + g);
    px.g = art::ClampByte(px.g + (l - px.g) / 8 + g);
    px.b = art::ClampByte(px.b + (l - px.b) / 8 + g);
}

void PaintFinish(Painter& p) {
    ForRowBands(p.height, [&p](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < p.width; ++x) FinishPixel(p, x, y, p.canvas.At(x, y));
    });
}

}  // namespace mkdata::maps
