// The game message transport: header and checksum, numbering, the send cache and receipts,
// ordering, gaps and resends, system messages and leaving. The game is one machine of a
// loopback network; the other machines are played by the test, byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Comm.h"
#include "HeadlessDisplay.h"
#include "HexCapture.h"
#include "Hotspot.h"
#include "NetMessages.h"
#include "NetTransport.h"
#include "platform/Net.h"

namespace {

// One message as the game applied it. The payload is a copy, so it can be checked after the buffer
// it arrived in has been reused.
struct Applied {
    MessageHeader header;
    NetPlayerId from;
    std::vector<uint8_t> payload;
};
std::vector<Applied> gApplied;

// Installed as the game's observer in SetUp. Receipts and resend requests are left out, so
// gApplied shows just the messages whose order and count the tests compare.
void RecordApplied(const MessageHeader& header, const uint8_t* payload, NetPlayerId from) {
    if (header.type == RECEIPT || header.type == RESEND_MESSAGE) return;
    gApplied.push_back({header, from, std::vector<uint8_t>(payload, payload + header.size)});
}

// Lays out a message as it travels: the 13-byte header, then the payload. The checksum covers the
// payload alone, so type, index and slot can be given odd values and the message still passes that
// check.
std::vector<uint8_t> BuildMessage(int16_t type, uint32_t index, uint8_t slot, const std::vector<uint8_t>& payload) {
    MessageHeader h;
    h.type = type;
    h.size = static_cast<uint16_t>(payload.size());
    h.checksum = ComputeChecksum(h.size, payload.data());
    h.index = index;
    h.slot = slot;
    std::vector<uint8_t> out(sizeof h + payload.size());
    std::memcpy(out.data(), &h, sizeof h);
    // An empty vector may return a null data pointer, which memcpy must not be given.
    if (!payload.empty()) std::memcpy(out.data() + sizeof h, payload.data(), payload.size());
    return out;
}

// A machine played by the test: it joins the game's session and reads and writes raw messages.
struct Peer {
    // Resetting this makes the machine leave the session; Settle then skips the peer.
    std::unique_ptr<NetSession> session;
    NetPlayerId id = 0;
    // Whole messages, header included, in order of arrival. Tests clear it to count just what
    // comes afterwards.
    std::vector<std::vector<uint8_t>> got;
    std::vector<NetSystemMessage> system;

    // Reads until Receive returns something other than Ok, sorting system messages from game
    // messages. The size goes in as the room in the buffer and comes back as the message's length,
    // so it is set afresh on each round.
    void Pump() {
        for (;;) {
            uint8_t buffer[kNetMaxMessage];
            uint32_t size = sizeof buffer;
            NetPlayerId from = 0, to = 0;
            if (session->Receive(from, to, buffer, size) != NetResult::Ok) return;
            if (from == kNetSystemPlayer) {
                NetSystemMessage m{};
                // Copies no more than the record holds; a shorter message leaves the rest zero.
                std::memcpy(&m, buffer, std::min<size_t>(size, sizeof m));
                system.push_back(m);
            } else {
                got.emplace_back(buffer, buffer + size);
            }
        }
    }
    // By default the message goes to everyone in the session, so other peers receive it as well as
    // the game.
    void Send(const std::vector<uint8_t>& message, NetPlayerId to = kNetAllPlayers) {
        ASSERT_EQ(session->Send(id, to, message.data(), uint32_t(message.size())), NetResult::Ok);
    }
    // Copies each header out with memcpy, since the bytes in a vector have no alignment to rely
    // on. Each message in got must hold at least a full header; the length is not checked here.
    std::vector<MessageHeader> Headers(int16_t type) const {
        std::vector<MessageHeader> out;
        for (const auto& m : got) {
            MessageHeader h;
            std::memcpy(&h, m.data(), sizeof h);
            if (h.type == type) out.push_back(h);
        }
        return out;
    }
    std::vector<ReceiptPayload> Receipts() const {
        std::vector<ReceiptPayload> out;
        for (const auto& m : got) {
            MessageHeader h;
            std::memcpy(&h, m.data(), sizeof h);
            if (h.type != RECEIPT) continue;
            ReceiptPayload r;
            std::memcpy(&r, m.data() + sizeof h, sizeof r);
            out.push_back(r);
        }
        return out;
    }
    // The indexes the game asked to have sent again, in the order it asked.
    std::vector<uint32_t> ResendsWanted() const {
        std::vector<uint32_t> out;
        for (const auto& m : got) {
            MessageHeader h;
            std::memcpy(&h, m.data(), sizeof h);
            if (h.type != RESEND_MESSAGE) continue;
            ResendPayload r;
            std::memcpy(&r, m.data() + sizeof h, sizeof r);
            out.push_back(r.index);
        }
        return out;
    }
};

// Copies the session into the NetSessionDesc that context points to. Returning false ends the
// listing, so the first one found is kept; a null description leaves context untouched.
bool TakeFirst(const NetSessionDesc* desc, void* context) {
    if (desc) *static_cast<NetSessionDesc*>(context) = *desc;
    return false;
}

class TransportTest : public HeadlessDisplayTest {
protected:
    // The network takes its faults from faults_ here, so a derived fixture must fill that in
    // before calling this.
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        network_ = NetCreateLoopbackNetwork(faults_);
        ResetTransportState();
        gApplied.clear();
        gAppliedMessageObserver = RecordApplied;
        gNetworkGame = 1;
        gIsHost = 0;
        gNumPlayers = 0;
    }
    // Peers leave first, then the game, and the network is destroyed once nobody uses it. The
    // observer stays in place until the game has left.
    void TearDown() override {
        peers_.clear();
        LeaveNetworkGame();
        gAppliedMessageObserver = nullptr;
        gNetworkGame = 0;
        NetDestroyLoopbackNetwork(network_);
        HeadlessDisplayTest::TearDown();
    }
    std::vector<uint8_t> Connection() const { return NetLoopbackConnection(network_); }

    // The game hosts for players players, as the setup screen's host does.
    void GameHosts(uint8_t players) {
        const std::vector<uint8_t> conn = Connection();
        ASSERT_EQ(DPlayCreate(conn.data()), NetResult::Ok);
        // Set before the session is created, since DPlayCreateSession is given just a name and no
        // player limit.
        gNumPlayers = players;
        ASSERT_EQ(DPlayCreateSession("Test"), NetResult::Ok);
        ASSERT_EQ(DPlayCreatePlayer(&gMyPlayerID, "host"), NetResult::Ok);
        gLocalPlayer = 0;
        // The host enters itself in slot 0 by hand; joining players get theirs through the message
        // pump.
        SetPlayerUsed(0, gMyPlayerID, "host", gMessageIndex, true);
        gIsHost = 1;
    }
    // A machine of the test joins; the game, as host, gives it a slot.
    Peer& PeerJoins(const char* name) {
        // Each peer is allocated on its own, so the reference returned here stays valid when a
        // later join makes peers_ grow. Tests hold two such references at once.
        peers_.push_back(std::make_unique<Peer>());
        Peer& p = *peers_.back();
        NetResult result;
        const std::vector<uint8_t> conn = Connection();
        p.session = NetCreate(conn.data(), result);
        NetSessionDesc found;
        p.session->ListSessions(kKelvornAppGuid, 20, TakeFirst, &found);
        EXPECT_EQ(p.session->Join(found.instance, kKelvornAppGuid), NetResult::Ok);
        EXPECT_EQ(p.session->CreatePlayer(name, p.id), NetResult::Ok);
        // The slot is handed out while the game pumps, so this must run before the caller looks at
        // the player table. Afterwards got already holds the messages sent for the join.
        Settle();
        return p;
    }
    // One round lets the game take in and answer what has arrived, then lets each peer collect.
    // Several rounds are needed because an answer can call for another answer.
    void Settle(int rounds = 30) {
        for (int i = 0; i < rounds; ++i) {
            PumpNetworkMessages();
            for (auto& p : peers_)
                if (p->session) p->Pump();
        }
    }
    // Hands the message straight to the game without the network, so a test controls the exact
    // bytes and the sender. The short settling afterwards brings receipts and resend requests to
    // the peers.
    void Evaluate(const std::vector<uint8_t>& message, NetPlayerId from) {
        EvaluateGameMessage(message.data(), uint32_t(message.size()), from, gMyPlayerID);
        Settle(5);
    }
    std::vector<uint32_t> AppliedIndexes() const {
        std::vector<uint32_t> out;
        for (const Applied& a : gApplied) out.push_back(a.header.index);
        return out;
    }
    // Counts messages still kept for sending again, those not yet acknowledged by everyone they
    // went to.
    int UsedSendEntries() const {
        int n = 0;
        for (const CachedMessage& e : gSendCache) n += e.used ? 1 : 0;
        return n;
    }

    NetFaults faults_;
    uint32_t network_ = 0;
    std::vector<std::unique_ptr<Peer>> peers_;
};

// Exactly the fixed size of a CHAT payload, as a message of another length would be dropped. The
// tests look at indexes and receipts, not at the text.
const std::vector<uint8_t> kChatPayload(sizeof(ChatPayload), 'c');

TEST(NetChecksum, SumsThePayloadAsSignedBytes) {
    struct Case {
        std::vector<uint8_t> payload;
        uint32_t sum;
    };
    // As signed bytes 0x80 is -128, and adding 1 gives -127, or 0xFFFFFF81 in 32 bits. Three bytes
    // of 0xFF are -1 each and sum to -3. 0x7F stays positive: 127 + 1 = 0x80.
    const Case cases[] = {
        {{0x80, 0x01}, 0xFFFFFF81u},
        {{}, 0},
        {{0x7F, 0x01}, 0x80},
        {{0xFF, 0xFF, 0xFF}, 0xFFFFFFFDu},
    };
    for (const Case& c : cases) EXPECT_EQ(ComputeChecksum(uint32_t(c.payload.size()), c.payload.data()), c.sum);
    // A null pointer gives 0 even with a length that is not zero.
    EXPECT_EQ(ComputeChecksum(5, nullptr), 0u);
}

TEST(NetMessageTable, FixedSizesMatchThePayloadRecords) {
    EXPECT_EQ(kMessagePayloadSize[MOVE_UNIT], int32_t(sizeof(MoveUnitPayload)));
    EXPECT_EQ(kMessagePayloadSize[SET_ALL_PLAYERS], int32_t(sizeof(SetAllPlayersPayload)));
    EXPECT_EQ(kMessagePayloadSize[CHAT], int32_t(sizeof(ChatPayload)));
    EXPECT_EQ(kMessagePayloadSize[RECEIPT], int32_t(sizeof(ReceiptPayload)));
    EXPECT_EQ(kMessagePayloadSize[RESEND_MESSAGE], int32_t(sizeof(ResendPayload)));
    EXPECT_EQ(kMessagePayloadSize[START], kVariableSize);
    EXPECT_STREQ(MessageTypeName(TRIGGER), "TRIGGER");
}

TEST(NetComm, EverythingButCreateFailsWhileClosed) {
    // Makes sure the transport is closed whatever ran before; the result is ignored because there
    // may be nothing to release.
    DPlayRelease();
    NetPlayerId id = 0, from = 0, to = 0;
    uint32_t size = 0;
    EXPECT_EQ(DPlayClose(), NetResult::Failed);
    EXPECT_EQ(DPlayCreatePlayer(&id, "x"), NetResult::Failed);
    EXPECT_EQ(DPlayCreateSession("x"), NetResult::Failed);
    EXPECT_EQ(DPlayDestroyPlayer(1), NetResult::Failed);
    EXPECT_EQ(DPlayEnumSessions(0, TakeFirst, nullptr, 0), NetResult::Failed);
    EXPECT_EQ(DPlayGetSessionDesc(), NetResult::Failed);
    EXPECT_EQ(DPlayOpenSession(nullptr), NetResult::Failed);
    EXPECT_EQ(DPlayReceive(&from, &to, 0, nullptr, &size), NetResult::Failed);
    EXPECT_EQ(DPlaySend(1, 0, 0, "x", 1), NetResult::Failed);
    EXPECT_EQ(DPlayRelease(), NetResult::Failed);
    // Null connection data is accepted, and this is the one call here that works from the closed
    // state.
    EXPECT_EQ(DPlayCreate(nullptr), NetResult::Ok);
    EXPECT_NE(gDirectPlay2, nullptr);
    EXPECT_EQ(DPlayRelease(), NetResult::Ok);
    EXPECT_EQ(gDirectPlay2, nullptr);
}

TEST_F(TransportTest, AJoiningPlayerGetsASlotAndTheWholeTable) {
    GameHosts(3);
    gPrestigeModifiers[1] = 120;
    Peer& a = PeerJoins("alpha");
    EXPECT_TRUE(gMultiPlayerTable[1].used);
    EXPECT_EQ(gMultiPlayerTable[1].playerID, a.id);
    EXPECT_STREQ(gMultiPlayerTable[1].name, "alpha");
    const auto all = a.Headers(SET_ALL_PLAYERS);
    ASSERT_EQ(all.size(), 1u);
    // The unary plus makes a copy of the field. The header is packed into 13 bytes, and the EXPECT
    // macros take their arguments by reference, which can't bind to a packed field.
    EXPECT_EQ(+all[0].index, 1u);
    EXPECT_EQ(+all[0].slot, 0);
    EXPECT_EQ(a.Headers(SET_PRESTIGE_MOD).size(), 2u);  // one per used slot
    // The table as the joiner reads it: itself in slot 1, the host's next index in slot 0.
    SetAllPlayersPayload payload{};
    for (const auto& m : a.got) {
        MessageHeader h;
        std::memcpy(&h, m.data(), sizeof h);
        if (h.type == SET_ALL_PLAYERS) std::memcpy(&payload, m.data() + sizeof h, sizeof payload);
    }
    EXPECT_EQ(+payload.slots[0].playerID, gMyPlayerID);
    // The same number as the index of the message that carries the table, so a joiner that takes
    // it over expects 2 next.
    EXPECT_EQ(+payload.slots[0].lastIndex, 1u);
    EXPECT_EQ(+payload.slots[1].playerID, a.id);
    EXPECT_EQ(+payload.slots[1].lastIndex, 0u);
    EXPECT_EQ(+payload.slots[2].used, 0u);
    // The modifier is a global, so the value set above is undone for the tests that follow.
    gPrestigeModifiers[1] = 100;
}

TEST_F(TransportTest, AMoveMessageIsAHeaderAndEightBytes) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    // Drops what the join sent, so that the move is the one message left to count.
    a.got.clear();
    MessageMoveUnit(1, 7, 10, 12);
    Settle();
    ASSERT_EQ(a.got.size(), 1u);
    // 13 bytes of header and 8 of payload.
    ASSERT_EQ(a.got[0].size(), 21u);
    MessageHeader h;
    std::memcpy(&h, a.got[0].data(), sizeof h);
    EXPECT_EQ(+h.type, MOVE_UNIT);
    EXPECT_EQ(+h.size, 8);
    EXPECT_EQ(+h.slot, 0);
    // Four 16-bit values, low byte first: 1, 7, 10 and 12, in the order of the arguments above.
    const uint8_t payload[8] = {1, 0, 7, 0, 10, 0, 12, 0};
    EXPECT_EQ(std::memcmp(a.got[0].data() + 13, payload, 8), 0);
    EXPECT_EQ(+h.checksum, ComputeChecksum(8, payload));
    // gMessageIndex holds the last number given out, not the next one.
    EXPECT_EQ(+h.index, gMessageIndex);
}

// Messages from the joined peer in slot 1, whose last message in order was 5.
TEST_F(TransportTest, OrderingTakesEachIndexOnceAndInOrder) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    // Puts the slot in the middle of a sequence without sending five messages first; 6 is now the
    // next index in order.
    gLastReceived[1] = 5;
    a.got.clear();
    // A duplicate: dropped, no receipt.
    Evaluate(BuildMessage(CHAT, 5, 1, kChatPayload), a.id);
    EXPECT_TRUE(gApplied.empty());
    EXPECT_TRUE(a.Receipts().empty());
    // In order: applied and acknowledged with the game's slot.
    Evaluate(BuildMessage(CHAT, 6, 1, kChatPayload), a.id);
    EXPECT_EQ(AppliedIndexes(), std::vector<uint32_t>{6});
    ASSERT_EQ(a.Receipts().size(), 1u);
    EXPECT_EQ(+a.Receipts()[0].index, 6u);
    EXPECT_EQ(+a.Receipts()[0].slot, 0);
    EXPECT_EQ(gLastReceived[1], 6u);
    // A gap: 9 is kept and acknowledged, 7 and 8 are asked for, nothing is applied yet.
    a.got.clear();
    Evaluate(BuildMessage(CHAT, 9, 1, kChatPayload), a.id);
    EXPECT_EQ(AppliedIndexes(), std::vector<uint32_t>{6});
    EXPECT_TRUE(IsMessageCached(a.id, 9));
    EXPECT_EQ(a.ResendsWanted(), (std::vector<uint32_t>{7, 8}));
    ASSERT_EQ(a.Receipts().size(), 1u);
    EXPECT_EQ(+a.Receipts()[0].index, 9u);
    // The missing ones come: everything is applied in index order, 9 from the cache.
    Evaluate(BuildMessage(CHAT, 8, 1, kChatPayload), a.id);
    EXPECT_EQ(AppliedIndexes(), std::vector<uint32_t>{6});
    // 7 follows 6 and closes the gap; 8 and 9 then come out of the cache in the same call.
    Evaluate(BuildMessage(CHAT, 7, 1, kChatPayload), a.id);
    EXPECT_EQ(AppliedIndexes(), (std::vector<uint32_t>{6, 7, 8, 9}));
    EXPECT_EQ(gLastReceived[1], 9u);
    EXPECT_FALSE(IsMessageCached(a.id, 9));
    // A duplicate of a cached message is not taken twice either.
    Evaluate(BuildMessage(CHAT, 9, 1, kChatPayload), a.id);
    EXPECT_EQ(gApplied.size(), 4u);
}

TEST_F(TransportTest, AnUnknownSenderIsAppliedUnorderedAndAcknowledged) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    // Slot 1 forgets its player: the sender is now in no slot.
    gMultiPlayerTable[1].used = 0;
    a.got.clear();
    Evaluate(BuildMessage(CHAT, 40, 3, kChatPayload), a.id);
    // Without a slot there is no last index to compare with, so the second copy is applied and
    // acknowledged like the first.
    Evaluate(BuildMessage(CHAT, 40, 3, kChatPayload), a.id);
    EXPECT_EQ(AppliedIndexes(), (std::vector<uint32_t>{40, 40}));
    EXPECT_EQ(a.Receipts().size(), 2u);
    EXPECT_EQ(gLastReceived[1], 0u);
}

TEST_F(TransportTest, AFullReceiveCacheDropsTheMessageWithoutAReceipt) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    // Fills each place with an entry of some other player, so nothing can be stored.
    for (CachedMessage& e : gReceiveCache) {
        e.used = 1;
        e.player = 12345;
    }
    a.got.clear();
    // 3 arrives while 1 is expected, so it would have to be kept for later. With no room it must
    // not be acknowledged either: a receipt would let the sender free a message the game doesn't
    // have.
    Evaluate(BuildMessage(CHAT, 3, 1, kChatPayload), a.id);
    EXPECT_TRUE(gApplied.empty());
    EXPECT_TRUE(a.Receipts().empty());
    EXPECT_EQ(gLastReceived[1], 0u);
}

TEST_F(TransportTest, MalformedMessagesAreDroppedAndChangeNothing) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    a.got.clear();
    // Index 1 is the next in order for slot 1, so each variant below is refused for its damage and
    // not for its place in the sequence.
    const std::vector<uint8_t> good = BuildMessage(CHAT, 1, 1, kChatPayload);
    std::vector<std::vector<uint8_t>> bad;
    bad.emplace_back(good.begin(), good.begin() + 12);  // shorter than a header
    // The size and checksum of these two are right; the type alone, below or above the known
    // range, gets them dropped.
    bad.push_back(BuildMessage(-1, 1, 1, {1, 2}));
    bad.push_back(BuildMessage(31, 1, 1, {1, 2}));
    bad.push_back(good);
    bad.back().pop_back();  // its size field says more than it holds
    bad.push_back(good);
    bad.back().push_back(0);  // and less
    bad.push_back(good);
    // The header ends at byte 13, so this flips a bit in the payload and leaves the header and the
    // length intact.
    bad.back()[20] ^= 1;  // damaged: the checksum fails
    for (const auto& m : bad) Evaluate(m, a.id);
    EvaluateGameMessage(nullptr, 0, a.id, 0);
    EXPECT_TRUE(gApplied.empty());
    EXPECT_TRUE(a.Receipts().empty());
    EXPECT_EQ(gLastReceived[1], 0u);
    // The good one still goes through after all of them.
    Evaluate(good, a.id);
    EXPECT_EQ(AppliedIndexes(), std::vector<uint32_t>{1});
}

TEST_F(TransportTest, AMessageTooLargeForTheBufferIsDiscardedAndThePumpGoesOn) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    // Sent through the session and not through Evaluate, because the limit applies where the pump
    // receives into its buffer. The good message queued behind it shows that the pump gets past
    // this one.
    a.Send(std::vector<uint8_t>(kReceiveBufferSize + 500, 7));
    a.Send(BuildMessage(CHAT, 1, 1, kChatPayload));
    Settle();
    EXPECT_EQ(AppliedIndexes(), std::vector<uint32_t>{1});
}

TEST_F(TransportTest, ASendToAllWithNobodyElseFreesItsEntryAtOnce) {
    GameHosts(2);
    MessageTimeLimit(5);
    // Numbering starts at 1, as the counter is 0 after a reset.
    EXPECT_EQ(gMessageIndex, 1u);
    EXPECT_EQ(UsedSendEntries(), 0);
    for (const ReceiptRecord& r : gReceiptTable) EXPECT_FALSE(r.used);
    // The record is free again but keeps its index. A later test relies on such numbers: a new
    // index lies above those the records still carry.
    EXPECT_EQ(gReceiptTable[0].index, 1u);
    EXPECT_EQ(gReceiptTable[0].allAcked, 1u);
}

TEST_F(TransportTest, AReceiptFreesTheEntryAndAnUnknownOneChangesNothing) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    // The join's own messages are acknowledged by nobody here: clear them away.
    std::memset(gSendCache, 0, sizeof gSendCache);
    std::memset(gReceiptTable, 0, sizeof gReceiptTable);
    MessageTimeLimit(3);
    const uint32_t index = gMessageIndex;
    ASSERT_EQ(UsedSendEntries(), 1);
    ReceiptRecord before[kMessageCacheSize];
    // A copy of the whole table lets one comparison below catch a change in any record.
    std::memcpy(before, gReceiptTable, sizeof before);
    // A receipt's payload is the slot in one byte, then the index in four, low byte first. Here
    // 0x77 is an index the game has not sent.
    const std::vector<uint8_t> unknown = {1, 0x77, 0, 0, 0};  // slot 1, index 0x77
    a.Send(BuildMessage(RECEIPT, 0, 1, unknown));
    // The right index but a slot outside the table, so it must not count for anyone.
    const std::vector<uint8_t> badSlot = {9, uint8_t(index), 0, 0, 0};
    a.Send(BuildMessage(RECEIPT, 0, 1, badSlot));
    Settle();
    EXPECT_EQ(std::memcmp(before, gReceiptTable, sizeof before), 0);
    EXPECT_EQ(UsedSendEntries(), 1);
    const std::vector<uint8_t> good = {1, uint8_t(index), 0, 0, 0};
    // The peer is the one other player, so its single receipt completes the message and frees the
    // entry.
    a.Send(BuildMessage(RECEIPT, 0, 1, good));
    Settle();
    EXPECT_EQ(UsedSendEntries(), 0);
}

TEST_F(TransportTest, TheTwentyFirstSendWaitsInThePumpForAReceipt) {
    GameHosts(2);
    Peer& a = PeerJoins("alpha");
    std::memset(gSendCache, 0, sizeof gSendCache);
    std::memset(gReceiptTable, 0, sizeof gReceiptTable);
    // Read before sending: the loop uses up first to first + 19, and the extra message becomes
    // first + 20.
    const uint32_t first = gMessageIndex + 1;
    for (int i = 0; i < kMessageCacheSize; ++i) MessageTimeLimit(i);
    ASSERT_EQ(UsedSendEntries(), kMessageCacheSize);
    // The receipt for the first is on its way but not yet taken in.
    const std::vector<uint8_t> receipt = {1, uint8_t(first), uint8_t(first >> 8), 0, 0};
    // There is deliberately no Settle after this. Pumping now would free a place early and the
    // next send would not have to wait.
    a.Send(BuildMessage(RECEIPT, 0, 1, receipt));
    const uint32_t before = GetTickMs();
    MessageTimeLimit(30);
    EXPECT_GT(GetTickMs(), before);  // it waited, pumping, on the virtual clock
    EXPECT_EQ(gMessageIndex, first + kMessageCacheSize);
    // The cache is full again because the new message took the place that the receipt freed.
    EXPECT_EQ(UsedSendEntries(), kMessageCacheSize);
    bool holdsLast = false;
    for (const CachedMessage& e : gSendCache) holdsLast |= e.used && e.index == gMessageIndex;
    EXPECT_TRUE(holdsLast);
    // The flag must be down again once the wait is over.
    EXPECT_FALSE(gInSendWait);
}

TEST_F(TransportTest, AResendAnswersFromTheCacheKeepingItsIndex) {
    GameHosts(3);
    Peer& a = PeerJoins("alpha");
    Peer& b = PeerJoins("bravo");
    MessageTimeLimit(7);
    const uint32_t index = gMessageIndex;
    Settle();
    a.got.clear();
    b.got.clear();
    // b asks for it again: only b gets it, with its old index.
    const std::vector<uint8_t> wanted = {uint8_t(index), 0, 0, 0, 2};
    // Addressed to the game alone; sent to everyone, the request itself would reach a and spoil
    // the check that a got nothing.
    b.Send(BuildMessage(RESEND_MESSAGE, 0, 2, wanted), gMyPlayerID);
    Settle();
    ASSERT_EQ(b.Headers(TIME_LIMIT).size(), 1u);
    EXPECT_EQ(+b.Headers(TIME_LIMIT)[0].index, index);
    EXPECT_TRUE(a.got.empty());
    // An index no longer kept, a bad slot, and a slot without a player get no answer (the last
    // would otherwise go to everyone).
    b.got.clear();
    gMultiPlayerTable[2].used = 0;
    for (const std::vector<uint8_t>& p :
         {std::vector<uint8_t>{0x55, 0, 0, 0, 2}, std::vector<uint8_t>{uint8_t(index), 0, 0, 0, 7},
          std::vector<uint8_t>{uint8_t(index), 0, 0, 0, 2}})
        EvaluateGameMessage(BuildMessage(RESEND_MESSAGE, 0, 2, p).data(), 18, b.id, gMyPlayerID);
    Settle();
    EXPECT_TRUE(a.got.empty());
    EXPECT_TRUE(b.got.empty());
}

TEST_F(TransportTest, AFullReceiptTableDoesNotLeakTheSendEntry) {
    GameHosts(2);
    PeerJoins("alpha");
    std::memset(gSendCache, 0, sizeof gSendCache);
    // Marks each record as taken, so the send below finds a place in the cache but no record to
    // track its receipts.
    for (ReceiptRecord& r : gReceiptTable) {
        r.used = 1;
        r.index = 1000;
    }
    MessageTimeLimit(9);
    EXPECT_EQ(gMessageIndex, 1001u);  // above every index a record still carries
    // The cache entry was given back. Without a record no receipt could ever free it, and it would
    // hold its place for good.
    EXPECT_EQ(UsedSendEntries(), 0);
}

TEST_F(TransportTest, ALeavingPlayerEndsTheGameOneWithoutASlotDoesNot) {
    GameHosts(3);
    Peer& a = PeerJoins("alpha");
    // Someone who never got a slot comes and goes: the game goes on.
    gNumPlayers = 2;
    Peer& extra = PeerJoins("extra");
    EXPECT_EQ(FindPlayerSlot(extra.id), -1);
    // Destroying the session is how a peer leaves; the game learns of it from a system message in
    // the pump.
    extra.session.reset();
    Settle();
    EXPECT_EQ(gNetworkGameEnded, 0);
    EXPECT_NE(gDirectPlay2, nullptr);
    // A player in a slot goes: back to the start, out of the session.
    a.session.reset();
    Settle();
    EXPECT_EQ(gNetworkGameEnded, 1);
    EXPECT_EQ(gDirectPlay2, nullptr);
    EXPECT_EQ(gLastGameMode, uint32_t(MODE_START));  // beneath the message that says who left
}

TEST_F(TransportTest, SystemMessagesWithBadSizesAreIgnored) {
    GameHosts(2);
    // Three bytes are too few for a system message, and the next call claims 40 bytes behind a
    // null pointer. Neither may be read as a player leaving.
    const uint8_t tiny[3] = {2, 0, 0};
    HandleSystemMessage(tiny, sizeof tiny, 0, 0);
    HandleSystemMessage(nullptr, 40, 0, 0);
    EXPECT_EQ(gNetworkGameEnded, 0);
    NetSystemMessage host{};
    host.type = NETSYS_HOST_CHANGED;
    gIsHost = 0;
    HandleSystemMessage(reinterpret_cast<const uint8_t*>(&host), sizeof host, 0, 0);
    // When the session's host changes, this machine takes over as host.
    EXPECT_EQ(gIsHost, 1);
}

// The game joins a session hosted by the test, which assigns it slot 2.
TEST_F(TransportTest, SetAllPlayersIsAcknowledgedAfterItSetsTheLocalSlot) {
    peers_.push_back(std::make_unique<Peer>());
    Peer& host = *peers_.back();
    NetResult result;
    const std::vector<uint8_t> conn = Connection();
    host.session = NetCreate(conn.data(), result);
    NetSessionDesc desc;
    desc.application = kKelvornAppGuid;
    desc.maxPlayers = 4;
    ASSERT_EQ(host.session->Host(desc), NetResult::Ok);
    ASSERT_EQ(host.session->CreatePlayer("host", host.id), NetResult::Ok);
    ASSERT_EQ(DPlayCreate(conn.data()), NetResult::Ok);
    // No id is passed; the test's session is the only one on this network.
    ASSERT_EQ(DPlayOpenSession(nullptr), NetResult::Ok);
    ASSERT_EQ(DPlayGetSessionDesc(), NetResult::Ok);
    EXPECT_EQ(gSessionDesc->maxPlayers, 4u);
    ASSERT_EQ(DPlayCreatePlayer(&gMyPlayerID, "guest"), NetResult::Ok);
    // Creating a player gives an id but no slot. That comes with the host's table.
    EXPECT_EQ(gLocalPlayer, kNoSlot);
    SetAllPlayersPayload all{};
    // 8 is also the index of the message that brings the table, so the game treats it as already
    // received and expects 9 next.
    all.slots[0] = {1, host.id, 8, "host"};
    // The game finds itself by its player id and takes slot 2 from the position in the table. The
    // 4 becomes its own message index, so its next message would be 5.
    all.slots[2] = {1, gMyPlayerID, 4, "guest"};
    std::vector<uint8_t> payload(sizeof all);
    std::memcpy(payload.data(), &all, sizeof all);
    host.Send(BuildMessage(SET_ALL_PLAYERS, 8, 0, payload));
    Settle();
    EXPECT_EQ(gLocalPlayer, 2);
    EXPECT_EQ(gMessageIndex, 4u);
    EXPECT_EQ(gLastReceived[0], 8u);
    // The number of used slots in the table, not the session's limit of 4.
    EXPECT_EQ(gNumPlayers, 2);
    ASSERT_EQ(host.Receipts().size(), 1u);
    // The receipt already carries slot 2. Sent before the table was taken in, it would have
    // carried kNoSlot, and the host could not tell whose it was.
    EXPECT_EQ(+host.Receipts()[0].slot, 2);
    EXPECT_EQ(+host.Receipts()[0].index, 8u);
    // The host's next message is in order now.
    host.Send(BuildMessage(CHAT, 9, 0, kChatPayload));
    Settle();
    EXPECT_EQ(gLastReceived[0], 9u);
}

// Loss, damage and reordering beneath the loopback's reliable channel: the game applies every
// message of both peers once and in order, and they get every one of the game's.
class FaultyTransportTest : public TransportTest {
protected:
    // The faults must be in place before the base SetUp, which creates the network from them. The
    // seed is fixed, so runs start from the same random sequence.
    void SetUp() override {
        faults_.seed = 4242;
        faults_.dropPercent = 20;
        faults_.corruptPercent = 10;
        faults_.delayPercent = 30;
        faults_.maxDelaySteps = 12;
        TransportTest::SetUp();
    }
};

TEST_F(FaultyTransportTest, EveryMessageIsAppliedOnceInOrder) {
    GameHosts(3);
    Peer& a = PeerJoins("alpha");
    Peer& b = PeerJoins("bravo");
    // Far more rounds than usual, since lost and delayed packets make the join take longer.
    Settle(200);
    // Nobody here acknowledges the join's own messages: clear them away.
    std::memset(gSendCache, 0, sizeof gSendCache);
    std::memset(gReceiptTable, 0, sizeof gReceiptTable);
    gApplied.clear();
    a.got.clear();
    b.got.clear();
    constexpr uint32_t kCount = 60;
    // The peers acknowledge what they get from the game, as a game would.
    auto acknowledge = [this](Peer& p, uint8_t slot, size_t& seen) {
        p.Pump();
        for (; seen < p.got.size(); ++seen) {
            MessageHeader h;
            std::memcpy(&h, p.got[seen].data(), sizeof h);
            if (!IsSequencedType(h.type)) continue;
            std::vector<uint8_t> r(5);
            r[0] = slot;
            std::memcpy(&r[1], &h.index, 4);
            p.Send(BuildMessage(RECEIPT, 0, slot, r), gMyPlayerID);
        }
    };
    size_t seenA = 0, seenB = 0;
    for (uint32_t i = 1; i <= kCount; ++i) {
        // Both peers number from 1 on their own: the game keeps a separate last index for each
        // slot.
        a.Send(BuildMessage(CHAT, i, 1, kChatPayload));
        b.Send(BuildMessage(CHAT, i, 2, kChatPayload));
        MessageTimeLimit(int32_t(i % 60));
        // Pumps by hand instead of calling Settle, which collects messages but never acknowledges
        // them; the game's sends would soon fill the cache and wait.
        for (int k = 0; k < 3; ++k) {
            PumpNetworkMessages();
            acknowledge(a, 1, seenA);
            acknowledge(b, 2, seenB);
        }
    }
    // Nothing new is sent here. The extra rounds let the last delayed and repeated packets and
    // their receipts arrive.
    for (int k = 0; k < 400; ++k) {
        PumpNetworkMessages();
        acknowledge(a, 1, seenA);
        acknowledge(b, 2, seenB);
    }
    std::vector<uint32_t> fromA, fromB;
    // Split by sender, because order is kept within one player's messages and not between two
    // players.
    for (const Applied& x : gApplied) (x.from == a.id ? fromA : fromB).push_back(x.header.index);
    std::vector<uint32_t> expected;
    for (uint32_t i = 1; i <= kCount; ++i) expected.push_back(i);
    EXPECT_EQ(fromA, expected);
    EXPECT_EQ(fromB, expected);
    for (Peer* p : {&a, &b}) {
        const auto limits = p->Headers(TIME_LIMIT);
        // 60 messages prove that none was lost or doubled, and the steps of one below that none
        // was out of order.
        ASSERT_EQ(limits.size(), kCount);
        for (size_t i = 1; i < limits.size(); ++i) EXPECT_EQ(+limits[i].index, limits[i - 1].index + 1);
    }
    // An entry is freed when both peers have acknowledged it, so zero means that the receipts got
    // through as well.
    EXPECT_EQ(UsedSendEntries(), 0);
    const NetFaultCounts counts = NetLoopbackFaultCounts(network_);
    // Without this the test could pass on a network that never disturbed anything.
    EXPECT_GT(counts.dropped + counts.corrupted + counts.delayed, 0u);
}

}  // namespace
