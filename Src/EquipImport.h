// The editor's equipment text import: the whole equipment table rebuilt from an equipment text
// file and saved at once as the equipment file in use with its names file.
#pragma once

#include <cstdint>

// The number of the record the import read last.
extern int32_t gCurrentEquipIndex;
// The highest equipment number any import of this run has read; an import never counts fewer.
extern uint16_t gEquipImportHighest;

// The editor menu's command: asks for the text file, imports it, redraws the units and the screen.
bool ImportEquipmentText();
// The text at path read into the equipment table and text table 0, then saved to gEquipFilePath.
// A file that cannot be read or holds no equipment line changes nothing and gives false.
bool ImportEquipmentTextFile(const char* path);
