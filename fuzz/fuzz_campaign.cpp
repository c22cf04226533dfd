// A campaign file's bytes: a file that is taken has every name terminated inside its field and
// every branch walk ending on a block of the 50, an end, or none. The same bytes as a campaign
// script: the compiler never writes past the image and gives a block count within the 50. And a
// slice as a saved game's campaign state.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Campaign.h"
#include "CampaignScript.h"

namespace {

bool Terminated(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

void CheckImage(const CampaignFile& image) {
    if (image.blockCount > kCampaignBlocks || image.playerNation > 20) std::abort();
    if (!Terminated(image.description, sizeof image.description)) std::abort();
    for (const CampaignBlock& block : image.blocks) {
        if (!Terminated(block.scenario, sizeof block.scenario) || !Terminated(block.openText, sizeof block.openText))
            std::abort();
        for (const VictoryCondition& condition : block.conditions) {
            if (!Terminated(condition.gameOverMovie, sizeof condition.gameOverMovie)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto image = std::make_unique<CampaignFile>();
    std::string why;
    const uint32_t length = static_cast<uint32_t>(size > 0x100000 ? 0x100000 : size);
    if (ParseCampaignImage(data, length, image.get(), &why)) {
        CheckImage(*image);
        gCampaign = *image;
        std::memset(gCampaignState.played, 0, sizeof gCampaignState.played);
        for (uint16_t block = 0; block <= kCampaignBlocks; ++block) {
            for (int16_t result = -1; result <= kCampaignLevels; ++result) {
                const uint16_t next = ChooseNextCampaignBlock(block, result);
                if (next >= kCampaignBlocks && next != CAMPAIGN_WON && next != CAMPAIGN_LOST) std::abort();
                if (block < kCampaignBlocks) gCampaignState.played[block] = 1;
            }
        }
    } else if (why.empty()) {
        std::abort();
    }

    CampaignCompile compile;
    if (CompileCampaignText(reinterpret_cast<const char*>(data), length, image.get(), compile)) {
        CheckImage(*image);
    } else if (compile.fatal.empty() && length > 0) {
        std::abort();
    }

    if (length >= sizeof(CampaignState)) {
        static auto state = std::make_unique<CampaignState>();
        std::memcpy(state.get(), data, sizeof *state);
        if (CheckCampaignState(state.get(), &why)) {
            for (int block = 0; block < kCampaignBlocks; ++block) {
                if (state->results[block] > 3 || !Terminated(state->titles[block], kCampaignTitleSize)) std::abort();
            }
        }
    }
    return 0;
}
