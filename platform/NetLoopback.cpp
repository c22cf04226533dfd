// The in-process loopback network of the unit tests. Endpoints exchange frames through a hub
// that may lose, corrupt and delay them; a small reliable channel above (sequence numbers, a
// checksum, cumulative acknowledgements and retransmission) turns that back into the reliable,
// ordered delivery a session expects, as ENet does on a real network. Time is the hub's step
// count, so a test runs the same on every machine.
#include <map>
#include <mutex>
#include <unordered_map>

#include "NetInternal.h"

namespace net_internal {
namespace {

// Without faults an acknowledgement is back two steps after the send: sent at step 10, arrived at
// 11, acknowledged at 12. Six steps therefore pass only when something was lost or held back.
constexpr uint32_t kRetransmitSteps = 6;
constexpr uint32_t kCloseSteps = 400;  // a closing channel gives up on unacknowledged frames after this

enum WireKind : uint8_t { WIRE_DATA = 1, WIRE_ACK = 2 };

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct Frame {
    int from = 0;
    int to = 0;
    uint64_t due = 0;
    std::vector<uint8_t> bytes;  // u8 kind, u32 seq, u32 crc of the rest, payload
};

// One direction of a link between two endpoints.
struct Channel {
    // Must start equal to expected, or the receiver would wait forever for a number that is not
    // sent.
    uint32_t nextSeq = 1;
    std::map<uint32_t, std::pair<std::vector<uint8_t>, uint64_t>> unacked;  // seq -> payload, last sent
    uint32_t expected = 1;                                                  // receiving side
    // Payloads that overtook a missing one wait here, by sequence number, until the gap is filled.
    std::map<uint32_t, std::vector<uint8_t>> ahead;
    bool closing = false;
    uint64_t closeDeadline = 0;
};

class LoopbackLink;

// gHubsMutex guards the table of hubs, not what is inside one. A hub's own state has no lock, so
// all links of one network belong on one thread.
struct Hub {
    NetFaults faults;
    FaultRandom random{1};
    NetFaultCounts counts;
    uint64_t step = 0;
    int nextEndpoint = 1;
    // Not owned: each link enters itself when built and takes itself out when destroyed.
    std::unordered_map<int, LoopbackLink*> endpoints;
    std::unordered_map<int, uint64_t> lastActive;
    // A link is two entries, one for each direction, made together by Connect and erased together
    // by Break. That is why Connected needs to look up only one.
    std::map<std::pair<int, int>, Channel> channels;  // (from, to)
    std::vector<Frame> inFlight;
    // Set while Step runs. Sessions served from Step poll their own links, which calls Step again;
    // the flag turns that inner call into nothing.
    bool stepping = false;

    void Step(int self);
    void Transmit(int from, int to, uint8_t kind, uint32_t seq, const std::vector<uint8_t>& payload);
    void Arrive(Frame& frame);
    void Break(int a, int b, bool tellA, bool tellB);
    bool Connected(int a, int b) const { return channels.count({a, b}) != 0; }
};

std::mutex gHubsMutex;
std::unordered_map<uint32_t, std::shared_ptr<Hub>> gHubs;
uint32_t gNextHub = 1;

std::shared_ptr<Hub> FindHub(uint32_t id) {
    std::lock_guard<std::mutex> lock(gHubsMutex);
    auto it = gHubs.find(id);
    return it == gHubs.end() ? nullptr : it->second;
}

class LoopbackLink final : public Link {
public:
    LoopbackLink(std::shared_ptr<Hub> hub) : hub_(std::move(hub)) {
        id_ = hub_->nextEndpoint++;
        hub_->endpoints[id_] = this;
        hub_->lastActive[id_] = hub_->step;
    }
    ~LoopbackLink() override {
        // Gone without a word, as a machine that is switched off.
        std::vector<int> peers;
        // The peers are gathered first because Break erases from the map this loop walks.
        for (auto& [key, channel] : hub_->channels)
            if (key.first == id_) peers.push_back(key.second);
        for (int peer : peers) hub_->Break(id_, peer, false, true);
        hub_->endpoints.erase(id_);
        hub_->lastActive.erase(id_);
    }

    bool Listen() override {
        listening_ = true;
        return true;
    }
    void StopListening() override { listening_ = false; }
    void Accept() override { accepting_ = true; }
    LinkAddress PeerAddress(int peer) const override { return {0, uint16_t(peer)}; }

    // Needs no handshake and never waits: both channels exist on return, and the other end finds a
    // Connected event in its queue. Gives -1 for an unknown endpoint, for itself, and for one that
    // neither listens nor accepts.
    int Connect(const LinkAddress& to, uint32_t) override {
        Touch();
        auto it = hub_->endpoints.find(int(to.port));
        if (it == hub_->endpoints.end() || it->first == id_ || !(it->second->listening_ || it->second->accepting_)) return -1;
        const int peer = it->first;
        // A second call for a linked peer returns the same number and leaves the sequence numbers
        // and unacknowledged frames alone.
        if (!hub_->Connected(id_, peer)) {
            hub_->channels[{id_, peer}] = Channel{};
            hub_->channels[{peer, id_}] = Channel{};
            LinkEvent e;
            e.type = LinkEventType::Connected;
            e.peer = id_;
            it->second->Push(std::move(e));
        }
        return peer;
    }

    // The event is queued even though the link is already up, so the caller takes the same path as
    // with a link that needs time. On -1 no event follows.
    int Open(const LinkAddress& to) override {
        const int peer = Connect(to, 0);
        if (peer >= 0) {
            LinkEvent e;
            e.type = LinkEventType::Connected;
            e.peer = peer;
            Push(std::move(e));
        }
        return peer;
    }

    // Only marks the outgoing channel. Step keeps retransmitting and breaks the link, telling both
    // ends, once everything is acknowledged or the deadline passes. A repeated call does not
    // extend the deadline.
    void Disconnect(int peer) override {
        auto it = hub_->channels.find({id_, peer});
        if (it == hub_->channels.end() || it->second.closing) return;
        it->second.closing = true;
        it->second.closeDeadline = hub_->step + kCloseSteps;
    }

    bool Send(int peer, const uint8_t* data, size_t size) override {
        Touch();
        auto it = hub_->channels.find({id_, peer});
        if (it == hub_->channels.end() || it->second.closing) return false;
        Channel& c = it->second;
        const uint32_t seq = c.nextSeq++;
        std::vector<uint8_t> payload(data, data + size);
        // Transmit copies the payload into its frame, so it must run before the move below. The
        // kept copy is what Step sends again if this frame is lost.
        hub_->Transmit(id_, peer, WIRE_DATA, seq, payload);
        c.unacked[seq] = {std::move(payload), hub_->step};
        return true;
    }

    bool Poll(LinkEvent& out) override {
        if (!inBackground_) Touch();
        // Every poll from outside moves the whole network one step, even when events are already
        // waiting. A poll made during background service only empties the queue.
        hub_->Step(id_);
        if (events_.empty()) return false;
        out = std::move(events_.front());
        events_.pop_front();
        return true;
    }

    // Goes straight into the receivers' queues, without a channel, faults or delay. The sender's
    // number travels as the port, so a reply or a Connect can use it as it is.
    void SendRaw(const LinkAddress& to, const uint8_t* data, size_t size) override {
        Touch();
        for (auto& [id, link] : hub_->endpoints) {
            if (id == id_ || (to.port != 0 && id != int(to.port))) continue;
            LinkEvent e;
            e.type = LinkEventType::Raw;
            e.from.port = uint16_t(id_);
            e.bytes.assign(data, data + size);
            link->Push(std::move(e));
        }
    }

    std::vector<LinkAddress> QueryTargets() override { return {LinkAddress{}}; }  // port 0: everyone
    // One step whatever the time asked for: Idle(1) and Idle(50) move the clock equally.
    void Idle(uint32_t) override {
        Touch();
        hub_->Step(id_);
    }
    uint16_t LocalPort() const override { return listening_ ? uint16_t(id_) : 0; }
    uint32_t NowMs() override { return uint32_t(hub_->step); }
    int Id() const { return id_; }

    void Push(LinkEvent event) { events_.push_back(std::move(event)); }

    void SetBackgroundService(ServiceFn fn, void* context) override {
        service_ = fn;
        serviceContext_ = context;
    }
    // The hub's turn for this endpoint's session; it does not count as the owner being alive.
    void ServeInBackground() {
        if (!service_ || inBackground_) return;
        inBackground_ = true;
        service_(serviceContext_);
        inBackground_ = false;
    }

private:
    // Work done in the background leaves the mark alone; otherwise an endpoint whose owner has
    // stopped calling would look alive and keep-alive could not break its links.
    void Touch() {
        if (!inBackground_) hub_->lastActive[id_] = hub_->step;
    }

    std::shared_ptr<Hub> hub_;
    int id_ = 0;
    bool listening_ = false;
    bool accepting_ = false;
    std::deque<LinkEvent> events_;
    ServiceFn service_ = nullptr;
    void* serviceContext_ = nullptr;
    bool inBackground_ = false;
};

void Hub::Transmit(int from, int to, uint8_t kind, uint32_t seq, const std::vector<uint8_t>& payload) {
    Frame f;
    f.from = from;
    f.to = to;
    Writer w;
    w.U8(kind);
    w.U32(seq);
    w.U32(0);
    w.Bytes(payload.data(), payload.size());
    const uint32_t crc = Crc32(w.bytes.data(), w.bytes.size());
    // The checksum covers the whole frame with its own four bytes, 5 to 8, still zero. Arrive
    // clears them again before it compares.
    for (int i = 0; i < 4; ++i) w.bytes[5 + i] = uint8_t(crc >> (8 * i));
    f.bytes = std::move(w.bytes);
    ++counts.sent;
    if (random.Percent(faults.dropPercent)) {
        ++counts.dropped;
        return;
    }
    if (random.Percent(faults.corruptPercent)) {
        ++counts.corrupted;
        // Flips exactly one bit, which a CRC-32 always detects, so a corrupted frame ends up as a
        // lost one.
        f.bytes[random.Next() % f.bytes.size()] ^= uint8_t(1u << (random.Next() % 8));
    }
    f.due = step + 1;
    if (faults.maxDelaySteps && random.Percent(faults.delayPercent)) {
        ++counts.delayed;
        // With maxDelaySteps 4, a frame sent at step 10 falls due between steps 11 and 15, so
        // later frames can overtake it.
        f.due += random.Next() % (faults.maxDelaySteps + 1);
    }
    inFlight.push_back(std::move(f));
}

void Hub::Arrive(Frame& frame) {
    if (frame.bytes.size() < 9 || !endpoints.count(frame.to)) return;
    uint32_t crc = 0;
    for (int i = 0; i < 4; ++i) crc |= uint32_t(frame.bytes[5 + i]) << (8 * i);
    for (int i = 0; i < 4; ++i) frame.bytes[5 + i] = 0;
    if (Crc32(frame.bytes.data(), frame.bytes.size()) != crc) return;  // damaged on the way: lost
    const uint8_t kind = frame.bytes[0];
    uint32_t seq = 0;
    for (int i = 0; i < 4; ++i) seq |= uint32_t(frame.bytes[1 + i]) << (8 * i);
    if (kind == WIRE_ACK) {
        // An acknowledgement travels against the data, so the channel it belongs to has the two
        // ends swapped.
        auto it = channels.find({frame.to, frame.from});
        if (it == channels.end()) return;
        Channel& c = it->second;
        // The number is the next one the receiver expects, so everything below it has arrived.
        // With 2, 3, 4 and 5 outstanding, a 4 leaves 4 and 5; a late, older number removes
        // nothing.
        c.unacked.erase(c.unacked.begin(), c.unacked.lower_bound(seq));
        return;
    }
    auto it = channels.find({frame.from, frame.to});
    if (it == channels.end()) return;
    Channel& c = it->second;
    if (seq >= c.expected && !c.ahead.count(seq)) c.ahead[seq].assign(frame.bytes.begin() + 9, frame.bytes.end());
    LoopbackLink* receiver = endpoints[frame.to];
    // With 2 expected and 3 and 4 waiting, the arrival of 2 delivers all three and leaves 5
    // expected.
    while (!c.ahead.empty() && c.ahead.begin()->first == c.expected) {
        LinkEvent e;
        e.type = LinkEventType::Data;
        e.peer = frame.from;
        e.bytes = std::move(c.ahead.begin()->second);
        c.ahead.erase(c.ahead.begin());
        ++c.expected;
        receiver->Push(std::move(e));
    }
    // Sent for duplicates too: a repeat may mean the earlier acknowledgement was lost, and without
    // a new one the sender would go on retransmitting.
    Transmit(frame.to, frame.from, WIRE_ACK, c.expected, {});
}

// Drops both directions with whatever was unacknowledged. Events already queued stay, so an end
// reads the data it received before the Disconnected.
void Hub::Break(int a, int b, bool tellA, bool tellB) {
    channels.erase({a, b});
    channels.erase({b, a});
    auto tell = [this](int who, int peer) {
        auto it = endpoints.find(who);
        if (it == endpoints.end()) return;
        LinkEvent e;
        e.type = LinkEventType::Disconnected;
        e.peer = peer;
        it->second->Push(std::move(e));
    };
    if (tellA) tell(a, b);
    if (tellB) tell(b, a);
}

void Hub::Step(int self) {
    if (stepping) return;
    stepping = true;
    ++step;
    // Frames that are due arrive in the order they were sent; the held-back ones later.
    std::vector<Frame> due;
    std::vector<Frame> later;
    for (Frame& f : inFlight) (f.due <= step ? due : later).push_back(std::move(f));
    // Must come before the arrivals, which add acknowledgements to inFlight; assigning afterwards
    // would throw those away.
    inFlight = std::move(later);
    for (Frame& f : due) Arrive(f);
    std::vector<std::pair<int, int>> finished;
    for (auto& [key, c] : channels) {
        for (auto& [seq, entry] : c.unacked) {
            if (step - entry.second < kRetransmitSteps) continue;
            entry.second = step;
            Transmit(key.first, key.second, WIRE_DATA, seq, entry.first);
        }
        if (c.closing && (c.unacked.empty() || step >= c.closeDeadline)) finished.push_back(key);
    }
    // When both ends are closing, both directions are listed, and the first Break removes the
    // pair; the check keeps the second from reporting it again.
    for (auto& key : finished)
        if (Connected(key.first, key.second)) Break(key.first, key.second, true, true);
    // Keep-alive: a link whose other end has been silent too long is broken at this end.
    std::vector<std::pair<int, int>> silent;
    for (auto& [key, c] : channels) {
        auto it = lastActive.find(key.second);
        // With keepAliveSteps 100 and a peer last active at step 50, the link breaks at step 151.
        // The silent end is not told.
        if (it != lastActive.end() && step - it->second > faults.keepAliveSteps) silent.push_back(key);
    }
    for (auto& key : silent)
        if (Connected(key.first, key.second)) Break(key.first, key.second, true, false);
    std::vector<LoopbackLink*> others;
    for (auto& [id, link] : endpoints)
        if (id != self) others.push_back(link);
    for (LoopbackLink* link : others)
        if (endpoints.count(link->Id())) link->ServeInBackground();
    stepping = false;
}

}  // namespace

std::unique_ptr<Link> MakeLoopbackLink(uint32_t network, NetResult& result) {
    std::shared_ptr<Hub> hub = FindHub(network);
    if (!hub) {
        result = NetResult::InvalidParams;
        return nullptr;
    }
    result = NetResult::Ok;
    return std::make_unique<LoopbackLink>(std::move(hub));
}

}  // namespace net_internal

uint32_t NetCreateLoopbackNetwork(const NetFaults& faults) {
    using namespace net_internal;
    auto hub = std::make_shared<Hub>();
    hub->faults = faults;
    // The same seed repeats the same faults as long as the calls come in the same order, since
    // every draw comes from this one sequence.
    hub->random = FaultRandom(faults.seed);
    std::lock_guard<std::mutex> lock(gHubsMutex);
    const uint32_t id = gNextHub++;
    gHubs[id] = std::move(hub);
    return id;
}

void NetDestroyLoopbackNetwork(uint32_t network) {
    using namespace net_internal;
    std::lock_guard<std::mutex> lock(gHubsMutex);
    // Links already made share ownership and keep the hub working; only new links and the fault
    // counts no longer find it.
    gHubs.erase(network);
}

NetFaultCounts NetLoopbackFaultCounts(uint32_t network) {
    std::shared_ptr<net_internal::Hub> hub = net_internal::FindHub(network);
    return hub ? hub->counts : NetFaultCounts{};
}
