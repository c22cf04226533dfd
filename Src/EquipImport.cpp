// The equipment text import. The reading of the lines is the data generator's too (EquipText.cpp);
// this file reads the file, puts what was read in place and saves it.
#include "EquipImport.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "EquipText.h"
#include "Gamefile.h"
#include "Pending.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Text.h"
#include "Tokenizer.h"

int32_t gCurrentEquipIndex = 0;
uint16_t gEquipImportHighest = 0;

namespace {

constexpr int32_t kTextFileKind = 4;
constexpr uint32_t kDialogPathSize = 260;

void TraceImport(void*, const char* text) {
    DebugPrint("%s", text);
}

// The names read replace the earlier texts of their numbers; false when one cannot be allocated
// (the names before it are in place).
bool TakeNames(const EquipTextRead& read) {
    for (int number = 0; number < kMaxEquipment; ++number) {
        if (!read.named[number]) continue;
        const std::string& name = read.names[number];
        char* text = static_cast<char*>(CheckedCalloc(name.size() + 1, 1, __LINE__, "EquipImport"));
        if (!text) {
            gEquipTable[number].nameIndex = 0;
            return false;
        }
        std::memcpy(text, name.data(), name.size());
        std::free(gEquipNames[number]);
        gEquipNames[number] = text;
    }
    return true;
}

}  // namespace

bool ImportEquipmentTextFile(const char* path) {
    uint32_t size = 0;
    gParseBuffer = path ? static_cast<char*>(LoadDataFile(path, DIR_NONE, &size, nullptr)) : nullptr;
    if (!gParseBuffer) {
        DebugPrint("ERROR Could not open handle %s \n", path ? path : "");
        return false;
    }
    // Read into a staging table: a file that gives nothing leaves the equipment in use as it was.
    auto staging = std::make_unique<EquipRecord[]>(kMaxEquipment);
    auto read = std::make_unique<EquipTextRead>();
    read->table = staging.get();
    read->highest = gEquipImportHighest;
    read->trace = TraceImport;
    ReadEquipmentText(gParseBuffer, size, *read);
    std::free(gParseBuffer);
    gParseBuffer = nullptr;
    BeginParse(nullptr, 0);
    if (read->numbers == 0) {
        DebugPrint("ERROR : no equipment line in %s \n", path);
        return false;
    }
    if (read->abandoned > 0) {
        DebugPrint("equipment text %s: %d lines given up, the first at line %u \n", path, read->abandoned,
                   read->firstAbandonedLine);
    }
    std::memcpy(gEquipTable, staging.get(), sizeof gEquipTable);
    gEquipImportHighest = read->highest;
    gEquipCount = static_cast<uint16_t>(read->highest + 1);
    gCurrentEquipIndex = read->last;
    TakeNames(*read);
    gEquipNameCount = gEquipCount;
    LoadEquipmentShapes();
    return SaveEquipmentFile(gEquipCount, gEquipFilePath);
}

bool ImportEquipmentText() {
    FlipToGDI();
    char path[kDialogPathSize] = {};
    const bool imported = AskOpenFileName(path, kTextFileKind) && ImportEquipmentTextFile(path);
    DrawAllUnits(1, 1);
    RequestRedraw(true);
    return imported;
}
