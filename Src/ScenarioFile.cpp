// The scenario file's image: its checks on the way in and its layout on the way out.
#include <cstring>
#include <string>

#include "Scenario.h"

namespace {

// Parsing goes from header to unit counts to file size to unit records, so each step can rely on
// numbers the step before has checked. The field tables judge each record's bytes, and
// CheckScenarioUnit adds the rules that need loaded equipment or several fields at once.
// BuildScenarioImage writes the same order from the unit table, so the counts it stores must match
// the records it appends. Faults in a unit are prefixed with its place, such as "fixed unit 3 of
// player 1".
std::string UnitPlace(int block, int player, int index) {
    return std::string(block == BLOCK_FIXED ? "fixed" : "other") + " unit " + std::to_string(index) + " of player " +
           std::to_string(player);
}

// The reason text in CheckScenarioUnit spells out these same numbers, so change both together.
bool IsScenarioLeader(uint8_t leader) {
    return leader == 0 || (leader >= 9 && leader <= 43) || leader == 127;
}

// What the field table cannot say about a unit: its equipment must be loaded, a leader request
// must name a power, and a unit on the map must stand on the grid.
bool CheckScenarioUnit(const UnitRecord& unit, std::string* why) {
    // The file holds only used slots; BuildScenarioImage skips free ones.
    if (unit.status == UNIT_FREE) {
        *why = "status=0 marks a free slot";
        return false;
    }
    if (!GetEquipPtr(unit.baseEquip)) {
        *why = "baseEquip=" + std::to_string(unit.baseEquip) + " is no loaded equipment type";
        return false;
    }
    // Here 0 means no transport and passes, while baseEquip has no such exception.
    if (unit.transportEquip && !GetEquipPtr(unit.transportEquip)) {
        *why = "transportEquip=" + std::to_string(unit.transportEquip) + " is no loaded equipment type";
        return false;
    }
    if (!IsScenarioLeader(unit.scenarioLeader)) {
        *why = "scenarioLeader=" + std::to_string(unit.scenarioLeader) + " is neither 0, 9-43 nor 127";
        return false;
    }
    // Column 44 and row 39 are the last that pass. Units below UNIT_ON_MAP are not held to the
    // grid.
    if (unit.status >= UNIT_ON_MAP && (unit.x >= kScenarioColumns || unit.y >= kScenarioRows)) {
        *why = "stands on the map at " + std::to_string(unit.x) + "," + std::to_string(unit.y);
        return false;
    }
    return true;
}

}  // namespace

bool ParseScenarioImage(const uint8_t* data, uint32_t size, ScenarioImage* image, std::string* why) {
    std::string fault;
    // Returns false so that a check can report and leave in one statement; why may be null.
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!data || !image || size < sizeof(ScenarioHeader)) {
        return fail("the file holds " + std::to_string(size) + " bytes, less than its header");
    }
    // The image is written before it is checked, so after a false return its contents must not be
    // used.
    std::memcpy(&image->header, data, sizeof image->header);
    if (!CheckRecord(kScenarioHeaderLayout, data, &fault)) return fail("header: " + fault);
    uint32_t total = 0;
    for (int player = 0; player < kPlayers; ++player) {
        const SideRecord& side = image->header.sides[player];
        image->counts[BLOCK_FIXED][player] = side.fixedUnitCount;
        image->counts[BLOCK_OTHER][player] = side.unitCount;
        if (side.nations[0] == NATION_NONE && side.fixedUnitCount + side.unitCount > 0) {
            return fail("player " + std::to_string(player) + " has units but takes no part");
        }
        // Both blocks share one table per player, so two counts that each pass the field table can
        // still be too many together.
        if (side.fixedUnitCount + side.unitCount > kUnitsPerPlayer) {
            return fail("player " + std::to_string(player) + " has " +
                        std::to_string(side.fixedUnitCount + side.unitCount) + " units, more than " +
                        std::to_string(kUnitsPerPlayer));
        }
        total += static_cast<uint32_t>(side.fixedUnitCount + side.unitCount);
    }
    uint32_t expected = sizeof(ScenarioHeader) + total * sizeof(UnitRecord);
    // The size must match exactly, so spare bytes at the end are a fault too; a scenario without
    // units is 11,350 bytes. This also lets the loop below walk the data without further bounds
    // checks.
    if (size != expected) {
        return fail("the file holds " + std::to_string(size) + " bytes where its " + std::to_string(total) +
                    " units need " + std::to_string(expected));
    }
    const uint8_t* at = data + sizeof(ScenarioHeader);
    for (int block = BLOCK_FIXED; block <= BLOCK_OTHER; ++block) {
        for (int player = 0; player < kPlayers; ++player) {
            // The pointer runs on through all blocks and players and is never reset, so the loop
            // order must stay the file's order.
            for (int i = 0; i < image->counts[block][player]; ++i, at += sizeof(UnitRecord)) {
                UnitRecord& unit = image->units[block][player][i];
                std::memcpy(&unit, at, sizeof unit);
                if (!CheckRecord(kUnitLayout, at, &fault) || !CheckScenarioUnit(unit, &fault)) {
                    return fail(UnitPlace(block, player, i) + ": " + fault);
                }
                // Done only after both checks, which must see the values as the file holds them.
                PrepareLoadedRecord(kUnitLayout, reinterpret_cast<uint8_t*>(&unit));
            }
        }
    }
    PrepareLoadedRecord(kScenarioHeaderLayout, reinterpret_cast<uint8_t*>(&image->header));
    return true;
}

void BuildScenarioImage(ScenarioHeader& header, std::string& out) {
    for (int player = 0; player < kPlayers; ++player) {
        int32_t plain = 0, fixed = 0;
        CountUnitsForSave(player, &plain, &fixed);
        // Written into the caller's header itself, so saving also updates the counts of the battle
        // in play.
        header.sides[player].unitCount = static_cast<int16_t>(plain);
        header.sides[player].fixedUnitCount = static_cast<int16_t>(fixed);
    }
    // Preparing for the file works on a copy, so the other fields of the caller's header stay as
    // they are.
    ScenarioHeader copy = header;
    PrepareSavedRecord(kScenarioHeaderLayout, reinterpret_cast<uint8_t*>(&copy));
    out.assign(reinterpret_cast<const char*>(&copy), sizeof copy);
    for (int block = BLOCK_FIXED; block <= BLOCK_OTHER; ++block) {
        for (int player = 0; player < kPlayers; ++player) {
            const SideRecord& side = header.sides[player];
            if ((block == BLOCK_FIXED ? side.fixedUnitCount : side.unitCount) == 0) continue;
            for (int index = 0; index < kUnitsPerPlayer; ++index) {
                UnitRecord unit = *GetUnitPtr(player, index);
                // Keeps a unit only in the block that matches its UNIT_FIXED flag.
                // CountUnitsForSave must count by the same rule, or the parser would refuse the
                // file for its size.
                if (unit.status == UNIT_FREE || ((unit.flags & UNIT_FIXED) != 0) != (block == BLOCK_FIXED)) continue;
                PrepareSavedRecord(kUnitLayout, reinterpret_cast<uint8_t*>(&unit));
                out.append(reinterpret_cast<const char*>(&unit), sizeof unit);
            }
        }
    }
}

std::string FormatScenarioHeader() {
    const uint8_t* header = reinterpret_cast<const uint8_t*>(&gScenarioHeader);
    std::string out = "scenario " + FormatRecord(kScenarioHeaderLayout, header) + "\n";
    for (int player = 0; player < kPlayers; ++player) {
        const SideRecord& side = gScenarioHeader.sides[player];
        // Players who take no part get no side line.
        if (side.nations[0] == 0) continue;
        out += "side player=" + std::to_string(player) + " " +
               FormatRecord(kSideLayout, reinterpret_cast<const uint8_t*>(&side)) + "\n";
    }
    return out;
}
