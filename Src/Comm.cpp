// The session object's wrapper: the rest of the multiplayer code goes through these.
#include "Comm.h"

#include <cstring>
#include <memory>

#include "NetTransport.h"

// Keeps the single network session object and passes calls on to it. sSession owns the object, and
// the two global pointers only refer to it from DPlayCreate until DPlayRelease. The session
// description is a separate heap copy owned here, so a pointer taken from gSessionDesc goes stale
// at the next fetch or release.
NetSession* gDirectPlay = nullptr;
NetSession* gDirectPlay2 = nullptr;
NetSessionDesc* gSessionDesc = nullptr;
// Chosen once; every machine that is to find the others' sessions carries the same.
const NetGuid kKelvornAppGuid = {
    {0x4b, 0x65, 0x6c, 0x76, 0x6f, 0x72, 0x6e, 0x2d, 0x9a, 0x31, 0x5e, 0x07, 0xc2, 0x88, 0x14, 0x6d}};
const NetGuid* gAppGuid = &kKelvornAppGuid;

static std::unique_ptr<NetSession> sSession;

static NetSessionDesc BuildSessionDesc() {
    NetSessionDesc desc;
    if (gAppGuid) desc.application = *gAppGuid;
    return desc;
}

NetResult DPlayCreate(const void* connection) {
    NetResult result = NetResult::Ok;
    std::unique_ptr<NetSession> session = NetCreate(connection, result);
    // Turns a missing object with an Ok result into Failed, so the caller cannot take Ok as
    // meaning a session exists when none does.
    if (!session) return result == NetResult::Ok ? NetResult::Failed : result;
    // The old object is released only after the new one exists, so a failed creation leaves a
    // running session untouched.
    DPlayRelease();
    sSession = std::move(session);
    gDirectPlay = gDirectPlay2 = sSession.get();
    return result;
}

// Closes the session but keeps the object: the pointers stay set, and the network still counts as
// open until DPlayRelease.
NetResult DPlayClose() {
    if (!gDirectPlay2) return NetResult::Failed;
    return gDirectPlay2->Close();
}

NetResult DPlayCreatePlayer(NetPlayerId* player, const char* name) {
    if (!gDirectPlay2) return NetResult::Failed;
    if (!player) return NetResult::InvalidParams;
    return gDirectPlay2->CreatePlayer(name, *player);
}

NetResult DPlayCreateSession(const char* name) {
    if (!gDirectPlay2) return NetResult::Failed;
    NetSessionDesc desc = BuildSessionDesc();
    desc.flags = NETSESSION_MIGRATE_HOST | NETSESSION_KEEP_ALIVE;
    desc.maxPlayers = gNumPlayers;
    // Cuts a long name to one byte less than the field. The last byte is not written, so the zero
    // ending a cut name has to be in the description already.
    if (name) std::strncpy(desc.name, name, sizeof desc.name - 1);
    return gDirectPlay2->Host(desc);
}

NetResult DPlayDestroyPlayer(NetPlayerId player) {
    if (!gDirectPlay2) return NetResult::Failed;
    return gDirectPlay2->DestroyPlayer(player);
}

NetResult DPlayEnumSessions(uint32_t timeoutMs, NetSessionCallback callback, void* context, uint32_t) {
    if (!gDirectPlay2) return NetResult::Failed;
    return gDirectPlay2->ListSessions(BuildSessionDesc().application, timeoutMs, callback, context);
}

NetResult DPlayGetSessionDesc() {
    if (!gDirectPlay2) return NetResult::Failed;
    // The old copy goes first, so after a failure gSessionDesc is null and not out of date.
    delete gSessionDesc;
    gSessionDesc = nullptr;
    NetSessionDesc desc;
    const NetResult result = gDirectPlay2->GetSessionDesc(desc);
    if (result != NetResult::Ok) return result;
    // The nothrow form lets a shortage of memory come back as a result instead of an exception.
    gSessionDesc = new (std::nothrow) NetSessionDesc(desc);
    return gSessionDesc ? NetResult::Ok : NetResult::OutOfMemory;
}

namespace {
// Carries the answer out of the listing callback; instance means something only once found is
// true.
struct FirstSession {
    NetGuid instance;
    bool found = false;
};
bool TakeFirstSession(const NetSessionDesc* session, void* context) {
    auto* first = static_cast<FirstSession*>(context);
    if (!session) return false;
    first->instance = session->instance;
    first->found = true;
    return false;
}
}  // namespace

NetResult DPlayOpenSession(const NetGuid* instance) {
    if (!gDirectPlay2) return NetResult::Failed;
    const NetSessionDesc desc = BuildSessionDesc();
    if (instance) return gDirectPlay2->Join(*instance, desc.application);
    FirstSession first;
    // The listing's own result is not looked at: whether a session was found decides between
    // joining and NoSession.
    gDirectPlay2->ListSessions(desc.application, 0, TakeFirstSession, &first);
    if (!first.found) return NetResult::NoSession;
    return gDirectPlay2->Join(first.instance, desc.application);
}

NetResult DPlayReceive(NetPlayerId* from, NetPlayerId* to, uint32_t, void* buffer, uint32_t* size) {
    if (!gDirectPlay2) return NetResult::Failed;
    // These three are dereferenced below, so null is refused here, while a null buffer is passed
    // on to the session.
    if (!from || !to || !size) return NetResult::InvalidParams;
    return gDirectPlay2->Receive(*from, *to, buffer, *size);
}

NetResult DPlaySend(NetPlayerId from, NetPlayerId to, uint32_t, const void* data, uint32_t size) {
    if (!gDirectPlay2) return NetResult::Failed;
    return gDirectPlay2->Send(from, to, data, size);
}

NetResult DPlayRelease() {
    // Comes before the test for an open object, so the description is freed even when the call
    // answers Failed.
    delete gSessionDesc;
    gSessionDesc = nullptr;
    if (!gDirectPlay2) return NetResult::Failed;
    // The pointers are cleared before the object is destroyed, so a wrapper called meanwhile finds
    // the network closed.
    gDirectPlay = gDirectPlay2 = nullptr;
    sSession.reset();
    return NetResult::Ok;
}

void DPlayIdle(uint32_t ms) {
    if (gDirectPlay2) gDirectPlay2->Idle(ms);
}
