// The campaign step: each script of the campaign folder compiled as the game's editor compiles
// it, and the campaign texts written into the scenario folder in the three languages.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "mkdata/Campaign.h"
#include "mkdata/FileIO.h"
#include "mkdata/Text1252.h"

namespace mkdata {

namespace {

// The row number is the language number used for the texts below: first the tag in the texts file,
// then the extension of the file written.
const char* const kLanguages[3][2] = {{"en", ".txt"}, {"de", ".deu"}, {"fr", ".fra"}};

// The match is exact, dot and case included, so ".txt" does not pick up ".texts" files. Subfolders
// are not searched. A folder that cannot be opened gives an empty list.
std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes each run handle the files, and meet the first
    // error, in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

// The compiler's trace callback. The context must point to a vector of strings that outlives the
// compile; lines without one of these words are dropped.
void CollectTrace(void* context, const char* text) {
    auto* lines = static_cast<std::vector<std::string>*>(context);
    if (std::strstr(text, "ERROR") || std::strstr(text, "Error") || std::strstr(text, "Failed") ||
        std::strstr(text, "cannot")) {
        lines->push_back(text);
    }
}

// A text of the texts file: "|" starts a new line, and the file ends its last line.
std::vector<uint8_t> TextFileBytes(const std::string& utf8) {
    // Converted first, so that the loop sees one byte per character. "One|Two" becomes "One", CR
    // LF, "Two", CR LF: ten bytes.
    std::string text;
    for (char c : ToWindows1252(utf8)) {
        if (c == '|') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    text += "\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

// "[name]" opens an entry, "en: ...", "de: ...", "fr: ..." give its languages; "#" lines are
// comments.
bool WriteCampaignTexts(const std::filesystem::path& source, const std::filesystem::path& folder, std::string& error) {
    std::ifstream in(source);
    std::string line, name;
    std::string texts[3];
    // Writes the entry gathered so far. Before the first header there is no name and nothing to
    // do. All three languages are required, and each text is cleared once written, so that an
    // entry cannot inherit a text from the one before.
    auto flush = [&]() {
        if (name.empty()) return true;
        for (int language = 0; language < 3; ++language) {
            if (texts[language].empty()) {
                error = source.filename().string() + ": [" + name + "] has no " + kLanguages[language][0] + " text";
                return false;
            }
            if (!WriteWholeFile(folder / (name + kLanguages[language][1]), TextFileBytes(texts[language]), error))
                return false;
            texts[language].clear();
        }
        return true;
    };
    while (std::getline(in, line)) {
        // Lines may end in CR LF; the CR would otherwise hide the closing bracket of a header.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // First and last characters differ, so the line has at least two and the length below
        // cannot wrap.
        if (line[0] == '[' && line.back() == ']') {
            // Must come before the name changes, or the old texts would go out under the new name.
            if (!flush()) return false;
            name = line.substr(1, line.size() - 2);
            continue;
        }
        bool known = false;
        for (int language = 0; language < 3; ++language) {
            const std::string tag = std::string(kLanguages[language][0]) + ": ";
            // A language line before any header is refused. A second line for the same language
            // replaces the first.
            if (line.compare(0, tag.size(), tag) == 0 && !name.empty()) {
                texts[language] = line.substr(tag.size());
                known = true;
            }
        }
        if (!known) {
            error = source.filename().string() + ": cannot read the line " + line;
            return false;
        }
    }
    // No header follows the last entry, so it is written here.
    return flush();
}

}  // namespace

// An explicit folder wins; otherwise "data/text" as text folder gives "data/campaign".
std::filesystem::path CampaignSourceDir(const MkdataOptions& options) {
    if (!options.campaignDir.empty()) return options.campaignDir;
    return options.textDir.parent_path() / "campaign";
}

// Stricter than the compiler: a script that compiles but loses statements also fails, so that no
// incomplete campaign is written.
bool CompileCampaignScript(const std::filesystem::path& script, CampaignFile& image, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(script, bytes, error)) return false;
    std::vector<std::string> problems;
    CampaignCompile compile;
    compile.trace = CollectTrace;
    compile.traceContext = &problems;
    const bool compiled = CompileCampaignText(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<uint32_t>(bytes.size()), &image, compile);
    if (!compiled) {
        error = script.filename().string() + ": line " + std::to_string(compile.fatalLine) + ": " + compile.fatal;
        return false;
    }
    if (compile.dropped > 0) {
        error = script.filename().string() + ": " + std::to_string(compile.dropped) + " statements dropped";
        // The list can be empty even when statements were dropped, as CollectTrace keeps only some
        // lines.
        if (!problems.empty()) error += ", first: " + problems.front();
        error += " (line " + std::to_string(compile.firstDroppedLine) + ")";
        return false;
    }
    return true;
}

// Stops at the first failure and leaves the files already written in place. The scenario folder
// must exist beforehand.
bool AddCampaigns(MkdataContext& context, std::string& error) {
    const auto scenarioFolder = FindNameNoCase(context.options.installDir, "scenario");
    if (!scenarioFolder) {
        error = "no scenario folder";
        return false;
    }
    const std::filesystem::path source = CampaignSourceDir(context.options);
    if (!std::filesystem::is_directory(source)) return true;  // a data set without campaigns
    for (const std::filesystem::path& texts : FilesEndingIn(source, ".texts")) {
        if (!WriteCampaignTexts(texts, *scenarioFolder, error)) return false;
    }
    for (const std::filesystem::path& script : FilesEndingIn(source, ".txt")) {
        // A new image for each script, so nothing carries over from the one before.
        auto image = std::make_unique<CampaignFile>();
        if (!CompileCampaignScript(script, *image, error)) return false;
        // The image's memory is the file: "tide.txt" becomes "tide.cam" of exactly
        // sizeof(CampaignFile) bytes, and any change to that struct changes the format.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.get());
        const std::string name = script.stem().string() + ".cam";
        if (!WriteWholeFile(*scenarioFolder / name, std::vector<uint8_t>(bytes, bytes + sizeof *image), error))
            return false;
    }
    return true;
}

}  // namespace mkdata
