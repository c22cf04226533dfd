// The game messages' payloads, senders and appliers, and the slots and start of a network game:
// what a peer sends is checked before anything is touched; senders send only in a network game
// and put each field where the peers read it; the host's buttons keep their bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Comm.h"
#include "HexCapture.h"
#include "Mplay.h"
#include "NetMessages.h"
#include "NetTransport.h"
#include "Random.h"
#include "SampleBattleFixture.h"
#include "Unit.h"
#include "platform/Net.h"

namespace {

// Everything an applier could change, to see that a refused message changed nothing.
struct GameState {
    // Held as raw bytes, so that whole tables can be compared without a comparison for each record
    // type, and a change in a field no test thinks of still shows.
    std::vector<uint8_t> units, players, prestige, slots, modifiers;
    uint16_t timeLimit;
    uint8_t numPlayers, local;
    int16_t currentPlayer, currentUnit;
    // Two pointers in the braces select the vector's range constructor, which copies the n bytes.
    // The snapshot therefore keeps its values when the tables change later.
    static std::vector<uint8_t> Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        return {b, b + n};
    }
    // The values are matched to the members by position, so the order here has to follow the
    // declarations above. Two swapped tables would still compile.
    static GameState Take() {
        return {Bytes(gUnitTable, sizeof gUnitTable),
                Bytes(gPlayerTable, sizeof gPlayerTable),
                Bytes(gPrestige, sizeof gPrestige),
                Bytes(gMultiPlayerTable, sizeof gMultiPlayerTable),
                Bytes(gPrestigeModifiers, sizeof gPrestigeModifiers),
                gTimeLimit,
                gNumPlayers,
                gLocalPlayer,
                gCurrentPlayer,
                gCurrentUnit};
    }
    bool operator==(const GameState&) const = default;
};

// The types whose payload has a fixed size and an applier of this file.
std::vector<int16_t> FixedSizeTypes() {
    // Types of variable size are skipped because there is no exact size to miss by one byte, and
    // types without an applier because there is nothing to call.
    std::vector<int16_t> out;
    for (int16_t type = 0; type < kMessageTypeCount; ++type)
        if (kMessagePayloadSize[type] != kVariableSize && gMessageAppliers[type]) out.push_back(type);
    return out;
}

class NetMessagesBattleTest : public SampleBattleTest {
protected:
    // The battle tests call the appliers directly and stay out of network mode, so what they see
    // comes from the payload they pass and not from traffic.
    void SetUp() override {
        SampleBattleTest::SetUp();
        ResetTransportState();
        gNetworkGame = 0;
    }
    void TearDown() override {
        gNetworkGame = 0;
        ResetTransportState();
        SampleBattleTest::TearDown();
    }
};

}  // namespace

TEST(NetMessageSizes, EveryPayloadRecordHasItsTypesSize) {
    // The size table and the payload structs have to agree to the byte, since the receiving side
    // compares a message's length with the table. Adding a field to a struct means changing its
    // table entry as well. Three types share UnitRefPayload, which holds no more than a player and
    // a row.
    const struct {
        int16_t type;
        size_t size;
    } cases[] = {
        {MOVE_UNIT, sizeof(MoveUnitPayload)},
        {END_OF_TURN, sizeof(EndTurnPayload)},
        {ATTACK_UNIT, sizeof(AttackUnitPayload)},
        {SET_SEED, sizeof(SetSeedPayload)},
        {CHANGE_MOUNT, sizeof(ChangeMountPayload)},
        {DISEMBARK, sizeof(DisembarkPayload)},
        {EMBARK, sizeof(UnitRefPayload)},
        {SUPPLY, sizeof(UnitRefPayload)},
        {PURCHASE, sizeof(PurchasePayload)},
        {PLACE_UNIT, sizeof(PlaceUnitPayload)},
        {PICKUP_UNIT, sizeof(UnitRefPayload)},
        {REPLACEMENTS, sizeof(ReplacementsPayload)},
        {DESTROY_UNIT, sizeof(DestroyUnitPayload)},
        {SET_ACTIVE_UNIT, sizeof(SetActiveUnitPayload)},
        {ABORT_MOVE, sizeof(AbortMovePayload)},
        {SET_PLAYER, sizeof(SetPlayerPayload)},
        {SELL_UNIT, sizeof(SellUnitPayload)},
        {SWAP_PLAYERS, sizeof(SwapPlayersPayload)},
        {PLAYER_QUIT, sizeof(PlayerQuitPayload)},
        {AIR_MISSION, sizeof(AirMissionPayload)},
        {FIRE_HIDDEN_ADA, sizeof(FireHiddenADAPayload)},
        {TRIGGER, sizeof(TriggerPayload)},
    };
    for (const auto& c : cases) EXPECT_EQ(kMessagePayloadSize[c.type], int32_t(c.size)) << MessageTypeName(c.type);
    // Every type but the transport's own two has its applier.
    for (int16_t type = 0; type < kMessageTypeCount; ++type)
        EXPECT_EQ(gMessageAppliers[type] != nullptr, type != RECEIPT && type != RESEND_MESSAGE)
            << MessageTypeName(type);
}

// A payload of the wrong size, or none, is refused by every applier and changes nothing, even
// in the middle of a battle whose units it could name.
TEST_F(NetMessagesBattleTest, AppliersRefuseWrongSizesAndMissingPayloads) {
    StartFirstBattle(0, 0);
    const GameState before = GameState::Take();
    // Zeros are plausible contents: they name player 0, row 0 and hex (0, 0). The refusals below
    // thus have to come from the length or the null pointer.
    std::vector<uint8_t> zeros(1200, 0);
    for (int16_t type : FixedSizeTypes()) {
        const uint32_t size = uint32_t(kMessagePayloadSize[type]);
        MessageApplier apply = gMessageAppliers[type];
        // INC_COUNTER is left out of the check with one byte too few. It still has to refuse one
        // byte too many, a length of 0 and a null payload.
        if (type != INC_COUNTER) {
            EXPECT_FALSE(apply(size - 1, zeros.data(), true)) << MessageTypeName(type);
        }
        EXPECT_FALSE(apply(size + 1, zeros.data(), true)) << MessageTypeName(type);
        EXPECT_FALSE(apply(0, zeros.data(), true)) << MessageTypeName(type);
        EXPECT_FALSE(apply(size, nullptr, true)) << MessageTypeName(type);
        // Compared after each type, so a failure names the applier that changed something.
        EXPECT_TRUE(GameState::Take() == before) << MessageTypeName(type);
    }
    // The start message ends in a file name of varying length, so the check is against its fixed
    // part: one byte less than that is refused, and so is a null payload.
    EXPECT_FALSE(PlayStartMsg(kStartFixedSize - 1, zeros.data(), true));
    EXPECT_FALSE(PlayStartMsg(kStartFixedSize, nullptr, true));
}

// Every unit, slot and hex a peer names is looked up safely: players beyond 3, rows beyond 99,
// free rows and hexes off the map are refused, and nothing changes.
TEST_F(NetMessagesBattleTest, UnitsSlotsAndHexesFromAPeerAreChecked) {
    StartFirstBattle(0, 0);
    // Any unit of player 0 standing on the map will do. It supplies valid values for the fields
    // that are not under test.
    const UnitRecord* real = nullptr;
    for (int32_t i = 0; i < kUnitsPerPlayer && !real; ++i)
        if (const UnitRecord* u = GetUnitPtr(0, i); u && IsUnitOnMap(u)) real = u;
    ASSERT_NE(real, nullptr);
    // A free row lies inside the table and passes a plain range check, so it needs a case of its
    // own. The search runs down from the last row.
    int32_t freeRow = -1;
    for (int32_t i = kUnitsPerPlayer - 1; i >= 0 && freeRow < 0; --i)
        if (GetUnitPtr(0, i)->status == UNIT_FREE) freeRow = i;
    ASSERT_GE(freeRow, 0);
    const GameState before = GameState::Take();

    struct Unit {
        uint16_t player, row;
    };
    // Players 4 and 255 lie beyond 0 to 3, and rows 100 and 0xFFFF beyond 0 to 99. The last pair
    // is within range but names a row without a unit.
    const Unit badUnits[] = {{4, 0}, {255, 0}, {0, 100}, {0, 0xFFFF}, {0, uint16_t(freeRow)}};
    for (const Unit& u : badUnits) {
        // Some payloads hold the player in one byte and others in two. The values used here, up to
        // 255, fit both.
        const uint8_t p = uint8_t(u.player);
        // The hex is that of a real unit, so the unit reference is the one thing wrong with the
        // message.
        MoveUnitPayload move{u.player, u.row, real->x, real->y};
        EXPECT_FALSE(PlayMoveUnitMsg(sizeof move, reinterpret_cast<uint8_t*>(&move), true));
        AttackUnitPayload attack{};
        attack.attackerPlayer = p;
        attack.attacker = u.row;
        attack.defenderPlayer = real->player;
        attack.defender = uint16_t(real->index);
        EXPECT_FALSE(PlayAttackUnit(sizeof attack, reinterpret_cast<uint8_t*>(&attack), true));
        // The bad unit is tried as the attacker and then as the defender. The fields are exchanged
        // through copies because some stand at odd offsets in the payload, attacker at byte 1 for
        // example, and cannot be bound to the references std::swap takes.
        const auto attackerPlayer = attack.attackerPlayer;
        attack.attackerPlayer = attack.defenderPlayer;
        attack.defenderPlayer = attackerPlayer;
        const uint16_t attacker = attack.attacker;
        attack.attacker = attack.defender;
        attack.defender = attacker;
        EXPECT_FALSE(PlayAttackUnit(sizeof attack, reinterpret_cast<uint8_t*>(&attack), true));
        // One payload serves three appliers, as embarking, supplying and picking up need nothing
        // beyond the unit.
        UnitRefPayload ref{p, u.row};
        EXPECT_FALSE(PlayEmbark(sizeof ref, reinterpret_cast<uint8_t*>(&ref), true));
        EXPECT_FALSE(PlaySupply(sizeof ref, reinterpret_cast<uint8_t*>(&ref), true));
        EXPECT_FALSE(PlayPickUpUnit(sizeof ref, reinterpret_cast<uint8_t*>(&ref), true));
        DisembarkPayload off{p, u.row, real->x, real->y};
        EXPECT_FALSE(PlayDisembark(sizeof off, reinterpret_cast<uint8_t*>(&off), true));
        ChangeMountPayload mount{p, u.row, 0, real->baseEquip};
        EXPECT_FALSE(PlayChangeMount(sizeof mount, reinterpret_cast<uint8_t*>(&mount), true));
        PlaceUnitPayload place{real->x, real->y, p, u.row, 0};
        EXPECT_FALSE(PlayPlaceUnit(sizeof place, reinterpret_cast<uint8_t*>(&place), true));
        ReplacementsPayload repl{p, 5, 300, u.row, 10};
        EXPECT_FALSE(PlayReplacements(sizeof repl, reinterpret_cast<uint8_t*>(&repl), true));
        DestroyUnitPayload destroy{p, u.row, 1};
        EXPECT_FALSE(PlayDestroyUnit(sizeof destroy, reinterpret_cast<uint8_t*>(&destroy), true));
        SetActiveUnitPayload active{p, u.row, 1};
        EXPECT_FALSE(PlaySetUnitActive(sizeof active, reinterpret_cast<uint8_t*>(&active), true));
        AbortMovePayload abort{};
        abort.player = p;
        abort.unit = u.row;
        EXPECT_FALSE(PlayAbortMove(sizeof abort, reinterpret_cast<uint8_t*>(&abort), true));
        SellUnitPayload sell{p, u.row, 100};
        EXPECT_FALSE(PlaySellUnit(sizeof sell, reinterpret_cast<uint8_t*>(&sell), true));
        FireHiddenADAPayload ada{};
        ada.player = u.player;
        ada.unit = u.row;
        EXPECT_FALSE(PlayFireHiddenADA(sizeof ada, reinterpret_cast<uint8_t*>(&ada), true));
        TriggerPayload trigger{};
        trigger.player = u.player;
        trigger.unit = u.row;
        trigger.x = real->x;
        trigger.y = real->y;
        EXPECT_FALSE(PlayGoodTrigger(sizeof trigger, reinterpret_cast<uint8_t*>(&trigger), true));
        AirMissionPayload air{};
        air.player = p;
        air.carried = int16_t(u.row);
        air.x = real->x;
        air.y = real->y;
        // Row 0xFFFF reads as -1 there: no unit carried, which is no fault.
        if (u.row != 0xFFFF) {
            EXPECT_FALSE(PlayAirMission(sizeof air, reinterpret_cast<uint8_t*>(&air), true));
        }
        EXPECT_TRUE(GameState::Take() == before) << "player " << u.player << " row " << u.row;
    }

    // A real unit sent off the map, or a mount slot or equipment that does not exist.
    const uint8_t p = real->player;
    // From here on player and row are valid, and one other field at a time is wrong.
    const uint16_t row = uint16_t(real->index);
    // Columns end at width - 1 and rows at height - 1, so the first two pairs are each a single
    // step too far. The third has both coordinates at their largest value.
    for (const auto& hex :
         {std::pair<uint16_t, uint16_t>{gMapBlock.width, 0}, {0, gMapBlock.height}, {0xFFFF, 0xFFFF}}) {
        MoveUnitPayload move{p, row, hex.first, hex.second};
        EXPECT_FALSE(PlayMoveUnitMsg(sizeof move, reinterpret_cast<uint8_t*>(&move), true));
        PlaceUnitPayload place{hex.first, hex.second, p, row, 0};
        EXPECT_FALSE(PlayPlaceUnit(sizeof place, reinterpret_cast<uint8_t*>(&place), true));
        DisembarkPayload off{p, row, hex.first, hex.second};
        EXPECT_FALSE(PlayDisembark(sizeof off, reinterpret_cast<uint8_t*>(&off), true));
    }
    // Slot 3 is refused with valid equipment, and then valid slot 0 with an equipment number one
    // past the last.
    ChangeMountPayload slot3{p, row, 3, real->baseEquip};
    EXPECT_FALSE(PlayChangeMount(sizeof slot3, reinterpret_cast<uint8_t*>(&slot3), true));
    ChangeMountPayload noEquip{p, row, 0, uint16_t(kMaxEquipment)};
    EXPECT_FALSE(PlayChangeMount(sizeof noEquip, reinterpret_cast<uint8_t*>(&noEquip), true));
    // Both references are good here; the attack is refused because a unit cannot attack itself.
    AttackUnitPayload self{};
    self.attackerPlayer = self.defenderPlayer = p;
    self.attacker = self.defender = row;
    EXPECT_FALSE(PlayAttackUnit(sizeof self, reinterpret_cast<uint8_t*>(&self), true));
    // The first purchase fails on player 4, the second on its equipment number.
    PurchasePayload buy{1, 4, 0, 0, 0, 0};
    EXPECT_FALSE(PlayPurchase(sizeof buy, reinterpret_cast<uint8_t*>(&buy), true));
    buy = {uint16_t(kMaxEquipment), 0, 0, 0, 0, 0};
    EXPECT_FALSE(PlayPurchase(sizeof buy, reinterpret_cast<uint8_t*>(&buy), true));

    // Slots.
    SetPlayerPayload player{};
    player.slot = 4;
    // Two bytes copy the letter and its terminator, which makes the name a valid string.
    std::memcpy(player.name, "x", 2);
    EXPECT_FALSE(PlaySetPlayer(sizeof player, reinterpret_cast<uint8_t*>(&player), true));
    // Now the slot is good and the number of players is wrong: 5 in a game with room for 4.
    player.slot = 1;
    player.playersInGame = 5;
    EXPECT_FALSE(PlaySetPlayer(sizeof player, reinterpret_cast<uint8_t*>(&player), true));
    PlayerQuitPayload quit{4, 1};
    EXPECT_FALSE(PlayPlayerQuit(sizeof quit, reinterpret_cast<uint8_t*>(&quit), true));
    ChatPayload chat{};
    chat.mode = MODE_BATTLE_MAP;
    chat.slot = 4;
    EXPECT_FALSE(PlayChat(sizeof chat, reinterpret_cast<uint8_t*>(&chat), true));
    SwapPlayersPayload swap{0, 7};
    // This applier reports success even though slot 7 does not exist. The swap simply has no
    // effect, which the comparison below confirms.
    EXPECT_TRUE(PlaySwapPlayers(sizeof swap, reinterpret_cast<uint8_t*>(&swap), true));
    EXPECT_TRUE(GameState::Take() == before);
}

// The start message: the player table, then a bare scenario name of at most 19 characters that
// either folder holds; anything else starts nothing.
TEST_F(NetMessagesBattleTest, StartLoadsTheNamedScenarioAndTakesThePlayerTable) {
    // Passing through these two modes fills the scenario list, which provides a file name that
    // really exists.
    SetGameMode(MODE_START, false);
    SetGameMode(MODE_SCENARIO_SELECT, false);
    ASSERT_GT(gScenarioListCount, 0);
    // Copied into a string before the list it comes from is freed.
    const std::string name = gScenarioList[0].fileName;
    FreeScenarioList();
    // Lays the message out as the sender does: the player table first, then the name without a
    // terminator. The receiver gets the name's length from the size of the message.
    auto payload = [](const std::string& file, const PlayerRecord* players) {
        std::vector<uint8_t> out(kStartFixedSize + file.size());
        if (players) std::memcpy(out.data(), players, kStartFixedSize);
        std::memcpy(out.data() + kStartFixedSize, file.data(), file.size());
        return out;
    };
    PlayerRecord players[kPlayers] = {};
    for (int32_t i = 0; i < 2; ++i) {
        players[i].active = 1;
        players[i].side = uint8_t(i);
    }
    // A scenario that starts sets the turn to 1, so a turn still at 77 shows that nothing was
    // loaded.
    gTurn = 77;
    // In order: no name, a way through the parent folder, an absolute path, a file that does not
    // exist, and a name whose 20 extra letters alone exceed the limit of 19.
    for (const std::string& bad : {std::string(), std::string("../scenario/") + name, std::string("/") + name,
                                   std::string("nosuch.scn"), name + std::string(20, 'x')}) {
        const std::vector<uint8_t> message = payload(bad, players);
        EXPECT_FALSE(PlayStartMsg(uint32_t(message.size()), message.data(), false)) << bad;
        EXPECT_EQ(gTurn, 77) << bad;
    }
    // The name is good this time, so the refusal comes from side 2, as the sides are 0 and 1.
    PlayerRecord wrongSide[kPlayers] = {};
    wrongSide[0].active = 1;
    wrongSide[0].side = 2;
    std::vector<uint8_t> message = payload(name, wrongSide);
    EXPECT_FALSE(PlayStartMsg(uint32_t(message.size()), message.data(), false));

    message = payload(name, players);
    ASSERT_TRUE(PlayStartMsg(uint32_t(message.size()), message.data(), false));
    EXPECT_EQ(gTurn, 1);
    // Slot 2 is inactive and has to arrive byte for byte, while the two active players are
    // compared by side.
    EXPECT_EQ(std::memcmp(&gPlayerTable[2], &players[2], sizeof players[2]), 0);
    // The unary plus turns the field into a temporary value, which the test macro can take by
    // reference even if the field itself cannot be.
    EXPECT_EQ(+gPlayerTable[0].side, 0);
    EXPECT_EQ(+gPlayerTable[1].side, 1);
}

// Senders send nothing outside a network game; in one, each field stands where the appliers
// read it and the dice go with the action.
class NetSendersTest : public HeadlessDisplayTest {
protected:
    // The network lives inside the process. It is created first, because both the host's session
    // and the peer's connect through it.
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        network_ = NetCreateLoopbackNetwork(NetFaults{});
        ResetTransportState();
        gNetworkGame = 0;
        ResetUnitTable();
    }
    // The game and the peer have to let go of the network before it is destroyed, so the order of
    // the steps matters.
    void TearDown() override {
        LeaveNetworkGame();
        if (peer_) peer_.reset();
        gNetworkGame = 0;
        ResetTransportState();
        ResetUnitTable();
        NetDestroyLoopbackNetwork(network_);
        HeadlessDisplayTest::TearDown();
    }
    // The context is the caller's NetSessionDesc, which receives a copy of the session found.
    // Returning false ends the listing after the first one.
    static bool TakeFirst(const NetSessionDesc* desc, void* context) {
        if (desc) *static_cast<NetSessionDesc*>(context) = *desc;
        return false;
    }
    // The host is the game's own code with its global state, whereas the peer is a bare session
    // that collects what arrives and does not interpret it. That way the tests see the bytes as
    // sent.
    void HostWithOnePeer() {
        const std::vector<uint8_t> conn = NetLoopbackConnection(network_);
        ASSERT_EQ(DPlayCreate(conn.data()), NetResult::Ok);
        gNumPlayers = 2;
        ASSERT_EQ(DPlayCreateSession("Test"), NetResult::Ok);
        ASSERT_EQ(DPlayCreatePlayer(&gMyPlayerID, "host"), NetResult::Ok);
        gLocalPlayer = 0;
        SetPlayerUsed(0, gMyPlayerID, "host", 0, true);
        gIsHost = 1;
        NetResult result;
        peer_ = NetCreate(conn.data(), result);
        NetSessionDesc found;
        peer_->ListSessions(kKelvornAppGuid, 20, TakeFirst, &found);
        ASSERT_EQ(peer_->Join(found.instance, kKelvornAppGuid), NetResult::Ok);
        ASSERT_EQ(peer_->CreatePlayer("peer", peerId_), NetResult::Ok);
        // Gives the host several passes to notice the peer before the game counts as a network
        // game.
        for (int i = 0; i < 20; ++i) PumpNetworkMessages();
        gNetworkGame = 1;
        // Messages from the joining are fetched and thrown away, so that Last finds nothing but
        // what the test sends.
        Drain();
        got_.clear();
    }
    // Takes turns between letting the host work and emptying the peer's queue, as one pass of the
    // host need not deliver everything.
    void Drain() {
        for (int i = 0; i < 20; ++i) {
            PumpNetworkMessages();
            uint8_t buffer[kNetMaxMessage];
            uint32_t size = sizeof buffer;
            NetPlayerId from = 0, to = 0;
            while (peer_->Receive(from, to, buffer, size) == NetResult::Ok) {
                // Messages from the system player are dropped: they come from the network layer
                // and do not start with a MessageHeader.
                if (from != kNetSystemPlayer) got_.emplace_back(buffer, buffer + size);
                // Receive replaces size with the length of the message, so it has to be set back
                // to the full buffer. Otherwise a short message would leave too little room for a
                // longer one after it.
                size = sizeof buffer;
            }
        }
    }
    // The payload of the last message of the type the peer got.
    std::vector<uint8_t> Last(int16_t type) {
        Drain();
        for (auto it = got_.rbegin(); it != got_.rend(); ++it) {
            MessageHeader h;
            // The header is copied out because the bytes of a vector carry no promise about
            // alignment.
            std::memcpy(&h, it->data(), sizeof h);
            if (h.type == type) return {it->begin() + kMessageHeaderSize, it->end()};
        }
        // An empty result means that no such message has come since the game was set up. Earlier
        // messages stay in got_, so an older one of the same type is returned when nothing new was
        // sent.
        return {};
    }
    // Player and index are written into the record because the senders take them from there when
    // they are handed a unit.
    UnitRecord* Unit(int32_t player, int32_t row) {
        UnitRecord* u = GetUnitPtr(player, row);
        u->player = uint8_t(player);
        u->index = int16_t(row);
        u->status = 2;
        return u;
    }
    uint32_t network_ = 0;
    std::unique_ptr<NetSession> peer_;
    NetPlayerId peerId_ = 0;
    std::vector<std::vector<uint8_t>> got_;
};

// The arguments are ordinary ones and no session is opened, so gNetworkGame being 0 is what has to
// keep the senders quiet.
TEST_F(NetSendersTest, NothingIsSentOutsideANetworkGame) {
    UnitRecord* a = Unit(1, 7);
    UnitRecord* b = Unit(2, 9);
    MessageMoveUnit(1, 7, 3, 4);
    MessageEndTurn();
    MessageAttackUnit(a, b, 1, false, true);
    MessageSetSeed(5);
    MessageChangeMount(a, 1, 3);
    MessageDisembark(a, 1, 1);
    MessageEmbark(a);
    MessageSupply(a);
    MessagePlaceUnit(1, 1, a, true);
    MessagePickUpUnit(a);
    MessageReplacements(a, 1, 1);
    MessageDestroyUnit(a, true);
    MessageSetUnitActive(1, 7, true);
    MessageAbortMove(1, 7);
    MessageSellUnit(1, 7, 10);
    MessageSwapPlayers(0, 1);
    MessagePlayerQuit(0, true);
    MessageAirMission(1, 2, -1, 3, 3);
    MessageFireHiddenADA(1, 7, true);
    MessageGoodTrigger(1, 1, a, true);
    MessageIncCounter(0, 0);
    // The index goes up with each message sent, and sent messages are kept in gSendCache. Both
    // have to be untouched.
    EXPECT_EQ(gMessageIndex, 0u);
    for (const CachedMessage& e : gSendCache) EXPECT_EQ(+e.used, 0u);
}

TEST_F(NetSendersTest, ThePayloadsCarryTheirFieldsAndTheDice) {
    HostWithOnePeer();
    UnitRecord* a = Unit(1, 7);
    // The remainder keeps the row inside the table: with 100 rows per player it is row 0.
    UnitRecord* b = Unit(2, 300 % kUnitsPerPlayer);
    // Each roll shows its own position, so a shifted or shortened copy is noticed.
    for (int i = 0; i < kRollTableSize; ++i) gRollTable[i] = uint16_t(1000 + i);

    MessageAttackUnit(a, b, 2, true, false);
    std::vector<uint8_t> p = Last(ATTACK_UNIT);
    ASSERT_EQ(p.size(), 410u);
    // Values of two bytes go low byte first. The dice start at byte 6 and hold 200 rolls of two
    // bytes, so roll 199 stands at 6 + 2 * 199 = 404 and reads 1199. The last four bytes are the
    // attack's number and its two switches.
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1] | p[2] << 8, 7);
    EXPECT_EQ(p[3], 2);
    EXPECT_EQ(p[4] | p[5] << 8, +b->index);
    EXPECT_EQ(p[6] | p[7] << 8, 1000);
    EXPECT_EQ(p[404] | p[405] << 8, 1199);
    EXPECT_EQ(p[406] | p[407] << 8, 2);
    EXPECT_EQ(p[408], 1);
    EXPECT_EQ(p[409], 0);

    // Last still finds the earlier attack, so getting the same bytes again means that no new
    // message was sent.
    MessageAttackUnit(a, nullptr, 1, false, true);
    EXPECT_EQ(Last(ATTACK_UNIT), p) << "an attack on no unit is not sent";

    MessageEndTurn();
    p = Last(END_OF_TURN);
    ASSERT_EQ(p.size(), 400u);
    // The end of a turn carries nothing but the 200 rolls.
    EXPECT_EQ(std::memcmp(p.data(), gRollTable, 400), 0);

    // 345 needs two bytes, 89 and then 1 for 256, so the test would notice a field cut to one byte
    // or sent in the wrong order.
    a->experience = 345;
    MessageReplacements(a, 3, 40);
    p = Last(REPLACEMENTS);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ((std::vector<uint8_t>{1, 3, 345 & 0xFF, 345 >> 8, 7, 0, 40, 0}), p);

    MessagePlaceUnit(12, 13, a, true);
    // The hex comes first, two bytes for each coordinate, followed by the player in one byte, the
    // row in two and the switch.
    EXPECT_EQ((std::vector<uint8_t>{12, 0, 13, 0, 1, 7, 0, 1}), Last(PLACE_UNIT));

    MessageAirMission(1, 4, -1, 20, 21);
    p = Last(AIR_MISSION);
    ASSERT_EQ(p.size(), 412u);
    EXPECT_EQ(p[1], 4);
    EXPECT_EQ(p[5], 20);
    EXPECT_EQ(p[7], 21);
    // The -1 for no carried unit travels as 0xFFFF. The dice begin at byte 12, and 12 + 400 gives
    // the length of 412.
    EXPECT_EQ(p[9] | p[10] << 8, 0xFFFF);
    EXPECT_EQ(p[12] | p[13] << 8, 1000);

    MessageGoodTrigger(5, 6, a, true);
    p = Last(TRIGGER);
    ASSERT_EQ(p.size(), 409u);
    // Here the player takes two bytes, unlike in the attack, which puts the row at byte 2 and the
    // dice at byte 9. Looking at the low bytes is enough for numbers this small.
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(p[4], 5);
    EXPECT_EQ(p[6], 6);
    EXPECT_EQ(p[8], 1);
    EXPECT_EQ(p[9] | p[10] << 8, 1000);

    // The start message goes even before the game counts as a network game on every screen.
    gNetworkGame = 0;
    for (int i = 0; i < kPlayers; ++i) gPlayerTable[i].side = uint8_t(i & 1);
    SendStartGame("ford.scn");
    p = Last(START);
    // The 8 is the length of the name, which is sent without a terminator.
    ASSERT_EQ(p.size(), kStartFixedSize + 8);
    EXPECT_EQ(std::memcmp(p.data(), gPlayerTable, kStartFixedSize), 0);
    EXPECT_EQ(std::string(p.begin() + kStartFixedSize, p.end()), "ford.scn");
}

// The host's buttons: the prestige modifiers wrap, the time limit stops at its bounds and then
// sends nothing; a swap follows this machine's player; only the host sees all slots filled.
TEST_F(NetSendersTest, SlotButtonsKeepTheirBounds) {
    HostWithOnePeer();
    struct Case {
        int32_t from;
        bool raise;
        int32_t to;
    };
    // The buttons move in steps of 10 between 0 and 500, both included. From 490 the value still
    // reaches 500, and one more step goes to 0; lowering 0 leads back to 500.
    for (const Case& c :
         {Case{500, true, 0}, Case{0, false, 500}, Case{10, false, 0}, Case{490, true, 500}, Case{100, true, 110}}) {
        gPrestigeModifiers[1] = c.from;
        c.raise ? RaisePrestigeModifier(1) : LowerPrestigeModifier(1);
        EXPECT_EQ(gPrestigeModifiers[1], +c.to);
        const std::vector<uint8_t> p = Last(SET_PRESTIGE_MOD);
        // One byte for the slot and four for the value. The lower two suffice here: 500 arrives as
        // 244 and 1.
        ASSERT_EQ(p.size(), 5u);
        EXPECT_EQ(p[0], 1);
        EXPECT_EQ(int32_t(p[1] | p[2] << 8), +c.to);
    }
    gPrestigeModifiers[1] = 100;
    gTimeLimit = 59;
    // Remembered before the two presses at the bounds, so that a message sent by either of them
    // would show as a higher index.
    const uint32_t sent = gMessageIndex;
    RaiseTimeLimit();
    EXPECT_EQ(gTimeLimit, 59);
    gTimeLimit = 0;
    LowerTimeLimit();
    EXPECT_EQ(gTimeLimit, 0);
    EXPECT_EQ(gMessageIndex, sent) << "nothing is sent at the bounds";
    RaiseTimeLimit();
    EXPECT_EQ(gTimeLimit, 1);
    // A press that does change the limit is sent, as a two-byte value with the low byte first.
    EXPECT_EQ((std::vector<uint8_t>{1, 0}), Last(TIME_LIMIT));
    // The fixture does not restore the time limit, so the test does.
    gTimeLimit = 0;
}

// This test uses no fixture and works on the global slot table, so it resets the transport state
// itself at both ends.
TEST(NetSlots, SwapsFollowThisMachineAndOnlyTheHostSeesAllFilled) {
    ResetTransportState();
    // Set before the slots are filled: the slot that receives this ID becomes gLocalPlayer, in
    // this case slot 2.
    gMyPlayerID = 33;
    SetPlayerUsed(0, 11, "a", 0, true);
    SetPlayerUsed(1, 22, "b", 0, true);
    SetPlayerUsed(2, 33, "me", 0, true);
    // Different numbers in slots 0 and 2 show whether the count of received messages moves along
    // with its player.
    gLastReceived[0] = 5;
    gLastReceived[2] = 9;
    EXPECT_EQ(gLocalPlayer, 2);
    SwapMultiPlayer(0, 2, true);
    EXPECT_EQ(gLocalPlayer, 0);
    EXPECT_STREQ(gMultiPlayerTable[0].name, "me");
    EXPECT_EQ(gLastReceived[0], 9u);
    EXPECT_EQ(gLastReceived[2], 5u);
    // An unused slot and a negative one both leave the table as it is, so a careless press does no
    // harm.
    SwapMultiPlayer(0, 3, true);  // slot 3 is not used
    SwapMultiPlayer(-1, 0, true);
    EXPECT_EQ(gLocalPlayer, 0);
    EXPECT_STREQ(gMultiPlayerTable[2].name, "a");

    // Three slots are in use, so a game for three is full and one for four is not. A machine that
    // is not the host gets false even when the table is full.
    gNumPlayers = 3;
    gIsHost = 1;
    EXPECT_TRUE(AllSlotsFilled());
    gIsHost = 0;
    EXPECT_FALSE(AllSlotsFilled());
    gIsHost = 1;
    gNumPlayers = 4;
    EXPECT_FALSE(AllSlotsFilled());
    gIsHost = 0;
    ResetTransportState();
}
