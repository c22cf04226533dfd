// fla31a.s16: the nations' flags (frame = nation - 1) and the strategic map's unit markers.
#include <cmath>
#include <functional>

#include "mkdata/ArtBuilders.h"
#include "mkdata/art/Pen.h"

namespace mkdata {

namespace {

using namespace art;

// Frames 31 and 62 in DrawFlags are one and two times this count. Raised to 32 on its own, it
// would send the last flag to frame 31, which nation 1's marker already holds, and that flag would
// be dropped.
constexpr int kNations = 31;
constexpr int kFlagW = 20;
constexpr int kFlagH = 12;

// Flag colours, a little dulled so that they sit with the rest of the art.
constexpr Rgb kRed{196, 40, 40};
constexpr Rgb kBlue{34, 58, 134};
constexpr Rgb kSky{88, 160, 210};
constexpr Rgb kWhite{232, 230, 222};
constexpr Rgb kYellow{240, 196, 40};
constexpr Rgb kBlack{24, 24, 24};
constexpr Rgb kGreen{34, 120, 60};

// Splits the field into near-equal bands, left to right when vertical, else top to bottom. Each
// edge is multiplied before it is divided and each size is the distance to the next edge, so the
// bands meet without gaps: three vertical ones start at 0, 6 and 13 and are 6, 7 and 7 wide.
void Bands(Canvas& c, std::initializer_list<Rgb> colors, bool vertical)
{
    const int n = static_cast<int>(colors.size());
    int i = 0;
    for (Rgb color : colors) {
        if (vertical)
            c.FillRect({i * kFlagW / n, 0, (i + 1) * kFlagW / n - i * kFlagW / n, kFlagH}, color);
        else
            c.FillRect({0, i * kFlagH / n, kFlagW, (i + 1) * kFlagH / n - i * kFlagH / n}, color);
        ++i;
    }
}

// The pen's grid is the flag's own 20 x 12, so x, y and r are in flag pixels and may be fractions.
void Star(Canvas& c, double x, double y, double r, Rgb color)
{
    Pen p(c, {0, 0, kFlagW, kFlagH}, kFlagW, kFlagH);
    p.Star(x, y, r, r * 0.42, 5, color);
}

// Later strokes cover earlier ones, so the order matters: ground, white diagonals, white cross two
// pixels wide, then red over the first pixel of each arm. On the full field the white takes rows 5
// and 6, the red only row 5.
void UnionCanton(Canvas& c, Rect r)
{
    c.FillRect(r, kBlue);
    c.Line(r.x, r.y, r.Right() - 1, r.Bottom() - 1, kWhite);
    c.Line(r.Right() - 1, r.y, r.x, r.Bottom() - 1, kWhite);
    c.FillRect({r.x, r.y + r.h / 2 - 1, r.w, 2}, kWhite);
    c.FillRect({r.x + r.w / 2 - 1, r.y, 2, r.h}, kWhite);
    c.FillRect({r.x, r.y + r.h / 2 - 1, r.w, 1}, kRed);
    c.FillRect({r.x + r.w / 2 - 1, r.y, 1, r.h}, kRed);
}

// The design of each nation's flag on a 20 x 12 field. Nations past the twentieth have no
// country of their own; they get plain bands and a badge.
void DrawFlagField(Canvas& c, int nation)
{
    switch (nation) {
    case 1:  // United States
        for (int y = 0; y < kFlagH; ++y)
            c.FillRect({0, y, kFlagW, 1}, y % 2 == 0 ? kRed : kWhite);
        c.FillRect({0, 0, 9, 7}, kBlue);
        // Staggers the dots: rows 1 and 5 start at x = 1, row 3 at x = 2, and the step of 2 keeps
        // them inside the 9 x 7 blue.
        for (int y = 1; y < 7; y += 2)
            for (int x = 1 + (y / 2) % 2; x < 9; x += 2)
                c.Plot(x, y, kWhite);
        break;
    case 2: Bands(c, {kWhite, kBlue, kRed}, false); break;
    case 3:
        c.Fill(kRed);
        Star(c, 4, 3.6, 2.8, kYellow);
        c.Plot(8, 1, kYellow);
        c.Plot(9, 3, kYellow);
        c.Plot(9, 5, kYellow);
        c.Plot(8, 7, kYellow);
        break;
    case 4:
        c.Fill(kRed);
        Star(c, 10, 6.3, 4.4, kYellow);
        break;
    case 5:
        c.Fill(kRed);
        c.FillRect({0, 0, kFlagW, 2}, kBlue);
        c.FillRect({0, 10, kFlagW, 2}, kBlue);
        c.FillRect({0, 2, kFlagW, 1}, kWhite);
        c.FillRect({0, 9, kFlagW, 1}, kWhite);
        c.Disc({6.5, 6}, 2.6, kWhite);
        Star(c, 6.5, 6.2, 2.3, kRed);
        break;
    case 6:
        c.Fill(kWhite);
        c.Disc({10, 6}, 3.4, kBlue);
        c.Polygon({{6.4, 4.4}, {13.6, 6.8}, {13.6, 4.4}, {10, 2.6}}, kRed);
        c.Disc({10, 4.9}, 2.4, kRed);
        // The casts drop the fractions, so {2.5, 1.8} becomes a mark at column 2, row 1.
        for (const Point& q : std::initializer_list<Point>{{2.5, 1.8}, {15.5, 1.8}, {2.5, 9}, {15.5, 9}})
            c.FillRect({static_cast<int>(q.x), static_cast<int>(q.y), 2, 1}, kBlack);
        break;
    case 7:
        c.Fill(kRed);
        c.FillRect({0, 2, kFlagW, 8}, kWhite);
        c.FillRect({0, 4, kFlagW, 4}, kBlue);
        break;
    case 8: Bands(c, {kBlack, kRed, kYellow}, false); break;
    case 9: UnionCanton(c, {0, 0, kFlagW, kFlagH}); break;
    case 10: Bands(c, {kBlue, kWhite, kRed}, true); break;
    case 11:
        c.Fill(kWhite);
        c.Disc({10, 6}, 3.6, kRed);
        break;
    case 12:
        Bands(c, {kRed, kWhite}, false);
        c.Disc({4, 3}, 2.2, kWhite);
        // The ground colour laid one pixel to the right cuts the white disc to a crescent, so it
        // has to follow it.
        c.Disc({5, 3}, 2, kRed);
        c.Plot(7, 2, kWhite);
        c.Plot(8, 3, kWhite);
        c.Plot(7, 4, kWhite);
        break;
    case 13: Bands(c, {kRed, kWhite}, false); break;
    case 14:
        c.Fill(kBlue);
        UnionCanton(c, {0, 0, 10, 6});
        Star(c, 5, 9, 2, kWhite);
        for (const Point& q : std::initializer_list<Point>{{15, 2.5}, {13, 6}, {17, 6.5}, {15, 10}})
            Star(c, q.x, q.y, 1.3, kWhite);
        break;
    case 15:
        Bands(c, {kRed, kBlue, kRed}, true);
        c.FillRect({2, 3, 3, 1}, kYellow);
        c.Disc({3.5, 5.5}, 1.2, kYellow);
        c.FillRect({2, 7, 3, 2}, kYellow);
        break;
    case 16:
        c.Fill(kRed);
        c.FillRect({0, 0, 10, 6}, kBlue);
        Star(c, 5, 3, 2.4, kWhite);
        c.Disc({5, 3}, 1.2, kWhite);
        break;
    case 17: Bands(c, {kSky, kYellow}, false); break;
    case 18:
        c.Fill(kSky);
        c.Disc({11, 5}, 2.4, kYellow);
        for (int i = 0; i < 8; ++i) {
            // Eight rays, 45 degrees apart. The cast cuts down to a whole pixel: i = 1 gives 13.55
            // and 7.55, plotted at 13, 7.
            const double a = i * 3.14159 / 4;
            c.Plot(static_cast<int>(11 + std::cos(a) * 3.6), static_cast<int>(5 + std::sin(a) * 3.6), kYellow);
        }
        c.FillRect({1, 0, 1, kFlagH}, kYellow);
        c.FillRect({8, 9, 6, 1}, kYellow);
        break;
    case 19:
        for (int y = 0; y < kFlagH; ++y)
            c.FillRect({0, y, kFlagW, 1}, y % 2 == 0 ? kRed : kWhite);
        c.FillRect({0, 0, 10, 7}, kBlue);
        c.Disc({3.6, 3.5}, 2.4, kYellow);
        c.Disc({4.5, 3.5}, 2.1, kBlue);
        Star(c, 7.2, 3.5, 1.8, kYellow);
        break;
    case 20:
        c.Fill(kSky);
        c.Ring({10, 6}, 4, 2.8, kWhite);
        c.FillRect({7, 5, 6, 1}, kWhite);
        c.FillRect({9, 3, 1, 6}, kWhite);
        break;
    default: {
        // Invented flags for the nations without a country: bands, then a badge.
        static const Rgb bands[][3] = {
            {{90, 110, 60}, {220, 210, 170}, {90, 110, 60}}, {{150, 40, 40}, {40, 40, 40}, {150, 40, 40}},
            {{40, 90, 140}, {220, 200, 80}, {40, 90, 140}},  {{40, 100, 60}, {230, 230, 220}, {160, 40, 40}},
            {{110, 40, 90}, {220, 190, 60}, {110, 40, 90}},  {{200, 120, 40}, {40, 60, 110}, {200, 120, 40}},
            {{60, 60, 60}, {200, 60, 40}, {230, 230, 220}},  {{30, 120, 120}, {230, 230, 220}, {30, 120, 120}},
            {{170, 150, 90}, {80, 60, 40}, {170, 150, 90}},  {{50, 50, 120}, {210, 40, 40}, {230, 230, 220}},
            {{120, 130, 60}, {60, 70, 30}, {230, 200, 90}},
        };
        // Nations 21 to 31 take rows 0 to 10 in order, and 32 would wrap to row 0. A nation of 0
        // or less also lands in this branch and would give a negative index, so callers must count
        // from 1.
        const auto& b = bands[(nation - 21) % 11];
        Bands(c, {b[0], b[1], b[2]}, nation % 2 == 0);
        Star(c, 10, 6.2, 3.2, nation % 3 == 0 ? kYellow : kWhite);
        break;
    }
    }
}

// The colour a nation's units show on the strategic map.
Rgb NationColor(int nation)
{
    Canvas field(kFlagW, kFlagH);
    DrawFlagField(field, nation);
    // The flag's most common colour, by a coarse count.
    int best = 0;
    Rgb color{};
    // Sampling every second pixel gives 60 samples, each compared with all 60. Only even rows are
    // read, so nation 1's white stripes and stars are not counted: red has 40 samples, blue 20.
    for (int y = 0; y < kFlagH; y += 2) {
        for (int x = 0; x < kFlagW; x += 2) {
            const Rgb c = field.ColorAt(x, y);
            int n = 0;
            for (int yy = 0; yy < kFlagH; yy += 2)
                for (int xx = 0; xx < kFlagW; xx += 2) {
                    const Rgb d = field.ColorAt(xx, yy);
                    n += (d.r == c.r && d.g == c.g && d.b == c.b) ? 1 : 0;
                }
            // A strict comparison lets the colour met first, from the top left, win a tie. Nation
            // 13 has 30 red and 30 white samples and comes out red.
            if (n > best) {
                best = n;
                color = c;
            }
        }
    }
    return color;
}

Canvas Flag(int nation)
{
    // The field waves a little and has a dark edge; its corners are clear.
    Canvas field(kFlagW, kFlagH);
    DrawFlagField(field, nation);
    // Applies to the flag picture alone; NationColor draws its own field and counts the colours as
    // DrawFlagField left them.
    field.Mute(30, 96);
    // The wave moves a column by at most one row, so the field lands on rows 1 to 13 and columns 1
    // to 20. That leaves a free pixel on every side for the outline, which is drawn last to follow
    // the waved shape.
    Canvas c(kFlagW + 2, kFlagH + 3);
    for (int x = 0; x < kFlagW; ++x) {
        const int wave = static_cast<int>(std::lround(std::sin(x * 0.42 + 0.6) * 0.9));
        // The cosine is the slope of the sine above, so the light changes with the tilt of the
        // cloth rather than its height. Column 0 drops one row and is lifted by 11.
        const int light = static_cast<int>(std::cos(x * 0.42 + 0.6) * 14);
        for (int y = 0; y < kFlagH; ++y)
            c.Plot(1 + x, 1 + y + wave + 1, Lift(field.ColorAt(x, y), light));
    }
    c.Outline(Rgb{20, 18, 16});
    return c;
}

// A 5 x 3 block of the nation's colour inside a one-pixel rim; a finished unit gets a grey rim and
// a darker, greyer block.
Canvas Marker(int nation, bool finished)
{
    Canvas c(7, 5, finished ? Rgb{90, 90, 86} : pal::kBlack);
    const Rgb fill = NationColor(nation);
    c.FillRect({1, 1, 5, 3}, finished ? Desaturate(Shade(fill, 70), 180) : fill);
    return c;
}

}  // namespace

void DrawFlags(ArtFrames& frames)
{
    // Nation 7, for example, fills frames 6, 37 and 68. The set needs 93 frames, or Finish fails
    // on the first index past its end.
    for (int nation = 1; nation <= kNations; ++nation) {
        const uint32_t i = static_cast<uint32_t>(nation - 1);
        frames.Put(i, Flag(nation));
        frames.Put(31 + i, Marker(nation, false));
        frames.Put(62 + i, Marker(nation, true));
    }
}

}  // namespace mkdata
