/*
 * Keeps one read-only archive open in a single global state and serves its members through a pool
 * of handles. Both ways of opening close the old archive, fill the pool, check the whole image and
 * only then adopt it. Lookups and reads rely on that check and do not test the directory again.
 * Opening a member takes a free handle and points it at the directory entry, reading moves its
 * position forward, and closing clears it for reuse.
 */
#include "FastFile.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Platform.h"

namespace {

struct FastFileState {
    const uint8_t* base = nullptr;
    size_t size = 0;
    const FastFileEntry* directory = nullptr;
    uint32_t entryCount = 0;  // the end entry included
    MappedFile mapping;
    bool mapped = false;
    // Callers hold pointers into this vector, so its size must not change while an archive is
    // open.
    std::vector<FastFileHandle> handles;
};

FastFileState gFastFile;
const char* gFastFileError = "";

// Keeps the pointer, not a copy, so the reason must outlive the call; string literals do.
bool Fail(const char* reason) {
    FreeFastFile();
    gFastFileError = reason;
    return false;
}

// A pool of 0 handles is accepted: the archive opens, but no member can be opened.
bool AllocateHandles(uint32_t handles) {
    if (handles > kFastFileMaxHandles) return Fail("handle pool too large");
    try {
        gFastFile.handles.assign(handles, FastFileHandle{});
    } catch (const std::bad_alloc&) {
        return Fail("handle pool could not be allocated");
    }
    return true;
}

// Takes over an image that has passed CheckFastFileImage.
void Adopt(const uint8_t* data, size_t size) {
    uint32_t count = 0;
    std::memcpy(&count, data, sizeof count);
    gFastFile.base = data;
    gFastFile.size = size;
    // The records start at byte 4 and are 17 bytes long, so this cast depends on the packing of
    // FastFileEntry.
    gFastFile.directory = reinterpret_cast<const FastFileEntry*>(data + kFastFileDirectoryStart);
    gFastFile.entryCount = count;
    gFastFileError = "";
}

bool IsPoolHandle(const FastFileHandle* handle) {
    if (handle == nullptr || gFastFile.handles.empty()) return false;
    // Compared as integers because the pointer may lie outside the pool; the remainder test
    // refuses one into the middle of a handle.
    const auto address = reinterpret_cast<uintptr_t>(handle);
    const auto first = reinterpret_cast<uintptr_t>(gFastFile.handles.data());
    const auto end = first + gFastFile.handles.size() * sizeof(FastFileHandle);
    return address >= first && address < end && (address - first) % sizeof(FastFileHandle) == 0;
}

// Binary search over the members only: the end entry is never a member, whatever its name.
const FastFileEntry* FindEntry(const char* name) {
    uint32_t low = 0;
    // The image check refuses a count of 0, so this cannot wrap. The upper bound is exclusive:
    // with 5 entries the search covers 0 to 3, and with 1 it ends at once.
    uint32_t high = gFastFile.entryCount - 1;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const int order = CompareFastFileNames(name, gFastFile.directory[middle].name);
        if (order == 0) return &gFastFile.directory[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

}  // namespace

bool InitFastFile(const char* path, uint32_t handles) {
    FreeFastFile();
    if (path == nullptr || path[0] == 0) return Fail("no archive name");
    if (!AllocateHandles(handles)) return false;
    const std::string resolved = ResolvePath(path);
    if (!FileExists(resolved)) return Fail("archive not found");
    if (!MapFileReadOnly(resolved, gFastFile.mapping)) return Fail("archive could not be mapped");
    // Set before the check, so that Fail unmaps a refused file.
    gFastFile.mapped = true;
    if (const char* reason = CheckFastFileImage(gFastFile.mapping.data, gFastFile.mapping.size)) return Fail(reason);
    Adopt(gFastFile.mapping.data, gFastFile.mapping.size);
    return true;
}

bool InitFastFileFromMemory(const void* data, size_t size, uint32_t handles) {
    FreeFastFile();
    if (!AllocateHandles(handles)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (const char* reason = CheckFastFileImage(bytes, size)) return Fail(reason);
    Adopt(bytes, size);
    return true;
}

// Leaves the error text alone, which lets Fail call it first. Memory passed in by a caller is not
// released.
void FreeFastFile() {
    if (gFastFile.mapped) UnmapFile(gFastFile.mapping);
    gFastFile.mapping = MappedFile{};
    gFastFile.mapped = false;
    gFastFile.base = nullptr;
    gFastFile.size = 0;
    gFastFile.directory = nullptr;
    gFastFile.entryCount = 0;
    // Release the pool's storage too, so that stale handles no longer pass IsPoolHandle.
    std::vector<FastFileHandle>().swap(gFastFile.handles);
}

bool IsFastFileOpen() {
    return gFastFile.base != nullptr;
}

const char* GetFastFileError() {
    return gFastFileError;
}

FastFileHandle* OpenFastFileMember(const char* name) {
    if (!IsFastFileOpen() || name == nullptr || name[0] == 0) return nullptr;
    // Stops counting at 13 characters: 12 pass, 13 are refused.
    if (strnlen(name, kFastFileNameField) > kFastFileNameMax) return nullptr;
    const FastFileEntry* entry = FindEntry(name);
    if (entry == nullptr) return nullptr;
    for (FastFileHandle& handle : gFastFile.handles) {
        if (handle.inUse) continue;
        handle.inUse = 1;
        handle.position = entry->offset;
        // The next entry exists because FindEntry never returns the end entry. Offsets 38 and 50
        // give a size of 12.
        handle.size = entry[1].offset - entry->offset;
        handle.entry = entry;
        return &handle;
    }
    return nullptr;
}

bool CloseFastFileMember(FastFileHandle* handle) {
    if (!IsPoolHandle(handle) || !handle->inUse) return false;
    *handle = FastFileHandle{};
    return true;
}

bool ReadFastFileMember(FastFileHandle* handle, void* buffer, int32_t count) {
    if (!IsPoolHandle(handle) || !handle->inUse || count < 0) return false;
    // Tested before the buffer, so a null buffer is accepted with a count of 0.
    if (count == 0) return true;
    if (buffer == nullptr) return false;
    // Summed in 64 bits so that no addition wraps. With a member at 38 to 50 and the position at
    // 48, a count of 2 is read and 3 is refused.
    const uint64_t memberEnd = static_cast<uint64_t>(handle->entry->offset) + handle->size;
    if (handle->position < handle->entry->offset ||
        static_cast<uint64_t>(handle->position) + static_cast<uint64_t>(count) > memberEnd)
        return false;
    std::memcpy(buffer, gFastFile.base + handle->position, static_cast<size_t>(count));
    handle->position += static_cast<uint32_t>(count);
    return true;
}
