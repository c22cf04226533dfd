// The only code that talks to the network session object. Every operation returns the
// session's answer unchanged, and fails without calling anything while no session object is
// open (all but DPlayCreate).
#pragma once

#include <cstdint>

#include "platform/Net.h"

// The session object, null while none is created. The network counts as open exactly while
// gDirectPlay2 is set; both name the same object.
extern NetSession* gDirectPlay;
extern NetSession* gDirectPlay2;
// The current session description, from DPlayGetSessionDesc; null when none.
extern NetSessionDesc* gSessionDesc;
// The program's application id: every session it builds carries it, so that only this
// program's sessions are listed. Null leaves the id zero.
extern const NetGuid* gAppGuid;
extern const NetGuid kKelvornAppGuid;

// Creates the session object, on a connection (a provider's connection data) or on none.
NetResult DPlayCreate(const void* connection);
NetResult DPlayClose();
NetResult DPlayCreatePlayer(NetPlayerId* player, const char* name);
// Hosts a session of that name for gNumPlayers players (host migration and keep-alive on).
NetResult DPlayCreateSession(const char* name);
NetResult DPlayDestroyPlayer(NetPlayerId player);
NetResult DPlayEnumSessions(uint32_t timeoutMs, NetSessionCallback callback, void* context, uint32_t flags);
// Replaces gSessionDesc with the current description.
NetResult DPlayGetSessionDesc();
// Joins a session by its instance id, as the last listing found it (null: any).
NetResult DPlayOpenSession(const NetGuid* instance);
NetResult DPlayReceive(NetPlayerId* from, NetPlayerId* to, uint32_t flags, void* buffer, uint32_t* size);
NetResult DPlaySend(NetPlayerId from, NetPlayerId to, uint32_t flags, const void* data, uint32_t size);
// Frees the session description and releases the session object.
NetResult DPlayRelease();

// Gives the processor back for up to ms while waiting for traffic (loops that poll).
void DPlayIdle(uint32_t ms);
