// Case-insensitive names, listings and atomic writes of the platform layer.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Platform.h"

namespace fs = std::filesystem;

namespace {

// Fixture with a fresh temporary folder for each test. Files are set up and read back through the
// standard library under their exact names, so bridging a difference of case is left to the
// platform functions. The checks count on a file system that tells Readme.TXT from readme.txt.
class PlatformFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kelvorn-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    void Write(const std::string& relative, const std::string& content) const {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Keeps the order in which ListDirectory returned the entries; sorting here would hide a wrong
    // order from the tests.
    std::vector<std::string> Names(const std::string& folder, const std::string& pattern) const {
        std::vector<std::string> names;
        for (const DirEntry& e : ListDirectory(folder, pattern)) names.push_back(e.name);
        return names;
    }

    std::string root_;
};

TEST_F(PlatformFiles, ResolvesEachComponentWithoutCase) {
    Write("Data/Maps/Vantor.DAT", "x");
    Write("Readme.TXT", "x");
    const struct {
        const char* asked;
        const char* found;  // relative to the root; nullptr: nothing matches, the path comes back
    } cases[] = {
        {"vantor.dat", nullptr},  // not in the root folder
        {"data/maps/vantor.dat", "Data/Maps/Vantor.DAT"},
        {"DATA\\MAPS\\VANTOR.dat", "Data/Maps/Vantor.DAT"},
        {"Data/Maps/Vantor.DAT", "Data/Maps/Vantor.DAT"},
        {"readme.txt", "Readme.TXT"},
        {"data/MAPS", "Data/Maps"},
        {"data/nothing/vantor.dat", nullptr},
    };
    for (const auto& c : cases) {
        std::string asked = Path(c.asked);
        // A path without a match is not resolved in part either: data/nothing/vantor.dat is
        // expected back as it is, although its first folder would match Data.
        std::string expected = c.found ? Path(c.found) : asked;
        for (char& ch : expected)
            if (ch == '\\') ch = '/';
        EXPECT_EQ(ResolvePath(asked), expected) << c.asked;
    }
    EXPECT_TRUE(FileExists(Path("DATA/maps/VANTOR.dat")));
    EXPECT_FALSE(FileExists(Path("data/maps")));
    EXPECT_TRUE(DirectoryExists(Path("data\\maps")));
    EXPECT_FALSE(DirectoryExists(Path("readme.txt")));
}

TEST_F(PlatformFiles, OpenForWritingReplacesTheFileOfAnotherCase) {
    Write("Data/Readme.TXT", "old");
    FILE* f = OpenFileCI(Path("data/readme.txt"), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(Read("Data/Readme.TXT"), "new");
    // Asks for the exact lower-case name, to show that no second file was created beside the old
    // one.
    EXPECT_FALSE(fs::exists(Path("Data/readme.txt")));

    f = OpenFileCI(Path("DATA/Fresh.txt"), "wb");  // a new file: the folder resolved, the name as given
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(Path("Data/Fresh.txt")));
    EXPECT_EQ(OpenFileCI(Path("data/absent.txt"), "rb"), nullptr);

    EXPECT_TRUE(MakeDirectory(Path("data/Saves")));
    EXPECT_TRUE(fs::is_directory(Path("Data/Saves")));
    EXPECT_TRUE(MakeDirectory(Path("DATA/saves")));  // already there, in another case
}

TEST_F(PlatformFiles, ListsMatchingNamesInAStableOrder) {
    for (const char* name : {"b.s16", "a.s16", "A.S16", "noext", "c.txt", "ab.s16"}) Write(name, "12345");
    fs::create_directory(Path("Sub"));
    // The order ignores case first and settles ties by the exact name: Sub follows noext although
    // its capital is the lower byte, and A.S16 precedes a.s16.
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.s16", {"A.S16", "a.s16", "ab.s16", "b.s16"}},
        {"*.*", {"A.S16", "a.s16", "ab.s16", "b.s16", "c.txt", "noext", "Sub"}},
        {"*", {"A.S16", "a.s16", "ab.s16", "b.s16", "c.txt", "noext", "Sub"}},
        {"?.s16", {"A.S16", "a.s16", "b.s16"}},
        {"?.TXT", {"c.txt"}},
        {"no*.*", {"noext"}},
        {"*.bmp", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(root_, c.pattern), c.names) << c.pattern;

    const std::vector<DirEntry> entries = ListDirectory(root_, "*.*");
    ASSERT_EQ(entries.size(), 7u);
    // Entry 0 is A.S16 with the five bytes 12345, and entry 6 is the folder Sub. The year is the
    // full number, not an offset from 1900.
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_TRUE(entries[6].isDirectory);
    EXPECT_GE(entries[0].year, 2020);
    EXPECT_TRUE(ListDirectory(Path("missing"), "*.*").empty());
}

TEST(PlatformWildcard, MatchesAsWindowsDoes) {
    // A pattern has to cover the whole name: *a*b fits xaxxb (x, a, xx, b) but not xaxxbc, where
    // the c is left over. A question mark takes exactly one character, while a star may take none,
    // as in a* against a. A final .* also matches a name without a dot.
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.sav", "GAME1.SAV", true},
        {"game?.sav", "game1.sav", true},
        {"game?.sav", "game12.sav", false},
        {"?", "", false},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbc", false},
        {"readme.*", "README", true},
        {"*.s16", "a.s160", false},
        {"", "a", false},
        {"a*", "a", true},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(PlatformFiles, AtomicWriteReplacesOrLeavesTheOldFileWhole) {
    Write("Save.dat", "old contents");
    const std::string fresh = "new contents, longer than the old";
    // The file is found without regard to case, and its old spelling Save.dat survives the
    // replacement.
    EXPECT_TRUE(WriteFileAtomic(Path("save.DAT"), fresh.data(), fresh.size()));
    EXPECT_EQ(Read("Save.dat"), fresh);

    EXPECT_FALSE(WriteFileAtomic(Path("missing/save.dat"), fresh.data(), fresh.size()));

    // A write that fails halfway (the file-size limit stands in for a full disk).
    const std::string big(4096, 'x');
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write reports an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered, since an unprivileged process could not raise a lowered hard
    // limit again.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteFileAtomic(Path("Save.dat"), big.data(), big.size());
    // The limit applies to the whole process, so it is put back before the checks, whose output
    // may itself go to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Read("Save.dat"), fresh);

    // A folder in the way of the rename.
    fs::create_directories(Path("Busy/inner"));
    EXPECT_FALSE(WriteFileAtomic(Path("Busy"), fresh.data(), fresh.size()));

    // No temporary file is left behind by any of them.
    const std::vector<std::string> expected = {"Busy", "Save.dat"};
    EXPECT_EQ(Names(root_, "*"), expected);
}

TEST_F(PlatformFiles, MapsWholeFilesReadOnly) {
    Write("Data.bin", "abc");
    Write("Empty.bin", "");
    MappedFile map;
    ASSERT_TRUE(MapFileReadOnly(Path("data.bin"), map));
    ASSERT_EQ(map.size, 3u);
    EXPECT_EQ(std::memcmp(map.data, "abc", 3), 0);
    UnmapFile(map);
    EXPECT_EQ(map.data, nullptr);

    // mmap refuses a length of zero, so an empty file needs its own case to count as mapped with
    // size 0.
    ASSERT_TRUE(MapFileReadOnly(Path("empty.bin"), map));
    EXPECT_EQ(map.size, 0u);
    UnmapFile(map);
    EXPECT_FALSE(MapFileReadOnly(Path("absent.bin"), map));
    EXPECT_FALSE(MapFileReadOnly(root_, map));  // a folder is not a file
}

}  // namespace
