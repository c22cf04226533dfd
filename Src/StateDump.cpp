// The game state as text for the headless script's dump: lines of name=value pairs.
#include "StateDump.h"

#include <cstdio>

#include "Calendar.h"
#include "Hotspot.h"
#include "Pending.h"
#include "Phase.h"
#include "Platform.h"
#include "Unit.h"
#include "UnitValue.h"

// The opening lines are formatted from shared globals into a fixed buffer, where snprintf cuts a
// longer text at 255 characters. The sections then follow in the order of the sum, but C++ leaves
// open which operand is called first, so no formatter may rely on another having run.
std::string FormatStateDump() {
    char line[256];
    std::snprintf(line, sizeof line,
                  "mode=%u lastmode=%u\nturn=%d player=%d unit=%d viewside=%u\nprestige=%u,%u,%u,%u\n"
                  "battle_result=%d\n",
                  gGameMode, gLastGameMode, gTurn, gCurrentPlayer, gCurrentUnit, gViewSide, gPrestige[0], gPrestige[1],
                  gPrestige[2], gPrestige[3], gBattleResult);
    return line + FormatMainScreenDump() + FormatBuyScreenDump() + FormatUnitDumpLines() + FormatScenarioList() + FormatBriefing() +
           FormatCampaignState() + FormatCampaignList() + FormatSavedGameDump() + FormatDossiers() +
           FormatForcesDump() + FormatDeployDump() + FormatAirMissionDump();
}

bool WriteStateDump(const char* path) {
    // The whole text exists before the file is touched, so the write gets one complete block.
    std::string text = FormatStateDump();
    return WriteFileAtomic(path, text.data(), text.size());
}
