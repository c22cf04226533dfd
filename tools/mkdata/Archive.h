// The archive writer: the members packed behind a directory the reader can search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Mkdata.h"

namespace mkdata {

// The archive's file name in the install folder.
inline constexpr const char* kArchiveFileName = "vantor.dat";

// Refuses an empty name, a name over 12 characters and one holding a zero byte.
bool CheckMemberName(const std::string& name, std::string& error);

// Builds the archive image of the members in any order: the directory sorted by the reader's
// collation, an end entry with an all-zero name, the data contiguous in directory order.
// Refuses empty names, names over 12 characters, names equal without regard to case and an
// archive too large for 32-bit offsets.
bool BuildArchiveImage(std::vector<ArchiveMember> members, std::vector<uint8_t>& image,
                       std::string& error);

}  // namespace mkdata
