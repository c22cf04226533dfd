// The message table and the setup messages: who is in which slot, the prestige modifiers, the
// scenario and the time limit, as the host announces them when a player joins.
#include "NetMessages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Debug.h"
#include "Drovak97.h"
#include "HexCapture.h"
#include "NetTransport.h"
#include "Pending.h"
#include "Random.h"
#include "TextEntry.h"

// Carries the setup and the actions of a network game between machines as packed records. A sender
// packs its arguments into a payload for SendGameMessage and, apart from SendStartGame, does
// nothing outside a network game. The matching applier in gMessageAppliers checks the size, copies
// the payload, tests what it names and repeats the action locally. Actions with dice also carry
// gRollTable, so that the replay can use the sender's rolls. An applier returns false for a
// message it refuses and true once it has dealt with one, even if the game function then declined
// the action.
uint16_t gTimeLimit = 0;
char gNetScenarioName[kScenarioNameLength] = {};
char gSetupChatLine[kChatTextLength] = {};
uint8_t gSetupChatSlot = 0;

// Payload bytes, indexed by message type. ATTACK_UNIT's 410 is two unit references of 1 + 2 bytes,
// 400 of dice, 2 of range and two flags of 1 byte. A new type or a changed payload needs its row
// here to match the struct, and a new type also needs a row in the name and applier tables.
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
// Pins two layouts to the sizes in the table above, so a changed field or added padding stops the
// build instead of altering the bytes that are sent.
static_assert(sizeof(SetAllPlayersPayload) == 170 && sizeof(ChatPayload) == 102);

// The range is tested before the lookup, so a type number outside the table gives UNKNOWN and not
// a read past its end.
const char* MessageTypeName(int32_t type) {
    return type >= 0 && type < kMessageTypeCount ? kMessageTypeNames[type] : "UNKNOWN";
}

// RECEIPT and RESEND_MESSAGE are the transport's own and never reach this table.
MessageApplier gMessageAppliers[kMessageTypeCount] = {
    PlayStartMsg,        // START
    PlayMoveUnitMsg,     // MOVE_UNIT
    PlayEndTurn,         // END_OF_TURN
    PlayAttackUnit,      // ATTACK_UNIT
    PlaySetSeed,         // SET_SEED
    PlayChangeMount,     // CHANGE_MOUNT
    PlayDisembark,       // DISEMBARK
    PlayEmbark,          // EMBARK
    PlaySupply,          // SUPPLY
    PlayPurchase,        // PURCHASE
    PlayPlaceUnit,       // PLACE_UNIT
    PlayPickUpUnit,      // PICKUP_UNIT
    PlayReplacements,    // REPLACEMENTS
    PlayDestroyUnit,     // DESTROY_UNIT
    PlaySetUnitActive,   // SET_ACTIVE_UNIT
    PlayAbortMove,       // ABORT_MOVE
    PlaySetPlayer,       // SET_PLAYER
    PlaySetAllPlayers,   // SET_ALL_PLAYERS
    PlaySetScenario,     // SET_SCENARIO
    PlayChat,            // CHAT
    PlayIncCounter,      // INC_COUNTER
    nullptr,             // RESEND_MESSAGE
    PlaySellUnit,        // SELL_UNIT
    PlaySwapPlayers,     // SWAP_PLAYERS
    PlaySetPrestigeMod,  // SET_PRESTIGE_MOD
    PlayPlayerQuit,      // PLAYER_QUIT
    PlayTimeLimit,       // TIME_LIMIT
    nullptr,             // RECEIPT
    PlayAirMission,      // AIR_MISSION
    PlayFireHiddenADA,   // FIRE_HIDDEN_ADA
    PlayGoodTrigger,     // TRIGGER
};

// Wants an exact match: a longer payload is refused as well as a shorter one. The caller's line
// goes into the trace to tell which applier refused.
bool CheckMessageSize(uint32_t size, uint32_t expected, int line) {
    if (size == expected) return true;
    DebugPrint("ERROR in MPLAY at %d in %s \n", line, "Replay");
    return false;
}

// Fills the array with zeros first, then copies at most N - 1 characters, so the text ends in a
// zero and no leftover bytes are sent. With N = 30 a name of 35 characters keeps its first 29; a
// null text gives an empty string.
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
    // The index goes to SendGameMessage as well as into the payload; the other senders pass 0 and
    // false in these places.
    SendGameMessage(kNetAllPlayers, SET_PLAYER, sizeof payload, index, true, &payload);
}

void MessageSetAllPlayers() {
    if (!gNetworkGame) return;
    // Zeroed, so a slot skipped below goes out with used = 0 and the receiver passes over it.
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
    // The mode tells PlayChat where the line belongs: the battle map's chat or the setup screen.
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
    // Counted afresh from the used slots, so a repeated message does not add to the old count.
    gNumPlayers = 0;
    for (int slot = 0; slot < kMaxSlots; ++slot) {
        const SetAllPlayersSlot& in = all.slots[slot];
        if (!in.used) continue;
        MultiPlayerRecord& player = gMultiPlayerTable[slot];
        player.used = 1;
        static_assert(sizeof player.name == sizeof in.name);
        std::memcpy(player.name, in.name, sizeof player.name);
        // The peer's bytes may lack a final zero, so one is forced before the name is used as a
        // string.
        player.name[sizeof player.name - 1] = 0;
        player.playerID = in.playerID;
        if (in.playerID != gMyPlayerID) {
            // The newest message number the sender has from that slot, or for the sender's own
            // slot the number of this message. If its counter stood at 7, its slot carries 8, so
            // this message already counts as received.
            gLastReceived[slot] = in.lastIndex;
        } else {
            gLocalPlayer = static_cast<uint8_t>(slot);
            // Our own slot holds the last number the sender had from us; counting goes on from
            // there, so both sides agree on the numbering.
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
    // The range is the one the host's buttons produce, 0 to 500. The modifier is unsigned here, so
    // a negative value would arrive as a very large number and fail the same test.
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
    // Unsigned, so the upper end is the one to test; 0 is accepted, as LowerTimeLimit can send it.
    if (limit.minutes > 59) {
        DebugPrint("PlayTimeLimit : %u minutes refused \n", limit.minutes);
        return false;
    }
    gTimeLimit = limit.minutes;
    return true;
}

// Changes no game state: the payload is one byte, the slot, and its value is not read here. True
// tells the caller that the message was well formed.
bool PlayIncCounter(uint32_t size, const uint8_t* payload, bool) {
    return payload && CheckMessageSize(size, 1, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// The game actions: senders

namespace {

template <typename Payload>
void SendToAll(int16_t type, const Payload& payload) {
    // Stops the build when a payload would not fit the send buffer next to the header.
    static_assert(sizeof(Payload) <= kSendBufferSize - kMessageHeaderSize);
    SendGameMessage(kNetAllPlayers, type, sizeof payload, 0, false, &payload);
}

// The dice of a payload: its `rolls` field, copied bytewise (the records are packed, so the
// field may sit at an odd offset).
template <typename Payload>
void CopyRolls(Payload& payload) {
    static_assert(sizeof payload.rolls == sizeof gRollTable);
    std::memcpy(reinterpret_cast<uint8_t*>(&payload) + offsetof(Payload, rolls), gRollTable, sizeof gRollTable);
}

// The reverse of CopyRolls: the peer's dice replace the local gRollTable, and what stood there is
// lost. Call it after the message has been accepted, so that a refused one leaves the table alone.
template <typename Payload>
void LoadRolls(const Payload& payload) {
    static_assert(sizeof payload.rolls == sizeof gRollTable);
    std::memcpy(gRollTable, reinterpret_cast<const uint8_t*>(&payload) + offsetof(Payload, rolls), sizeof gRollTable);
}

// Turns recording off along with turning replay on, so the dice just loaded are not meant to be
// recorded over. ReplayOff has to follow, or later rolls would stay in replay.
void ReplayOn() {
    gRollReplay = 1;
    gRollRecord = 0;
}

// Clears both flags, so a recording that was on before ReplayOn is not resumed.
void ReplayOff() {
    gRollReplay = 0;
    gRollRecord = 0;
}

uint8_t Owner(const UnitRecord* unit) {
    return unit->player;
}

// The unit's number in its owner's list. Together with the owner it names a unit without a
// pointer, which would mean nothing on another machine; PeerUnit turns the pair back into a
// record.
uint16_t Row(const UnitRecord* unit) {
    return static_cast<uint16_t>(unit->index);
}

}  // namespace

void MessageEndTurn() {
    if (!gNetworkGame) return;
    EndTurnPayload payload{};
    // gRollTable is sent as it stands, so the dice of the action must already be in it when this
    // is called. The same holds for the other senders that use CopyRolls.
    CopyRolls(payload);
    SendToAll(END_OF_TURN, payload);
}

void MessageAttackUnit(UnitRecord* attacker, UnitRecord* defender, int32_t range, bool ambush, bool show) {
    if (!gNetworkGame) return;
    if (!attacker || !defender) {
        DebugPrint("BAD Message Attack Unit \n");
        return;
    }
    AttackUnitPayload payload{};
    payload.attackerPlayer = Owner(attacker);
    payload.attacker = Row(attacker);
    payload.defenderPlayer = Owner(defender);
    payload.defender = Row(defender);
    CopyRolls(payload);
    payload.range = static_cast<uint16_t>(range);
    payload.ambush = ambush ? 1 : 0;
    payload.show = show ? 1 : 0;
    SendToAll(ATTACK_UNIT, payload);
}

void MessageSetSeed(uint32_t seed) {
    if (!gNetworkGame) return;
    SendToAll(SET_SEED, SetSeedPayload{seed});
}

void MessageChangeMount(UnitRecord* unit, int32_t slot, int32_t equip) {
    if (!gNetworkGame || !unit) return;
    // slot picks the field that PlayChangeMount writes: 0 base, 1 transport, 2 current equipment.
    // An equip of 0 is accepted there and empties the field.
    SendToAll(CHANGE_MOUNT,
              ChangeMountPayload{Owner(unit), Row(unit), static_cast<uint8_t>(slot), static_cast<uint16_t>(equip)});
}

void MessageDisembark(UnitRecord* unit, int32_t x, int32_t y) {
    if (!gNetworkGame || !unit) return;
    SendToAll(DISEMBARK, DisembarkPayload{Owner(unit), Row(unit), static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
}

void MessageEmbark(UnitRecord* unit) {
    if (!gNetworkGame || !unit) return;
    SendToAll(EMBARK, UnitRefPayload{Owner(unit), Row(unit)});
}

void MessageSupply(UnitRecord* unit) {
    if (!gNetworkGame || !unit) return;
    SendToAll(SUPPLY, UnitRefPayload{Owner(unit), Row(unit)});
}

void MessagePurchase(const PurchaseRequest& request) {
    if (!gNetworkGame) return;
    // The fields are copied one by one; fromMessage is left out, because the receiver sets it
    // itself.
    PurchasePayload payload{};
    payload.equip = request.equip;
    payload.player = request.player;
    payload.attachment1 = request.attachment1;
    payload.attachment2 = request.attachment2;
    payload.costClass = request.costClass;
    payload.grade = request.grade;
    SendToAll(PURCHASE, payload);
}

void MessagePlaceUnit(int32_t x, int32_t y, UnitRecord* unit, bool force) {
    if (!gNetworkGame || !unit) return;
    SendToAll(PLACE_UNIT, PlaceUnitPayload{static_cast<uint16_t>(x), static_cast<uint16_t>(y), Owner(unit), Row(unit),
                                           static_cast<uint8_t>(force ? 1 : 0)});
}

void MessagePickUpUnit(UnitRecord* unit) {
    if (!gNetworkGame || !unit) return;
    SendToAll(PICKUP_UNIT, UnitRefPayload{Owner(unit), Row(unit)});
}

void MessageReplacements(UnitRecord* unit, int32_t strengthAdded, int32_t prestigeChange) {
    if (!gNetworkGame || !unit) return;
    // Strength goes as the amount added but experience as a total that overwrites the receiver's,
    // so the unit must already hold its new experience when this is called.
    SendToAll(REPLACEMENTS, ReplacementsPayload{Owner(unit), static_cast<uint8_t>(strengthAdded), unit->experience,
                                                Row(unit), static_cast<uint16_t>(prestigeChange)});
}

void MessageDestroyUnit(UnitRecord* unit, bool killed) {
    if (!gNetworkGame || !unit) return;
    SendToAll(DESTROY_UNIT, DestroyUnitPayload{Owner(unit), Row(unit), static_cast<uint8_t>(killed ? 1 : 0)});
}

void MessageSetUnitActive(int32_t player, int32_t unit, bool centre) {
    if (!gNetworkGame) return;
    SendToAll(SET_ACTIVE_UNIT, SetActiveUnitPayload{static_cast<uint8_t>(player), static_cast<uint16_t>(unit),
                                                    static_cast<uint8_t>(centre ? 1 : 0)});
}

void MessageAbortMove(int32_t player, int32_t unit) {
    if (!gNetworkGame) return;
    AbortMovePayload payload{};
    payload.player = static_cast<uint8_t>(player);
    payload.unit = static_cast<uint16_t>(unit);
    // The receiver undoes the move from the sender's undo record, so gUndoState is sent whole; a
    // payload field of another size stops the build.
    static_assert(sizeof payload.undo == sizeof gUndoState);
    std::memcpy(payload.undo, &gUndoState, sizeof payload.undo);
    SendToAll(ABORT_MOVE, payload);
}

void MessageIncCounter(int32_t slot, NetPlayerId to) {
    // Slots 0 to 4 are accepted, and the slot itself is the whole one-byte payload.
    if (!gNetworkGame || slot < 0 || slot > 4) return;
    const uint8_t payload = static_cast<uint8_t>(slot);
    SendGameMessage(to, INC_COUNTER, 1, 0, false, &payload);
}

void MessageSellUnit(int32_t player, int32_t unit, int32_t price) {
    if (!gNetworkGame) return;
    SendToAll(SELL_UNIT,
              SellUnitPayload{static_cast<uint8_t>(player), static_cast<uint16_t>(unit), static_cast<uint16_t>(price)});
}

void MessageSwapPlayers(int32_t a, int32_t b) {
    if (!gNetworkGame) return;
    SendToAll(SWAP_PLAYERS, SwapPlayersPayload{static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
}

void MessagePlayerQuit(int32_t player, bool lost) {
    if (!gNetworkGame) return;
    // The flag travels as a 32-bit number, which makes the payload 1 + 4 = 5 bytes, as in the size
    // table.
    SendToAll(PLAYER_QUIT, PlayerQuitPayload{static_cast<uint8_t>(player), lost ? 1u : 0u});
}

void MessageAirMission(int32_t player, int32_t type, int32_t carried, int32_t x, int32_t y) {
    if (!gNetworkGame) return;
    AirMissionPayload payload{};
    payload.player = static_cast<uint8_t>(player);
    payload.type = static_cast<uint32_t>(type);
    payload.x = static_cast<uint16_t>(x);
    payload.y = static_cast<uint16_t>(y);
    // Signed, so that a negative number, which stands for no carried unit, is still negative in
    // PlayAirMission.
    payload.carried = static_cast<int16_t>(carried);
    payload.airLayer = gAirLayer;
    CopyRolls(payload);
    SendToAll(AIR_MISSION, payload);
}

void MessageFireHiddenADA(int32_t player, int32_t unit, bool duringMission) {
    if (!gNetworkGame) return;
    FireHiddenADAPayload payload{};
    payload.player = static_cast<uint16_t>(player);
    payload.unit = static_cast<uint16_t>(unit);
    payload.duringMission = duringMission ? 1 : 0;
    CopyRolls(payload);
    SendToAll(FIRE_HIDDEN_ADA, payload);
}

void MessageGoodTrigger(int32_t x, int32_t y, UnitRecord* unit, bool diceRolled) {
    if (!gNetworkGame || !unit) return;
    TriggerPayload payload{};
    payload.player = Owner(unit);
    payload.unit = Row(unit);
    payload.x = static_cast<uint16_t>(x);
    payload.y = static_cast<uint16_t>(y);
    // The dice are sent in either case, which keeps the size at 409 bytes; this flag tells
    // PlayGoodTrigger whether to use them.
    payload.diceRolled = diceRolled ? 1 : 0;
    CopyRolls(payload);
    SendToAll(TRIGGER, payload);
}

// Builds the one payload of variable size: the player table, then the file name without a closing
// zero. The receiver takes the name's length as size minus kStartFixedSize, so a name of 12
// characters makes kStartFixedSize + 12 bytes. A null name sends the table alone, which
// PlayStartMsg refuses for its empty name.
void SendStartGame(const char* fileName) {
    uint8_t payload[kSendBufferSize - kMessageHeaderSize] = {};
    // The table goes as raw bytes, so sender and receiver must agree on the layout of
    // PlayerRecord.
    static_assert(sizeof gPlayerTable == kStartFixedSize);
    std::memcpy(payload, gPlayerTable, sizeof gPlayerTable);
    const size_t length = fileName ? strnlen(fileName, sizeof payload - kStartFixedSize) : 0;
    if (length) std::memcpy(payload + kStartFixedSize, fileName, length);
    SendGameMessage(kNetAllPlayers, START, static_cast<uint32_t>(kStartFixedSize + length), 0, false, payload);
}

// ---------------------------------------------------------------------------------------------
// The game actions: appliers. Everything a peer names is checked before it is used.

namespace {

// Copies into the caller's struct instead of casting the pointer, so the received bytes may sit at
// any address. On failure out is left unset, so the caller has to return without reading it.
template <typename Payload>
bool ReadPayload(uint32_t size, const uint8_t* payload, Payload& out, int line) {
    if (!payload || !CheckMessageSize(size, sizeof(Payload), line)) return false;
    std::memcpy(&out, payload, sizeof out);
    return true;
}

// A unit of the table that a peer names; null (traced) when there is none.
UnitRecord* PeerUnit(int32_t player, int32_t index, const char* who) {
    UnitRecord* unit =
        player >= 0 && player < kPlayers && index >= 0 && index < kUnitsPerPlayer ? GetUnitPtr(player, index) : nullptr;
    // A row with status UNIT_FREE holds no unit; replaying an action on it would change an empty
    // record.
    if (!unit || unit->status == UNIT_FREE) {
        DebugPrint("%s : no unit[%d][%d] \n", who, player, index);
        return nullptr;
    }
    return unit;
}

bool IsMapHex(int32_t x, int32_t y) {
    // Two limits apply: the size of the loaded map and the fixed kMapColumns and kMapRows. On a
    // map 40 wide, x = 40 is refused, since columns count from 0.
    return x >= 0 && y >= 0 && x < gMapBlock.width && y < gMapBlock.height && x < kMapColumns && y < kMapRows;
}

void CentreIfShown(const UnitRecord* unit, bool show) {
    // A unit the local player cannot see is not centred on, as that would give its place away.
    if (show && IsUnitVisible(unit)) CenterViewOnHex(unit->x, unit->y);
}

void LeaveUnitInfoIfOpen() {
    if (gGameMode == MODE_UNIT_INFO) LeaveUnitInfoScreen();
}

// A text entry the local player had open is given up: the peer's action changes the screen.
void CancelTextEntry() {
    if (gGameMode != MODE_TEXT_ENTRY) return;
    // Set before the mode changes, so the entry is already marked as cancelled when the earlier
    // screen comes back.
    gTextEntryCancelled = 1;
    RestorePreviousGameMode();
}

// A scenario file name from a peer: a bare name, no folder in it.
bool IsBareFileName(const char* name) {
    // The name is joined to a folder, so separators, colons and the names . and .. are refused. A
    // name such as a..b passes, because the dots are compared with the whole name. An empty name
    // is refused first.
    if (!name[0]) return false;
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\' || *c == ':') return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

bool PlayStartMsg(uint32_t size, const uint8_t* payload, bool show) {
    // START has no single size, so the minimum is tested: the bytes past the player table are the
    // name.
    if (!payload || size < kStartFixedSize) {
        DebugPrint("ERROR in MPLAY at %d in %s \n", __LINE__, "Replay");
        return false;
    }
    char name[20] = {};
    // At most 19 characters are taken into a zeroed array of 20, so the name ends in a zero
    // although the message carries none.
    const uint32_t length = std::min<uint32_t>(size - kStartFixedSize, sizeof name - 1);
    std::memcpy(name, payload + kStartFixedSize, length);
    PlayerRecord players[kPlayers];
    std::memcpy(players, payload, sizeof players);
    // Checked on a copy before the load, so a refused message leaves the running game as it was.
    // Active players must be on side 0 or 1; the side of an inactive one is not looked at.
    for (const PlayerRecord& p : players) {
        if (p.active && p.side > 1) {
            DebugPrint("PlayStartMsg : a player of side %d refused \n", p.side);
            return false;
        }
    }
    if (!IsBareFileName(name)) {
        DebugPrint("PlayStartMsg : scenario name refused \n");
        return false;
    }
    char path[kPathMax];
    // The scenario folder is tried first and the user's folder second, because the message does
    // not say which one the host loaded from.
    if (!MakeScenarioPath(name, path) || !LoadScenario(path, false, true)) {
        if (!MakeUserScenPath(name, path) || !LoadScenario(path, false, true)) {
            DebugPrint("PlayStartMsg : cannot load %s \n", name);
            return false;
        }
    }
    CancelTextEntry();
    PlayScenarioMusic();
    // Copied after the load, so the host's player records replace whatever the load left in the
    // table.
    std::memcpy(gPlayerTable, players, sizeof players);
    StartGameTurns(show, true);
    return true;
}

bool PlayMoveUnitMsg(uint32_t size, const uint8_t* payload, bool show) {
    MoveUnitPayload move;
    if (!ReadPayload(size, payload, move, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(move.player, move.unit, "PlayMoveUnitMsg");
    if (!unit || !IsMapHex(move.x, move.y)) return false;
    bool moved;
    if (show) {
        // The move is to be seen on the map, so an open unit info screen is left first.
        LeaveUnitInfoIfOpen();
        moved = MoveUnitComplete(unit, move.x, move.y, false, true);
    } else {
        moved = MoveUnitNoShow(unit, move.x, move.y, true);
    }
    if (!moved)
        DebugPrint("PlayMoveUnitMsg FAILED. Move Unit[%d][%d] to %d,%d \n", move.player, move.unit, move.x, move.y);
    // A move that failed is traced but counts as handled; false is kept for a bad size, a missing
    // unit or a hex off the map.
    return true;
}

bool PlayEndTurn(uint32_t size, const uint8_t* payload, bool) {
    EndTurnPayload end;
    if (!ReadPayload(size, payload, end, __LINE__)) return false;
    gChatReopen = 0;
    LoadRolls(end);
    ReplayOn();
    // An open chat box is closed for the change of turn and gChatReopen records that it was open;
    // the flag was cleared above, so a request from an earlier turn does not linger. With no chat
    // box open, a text entry in progress is dropped instead.
    if (gChatBoxOpen) {
        gChatNewLine = 0;
        ToggleChatBox();
        gChatReopen = 1;
    } else {
        CancelTextEntry();
    }
    // Runs between ReplayOn and ReplayOff, so the replay covers this turn change and not the rolls
    // that come after it.
    EndTurn(true);
    ReplayOff();
    return true;
}

bool PlayAttackUnit(uint32_t size, const uint8_t* payload, bool show) {
    AttackUnitPayload attack;
    if (!ReadPayload(size, payload, attack, __LINE__)) return false;
    UnitRecord* attacker = PeerUnit(attack.attackerPlayer, attack.attacker, "PlayAttackUnit");
    UnitRecord* defender = PeerUnit(attack.defenderPlayer, attack.defender, "PlayAttackUnit");
    // A unit set against itself is refused like a missing one, before the peer's dice replace the
    // local table.
    if (!attacker || !defender || attacker == defender) return false;
    LoadRolls(attack);
    LeaveUnitInfoIfOpen();
    // Both the sender's flag and the local one must be set for the attack to be shown: attack.show
    // = 1 with show false gives false.
    if (!PerformAttack(attacker, defender, attack.range, attack.ambush != 0, false, attack.show && show, false, true))
        DebugPrint("PerformAttack FAILED \n");
    if (show) ForceRedraw();
    // Reached after a failed attack too, so the attacker's action is closed in both cases.
    EndUnitAction(attacker, false, true);
    return true;
}

bool PlaySetSeed(uint32_t size, const uint8_t* payload, bool) {
    SetSeedPayload seed;
    if (!ReadPayload(size, payload, seed, __LINE__)) return false;
    // The host sends this before START, so the scenario loads here from the same seed as in
    // StartMultiplayerScenario.
    SetSeed(seed.seed, __LINE__, "Replay");
    return true;
}

bool PlayChangeMount(uint32_t size, const uint8_t* payload, bool show) {
    ChangeMountPayload mount;
    if (!ReadPayload(size, payload, mount, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(mount.player, mount.unit, "PlayChangeMount");
    // slot indexes the three pointers below, so a value above 2 would write outside them. An equip
    // of 0 needs no record; another number must have one.
    if (!unit || mount.slot > 2 || mount.equip >= kMaxEquipment || (mount.equip && !GetEquipPtr(mount.equip)))
        return false;
    // Worked out once before the change, so the centring and the redraw follow the same answer.
    // The unit must be visible and either be on the viewed side or have fog of war off.
    const bool seen = show && IsUnitVisible(unit) && (unit->side == gViewSide || !gFogOfWar);
    if (seen) CenterViewOnHex(unit->x, unit->y);
    uint16_t* slots[3] = {&unit->baseEquip, &unit->transportEquip, &unit->currentEquip};
    *slots[mount.slot] = mount.equip;
    // This call is given the slot and not the equipment, so the new number has to be in the record
    // already.
    ChangeMount(unit, mount.slot, false);
    FillMoveMaps(unit, 255, 255);
    if (seen) DrawAllUnits(0, 1);
    return true;
}

bool PlayDisembark(uint32_t size, const uint8_t* payload, bool show) {
    DisembarkPayload off;
    if (!ReadPayload(size, payload, off, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(off.player, off.unit, "PlayDisembark");
    if (!unit || !IsMapHex(off.x, off.y)) return false;
    // The view goes to where the unit stands now, before the next call takes it to the target hex.
    CentreIfShown(unit, show);
    DisembarkUnit(unit, off.x, off.y, true);
    return true;
}

bool PlayEmbark(uint32_t size, const uint8_t* payload, bool show) {
    UnitRefPayload ref;
    if (!ReadPayload(size, payload, ref, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(ref.player, ref.unit, "PlayEmbark");
    if (!unit) return false;
    CentreIfShown(unit, show);
    EmbarkUnit(unit, true);
    return true;
}

bool PlaySupply(uint32_t size, const uint8_t* payload, bool show) {
    UnitRefPayload ref;
    if (!ReadPayload(size, payload, ref, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(ref.player, ref.unit, "PlaySupply");
    if (!unit) return false;
    CentreIfShown(unit, show);
    SupplyUnit(unit, true);
    return true;
}

bool PlayPurchase(uint32_t size, const uint8_t* payload, bool) {
    PurchasePayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    if (in.player >= kPlayers || in.equip >= kMaxEquipment) return false;
    PurchaseRequest request{};
    request.equip = in.equip;
    request.attachment1 = in.attachment1;
    request.attachment2 = in.attachment2;
    request.player = in.player;
    request.costClass = in.costClass;
    request.grade = in.grade;
    // Marks the request as a peer's; it is the one field not taken from the message.
    request.fromMessage = 1;
    PurchaseUnit(request);
    return true;
}

bool PlayPlaceUnit(uint32_t size, const uint8_t* payload, bool show) {
    PlaceUnitPayload place;
    if (!ReadPayload(size, payload, place, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(place.player, place.unit, "PlayPlaceUnit");
    if (!unit || !IsMapHex(place.x, place.y)) return false;
    // Centres on the target hex, because the unit's own x and y still date from before the
    // placing.
    if (show && IsUnitVisible(unit)) CenterViewOnHex(place.x, place.y);
    if (show) RequestRedraw(false);
    // PlayReplacements treats three of these bits the other way: it sets 0x10 and clears 0x2000
    // and 0x4000. Flags and move points are changed before PlaceUnit gets the unit, and they stay
    // changed when the placing fails.
    unit->flags &= ~(0x10u | 0x20u | 0x40u | 0x80000u | 0x100000u);
    unit->flags |= 0x2000u | 0x4000u;
    UpdateUnitMovePoints(unit);
    // A failed placing ends here, since spotting and maps have nothing new to show, and the
    // message still counts as handled.
    if (!PlaceUnit(place.x, place.y, unit, true, false, true)) return true;
    // The player number is tested because it selects the units to go through. Their spotting areas
    // are marked first and the spotted levels of both sides updated afterwards, so the levels can
    // take in the new marks.
    if (gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers) {
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            const UnitRecord* u = GetUnitPtr(gCurrentPlayer, i);
            if (u && u->status > 1) MarkSpottingArea(GetSpottingRange(u, false), u->x, u->y, u->side, 1, u, u->level);
        }
        UpdateSpottedLevels(0);
        UpdateSpottedLevels(1);
    }
    MarkUnitsOnMoveMap();
    DrawAllUnits(0, 1);
    return true;
}

bool PlayPickUpUnit(uint32_t size, const uint8_t* payload, bool show) {
    UnitRefPayload ref;
    if (!ReadPayload(size, payload, ref, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(ref.player, ref.unit, "PlayPickUpUnit");
    if (!unit) return false;
    // Map and picture are renewed when the unit was really taken up; a refusal by PickUpUnit still
    // returns true.
    if (PickUpUnit(unit, true)) {
        MarkUnitsOnMoveMap();
        if (show) DrawAllUnits(0, 1);
    }
    return true;
}

bool PlayReplacements(uint32_t size, const uint8_t* payload, bool show) {
    ReplacementsPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(in.player, in.unit, "PlayReplacements");
    if (!unit) return false;
    CentreIfShown(unit, show);
    // Added in 32 bits and then capped, since strength is stored in one byte: 250 + 10 = 260
    // becomes 255, where a plain cast would leave 4.
    const int32_t strength = unit->strength + in.strengthAdded;
    unit->strength = static_cast<uint8_t>(strength > 255 ? 255 : strength);
    ChangePrestige(in.prestigeChange, in.player, true);
    unit->flags |= 0x10u;
    unit->flags &= ~(0x2000u | 0x4000u);
    // The sender's total replaces the local one, and the level follows from it at 100 points a
    // step up to 6: 345 gives 3, while 720 gives 7 and is cut to 6.
    unit->experience = in.experience;
    const int32_t level = in.experience / 100;
    unit->level = static_cast<uint8_t>(level > 6 ? 6 : level);
    SupplyUnit(unit, true);
    return true;
}

bool PlayDestroyUnit(uint32_t size, const uint8_t* payload, bool show) {
    DestroyUnitPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(in.player, in.unit, "PlayDestroyUnit");
    if (!unit) return false;
    RemoveUnit(unit, in.killed && show, true);
    return true;
}

bool PlaySetUnitActive(uint32_t size, const uint8_t* payload, bool) {
    SetActiveUnitPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    if (!PeerUnit(in.player, in.unit, "PlaySetUnitActive")) return false;
    SetUnitActive(in.player, in.unit, in.centre != 0, true);
    RequestRedraw(false);
    return true;
}

bool PlayAbortMove(uint32_t size, const uint8_t* payload, bool) {
    AbortMovePayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(in.player, in.unit, "PlayAbortMove");
    if (!unit) return false;
    // AbortUnitMove is not handed the old state, so the sender's is put in gUndoState first. This
    // comes after the unit check, so a refused message leaves the local undo record alone.
    std::memcpy(&gUndoState, in.undo, sizeof gUndoState);
    AbortUnitMove(unit, true);
    return true;
}

bool PlaySetPlayer(uint32_t size, const uint8_t* payload, bool) {
    SetPlayerPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    // slot counts from 0 and must be below kMaxSlots, while playersInGame is a count and may equal
    // it.
    if (in.slot >= kMaxSlots || in.playersInGame > kMaxSlots) {
        DebugPrint("PlaySetPlayer : slot %d of %d refused \n", in.slot, in.playersInGame);
        return false;
    }
    in.name[sizeof in.name - 1] = 0;
    SetPlayerUsed(in.slot, in.playerID, in.name, in.messageIndex, true);
    gNumPlayers = in.playersInGame;
    return true;
}

bool PlaySetScenario(uint32_t size, const uint8_t* payload, bool) {
    SetScenarioPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    in.fileName[sizeof in.fileName - 1] = 0;
    // Kept apart from the selection, so the name is known even when the local list has no such
    // file. In that case the loop below finds no match and the selection stays where it was.
    std::memcpy(gNetScenarioName, in.fileName, sizeof gNetScenarioName);
    for (int16_t i = 0; i < gScenarioListCount && i < kScenarioListSize; ++i) {
        if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, in.fileName) == 0) {
            gSelectedScenario = i;
            break;
        }
    }
    RequestRedraw(false);
    return true;
}

bool PlayChat(uint32_t size, const uint8_t* payload, bool) {
    ChatPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    in.text[sizeof in.text - 1] = 0;
    if (in.slot >= kMaxSlots) return false;
    // The sender's mode picks the place: the battle map's chat, or the one line of the setup
    // screen, where a new text replaces the last. A line for another mode is dropped but counts as
    // handled.
    if (in.mode == MODE_BATTLE_MAP) {
        AddChatLine(in.text, in.slot, true);
    } else if (in.mode == MODE_MULTIPLAYER) {
        std::memcpy(gSetupChatLine, in.text, sizeof gSetupChatLine);
        gSetupChatSlot = in.slot;
        RequestRedraw(false);
    }
    return true;
}

bool PlaySellUnit(uint32_t size, const uint8_t* payload, bool) {
    SellUnitPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    UnitRecord* unit = PeerUnit(in.player, in.unit, "PlaySellUnit");
    if (!unit) return false;
    // Taken out of the place table and paid for before RemoveUnit, while the record still
    // describes the unit.
    RemoveFromPlaceTable(unit);
    ChangePrestige(in.price, in.player, false);
    RemoveUnit(unit, false, true);
    return true;
}

bool PlaySwapPlayers(uint32_t size, const uint8_t* payload, bool) {
    SwapPlayersPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    // The slots are tested in SwapMultiPlayer, which traces a pair it cannot swap; the message
    // counts as handled in that case too.
    SwapMultiPlayer(in.a, in.b, true);
    return true;
}

bool PlayPlayerQuit(uint32_t size, const uint8_t* payload, bool) {
    PlayerQuitPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    if (in.player >= kMaxSlots) {
        DebugPrint("PlayPlayerQuit : player %d refused \n", in.player);
        return false;
    }
    char text[300];
    const char* quit = GetText(TEXT_GUI, 446);
    std::snprintf(text, sizeof text, "%s %s ", gMultiPlayerTable[in.player].name, quit ? quit : "");
    ShowCenteredMessage(text);
    // In the setup screen the network game ends whatever the flag says. In a battle the scenario
    // is ended first, and the flag then decides whether the network game is left as well.
    if (gGameMode == MODE_MULTIPLAYER) {
        gNetworkGameEnded = 1;
        SetGameMode(MODE_START, false);
    } else {
        gNetworkGameEnded = static_cast<uint8_t>(in.lostConnection & 0xFF);
        const uint8_t side = gPlayerTable[in.player].side;
        // Names the side opposite the quitter's: side 0 gives 1, side 1 gives 0.
        gForcedResult[0] = side == 0 ? 1 : 0;
        gForcedResult[1] = 0;
        EndScenario();
        // Put back once EndScenario has run, so the forced result does not carry over to a later
        // scenario.
        gForcedResult[0] = kNoForcedSide;
    }
    if (gNetworkGameEnded) LeaveNetworkGame();
    return true;
}

bool PlayAirMission(uint32_t size, const uint8_t* payload, bool) {
    AirMissionPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    if (in.player >= kPlayers || !IsMapHex(in.x, in.y)) return false;
    UnitRecord* carried = nullptr;
    // A negative number means that no unit is carried, and the pointer stays null; otherwise it
    // must name a unit of the same player.
    if (in.carried >= 0 && !(carried = PeerUnit(in.player, in.carried, "PlayAirMission"))) return false;
    LoadRolls(in);
    // The mission has to run with the sender's layer, so the local player's is saved here and
    // restored when the mission is over.
    const uint8_t airLayer = gAirLayer;
    gAirLayer = in.airLayer ? 1 : 0;
    ReplayOn();
    LaunchAirMission(in.player, static_cast<int32_t>(in.type), carried, true);
    DoTheAirMission(in.x, in.y, true);
    gAirLayer = airLayer;
    ReplayOff();
    RedrawUnitsAndRefresh();
    return true;
}

bool PlayFireHiddenADA(uint32_t size, const uint8_t* payload, bool) {
    FireHiddenADAPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    if (!PeerUnit(in.player, in.unit, "PlayFireHiddenADA")) return false;
    LoadRolls(in);
    // FireHiddenADA takes no unit, so the firing one is passed through gCurrentPlayer and
    // gCurrentUnit, which must be set before the call.
    gCurrentPlayer = static_cast<int16_t>(in.player);
    gCurrentUnit = static_cast<int16_t>(in.unit);
    // Starts again at the first entry of the table just loaded.
    gRollIndex = 0;
    FireHiddenADA(in.duringMission != 0, true);
    return true;
}

bool PlayGoodTrigger(uint32_t size, const uint8_t* payload, bool) {
    TriggerPayload in;
    if (!ReadPayload(size, payload, in, __LINE__)) return false;
    // MessageGoodTrigger fills the player from a one-byte owner, so the low byte holds the whole
    // number.
    UnitRecord* unit = PeerUnit(in.player & 0xFF, in.unit, "PlayGoodTrigger");
    if (!unit || !IsMapHex(in.x, in.y)) return false;
    // Without dice the table in the message is ignored and the local one kept.
    if (in.diceRolled) {
        ReplayOn();
        LoadRolls(in);
    }
    ApplyGoodTrigger(in.x, in.y, unit, true);
    ReplayOff();
    return true;
}
