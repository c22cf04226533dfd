// Bringing this machine into a network session: the service provider chosen by name among the
// session object's connections, the address built from a typed host address, the list of this
// program's open sessions, and hosting or joining one. The setup screen drives these steps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Net.h"

constexpr int kConnectionListSize = 10;
constexpr int kConnectionNameShown = 16;
constexpr int kNetPlayerNameLength = 264;
constexpr int kSessionNameSize = 260;
constexpr int kHostAddressSize = 30;

// One listed connection or session: its name, its connection data (providers) and its id
// (sessions).
struct ConnectionEntry {
    char name[kNetNameSize];
    std::vector<uint8_t> data;
    bool hasGuid;
    NetGuid guid;
};

enum ServiceProviderKind : int32_t {
    PROVIDER_TCP = 0,
    PROVIDER_IPX = 1,
    PROVIDER_ONLINE = 2,
    PROVIDER_MODEM = 3,
};

extern ConnectionEntry gConnectionList[kConnectionListSize];
extern int16_t gConnectionCount;
extern const char gServiceProviderNames[4][20];
extern char gPlayerName[kNetPlayerNameLength];
extern char gSessionName[kSessionNameSize];
extern char gHostAddress[kHostAddressSize];
extern std::vector<uint8_t> gDPlayAddress;
extern const NetGuid* gSessionGuid;

bool GetServiceProvider(int32_t kind);
bool BuildTcpAddress(const char* text, std::vector<uint8_t>& out);
void ConnectToAddress();
bool EnumConnections();
void FreeConnectionList();
bool EnumSessionList();
void SortConnectionList();
bool CreateNewSession();
bool JoinSessionIx(int32_t index);
bool JoinSessionByName(const char* name);
// The session panel's list is taken again every ten seconds while the panel shows.
void PollSessionsPeriodically();

// The setup screen's panel on top (the session list is panel 6).
extern uint8_t gSetupPanel;
constexpr uint8_t kSessionPanel = 6;
