// Checking, preparing and printing file records through their field tables.
#include "RecordFields.h"

#include <cstdio>
#include <cstring>

namespace {

// A width of 32 is handled apart because shifting a 32-bit value by 32 is undefined in C++. A
// width of 3 gives (1 << 3) - 1 = 7. The mask sits at bit 0; callers move it or the word by
// bitShift.
uint32_t BitMask(const RecordField& field) {
    return field.bitWidth >= 32 ? 0xFFFFFFFFu : ((1u << field.bitWidth) - 1u);
}

// Copies bytes instead of casting the pointer, so a field may lie at any alignment. Bytes beyond
// size stay 0, and size must not exceed 4.
uint32_t ReadWord(const uint8_t* at, uint32_t size) {
    uint32_t value = 0;
    std::memcpy(&value, at, size);
    return value;
}

// Only real arrays get an index: element 2 of a field "nations" becomes "nations[2]", while a
// field with a count of 1 keeps its bare name. Text and Bytes count as one value however long they
// are.
std::string ElementPath(const std::string& prefix, const RecordField& field, uint32_t element) {
    std::string path = prefix + field.name;
    if (field.count > 1 && field.type != FieldType::Text && field.type != FieldType::Bytes) {
        path += '[' + std::to_string(element) + ']';
    }
    return path;
}

// Reads up to length or the first zero byte, so an empty name passes. A single dot is accepted,
// but two in a row are refused anywhere, even in "a..b".
bool IsSafeFileName(const char* text, uint32_t length) {
    for (uint32_t i = 0; i < length && text[i]; ++i) {
        // The cast keeps bytes of 0x80 and above from comparing as negative, and so as control
        // characters, where char is signed.
        if (text[i] == '/' || text[i] == '\\' || static_cast<uint8_t>(text[i]) < 0x20) return false;
        if (text[i] == '.' && i + 1 < length && text[i + 1] == '.') return false;
    }
    return true;
}

// Walks the fields in table order and stops at the first fault. It calls itself for sub-records,
// with prefix carrying the path down to them; a null why means the caller wants the verdict only.
bool CheckFields(const RecordLayout& layout, const uint8_t* record, const std::string& prefix, std::string* why) {
    for (uint32_t i = 0; i < layout.fieldCount; ++i) {
        const RecordField& field = layout.fields[i];
        // Reserved and Rebuilt fields pass with whatever they hold; a Record with such a use is
        // skipped together with everything inside it.
        if (field.use != FieldUse::Data) continue;
        const uint8_t* at = record + field.offset;
        if (field.type == FieldType::Record) {
            for (uint32_t e = 0; e < field.count; ++e) {
                // Paths are only built for a message: a good record costs no strings.
                const std::string path = why ? ElementPath(prefix, field, e) + "." : std::string();
                if (!CheckFields(*field.sub, at + e * field.sub->size, path, why)) {
                    return false;
                }
            }
            continue;
        }
        if (field.type == FieldType::Bytes) continue;
        if (field.type == FieldType::Text) {
            // The last byte becomes the terminator on load; only what stands before it counts.
            if (field.fileName && !IsSafeFileName(reinterpret_cast<const char*>(at), field.count - 1u)) {
                if (why) *why = prefix + field.name + " is not a plain file name";
                return false;
            }
            continue;
        }
        for (uint32_t e = 0; e < field.count; ++e) {
            // int64_t holds both a negative I16 and a full U32, so 0xFFFFFFFF is compared as
            // 4294967295 and not as -1.
            int64_t value = GetFieldValue(record, field, e);
            // With mask 0x0F a value of 0x13 leaves 0x10 after the AND and is refused.
            if (field.mask != 0 && (static_cast<uint32_t>(value) & ~field.mask) != 0) {
                if (why) {
                    char text[64];
                    std::snprintf(text, sizeof text, "=0x%08X sets bits outside 0x%08X", static_cast<uint32_t>(value),
                                  field.mask);
                    *why = ElementPath(prefix, field, e) + text;
                }
                return false;
            }
            // The range counts only for fields without a mask. Both bounds default to 0, so a Data
            // field given neither a range nor a mask accepts nothing but 0.
            if (field.mask == 0 && (value < field.min || value > field.max)) {
                if (why) {
                    *why = ElementPath(prefix, field, e) + "=" + std::to_string(value) + " outside " +
                           std::to_string(field.min) + "-" + std::to_string(field.max);
                }
                return false;
            }
        }
    }
    return true;
}

// Changes the record in place. Loading and saving share this walk and differ only in terminate.
void ClearRebuiltAndTerminate(const RecordLayout& layout, uint8_t* record, bool terminate) {
    for (uint32_t i = 0; i < layout.fieldCount; ++i) {
        const RecordField& field = layout.fields[i];
        uint8_t* at = record + field.offset;
        // Records are entered before their use is looked at, so the fields of the sub-layout
        // decide what gets cleared inside.
        if (field.type == FieldType::Record) {
            for (uint32_t e = 0; e < field.count; ++e) {
                ClearRebuiltAndTerminate(*field.sub, at + e * field.sub->size, terminate);
            }
            continue;
        }
        if (field.use == FieldUse::Rebuilt) {
            // A bit range shares its word with other fields. Only its own bits may go to 0; a
            // memset over FieldSize would wipe all four bytes and the neighbours with them.
            if (field.bitWidth > 0) {
                SetFieldValue(record, field, 0, 0);
            } else {
                std::memset(at, 0, FieldSize(field));
            }
            continue;
        }
        // This overwrites the last byte, so a text that fills its whole field loses one character.
        if (terminate && field.type == FieldType::Text) at[field.count - 1] = 0;
    }
}

}  // namespace

// Matches the exact name, case included, among this layout's own fields; names inside sub-records
// are not searched.
const RecordField* FindRecordField(const RecordLayout& layout, const char* name) {
    for (uint32_t i = 0; i < layout.fieldCount; ++i) {
        if (std::strcmp(layout.fields[i].name, name) == 0) return &layout.fields[i];
    }
    return nullptr;
}

// The element is not checked against count, so the caller must keep it below. Text and Bytes give
// one byte per element, and a Record has no single value and gives 0.
int64_t GetFieldValue(const uint8_t* record, const RecordField& field, uint32_t element) {
    const uint32_t size = FieldElementSize(field);
    const uint8_t* at = record + field.offset + element * size;
    switch (field.type) {
        case FieldType::U8:
        case FieldType::Text:
        case FieldType::Bytes:
            return at[0];
        case FieldType::U16:
            return static_cast<uint16_t>(ReadWord(at, 2));
        case FieldType::I16:
            // Going through int16_t brings the sign back: the stored bytes FF FF read as -1, not
            // 65535.
            return static_cast<int16_t>(static_cast<uint16_t>(ReadWord(at, 2)));
        case FieldType::U32: {
            uint32_t word = ReadWord(at, 4);
            // With shift 4 and width 3, a word of 0x50 shifts down to 5, and the mask 7 removes
            // whatever belongs to higher fields.
            return field.bitWidth > 0 ? (word >> field.bitShift) & BitMask(field) : word;
        }
        case FieldType::Record:
            return 0;
    }
    return 0;
}

// Keeps only the low bits that fit the field and does no range check; a Record is left untouched.
void SetFieldValue(uint8_t* record, const RecordField& field, uint32_t element, int64_t value) {
    const uint32_t size = FieldElementSize(field);
    uint8_t* at = record + field.offset + element * size;
    uint32_t word = static_cast<uint32_t>(value);
    switch (field.type) {
        case FieldType::U8:
        case FieldType::Text:
        case FieldType::Bytes:
            at[0] = static_cast<uint8_t>(word);
            return;
        case FieldType::U16:
        case FieldType::I16:
            // The low two bytes come first in memory on a little-endian machine, which the header
            // asserts, so copying from the start of word takes the right half.
            std::memcpy(at, &word, 2);
            return;
        case FieldType::U32:
            if (field.bitWidth > 0) {
                uint32_t old = ReadWord(at, 4);
                // The mask protects the neighbouring bits. With shift 4 and width 3 it is 0x70, so
                // a value of 9 becomes 0x90, is cut to 0x10 and is stored as 1 without spilling
                // into the next field.
                uint32_t mask = BitMask(field) << field.bitShift;
                word = (old & ~mask) | ((word << field.bitShift) & mask);
            }
            std::memcpy(at, &word, 4);
            return;
        case FieldType::Record:
            return;
    }
}

bool CheckRecord(const RecordLayout& layout, const uint8_t* record, std::string* why) {
    // A first pass without a message; only a record that fails is walked again to say why.
    if (CheckFields(layout, record, "", nullptr)) return true;
    // The second walk takes the same path and meets the same fault. For a good record why is never
    // written.
    if (why) CheckFields(layout, record, "", why);
    return false;
}

// Unlike CheckFields this looks at texts of every use, Reserved and Rebuilt included.
static bool CheckTexts(const RecordLayout& layout, const uint8_t* record, const std::string& prefix, std::string* why) {
    for (uint32_t i = 0; i < layout.fieldCount; ++i) {
        const RecordField& field = layout.fields[i];
        const uint8_t* at = record + field.offset;
        if (field.type == FieldType::Record) {
            for (uint32_t e = 0; e < field.count; ++e) {
                const std::string path = why ? ElementPath(prefix, field, e) + "." : std::string();
                if (!CheckTexts(*field.sub, at + e * field.sub->size, path, why)) {
                    return false;
                }
            }
            continue;
        }
        // The search covers the full count, last byte included, so a zero in the last place is
        // enough.
        if (field.type != FieldType::Text || std::memchr(at, 0, field.count)) continue;
        if (why) *why = prefix + field.name + " holds no terminator";
        return false;
    }
    return true;
}

// Must run before PrepareLoadedRecord, which forces a zero into the last byte of each text and
// would make this test pass for any record.
bool CheckRecordTexts(const RecordLayout& layout, const uint8_t* record, std::string* why) {
    if (CheckTexts(layout, record, "", nullptr)) return true;
    if (why) CheckTexts(layout, record, "", why);
    return false;
}

void PrepareLoadedRecord(const RecordLayout& layout, uint8_t* record) {
    ClearRebuiltAndTerminate(layout, record, true);
}

void PrepareSavedRecord(const RecordLayout& layout, uint8_t* record) {
    ClearRebuiltAndTerminate(layout, record, false);
}

std::string FormatRecord(const RecordLayout& layout, const uint8_t* record) {
    std::string out;
    for (uint32_t i = 0; i < layout.fieldCount; ++i) {
        const RecordField& field = layout.fields[i];
        // Bytes fields are left out along with sub-records, as they have no readable form here.
        if (field.use != FieldUse::Data || field.type == FieldType::Record || field.type == FieldType::Bytes) continue;
        if (!out.empty()) out += ' ';
        out += field.name;
        out += '=';
        if (field.type == FieldType::Text) {
            const char* text = reinterpret_cast<const char*>(record + field.offset);
            // strnlen stops at the field's end, so a record whose texts were never terminated can
            // be printed too.
            out.append(text, strnlen(text, field.count));
            continue;
        }
        for (uint32_t e = 0; e < field.count; ++e) {
            if (e) out += ',';
            int64_t value = GetFieldValue(record, field, e);
            // Flag fields print as eight hex digits, like the message of CheckFields, and other
            // numbers in decimal.
            if (field.mask != 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(value));
                out += hex;
            } else {
                out += std::to_string(value);
            }
        }
    }
    return out;
}
