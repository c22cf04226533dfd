// The panels laid over the map and the menus: purchase.s16, brf30.s16, loadsave.s16,
// dialog.s16, mainbar.s16, audio.s16, airset.s16, gamefunc.s16, deploy.s16.
#include "mkdata/ArtBuilders.h"
#include "mkdata/art/DigitFont.h"
#include "mkdata/art/Pen.h"
#include "mkdata/art/Silhouettes.h"
#include "mkdata/art/Symbols.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

namespace {

using namespace art;

Canvas Panel(int w, int h, uint32_t seed, const PanelStyle& style = {})
{
    Canvas c(w, h);
    PaintPanel(c, c.Bounds(), style, seed);
    return c;
}

// A frame placed inside a larger canvas, so that it lands on the panel's origin plus its offset.
S16Frame Placed(const Canvas& c, int xOffset, int yOffset)
{
    S16Frame f = c.ToFrame();
    f.xOffset = xOffset;
    f.yOffset = yOffset;
    // The side offset is counted twice, as a margin left and right, but the top offset once. A 223
    // by 250 panel placed at 2, 4 therefore reports a canvas of 227 by 254. Offsets must not be
    // negative, since the casts to unsigned would wrap.
    f.canvasWidth = f.width + 2 * static_cast<uint32_t>(xOffset);
    f.canvasHeight = f.height + static_cast<uint32_t>(yOffset);
    return f;
}

// The purchase screen's class buttons, in the order of its button row.
constexpr Silhouette kClassButtons[] = {Silhouette::AirDefense, Silhouette::Antitank, Silhouette::Artillery,
                                        Silhouette::Infantry,   Silhouette::Recon,    Silhouette::Tank,
                                        Silhouette::Helicopter};

Canvas ClassButton(Silhouette kind, Look look)
{
    Canvas c(53, 45);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look, face);
    // The vehicle gets a canvas of its own so that the shadow is cast from its outline and not
    // from the button face already painted on c.
    Canvas shape(53, 45);
    DrawSilhouette(shape, kind, {5, 6, 43, 30}, face.symbol, Mix(face.top, face.bottom, 128));
    // The shadow has to go down before the vehicle is drawn over it. A disabled button gets none
    // and looks flat.
    if (look != Look::Disabled)
        c.CastShadow(shape, 0, 0, 1, 1, 170);
    c.Draw(shape, 0, 0);
    // A ground line under the vehicle.
    c.FillRect({7, 37, 39, 1}, look == Look::Disabled ? face.light : Shade(face.symbol, 60));
    return c;
}

Canvas PurchaseLeft()
{
    Canvas c = Panel(82, 505, 901);
    PaintWell(c, {19, 20, 38, 32}, Rgb{20, 24, 20}, 902);
    // One well per entry of kClassButtons, 58 apart: the first starts at row 84, the seventh at
    // 432 and ends at 483, inside the 505 rows. At 59 by 51 a well leaves 3 pixels on every side
    // of a 53 by 45 class button.
    for (int i = 0; i < 7; ++i)
        PaintWell(c, {8, 84 + 58 * i, 59, 51}, Rgb{26, 30, 26}, 903 + i);
    return c;
}

Canvas PurchaseMiddle()
{
    // Shared by the purchase screen and the force overview, which lay out different things on
    // it: a plain well with a faint grid.
    Canvas c = Panel(512, 505, 911);
    const Rect well{12, 14, 488, 478};
    PaintWell(c, well, Rgb{30, 34, 30}, 912);
    // Grid lines start one step inside the well and stop short of its rim, 4 pixels at the top and
    // 2 at the bottom, so that they don't cross the sunken edge. The horizontal lines below do the
    // same at left and right.
    for (int x = well.x + 16; x < well.Right(); x += 16)
        c.BlendRect({x, well.y + 4, 1, well.h - 6}, Rgb{60, 66, 56}, 60);
    for (int y = well.y + 16; y < well.Bottom(); y += 16)
        c.BlendRect({well.x + 4, y, well.w - 6, 1}, Rgb{60, 66, 56}, 60);
    return c;
}

Canvas PurchaseRight()
{
    Canvas c = Panel(172, 505, 921);
    // Six wells 72 apart, the last covering rows 385 to 446. The tall well beside them ends at row
    // 445, and the bottom one starts at 470, clear of both.
    for (int i = 0; i < 6; ++i)
        PaintWell(c, {10, 25 + 72 * i, 124, 62}, Rgb{26, 30, 26}, 922 + i);
    PaintWell(c, {134, 28, 22, 418}, Rgb{20, 22, 20}, 930);
    PaintWell(c, {10, 470, 152, 34}, Rgb{26, 28, 24}, 931);
    return c;
}

Canvas TopStrip()
{
    Canvas c(800, 22, Rgb{12, 12, 10});
    // The gradient leaves out the first and last rows: row 0 keeps the dark fill and row 21 takes
    // the brass line.
    c.VerticalGradient({0, 1, 800, 20}, Rgb{34, 34, 28}, Rgb{16, 16, 14});
    c.FillRect({0, 21, 800, 1}, Shade(pal::kBrass, 60));
    return c;
}

Canvas BriefingPanel()
{
    // Naming only the base colour leaves the other PanelStyle members at their defaults.
    Canvas c = Panel(532, 260, 941, {.base = {44, 50, 52}});
    PaintTitleBar(c, {8, 8, 516, 24}, 942);
    PaintWell(c, {14, 40, 504, 206}, Rgb{18, 22, 24}, 943);
    return c;
}

// The message box's pieces: brass corners and edges round a dark tile.
Canvas MessagePiece(int which)
{
    Canvas c(16, 16);
    const Rgb rim = pal::kBrass, dark = pal::kBlack;
    // Pieces 0 to 3 are corners, 4 and 5 the top and bottom edges, 6 the left edge. Any other
    // value gives the right edge, so callers should stay within 0 to 7.
    switch (which) {
    case 0: case 1: case 2: case 3: {  // corners: top-left, top-right, bottom-left, bottom-right
        // Only the top-left corner is drawn; the other three are reflections of it, which keeps
        // all four alike when the drawing changes.
        Canvas corner(16, 16);
        corner.FillRect({0, 0, 16, 3}, dark);
        corner.FillRect({0, 0, 3, 16}, dark);
        corner.FillRect({1, 1, 14, 1}, rim);
        corner.FillRect({1, 1, 1, 14}, rim);
        corner.FillRect({3, 3, 6, 2}, Shade(rim, 80));
        corner.FillRect({3, 3, 2, 6}, Shade(rim, 80));
        PaintRivet(corner, 6, 6);
        c = corner;
        // Odd numbers are the right-hand corners and 2 and 3 the bottom ones, so piece 3 is turned
        // both ways.
        if (which == 1 || which == 3)
            c = c.MirroredLeftRight();
        if (which >= 2) {
            // The rows are reversed into a second canvas because doing it in place would overwrite
            // rows still to be read.
            Canvas flipped(16, 16);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    flipped.At(x, 15 - y) = c.At(x, y);
            c = flipped;
        }
        break;
    }
    case 4: case 5:  // top and bottom edges
        // Three dark rows with the brass line in the middle one, at row 1 or row 14. These are the
        // rows the corners use too, so a change here must be made there as well.
        c.FillRect({0, which == 4 ? 0 : 13, 16, 3}, dark);
        c.FillRect({0, which == 4 ? 1 : 14, 16, 1}, rim);
        break;
    default:  // left and right edges
        c.FillRect({which == 6 ? 0 : 13, 0, 3, 16}, dark);
        c.FillRect({which == 6 ? 1 : 14, 0, 1, 16}, rim);
        break;
    }
    return c;
}

Canvas MessageTile()
{
    // Tiles edge to edge: a flat slate with grain that has no gradient to show a seam.
    Canvas c(64, 64, Rgb{30, 36, 40});
    c.Grain(c.Bounds(), 6, 951);
    return c;
}

Canvas LoadSavePanel(Look look)
{
    // Every look starts from the same seeds and layout, and only the finished panel is lightened
    // or muted. The texture and the wells thus stay in place when one look replaces another.
    Canvas c = Panel(412, 440, 961);
    PaintTitleBar(c, {8, 6, 396, 14}, 962);
    PaintWell(c, {30, 18, 330, 120}, Rgb{18, 22, 20}, 963);
    PaintWell(c, {30, 150, 356, 234}, Rgb{22, 26, 22}, 964);
    PaintWell(c, {312, 386, 80, 36}, Rgb{28, 30, 26}, 965);
    if (look == Look::Lit)
        c.Lighten(40);
    else if (look == Look::Disabled)
        c.Mute(200, 80);
    return c;
}

Canvas RequesterPanel()
{
    Canvas c = Panel(412, 160, 971, {.base = {50, 56, 54}});
    PaintWell(c, {16, 12, 380, 136}, Rgb{22, 28, 28}, 972);
    return c;
}

Canvas ItemMark()
{
    // Set at an item's left edge when the mouse is on it; the item's text starts beyond it.
    Canvas c(16, 18);
    // Three triangles from back to front: a black one that remains visible as an outline, the
    // amber body, and a lighter upper half that ends at the middle row, 9.
    c.Polygon({{2, 2}, {14, 9}, {2, 16}}, pal::kBlack);
    c.Polygon({{2, 3}, {12.5, 9}, {2, 15}}, pal::kAmber);
    c.Polygon({{2, 3}, {12.5, 9}, {2, 9}}, pal::kBrassLight);
    return c;
}

Canvas SoundPanel()
{
    Canvas c = Panel(49, 550, 981, {.rivets = false, .pinstripe = false});
    PaintWell(c, {16, 56, 20, 180}, Rgb{18, 20, 18}, 982);
    PaintWell(c, {16, 306, 20, 176}, Rgb{18, 20, 18}, 983);
    for (int i = 0; i < 3; ++i) {
        // The three square wells are not evenly spaced: they go above the first long well, between
        // the two, and below the second, at rows 17 to 46, 269 to 298 and 503 to 532.
        const int y = i == 0 ? 17 : (i == 1 ? 269 : 503);
        PaintWell(c, {9, y, 30, 30}, Rgb{24, 26, 24}, 0);
    }
    return c;
}

Canvas VolumeScale()
{
    // The scale the knob rides beside: loud at the top, a tick for each level.
    Canvas c(12, 172, Rgb{12, 14, 12});
    c.VerticalGradient({1, 1, 10, 170}, Rgb{150, 120, 60}, Rgb{40, 44, 38});
    c.FillRect({4, 1, 4, 170}, Rgb{16, 18, 16});
    for (int level = 0; level <= 15; ++level) {
        // Level 15 lands on row 4 and level 0 on row 169, 11 rows per level, which just fits the
        // 172 rows. Levels 0, 5, 10 and 15 get the long tick.
        const int y = 4 + (15 - level) * 11;
        c.FillRect({1, y, level % 5 == 0 ? 10 : 6, 1}, pal::kBone);
    }
    return c;
}

Canvas FrameCorner(int which)
{
    Canvas c(24, 24);
    c.FillRect({0, 0, 24, 5}, pal::kBlack);
    c.FillRect({0, 0, 5, 24}, pal::kBlack);
    c.FillRect({1, 1, 22, 3}, Shade(pal::kBrass, 85));
    c.FillRect({1, 1, 3, 22}, Shade(pal::kBrass, 85));
    // The light line goes over the outermost row of the brass band, so it must come after the two
    // broad strokes.
    c.FillRect({1, 1, 22, 1}, pal::kBrassLight);
    c.FillRect({1, 1, 1, 22}, pal::kBrassLight);
    PaintRivet(c, 8, 8);
    // Same numbering as the corners in MessagePiece: odd is right, 2 and up is bottom, and the
    // flip again needs a second canvas.
    Canvas out = (which == 1 || which == 3) ? c.MirroredLeftRight() : c;
    if (which >= 2) {
        Canvas flipped(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                flipped.At(x, 23 - y) = out.At(x, y);
        out = flipped;
    }
    return out;
}

// The air missions: the picture of each, and whether it can be had.
enum class Mission { AirDefenseStrike, Strike, Recon, SecondPatrol, Patrol, AirLanding, AirDrop };

Canvas MissionIcon(Mission m, int w, int h, bool available)
{
    Canvas c(w, h);
    const Rgb base = available ? Rgb{46, 56, 62} : Rgb{52, 52, 52};
    c.FillRect(c.Bounds(), pal::kInk);
    c.VerticalGradient(c.Bounds().Inset(1), Lift(base, 14), Shade(base, 80));
    c.Bevel(c.Bounds().Inset(1), available ? Rgb{120, 132, 136} : Rgb{96, 96, 96}, Rgb{16, 18, 20}, 1);
    const Rgb ink = available ? pal::kBone : Rgb{112, 112, 108};
    const Rgb accent = available ? pal::kAmber : Rgb{100, 100, 96};
    const Rgb back = base;
    // Symbol sizes follow from the height. At 64 by 36 the plane is 28 square from x 6 to 33, and
    // the badge 16 square from x 42, so the two don't touch. A narrower icon of the same height
    // would bring them together.
    const int s = h - 8;
    const Rect plane{6, 4, s, s};
    const Rect badge{w - s / 2 - 8, h - s / 2 - 5, s / 2 + 2, s / 2 + 2};
    const Ink inkPlane{ink, accent, back};
    const Ink inkBadge{accent, available ? pal::kRedLight : accent, back};
    // The two missions that bring troops show the transport; the rest show the plane. The badge
    // then tells apart missions with the same aircraft.
    const bool cargo = m == Mission::AirLanding || m == Mission::AirDrop;
    DrawSymbolShadowed(c, cargo ? Sym::Transport : Sym::Plane, plane, inkPlane);
    Sym badgeSym = Sym::Target;
    switch (m) {
    case Mission::AirDefenseStrike: badgeSym = Sym::AirDefenseGun; break;
    case Mission::Strike: badgeSym = Sym::Burst; break;
    case Mission::Recon: badgeSym = Sym::Eye; break;
    case Mission::SecondPatrol: badgeSym = Sym::Clock; break;
    case Mission::Patrol: badgeSym = Sym::Shield; break;
    case Mission::AirLanding: badgeSym = Sym::Soldier; break;
    case Mission::AirDrop: badgeSym = Sym::Parachute; break;
    }
    DrawSymbolShadowed(c, badgeSym, badge, inkBadge);
    // The unavailable colours are already grey; this mutes the finished icon once more, shadows
    // included, and so has to stay last.
    if (!available)
        c.Mute(220, 90);
    return c;
}

Canvas SupremacyBar(bool full)
{
    Canvas c(65, 10, pal::kBlack);
    if (full) {
        c.VerticalGradient({1, 1, 63, 8}, pal::kBrassLight, pal::kBrassDark);
        // Ten notches, at x 6, 12 and so on to 60, inside the one-pixel black border.
        for (int x = 6; x < 64; x += 6)
            c.FillRect({x, 1, 1, 8}, Shade(pal::kBrassDark, 70));
    } else {
        c.VerticalGradient({1, 1, 63, 8}, Rgb{40, 44, 46}, Rgb{24, 26, 28});
    }
    return c;
}

Canvas SliderTrack()
{
    Canvas c(22, 279, pal::kBlack);
    c.FillRect({1, 0, 20, 279}, Rgb{30, 34, 36});
    c.FillRect({9, 4, 4, 271}, Rgb{10, 12, 12});
    c.FillRect({13, 4, 1, 271}, Rgb{70, 76, 78});
    for (int s = 0; s <= 20; ++s) {
        // Step 20 is at row 13 and step 0 at row 253, 12 rows apart. Every fifth step has a long
        // tick, and 0, 10 and 20 are brass.
        const int y = (20 - s) * 12 + 13;
        c.FillRect({2, y, s % 5 == 0 ? 6 : 3, 1}, s % 10 == 0 ? pal::kBrass : Rgb{120, 126, 120});
        // The right-hand ticks are set back by their own length so that they end flush at x 19,
        // mirroring the left side.
        c.FillRect({20 - (s % 5 == 0 ? 6 : 3), y, s % 5 == 0 ? 6 : 3, 1}, s % 10 == 0 ? pal::kBrass : Rgb{120, 126, 120});
    }
    return c;
}

Canvas AirPanelHeader()
{
    Canvas c(220, 42);
    c.FillRect(c.Bounds(), pal::kInk);
    c.VerticalGradient(c.Bounds().Inset(1), Rgb{70, 62, 40}, Rgb{40, 36, 24});
    c.Grain(c.Bounds().Inset(1), 4, 991);
    // The bevel follows the grain, which covers the same area and would otherwise speckle its edge
    // lines.
    c.Bevel(c.Bounds().Inset(1), Rgb{150, 130, 82}, Rgb{20, 18, 12}, 1);
    PaintWell(c, {16, 25, 70, 14}, Rgb{14, 14, 12}, 0);
    return c;
}

Canvas PlayerCountButton(int players, Look look)
{
    Canvas c(26, 26);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look, face);
    Canvas marks(26, 26);
    // The centre, 13, is half the button's side and has to change with it.
    DrawNumberCentred(marks, 13, 13, players, look == Look::Lit ? pal::kBrassLight : face.symbol, pal::kBlack,
                      DigitSize::Normal, 2);
    c.Draw(marks, 0, 0);
    return c;
}

Canvas LabelPlate(Look look)
{
    Canvas c(120, 24);
    const Face face = ButtonFace(look, pal::kAmber);
    // A lit plate keeps the normal face shape but takes its colours from the lit Face, and gets a
    // bright frame below instead.
    PaintButtonFace(c, c.Bounds(), Look::Disabled == look ? look : Look::Normal, face);
    PaintWell(c, {5, 4, 110, 15}, Rgb{16, 18, 16}, 0);
    if (look == Look::Lit)
        c.FrameRect(c.Bounds().Inset(1), pal::kBrassLight);
    return c;
}

Canvas DialogPanel(int w, int h, int rows, uint32_t seed)
{
    Canvas c = Panel(w, h, seed, {.base = {54, 60, 56}});
    PaintTitleBar(c, {8, 8, w - 16, 22}, seed + 1);
    // Rows are 34 apart and 28 high. With five rows the last one covers 176 to 203 of a 260 high
    // panel; with none the panel has just its title bar. Each row uses a further seed, so panels
    // need seeds spaced wider than their row count plus two.
    for (int i = 0; i < rows; ++i)
        PaintWell(c, {14, 40 + i * 34, w - 28, 28}, Rgb{22, 26, 22}, seed + 2 + i);
    return c;
}

}  // namespace

void DrawPurchaseArt(ArtFrames& frames)
{
    frames.Put(0, TopStrip());
    frames.Put(1, PurchaseLeft());
    frames.Put(2, PurchaseMiddle());
    frames.Put(3, PurchaseRight());
    // The base moves by one per class while the look offsets 0, 7 and 14 stay fixed, so the three
    // sets lie side by side: 4 to 10, 11 to 17 and 18 to 24. The 7 here and the 7 in the offsets
    // must change together.
    for (int i = 0; i < 7; ++i)
        frames.PutButton(static_cast<uint32_t>(4 + i), 0, 7, 14,
                         [i](Look look) { return ClassButton(kClassButtons[i], look); });
}

void DrawMessageFrames(ArtFrames& frames)
{
    frames.Put(0, BriefingPanel());
    // Piece i becomes frame 1 + i: corners 1 to 4, top and bottom 5 and 6, left and right 7 and 8.
    for (int i = 0; i < 8; ++i)
        frames.Put(static_cast<uint32_t>(1 + i), MessagePiece(i));
    frames.Put(9, MessageTile());
}

void DrawLoadSaveArt(ArtFrames& frames)
{
    frames.PutButton(0, 0, 10, 20, LoadSavePanel);
    frames.FillSpares();
}

// Buttons are put one by one, in blocks of five per look: normal 5 to 9, disabled 10 to 14, lit 15
// to 19. Within a block the order is radio button, two, three and four players, clock, so three
// players is 7, 12 or 17.
void DrawDialogArt(ArtFrames& frames)
{
    // The panels sit 2 right and 4 down from their panel's origin (their offsets), as the
    // setup screen repaints them under each button.
    frames.Put(2, Placed(DialogPanel(223, 250, 0, 1001), 2, 4));
    frames.Put(3, Placed(DialogPanel(330, 260, 5, 1011), 2, 4));
    frames.Put(4, LabelPlate(Look::Normal));
    frames.Put(5, PaintRadio(20, Look::Normal));
    for (int players = 2; players <= 4; ++players)
        frames.Put(static_cast<uint32_t>(4 + players), PlayerCountButton(players, Look::Normal));
    frames.Put(9, PaintButton(26, 26, Sym::Clock, Look::Normal, pal::kAmber, 18));
    // Where the lit stride of the panels meets the disabled stride of the buttons, the buttons
    // keep the frames: a disabled radio button is drawn, a lit panel never is.
    frames.Put(10, PaintRadio(20, Look::Disabled));
    for (int players = 2; players <= 4; ++players)
        frames.Put(static_cast<uint32_t>(9 + players), PlayerCountButton(players, Look::Disabled));
    frames.Put(14, PaintButton(26, 26, Sym::Clock, Look::Disabled, pal::kAmber, 18));
    frames.Put(15, PaintRadio(20, Look::Lit));
    for (int players = 2; players <= 4; ++players)
        frames.Put(static_cast<uint32_t>(14 + players), PlayerCountButton(players, Look::Lit));
    frames.Put(19, PaintButton(26, 26, Sym::Clock, Look::Lit, pal::kAmber, 18));
    frames.FillSpares();
}

void DrawMainBarArt(ArtFrames& frames)
{
    for (int i = 0; i < 4; ++i)
        frames.Put(static_cast<uint32_t>(i), FrameCorner(i));
}

void DrawAudioArt(ArtFrames& frames)
{
    frames.Put(0, VolumeScale());
    frames.Put(1, SoundPanel());
}

void DrawAirSetArt(ArtFrames& frames)
{
    // The panel is held in a local because its title bar must be painted before the frame is put.
    Canvas panel = Panel(340, 490, 1021, {.base = {48, 56, 60}});
    PaintTitleBar(panel, {8, 8, 324, 20}, 1022);
    frames.Put(0, panel);
    frames.Put(1, SupremacyBar(false));
    frames.Put(2, SupremacyBar(true));
    frames.Put(3, SliderTrack());
    frames.Put(4, AirPanelHeader());
    // By the mission type's picture number; the ones on offer come 7 frames later.
    const Mission pictures[] = {Mission::AirDefenseStrike, Mission::Strike, Mission::Recon, Mission::SecondPatrol,
                                Mission::Patrol, Mission::AirLanding, Mission::AirDrop};
    for (int i = 0; i < 7; ++i) {
        // Recon, at index 2, becomes frame 7 when unavailable and 14 when on offer. The array sets
        // the order, not the values of the enum.
        frames.Put(static_cast<uint32_t>(5 + i), MissionIcon(pictures[i], 64, 36, false));
        frames.Put(static_cast<uint32_t>(12 + i), MissionIcon(pictures[i], 64, 36, true));
    }
}

void DrawGameFunctionArt(ArtFrames& frames)
{
    frames.Put(0, RequesterPanel());
    frames.Put(1, ItemMark());
    frames.Put(2, PaintListRow(328, 20, Look::Normal));
    frames.Put(3, PaintListRow(328, 20, Look::Lit));
}

void DrawDeployArt(ArtFrames& frames)
{
    Canvas c = Panel(180, 550, 1031);
    // Six wells 72 apart, ending at row 465, with 3 columns left between them and the tall well at
    // x 138.
    for (int i = 0; i < 6; ++i)
        PaintWell(c, {9, 42 + 72 * i, 126, 64}, Rgb{26, 30, 26}, 1032 + i);
    PaintWell(c, {138, 44, 34, 492}, Rgb{20, 22, 20}, 1040);
    frames.Put(0, c);
}

}  // namespace mkdata
