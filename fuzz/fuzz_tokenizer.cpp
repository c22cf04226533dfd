// The tokenizer over any bytes: every token is terminated inside its buffer, begins with a letter
// or digit and holds no stop character, the cursor never passes the end, and each read moves on.
// The same bytes as a scenario-players file: only the side records and the current player change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Phase.h"
#include "PlayersImport.h"
#include "Scenario.h"
#include "Tokenizer.h"

namespace {

bool IsAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void CheckTokens(const std::vector<char>& text, bool lower, char delimiter) {
    BeginParse(text.data(), static_cast<uint32_t>(text.size()));
    const char* end = text.data() + text.size();
    while (true) {
        const char* before = gParseCursor;
        const char* token = ReadToken(lower, delimiter);
        if (gParseCursor > end) std::abort();
        if (!token) break;
        if (gParseCursor <= before) std::abort();
        const size_t length = strnlen(token, kParseTokenSize);
        if (length == 0 || length >= kParseTokenSize || !IsAlnum(token[0])) std::abort();
        for (size_t i = 0; i < length; ++i) {
            const char c = token[i];
            if (c == '\t' || c == '\r' || c == '\n' || c == delimiter || (lower && c >= 'A' && c <= 'Z')) std::abort();
        }
        if ((before[0] & 1) && SkipToNextLine() && gParseCursor > end) std::abort();
    }
    if (gParseCursor != end) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> text(data, data + (size > 0x40000 ? 0x40000 : size));
    CheckTokens(text, true, ' ');
    CheckTokens(text, false, '\t');
    CheckTokens(text, false, '.');

    std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    gCurrentPlayer = 0;
    ReadScenarioPlayers(text.data(), static_cast<uint32_t>(text.size()));
    if (gCurrentPlayer < 0 || gCurrentPlayer > 3) std::abort();
    const uint8_t* header = reinterpret_cast<const uint8_t*>(&gScenarioHeader);
    const size_t sides = offsetof(ScenarioHeader, sides);
    for (size_t i = 0; i < sizeof gScenarioHeader; ++i) {
        if (header[i] != 0 && (i < sides || i >= sides + sizeof gScenarioHeader.sides)) std::abort();
    }
    return 0;
}
