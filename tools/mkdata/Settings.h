// The settings file a fresh install starts with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkdata {

inline constexpr const char* kSettingsFileName = "kelvorn.int";
inline constexpr size_t kSettingsFileSize = 40;   // sizeof(InitFile) of the game

// Music and effects at 100 percent and switched on, the reserved words at 127, hex grid off,
// tips on, the rest zero.
std::vector<uint8_t> DefaultSettingsImage();

}  // namespace mkdata
