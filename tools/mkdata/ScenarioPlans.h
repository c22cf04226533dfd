// The sample battles as their designer wrote them down: who fights whom where and when, with
// which forces and reinforcements, for which objectives. The builder (Scenarios.h) lays each plan
// out on its map's terrain.
#pragma once

#include <cstdint>
#include <vector>

#include "mkdata/Equipment.h"

namespace mkdata {

// Texts in English, German and French (UTF-8 here; written in Windows-1252).
struct Words {
    const char* en;
    const char* de;
    const char* fr;
};

// Part of the map as fractions of its width and height.
struct Area {
    float x0, y0, x1, y1;
};

enum class Post : uint8_t {
    Front,  // the hexes nearest the enemy
    Town,   // the player's own towns first (holding them)
    Rear,   // the hexes farthest from the enemy
};

struct ForceGroup {
    Role role;
    int count;
    Post post = Post::Front;
    Role transport = Role::Count;  // Count: none
    uint8_t level = 0;             // experience level 0-6
    uint8_t entrench = 0;
    uint8_t arrivalTurn = 0;  // a reinforcement: waits off the map until then
    uint8_t leader = 0;       // 127: a leader of random power for the first unit
    int nameLine = 0;         // a unit name (line of the "_u" text) for the first unit; 0 none
    uint8_t nation = 0;       // 0: the player's first nation
};

struct PlayerPlan {
    uint8_t nations[2];
    uint8_t side;  // 0 eastern, 1 western
    bool attacker;
    Area area;
    uint16_t budget;  // prestige to spend, over the worth of the forces
    uint16_t airPoints;
    uint8_t airTransports;
    std::vector<ForceGroup> forces;
};

struct ScenarioPlan {
    const char* stem;   // the scenario file's name without ".scn"
    bool userScenario;  // in the user-scenario folder, described by a ".ply" file
    int mapRank;        // 0 the largest map of the set, 1 the next ...
    Words title;
    Words description;
    std::vector<Words> unitNames;     // lines 1 on of the "_u" text
    std::vector<const char*> places;  // names of the map's towns, nearest the top-left first
    int16_t year, month, day;         // year less 2000
    uint8_t turns;
    uint8_t weather, climate;
    uint8_t airLevel;        // side 1's air supremacy at the start
    int defenderObjectives;  // the attacker must take all of them
    int attackerObjectives;  // the defender wins by taking any of them
    std::vector<PlayerPlan> players;
    uint16_t locationX, locationY;  // the battle's place on the scenario list's picture
    // A campaign battle: hidden from the scenario list, and only player 0 (the campaign's
    // player) has a deployment zone, which a campaign load reads as his core units' place.
    bool campaign = false;
};

const std::vector<ScenarioPlan>& SampleScenarioPlans();

}  // namespace mkdata
