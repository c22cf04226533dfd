// The player slots of a network game and its start: which machine holds which slot, the
// prestige modifiers and the turn time limit chosen before the game, and the host's start of the
// battle, which every other machine repeats with the same seed.
#pragma once

#include <cstdint>

// Exchanges two used slots (their records and their message counters).
void SwapMultiPlayer(int32_t a, int32_t b, bool noSend);
// On the host: every slot of the game is taken. Always false elsewhere.
bool AllSlotsFilled();
// The setup screen is entered: the slots, the indices and the caches start afresh.
void ResetMultiplayerState();
// The game-setup panel opens: the list of scenarios for the number of players.
void InitGameSetup();
// The host's start: seed, load, tell the others, and begin the turns.
bool StartMultiplayerScenario();
void StartGameClicked();
void LeaveSetupScreen();
// The host's prestige and time buttons; each tells the others.
void RaisePrestigeModifier(int32_t slot);
void LowerPrestigeModifier(int32_t slot);
void RaiseTimeLimit();
void LowerTimeLimit();

// Set when the game-setup panel has to be built afresh when it is next shown.
extern uint8_t gGameSetupNeedsInit;
