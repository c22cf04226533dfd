// Objectives and victory.
#include "Victory.h"

#include <cstring>

#include "Campaign.h"
#include "Debug.h"
#include "HexCapture.h"
#include "Music.h"
#include "Pending.h"
#include "Phase.h"
#include "UnitValue.h"

// Decides who has won a battle and at what level. BuildVictoryHexLists must run once the map is in
// place: it sorts the victory hexes into one list per side and clears the last result.
// CheckVictory then counts held hexes through CountHeldObjectives and stores its verdict in
// gBattleResult and gWinnerSide, and CheckEndOfScenario reads the stored verdict before it asks
// for a new one. The airfield list, the start prestige and the music are separate steps that do
// not touch the result.
VictoryLevel gBattleResult = VICTORY_UNDECIDED;
// 2 means no winner; CheckVictory replaces it only when the result is decided.
uint8_t gWinnerSide = 2;
uint8_t gForcedResult[2] = {kNoForcedSide, 0};
VictoryHexEntry gVictoryHexes[2][kMaxVictoryHexes];
uint16_t gVictoryHexCount[2] = {};
AirfieldEntry gAirfields[kMaxAirfields];
uint16_t gAirfieldCount = 0;

namespace {

// Directions 2 and 6 are left out. The order matters, because the airfield search stops at the
// first match.
constexpr int32_t kNeighbourDirections[6] = {0, 1, 3, 4, 5, 7};

// A map wider than the scenario grid is cut to kScenarioColumns, so walks over the map stop there.
int32_t MapWidth() {
    return gMapBlock.width <= kScenarioColumns ? gMapBlock.width : kScenarioColumns;
}
int32_t MapHeight() {
    return gMapBlock.height <= kScenarioRows ? gMapBlock.height : kScenarioRows;
}

// Calls fn(x, y) for every hex of the map, row by row.
template <typename Fn>
void ForEachMapHex(Fn fn) {
    for (int32_t y = 0; y < MapHeight(); ++y)
        for (int32_t x = 0; x < MapWidth(); ++x) fn(x, y);
}

// The owner test comes before the side test, so a hex without a valid owner is held by neither
// side, whatever GetHexSide gives for it.
bool IsHeldBy(const VictoryHexEntry& entry, int32_t side) {
    const HexData* hex = GetHexData(entry.x, entry.y);
    return hex && HexHasOwner(*hex) && GetHexSide(*hex) == side;
}

// The first active human player, of the given side or (side -1) of any.
int32_t FirstActiveHuman(int32_t side) {
    for (int32_t p = 0; p < kPlayers; ++p) {
        const PlayerRecord& r = gPlayerTable[p];
        if (r.active && !r.computer && (side < 0 || r.side == side)) return p;
    }
    return -1;
}

// The level the turn thresholds give for taking every objective: how many of them the turn has
// passed, counted from the first.
VictoryLevel TurnThresholdLevel() {
    VictoryLevel level = VICTORY_BRILLIANT;
    for (uint8_t threshold : gScenarioHeader.turnThresholds) {
        // A threshold equal to the turn is not yet passed. With thresholds that begin 10, 15, turn
        // 10 gives VICTORY_BRILLIANT and turn 12 gives VICTORY_WIN.
        if (threshold >= gTurn) break;
        ++level;
    }
    return level;
}

VictoryLevel CampaignResult(int32_t side0) {
    const int32_t held = CountHeldObjectives(side0);
    // Losing a start objective outweighs whatever else is held, so it is tested first.
    if (held == -1) return VICTORY_LOST;
    const uint8_t* objectives = gScenarioHeader.objectiveThresholds;
    // A first threshold of 0 selects the other rule: every listed hex must be held, and the turn
    // sets the level. Until then the result stays undecided, and CheckVictory turns that into a
    // loss after the turn limit.
    if (objectives[0] == 0) return held >= gVictoryHexCount[side0] ? TurnThresholdLevel() : VICTORY_UNDECIDED;
    if (held >= objectives[0]) return VICTORY_BRILLIANT;
    // The lower thresholds count only after the last turn. With thresholds 5, 3, 1 and 3 hexes
    // held, the battle is undecided through the limit turn and VICTORY_WIN on the next.
    if (gTurn <= gScenarioHeader.turnLimit) return VICTORY_UNDECIDED;
    if (held >= objectives[1]) return VICTORY_WIN;
    if (held >= objectives[2]) return VICTORY_MINOR;
    return VICTORY_LOST;
}

}  // namespace

bool HexHasOwner(const HexData& hex) {
    const int32_t owner = GetHexOwner(hex);
    return owner >= 0 && owner < kPlayers;
}

int32_t GetVictoryHexAttackerSide(int32_t x, int32_t y) {
    const HexData* hex = GetHexData(x, y);
    if (!hex || !(hex->bits & HEXDATA_VICTORY)) return 2;
    // The side that starts with the hex defends it, so it is an objective for the other: start
    // side 0 gives 1.
    return 1 - GetHexStartSide(*hex);
}

void BuildVictoryHexLists() {
    std::memset(gVictoryHexes, 0, sizeof gVictoryHexes);
    gVictoryHexCount[0] = gVictoryHexCount[1] = 0;
    gBattleResult = VICTORY_UNDECIDED;
    // The side of the last battle's result must not stand beside the next battle's.
    gWinnerSide = 2;
    for (int32_t side = 0; side < 2; ++side) {
        ForEachMapHex([side](int32_t x, int32_t y) {
            if (GetVictoryHexAttackerSide(x, y) != side) return;
            uint16_t& count = gVictoryHexCount[side];
            // Hexes beyond the cap are not listed, but their side bit is still set below.
            if (count < kMaxVictoryHexes)
                gVictoryHexes[side][count++] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), 1};
            HexData& hex = *GetHexData(x, y);
            if (!HexHasOwner(hex)) return;
            // Brings the current-side bit in line with the owner's side; a hex without an owner
            // keeps the bit it has.
            const bool ownerSide = gPlayerTable[GetHexOwner(hex)].side != 0;
            hex.bits = (hex.bits & ~HEXDATA_CURRENT_SIDE) | (ownerSide ? uint32_t{HEXDATA_CURRENT_SIDE} : 0u);
        });
    }
}

void BuildAirfieldList() {
    std::memset(gAirfields, 0, sizeof gAirfields);
    gAirfieldCount = 0;
    ForEachMapHex([](int32_t x, int32_t y) {
        if (GetHexTerrain(x, y) != TERRAIN_AIRFIELD || gAirfieldCount >= kMaxAirfields) return;
        // An airfield nobody owns, with no owned airfield beside it, decides for itself: it is
        // then held by nobody, which is what its owner bits say.
        AirfieldEntry entry{static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x),
                            static_cast<uint16_t>(y)};
        if (!HexHasOwner(*GetHexData(x, y))) {
            for (int32_t dir : kNeighbourDirections) {
                int32_t nx = x, ny = y;
                if (!GetNeighbourHex(dir, &nx, &ny) || nx >= MapWidth() || ny >= MapHeight()) continue;
                if (GetHexTerrain(nx, ny) != TERRAIN_AIRFIELD || !HexHasOwner(*GetHexData(nx, ny))) continue;
                // The entry keeps the neighbour's position and not its owner, so a later capture
                // of that hex decides this airfield too.
                entry.ownerX = static_cast<uint16_t>(nx);
                entry.ownerY = static_cast<uint16_t>(ny);
                break;
            }
        }
        gAirfields[gAirfieldCount++] = entry;
    });
}

int32_t CountHeldObjectives(int32_t side) {
    if (side < 0 || side > 1) return -1;
    const int32_t other = 1 - side;
    // The other side's list holds the hexes this side started with. One of them in the other
    // side's hands is enough for -1; one without an owner is not.
    for (uint16_t i = 0; i < gVictoryHexCount[other] && i < kMaxVictoryHexes; ++i)
        if (IsHeldBy(gVictoryHexes[other][i], other)) return -1;
    int32_t held = 0;
    for (uint16_t i = 0; i < gVictoryHexCount[side] && i < kMaxVictoryHexes; ++i)
        held += IsHeldBy(gVictoryHexes[side][i], side);
    return held;
}

VictoryLevel CheckVictory() {
    VictoryLevel result = VICTORY_UNDECIDED;
    int32_t side = 2;
    // A forced side of 0 or 1 skips the objective count entirely.
    if (gForcedResult[0] < 2) {
        side = gForcedResult[0];
        result = static_cast<VictoryLevel>(gForcedResult[1]);
    } else if (!gCampaignActive) {
        // Side 0 is tested first, and the loop stops at the first win, so side 0 prevails if both
        // would qualify.
        for (int32_t s = 0; s < 2 && result == VICTORY_UNDECIDED; ++s) {
            const int32_t held = CountHeldObjectives(s);
            if (held == -1) continue;
            // An offense value of 1 demands the whole list, any other value a single hex. With 3
            // of 4 hexes held, only the second kind wins.
            const bool wins = gScenarioHeader.offense[s] == 1 ? held >= gVictoryHexCount[s] : held > 0;
            if (wins) result = VICTORY_WIN, side = s;
        }
        // A computer side's victory is reported as the human opponent's defeat.
        if (result != VICTORY_UNDECIDED && FirstActiveHuman(side) < 0) {
            // If neither side has an active human, the computer's win stands as it is.
            const int32_t human = FirstActiveHuman(1 - side);
            if (human >= 0) result = VICTORY_LOST, side = gPlayerTable[human].side;
        }
    } else {
        // A campaign battle is judged from player 0's side; the mask keeps it a valid list index.
        side = gPlayerTable[0].side & 1;
        result = CampaignResult(side);
    }
    // The limit turn itself is still played; only the turn after it ends an undecided battle.
    if (result == VICTORY_UNDECIDED && gTurn > gScenarioHeader.turnLimit) {
        result = VICTORY_LOST;
        side = 1 - (gPlayerTable[0].side & 1);
        DebugPrint("ran out of time %d %d \n", gTurn, gScenarioHeader.turnLimit);
    }
    gBattleResult = result;
    if (result != VICTORY_UNDECIDED) gWinnerSide = static_cast<uint8_t>(side);
    return result;
}

bool CheckEndOfScenario() {
    // A result stored by an earlier check ends the scenario without counting again.
    if (gBattleResult != VICTORY_UNDECIDED) return true;
    if (gTurn <= gScenarioHeader.turnLimit) return false;
    if (CheckVictory() == VICTORY_UNDECIDED) DebugPrint("End of scenario. But CheckVictory got nothing \n");
    return true;
}

bool EndScenario() {
    ShowScenarioEndScreen(0);
    return true;
}

void SetStartPrestige(bool campaignBattle) {
    for (int32_t p = 0; p < kPlayers; ++p) {
        const PlayerRecord& player = gPlayerTable[p];
        if (!player.active) continue;
        DebugPrint("player = %d prestige = %d \n", p, gPrestige[p]);
        int32_t deduction = 0;
        // Computer players and single battles start from the scenario's prestige; a human in a
        // campaign battle keeps what is already in gPrestige.
        if (!campaignBattle || player.computer) {
            gPrestige[p] = static_cast<uint16_t>(gScenarioHeader.sides[p].startPrestige & 0xFFFF);
            deduction = GetPlayerForceValue(p, 2);
        } else if (gCampaignBlock != 0) {
            // Only force value above the trigger prestige counts: 500 against 300 gives 200, and
            // 500 against 600 is raised to 0.
            deduction = GetPlayerForceValue(p, 0) - gCampaignState.triggerPrestige;
            if (deduction < 0) deduction = 0;
        }
        // A negative modifier leaves the prestige alone. Otherwise it is a percentage, worked out
        // in 32 bits and capped before it is narrowed: 500 at 150 gives 750. The deduction follows
        // afterwards and is not scaled.
        if (gPrestigeModifiers[p] >= 0) {
            const uint32_t scaled = uint32_t{gPrestige[p]} * static_cast<uint32_t>(gPrestigeModifiers[p]) / 100;
            gPrestige[p] = static_cast<uint16_t>(scaled > kMaxPrestige ? kMaxPrestige : scaled);
        }
        ChangePrestige(deduction, p, true);
    }
}

void PlayScenarioMusic() {
    gVoicePlaying = 0;
    const uint8_t nation = gScenarioHeader.sides[0].nations[0];
    // The first nation of side 0 picks the track: side 1 gives track 1, anything else track 0.
    PlayMusicTrack(GetNationSide(nation) == 1 ? 1 : 0);
}
