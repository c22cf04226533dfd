/*
 * Runs the order of play: whose turn it is, which of that player's units is selected, and from
 * whose side the map is seen. StartGameTurns readies the units and normally goes on to
 * StartNewTurn, which makes the first active player current. EndTurn passes play on through
 * EndPlayerTurn and falls back to StartNewTurn once no unfinished player is left. They share the
 * player table and the globals for current player, current unit and view. When play passes to a
 * player, the view side is set before his units are reset and one is selected, because both steps
 * compare against it.
 */
#include "Phase.h"

#include <cstring>

#include "Calendar.h"
#include "Debug.h"
#include "Pending.h"
#include "Placement.h"
#include "Random.h"
#include "Spotting.h"
#include "Undo.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Upkeep.h"

PlayerRecord gPlayerTable[kPlayers];
int16_t gCurrentPlayer = -1;
int16_t gCurrentUnit = -1;
uint8_t gViewSide = kNoViewSide;
int16_t gViewPlayer = -1;
uint8_t gFogOfWar = 1;

namespace {
bool IsValidPlayer(int32_t player) {
    return player >= 0 && player < kPlayers;
}

bool CanStillAct(const UnitRecord* unit) {
    return IsUnitOnMap(unit) && (unit->flags & UNIT_MAY_MOVE) && !(unit->flags & UNIT_SKIP);
}

// The slot order search of the turn sequence: upwards from current + 1, wrapping from 3 to 0,
// for an active unfinished player; reaching current again, or passing 3 from 0, finds none.
int32_t NextUnfinishedPlayer(int32_t current) {
    for (int32_t step = 1; step < kPlayers; ++step) {
        const int32_t player = current + step;
        if (player >= kPlayers && current == 0) return -1;
        const PlayerRecord& record = gPlayerTable[player % kPlayers];
        if (record.active == 1 && record.finished == 0) return player % kPlayers;
    }
    return -1;
}

int32_t FirstHumanPlayer(int32_t side) {
    for (int32_t player = 0; player < kPlayers; ++player) {
        const PlayerRecord& record = gPlayerTable[player];
        if (record.active && !record.computer && (side < 0 || record.side == side)) return player;
    }
    return -1;
}
}  // namespace

bool IsActivePlayer(int32_t player) {
    return IsValidPlayer(player) && gPlayerTable[player].active;
}

// Leaves computer and the mission counters as they stand, so a slot that must start empty needs
// ClearPlayerTable first.
bool SetPlayerSlot(int32_t player, uint8_t side, uint8_t posture) {
    if (!IsValidPlayer(player)) return false;
    PlayerRecord& record = gPlayerTable[player];
    record.active = 1;
    record.finished = 0;
    record.side = side;
    record.posture = posture;
    return true;
}

void ClearPlayerTable() {
    std::memset(gPlayerTable, 0, sizeof gPlayerTable);
}

bool IsComputerPlayer(int16_t player) {
    return IsValidPlayer(player) && gPlayerTable[player].computer;
}

// Gives the player's units a fresh turn. The view side has to be right beforehand, because units
// of that side get their spotted mark here by comparing with it.
void ResetPlayerUnitsForTurn(int32_t player) {
    if (!IsValidPlayer(player)) return;
    constexpr uint32_t cleared = UNIT_FIRED | UNIT_MOVED_THIS_TURN | UNIT_ATTACKED | UNIT_MOVED | UNIT_DONE |
                                 UNIT_EXTRA_ATTACK_USED | UNIT_RESTORE_ACTION | UNIT_SKIP | UNIT_SUPPORTED |
                                 UNIT_HIDDEN_ADA_HIT;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (!IsUnitOnMap(unit)) continue;
        const EquipRecord* equip = GetUnitEquip(unit);
        // Tactical bombers still on the map are taken off at this point instead of being
        // refreshed.
        if (equip && equip->unitClass == CLASS_TAC_BOMBER) {
            RemoveUnit(unit, false, true);
            continue;
        }
        unit->flags = (unit->flags & ~cleared) | UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
        UpdateUnitMovePoints(unit);
        // Replaces the low half and keeps the high one: 0x21 becomes 0x24.
        if (gPlayerTable[player].side == gViewSide) unit->spotted = (unit->spotted & 0xF0) | 4;
        if (unit->ammo == 0 && gAmmoRule) unit->flags &= ~UNIT_MAY_ATTACK;
        unit->suppression = 0;
    }
    RecomputeSpotting(player);
}

// Clears fewer flags than ResetPlayerUnitsForTurn: UNIT_SKIP, UNIT_DONE and UNIT_FIRED survive.
// attacksTaken is zeroed here and not there, so neither function replaces the other. For a player
// of -1 it does nothing, as IsActivePlayer rejects it.
void ClearUnitTurnFlags(int32_t player) {
    if (!IsActivePlayer(player)) return;
    constexpr uint32_t cleared =
        UNIT_MOVED | UNIT_SUPPORTED | UNIT_ATTACKED | UNIT_EXTRA_ATTACK_USED | UNIT_RESTORE_ACTION | UNIT_JUST_PLACED;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(player, index);
        if (!IsUnitOnMap(unit)) continue;
        unit->attacksTaken = 0;
        unit->flags = (unit->flags & ~cleared) | UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
        UpdateUnitMovePoints(unit);
    }
}

void StartGameTurns(bool show, bool briefingAuto) {
    gBattleResult = -1;
    for (int32_t player = 0; player < kPlayers; ++player) {
        const PlayerRecord& record = gPlayerTable[player];
        if (record.active != 1 || record.finished != 0) continue;
        RefillPlayerAmmo(player);
        ClearUnitTurnFlags(gCurrentPlayer);
        ResetPlayerUnitsForTurn(player);
        UpdateSpottedLevels(record.side);
    }
    // A campaign battle whose current player is human stops at the review; turn number and weather
    // are not set on this path.
    if (gCampaignActive && gCampaignBlock != 0 && IsValidPlayer(gCurrentPlayer) && !IsComputerPlayer(gCurrentPlayer)) {
        EnterPreBattleReview();
        return;
    }
    InitWeather();
    gTurn = 1;
    gFirstTurn = 1;
    StartNewTurn(show, briefingAuto);
}

int32_t StartNewTurn(bool show, bool briefingAuto) {
    if (IsValidPlayer(gCurrentPlayer)) ClearUnitTurnFlags(gCurrentPlayer);
    if (gFirstTurn)
        gFirstTurn = 0;
    else
        AdvanceCalendar();
    // The -1 also tells the loop that no player has been picked yet. Each active player gets the
    // refund and the arrivals; the first one found becomes current and is alone in getting the
    // view, the unit reset and the time limit.
    gCurrentPlayer = -1;
    gCurrentUnit = -1;
    for (int32_t player = 0; player < kPlayers; ++player) {
        PlayerRecord& record = gPlayerTable[player];
        if (!record.active) continue;
        record.finished = 0;
        RefundAirMissionPoints(player);
        // Comes before the reset below, so units arriving for the first player are refreshed along
        // with the rest.
        PlaceArrivals(player);
        if (gCurrentPlayer != -1) continue;
        gCurrentPlayer = static_cast<int16_t>(player);
        SetViewSide(player);
        ResetPlayerUnitsForTurn(player);
        RecomputeSpotting(gViewPlayer);
        RecomputeSpotting(player);
        UpdateSpottedLevels(record.side);
        UpdateMainButtons();
        SetTurnTimeLimit(gTurnTimeChoice);
    }
    gCurrentUnit = NextActiveUnit();
    SetUnitActive(gCurrentPlayer, gCurrentUnit, true, false);
    if (show) {
        if (CheckEndOfScenario()) {
            ShowScenarioEndScreen(0);
            return 0;
        }
        UpdateWeather();
        ShowTurnBriefing(briefingAuto);
    }
    return 1;
}

int32_t EndPlayerTurn(bool briefingAuto) {
    if (!IsValidPlayer(gCurrentPlayer)) {
        gCurrentPlayer = 0;
    } else {
        AutoSupplyPlayerUnits(gCurrentPlayer);
        EntrenchPlayerUnits(gCurrentPlayer);
    }
    gPlayerTable[gCurrentPlayer & 3].finished = 1;
    const int32_t next = NextUnfinishedPlayer(gCurrentPlayer);
    // Returns with the current player unchanged, so StartNewTurn can still clear that player's
    // flags.
    if (next < 0) return -1;
    // The order matters: the view side before the reset that reads it, the outgoing player's flags
    // while gCurrentPlayer still names him, and the new gCurrentPlayer before SetUnitActive, which
    // refuses another player's unit.
    SetViewSide(next);
    ClearUnitTurnFlags(gCurrentPlayer);
    ResetPlayerUnitsForTurn(next);
    UpdateSpottedLevels(gPlayerTable[next & 3].side);
    gCurrentPlayer = static_cast<int16_t>(next);
    gCurrentUnit = NextActiveUnit();
    SetUnitActive(next, gCurrentUnit, true, false);
    ShowTurnBriefing(briefingAuto);
    SetTurnTimeLimit(gTurnTimeChoice);
    UpdateMainButtons();
    return next;
}

void EndTurn(bool fromMessage) {
    // The roll state starts afresh when the turn is ended locally. A turn ended by a message
    // leaves it alone, and is not sent out again below.
    if (!fromMessage) {
        gRollRecord = 1;
        gRollReplay = 0;
        ResetRollTable();
    }
    if (EndPlayerTurn(fromMessage) == -1) StartNewTurn(true, fromMessage);
    if (!fromMessage)
        MessageEndTurn();
    else if (gCurrentPlayer == gLocalPlayer)
        PlaySfxIfEnabled(6, false);
}

// Derives the turn from the table: the highest active slot that has finished becomes current, and
// the search goes on from there. With 0 and 1 finished and 2 still to play, gCurrentPlayer becomes
// 1 and the result is 2. The result is 0 when nobody is left.
int32_t FindNextPlayer() {
    if (!IsValidPlayer(gCurrentPlayer)) gCurrentPlayer = 0;
    for (int32_t player = kPlayers - 1; player >= 0; --player) {
        if (gPlayerTable[player].active && gPlayerTable[player].finished) {
            gCurrentPlayer = static_cast<int16_t>(player);
            break;
        }
    }
    const int32_t next = NextUnfinishedPlayer(gCurrentPlayer);
    return next < 0 ? 0 : next;
}

// Fails without changing the selection for unit -1, a missing record or a player who is not
// current. The view is centred just for a human player on the viewing side, so the computer's
// selections do not move the map.
bool SetUnitActive(int32_t player, int32_t unit, bool center, bool noSend) {
    UnitRecord* record = unit == -1 || player != gCurrentPlayer ? nullptr : GetUnitPtr(player, unit);
    if (!record) {
        DebugPrint("SetUnitActive FAILED for unit[%d][%d] \n", player, unit);
        return false;
    }
    if (!noSend) MessageSetUnitActive(player, unit, center);
    gCurrentUnit = static_cast<int16_t>(unit);
    SaveUndoState(record);
    FillMoveMaps(record, 255, 255);
    if (!IsComputerPlayer(gCurrentPlayer) && gPlayerTable[player].side == gViewSide && center)
        CenterViewOnObject(record->objectIndex, false);
    DrawAllUnits(0, 1);
    gUndoAllowed = 0;
    return true;
}

// The search of NextActiveUnit and PrevActiveUnit: from the current unit one way round the
// player's 100 units; the current unit itself is not among the candidates.
static int16_t SearchActiveUnit(int32_t direction) {
    if (!IsValidPlayer(gCurrentPlayer)) return -1;
    // Without a valid selection the start is 99, which makes the forward search try unit 0 first.
    const int32_t current = gCurrentUnit >= 0 && gCurrentUnit < kUnitsPerPlayer ? gCurrentUnit : 99;
    for (int32_t step = 1; step < kUnitsPerPlayer; ++step) {
        // Adding the unit count keeps the backward sum from going negative: five steps back from 2
        // give 2 - 5 + 100 = 97.
        const int32_t index = (current + direction * step + kUnitsPerPlayer) % kUnitsPerPlayer;
        if (CanStillAct(GetUnitPtr(gCurrentPlayer, index))) return static_cast<int16_t>(index);
    }
    return -1;
}

int16_t NextActiveUnit() {
    const int16_t found = SearchActiveUnit(1);
    if (found != -1) return found;
    // The search leaves out the current unit, so it is tried last here; PrevActiveUnit clears the
    // selection instead.
    if (IsValidPlayer(gCurrentPlayer) && gCurrentUnit >= 0 && gCurrentUnit < kUnitsPerPlayer &&
        CanStillAct(GetUnitPtr(gCurrentPlayer, gCurrentUnit)))
        return gCurrentUnit;
    return -1;
}

int16_t PrevActiveUnit() {
    const int16_t found = SearchActiveUnit(-1);
    if (found == -1) gCurrentUnit = -1;
    return found;
}

bool AnyOtherUnitCanAct() {
    if (!IsValidPlayer(gCurrentPlayer)) return false;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index)
        if (index != gCurrentUnit && CanStillAct(GetUnitPtr(gCurrentPlayer, index))) return true;
    return false;
}

void DeselectUnit() {
    gCurrentUnit = -1;
    MarkUnitsOnMoveMap();
}

// In a network game the argument is ignored and the view stays with the local player. Otherwise a
// computer's turn is seen through the first human on its side, or failing that any human: with
// human 0 on side 0 and computer 1 on side 1, the view stays with 0.
void SetViewSide(int32_t player) {
    if (IsNetworkGame()) {
        gViewPlayer = gLocalPlayer;
        gViewSide = IsValidPlayer(gLocalPlayer) ? gPlayerTable[gLocalPlayer].side : kNoViewSide;
        return;
    }
    if (!IsValidPlayer(player)) return;
    int32_t viewer = player;
    if (gPlayerTable[player].computer) {
        viewer = FirstHumanPlayer(gPlayerTable[player].side);
        if (viewer < 0) viewer = FirstHumanPlayer(-1);
    }
    // With computers alone there is no viewer, so fog is lifted; this function does not switch it
    // on again.
    if (viewer < 0) {
        gViewSide = kNoViewSide;
        gFogOfWar = 0;
        gViewPlayer = static_cast<int16_t>(player);
        return;
    }
    gViewSide = gPlayerTable[viewer].side;
    gViewPlayer = static_cast<int16_t>(viewer);
}

// Off the local player's turn the keyboard answers only the chat key: the turn rule itself.
bool IsLocalPlayersTurn() {
    const bool editorScreen = gGameMode == MODE_MAP_CHOOSER || gGameMode >= MODE_EDITOR_SCENARIO_PICK;
    if ((gCurrentPlayer == -1 || IsComputerPlayer(gCurrentPlayer)) && !editorScreen) return false;
    return gCurrentPlayer == gLocalPlayer || gLocalPlayer == 255;
}
