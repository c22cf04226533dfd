// The player slots of a network game and the host's start of the battle.
#include "Mplay.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "Debug.h"
#include "Drovak97.h"
#include "HexCapture.h"
#include "NetMessages.h"
#include "NetTransport.h"
#include "Pending.h"
#include "Random.h"

// Runs the setup of a network game and the host's start of it. InitGameSetup builds the scenario
// list, the host's buttons change the modifiers and the time limit here and send the new value to
// the others, and StartMultiplayerScenario seeds, loads, announces and begins the turns. The
// buttons do nothing on a machine that is not the host. ResetMultiplayerState sets
// gGameSetupNeedsInit and InitGameSetup clears it.
uint8_t gGameSetupNeedsInit = 1;

namespace {
constexpr int32_t kModifierStep = 10;
constexpr int32_t kModifierMax = 500;
constexpr int32_t kTimeLimitMax = 59;
}  // namespace

void SwapMultiPlayer(int32_t a, int32_t b, bool noSend) {
    if (a < 0 || b < 0 || a >= kMaxSlots || b >= kMaxSlots || !gMultiPlayerTable[a].used ||
        !gMultiPlayerTable[b].used) {
        DebugPrint("SwapMultiPlayer : slots %d and %d cannot be swapped \n", a, b);
        return;
    }
    std::swap(gMultiPlayerTable[a], gMultiPlayerTable[b]);
    std::swap(gLastReceived[a], gLastReceived[b]);
    // The swap may have moved this machine's own record, so the local slot is looked up again by
    // player ID.
    const int32_t mine = FindPlayerSlot(gMyPlayerID);
    if (mine >= 0) gLocalPlayer = static_cast<uint8_t>(mine);
    // PlaySwapPlayers passes noSend as true, so a swap received from a peer is not sent out again.
    if (!noSend) MessageSwapPlayers(a, b);
    RequestRedraw(false);
}

bool AllSlotsFilled() {
    if (!gIsHost || gNumPlayers == 0) return false;
    for (int32_t slot = 0; slot < gNumPlayers && slot < kMaxSlots; ++slot)
        if (!gMultiPlayerTable[slot].used) return false;
    return true;
}

void ResetMultiplayerState() {
    if (!gLaunchedByLobby) {
        ResetTransportState();
        gNumPlayers = 0;
        gNetScenarioName[0] = 0;
    }
    gGameSetupNeedsInit = 1;
}

void InitGameSetup() {
    // Set first, because MessageSetScenario below sends nothing while gNetworkGame is 0.
    gNetworkGame = 1;
    gAmmoRule = 1;
    gWeatherSpotting = 1;
    BuildScenarioList(gNumPlayers);
    gScenarioListTop = 0;
    gSelectedScenario = 0;
    if (gIsHost && gScenarioListCount > 0 && gScenarioList[0].fileName) MessageSetScenario(gScenarioList[0].fileName);
    for (int32_t& modifier : gPrestigeModifiers) modifier = 100;
    gGameSetupNeedsInit = 0;
}

bool StartMultiplayerScenario() {
    if (gSelectedScenario < 0 || gSelectedScenario >= gScenarioListCount) return false;
    const ScenarioListEntry& entry = gScenarioList[gSelectedScenario];
    if (!entry.fileName) return false;
    char name[kScenarioNameLength] = {};
    std::snprintf(name, sizeof name, "%s", entry.fileName);
    const char* folder = entry.folder == DIR_USERSCEN ? gUserScenDir : gScenarioDir;
    char path[kPathMax];
    if (std::snprintf(path, sizeof path, "%s%s", folder, name) >= static_cast<int>(sizeof path)) return false;
    // The list goes before the battle loads; what the start needs of the entry is kept here.
    SideRecord sides[kPlayers];
    std::memcpy(sides, entry.sides, sizeof sides);
    FreeScenarioList();
    const uint32_t seed = GetTimeSeed();
    // Seeded before the load, as on the peers, which are sent the seed ahead of the start message,
    // so the load begins from the same random state.
    SetSeed(seed, __LINE__, "Mplay");
    if (!LoadScenario(path, false, true)) {
        // The list was freed above, so a failed load builds it again for the setup screen.
        BuildScenarioList(gNumPlayers);
        return false;
    }
    MessageSetSeed(seed);
    SendStartGame(name);
    PlayScenarioMusic();
    for (int32_t player = 0; player < kPlayers; ++player) {
        gPlayerTable[player].computer = 0;
        if (sides[player].nations[0] != 0) {
            SetPlayerSlot(player, sides[player].side, sides[player].computerStance);
        } else {
            gPlayerTable[player].active = 0;
        }
    }
    StartGameTurns(true, true);
    return true;
}

void StartGameClicked() {
    if (gIsHost) StartMultiplayerScenario();
}

void LeaveSetupScreen() {
    FreeScenarioList();
    // Sent before gNetworkGame is cleared, since MessagePlayerQuit does nothing without it.
    MessagePlayerQuit(gLocalPlayer, true);
    gNetworkGame = 0;
    SetGameMode(MODE_START, false);
}

void RaisePrestigeModifier(int32_t slot) {
    if (!gIsHost || slot < 0 || slot >= kMaxSlots) return;
    int32_t value = gPrestigeModifiers[slot] + kModifierStep;
    // Wraps round: 500 + 10 = 510 passes the maximum and becomes 0, and in LowerPrestigeModifier 0
    // - 10 gives 500.
    if (value > kModifierMax) value = 0;
    gPrestigeModifiers[slot] = value;
    RequestRedraw(false);
    MessageSetPrestigeMod(slot, value);
}

void LowerPrestigeModifier(int32_t slot) {
    if (!gIsHost || slot < 0 || slot >= kMaxSlots) return;
    int32_t value = gPrestigeModifiers[slot] - kModifierStep;
    if (value < 0) value = kModifierMax;
    gPrestigeModifiers[slot] = value;
    RequestRedraw(false);
    MessageSetPrestigeMod(slot, value);
}

void RaiseTimeLimit() {
    // PlayTimeLimit refuses more than 59, so the host stops at the same figure.
    if (!gIsHost || gTimeLimit >= kTimeLimitMax) return;
    ++gTimeLimit;
    RequestRedraw(false);
    MessageTimeLimit(gTimeLimit);
}

void LowerTimeLimit() {
    if (!gIsHost || gTimeLimit == 0) return;
    --gTimeLimit;
    RequestRedraw(false);
    MessageTimeLimit(gTimeLimit);
}
