// A whole battle of the sample data set played through the rule routines alone: each player's
// units attack what they can reach and march on their side's objectives, turn after turn, until
// the victory check decides the battle, and its result is what the map's objectives say.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Gamefile.h"
#include "MoveAnim.h"
#include "Settings.h"
#include "Text.h"
#include "mkdata/Equipment.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Scenarios.h"
#include "test_combat_fixture.h"

namespace fs = std::filesystem;

namespace {

class PlaythroughTest : public CombatTest {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on side by side out of each other's folder, and the
        // removal below clears what an earlier process with the same id may have left.
        root = new fs::path(fs::temp_directory_path() / ("kelvorn-play-" + std::to_string(::getpid())));
        fs::remove_all(*root);
        mkdata::MkdataContext context;
        context.options.installDir = *root;
        std::string error;
        ASSERT_TRUE(mkdata::MakeInstallFolders(context, error)) << error;
        ASSERT_TRUE(mkdata::AddMaps(context, error)) << error;
        ASSERT_TRUE(mkdata::AddEquipment(context, error)) << error;
        ASSERT_TRUE(mkdata::AddScenarios(context, error)) << error;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root);
        delete root;
    }
    // Frees the text tables loaded during the battle before the base fixture takes down its own
    // state.
    void TearDown() override {
        FreeAllTextTables();
        CombatTest::TearDown();
    }
    // The plan's userScenario flag picks the folder: a plan with the stem "abc" and the flag unset
    // gives scenario/abc.scn under root.
    static fs::path ScenarioPath(const mkdata::ScenarioPlan& plan) {
        return *root / (plan.userScenario ? "userscen" : "scenario") / (std::string(plan.stem) + ".scn");
    }
    // Owned from SetUpTestSuite to TearDownTestSuite, which makes the data set once for the suite.
    // It is static because both of those functions are.
    static fs::path* root;
};

fs::path* PlaythroughTest::root = nullptr;

// The objective of the unit's side nearest to it that its side does not hold yet.
bool NearestOpenObjective(const UnitRecord* u, int32_t* x, int32_t* y) {
    int32_t best = -1;
    for (uint16_t i = 0; i < gVictoryHexCount[u->side & 1]; ++i) {
        const VictoryHexEntry& e = gVictoryHexes[u->side & 1][i];
        const HexData* hex = GetHexData(e.x, e.y);
        // An objective without an owner still counts as open; only one held by the unit's own side
        // is passed over.
        if (HexHasOwner(*hex) && GetHexSide(*hex) == u->side) continue;
        const int32_t d = HexDistance(u->x, u->y, e.x, e.y);
        // The strict comparison keeps the earlier entry of the list when two objectives are
        // equally far.
        if (best < 0 || d < best) best = d, *x = e.x, *y = e.y;
    }
    return best >= 0;
}

// The first enemy the unit may fire at from where it stands.
UnitRecord* FindTarget(UnitRecord* u) {
    for (int32_t p = 0; p < kPlayers; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == u->side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            UnitRecord* t = GetUnitPtr(p, i);
            if (!IsUnitOnMap(t)) continue;
            const int32_t range = HexDistance(u->x, u->y, t->x, t->y);
            if (range <= GetUnitRange(u) && CanAttack(u, t, range, true, false, false)) return t;
        }
    }
    return nullptr;
}

// The reachable hex nearest to (tx, ty).
bool StepTowards(UnitRecord* u, int32_t tx, int32_t ty, int32_t* x, int32_t* y) {
    // Has to run before the scan, because GetMoveMapPoints reads the map that this fills for the
    // unit.
    FillMoveMaps(u, 255, 255);
    // Starting from the present distance means that only a strictly nearer hex counts. A unit 3
    // hexes away that can reach nothing closer than 3 stays put, and the function returns false
    // with x and y untouched.
    int32_t best = HexDistance(u->x, u->y, tx, ty);
    bool found = false;
    for (int32_t cy = 0; cy < gMapBlock.height; ++cy)
        for (int32_t cx = 0; cx < gMapBlock.width; ++cx) {
            // A value of 255 marks a hex that the unit cannot reach.
            if (GetMoveMapPoints(cx, cy) == 255) continue;
            const int32_t d = HexDistance(cx, cy, tx, ty);
            if (d < best) best = d, *x = cx, *y = cy, found = true;
        }
    return found;
}

// Fires first if it can, then marches if the unit may still move. A unit without a target goes
// straight to the move.
void PlayUnit(UnitRecord* u) {
    if (UnitRecord* t = FindTarget(u)) {
        PerformAttack(u, t, HexDistance(u->x, u->y, t->x, t->y), false, false, false, true, false);
        // The attack may have decided the battle or cost the unit its place on the map; in either
        // case there is nothing left to end or move.
        if (gBattleResult != VICTORY_UNDECIDED || !IsUnitOnMap(u)) return;
        EndUnitAction(u, false, false);
    }
    int32_t ox = 0, oy = 0, x = 0, y = 0;
    // The order of the tests matters: NearestOpenObjective fills ox and oy, which StepTowards then
    // reads, and x and y are valid only once StepTowards has returned true.
    if (gBattleResult != VICTORY_UNDECIDED || !(u->flags & UNIT_MAY_MOVE) || !NearestOpenObjective(u, &ox, &oy) ||
        !StepTowards(u, ox, oy, &x, &y))
        return;
    MoveUnitNoShow(u, x, y, false);
}

// What the objectives on the map say of a result, counted from the hexes themselves.
bool LostOwnObjective(int32_t side);
// Reads the map hexes and not the gVictoryHexes list that the units march by, so the outcome is
// judged from a separate source. Objectives that the side started with are skipped, and with none
// left to take the answer is true.
bool HoldsEveryObjective(int32_t side) {
    for (int32_t y = 0; y < gMapBlock.height; ++y)
        for (int32_t x = 0; x < gMapBlock.width; ++x) {
            const HexData& hex = gScenarioHeader.hexData[y][x];
            if (!(hex.bits & HEXDATA_VICTORY) || GetHexStartSide(hex) == side) continue;
            if (!HexHasOwner(hex) || GetHexSide(hex) != side) return false;
        }
    return true;
}
// Counts captures only: an objective that the side held from the start adds nothing.
int32_t HeldObjectives(int32_t side) {
    int32_t n = 0;
    for (int32_t y = 0; y < gMapBlock.height; ++y)
        for (int32_t x = 0; x < gMapBlock.width; ++x) {
            const HexData& hex = gScenarioHeader.hexData[y][x];
            if ((hex.bits & HEXDATA_VICTORY) && GetHexStartSide(hex) != side && HexHasOwner(hex) &&
                GetHexSide(hex) == side)
                ++n;
        }
    return n;
}
// An own objective that has no owner is not lost; the other side has to hold it.
bool LostOwnObjective(int32_t side) {
    for (int32_t y = 0; y < gMapBlock.height; ++y)
        for (int32_t x = 0; x < gMapBlock.width; ++x) {
            const HexData& hex = gScenarioHeader.hexData[y][x];
            if ((hex.bits & HEXDATA_VICTORY) && GetHexStartSide(hex) == side && HexHasOwner(hex) &&
                GetHexSide(hex) != side)
                return true;
        }
    return false;
}

TEST_F(PlaythroughTest, ASampleBattleIsFoughtToItsDecision) {
    gCdDir[0] = '\0';
    ASSERT_TRUE(SetupDirectoriesAt(root->string()));
    ResetSettings();
    ClearEquipmentTable();
    ASSERT_TRUE(LoadEquipmentFile((*root / "Equip30.eqp").string().c_str()));
    const mkdata::ScenarioPlan* chosen = nullptr;
    // Takes the first plan with exactly two players.
    for (const mkdata::ScenarioPlan& plan : mkdata::SampleScenarioPlans())
        if (plan.players.size() == 2 && !chosen) chosen = &plan;
    ASSERT_NE(chosen, nullptr);
    ResetUnitTable();
    ClearScreenObjects();
    std::memset(gPlayerTable, 0, sizeof gPlayerTable);
    ASSERT_TRUE(LoadScenario(ScenarioPath(*chosen).string().c_str(), false, true));
    ASSERT_GT(gVictoryHexCount[0] + gVictoryHexCount[1], 0);
    // A fixed seed makes the battle's random draws repeat from run to run.
    SetSeed(20261219);
    gFogOfWar = 0;
    gCurrentPlayer = 0;
    StartGameTurns(false, false);

    int32_t actions = 0;
    // The loop may go one turn past the limit, so that the end of the last turn can still bring
    // the decision. The bound also ends a battle that never gets decided, and the assertion after
    // the loop then reports it.
    while (gBattleResult == VICTORY_UNDECIDED && gTurn <= gScenarioHeader.turnLimit + 1) {
        const int32_t player = gCurrentPlayer;
        ASSERT_TRUE(IsActivePlayer(player));
        // The result is tested again before each unit, since any attack or move may decide the
        // battle.
        for (int32_t i = 0; i < kUnitsPerPlayer && gBattleResult == VICTORY_UNDECIDED; ++i) {
            UnitRecord* u = GetUnitPtr(player, i);
            if (!IsUnitOnMap(u)) continue;
            gCurrentUnit = static_cast<int16_t>(i);
            PlayUnit(u);
            // Counts units played, including those that neither fired nor moved; it serves only
            // the failure message.
            ++actions;
        }
        // Leaves before EndTurn, so that the state checked below is the one in which the battle
        // was decided.
        if (gBattleResult != VICTORY_UNDECIDED) break;
        EndTurn(false);
        if (gBattleResult == VICTORY_UNDECIDED) CheckVictory();
    }
    ASSERT_NE(gBattleResult, VICTORY_UNDECIDED) << "after " << actions << " actions, turn " << gTurn;
    ASSERT_LT(gWinnerSide, 2);
    const int32_t winner = gWinnerSide;
    // The battle was fought: objectives changed hands on the way.
    EXPECT_GT(HeldObjectives(0) + HeldObjectives(1), 0);
    if (gTurn > gScenarioHeader.turnLimit && gBattleResult == VICTORY_LOST) {
        // Time ran out: neither side had met its condition at the last check.
        EXPECT_EQ(winner, 1 - gPlayerTable[0].side);
        for (int32_t side = 0; side < 2; ++side) {
            // An offense of 1 asks for every objective that the side did not start with; for other
            // values one capture is enough.
            const bool met = gScenarioHeader.offense[side] == 1 ? HoldsEveryObjective(side) : HeldObjectives(side) > 0;
            // For each side, either the condition was not met or an own objective was lost, which
            // spoils it.
            EXPECT_TRUE(!met || LostOwnObjective(side)) << side;
        }
        return;
    }
    // A side won: it holds what its offense asks for and has lost none of its own.
    ASSERT_EQ(gBattleResult, VICTORY_WIN);
    EXPECT_FALSE(LostOwnObjective(winner));
    if (gScenarioHeader.offense[winner] == 1)
        EXPECT_TRUE(HoldsEveryObjective(winner));
    else
        EXPECT_GT(HeldObjectives(winner), 0);
    // Asking again on the same map must give the same answer.
    EXPECT_EQ(CheckVictory(), gBattleResult);
}

}  // namespace
