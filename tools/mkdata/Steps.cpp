/*
 * Holds the ordered list of steps that build the data set and runs them one after another. All
 * steps of a run share one context, so a later step can use what an earlier one left there. The
 * first failure ends the run.
 */
#include "Mkdata.h"

namespace mkdata {

const std::vector<MkdataStep>& GetMkdataSteps()
{
    // New parts of the data set go before "archive", which packs the members made so far.
    static const std::vector<MkdataStep> steps = {
        {"folders", MakeInstallFolders},
        {"settings", MakeDefaultSettings},
        {"readme", AddReadmeMember},
        {"members", AddMemberFolder},
        {"interface-art", AddInterfaceArt},
        {"texts", CopyTextFiles},
        {"equipment", AddEquipment},
        {"sounds", MakeSounds},
        {"music", MakeMusic},
        {"movies", MakeMovies},
        {"maps", AddMaps},
        {"scenarios", AddScenarios},
        {"campaigns", AddCampaigns},
        {"campaign-media", MakeCampaignMedia},
        {"unit-icons", AddUnitIcons},
        {"archive", WriteArchive},
    };
    return steps;
}

bool RunMkdata(const MkdataOptions& options, std::string& error)
{
    MkdataContext context;
    context.options = options;
    for (const MkdataStep& step : GetMkdataSteps()) {
        std::string reason;
        if (!step.run(context, reason)) {
            // The step's name goes before its reason, as in "sounds: no wavs folder". Files
            // already written stay.
            error = std::string(step.name) + ": " + reason;
            return false;
        }
    }
    return true;
}

}  // namespace mkdata
