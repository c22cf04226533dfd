// An equipment file's bytes: a file that is taken holds no more records than the table, every
// record passes its field checks, its names are terminated inside their fields, no range is 0,
// and the file written back from the table is the file read, but for what loading rebuilds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Equip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto table = std::make_unique<EquipRecord[]>(kMaxEquipment);
    uint16_t count = 0xFFFF;
    std::string why;
    const uint32_t length = static_cast<uint32_t>(size > 0x200000 ? 0x200000 : size);
    if (!ParseEquipmentImage(data, length, table.get(), &count, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (count > kMaxEquipment || length != kEquipFileHeaderSize + count * sizeof(EquipRecord)) std::abort();
    for (uint16_t i = 0; i < count; ++i) {
        const EquipRecord& record = table[i];
        if (!CheckRecord(kEquipLayout, reinterpret_cast<const uint8_t*>(&record), nullptr)) std::abort();
        if (record.range == 0 || record.iconName[kIconNameSize - 1] || record.moveIconName[kIconNameSize - 1])
            std::abort();
        if (record.iconShape || record.moveIconShape) std::abort();
    }
    std::string image;
    if (!BuildEquipmentImage(table.get(), count, image) || image.size() != length) std::abort();
    auto again = std::make_unique<EquipRecord[]>(kMaxEquipment);
    uint16_t countAgain = 0;
    if (!ParseEquipmentImage(reinterpret_cast<const uint8_t*>(image.data()), length, again.get(), &countAgain,
                             nullptr) ||
        countAgain != count || std::memcmp(again.get(), table.get(), sizeof(EquipRecord) * kMaxEquipment) != 0) {
        std::abort();
    }
    return 0;
}
