// The game messages: their types, the fixed payload size of each, the payload records, the
// appliers dispatched by type, and the senders of the setup messages.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/Net.h"

static_assert(std::endian::native == std::endian::little, "message records are little-endian images of memory");

enum MessageType : int16_t {
    START = 0,
    MOVE_UNIT = 1,
    END_OF_TURN = 2,
    ATTACK_UNIT = 3,
    SET_SEED = 4,
    CHANGE_MOUNT = 5,
    DISEMBARK = 6,
    EMBARK = 7,
    SUPPLY = 8,
    PURCHASE = 9,
    PLACE_UNIT = 10,
    PICKUP_UNIT = 11,
    REPLACEMENTS = 12,
    DESTROY_UNIT = 13,
    SET_ACTIVE_UNIT = 14,
    ABORT_MOVE = 15,
    SET_PLAYER = 16,
    SET_ALL_PLAYERS = 17,
    SET_SCENARIO = 18,
    CHAT = 19,
    INC_COUNTER = 20,
    RESEND_MESSAGE = 21,
    SELL_UNIT = 22,
    SWAP_PLAYERS = 23,
    SET_PRESTIGE_MOD = 24,
    PLAYER_QUIT = 25,
    TIME_LIMIT = 26,
    RECEIPT = 27,
    AIR_MISSION = 28,
    FIRE_HIDDEN_ADA = 29,
    TRIGGER = 30,
};
constexpr int kMessageTypeCount = 31;
// START carries the player table and then a file name of its own length.
constexpr int32_t kVariableSize = -1;
constexpr uint32_t kStartFixedSize = 224;
extern const int32_t kMessagePayloadSize[kMessageTypeCount];
const char* MessageTypeName(int32_t type);

// Appliers: (payload size, payload, show) -> whether the message was applied.
using MessageApplier = bool (*)(uint32_t size, const uint8_t* payload, bool show);
// One entry a type; null for a type whose applier is not built yet (the message is then
// acknowledged and passed over).
extern MessageApplier gMessageAppliers[kMessageTypeCount];
bool CheckMessageSize(uint32_t size, uint32_t expected, int line);

constexpr int kPlayerNameLength = 30;
constexpr int kScenarioNameLength = 30;
constexpr int kChatTextLength = 99;

#pragma pack(push, 1)
struct MoveUnitPayload {
    uint16_t player;
    uint16_t unit;
    uint16_t x;
    uint16_t y;
};
struct SetPlayerPayload {
    uint8_t slot;
    uint8_t playersInGame;
    uint32_t playerID;
    uint32_t messageIndex;
    char name[kPlayerNameLength];
};
struct SetAllPlayersSlot {
    uint32_t used;
    uint32_t playerID;
    uint32_t lastIndex;
    char name[kPlayerNameLength];
};
struct SetAllPlayersPayload {
    uint16_t messageIndex;  // the sender's, low 16 bits
    SetAllPlayersSlot slots[4];
};
struct SetScenarioPayload {
    char fileName[kScenarioNameLength];
};
struct ChatPayload {
    char text[kChatTextLength];
    uint8_t zero;
    uint8_t mode;
    uint8_t slot;
};
struct ResendPayload {
    uint32_t index;
    uint8_t slot;
};
struct SetPrestigeModPayload {
    uint8_t slot;
    uint32_t modifier;
};
struct TimeLimitPayload {
    uint16_t minutes;
};
struct ReceiptPayload {
    uint8_t slot;
    uint32_t index;
};
#pragma pack(pop)
static_assert(sizeof(MoveUnitPayload) == 8);
static_assert(sizeof(SetPlayerPayload) == 40);
static_assert(sizeof(SetAllPlayersSlot) == 42);
static_assert(sizeof(SetAllPlayersPayload) == 170);
static_assert(sizeof(SetScenarioPayload) == 30);
static_assert(sizeof(ChatPayload) == 102);
static_assert(sizeof(ResendPayload) == 5);
static_assert(sizeof(SetPrestigeModPayload) == 5);
static_assert(sizeof(TimeLimitPayload) == 2);
static_assert(sizeof(ReceiptPayload) == 5);

// Senders. Each sends only in a network game.
void MessageMoveUnit(int32_t player, int32_t unit, int32_t x, int32_t y);
void MessageSetPlayer(int32_t slot, NetPlayerId playerID, const char* name, uint32_t index);
void MessageSetAllPlayers();
void MessageSetScenario(const char* fileName);
void MessageChat(const char* text, int32_t slot, int32_t mode, NetPlayerId to);
void MessageSetPrestigeMod(int32_t slot, int32_t modifier);
void MessageTimeLimit(int32_t minutes);

bool PlaySetAllPlayers(uint32_t size, const uint8_t* payload, bool show);
bool PlaySetPrestigeMod(uint32_t size, const uint8_t* payload, bool show);
bool PlayTimeLimit(uint32_t size, const uint8_t* payload, bool show);
bool PlayIncCounter(uint32_t size, const uint8_t* payload, bool show);

// Minutes per turn, 0 for none.
extern uint16_t gTimeLimit;
