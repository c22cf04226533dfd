// Network sessions: a host creates a session with a name and a player limit, others find it and
// join, every machine creates its players, and players send each other messages. Every send is
// reliable and ordered, goes to one player or to every other player, is never echoed to its
// sender, and travels through the host, which keeps the original sender's id. Joins, leaves, a
// lost session and a change of host arrive as system messages from sender 0.
//
// Two backends stand behind one interface: ENet over UDP (a typed host address, or discovery by
// broadcast on the local network), and an in-process loopback of several endpoints for the unit
// tests, with faults (delay, reordering, loss, corruption) injected beneath its reliable channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class NetResult : int32_t {
    Ok = 0,
    NoMessage,       // Receive: nothing waits
    BufferTooSmall,  // Receive: the size the message needs is returned; the message stays queued
    NotOpen,         // no session object, or the object is not in a session
    Failed,          // generic failure
    InvalidParams,
    InvalidPlayer,  // the player is not one of this machine's, or not in the session
    NoSession,      // the session cannot be found or has gone
    SessionFull,
    Timeout,
    OutOfMemory,
};
const char* NetResultName(NetResult result);

using NetPlayerId = uint32_t;
// Sender of system messages, and the destination "every other player".
constexpr NetPlayerId kNetSystemPlayer = 0;
constexpr NetPlayerId kNetAllPlayers = 0;

constexpr size_t kNetGuidSize = 16;
constexpr size_t kNetNameSize = 64;        // session names, terminated
constexpr size_t kNetPlayerNameSize = 32;  // player names, terminated
constexpr uint32_t kNetMaxPlayers = 16;
// The largest message Send takes.
constexpr uint32_t kNetMaxMessage = 4096;

struct NetGuid {
    uint8_t bytes[kNetGuidSize] = {};
    bool operator==(const NetGuid& other) const;
    bool IsZero() const;
};

// Session flags the host asks for.
enum NetSessionFlags : uint32_t {
    NETSESSION_MIGRATE_HOST = 0x01,  // another machine takes over when the host goes
    NETSESSION_KEEP_ALIVE = 0x02,    // players whose machine stops answering are removed
};

struct NetSessionDesc {
    uint32_t flags = 0;
    NetGuid application;      // only sessions of the same application are listed and joined
    NetGuid instance;         // this session, chosen by the host
    uint32_t maxPlayers = 0;  // 0: no limit
    uint32_t currentPlayers = 0;
    char name[kNetNameSize] = {};
};

// System messages: fixed little-endian records, delivered from kNetSystemPlayer.
enum NetSystemType : uint32_t {
    NETSYS_PLAYER_CREATED = 1,
    NETSYS_PLAYER_DESTROYED = 2,  // the player left, or its machine stopped answering
    NETSYS_SESSION_LOST = 3,
    NETSYS_HOST_CHANGED = 4,  // this machine is the host now
};
#pragma pack(push, 1)
struct NetSystemMessage {
    uint32_t type;
    uint32_t player;  // the player created or destroyed; 0 otherwise
    char name[kNetPlayerNameSize];
};
#pragma pack(pop)
static_assert(sizeof(NetSystemMessage) == 40);

// A service provider as the setup screen lists it: a name and the connection data that makes a
// session object use it. The data is opaque and self-sized (its first two bytes are its size).
struct NetConnection {
    std::string name;
    std::vector<uint8_t> data;
};
// The providers of this machine, in a fixed order: the typed-address provider (its name holds
// "TCP") and the local-network provider found by broadcast (its name holds "IPX").
std::vector<NetConnection> NetListConnections();
// The connection data for a typed host address, "host" or "host:port".
bool NetMakeTcpAddress(const char* text, std::vector<uint8_t>& out);
// The size the connection data says it has, or 0 when it is not connection data.
size_t NetConnectionSize(const void* data, size_t available);

// Called for each session a listing finds, then once with null when the time is up. Returning
// false stops the listing.
using NetSessionCallback = bool (*)(const NetSessionDesc* session, void* context);

class NetSession {
public:
    virtual ~NetSession() = default;
    // Hosting: desc's name, player limit, flags and application; the instance is chosen here.
    virtual NetResult Host(const NetSessionDesc& desc) = 0;
    // Joins a session found by the last listing.
    virtual NetResult Join(const NetGuid& instance, const NetGuid& application) = 0;
    // Lists the open sessions of the application, waiting at most timeoutMs (0: a short default).
    virtual NetResult ListSessions(const NetGuid& application, uint32_t timeoutMs, NetSessionCallback callback,
                                   void* context) = 0;
    virtual NetResult GetSessionDesc(NetSessionDesc& out) = 0;
    // Players get ids that are unique, non-zero and the same on every machine.
    virtual NetResult CreatePlayer(const char* name, NetPlayerId& out) = 0;
    virtual NetResult DestroyPlayer(NetPlayerId player) = 0;
    // from must be a player of this machine; to is a player or kNetAllPlayers.
    virtual NetResult Send(NetPlayerId from, NetPlayerId to, const void* data, uint32_t size) = 0;
    // The next message for a player of this machine. size: in, the buffer's size; out, the
    // message's. A message larger than the buffer stays queued (BufferTooSmall).
    virtual NetResult Receive(NetPlayerId& from, NetPlayerId& to, void* buffer, uint32_t& size) = 0;
    // Leaves the session; the object can host or join again.
    virtual NetResult Close() = 0;
    // Waits up to ms (real time) for traffic, so that a loop that polls does not spin.
    virtual void Idle(uint32_t ms) = 0;
    // The port a host listens on (0 when none): what a typed address must name.
    virtual uint16_t LocalPort() const = 0;
};

// A session object on a connection (null: one that can do nothing but fail, as before a
// provider is chosen). Null with the reason in result when the connection is bad or its
// provider cannot start.
std::unique_ptr<NetSession> NetCreate(const void* connection, NetResult& result);

// ---------------------------------------------------------------------------------------------
// The loopback network of the unit tests: endpoints of one process that reach each other
// through a hub. Time is counted in hub steps: every Receive or Idle of any endpoint is one.

struct NetFaults {
    uint32_t seed = 1;
    uint32_t dropPercent = 0;     // frames lost
    uint32_t corruptPercent = 0;  // frames with one byte changed
    uint32_t delayPercent = 0;    // frames held back a random number of steps (this reorders them)
    uint32_t maxDelaySteps = 0;
    uint32_t keepAliveSteps = 5000;  // an endpoint silent this long loses its links
};
// Returns the network's id (never 0).
uint32_t NetCreateLoopbackNetwork(const NetFaults& faults);
void NetDestroyLoopbackNetwork(uint32_t network);
// Connection data of a provider on that network.
std::vector<uint8_t> NetLoopbackConnection(uint32_t network);
// Frames the network has lost, corrupted and delayed so far (to show faults really happened).
struct NetFaultCounts {
    uint64_t dropped = 0, corrupted = 0, delayed = 0, sent = 0;
};
NetFaultCounts NetLoopbackFaultCounts(uint32_t network);

// The ENet backend reads these from the environment:
//   KELVORN_NET_PORT        the port a typed-address host listens on (0: any free port)
//   KELVORN_NET_LAN_PORT    the port of discovery on the local network
//   KELVORN_NET_TIMEOUT_MS  the keep-alive time-out
//   KELVORN_NET_FAULTS      faults beneath ENet's reliable channel: "drop=5,corrupt=5,delay=20,seed=7"
constexpr uint16_t kNetDefaultPort = 47624;
constexpr uint16_t kNetDefaultLanPort = 47625;
