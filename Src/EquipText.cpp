// Reading and writing the equipment text file.
#include "EquipText.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Text.h"
#include "Tokenizer.h"

// Turns equipment text lines into equipment records and records back into lines. A read goes token
// by token through the tokenizer, and kFields tells, by position, how each token lands in the
// record; the writer puts out the same 44 positions and refuses a record that fails its checks for
// reading back the same. gEquipKeys, kFields and the writer's value list are parallel, so a field
// moved in one must move in the others. The parse position and line-end mark are globals of the
// tokenizer, so BeginParse has to come before the first line and two reads cannot be interleaved.
const char* const gEquipKeys[kEquipTextFields] = {
    "equip index",
    "country",
    "icon file name",
    "name",
    "equip type",
    "start date",
    "value",
    "move",
    "spotting range",
    "max ammo",
    "close combat",
    "no close attack",
    "range",
    "soft attack",
    "hard attack",
    "air attack",
    "air mission",
    "helicoptor attack",
    "ground defense",
    "air defense",
    "indirect defense",
    "target type",
    "profile",
    "move mode",
    "medium",
    "transport type",
    "engineer capacity",
    "paratroop flag",
    "light infantry",
    "heli transport",
    "no return fire",
    "CSB",
    "MLRS",
    "def soft attack",
    "def hard attack",
    "def air attack",
    "def heli atttack",
    "no buy",
    "no ai buy",
    "fire sound",
    "move sound",
    "death sound",
    "experience",
    "move icon file name",
};

// The position is the number stored in the record's nation byte: "ch" is 3. The reader lowers the
// token and then compares exactly, so an entry with a capital would not be matched.
const char* const gCountryCodes[kCountryCodeCount] = {"any", "us", "ru", "ch", "vi", "nk", "sk", "th", "ge", "uk", "fr",
                                                      "ja",  "si", "id", "au", "mn", "ta", "kr", "kz", "ma", "un"};

// The position is the stored class, so "tk" is 2, and the order has to follow the class enum.
// FindCode compares up to CLASS_COUNT entries, so a class added to the enum needs its code here,
// or a null pointer would be compared.
const char* const gEquipClassCodes[CLASS_COUNT] = {"none", "inf", "tk",   "rcn", "at",  "aa",   "frt", "tpt",
                                                   "aty",  "ad",  "zftr", "tb",  "ah",  "ztpt", "sub", "sdd",
                                                   "sbb",  "car", "stpt", "sbc", "sca", "scl"};

namespace {

// How a token is turned into record data; LineReader::Field has one branch for each kind.
enum class FieldKind : uint8_t { Number, Country, Icon, Name, Class, Date, Byte, Flag, Engineer, Sound, MoveIcon };

// One text position. The offset counts only for kinds that write straight to a place in the
// record; the others leave it 0 because their branch names the members itself. As a single byte it
// reaches only the first 256 bytes of the record.
struct EquipField {
    FieldKind kind;
    uint8_t offset;  // the byte (or u16, for sounds) the field fills
    uint32_t bit;    // a flag's bit, a sound's base
};

// Fields 1 to 44 as a line holds them.
constexpr EquipField kFields[kEquipTextFields] = {
    {FieldKind::Number, 0, 0},
    {FieldKind::Country, offsetof(EquipRecord, nation), 0},
    {FieldKind::Icon, offsetof(EquipRecord, iconName), 0},
    {FieldKind::Name, 0, 0},
    {FieldKind::Class, offsetof(EquipRecord, unitClass), 0},
    {FieldKind::Date, 0, 0},
    {FieldKind::Byte, offsetof(EquipRecord, value), 0},
    {FieldKind::Byte, offsetof(EquipRecord, move), 0},
    {FieldKind::Byte, offsetof(EquipRecord, spotting), 0},
    {FieldKind::Byte, offsetof(EquipRecord, maxAmmo), 0},
    {FieldKind::Byte, offsetof(EquipRecord, closeCombat), 0},
    {FieldKind::Flag, 0, EQUIP_NO_CLOSE_ATTACK},
    {FieldKind::Byte, offsetof(EquipRecord, range), 0},
    {FieldKind::Byte, offsetof(EquipRecord, softAttack), 0},
    {FieldKind::Byte, offsetof(EquipRecord, hardAttack), 0},
    {FieldKind::Byte, offsetof(EquipRecord, airAttack), 0},
    {FieldKind::Byte, offsetof(EquipRecord, airMission), 0},
    {FieldKind::Byte, offsetof(EquipRecord, heliAttack), 0},
    {FieldKind::Byte, offsetof(EquipRecord, groundDefense), 0},
    {FieldKind::Byte, offsetof(EquipRecord, airDefense), 0},
    {FieldKind::Byte, offsetof(EquipRecord, indirectDefense), 0},
    {FieldKind::Byte, offsetof(EquipRecord, targetType), 0},
    {FieldKind::Byte, offsetof(EquipRecord, profile), 0},
    {FieldKind::Byte, offsetof(EquipRecord, moveMode), 0},
    {FieldKind::Byte, offsetof(EquipRecord, medium), 0},
    {FieldKind::Byte, offsetof(EquipRecord, transportType), 0},
    {FieldKind::Engineer, 0, 0},
    {FieldKind::Flag, 0, EQUIP_PARATROOP},
    {FieldKind::Flag, 0, EQUIP_LIGHT_INFANTRY},
    {FieldKind::Flag, 0, EQUIP_HELI_TRANSPORT},
    {FieldKind::Flag, 0, EQUIP_NO_RETURN_FIRE},
    {FieldKind::Flag, 0, EQUIP_CSB},
    {FieldKind::Flag, 0, EQUIP_MLRS},
    {FieldKind::Flag, 0, EQUIP_DEF_SOFT_ATTACK},
    {FieldKind::Flag, 0, EQUIP_DEF_HARD_ATTACK},
    {FieldKind::Flag, 0, EQUIP_DEF_AIR_ATTACK},
    {FieldKind::Flag, 0, EQUIP_DEF_HELI_ATTACK},
    {FieldKind::Flag, 0, EQUIP_NO_BUY},
    {FieldKind::Flag, 0, EQUIP_NO_AI_BUY},
    {FieldKind::Sound, offsetof(EquipRecord, fireSound), 2000},
    {FieldKind::Sound, offsetof(EquipRecord, moveSound), 1000},
    {FieldKind::Sound, offsetof(EquipRecord, deathSound), 3000},
    {FieldKind::Byte, offsetof(EquipRecord, experience), 0},
    {FieldKind::MoveIcon, offsetof(EquipRecord, moveIconName), 0},
};
// The fields after which a line that ends is given up; the later ones run on into the next line.
constexpr int kFieldsCheckedForLineEnd = 21;

// The flag bits that "engineer capacity" bits 0-4 set.
constexpr uint32_t kEngineerBits[5] = {EQUIP_ENGINEER_0, EQUIP_ENGINEER_1, EQUIP_ENGINEER_2, EQUIP_ENGINEER_3,
                                       EQUIP_ENGINEER_4};

// The leading decimal digits of text (the tokenizer's rule), held at the 32-bit range.
int32_t LeadingNumber(const char* text) {
    // The sum is kept in 64 bits so that ten times the held maximum plus a digit still fits before
    // it is held again. "12/44" gives 12, while "-5", "abc" and an empty text give 0.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

// The first exact match gives the index, -1 means no such code. Case counts, so the caller has to
// pass a lowered token.
int FindCode(const char* const* codes, int count, const char* token) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(codes[i], token) == 0) return i;
    }
    return -1;
}

// Reads one equipment line for each call of Line. It keeps no position of its own: that lives in
// the tokenizer, and the results go straight into the caller's EquipTextRead.
class LineReader {
public:
    explicit LineReader(EquipTextRead& read) : read_(read) {}
    void Line();

private:
    // Without a trace function nothing is formatted. A message longer than the buffer is cut at
    // 511 characters.
    void Trace(const char* format, ...) {
        if (!read_.trace) return;
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        read_.trace(read_.traceContext, text);
    }
    // The old count is tested, so only the first line given up leaves its line number.
    void GiveUp(uint32_t line) {
        if (read_.abandoned++ == 0) read_.firstAbandonedLine = line;
    }
    // False when the field cannot be read.
    bool Field(int field, EquipRecord& record, int number);

    // Only a reference, so the caller's struct has to outlive the reader.
    EquipTextRead& read_;
};

// The number picks the record, then the other 43 fields are written into it one by one. Nothing is
// held back until the line is complete: a line given up half way leaves the fields read so far in
// the table.
void LineReader::Line() {
    // Cleared first so that a mark left by the line before is not taken for the end of this one.
    gParseEndOfLine = 0;
    int32_t number = 0;
    if (!ReadIntToken(&number, '\t')) return;  // nothing but separators up to the end
    // Kept now because later tokens move the tokenizer's line on, and a line given up is reported
    // by where it began.
    const uint32_t line = gParseTokenLine;
    // The number indexes the table, names and named, so it is checked before any of them is
    // touched. Number 0 is refused as well.
    if (number < 1 || number >= kMaxEquipment) {
        Trace("error with %s with %d \n", gEquipKeys[0], number);
        GiveUp(line);
        if (!gParseEndOfLine) SkipToNextLine();
        return;
    }
    // Counted before the fields are read, so a line given up later still shows in numbers, last
    // and highest.
    ++read_.numbers;
    read_.last = static_cast<uint16_t>(number);
    if (number > read_.highest) read_.highest = static_cast<uint16_t>(number);
    // The record is not cleared: fields this line does not reach keep what the table held before.
    EquipRecord& record = read_.table[number];
    // Field 0 is already read; it goes through the loop only for the line-end check, which catches
    // a line holding nothing but its number.
    for (int field = 0; field < kEquipTextFields; ++field) {
        // The mark tells of the field just read: a line that ran on into the next one ends where
        // its last field stopped, not at the line end passed on the way.
        if (field > 0) gParseEndOfLine = 0;
        if (field > 0 && !Field(field, record, number)) {
            Trace("error with %s with %d \n", gEquipKeys[field], number);
            GiveUp(line);
            // A field that stopped at its line's end leaves the cursor on the next line already.
            if (!gParseEndOfLine) SkipToNextLine();
            return;
        }
        // This covers positions 0 to 20, up to "indirect defense". The field that met the line end
        // is already stored, and the cursor is on the next line, so nothing is skipped here. A
        // line ending at "target type" passes, and its next field is taken from the line below.
        if (field < kFieldsCheckedForLineEnd && gParseEndOfLine) {
            Trace("hit EOLN while processing %s of %d equipIx\n", gEquipKeys[field], number);
            GiveUp(line);
            return;
        }
    }
    // Columns after the 44th are dropped. If the last field ended the line, a skip here would lose
    // the whole next one.
    if (!gParseEndOfLine) SkipToNextLine();
}

// Reads one token and stores it by the kind of its position. False comes from a missing token or
// an unknown country or class code; a number field holding other text is no failure.
bool LineReader::Field(int field, EquipRecord& record, int number) {
    const EquipField& f = kFields[field];
    // The byte view lets the offsets in kFields address any member, whatever its type.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&record);
    // Codes and icon names are lowered; the equipment name keeps its case.
    const bool lower = f.kind == FieldKind::Country || f.kind == FieldKind::Icon || f.kind == FieldKind::Class ||
                       f.kind == FieldKind::MoveIcon;
    const char* token = ReadToken(lower, '\t');
    if (!token) return false;
    // Worked out for every kind, though only the numeric ones and the date use it. Text without
    // leading digits counts as 0.
    const int32_t value = LeadingNumber(token);
    switch (f.kind) {
        // Line starts calling at field 1, so the number's own position does not come here.
        case FieldKind::Number:
            return false;
        case FieldKind::Country:
        case FieldKind::Class: {
            const int code = f.kind == FieldKind::Country ? FindCode(gCountryCodes, kCountryCodeCount, token)
                                                          : FindCode(gEquipClassCodes, CLASS_COUNT, token);
            if (code < 0) {
                Trace("country = <%s> ", token);
                return false;
            }
            bytes[f.offset] = static_cast<uint8_t>(code);
            return true;
        }
        case FieldKind::Icon:
        case FieldKind::MoveIcon: {
            // A longer name is cut to its field.
            char* name = reinterpret_cast<char*>(bytes + f.offset);
            // The whole field is cleared first, so a shorter name leaves no tail of an older one,
            // and the copy stops one byte early to keep the closing zero.
            std::memset(name, 0, kIconNameSize);
            std::strncpy(name, token, kIconNameSize - 1);
            // The icon name is what makes a record defined. A line given up after this point still
            // leaves a defined record, one given up at its country does not set the flag.
            if (f.kind == FieldKind::Icon) record.flags |= EQUIP_DEFINED;
            return true;
        }
        case FieldKind::Name: {
            // One line of the names file: cut to a text line, control characters made blanks.
            std::string name(token, std::min<size_t>(std::strlen(token), kTextLineMax));
            for (char& c : name) {
                // The cast keeps characters above 127 from counting as negative, so accented
                // letters are not blanked.
                if (static_cast<uint8_t>(c) < 0x20) c = ' ';
            }
            // The text stays outside the record, under the equipment number, and named tells a
            // number that got a name from one that did not. The record holds only the index, which
            // is its own number.
            read_.names[number] = std::move(name);
            read_.named[number] = 1;
            record.nameIndex = static_cast<uint16_t>(number);
            return true;
        }
        case FieldKind::Date: {
            // Month before the slash, year after it: "6/41" gives month 6 and year 41. Without a
            // slash the year is 0.
            const char* slash = std::strchr(token, '/');
            record.availableMonth = static_cast<uint8_t>(value);
            record.availableYear = slash ? static_cast<uint8_t>(LeadingNumber(slash + 1)) : 0;
            return true;
        }
        case FieldKind::Byte:
            // Only the low eight bits are kept, so 300 is stored as 44.
            bytes[f.offset] = static_cast<uint8_t>(value);
            return true;
        case FieldKind::Flag:
            // A zero clears the bit instead of leaving it, because the record may still hold flags
            // from before this line.
            if (value != 0) {
                record.flags |= f.bit;
            } else {
                record.flags &= ~f.bit;
            }
            return true;
        case FieldKind::Engineer:
            // The number is a set of bits: 5 sets engineer flags 0 and 2. Bits above 4 are
            // ignored.
            for (int bit = 0; bit < 5; ++bit) {
                if (value & (1 << bit)) record.flags |= kEngineerBits[bit];
            }
            return true;
        case FieldKind::Sound: {
            // A sound may be given with or without its base: as a fire sound both 2017 and 17 are
            // stored as 17. Up to 255 the number is taken as it stands.
            const int32_t n = value > 255 ? value - static_cast<int32_t>(f.bit) : value;
            const uint16_t stored = static_cast<uint16_t>(n & 0xFF);
            // The field is two bytes wide and reached through a byte pointer; copying avoids a
            // misaligned or wrongly typed store.
            std::memcpy(bytes + f.offset, &stored, sizeof stored);
            return true;
        }
    }
    return false;
}

// Looks at the first character only. An empty text gives false, since its closing zero is in none
// of the ranges.
bool IsAlnumText(const char* text) {
    const char c = text[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A token that reads back as itself: it begins with a letter or digit and holds no TAB or line end.
bool Writable(const std::string& text, bool lowerCase) {
    if (text.empty() || !IsAlnumText(text.c_str())) return false;
    for (char c : text) {
        // A TAB or line end would split the field, and the reader blanks other control characters
        // in a name, so none of them would come back unchanged.
        if (c == '\t' || c == '\r' || c == '\n' || static_cast<uint8_t>(c) < 0x20) return false;
        // The reader lowers icon names, so a capital would read back as another name.
        if (lowerCase && c >= 'A' && c <= 'Z') return false;
    }
    return true;
}

}  // namespace

// The counters in read are not reset, so several texts can be read into one struct and highest can
// start from a floor set by the caller. A null table or text leaves everything as it was.
void ReadEquipmentText(const char* text, uint32_t size, EquipTextRead& read) {
    if (!read.table || !text) return;
    BeginParse(text, size);
    LineReader reader(read);
    while (!ParseAtEnd()) reader.Line();
}

// Goes through the records in number order and stops at the first that cannot be carried. out then
// already holds the lines before it, so it is to be used only when the result is true. With no
// defined record the result is true and out is empty.
bool WriteEquipmentText(const EquipRecord* table, uint16_t count, const std::vector<std::string>& names,
                        std::string& out, std::string* why) {
    // Gives false itself so that a check can return it directly; the reason is dropped when why is
    // null.
    auto fail = [why](int number, const std::string& reason) {
        if (why) *why = "equipment " + std::to_string(number) + ": " + reason;
        return false;
    };
    out.clear();
    // Number 0 in the message stands for the table as a whole. A count equal to kMaxEquipment is
    // allowed, because the loop stops one below it.
    if (!table || count > kMaxEquipment) return fail(0, "no table");
    constexpr uint32_t kWritableFlags = kEquipFlagMask;
    for (int number = 1; number < count; ++number) {
        const EquipRecord& r = table[number];
        if (!(r.flags & EQUIP_DEFINED)) continue;
        // The length is bounded because a name that fills its whole field has no closing zero.
        const std::string icon(r.iconName, strnlen(r.iconName, kIconNameSize));
        const std::string moveIcon(r.moveIconName, strnlen(r.moveIconName, kIconNameSize));
        // A names list shorter than the table gives an empty name, which Writable refuses below.
        const std::string name = number < static_cast<int>(names.size()) ? names[number] : std::string();
        if (!Writable(icon, true) || !Writable(moveIcon, true))
            return fail(number, "an icon name the text cannot carry");
        if (!Writable(name, false)) return fail(number, "a name the text cannot carry");
        // The reader sets the index to the record's own number, so any other value would be lost.
        if (r.nameIndex != number) return fail(number, "a name index other than its number");
        // Has to come before the line is built, where both values index the code tables.
        if (r.nation >= kCountryCodeCount || r.unitClass >= CLASS_COUNT)
            return fail(number, "no code for its nation or class");
        // The reader keeps only the low byte of a sound, so 256 would come back as 0.
        if (r.fireSound > 255 || r.moveSound > 255 || r.deathSound > 255) return fail(number, "a sound above 255");
        if (r.flags & ~kWritableFlags) return fail(number, "flags no field sets");
        // No field carries these bytes, so anything in them would vanish without notice.
        if (r.reserved30 != 0 || r.reserved51 != 0) return fail(number, "reserved bytes in use");
        for (uint8_t byte : r.reserved68) {
            if (byte != 0) return fail(number, "reserved bytes in use");
        }
        const uint32_t f = r.flags;
        auto flag = [f](uint32_t bit) { return (f & bit) ? 1 : 0; };
        int engineer = 0;
        for (int bit = 0; bit < 5; ++bit) {
            // The reverse of the reader's Engineer branch: flags 0 and 2 give 5.
            if (f & kEngineerBits[bit]) engineer |= 1 << bit;
        }
        // The positions from "value" to "experience", in kFields order. The seven left out are the
        // six at the front of the line and the move icon at its end.
        const int values[kEquipTextFields - 7] = {r.value,
                                                  r.move,
                                                  r.spotting,
                                                  r.maxAmmo,
                                                  r.closeCombat,
                                                  flag(EQUIP_NO_CLOSE_ATTACK),
                                                  r.range,
                                                  r.softAttack,
                                                  r.hardAttack,
                                                  r.airAttack,
                                                  r.airMission,
                                                  r.heliAttack,
                                                  r.groundDefense,
                                                  r.airDefense,
                                                  r.indirectDefense,
                                                  r.targetType,
                                                  r.profile,
                                                  r.moveMode,
                                                  r.medium,
                                                  r.transportType,
                                                  engineer,
                                                  flag(EQUIP_PARATROOP),
                                                  flag(EQUIP_LIGHT_INFANTRY),
                                                  flag(EQUIP_HELI_TRANSPORT),
                                                  flag(EQUIP_NO_RETURN_FIRE),
                                                  flag(EQUIP_CSB),
                                                  flag(EQUIP_MLRS),
                                                  flag(EQUIP_DEF_SOFT_ATTACK),
                                                  flag(EQUIP_DEF_HARD_ATTACK),
                                                  flag(EQUIP_DEF_AIR_ATTACK),
                                                  flag(EQUIP_DEF_HELI_ATTACK),
                                                  flag(EQUIP_NO_BUY),
                                                  flag(EQUIP_NO_AI_BUY),
                                                  r.fireSound,
                                                  r.moveSound,
                                                  r.deathSound,
                                                  r.experience};
        std::string line = std::to_string(number) + "\t" + gCountryCodes[r.nation] + "\t" + icon + "\t" + name + "\t" +
                           gEquipClassCodes[r.unitClass] + "\t" + std::to_string(r.availableMonth) + "/" +
                           std::to_string(r.availableYear);
        for (int i = 0; i < kEquipTextFields - 7; ++i) line += "\t" + std::to_string(values[i]);
        // The last field is closed by the line end, with no TAB after it.
        line += "\t" + moveIcon + "\r\n";
        out += line;
    }
    return true;
}
