// Compaction of the scenario's texts before a save: lines nothing names are freed and the rest
// move down, so the saved files hold no gaps and every unit and hex keeps its own name.
#include <cstdlib>

#include "Scenario.h"
#include "Text.h"

namespace {

// Frees the unmarked lines from 1 on, then moves each remaining line to the lowest free line
// below it; renumber(from, to) follows every move.
template <typename Renumber>
void CompactTable(uint8_t table, const bool (&marked)[kTextTableLines], Renumber renumber) {
    char** lines = gTextTables[table];
    for (int32_t line = 1; line < kTextTableLines; ++line) {
        if (marked[line] || !lines[line]) continue;
        std::free(lines[line]);
        lines[line] = nullptr;
    }
    int32_t lowestFree = 1;
    for (int32_t line = 1; line < kTextTableLines; ++line) {
        if (!lines[line]) continue;
        while (lowestFree < line && lines[lowestFree]) ++lowestFree;
        if (lowestFree >= line) continue;
        lines[lowestFree] = lines[line];
        lines[line] = nullptr;
        renumber(line, lowestFree);
    }
}

template <typename Visit>
void ForEachScenarioNamedUnit(Visit visit) {
    for (UnitRecord& unit : gUnitTable) {
        if (unit.status != UNIT_FREE && (unit.flags & UNIT_SCENARIO_NAME)) visit(unit);
    }
}

}  // namespace

void CompactScenarioTexts() {
    bool marked[kTextTableLines] = {};
    ForEachScenarioNamedUnit([&](UnitRecord& unit) {
        if (unit.nameIndex < kTextTableLines) marked[unit.nameIndex] = true;
    });
    CompactTable(TEXT_SCENARIO_UNITS, marked, [](int32_t from, int32_t to) {
        ForEachScenarioNamedUnit([&](UnitRecord& unit) {
            if (unit.nameIndex == from) unit.nameIndex = static_cast<uint16_t>(to);
        });
    });

    bool named[kTextTableLines] = {};
    for (auto& row : gScenarioHeader.hexData) {
        for (const HexData& hex : row) {
            if (hex.name > 0 && hex.name <= kTextTableLines) named[hex.name - 1] = true;
        }
    }
    CompactTable(TEXT_SCENARIO, named, [](int32_t from, int32_t to) {
        for (auto& row : gScenarioHeader.hexData) {
            for (HexData& hex : row) {
                if (hex.name == from + 1) hex.name = static_cast<uint16_t>(to + 1);
            }
        }
    });
}
