// The text tables: nine tables of up to 1000 lines loaded from the language's text files, the
// line rule of those files, the scenario and campaign texts, and the editors' slot allocator.
#include "Text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Debug.h"
#include "Settings.h"

// The line number is the key to a text, so loading and saving both work to keep it. Files come in
// through ReadTextFile, FillTextTable and TextLineReader, which give each non-empty line the next
// slot as its own block; they go out through AppendTableLine, which writes a text so that the
// reader finds one line again. The campaign text stays outside the tables, as a title and a body.
char* gTextTables[kTextTableCount][kTextTableLines];
// These names point at fixed rows of gTextTables, so they outlast a reload; a text pointer taken
// through them does not.
char** const gEquipNames = gTextTables[TEXT_EQUIP];
char** const gUnitNames = gTextTables[TEXT_UNIT_NAMES];
char** const gGuiTexts = gTextTables[TEXT_GUI];
char** const gLeaderNames = gTextTables[TEXT_NAMES];
char** const gMiscTexts = gTextTables[TEXT_MISC];
char** const gScenarioTexts = gTextTables[TEXT_SCENARIO];
char** const gScenarioUnitNames = gTextTables[TEXT_SCENARIO_UNITS];
char** const gTipTexts = gTextTables[TEXT_TIPS];

// Both counts are taken when the files are loaded; AllocTextSlot and FreeTextSlot leave them as
// they are.
uint16_t gEquipNameCount = 0;
uint16_t gTipCount = 0;
char* gCampaignTitle = nullptr;
char* gCampaignBody = nullptr;
char gScenarioDescription[kScenarioDescriptionSize];

namespace {

// The mark of a slot the editors gave up: it keeps its line, so later lines keep their numbers.
constexpr const char* kFreeText = "FREE";

// The text files the program loads at start-up, in the order they are read.
struct GlobalTextFile {
    uint8_t table;
    const char* stem;
};
constexpr GlobalTextFile kGlobalTextFiles[] = {
    {TEXT_EQUIP, "Equip30"}, {TEXT_GUI, "gui030"},   {TEXT_NAMES, "name030"},
    {TEXT_MISC, "misc030"},  {TEXT_TIPS, "tips030"},
};

// The two texts beside a scenario file.
struct ScenarioTextFile {
    uint8_t table;
    const char* suffix;
};
constexpr ScenarioTextFile kScenarioTextFiles[] = {{TEXT_SCENARIO, "_m"}, {TEXT_SCENARIO_UNITS, "_u"}};

// Missing and NoMemory are kept apart so that callers can trace them differently.
enum class TextFileResult { Read, Missing, NoMemory };

// The block is zeroed and one byte longer than the text, which supplies the terminator; the source
// needs none, as with a reader's line. Length 0 gives an empty string, so null means only that the
// allocation failed.
char* CopyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(CheckedCalloc(length + 1, 1, __LINE__, "Text"));
    if (copy && length) std::memcpy(copy, text, length);
    return copy;
}

// The capacity must be at least 1, since capacity - 1 would wrap round at 0; the callers' side
// checks that. With capacity 4, "Title" becomes "Tit".
void CopyBounded(char* out, uint32_t capacity, std::string_view text) {
    size_t length = text.size() < capacity ? text.size() : capacity - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

bool IsValidTable(uint8_t table) {
    return table < kTextTableCount;
}

bool IsValidLine(int32_t line) {
    return line >= 0 && line < kTextTableLines;
}

TextFileResult ReadTextFile(uint8_t table, const char* name, uint8_t dirKind) {
    uint32_t size = 0;
    char* data = static_cast<char*>(LoadDataFile(name, dirKind, &size, nullptr));
    if (!data) return TextFileResult::Missing;
    // Each line is copied into its own block, so the file's bytes can go right after this. A file
    // without a printable byte stores 0 lines and still counts as Read.
    int32_t stored = FillTextTable(table, data, size, name);
    std::free(data);
    return stored < 0 ? TextFileResult::NoMemory : TextFileResult::Read;
}

// One slot's text as a line that reads back into the same slot: bytes the line rule would
// break on become spaces, the text is cut at the longest line, and an empty or missing text is
// written as a free slot rather than as an empty line, which would not take a number.
void AppendTableLine(std::string& out, const char* text) {
    // Remembers where this line begins, since out already holds the earlier lines and its own size
    // says nothing about this one.
    size_t start = out.size();
    for (uint32_t i = 0; text && text[i] && i < kTextLineMax; ++i) {
        out += IsTextPrintable(static_cast<uint8_t>(text[i])) ? text[i] : ' ';
    }
    if (out.size() == start) out += kFreeText;
    // The program's own files have Windows line ends; the reader takes either.
    out += "\r\n";
}

// Nulling the pointers lets this run repeatedly: LoadCampaignText calls it before loading and
// again after a failed copy.
void FreeCampaignText() {
    std::free(gCampaignTitle);
    gCampaignTitle = nullptr;
    std::free(gCampaignBody);
    gCampaignBody = nullptr;
}

}  // namespace

bool IsTextPrintableIn(uint32_t languageId, uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) return true;
    // Byte 0x7F ends here for every language, as do all control bytes; 0xE4 passes for German and
    // French and is refused for English.
    if (byte < 0x80 || (languageId != LANGUAGE_GERMAN && languageId != LANGUAGE_FRENCH)) return false;
    // The upper half of Windows-1252 is letters and punctuation, except the five codes the code
    // page leaves unassigned and the no-break space, which is a blank but not the space.
    switch (byte) {
        case 0x81:
        case 0x8D:
        case 0x8F:
        case 0x90:
        case 0x9D:
        case 0xA0:
            return false;
        default:
            return true;
    }
}

bool IsTextPrintable(uint8_t byte) {
    return IsTextPrintableIn(gLanguageId, byte);
}

// Null data counts as size 0, so Next returns false without touching it. The reader keeps only the
// pointer: the bytes must outlive both the reader and the lines it hands out.
TextLineReader::TextLineReader(const char* data, uint32_t size, uint32_t languageId)
    : data_(data), size_(data ? size : 0), languageId_(languageId) {}

TextLineReader::TextLineReader(const char* data, uint32_t size) : TextLineReader(data, size, gLanguageId) {}

// Skips unprintable bytes, then takes the run that follows. "Ab\r\n\r\nCd" gives "Ab" and then
// "Cd"; a run of 300 bytes gives a line of 255 and one of 45, because the second call starts at a
// printable byte and skips nothing.
bool TextLineReader::Next(std::string_view& line) {
    auto printable = [this](uint32_t at) { return IsTextPrintableIn(languageId_, static_cast<uint8_t>(data_[at])); };
    while (offset_ < size_ && !printable(offset_)) ++offset_;
    if (offset_ >= size_) return false;
    uint32_t start = offset_;
    while (offset_ < size_ && offset_ - start < kTextLineMax && printable(offset_)) ++offset_;
    line = std::string_view(data_ + start, offset_ - start);
    return true;
}

const char* GetText(uint8_t table, int32_t line) {
    return IsValidTable(table) && IsValidLine(line) ? gTextTables[table][line] : nullptr;
}

void FreeTextTable(uint8_t table) {
    if (!IsValidTable(table)) return;
    // The loop variable is a reference to the slot, so setting it to null clears the table and not
    // a copy.
    for (char*& text : gTextTables[table]) {
        std::free(text);
        text = nullptr;
    }
}

int32_t FillTextTable(uint8_t table, const char* data, uint32_t size, const char* name) {
    if (!IsValidTable(table)) return 0;
    TextLineReader reader(data, size);
    std::string_view line;
    int32_t stored = 0;
    while (reader.Next(line)) {
        // Tested only once a further line has been read, so a file of exactly 1000 lines fills the
        // table without a trace and the 1001st line sets it off.
        if (stored == kTextTableLines) {
            DebugPrint("ERROR : %s holds more than %d lines, the rest is left out \n", name ? name : "",
                       kTextTableLines);
            break;
        }
        char* text = CopyText(line.data(), line.size());
        // The copy is made before the slot's old text is freed, so a failed allocation leaves that
        // slot as it was.
        if (!text) return -1;
        std::free(gTextTables[table][stored]);
        gTextTables[table][stored++] = text;
    }
    return stored;
}

bool MakeLanguageFileName(const char* name, char* out, uint32_t capacity) {
    if (!name || !out || capacity == 0) return false;
    // snprintf returns the length the full name needs, so a result of capacity or more means it
    // was cut. "gui030" with a four-character extension needs 10 and fails in a buffer of 10,
    // which has no room left for the terminator.
    int n = std::snprintf(out, capacity, "%s%s", name, GetLanguageTextExtension());
    if (n < 0 || static_cast<uint32_t>(n) >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool InitGlobalText() {
    // This empties the scenario tables and the unit names too, so a scenario's texts must be
    // loaded after this call.
    for (uint8_t table = 0; table < kTextTableCount; ++table) FreeTextTable(table);
    bool loaded = true;
    for (const GlobalTextFile& file : kGlobalTextFiles) {
        char name[kPathMax];
        MakeLanguageFileName(file.stem, name, sizeof name);
        TextFileResult result = ReadTextFile(file.table, name, DIR_INSTALL);
        if (result == TextFileResult::Missing) OutputDebugText("failure to load %s \n", name);
        if (result == TextFileResult::NoMemory) DebugPrint("ERROR : InitGlobalText %d %s \n", file.table, name);
        if (result != TextFileResult::Read) {
            loaded = false;
            // The first failure ends the loop, and the tables of the files after it stay empty.
            break;
        }
    }
    // Counted after a failure as well, so the counts match what is in the tables.
    gEquipNameCount = static_cast<uint16_t>(CountTextEntries(TEXT_EQUIP));
    gTipCount = static_cast<uint16_t>(CountTextEntries(TEXT_TIPS));
    return loaded;
}

bool LoadEquipText(const char* path) {
    // The old names go first, so a null path or a missing file leaves the table empty and the
    // count at 0.
    FreeTextTable(TEXT_EQUIP);
    TextFileResult result = path ? ReadTextFile(TEXT_EQUIP, path, DIR_NONE) : TextFileResult::Missing;
    if (result == TextFileResult::NoMemory) DebugPrint("ERROR : LoadEquipText %d %s \n", TEXT_EQUIP, path);
    gEquipNameCount = static_cast<uint16_t>(CountTextEntries(TEXT_EQUIP));
    return result == TextFileResult::Read;
}

bool WriteEquipText(const char* path) {
    std::string text;
    for (int32_t line = 0; line < gEquipNameCount && line < kTextTableLines; ++line) {
        // A null slot within the range is written as the free mark, which holds its line number
        // for the names after it.
        AppendTableLine(text, gEquipNames[line]);
    }
    return SaveWholeFile(path, text.data(), static_cast<uint32_t>(text.size()));
}

// The new extension goes on before the suffix is changed, so both suffix helpers see a complete
// file name. With ".txt" as the language's extension, "abc.scn" becomes "abc", then "abc.txt", and
// with "_m" it ends as "abc_m.txt".
bool MakeScenarioTextName(const char* scenarioName, const char* suffix, char* out, uint32_t capacity) {
    if (!scenarioName || !out || capacity == 0) return false;
    size_t length = std::strlen(scenarioName);
    if (length >= capacity) return false;
    std::memcpy(out, scenarioName, length + 1);
    StripExtension(out);
    const char* extension = GetLanguageTextExtension();
    // A sum equal to the capacity is refused too, since the terminator needs a byte;
    // InsertNameSuffix gets the capacity for the growth that is still to come.
    if (std::strlen(out) + std::strlen(extension) >= capacity) return false;
    std::strcat(out, extension);
    StripNameSuffix(out);
    return InsertNameSuffix(out, capacity, suffix);
}

void FreeScenarioText() {
    FreeTextTable(TEXT_SCENARIO);
    FreeTextTable(TEXT_SCENARIO_UNITS);
}

bool LoadScenarioText(const char* scenarioName) {
    // Both tables are emptied first, so no text of the previous scenario survives. If only the
    // second file fails, the first table stays loaded although the result is false.
    FreeScenarioText();
    for (const ScenarioTextFile& file : kScenarioTextFiles) {
        char path[kPathMax];
        bool named = MakeScenarioTextName(scenarioName, file.suffix, path, sizeof path);
        if (!named || ReadTextFile(file.table, path, DIR_NONE) != TextFileResult::Read) {
            DebugPrint("ERROR : LoadScenarioText %d %s \n", file.table, named ? path : "");
            return false;
        }
    }
    return true;
}

bool SaveScenarioText(char* name, uint32_t capacity) {
    // Without a name nothing is written, and that counts as success.
    if (!name) return true;
    for (const ScenarioTextFile& file : kScenarioTextFiles) {
        // On the second pass the name still carries the "_m" of the first, which must go before
        // "_u" is inserted.
        StripNameSuffix(name);
        std::string text;
        for (const char* line : gTextTables[file.table]) {
            // A null slot gets no line, so a later text moves down on the next load: slots 0 and 2
            // come back as 0 and 1. A slot marked free does get a line and causes no such shift.
            if (line) AppendTableLine(text, line);
        }
        if (!InsertNameSuffix(name, capacity, file.suffix) ||
            !SaveWholeFile(name, text.data(), static_cast<uint32_t>(text.size()))) {
            // A failure is only traced, and the loop goes on to the other table.
            DebugPrint("ERROR : SaveScenarioText %d %s \n", file.table, name);
        }
    }
    return true;
}

void ResetScenarioUnitNames() {
    char* dummy = CopyText("dummy", 5);
    // Made before the old text is freed, so slot 0 keeps its name when memory runs out; the other
    // slots are not touched.
    if (!dummy) return;
    std::free(gScenarioUnitNames[0]);
    gScenarioUnitNames[0] = dummy;
}

bool ReadScenarioTitle(const char* scenarioName, char* out, uint32_t capacity) {
    if (!out || capacity == 0) return false;
    char path[kPathMax];
    if (!MakeScenarioTextName(scenarioName, "_m", path, sizeof path)) return false;
    uint32_t size = 0;
    char* data = static_cast<char*>(LoadDataFile(path, DIR_NONE, &size, nullptr));
    if (!data) return false;
    TextLineReader reader(data, size);
    std::string_view title;
    // The title points into the file's bytes and must be copied before they are freed. The result
    // is true even without a title, so the caller has to give out a content beforehand.
    if (reader.Next(title)) CopyBounded(out, capacity, title);
    std::free(data);
    return true;
}

bool LoadCampaignText(const char* name, uint8_t dirKind) {
    // The old text goes before any check, so every failure leaves both pointers null.
    FreeCampaignText();
    if (!name) return false;
    char stem[kPathMax];
    char file[kPathMax];
    // A result of the buffer's size or more means the name was cut, and a cut name could open the
    // wrong file.
    if (std::snprintf(stem, sizeof stem, "%s", name) >= static_cast<int>(sizeof stem)) return false;
    StripExtension(stem);
    if (!MakeLanguageFileName(stem, file, sizeof file)) return false;
    uint32_t size = 0;
    char* data = static_cast<char*>(LoadDataFile(file, dirKind, &size, nullptr));
    if (!data) return false;
    // The title is the run at the very start; the body is everything after it, as written.
    uint32_t titleLength = 0;
    while (titleLength < size && titleLength < kTextLineMax &&
           IsTextPrintable(static_cast<uint8_t>(data[titleLength]))) {
        ++titleLength;
    }
    bool copied = true;
    // "North\r\nText" gives the title "North" and the body "\r\nText", line end included. A file
    // that starts with a line end gets no title: the pointer stays null, the whole file becomes
    // the body and the load still succeeds.
    if (titleLength > 0) {
        gCampaignTitle = CopyText(data, titleLength);
        copied = gCampaignTitle != nullptr;
    }
    if (copied) {
        // An empty remainder is still allocated, as an empty string, so after a successful load
        // the body is never null.
        gCampaignBody = CopyText(data + titleLength, size - titleLength);
        copied = gCampaignBody != nullptr;
    }
    std::free(data);
    if (!copied) {
        DebugPrint("ERROR : LoadCampaignText %d %s \n", static_cast<int>(size), file);
        FreeCampaignText();
    }
    return copied;
}

bool WriteScenarioPly(const char* path) {
    return SaveWholeFile(path, gScenarioDescription, kScenarioDescriptionSize);
}

int32_t AllocTextSlot(uint8_t table, uint32_t size) {
    if (!IsValidTable(table)) return -1;
    char** slots = gTextTables[table];
    int32_t chosen = -1;
    for (int32_t line = 0; line < kTextTableLines; ++line) {
        // The whole text must match, case included: "FREE" marks a slot given up, "Free" is an
        // ordinary text.
        if (slots[line] && std::strcmp(slots[line], kFreeText) == 0) {
            std::free(slots[line]);
            slots[line] = nullptr;
            chosen = line;
            break;
        }
        // The first empty slot is only remembered and the search goes on, because a free mark
        // further on is preferred: with slot 3 empty and slot 7 marked, 7 is taken.
        if (!slots[line] && chosen < 0) chosen = line;
    }
    if (chosen < 0) return -1;
    // The size includes the terminator, so the caller may write at most size - 1 characters into
    // the block.
    char* block = static_cast<char*>(CheckedCalloc(size, 1, __LINE__, "Text"));
    if (!block) return -1;
    slots[chosen] = block;
    return chosen;
}

void FreeTextSlot(uint8_t table, int32_t line) {
    if (!IsValidTable(table) || !IsValidLine(line) || !gTextTables[table][line]) return;
    char* mark = CopyText(kFreeText, std::strlen(kFreeText));
    if (!mark) return;  // the old text keeps the line taken, which is all the mark is for
    std::free(gTextTables[table][line]);
    gTextTables[table][line] = mark;
}

int32_t CountTextEntries(uint8_t table) {
    if (!IsValidTable(table)) return 0;
    int32_t count = 0;
    // Slots marked free are not null and are counted as well.
    for (const char* text : gTextTables[table]) count += text != nullptr;
    return count;
}

bool SetMapExtension(char* name, uint32_t capacity) {
    if (!name) return false;
    const char* dot = std::strrchr(name, '.');
    size_t stem = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
    // The 5 bytes are ".map" and its terminator: "desert.scn" has a stem of 6 and needs a capacity
    // of 11. A refused name is left unchanged.
    if (stem + 5 > capacity) return false;
    std::memcpy(name + stem, ".map", 5);
    DebugPrint("File after map extension is %s\n", name);
    return true;
}

void FreeAllTextTables() {
    for (uint8_t table = 0; table < kTextTableCount; ++table) FreeTextTable(table);
    FreeCampaignText();
    // The counts drop with the tables, so loops bounded by them find nothing.
    gEquipNameCount = 0;
    gTipCount = 0;
}
