// The full-screen pictures: st030.s16 (the menu background and the start screen), backgrd.s16
// (the dossier, the scenario choice, the new-equipment panel) and hiscor.s16.
#include <cmath>

#include "mkdata/ArtBuilders.h"
#include "mkdata/art/DigitFont.h"
#include "mkdata/art/Landscape.h"
#include "mkdata/art/Pen.h"
#include "mkdata/art/Symbols.h"
#include "mkdata/art/Title.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

namespace {

using namespace art;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// The menu background: a map sheet, dimmed so that the screens' texts read over it. The
// scenario choice and the editor screens restore their buttons' backgrounds from the copy in
// backgrd.s16, so both sets carry this same picture.
const Canvas& MenuBackgroundImpl()
{
    static const Canvas picture = [] {
        Canvas c(kScreenW, kScreenH, pal::kBlack);
        PaintMapSheet(c, c.Bounds(), {.seed = 20240, .scale = 240, .brightness = 46, .saturation = 190, .gridStep = 100});
        Vignette(c, 120);
        // The sheet lies on a dark table: a border with a brass rule.
        for (int i = 0; i < 6; ++i)
            c.FrameRect(c.Bounds().Inset(i), Mix(Rgb{16, 17, 16}, Rgb{34, 36, 32}, i * 40));
        c.FrameRect(c.Bounds().Inset(6), Shade(pal::kBrassDark, 80));
        return c;
    }();
    return picture;
}

// Where the start screen's ten buttons stand (each restores a margin of 5 pixels round itself
// from the menu background, so this tray is the menu background's own pixels).
constexpr Rect kStartTray{357, 530, 394, 50};

Canvas StartScreen()
{
    Canvas c(kScreenW, kScreenH);
    PaintBattlefieldView(c, 7311);
    const Canvas& menu = MenuBackgroundPicture();
    for (int y = kStartTray.y; y < kStartTray.Bottom(); ++y)
        for (int x = kStartTray.x; x < kStartTray.Right(); ++x)
            c.At(x, y) = menu.At(x, y);
    const Rect rim{kStartTray.x - 3, kStartTray.y - 3, kStartTray.w + 6, kStartTray.h + 6};
    c.FrameRect(rim, pal::kBlack);
    c.FrameRect(rim.Inset(1), Shade(pal::kBrass, 80));
    c.FrameRect(rim.Inset(2), Rgb{24, 24, 20});
    for (int i = 0; i < 4; ++i)
        c.BlendRect({rim.x + 4 + i, rim.Bottom() + i, rim.w, 1}, pal::kBlack, 90 - i * 20);
    PaintGameTitle(c, 400, 34);
    return c;
}

void PaintSheet(Canvas& c, Rect r, uint32_t seed)
{
    // A sheet of the service record: dark olive card, ruled lines, a stamped border.
    c.FillRect(r, Rgb{30, 34, 26});
    c.VerticalGradient(r.Inset(1), Rgb{58, 62, 44}, Rgb{44, 48, 34});
    c.Grain(r.Inset(1), 6, seed);
    for (int y = r.y + 28; y < r.Bottom() - 8; y += 16)
        c.BlendRect({r.x + 10, y, r.w - 20, 1}, Rgb{90, 96, 70}, 70);
    c.FrameRect(r.Inset(4), Rgb{86, 80, 54});
    c.Bevel(r, Rgb{92, 96, 72}, Rgb{16, 18, 14}, 1);
}

Canvas Dossier()
{
    Canvas c(kScreenW, kScreenH, Rgb{26, 24, 22});
    PaintPanel(c, c.Bounds(), {.base = {40, 38, 34}, .light = {90, 86, 74}, .dark = {10, 10, 8}, .grain = 8}, 811);
    // The left page: the commander's name, the results, the tallies.
    const Rect page{10, 34, 414, 530};
    PaintSheet(c, page, 812);
    PaintTitleBar(c, {14, 38, 406, 8}, 820);
    // The commander's photograph: a portrait in silhouette, clipped to the page.
    const Rect photo{24, 52, 104, 88};
    c.FillRect(photo, Rgb{210, 200, 170});
    c.VerticalGradient(photo.Inset(4), Rgb{86, 90, 80}, Rgb{50, 52, 46});
    DrawSymbol(c, Sym::Person, {40, 62, 72, 78}, {Rgb{26, 28, 24}, Rgb{60, 40, 30}, Rgb{26, 28, 24}});
    c.FillRect({photo.x, photo.Bottom() - 4, photo.w, 4}, Rgb{210, 200, 170});
    c.Grain(photo, 6, 824);
    c.Polygon({{18, 50}, {40, 50}, {18, 68}}, Rgb{120, 110, 90});
    c.Polygon({{134, 134}, {134, 144}, {118, 144}}, Rgb{120, 110, 90});
    // A red band across the corner: the file's marking.
    c.BlendPolygon({{300, 36}, {330, 36}, {424, 130}, {424, 160}}, pal::kRed, 150);
    PaintWell(c, {156, 49, 248, 24}, Rgb{22, 26, 20}, 813);
    // The result counts beside their level names.
    for (int i = 0; i < 4; ++i) {
        PaintWell(c, {222, 157 + 16 * i, 36, 17}, Rgb{22, 26, 20}, 814);
        c.FillRect({264, 165 + 16 * i, 140, 1}, Rgb{86, 90, 66});
    }
    // Kills above, losses below: four columns of two rows each, an icon over each box.
    for (int block = 0; block < 2; ++block) {
        const int top = block == 0 ? 290 : 423;
        PaintWell(c, {12, top, 200, 88}, Rgb{34, 38, 28}, 815 + block);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                PaintWell(c, {15 + 49 * col, (block == 0 ? 326 : 459) + 33 * row, 46, 16}, Rgb{14, 18, 14}, 0);
        // A stripe of the side's colour marks the block: green for kills, red for losses.
        c.FillRect({214, top + 4, 4, 80}, block == 0 ? pal::kGreen : pal::kRed);
    }
    // A stamped seal in the page's corner.
    {
        Pen p(c, {300, 300, 100, 100});
        p.Ring(8, 8, 7.4, 6.8, Rgb{96, 60, 42});
        p.Ring(8, 8, 6, 5.6, Rgb{96, 60, 42});
        p.Star(8, 8, 4.6, 1.9, 5, Rgb{96, 60, 42});
    }
    // The right side: the medal case, dark green cloth with eighteen sunk places.
    const Rect tray{424, 56, 368, 402};
    c.FillRect(tray, pal::kBlack);
    c.VerticalGradient(tray.Inset(2), Rgb{28, 46, 34}, Rgb{18, 30, 22});
    c.Grain(tray.Inset(2), 7, 818);
    c.Bevel(tray, Rgb{80, 74, 52}, Rgb{8, 8, 6}, 2);
    c.FrameRect(tray.Inset(4), Shade(pal::kBrass, 70));
    const int xs[] = {435, 502, 569, 636, 703};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            if (row == 3 && col >= 3)
                continue;
            const Rect slot{xs[col] - 2, 70 + 99 * row - 2, 53, 78};
            c.FillRect(slot, Rgb{12, 20, 14});
            c.InnerShadow(slot, 3, 140);
        }
    }
    // The buttons' plate.
    PaintWell(c, {684, 530, 86, 40}, Rgb{30, 32, 28}, 819);
    return c;
}

Canvas NewEquipmentPanel()
{
    Canvas c(578, 472);
    PaintPanel(c, c.Bounds(), {}, 821);
    PaintTitleBar(c, {8, 8, 562, 26}, 822);
    PaintWell(c, {16, 44, 546, 410}, Rgb{24, 28, 26}, 823);
    return c;
}

Canvas HighScoreBoard()
{
    Canvas c(kScreenW, kScreenH, Rgb{20, 20, 18});
    PaintPanel(c, {60, 24, 680, 560}, {.base = {46, 44, 40}, .light = {110, 104, 88}, .dark = {8, 8, 6}, .grain = 8}, 831);
    // A wreath round a star above the table.
    {
        Pen p(c, {340, 28, 120, 96}, 40, 32);
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 7; ++i) {
                const double t = 0.35 + i * 0.33;
                const double x = 20 + side * 13 * std::sin(t), y = 16 - 12 * std::cos(t) + 2;
                p.Oval(x, y, 1.6, 3.2, i % 2 ? pal::kBrassDark : pal::kBrass);
            }
        }
        p.Star(20, 16, 8, 3.3, 5, pal::kBrassLight);
        p.Star(20, 16, 5.4, 2.2, 5, pal::kBrass);
    }
    for (int k = 0; k < 5; ++k) {
        const int y = 130 + 37 * k;
        PaintWell(c, {148, y - 4, 35, 34}, Rgb{24, 24, 22}, 0);
        PaintWell(c, {186, y - 3, 491, 22}, Rgb{18, 22, 18}, 832 + k);
        // The place, in brass.
        DrawNumberCentred(c, 128, y + 12, k + 1, pal::kBrassLight, pal::kBlack, DigitSize::Normal, 2);
    }
    c.FillRect({100, 330, 600, 2}, Shade(pal::kBrass, 60));
    // Below the table, the theatre of the campaigns won, in a brass frame.
    const Rect inset{110, 350, 580, 176};
    c.FillRect(inset.Inset(-4), pal::kBlack);
    c.FrameRect(inset.Inset(-3), pal::kBrassDark);
    c.FrameRect(inset.Inset(-2), pal::kBrass);
    PaintMapSheet(c, inset, {.seed = 4471, .scale = 150, .brightness = 58, .saturation = 150, .gridStep = 58});
    c.InnerShadow(inset, 4, 140);
    PaintWell(c, {716, 536, 46, 44}, Rgb{30, 30, 26}, 838);
    return c;
}

Canvas TextPanel(int w, int h, uint32_t seed)
{
    Canvas c(w, h);
    PaintPanel(c, c.Bounds(), {}, seed);
    PaintWell(c, c.Bounds().Inset(12), Rgb{22, 26, 24}, seed + 1);
    return c;
}

}  // namespace

const Canvas& MenuBackgroundPicture() { return MenuBackgroundImpl(); }

void DrawMenuBackgrounds(ArtFrames& frames)
{
    frames.Put(0, MenuBackgroundPicture());
    frames.Put(1, StartScreen());
}

void DrawScreenBackgrounds(ArtFrames& frames)
{
    frames.Put(0, Dossier());
    frames.Put(1, MenuBackgroundPicture());
    frames.Put(2, NewEquipmentPanel());
}

void DrawHighScoreArt(ArtFrames& frames)
{
    frames.Put(0, HighScoreBoard());
    frames.Put(1, TextPanel(560, 260, 841));
}

}  // namespace mkdata
