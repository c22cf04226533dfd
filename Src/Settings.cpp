// The settings file "kelvorn.int" and the language file "lang.cfg".
#include "Settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Debug.h"
#include "Gamefile.h"
#include "Pending.h"

// Holds the settings record in memory, moves it to and from "kelvorn.int", and picks the language
// from "lang.cfg". The hex grid and tips switches exist twice, in gInitFile and as globals:
// loading copies the record to the globals, saving copies the globals to the record first. The
// language is kept outside the record and is not part of the settings file.
InitFile gInitFile = kInitFileDefaults;
uint8_t gShowHexGrid = 0;
// Starts on although the record's default is 0; the first ApplySettingsImage replaces it with the
// record's value.
uint8_t gShowTips = 1;
uint32_t gLanguageId = LANGUAGE_ENGLISH;

// Only the fields a file always holds; the rest keep what the record had.
static void SetSettingsDefaults() {
    // The packed layout puts showHexGrid at offset 10, so this copies four 16-bit fields and two
    // switches.
    std::memcpy(&gInitFile, &kInitFileDefaults, offsetof(InitFile, showHexGrid));
}

void ResetSettings() {
    gInitFile = kInitFileDefaults;
    gShowHexGrid = 0;
    gShowTips = 1;
    gLanguageId = LANGUAGE_ENGLISH;
}

void ApplySettingsImage(const uint8_t* data, uint32_t size) {
    SetSettingsDefaults();
    // A short image changes only the fields it reaches: 4 bytes set the two volumes, and the rest
    // stay as they were after the defaults. Bytes past the record's size are ignored.
    std::memcpy(&gInitFile, data, std::min<uint32_t>(size, sizeof gInitFile));
    // A volume above 100 would reach the mixer as more than full scale.
    gInitFile.musicVolume = std::min<uint16_t>(gInitFile.musicVolume, 100);
    gInitFile.effectsVolume = std::min<uint16_t>(gInitFile.effectsVolume, 100);
    gShowTips = gInitFile.showTips;
    gShowHexGrid = gInitFile.showHexGrid;
}

bool LoadSettingsFile() {
    // Any failure below leaves these defaults in the record, but the two display globals
    // untouched.
    SetSettingsDefaults();
    char path[kPathMax];
    if (!MakeInstallPath("kelvorn.int", path)) return false;
    FILE* file = OpenFileRW(path);
    if (!file) return false;
    // Read aside first, so that a read error cannot leave half a file in the record. An empty file
    // is no error and yields the defaults.
    uint8_t image[sizeof gInitFile];
    size_t got = std::fread(image, 1, sizeof image, file);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) return false;
    ApplySettingsImage(image, static_cast<uint32_t>(got));
    ChangeMusicVolume(gInitFile.musicVolume);
    ChangeSoundVolume(gInitFile.effectsVolume);
    PlaceVolumeSliders();
    return true;
}

bool SaveSettingsFile() {
    DebugPrint("save init file = %d, %d \n", gInitFile.musicVolume, gInitFile.effectsVolume);
    gInitFile.showTips = gShowTips;
    gInitFile.showHexGrid = gShowHexGrid;
    char path[kPathMax];
    if (!MakeInstallPath("kelvorn.int", path)) return false;
    // The whole record is written, so reserved bytes that came from the file go back unchanged.
    return SaveWholeFile(path, &gInitFile, sizeof gInitFile);
}

uint32_t LanguageFromConfigText(const char* text, uint32_t size) {
    // Six letters and a terminator. The case must match, and what follows the sixth letter does
    // not count: "german" with a line end is accepted, "German" is not.
    char word[7] = {};
    std::memcpy(word, text, std::min<uint32_t>(size, 6));
    DebugPrint("we read = (%s) \n", word);
    int compare = std::strcmp(word, "german");
    DebugPrint("compare = %d \n", compare);
    if (compare == 0) {
        DebugPrint("we are german \n");
        return LANGUAGE_GERMAN;
    }
    if (std::strcmp(word, "french") == 0) {
        DebugPrint("we are french \n");
        return LANGUAGE_FRENCH;
    }
    return LANGUAGE_ENGLISH;
}

bool LoadLanguageConfigFile() {
    if (!MakeInstallPath("lang.cfg", gScratchBuffer)) return false;
    DebugPrint("LoadLanguageConfigFile = %s \n", gScratchBuffer);
    FILE* file = OpenFileRW(gScratchBuffer);
    if (!file) {
        DebugPrint("Failed to open file LoadLanguageConfigFile \n");
        return false;
    }
    // The text overwrites the path in the same buffer, which is no longer needed once the file is
    // open.
    size_t got = std::fread(gScratchBuffer, 1, 1500, file);
    // A read error passes on a size of 0, which selects English; a file that cannot be opened
    // leaves gLanguageId alone.
    bool ok = !std::ferror(file);
    if (!ok) DebugPrint("Failed to read file LoadLanguageConfigFile \n");
    std::fclose(file);
    // The character classes of each language come from our own tables, so no run-time locale
    // is set here; the language number is all the texts need.
    gLanguageId = LanguageFromConfigText(gScratchBuffer, ok ? static_cast<uint32_t>(got) : 0);
    return ok;
}

const char* GetLanguageTextExtension() {
    switch (gLanguageId) {
        case LANGUAGE_GERMAN:
            return ".deu";
        case LANGUAGE_FRENCH:
            return ".fra";
        default:
            return ".txt";
    }
}
