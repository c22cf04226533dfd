// The language file's text: any bytes choose one of the three languages.
#include <cstdint>
#include <cstdlib>

#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t language =
        LanguageFromConfigText(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size > 1500 ? 1500 : size));
    if (language != LANGUAGE_ENGLISH && language != LANGUAGE_GERMAN && language != LANGUAGE_FRENCH) std::abort();
    return 0;
}
