// The scenario screens and the editor: vt_scen.s16 (scenario and editor buttons), oldescen.s16
// (the prestige and unit table screens), edplshdn.s16 and scendesc.s16.
#include "mkdata/ArtBuilders.h"
#include "mkdata/art/DigitFont.h"
#include "mkdata/art/Pen.h"
#include "mkdata/art/Symbols.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

namespace {

using namespace art;

// A small button painted into a screen picture (the tables' steppers have no art of their
// own: the screens restore them from the picture).
void PaintStepper(Canvas& c, Rect r, bool plus)
{
    const Face face = ButtonFace(Look::Normal, pal::kAmber);
    c.FillRect(r, pal::kInk);
    c.VerticalGradient(r.Inset(1), face.top, face.bottom);
    c.Bevel(r.Inset(1), face.light, face.dark, 1);
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    c.FillRect({cx - 3 + 1, cy + 1, 7, 1}, pal::kBlack);
    c.FillRect({cx - 3, cy, 7, 1}, pal::kBone);
    if (plus) {
        c.FillRect({cx + 1, cy - 3 + 1, 1, 7}, pal::kBlack);
        c.FillRect({cx, cy - 3, 1, 7}, pal::kBone);
    }
}

void PaintArrowInto(Canvas& c, Rect r, bool up)
{
    Canvas b = PaintButton(r.w, r.h, up ? Sym::ArrowUp : Sym::ArrowDown, Look::Normal, pal::kAmber, r.w - 10);
    c.Draw(b, r.x, r.y);
}

// The prestige table: five columns of six turns, each with a turn number, a + and a - and the
// value between; the common value below.
Canvas PrestigeScreen()
{
    Canvas c = MenuBackgroundPicture();
    PaintPanel(c, {12, 176, 776, 290}, {}, 3002);
    PaintTitleBar(c, {20, 184, 760, 26}, 3003);
    PaintWell(c, {18, 232, 612, 170}, Rgb{26, 30, 26}, 3004);
    for (int col = 0; col < 5; ++col) {
        if (col > 0)
            c.BlendRect({20 + 120 * col, 236, 1, 162}, Rgb{120, 110, 80}, 70);
        for (int row = 0; row < 6; ++row) {
            const int x = 120 * col, y = 27 * row;
            PaintWell(c, {23 + x, 242 + y, 27, 14}, Rgb{14, 16, 14}, 0);
            PaintStepper(c, {54 + x, 241 + y, 25, 11}, true);
            PaintWell(c, {80 + x, 243 + y, 34, 14}, Rgb{12, 16, 12}, 0);
            PaintStepper(c, {118 + x, 241 + y, 25, 11}, false);
        }
    }
    PaintWell(c, {200, 414, 206, 20}, Rgb{20, 22, 20}, 3010);
    PaintStepper(c, {414, 419, 25, 11}, true);
    PaintWell(c, {440, 421, 34, 14}, Rgb{12, 16, 12}, 0);
    PaintStepper(c, {478, 419, 25, 11}, false);
    PaintWell(c, {590, 406, 38, 38}, Rgb{28, 30, 26}, 3011);
    return c;
}

// The unit table: twelve rows of name, level and strength with their steppers, the player's
// row below, a scroll bar at the right.
Canvas UnitTableScreen()
{
    Canvas c = MenuBackgroundPicture();
    PaintPanel(c, {48, 40, 560, 432}, {}, 3022);
    PaintTitleBar(c, {56, 48, 544, 26}, 3023);
    for (int row = 0; row <= 12; ++row) {
        const int y = row < 12 ? 25 * row : 312;
        if (row < 12)
            PaintWell(c, {74, 85 + y, 272, 15}, Rgb{18, 22, 18}, 0);
        PaintStepper(c, {365, 86 + y, 25, 11}, true);
        PaintWell(c, {390, 87 + y, 22, 14}, Rgb{12, 16, 12}, 0);
        PaintStepper(c, {416, 86 + y, 25, 11}, false);
        PaintStepper(c, {456, 86 + y, 25, 11}, true);
        PaintWell(c, {482, 87 + y, 22, 14}, Rgb{12, 16, 12}, 0);
        PaintStepper(c, {row < 12 ? 510 : 507, 86 + y, 25, 11}, false);
        if (row < 11)
            c.BlendRect({70, 104 + y, 470, 1}, Rgb{120, 110, 80}, 50);
    }
    c.FillRect({66, 388, 480, 2}, Shade(pal::kBrass, 70));
    PaintArrowInto(c, {551, 80, 25, 25}, true);
    PaintWell(c, {551, 105, 25, 252}, Rgb{16, 18, 16}, 3024);
    c.FillRect({562, 110, 3, 242}, Rgb{40, 44, 40});
    PaintArrowInto(c, {551, 357, 25, 25}, false);
    PaintWell(c, {546, 424, 36, 38}, Rgb{28, 30, 26}, 3025);
    return c;
}

Canvas Pennant(int player)
{
    Canvas c(16, 12);
    c.FillRect({0, 0, 2, 12}, Rgb{60, 50, 36});
    c.Polygon({{2, 1}, {15.5, 4.5}, {2, 8}}, Lift(pal::kPlayer[player], 30));
    c.Polygon({{2, 1}, {15.5, 4.5}, {2, 4.5}}, Lift(pal::kPlayer[player], 60));
    c.Outline(pal::kBlack);
    return c;
}

Canvas Tile(int w, int h, Sym symbol, Rgb accent, Look look, int symbolSize = 0)
{
    return PaintButton(w, h, symbol, look, accent, symbolSize);
}

Canvas DigitButton(int digit, Look look)
{
    Canvas c(26, 26);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look, face);
    DrawNumberCentred(c, 13, 13, digit, look == Look::Lit ? pal::kBrassLight : face.symbol, pal::kBlack, DigitSize::Normal, 2);
    return c;
}

Canvas PlateButton(int w, int h, Look look)
{
    // The palette's and nation slots' plate: the game draws a flag on it at (6, 6).
    Canvas c(w, h);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look, face);
    PaintWell(c, {5, 5, w - 10, h - 10}, Rgb{22, 24, 22}, 0);
    return c;
}

Canvas LocationMarker(Look look)
{
    // Where a scenario takes place, pinned on the map of the choice screen.
    Canvas c(26, 26);
    const Rgb red = look == Look::Lit ? Rgb{236, 70, 50} : pal::kRed;
    c.Ring({13, 13}, 11, 8.6, red);
    c.Ring({13, 13}, 5.4, 3.6, red);
    c.FillRect({12, 0, 2, 7}, red);
    c.FillRect({12, 19, 2, 7}, red);
    c.FillRect({0, 12, 7, 2}, red);
    c.FillRect({19, 12, 7, 2}, red);
    c.Disc({13, 13}, 1.6, look == Look::Lit ? pal::kBrassLight : pal::kBone);
    c.Outline(pal::kBlack);
    return c;
}

Canvas SideButton(int side, Look look)
{
    Canvas c(26, 27);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look, face);
    const Rgb fill = look == Look::Disabled ? face.accent : pal::kSide[side];
    DrawSymbolShadowed(c, Sym::Shield, {4, 4, 18, 19}, {look == Look::Lit ? pal::kBrassLight : face.symbol, fill, fill});
    return c;
}

struct ScenarioButton {
    int art;
    int w;
    int h;
    Sym symbol;
    Rgb accent;
};

constexpr Rgb kSunny{240, 200, 80};
constexpr Rgb kIce{170, 210, 236};
constexpr Rgb kLeaf{110, 160, 70};

// By what each button sets: ground, weather, climate, attack and defence, the editor's tabs and
// tools, night turns.
constexpr ScenarioButton kScenarioButtons[] = {
    {149, 26, 27, Sym::Computer, Rgb{90, 170, 110}},  // player played by the computer
    {150, 26, 27, Sym::Person, pal::kAmber},          // player played by a person
    {156, 32, 25, Sym::DryGround, kSunny},            // ground dry
    {157, 32, 25, Sym::Snowflake, kIce},              // ground frozen; snow
    {158, 32, 25, Sym::Sun, kSunny},                  // fair; night turns on
    {159, 32, 25, Sym::Cloud, kIce},                  // cloudy
    {160, 32, 25, Sym::Rain, kIce},                   // rain
    {161, 32, 25, Sym::Palm, kLeaf},                  // subtropical
    {162, 32, 25, Sym::Desert, kSunny},               // desert
    {163, 32, 25, Sym::Tree, kLeaf},                  // temperate warm
    {164, 32, 25, Sym::Conifer, Rgb{70, 120, 80}},    // temperate cool
    {165, 32, 25, Sym::Mountain, kIce},               // subarctic
    {168, 32, 25, Sym::Sword, pal::kRedLight},        // the side attacks
    {169, 32, 25, Sym::Shield, pal::kSlateLight},     // the side defends
    {174, 26, 26, Sym::PageList, pal::kAmber},        // tab: scenario choice
    {175, 26, 26, Sym::MapSheet, pal::kRedLight},     // tab: map choice
    {176, 26, 26, Sym::Sliders, pal::kAmber},         // tab: overall settings
    {177, 26, 26, Sym::TwoFlags, pal::kRedLight},     // tab: sides and nations
    {178, 26, 26, Sym::VictoryHex, pal::kBrassLight}, // tool: victory hex
    {179, 26, 26, Sym::TriggerHex, pal::kAmber},      // tool: trigger hex
    {183, 32, 25, Sym::Moon, pal::kBrassLight},       // night turns off
};

constexpr uint32_t kScenLit = 36;
constexpr uint32_t kScenDisabled = 72;

uint32_t ScenFrame(int art) { return static_cast<uint32_t>(art - 142); }

}  // namespace

void DrawOldScenarioArt(ArtFrames& frames)
{
    frames.Put(0, PrestigeScreen());
    Canvas panel(256, 200);
    PaintPanel(panel, panel.Bounds(), {}, 3031);
    PaintWell(panel, panel.Bounds().Inset(10), Rgb{22, 26, 22}, 3032);
    frames.Put(3, panel);
    frames.Put(4, UnitTableScreen());
    for (int player = 0; player < 4; ++player)
        frames.Put(static_cast<uint32_t>(6 + player), Pennant(player));
    frames.FillSpares();
}

void DrawScenarioArt(ArtFrames& frames)
{
    // Hover outlines: a list row, a radio button, a value box, a palette button.
    frames.Put(1, PaintHoverOutline(267, 28, pal::kAmber));
    frames.Put(2, PaintHoverOutline(32, 25, pal::kAmber));
    frames.Put(4, PaintHoverOutline(41, 27, pal::kAmber));
    frames.Put(6, PaintHoverOutline(34, 27, pal::kAmber));
    frames.PutButton(ScenFrame(151), 0, kScenLit, kScenDisabled, LocationMarker);
    frames.PutButton(ScenFrame(154), 0, kScenLit, kScenDisabled, [](Look look) { return PaintValueBox(41, 27, look); });
    frames.PutButton(ScenFrame(184), 0, kScenLit, kScenDisabled, [](Look look) { return PaintValueBox(59, 27, look); });
    frames.PutButton(ScenFrame(155), 0, kScenLit, kScenDisabled, [](Look look) { return PaintListRow(267, 28, look); });
    frames.PutButton(ScenFrame(167), 0, kScenLit, kScenDisabled, [](Look look) { return PlateButton(34, 27, look); });
    for (int player = 0; player < 4; ++player)
        frames.PutButton(ScenFrame(170 + player), 0, kScenLit, kScenDisabled,
                         [player](Look look) { return DigitButton(player + 1, look); });
    for (int side = 0; side < 2; ++side)
        frames.PutButton(ScenFrame(181 + side), 0, kScenLit, kScenDisabled,
                         [side](Look look) { return SideButton(side, look); });
    for (const ScenarioButton& b : kScenarioButtons)
        frames.PutButton(ScenFrame(b.art), 0, kScenLit, kScenDisabled,
                         [&b](Look look) { return Tile(b.w, b.h, b.symbol, b.accent, look, b.h - 8); });
    frames.FillSpares(26, 26);
}

void DrawEditorSideArt(ArtFrames& frames)
{
    // The sides screen's column headings: players, side, first nation, the other nations,
    // air-mission points, starting prestige.
    const Sym headings[] = {Sym::Person, Sym::Shield, Sym::ScenarioFlag, Sym::TwoFlags, Sym::Plane, Sym::Coins};
    for (uint32_t i = 0; i < 6; ++i) {
        Canvas c(60, 24);
        c.FillRect(c.Bounds(), pal::kInk);
        c.VerticalGradient(c.Bounds().Inset(1), Rgb{84, 76, 52}, Rgb{52, 46, 30});
        c.Bevel(c.Bounds().Inset(1), Rgb{160, 140, 90}, Rgb{24, 20, 12}, 1);
        DrawSymbolShadowed(c, headings[i], {21, 3, 18, 18}, {pal::kBone, pal::kAmber, Rgb{68, 60, 40}});
        frames.Put(i, c);
    }
}

void DrawScenarioDescriptionArt(ArtFrames& frames)
{
    for (int lit = 0; lit < 2; ++lit) {
        Canvas c(403, 142);
        PaintPanel(c, c.Bounds(), {.rivets = false}, 3041);
        PaintWell(c, c.Bounds().Inset(7), Rgb{18, 22, 20}, 3042);
        if (lit)
            c.FrameRect(c.Bounds().Inset(1), pal::kBrassLight);
        frames.Put(static_cast<uint32_t>(lit), c);
    }
    frames.FillSpares();
}

}  // namespace mkdata
