// Any bytes as an equipment text: the reader fills only records 1-999 of its table, keeps every
// icon name terminated inside its field and every name within a text line, and what it reads
// writes back as a text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Equip.h"
#include "EquipText.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> text(data, data + (size > 0x40000 ? 0x40000 : size));
    std::vector<EquipRecord> table(kMaxEquipment);
    auto read = std::make_unique<EquipTextRead>();
    read->table = table.data();
    ReadEquipmentText(text.data(), static_cast<uint32_t>(text.size()), *read);
    if (read->highest >= kMaxEquipment) std::abort();
    const EquipRecord empty{};
    if (std::memcmp(&table[0], &empty, sizeof empty) != 0) std::abort();
    for (int number = 0; number < kMaxEquipment; ++number) {
        const EquipRecord& r = table[number];
        if (r.iconName[kIconNameSize - 1] != 0 || r.moveIconName[kIconNameSize - 1] != 0) std::abort();
        if (r.nation > 20 || r.unitClass > 21 || (r.flags & ~kEquipFlagMask)) std::abort();
        if (r.fireSound > 255 || r.moveSound > 255 || r.deathSound > 255) std::abort();
        if (number > read->highest && std::memcmp(&r, &empty, sizeof empty) != 0) std::abort();
        if (read->names[number].size() > kTextLineMax) std::abort();
    }
    // What was read, written again, reads back the same where the writer takes it.
    std::string again;
    if (WriteEquipmentText(table.data(), static_cast<uint16_t>(read->highest + 1), read->names, again, nullptr)) {
        std::vector<EquipRecord> second(kMaxEquipment);
        auto reread = std::make_unique<EquipTextRead>();
        reread->table = second.data();
        ReadEquipmentText(again.data(), static_cast<uint32_t>(again.size()), *reread);
        for (int number = 1; number <= read->highest; ++number) {
            if (!(table[number].flags & EQUIP_DEFINED)) continue;
            if (std::memcmp(&table[number], &second[number], sizeof(EquipRecord)) != 0) std::abort();
        }
    }
    return 0;
}
