// The fast-file archive: one read-only file of named members behind a sorted directory. The
// reader maps the archive once, finds members by binary search and copies their bytes out
// through a fixed pool of handles. One archive is open at a time.
//
// Layout, little-endian: u32 N, then N FastFileEntry records, then the member data. Entries
// 0 to N - 2 are the members in ascending name order (CompareFastFileNames); the last one is
// the end entry, whose offset is just past the last member's data. A member runs from its own
// offset to the next entry's offset.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the archive's records are read in place as little-endian images");

// A member name holds at most this many characters; its field adds the terminator.
constexpr size_t kFastFileNameMax = 12;
constexpr size_t kFastFileNameField = kFastFileNameMax + 1;
// The directory's first record starts after the entry count.
constexpr size_t kFastFileDirectoryStart = 4;
// More handles than any caller needs; a larger request is refused rather than allocated.
constexpr uint32_t kFastFileMaxHandles = 1024;

#pragma pack(push, 1)
struct FastFileEntry {
    uint32_t offset;                // the member's first byte, from the start of the file
    char name[kFastFileNameField];  // zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(FastFileEntry) == 17);

struct FastFileHandle {
    uint32_t inUse;     // 1 in use, 0 free
    uint32_t position;  // file offset of the next byte to read
    uint32_t size;      // the member's size in bytes
    const FastFileEntry* entry;
};

// Opens the archive at path, replacing any archive already open, with a pool of the given
// number of handles. On failure the reader is closed and GetFastFileError says why.
bool InitFastFile(const char* path, uint32_t handles);
// The same over an archive image already in memory, which must stay alive and unchanged until
// the archive is freed or replaced. It is not copied.
bool InitFastFileFromMemory(const void* data, size_t size, uint32_t handles);
void FreeFastFile();
bool IsFastFileOpen();
// Why the last InitFastFile or InitFastFileFromMemory failed; "" after a success.
const char* GetFastFileError();

// null when no archive is open, the name is null, empty, longer than kFastFileNameMax or not
// in the archive, or every handle is busy.
FastFileHandle* OpenFastFileMember(const char* name);
// true when the handle was in use.
bool CloseFastFileMember(FastFileHandle* handle);
// Copies the next count bytes of the member. A count of 0 succeeds and changes nothing; a
// negative count, or one that would pass the member's end, fails and copies nothing.
bool ReadFastFileMember(FastFileHandle* handle, void* buffer, int32_t count);

// The directory's order: bytes compared after ASCII upper case is folded to lower case, so
// names differing only in case compare equal. <0, 0 or >0 like strcmp.
int CompareFastFileNames(const char* a, const char* b);

// Checks a whole archive image. null when it is sound, else a short reason.
const char* CheckFastFileImage(const uint8_t* data, size_t size);
