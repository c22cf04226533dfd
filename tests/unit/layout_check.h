// Checks of a file record's byte layout: every field of a table of offsets and sizes written
// through the record's field table lands in the struct member of that name, and nowhere else.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "RecordFields.h"

template <typename Record>
struct LayoutCase {
    const char* name;
    uint32_t offset;
    uint32_t size;  // of the whole field, all elements
    // Reads the struct member's first element (a text's first byte).
    std::function<int64_t(const Record&)> read;
};

// A value that fits the field's element and differs from every byte of the other fields.
inline int64_t PatternFor(const RecordField& field) {
    if (field.bitWidth > 0) return field.bitWidth == 1 ? 1 : (1 << (field.bitWidth - 1)) | 1;
    switch (field.type) {
        case FieldType::U16:
        case FieldType::I16:
            return 0x5AA5;
        case FieldType::U32:
            return 0x5AA5C33C;
        default:
            return 0xA5;
    }
}

template <typename Record>
void ExpectRecordLayout(const RecordLayout& layout, const std::vector<LayoutCase<Record>>& cases) {
    ASSERT_EQ(layout.size, sizeof(Record));
    ASSERT_TRUE(IsLayoutComplete(layout));
    uint32_t covered = 0;
    for (const LayoutCase<Record>& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordField* field = FindRecordField(layout, c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->offset, c.offset);
        EXPECT_EQ(FieldSize(*field), c.size);
        if (field->bitWidth == 0 || field->bitShift == 0) covered += c.size;
        // The field table and the struct agree: a value written at the offset is the member's.
        Record record;
        std::memset(&record, 0, sizeof record);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&record);
        const int64_t value = PatternFor(*field);
        if (field->type == FieldType::Record) {
            bytes[c.offset] = static_cast<uint8_t>(value);  // the first byte of the first record
        } else {
            SetFieldValue(bytes, *field, 0, value);
        }
        EXPECT_EQ(c.read(record), field->type == FieldType::I16 ? static_cast<int16_t>(value) : value);
        // And nothing outside the field's bytes changed.
        for (uint32_t i = 0; i < sizeof record; ++i) {
            uint32_t written = field->type == FieldType::Record ? 1 : FieldElementSize(*field);
            if (i >= c.offset && i < c.offset + written) continue;
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
    EXPECT_EQ(covered, sizeof(Record)) << "the cases leave bytes out";
}
