// Hex capture and the rewards of trigger hexes.
#include "HexCapture.h"

#include <cstring>

#include "Campaign.h"
#include "CombatSlot.h"
#include "Debug.h"
#include "FireResolution.h"
#include "Gui.h"
#include "Leader.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Random.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Sound.h"
#include "Text.h"
#include "Undo.h"
#include "UnitValue.h"
#include "Victory.h"

// Hands a hex to the unit standing on it and pays out what comes with the change. CaptureHex turns
// away units and hexes that do not qualify, saves the undo data, rewrites the hex, repaints the
// map, then pays prestige, frees reinforcements and tries the trigger. ApplyGoodTrigger draws one
// die and GiveTriggerReward turns it into a reward. The steps share the hex's bits: the
// capture-paid, reaction and trigger bits stop a payment from being made twice.
int32_t gPrestigeModifiers[4] = {100, 100, 100, 100};

namespace {

constexpr uint32_t kReactionBits[2] = {HEXDATA_REACTION_0, HEXDATA_REACTION_1};
constexpr uint32_t kTriggerBits[2] = {HEXDATA_TRIGGER_0, HEXDATA_TRIGGER_1};
constexpr uint8_t kAwardCounterSure = 100;
constexpr uint8_t kAwardCounterLimit = 90;

enum TriggerText : int32_t {
    TEXT_TRIGGER_PRESTIGE = 513,
    TEXT_TRIGGER_LEADER = 514,
    TEXT_TRIGGER_EXPERIENCE = 515,
    TEXT_TRIGGER_AIR = 516,
    TEXT_TRIGGER_AWARD = 517,
};

// The prestige of a first capture, before the player's modifier.
uint32_t CapturePrestige(const HexData& hex, const UnitRecord* unit) {
    // CaptureHex has already set the supply bit on a port, so a port pays 25 here and not the
    // plain 10. Supply and victory together pay 50, and leader power 43 makes that 100.
    uint32_t p = 0;
    if (hex.bits & HEXDATA_SUPPLY) p += 25;
    if (hex.bits & HEXDATA_VICTORY) p += 25;
    if (p == 0) p = 10;
    if (UnitHasLeaderPower(unit, 43)) p *= 2;
    return p;
}

// A reaction hex releases every waiting reinforcement of the other side at once.
void ReleaseReinforcements(int32_t side) {
    for (int32_t p = 0; p < kPlayers; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == side) continue;
        for (int32_t i = 0; i < kUnitsPerPlayer; ++i) {
            UnitRecord* u = GetUnitPtr(p, i);
            if (u->status == UNIT_WAITING && u->arrivalTurn > 0) u->arrivalTurn = static_cast<uint8_t>(gTurn);
        }
    }
}

void ShowTriggerText(const UnitRecord* unit, int32_t line) {
    // In a network game the other side's machines return before the pause, so they neither show
    // the reward nor wait on it.
    if (IsNetworkGame() && GetPlayerSide(gLocalPlayer) != GetPlayerSide(unit->player)) return;
    PauseWithMessage(CombatText(TEXT_GUI, line), 3, true);
}

// The rewards in order; each that cannot be given falls through to the next.
void GiveTriggerReward(int32_t roll, UnitRecord* unit, int32_t side) {
    const int32_t player = unit->player;
    // The roll, 1 to 5, picks where the list is entered: 1 tries each reward in turn, 3 starts at
    // the leader, 5 goes straight to prestige. Setting the counter to 100 lifts it over the limit
    // of 90, which bars another award while it stays there.
    if (roll <= 1 && gCampaignActive && player == 0 && gCampaignBlock != 0 && gAwardCounter < kAwardCounterLimit) {
        gAwardCounter = kAwardCounterSure;
        ShowTriggerText(unit, TEXT_TRIGGER_AWARD);
        return;
    }
    if (roll <= 2 && GetAirSupremacy(side) >= 50) {
        SideRecord& record = gScenarioHeader.sides[player];
        record.currentAirPoints = static_cast<uint16_t>(record.currentAirPoints + RollDice(3, 6, __LINE__, __FILE__));
        ShowTriggerText(unit, TEXT_TRIGGER_AIR);
        return;
    }
    if (roll <= 3 && !unit->leaderSlot) {
        // The attempt can still leave the slot empty, so the slot is tested again afterwards; on
        // failure the same roll goes on to experience.
        unit->leaderChance = 100;
        TryGiveUnitLeader(unit, kRandomLeaderPower, true);
        if (unit->leaderSlot) {
            ShowTriggerText(unit, TEXT_TRIGGER_LEADER);
            return;
        }
    }
    if (roll <= 4 && unit->level < kMaxUnitLevel) {
        AddExperience(100, unit);
        ShowTriggerText(unit, TEXT_TRIGGER_EXPERIENCE);
        return;
    }
    const uint16_t prestige = gScenarioHeader.triggerPrestige[side];
    ChangePrestige(prestige, player, false);
    if (gCampaignActive && player == 0)
        gCampaignState.triggerPrestige = static_cast<int16_t>(gCampaignState.triggerPrestige + prestige);
    ShowTriggerText(unit, TEXT_TRIGGER_PRESTIGE);
}

}  // namespace

bool CaptureHex(UnitRecord* unit, bool fromMessage) {
    if (!unit || !IsActivePlayer(unit->player)) return false;
    // A unit riding in its transport cannot capture. The medium test below uses the base
    // equipment, so it does not depend on what the unit is currently using.
    if (unit->transportEquip != 0 && unit->currentEquip == unit->transportEquip) return false;
    const EquipRecord* base = GetEquipPtr(unit->baseEquip);
    if (!base || base->medium == 1) return false;
    const int32_t x = unit->x, y = unit->y;
    if (x >= kScenarioColumns || y >= kScenarioRows) return false;
    HexData& hex = gScenarioHeader.hexData[y][x];
    const int32_t player = unit->player;
    const int32_t side = GetPlayerSide(player) & 1;
    // A hex without an owner cannot be taken, and one held by a partner on the same side stays
    // with that partner.
    if (!HexHasOwner(hex) || GetHexSide(hex) == side) return false;

    gUndoState.captured = 1;
    gUndoState.capturedX = static_cast<uint16_t>(x);
    gUndoState.capturedY = static_cast<uint16_t>(y);
    gUndoState.capturePrestige = 0;
    // The copy must come before the owner and bits are written below, or it would hold the new
    // state.
    std::memcpy(gUndoState.capturedHex, &hex, sizeof gUndoState.capturedHex);

    SetHexOwner(hex, player);
    hex.bits = (hex.bits & ~(HEXDATA_CURRENT_SIDE | HEXDATA_NATION_MASK)) |
               (side ? uint32_t{HEXDATA_CURRENT_SIDE} : 0u) | (unit->nation & HEXDATA_NATION_MASK);
    if (GetHexTerrain(x, y) == TERRAIN_PORT) hex.bits |= HEXDATA_SUPPLY;

    RestoreAllObjectBackgrounds();
    // Shading is undone before the flags are drawn: pixels painted over while still marked as
    // darkened would be brightened by the next restore.
    UnshadeAllHexes();
    DrawHexFlags(x, y);
    DrawAllUnits(0, 1);

    if (!(hex.bits & HEXDATA_CAPTURE_PAID)) {
        ChangeCapturedHexCount(0, player);
        hex.bits |= HEXDATA_CAPTURE_PAID;
        // Multiplying before dividing keeps the percentage in whole numbers, rounded down: 25 at
        // 150 percent gives 37.
        const uint32_t p = CapturePrestige(hex, unit) * static_cast<uint32_t>(gPrestigeModifiers[player]) / 100;
        // The undo takes back what the capture really added, which the prestige cap may have cut.
        const uint16_t before = gPrestige[player];
        ChangePrestige(static_cast<int32_t>(p), player, false);
        gUndoState.capturePrestige = static_cast<uint16_t>(gPrestige[player] - before);
    }
    if (hex.bits & kReactionBits[side]) {
        hex.bits &= ~kReactionBits[side];
        // The undo fields filled above cover the hex and the prestige, not the arrival turns
        // changed here, so undo is switched off.
        gUndoAllowed = 0;
        ReleaseReinforcements(side);
    }
    DebugPrint("CaptureHex fromMessage = %d \n", fromMessage ? 1 : 0);
    // A retreat or advance captures on the acting machine while it records the attack's dice, so
    // its trigger draws into that table and the peers replay it.
    const bool drawsHere = !fromMessage || gRollReplay || gRollRecord;
    if (drawsHere && (hex.bits & kTriggerBits[side]) && gTurn <= gScenarioHeader.triggerTurnEnd[side]) {
        gUndoAllowed = 0;
        DebugPrint("try the trigger \n");
        ApplyGoodTrigger(x, y, unit, fromMessage);
    }
    return true;
}

void ApplyGoodTrigger(int32_t x, int32_t y, UnitRecord* unit, bool fromMessage) {
    HexData* hex = GetHexData(x, y);
    if (!unit || !hex || !IsActivePlayer(unit->player)) return;
    const int32_t side = GetPlayerSide(unit->player) & 1;
    hex->bits &= ~kTriggerBits[side];
    bool rolledHere = false;
    // Only the acting machine opens a roll table, and only if none is being recorded; a reset in
    // mid-attack would lose the dice drawn so far.
    if (!fromMessage && !gRollRecord) {
        ResetRollTable();
        gRollRecord = 1;
        gRollReplay = 0;
        rolledHere = true;
    }
    const int32_t roll = RollDice(1, 5, __LINE__, __FILE__);
    PlaySfxIfEnabled(SFX_HEX_CAPTURED, false);
    GiveTriggerReward(roll, unit, side);
    // Sent after the reward, so that the table also holds the dice drawn while giving it, and
    // before recording stops.
    if (!fromMessage) MessageGoodTrigger(x, y, unit, rolledHere);
    if (rolledHere) gRollRecord = 0;
}
