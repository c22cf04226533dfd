// Scripted network runs. Commands, after "net":
//   host NAME PLAYERS PORTFILE  host a session on the typed-address provider; write its port
//   join ADDRESS NAME           join the session at ADDRESS ("127.0.0.1:PORT")
//   players N MS                wait until N slots are used and this machine has its own
//   chat COUNT                  send COUNT numbered chat messages that no screen shows
//   applied N MS                wait until N chat messages of the others have been applied
//   settle MS                   wait until every message sent has its receipts
//   ended MS                    wait until the network game has ended (a player left)
//   done MS                     say so, and wait until every other machine has said so too
//   pause MS                    wait MS of real time, pumping (the host stays for the others)
//   leave                       leave the network game
//   log FILE                    write what this machine applied, and its slot state
// A wait that runs out fails the command; the script then goes on.
#include "NetScript.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Comm.h"
#include "Debug.h"
#include "NetMessages.h"
#include "NetTransport.h"

namespace {

// Chat of this mode is acknowledged and shown nowhere: the test messages change no game state.
constexpr int32_t kHiddenChatMode = 27;

struct AppliedChat {
    uint32_t slot;
    uint32_t index;
    std::string text;
};
std::vector<AppliedChat> sApplied;
uint32_t sChatsSent = 0;

void RecordChat(const MessageHeader& header, const uint8_t* payload, NetPlayerId) {
    if (header.type != CHAT || header.size != sizeof(ChatPayload)) return;
    ChatPayload chat;
    std::memcpy(&chat, payload, sizeof chat);
    chat.text[sizeof chat.text - 1] = 0;
    sApplied.push_back({header.slot, header.index, chat.text});
}

constexpr const char* kDoneText = "done";

int DoneSlots() {
    int n = 0;
    for (const AppliedChat& chat : sApplied) n += chat.text == kDoneText ? 1 : 0;
    return n;
}

int UsedSlots() {
    int n = 0;
    for (const MultiPlayerRecord& p : gMultiPlayerTable) n += p.used ? 1 : 0;
    return n;
}

bool SendCacheEmpty() {
    for (const CachedMessage& e : gSendCache)
        if (e.used) return false;
    return true;
}

// A wait in real time: the other machines run at their own pace.
struct Wait {
    std::string command;
    std::chrono::steady_clock::time_point start;
};
Wait sWait;

int WaitUntil(const std::string& command, uint32_t ms, bool done) {
    if (done) {
        sWait.command.clear();
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (sWait.command != command) sWait = {command, now};
    if (now - sWait.start > std::chrono::milliseconds(ms)) {
        sWait.command.clear();
        return -1;
    }
    DPlayIdle(1);
    return 1;
}

int Host(const std::string& name, int players, const std::string& portFile) {
    const std::vector<NetConnection> providers = NetListConnections();
    if (providers.empty() || DPlayCreate(providers[0].data.data()) != NetResult::Ok) return -1;
    ResetTransportState();
    gNumPlayers = static_cast<uint8_t>(players);
    if (DPlayCreateSession(name.c_str()) != NetResult::Ok) return -1;
    if (DPlayCreatePlayer(&gMyPlayerID, "host") != NetResult::Ok) return -1;
    gNetworkGame = 1;
    gLocalPlayer = 0;
    SetPlayerUsed(0, gMyPlayerID, "host", gMessageIndex, true);
    gIsHost = 1;
    FILE* file = std::fopen(portFile.c_str(), "w");
    if (!file) return -1;
    std::fprintf(file, "%u\n", gDirectPlay2->LocalPort());
    std::fclose(file);
    return 0;
}

int Join(const std::string& address, const std::string& name) {
    std::vector<uint8_t> connection;
    if (!NetMakeTcpAddress(address.c_str(), connection) || DPlayCreate(connection.data()) != NetResult::Ok) return -1;
    ResetTransportState();
    if (DPlayOpenSession(nullptr) != NetResult::Ok) return -1;
    if (DPlayGetSessionDesc() != NetResult::Ok) return -1;
    gNumPlayers = static_cast<uint8_t>(gSessionDesc->maxPlayers);
    if (DPlayCreatePlayer(&gMyPlayerID, name.c_str()) != NetResult::Ok) return -1;
    gIsHost = 0;
    gNetworkGame = 1;
    return 0;
}

void SendChats(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        char text[kChatTextLength];
        std::snprintf(text, sizeof text, "slot %u says %u", gLocalPlayer, ++sChatsSent);
        MessageChat(text, gLocalPlayer, kHiddenChatMode, kNetAllPlayers);
    }
}

bool WriteLog(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "local=%d players=%d used=%d ended=%d sent=%u outstanding=%d\n",
                 gLocalPlayer == kNoSlot ? -1 : gLocalPlayer, gNumPlayers, UsedSlots(), gNetworkGameEnded, sChatsSent,
                 SendCacheEmpty() ? 0 : 1);
    for (const AppliedChat& chat : sApplied)
        if (chat.text != kDoneText)
            std::fprintf(file, "chat from=%u index=%u text=%s\n", chat.slot, chat.index, chat.text.c_str());
    return std::fclose(file) == 0;
}

}  // namespace

int RunNetScriptCommand(const char* command) {
    // Nothing is sent from inside a sender's wait for a free cache entry: ask again later.
    if (gInSendWait) return 1;
    gAppliedMessageObserver = RecordChat;
    std::istringstream words(command ? command : "");
    std::string verb, a, b, c;
    words >> verb >> a >> b >> c;
    const uint32_t n = static_cast<uint32_t>(std::strtoul(a.c_str(), nullptr, 10));
    const uint32_t ms = static_cast<uint32_t>(std::strtoul(b.c_str(), nullptr, 10));
    if (verb == "host") return Host(a, static_cast<int>(std::strtol(b.c_str(), nullptr, 10)), c);
    if (verb == "join") {
        // A busy machine may miss a handshake's time: try again a few times.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (Join(a, b.empty() ? "guest" : b) == 0) return 0;
            LeaveNetworkGame();
        }
        return -1;
    }
    if (verb == "players") return WaitUntil(command, ms, UsedSlots() >= int(n) && gLocalPlayer != kNoSlot);
    if (verb == "applied") return WaitUntil(command, ms, sApplied.size() - size_t(DoneSlots()) >= n);
    if (verb == "settle") return WaitUntil(command, n, SendCacheEmpty());
    if (verb == "ended") return WaitUntil(command, n, gNetworkGameEnded != 0);
    if (verb == "done") {
        if (sWait.command != command) MessageChat(kDoneText, gLocalPlayer, kHiddenChatMode, kNetAllPlayers);
        const int result = WaitUntil(command, n, DoneSlots() >= UsedSlots() - 1);
        return result;
    }
    if (verb == "pause") return WaitUntil(command, n, false) == -1 ? 0 : 1;
    if (verb == "chat") {
        SendChats(n);
        return 0;
    }
    if (verb == "leave") {
        LeaveNetworkGame();
        return 0;
    }
    if (verb == "log") return WriteLog(a) ? 0 : -1;
    DebugPrint("net : unknown command %s \n", command ? command : "");
    return -1;
}
