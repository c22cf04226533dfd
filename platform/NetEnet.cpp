// The link on a real network: ENet over UDP, one channel, every packet reliable. ENet's own
// checksum is switched on, so that a datagram damaged on the way is dropped and sent again
// instead of being read. Session listings travel as plain datagrams on the same socket (found
// by their magic before ENet sees them); on the local network, hosts also listen for listings
// on a broadcast port.
//
// Faults for the tests (KELVORN_NET_FAULTS) are injected on the receiving side beneath ENet:
// datagrams are lost, damaged or held back and handed in later, out of order.
#include <enet/enet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "NetInternal.h"

namespace net_internal {
namespace {

// Slots of one ENet host, shared by links it opens and links it accepts.
constexpr size_t kPeerCount = 16;
constexpr uint32_t kDefaultTimeoutMs = 10000;
// The longest CloseHost waits for peers to finish, give or take one 10 ms service call.
constexpr uint32_t kCloseFlushMs = 300;
constexpr size_t kMaxHeld = 8;
constexpr uint32_t kMaxHoldMs = 300;  // a held datagram goes in with the next one after this

// Links that have ENet started: the first initialises the library and the last shuts it down. Each
// successful StartEnet needs exactly one StopEnet.
int gEnetUsers = 0;

bool StartEnet() {
    if (gEnetUsers == 0 && enet_initialize() != 0) return false;
    ++gEnetUsers;
    return true;
}

void StopEnet() {
    if (gEnetUsers > 0 && --gEnetUsers == 0) enet_deinitialize();
}

// The whole text must be a decimal number; "12x" gives the fallback just as an unset or empty
// variable does.
uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*end || value > 0xFFFFFFFFul) return fallback;
    return uint32_t(value);
}

// 0 is let through and means any free port; 70000 does not fit a port and gives the default.
uint16_t GamePort() {
    const uint32_t port = EnvNumber("KELVORN_NET_PORT", kNetDefaultPort);
    return port > 0xFFFF ? kNetDefaultPort : uint16_t(port);
}

// Unlike GamePort this refuses 0: searchers must know the port in advance to broadcast to it.
uint16_t LanPort() {
    const uint32_t port = EnvNumber("KELVORN_NET_LAN_PORT", kNetDefaultLanPort);
    return port == 0 || port > 0xFFFF ? kNetDefaultLanPort : uint16_t(port);
}

struct EnetFaults {
    uint32_t seed = 1, drop = 0, corrupt = 0, delay = 0;
    bool Any() const { return drop || corrupt || delay; }
};

// Reads comma-separated key=value items. Items without '=' and unknown keys are skipped. The
// percentages stop at 90, so that some datagrams still pass and ENet's resending can make
// progress: "drop=5,delay=200" gives drop 5 and delay 90.
EnetFaults FaultsFromEnvironment() {
    EnetFaults f;
    const char* text = std::getenv("KELVORN_NET_FAULTS");
    if (!text) return f;
    std::string spec = text;
    size_t start = 0;
    while (start < spec.size()) {
        size_t end = spec.find(',', start);
        if (end == std::string::npos) end = spec.size();
        const std::string item = spec.substr(start, end - start);
        const size_t eq = item.find('=');
        if (eq != std::string::npos) {
            const std::string key = item.substr(0, eq);
            const uint32_t value = uint32_t(std::strtoul(item.c_str() + eq + 1, nullptr, 10));
            if (key == "seed") f.seed = value;
            if (key == "drop") f.drop = std::min<uint32_t>(value, 90);
            if (key == "corrupt") f.corrupt = std::min<uint32_t>(value, 90);
            if (key == "delay") f.delay = std::min<uint32_t>(value, 90);
        }
        start = end + 1;
    }
    return f;
}

// Splits at the last colon. "host:5000" gives port 5000, "host" takes GamePort(), and "host:" or
// "host:0" is refused. Resolving a name may wait on the system's resolver.
bool ParseAddress(const std::string& text, ENetAddress& out) {
    std::string hostPart = text;
    uint16_t port = GamePort();
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        hostPart = text.substr(0, colon);
        char* end = nullptr;
        const unsigned long value = std::strtoul(text.c_str() + colon + 1, &end, 10);
        if (*end || value == 0 || value > 0xFFFF) return false;
        port = uint16_t(value);
    }
    if (hostPart.empty() || enet_address_set_host(&out, hostPart.c_str()) != 0) return false;
    out.port = port;
    return true;
}

class EnetLink;
// ENet hands its intercept callback only the host, so this map leads back to the link. OpenHost
// adds the entry and CloseHost removes it.
std::unordered_map<ENetHost*, EnetLink*> gLinks;

int InterceptDatagram(ENetHost* host, ENetEvent* event);

class EnetLink final : public Link {
public:
    // Only reads settings; Start does what can fail.
    explicit EnetLink(const Connection& connection) : connection_(connection) {
        faults_ = FaultsFromEnvironment();
        random_ = FaultRandom(faults_.seed);
        timeoutMs_ = EnvNumber("KELVORN_NET_TIMEOUT_MS", kDefaultTimeoutMs);
        // Shorter time-outs are raised to 200 ms, so that an ordinary delay does not count as a
        // lost peer.
        if (timeoutMs_ < 200) timeoutMs_ = 200;
    }

    // Both sockets must be closed before StopEnet may shut the library down. started_ keeps the
    // user count right when StartEnet itself failed.
    ~EnetLink() override {
        CloseHost();
        if (lanSocket_ != ENET_SOCKET_NULL) enet_socket_destroy(lanSocket_);
        if (started_) StopEnet();
    }

    bool Start() {
        if (!StartEnet()) return false;
        started_ = true;
        // Any free port will do for a machine that only joins; Listen moves to the game's port
        // when needed.
        return OpenHost(0);
    }

    bool Listen() override {
        if (connection_.kind == ProviderKind::Tcp) {
            // A typed address names the game's port; a host listens there.
            const uint16_t port = GamePort();
            // Moving to another port destroys the host and with it every link, so Listen belongs
            // before any peers connect. A host already on the right port is kept.
            if (port != 0 && host_->address.port != port) {
                CloseHost();
                if (!OpenHost(port)) {
                    // The game's port could not be had, for instance because another program holds
                    // it. A host on a free port is tried again so that the link can still be used
                    // for joining.
                    OpenHost(0);
                    return false;
                }
            }
        } else if (lanSocket_ == ENET_SOCKET_NULL) {
            lanSocket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
            if (lanSocket_ == ENET_SOCKET_NULL) return false;
            // Lets another host on the same machine bind the same discovery port.
            enet_socket_set_option(lanSocket_, ENET_SOCKOPT_REUSEADDR, 1);
            // PollLan reads until nothing is left, which must not block.
            enet_socket_set_option(lanSocket_, ENET_SOCKOPT_NONBLOCK, 1);
            ENetAddress any{};
            any.host = ENET_HOST_ANY;
            any.port = LanPort();
            if (enet_socket_bind(lanSocket_, &any) != 0) {
                enet_socket_destroy(lanSocket_);
                lanSocket_ = ENET_SOCKET_NULL;
                return false;
            }
        }
        listening_ = true;
        return true;
    }

    // Ends discovery and makes LocalPort report 0. host_ stays open, so existing links go on.
    void StopListening() override {
        listening_ = false;
        if (lanSocket_ != ENET_SOCKET_NULL) {
            enet_socket_destroy(lanSocket_);
            lanSocket_ = ENET_SOCKET_NULL;
        }
    }

    // Blocks until the peer answers, refuses or timeoutMs passes. Success is told by the return
    // value alone; no Connected event is queued for this peer.
    int Connect(const LinkAddress& to, uint32_t timeoutMs) override {
        const int index = Open(to);
        if (index < 0) return -1;
        ENetPeer* peer = Peer(index);
        const uint32_t start = enet_time_get();
        ENetEvent event;
        // The unsigned difference stays right when ENet's millisecond clock wraps round.
        while (enet_time_get() - start < timeoutMs) {
            if (enet_host_service(host_, &event, 10) <= 0) continue;
            if (event.peer == peer && event.type == ENET_EVENT_TYPE_CONNECT) return PeerIndex(peer);
            if (event.peer == peer && event.type == ENET_EVENT_TYPE_DISCONNECT) return -1;
            // Events of other peers that arrive during the wait are queued for Poll instead of
            // being lost.
            Convert(event);
        }
        // Frees the slot at once, without telling the other side.
        enet_peer_reset(peer);
        return -1;
    }

    // Does not wait: the index comes back while the link is still being made, and Poll later
    // reports Connected or Disconnected. -1 means that ENet could not start the attempt, for
    // example with all slots taken.
    int Open(const LinkAddress& to) override {
        ENetAddress address{};
        address.host = to.host;
        address.port = to.port;
        ENetPeer* peer = enet_host_connect(host_, &address, 1, 0);
        if (!peer) return -1;
        SetTimeout(peer);
        enet_host_flush(host_);
        return PeerIndex(peer);
    }

    void Disconnect(int peer) override {
        // Packets already queued for the peer are delivered before the link closes.
        if (ENetPeer* p = Peer(peer)) enet_peer_disconnect_later(p, 0);
        enet_host_flush(host_);
    }

    // True means that ENet has taken the packet, not that it has arrived. A link still connecting
    // or already closing is refused.
    bool Send(int peer, const uint8_t* data, size_t size) override {
        ENetPeer* p = Peer(peer);
        if (!p || p->state != ENET_PEER_STATE_CONNECTED) return false;
        ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
        if (!packet) return false;
        if (enet_peer_send(p, 0, packet) != 0) {
            // ENet owns the packet only after a successful send; otherwise it must be freed here.
            enet_packet_destroy(packet);
            return false;
        }
        // Sends now instead of at the next service call.
        enet_host_flush(host_);
        return true;
    }

    bool Poll(LinkEvent& out) override {
        PollLan();
        ENetEvent event;
        while (events_.empty() && enet_host_service(host_, &event, 0) > 0) Convert(event);
        // Tests the queue and not the result of the service call, because Intercept can queue a
        // Raw event while ENet itself has nothing to report.
        if (events_.empty()) return false;
        out = std::move(events_.front());
        events_.pop_front();
        return true;
    }

    // Goes round ENet's reliable channel, so the datagram may be lost. It leaves from the game's
    // own socket, which means that a reply comes back there and reaches Intercept.
    void SendRaw(const LinkAddress& to, const uint8_t* data, size_t size) override {
        ENetAddress address{};
        address.host = to.host;
        address.port = to.port;
        ENetBuffer buffer;
        buffer.data = const_cast<uint8_t*>(data);
        buffer.dataLength = size;
        enet_socket_send(host_->socket, &address, &buffer, 1);
    }

    std::vector<LinkAddress> QueryTargets() override {
        std::vector<LinkAddress> targets;
        if (connection_.kind == ProviderKind::Tcp) {
            ENetAddress address{};
            // An empty or unusable address gives no target, so a listing has nobody to ask.
            if (ParseAddress(connection_.address, address)) targets.push_back({address.host, address.port});
            return targets;
        }
        ENetAddress broadcast{};
        broadcast.host = ENET_HOST_BROADCAST;
        broadcast.port = LanPort();
        targets.push_back({broadcast.host, broadcast.port});
        ENetAddress local{};
        // The loopback address is asked as well, so that a host on this same machine can be found
        // without relying on the broadcast coming back.
        enet_address_set_host_ip(&local, "127.0.0.1");
        targets.push_back({local.host, LanPort()});
        return targets;
    }

    void Idle(uint32_t ms) override {
        PollLan();
        // With events waiting already, sleeping would only delay them.
        if (!events_.empty()) return;
        ENetEvent event;
        if (enet_host_service(host_, &event, ms) > 0) Convert(event);
    }

    // ENet takes every link offered while it has room: there is nothing more to open.
    LinkAddress PeerAddress(int peer) const override {
        const ENetPeer* p = Peer(peer);
        return p ? LinkAddress{p->address.host, p->address.port} : LinkAddress{};
    }

    // The port means something to others only while this link listens.
    uint16_t LocalPort() const override { return listening_ && host_ ? host_->address.port : 0; }
    uint32_t NowMs() override { return enet_time_get(); }

    // Beneath ENet: what to do with one datagram. 1: it is taken; 0: ENet reads it.
    int Intercept(ENetHost* host) {
        // Session datagrams are taken before any fault is drawn, so faults touch only what ENet
        // can repair. The bytes are copied because ENet reuses its receive buffer.
        if (host->receivedDataLength >= 4 && std::memcmp(host->receivedData, "KLV", 3) == 0) {
            LinkEvent e;
            e.type = LinkEventType::Raw;
            e.from = {host->receivedAddress.host, host->receivedAddress.port};
            e.bytes.assign(host->receivedData, host->receivedData + host->receivedDataLength);
            events_.push_back(std::move(e));
            return 1;
        }
        if (!faults_.Any()) return 0;
        if (random_.Percent(faults_.drop)) return 1;
        if (random_.Percent(faults_.corrupt) && host->receivedDataLength > 0) {
            // Flips a single bit. ENet's checksum then rejects the datagram, and its sender
            // repeats what was not acknowledged.
            host->receivedData[random_.Next() % host->receivedDataLength] ^= uint8_t(1u << (random_.Next() % 8));
            return 0;
        }
        // The draws give four cases: neither passes the datagram on, hold alone stores it, release
        // alone swaps it for a stored one and loses it, and both swap it and store it.
        const bool hold = random_.Percent(faults_.delay) && held_.size() < kMaxHeld;
        // Held datagrams come out only when another arrives: by an even chance, or for certain
        // once the oldest has waited over 300 ms.
        const bool release = !held_.empty() && (random_.Percent(50) || OldestHeldMs() > kMaxHoldMs);
        if (!hold && !release) return 0;
        Held current{host->receivedAddress,
                     std::vector<uint8_t>(host->receivedData, host->receivedData + host->receivedDataLength),
                     enet_time_get()};
        if (!release) {
            held_.push_back(std::move(current));
            return 1;
        }
        // Hand in one held back earlier in place of this one, which waits in its turn (or, when
        // it was not to be held, is lost: so that what is held drains again).
        const size_t pick = OldestHeldMs() > kMaxHoldMs ? 0 : random_.Next() % held_.size();
        // Kept in a member because receivedData points into these bytes after this function
        // returns. A local would be gone before ENet reads it.
        released_ = std::move(held_[pick]);
        held_.erase(held_.begin() + long(pick));
        // The picked entry is erased first, so held_ stays within kMaxHeld.
        if (hold) held_.push_back(std::move(current));
        // The address must change with the bytes, since ENet uses it to match a datagram to its
        // peer.
        host->receivedAddress = released_.address;
        host->receivedData = released_.bytes.data();
        host->receivedDataLength = released_.bytes.size();
        return 0;
    }

private:
    struct Held {
        ENetAddress address{};
        std::vector<uint8_t> bytes;
        uint32_t since = 0;
    };

    // The front is the oldest entry because new ones are appended and erasing keeps the order.
    uint32_t OldestHeldMs() const { return held_.empty() ? 0 : enet_time_get() - held_.front().since; }

    // One channel and no bandwidth limits.
    bool OpenHost(uint16_t port) {
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        address.port = port;
        host_ = enet_host_create(&address, kPeerCount, 1, 0, 0);
        if (!host_) return false;
        // Both ends must use the same checksum, or each drops the other's datagrams.
        host_->checksum = enet_crc32;
        host_->intercept = InterceptDatagram;
        // Without this the system refuses the broadcasts that SendRaw sends for a local listing.
        enet_socket_set_option(host_->socket, ENET_SOCKOPT_BROADCAST, 1);
        gLinks[host_] = this;
        return true;
    }

    void CloseHost() {
        if (!host_) return;
        // Say goodbye to whoever is still there, briefly, so that they need not wait for a time-out.
        // (A session that closed has asked for its links to close already.)
        bool anyOpen = false;
        for (size_t i = 0; i < host_->peerCount; ++i) {
            ENetPeer* p = &host_->peers[i];
            if (p->state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_later(p, 0);
            // Counts links that are still connecting or closing too, not just connected ones.
            anyOpen = anyOpen || (p->state != ENET_PEER_STATE_DISCONNECTED && p->state != ENET_PEER_STATE_ZOMBIE);
        }
        if (anyOpen) {
            const uint32_t start = enet_time_get();
            ENetEvent event;
            while (host_->connectedPeers > 0 && enet_time_get() - start < kCloseFlushMs) {
                // Messages that arrive this late are discarded, but their packets still have to be
                // freed.
                if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            }
            // Whoever has not answered in time (its machine busy, what was sent to it not yet
            // acknowledged) still gets a last word, at once.
            for (size_t i = 0; i < host_->peerCount; ++i) {
                ENetPeer* p = &host_->peers[i];
                if (p->state != ENET_PEER_STATE_DISCONNECTED && p->state != ENET_PEER_STATE_ZOMBIE)
                    enet_peer_disconnect_now(p, 0);
            }
        }
        // Removed while the key is still valid, so that gLinks does not keep a destroyed host.
        // Peer indexes given out earlier mean nothing after this.
        gLinks.erase(host_);
        enet_host_destroy(host_);
        host_ = nullptr;
    }

    // The 0 takes ENet's default for the retry limit. With the minimum and maximum equal, a peer
    // is given up when reliable data has gone unacknowledged for timeoutMs_, 10000 ms unless set
    // otherwise.
    void SetTimeout(ENetPeer* peer) { enet_peer_timeout(peer, 0, timeoutMs_, timeoutMs_); }

    // The index is the slot in the host's peer array; a slot is used again for another peer after
    // its link ends.
    int PeerIndex(ENetPeer* peer) const { return int(peer - host_->peers); }

    // A valid index says nothing about the link's state, which is why Send checks that as well.
    ENetPeer* Peer(int index) const {
        if (!host_ || index < 0 || size_t(index) >= host_->peerCount) return nullptr;
        return &host_->peers[index];
    }

    // Turns an ENet event into a queued LinkEvent and frees the packet of a received one, so the
    // caller must not touch event.packet afterwards.
    void Convert(ENetEvent& event) {
        LinkEvent e;
        e.peer = event.peer ? PeerIndex(event.peer) : -1;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // A peer that connected to us never went through Open, so its time-out is set
                // here.
                SetTimeout(event.peer);
                e.type = LinkEventType::Connected;
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (std::getenv("KELVORN_TRACE")) std::fprintf(stderr, "net: link %d gone \n", e.peer);
                e.type = LinkEventType::Disconnected;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                e.type = LinkEventType::Data;
                e.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            default:
                return;
        }
        events_.push_back(std::move(e));
    }

    void PollLan() {
        if (lanSocket_ == ENET_SOCKET_NULL) return;
        uint8_t data[512];
        // At most 16 datagrams a call, so that a busy discovery port cannot keep the caller here.
        for (int i = 0; i < 16; ++i) {
            ENetAddress from{};
            ENetBuffer buffer;
            buffer.data = data;
            buffer.dataLength = sizeof data;
            const int n = enet_socket_receive(lanSocket_, &from, &buffer, 1);
            if (n <= 0) return;
            LinkEvent e;
            e.type = LinkEventType::Raw;
            e.from = {from.host, from.port};
            e.bytes.assign(data, data + n);
            events_.push_back(std::move(e));
        }
    }

    Connection connection_;
    ENetHost* host_ = nullptr;
    ENetSocket lanSocket_ = ENET_SOCKET_NULL;
    bool started_ = false;
    bool listening_ = false;
    uint32_t timeoutMs_ = kDefaultTimeoutMs;
    // Convert, PollLan and Intercept append to this and Poll takes from the front, so events leave
    // in the order they were queued.
    std::deque<LinkEvent> events_;
    EnetFaults faults_;
    FaultRandom random_{1};
    std::vector<Held> held_;
    Held released_;
};

// 0 for an unknown host lets ENet read the datagram as usual.
int InterceptDatagram(ENetHost* host, ENetEvent*) {
    auto it = gLinks.find(host);
    return it == gLinks.end() ? 0 : it->second->Intercept(host);
}

}  // namespace

// If Start fails, the link's destructor undoes whatever part of it had succeeded.
std::unique_ptr<Link> MakeEnetLink(const Connection& connection, NetResult& result) {
    auto link = std::make_unique<EnetLink>(connection);
    if (!link->Start()) {
        result = NetResult::Failed;
        return nullptr;
    }
    result = NetResult::Ok;
    return link;
}

}  // namespace net_internal
