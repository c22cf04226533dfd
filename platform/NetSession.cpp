// The session over a link, the same for ENet and the loopback hub. The host is the hub of a star:
// it hands out player ids, relays every message to its destinations with the sender's id kept,
// and tells everyone who came and who went. A joiner talks to the host alone.
//
// When the session lets the host move, the host also tells every joiner where each player's
// machine is. Should the host go, the machine of the lowest remaining player id takes over: it
// hears that it is the host now, and the others link to it and take their players back; what
// the new host relays meanwhile waits for them. Without that flag, the host's going ends the
// session for everyone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "NetInternal.h"

namespace net_internal {
namespace {

// Frames between machines.
enum FrameKind : uint8_t {
    FRAME_JOIN_REQUEST = 1,  // application, instance
    FRAME_JOIN_ACCEPT,       // session, players
    FRAME_JOIN_REJECT,       // reason
    FRAME_CREATE_PLAYER,     // token, name
    FRAME_PLAYER_CREATED,    // token (0 for everyone else), id, name
    FRAME_CREATE_FAILED,     // token, reason
    FRAME_DESTROY_PLAYER,    // id
    FRAME_PLAYER_DESTROYED,  // id
    FRAME_DATA,              // from, to, payload
    FRAME_MACHINES,          // next id, count, then each player: id, on the host, address
    FRAME_REJOIN,            // application, instance, count, this machine's player ids
    FRAME_REJOIN_ACCEPT,     // (nothing)
    FRAME_REJOIN_REJECT,     // (nothing)
};

// Datagrams of a session listing, outside any link.
constexpr uint8_t kQueryMagic[4] = {'K', 'L', 'V', 'Q'};
constexpr uint8_t kReplyMagic[4] = {'K', 'L', 'V', 'R'};

// Generous: on a lossy network a handshake may need several retransmissions.
constexpr uint32_t kJoinWaitMs = 6000;
constexpr uint32_t kCreateWaitMs = 6000;
constexpr uint32_t kDefaultListMs = 250;
// How long a new host keeps the players of machines that have not come back.
constexpr uint32_t kRejoinWaitMs = 12000;

// The peer of a player whose machine has not come back since the host changed.
constexpr int kAwaiting = -2;

bool IsLoopbackHost(uint32_t host) {
    uint8_t bytes[4];
    std::memcpy(bytes, &host, 4);
    return bytes[0] == 127;
}

// The machine a player was on, as the old host saw it, and where it links from now. A machine
// on the old host's own computer was seen at a loopback address; its port must still agree.
bool SameMachine(const LinkAddress& recorded, const LinkAddress& seen) {
    return recorded.port == seen.port && (recorded.host == seen.host || IsLoopbackHost(recorded.host));
}

void WriteDesc(Writer& w, const NetSessionDesc& desc) {
    w.U32(desc.flags);
    w.Bytes(desc.application.bytes, kNetGuidSize);
    w.Bytes(desc.instance.bytes, kNetGuidSize);
    w.U32(desc.maxPlayers);
    w.U32(desc.currentPlayers);
    w.Text(desc.name, kNetNameSize);
}

bool ReadDesc(Reader& r, NetSessionDesc& desc) {
    return r.U32(desc.flags) && r.Bytes(desc.application.bytes, kNetGuidSize) &&
           r.Bytes(desc.instance.bytes, kNetGuidSize) && r.U32(desc.maxPlayers) && r.U32(desc.currentPlayers) &&
           r.Text(desc.name, kNetNameSize);
}

void CopyName(char (&out)[kNetPlayerNameSize], const char* name) {
    std::memset(out, 0, sizeof out);
    if (name) std::memcpy(out, name, strnlen(name, sizeof out - 1));
}

struct Player {
    NetPlayerId id = 0;
    char name[kNetPlayerNameSize] = {};
    int peer = -1;        // the link peer it is reached through; -1 for this machine's own
    bool onHost = false;  // a joiner's view, from the host's table of machines
    LinkAddress home;     // where its machine is, as the host sees it
};

// What a new host relays to machines that have not come back yet.
struct HeldFrame {
    std::vector<uint8_t> frame;
    std::vector<NetPlayerId> waitingFor;  // a player of each machine still to get it
};

struct Queued {
    NetPlayerId from = 0;
    NetPlayerId to = 0;
    std::vector<uint8_t> bytes;
};

struct Found {
    LinkAddress address;
    NetSessionDesc desc;
};

enum class Role { None, Host, Joiner, Lost };

class Session final : public NetSession {
public:
    explicit Session(std::unique_ptr<Link> link) : link_(std::move(link)) {
        link_->SetBackgroundService([](void* self) { static_cast<Session*>(self)->Service(); }, this);
    }
    ~Session() override {
        Close();
        link_->SetBackgroundService(nullptr, nullptr);
    }

    NetResult Host(const NetSessionDesc& desc) override {
        if (role_ != Role::None) return NetResult::Failed;
        if (!link_->Listen()) return NetResult::Failed;
        desc_ = desc;
        desc_.name[kNetNameSize - 1] = 0;
        desc_.instance = NewInstanceGuid();
        desc_.currentPlayers = 0;
        role_ = Role::Host;
        nextId_ = 1;
        return NetResult::Ok;
    }

    NetResult Join(const NetGuid& instance, const NetGuid& application) override {
        if (role_ != Role::None) return NetResult::Failed;
        const Found* found = nullptr;
        for (const Found& f : found_)
            if (f.desc.instance == instance && (application.IsZero() || f.desc.application == application)) found = &f;
        if (!found) return NetResult::NoSession;
        const int peer = link_->Connect(found->address, kJoinWaitMs);
        if (peer < 0) return NetResult::NoSession;
        Writer w;
        w.U8(FRAME_JOIN_REQUEST);
        w.Bytes(found->desc.application.bytes, kNetGuidSize);
        w.Bytes(instance.bytes, kNetGuidSize);
        link_->Send(peer, w.bytes.data(), w.bytes.size());
        hostPeer_ = peer;
        joinAnswer_ = NetResult::Timeout;
        joining_ = true;
        WaitFor([this] { return !joining_; }, kJoinWaitMs);
        joining_ = false;
        if (role_ != Role::Joiner) {
            link_->Disconnect(peer);
            hostPeer_ = -1;
            return joinAnswer_ == NetResult::Ok ? NetResult::NoSession : joinAnswer_;
        }
        if (Migrates()) link_->Accept();
        return NetResult::Ok;
    }

    NetResult ListSessions(const NetGuid& application, uint32_t timeoutMs, NetSessionCallback callback,
                           void* context) override {
        if (!callback) return NetResult::InvalidParams;
        found_.clear();
        Writer w;
        w.Bytes(kQueryMagic, 4);
        w.Bytes(application.bytes, kNetGuidSize);
        for (const LinkAddress& target : link_->QueryTargets()) link_->SendRaw(target, w.bytes.data(), w.bytes.size());
        listing_ = true;
        listApplication_ = application;
        const uint32_t limit = timeoutMs ? timeoutMs : kDefaultListMs;
        const uint32_t start = link_->NowMs();
        size_t reported = 0;
        bool more = true;
        while (more && link_->NowMs() - start < limit) {
            Service();
            for (; reported < found_.size() && more; ++reported) more = callback(&found_[reported].desc, context);
            if (more) link_->Idle(1);
        }
        listing_ = false;
        if (more) callback(nullptr, context);
        return NetResult::Ok;
    }

    NetResult GetSessionDesc(NetSessionDesc& out) override {
        if (role_ != Role::Host && role_ != Role::Joiner) return NetResult::NotOpen;
        out = desc_;
        out.currentPlayers = uint32_t(players_.size());
        return NetResult::Ok;
    }

    NetResult CreatePlayer(const char* name, NetPlayerId& out) override {
        out = 0;
        if (role_ == Role::Host) {
            if (IsFull()) return NetResult::SessionFull;
            Player& p = AddPlayer(nextId_++, name, -1);
            out = p.id;
            Broadcast(PlayerCreatedFrame(0, p), -1);
            SendMachines();
            return NetResult::Ok;
        }
        if (role_ != Role::Joiner) return NetResult::NotOpen;
        const uint32_t token = ++lastToken_;
        Writer w;
        w.U8(FRAME_CREATE_PLAYER);
        w.U32(token);
        w.Text(name, kNetPlayerNameSize);
        link_->Send(hostPeer_, w.bytes.data(), w.bytes.size());
        createToken_ = token;
        createAnswer_ = NetResult::Timeout;
        createdId_ = 0;
        WaitFor([this] { return createToken_ == 0 || role_ != Role::Joiner; }, kCreateWaitMs);
        createToken_ = 0;
        if (role_ != Role::Joiner) return NetResult::NoSession;
        out = createdId_;
        return createAnswer_;
    }

    NetResult DestroyPlayer(NetPlayerId id) override {
        if (role_ != Role::Host && role_ != Role::Joiner) return NetResult::NotOpen;
        Player* p = FindPlayer(id);
        if (!p || p->peer != -1) return NetResult::InvalidPlayer;
        RemovePlayer(id);
        Writer w;
        if (role_ == Role::Host) {
            w.U8(FRAME_PLAYER_DESTROYED);
            w.U32(id);
            Broadcast(w.bytes, -1);
            SendMachines();
        } else {
            w.U8(FRAME_DESTROY_PLAYER);
            w.U32(id);
            link_->Send(hostPeer_, w.bytes.data(), w.bytes.size());
        }
        return NetResult::Ok;
    }

    NetResult Send(NetPlayerId from, NetPlayerId to, const void* data, uint32_t size) override {
        if (role_ == Role::Lost) return NetResult::NoSession;
        if (role_ != Role::Host && role_ != Role::Joiner) return NetResult::NotOpen;
        if ((!data && size) || size > kNetMaxMessage) return NetResult::InvalidParams;
        const Player* sender = FindPlayer(from);
        if (!sender || sender->peer != -1) return NetResult::InvalidPlayer;
        if (to != kNetAllPlayers && !FindPlayer(to)) return NetResult::InvalidPlayer;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        const Player* target = to ? FindPlayer(to) : nullptr;
        if (role_ == Role::Joiner && target && target->peer == -1) {
            if (to != from) Enqueue(from, to, bytes, size);
            return NetResult::Ok;
        }
        const std::vector<uint8_t> frame = DataFrame(from, to, bytes, size);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (role_ == Role::Host) {
                Route(from, to, bytes, size, -1);
                return NetResult::Ok;
            }
            if (role_ != Role::Joiner) return NetResult::NoSession;
            if (hostPeer_ == -1 && rejoinPeer_ != -1) {
                outbox_.push_back(frame);  // sent once the new host has taken this machine back
                return NetResult::Ok;
            }
            if (hostPeer_ != -1 && link_->Send(hostPeer_, frame.data(), frame.size())) return NetResult::Ok;
            Service();  // the host may have just gone: see whether it moves
        }
        return NetResult::Failed;
    }

    NetResult Receive(NetPlayerId& from, NetPlayerId& to, void* buffer, uint32_t& size) override {
        if (role_ == Role::None) return NetResult::NotOpen;
        Service();
        if (queue_.empty()) return NetResult::NoMessage;
        const Queued& q = queue_.front();
        if (q.bytes.size() > size || (!buffer && !q.bytes.empty())) {
            size = uint32_t(q.bytes.size());
            return NetResult::BufferTooSmall;
        }
        from = q.from;
        to = q.to;
        size = uint32_t(q.bytes.size());
        if (!q.bytes.empty()) std::memcpy(buffer, q.bytes.data(), q.bytes.size());
        queue_.pop_front();
        return NetResult::Ok;
    }

    NetResult Close() override {
        if (role_ == Role::Host) {
            for (int peer : Peers()) link_->Disconnect(peer);
            link_->StopListening();
        } else if (role_ == Role::Joiner) {
            if (hostPeer_ != -1) link_->Disconnect(hostPeer_);
            if (rejoinPeer_ != -1) link_->Disconnect(rejoinPeer_);
        }
        const bool wasOpen = role_ != Role::None;
        role_ = Role::None;
        hostPeer_ = -1;
        rejoinPeer_ = -1;
        tableKnown_ = false;
        players_.clear();
        joined_.clear();
        queue_.clear();
        held_.clear();
        outbox_.clear();
        return wasOpen ? NetResult::Ok : NetResult::NotOpen;
    }

    void Idle(uint32_t ms) override { link_->Idle(ms); }
    uint16_t LocalPort() const override { return link_->LocalPort(); }

private:
    template <typename Done>
    void WaitFor(Done done, uint32_t limitMs) {
        const uint32_t start = link_->NowMs();
        while (!done() && link_->NowMs() - start < limitMs) {
            Service();
            if (!done()) link_->Idle(1);
        }
    }

    bool IsFull() const { return desc_.maxPlayers && players_.size() >= desc_.maxPlayers; }
    bool Migrates() const { return (desc_.flags & NETSESSION_MIGRATE_HOST) != 0; }

    Player* FindPlayer(NetPlayerId id) {
        if (id == 0) return nullptr;
        for (Player& p : players_)
            if (p.id == id) return &p;
        return nullptr;
    }

    Player& AddPlayer(NetPlayerId id, const char* name, int peer) {
        Player p;
        p.id = id;
        CopyName(p.name, name);
        p.peer = peer;
        players_.push_back(p);
        return players_.back();
    }

    void RemovePlayer(NetPlayerId id) {
        players_.erase(std::remove_if(players_.begin(), players_.end(), [id](const Player& p) { return p.id == id; }),
                       players_.end());
    }

    std::vector<int> Peers() const { return joined_; }

    bool HasLocalPlayer() const {
        return std::any_of(players_.begin(), players_.end(), [](const Player& p) { return p.peer == -1; });
    }

    void Enqueue(NetPlayerId from, NetPlayerId to, const uint8_t* data, size_t size) {
        Queued q;
        q.from = from;
        q.to = to;
        q.bytes.assign(data, data + size);
        queue_.push_back(std::move(q));
    }

    void QueueSystem(NetSystemType type, const Player* player) {
        // A machine without players of its own has nobody to tell (it is still joining).
        if (!HasLocalPlayer() && type != NETSYS_SESSION_LOST) return;
        NetSystemMessage m{};
        m.type = type;
        if (player) {
            m.player = player->id;
            std::memcpy(m.name, player->name, sizeof m.name);
        }
        Enqueue(kNetSystemPlayer, 0, reinterpret_cast<const uint8_t*>(&m), sizeof m);
    }

    // Host: where every player's machine is, for the joiners to find each other should the host go.
    void SendMachines() {
        if (!Migrates() || joined_.empty()) return;
        Writer w;
        w.U8(FRAME_MACHINES);
        w.U32(nextId_);
        const size_t count = std::min<size_t>(players_.size(), kNetMaxPlayers);
        w.U8(uint8_t(count));
        for (size_t i = 0; i < count; ++i) {
            const Player& p = players_[i];
            const LinkAddress home = p.peer >= 0 ? link_->PeerAddress(p.peer) : LinkAddress{};
            w.U32(p.id);
            w.U8(p.peer == -1 ? 1 : 0);
            w.U32(home.host);
            w.U32(home.port);
        }
        Broadcast(w.bytes, -1);
    }

    void ReadMachines(Reader& r) {
        uint32_t next = 0;
        uint8_t count = 0;
        if (!r.U32(next) || !r.U8(count) || count > kNetMaxPlayers) return;
        struct Entry {
            uint32_t id, host, port;
            uint8_t onHost;
        };
        std::vector<Entry> entries(count);
        for (Entry& e : entries)
            if (!r.U32(e.id) || !r.U8(e.onHost) || !r.U32(e.host) || !r.U32(e.port) || e.port > 0xFFFF) return;
        bool mine = false;
        for (const Entry& e : entries) {
            Player* p = FindPlayer(e.id);
            if (!p) continue;
            p->onHost = e.onHost != 0;
            p->home = {e.host, uint16_t(e.port)};
            mine = mine || p->peer == -1;
        }
        nextId_ = next;
        tableKnown_ = mine;
    }

    // Of the players not on the host, the lowest id's: its machine takes over.
    const Player* Successor() const {
        const Player* best = nullptr;
        for (const Player& p : players_)
            if (!p.onHost && (!best || p.id < best->id)) best = &p;
        return best;
    }

    // A joiner whose host has gone: with a table of machines, the host moves; without one, or
    // when the new host cannot be reached, the session is lost.
    void HostLost() {
        const int oldPeer = hostPeer_;
        hostPeer_ = -1;
        joining_ = false;
        if (role_ != Role::Joiner) return;
        if (oldPeer != -1) link_->Disconnect(oldPeer);
        if (!Migrates() || !tableKnown_ || !HasLocalPlayer()) {
            Lose();
            return;
        }
        std::vector<Player> gone;
        for (const Player& p : players_)
            if (p.onHost) gone.push_back(p);
        for (const Player& p : gone) {
            RemovePlayer(p.id);
            QueueSystem(NETSYS_PLAYER_DESTROYED, &p);
        }
        for (Player& p : players_)
            if (p.peer != -1) p.peer = kAwaiting;
        const Player* next = Successor();
        if (next->peer == -1) {
            Promote();
            return;
        }
        // The link comes up while the game goes on; the request goes once it is there.
        rejoinPeer_ = link_->Open(next->home);
        rejoinStart_ = link_->NowMs();
        rejoinSent_ = false;
        if (rejoinPeer_ < 0) Lose();
    }

    void SendRejoin() {
        rejoinSent_ = true;
        Writer w;
        w.U8(FRAME_REJOIN);
        w.Bytes(desc_.application.bytes, kNetGuidSize);
        w.Bytes(desc_.instance.bytes, kNetGuidSize);
        std::vector<NetPlayerId> mine;
        for (const Player& p : players_)
            if (p.peer == -1) mine.push_back(p.id);
        w.U8(uint8_t(std::min<size_t>(mine.size(), kNetMaxPlayers)));
        for (size_t i = 0; i < mine.size() && i < kNetMaxPlayers; ++i) w.U32(mine[i]);
        link_->Send(rejoinPeer_, w.bytes.data(), w.bytes.size());
    }

    // This machine hosts now; the others' players wait for their machines to come back.
    void Promote() {
        role_ = Role::Host;
        joined_.clear();
        awaitingSince_ = link_->NowMs();
        if (std::getenv("KELVORN_TRACE")) std::fprintf(stderr, "net: this machine hosts the session now \n");
        QueueSystem(NETSYS_HOST_CHANGED, nullptr);
    }

    // Everyone else is gone, and the session with them.
    void Lose() {
        if (rejoinPeer_ != -1) link_->Disconnect(rejoinPeer_);
        rejoinPeer_ = -1;
        hostPeer_ = -1;
        outbox_.clear();
        std::vector<Player> gone;
        for (const Player& p : players_)
            if (p.peer != -1) gone.push_back(p);
        for (const Player& p : gone) {
            RemovePlayer(p.id);
            QueueSystem(NETSYS_PLAYER_DESTROYED, &p);
        }
        QueueSystem(NETSYS_SESSION_LOST, nullptr);
        role_ = Role::Lost;
    }

    bool AnyAwaiting() const {
        return std::any_of(players_.begin(), players_.end(), [](const Player& p) { return p.peer == kAwaiting; });
    }

    // New host: keeps a frame for the machines still away (all of them, or the one of `to`).
    void Hold(const std::vector<uint8_t>& frame, NetPlayerId to) {
        HeldFrame held;
        held.frame = frame;
        std::vector<LinkAddress> machines;
        for (const Player& p : players_) {
            if (p.peer != kAwaiting || (to != kNetAllPlayers && p.id != to)) continue;
            if (std::any_of(machines.begin(), machines.end(), [&](const LinkAddress& a) { return a == p.home; }))
                continue;
            machines.push_back(p.home);
            held.waitingFor.push_back(p.id);
        }
        if (!held.waitingFor.empty()) held_.push_back(std::move(held));
    }

    // New host: a machine has come back with these players; it gets what waited for it.
    void Rejoined(int peer, const std::vector<NetPlayerId>& ids) {
        for (NetPlayerId id : ids) FindPlayer(id)->peer = peer;
        if (!IsJoined(peer)) joined_.push_back(peer);
        for (HeldFrame& held : held_) {
            auto& w = held.waitingFor;
            const auto it = std::find_if(w.begin(), w.end(), [&](NetPlayerId id) {
                return std::find(ids.begin(), ids.end(), id) != ids.end();
            });
            if (it == w.end()) continue;
            w.erase(it);
            link_->Send(peer, held.frame.data(), held.frame.size());
        }
        held_.erase(std::remove_if(held_.begin(), held_.end(), [](const HeldFrame& h) { return h.waitingFor.empty(); }),
                    held_.end());
        SendMachines();
    }

    // New host: machines that did not come back in time are gone, with their players.
    void DropAwaitingAfterTimeOut() {
        if (role_ != Role::Host || !AnyAwaiting() || link_->NowMs() - awaitingSince_ < kRejoinWaitMs) return;
        std::vector<NetPlayerId> gone;
        for (const Player& p : players_)
            if (p.peer == kAwaiting) gone.push_back(p.id);
        for (NetPlayerId id : gone) DropPlayer(id, -1);
        held_.clear();
    }

    // Joiner: the new host did not answer in time.
    void RejoinAfterTimeOut() {
        if (role_ == Role::Joiner && rejoinPeer_ != -1 && link_->NowMs() - rejoinStart_ >= kJoinWaitMs) Lose();
    }

    static std::vector<uint8_t> DataFrame(NetPlayerId from, NetPlayerId to, const uint8_t* data, size_t size) {
        Writer w;
        w.U8(FRAME_DATA);
        w.U32(from);
        w.U32(to);
        w.Bytes(data, size);
        return std::move(w.bytes);
    }

    static std::vector<uint8_t> PlayerCreatedFrame(uint32_t token, const Player& p) {
        Writer w;
        w.U8(FRAME_PLAYER_CREATED);
        w.U32(token);
        w.U32(p.id);
        w.Bytes(p.name, kNetPlayerNameSize);
        return std::move(w.bytes);
    }

    void Broadcast(const std::vector<uint8_t>& frame, int exceptPeer) {
        for (int peer : joined_)
            if (peer != exceptPeer) link_->Send(peer, frame.data(), frame.size());
        if (role_ == Role::Host && AnyAwaiting()) Hold(frame, kNetAllPlayers);
    }

    // The host's relay: to one player or to every other one, never back to the sender.
    void Route(NetPlayerId from, NetPlayerId to, const uint8_t* data, size_t size, int originPeer) {
        const Player* sender = FindPlayer(from);
        if (!sender) return;
        const std::vector<uint8_t> frame = DataFrame(from, to, data, size);
        if (to == kNetAllPlayers) {
            if (originPeer != -1 && HasLocalPlayer()) Enqueue(from, 0, data, size);
            Broadcast(frame, originPeer);
            return;
        }
        const Player* target = FindPlayer(to);
        if (!target || to == from) return;
        if (target->peer == -1) {
            Enqueue(from, to, data, size);
        } else if (target->peer == kAwaiting) {
            Hold(frame, to);
        } else if (target->peer != originPeer) {
            link_->Send(target->peer, frame.data(), frame.size());
        }
    }

    void Service() {
        if (servicing_) return;
        servicing_ = true;
        LinkEvent event;
        while (link_->Poll(event)) Handle(event);
        DropAwaitingAfterTimeOut();
        RejoinAfterTimeOut();
        servicing_ = false;
    }

    void Handle(LinkEvent& event) {
        switch (event.type) {
            case LinkEventType::Connected:
                // A joiner counts once it has asked to join; a machine coming back to a new host
                // asks once its link is up.
                if (event.peer == rejoinPeer_ && rejoinPeer_ != -1 && !rejoinSent_ && role_ == Role::Joiner)
                    SendRejoin();
                break;
            case LinkEventType::Disconnected:
                PeerGone(event.peer);
                break;
            case LinkEventType::Raw:
                HandleRaw(event);
                break;
            case LinkEventType::Data:
                if (!event.bytes.empty()) HandleFrame(event.peer, event.bytes.data(), event.bytes.size());
                break;
        }
    }

    void HandleRaw(const LinkEvent& event) {
        Reader r(event.bytes.data(), event.bytes.size());
        uint8_t magic[4];
        if (!r.Bytes(magic, 4)) return;
        if (std::memcmp(magic, kQueryMagic, 4) == 0 && role_ == Role::Host) {
            NetGuid app;
            if (!r.Bytes(app.bytes, kNetGuidSize) || !(app == desc_.application)) return;
            Writer w;
            w.Bytes(kReplyMagic, 4);
            NetSessionDesc desc = desc_;
            desc.currentPlayers = uint32_t(players_.size());
            WriteDesc(w, desc);
            link_->SendRaw(event.from, w.bytes.data(), w.bytes.size());
        } else if (std::memcmp(magic, kReplyMagic, 4) == 0 && listing_) {
            Found f;
            f.address = event.from;
            if (!ReadDesc(r, f.desc) || !(f.desc.application == listApplication_)) return;
            for (const Found& known : found_)
                if (known.desc.instance == f.desc.instance) return;
            if (found_.size() < 64) found_.push_back(f);
        }
    }

    void HandleFrame(int peer, const uint8_t* data, size_t size) {
        Reader r(data + 1, size - 1);
        if (role_ == Role::Joiner && data[0] == FRAME_REJOIN && peer != hostPeer_ && Migrates() && tableKnown_) {
            // Another machine saw the host go before this one did. When this machine is the one
            // to take over, the host is gone for it too.
            const Player* next = Successor();
            if (next && next->peer == -1) HostLost();
        }
        if (role_ == Role::Host) {
            HostFrame(peer, data[0], r);
        } else if (peer == hostPeer_ && hostPeer_ != -1) {
            JoinerFrame(data[0], r);
        } else if (peer == rejoinPeer_ && rejoinPeer_ != -1) {
            RejoinAnswer(data[0]);
        }
    }

    bool IsJoined(int peer) const { return std::find(joined_.begin(), joined_.end(), peer) != joined_.end(); }

    // Joiner: the new host's answer to this machine's coming back.
    void RejoinAnswer(uint8_t kind) {
        if (kind == FRAME_REJOIN_REJECT) {
            Lose();
            return;
        }
        if (kind != FRAME_REJOIN_ACCEPT) return;
        hostPeer_ = rejoinPeer_;
        rejoinPeer_ = -1;
        if (std::getenv("KELVORN_TRACE")) std::fprintf(stderr, "net: back in the session with its new host \n");
        for (Player& p : players_)
            if (p.peer != -1) p.peer = hostPeer_;
        for (const std::vector<uint8_t>& frame : outbox_) link_->Send(hostPeer_, frame.data(), frame.size());
        outbox_.clear();
    }

    // New host: a machine of the session comes back with its players. Only players still
    // awaited, and only from the machine the old host saw them on, are taken.
    void HostRejoin(int peer, Reader& r) {
        NetGuid app, instance;
        uint8_t count = 0;
        bool ok = r.Bytes(app.bytes, kNetGuidSize) && r.Bytes(instance.bytes, kNetGuidSize) && r.U8(count) &&
                  app == desc_.application && instance == desc_.instance && count > 0 && count <= kNetMaxPlayers;
        std::vector<NetPlayerId> ids;
        const LinkAddress seen = link_->PeerAddress(peer);
        for (uint8_t i = 0; ok && i < count; ++i) {
            uint32_t id = 0;
            const Player* p = r.U32(id) ? FindPlayer(id) : nullptr;
            ok = p && p->peer == kAwaiting && SameMachine(p->home, seen);
            ids.push_back(id);
        }
        Writer w;
        w.U8(ok ? FRAME_REJOIN_ACCEPT : FRAME_REJOIN_REJECT);
        link_->Send(peer, w.bytes.data(), w.bytes.size());
        if (ok) Rejoined(peer, ids);
    }

    void HostFrame(int peer, uint8_t kind, Reader& r) {
        if (kind == FRAME_REJOIN) {
            HostRejoin(peer, r);
            return;
        }
        if (kind == FRAME_JOIN_REQUEST) {
            NetGuid app, instance;
            if (!r.Bytes(app.bytes, kNetGuidSize) || !r.Bytes(instance.bytes, kNetGuidSize)) return;
            Writer w;
            if (!(app == desc_.application) || !(instance == desc_.instance)) {
                w.U8(FRAME_JOIN_REJECT);
                w.U8(uint8_t(NetResult::NoSession));
            } else if (IsFull()) {
                w.U8(FRAME_JOIN_REJECT);
                w.U8(uint8_t(NetResult::SessionFull));
            } else {
                w.U8(FRAME_JOIN_ACCEPT);
                NetSessionDesc desc = desc_;
                desc.currentPlayers = uint32_t(players_.size());
                WriteDesc(w, desc);
                w.U8(uint8_t(std::min<size_t>(players_.size(), kNetMaxPlayers)));
                for (size_t i = 0; i < players_.size() && i < kNetMaxPlayers; ++i) {
                    w.U32(players_[i].id);
                    w.Bytes(players_[i].name, kNetPlayerNameSize);
                }
                if (!IsJoined(peer)) joined_.push_back(peer);
            }
            link_->Send(peer, w.bytes.data(), w.bytes.size());
            return;
        }
        if (!IsJoined(peer)) return;  // nothing counts before the join
        uint32_t token = 0, id = 0, to = 0;
        switch (kind) {
            case FRAME_CREATE_PLAYER: {
                char name[kNetPlayerNameSize];
                if (!r.U32(token) || !r.Text(name, sizeof name)) return;
                if (IsFull()) {
                    Writer w;
                    w.U8(FRAME_CREATE_FAILED);
                    w.U32(token);
                    w.U8(uint8_t(NetResult::SessionFull));
                    link_->Send(peer, w.bytes.data(), w.bytes.size());
                    return;
                }
                Player& p = AddPlayer(nextId_++, name, peer);
                const Player created = p;
                const std::vector<uint8_t> reply = PlayerCreatedFrame(token, created);
                link_->Send(peer, reply.data(), reply.size());
                Broadcast(PlayerCreatedFrame(0, created), peer);
                QueueSystem(NETSYS_PLAYER_CREATED, &created);
                SendMachines();
                return;
            }
            case FRAME_DESTROY_PLAYER: {
                if (!r.U32(id)) return;
                Player* p = FindPlayer(id);
                if (!p || p->peer != peer) return;  // a machine removes only its own players
                DropPlayer(id, peer);
                return;
            }
            case FRAME_DATA: {
                if (!r.U32(id) || !r.U32(to)) return;
                const Player* sender = FindPlayer(id);
                if (!sender || sender->peer != peer) return;  // no machine speaks for another's player
                Route(id, to, r.Here(), r.Left(), peer);
                return;
            }
            default:
                return;
        }
    }

    // Host: a player has gone; everyone else hears of it.
    void DropPlayer(NetPlayerId id, int exceptPeer) {
        Player* p = FindPlayer(id);
        if (!p) return;
        const Player gone = *p;
        RemovePlayer(id);
        Writer w;
        w.U8(FRAME_PLAYER_DESTROYED);
        w.U32(id);
        Broadcast(w.bytes, exceptPeer);
        QueueSystem(NETSYS_PLAYER_DESTROYED, &gone);
        SendMachines();
    }

    void JoinerFrame(uint8_t kind, Reader& r) {
        uint32_t token = 0, id = 0, to = 0;
        char name[kNetPlayerNameSize];
        switch (kind) {
            case FRAME_JOIN_ACCEPT: {
                if (!joining_) return;
                NetSessionDesc desc;
                uint8_t count = 0;
                if (!ReadDesc(r, desc) || !r.U8(count)) return;
                std::vector<Player> players;
                for (uint8_t i = 0; i < count && i < kNetMaxPlayers; ++i) {
                    Player p;
                    if (!r.U32(p.id) || !r.Text(p.name, sizeof p.name)) return;
                    p.peer = hostPeer_;
                    if (p.id) players.push_back(p);
                }
                desc_ = desc;
                players_ = std::move(players);
                role_ = Role::Joiner;
                joinAnswer_ = NetResult::Ok;
                joining_ = false;
                return;
            }
            case FRAME_JOIN_REJECT: {
                uint8_t reason = 0;
                if (!joining_ || !r.U8(reason)) return;
                joinAnswer_ = reason == uint8_t(NetResult::SessionFull) ? NetResult::SessionFull : NetResult::NoSession;
                joining_ = false;
                return;
            }
            default:
                break;
        }
        if (role_ != Role::Joiner) return;
        switch (kind) {
            case FRAME_PLAYER_CREATED: {
                if (!r.U32(token) || !r.U32(id) || !r.Text(name, sizeof name) || id == 0 || FindPlayer(id)) return;
                if (token != 0) {
                    if (token != createToken_) return;
                    AddPlayer(id, name, -1);
                    createdId_ = id;
                    createAnswer_ = NetResult::Ok;
                    createToken_ = 0;
                    return;
                }
                const Player& p = AddPlayer(id, name, hostPeer_);
                const Player created = p;
                QueueSystem(NETSYS_PLAYER_CREATED, &created);
                return;
            }
            case FRAME_CREATE_FAILED: {
                uint8_t reason = 0;
                if (!r.U32(token) || !r.U8(reason) || token != createToken_) return;
                createAnswer_ = NetResult::SessionFull;
                createToken_ = 0;
                return;
            }
            case FRAME_PLAYER_DESTROYED: {
                if (!r.U32(id)) return;
                Player* p = FindPlayer(id);
                if (!p || p->peer == -1) return;
                const Player gone = *p;
                RemovePlayer(id);
                QueueSystem(NETSYS_PLAYER_DESTROYED, &gone);
                return;
            }
            case FRAME_MACHINES:
                ReadMachines(r);
                return;
            case FRAME_DATA: {
                if (!r.U32(id) || !r.U32(to)) return;
                const Player* sender = FindPlayer(id);
                if (!sender || sender->peer == -1) return;  // never our own players' words back
                if (to != kNetAllPlayers) {
                    const Player* target = FindPlayer(to);
                    if (!target || target->peer != -1) return;
                }
                Enqueue(id, to, r.Here(), r.Left());
                return;
            }
            default:
                return;
        }
    }

    void PeerGone(int peer) {
        if (role_ == Role::Host) {
            std::vector<NetPlayerId> gone;
            for (const Player& p : players_)
                if (p.peer == peer) gone.push_back(p.id);
            for (NetPlayerId id : gone) DropPlayer(id, peer);
            joined_.erase(std::remove(joined_.begin(), joined_.end(), peer), joined_.end());
            return;
        }
        if (peer == rejoinPeer_ && rejoinPeer_ != -1) {
            rejoinPeer_ = -1;
            if (role_ == Role::Joiner) Lose();
            return;
        }
        if (peer != hostPeer_ || hostPeer_ == -1) return;
        HostLost();
    }

    std::unique_ptr<Link> link_;
    Role role_ = Role::None;
    NetSessionDesc desc_;
    std::vector<Player> players_;
    std::vector<int> joined_;  // host: the peers that have joined
    std::deque<Queued> queue_;
    std::vector<Found> found_;
    NetGuid listApplication_;
    bool listing_ = false;
    bool servicing_ = false;
    int hostPeer_ = -1;
    int rejoinPeer_ = -1;        // joiner: the new host, until it takes this machine back
    uint32_t rejoinStart_ = 0;
    bool rejoinSent_ = false;
    bool tableKnown_ = false;    // joiner: the host's table of machines holds this machine
    uint32_t awaitingSince_ = 0;  // new host: since when the others' machines are awaited
    std::vector<HeldFrame> held_;
    std::vector<std::vector<uint8_t>> outbox_;  // joiner: sends made while the host changes
    NetPlayerId nextId_ = 1;
    bool joining_ = false;
    NetResult joinAnswer_ = NetResult::Timeout;
    uint32_t lastToken_ = 0;
    uint32_t createToken_ = 0;
    NetResult createAnswer_ = NetResult::Timeout;
    NetPlayerId createdId_ = 0;
};

}  // namespace

std::unique_ptr<NetSession> MakeSession(std::unique_ptr<Link> link) {
    return std::make_unique<Session>(std::move(link));
}

NetGuid NewInstanceGuid() {
    std::random_device device;
    NetGuid guid;
    for (size_t i = 0; i < kNetGuidSize; i += 4) {
        const uint32_t v = device();
        std::memcpy(guid.bytes + i, &v, 4);
    }
    return guid;
}

}  // namespace net_internal
