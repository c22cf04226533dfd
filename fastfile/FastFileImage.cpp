// The directory is checked once, when the archive is opened, so that lookups and reads can
// trust every offset and name in it.
#include <cstring>

#include "FastFile.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

const char* CheckFastFileImage(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kFastFileDirectoryStart) return "archive too short to hold its entry count";
    const uint32_t count = ReadU32(data);
    if (count == 0) return "directory has no end entry";
    // 64 bits hold 4 + 17 * 0xFFFFFFFF without wrapping.
    const uint64_t directoryEnd = kFastFileDirectoryStart + static_cast<uint64_t>(count) * sizeof(FastFileEntry);
    if (directoryEnd > size) return "directory runs past the end of the file";

    const uint8_t* record = data + kFastFileDirectoryStart;
    const char* previousName = nullptr;
    uint32_t previousOffset = 0;
    for (uint32_t i = 0; i < count; ++i, record += sizeof(FastFileEntry)) {
        const uint32_t offset = ReadU32(record);
        const char* name = reinterpret_cast<const char*>(record + 4);
        if (i == 0 && offset < directoryEnd) return "member data starts inside the directory";
        if (offset > size) return "member offset past the end of the file";
        if (offset < previousOffset) return "member offsets decrease";
        if (std::memchr(name, 0, kFastFileNameField) == nullptr) return "entry name not terminated";
        previousOffset = offset;

        // The end entry's name is never looked up, so only the members' names are ordered.
        if (i + 1 == count) break;
        if (name[0] == 0) return "member with an empty name";
        if (previousName != nullptr) {
            const int order = CompareFastFileNames(previousName, name);
            if (order == 0) return "two members of the same name";
            if (order > 0) return "member names out of order";
        }
        previousName = name;
    }
    return nullptr;
}
