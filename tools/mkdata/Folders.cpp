#include <system_error>

#include "FileIO.h"
#include "Mkdata.h"

namespace mkdata {

namespace fs = std::filesystem;

namespace {

// The folders the game looks in below its install folder.
const char* const kInstallFolders[] = {"save", "userscen", "scenario", "wavs", "sfx", "cine", "map"};

bool MakeFolder(const fs::path& path, std::string& error)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        error = "cannot make the folder " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool MakeInstallFolders(MkdataContext& context, std::string& error)
{
    const fs::path& install = context.options.installDir;
    if (!MakeFolder(install, error))
        return false;
    for (const char* name : kInstallFolders) {
        // A folder the player made in another case is the same folder to the game.
        const auto existing = FindNameNoCase(install, name);
        if (existing && fs::is_directory(*existing))
            continue;
        if (existing) {
            error = existing->string() + " is a file where the game expects a folder";
            return false;
        }
        if (!MakeFolder(install / name, error))
            return false;
    }
    return true;
}

}  // namespace mkdata
