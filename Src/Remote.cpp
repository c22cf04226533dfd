// Service providers, addresses and sessions.
#include "Remote.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "Comm.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gui.h"
#include "Init.h"
#include "NetTransport.h"
#include "Text.h"

// One table serves two listings: EnumConnections fills it with connections and their data,
// EnumSessionList with sessions and their guids. hasGuid tells them apart, and only the first
// gConnectionCount entries count.
ConnectionEntry gConnectionList[kConnectionListSize];
int16_t gConnectionCount = 0;
// GetServiceProvider indexes this by kind and looks for the text inside connection names, so the
// order must agree with the provider constants.
const char gServiceProviderNames[4][20] = {"TCP", "IPX", "Play On MPlayer", "Modem"};
char gPlayerName[kNetPlayerNameLength] = "Kelvorn Player";
char gSessionName[kSessionNameSize] = "Kelvorn Session";
char gHostAddress[kHostAddressSize] = {};
std::vector<uint8_t> gDPlayAddress;
// Points into gConnectionList and is no copy, so refilling or freeing the list changes what it
// refers to.
const NetGuid* gSessionGuid = nullptr;
uint8_t gSetupPanel = 0;

namespace {

constexpr uint32_t kJoinByNameMs = 10000;
constexpr uint32_t kSessionPollMs = 10000;

// Clearing the whole name first leaves no tail of a longer one. At most sizeof entry.name - 1
// bytes are copied, so the terminator stays; a null name gives an empty one.
void StoreName(ConnectionEntry& entry, const char* name, size_t limit) {
    std::memset(entry.name, 0, sizeof entry.name);
    if (name) std::memcpy(entry.name, name, strnlen(name, std::min(limit, sizeof entry.name - 1)));
}

// Called once per session found; returning false ends the listing, which also happens when the
// table is full.
bool EnumSessionsCallback(const NetSessionDesc* session, void*) {
    // The time is up: the listing is over.
    if (!session) return false;
    if (gConnectionCount >= kConnectionListSize) return false;
    ConnectionEntry& entry = gConnectionList[gConnectionCount++];
    StoreName(entry, session->name, sizeof session->name);
    entry.hasGuid = true;
    entry.guid = session->instance;
    return true;
}

}  // namespace

// Clears every slot, not just those in use, so no data or guid of an earlier listing remains.
void FreeConnectionList() {
    for (ConnectionEntry& entry : gConnectionList) {
        std::memset(entry.name, 0, sizeof entry.name);
        entry.data.clear();
        entry.hasGuid = false;
        entry.guid = NetGuid{};
    }
    gConnectionCount = 0;
}

bool EnumConnections() {
    gConnectionCount = 0;
    DPlayCreate(nullptr);
    for (const NetConnection& connection : NetListConnections()) {
        // A connection without a name ends the list, even if others follow it.
        if (connection.name.empty() || gConnectionCount >= kConnectionListSize) break;
        ConnectionEntry& entry = gConnectionList[gConnectionCount++];
        StoreName(entry, connection.name.c_str(), kConnectionNameShown);
        entry.data = connection.data;
        entry.hasGuid = false;
    }
    return gConnectionCount > 0;
}

// Works through the shared list and empties it again on the way out, so any session listing held
// before is gone afterwards.
bool GetServiceProvider(int32_t kind) {
    if (kind < 0 || kind > PROVIDER_MODEM) return false;
    DPlayRelease();
    FreeConnectionList();
    EnumConnections();
    bool result = false;
    for (int16_t i = 0; i < gConnectionCount; ++i) {
        if (!std::strstr(gConnectionList[i].name, gServiceProviderNames[kind])) continue;
        if (DPlayCreate(gConnectionList[i].data.data()) == NetResult::Ok) {
            result = true;
        } else {
            DebugPrint("ERROR : Failure in GetServiceProvider %d %s \n", kind, gConnectionList[i].name);
        }
        // The first connection whose name matches decides; if it cannot be opened, later matches
        // are not tried.
        break;
    }
    FreeConnectionList();
    return result;
}

// Whenever this returns false, out is empty, whatever NetMakeTcpAddress may have put there.
bool BuildTcpAddress(const char* text, std::vector<uint8_t>& out) {
    out.clear();
    if (!text || !NetMakeTcpAddress(text, out)) {
        out.clear();
        return false;
    }
    return true;
}

void ConnectToAddress() {
    if (!gHostAddress[0]) return;
    gHostAddress[sizeof gHostAddress - 1] = 0;
    // The address is built before the release, so a text that cannot be turned into one leaves the
    // current connection as it was.
    if (!BuildTcpAddress(gHostAddress, gDPlayAddress)) {
        DebugPrint("ERROR : create address failed \n");
        return;
    }
    DPlayRelease();
    if (DPlayCreate(gDPlayAddress.data()) != NetResult::Ok) {
        EndGame(__LINE__, "Mplay");
        return;
    }
    // The result is ignored on purpose of the flow: the session panel opens even with an empty
    // list, and PollSessionsPeriodically then refreshes it.
    EnumSessionList();
    gSetupPanel = kSessionPanel;
    RequestRedraw(false);
}

// Rebuilds and sorts the list, so an index taken before this call may name another session
// afterwards.
bool EnumSessionList() {
    FreeConnectionList();
    DPlayEnumSessions(0, EnumSessionsCallback, nullptr, 0);
    if (gConnectionCount == 0) return false;
    SortConnectionList();
    return true;
}

// A bubble sort that ignores case. Each pass moves the last name to the end, so with three entries
// the first pass compares two pairs and the second only one. Equal names keep their order.
void SortConnectionList() {
    const int16_t n = gConnectionCount < kConnectionListSize ? gConnectionCount : kConnectionListSize;
    for (int16_t pass = 0; pass + 1 < n; ++pass) {
        for (int16_t i = 0; i + 1 < n - pass; ++i) {
            if (strcasecmp(gConnectionList[i].name, gConnectionList[i + 1].name) > 0)
                std::swap(gConnectionList[i], gConnectionList[i + 1]);
        }
    }
}

// The session must exist before the player is created in it, and the player's id must be known
// before slot 0 is marked used. gIsHost is set only once all of it has worked.
bool CreateNewSession() {
    FlipToGDI();
    if (DPlayCreateSession(gSessionName) != NetResult::Ok) return false;
    if (DPlayCreatePlayer(&gMyPlayerID, gPlayerName) != NetResult::Ok) return false;
    gLocalPlayer = 0;
    SetPlayerUsed(0, gMyPlayerID, gPlayerName, gMessageIndex, false);
    gIsHost = 1;
    return true;
}

bool JoinSessionIx(int32_t index) {
    if (index < 0 || index >= gConnectionCount || index >= kConnectionListSize || !gConnectionList[index].hasGuid)
        return false;
    gSessionGuid = &gConnectionList[index].guid;
    if (DPlayOpenSession(gSessionGuid) != NetResult::Ok) {
        ShowRequester(GetText(TEXT_GUI, 461), false);
        RequestRedraw(false);
        return false;
    }
    if (DPlayGetSessionDesc() != NetResult::Ok || !gSessionDesc) {
        DebugPrint("Join Session Ix failed \n");
        return false;
    }
    // The cap comes before the narrowing: 300 cast straight to uint8_t would turn into 44.
    gNumPlayers = static_cast<uint8_t>(gSessionDesc->maxPlayers > kMaxSlots ? kMaxSlots : gSessionDesc->maxPlayers);
    if (DPlayCreatePlayer(&gMyPlayerID, gPlayerName) != NetResult::Ok) {
        DebugMessageBox("DPlayCreatePlayer failed \n");
        return false;
    }
    gIsHost = 0;
    return true;
}

// Blocks until the name turns up or kJoinByNameMs has passed. The name must match exactly, case
// included, and the first match settles the result, even when joining it fails.
bool JoinSessionByName(const char* name) {
    if (!name) return false;
    const uint32_t start = GetTickMs();
    // Subtracting unsigned ticks gives the right elapsed time even if the counter wraps past zero
    // meanwhile.
    while (GetTickMs() - start < kJoinByNameMs) {
        if (EnumSessionList()) {
            for (int16_t i = 0; i < gConnectionCount; ++i)
                if (std::strcmp(gConnectionList[i].name, name) == 0) return JoinSessionIx(i);
        }
        DPlayIdle(10);
    }
    return false;
}

void PollSessionsPeriodically() {
    static uint32_t last = 0;
    if (gSetupPanel != kSessionPanel) return;
    const uint32_t now = GetTickMs();
    // last starts at 0, so the first listing waits until the tick counter itself has reached
    // kSessionPollMs.
    if (now - last < kSessionPollMs) return;
    last = now;
    const int16_t before = gConnectionCount;
    EnumSessionList();
    // Only a change in the number of sessions asks for a redraw.
    if (gConnectionCount != before) RequestRedraw(false);
}
