// The sample campaign: its battles as scenario plans, its script compiled into the campaign file,
// its texts in three languages, its narration and its movies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Src/CampaignScript.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ScenarioPlans.h"
#include "mkdata/Synth.h"

namespace mkdata {

// The campaign's battles, built by the scenario step beside the sample battles.
const std::vector<ScenarioPlan>& CampaignScenarioPlans();

// The folder of the campaign scripts and texts: the option, or "campaign" beside the text folder.
std::filesystem::path CampaignSourceDir(const MkdataOptions& options);

// Compiles one script; a script that drops any statement is refused too, so that a typing error
// in the data set does not pass unnoticed.
bool CompileCampaignScript(const std::filesystem::path& script, CampaignFile& image, std::string& error);

// A narration of the text: a voice over a field radio, at most 20 seconds.
synth::Buffer SynthesizeNarration(const std::string& text, uint32_t seed);

}  // namespace mkdata
