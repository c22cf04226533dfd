// Tables that describe a file record once, field by field: where each field lies, what it holds
// and which values a file may give it. The readers check a record against its table before
// anything takes it in, the writers clear through it what a file must not carry, and the state
// dump prints through it; the tests read the byte layout from the same table.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little, "file records are little-endian images of memory");

enum class FieldType : uint8_t {
    U8,
    U16,
    U32,
    I16,
    Text,    // count bytes, a zero-terminated name; the last byte is forced to 0 on load
    Bytes,   // count bytes kept as they stand
    Record,  // count records of the layout in sub
};

enum class FieldUse : uint8_t {
    Data,      // checked against min..max (and mask) on load
    Reserved,  // kept as read, written back unchanged
    Rebuilt,   // its stored value means nothing: not checked, zeroed on load and on save
};

struct RecordLayout;

struct RecordField {
    const char* name;
    uint32_t offset;
    FieldType type;
    uint16_t count = 1;  // elements of an array; Text and Bytes: their length
    int32_t min = 0;     // each element lies in min..max (Data only)
    int32_t max = 0;
    FieldUse use = FieldUse::Data;
    uint8_t bitShift = 0;  // bitWidth > 0: the field is bits shift..shift+width-1 of a U32
    uint8_t bitWidth = 0;
    uint32_t mask = 0;      // a U32 of flags: no bit outside mask may be set (0: not checked)
    bool fileName = false;  // Text naming a file of a folder: no separator, no ".."
    const RecordLayout* sub = nullptr;
};

struct RecordLayout {
    const char* name;
    uint32_t size;
    const RecordField* fields;
    uint32_t fieldCount;
};

template <size_t N>
constexpr RecordLayout MakeLayout(const char* name, uint32_t size, const RecordField (&fields)[N]) {
    return RecordLayout{name, size, fields, static_cast<uint32_t>(N)};
}

constexpr uint32_t FieldElementSize(const RecordField& field) {
    switch (field.type) {
        case FieldType::U8:
        case FieldType::Text:
        case FieldType::Bytes:
            return 1;
        case FieldType::U16:
        case FieldType::I16:
            return 2;
        case FieldType::U32:
            return 4;
        case FieldType::Record:
            // Every Record field names its layout (a missing one stops the layout's static check).
            // No test against null here: with the null-pointer sanitizer GCC cannot fold one.
            return field.sub->size;
    }
    return 0;
}

constexpr uint32_t FieldSize(const RecordField& field) {
    return FieldElementSize(field) * field.count;
}

// True when the fields lie in offset order, leave no byte out, overlap only as bit ranges of one
// word, and end at the record's size; sub-layouts are checked the same way.
constexpr bool IsLayoutComplete(const RecordLayout& layout) {
    uint32_t next = 0;
    uint32_t wordStart = 0xFFFFFFFFu;
    uint32_t bitsTaken = 0;
    for (uint32_t i = 0; i < layout.fieldCount; ++i) {
        const RecordField& field = layout.fields[i];
        if (field.count == 0 || FieldSize(field) == 0) return false;
        if (field.type == FieldType::Record && !IsLayoutComplete(*field.sub)) return false;
        if (field.bitWidth > 0) {
            if (field.type != FieldType::U32 || field.count != 1 || field.bitShift + field.bitWidth > 32) return false;
            uint32_t bits = (field.bitWidth == 32 ? 0xFFFFFFFFu : ((1u << field.bitWidth) - 1u)) << field.bitShift;
            if (field.offset == wordStart) {
                if (bitsTaken & bits) return false;
                bitsTaken |= bits;
                continue;
            }
            if (field.offset != next) return false;
            wordStart = field.offset;
            bitsTaken = bits;
            next = field.offset + 4;
            continue;
        }
        if (field.offset != next) return false;
        next = field.offset + FieldSize(field);
    }
    return next == layout.size;
}

// The field of a layout by name, or null.
const RecordField* FindRecordField(const RecordLayout& layout, const char* name);

// One element's value (a bit range already shifted down).
int64_t GetFieldValue(const uint8_t* record, const RecordField& field, uint32_t element = 0);
void SetFieldValue(uint8_t* record, const RecordField& field, uint32_t element, int64_t value);

// Checks every Data field; on the first fault writes "path=value outside min-max" (or what else
// is wrong) into why and gives false. The path names the field inside sub-records
// ("sides[2].nations[0]").
bool CheckRecord(const RecordLayout& layout, const uint8_t* record, std::string* why);
// True when every Text field (in sub-records too) holds its terminator; otherwise "path holds no
// terminator" in why. For files whose writer always ends its names, so a name without an end is
// a sign of a damaged file rather than a long name to cut.
bool CheckRecordTexts(const RecordLayout& layout, const uint8_t* record, std::string* why);
// What a reader does before it takes a checked record in: every Text ends in 0 and every
// Rebuilt field is zero.
void PrepareLoadedRecord(const RecordLayout& layout, uint8_t* record);
// What a writer does to the copy it writes: every Rebuilt field is zero.
void PrepareSavedRecord(const RecordLayout& layout, uint8_t* record);
// "name=value" pairs of every Data field, space-separated, arrays as comma lists, texts as they
// stand; sub-records are left out (they are printed on their own lines by the callers).
std::string FormatRecord(const RecordLayout& layout, const uint8_t* record);
