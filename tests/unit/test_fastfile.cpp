/*
 * Checks a reader for archives that hold a sorted directory of names and offsets followed by the
 * packed member bytes. The tests build small archives in memory, spoil single bytes of some, and
 * open them through the fixture. A name is then looked up to get a handle from a fixed pool, and
 * reads through that handle move its position up to the member's end. The open archive, its
 * handles and the error text are state shared by all calls, so the fixture frees the archive after
 * each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FastFile.h"

namespace {

using Image = std::vector<uint8_t>;
using Members = std::vector<std::pair<std::string, std::string>>;

// Writes the lowest byte first, whatever the byte order of the machine. The four bytes must
// already exist in the image.
void PutU32(Image& image, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The directory starts at 4 and an entry takes 17 bytes, so entry 2 is at 38. Given the number of
// entries, the result is the directory's end.
size_t EntryAt(size_t index) {
    return kFastFileDirectoryStart + index * sizeof(FastFileEntry);
}

// The name follows the entry's 4-byte offset. Clearing the field first removes a longer old name.
// A name of 13 bytes fills the whole field and leaves no terminator, which the cases with
// unterminated names need.
void PutName(Image& image, size_t index, const std::string& name) {
    std::memset(&image[EntryAt(index) + 4], 0, kFastFileNameField);
    std::memcpy(&image[EntryAt(index) + 4], name.data(), std::min(name.size(), kFastFileNameField));
}

// The members in the order given, packed behind their directory and an all-zero end entry.
Image MakeArchive(const Members& members) {
    const size_t count = members.size() + 1;
    Image image(EntryAt(count), 0);
    PutU32(image, 0, static_cast<uint32_t>(count));
    // The image's size before the append is the member's offset. Names are not sorted here, so the
    // caller has to list them in order.
    for (size_t i = 0; i < members.size(); ++i) {
        PutU32(image, EntryAt(i), static_cast<uint32_t>(image.size()));
        PutName(image, i, members[i].first);
        image.insert(image.end(), members[i].second.begin(), members[i].second.end());
    }
    // A member has no size of its own: it ends where the next entry's offset begins, so the end
    // entry closes the last member.
    PutU32(image, EntryAt(members.size()), static_cast<uint32_t>(image.size()));
    return image;
}

// Reads as many bytes as the member holds from the handle's current position, so the handle must
// not have been read before. It uses EXPECT because ASSERT cannot return from a function with a
// result.
std::string ReadWhole(FastFileHandle* handle) {
    std::string bytes(handle->size, '\0');
    EXPECT_TRUE(ReadFastFileMember(handle, bytes.data(), static_cast<int32_t>(bytes.size())));
    return bytes;
}

class FastFileTest : public ::testing::Test {
protected:
    void TearDown() override { FreeFastFile(); }

    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void Open(const Image& image, uint32_t handles = 10) {
        ASSERT_TRUE(InitFastFileFromMemory(image.data(), image.size(), handles)) << GetFastFileError();
    }

    // Four entries end the directory at 72, so alpha starts there, buttn30.s16 at 76 and zeta at
    // 88, with the end offset at 90.
    const Image sample_ = MakeArchive({{"alpha", "AAAA"}, {"buttn30.s16", "button bytes"}, {"zeta", "ZZ"}});
};

TEST_F(FastFileTest, LooksNamesUpWithoutRegardToCase) {
    Open(sample_);
    const std::pair<const char*, const char*> found[] = {{"buttn30.s16", "button bytes"},
                                                         {"BUTTN30.S16", "button bytes"},
                                                         {"Buttn30.S16", "button bytes"},
                                                         {"ALPHA", "AAAA"},
                                                         {"zeta", "ZZ"}};
    for (const auto& [name, bytes] : found) {
        FastFileHandle* handle = OpenFastFileMember(name);
        ASSERT_NE(handle, nullptr) << name;
        EXPECT_EQ(ReadWhole(handle), bytes) << name;
        EXPECT_TRUE(CloseFastFileMember(handle));
    }
    // These are prefixes, a name one character too long, names that sort between and after the
    // members, the empty name that the end entry carries, and null.
    const char* const missing[] = {"buttn30", "buttn30.s16x", "alph", "beta", "zzz", "", nullptr};
    for (const char* name : missing) EXPECT_EQ(OpenFastFileMember(name), nullptr) << (name ? name : "(null)");
}

TEST_F(FastFileTest, NameLongerThanTwelveIsNotFound) {
    // The 13th character would be compared against the terminator of the field.
    const Image image = MakeArchive({{"abcdefghijkl", "x"}});
    Open(image);
    EXPECT_NE(OpenFastFileMember("ABCDEFGHIJKL"), nullptr);
    EXPECT_EQ(OpenFastFileMember("abcdefghijklm"), nullptr);
    EXPECT_EQ(OpenFastFileMember("abcdefghijkl-and-much-more"), nullptr);
}

TEST_F(FastFileTest, HandleStartsAtTheMembersOffset) {
    Open(sample_);
    FastFileHandle* handle = OpenFastFileMember("buttn30.s16");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->inUse, 1u);
    // The position counts from the start of the archive: 72 for the directory plus alpha's 4
    // bytes.
    EXPECT_EQ(handle->position, EntryAt(4) + 4);
    EXPECT_EQ(handle->size, 12u);
    EXPECT_STREQ(handle->entry->name, "buttn30.s16");
}

TEST_F(FastFileTest, TwoHalvesEqualTheWholeAndAFurtherByteFails) {
    Open(sample_);
    FastFileHandle* whole = OpenFastFileMember("buttn30.s16");
    FastFileHandle* halves = OpenFastFileMember("buttn30.s16");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(halves, nullptr);
    // Two handles on one member must differ, since each keeps its own position.
    ASSERT_NE(whole, halves);
    const std::string expected = ReadWhole(whole);

    std::string pieces(12, '\0');
    ASSERT_TRUE(ReadFastFileMember(halves, pieces.data(), 6));
    ASSERT_TRUE(ReadFastFileMember(halves, pieces.data() + 6, 6));
    EXPECT_EQ(pieces, expected);
    char extra = '#';
    EXPECT_FALSE(ReadFastFileMember(halves, &extra, 1));
    EXPECT_EQ(extra, '#');
}

TEST_F(FastFileTest, ReadPastTheEndCopiesNothingAndKeepsThePosition) {
    Open(sample_);
    FastFileHandle* handle = OpenFastFileMember("buttn30.s16");
    ASSERT_NE(handle, nullptr);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    const uint32_t start = handle->position;
    // 13 is one byte more than the member holds, 32 fits the buffer but not the member, and
    // INT32_MAX would overflow a signed sum with the position. Negative counts must neither move
    // back nor pass as huge sizes.
    for (int32_t count : {13, 32, INT32_MAX, -1, -INT32_MAX}) {
        EXPECT_FALSE(ReadFastFileMember(handle, buffer, count)) << count;
        EXPECT_EQ(handle->position, start) << count;
    }
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(32, '#'));
    // A zero count succeeds and moves nothing, even without a buffer.
    EXPECT_TRUE(ReadFastFileMember(handle, nullptr, 0));
    EXPECT_EQ(handle->position, start);
    EXPECT_EQ(ReadWhole(handle), "button bytes");
}

TEST_F(FastFileTest, LastMemberSizeComesFromTheEndEntry) {
    // Trailing bytes after the end entry's offset belong to no member.
    Image image = sample_;
    image.insert(image.end(), {'t', 'a', 'i', 'l'});
    Open(image);
    FastFileHandle* handle = OpenFastFileMember("zeta");
    ASSERT_NE(handle, nullptr);
    // zeta runs from 88 to the end offset 90, although the file now has 94 bytes.
    EXPECT_EQ(handle->size, 2u);
    EXPECT_EQ(ReadWhole(handle), "ZZ");
    char byte;
    EXPECT_FALSE(ReadFastFileMember(handle, &byte, 1));
}

TEST_F(FastFileTest, EmptyMemberOpensAndHoldsNothing) {
    const Image image = MakeArchive({{"empty", ""}, {"full", "F"}});
    Open(image);
    FastFileHandle* handle = OpenFastFileMember("empty");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->size, 0u);
    char byte;
    EXPECT_TRUE(ReadFastFileMember(handle, &byte, 0));
    // The next byte in the archive is the F of the other member, so the refusal comes from the
    // size 0 and not from the archive's end.
    EXPECT_FALSE(ReadFastFileMember(handle, &byte, 1));
}

TEST_F(FastFileTest, ArchiveOfOnlyTheEndEntryOpensEmpty) {
    const Image image = MakeArchive({});
    ASSERT_EQ(image.size(), 21u);
    Open(image);
    EXPECT_TRUE(IsFastFileOpen());
    EXPECT_STREQ(GetFastFileError(), "");
    EXPECT_EQ(OpenFastFileMember("a"), nullptr);
}

TEST_F(FastFileTest, EndEntryIsNeverFound) {
    // The end entry's name sorts after the members, so a search over all entries would reach it.
    Image image = MakeArchive({{"alpha", "A"}, {"beta", "B"}});
    // Index 2 is the end entry, behind the two members.
    PutName(image, 2, "omega");
    Open(image);
    EXPECT_EQ(OpenFastFileMember("omega"), nullptr);
    EXPECT_EQ(OpenFastFileMember("OMEGA"), nullptr);
    EXPECT_NE(OpenFastFileMember("beta"), nullptr);
}

TEST_F(FastFileTest, BadDirectoryIsRefusedAndLeavesTheReaderClosed) {
    const Image good = MakeArchive({{"alpha", "AAAA"}, {"beta", "BB"}});
    ASSERT_EQ(good.size(), 61u);  // directory 4 + 3 x 17 = 55, then 6 data bytes
    struct Case {
        const char* what;
        std::function<void(Image&)> spoil;
    };
    // The good image has alpha at 55, beta at 59 and its end at 61, and most cases miss a limit
    // narrowly. 54 is the last byte of the directory, 62 is one past the file, and 58 lies before
    // beta. A count of 4 would need 72 bytes. Names must rise strictly with case ignored, so ALPHA
    // after alpha is a duplicate.
    const Case cases[] = {
        {"empty file", [](Image& i) { i.clear(); }},
        {"shorter than the count", [](Image& i) { i.resize(3); }},
        {"no end entry", [](Image& i) { PutU32(i, 0, 0); }},
        // 4 + 17 x 252645136 is 20 modulo 2^32: caught only when computed without wrapping.
        {"count that wraps 32 bits", [](Image& i) { PutU32(i, 0, 252645136u); }},
        {"largest count", [](Image& i) { PutU32(i, 0, 0xFFFFFFFFu); }},
        {"directory past the end", [](Image& i) { PutU32(i, 0, 4); }},
        {"directory cut short", [](Image& i) { i.resize(EntryAt(2) + 10); }},
        {"first offset inside the directory", [](Image& i) { PutU32(i, EntryAt(0), 54); }},
        {"first offset at the file start", [](Image& i) { PutU32(i, EntryAt(0), 0); }},
        {"decreasing offsets",
         [](Image& i) {
             // 57 and 56 both lie behind the directory and inside the file, so only their order is
             // wrong.
             PutU32(i, EntryAt(1), 56);
             PutU32(i, EntryAt(0), 57);
         }},
        {"member offset past the file", [](Image& i) { PutU32(i, EntryAt(1), 62); }},
        {"end offset past the file", [](Image& i) { PutU32(i, EntryAt(2), 62); }},
        {"end offset before the last member", [](Image& i) { PutU32(i, EntryAt(2), 58); }},
        {"unterminated member name", [](Image& i) { PutName(i, 0, "alphaaaaaaaaa"); }},
        {"unterminated end name", [](Image& i) { PutName(i, 2, "zzzzzzzzzzzzz"); }},
        {"unsorted names",
         [](Image& i) {
             PutName(i, 0, "beta");
             PutName(i, 1, "alpha");
         }},
        {"same name in two cases", [](Image& i) { PutName(i, 1, "ALPHA"); }},
        {"empty member name", [](Image& i) { PutName(i, 0, ""); }},
    };
    for (const Case& c : cases) {
        // A good archive is open before each attempt, so the checks below also show that a refused
        // one closes its predecessor.
        Open(good);
        Image bad = good;
        c.spoil(bad);
        EXPECT_FALSE(InitFastFileFromMemory(bad.data(), bad.size(), 10)) << c.what;
        EXPECT_FALSE(IsFastFileOpen()) << c.what;
        EXPECT_STRNE(GetFastFileError(), "") << c.what;
        EXPECT_EQ(OpenFastFileMember("alpha"), nullptr) << c.what;
    }
}

TEST_F(FastFileTest, SecondOpenReplacesTheFirst) {
    const Image second = MakeArchive({{"other", "O"}});
    Open(sample_);
    FastFileHandle* first = OpenFastFileMember("alpha");
    ASSERT_NE(first, nullptr);
    Open(second);
    EXPECT_EQ(OpenFastFileMember("alpha"), nullptr);
    FastFileHandle* handle = OpenFastFileMember("OTHER");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(ReadWhole(handle), "O");
}

TEST_F(FastFileTest, PoolExhaustionAndClosing) {
    Open(sample_, 2);
    FastFileHandle* a = OpenFastFileMember("alpha");
    FastFileHandle* b = OpenFastFileMember("zeta");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The member exists, but both handles of the pool are taken.
    EXPECT_EQ(OpenFastFileMember("alpha"), nullptr);

    EXPECT_TRUE(CloseFastFileMember(a));
    EXPECT_FALSE(CloseFastFileMember(a));
    char byte;
    EXPECT_FALSE(ReadFastFileMember(a, &byte, 1));
    FastFileHandle* again = OpenFastFileMember("buttn30.s16");
    // The freed slot is handed out again, so an old pointer to a closed handle may come to mean
    // another member.
    EXPECT_EQ(again, a);
    EXPECT_EQ(ReadWhole(again), "button bytes");

    // This handle lies outside the pool, so it is refused although it is filled in.
    FastFileHandle stranger{1, 0, 1, nullptr};
    EXPECT_FALSE(CloseFastFileMember(&stranger));
    EXPECT_FALSE(ReadFastFileMember(&stranger, &byte, 1));
    EXPECT_FALSE(CloseFastFileMember(nullptr));
    // Null fails even for a zero count, which succeeds on an open handle.
    EXPECT_FALSE(ReadFastFileMember(nullptr, &byte, 0));
}

TEST_F(FastFileTest, NothingOpensWithoutAnArchive) {
    EXPECT_FALSE(IsFastFileOpen());
    EXPECT_EQ(OpenFastFileMember("alpha"), nullptr);
    // The image is good; one handle above the limit is enough for the refusal.
    EXPECT_FALSE(InitFastFileFromMemory(sample_.data(), sample_.size(), kFastFileMaxHandles + 1));
    EXPECT_FALSE(IsFastFileOpen());
}

TEST_F(FastFileTest, OpensAnArchiveFileAndRefusesAMissingOne) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelvorn_fastfile_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "vantor.dat";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(sample_.data()), static_cast<std::streamsize>(sample_.size()));
    }
    EXPECT_TRUE(InitFastFile(path.c_str(), 10)) << GetFastFileError();
    FastFileHandle* handle = OpenFastFileMember("Zeta");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(ReadWhole(handle), "ZZ");

    // The failed open also closes the archive opened above, so handle must not be used from here
    // on.
    EXPECT_FALSE(InitFastFile((folder / "missing.dat").c_str(), 10));
    EXPECT_FALSE(IsFastFileOpen());
    EXPECT_STRNE(GetFastFileError(), "");
    std::filesystem::remove_all(folder);
}

TEST(FastFileNames, CollationFoldsAsciiCaseOnly) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // '_' is 0x5F, above 'Z' at 0x5A but below 'a' at 0x61, so folding to upper case would reverse
    // its place. 0xE9 is 233 and sorts after 'z' at 122 only as an unsigned byte. 0xC9 and 0xE9
    // differ by 0x20 like an ASCII case pair, yet stay different.
    const Case cases[] = {
        {"buttn30.s16", "BUTTN30.S16", 0},
        {"", "", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},
        {"", "a", -1},
        // Upper case folds down, so '_' (between the cases) sorts before every letter.
        {"_", "A", -1},
        {"_", "a", -1},
        {"Z", "_", 1},
        // Bytes above 127 keep their unsigned order and are not folded.
        {"\xe9", "z", 1},
        {"\xc9", "\xe9", -1},
    };
    for (const Case& c : cases) {
        const int order = CompareFastFileNames(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign is tested.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    }
}

}  // namespace
