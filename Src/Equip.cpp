// The equipment table and the equipment file.
#include "Equip.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Debug.h"
#include "Gamefile.h"
#include "Text.h"

// Keeps the equipment types in a fixed array indexed by equipment number and moves them to and
// from the equipment file. Loading reads the whole file, checks it into a staging table, and only
// then replaces the live table, derives the nations' transports and loads the names. Saving builds
// the complete image in memory before writing it, then writes the names beside it. gEquipCount
// includes the unused record 0, so the highest usable number is one less.
EquipRecord gEquipTable[kMaxEquipment];
uint16_t gEquipCount = 0;
char gEquipFilePath[kEquipPathSize];
uint16_t gNationAirTransport[kTransportNations];
uint16_t gNationSeaTransport[kTransportNations];

// With a count of 500, numbers 1 to 499 are accepted. The kMaxEquipment test guards the array
// whatever the count says.
EquipRecord* GetEquipPtr(int32_t number) {
    if (number <= 0 || number >= gEquipCount || number >= kMaxEquipment) return nullptr;
    return &gEquipTable[number];
}

bool MakeEquipNamesPath(const char* path, char* out, uint32_t capacity) {
    if (!path || !out || capacity == 0) return false;
    // Folders may hold dots of their own; only the file's name takes the new extension.
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const char* dot = std::strchr(name, '.');
    size_t stem = dot ? static_cast<size_t>(dot - path) : std::strlen(path);
    // The 5 covers ".txt" and its terminating zero: "a/equip.dat" has a stem of 7 and needs 12
    // bytes. A refusal leaves out untouched.
    if (stem + 5 > capacity) return false;
    std::memcpy(out, path, stem);
    std::memcpy(out + stem, ".txt", 5);
    return true;
}

// A bad record stops the parse with table partly filled and count not set, so the caller must
// discard the table on false.
bool ParseEquipmentImage(const uint8_t* data, uint32_t size, EquipRecord* table, uint16_t* count, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!data || size < kEquipFileHeaderSize) return fail("the file is too short for its count");
    // The count is stored low byte first: bytes E8 03 give 1000.
    uint16_t records = static_cast<uint16_t>(data[0] | data[1] << 8);
    if (records > kMaxEquipment) {
        return fail("the count " + std::to_string(records) + " is above " + std::to_string(kMaxEquipment));
    }
    uint32_t expected = kEquipFileHeaderSize + records * static_cast<uint32_t>(sizeof(EquipRecord));
    // The size must match exactly, so both cut-off files and trailing bytes are refused. Three
    // records need 2 + 3 * 74 = 224 bytes.
    if (size != expected) {
        return fail("the file holds " + std::to_string(size) + " bytes where its count needs " +
                    std::to_string(expected));
    }
    std::memset(table, 0, sizeof(EquipRecord) * kMaxEquipment);
    for (uint16_t i = 0; i < records; ++i) {
        const uint8_t* image = data + kEquipFileHeaderSize + i * sizeof(EquipRecord);
        std::string fault;
        // The check sees the bytes as the file holds them, before PrepareLoadedRecord works on the
        // copy.
        if (!CheckRecord(kEquipLayout, image, &fault)) return fail("record " + std::to_string(i) + ": " + fault);
        std::memcpy(&table[i], image, sizeof(EquipRecord));
        PrepareLoadedRecord(kEquipLayout, reinterpret_cast<uint8_t*>(&table[i]));
        // A range of 0 is raised to 1 in memory, so a later save writes 1.
        if (table[i].range == 0) table[i].range = 1;
    }
    *count = records;
    return true;
}

bool BuildEquipmentImage(const EquipRecord* table, uint16_t count, std::string& out) {
    if (!table || count > kMaxEquipment) return false;
    out.assign(kEquipFileHeaderSize, '\0');
    out[0] = static_cast<char>(count & 0xFF);
    out[1] = static_cast<char>(count >> 8);
    for (uint16_t i = 0; i < count; ++i) {
        // PrepareSavedRecord works on a copy, which keeps its changes out of the caller's table.
        EquipRecord copy = table[i];
        PrepareSavedRecord(kEquipLayout, reinterpret_cast<uint8_t*>(&copy));
        out.append(reinterpret_cast<const char*>(&copy), sizeof copy);
    }
    return true;
}

// Later records overwrite earlier ones, so when a nation has several types of one class the
// highest number wins. The nation test keeps the index inside the 32-entry arrays.
static void TakeNationTransports(const EquipRecord* table, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        const EquipRecord& record = table[i];
        if (record.nation >= kTransportNations) continue;
        if (record.unitClass == CLASS_AIRTRANS) gNationAirTransport[record.nation] = i;
        if (record.unitClass == CLASS_SEA_TRANS) gNationSeaTransport[record.nation] = i;
    }
}

bool LoadEquipmentFile(const char* path) {
    uint32_t size = 0;
    uint8_t* data = path ? static_cast<uint8_t*>(LoadDataFile(path, DIR_NONE, &size, nullptr)) : nullptr;
    if (!data) {
        DebugPrint("ERROR : Could not load equipment file %s\n", path ? path : "");
        return false;
    }
    // The 1000 records of 74 bytes take 74,000 bytes, held on the heap and released on every
    // return.
    auto staging = std::make_unique<EquipRecord[]>(kMaxEquipment);
    uint16_t count = 0;
    std::string why;
    bool parsed = ParseEquipmentImage(data, size, staging.get(), &count, &why);
    // Freed before the result is tested, so both outcomes release it; why holds its own text.
    std::free(data);
    if (!parsed) {
        DebugPrint("ERROR : Could not load equipment file %s\n", path);
        DebugPrint("ERROR : %s\n", why.c_str());
        return false;
    }
    // Copies the full array, so the zeroed records past the new count also wipe leftovers of a
    // longer earlier table.
    std::memcpy(gEquipTable, staging.get(), sizeof gEquipTable);
    gEquipCount = count;
    TakeNationTransports(gEquipTable, gEquipCount);
    char names[kPathMax];
    if (MakeEquipNamesPath(path, names, sizeof names)) LoadEquipText(names);
    return true;
}

// The caller chooses count, which need not equal gEquipCount. One above kMaxEquipment fails before
// any file is written.
bool SaveEquipmentFile(uint16_t count, const char* path) {
    std::string image;
    if (!path || !BuildEquipmentImage(gEquipTable, count, image)) return false;
    if (!SaveWholeFile(path, image.data(), static_cast<uint32_t>(image.size()))) return false;
    // The table is saved; a names file that cannot be written shows its own message.
    char names[kPathMax];
    if (MakeEquipNamesPath(path, names, sizeof names)) WriteEquipText(names);
    return true;
}

// With the count at 0, GetEquipPtr returns null for every number. The names and gEquipFilePath are
// left as they are.
void ClearEquipmentTable() {
    std::memset(gEquipTable, 0, sizeof gEquipTable);
    gEquipCount = 0;
    std::memset(gNationAirTransport, 0, sizeof gNationAirTransport);
    std::memset(gNationSeaTransport, 0, sizeof gNationSeaTransport);
}
