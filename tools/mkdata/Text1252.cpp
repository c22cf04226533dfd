/*
 * Turns UTF-8 into single-byte Windows-1252 text: ToWindows1252 decodes one code point at a time
 * and Encode maps it to its byte, directly or by its index in the 0x80-0x9F table.
 */
#include "mkdata/Text1252.h"

#include <cstdint>

namespace mkdata {

namespace {

// The characters of 0x80-0x9F, which Windows-1252 puts where Latin-1 has control codes.
constexpr char32_t kUpperControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char Encode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        // The table's zero gaps cannot match, as U+0000 has returned above. U+20AC sits at index 0
        // and gives 0x80.
        if (kUpperControls[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string ToWindows1252(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            // Only one byte is skipped, so decoding resumes at the next possible lead byte.
            out += '?';
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        out += Encode(c);
        i += length;
    }
    return out;
}

}  // namespace mkdata
