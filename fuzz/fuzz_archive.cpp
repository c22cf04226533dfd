// The archive reader over arbitrary bytes: open, look members up, read them in pieces, close.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FastFile.h"

namespace {

constexpr uint32_t kHandles = 3;
constexpr uint32_t kMaxNamesTried = 8;
constexpr int32_t kLargestPiece = 6561;

// Reads the member in pieces of growing size, then tries once more past its end.
void ReadInPieces(FastFileHandle* handle, std::vector<uint8_t>& buffer) {
    int32_t piece = 1;
    uint32_t left = handle->size;
    while (left > 0) {
        const int32_t count = static_cast<int32_t>(left < static_cast<uint32_t>(piece) ? left : piece);
        if (!ReadFastFileMember(handle, buffer.data(), count))
            __builtin_trap();  // a read within the member must succeed
        left -= static_cast<uint32_t>(count);
        piece = piece < kLargestPiece ? piece * 3 : piece;
    }
    if (ReadFastFileMember(handle, buffer.data(), 1)) __builtin_trap();
    ReadFastFileMember(handle, buffer.data(), -1);
    ReadFastFileMember(handle, nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!InitFastFileFromMemory(data, size, kHandles)) return 0;

    std::vector<uint8_t> buffer(kLargestPiece);
    static const char* const kFixedNames[] = {"readme.txt",   "README.TXT",    "",    "a",
                                              "abcdefghijkl", "abcdefghijklm", "\xff"};
    for (const char* name : kFixedNames) {
        if (FastFileHandle* handle = OpenFastFileMember(name)) {
            ReadInPieces(handle, buffer);
            CloseFastFileMember(handle);
        }
    }

    // The image passed the reader's checks, so its directory can be walked for real names.
    uint32_t count = 0;
    std::memcpy(&count, data, sizeof count);
    std::vector<FastFileHandle*> open;
    for (uint32_t i = 0; i + 1 < count && i < kMaxNamesTried; ++i) {
        char name[kFastFileNameField];
        std::memcpy(name, data + kFastFileDirectoryStart + i * sizeof(FastFileEntry) + 4, sizeof name);
        FastFileHandle* handle = OpenFastFileMember(name);
        if (handle == nullptr) {
            if (open.size() < kHandles) __builtin_trap();  // a listed member with a handle free must be found
            continue;
        }
        ReadInPieces(handle, buffer);
        open.push_back(handle);
    }
    for (FastFileHandle* handle : open) CloseFastFileMember(handle);
    FreeFastFile();
    return 0;
}
