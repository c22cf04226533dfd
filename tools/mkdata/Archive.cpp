/*
 * Packs the members into one archive image in memory and writes it to the install folder once the
 * reader's own check accepts it. WriteArchive hands the context's members to BuildArchiveImage,
 * which checks the names, sorts, refuses duplicates and works out the full size before it fills in
 * a byte. A check that fails leaves its reason in error and returns false before the file is
 * written.
 */
#include "Archive.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "FastFile.h"
#include "FileIO.h"

namespace mkdata {

bool CheckMemberName(const std::string& name, std::string& error)
{
    if (name.empty()) {
        error = "a member has no name";
        return false;
    }
    if (name.size() > kFastFileNameMax) {
        error = "member name \"" + name + "\" is longer than 12 characters";
        return false;
    }
    // A std::string can hold a zero byte, but the comparisons below use c_str() and would stop at
    // it, taking two different names for equal.
    if (name.find('\0') != std::string::npos) {
        error = "member name \"" + name + "\" holds a zero byte";
        return false;
    }
    return true;
}

namespace {

void PutU32(uint8_t* p, uint32_t value)
{
    // Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool BuildArchiveImage(std::vector<ArchiveMember> members, std::vector<uint8_t>& image,
                       std::string& error)
{
    for (const ArchiveMember& member : members) {
        if (!CheckMemberName(member.name, error))
            return false;
    }
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return CompareFastFileNames(a.name.c_str(), b.name.c_str()) < 0;
    });
    for (size_t i = 1; i < members.size(); ++i) {
        // After the sort equal names stand side by side, so comparing neighbours finds every
        // duplicate.
        if (CompareFastFileNames(members[i - 1].name.c_str(), members[i].name.c_str()) == 0) {
            error = "two members named \"" + members[i - 1].name + "\" and \"" +
                    members[i].name + "\"";
            return false;
        }
    }

    const uint64_t entryCount = members.size() + 1;
    uint64_t total = kFastFileDirectoryStart + entryCount * sizeof(FastFileEntry);
    for (const ArchiveMember& member : members)
        total += member.bytes.size();
    // The sum is kept in 64 bits and tested before the casts below, which would otherwise cut the
    // offsets short silently.
    if (total > std::numeric_limits<uint32_t>::max()) {
        error = "the members do not fit in an archive of 32-bit offsets";
        return false;
    }

    image.assign(static_cast<size_t>(total), 0);
    PutU32(image.data(), static_cast<uint32_t>(entryCount));
    uint8_t* record = image.data() + kFastFileDirectoryStart;
    auto offset = static_cast<uint32_t>(kFastFileDirectoryStart + entryCount * sizeof(FastFileEntry));
    for (const ArchiveMember& member : members) {
        PutU32(record, offset);
        // The image is already zero-filled, so a shorter name is padded with zeros.
        std::memcpy(record + 4, member.name.data(), member.name.size());
        std::copy(member.bytes.begin(), member.bytes.end(), image.begin() + offset);
        offset += static_cast<uint32_t>(member.bytes.size());
        record += sizeof(FastFileEntry);
    }
    // Its offset is the end of the data, so the last member's size can also be found by
    // subtracting neighbouring offsets.
    PutU32(record, offset);   // the end entry; its name stays all zero
    return true;
}

bool WriteArchive(MkdataContext& context, std::string& error)
{
    std::vector<uint8_t> image;
    if (!BuildArchiveImage(context.members, image, error))
        return false;
    // The reader is the judge of what the game can open.
    if (const char* reason = CheckFastFileImage(image.data(), image.size())) {
        error = std::string("the archive written would be refused: ") + reason;
        return false;
    }
    return WriteWholeFile(context.options.installDir / kArchiveFileName, image, error);
}

}  // namespace mkdata
