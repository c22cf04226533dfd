// The map file: any bytes are refused with a reason, or give a block the game can use.
#include <cstdint>
#include <cstdlib>

#include "Loadmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MapBlock block;
    const uint32_t length = static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
    const char* why = ParseMapImage(data, length, &block);
    if (why) {
        if (*why == '\0') std::abort();
        return 0;
    }
    if (length < kMapFileMinSize || length > kMapFileSize) std::abort();
    if (block.picture < 0 || block.picture >= kMapPictures) std::abort();
    if (block.width > kMapColumns || block.height > kMapRows) std::abort();
    for (const auto& row : block.hexes)
        for (const MapHex& hex : row)
            if (hex.terrain >= TERRAIN_COUNT) std::abort();
    return 0;
}
