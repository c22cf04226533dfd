// Folder listings with wildcard patterns, in the same order on every machine.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "FilesInternal.h"
#include "Platform.h"

namespace {

// Matches names against wildcard patterns without regard to case, and lists a folder's matching
// entries in a fixed order. ListDirectory passes each name through MatchWildcard, which tries the
// whole pattern here first and then a looser rule for names without a dot. This matcher walks both
// strings together, remembering only the latest star.
bool MatchFrom(const char* p, const char* n) {
    // Iterative glob with one backtrack point: linear enough for file names.
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*n) {
        if (*p == '*') {
            starP = p++;
            starN = n;
        } else if (*p == '?' || (*p && std::tolower(static_cast<unsigned char>(*p)) ==
                                           std::tolower(static_cast<unsigned char>(*n)))) {
            ++p;
            ++n;
        } else if (starP) {
            // The star swallows one more character and matching resumes after it: "*ab" against
            // "aab" fails at the second "a", then restarts there and succeeds.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    // The name is used up, so anything left but stars is a mismatch.
    return *p == '\0';
}

}  // namespace

bool MatchWildcard(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    if (MatchFrom(pattern, name)) return true;
    // As on Windows, a pattern ending in ".*" also takes names without an extension: "*.*" is
    // every name, "readme.*" finds "README".
    const size_t len = std::strlen(pattern);
    if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*' && !std::strchr(name, '.')) {
        // "readme.*" is retried as "readme", and "*.*" as "*".
        const std::string stem(pattern, len - 2);
        return MatchFrom(stem.c_str(), name);
    }
    return false;
}

std::vector<DirEntry> ListDirectory(const std::string& folder, const std::string& pattern) {
    std::vector<DirEntry> entries;
    std::string path = ResolvePath(folder.empty() ? "." : folder);
    DIR* dir = ::opendir(path.c_str());
    // A folder that cannot be opened gives an empty list, the same as one without matches.
    if (!dir) return entries;
    if (path.back() != '/') path += '/';
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (!MatchWildcard(pattern.c_str(), name)) continue;
        struct stat st;
        if (::stat((path + name).c_str(), &st) != 0) continue;  // a dangling link: nothing to list
        DirEntry out;
        out.name = name;
        out.isDirectory = S_ISDIR(st.st_mode);
        out.size = out.isDirectory ? 0 : uint64_t(st.st_size);
        std::tm local{};
        const time_t mtime = st.st_mtime;
        // If the conversion fails, the date fields keep their defaults and the entry is still
        // listed.
        if (::localtime_r(&mtime, &local)) {
            out.year = uint16_t(local.tm_year + 1900);
            out.month = uint16_t(local.tm_mon + 1);
            out.day = uint16_t(local.tm_mday);
            out.hour = uint16_t(local.tm_hour);
            out.minute = uint16_t(local.tm_min);
        }
        entries.push_back(std::move(out));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        const int c = platform_internal::CompareNoCase(a.name, b.name);
        // readdir promises no order, so names differing only in case are settled by their bytes.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}
