// The small pictures inside buttons and panels: MEDALS.S16, inficn30.s16 (badges, attachments,
// unit rows, value boxes), airslct.s16 (the air mission rows) and inspunit.s16 (kill tallies).
#include <string>

#include "mkdata/ArtBuilders.h"
#include "mkdata/art/Pen.h"
#include "mkdata/art/Silhouettes.h"
#include "mkdata/art/Symbols.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

namespace {

using namespace art;

Canvas Medal(int kind)
{
    // Ribbon above, the medal below, on a clear ground (the medal case shows round it).
    Canvas c(49, 74);
    const Rgb ribbons[3][3] = {{{150, 30, 30}, {230, 226, 210}, {150, 30, 30}},
                               {{40, 60, 130}, {220, 200, 90}, {40, 60, 130}},
                               {{40, 100, 56}, {200, 180, 120}, {40, 100, 56}}};
    const Rgb metal[3] = {pal::kBrassLight, {196, 200, 204}, {184, 120, 70}};
    const Rect ribbon{12, 2, 25, 30};
    for (int i = 0; i < 5; ++i)
        c.FillRect({ribbon.x + i * 5, ribbon.y, 5, ribbon.h}, ribbons[kind][i == 2 ? 1 : (i % 2 == 0 ? 0 : 2)]);
    c.FillRect({ribbon.x + 11, ribbon.y, 3, ribbon.h}, ribbons[kind][1]);
    c.Polygon({{12, 32}, {37, 32}, {24.5, 40}}, Shade(ribbons[kind][0], 80));
    c.FillRect({22, 32, 5, 7}, Shade(metal[kind], 70));
    const Point m{24.5, 54};
    Pen p(c, {8, 38, 33, 33});
    if (kind == 0) {
        p.Star(8, 8.4, 8, 3.6, 5, Shade(metal[0], 70));
        p.Star(8, 8.2, 7.2, 3.1, 5, metal[0]);
        p.Disc(8, 8.2, 2.2, Shade(metal[0], 80));
    } else if (kind == 1) {
        p.Poly({{6, 0.5}, {10, 0.5}, {9, 6}, {15.5, 5}, {15.5, 11}, {9, 10}, {10, 15.5}, {6, 15.5}, {7, 10}, {0.5, 11},
                {0.5, 5}, {7, 6}},
               metal[1]);
        p.Disc(8, 8, 2.6, Rgb{40, 60, 130});
    } else {
        c.Disc(m, 14, Shade(metal[2], 60));
        c.Disc(m, 12.6, metal[2]);
        c.Ring(m, 10.4, 9.4, Shade(metal[2], 70));
        p.Star(8, 8.2, 4, 1.7, 5, Lift(metal[2], 30));
    }
    c.Outline(Rgb{12, 12, 10});
    return c;
}

// An experience badge: grade 0 plain, 1 bronze, 2 gold; a pip per level.
Canvas Badge(int grade, int level)
{
    Canvas c(18, 17);
    const Rgb plate[3] = {{96, 104, 80}, {160, 110, 64}, {214, 176, 84}};
    const Rgb rim[3] = {{40, 44, 34}, {70, 44, 22}, {96, 70, 24}};
    const std::vector<Point> shield = {{1, 1}, {17, 1}, {17, 10}, {9, 16.5}, {1, 10}};
    c.Polygon(shield, rim[grade]);
    c.Polygon({{2, 2}, {16, 2}, {16, 9.5}, {9, 15}, {2, 9.5}}, plate[grade]);
    c.Polygon({{2, 2}, {16, 2}, {16, 4}, {2, 4}}, Lift(plate[grade], 30));
    for (int i = 0; i < level; ++i) {
        const int row = i / 3, col = i % 3;
        const int x = 4 + col * 4 + (row == 1 ? 0 : 0), y = 5 + row * 4;
        c.FillRect({x, y, 2, 2}, grade == 2 ? Rgb{90, 40, 20} : pal::kWhite);
    }
    return c;
}

Canvas LeaderIcon()
{
    Canvas c(18, 18);
    c.Disc({9, 9}, 8.6, pal::kBlack);
    c.Disc({9, 9}, 7.6, Rgb{70, 30, 26});
    Pen p(c, {2, 2, 14, 14});
    p.Star(8, 8.5, 7.8, 3.2, 5, pal::kBrassLight);
    return c;
}

Canvas SmallIcon(Sym symbol, int w, int h, Rgb accent)
{
    Canvas c(w, h);
    const Face face = ButtonFace(Look::Normal, accent);
    PaintButtonFace(c, c.Bounds(), Look::Normal, face);
    DrawSymbolShadowed(c, symbol, {2, 2, w - 4, h - 4}, {face.symbol, face.accent, Mix(face.top, face.bottom, 128)});
    return c;
}

// The unit rows: a plate with a stage for the unit's picture, its badge and leader on the
// left, its two attachments on the right. 0 plain, 1 normal, 2 chosen.
Canvas UnitRow(int look)
{
    Canvas c(117, 55, pal::kInk);
    const Rgb top = look == 0 ? Rgb{56, 58, 54} : (look == 2 ? Rgb{96, 92, 64} : Rgb{70, 78, 64});
    const Rgb bottom = look == 0 ? Rgb{44, 46, 42} : (look == 2 ? Rgb{62, 58, 38} : Rgb{44, 50, 40});
    const Rect inner = c.Bounds().Inset(1);
    c.VerticalGradient(inner, top, bottom);
    c.Grain(inner, 4, 2001 + static_cast<uint32_t>(look));
    c.Bevel(inner, look == 2 ? pal::kBrassLight : Rgb{130, 138, 120}, Rgb{18, 20, 16}, look == 0 ? 1 : 2);
    // The stage: sky-dark above, ground below, where the unit stands.
    const Rect stage{25, 4, 68, 47};
    c.VerticalGradient(stage, look == 0 ? Rgb{40, 42, 40} : Rgb{46, 54, 58}, look == 0 ? Rgb{52, 52, 48} : Rgb{70, 74, 56});
    c.FillRect({stage.x, stage.Bottom() - 9, stage.w, 9}, look == 0 ? Rgb{46, 46, 42} : Rgb{64, 66, 44});
    c.InnerShadow(stage, 2, 110);
    for (int i = 0; i < 2; ++i) {
        PaintWell(c, {3, 5 + 25 * i, 20, 20}, Rgb{26, 28, 24}, 0);
        PaintWell(c, {94, 5 + 25 * i, 20, 20}, Rgb{26, 28, 24}, 0);
    }
    if (look == 2)
        c.FrameRect(c.Bounds(), pal::kBrassLight);
    return c;
}

// A value box: the value's picture above, a dark strip below for the number.
Canvas ValueBox(Sym symbol, Look look)
{
    Canvas c(44, 53);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look == Look::Lit ? Look::Normal : look, face);
    PaintWell(c, {4, 37, 36, 13}, Rgb{12, 16, 14}, 0);
    const Rgb ink = look == Look::Lit ? pal::kBrassLight : face.symbol;
    DrawSymbolShadowed(c, symbol, {9, 6, 26, 26}, {ink, face.accent, Mix(face.top, face.bottom, 128)});
    if (look == Look::Lit)
        c.FrameRect(c.Bounds().Inset(1), pal::kBrassLight);
    return c;
}

struct ValueIcon {
    uint32_t frame;
    Sym symbol;
};

// The value boxes by frame: transport (air drop, air landing, sea), target type (soft, hard),
// then the fixed boxes in the order of the panels' grids.
constexpr ValueIcon kValueIcons[] = {
    {34, Sym::Parachute},     {35, Sym::Transport},      {36, Sym::Ship},        {37, Sym::Soldier},
    {38, Sym::TankFront},     {39, Sym::Ammo},           {40, Sym::Eye},         {41, Sym::Profile},
    {42, Sym::Track},         {43, Sym::Ship},           {44, Sym::Wing},        {45, Sym::Boot},
    {46, Sym::Range},         {47, Sym::SoftAttack},     {48, Sym::CloseCombat}, {49, Sym::HeliAttack},
    {50, Sym::HardAttack},    {51, Sym::AirAttack},      {52, Sym::CloseDefense}, {53, Sym::GroundDefense},
    {54, Sym::AirDefenseShield}, {55, Sym::IndirectDefense},
};

// The attachments by frame 8-16: Cav, Combat Eng., Bridge Eng., Air Defense, Attack Heli,
// Antitank, CSU, FIST, MUNITION.
constexpr Sym kAttachments[] = {Sym::Binoculars, Sym::PickShovel,       Sym::Bridge,  Sym::AirDefenseGun, Sym::Helicopter,
                                Sym::AntitankMissile, Sym::FuelCan, Sym::RadioMast, Sym::Shell};

enum class Row { AirDefenseStrike, Strike, Recon, SecondPatrol, Patrol, AirLanding, AirDrop, Unused };

Canvas MissionRow(Row row, Look look)
{
    Canvas c(65, 41);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look, face);
    const Ink ink{face.symbol, face.accent, Mix(face.top, face.bottom, 128)};
    const bool cargo = row == Row::AirLanding || row == Row::AirDrop;
    auto Put = [&](Sym s, Rect box, const Ink& k) {
        if (look == Look::Disabled)
            DrawSymbol(c, s, box, k);
        else
            DrawSymbolShadowed(c, s, box, k);
    };
    Put(cargo ? Sym::Transport : Sym::Plane, {6, 5, 31, 31}, ink);
    Sym badge = Sym::Star;
    switch (row) {
    case Row::AirDefenseStrike: badge = Sym::AirDefenseGun; break;
    case Row::Strike: badge = Sym::Burst; break;
    case Row::Recon: badge = Sym::Eye; break;
    case Row::SecondPatrol: badge = Sym::Clock; break;
    case Row::Patrol: badge = Sym::Shield; break;
    case Row::AirLanding: badge = Sym::Soldier; break;
    case Row::AirDrop: badge = Sym::Parachute; break;
    case Row::Unused: break;
    }
    Put(badge, {39, 11, 20, 20}, {face.accent, look == Look::Disabled ? face.accent : pal::kRedLight, ink.back});
    return c;
}

Canvas KillIcon(Silhouette kind, bool counted)
{
    // 19 rows high: the dossier stacks two rows of these between its rows of count boxes.
    Canvas c(37, 19);
    c.FillRect(c.Bounds(), pal::kInk);
    c.VerticalGradient(c.Bounds().Inset(1), counted ? Rgb{70, 64, 44} : Rgb{44, 46, 44}, counted ? Rgb{44, 40, 26} : Rgb{34, 36, 34});
    c.Bevel(c.Bounds().Inset(1), counted ? pal::kBrass : Rgb{80, 82, 80}, Rgb{12, 12, 10}, 1);
    DrawSilhouette(c, kind, {5, 2, 27, 15}, counted ? pal::kBone : Rgb{96, 98, 94}, counted ? Rgb{60, 54, 36} : Rgb{40, 42, 40});
    return c;
}

Canvas AwardRibbon()
{
    Canvas c(14, 10, pal::kBlack);
    c.FillRect({1, 1, 12, 8}, Rgb{150, 30, 30});
    c.FillRect({5, 1, 4, 8}, pal::kBone);
    c.FillRect({6, 1, 2, 8}, Rgb{40, 60, 130});
    c.FillRect({1, 1, 12, 1}, Rgb{200, 80, 70});
    return c;
}

}  // namespace

void DrawMedals(ArtFrames& frames)
{
    for (int kind = 0; kind < 3; ++kind)
        frames.Put(static_cast<uint32_t>(kind), Medal(kind));
    Canvas plate(300, 60);
    PaintPanel(plate, plate.Bounds(), {}, 2011);
    PaintWell(plate, plate.Bounds().Inset(8), Rgb{22, 26, 22}, 2012);
    frames.Put(3, plate);
}

void DrawInfoIcons(ArtFrames& frames)
{
    // Badges by grade: grade 1 from frame 0, grade 0 from 17, grade 2 from 24.
    for (int level = 0; level <= 6; ++level) {
        frames.Put(static_cast<uint32_t>(level), Badge(1, level));
        frames.Put(static_cast<uint32_t>(17 + level), Badge(0, level));
        frames.Put(static_cast<uint32_t>(24 + level), Badge(2, level));
    }
    frames.Put(7, LeaderIcon());
    for (int i = 0; i < 9; ++i)
        frames.Put(static_cast<uint32_t>(8 + i), SmallIcon(kAttachments[i], 18, 18, pal::kAmber));
    // The unit row: plain (disabled rows, and equipment rows not chosen), normal, chosen.
    frames.Put(33, UnitRow(0));
    frames.Put(56, UnitRow(1));
    frames.Put(79, UnitRow(2));
    for (const ValueIcon& icon : kValueIcons) {
        frames.Put(icon.frame, ValueBox(icon.symbol, Look::Normal));
        frames.Put(icon.frame + 23, ValueBox(icon.symbol, Look::Lit));
    }
    frames.FillSpares(18, 17);
}

void DrawAirSelectArt(ArtFrames& frames)
{
    // The row under the mouse gets frame 0 laid over it.
    frames.Put(0, PaintHoverOutline(65, 41, pal::kAmber));
    // Art 263-273 by frame: 264 air landing, 265 air drop, 266 strike on air defence,
    // 267 strike, 268 recon, 269 second patrol, 270 patrol; 271 launch; 272/273 strength.
    // The menu's rows and the force screen's buttons go first: the strides of 263-265, which
    // no screen shows, fall on their frames.
    const Row rows[] = {Row::Unused, Row::AirLanding, Row::AirDrop, Row::AirDefenseStrike, Row::Strike, Row::Recon,
                        Row::SecondPatrol, Row::Patrol};
    for (uint32_t i = 3; i < 8; ++i) {
        const Row row = rows[i];
        frames.PutButton(i, 8, 16, 0, [row](Look look) { return MissionRow(row, look); });
    }
    frames.PutButton(8, 8, 16, 0, [](Look look) { return PaintButton(26, 26, Sym::Plane, look, pal::kGreenLight, 18); });
    frames.PutButton(9, 8, 16, 0, [](Look look) { return PaintButton(26, 26, Sym::Minus, look, pal::kAmber, 16); });
    frames.PutButton(10, 8, 16, 0, [](Look look) { return PaintButton(26, 26, Sym::Plus, look, pal::kAmber, 16); });
    for (uint32_t i = 1; i < 3; ++i) {
        const Row row = rows[i];
        frames.PutButton(i, 8, 16, 0, [row](Look look) { return MissionRow(row, look); });
    }
}

void DrawInspectArt(ArtFrames& frames)
{
    frames.Put(0, AwardRibbon());
    // The kill categories: air defence, antitank, artillery, infantry, recon, tank, fighters and
    // helicopters, bombers; lit with kills, grey without.
    const Silhouette kinds[] = {Silhouette::AirDefense, Silhouette::Antitank, Silhouette::Artillery, Silhouette::Infantry,
                                Silhouette::Recon,      Silhouette::Tank,     Silhouette::Fighter,   Silhouette::Bomber};
    // Each icon sits 8 rows below the point it is drawn at, so that the dossier's icon rows clear
    // the count boxes above them.
    auto icon = [](Silhouette kind, bool counted) {
        S16Frame frame = KillIcon(kind, counted).ToFrame();
        frame.yOffset = 8;
        return frame;
    };
    for (uint32_t i = 0; i < 8; ++i) {
        frames.Put(1 + i, icon(kinds[i], true));
        frames.Put(9 + i, icon(kinds[i], false));
    }
    frames.FillSpares(37, 25);
}

}  // namespace mkdata
