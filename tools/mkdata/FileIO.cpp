/*
 * Looks up names in a folder, and writes and reads whole files as byte vectors. Writing and
 * reading report failure through the return value and a reason in error, while the lookup can only
 * come back empty.
 */
#include "FileIO.h"

#include <fstream>
#include <system_error>

#include "FastFile.h"

namespace mkdata {

namespace fs = std::filesystem;

// An unreadable folder gives the same empty result as one without a match, because an error in ec
// ends the loop. If several entries differ only in case, the first one the directory iteration
// meets is returned.
std::optional<fs::path> FindNameNoCase(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (CompareFastFileNames(it->path().filename().string().c_str(), name.c_str()) == 0)
            return it->path();
    }
    return std::nullopt;
}

bool WriteWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show up only here; the stream
        // is tested after it and before the rename.
        out.close();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

}  // namespace mkdata
