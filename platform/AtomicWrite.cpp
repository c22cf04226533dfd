// Saving through a temporary file and a rename, so that a failed save loses nothing.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "FilesInternal.h"
#include "Platform.h"

namespace {

// The bytes go to a new file beside the target, which is flushed, closed and then renamed over it,
// so the target's name leads to either the old contents or the complete new ones. Any failure up
// to the rename deletes the new file and returns false. The process id and this counter keep saves
// that run at once from choosing the same temporary name.
std::atomic<uint32_t> gTempCounter{0};

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // One call may take only part of the data, so the loop advances by what was written.
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// The rename is only durable once the folder itself is on disk.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "saves/a.dat" gives "saves", "/a.dat" gives "/", and "a.dat" gives ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    if (path.empty() || (size > 0 && !data)) return false;
    const std::string target = platform_internal::ResolveForWriting(path);
    const std::string temp =
        target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(gTempCounter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(target);
    return true;
}
