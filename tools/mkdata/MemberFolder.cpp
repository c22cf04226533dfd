#include <algorithm>
#include <system_error>

#include "Archive.h"
#include "FastFile.h"
#include "FileIO.h"
#include "Mkdata.h"

namespace mkdata {

namespace fs = std::filesystem;

bool AddMemberFolder(MkdataContext& context, std::string& error)
{
    const fs::path& folder = context.options.memberDir;
    std::error_code ec;
    if (folder.empty() || !fs::exists(folder, ec))
        return true;   // no hand-made members yet
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.'))
            continue;   // editor and version-control leftovers
        if (!it->is_regular_file()) {
            error = it->path().string() + " is not a plain file";
            return false;
        }
        files.push_back(it->path());
    }
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    // A fixed order makes the first of two clashing names the same on every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // A bad hand-made member is refused here, before the long steps run, not at packing.
        ArchiveMember member{file.filename().string(), {}};
        if (!CheckMemberName(member.name, error))
            return false;
        for (const ArchiveMember& made : context.members) {
            if (CompareFastFileNames(made.name.c_str(), member.name.c_str()) == 0) {
                error = "member \"" + member.name + "\" clashes with the generated \"" + made.name + "\"";
                return false;
            }
        }
        if (!ReadWholeFile(file, member.bytes, error))
            return false;
        context.members.push_back(std::move(member));
    }
    return true;
}

}  // namespace mkdata
