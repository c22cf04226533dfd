// What the network module's files share: the link beneath a session (ENet or the loopback hub),
// the connection data, and the session logic that runs over either link.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Net.h"

namespace net_internal {

enum class ProviderKind : uint8_t { Tcp = 1, Lan = 2, Loopback = 3 };

// Connection data: u16 size, u8 'K', u8 kind, then the kind's own bytes (the typed address
// text, terminated; or the loopback network's id).
struct Connection {
    ProviderKind kind = ProviderKind::Tcp;
    std::string address;   // Tcp: "host" or "host:port"; empty when none was typed
    uint32_t network = 0;  // Loopback
};
std::vector<uint8_t> EncodeConnection(const Connection& connection);
bool DecodeConnection(const void* data, size_t available, Connection& out);

// IPv4 in host order, port; the loopback hub uses port as the endpoint's number.
struct LinkAddress {
    uint32_t host = 0;
    uint16_t port = 0;
    bool operator==(const LinkAddress& other) const { return host == other.host && port == other.port; }
};

enum class LinkEventType : uint8_t { Connected, Disconnected, Data, Raw };
struct LinkEvent {
    LinkEventType type = LinkEventType::Data;
    int peer = -1;     // Connected, Disconnected, Data
    LinkAddress from;  // Raw
    std::vector<uint8_t> bytes;
};

// A reliable, ordered channel to each connected peer, plus unreliable datagrams to any address
// for finding sessions.
class Link {
public:
    virtual ~Link() = default;
    virtual bool Listen() = 0;
    virtual void StopListening() = 0;
    // Takes links that other machines open to this one, on its present address: a joiner of a
    // session whose host may move does, so that whoever takes over can be reached.
    virtual void Accept() {}
    // Where a connected peer is, as this machine sees it.
    virtual LinkAddress PeerAddress(int peer) const = 0;
    // Waits at most timeoutMs; the peer, or -1.
    virtual int Connect(const LinkAddress& to, uint32_t timeoutMs) = 0;
    // Starts a link without waiting: a Connected event for the peer follows, or a Disconnected
    // one when it cannot be made. -1 when it cannot even be started.
    virtual int Open(const LinkAddress& to) = 0;
    // Delivers what was sent, then closes.
    virtual void Disconnect(int peer) = 0;
    virtual bool Send(int peer, const uint8_t* data, size_t size) = 0;
    virtual bool Poll(LinkEvent& out) = 0;
    virtual void SendRaw(const LinkAddress& to, const uint8_t* data, size_t size) = 0;
    // Where a listing asks for sessions.
    virtual std::vector<LinkAddress> QueryTargets() = 0;
    virtual void Idle(uint32_t ms) = 0;
    virtual uint16_t LocalPort() const = 0;
    // The clock of bounded waits: real milliseconds, or loopback steps.
    virtual uint32_t NowMs() = 0;
    // The loopback hub serves every endpoint's session while any one of them waits, as a
    // network layer with a thread of its own would: a host answers a join while the joiner is
    // blocked in it, though both live on one thread of a test.
    using ServiceFn = void (*)(void* context);
    virtual void SetBackgroundService(ServiceFn, void*) {}
};

std::unique_ptr<Link> MakeEnetLink(const Connection& connection, NetResult& result);
std::unique_ptr<Link> MakeLoopbackLink(uint32_t network, NetResult& result);
std::unique_ptr<NetSession> MakeSession(std::unique_ptr<Link> link);

// Little-endian byte writing and bounds-checked reading for the module's own frames.
class Writer {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void Bytes(const void* data, size_t size) {
        if (size == 0) return;
        const size_t at = bytes.size();
        bytes.resize(at + size);
        std::memcpy(bytes.data() + at, data, size);
    }
    // A fixed field: the text cut to size - 1 and zero-filled.
    void Text(const char* text, size_t size) {
        size_t n = text ? strnlen(text, size - 1) : 0;
        Bytes(text, n);
        bytes.resize(bytes.size() + size - n, 0);
    }
    std::vector<uint8_t> bytes;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool U8(uint8_t& v) {
        if (!Need(1)) return false;
        v = data_[pos_++];
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Need(4)) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Bytes(void* out, size_t size) {
        if (!Need(size)) return false;
        std::memcpy(out, data_ + pos_, size);
        pos_ += size;
        return true;
    }
    // A fixed text field of size bytes into out (of the same size), always terminated.
    bool Text(char* out, size_t size) {
        if (!Bytes(out, size)) return false;
        out[size - 1] = 0;
        return true;
    }
    size_t Left() const { return size_ - pos_; }
    const uint8_t* Here() const { return data_ + pos_; }

private:
    bool Need(size_t n) const { return size_ - pos_ >= n; }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The module's random numbers (session instances, fault choices): seeded, reproducible.
class FaultRandom {
public:
    explicit FaultRandom(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    bool Percent(uint32_t percent) { return percent && Next() % 100 < percent; }

private:
    uint32_t state_;
};

// A fresh session instance: random bytes from the system.
NetGuid NewInstanceGuid();

}  // namespace net_internal
