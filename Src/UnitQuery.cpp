// Questions about the unit table: counts, names, classes and nominal strength.
#include <cstdio>

#include "Pending.h"
#include "Text.h"
#include "Unit.h"

namespace {

// Line of the interface texts that names class 0; class n follows on line 139 + n.
constexpr int32_t kClassNameLine = 139;

bool IsUsed(const UnitRecord& unit) {
    return unit.status != UNIT_FREE;
}

}  // namespace

// Splits the player's used units by UNIT_FIXED, so no unit is counted twice. A null record ends
// the scan, and either output pointer may be null when the caller needs just one count.
void CountUnitsForSave(int32_t player, int32_t* withoutFixed, int32_t* withFixed) {
    int32_t plain = 0, fixed = 0;
    for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(player, index);
        if (!unit) break;
        if (!IsUsed(*unit)) continue;
        (unit->flags & UNIT_FIXED ? fixed : plain) += 1;
    }
    if (withoutFixed) *withoutFixed = plain;
    if (withFixed) *withFixed = fixed;
}

int32_t CountAllUnits() {
    int32_t count = 0;
    for (const UnitRecord& unit : gUnitTable) count += IsUsed(unit);
    return count;
}

// Units of inactive players are left out even when their side matches. A unit counts when its
// status is greater than UNIT_WAITING, so the numeric order of the status values matters here.
int32_t CountSideUnitsOnMap(int32_t side) {
    int32_t count = 0;
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!gPlayerTable[player].active || gPlayerTable[player].side != side) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            count += GetUnitPtr(player, index)->status > UNIT_WAITING;
        }
    }
    return count;
}

// The flags decide which text table nameIndex points into, so index and flags must change
// together. The custom name is tested first and wins when both flags are set.
const char* GetUnitName(const UnitRecord* unit) {
    if (!unit) return nullptr;
    if (unit->flags & UNIT_CUSTOM_NAME) return GetText(TEXT_UNIT_NAMES, unit->nameIndex);
    if (unit->flags & UNIT_SCENARIO_NAME) return GetText(TEXT_SCENARIO_UNITS, unit->nameIndex);
    return GetText(TEXT_EQUIP, unit->nameIndex);
}

const char* GetUnitEquipmentName(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip ? GetText(TEXT_EQUIP, equip->nameIndex) : nullptr;
}

const char* GetEquipmentClassName(const EquipRecord* equip) {
    return equip ? GetText(TEXT_GUI, kClassNameLine + equip->unitClass) : nullptr;
}

// Uses baseEquip, not the equipment in use, so a unit riding in its transport keeps its class. The
// range test protects the table index.
uint8_t GetUnitBaseClass(const UnitRecord* unit) {
    if (!unit || unit->baseEquip >= kMaxEquipment) return CLASS_NONE;
    return gEquipTable[unit->baseEquip].unitClass;
}

// Gives 20 for infantry of the listed nation codes and 10 otherwise, also for a null unit. The
// result is never 0, so GetUpgradeCost can divide by it.
uint8_t GetUnitNominalStrength(const UnitRecord* unit) {
    if (!unit || GetUnitBaseClass(unit) != CLASS_INFANTRY) return 10;
    bool largeSquads = unit->nation == NATION_CHINA || unit->nation == NATION_NORTH_KOREA || unit->nation == 255;
    return largeSquads ? 20 : 10;
}

std::string FormatUnitDumpLines() {
    std::string out;
    for (const UnitRecord& unit : gUnitTable) {
        if (!IsUsed(unit)) continue;
        char line[200];
        // snprintf stops at 199 characters and the terminator, so a line cannot run past the
        // buffer.
        std::snprintf(line, sizeof line,
                      "unit player=%u index=%d equip=%u x=%u y=%u strength=%u status=%u flags=0x%08X mp=%u ammo=%u "
                      "exp=%u entrench=%u\n",
                      unit.player, unit.index, unit.currentEquip, unit.x, unit.y, unit.strength, unit.status,
                      unit.flags, unit.movePoints, unit.ammo, unit.experience, unit.entrenchLevel);
        out += line;
    }
    return out;
}
