// The install folder and its sub-folders, whole-file loading, folder listings and file names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int kPathMax = 512;

extern char gInstallDir[kPathMax];
extern char gSaveDir[kPathMax];
extern char gUserScenDir[kPathMax];
extern char gScenarioDir[kPathMax];
extern char gWavDir[kPathMax];
extern char gSfxDir[kPathMax];
extern char gCineDir[kPathMax];
extern char gMapDir[kPathMax];
// The CD folder, ending in '/', or empty when none is set: the sound, movie and map folders fall
// back to it when the install folder lacks them.
extern char gCdDir[kPathMax];
extern char gScratchBuffer[1536];

enum DirKind : uint8_t {
    DIR_NONE = 0,
    DIR_MAP = 1,
    DIR_INSTALL = 2,
    DIR_SCENARIO = 3,
    DIR_SAVE = 4,
    DIR_USERSCEN = 5,
};

struct FileEntry {
    char* name;
    char* description;
    uint8_t newFile;
    uint32_t attributes;  // FILE_ATTR_DIRECTORY for a folder
    uint32_t sizeHigh;
    uint32_t sizeLow;
    uint16_t year, month, day, hour, minute;
};
constexpr uint32_t FILE_ATTR_DIRECTORY = 0x10;

bool SetupDirectories();
// The folders below installDir (the CD folder as gCdDir already holds it).
bool SetupDirectoriesAt(const std::string& installDir);
void FindCdDrive();

// Each writes folder + name into out (kPathMax bytes); false when it does not fit.
bool MakeInstallPath(const char* name, char* out);
bool MakeMapPath(const char* name, char* out);
bool MakeScenarioPath(const char* name, char* out);
bool MakeCinePath(const char* name, char* out);
bool MakeSavePath(const char* name, char* out);
bool MakeUserScenPath(const char* name, char* out);
bool MakeWavPath(const char* name, char* out);
const char* GetDirForKind(uint8_t kind);

// Reads a whole file. Without a buffer it allocates size + 1 zeroed bytes (the caller frees
// them); with one, a file larger than capacity is refused. null for a missing, empty, too large
// or unreadable file; size is written only when the file is read.
void* LoadDataFile(const char* name, uint8_t dirKind, uint32_t* size, void* buffer, uint32_t capacity = 0);

// An existing file for reading (and writing where the folder allows it); null when missing.
FILE* OpenFileRW(const char* path);
// A new file for writing, replacing an old one; a message box tells of a failure.
FILE* CreateFileWrite(const char* path);
// Writes a whole file through a temporary one, so that a failed write loses nothing; a failure
// shows CreateFileWrite's message box.
bool SaveWholeFile(const char* path, const void* data, uint32_t size);

uint16_t ListFiles(FileEntry* entries, uint16_t capacity, const char* folder, const char* pattern, bool foldersOnly);
void FreeFileEntries(FileEntry* entries, uint16_t count);

bool StripExtension(char* name);
void ToLanguageFileName(char* name, uint32_t capacity);
void StripNameSuffix(char* name);
bool InsertNameSuffix(char* name, uint32_t capacity, const char* suffix);
bool GetBaseName(const char* path, char* out, uint32_t capacity);
