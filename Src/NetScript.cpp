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
//   setuphost SESSION PLAYERS PORTFILE   host as the setup screen does: the typed-address
//                               provider, the player count, then the session
//   setupjoin ADDRESS NAME SESSION       join as the setup screen does: the typed address,
//                               then the session of that name from the list
//   start FILE                  host: open the game setup, choose the scenario FILE and start it
//   started MS                  wait until the battle has begun on this machine
//   turn MS                     wait until this machine's player is to act on the map, the
//                               battle is over, or an attack has been made (the test has seen
//                               what it came for)
//   play                        on this machine's turn: leave the briefing, choose the unit
//                               nearest the enemy, move it towards the enemy and, next to one,
//                               attack it, through the routines the map's clicks call
//   endturn                     on this machine's turn: the end-turn button
// A wait that runs out fails the command; the script then goes on.
#include "NetScript.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Attack.h"
#include "Briefing.h"
#include "Calendar.h"
#include "Comm.h"
#include "Debug.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Mainmenu.h"
#include "MoveAnim.h"
#include "Mplay.h"
#include "NetMessages.h"
#include "NetTransport.h"
#include "Phase.h"
#include "Remote.h"
#include "ScenarioList.h"
#include "Undo.h"
#include "Unit.h"
#include "Unitmove.h"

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

// What the battle commands saw: the start, and the attacks made here or applied from a peer.
uint8_t sStarted = 0;
uint8_t sPlaying = 0;
uint32_t sAttacks = 0;
uint32_t sMoves = 0;
uint32_t sTypesApplied[kMessageTypeCount] = {};

void RecordChat(const MessageHeader& header, const uint8_t* payload, NetPlayerId) {
    if (header.type >= 0 && header.type < kMessageTypeCount) ++sTypesApplied[header.type];
    if (header.type == START) sStarted = 1;
    if (header.type == ATTACK_UNIT) ++sAttacks;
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

int SetupHost(const std::string& session, int players, const std::string& portFile) {
    ResetMultiplayerState();
    if (!GetServiceProvider(PROVIDER_TCP)) return -1;
    gNumPlayers = static_cast<uint8_t>(players);
    std::snprintf(gSessionName, sizeof gSessionName, "%s", session.c_str());
    std::snprintf(gPlayerName, sizeof gPlayerName, "%s", "host");
    gNetworkGame = 1;
    if (!CreateNewSession()) return -1;
    FILE* file = std::fopen(portFile.c_str(), "w");
    if (!file) return -1;
    std::fprintf(file, "%u\n", gDirectPlay2->LocalPort());
    std::fclose(file);
    return 0;
}

int SetupJoin(const std::string& address, const std::string& name, const std::string& session) {
    ResetMultiplayerState();
    std::snprintf(gHostAddress, sizeof gHostAddress, "%s", address.c_str());
    std::snprintf(gPlayerName, sizeof gPlayerName, "%s", name.c_str());
    ConnectToAddress();
    if (gSetupPanel != kSessionPanel || !JoinSessionByName(session.c_str())) return -1;
    gNetworkGame = 1;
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
    std::fprintf(file, "local=%d players=%d used=%d ended=%d sent=%u outstanding=%d moves=%u attacks=%u\n",
                 gLocalPlayer == kNoSlot ? -1 : gLocalPlayer, gNumPlayers, UsedSlots(), gNetworkGameEnded, sChatsSent,
                 SendCacheEmpty() ? 0 : 1, sMoves, sAttacks);
    for (int type = 0; type < kMessageTypeCount; ++type)
        if (sTypesApplied[type]) std::fprintf(file, "applied %s %u\n", MessageTypeName(type), sTypesApplied[type]);
    for (const AppliedChat& chat : sApplied)
        if (chat.text != kDoneText)
            std::fprintf(file, "chat from=%u index=%u text=%s\n", chat.slot, chat.index, chat.text.c_str());
    return std::fclose(file) == 0;
}

bool OnBattleScreen() {
    return gGameMode == MODE_BATTLE_MAP || gGameMode == MODE_TURN_BRIEFING;
}

bool MyTurn() {
    return gLocalPlayer < kMaxSlots && gCurrentPlayer == gLocalPlayer && OnBattleScreen();
}

int Start(const std::string& fileName) {
    if (!gIsHost) return -1;
    InitGameSetup();
    for (int16_t i = 0; i < gScenarioListCount; ++i) {
        if (gScenarioList[i].fileName && fileName == gScenarioList[i].fileName) {
            gSelectedScenario = i;
            MessageSetScenario(gScenarioList[i].fileName);
            if (!StartMultiplayerScenario()) return -1;
            sStarted = 1;
            return 0;
        }
    }
    DebugPrint("net : no scenario %s for %d players \n", fileName.c_str(), gNumPlayers);
    return -1;
}

int NearestEnemy(int32_t x, int32_t y, int32_t side, UnitRecord** found) {
    int best = 1000;
    for (int32_t player = 0; player < kPlayers; ++player) {
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            UnitRecord* u = GetUnitPtr(player, i);
            if (!u || !IsUnitOnMap(u) || u->side == side) continue;
            const int d = HexDistance(x, y, u->x, u->y);
            if (d < best) {
                best = d;
                if (found) *found = u;
            }
        }
    }
    return best;
}

bool HexHoldsUnit(int32_t x, int32_t y) {
    for (int32_t player = 0; player < kPlayers; ++player)
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i)
            if (const UnitRecord* u = GetUnitPtr(player, i); u && IsUnitOnMap(u) && u->x == x && u->y == y) return true;
    return false;
}

// One unit's go, as a player at this machine would make it with the mouse.
int Play() {
    if (!MyTurn()) return 0;
    if (gGameMode == MODE_TURN_BRIEFING) FullScreenButton();
    if (gGameMode != MODE_BATTLE_MAP) return 0;
    UnitRecord* pick = nullptr;
    int pickDistance = 1000;
    for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
        UnitRecord* u = GetUnitPtr(gLocalPlayer, i);
        if (!u || !IsUnitOnMap(u) || !(u->flags & 0x4000) || !(u->flags & 0x2000) || !u->movePoints || !u->ammo)
            continue;
        const int d = NearestEnemy(u->x, u->y, u->side, nullptr);
        if (d < pickDistance) {
            pick = u;
            pickDistance = d;
        }
    }
    if (!pick) return 0;
    if (!SetUnitActive(pick->player, pick->index, true, false)) return -1;
    int32_t bestX = -1, bestY = -1;
    int bestDistance = pickDistance;
    for (int32_t y = 0; y < gMapBlock.height && y < kMapRows; ++y) {
        for (int32_t x = 0; x < gMapBlock.width && x < kMapColumns; ++x) {
            if (GetMoveMapPoints(x, y) == 255 || HexHoldsUnit(x, y)) continue;
            const int d = NearestEnemy(x, y, pick->side, nullptr);
            if (d < bestDistance) {
                bestDistance = d;
                bestX = x;
                bestY = y;
            }
        }
    }
    if (bestX >= 0 && MoveUnitComplete(pick, bestX, bestY, true, false)) ++sMoves;
    UnitRecord* enemy = nullptr;
    const int range = NearestEnemy(pick->x, pick->y, pick->side, &enemy);
    if (enemy && range <= 1 && CanAttack(pick, enemy, range, true, false, false) &&
        PerformAttack(pick, enemy, range, false, false, true, true, false)) {
        EndUnitAction(pick, false, false);
        ++sAttacks;
    }
    return 0;
}

}  // namespace

int RunNetScriptCommand(const char* command) {
    // Nothing is sent from inside a sender's wait for a free cache entry, and nothing starts
    // inside a unit's go (its animations run frames, and with them the script): ask again later.
    if (gInSendWait || sPlaying) return 1;
    gAppliedMessageObserver = RecordChat;
    std::istringstream words(command ? command : "");
    std::string verb, a, b, c;
    words >> verb >> a >> b >> c;
    const uint32_t n = static_cast<uint32_t>(std::strtoul(a.c_str(), nullptr, 10));
    const uint32_t ms = static_cast<uint32_t>(std::strtoul(b.c_str(), nullptr, 10));
    if (verb == "setuphost") return SetupHost(a, static_cast<int>(std::strtol(b.c_str(), nullptr, 10)), c);
    if (verb == "setupjoin") {
        std::string session;
        words >> session;
        return SetupJoin(a, b, c + (session.empty() ? "" : " " + session));
    }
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
    if (verb == "start") return Start(a);
    if (verb == "started") return WaitUntil(command, n, sStarted && gTurn >= 1 && OnBattleScreen());
    if (verb == "turn")
        return WaitUntil(command, n, MyTurn() || sAttacks > 0 || gGameMode == MODE_SCENARIO_END || gNetworkGameEnded);
    if (verb == "play") {
        if (sAttacks > 0) return 0;
        sPlaying = 1;
        const int result = Play();
        sPlaying = 0;
        return result;
    }
    if (verb == "endturn") {
        if (MyTurn() && gGameMode == MODE_BATTLE_MAP) EndTurnButton();
        return 0;
    }
    DebugPrint("net : unknown command %s \n", command ? command : "");
    return -1;
}
