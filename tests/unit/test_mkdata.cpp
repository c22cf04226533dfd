/*
 * Checks the data generator at two levels: the archive writer on members held in memory, and the
 * whole run on temporary folders. Archives are read back through the game's FastFile code, so
 * writer and reader have to agree on the layout. That reader keeps one archive open as shared
 * state: a test opens it before looking up members, and the fixtures free it afterwards. The run
 * tests also compare files on disk, to show what a run creates, what it leaves alone and what
 * survives a failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FastFile.h"
#include "mkdata/Archive.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Settings.h"

namespace fs = std::filesystem;
using namespace mkdata;

namespace {

ArchiveMember Member(const std::string& name, const std::string& bytes) {
    return {name, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// Needs an archive opened beforehand. The two bracketed texts stand in for the bytes, so a failed
// comparison tells a missing member from one that could not be read. The handle is closed on both
// outcomes of the read.
std::string ReadMember(const char* name) {
    FastFileHandle* handle = OpenFastFileMember(name);
    if (handle == nullptr) return "(not found)";
    std::string bytes(handle->size, '\0');
    const bool read = ReadFastFileMember(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
    CloseFastFileMember(handle);
    return read ? bytes : "(not read)";
}

// A file that cannot be opened gives an empty string, not an error.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the text
// is on disk when the function returns. A file already there is replaced.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Copies the bytes because directory entries are 17 bytes long, which leaves most offsets
// unaligned for a direct read. The caller makes sure that four bytes remain at the position.
uint32_t U32At(const std::vector<uint8_t>& image, size_t at) {
    uint32_t value;
    std::memcpy(&value, &image[at], 4);
    return value;
}

class ArchiveWriterTest : public ::testing::Test {
protected:
    void TearDown() override { FreeFastFile(); }
};

// The order ignores case: by plain byte values "Beta" would come before "alpha". The count of 4 is
// the three members and an end entry.
TEST_F(ArchiveWriterTest, SortsMembersAndPacksThemBehindTheDirectory) {
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(BuildArchiveImage({Member("zeta", "ZZ"), Member("Beta", "BBB"), Member("alpha", "A")}, image, error))
        << error;

    ASSERT_EQ(U32At(image, 0), 4u);
    const size_t dataStart = 4 + 4 * sizeof(FastFileEntry);
    const char* const order[] = {"alpha", "Beta", "zeta"};
    // The data starts at 4 + 4 * 17 = 72, so the offsets are 72, 73, 76 and 78. A member's length
    // is the distance to the next offset, 76 - 73 = 3 for "Beta", which is why the last member
    // needs the end entry.
    const uint32_t offsets[] = {dataStart, dataStart + 1, dataStart + 4, dataStart + 6};
    for (size_t i = 0; i < 4; ++i) {
        const size_t entry = 4 + i * sizeof(FastFileEntry);
        EXPECT_EQ(U32At(image, entry), offsets[i]) << i;
        // Takes the whole field, zeros included, so the comparison also proves that the rest of
        // each name is zero-filled.
        const std::string name(reinterpret_cast<const char*>(&image[entry + 4]), kFastFileNameField);
        const std::string expected = i < 3 ? order[i] : "";
        EXPECT_EQ(name, expected + std::string(kFastFileNameField - expected.size(), '\0')) << i;
    }
    EXPECT_EQ(image.size(), offsets[3]);

    ASSERT_TRUE(InitFastFileFromMemory(image.data(), image.size(), 4)) << GetFastFileError();
    // Looked up in other cases than they were stored in, since the reader ignores case as the sort
    // does.
    EXPECT_EQ(ReadMember("ALPHA"), "A");
    EXPECT_EQ(ReadMember("beta"), "BBB");
    EXPECT_EQ(ReadMember("zeta"), "ZZ");
}

// Four bytes of count and one 17-byte entry make 21, and that entry's offset points at the end of
// the image.
TEST_F(ArchiveWriterTest, NoMembersMakesAnArchiveOfTheEndEntry) {
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(BuildArchiveImage({}, image, error)) << error;
    EXPECT_EQ(image.size(), 21u);
    EXPECT_EQ(U32At(image, 0), 1u);
    EXPECT_EQ(U32At(image, 4), 21u);
    EXPECT_TRUE(InitFastFileFromMemory(image.data(), image.size(), 1)) << GetFastFileError();
}

TEST_F(ArchiveWriterTest, RefusesBadNames) {
    struct Case {
        const char* what;
        std::vector<ArchiveMember> members;
    };
    // Twelve characters fit, as the check after the loop shows, and thirteen do not. The explicit
    // length 3 keeps the zero byte in the string. The two readme names are given apart, so a check
    // of neighbours in the order given would miss them.
    const Case cases[] = {
        {"thirteen characters", {Member("abcdefghi.s16", "x")}},
        {"empty name", {Member("", "x")}},
        {"zero byte in the name", {Member(std::string("a\0b", 3), "x")}},
        {"same name in two cases", {Member("readme.txt", "1"), Member("x", "2"), Member("ReadMe.TXT", "3")}},
        {"same name twice", {Member("a", "1"), Member("a", "1")}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image{1, 2, 3};
        std::string error;
        EXPECT_FALSE(BuildArchiveImage(c.members, image, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(BuildArchiveImage({Member("abcdefgh.s16", "x")}, image, error)) << error;
}

TEST(DefaultSettings, ImageByteByByte) {
    const std::vector<uint8_t> expected = {100, 0, 100, 0, 127, 0, 127, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0,   0, 0,   0, 0,   0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DefaultSettingsImage(), expected);
}

// The whole generator, run into a fresh folder.
class MkdataRunTest : public ::testing::Test {
protected:
    // Only the member folder is created; the install folder is left for the run to make. Clearing
    // the root first removes what an earlier process with the same id may have left.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("kelvorn_mkdata_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "members");
        options_.installDir = root_ / "install";
        options_.memberDir = root_ / "members";
    }
    // The reader is freed first, because the archive it opened lies in the folder being removed.
    void TearDown() override {
        FreeFastFile();
        fs::remove_all(root_);
    }

    fs::path root_;
    MkdataOptions options_;
};

TEST_F(MkdataRunTest, BuildsTheInstallFolder) {
    WriteText(root_ / "members" / "Flag.S16", "flag");
    WriteText(root_ / "members" / ".hidden", "skipped");
    std::string error;
    ASSERT_TRUE(RunMkdata(options_, error)) << error;

    for (const char* folder : {"save", "userscen", "scenario", "wavs", "sfx", "cine", "map"})
        EXPECT_TRUE(fs::is_directory(options_.installDir / folder)) << folder;
    const std::vector<uint8_t> settings = DefaultSettingsImage();
    EXPECT_EQ(FileText(options_.installDir / "kelvorn.int"), std::string(settings.begin(), settings.end()));

    const fs::path archive = options_.installDir / "vantor.dat";
    ASSERT_TRUE(InitFastFile(archive.c_str(), 10)) << GetFastFileError();
    EXPECT_EQ(ReadMember("flag.s16"), "flag");
    // No such file was put in the member folder, so this member comes from the generator itself.
    EXPECT_NE(ReadMember("readme.txt").find("mkdata"), std::string::npos);
    EXPECT_EQ(ReadMember(".hidden"), "(not found)");
}

// The settings file has to be found whatever its case. An exact match would miss the upper-case
// name and write a second, default file beside it.
TEST_F(MkdataRunTest, KeepsThePlayersSettings) {
    fs::create_directories(options_.installDir);
    WriteText(options_.installDir / "KELVORN.INT", "played");
    std::string error;
    ASSERT_TRUE(RunMkdata(options_, error)) << error;
    EXPECT_EQ(FileText(options_.installDir / "KELVORN.INT"), "played");
    EXPECT_FALSE(fs::exists(options_.installDir / "kelvorn.int"));
}

TEST_F(MkdataRunTest, BadMemberFolderFailsAndKeepsTheOldArchive) {
    std::string error;
    ASSERT_TRUE(RunMkdata(options_, error)) << error;
    // The archive of a good run, against which each failed run below is compared byte for byte.
    const std::string before = FileText(options_.installDir / "vantor.dat");

    struct Case {
        const char* what;
        const char* file;
        const char* folder;
    };
    const Case cases[] = {
        {"name too long", "much_too_long.s16", nullptr},
        {"clash with a generated member", "README.TXT", nullptr},
        {"a folder among the members", nullptr, "art"},
    };
    for (const Case& c : cases) {
        // Starting from an empty folder leaves one fault for each case, so an earlier case cannot
        // cause the failure.
        fs::remove_all(options_.memberDir);
        fs::create_directories(options_.memberDir);
        if (c.file) WriteText(options_.memberDir / c.file, "x");
        if (c.folder) fs::create_directories(options_.memberDir / c.folder);
        // Without this, the message of the case before would satisfy the check for an error text.
        error.clear();
        EXPECT_FALSE(RunMkdata(options_, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(FileText(options_.installDir / "vantor.dat"), before) << c.what;
    }
}

}  // namespace
