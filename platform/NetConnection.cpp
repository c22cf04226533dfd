// Service providers and their connection data, and the creation of a session object on one.
#include <algorithm>
#include <cstring>

#include "NetInternal.h"

bool NetGuid::operator==(const NetGuid& other) const {
    return std::memcmp(bytes, other.bytes, kNetGuidSize) == 0;
}

// A default-made NetGuid is zero, as its bytes are initialised to 0.
bool NetGuid::IsZero() const {
    for (uint8_t b : bytes)
        if (b) return false;
    return true;
}

// The switch has no default, so a compiler that checks enum switches can point out a new NetResult
// without a name. Values outside the enum fall through to "unknown".
const char* NetResultName(NetResult result) {
    switch (result) {
        case NetResult::Ok:
            return "ok";
        case NetResult::NoMessage:
            return "no message";
        case NetResult::BufferTooSmall:
            return "buffer too small";
        case NetResult::NotOpen:
            return "not open";
        case NetResult::Failed:
            return "failed";
        case NetResult::InvalidParams:
            return "invalid parameters";
        case NetResult::InvalidPlayer:
            return "invalid player";
        case NetResult::NoSession:
            return "no session";
        case NetResult::SessionFull:
            return "session full";
        case NetResult::Timeout:
            return "time-out";
        case NetResult::OutOfMemory:
            return "out of memory";
    }
    return "unknown";
}

namespace net_internal {

// The header is the total size in two bytes, low byte first, then 'K', then the provider kind.
constexpr size_t kConnectionHeader = 4;
// The longest record is 4 + 255 + 1 = 260 bytes, so its size needs the second size byte: 260 is
// stored as 4, 1.
constexpr size_t kMaxAddressText = 255;

// The payload is a four-byte network id for loopback and a terminated address for the other kinds.
// The address "host" gives 4 + 4 + 1 = 9 bytes. DecodeConnection reads the same layout, so the two
// must change together.
std::vector<uint8_t> EncodeConnection(const Connection& connection) {
    uint8_t bytes[kConnectionHeader + kMaxAddressText + 1] = {};
    size_t size = kConnectionHeader;
    bytes[2] = 'K';
    bytes[3] = uint8_t(connection.kind);
    if (connection.kind == ProviderKind::Loopback) {
        // Written low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i) bytes[size++] = uint8_t(connection.network >> (8 * i));
    } else {
        // Longer text would be cut here without a sign, which is why NetMakeTcpAddress refuses it
        // beforehand.
        const size_t n = std::min(connection.address.size(), kMaxAddressText);
        std::memcpy(bytes + size, connection.address.data(), n);
        // The terminator needs no write because the whole buffer starts zeroed.
        size += n + 1;  // and its terminator
    }
    bytes[0] = uint8_t(size);
    bytes[1] = uint8_t(size >> 8);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// Writes out only on success; a refused record leaves it as it was.
bool DecodeConnection(const void* data, size_t available, Connection& out) {
    const size_t size = NetConnectionSize(data, available);
    if (size == 0) return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The reader is bounded by the size the record states, not by available, so bytes after the
    // record are not read as part of it.
    Reader r(p + kConnectionHeader, size - kConnectionHeader);
    Connection c;
    switch (p[3]) {
        case uint8_t(ProviderKind::Loopback):
            c.kind = ProviderKind::Loopback;
            if (!r.U32(c.network)) return false;
            break;
        case uint8_t(ProviderKind::Tcp):
        case uint8_t(ProviderKind::Lan): {
            c.kind = ProviderKind(p[3]);
            const char* text = reinterpret_cast<const char*>(r.Here());
            const size_t n = strnlen(text, r.Left());
            // No zero was found within the record. A bare header fails here too (0 == 0), while an
            // empty address passes with n = 0 and one byte left, as the entries of
            // NetListConnections need.
            if (n == r.Left()) return false;  // not terminated
            c.address.assign(text, n);
            break;
        }
        default:
            return false;
    }
    out = c;
    return true;
}

}  // namespace net_internal

// Checks that four bytes are there before it reads any. 0 can stand for "not connection data"
// because a valid size is at least 4. available may exceed the stated size, but not fall short of
// it.
size_t NetConnectionSize(const void* data, size_t available) {
    if (!data || available < net_internal::kConnectionHeader) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    const size_t size = size_t(p[0]) | size_t(p[1]) << 8;
    if (size < net_internal::kConnectionHeader || size > available || p[2] != 'K') return 0;
    return size;
}

std::vector<NetConnection> NetListConnections() {
    using namespace net_internal;
    std::vector<NetConnection> list;
    Connection tcp;
    tcp.kind = ProviderKind::Tcp;
    // Both entries carry an empty address, five bytes in all. For the typed-address provider, the
    // record with a real host comes from NetMakeTcpAddress.
    list.push_back({"TCP/IP (UDP, typed address)", EncodeConnection(tcp)});
    Connection lan;
    lan.kind = ProviderKind::Lan;
    // There is no IPX here: the local network is searched by UDP broadcast in its place.
    list.push_back({"IPX (local network broadcast)", EncodeConnection(lan)});
    return list;
}

// Checks only that the text is present and fits. Its form, such as a port after the colon, is
// checked when ParseAddress reads it, so a true result does not mean that the host exists.
bool NetMakeTcpAddress(const char* text, std::vector<uint8_t>& out) {
    using namespace net_internal;
    if (!text || !*text || std::strlen(text) > kMaxAddressText) return false;
    Connection tcp;
    tcp.kind = ProviderKind::Tcp;
    tcp.address = text;
    out = EncodeConnection(tcp);
    return true;
}

std::vector<uint8_t> NetLoopbackConnection(uint32_t network) {
    using namespace net_internal;
    Connection c;
    c.kind = ProviderKind::Loopback;
    c.network = network;
    return EncodeConnection(c);
}

// A session object before a provider is chosen: everything fails.
namespace {
// Lets a caller hold a session object before choosing a provider: each call that returns a result
// gives NotOpen, and there is no network behind it.
class ClosedSession final : public NetSession {
public:
    NetResult Host(const NetSessionDesc&) override { return NetResult::NotOpen; }
    NetResult Join(const NetGuid&, const NetGuid&) override { return NetResult::NotOpen; }
    NetResult ListSessions(const NetGuid&, uint32_t, NetSessionCallback, void*) override { return NetResult::NotOpen; }
    NetResult GetSessionDesc(NetSessionDesc&) override { return NetResult::NotOpen; }
    NetResult CreatePlayer(const char*, NetPlayerId& out) override {
        // 0 is never a player's id, so a caller that ignores the result does not go on with a
        // stale one.
        out = 0;
        return NetResult::NotOpen;
    }
    NetResult DestroyPlayer(NetPlayerId) override { return NetResult::NotOpen; }
    NetResult Send(NetPlayerId, NetPlayerId, const void*, uint32_t) override { return NetResult::NotOpen; }
    NetResult Receive(NetPlayerId&, NetPlayerId&, void*, uint32_t&) override { return NetResult::NotOpen; }
    NetResult Close() override { return NetResult::NotOpen; }
    void Idle(uint32_t) override {}
    uint16_t LocalPort() const override { return 0; }
};
}  // namespace

std::unique_ptr<NetSession> NetCreate(const void* connection, NetResult& result) {
    using namespace net_internal;
    result = NetResult::Ok;
    // No connection is not an error: result stays Ok, and the returned object itself answers
    // NotOpen.
    if (!connection) return std::make_unique<ClosedSession>();
    Connection c;
    // The caller passes no length, so the bound is one more than the largest size two bytes can
    // state, 65535. The data must really hold as many bytes as its header says.
    if (!DecodeConnection(connection, 1u << 16, c)) {
        result = NetResult::InvalidParams;
        return nullptr;
    }
    // result goes to the maker of the link, which gives the reason when it returns null.
    std::unique_ptr<Link> link =
        c.kind == ProviderKind::Loopback ? MakeLoopbackLink(c.network, result) : MakeEnetLink(c, result);
    if (!link) return nullptr;
    return MakeSession(std::move(link));
}
