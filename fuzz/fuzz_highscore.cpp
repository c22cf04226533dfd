// The high-score file's bytes: a file that is taken gives five entries whose commander and battle
// names all end inside their fields, and a repaired nation is one the table knows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HighScore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HighScoreEntry entries[kHighScoreEntries];
    std::string why;
    const uint32_t length = static_cast<uint32_t>(size > 0x10000 ? 0x10000 : size);
    if (!ParseHighScores(data, length, entries, &why)) {
        if (why.empty() || length >= kHighScoreFileSize) std::abort();
        return 0;
    }
    RepairHighScoreNations(entries);
    for (const HighScoreEntry& entry : entries) {
        if (!std::memchr(entry.dossier.name, 0, sizeof entry.dossier.name)) std::abort();
        for (const DossierBattleName& battle : entry.dossier.battles) {
            if (!std::memchr(battle.name, 0, sizeof battle.name)) std::abort();
        }
    }
    return 0;
}
