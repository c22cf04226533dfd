// A unit icon's design: the parts of the unit seen from above, in its own coordinates (u along
// its length, forward positive; v across it), each painted in the colour of its role.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata::icons {

enum class Role : uint8_t {
    Paint,    // the unit's camouflage
    Dark,     // tracks, wheels, helmets
    Light,    // turret tops, the lit upper parts
    Metal,    // guns and barrels
    Canvas,   // truck covers
    Glass,    // canopies and windscreens
    Marking,  // the nation's colour: roundels and hull bands
    Deck,     // a ship's deck, concrete
    White,    // deck lines, wakes, dust
};

struct Vec {
    double u = 0;
    double v = 0;
};

struct Part {
    enum Kind : uint8_t { Polygon, Disc } kind = Polygon;
    Role role = Role::Paint;
    std::vector<Vec> points;  // Polygon: the corners; Disc: the centre
    double radius = 0;
    int alpha = 255;           // below 255: stippled over what is beneath
    bool underUnit = false;    // drawn on the ground before the unit (wakes, dust): no outline
    bool overOutline = false;  // drawn after the outline, so it has none (rotor blades)
};

struct Design {
    std::vector<Part> parts;
    bool plate = true;    // ground units and ships stand on their nation's plate
    double altitude = 0;  // pixels the shadow falls below and right of an aircraft

    void Box(Role role, double u0, double v0, double u1, double v1, int alpha = 255);
    void Poly(Role role, std::initializer_list<Vec> points, int alpha = 255);
    // The polygon and its mirror across the unit's long axis.
    void MirroredPoly(Role role, std::initializer_list<Vec> points);
    void Disc(Role role, double u, double v, double r, int alpha = 255);
    // A straight piece of width w from a to b (barrels, trails, blades).
    void Rod(Role role, Vec a, Vec b, double w, int alpha = 255);
    void Under(Part part);
    void Over(Part part);
};

// The design of a unit class; moving gives its look on the move.
Design DesignFor(uint8_t unitClass, bool moving);
Design BridgingDesign();

}  // namespace mkdata::icons
