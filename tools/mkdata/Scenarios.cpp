// The scenario step: every plan built on its map and written with its texts.
#include "mkdata/Scenarios.h"

#include <algorithm>
#include <cstring>

#include "mkdata/Campaign.h"
#include "mkdata/FileIO.h"

namespace mkdata {

namespace {

// Sorts the maps by size, builds each plan on the map of its rank and writes the result to disk.
// AddScenarios drives the work: MapsBySize must come first, since a plan names its map only by
// rank, and WriteScenario then saves the scenario with its texts in three languages. The order of
// these extensions must match the language index of the built texts, where 0 is English. The first
// failure ends the run with a message in error, and files already written are not removed.
const char* const kLanguageExtensions[3] = {".txt", ".deu", ".fra"};
constexpr size_t kDescriptionLine = 72;

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string TextFile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A description as a text file of short lines, broken between words.
std::string WrapDescription(const std::string& text) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the joining space: a line of 70 bytes still takes a one-letter word, making 72,
        // but a two-letter word starts a new line. A word longer than the limit gets a line to
        // itself, uncut.
        if (!line.empty() && line.size() + 1 + word.size() > kDescriptionLine) {
            out += line + "\r\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) out += line + "\r\n";
    return out;
}

std::vector<uint8_t> ScenarioFile(const BuiltScenario& built) {
    // The header and then the unit records are copied byte for byte, so the memory layout of these
    // structs is the file format.
    std::vector<uint8_t> file(sizeof built.header);
    std::memcpy(file.data(), &built.header, sizeof built.header);
    for (const UnitRecord& unit : built.units) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&unit);
        file.insert(file.end(), bytes, bytes + sizeof unit);
    }
    return file;
}

bool WriteScenario(const std::filesystem::path& folder, const BuiltScenario& built, std::string& error) {
    const std::string stem = built.fileName.substr(0, built.fileName.find('.'));
    if (!WriteWholeFile(folder / built.fileName, ScenarioFile(built), error)) return false;
    for (int language = 0; language < 3; ++language) {
        const char* extension = kLanguageExtensions[language];
        if (!WriteWholeFile(folder / (stem + "_m" + extension), Bytes(TextFile(built.hexNames[language])), error) ||
            !WriteWholeFile(folder / (stem + "_u" + extension), Bytes(TextFile(built.unitNames[language])), error)) {
            return false;
        }
        if (!built.userScenario && !WriteWholeFile(folder / (stem + "_d" + extension),
                                                   Bytes(WrapDescription(built.description[language])), error)) {
            return false;
        }
    }
    if (!built.userScenario) return true;
    // A user scenario carries its description as the editor saves it: one block of text.
    if (built.description[0].size() >= kPlyFileSize) {
        error = built.fileName + ": the description does not fit its .ply file";
        return false;
    }
    std::vector<uint8_t> ply(kPlyFileSize, 0);
    std::memcpy(ply.data(), built.description[0].data(), built.description[0].size());
    return WriteWholeFile(folder / (stem + ".ply"), ply, error);
}

}  // namespace

bool MapsBySize(std::vector<SampleMap>& maps, std::string& error) {
    maps.clear();
    for (const MapDesign& design : MapDesigns()) {
        SampleMap map{&design, MapGrid{}};
        if (!BuildMapGrid(design, map.grid, error)) return false;
        maps.push_back(std::move(map));
    }
    if (maps.empty()) {
        error = "no maps to fight on";
        return false;
    }
    // A stable sort keeps maps of equal area in design order, so a rank picks the same map on each
    // run.
    std::stable_sort(maps.begin(), maps.end(), [](const SampleMap& a, const SampleMap& b) {
        return a.grid.width * a.grid.height > b.grid.width * b.grid.height;
    });
    return true;
}

bool AddScenarios(MkdataContext& context, std::string& error) {
    std::vector<SampleMap> maps;
    if (!MapsBySize(maps, error)) return false;
    const std::filesystem::path& install = context.options.installDir;
    const auto scenarioFolder = FindNameNoCase(install, "scenario");
    const auto userFolder = FindNameNoCase(install, "userscen");
    if (!scenarioFolder || !userFolder) {
        error = "no scenario or user-scenario folder";
        return false;
    }
    for (const std::vector<ScenarioPlan>* plans : {&SampleScenarioPlans(), &CampaignScenarioPlans()}) {
        for (const ScenarioPlan& plan : *plans) {
            // Ranks beyond the last map wrap round: rank 4 with three maps gives 4 % 3 = 1, the
            // second largest. MapsBySize fails on an empty list, which keeps this from dividing by
            // zero.
            const SampleMap& map = maps[static_cast<size_t>(plan.mapRank) % maps.size()];
            BuiltScenario built;
            if (!BuildScenario(plan, *map.design, map.grid, built, error)) return false;
            if (!WriteScenario(plan.userScenario ? *userFolder : *scenarioFolder, built, error)) return false;
        }
    }
    return true;
}

}  // namespace mkdata
