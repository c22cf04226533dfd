// The editor's campaign script compiler: a script chosen with the open dialog compiled into the
// campaign image (gCampaign) and saved as a ".cam" file.
#pragma once

#include <cstdint>

// The editor menu's command: asks for the script, compiles it and, when the labels were read,
// asks where to save the campaign file.
bool CompileCampaignScript();
// Asks for a ".cam" file name and writes gCampaign to it; then redraws the units and the screen.
bool SaveCampaignFile();

// The script at path compiled into gCampaign. A script that cannot be read or whose labels fail
// leaves gCampaign as it was and gives false; statements dropped in the second pass do not.
bool CompileCampaignScriptFile(const char* path);
// gCampaign written whole to path, through a temporary file so that a failed write loses nothing.
bool WriteCampaignFile(const char* path);
