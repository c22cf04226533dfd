// The scenario-players text import: "player n" chooses the side record that the following lines
// set, "prestige_start n", "prestige_bucket k.v ..." and "replacement n" set it.
#include "PlayersImport.h"

#include <cstdlib>
#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Tokenizer.h"

const char* const gPlayersKeys[4] = {"player", "prestige_start", "prestige_bucket", "replacement"};

namespace {

constexpr int32_t kScenarioFileKind = 2;
constexpr uint32_t kDialogPathSize = 260;

SideRecord* CurrentSide() {
    if (gCurrentPlayer < 0 || gCurrentPlayer > 3) return nullptr;
    return &gScenarioHeader.sides[gCurrentPlayer];
}

// True when only blanks are left on the cursor's line.
bool LineIsDone() {
    const char* c = gParseCursor;
    while (c < gParseEnd && (*c == ' ' || *c == '\t')) ++c;
    return c >= gParseEnd || *c == '\r' || *c == '\n';
}

// The pairs k.v up to the end of the keyword's line.
void ReadPrestigeBuckets() {
    // A keyword that ended its line has no pairs: the next line is a keyword of its own.
    if (gParseEndOfLine) return;
    while (!gParseEndOfLine && !ParseAtEnd() && !LineIsDone()) {
        int32_t entry = 0;
        int32_t value = 0;
        if (!ReadIntToken(&entry, '.')) break;
        if (gParseEndOfLine) break;  // a pair cut short by the line's end
        if (!ReadIntToken(&value, ' ')) break;
        SideRecord* side = CurrentSide();
        if (side && entry >= 0 && entry < kPrestigeTableSize) side->prestigeTable[entry] = static_cast<uint16_t>(value);
    }
}

}  // namespace

void ReadScenarioPlayers(const char* text, uint32_t size) {
    BeginParse(text, size);
    while (!ParseAtEnd()) {
        gParseEndOfLine = 0;
        const char* keyword = ReadToken(true, ' ');
        if (!keyword) break;
        int32_t value = 0;
        if (std::strcmp(keyword, gPlayersKeys[0]) == 0) {
            if (!ReadIntToken(&value, ' ')) break;
            if (value < 0 || value > 3) {
                DebugPrint("Error player number \n");
            } else {
                gCurrentPlayer = static_cast<int16_t>(value);
            }
        } else if (std::strcmp(keyword, gPlayersKeys[1]) == 0) {
            if (!ReadIntToken(&value, ' ')) break;
            if (SideRecord* side = CurrentSide()) side->prestigeTable[0] = static_cast<uint16_t>(value);
        } else if (std::strcmp(keyword, gPlayersKeys[2]) == 0) {
            ReadPrestigeBuckets();
        } else if (std::strcmp(keyword, gPlayersKeys[3]) == 0) {
            if (!ReadIntToken(&value, ' ')) break;
            if (SideRecord* side = CurrentSide()) side->airTransports = static_cast<uint8_t>(value);
        }
    }
    BeginParse(nullptr, 0);
}

bool ImportScenarioPlayersFile(const char* path) {
    uint32_t size = 0;
    gParseBuffer = path ? static_cast<char*>(LoadDataFile(path, DIR_NONE, &size, nullptr)) : nullptr;
    if (!gParseBuffer) {
        DebugPrint("ERROR : Could not open handle \n");
        return false;
    }
    ReadScenarioPlayers(gParseBuffer, size);
    std::free(gParseBuffer);
    gParseBuffer = nullptr;
    return true;
}

bool ImportScenarioPlayers() {
    FlipToGDI();
    char path[kDialogPathSize] = {};
    const bool imported = AskOpenFileName(path, kScenarioFileKind) && ImportScenarioPlayersFile(path);
    DrawAllUnits(1, 1);
    RequestRedraw(true);
    return imported;
}
