// File names matched without regard to case, one component at a time, so that the names the
// game spells in any case find the files on a case-sensitive file system.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "FilesInternal.h"
#include "Platform.h"

namespace platform_internal {

// Turns a path written with either separator and in any letter case into one that exists on disk.
// ResolvePath walks the path by component and scans a folder only when the exact spelling is
// missing; the existence checks and OpenFileCI's reads go through it. Paths to be created or
// written take ResolveForWriting, which resolves the folder but keeps a new last name as given.
// Nothing is cached, so each call looks at the file system afresh.
std::string NormalizeSeparators(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for negative values, which a plain char above 127
        // may be.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// With a folder "Saves" on disk and no such file in it, "saves\New.dat" gives "Saves/New.dat".
std::string ResolveForWriting(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    struct stat st;
    if (::stat(resolved.c_str(), &st) == 0) return resolved;
    const std::string normal = NormalizeSeparators(path);
    const size_t slash = normal.find_last_of('/');
    if (slash == std::string::npos) return normal;
    const std::string folder = slash == 0 ? "/" : ResolvePath(normal.substr(0, slash));
    // The root is blanked before joining, so a file there becomes "/name" and not "//name".
    return (folder == "/" ? std::string() : folder) + "/" + normal.substr(slash + 1);
}

}  // namespace platform_internal

namespace {

// lstat does not follow links, so a dangling link still counts as a name that is present.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case; the smallest such name
// when several do, so the choice is the same on every run. Empty when none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (platform_internal::CompareNoCase(candidate, name) != 0) continue;
        if (best.empty() || candidate < best) best = candidate;
    }
    ::closedir(dir);
    return best;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
    const std::string normal = platform_internal::NormalizeSeparators(path);
    if (normal.empty() || Exists(normal)) return normal;
    std::string done = normal[0] == '/' ? "/" : "";
    size_t pos = 0;
    // The bound includes size() so that the last step, which sets pos to size() + 1, is what ends
    // the loop.
    while (pos <= normal.size()) {
        size_t next = normal.find('/', pos);
        if (next == std::string::npos) next = normal.size();
        const std::string part = normal.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string join = done.empty() || done.back() == '/' ? done + part : done + "/" + part;
        if (part != "." && part != ".." && !Exists(join)) {
            const std::string found = FindNoCase(done, part);
            // A component with no match gives back the whole path as asked for, never a
            // half-resolved one.
            if (found.empty()) return normal;
            join = done.empty() || done.back() == '/' ? done + found : done + "/" + found;
        }
        done = join;
    }
    // Empty components were skipped above, so a trailing slash has to be put back here.
    if (!normal.empty() && normal.back() == '/' && !done.empty() && done.back() != '/') done += '/';
    return done;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& path) {
    if (DirectoryExists(path)) return true;
    std::string target = platform_internal::ResolveForWriting(path);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    // Only the last component is created. The second look accepts a folder that someone else made
    // in between.
    return ::mkdir(target.c_str(), 0777) == 0 || DirectoryExists(target);
}

std::string GetExecutableDir() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string exe(buffer, size_t(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

FILE* OpenFileCI(const std::string& path, const char* mode) {
    if (!mode) return nullptr;
    // "r+" counts as reading here, because it needs a file that already exists.
    const bool writing = mode[0] == 'w' || mode[0] == 'a';
    const std::string target = writing ? platform_internal::ResolveForWriting(path) : ResolvePath(path);
    return std::fopen(target.c_str(), mode);
}
