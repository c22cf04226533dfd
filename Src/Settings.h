// The settings file "kelvorn.int" and the language file "lang.cfg".
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct InitFile {
    uint16_t musicVolume;    // percent, 0-100
    uint16_t effectsVolume;  // percent, 0-100
    uint16_t reserved4;
    uint16_t reserved6;
    uint8_t musicOn;
    uint8_t effectsOn;  // effects and voice
    uint8_t showHexGrid;
    uint8_t showTips;
    uint8_t reserved[28];
};
#pragma pack(pop)
static_assert(sizeof(InitFile) == 40, "the settings file is 40 bytes");

// The record before any file is read. A fresh install's file has the tips on, as a program
// without a settings file shows them.
constexpr InitFile kInitFileDefaults = {100, 100, 127, 127, 1, 1, 0, 0, {}};

constexpr uint32_t LANGUAGE_ENGLISH = 9;
constexpr uint32_t LANGUAGE_GERMAN = 7;
constexpr uint32_t LANGUAGE_FRENCH = 12;

extern InitFile gInitFile;
extern uint8_t gShowHexGrid;
extern uint8_t gShowTips;
extern uint32_t gLanguageId;

bool LoadSettingsFile();
bool SaveSettingsFile();
bool LoadLanguageConfigFile();

// Reads a settings image over gInitFile as the file's loader does (defaults first, then up to 40
// bytes, volumes clamped to 0-100), and gives the two switches back to their globals.
void ApplySettingsImage(const uint8_t* data, uint32_t size);
// The language chosen by the first bytes of a "lang.cfg" text (only the bytes given count).
uint32_t LanguageFromConfigText(const char* text, uint32_t size);
// ".txt", ".deu" or ".fra" by gLanguageId.
const char* GetLanguageTextExtension();
// Back to the start values (tests and a fresh start).
void ResetSettings();
