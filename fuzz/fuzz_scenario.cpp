// A scenario file's bytes against a small equipment table: a file that is taken has exactly the
// units its side records count, every unit of a loaded type, standing on the grid when it is on
// the map, and every header, side, hex and unit field inside its range.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Equip.h"
#include "Scenario.h"

namespace {

// Types 1-5 exist; the fuzzer finds the numbers beyond.
void LoadSmallTable() {
    ClearEquipmentTable();
    for (uint16_t number = 1; number <= 5; ++number) {
        gEquipTable[number].nameIndex = number;
        gEquipTable[number].unitClass = static_cast<uint8_t>(number);
        gEquipTable[number].flags = EQUIP_DEFINED;
    }
    gEquipCount = 6;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (LoadSmallTable(), true);
    (void)ready;
    static auto image = std::make_unique<ScenarioImage>();
    std::string why;
    const uint32_t length = static_cast<uint32_t>(size > 0x200000 ? 0x200000 : size);
    if (!ParseScenarioImage(data, length, image.get(), &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    const uint8_t* header = reinterpret_cast<const uint8_t*>(&image->header);
    if (!CheckRecord(kScenarioHeaderLayout, header, nullptr)) std::abort();
    uint32_t units = 0;
    for (int block = 0; block < 2; ++block) {
        for (int player = 0; player < kPlayers; ++player) {
            const int16_t count = image->counts[block][player];
            if (count < 0 || count > kUnitsPerPlayer) std::abort();
            for (int i = 0; i < count; ++i) {
                const UnitRecord& unit = image->units[block][player][i];
                if (!CheckRecord(kUnitLayout, reinterpret_cast<const uint8_t*>(&unit), nullptr)) std::abort();
                if (!GetEquipPtr(unit.baseEquip) || (unit.transportEquip && !GetEquipPtr(unit.transportEquip)))
                    std::abort();
                if (unit.status >= UNIT_ON_MAP && (unit.x >= kScenarioColumns || unit.y >= kScenarioRows)) std::abort();
                if (unit.equip != 0 || unit.objectIndex != 0) std::abort();
            }
            units += static_cast<uint32_t>(count);
        }
    }
    if (length != sizeof(ScenarioHeader) + units * sizeof(UnitRecord)) std::abort();
    if (image->header.mapName[kScenarioNameSize - 1] || image->header.descriptionName[kScenarioNameSize - 1])
        std::abort();
    return 0;
}
