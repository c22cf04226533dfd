// Read-only views of whole files.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform.h"

bool MapFileReadOnly(const std::string& path, MappedFile& out) {
    out = MappedFile{};
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size == 0) {  // nothing to map, and mmap refuses a length of 0: an empty view
        ::close(fd);
        return true;
    }
    void* data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (data == MAP_FAILED) return false;
    out.data = static_cast<const uint8_t*>(data);
    out.size = size_t(st.st_size);
    out.impl = data;
    return true;
}

void UnmapFile(MappedFile& file) {
    if (file.impl) ::munmap(file.impl, file.size);
    file = MappedFile{};
}
