// The unit icon sets: each design turned to the nine stored facings and painted in its nation's
// colours, and the step that puts the sets the equipment asks for into the archive.
#include "mkdata/UnitIcons.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mkdata/UnitIconDesign.h"
#include "mkdata/art/Canvas.h"

namespace mkdata {

namespace {

using art::Canvas;
using art::Lift;
using art::Mix;
using art::Rgb;
using art::Shade;
using icons::Design;
using icons::Part;
using icons::Role;

// The plate colour of each nation, a muted cousin of its flag's.
Rgb NationPlate(uint8_t nation) {
    // In nation order from 1, so nation 20 takes the last entry. The check below must change with
    // the number of rows.
    static constexpr Rgb kPlates[] = {
        {66, 92, 136},   {150, 54, 44},  {170, 80, 42},  {158, 128, 46}, {120, 44, 62},
        {70, 114, 152},  {100, 74, 124}, {84, 88, 90},   {122, 102, 64}, {56, 72, 124},
        {190, 184, 170}, {172, 62, 68},  {136, 42, 42},  {86, 112, 62},  {66, 122, 132},
        {60, 66, 132},   {72, 112, 162}, {72, 148, 168}, {104, 84, 134}, {112, 152, 192},
    };
    if (nation >= 1 && nation <= 20) return kPlates[nation - 1];
    // The nations without a country of their own: hues round the wheel, kept as muted.
    const double hue = (nation % 11) * 2 * std::numbers::pi / 11;
    // Nations 21 to 31 give eleven different remainders, hence eleven different hues; higher
    // numbers repeat them. The values stay within 58 to 164, so ClampByte only converts them to
    // bytes.
    return {art::ClampByte(118 + 46 * std::cos(hue)), art::ClampByte(110 + 40 * std::cos(hue - 2.1)),
            art::ClampByte(104 + 46 * std::cos(hue + 2.1))};
}

struct Look {
    Rgb plate;
    Rgb paint;
};

// Later rules override earlier ones, so the order matters: class gives the base paint, nation 20
// replaces it for all classes, and class 6 is concrete even for nation 20. The plate keeps the
// nation's colour throughout.
Look LookOf(uint8_t unitClass, uint8_t nation) {
    const Rgb plate = NationPlate(nation);
    const bool aircraft = unitClass >= 10 && unitClass <= 13;
    const bool ship = unitClass >= 14 && unitClass <= 21;
    Rgb paint = Mix(Rgb{96, 106, 62}, plate, 34);              // olive, touched by the nation
    if (aircraft) paint = Mix(Rgb{150, 158, 164}, plate, 36);  // air-superiority grey
    if (ship) paint = Mix(Rgb{126, 132, 138}, plate, 40);      // haze grey
    if (nation == 20) paint = {214, 216, 210};                 // the peacekeepers' white
    if (unitClass == 6) paint = {150, 148, 136};               // concrete
    return {plate, paint};
}

// Paint, Dark, Light and Canvas follow the unit's paint and Marking follows the plate; the other
// roles are the same for each nation.
Rgb RoleColour(Role role, const Look& look) {
    switch (role) {
        case Role::Paint:
            return look.paint;
        case Role::Dark:
            return Shade(look.paint, 50);
        case Role::Light:
            return Lift(look.paint, 26);
        case Role::Metal:
            return {54, 56, 56};
        case Role::Canvas:
            return Mix(look.paint, Rgb{176, 164, 120}, 130);
        case Role::Glass:
            return {126, 176, 204};
        case Role::Marking:
            return Lift(look.plate, 20);
        case Role::Deck:
            return {156, 150, 138};
        case Role::White:
            return {226, 224, 212};
    }
    return look.paint;
}

// The plate under a ground unit or ship: raised, with rounded corners and a dark rim.
void Plate(Canvas& c, Rgb colour) {
    // 38 by 28 at {5, 6} has its middle at {24, 20}, the point about which TurnFor turns the unit.
    const art::Rect r{5, 6, 38, 28};
    c.VerticalGradient(r, Lift(colour, 22), Shade(colour, 78));
    c.Bevel(r, Lift(colour, 48), Shade(colour, 52), 1);
    c.FrameRect(r, art::pal::kBlack);
    // Clearing one pixel at each corner gives the rounding. It has to follow FrameRect, which
    // paints those pixels.
    for (auto [x, y] : {std::pair{r.x, r.y}, std::pair{r.Right() - 1, r.y}, std::pair{r.x, r.Bottom() - 1},
                        std::pair{r.Right() - 1, r.Bottom() - 1}})
        c.Erase(x, y);
}

// Carries a design's coordinates to the screen: the icon's centre plus u along the forward vector
// and v along the across vector. Both have length 1, so sizes do not change with the facing.
struct Turn {
    double cx, cy;
    double fx, fy;  // forward
    double sx, sy;  // across
    art::Point At(icons::Vec p) const { return {cx + p.u * fx + p.v * sx, cy + p.u * fy + p.v * sy}; }
};

// Facing 0 looks down the screen, 4 to the right, 8 up.
Turn TurnFor(int facing) {
    // Steps of 22.5 degrees, with y growing downwards: facing 0 gives forward {0, 1}, 4 gives {1,
    // 0} and 8 gives {0, -1}. Positive v falls on the unit's left, which is the right of the
    // screen at facing 0.
    const double a = facing * std::numbers::pi / 8;
    return {kUnitIconWidth / 2.0, kUnitIconHeight / 2.0, std::sin(a), std::cos(a), std::cos(a), -std::sin(a)};
}

void DrawPart(Canvas& c, const Part& part, const Turn& turn, const Look& look) {
    const Rgb colour = RoleColour(part.role, look);
    if (part.kind == Part::Disc) {
        // A disc looks the same at each facing, so only its centre is turned.
        const art::Point at = turn.At(part.points[0]);
        if (part.alpha >= 255)
            c.Disc(at, part.radius, colour);
        else
            c.BlendEllipse(at, part.radius, part.radius, colour, part.alpha);
        return;
    }
    std::vector<art::Point> points;
    for (const icons::Vec& p : part.points) points.push_back(turn.At(p));
    if (part.alpha >= 255)
        c.Polygon(points, colour);
    else
        c.BlendPolygon(points, colour, part.alpha);
}

// Builds two layers. The plate and ground parts go on frame and the unit on body, so that Outline
// and CastShadow see the unit's shape alone. The parts over the outline come after Outline, and
// the shadow goes on frame before the body so that it falls beneath it.
Canvas DrawFacing(const Design& design, int facing, const Look& look) {
    Canvas frame(kUnitIconWidth, kUnitIconHeight);
    if (design.plate) Plate(frame, look.plate);
    const Turn turn = TurnFor(facing);
    Canvas body(kUnitIconWidth, kUnitIconHeight);
    for (const Part& part : design.parts)
        if (!part.overOutline) DrawPart(part.underUnit ? frame : body, part, turn, look);
    body.Outline(art::pal::kBlack);
    for (const Part& part : design.parts)
        if (part.overOutline) DrawPart(body, part, turn, look);
    if (design.altitude > 0) {
        // Altitude 7 moves the shadow 5 right and 7 down. Without a plate below, its alpha of 110
        // remains in the frame, and ToFrame turns it into a dither of 6 pixels in 16.
        const int d = static_cast<int>(design.altitude);
        frame.CastShadow(body, 0, 0, d - 2, d, 110);
    } else {
        frame.CastShadow(body, 0, 0, 1, 2, 120);
    }
    frame.Draw(body, 0, 0);
    return frame;
}

std::vector<S16Frame> DrawSet(const Design& design, const Look& look) {
    std::vector<S16Frame> frames;
    // The frame's index is the facing, so the frames must be added in this order.
    for (int facing = 0; facing < kUnitIconFacings; ++facing)
        frames.push_back(DrawFacing(design, facing, look).ToFrame());
    return frames;
}

bool ValidIconName(const std::string& name) {
    if (name.empty() || name.size() > kUnitIconNameMax) return false;
    // Explicit ASCII ranges keep the test free of the locale and of the sign of char.
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
               ch == '-';
    });
}

}  // namespace

std::vector<S16Frame> DrawUnitIconFrames(uint8_t unitClass, uint8_t nation, bool moving) {
    return DrawSet(icons::DesignFor(unitClass, moving), LookOf(unitClass, nation));
}

std::vector<uint8_t> MakeUnitIconSet(uint8_t unitClass, uint8_t nation, bool moving) {
    return BuildS16Image(DrawUnitIconFrames(unitClass, nation, moving));
}

std::vector<uint8_t> MakeBridgingIconSet() {
    // The engineers' own grey-green, on a neutral plate: the bridge belongs to whoever laid it.
    return BuildS16Image(DrawSet(icons::BridgingDesign(), {{112, 112, 104}, {96, 104, 72}}));
}

// Built on the first call and kept for the life of the program, so the reference stays valid.
const std::vector<UnitIconRequest>& FallbackUnitIcons() {
    static const std::vector<UnitIconRequest> fallbacks = {
        {"TBD", 0, 21, false},    {"ZR20", 10, 21, false},  {"I30", 1, 21, false},
        {"VOR20", 15, 21, false}, {"ac23us", 12, 1, false}, {"bridg", 0, 0, false},
    };
    return fallbacks;
}

// Adds one .s16 member for each distinct name. On a bad name it stops with error set, and the
// members made before it stay in the context.
bool AddUnitIcons(MkdataContext& context, std::string& error) {
    std::vector<UnitIconRequest> wanted = context.unitIcons;
    for (const UnitIconRequest& fallback : FallbackUnitIcons()) {
        // A fallback joins only if no request has its name, compared without case, so the
        // equipment's own choice of class and nation wins.
        const bool asked = std::any_of(wanted.begin(), wanted.end(), [&](const UnitIconRequest& r) {
            return strcasecmp(r.name.c_str(), fallback.name.c_str()) == 0;
        });
        if (!asked) wanted.push_back(fallback);
    }
    std::vector<std::string> made;
    for (const UnitIconRequest& request : wanted) {
        if (!ValidIconName(request.name)) {
            error = "unit icon name \"" + request.name + "\": 1 to 8 letters, digits, - or _";
            return false;
        }
        // Several equipment types share one icon: the first request of a name draws it.
        if (std::any_of(made.begin(), made.end(),
                        [&](const std::string& m) { return strcasecmp(m.c_str(), request.name.c_str()) == 0; }))
            continue;
        made.push_back(request.name);
        // This name alone selects the pontoon drawing; the request's class, nation and moving are
        // then ignored.
        const bool bridge = strcasecmp(request.name.c_str(), "bridg") == 0;
        context.members.push_back(
            {request.name + ".s16",
             bridge ? MakeBridgingIconSet() : MakeUnitIconSet(request.unitClass, request.nation, request.moving)});
    }
    return true;
}

}  // namespace mkdata
