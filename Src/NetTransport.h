// The message transport of a network game: the header of every game message and its checksum,
// the numbering of each sender's messages, the send cache that keeps a message until every
// addressed peer has returned a receipt, the receive cache that holds messages that came ahead
// of a gap, the pump that orders, acknowledges and applies what arrives, and the handling of
// the session's system messages. The player slots it reads are here too.
#pragma once

#include <cstdint>

#include "platform/Net.h"

constexpr uint32_t kMessageHeaderSize = 13;
constexpr uint32_t kSendBufferSize = 1000;
constexpr uint32_t kReceiveBufferSize = 2000;
constexpr int kMessageCacheSize = 20;
constexpr int kMaxSlots = 4;
constexpr uint8_t kNoSlot = 255;

#pragma pack(push, 1)
struct MessageHeader {
    int16_t type;
    uint16_t size;  // of the payload
    uint32_t checksum;
    uint32_t index;  // the sender's sequence number; 0 for the unsequenced types
    uint8_t slot;    // the sender's player slot
};
#pragma pack(pop)
static_assert(sizeof(MessageHeader) == 13);

struct CachedMessage {
    uint32_t used;
    uint32_t player;  // send cache: the destination (0 = all); receive cache: the sender
    uint16_t type;
    uint16_t size;  // bytes held in data
    uint32_t index;
    uint8_t data[kReceiveBufferSize];  // send cache: the payload; receive cache: the whole message
};

struct ReceiptRecord {
    uint32_t used;
    uint32_t allAcked;
    uint32_t acked[kMaxSlots];  // 1: acknowledged, or not expected
    uint32_t index;             // kept after the record is freed
};

struct MultiPlayerRecord {
    uint8_t used;
    uint32_t playerID;  // 0 after the local player left
    char name[30];
};

extern MultiPlayerRecord gMultiPlayerTable[kMaxSlots];
extern uint8_t gLocalPlayer;  // this machine's slot, kNoSlot while unknown
extern NetPlayerId gMyPlayerID;
extern uint8_t gNumPlayers;
extern uint8_t gIsHost;
extern uint8_t gNetworkGame;
extern uint8_t gNetworkGameEnded;
extern uint8_t gSessionLost;

extern uint32_t gMessageIndex;
extern uint32_t gLastReceived[kMaxSlots];
extern uint8_t gReceiveBuffer[kReceiveBufferSize];
extern CachedMessage gSendCache[kMessageCacheSize];
extern CachedMessage gReceiveCache[kMessageCacheSize];
extern ReceiptRecord gReceiptTable[kMessageCacheSize];
// Set while a sender waits for a free send-cache entry (nothing may send from inside the wait).
extern uint8_t gInSendWait;

bool IsNetworkGame();
bool IsSequencedType(int32_t type);

// to: a player id, or 0 for every other player. Returns false when nothing was sent.
bool SendGameMessage(NetPlayerId to, int32_t type, uint32_t size, uint32_t index, bool resend, const void* payload);
void PumpNetworkMessages();
void EvaluateGameMessage(const uint8_t* message, uint32_t size, NetPlayerId from, NetPlayerId to);
void HandleSystemMessage(const uint8_t* message, uint32_t size, NetPlayerId from, NetPlayerId to);
void LeaveNetworkGame();

uint32_t ComputeChecksum(uint32_t size, const void* payload);
void SendToPlayer(NetPlayerId to, uint32_t size, const uint8_t* message);
uint32_t NextMessageIndex(NetPlayerId to, int32_t type, uint32_t size, const void* payload);
void StoreInSendCache(NetPlayerId to, int32_t type, uint32_t size, uint32_t index, const void* payload);
void TakeReceipt(NetPlayerId to, uint32_t index);
// The record tracking index, or -1 when none is free.
int GetReceiptIndex(NetPlayerId to, uint32_t index);
void ClearSendCache(uint32_t index);
void ResendCachedMessage(uint32_t index, int32_t slot);
bool StoreReceivedMessage(NetPlayerId from, int32_t type, uint32_t size, uint32_t index, const uint8_t* message);
bool DeliverCachedMessage(NetPlayerId from, uint32_t index);
bool IsMessageCached(NetPlayerId from, uint32_t index);

void MessageReceipt(int32_t slot, uint32_t index, NetPlayerId to);
void MessageResend(uint32_t index, NetPlayerId to);
bool PlayReceipt(uint32_t size, const uint8_t* payload, bool show);
bool PlayResend(uint32_t size, const uint8_t* payload, bool show);

// Player slots.
void SetPlayerUsed(int32_t slot, NetPlayerId playerID, const char* name, uint32_t index, bool noSend);
// The first unused slot below gNumPlayers, or kMaxSlots when none is free.
int32_t FindFreeSlot();
// The slot of a player id, or -1.
int32_t FindPlayerSlot(NetPlayerId playerID);

// Every message that reaches its applier is shown to the observer first (tests and the
// scripted network runs record what each machine applied).
using AppliedMessageObserver = void (*)(const MessageHeader& header, const uint8_t* payload, NetPlayerId from);
extern AppliedMessageObserver gAppliedMessageObserver;

// Clears the slots, the indices, both caches and the receipt table (their indices too).
void ResetTransportState();
