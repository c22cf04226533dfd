// The message transport. Every peer must apply each sequenced message of a sender exactly once
// and in the sender's order; a receipt goes out only for a message that was applied or safely
// stored. The network below delivers reliably and in order, so a gap is rare (a resend, a
// slot change); when one opens, what came ahead waits in the receive cache, the missing
// indexes are asked for, and the cache is drained in order as they arrive.
#include "NetTransport.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Comm.h"
#include "Debug.h"
#include "Drovak97.h"
#include "Gui.h"
#include "HexCapture.h"
#include "Hotspot.h"
#include "NetMessages.h"
#include "ScenarioList.h"
#include "ShapeSets.h"
#include "Text.h"

// Sending and receiving meet in the tables below. SendGameMessage numbers a message, keeps a copy
// in the send cache, sends it and opens a receipt record; incoming receipts complete that record
// and free the copy. PumpNetworkMessages takes what arrives and splits it into system messages and
// game messages; EvaluateMessage checks a game message, TakeInOrder places it in its sender's
// order and Dispatch hands it to its applier. Order is kept per slot, so a sender must hold a slot
// before its messages are ordered at all. An applier may pump again, so state is settled before it
// is called.
MultiPlayerRecord gMultiPlayerTable[kMaxSlots];
uint8_t gLocalPlayer = kNoSlot;
NetPlayerId gMyPlayerID = 0;
uint8_t gNumPlayers = 0;
uint8_t gIsHost = 0;
uint8_t gNetworkGame = 0;
uint8_t gNetworkGameEnded = 0;
uint8_t gSessionLost = 0;

uint32_t gMessageIndex = 0;
// By the sender's slot: the highest index taken in order. 0 means nothing yet, so the first
// message expected from a sender has index 1.
uint32_t gLastReceived[kMaxSlots];
uint8_t gReceiveBuffer[kReceiveBufferSize];
CachedMessage gSendCache[kMessageCacheSize];
CachedMessage gReceiveCache[kMessageCacheSize];
ReceiptRecord gReceiptTable[kMessageCacheSize];
uint8_t gInSendWait = 0;
AppliedMessageObserver gAppliedMessageObserver = nullptr;

static constexpr uint32_t kSendWaitMs = 2000;
// A sender waits at most 100 times 2000 ms, about 200 seconds, before StoreInSendCache ends the
// program.
static constexpr int kSendWaitLimit = 100;
// More than this in one pump are taken on the next pass, so that the screen keeps moving.
static constexpr int kMaxPumpedMessages = 256;

bool IsNetworkGame() {
    return gNetworkGame != 0;
}

// The three types excluded here travel with index 0 and take no send cache entry. For receipts and
// resend requests this is essential: they are sent from inside the pump, also while a sender waits
// for a free entry, and must not start such a wait themselves.
bool IsSequencedType(int32_t type) {
    return type != INC_COUNTER && type != RESEND_MESSAGE && type != RECEIPT;
}

// Leaves gNumPlayers, gIsHost and gNetworkGame as they are; whoever starts a game sets those
// separately.
void ResetTransportState() {
    std::memset(gMultiPlayerTable, 0, sizeof gMultiPlayerTable);
    gLocalPlayer = kNoSlot;
    gMyPlayerID = 0;
    gMessageIndex = 0;
    std::memset(gLastReceived, 0, sizeof gLastReceived);
    std::memset(gSendCache, 0, sizeof gSendCache);
    std::memset(gReceiveCache, 0, sizeof gReceiveCache);
    // NextMessageIndex also looks at the indexes of freed records. If they stayed, numbering would
    // go on from the previous game and a receiver starting at 0 would see a gap before the first
    // message.
    std::memset(gReceiptTable, 0, sizeof gReceiptTable);
    gNetworkGameEnded = 0;
    gSessionLost = 0;
    gInSendWait = 0;
}

// ---------------------------------------------------------------------------------------------
// Slots

void SetPlayerUsed(int32_t slot, NetPlayerId playerID, const char* name, uint32_t, bool noSend) {
    if (slot < 0 || slot >= kMaxSlots) {
        DebugPrint("SetPlayerUsed : bad slot %d \n", slot);
        return;
    }
    MultiPlayerRecord& record = gMultiPlayerTable[slot];
    record.used = 1;
    std::memset(record.name, 0, sizeof record.name);
    // At most 29 bytes are copied into the cleared field, so the name always ends in a zero.
    if (name) std::memcpy(record.name, name, strnlen(name, sizeof record.name - 1));
    record.playerID = playerID;
    // This is how the machine learns its own slot. It comes before the send below, because the
    // message header carries gLocalPlayer.
    if (playerID != 0 && playerID == gMyPlayerID) gLocalPlayer = static_cast<uint8_t>(slot);
    if (!noSend) MessageSetPlayer(slot, playerID, name, gMessageIndex);
    RequestRedraw(false);
}

// Slots at or above gNumPlayers are not offered even when unused: with two players, slots 2 and 3
// stay closed.
int32_t FindFreeSlot() {
    for (int32_t slot = 0; slot < gNumPlayers && slot < kMaxSlots; ++slot)
        if (!gMultiPlayerTable[slot].used) return slot;
    return kMaxSlots;
}

int32_t FindPlayerSlot(NetPlayerId playerID) {
    // Id 0 stands for all players and also marks a local player who has left, so it must never
    // match a slot.
    if (playerID == 0) return -1;
    for (int32_t slot = 0; slot < kMaxSlots; ++slot)
        if (gMultiPlayerTable[slot].used && gMultiPlayerTable[slot].playerID == playerID) return slot;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Sending

uint32_t ComputeChecksum(uint32_t size, const void* payload) {
    uint32_t sum = 0;
    const auto* bytes = static_cast<const int8_t*>(payload);
    // Bytes are added as signed values and the sum wraps at 32 bits: the bytes 01 FE give 1 - 2,
    // which is 0xFFFFFFFF. Both sides must extend the sign alike, or messages with bytes above
    // 0x7F would be dropped. A null payload sums to 0.
    for (uint32_t i = 0; payload && i < size; ++i) sum += static_cast<uint32_t>(static_cast<int32_t>(bytes[i]));
    return sum;
}

// A failed send is logged and not reported to the caller. Without an open session nothing happens
// at all.
void SendToPlayer(NetPlayerId to, uint32_t size, const uint8_t* message) {
    if (!gDirectPlay2) return;
    MessageHeader header;
    std::memcpy(&header, message, sizeof header);
    if (DPlaySend(gMyPlayerID, to, 0, message, size) != NetResult::Ok)
        DebugPrint("******* SEND FAILED ******* msg ID = %d \n", header.type);
}

static bool HasFreeSendEntry() {
    for (const CachedMessage& entry : gSendCache)
        if (!entry.used) return true;
    return false;
}

// Pumps, so that receipts can come in, until an entry is free or the time is up. false when the
// quit message came or the network went away: the sender then gives up waiting.
static bool WaitForFreeSendEntry() {
    gInSendWait = 1;
    const uint32_t start = GetTickMs();
    bool goOn = true;
    while (GetTickMs() - start < kSendWaitMs) {
        if (!PumpMessages()) {
            goOn = false;
            break;
        }
        PumpNetworkMessages();
        // A message handled by the pump may have closed the session; then no receipt can come any
        // more.
        if (!gDirectPlay2) {
            goOn = false;
            break;
        }
        if (HasFreeSendEntry()) break;
        DPlayIdle(1);
    }
    gInSendWait = 0;
    return goOn;
}

// Fills the first free entry, waiting for one when all 20 are taken. When the wait is given up the
// message is not kept, but the caller still sends it; it just cannot be repeated on request.
void StoreInSendCache(NetPlayerId to, int32_t type, uint32_t size, uint32_t index, const void* payload) {
    if (size > sizeof gSendCache[0].data) return;
    for (int waits = 0;; ++waits) {
        for (CachedMessage& entry : gSendCache) {
            if (entry.used) continue;
            entry.used = 1;
            entry.player = to;
            entry.index = index;
            entry.size = static_cast<uint16_t>(size);
            entry.type = static_cast<uint16_t>(type);
            if (size) std::memcpy(entry.data, payload, size);
            return;
        }
        // A wait that merely timed out returns true, so the scan starts again; this limit is what
        // ends the loop when receipts never come.
        if (waits >= kSendWaitLimit) ExitError("We Can Not Get a Receipt \n");
        if (!WaitForFreeSendEntry()) {
            DebugPrint("StoreInSendCache : gave up waiting for a receipt, msg %u not kept \n", index);
            return;
        }
    }
}

uint32_t NextMessageIndex(NetPlayerId to, int32_t type, uint32_t size, const void* payload) {
    uint32_t candidate = gMessageIndex + 1;
    // Freed records count too, so an index still standing in the table is not given out again.
    // With gMessageIndex at 5 and a record holding 8, the next index is 9.
    for (const ReceiptRecord& record : gReceiptTable)
        if (record.index >= candidate) candidate = record.index + 1;
    // Storing may pump for a while; gMessageIndex moves on only after it returns.
    StoreInSendCache(to, type, size, candidate, payload);
    gMessageIndex = candidate;
    return candidate;
}

void ClearSendCache(uint32_t index) {
    for (CachedMessage& entry : gSendCache)
        if (entry.used && entry.index == index) entry.used = 0;
}

static bool AllAcked(const ReceiptRecord& record) {
    for (uint32_t acked : record.acked)
        if (!acked) return false;
    return true;
}

// Finds the open record of an index or opens one. The search for an existing record comes first so
// that a resend keeps the receipts already in; to matters only when a record is opened.
int GetReceiptIndex(NetPlayerId to, uint32_t index) {
    for (int i = 0; i < kMessageCacheSize; ++i)
        if (gReceiptTable[i].used && gReceiptTable[i].index == index) return i;
    for (int i = 0; i < kMessageCacheSize; ++i) {
        ReceiptRecord& record = gReceiptTable[i];
        if (record.used) continue;
        record.index = index;
        record.used = 1;
        for (int slot = 0; slot < kMaxSlots; ++slot) {
            const MultiPlayerRecord& player = gMultiPlayerTable[slot];
            if (to == kNetAllPlayers) {
                // For a message to all, receipts are expected from used slots below gNumPlayers
                // except our own; the others count as acknowledged from the start. With three
                // players and this machine in slot 0, acked starts as 1, 0, 0, 1.
                const bool expected = slot != gLocalPlayer && slot < gNumPlayers && player.used;
                record.acked[slot] = expected ? 0 : 1;
            } else {
                record.acked[slot] = player.used && player.playerID == to ? 0 : 1;
            }
        }
        // Happens when playing alone, or when the addressed id holds no slot. The record is freed
        // at once, along with the cached copy, or the send cache would fill with messages that no
        // receipt can release.
        if (AllAcked(record)) {
            // Nobody to wait for.
            record.allAcked = 1;
            record.used = 0;
            ClearSendCache(index);
        } else {
            record.allAcked = 0;
        }
        // The returned record may already be free again; the result tells that tracking succeeded,
        // not that a receipt is pending.
        return i;
    }
    DebugPrint("ERROR : No Free receipts \n");
    return -1;
}

void TakeReceipt(NetPlayerId to, uint32_t index) {
    if (GetReceiptIndex(to, index) >= 0) return;
    DebugPrint("ERROR : Could Not Get A Receipt Index \n");
    // Nothing would ever free the entry: the network below still delivers the message, it just
    // cannot be sent again on request.
    ClearSendCache(index);
}

// Builds header and payload in one buffer and sends it. true means the message was handed to
// SendToPlayer, not that the network accepted it.
bool SendGameMessage(NetPlayerId to, int32_t type, uint32_t size, uint32_t index, bool resend, const void* payload) {
    // The payload may have at most 987 bytes: 1000 less the 13 of the header.
    if (type < 0 || type >= kMessageTypeCount || size > kSendBufferSize - kMessageHeaderSize || (size && !payload)) {
        DebugPrint("SendGameMessage : refused type %d size %u \n", type, size);
        return false;
    }
    // The caller's index counts only for a resend, which must keep its old number so that the
    // receiver can fit it into the gap. A new message gets its number here, and this may wait for
    // a free send cache entry.
    if (!resend) index = IsSequencedType(type) ? NextMessageIndex(to, type, size, payload) : 0;
    uint8_t buffer[kSendBufferSize] = {};
    MessageHeader header;
    header.type = static_cast<int16_t>(type);
    header.size = static_cast<uint16_t>(size);
    header.checksum = ComputeChecksum(size, payload);
    header.index = index;
    header.slot = gLocalPlayer;
    std::memcpy(buffer, &header, sizeof header);
    if (size) std::memcpy(buffer + kMessageHeaderSize, payload, size);
    SendToPlayer(to, size + kMessageHeaderSize, buffer);
    // Receipts and resend requests are not tracked themselves, otherwise each receipt would call
    // for another. Opening the record after the send is early enough, since receipts are handled
    // only when the network is pumped.
    if (type != RESEND_MESSAGE && type != RECEIPT) TakeReceipt(to, index);
    // NextMessageIndex has already done this for a new message; it matters for a resend called
    // with an index above our counter.
    if (IsSequencedType(type) && gMessageIndex < index) gMessageIndex = index;
    return true;
}

// slot is the acknowledging machine's own slot. The acknowledged index travels in the payload,
// while the header's index is 0.
void MessageReceipt(int32_t slot, uint32_t index, NetPlayerId to) {
    ReceiptPayload payload{static_cast<uint8_t>(slot), index};
    SendGameMessage(to, RECEIPT, sizeof payload, 0, false, &payload);
}

// Our slot goes along because the sender looks up the destination of the repeat by slot.
void MessageResend(uint32_t index, NetPlayerId to) {
    ResendPayload payload{index, gLocalPlayer};
    SendGameMessage(to, RESEND_MESSAGE, sizeof payload, 0, false, &payload);
}

bool PlayReceipt(uint32_t size, const uint8_t* payload, bool) {
    if (!payload || !CheckMessageSize(size, sizeof(ReceiptPayload), __LINE__)) return false;
    ReceiptPayload receipt;
    std::memcpy(&receipt, payload, sizeof receipt);
    // Also turns away a receipt from a machine that does not know its slot yet, which carries 255.
    if (receipt.slot >= kMaxSlots) return false;
    for (ReceiptRecord& record : gReceiptTable) {
        if (!record.used || record.index != receipt.index) continue;
        record.acked[receipt.slot] = 1;
        // A message to all stays cached until the last expected slot has answered, since any of
        // them may still ask for it.
        if (!AllAcked(record)) continue;
        record.allAcked = 1;
        record.used = 0;
        ClearSendCache(receipt.index);
    }
    return true;
}

// The repeat goes to the one player who asked, even if the message first went to all. Nothing is
// sent when the index is no longer in the send cache.
void ResendCachedMessage(uint32_t index, int32_t slot) {
    if (slot < 0 || slot >= kMaxSlots) return;
    const MultiPlayerRecord& player = gMultiPlayerTable[slot];
    // A slot without a player would make the resend go to everyone.
    if (!player.used || player.playerID == 0) {
        DebugPrint("ResendCachedMessage : slot %d holds no player \n", slot);
        return;
    }
    for (const CachedMessage& entry : gSendCache) {
        if (!entry.used || entry.index != index) continue;
        SendGameMessage(player.playerID, entry.type, entry.size, entry.index, true, entry.data);
        return;
    }
}

bool PlayResend(uint32_t size, const uint8_t* payload, bool) {
    if (!payload || !CheckMessageSize(size, sizeof(ResendPayload), __LINE__)) return false;
    ResendPayload request;
    std::memcpy(&request, payload, sizeof request);
    ResendCachedMessage(request.index, request.slot);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Receiving

bool IsMessageCached(NetPlayerId from, uint32_t index) {
    for (const CachedMessage& entry : gReceiveCache)
        if (entry.used && entry.player == from && entry.index == index) return true;
    return false;
}

// Keeps the whole message, header included, because it passes through EvaluateMessage again when
// its turn comes. false means too large or no free entry; the caller then withholds the receipt.
bool StoreReceivedMessage(NetPlayerId from, int32_t type, uint32_t size, uint32_t index, const uint8_t* message) {
    if (size > sizeof gReceiveCache[0].data) return false;
    for (CachedMessage& entry : gReceiveCache) {
        if (entry.used) continue;
        entry.used = 1;
        entry.player = from;
        entry.type = static_cast<uint16_t>(type);
        entry.size = static_cast<uint16_t>(size);
        entry.index = index;
        std::memcpy(entry.data, message, size);
        return true;
    }
    return false;
}

static void EvaluateMessage(const uint8_t* message, uint32_t size, NetPlayerId from, bool fromCache);

bool DeliverCachedMessage(NetPlayerId from, uint32_t index) {
    for (CachedMessage& entry : gReceiveCache) {
        if (!entry.used || entry.player != from || entry.index != index) continue;
        uint8_t message[kReceiveBufferSize];
        const uint32_t size = entry.size;
        std::memcpy(message, entry.data, size);
        // Copied out and freed before it is applied: the applier may pump, and newly arriving
        // messages may then need this entry.
        entry.used = 0;
        EvaluateMessage(message, size, from, true);
        return true;
    }
    return false;
}

// Applies what waited behind the sender's last message, in order, and lets go of anything the
// sender's order has passed by.
static void DrainReceiveCache(NetPlayerId from) {
    for (;;) {
        // Looked up again on each round, since an applied message may change the slots. With 4 as
        // the last index and 5, 6 and 8 waiting, 5 and 6 are applied and 8 stays until 7 comes.
        // Each delivery frees an entry even if the message is then dropped, so the loop ends.
        const int32_t slot = FindPlayerSlot(from);
        if (slot < 0) return;
        if (!DeliverCachedMessage(from, gLastReceived[slot] + 1)) break;
    }
    const int32_t slot = FindPlayerSlot(from);
    if (slot < 0) return;
    // After an applied 6, waiting copies numbered 6 or less can never be taken in order and would
    // only occupy entries.
    for (CachedMessage& entry : gReceiveCache)
        if (entry.used && entry.player == from && entry.index <= gLastReceived[slot]) entry.used = 0;
}

// With 4 as the last index, 8 just stored and 6 already waiting, this asks for 5 and 7. At most 20
// requests go out per call, as many as a cache has entries.
static void RequestMissing(NetPlayerId from, uint32_t last, uint32_t index) {
    int asked = 0;
    for (uint32_t wanted = last + 1; wanted < index && asked < kMessageCacheSize; ++wanted) {
        if (IsMessageCached(from, wanted)) continue;
        DebugPrint("We want %u because we have gotten to %u \n", wanted, last);
        MessageResend(wanted, from);
        ++asked;
    }
}

static void Dispatch(const MessageHeader& header, const uint8_t* payload, NetPlayerId from) {
    // The observer sees receipts and resend requests too, not only messages from the applier
    // table.
    if (gAppliedMessageObserver) gAppliedMessageObserver(header, payload, from);
    switch (header.type) {
        case RESEND_MESSAGE:
            PlayResend(header.size, payload, true);
            return;
        case RECEIPT:
            PlayReceipt(header.size, payload, true);
            return;
        default:
            break;
    }
    // EvaluateMessage has already checked the range of the type, which the table lookup relies on.
    // The applier's result is not used, so a message it refuses still counts as applied.
    if (MessageApplier applier = gMessageAppliers[header.type]) {
        applier(header.size, payload, true);
    } else {
        DebugPrint("no applier for %s yet \n", MessageTypeName(header.type));
    }
}

// Where the message stands in its sender's order. Returns false when it is not to be applied
// now (a duplicate, or kept ahead of a gap).
static bool TakeInOrder(const MessageHeader& header, const uint8_t* message, uint32_t size, NetPlayerId from,
                        int32_t slot, bool fromCache) {
    // A reference on purpose: DrainReceiveCache below moves the same counter, and the second gap
    // test must see the new value.
    uint32_t& last = gLastReceived[slot];
    // A repeat gets no second receipt. One that waits in the cache counts as a repeat as well,
    // unless it is the cache that delivers it.
    if (header.index <= last || (!fromCache && IsMessageCached(from, header.index))) {
        DebugPrint("We have already got this message %u from player %d vs %u \n", header.index, slot, last);
        return false;
    }
    // The gap may be closed by what already waits: with last at 4, 5 cached and 7 arriving, 5 is
    // applied first and only 6 is then missing.
    if (header.index > last + 1) DrainReceiveCache(from);
    if (header.index > last + 1) {
        // Without a receipt the sender keeps its copy, so the message can still be asked for once
        // a later one shows the gap.
        if (!StoreReceivedMessage(from, header.type, size, header.index, message)) {
            DebugPrint("we did not send a receipt, because we could not store message \n");
            return false;
        }
        RequestMissing(from, last, header.index);
        // Kept safely: the sender may let go of it. It is applied when its turn comes.
        MessageReceipt(gLocalPlayer, header.index, from);
        return false;
    }
    // Moved before the message is applied, so that an applier that pumps again finds this index
    // already taken.
    last = header.index;
    return true;
}

static void EvaluateMessage(const uint8_t* message, uint32_t size, NetPlayerId from, bool fromCache) {
    if (!message) return;
    if (size < kMessageHeaderSize) {
        DebugPrint("***** ERROR short message of %u bytes dropped \n", size);
        return;
    }
    MessageHeader header;
    std::memcpy(&header, message, sizeof header);
    // The header must account for exactly what arrived: a message of 20 bytes has to state a
    // payload of 7.
    if (header.type < 0 || header.type >= kMessageTypeCount || header.size != size - kMessageHeaderSize) {
        DebugPrint("***** ERROR bad message type %d size %u of %u dropped \n", header.type, header.size, size);
        return;
    }
    const uint8_t* payload = message + kMessageHeaderSize;
    const uint32_t checksum = ComputeChecksum(header.size, payload);
    if (header.checksum != checksum) {
        DebugPrint("***** ERROR recieve message checksum fails %d %u vs %u \n", header.type, header.checksum, checksum);
        return;
    }
    const bool control = header.type == RECEIPT || header.type == RESEND_MESSAGE;
    // Receipts and resend requests stand outside the order. A sender without a slot gets -1 too,
    // and its message is applied as it comes; the first messages from the host, which bring the
    // slots, depend on this.
    const int32_t slot = control ? -1 : FindPlayerSlot(from);
    if (slot >= 0 && !TakeInOrder(header, message, size, from, slot, fromCache)) return;
    // A stored message was acknowledged when it was stored.
    const bool acknowledge = !control && !fromCache;
    if (acknowledge && header.type != SET_ALL_PLAYERS) MessageReceipt(gLocalPlayer, header.index, from);
    Dispatch(header, payload, from);
    // The applier set this machine's slot, which the receipt carries.
    if (acknowledge && header.type == SET_ALL_PLAYERS) MessageReceipt(gLocalPlayer, header.index, from);
    gRedrawNeeded = 1;
    // This message may have been the one the cache was waiting for. One delivered from the cache
    // does not drain again, because the loop in DrainReceiveCache is already running.
    if (!control && !fromCache) DrainReceiveCache(from);
}

// The way in for messages straight from the network, which still need a receipt. The destination
// id is not used.
void EvaluateGameMessage(const uint8_t* message, uint32_t size, NetPlayerId from, NetPlayerId) {
    EvaluateMessage(message, size, from, false);
}

// ---------------------------------------------------------------------------------------------
// System messages and leaving

static void ShowGuiTextMessage(int32_t line, const char* format, int32_t number) {
    const char* text = GetText(TEXT_GUI, line);
    char message[300];
    std::snprintf(message, sizeof message, format, text ? text : "", number);
    ShowCenteredMessage(message);
}

// Only the host gives out slots; the other machines learn them from the messages sent here.
static void PlayerJoined(const NetSystemMessage& system) {
    if (!gIsHost) return;
    const int32_t slot = FindFreeSlot();
    if (slot < kMaxSlots) {
        // No message for the single slot: the whole table goes out just below, and it goes out
        // even when no slot was free.
        SetPlayerUsed(slot, system.player, system.name, gMessageIndex, true);
    } else {
        DebugPrint("HandleSystemMessage : no free slot for player %u \n", system.player);
    }
    MessageSetAllPlayers();
    for (int32_t s = 0; s < kMaxSlots; ++s)
        if (gMultiPlayerTable[s].used) MessageSetPrestigeMod(s, gPrestigeModifiers[s]);
    // Without a valid selected scenario neither the scenario nor the time limit is sent.
    if (gSelectedScenario >= 0 && gSelectedScenario < gScenarioListCount && gScenarioList[gSelectedScenario].fileName) {
        MessageSetScenario(gScenarioList[gSelectedScenario].fileName);
        MessageTimeLimit(gTimeLimit);
    }
    gRedrawNeeded = 1;
    RequestRedraw(false);
}

// One player leaving a slot ends the game on this machine: it returns to the start mode, shows the
// player's number counted from 1, and closes the session.
static void PlayerLeft(const NetSystemMessage& system) {
    const int32_t slot = FindPlayerSlot(system.player);
    // One who never held a slot was never in the game: the game goes on without a word.
    if (slot < 0) {
        DebugPrint("HandleSystemMessage : player %u left without a slot \n", system.player);
        return;
    }
    SetGameMode(MODE_START, false);
    gNetworkGameEnded = 1;
    ShowGuiTextMessage(326, "%s %d ", slot + 1);
    LeaveNetworkGame();
}

void HandleSystemMessage(const uint8_t* message, uint32_t size, NetPlayerId, NetPlayerId) {
    if (!message || size < sizeof(NetSystemMessage)) return;
    NetSystemMessage system;
    std::memcpy(&system, message, sizeof system);
    // The name comes from outside and may fill the whole field, so it is ended here before it is
    // used as a string.
    system.name[sizeof system.name - 1] = 0;
    switch (system.type) {
        case NETSYS_PLAYER_CREATED:
            PlayerJoined(system);
            break;
        case NETSYS_PLAYER_DESTROYED:
            PlayerLeft(system);
            break;
        case NETSYS_SESSION_LOST:
            SetGameMode(MODE_START, false);
            ShowGuiTextMessage(327, "%s", 0);
            gNetworkGameEnded = 1;
            LeaveNetworkGame();
            // Tells a lost session from a player's departure; both set gNetworkGameEnded.
            gSessionLost = 1;
            break;
        case NETSYS_HOST_CHANGED:
            // This machine takes over as host and from now on gives slots to those who join.
            gIsHost = 1;
            break;
        default:
            break;
    }
}

// A message the receive buffer cannot hold is read aside and dropped, so that it cannot stop
// the pump for good.
static bool DiscardOversized(uint32_t size) {
    if (size > kNetMaxMessage) return false;
    std::vector<uint8_t> aside(size);
    NetPlayerId from = 0, to = 0;
    uint32_t taken = size;
    if (DPlayReceive(&from, &to, 0, aside.data(), &taken) != NetResult::Ok) return false;
    DebugPrint("buffer is too small \n");
    DebugPrint("message of %u bytes from %u dropped \n", taken, from);
    return true;
}

void PumpNetworkMessages() {
    // The session is tested on each round because a system message handled below may close it.
    // Dropped oversized messages count towards the limit too.
    for (int taken = 0; gDirectPlay2 && taken < kMaxPumpedMessages; ++taken) {
        NetPlayerId from = 0, to = 0;
        // Goes in as the room in the buffer and comes back as the message's length, so it is set
        // anew for each receive.
        uint32_t size = kReceiveBufferSize;
        const NetResult result = DPlayReceive(&from, &to, 0, gReceiveBuffer, &size);
        if (result == NetResult::BufferTooSmall) {
            if (DiscardOversized(size)) continue;
            break;
        }
        if (result != NetResult::Ok) {
            if (result != NetResult::NoMessage && result != NetResult::NotOpen)
                DebugPrint("receive : %s \n", NetResultName(result));
            break;
        }
        // An applier may pump again (a requester does): the message must not be overwritten.
        uint8_t message[kReceiveBufferSize];
        std::memcpy(message, gReceiveBuffer, size);
        if (from == kNetSystemPlayer) {
            HandleSystemMessage(message, size, from, to);
        } else {
            EvaluateGameMessage(message, size, from, to);
        }
    }
}

// The player is removed while the session is still open. Clearing the id keeps a second call from
// removing it twice; the slot stays marked used, but FindPlayerSlot no longer finds it.
void LeaveNetworkGame() {
    if (gLocalPlayer < kMaxSlots && gMultiPlayerTable[gLocalPlayer].playerID) {
        DPlayDestroyPlayer(gMultiPlayerTable[gLocalPlayer].playerID);
        gMultiPlayerTable[gLocalPlayer].playerID = 0;
    }
    DPlayClose();
    DPlayRelease();
}
