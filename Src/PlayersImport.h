// The scenario-players text import of the editors: a keyword file that sets the prestige table,
// the start prestige and the air transport pool of the sides of the scenario being edited.
#pragma once

#include <cstdint>

// The keywords of the file, in the order they are looked up.
extern const char* const gPlayersKeys[4];

// Asks for the file with the open dialog of the scenario kind and imports it; then redraws the
// units and the screen. Nothing in the program calls it.
bool ImportScenarioPlayers();
// The file at path read into the side records of gScenarioHeader; gCurrentPlayer keeps the last
// player given. A file that cannot be read or is empty changes nothing and gives false.
bool ImportScenarioPlayersFile(const char* path);
// The same over text held in memory.
void ReadScenarioPlayers(const char* text, uint32_t size);
