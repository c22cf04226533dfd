// File helpers of the generator. Names in the install folder are matched without regard to
// case, as the game matches them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mkdata {

// The entry of folder whose name equals name without regard to ASCII case, if any.
std::optional<std::filesystem::path> FindNameNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);

// Writes through a temporary file renamed into place, so a failed run leaves the old file.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    std::string& error);
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                   std::string& error);

}  // namespace mkdata
