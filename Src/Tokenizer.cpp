// Reading words out of a text held whole in memory.
#include "Tokenizer.h"

#include <cstdint>
#include <cstring>

char* gParseBuffer = nullptr;
const char* gParseCursor = nullptr;
const char* gParseEnd = nullptr;
uint8_t gParseEndOfLine = 0;
char gParseToken[kParseTokenSize];
uint32_t gParseLine = 1;
uint32_t gParseTokenLine = 1;

namespace {

// Compares plain ranges instead of asking the C library, so the locale plays no part and bytes
// outside ASCII count as separators.
bool IsAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Past one character, counting the lines.
void Advance() {
    if (*gParseCursor == '\n') ++gParseLine;
    ++gParseCursor;
}

}  // namespace

void BeginParse(const char* text, uint32_t size) {
    gParseCursor = text;
    // A null text leaves cursor and end null, which ParseAtEnd reports as the end, so the readers
    // find no token.
    gParseEnd = text ? text + size : nullptr;
    gParseEndOfLine = 0;
    gParseLine = 1;
    gParseTokenLine = 1;
}

bool ParseAtEnd() {
    return !gParseCursor || gParseCursor >= gParseEnd;
}

void SkipToAlnum() {
    while (!ParseAtEnd() && !IsAlnum(*gParseCursor)) Advance();
}

const char* ReadToken(bool lower, char delimiter) {
    SkipToAlnum();
    // The whole buffer is zeroed, which terminates the token; each call overwrites the one before,
    // so callers copy what they want to keep.
    std::memset(gParseToken, 0, sizeof gParseToken);
    if (ParseAtEnd()) return nullptr;
    gParseTokenLine = gParseLine;
    uint32_t length = 0;
    while (gParseCursor < gParseEnd) {
        const char c = *gParseCursor;
        // A space does not stop a token unless it is the delimiter. LF always stops it, so the
        // plain increment below never misses a line.
        if (c == '\t' || c == '\r' || c == '\n' || c == delimiter) {
            if (c == '\r' || c == '\n') gParseEndOfLine = 1;
            Advance();  // past the stop character
            break;
        }
        if (length < kParseTokenSize - 1)
            gParseToken[length++] = lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        ++gParseCursor;
    }
    return length > 0 ? gParseToken : nullptr;
}

bool ReadIntToken(int32_t* out, char delimiter) {
    const char* token = ReadToken(false, delimiter);
    if (!token) return false;
    int64_t value = 0;
    for (const char* c = token; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        // Held at each digit, so the next multiplication cannot overflow 64 bits: 9999999999 ends
        // as 2147483647, and "12ab" gives 12.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    // A null out just passes over the token.
    if (out) *out = static_cast<int32_t>(value);
    return true;
}

bool SkipToNextLine() {
    while (!ParseAtEnd() && *gParseCursor != '\r' && *gParseCursor != '\n') ++gParseCursor;
    if (ParseAtEnd()) return false;
    if (*gParseCursor == '\r') ++gParseCursor;
    if (!ParseAtEnd() && *gParseCursor == '\n') Advance();
    return !ParseAtEnd();
}
