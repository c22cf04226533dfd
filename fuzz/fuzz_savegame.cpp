// A saved game's bytes against a small equipment table and one map: a file that is taken has
// every fixed block inside its ranges with its names ended, at most 400 units each in its own
// slot of a player 0-3, texts on lines 0-999 with unit names of at most 20 characters, and a
// campaign block below 50.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Equip.h"
#include "Gamefile.h"
#include "Loadmap.h"
#include "Savegame.h"

namespace {

void Prepare() {
    ClearEquipmentTable();
    for (uint16_t number = 1; number <= 5; ++number) {
        gEquipTable[number].nameIndex = number;
        gEquipTable[number].unitClass = static_cast<uint8_t>(number);
        gEquipTable[number].flags = EQUIP_DEFINED;
    }
    gEquipCount = 6;
    // One good map, "a.map", so that a file naming it can be taken whole.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kelvorn-fuzz-sav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "map");
    SetupDirectoriesAt(root.string());
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.width = 10;
    gMapBlock.height = 10;
    WriteMapFile((root / "map" / "a.map").string().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Prepare(), true);
    (void)ready;
    const uint32_t length = static_cast<uint32_t>(size > 0x400000 ? 0x400000 : size);
    // The identification block is never read back, so its first byte may choose the variant.
    const bool mail = size > 0 && (data[0] & 1);
    {
        auto stage = std::make_unique<SavedGameStage>();
        std::string why;
        if (!ParseSavedGame(data, length, mail, stage.get(), &why)) {
            if (why.empty()) std::abort();
            return 0;
        }
        const uint8_t* head = reinterpret_cast<const uint8_t*>(&stage->head);
        if (!CheckRecord(kSavedGameLayout, head, nullptr) || !CheckRecordTexts(kSavedGameLayout, head, nullptr))
            std::abort();
        if (stage->unitCount > kPlayers * kUnitsPerPlayer) std::abort();
        bool taken[kPlayers][kUnitsPerPlayer] = {};
        for (uint16_t i = 0; i < stage->unitCount; ++i) {
            const UnitRecord& unit = stage->units[i];
            const int16_t slot = stage->slots[i];
            if (unit.player >= kPlayers || slot < 0 || slot >= kUnitsPerPlayer || taken[unit.player][slot])
                std::abort();
            taken[unit.player][slot] = true;
            if (!CheckRecord(kUnitLayout, reinterpret_cast<const uint8_t*>(&unit), nullptr)) std::abort();
            if (!GetEquipPtr(unit.baseEquip) || !GetEquipPtr(unit.currentEquip)) std::abort();
        }
        for (int block = 0; block < kSaveTextTables; ++block) {
            for (const char* text : stage->texts[block]) {
                if (text && kSaveTextTable[block] == TEXT_UNIT_NAMES && std::strlen(text) > kUnitNameMax) std::abort();
            }
        }
        if (stage->head.campaignActive && stage->campaignBlock >= kCampaignBlocks) std::abort();
        if (stage->hasNames) {
            for (const PlayerNameRecord& name : stage->playerNames) {
                if (!std::memchr(name.name, 0, sizeof name.name)) std::abort();
            }
        }
    }
    return 0;
}
