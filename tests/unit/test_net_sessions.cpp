// Providers, addresses and sessions: the session list is sorted by name without regard to case
// and keeps DirectPlay's order for names equal but for case; a join takes the listed session's
// id and the session's player limit; bad choices and empty addresses do nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Comm.h"
#include "HeadlessDisplay.h"
#include "NetTransport.h"
#include "Remote.h"
#include "platform/Net.h"

namespace {

// Loopback network without faults, set up anew for each test that uses this fixture. The transport
// and the session list are globals that outlive a test, so they are cleared both before and after;
// what one test joined or hosted must not show up in the next.
class NetSessionsTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        network_ = NetCreateLoopbackNetwork(NetFaults{});
        ResetTransportState();
        FreeConnectionList();
    }
    // The order matters: the game and the peers in hosts_ give up their sessions first, and the
    // network they run on is destroyed after them.
    void TearDown() override {
        LeaveNetworkGame();
        hosts_.clear();
        FreeConnectionList();
        ResetTransportState();
        gNumPlayers = 0;
        gIsHost = 0;
        NetDestroyLoopbackNetwork(network_);
        HeadlessDisplayTest::TearDown();
    }
    // Another machine hosts a session of that name.
    void PeerHosts(const char* name, uint32_t players) {
        NetResult result;
        const std::vector<uint8_t> conn = NetLoopbackConnection(network_);
        // hosts_ owns the session. Held in a local it would be destroyed on return, before the
        // test could list it.
        hosts_.push_back(NetCreate(conn.data(), result));
        NetSessionDesc desc;
        desc.application = kKelvornAppGuid;
        desc.maxPlayers = players;
        std::snprintf(desc.name, sizeof desc.name, "%s", name);
        // ASSERT in a helper returns from the helper alone; the calling test runs on, marked as
        // failed.
        ASSERT_EQ(hosts_.back()->Host(desc), NetResult::Ok);
        NetPlayerId id;
        ASSERT_EQ(hosts_.back()->CreatePlayer("host", id), NetResult::Ok);
    }
    uint32_t network_ = 0;
    std::vector<std::unique_ptr<NetSession>> hosts_;
};

// Byte 0 of each id records the place an entry was put in at, so a test can tell after sorting
// where it came from. There is no bounds check here: the names must fit the list.
void SetEntries(const std::vector<std::string>& names) {
    FreeConnectionList();
    for (const std::string& name : names) {
        ConnectionEntry& e = gConnectionList[gConnectionCount];
        std::snprintf(e.name, sizeof e.name, "%s", name.c_str());
        e.hasGuid = true;
        e.guid.bytes[0] = uint8_t(gConnectionCount);
        ++gConnectionCount;
    }
}

}  // namespace

TEST(NetSessionList, SortsByNameIgnoringCaseAndKeepsTheOrderOfEqualNames) {
    SetEntries({"bravo", "Alpha", "charlie", "ALPHA", "alpha"});
    SortConnectionList();
    const char* want[] = {"Alpha", "ALPHA", "alpha", "bravo", "charlie"};
    // Places before sorting: bravo 0, Alpha 1, charlie 2, ALPHA 3, alpha 4. The three equal names
    // stay as 1, 3, 4, then come 0 and 2.
    const uint8_t ids[] = {1, 3, 4, 0, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(gConnectionList[i].name, want[i]);
        EXPECT_EQ(gConnectionList[i].guid.bytes[0], ids[i]) << "whole entries move together";
    }
    FreeConnectionList();
}

TEST(NetSessionList, BadChoicesAndEmptyAddressesDoNothing) {
    FreeConnectionList();
    EXPECT_FALSE(JoinSessionIx(-1));
    EXPECT_FALSE(JoinSessionIx(0));
    SetEntries({"one"});
    // With one entry, 0 is the sole valid choice, so 1 is the first beyond the end.
    EXPECT_FALSE(JoinSessionIx(1));
    EXPECT_FALSE(JoinSessionIx(kConnectionListSize));
    EXPECT_FALSE(GetServiceProvider(4));
    EXPECT_FALSE(GetServiceProvider(-1));
    gHostAddress[0] = 0;
    gSetupPanel = 0;
    ConnectToAddress();
    EXPECT_EQ(gSetupPanel, 0);
    EXPECT_EQ(gDirectPlay2, nullptr);
    FreeConnectionList();
}

TEST(NetProviders, TheTypedAddressProviderIsFoundByItsNameAndNamesAreCut) {
    ASSERT_TRUE(EnumConnections());
    ASSERT_GE(gConnectionCount, 1);
    for (int16_t i = 0; i < gConnectionCount; ++i)
        EXPECT_LE(std::strlen(gConnectionList[i].name), size_t(kConnectionNameShown));
    FreeConnectionList();
    // The list was freed just above, so the provider can't come from the earlier enumeration.
    EXPECT_TRUE(GetServiceProvider(PROVIDER_TCP));
    EXPECT_NE(gDirectPlay2, nullptr);
    EXPECT_EQ(gConnectionCount, 0) << "the list is freed after the choice";
    EXPECT_FALSE(GetServiceProvider(PROVIDER_MODEM));
    // No fixture cleans up after this test, so it closes the transport itself.
    DPlayRelease();
}

TEST_F(NetSessionsTest, ListsOnlyThisProgramsSessionsSortedAndJoinsOne) {
    PeerHosts("zulu", 3);
    PeerHosts("Mike", 2);
    const std::vector<uint8_t> conn = NetLoopbackConnection(network_);
    ASSERT_EQ(DPlayCreate(conn.data()), NetResult::Ok);
    ASSERT_TRUE(EnumSessionList());
    ASSERT_EQ(gConnectionCount, 2);
    EXPECT_STREQ(gConnectionList[0].name, "Mike");
    EXPECT_STREQ(gConnectionList[1].name, "zulu");
    std::snprintf(gPlayerName, sizeof gPlayerName, "%s", "guest");
    // Entry 1 is zulu, hosted first but sorted second. Its limit of 3, against Mike's 2, shows
    // that the right session was joined.
    ASSERT_TRUE(JoinSessionIx(1));
    EXPECT_EQ(gNumPlayers, 3);
    EXPECT_EQ(gIsHost, 0);
    EXPECT_NE(gMyPlayerID, 0u);
    // The pointer leads into the list itself, so it is good only while that entry stays in place.
    EXPECT_EQ(gSessionGuid, &gConnectionList[1].guid);
}

TEST_F(NetSessionsTest, HostingMakesThisMachineSlotZero) {
    const std::vector<uint8_t> conn = NetLoopbackConnection(network_);
    ASSERT_EQ(DPlayCreate(conn.data()), NetResult::Ok);
    // Set before hosting, because CreateNewSession takes no arguments and the limit read back
    // below comes from here.
    gNumPlayers = 2;
    std::snprintf(gSessionName, sizeof gSessionName, "%s", "Test Session");
    std::snprintf(gPlayerName, sizeof gPlayerName, "%s", "Kelvorn Player");
    ASSERT_TRUE(CreateNewSession());
    EXPECT_EQ(gIsHost, 1);
    EXPECT_EQ(gLocalPlayer, 0);
    EXPECT_TRUE(gMultiPlayerTable[0].used);
    EXPECT_STREQ(gMultiPlayerTable[0].name, "Kelvorn Player");
    ASSERT_EQ(DPlayGetSessionDesc(), NetResult::Ok);
    EXPECT_STREQ(gSessionDesc->name, "Test Session");
    EXPECT_EQ(gSessionDesc->maxPlayers, 2u);
}
