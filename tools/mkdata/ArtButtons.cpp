// buttn30.s16: the bevelled buttons of every screen. Art 68-141 are frames 0-73; the lit look
// sits 74 frames on and the disabled look 148 frames on.
#include "mkdata/ArtBuilders.h"
#include "mkdata/art/Pen.h"
#include "mkdata/art/Symbols.h"
#include "mkdata/art/Widgets.h"

namespace mkdata {

namespace {

using namespace art;

constexpr int kFirstArt = 68;
constexpr uint32_t kLit = 74;
constexpr uint32_t kDisabled = 148;

struct SymbolButton {
    int art;
    Sym symbol;
    Rgb accent;
};

constexpr Rgb kGo = pal::kGreenLight;
constexpr Rgb kStop = pal::kRedLight;
constexpr Rgb kBrass = pal::kAmber;

// Chosen by what each button does on the screens that carry it.
constexpr SymbolButton kSymbolButtons[] = {
    {68, Sym::Disk, pal::kBone},          // load a game; save the scenario
    {69, Sym::NextUnit, kBrass},          // next unit
    {70, Sym::PrevUnit, kBrass},
    {71, Sym::Undo, kBrass},              // undo move; clear; editor tools
    {72, Sym::AirTransport, kBrass},      // air transport
    {73, Sym::Supply, kBrass},            // supply; supply source
    {74, Sym::Reinforce, kGo},            // replacements
    {75, Sym::StrategicMap, kBrass},      // strategic map
    {76, Sym::AirLayer, kBrass},          // air layer
    {77, Sym::EndTurn, kStop},            // end turn
    {78, Sym::Deploy, kBrass},            // deploy
    {79, Sym::Dossier, kBrass},           // dossier
    {80, Sym::Eye, kBrass},               // reveal all; unit information
    {81, Sym::Coins, kBrass},             // purchase
    {82, Sym::HexGrid, kBrass},           // hex grid
    {83, Sym::Gear, kBrass},              // options
    {84, Sym::HideUnits, kStop},          // hide units
    {85, Sym::Speaker, kBrass},           // sound bar
    {86, Sym::Envelope, kStop},           // play by e-mail
    {87, Sym::Chat, kBrass},              // chat
    {88, Sym::Cross, kStop},              // cancel, no, back, quit
    {89, Sym::Army, kBrass},              // forces
    {90, Sym::Binoculars, kBrass},        // the view bar
    {91, Sym::Collapse, kBrass},          // the minimal bar
    {92, Sym::Trash, kStop},              // sell, disband
    {93, Sym::Upgrade, kGo},              // upgrade
    {94, Sym::Target, kStop},             // show the unit on the map
    {95, Sym::Pencil, kBrass},            // rename
    {96, Sym::ScenarioFlag, kStop},       // scenario choice
    {97, Sym::Campaign, kStop},           // campaign choice
    {98, Sym::Check, kGo},                // OK, yes, done, start
    {99, Sym::Multiplayer, kBrass},       // network game
    {100, Sym::Magnifier, kBrass},        // high scores; inspect
    {101, Sym::Wrench, kBrass},           // scenario editor
    {102, Sym::Document, kBrass},         // the text page
    {103, Sym::Film, kStop},              // the introduction
    {104, Sym::Reel, kBrass},             // the credits
    {105, Sym::Plane, kBrass},            // air mission; the supremacy slider's thumb
    {106, Sym::Note, kBrass},             // music
    {107, Sym::Burst, kStop},             // sound effects
    {108, Sym::Star, kBrass},
    {112, Sym::Star, kBrass},
    {113, Sym::Binoculars, kBrass},       // attachment 1, Cav
    {114, Sym::PickShovel, kBrass},       // attachment 2, Combat Eng.; entrenchment tool
    {115, Sym::AirDefenseGun, kBrass},    // attachment 3, Air Defense
    {116, Sym::Bridge, kBrass},           // attachment 4, Bridge Eng.
    {117, Sym::Helicopter, kBrass},       // attachment 5, Attack Heli
    {118, Sym::AntitankMissile, kStop},   // attachment 6, Antitank
    {119, Sym::FuelCan, kBrass},          // attachment 7, CSU
    {120, Sym::RadioMast, kBrass},        // attachment 8, FIST; the force list
    {129, Sym::Briefing, kBrass},         // the turn briefing
    {134, Sym::Shell, kBrass},            // attachment 9, MUNITION
    {135, Sym::Clock, kBrass},
    {139, Sym::Bulb, pal::kBrassLight},   // tips
    {140, Sym::ReinforceTwo, kGo},        // replacements, elite grade
    {141, Sym::ReinforceOne, kGo},        // replacements, veteran grade
};

// Equipment abilities shown on the unit panels, 21 x 21.
constexpr SymbolButton kAbilityIcons[] = {
    {121, Sym::Dynamite, kStop},      // engineer capacity bit 0
    {122, Sym::Wire, pal::kSteel},    // engineer capacity bit 4
    {123, Sym::Boot, kBrass},         // light infantry
    {124, Sym::Shovel, kBrass},       // engineer capacity bit 1
    {125, Sym::Mine, kStop},          // engineer capacity bit 3
    {126, Sym::Bridge, kBrass},       // engineer capacity bit 2
    {127, Sym::Parachute, kBrass},    // paratroop flag
    {128, Sym::SupportCross, kStop},  // CSB
    {131, Sym::Star, kBrass},
    {132, Sym::ShieldSlash, kStop},   // no return fire
    {133, Sym::Rockets, kStop},       // MLRS
};

uint32_t FrameOf(int art) { return static_cast<uint32_t>(art - kFirstArt); }

Canvas PaintKnob(Look look)
{
    // The volume knob: a brass slider block pointing at the scale on its right.
    Canvas c(9, 16);
    const Rgb face = look == Look::Disabled ? Rgb{96, 96, 92} : (look == Look::Lit ? pal::kBrassLight : pal::kBrass);
    c.Polygon({{0, 0}, {6, 0}, {9, 8}, {6, 16}, {0, 16}}, pal::kInk);
    c.Polygon({{1, 1}, {5.6, 1}, {8, 8}, {5.6, 15}, {1, 15}}, Shade(face, 70));
    c.Polygon({{1, 1}, {5.6, 1}, {7.4, 6.5}, {1, 6.5}}, face);
    c.FillRect({1, 7, 6, 2}, Shade(face, 45));
    c.FillRect({1, 1, 1, 14}, Lift(face, 30));
    return c;
}

Canvas PaintGradeButton(int grade, Look look)
{
    // Experience grades 0-2: a bar for the recruit, chevrons for the veteran and the elite.
    Canvas c(26, 14);
    const Face face = ButtonFace(look, pal::kAmber);
    PaintButtonFace(c, c.Bounds(), look, face);
    Canvas mark(26, 14);
    const Rgb ink = look == Look::Disabled ? face.symbol : (look == Look::Lit ? pal::kBrassLight : pal::kBone);
    if (grade == 0) {
        mark.FillRect({9, 6, 8, 2}, ink);
    } else {
        for (int i = 0; i < grade; ++i) {
            const double x = 13 - (grade - 1) * 3.5 + i * 7;
            mark.ThickLine({x - 4, 9.5}, {x, 4.5}, 1.8, ink);
            mark.ThickLine({x, 4.5}, {x + 4, 9.5}, 1.8, ink);
        }
    }
    if (look != Look::Disabled)
        c.CastShadow(mark, 0, 0, 1, 1, 160);
    c.Draw(mark, 0, 0);
    return c;
}

Canvas PaintAbilityIcon(Sym symbol, Rgb accent, Look look)
{
    Canvas c(21, 21);
    const Face face = ButtonFace(look, accent);
    PaintButtonFace(c, c.Bounds(), look, face);
    const Ink ink{face.symbol, face.accent, Mix(face.top, face.bottom, 128)};
    if (look == Look::Disabled)
        DrawSymbol(c, symbol, {3, 3, 15, 15}, ink);
    else
        DrawSymbolShadowed(c, symbol, {3, 3, 15, 15}, ink);
    return c;
}

}  // namespace

void DrawButtonArt(ArtFrames& frames)
{
    // The hover outline is drawn over whatever button the mouse is on: brass, clear inside.
    frames.PutButton(FrameOf(130), 0, kLit, kDisabled, [](Look look) {
        const Rgb c = look == Look::Lit ? pal::kBrassLight : (look == Look::Disabled ? Rgb{120, 120, 116} : pal::kAmber);
        return PaintHoverOutline(26, 26, c);
    });
    frames.PutButton(FrameOf(109), 0, kLit, kDisabled, [](Look look) { return PaintArrowButton(17, 9, false, look); });
    frames.PutButton(FrameOf(110), 0, kLit, kDisabled, [](Look look) { return PaintArrowButton(17, 9, true, look); });
    frames.PutButton(FrameOf(111), 0, kLit, kDisabled, PaintKnob);
    for (int grade = 0; grade < 3; ++grade)
        frames.PutButton(FrameOf(136 + grade), 0, kLit, kDisabled,
                         [grade](Look look) { return PaintGradeButton(grade, look); });
    for (const SymbolButton& icon : kAbilityIcons)
        frames.PutButton(FrameOf(icon.art), 0, kLit, kDisabled,
                         [&icon](Look look) { return PaintAbilityIcon(icon.symbol, icon.accent, look); });
    for (const SymbolButton& button : kSymbolButtons)
        frames.PutButton(FrameOf(button.art), 0, kLit, kDisabled,
                         [&button](Look look) { return PaintButton(26, 26, button.symbol, look, button.accent, 18); });
    frames.FillSpares(26, 26);
}

}  // namespace mkdata
