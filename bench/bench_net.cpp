// The round trip of one game message and its receipt between two processes on 127.0.0.1: this
// process hosts, a child joins, and each iteration sends one message and pumps until the
// child's receipt has freed its send-cache entry.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Comm.h"
#include "NetMessages.h"
#include "NetTransport.h"

namespace {

bool SendCacheEmpty() {
    for (const CachedMessage& e : gSendCache)
        if (e.used) return false;
    return true;
}

// The joining process: pumps, and so acknowledges, until the session goes.
[[noreturn]] void RunPeer(int portPipe) {
    char text[16] = {};
    if (read(portPipe, text, sizeof text - 1) <= 0) _exit(1);
    std::vector<uint8_t> connection;
    const std::string address = std::string("127.0.0.1:") + text;
    if (!NetMakeTcpAddress(address.c_str(), connection) || DPlayCreate(connection.data()) != NetResult::Ok) _exit(1);
    if (DPlayOpenSession(nullptr) != NetResult::Ok) _exit(2);
    if (DPlayCreatePlayer(&gMyPlayerID, "peer") != NetResult::Ok) _exit(3);
    gNetworkGame = 1;
    while (gDirectPlay2) {
        PumpNetworkMessages();
        DPlayIdle(1);
    }
    _exit(0);
}

struct Session {
    pid_t peer = -1;
    bool ok = false;
};

Session Open() {
    Session s;
    int fds[2];
    if (pipe(fds) != 0) return s;
    setenv("KELVORN_NET_PORT", "0", 1);
    s.peer = fork();
    if (s.peer == 0) {
        close(fds[1]);
        RunPeer(fds[0]);
    }
    close(fds[0]);
    const std::vector<NetConnection> providers = NetListConnections();
    ResetTransportState();
    gNumPlayers = 2;
    gNetworkGame = 1;
    if (DPlayCreate(providers[0].data.data()) != NetResult::Ok || DPlayCreateSession("Bench") != NetResult::Ok ||
        DPlayCreatePlayer(&gMyPlayerID, "host") != NetResult::Ok)
        return s;
    gLocalPlayer = 0;
    SetPlayerUsed(0, gMyPlayerID, "host", gMessageIndex, true);
    gIsHost = 1;
    const std::string port = std::to_string(gDirectPlay2->LocalPort());
    if (write(fds[1], port.c_str(), port.size()) != ssize_t(port.size())) return s;
    close(fds[1]);
    // Until the peer holds its slot and has acknowledged what the join sent it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit && !(gMultiPlayerTable[1].used && SendCacheEmpty())) {
        PumpNetworkMessages();
        DPlayIdle(1);
    }
    s.ok = gMultiPlayerTable[1].used && SendCacheEmpty();
    return s;
}

void Close(Session& s) {
    LeaveNetworkGame();
    gNetworkGame = 0;
    if (s.peer > 0) {
        kill(s.peer, SIGTERM);
        waitpid(s.peer, nullptr, 0);
    }
}

void BM_MessageAndReceiptRoundTrip(benchmark::State& state) {
    Session s = Open();
    if (!s.ok) {
        state.SkipWithError("the peer did not join");
        Close(s);
        return;
    }
    int32_t minutes = 0;
    for (auto _ : state) {
        MessageTimeLimit(minutes = (minutes + 1) % 60);
        while (!SendCacheEmpty() && gDirectPlay2) PumpNetworkMessages();
    }
    Close(s);
}
BENCHMARK(BM_MessageAndReceiptRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
