// The marks drawn on the map: hex.s16 (the selection hex), olduInfo.s16 (deployment zones and
// the target marker), vicflags.s16 (objectives), leaders.s16 and strngm.s16 (strength tags).
#include <string>

#include "mkdata/ArtBuilders.h"
#include "mkdata/art/DigitFont.h"
#include "mkdata/art/Pen.h"
#include "mkdata/art/Symbols.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

namespace {

using namespace art;

// The map's hex: the first and last column inside it on each of its 50 rows, from its top-left
// corner (a hex is drawn at its centre less 29 across and 24 down).
constexpr int kHexW = 61;
constexpr int kHexH = 50;
constexpr int kHexSpans[kHexH][2] = {
    {15, 45}, {14, 46}, {13, 46}, {13, 47}, {12, 47}, {12, 48}, {11, 49}, {10, 49}, {10, 50}, {9, 50},
    {9, 51},  {8, 52},  {7, 52},  {7, 53},  {6, 53},  {5, 54},  {5, 55},  {4, 55},  {4, 56},  {3, 56},
    {2, 57},  {2, 58},  {1, 58},  {1, 59},  {0, 59},  {0, 60},  {1, 59},  {1, 58},  {2, 58},  {2, 57},
    {3, 57},  {4, 56},  {4, 55},  {5, 55},  {5, 54},  {6, 54},  {7, 53},  {7, 52},  {8, 52},  {8, 51},
    {9, 50},  {10, 50}, {10, 49}, {11, 49}, {11, 48}, {12, 47}, {13, 47}, {13, 46}, {14, 46}, {14, 45},
};

bool InHex(int x, int y)
{
    return y >= 0 && y < kHexH && x >= kHexSpans[y][0] && x <= kHexSpans[y][1];
}

// How far a pixel of the hex lies from its edge: 0 on the rim.
int EdgeDistance(int x, int y)
{
    for (int d = 0; d < 6; ++d) {
        for (int dy = -d - 1; dy <= d + 1; ++dy)
            for (int dx = -d - 1; dx <= d + 1; ++dx)
                if ((std::abs(dx) == d + 1 || std::abs(dy) == d + 1) && !InHex(x + dx, y + dy))
                    return d;
    }
    return 6;
}

Canvas SelectionHex()
{
    Canvas c(kHexW, kHexH);
    for (int y = 0; y < kHexH; ++y) {
        for (int x = 0; x < kHexW; ++x) {
            if (!InHex(x, y))
                continue;
            const int d = EdgeDistance(x, y);
            if (d == 0)
                c.Plot(x, y, Rgb{40, 30, 8});
            else if (d <= 2)
                c.Plot(x, y, d == 1 ? pal::kBrassLight : pal::kAmber);
            else if (d == 3)
                c.Blend(x, y, pal::kAmber, 120);
            else if ((x + y) % 6 == 0 && (x / 2 + y) % 2 == 0)
                c.Blend(x, y, pal::kBrassLight, 140);
        }
    }
    return c;
}

// A hex-shaped marker placed through its offsets on the hex of its centre.
S16Frame HexMarker(const Canvas& art, int drawX, int drawY)
{
    // The game places it at the centre less (drawX, drawY) plus its offsets; the hex's
    // top-left is the centre less (29, 24).
    S16Frame f = art.ToFrame();
    f.xOffset = drawX - 29;
    f.yOffset = drawY - 24;
    f.canvasWidth = f.width + static_cast<uint32_t>(std::max(0, f.xOffset));
    f.canvasHeight = f.height + static_cast<uint32_t>(std::max(0, f.yOffset));
    return f;
}

Canvas ZoneHex(Rgb color, int pattern)
{
    // Hatching in the player's colour lets the country show through.
    Canvas c(kHexW, kHexH);
    for (int y = 0; y < kHexH; ++y) {
        for (int x = 0; x < kHexW; ++x) {
            if (!InHex(x, y))
                continue;
            const int d = EdgeDistance(x, y);
            const bool hatch = pattern == 0 ? (x + y) % 5 == 0 : (pattern == 1 ? (x - y + 100) % 5 == 0 : (x % 4 == 0 && y % 4 == 0));
            if (d == 0)
                c.Plot(x, y, Shade(color, 50));
            else if (d <= 2)
                c.Plot(x, y, Lift(color, 40));
            else if (hatch)
                c.Plot(x, y, color);
        }
    }
    return c;
}

Canvas TargetMarker()
{
    // Red corner brackets round a unit that the current unit can attack.
    Canvas c(kHexW, kHexH);
    const Rgb red = pal::kRedLight;
    const Rect box{12, 8, 37, 34};
    for (int i = 0; i < 9; ++i) {
        for (int t = 0; t < 2; ++t) {
            c.Plot(box.x + i, box.y + t, red);
            c.Plot(box.x + t, box.y + i, red);
            c.Plot(box.Right() - 1 - i, box.y + t, red);
            c.Plot(box.Right() - 1 - t, box.y + i, red);
            c.Plot(box.x + i, box.Bottom() - 1 - t, red);
            c.Plot(box.x + t, box.Bottom() - 1 - i, red);
            c.Plot(box.Right() - 1 - i, box.Bottom() - 1 - t, red);
            c.Plot(box.Right() - 1 - t, box.Bottom() - 1 - i, red);
        }
    }
    c.Outline(pal::kBlack);
    return c;
}

// The objective marks stand over the hex's flag, which the game draws centred on the hex's
// bottom edge: a gold frame round the flag and a sign above it.
Canvas ObjectiveMarker(bool victory, bool supply)
{
    Canvas c(28, 30);
    const Rgb gold = pal::kBrassLight;
    if (victory) {
        c.FrameRect({2, 10, 24, 17}, gold);
        c.FrameRect({1, 9, 26, 19}, pal::kBlack);
    }
    Canvas signs(28, 30);
    const Rect left{supply && victory ? 3 : 8, 0, 11, 11};
    if (victory) {
        Pen p(signs, {supply ? 14 : 8, 0, 11, 11});
        p.Star(8, 8.4, 8, 3.3, 5, gold);
    }
    if (supply) {
        const Rect box = victory ? Rect{3, 0, 11, 11} : left;
        signs.FillRect({box.x + 1, box.y + 2, 9, 8}, Rgb{150, 112, 64});
        signs.FrameRect({box.x + 1, box.y + 2, 9, 8}, Rgb{70, 48, 24});
        signs.FillRect({box.x + 1, box.y + 5, 9, 2}, pal::kWhite);
    }
    signs.Outline(pal::kBlack);
    c.Draw(signs, 0, 0);
    return c;
}

Canvas LeaderMarker(int side)
{
    Canvas c(12, 12);
    c.Disc({6, 6}, 5.6, pal::kSide[side]);
    Pen p(c, {1, 1, 10, 10});
    p.Star(8, 8.6, 7.6, 3.1, 5, pal::kBrassLight);
    c.Outline(pal::kBlack);
    return c;
}

Canvas TriggerMarker(int side, bool trigger)
{
    Canvas c(11, 11, pal::kBlack);
    c.FillRect({1, 1, 9, 9}, pal::kSide[side]);
    DrawSymbol(c, trigger ? Sym::Lightning : Sym::Shield, {1, 1, 9, 9}, {pal::kWhite, pal::kBrassLight, pal::kSide[side]});
    return c;
}

S16Frame Offset(const Canvas& art, int xOffset, int yOffset)
{
    S16Frame f = art.ToFrame();
    f.xOffset = xOffset;
    f.yOffset = yOffset;
    f.canvasWidth = f.width + static_cast<uint32_t>(xOffset);
    f.canvasHeight = f.height + static_cast<uint32_t>(yOffset);
    return f;
}

// The strength tag under a unit: 0 plain, 1 a unit of the player to move that has acted, 2 a
// campaign core unit.
Canvas StrengthTag(int player, int strength, int kind)
{
    Canvas c(17, 10, pal::kBlack);
    const Rgb color = pal::kPlayer[player];
    if (kind == 1) {
        c.FillRect({1, 1, 15, 8}, Rgb{62, 62, 60});
        c.FillRect({1, 1, 2, 8}, color);
    } else {
        c.VerticalGradient({1, 1, 15, 8}, Lift(color, 24), Shade(color, 80));
    }
    if (kind == 2)
        c.FrameRect(c.Bounds(), pal::kBrassLight);
    const std::string text = std::to_string(strength);
    const int x = 9 - NumberWidth(text, DigitSize::Normal) / 2 + (kind == 1 ? 1 : 0);
    DrawDigits(c, x + 1, 2, text, pal::kBlack, DigitSize::Normal);
    DrawDigits(c, x, 2, text, kind == 1 ? Rgb{170, 170, 164} : pal::kWhite, DigitSize::Normal);
    // The digits' last row touches the frame; keep the bottom rim closed.
    c.FillRect({0, 9, 17, 1}, kind == 2 ? pal::kBrassLight : pal::kBlack);
    return c;
}

}  // namespace

void DrawSelectionHex(ArtFrames& frames) { frames.Put(0, SelectionHex()); }

void DrawMapMarkers(ArtFrames& frames)
{
    // Deployment zones are placed at the centre less (30, 65) plus their offsets.
    frames.Put(0, HexMarker(ZoneHex(Rgb{150, 150, 140}, 2), 30, 65));
    for (int player = 0; player < 4; ++player)
        frames.Put(static_cast<uint32_t>(1 + player), HexMarker(ZoneHex(Lift(pal::kPlayer[player], 40), 0), 30, 65));
    for (int i = 5; i < 16; ++i) {
        const Rgb color = i < 9 ? Lift(pal::kPlayer[i - 5], 50) : (i % 2 ? pal::kBrassLight : pal::kSteel);
        frames.Put(static_cast<uint32_t>(i), HexMarker(ZoneHex(color, 1 + i % 2), 30, 65));
    }
    // The target marker is placed at the centre less (30, 25) plus its offsets.
    frames.Put(16, HexMarker(TargetMarker(), 30, 25));
}

void DrawObjectiveMarkers(ArtFrames& frames)
{
    frames.Put(0, ObjectiveMarker(false, true));
    frames.Put(1, ObjectiveMarker(true, false));
    frames.Put(2, ObjectiveMarker(true, true));
}

void DrawLeaderMarkers(ArtFrames& frames)
{
    // Placed at the unit's centre plus (7, 17) plus the offsets: raised to sit beside the
    // strength tag, inside the hex.
    for (int side = 0; side < 2; ++side) {
        S16Frame f = LeaderMarker(side).ToFrame();
        f.yOffset = -5;
        frames.Put(static_cast<uint32_t>(side), std::move(f));
    }
    // The editor's trigger and reaction marks; their offsets move them from the points the
    // game names (15, 39 and 40 left of the centre, 25 up) into the hex.
    frames.Put(2, Offset(TriggerMarker(1, true), 18, 3));
    frames.Put(3, Offset(TriggerMarker(0, true), 26, 3));
    frames.Put(4, Offset(TriggerMarker(1, false), 43, 14));
    frames.Put(5, Offset(TriggerMarker(0, false), 27, 14));
}

void DrawStrengthTags(ArtFrames& frames)
{
    // Placed at the unit's centre less (30, 25): the offsets put the tag at the hex's lower left.
    for (int player = 0; player < 4; ++player)
        for (int kind = 0; kind < 3; ++kind)
            for (int strength = 0; strength < 22; ++strength)
                frames.Put(static_cast<uint32_t>(player * 66 + kind * 22 + strength),
                           Offset(StrengthTag(player, strength, kind), 13, 37));
}

}  // namespace mkdata
