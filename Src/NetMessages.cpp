// The message table and the setup messages: who is in which slot, the prestige modifiers, the
// scenario and the time limit, as the host announces them when a player joins.
#include "NetMessages.h"

#include <cstring>

#include "Debug.h"
#include "Drovak97.h"
#include "HexCapture.h"
#include "NetTransport.h"

uint16_t gTimeLimit = 0;

const int32_t kMessagePayloadSize[kMessageTypeCount] = {
    kVariableSize,  // START
    8,              // MOVE_UNIT
    400,            // END_OF_TURN
    410,            // ATTACK_UNIT
    4,              // SET_SEED
    6,              // CHANGE_MOUNT
    7,              // DISEMBARK
    3,              // EMBARK
    3,              // SUPPLY
    9,              // PURCHASE
    8,              // PLACE_UNIT
    3,              // PICKUP_UNIT
    8,              // REPLACEMENTS
    4,              // DESTROY_UNIT
    4,              // SET_ACTIVE_UNIT
    39,             // ABORT_MOVE
    40,             // SET_PLAYER
    170,            // SET_ALL_PLAYERS
    30,             // SET_SCENARIO
    102,            // CHAT
    1,              // INC_COUNTER
    5,              // RESEND_MESSAGE
    5,              // SELL_UNIT
    2,              // SWAP_PLAYERS
    5,              // SET_PRESTIGE_MOD
    5,              // PLAYER_QUIT
    2,              // TIME_LIMIT
    5,              // RECEIPT
    412,            // AIR_MISSION
    405,            // FIRE_HIDDEN_ADA
    409,            // TRIGGER
};

static const char* const kMessageTypeNames[kMessageTypeCount] = {
    "START",        "MOVE_UNIT",      "END_OF_TURN",     "ATTACK_UNIT",  "SET_SEED",
    "CHANGE_MOUNT", "DISEMBARK",      "EMBARK",          "SUPPLY",       "PURCHASE",
    "PLACE_UNIT",   "PICKUP_UNIT",    "REPLACEMENTS",    "DESTROY_UNIT", "SET_ACTIVE_UNIT",
    "ABORT_MOVE",   "SET_PLAYER",     "SET_ALL_PLAYERS", "SET_SCENARIO", "CHAT",
    "INC_COUNTER",  "RESEND_MESSAGE", "SELL_UNIT",       "SWAP_PLAYERS", "SET_PRESTIGE_MOD",
    "PLAYER_QUIT",  "TIME_LIMIT",     "RECEIPT",         "AIR_MISSION",  "FIRE_HIDDEN_ADA",
    "TRIGGER",
};
static_assert(sizeof(SetAllPlayersPayload) == 170 && sizeof(ChatPayload) == 102);

const char* MessageTypeName(int32_t type) {
    return type >= 0 && type < kMessageTypeCount ? kMessageTypeNames[type] : "UNKNOWN";
}

// RECEIPT and RESEND_MESSAGE are the transport's own and never reach this table.
MessageApplier gMessageAppliers[kMessageTypeCount] = {
    nullptr,             // START
    nullptr,             // MOVE_UNIT
    nullptr,             // END_OF_TURN
    nullptr,             // ATTACK_UNIT
    nullptr,             // SET_SEED
    nullptr,             // CHANGE_MOUNT
    nullptr,             // DISEMBARK
    nullptr,             // EMBARK
    nullptr,             // SUPPLY
    nullptr,             // PURCHASE
    nullptr,             // PLACE_UNIT
    nullptr,             // PICKUP_UNIT
    nullptr,             // REPLACEMENTS
    nullptr,             // DESTROY_UNIT
    nullptr,             // SET_ACTIVE_UNIT
    nullptr,             // ABORT_MOVE
    nullptr,             // SET_PLAYER
    PlaySetAllPlayers,   // SET_ALL_PLAYERS
    nullptr,             // SET_SCENARIO
    nullptr,             // CHAT
    PlayIncCounter,      // INC_COUNTER
    nullptr,             // RESEND_MESSAGE
    nullptr,             // SELL_UNIT
    nullptr,             // SWAP_PLAYERS
    PlaySetPrestigeMod,  // SET_PRESTIGE_MOD
    nullptr,             // PLAYER_QUIT
    PlayTimeLimit,       // TIME_LIMIT
    nullptr,             // RECEIPT
    nullptr,             // AIR_MISSION
    nullptr,             // FIRE_HIDDEN_ADA
    nullptr,             // TRIGGER
};

bool CheckMessageSize(uint32_t size, uint32_t expected, int line) {
    if (size == expected) return true;
    DebugPrint("ERROR in MPLAY at %d in %s \n", line, "Replay");
    return false;
}

template <size_t N>
static void CopyText(char (&out)[N], const char* text) {
    std::memset(out, 0, N);
    if (text) std::memcpy(out, text, strnlen(text, N - 1));
}

// ---------------------------------------------------------------------------------------------
// Senders

void MessageMoveUnit(int32_t player, int32_t unit, int32_t x, int32_t y) {
    if (!gNetworkGame) return;
    MoveUnitPayload payload{static_cast<uint16_t>(player), static_cast<uint16_t>(unit), static_cast<uint16_t>(x),
                            static_cast<uint16_t>(y)};
    SendGameMessage(kNetAllPlayers, MOVE_UNIT, sizeof payload, 0, false, &payload);
}

void MessageSetPlayer(int32_t slot, NetPlayerId playerID, const char* name, uint32_t index) {
    if (!gNetworkGame || !name) return;
    SetPlayerPayload payload{};
    payload.slot = static_cast<uint8_t>(slot);
    payload.playersInGame = gNumPlayers;
    payload.playerID = playerID;
    payload.messageIndex = index;
    CopyText(payload.name, name);
    SendGameMessage(kNetAllPlayers, SET_PLAYER, sizeof payload, index, true, &payload);
}

void MessageSetAllPlayers() {
    if (!gNetworkGame) return;
    SetAllPlayersPayload payload{};
    payload.messageIndex = static_cast<uint16_t>(gMessageIndex);
    for (int slot = 0; slot < kMaxSlots; ++slot) {
        const MultiPlayerRecord& player = gMultiPlayerTable[slot];
        if (!player.used) continue;
        SetAllPlayersSlot& out = payload.slots[slot];
        out.used = 1;
        out.playerID = player.playerID;
        // Our own slot: the index this very message is about to take.
        out.lastIndex = slot == gLocalPlayer ? gMessageIndex + 1 : gLastReceived[slot];
        CopyText(out.name, player.name);
    }
    SendGameMessage(kNetAllPlayers, SET_ALL_PLAYERS, sizeof payload, 0, false, &payload);
}

void MessageSetScenario(const char* fileName) {
    if (!gNetworkGame || !fileName) return;
    SetScenarioPayload payload{};
    CopyText(payload.fileName, fileName);
    SendGameMessage(kNetAllPlayers, SET_SCENARIO, sizeof payload, 0, false, &payload);
}

void MessageChat(const char* text, int32_t slot, int32_t mode, NetPlayerId to) {
    if (!gNetworkGame || !text) return;
    ChatPayload payload{};
    CopyText(payload.text, text);
    payload.mode = static_cast<uint8_t>(mode);
    payload.slot = static_cast<uint8_t>(slot);
    SendGameMessage(to, CHAT, sizeof payload, 0, false, &payload);
}

void MessageSetPrestigeMod(int32_t slot, int32_t modifier) {
    if (!gNetworkGame) return;
    SetPrestigeModPayload payload{static_cast<uint8_t>(slot), static_cast<uint32_t>(modifier)};
    SendGameMessage(kNetAllPlayers, SET_PRESTIGE_MOD, sizeof payload, 0, false, &payload);
}

void MessageTimeLimit(int32_t minutes) {
    if (!gNetworkGame) return;
    TimeLimitPayload payload{static_cast<uint16_t>(minutes)};
    SendGameMessage(kNetAllPlayers, TIME_LIMIT, sizeof payload, 0, false, &payload);
}

// ---------------------------------------------------------------------------------------------
// Appliers

bool PlaySetAllPlayers(uint32_t size, const uint8_t* payload, bool) {
    if (!payload || !CheckMessageSize(size, sizeof(SetAllPlayersPayload), __LINE__)) return false;
    SetAllPlayersPayload all;
    std::memcpy(&all, payload, sizeof all);
    gNumPlayers = 0;
    for (int slot = 0; slot < kMaxSlots; ++slot) {
        const SetAllPlayersSlot& in = all.slots[slot];
        if (!in.used) continue;
        MultiPlayerRecord& player = gMultiPlayerTable[slot];
        player.used = 1;
        static_assert(sizeof player.name == sizeof in.name);
        std::memcpy(player.name, in.name, sizeof player.name);
        player.name[sizeof player.name - 1] = 0;
        player.playerID = in.playerID;
        if (in.playerID != gMyPlayerID) {
            gLastReceived[slot] = in.lastIndex;
        } else {
            gLocalPlayer = static_cast<uint8_t>(slot);
            gMessageIndex = in.lastIndex;
        }
        ++gNumPlayers;
    }
    RequestRedraw(false);
    return true;
}

bool PlaySetPrestigeMod(uint32_t size, const uint8_t* payload, bool) {
    if (!payload || !CheckMessageSize(size, sizeof(SetPrestigeModPayload), __LINE__)) return false;
    SetPrestigeModPayload mod;
    std::memcpy(&mod, payload, sizeof mod);
    if (mod.slot >= kMaxSlots || mod.modifier > 500) {
        DebugPrint("PlaySetPrestigeMod : slot %d modifier %u refused \n", mod.slot, mod.modifier);
        return false;
    }
    gPrestigeModifiers[mod.slot] = static_cast<int32_t>(mod.modifier);
    RequestRedraw(false);
    return true;
}

bool PlayTimeLimit(uint32_t size, const uint8_t* payload, bool) {
    if (!payload || !CheckMessageSize(size, sizeof(TimeLimitPayload), __LINE__)) return false;
    TimeLimitPayload limit;
    std::memcpy(&limit, payload, sizeof limit);
    if (limit.minutes > 59) {
        DebugPrint("PlayTimeLimit : %u minutes refused \n", limit.minutes);
        return false;
    }
    gTimeLimit = limit.minutes;
    return true;
}

bool PlayIncCounter(uint32_t size, const uint8_t* payload, bool) {
    return payload && CheckMessageSize(size, 1, __LINE__);
}
