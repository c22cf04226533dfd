// The install folder and its sub-folders, whole-file loading, folder listings and file names.
#include "Gamefile.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Debug.h"
#include "Platform.h"
#include "Settings.h"

// Works out the game's folders once and then builds paths, loads and saves whole files, lists
// folders and edits file names. SetupDirectories finds the CD folder first, then the install
// folder, and fills the folder buffers from them; it has to run before the path makers and
// LoadDataFile give useful results. The folders are stored with a closing slash, so JoinPath can
// simply put the name behind them. A path that does not fit its buffer is refused and the buffer
// emptied, not cut short.
char gInstallDir[kPathMax];
char gSaveDir[kPathMax];
char gUserScenDir[kPathMax];
char gScenarioDir[kPathMax];
char gWavDir[kPathMax];
char gSfxDir[kPathMax];
char gCineDir[kPathMax];
char gMapDir[kPathMax];
char gCdDir[kPathMax];
char gScratchBuffer[1536];

// Text of kPathMax characters is already too long, since the closing zero needs a place as well.
static bool CopyPath(char* out, const std::string& text) {
    if (text.size() >= static_cast<size_t>(kPathMax)) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

static std::string WithSlash(std::string folder) {
    // An empty folder stays empty; adding a slash would turn it into the root folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void FindCdDrive() {
    // Emptied first, so an unset, missing or overlong CD folder reads as no CD in
    // SetupFallbackDir.
    gCdDir[0] = '\0';
    const std::string& cd = GetPlatformOptions().cdDir;
    if (!cd.empty() && DirectoryExists(cd)) CopyPath(gCdDir, WithSlash(ResolvePath(cd)));
}

// A sub-folder of the install folder, or of the CD folder when the install folder's copy holds
// no file matching the pattern and a CD folder is set.
static bool SetupFallbackDir(char* out, const char* sub, const char* pattern) {
    // Depends on gInstallDir and gCdDir being filled in already. Without a CD folder the installed
    // path is taken even if nothing in it matches.
    std::string installed = std::string(gInstallDir) + sub;
    if (gCdDir[0] && ListDirectory(installed, pattern).empty()) {
        return CopyPath(out, std::string(gCdDir) + sub);
    }
    return CopyPath(out, installed);
}

// Builds the paths without checking that the folders exist. The chain stops at the first path that
// is too long, and the folders after it keep their earlier values. gCdDir is used as it stands, so
// FindCdDrive should have run.
bool SetupDirectoriesAt(const std::string& installDir) {
    std::string install = WithSlash(installDir);
    if (install.empty() || !CopyPath(gInstallDir, install)) {
        gInstallDir[0] = '\0';
        return false;
    }
    return CopyPath(gSaveDir, install + "save/") && CopyPath(gUserScenDir, install + "userscen/") &&
           CopyPath(gScenarioDir, install + "scenario/") && CopyPath(gWavDir, install + "wavs/") &&
           SetupFallbackDir(gSfxDir, "sfx/", "*.bnk") && SetupFallbackDir(gCineDir, "cine/", "*.*") &&
           SetupFallbackDir(gMapDir, "map/", "*.s16");
}

bool SetupDirectories() {
    FindCdDrive();
    const std::string& data = GetPlatformOptions().dataDir;
    return SetupDirectoriesAt(data.empty() ? GetExecutableDir() : ResolvePath(data));
}

static bool JoinPath(const char* folder, const char* name, char* out) {
    // A null name gives the folder alone. snprintf returns the length it wanted to write, so a
    // result of kPathMax or more means the path was cut.
    int n = std::snprintf(out, kPathMax, "%s%s", folder, name ? name : "");
    if (n < 0 || n >= kPathMax) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool MakeInstallPath(const char* name, char* out) {
    return JoinPath(gInstallDir, name, out);
}
bool MakeMapPath(const char* name, char* out) {
    return JoinPath(gMapDir, name, out);
}
bool MakeScenarioPath(const char* name, char* out) {
    return JoinPath(gScenarioDir, name, out);
}
bool MakeCinePath(const char* name, char* out) {
    return JoinPath(gCineDir, name, out);
}
bool MakeSavePath(const char* name, char* out) {
    return JoinPath(gSaveDir, name, out);
}
bool MakeUserScenPath(const char* name, char* out) {
    return JoinPath(gUserScenDir, name, out);
}
bool MakeWavPath(const char* name, char* out) {
    return JoinPath(gWavDir, name, out);
}

const char* GetDirForKind(uint8_t kind) {
    switch (kind) {
        case DIR_MAP:
            return gMapDir;
        case DIR_INSTALL:
            return gInstallDir;
        case DIR_SCENARIO:
            return gScenarioDir;
        case DIR_SAVE:
            return gSaveDir;
        case DIR_USERSCEN:
            return gUserScenDir;
        default:
            // An unknown kind gives an empty folder, so LoadDataFile then opens the name as it was
            // passed.
            return "";
    }
}

FILE* OpenFileRW(const char* path) {
    if (!path || !*path) return nullptr;
    // Data may lie in a read-only folder (an installed copy, the CD folder): reading is all that
    // the callers do through this handle, so a read-only open serves where writing is refused.
    FILE* file = OpenFileCI(path, "r+b");
    if (!file) file = OpenFileCI(path, "rb");
    return file;
}

static void ReportCreateFailure(const char* path) {
    // The 32 extra characters hold the fixed words and the closing zero around a path of full
    // length.
    char text[kPathMax + 32];
    std::snprintf(text, sizeof text, "unable to create %s \n", path);
    ShowMessageBox("ERROR", text, MSGBOX_OK);
}

FILE* CreateFileWrite(const char* path) {
    // Opening for writing empties an existing file at once. A null or empty path is reported like
    // any other failure.
    FILE* file = path && *path ? OpenFileCI(path, "wb") : nullptr;
    if (!file) ReportCreateFailure(path ? path : "");
    return file;
}

bool SaveWholeFile(const char* path, const void* data, uint32_t size) {
    if (path && *path && WriteFileAtomic(path, data, size)) return true;
    ReportCreateFailure(path ? path : "");
    return false;
}

// Reads a file into the caller's buffer, or into new memory that the caller must release with
// free. An empty file, one larger than the buffer or a short read returns null, and size is
// written on success alone. After a short read the caller's buffer may be partly overwritten.
void* LoadDataFile(const char* name, uint8_t dirKind, uint32_t* size, void* buffer, uint32_t capacity) {
    if (!name) return nullptr;
    char path[kPathMax];
    if (!JoinPath(GetDirForKind(dirKind), name, path)) return nullptr;
    FILE* file = OpenFileRW(path);
    if (!file) return nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length <= 0 || length > 0x7FFFFFFE || std::fseek(file, 0, SEEK_SET) != 0 ||
        (buffer && static_cast<uint32_t>(length) > capacity)) {
        std::fclose(file);
        return nullptr;
    }
    uint32_t bytes = static_cast<uint32_t>(length);
    // The extra byte relies on zeroed memory and ends loaded text with a zero. A caller's own
    // buffer gets no such byte.
    void* target = buffer ? buffer : CheckedCalloc(bytes + 1u, 1, __LINE__, "Gamefile");
    if (!target) {
        std::fclose(file);
        return nullptr;
    }
    bool read = std::fread(target, 1, bytes, file) == bytes;
    std::fclose(file);
    if (!read) {
        if (!buffer) std::free(target);
        return nullptr;
    }
    if (size) *size = bytes;
    return target;
}

static char* CopyText(const char* text) {
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(CheckedCalloc(length + 1, 1, __LINE__, "Gamefile"));
    // The closing zero is not copied; it comes from the zeroed allocation.
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

uint16_t ListFiles(FileEntry* entries, uint16_t capacity, const char* folder, const char* pattern, bool foldersOnly) {
    std::vector<DirEntry> found = ListDirectory(folder ? folder : "", pattern ? pattern : "*.*");
    if (found.empty()) {
        DebugPrint("ERROR : No %s files \n", pattern ? pattern : "");
        return 0;
    }
    uint16_t taken = 0;
    for (const DirEntry& match : found) {
        // Skipped files are passed over before the capacity check, so they take no place among the
        // entries.
        if (foldersOnly && !match.isDirectory) continue;
        if (taken >= capacity) break;
        FileEntry& entry = entries[taken];
        // The old name is released here, so entries must start out zeroed or hold names from an
        // earlier listing; uninitialised memory would be passed to free.
        std::free(entry.name);
        entry.name = match.name.empty() ? nullptr : CopyText(match.name.c_str());
        entry.attributes = match.isDirectory ? FILE_ATTR_DIRECTORY : 0;
        // The 64-bit size is split in two halves: 5368709120 bytes give 1 high and 1073741824 low.
        entry.sizeHigh = static_cast<uint32_t>(match.size >> 32);
        entry.sizeLow = static_cast<uint32_t>(match.size);
        entry.year = match.year;
        entry.month = match.month;
        entry.day = match.day;
        entry.hour = match.hour;
        entry.minute = match.minute;
        ++taken;
    }
    return taken;
}

void FreeFileEntries(FileEntry* entries, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        std::free(entries[i].name);
        // Clearing the pointers lets the entries be listed into or freed again without a double
        // free.
        entries[i].name = nullptr;
        std::free(entries[i].description);
        entries[i].description = nullptr;
    }
}

bool StripExtension(char* name) {
    // Cuts at the last dot, so "a.b.txt" becomes "a.b". The result is false either way and tells
    // the caller nothing.
    if (char* dot = std::strrchr(name, '.')) *dot = '\0';
    return false;
}

void ToLanguageFileName(char* name, uint32_t capacity) {
    StripExtension(name);
    size_t length = std::strlen(name);
    const char* extension = GetLanguageTextExtension();
    // When the extension does not fit, the name is left without one.
    if (length + std::strlen(extension) < capacity) std::strcat(name, extension);
}

void StripNameSuffix(char* name) {
    char* dot = std::strrchr(name, '.');
    // Removes an underscore and one character before the extension: "map_e.txt" becomes "map.txt".
    // The length test keeps dot[-2] inside the name.
    if (!dot || dot - name < 2 || dot[-2] != '_') return;
    std::memmove(dot - 2, dot, std::strlen(dot) + 1);
}

bool InsertNameSuffix(char* name, uint32_t capacity, const char* suffix) {
    char* dot = std::strrchr(name, '.');
    // The suffix must have exactly two characters, and the new name plus its closing zero must
    // fit: "map.txt" with "_e" becomes "map_e.txt" and needs a capacity of 10.
    if (!dot || !suffix || std::strlen(suffix) != 2 || std::strlen(name) + 2 >= capacity) return false;
    // The source and target overlap, so this has to be memmove; the closing zero moves along.
    std::memmove(dot + 2, dot, std::strlen(dot) + 1);
    dot[0] = suffix[0];
    dot[1] = suffix[1];
    return true;
}

bool GetBaseName(const char* path, char* out, uint32_t capacity) {
    if (!path || !out || capacity == 0) return false;
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    // Either kind of slash may separate folders, and the later one counts: "a/b\c.txt" gives
    // "c.txt". A path ending in a slash gives an empty name.
    if (back && (!slash || back > slash)) slash = back;
    const char* base = slash ? slash + 1 : path;
    std::snprintf(out, capacity, "%s", base);
    return true;
}
