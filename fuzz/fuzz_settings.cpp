// The settings file image: any bytes give a record with volumes in range.
#include <cstdint>
#include <cstdlib>

#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ApplySettingsImage(data, static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
    if (gInitFile.musicVolume > 100 || gInitFile.effectsVolume > 100) std::abort();
    return 0;
}
