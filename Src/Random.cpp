#include "Random.h"

#include <cstring>
#include <ctime>

#include "Debug.h"
#include "Pending.h"

uint16_t gRollTable[kRollTableSize];
uint16_t gRollIndex = 0;
uint8_t gRollRecord = 0;
uint8_t gRollReplay = 0;
uint8_t gRollKeep = 0;
uint32_t gRandomSeed = 0;

namespace {
uint32_t gGeneratorState = 1;

int16_t MeanRoll(int32_t n, int32_t sides) {
    return static_cast<int16_t>(n * sides / 2);
}
}  // namespace

int32_t NextRandom() {
    gGeneratorState = gGeneratorState * 214013u + 2531011u;
    return static_cast<int32_t>((gGeneratorState >> 16) & 0x7FFF);
}

int32_t RandomBelow(int32_t k) {
    return k > 0 ? NextRandom() % k : 0;
}

int16_t RollDice(int32_t n, int32_t sides, int32_t line, const char* file) {
    int16_t result = 0;
    if (!gRollReplay) {
        int32_t sum = 0;
        for (int32_t i = 0; i < n; ++i) sum += RandomBelow(sides) + 1;
        result = static_cast<int16_t>(sum);
        if (gRollRecord) {
            DebugPrint("Set %d ", gRollIndex);
            if (gRollIndex < kRollTableSize)
                gRollTable[gRollIndex] = static_cast<uint16_t>(result);
            else
                result = MeanRoll(n, sides);
            ++gRollIndex;
        }
    } else {
        DebugPrint("Get %d ", gRollIndex);
        if (gRollIndex < kRollTableSize) {
            // A peer's entry is held to what these dice can show, so no table is indexed past its end.
            const int32_t low = n > 0 ? n : 0;
            const int32_t high = (n > 0 ? n : 0) * (sides > 1 ? sides : 1);
            int32_t stored = gRollTable[gRollIndex];
            if (stored < low) stored = low;
            if (stored > high) stored = high;
            result = static_cast<int16_t>(stored);
        } else {
            result = MeanRoll(n, sides);
        }
        ++gRollIndex;
    }
    DebugPrint("RollDice(%d,%d) = %d from %s at line %d \n", n, sides, result, file ? file : "", line);
    return result;
}

void ResetRollTable() {
    gRollIndex = 0;
    if (!gRollKeep) std::memset(gRollTable, 0, sizeof gRollTable);
}

// A headless run plays the same game every time, as its clock does, so that a script can replay
// the clicks of an earlier run and meet the same dice.
uint32_t GetTimeSeed() {
    if (IsHeadless()) return 1;
    return static_cast<uint32_t>(std::time(nullptr));
}

void SetSeed(uint32_t seed, int32_t, const char*) {
    if (!IsNetworkGame() && seed == gRandomSeed) return;
    gRandomSeed = seed;
    gGeneratorState = seed;
}

void InitRandom() {
    SetSeed(GetTimeSeed());
}

void LoadRollTable(const uint16_t* entries, int32_t count) {
    if (!entries || count < 0) return;
    if (count > kRollTableSize) count = kRollTableSize;
    std::memset(gRollTable, 0, sizeof gRollTable);
    std::memcpy(gRollTable, entries, static_cast<size_t>(count) * sizeof(uint16_t));
}
