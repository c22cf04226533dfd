// The data-set generator: a list of steps, each adding its share of the install folder. Steps
// that make archive members add them to the context; the archive step, last, writes them all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mkdata {

struct ArchiveMember {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct MkdataOptions {
    std::filesystem::path installDir;   // the install folder being built
    std::filesystem::path memberDir;    // files taken into the archive as they stand
    std::filesystem::path textDir;      // the text files, copied into the install folder
    std::filesystem::path campaignDir;  // the campaign scripts and texts; empty: "campaign" beside textDir
};

// A unit icon set the data set needs: "<name>.s16" in the archive, drawn by MakeUnitIconSet
// (UnitIcons.h) for the class (UnitClass) and nation, in its moving look when moving is set.
struct UnitIconRequest {
    std::string name;
    uint8_t unitClass = 0;
    uint8_t nation = 0;
    bool moving = false;
};

struct MkdataContext {
    MkdataOptions options;
    std::vector<ArchiveMember> members;
    std::vector<UnitIconRequest> unitIcons;
};

// A step returns false with a one-line reason in error.
using MkdataStepFn = bool (*)(MkdataContext& context, std::string& error);

struct MkdataStep {
    const char* name;
    MkdataStepFn run;
};

// The steps in the order they run.
const std::vector<MkdataStep>& GetMkdataSteps();

// Runs every step. On failure, error reads "step: reason".
bool RunMkdata(const MkdataOptions& options, std::string& error);

bool MakeInstallFolders(MkdataContext& context, std::string& error);
bool MakeDefaultSettings(MkdataContext& context, std::string& error);
bool AddReadmeMember(MkdataContext& context, std::string& error);
bool AddMemberFolder(MkdataContext& context, std::string& error);
// The interface shape sets (InterfaceArt.h); with MKDATA_DUMP_ART naming a folder, also written
// there as loose files, for looking at.
bool AddInterfaceArt(MkdataContext& context, std::string& error);
bool CopyTextFiles(MkdataContext& context, std::string& error);
bool WriteArchive(MkdataContext& context, std::string& error);
// The maps: ".map" files, picture tiles and map objects (Maps.h).
bool AddMaps(MkdataContext& context, std::string& error);
// The unit icon sets asked for in unitIcons, and the fall-back sets (UnitIcons.h).
bool AddUnitIcons(MkdataContext& context, std::string& error);
// The sample equipment file "Equip30.eqp" and its names files (Equipment.h).
bool AddEquipment(MkdataContext& context, std::string& error);
// The sample scenarios on the maps, with their texts and descriptions (Scenarios.h).
bool AddScenarios(MkdataContext& context, std::string& error);

// The campaigns: every script of the campaign folder compiled into "<stem>.cam" in the scenario
// folder with its texts; then the narration and movies the campaigns name (Campaign.h).
bool AddCampaigns(MkdataContext& context, std::string& error);
bool MakeCampaignMedia(MkdataContext& context, std::string& error);

// Sounds, music and movies (the "wavs" and "cine" folders).
constexpr int kSoundVariants = 16;  // move, fire and death sounds 0-15 of each kind
bool MakeSounds(MkdataContext& context, std::string& error);
bool MakeMusic(MkdataContext& context, std::string& error);
bool MakeMovies(MkdataContext& context, std::string& error);

}  // namespace mkdata
