// The sample scenarios: each plan of ScenarioPlans.h laid out on one of the generated maps and
// written as the game's scenario file with its texts and description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Src/Scenario.h"
#include "mkdata/Maps.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ScenarioPlans.h"

namespace mkdata {

// A plan laid out on its map: the file's header and units, and its texts per language.
struct BuiltScenario {
    std::string fileName;  // "<stem>.scn"
    bool userScenario = false;
    ScenarioHeader header{};
    std::vector<UnitRecord> units;          // in file order: the fixed units of players 0-3
    std::vector<std::string> hexNames[3];   // the "_m" text, line 0 the title
    std::vector<std::string> unitNames[3];  // the "_u" text, line 0 "dummy"
    std::string description[3];
};

// The maps of the set with their terrain, largest first, as the plans' map ranks count them.
struct SampleMap {
    const MapDesign* design;
    MapGrid grid;
};
bool MapsBySize(std::vector<SampleMap>& maps, std::string& error);

bool BuildScenario(const ScenarioPlan& plan, const MapDesign& map, const MapGrid& grid, BuiltScenario& out,
                   std::string& error);

// The step: every plan's ".scn", "_m" and "_u" texts and description in the scenario folder, or
// for a user scenario in the user-scenario folder with a ".ply" description.
bool AddScenarios(MkdataContext& context, std::string& error);

}  // namespace mkdata
