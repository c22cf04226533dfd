// Windows-1252, the game's text, to and from UTF-8, which SDL and terminals speak, and to the
// code points that fonts are indexed by.
#include "PlatformInternal.h"
#include "TextInternal.h"

namespace {

// Code points of 0x80..0x9F; 0 where the code page leaves the byte undefined.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Returns the byte for a code point, or 0 when Windows-1252 has none.
uint8_t CodePointTo1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return uint8_t(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp) return uint8_t(0x80 + i);
    return 0;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

namespace platform_internal {

uint32_t Cp1252ToCodePoint(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::string Utf8ToCp1252(const char* utf8) {
    std::string out;
    if (!utf8) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            ++p;  // a stray continuation or invalid byte
            continue;
        }
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (!valid) continue;
        if (const uint8_t c = CodePointTo1252(cp); c != 0) out += char(c);
    }
    return out;
}

std::string Cp1252ToUtf8(const char* text) {
    std::string out;
    if (!text) return out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Undefined bytes keep their C1 code point, as Windows itself converts them.
        const uint32_t cp = Cp1252ToCodePoint(*p);
        AppendUtf8(out, cp != 0 ? cp : *p);
    }
    return out;
}

}  // namespace platform_internal
