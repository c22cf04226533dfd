#include <algorithm>
#include <system_error>

#include "FastFile.h"
#include "FileIO.h"
#include "Mkdata.h"

namespace mkdata {

namespace fs = std::filesystem;

namespace {

// The folder's own notes, not a text of the game.
constexpr const char* kTextFolderNotes = "README.md";

bool ListTextFiles(const fs::path& folder, std::vector<fs::path>& files, std::string& error)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.') || CompareFastFileNames(name.c_str(), kTextFolderNotes) == 0)
            continue;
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
    std::sort(files.begin(), files.end());
    return true;
}

}  // namespace

// The game reads its text files from the root of the install folder, by name and without regard
// to case: a copy left there under another case would shadow the new one, so it goes first.
bool CopyTextFiles(MkdataContext& context, std::string& error)
{
    const fs::path& folder = context.options.textDir;
    if (folder.empty())
        return true;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "no text folder " + folder.string();
        return false;
    }
    std::vector<fs::path> files;
    if (!ListTextFiles(folder, files, error))
        return false;
    const fs::path& install = context.options.installDir;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(file, bytes, error))
            return false;
        const auto existing = FindNameNoCase(install, name);
        if (existing && existing->filename() != name && !fs::remove(*existing, ec)) {
            error = "cannot remove " + existing->string();
            return false;
        }
        if (!WriteWholeFile(install / name, bytes, error))
            return false;
    }
    return true;
}

}  // namespace mkdata
