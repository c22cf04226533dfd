// The text tables: nine tables of up to 1000 lines loaded from the language's text files, the
// line rule of those files, the scenario and campaign texts, and the editors' slot allocator.
#pragma once

#include <cstdint>
#include <string_view>

#include "Gamefile.h"

enum TextTableId : uint8_t {
    TEXT_EQUIP = 0,           // equipment names
    TEXT_UNIT_NAMES = 1,      // names given to the units of the running game
    TEXT_GUI = 2,             // interface texts and button help lines
    TEXT_NAMES = 3,           // personal names
    TEXT_MISC = 4,            // miscellaneous labels
    TEXT_SCENARIO = 5,        // title and hex names of the loaded scenario
    TEXT_SPARE = 6,           // holds nothing
    TEXT_SCENARIO_UNITS = 7,  // unit names of the loaded scenario
    TEXT_TIPS = 8,
};

constexpr int32_t kTextTableCount = 9;
constexpr int32_t kTextTableLines = 1000;
// A longer run of printable bytes in a text file is cut; the rest starts the next line.
constexpr uint32_t kTextLineMax = 255;
constexpr uint32_t kScenarioDescriptionSize = 501;

// Every text is a zero-terminated block of the tracked allocator; null is an empty slot.
extern char* gTextTables[kTextTableCount][kTextTableLines];
extern char** const gEquipNames;
extern char** const gUnitNames;
extern char** const gGuiTexts;
extern char** const gLeaderNames;
extern char** const gMiscTexts;
extern char** const gScenarioTexts;
extern char** const gScenarioUnitNames;
extern char** const gTipTexts;

extern uint16_t gEquipNameCount;
extern uint16_t gTipCount;
// The campaign text last loaded: its first line, and every byte after it as it stands.
extern char* gCampaignTitle;
extern char* gCampaignBody;
// The scenario description, written out whole as the ".ply" file.
extern char gScenarioDescription[kScenarioDescriptionSize];

// The character classes of the text files and of typed text, from a fixed Windows-1252 table
// chosen by the language (not from the host's locale): English keeps to printable ASCII, German
// and French add the letters and punctuation of the upper half. The space is the only blank.
bool IsTextPrintableIn(uint32_t languageId, uint8_t byte);
bool IsTextPrintable(uint8_t byte);  // in gLanguageId

// Walks a text file line by line: a line is a run of printable bytes, any other byte ends it and
// is dropped, empty lines give nothing, and a run longer than kTextLineMax is cut there.
class TextLineReader {
public:
    TextLineReader(const char* data, uint32_t size, uint32_t languageId);
    TextLineReader(const char* data, uint32_t size);  // in gLanguageId
    // The next non-empty line, pointing into the data; false at the end.
    bool Next(std::string_view& line);

private:
    const char* data_;
    uint32_t size_;
    uint32_t offset_ = 0;
    uint32_t languageId_;
};

// The text of a line, or null for an empty slot or a table or line out of range.
const char* GetText(uint8_t table, int32_t line);
// Frees every text of one table (nothing for a table out of range).
void FreeTextTable(uint8_t table);
// Stores the lines of a text file's bytes in the table from slot 0 on; the caller empties the
// table first. Lines past the table's end are left out with a trace naming the file. Returns the
// number of lines stored, or -1 when a line could not be allocated (the lines before it stay).
int32_t FillTextTable(uint8_t table, const char* data, uint32_t size, const char* name);

// Loads tables 0, 2, 3, 4 and 8 from the install folder in the language in use. False when a
// file is missing or a line cannot be allocated; the tables read before it stay loaded.
bool InitGlobalText();
bool LoadEquipText(const char* path);
// Writes the first gEquipNameCount equipment names, one a line.
bool WriteEquipText(const char* path);

// The scenario's text file name: the scenario file name with its extension and any
// two-character suffix replaced by suffix ("_m" or "_u") and the language's extension.
bool MakeScenarioTextName(const char* scenarioName, const char* suffix, char* out, uint32_t capacity);
// Reads the "_m" text into table 5 and the "_u" text into table 7 (the name is a whole path).
bool LoadScenarioText(const char* scenarioName);
// name holds the scenario's text path with its extension; it ends up holding the "_u" name.
// Every text of tables 5 and 7 is written in slot order, null slots left out. Always true.
bool SaveScenarioText(char* name, uint32_t capacity);
void FreeScenarioText();
void ResetScenarioUnitNames();
// The first line of the scenario's "_m" text, cut to fit out; out is left alone when the file
// holds no line.
bool ReadScenarioTitle(const char* scenarioName, char* out, uint32_t capacity);

// Loads the campaign text name (its extension replaced by the language's) from the folder.
bool LoadCampaignText(const char* name, uint8_t dirKind = DIR_SCENARIO);
bool WriteScenarioPly(const char* path);

// A slot for a new text of size zeroed bytes: a "FREE" slot anywhere, else the first empty one.
// -1 when the table is full, out of range, or the block cannot be had.
int32_t AllocTextSlot(uint8_t table, uint32_t size);
// Marks a used slot "FREE", so that the line numbers of later texts stay as they are.
void FreeTextSlot(uint8_t table, int32_t line);
int32_t CountTextEntries(uint8_t table);

// out := name followed by the language's text extension.
bool MakeLanguageFileName(const char* name, char* out, uint32_t capacity);
// Replaces the name's extension by ".map", in place.
bool SetMapExtension(char* name, uint32_t capacity);
// Frees the texts of all nine tables and the campaign text.
void FreeAllTextTables();
