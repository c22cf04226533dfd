// The equipment text file: one line per equipment type, 44 fields separated by TAB, read with the
// tokenizer into equipment records and their names. The reader touches no game state, so the
// editor's import and the data generator share it; the writer gives the text that reads back as
// a given table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Equip.h"

constexpr int kEquipTextFields = 44;
constexpr int kCountryCodeCount = 21;

// The program's names of the 44 fields, in the order a line holds them.
extern const char* const gEquipKeys[kEquipTextFields];
// The nation codes (index = Nation) and the class codes (index = UnitClass) of the text.
extern const char* const gCountryCodes[kCountryCodeCount];
extern const char* const gEquipClassCodes[CLASS_COUNT];

// Where the reader's traces go (the game's debug trace, or a generator's log); may be null.
using EquipTextTraceFn = void (*)(void* context, const char* text);

// What one read of an equipment text fills: records by number, the names read (a name replaces
// an earlier one of its number), the highest number read, and the lines given up.
struct EquipTextRead {
    EquipRecord* table = nullptr;  // kMaxEquipment records; lines fill them over what they hold
    std::vector<std::string> names = std::vector<std::string>(kMaxEquipment);
    std::vector<uint8_t> named = std::vector<uint8_t>(kMaxEquipment);
    uint16_t highest = 0;  // raised to each number read, never lowered
    int numbers = 0;       // lines whose equipment number was read
    uint16_t last = 0;     // the number read last
    int abandoned = 0;     // lines given up, whole or in part
    uint32_t firstAbandonedLine = 0;
    EquipTextTraceFn trace = nullptr;
    void* traceContext = nullptr;
};

// Reads every line of text into read.table and read.names, with the tokenizer (whose parse state
// it takes over).
void ReadEquipmentText(const char* text, uint32_t size, EquipTextRead& read);

// The text of records 1 to count-1 that have flag bit 0 (defined), names[number] naming each.
// False with the reason when a record cannot be written so that it reads back the same (a name
// or icon name that is empty or does not begin with a letter or digit, a value the text cannot
// carry).
bool WriteEquipmentText(const EquipRecord* table, uint16_t count, const std::vector<std::string>& names,
                        std::string& out, std::string* why);
