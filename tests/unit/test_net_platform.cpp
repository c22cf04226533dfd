// The network module: providers, sessions, players, relayed sends and system messages, on the
// loopback hub (with faults beneath its reliable channel) and on ENet over 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Net.h"

namespace {

// Drives NetSession objects through its tests, each Machine standing for one computer with a
// session, a player id and a log of what it received. Reading is what moves things along on the
// loopback hub: Pump calls Receive until it stops giving messages, and tests then pick player data
// or system messages out of the log by position. LoopbackTest keeps everything on one thread and
// counts time in pump rounds, while EnetTest uses real sockets, waits by the clock and lets a
// helper thread answer for the host during a join. A test usually pumps until joining has settled,
// clears the logs, acts, pumps again and compares.
const NetGuid kApp = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};

struct Got {
    NetPlayerId from = 0;
    NetPlayerId to = 0;
    std::vector<uint8_t> bytes;
    bool IsSystem() const { return from == kNetSystemPlayer; }
    // Copies at most one NetSystemMessage out of the raw bytes. A shorter message leaves the
    // remaining fields zero, because m starts zeroed. Call it only when IsSystem holds, since
    // player data would be read as if it were a system message.
    NetSystemMessage System() const {
        NetSystemMessage m{};
        std::memcpy(&m, bytes.data(), std::min(bytes.size(), sizeof m));
        return m;
    }
};

// Stops at the first result other than Ok, so an error ends the loop just as an empty queue does,
// and the caller cannot tell which it was.
std::vector<Got> Drain(NetSession& s) {
    std::vector<Got> out;
    for (;;) {
        Got g;
        uint8_t buffer[kNetMaxMessage];
        // Receive takes the capacity in size and puts the message length back in it, so it has to
        // be reset for each message. Otherwise a 4-byte message would leave a capacity of 4 for
        // the next.
        uint32_t size = sizeof buffer;
        if (s.Receive(g.from, g.to, buffer, size) != NetResult::Ok) break;
        g.bytes.assign(buffer, buffer + size);
        out.push_back(std::move(g));
    }
    return out;
}

// A ListSessions callback whose context must point to a NetSessionDesc. Returning false asks for
// no more sessions after the first call. A null desc leaves the context as it was, which is how
// EnetTest's JoinAs can see from a zero instance that nothing was found.
bool FirstSession(const NetSessionDesc* desc, void* context) {
    if (desc) *static_cast<NetSessionDesc*>(context) = *desc;
    return false;
}

struct Machine {
    std::unique_ptr<NetSession> session;
    NetPlayerId player = 0;
    std::vector<Got> got;
    // Appends to got and never clears it, so positions in Data() and System() count from the last
    // time a test cleared the log. The session must exist: code that resets one must stop pumping
    // that machine, or check first as PumpAll does.
    void Pump() {
        for (Got& g : Drain(*session)) got.push_back(std::move(g));
    }
    // Builds a new vector at each call, in order of arrival, so a result held by a test does not
    // grow with later pumping.
    std::vector<Got> Data() const {
        std::vector<Got> out;
        for (const Got& g : got)
            if (!g.IsSystem()) out.push_back(g);
        return out;
    }
    std::vector<NetSystemMessage> System() const {
        std::vector<NetSystemMessage> out;
        for (const Got& g : got)
            if (g.IsSystem()) out.push_back(g.System());
        return out;
    }
};

class LoopbackTest : public ::testing::Test {
protected:
    // Must run before New, Host or Join, which all connect through network_.
    void Open(const NetFaults& faults = {}) { network_ = NetCreateLoopbackNetwork(faults); }
    void TearDown() override {
        // The sessions go first, while the hub they are connected to still exists.
        machines_.clear();
        NetDestroyLoopbackNetwork(network_);
    }
    // The returned reference stays good while more machines are added: the vector holds pointers,
    // so when it grows the pointers move and the Machine objects do not.
    Machine& New() {
        NetResult result;
        const std::vector<uint8_t> conn = NetLoopbackConnection(network_);
        machines_.push_back(std::make_unique<Machine>());
        machines_.back()->session = NetCreate(conn.data(), result);
        EXPECT_EQ(result, NetResult::Ok);
        return *machines_.back();
    }
    Machine& Host(uint32_t maxPlayers, const char* name = "Battle", uint32_t flags = 0) {
        Machine& m = New();
        NetSessionDesc desc;
        desc.application = kApp;
        desc.flags = flags;
        desc.maxPlayers = maxPlayers;
        // The name, with its ending zero, must fit in desc.name, as strcpy does not check the
        // length.
        std::strcpy(desc.name, name);
        EXPECT_EQ(m.session->Host(desc), NetResult::Ok);
        // The player comes after the session is open; without an open session CreatePlayer has
        // nothing to put it in.
        EXPECT_EQ(m.session->CreatePlayer("host", m.player), NetResult::Ok);
        return m;
    }
    // Takes the first session listed for kApp, so a test using it should have one such session
    // open. Nobody else is pumped in between: listing, joining and creating the player must all
    // finish within these calls on the one thread.
    Machine& Join(const char* name) {
        Machine& m = New();
        NetSessionDesc found;
        EXPECT_EQ(m.session->ListSessions(kApp, 50, FirstSession, &found), NetResult::Ok);
        EXPECT_EQ(m.session->Join(found.instance, kApp), NetResult::Ok);
        EXPECT_EQ(m.session->CreatePlayer(name, m.player), NetResult::Ok);
        return m;
    }
    // Gives every machine a turn in each round, so a message relayed through the host can need
    // several rounds to arrive. Machines whose session was reset are skipped, which lets a test
    // drop one and go on pumping the others.
    void PumpAll(int rounds = 50) {
        for (int i = 0; i < rounds; ++i)
            for (auto& m : machines_)
                if (m->session) m->Pump();
    }
    uint32_t network_ = 0;
    std::vector<std::unique_ptr<Machine>> machines_;
};

TEST(NetProviders, ListTheTypedAddressAndTheLocalNetworkByName) {
    // The order matters beyond this test: HostAndJoin picks the typed address as provider 0 and
    // the local network as provider 1.
    const std::vector<NetConnection> list = NetListConnections();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0].name.find("TCP"), std::string::npos);
    EXPECT_NE(list[1].name.find("IPX"), std::string::npos);
    // The size read from the connection data itself must agree with the length of the vector that
    // holds it.
    for (const NetConnection& c : list) EXPECT_EQ(NetConnectionSize(c.data.data(), c.data.size()), c.data.size());
    std::vector<uint8_t> address;
    EXPECT_TRUE(NetMakeTcpAddress("127.0.0.1:5000", address));
    EXPECT_FALSE(NetMakeTcpAddress("", address));
    const uint8_t junk[6] = {6, 0, 'X', 1, 0, 0};
    // Data that is not a valid connection is reported as size 0.
    EXPECT_EQ(NetConnectionSize(junk, sizeof junk), 0u);
}

TEST(NetProviders, ASessionObjectWithoutAProviderFailsEverything) {
    NetResult result;
    // Even without connection data an object comes back, so callers can use it without a null
    // check and get NotOpen from its methods.
    std::unique_ptr<NetSession> s = NetCreate(nullptr, result);
    ASSERT_TRUE(s);
    // Starts at 7 so that the check for 0 below proves the failed call wrote to it.
    NetPlayerId id = 7;
    EXPECT_EQ(s->CreatePlayer("x", id), NetResult::NotOpen);
    EXPECT_EQ(id, 0u);
    uint32_t size = 4;
    uint8_t b[4];
    NetPlayerId from, to;
    EXPECT_EQ(s->Receive(from, to, b, size), NetResult::NotOpen);
    EXPECT_EQ(s->Send(1, 0, b, 4), NetResult::NotOpen);
}

TEST_F(LoopbackTest, PlayersGetUniqueIdsAndEveryoneElseHearsOfThem) {
    Open();
    Machine& host = Host(4);
    Machine& a = Join("alpha");
    Machine& b = Join("bravo");
    PumpAll();
    EXPECT_NE(host.player, 0u);
    EXPECT_NE(a.player, host.player);
    EXPECT_NE(b.player, a.player);
    EXPECT_NE(b.player, 0u);
    // The host hears of both joiners, the first joiner of the second; nobody of itself.
    ASSERT_EQ(host.System().size(), 2u);
    EXPECT_EQ(host.System()[0].type, NETSYS_PLAYER_CREATED);
    EXPECT_EQ(host.System()[0].player, a.player);
    EXPECT_STREQ(host.System()[0].name, "alpha");
    EXPECT_EQ(host.System()[1].player, b.player);
    ASSERT_EQ(a.System().size(), 1u);
    EXPECT_EQ(a.System()[0].player, b.player);
    // Joining last, b gets no messages about the players who were there before it; only later
    // arrivals are announced.
    EXPECT_TRUE(b.System().empty());
    NetSessionDesc desc;
    ASSERT_EQ(a.session->GetSessionDesc(desc), NetResult::Ok);
    EXPECT_EQ(desc.maxPlayers, 4u);
    EXPECT_STREQ(desc.name, "Battle");
}

TEST_F(LoopbackTest, SendsAreRelayedWithTheSenderKeptAndNeverEchoed) {
    Open();
    Machine& host = Host(4);
    Machine& a = Join("alpha");
    Machine& b = Join("bravo");
    PumpAll();
    for (auto& m : machines_) m->got.clear();
    const uint8_t all[3] = {1, 2, 3};
    const uint8_t one[2] = {9, 9};
    ASSERT_EQ(a.session->Send(a.player, kNetAllPlayers, all, sizeof all), NetResult::Ok);
    ASSERT_EQ(a.session->Send(a.player, b.player, one, sizeof one), NetResult::Ok);
    // Delivers both of a's messages before the host speaks, which is what allows the test to
    // expect the host's message third at b.
    PumpAll();
    // Each sender's messages keep their order; between senders there is none to keep.
    ASSERT_EQ(host.session->Send(host.player, kNetAllPlayers, one, 1), NetResult::Ok);
    PumpAll();
    ASSERT_EQ(b.Data().size(), 3u);
    EXPECT_EQ(b.Data()[0].from, a.player);
    EXPECT_EQ(b.Data()[0].bytes, std::vector<uint8_t>(all, all + 3));
    EXPECT_EQ(b.Data()[1].from, a.player);
    EXPECT_EQ(b.Data()[1].to, b.player);
    EXPECT_EQ(b.Data()[2].from, host.player);
    ASSERT_EQ(host.Data().size(), 1u);  // a's message to all; not the one to b, not its own
    EXPECT_EQ(host.Data()[0].from, a.player);
    ASSERT_EQ(a.Data().size(), 1u);
    EXPECT_EQ(a.Data()[0].from, host.player);
    // Nobody speaks for another's player, or to one who is not there.
    EXPECT_EQ(a.session->Send(b.player, kNetAllPlayers, all, 1), NetResult::InvalidPlayer);
    EXPECT_EQ(a.session->Send(a.player, 999, all, 1), NetResult::InvalidPlayer);
}

TEST_F(LoopbackTest, ATooSmallBufferLeavesTheMessageQueued) {
    Open();
    Machine& host = Host(2);
    Machine& a = Join("alpha");
    PumpAll();
    const uint8_t data[100] = {42};
    ASSERT_EQ(a.session->Send(a.player, kNetAllPlayers, data, sizeof data), NetResult::Ok);
    NetPlayerId from = 0, to = 0;
    uint8_t small[10];
    uint32_t size = sizeof small;
    NetResult r = NetResult::NoMessage;
    // The message may need several calls to come through, so NoMessage is retried up to 20 times.
    // The loop ends at the first other result, which must be the refusal.
    for (int i = 0; i < 20 && r == NetResult::NoMessage; ++i) r = host.session->Receive(from, to, small, size);
    ASSERT_EQ(r, NetResult::BufferTooSmall);
    // On BufferTooSmall size carries the length needed, 100 here against the 10 offered, so the
    // caller can come back with a large enough buffer for the same message.
    EXPECT_EQ(size, 100u);
    uint8_t big[100];
    size = sizeof big;
    ASSERT_EQ(host.session->Receive(from, to, big, size), NetResult::Ok);
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(big[0], 42);
    EXPECT_EQ(from, a.player);
}

TEST_F(LoopbackTest, AFullSessionTakesNobodyMore) {
    Open();
    Host(2);
    Join("alpha");
    Machine& late = New();
    NetSessionDesc found;
    late.session->ListSessions(kApp, 50, FirstSession, &found);
    // Two players, the host's and alpha's, fill the two places. The refusal comes from Join
    // itself, before the late machine tries to create a player.
    EXPECT_EQ(late.session->Join(found.instance, kApp), NetResult::SessionFull);
}

TEST_F(LoopbackTest, ListingsOnlyShowTheApplicationsOwnSessions) {
    Open();
    Host(2, "Ours");
    Machine& other = New();
    NetSessionDesc desc;
    // Differs from kApp in its first byte, 99 against 1, which is enough to make it another
    // application.
    desc.application.bytes[0] = 99;
    ASSERT_EQ(other.session->Host(desc), NetResult::Ok);
    Machine& looker = New();
    std::vector<std::string> names;
    // Captures nothing, so it can be passed as a plain callback, with the vector travelling in the
    // context. Unlike FirstSession it returns true to see every session, since stopping at the
    // first could hide a wrong second one.
    auto collect = [](const NetSessionDesc* d, void* c) {
        if (d) static_cast<std::vector<std::string>*>(c)->push_back(d->name);
        return true;
    };
    ASSERT_EQ(looker.session->ListSessions(kApp, 30, collect, &names), NetResult::Ok);
    EXPECT_EQ(names, std::vector<std::string>{"Ours"});
}

TEST_F(LoopbackTest, LeavingAndDyingAreToldToEveryoneLeft) {
    Open();
    Machine& host = Host(4);
    Machine& a = Join("alpha");
    Machine& b = Join("bravo");
    PumpAll();
    for (auto& m : machines_) m->got.clear();
    // a leaves properly.
    const NetPlayerId aId = a.player;
    ASSERT_EQ(a.session->DestroyPlayer(a.player), NetResult::Ok);
    PumpAll();
    ASSERT_EQ(host.System().size(), 1u);
    EXPECT_EQ(host.System()[0].type, NETSYS_PLAYER_DESTROYED);
    EXPECT_EQ(host.System()[0].player, aId);
    ASSERT_EQ(b.System().size(), 1u);
    EXPECT_EQ(b.System()[0].player, aId);
    // The host's machine dies: b loses everyone with it, then the session.
    const NetPlayerId hostId = host.player;
    // Destroys the session without DestroyPlayer, so the others must find out for themselves. As
    // Host was called without NETSESSION_MIGRATE_HOST, the session ends here instead of moving.
    host.session.reset();
    PumpAll();
    // One message from a's leaving is still in the log, and the host's going adds two: its player
    // destroyed, then the session lost.
    ASSERT_EQ(b.System().size(), 3u);
    EXPECT_EQ(b.System()[1].type, NETSYS_PLAYER_DESTROYED);
    EXPECT_EQ(b.System()[1].player, hostId);
    EXPECT_EQ(b.System()[2].type, NETSYS_SESSION_LOST);
    EXPECT_EQ(b.session->Send(b.player, kNetAllPlayers, "x", 1), NetResult::NoSession);
}

// Reads the 4-byte numbers sent by one player, in order of arrival. A message of any other size is
// entered as 0 instead of being left out, so it still upsets a comparison with the expected list.
std::vector<uint32_t> Values(const Machine& m, NetPlayerId from) {
    std::vector<uint32_t> out;
    for (const Got& g : m.Data()) {
        uint32_t v = 0;
        if (g.from == from && g.bytes.size() == 4) std::memcpy(&v, g.bytes.data(), 4);
        if (g.from == from) out.push_back(v);
    }
    return out;
}

// A session whose host may move goes on without its host: the machine of the lowest remaining
// player id takes over, the others come back to it, and nothing sent meanwhile is lost.
TEST_F(LoopbackTest, WhenTheHostGoesTheLowestRemainingPlayerTakesOver) {
    Open();
    Machine& host = Host(4, "Battle", NETSESSION_MIGRATE_HOST | NETSESSION_KEEP_ALIVE);
    Machine& a = Join("alpha");
    Machine& b = Join("bravo");
    Machine& c = Join("charlie");
    PumpAll();
    for (auto& m : machines_) m->got.clear();
    const NetPlayerId hostId = host.player;
    host.session.reset();
    // c speaks before it has noticed anything.
    uint32_t early = 7;
    // The send must succeed although the host is already gone: c has not been pumped since, so the
    // message has to be kept and passed on by whoever takes over.
    ASSERT_EQ(c.session->Send(c.player, kNetAllPlayers, &early, 4), NetResult::Ok);
    PumpAll(200);
    EXPECT_EQ(Values(a, c.player), std::vector<uint32_t>{7});
    EXPECT_EQ(Values(b, c.player), std::vector<uint32_t>{7});
    // Only the machine that takes over is told NETSYS_HOST_CHANGED. The others, checked below, get
    // just the one message about the lost player.
    ASSERT_GE(a.System().size(), 2u);
    EXPECT_EQ(a.System()[0].type, NETSYS_PLAYER_DESTROYED);
    EXPECT_EQ(a.System()[0].player, hostId);
    EXPECT_EQ(a.System()[1].type, NETSYS_HOST_CHANGED);
    for (Machine* m : {&b, &c}) {
        ASSERT_EQ(m->System().size(), 1u);
        EXPECT_EQ(m->System()[0].type, NETSYS_PLAYER_DESTROYED);
        EXPECT_EQ(m->System()[0].player, hostId);
    }
    // Everyone still reaches everyone, through the new host.
    for (uint32_t i = 1; i <= 3; ++i) {
        ASSERT_EQ(b.session->Send(b.player, kNetAllPlayers, &i, 4), NetResult::Ok);
        ASSERT_EQ(a.session->Send(a.player, c.player, &i, 4), NetResult::Ok);
    }
    PumpAll(200);
    EXPECT_EQ(Values(a, b.player), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(Values(c, b.player), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(Values(c, a.player), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(Values(b, a.player).empty());
    NetSessionDesc desc;
    ASSERT_EQ(b.session->GetSessionDesc(desc), NetResult::Ok);
    // Four players joined and the host's went with its machine, so the count must have followed
    // the move to the new host.
    EXPECT_EQ(desc.currentPlayers, 3u);
    // The new host goes too: the next one takes over in its turn.
    a.session.reset();
    PumpAll(200);
    // The log was not cleared since the first move, so position 0 is still the old host's player
    // and the second move fills positions 1 and 2.
    ASSERT_GE(b.System().size(), 3u);
    EXPECT_EQ(b.System()[1].player, a.player);
    EXPECT_EQ(b.System()[2].type, NETSYS_HOST_CHANGED);
    uint32_t last = 9;
    ASSERT_EQ(c.session->Send(c.player, b.player, &last, 4), NetResult::Ok);
    PumpAll(100);
    // Compares only the last value because c's early 7 is still in b's log, giving 7 and then 9.
    EXPECT_EQ(Values(b, c.player).back(), 9u);
}

// (Without that flag the host's going ends the session: see above.)
TEST_F(LoopbackTest, TheOnlyOneLeftHostsTheSessionAlone) {
    Open();
    Machine& host = Host(2, "Battle", NETSESSION_MIGRATE_HOST);
    Machine& a = Join("alpha");
    PumpAll();
    a.got.clear();
    // Sent just before the host goes and never pumped there, so a has a message under way when it
    // takes over with nobody left to receive it.
    ASSERT_EQ(a.session->Send(a.player, kNetAllPlayers, "x", 1), NetResult::Ok);
    host.session.reset();
    PumpAll();
    // The only one left hosts an empty session of its own.
    ASSERT_EQ(a.System().size(), 2u);
    EXPECT_EQ(a.System()[1].type, NETSYS_HOST_CHANGED);
    // Sending to all is still Ok when there is no one else in the session.
    EXPECT_EQ(a.session->Send(a.player, kNetAllPlayers, "x", 1), NetResult::Ok);
}

TEST_F(LoopbackTest, AMachineThatStopsAnsweringTimesOut) {
    NetFaults faults;
    faults.keepAliveSteps = 200;
    Open(faults);
    Machine& host = Host(4);
    Machine& a = Join("alpha");
    PumpAll(5);
    host.got.clear();
    // Only the host goes on; a's machine says nothing more.
    for (int i = 0; i < 400; ++i) host.Pump();
    ASSERT_EQ(host.System().size(), 1u);
    EXPECT_EQ(host.System()[0].type, NETSYS_PLAYER_DESTROYED);
    EXPECT_EQ(host.System()[0].player, a.player);
}

// Beneath the reliable channel frames are lost, damaged and held back; above it every message
// arrives once, in its sender's order.
TEST_F(LoopbackTest, FaultsBeneathTheChannelAreMasked) {
    NetFaults faults;
    faults.seed = 12345;
    faults.dropPercent = 20;
    faults.corruptPercent = 10;
    faults.delayPercent = 30;
    faults.maxDelaySteps = 15;
    Open(faults);
    Machine& host = Host(4);
    Machine& a = Join("alpha");
    Machine& b = Join("bravo");
    PumpAll();
    for (auto& m : machines_) m->got.clear();
    constexpr uint32_t kCount = 150;
    std::vector<Machine*> senders = {&host, &a, &b};
    for (uint32_t i = 0; i < kCount; ++i) {
        for (Machine* m : senders) {
            uint8_t msg[8];
            std::memcpy(msg, &i, 4);
            // The sender's id also travels inside the message, so the receiver can check that the
            // relay reported the right player in from. The copy of 4 bytes relies on NetPlayerId
            // being that size.
            std::memcpy(msg + 4, &m->player, 4);
            ASSERT_EQ(m->session->Send(m->player, kNetAllPlayers, msg, sizeof msg), NetResult::Ok);
        }
        // One round per set of sends keeps new messages mixing with relayed and repeated ones; the
        // long pump afterwards lets the last repeats get through.
        PumpAll(1);
    }
    PumpAll(600);
    const NetFaultCounts counts = NetLoopbackFaultCounts(network_);
    // Without these checks the test could pass on a hub that made no faults at all.
    EXPECT_GT(counts.dropped, 0u);
    EXPECT_GT(counts.corrupted, 0u);
    EXPECT_GT(counts.delayed, 0u);
    for (Machine* receiver : senders) {
        std::map<NetPlayerId, uint32_t> next;
        for (const Got& g : receiver->Data()) {
            ASSERT_EQ(g.bytes.size(), 8u);
            uint32_t i;
            NetPlayerId who;
            std::memcpy(&i, g.bytes.data(), 4);
            std::memcpy(&who, g.bytes.data() + 4, 4);
            EXPECT_EQ(who, g.from);
            // The map starts each sender at 0. Because next is set from the number received, one
            // gap gives one failure: if 5 were missing, 6 would fail against 5 and 7 would then
            // match.
            EXPECT_EQ(i, next[g.from]) << "from " << g.from;
            next[g.from] = i + 1;
        }
        // Each receiver gets 150 messages from each of the two others, 300 in all, and none of its
        // own.
        EXPECT_EQ(receiver->Data().size(), 2 * kCount);
        // No machine may be taken for dead because of the faults.
        EXPECT_TRUE(receiver->System().empty());
    }
}

// A free UDP port of this machine, for tests that run beside others.
uint16_t FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is zero, which asks the system to choose a free one; getsockname then reads
    // back which it was.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Waits (really) until pred holds for the pumped machines, at most about ten seconds.
template <typename Pred>
bool PumpUntil(std::vector<Machine*> machines, Pred pred) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred() && std::chrono::steady_clock::now() < limit)
        for (Machine* m : machines) {
            m->Pump();
            m->session->Idle(1);
        }
    // Asks once more after the loop, so a condition met during the last pass counts even if the
    // time ran out in that pass.
    return pred();
}

class EnetTest : public ::testing::Test {
protected:
    // Runs before any session is created. Port 0 leaves the choice of the host's port to the
    // system, and the local network search gets a freshly picked port so that tests running side
    // by side do not find each other's sessions.
    void SetUp() override {
        setenv("KELVORN_NET_PORT", "0", 1);
        setenv("KELVORN_NET_LAN_PORT", std::to_string(FreeUdpPort()).c_str(), 1);
    }
    void TearDown() override {
        second.session.reset();
        joiner.session.reset();
        host.session.reset();
        unsetenv("KELVORN_NET_PORT");
        unsetenv("KELVORN_NET_LAN_PORT");
        // Set by only one test, but removed here so that the faults do not reach the tests after
        // it.
        unsetenv("KELVORN_NET_FAULTS");
    }
    static std::unique_ptr<NetSession> Create(const std::vector<uint8_t>& conn) {
        NetResult r;
        auto s = NetCreate(conn.data(), r);
        EXPECT_EQ(r, NetResult::Ok);
        return s;
    }
    // Hosts on one provider and joins from a second session object. The host answers on a
    // thread of its own while the joiner waits in its listing, join and player creation.
    void HostAndJoin(size_t provider, uint32_t flags = 0) {
        host.session = Create(NetListConnections()[provider].data);
        NetSessionDesc desc;
        desc.application = kApp;
        desc.flags = flags;
        // Room for the host, the joiner and the second joiner of the takeover test.
        desc.maxPlayers = 3;
        std::strcpy(desc.name, "Udp");
        ASSERT_EQ(host.session->Host(desc), NetResult::Ok);
        ASSERT_EQ(host.session->CreatePlayer("host", host.player), NetResult::Ok);
        // The port was left to the system, so the real one has to be asked for before an address
        // can be typed for the joiners.
        const uint16_t port = host.session->LocalPort();
        ASSERT_NE(port, 0);
        // Kept in the fixture because JoinAs uses it for each joiner. The typed address replaces
        // it for provider 0; provider 1 keeps the listed data and has to search for the host.
        conn = NetListConnections()[provider].data;
        if (provider == 0) {
            ASSERT_TRUE(NetMakeTcpAddress(("127.0.0.1:" + std::to_string(port)).c_str(), conn));
        }
        JoinAs(joiner, "joiner");
        // The creation message may already be in the log, put there by the helper thread in
        // JoinAs, in which case this returns at once.
        ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return !host.System().empty(); }));
        EXPECT_EQ(host.System()[0].type, NETSYS_PLAYER_CREATED);
        EXPECT_EQ(host.System()[0].player, joiner.player);
        EXPECT_NE(joiner.player, host.player);
    }
    // Needs HostAndJoin to have set up host and conn. While the helper thread runs, host belongs
    // to it, and this thread touches only m.
    void JoinAs(Machine& m, const char* name) {
        m.session = Create(conn);
        std::atomic<bool> stop{false};
        std::thread answering([&] {
            while (!stop) {
                host.Pump();
                host.session->Idle(1);
            }
        });
        NetSessionDesc found;
        // Both start as failures, so a step skipped because an earlier one failed still shows up
        // in the checks below.
        NetResult joined = NetResult::NoSession, created = NetResult::NoSession;
        for (int tries = 0; tries < 10 && found.instance.IsZero(); ++tries)
            m.session->ListSessions(kApp, 200, FirstSession, &found);
        if (!found.instance.IsZero()) joined = m.session->Join(found.instance, kApp);
        if (joined == NetResult::Ok) created = m.session->CreatePlayer(name, m.player);
        stop = true;
        // The thread must be joined before any ASSERT, since those return early and destroying a
        // thread that is still joinable ends the whole program.
        answering.join();
        EXPECT_STREQ(found.name, "Udp");
        ASSERT_EQ(joined, NetResult::Ok);
        ASSERT_EQ(created, NetResult::Ok);
    }
    // Both send count numbered messages to all; each must see the other's once, in order.
    void Exchange(uint32_t count) {
        host.got.clear();
        joiner.got.clear();
        for (uint32_t i = 0; i < count; ++i) {
            // All messages are sent before either side is pumped by this function, so the channel
            // has to hold a whole batch and still deliver it in order.
            ASSERT_EQ(host.session->Send(host.player, kNetAllPlayers, &i, 4), NetResult::Ok);
            ASSERT_EQ(joiner.session->Send(joiner.player, kNetAllPlayers, &i, 4), NetResult::Ok);
        }
        ASSERT_TRUE(
            PumpUntil({&host, &joiner}, [&] { return host.Data().size() >= count && joiner.Data().size() >= count; }));
        for (Machine* m : {&host, &joiner}) {
            // The wait accepts count or more; this exact check then catches a message that arrived
            // twice.
            ASSERT_EQ(m->Data().size(), count);
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t v;
                std::memcpy(&v, m->Data()[i].bytes.data(), 4);
                EXPECT_EQ(v, i);
            }
        }
    }
    Machine host, joiner, second;
    std::vector<uint8_t> conn;
};

TEST_F(EnetTest, ATypedAddressFindsTheHostsSession) {
    HostAndJoin(0);
    Exchange(50);
    // The joiner goes: the host is told.
    host.got.clear();
    const NetPlayerId gone = joiner.player;
    joiner.session.reset();
    ASSERT_TRUE(PumpUntil({&host}, [&] { return !host.System().empty(); }));
    EXPECT_EQ(host.System()[0].type, NETSYS_PLAYER_DESTROYED);
    EXPECT_EQ(host.System()[0].player, gone);
}

// Over real sockets: the second joiner finds the first at the address the host saw it at.
TEST_F(EnetTest, WhenTheHostLeavesTheFirstJoinerTakesOver) {
    HostAndJoin(0, NETSESSION_MIGRATE_HOST | NETSESSION_KEEP_ALIVE);
    JoinAs(second, "second");
    ASSERT_TRUE(PumpUntil({&host, &joiner, &second}, [&] { return joiner.System().size() >= 1; }));
    // And a little longer, for the host's table of machines that follows.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // The condition is only the clock, so this simply keeps all three machines running for about
    // 300 ms, and its result is not needed.
    PumpUntil({&host, &joiner, &second}, [&] { return std::chrono::steady_clock::now() > settled; });
    joiner.got.clear();
    second.got.clear();
    const NetPlayerId hostId = host.player;
    // Its last words are not acknowledged before it goes (nobody else runs meanwhile): the others
    // must still hear at once that it went, not only when their keep-alive runs out.
    ASSERT_EQ(host.session->Send(host.player, kNetAllPlayers, "bye", 3), NetResult::Ok);
    host.session.reset();
    // The joiner must get two messages, the lost player and its own new role as host, while the
    // second machine needs only the first of them.
    ASSERT_TRUE(PumpUntil({&joiner, &second}, [&] { return joiner.System().size() >= 2 && !second.System().empty(); }));
    EXPECT_EQ(joiner.System()[0].player, hostId);
    EXPECT_EQ(joiner.System()[1].type, NETSYS_HOST_CHANGED);
    EXPECT_EQ(second.System()[0].type, NETSYS_PLAYER_DESTROYED);
    EXPECT_EQ(second.System()[0].player, hostId);
    joiner.got.clear();
    second.got.clear();
    const uint32_t word = 42;
    ASSERT_EQ(second.session->Send(second.player, kNetAllPlayers, &word, 4), NetResult::Ok);
    ASSERT_EQ(joiner.session->Send(joiner.player, second.player, &word, 4), NetResult::Ok);
    ASSERT_TRUE(PumpUntil({&joiner, &second}, [&] { return !joiner.Data().empty() && !second.Data().empty(); }));
    EXPECT_EQ(joiner.Data()[0].from, second.player);
    EXPECT_EQ(second.Data()[0].from, joiner.player);
}

TEST_F(EnetTest, TheLocalNetworkIsSearchedByBroadcast) {
    HostAndJoin(1);
    Exchange(10);
}

TEST_F(EnetTest, LossDamageAndReorderingBeneathEnetAreMasked) {
    // Set before HostAndJoin creates the sessions, so that both ends run with the faults from the
    // start.
    setenv("KELVORN_NET_FAULTS", "drop=15,corrupt=10,delay=30,seed=99", 1);
    HostAndJoin(0);
    Exchange(200);
}

}  // namespace
