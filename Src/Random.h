// The dice: the one source of randomness of the game rules. In network play the acting machine
// records its rolls and every other peer replays them, so all machines reach the same outcome.
#pragma once

#include <cstdint>

constexpr int32_t kRollTableSize = 200;

extern uint16_t gRollTable[kRollTableSize];
extern uint16_t gRollIndex;
extern uint8_t gRollRecord;
extern uint8_t gRollReplay;
extern uint8_t gRollKeep;
extern uint32_t gRandomSeed;

// One draw of the generator, 0..32767.
int32_t NextRandom();
// A draw modulo k, 0 for k of 0 or less.
int32_t RandomBelow(int32_t k);
// Sum of n rolls of 1..sides; line and file name the caller in the trace only.
int16_t RollDice(int32_t n, int32_t sides, int32_t line = 0, const char* file = "");
void ResetRollTable();
uint32_t GetTimeSeed();
void SetSeed(uint32_t seed, int32_t line = 0, const char* file = "");
void InitRandom();
// Takes a table received from a peer: each entry is bounded by what RollDice(n, sides) can give
// for the largest dice the rules roll, so a bad peer cannot push a result off any table.
void LoadRollTable(const uint16_t* entries, int32_t count);
