// A text file's bytes, read by the line rule of each language and stored in a table: every line
// is non-empty, at most 255 bytes of the language's printable characters, and the lines never
// hold more bytes than the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Settings.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const uint32_t length = static_cast<uint32_t>(size > 0x100000 ? 0x100000 : size);
    for (uint32_t language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN, LANGUAGE_FRENCH}) {
        TextLineReader reader(text, length, language);
        std::string_view line;
        size_t total = 0;
        int32_t lines = 0;
        while (reader.Next(line)) {
            if (line.empty() || line.size() > kTextLineMax) std::abort();
            if (line.data() < text || line.data() + line.size() > text + length) std::abort();
            for (char c : line) {
                if (!IsTextPrintableIn(language, static_cast<uint8_t>(c))) std::abort();
            }
            total += line.size();
            ++lines;
        }
        if (total > length) std::abort();

        gLanguageId = language;
        FreeTextTable(TEXT_TIPS);
        int32_t stored = FillTextTable(TEXT_TIPS, text, length, "fuzz");
        if (stored != (lines < kTextTableLines ? lines : kTextTableLines)) std::abort();
        if (stored != CountTextEntries(TEXT_TIPS)) std::abort();
        for (int32_t i = 0; i < stored; ++i) {
            if (std::strlen(GetText(TEXT_TIPS, i)) > kTextLineMax) std::abort();
        }
    }
    FreeTextTable(TEXT_TIPS);
    gLanguageId = LANGUAGE_ENGLISH;
    return 0;
}
