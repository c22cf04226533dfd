// The game messages: their types, the fixed payload size of each, the payload records, the
// appliers dispatched by type, and the senders of the setup messages.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/Net.h"

// Defines the wire format of the network game and the entry points at both ends of it. A
// Message... sender turns game values into one of the packed records below, and at the receiver
// the message's type number selects an entry in gMessageAppliers, whose Play... function gets the
// size and raw bytes. The same number indexes kMessagePayloadSize, so the enum, both tables and
// the records have to change together. Records travel as plain memory images: the value 5 in a
// uint16_t field is the bytes 05 00, which a big-endian machine would read as 1280.
static_assert(std::endian::native == std::endian::little, "message records are little-endian images of memory");

// The values travel between machines and index the tables, so they run from 0 without gaps, and
// renumbering one breaks play with a peer that uses the old numbers. The underlying type is
// signed, so a received type needs checking against both 0 and kMessageTypeCount before it is used
// as an index, as RecordChat does.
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
// One more than the highest type, TRIGGER (30 + 1). A type added at the end has to raise it, or
// the new number falls outside the tables.
constexpr int kMessageTypeCount = 31;
// START carries the player table and then a file name of its own length.
constexpr int32_t kVariableSize = -1;
constexpr uint32_t kStartFixedSize = 224;
// Signed so that an entry can hold kVariableSize. Test for -1 before converting to the uint32_t
// sizes the appliers take, where it would become 4294967295.
extern const int32_t kMessagePayloadSize[kMessageTypeCount];
const char* MessageTypeName(int32_t type);

// Appliers: (payload size, payload, show) -> whether the message was applied.
using MessageApplier = bool (*)(uint32_t size, const uint8_t* payload, bool show);
// One entry a type; null for a type whose applier is not built yet (the message is then
// acknowledged and passed over).
extern MessageApplier gMessageAppliers[kMessageTypeCount];
bool CheckMessageSize(uint32_t size, uint32_t expected, int line);

// Part of two wire records: SetPlayerPayload is 10 + 30 = 40 bytes and SetAllPlayersSlot 12 + 30 =
// 42, so another length changes the format and trips the size checks below.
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
// Shows what the packing does: playerID sits at offset 2 and the record takes 40 bytes, where
// natural alignment would move playerID to offset 4 and pad the record to 44.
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
// Slot i starts at 2 + 42 * i, so the last one starts at 128 and the record ends at 170.
struct SetAllPlayersPayload {
    // An index of 65541 arrives as 5, so it can't be compared directly with a full 32-bit index.
    uint16_t messageIndex;  // the sender's, low 16 bits
    SetAllPlayersSlot slots[4];
};
struct SetScenarioPayload {
    char fileName[kScenarioNameLength];
};
// RecordChat writes a terminator into the last byte of text itself, because a peer's bytes need
// not contain one; at most 98 characters then remain.
struct ChatPayload {
    char text[kChatTextLength];
    uint8_t zero;
    uint8_t mode;
    uint8_t slot;
};
// Holds the same fields as ReceiptPayload in the opposite order. Both take 5 bytes, so a size
// check can't tell them apart if they are mixed up.
struct ResendPayload {
    uint32_t index;
    uint8_t slot;
};
// The modifier is unsigned here but int32_t in MessageSetPrestigeMod: -10 becomes 4294967286 and
// has to be converted back to a signed value when read.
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
// The size of each rolls array below, 200 * 2 bytes. The arrays spell out 200 themselves, so the
// two have to be changed together.
constexpr int kRollBytes = 400;
// A unit named by its owner and its row in the owner's part of the unit table.
struct UnitRefPayload {
    uint8_t player;
    uint16_t unit;
};
// Here the rolls lie in the middle, at offsets 6 to 405, with range, ambush and show after them;
// in the other records that carry rolls they come last.
struct AttackUnitPayload {
    uint8_t attackerPlayer;
    uint16_t attacker;
    uint8_t defenderPlayer;
    uint16_t defender;
    uint16_t rolls[200];
    uint16_t range;
    uint8_t ambush;
    uint8_t show;
};
struct EndTurnPayload {
    uint16_t rolls[200];
};
struct SetSeedPayload {
    uint32_t seed;
};
struct ChangeMountPayload {
    uint8_t player;
    uint16_t unit;
    uint8_t slot;
    uint16_t equip;
};
struct DisembarkPayload {
    uint8_t player;
    uint16_t unit;
    uint16_t x;
    uint16_t y;
};
// An equip number can reach 65535, but each attachment has one byte and stops at 255. The grade is
// signed, so it can hold a negative value.
struct PurchasePayload {
    uint16_t equip;
    uint16_t player;
    uint8_t attachment1;
    uint8_t attachment2;
    uint8_t costClass;
    int16_t grade;
};
// The position comes first, so the owner is at offset 4 and the unit at 5. This record can't be
// read through UnitRefPayload, unlike those that begin with player and unit in 8 and 16 bits.
struct PlaceUnitPayload {
    uint16_t x;
    uint16_t y;
    uint8_t player;
    uint16_t unit;
    uint8_t force;
};
// prestigeChange is unsigned while MessageReplacements takes an int32_t; a change of -50 narrowed
// to this field would read as 65486 unless it is taken back as a signed 16-bit value.
struct ReplacementsPayload {
    uint8_t player;
    uint8_t strengthAdded;
    uint16_t experience;
    uint16_t unit;
    uint16_t prestigeChange;
};
struct DestroyUnitPayload {
    uint8_t player;
    uint16_t unit;
    uint8_t killed;
};
struct SetActiveUnitPayload {
    uint8_t player;
    uint16_t unit;
    uint8_t centre;
};
// The undo bytes start at the odd offset 3, so copy them out before reading wider fields from
// them.
struct AbortMovePayload {
    uint8_t player;
    uint16_t unit;
    uint8_t undo[36];
};
struct SellUnitPayload {
    uint8_t player;
    uint16_t unit;
    uint16_t price;
};
struct SwapPlayersPayload {
    uint8_t a;
    uint8_t b;
};
struct PlayerQuitPayload {
    uint8_t player;
    uint32_t lostConnection;
};
// The field order differs from the parameters of MessageAirMission, which takes carried before x
// and y. With 12 bytes ahead of the rolls the record takes 412.
struct AirMissionPayload {
    uint8_t player;
    uint32_t type;
    uint16_t x;
    uint16_t y;
    int16_t carried;
    uint8_t airLayer;
    uint16_t rolls[200];
};
// The rolls start at offset 5, so they may be misaligned for uint16_t: copy them rather than
// pointing into the payload.
struct FireHiddenADAPayload {
    uint16_t player;
    uint16_t unit;
    uint8_t duringMission;
    uint16_t rolls[200];
};
struct TriggerPayload {
    uint16_t player;
    uint16_t unit;
    uint16_t x;
    uint16_t y;
    uint8_t diceRolled;
    uint16_t rolls[200];
};
#pragma pack(pop)
// These checks catch a changed width or lost packing, but not two fields of equal width that trade
// places; that still changes the format without failing the build.
static_assert(sizeof(UnitRefPayload) == 3 && sizeof(AttackUnitPayload) == 410 && sizeof(EndTurnPayload) == 400);
static_assert(sizeof(SetSeedPayload) == 4 && sizeof(ChangeMountPayload) == 6 && sizeof(DisembarkPayload) == 7);
static_assert(sizeof(PurchasePayload) == 9 && sizeof(PlaceUnitPayload) == 8 && sizeof(ReplacementsPayload) == 8);
static_assert(sizeof(DestroyUnitPayload) == 4 && sizeof(SetActiveUnitPayload) == 4 && sizeof(AbortMovePayload) == 39);
static_assert(sizeof(SellUnitPayload) == 5 && sizeof(SwapPlayersPayload) == 2 && sizeof(PlayerQuitPayload) == 5);
static_assert(sizeof(AirMissionPayload) == 412 && sizeof(FireHiddenADAPayload) == 405 && sizeof(TriggerPayload) == 409);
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

// Declared only by name, which is enough for the pointers and the reference below; code that reads
// their fields needs the full definitions.
struct UnitRecord;
struct PurchaseRequest;

// Senders. Each sends only in a network game.
void MessageMoveUnit(int32_t player, int32_t unit, int32_t x, int32_t y);
// Takes no arguments although EndTurnPayload holds 200 rolls, so the rolls have to come from state
// outside the call.
void MessageEndTurn();
void MessageAttackUnit(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool ambush, bool show);
void MessageSetSeed(uint32_t seed);
void MessageChangeMount(UnitRecord* unit, int32_t slot, int32_t equip);
void MessageDisembark(UnitRecord* unit, int32_t x, int32_t y);
void MessageEmbark(UnitRecord* unit);
void MessageSupply(UnitRecord* unit);
void MessagePurchase(const PurchaseRequest& request);
void MessagePlaceUnit(int32_t x, int32_t y, UnitRecord* unit, bool force);
void MessagePickUpUnit(UnitRecord* unit);
void MessageReplacements(UnitRecord* unit, int32_t strengthAdded, int32_t prestigeChange);
void MessageDestroyUnit(UnitRecord* unit, bool killed);
void MessageSetUnitActive(int32_t player, int32_t unit, bool centre);
void MessageAbortMove(int32_t player, int32_t unit);
void MessageIncCounter(int32_t slot, NetPlayerId to);
void MessageSellUnit(int32_t player, int32_t unit, int32_t price);
void MessageSwapPlayers(int32_t a, int32_t b);
void MessagePlayerQuit(int32_t player, bool lost);
void MessageAirMission(int32_t player, int32_t type, int32_t carried, int32_t x, int32_t y);
void MessageFireHiddenADA(int32_t player, int32_t unit, bool duringMission);
void MessageGoodTrigger(int32_t x, int32_t y, UnitRecord* unit, bool diceRolled);
void SendStartGame(const char* fileName);
void MessageSetPlayer(int32_t slot, NetPlayerId playerID, const char* name, uint32_t index);
void MessageSetAllPlayers();
void MessageSetScenario(const char* fileName);
// The recipient is passed in, with kNetAllPlayers for everyone, as the network script does.
void MessageChat(const char* text, int32_t slot, int32_t mode, NetPlayerId to);
void MessageSetPrestigeMod(int32_t slot, int32_t modifier);
void MessageTimeLimit(int32_t minutes);

// These share the MessageApplier signature so that each can stand in gMessageAppliers.
// RESEND_MESSAGE and RECEIPT have records above but no applier among these.
bool PlayStartMsg(uint32_t size, const uint8_t* payload, bool show);
bool PlayMoveUnitMsg(uint32_t size, const uint8_t* payload, bool show);
bool PlayEndTurn(uint32_t size, const uint8_t* payload, bool show);
bool PlayAttackUnit(uint32_t size, const uint8_t* payload, bool show);
bool PlaySetSeed(uint32_t size, const uint8_t* payload, bool show);
bool PlayChangeMount(uint32_t size, const uint8_t* payload, bool show);
bool PlayDisembark(uint32_t size, const uint8_t* payload, bool show);
bool PlayEmbark(uint32_t size, const uint8_t* payload, bool show);
bool PlaySupply(uint32_t size, const uint8_t* payload, bool show);
bool PlayPurchase(uint32_t size, const uint8_t* payload, bool show);
bool PlayPlaceUnit(uint32_t size, const uint8_t* payload, bool show);
bool PlayPickUpUnit(uint32_t size, const uint8_t* payload, bool show);
bool PlayReplacements(uint32_t size, const uint8_t* payload, bool show);
bool PlayDestroyUnit(uint32_t size, const uint8_t* payload, bool show);
bool PlaySetUnitActive(uint32_t size, const uint8_t* payload, bool show);
bool PlayAbortMove(uint32_t size, const uint8_t* payload, bool show);
bool PlaySetPlayer(uint32_t size, const uint8_t* payload, bool show);
bool PlaySetScenario(uint32_t size, const uint8_t* payload, bool show);
bool PlayChat(uint32_t size, const uint8_t* payload, bool show);
bool PlaySellUnit(uint32_t size, const uint8_t* payload, bool show);
bool PlaySwapPlayers(uint32_t size, const uint8_t* payload, bool show);
bool PlayPlayerQuit(uint32_t size, const uint8_t* payload, bool show);
bool PlayAirMission(uint32_t size, const uint8_t* payload, bool show);
bool PlayFireHiddenADA(uint32_t size, const uint8_t* payload, bool show);
bool PlayGoodTrigger(uint32_t size, const uint8_t* payload, bool show);
bool PlaySetAllPlayers(uint32_t size, const uint8_t* payload, bool show);
bool PlaySetPrestigeMod(uint32_t size, const uint8_t* payload, bool show);
bool PlayTimeLimit(uint32_t size, const uint8_t* payload, bool show);
bool PlayIncCounter(uint32_t size, const uint8_t* payload, bool show);

// Minutes per turn, 0 for none.
extern uint16_t gTimeLimit;
// The scenario file the host chose last (SET_SCENARIO), empty while none.
extern char gNetScenarioName[kScenarioNameLength];
// The last chat line of the setup screen that a peer sent, with its sender's slot.
extern char gSetupChatLine[kChatTextLength];
extern uint8_t gSetupChatSlot;
