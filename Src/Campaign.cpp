// Campaign progression: booking each battle's result, the movies, narration and texts that frame
// it, the core units carried into the next battle, and the branch to the next block.
#include "Campaign.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Cursor.h"
#include "Debug.h"
#include "Dossier.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Gui.h"
#include "HighScore.h"
#include "Hotspot.h"
#include "Leader.h"
#include "MapPicture.h"
#include "Movie.h"
#include "Music.h"
#include "Pending.h"
#include "Phase.h"
#include "Scenario.h"
#include "Text.h"
#include "TextBox.h"
#include "Unit.h"
#include "UnitValue.h"
#include "Upkeep.h"
#include "Victory.h"

CampaignFile gCampaign;
CampaignState gCampaignState;
uint8_t gCampaignActive = 0;
uint16_t gCampaignBlock = 0;
// -1 marks a campaign that has just started; otherwise this is the level of the last battle, which
// the result text and the equipment award read.
int16_t gCampaignResult = -1;
int16_t gCampaignPrevYear = 99;
int16_t gCampaignPrevMonth = 0;
int16_t gCampaignYear = 0;
int16_t gCampaignMonth = 0;
char* gLanguageText = nullptr;

namespace {

constexpr uint16_t kStartAwardCounter = 100;
constexpr int16_t kNoPreviousYear = 99;
constexpr int32_t kOpenTextLine = 17;
constexpr int32_t kResultTextLine = 15;
constexpr int32_t kGuiCampaignLoadFailed = 623;

// A name field of the file as a C string: the loader terminated it, but the image may also have
// been filled by the compiler or a test, so the copy is bounded once more.
struct FieldName {
    char text[kCampaignNameSize + 1];
    explicit FieldName(const char (&field)[kCampaignNameSize]) {
        std::memcpy(text, field, kCampaignNameSize);
        text[kCampaignNameSize] = '\0';
    }
    bool empty() const { return text[0] == '\0'; }
};

// Copies with the terminator inside the field, however long the source.
template <size_t N>
void CopyBounded(char (&field)[N], const char* source) {
    std::snprintf(field, N, "%s", source ? source : "");
}

bool IsBlockNumber(uint32_t value) {
    return value < kCampaignBlocks;
}

bool IsBookedLevel(int32_t result) {
    return result >= 0 && result < kCampaignLevels;
}

// A movie is played only when one is named; an empty name would pass through the movie mode.
void PlayCampaignMovie(const char (&name)[kCampaignNameSize]) {
    FieldName movie(name);
    if (!movie.empty()) PlayMovie(movie.text);
}

uint8_t GetPlayerNation() {
    return gScenarioHeader.sides[0].nations[0];
}

// Player 0's core units are refreshed for the next battle: resupplied, brought back to full
// strength (over-strength beyond nominal plus experience is lost), and dug out.
void RefreshCoreUnits() {
    ResetPlayerUnitsForTurn(0);
    for (int index = 0; index < kUnitsPerPlayer; ++index) {
        UnitRecord* unit = GetUnitPtr(0, index);
        if (!unit || unit->status == UNIT_FREE || (unit->flags & UNIT_FIXED)) continue;
        int32_t amount = 0;
        // Two points of ammunition are added for each point of supply, and the sum is capped at
        // 255 so that it cannot wrap in its byte.
        if (ComputeSupplyAmount(unit, 0, &amount, true) && amount > 0) {
            const int32_t ammo = unit->ammo + 2 * amount;
            unit->ammo = static_cast<uint8_t>(ammo > 255 ? 255 : ammo);
        }
        // The limit only lowers the maximum. With a nominal strength of 10 and level 2, a maximum
        // of 14 becomes 12 while one of 8 stays 8; strength is then set to that maximum.
        const int32_t limit = GetUnitNominalStrength(unit) + unit->level;
        if (unit->maxStrength > limit) unit->maxStrength = static_cast<uint8_t>(limit);
        unit->strength = unit->maxStrength;
        unit->replacementsTaken = 0;
        unit->entrenchPoints = 0;
        unit->entrenchLevel = 0;
    }
}

// The first battle slot that holds no battle. A lost battle is stored with result 3, the same
// value that marks an empty slot, so a slot counts as empty only when it also has no name; every
// booked battle is given one.
int FindFreeBattleSlot(const Dossier& dossier) {
    for (int slot = 0; slot < kDossierBattles; ++slot) {
        const uint8_t result = dossier.battleResults[slot];
        if (result > kDossierNoResult) return slot;
        if (result == kDossierNoResult && dossier.battles[slot].name[0] == '\0') return slot;
    }
    return -1;
}

// Updates player 0's dossier and the campaign state together. The block is marked as played even
// when the dossier has no free slot, because the branch conditions depend on it.
void BookBattle(uint16_t block, int16_t result) {
    Dossier& dossier = gDossiers[0];
    if (result < kDossierLevels) ++dossier.results[result];
    // The finished battle's hexes move into the earlier total, and clearing the current count
    // keeps them from being added twice.
    dossier.hexesEarlier += dossier.hexesCurrent;
    dossier.hexesCurrent = 0;
    gCampaignState.played[block] = 1;
    gCampaignState.results[block] = static_cast<uint8_t>(result);
    const int slot = FindFreeBattleSlot(dossier);
    if (slot < 0) return;
    const char* title = gCampaignState.titles[block];
    FieldName scenario(gCampaign.blocks[block].scenario);
    // The title stored on loading comes first, then the scenario name, then a dash. The name must
    // not be empty, or FindFreeBattleSlot would take a lost battle's slot as free and the next
    // battle would overwrite it.
    const char* name = *title ? title : !scenario.empty() ? scenario.text : "-";
    dossier.battleResults[slot] = static_cast<uint8_t>(result);
    CopyBounded(dossier.battles[slot].name, name);
}

// The message window over the bare map view, from x 190 to 590 and centred on y 300.
bool ShowCampaignText(const char (&textName)[kCampaignNameSize], const char (&voiceName)[kCampaignNameSize],
                      int32_t lineHeight) {
    FieldName name(textName);
    if (name.empty() || !LoadLanguageText(name.text)) return false;
    DebugPrint("CAMPAIGN TEXT = %s\n", name.text);
    // The view goes to player 0's first unit in use if that unit has a map object, and to the top
    // left corner otherwise.
    const UnitRecord* first = nullptr;
    for (int index = 0; index < kUnitsPerPlayer && !first; ++index) {
        const UnitRecord* unit = GetUnitPtr(0, index);
        if (unit && unit->status != UNIT_FREE) first = unit;
    }
    if (first && first->objectIndex != kNoObject) {
        CenterViewOnHex(first->x, first->y);
    } else {
        gViewX = 0;
        gViewY = 0;
    }
    int32_t lines = 0;
    const BlitDesc area{200, 160, 600, 440, nullptr};
    MeasureText(gLanguageText, nullptr, nullptr, &lines, area);
    // Ten lines of 17 give 170, so the window runs from y 215 to 385. A measured count of zero
    // still gets the height of one line.
    const int32_t height = (lines > 0 ? lines : 1) * lineHeight;
    NormalPalette();
    ShowMessageWindow(gLanguageText, 190, 300 - height / 2, 590, 300 + height / 2);
    FieldName voice(voiceName);
    if (!voice.empty()) PlayVoiceStream(voice.text);
    return true;
}

// Runs a message loop of its own until the window's mode is left. A false result from PumpMessages
// also ends the wait, which would otherwise spin with nothing left to change the mode.
void WaitForMessageWindow() {
    while (gGameMode == MODE_MESSAGE_WINDOW) {
        if (!PumpMessages()) break;
    }
}

// A scenario of the campaign that cannot be loaded ends the campaign with a word to the player,
// instead of leaving him on a bare map with no way on.
void AbandonCampaign(const char* scenario) {
    DebugPrint("failed to load campaign scenario %s\n", scenario);
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s", scenario, "?");
    const char* line = GetText(TEXT_GUI, kGuiCampaignLoadFailed);
    if (line) std::snprintf(text, sizeof text, "%s %s", line, scenario);
    ShowRequester(text, false);
    gCampaignActive = 0;
    SetGameMode(MODE_START, true);
}

// Loads the scenario of gCampaignBlock and goes on through its movie and opening text into play.
// If loading fails, the campaign is abandoned and false is returned. With atStart the dossier is
// named after the nation's leader; otherwise the new scenario's date is stored for the equipment
// step after the text.
bool LoadNextBattle(bool atStart) {
    CampaignBlock& block = gCampaign.blocks[gCampaignBlock];
    FieldName scenario(block.scenario);
    char path[kPathMax] = {};
    DebugPrint("Load this campaign scenario = %s \n", scenario.text);
    if (scenario.empty() || !MakeScenarioPath(scenario.text, path) || !LoadScenario(path, true, true)) {
        AbandonCampaign(scenario.text);
        return false;
    }
    // Kept for BookBattle, which names the battle by it. A missing text leaves the title empty,
    // and the scenario name is used instead.
    CopyBounded(gCampaignState.titles[gCampaignBlock], GetText(TEXT_SCENARIO, gScenarioHeader.titleLine));
    if (atStart) {
        const char* leader = GetLeaderName(GetPlayerNation());
        if (leader) {
            SetDossierName(gDossiers[0], leader);
        } else {
            DebugPrint("Failure GetLeaderName \n");
        }
    } else {
        gCampaignYear = gScenarioHeader.startYear;
        gCampaignMonth = gScenarioHeader.startMonth;
    }
    SetCursorShape(0);
    StopMusic();
    PlayCampaignMovie(block.openMovie);
    ShowCampaignOpenText();
    return true;
}

void StartNewCampaign() {
    gCampaignBlock = 0;
    gCampaignPrevYear = kNoPreviousYear;
    ClearPrestige();
    ClearDossiers();
    // FindFreeBattleSlot takes a slot with this result as free only if its name is empty too, so
    // both are set once the dossiers are cleared.
    for (uint8_t& result : gDossiers[0].battleResults) result = kDossierNoResult;
    for (DossierBattleName& battle : gDossiers[0].battles) battle.name[0] = '\0';
    gPrestige[0] = gCampaign.startPrestige;
    // A start of 100 already passes the test for more than 99 in ContinueCampaignAfterText. The
    // first block is excluded there, so no award comes before the first battle.
    gAwardCounter = kStartAwardCounter;
}

// Only CAMPAIGN_WON leads to the high scores. Any other end goes to the start screen, including a
// branch that found no usable block.
void EndCampaign(uint16_t block, int16_t result, uint16_t end) {
    StopMusic();
    if (IsBlockNumber(block) && IsBookedLevel(result)) {
        PlayCampaignMovie(gCampaign.blocks[block].conditions[result].gameOverMovie);
    }
    if (end == CAMPAIGN_WON) {
        EnterHighScore();
        SetGameMode(MODE_HIGH_SCORES, true);
    } else {
        SetGameMode(MODE_START, true);
    }
}

}  // namespace

// The size must match the record exactly and the raw bytes must pass the layout check before
// anything is copied, so a rejected file leaves image untouched. why may be null.
bool ParseCampaignImage(const uint8_t* data, uint32_t size, CampaignFile* image, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!data || !image) return fail("no campaign image");
    if (size != sizeof(CampaignFile)) {
        return fail("the file holds " + std::to_string(size) + " bytes, a campaign " +
                    std::to_string(sizeof(CampaignFile)));
    }
    std::string fault;
    if (!CheckRecord(kCampaignFileLayout, data, &fault)) return fail(fault);
    std::memcpy(image, data, sizeof *image);
    PrepareLoadedRecord(kCampaignFileLayout, reinterpret_cast<uint8_t*>(image));
    return true;
}

bool CheckCampaignState(CampaignState* state, std::string* why) {
    if (!state) return false;
    if (!CheckRecord(kCampaignStateLayout, reinterpret_cast<const uint8_t*>(state), why)) return false;
    PrepareLoadedRecord(kCampaignStateLayout, reinterpret_cast<uint8_t*>(state));
    return true;
}

bool LoadCampaignFile(const char* path) {
    uint32_t size = 0;
    uint8_t* data = path ? static_cast<uint8_t*>(LoadDataFile(path, DIR_NONE, &size, nullptr)) : nullptr;
    if (!data) {
        DebugPrint("could not load %s scenario file \n", path ? path : "");
        return false;
    }
    // The file is parsed into a separate record, so gCampaign changes only after the whole image
    // has been accepted. The raw data can be freed right after parsing because its bytes have been
    // copied.
    auto image = std::make_unique<CampaignFile>();
    std::string why;
    const bool parsed = ParseCampaignImage(data, size, image.get(), &why);
    std::free(data);
    if (!parsed) {
        DebugPrint("ERROR : bad campaign file %s: %s \n", path, why.c_str());
        return false;
    }
    gCampaign = *image;
    return true;
}

void StartCampaign() {
    gLocalPlayer = 0;
    gCampaignActive = AdvanceCampaign(0, -1) ? 1 : 0;
}

// Works through the branches stored for this result in order. Each offers target when its
// condition is met and elseBlock when it is not, and the first unusable value ends the search. One
// usable value is the answer, none gives CAMPAIGN_NO_BLOCK, and two or more give block itself,
// which makes AdvanceCampaign load the same battle again.
uint16_t ChooseNextCampaignBlock(uint16_t block, int16_t result) {
    if (!IsBlockNumber(block) || !IsBookedLevel(result)) return CAMPAIGN_NO_BLOCK;
    // A value that names neither one of the 50 blocks nor an end counts as none; so does a
    // condition that names no block.
    auto usable = [](uint16_t value) {
        return IsBlockNumber(value) || value == CAMPAIGN_WON || value == CAMPAIGN_LOST ? value : CAMPAIGN_NO_BLOCK;
    };
    uint16_t chosen = CAMPAIGN_NO_BLOCK;
    int targets = 0;
    for (const CampaignBranch& branch : gCampaign.blocks[block].branches[result]) {
        // A condition that names a block is met once that block has been played. AdvanceCampaign
        // books the finished battle beforehand, so that one already counts.
        const bool met = !IsBlockNumber(branch.condition) || branch.condition == CAMPAIGN_NO_BLOCK ||
                         gCampaignState.played[branch.condition];
        const uint16_t next = usable(met ? branch.target : branch.elseBlock);
        if (next == CAMPAIGN_NO_BLOCK) break;
        chosen = next;
        ++targets;
    }
    if (targets >= 2) return block;
    return chosen;
}

// Moves the campaign on from a finished battle, or starts it when result is -1. False means that
// the arguments were rejected or the next battle could not be loaded; a campaign that reaches its
// end returns true.
bool AdvanceCampaign(uint16_t block, int16_t result) {
    // A block or result that no campaign has (a damaged save) changes nothing.
    if (result != -1 && (!IsBlockNumber(block) || !IsBookedLevel(result))) {
        DebugPrint("ERROR : no campaign block %d result %d \n", block, result);
        return false;
    }
    SetGameMode(MODE_CAMPAIGN_TEXT, false);
    gCampaignResult = result;
    if (result == -1) {
        StartNewCampaign();
    } else {
        // The finished scenario's date has to be taken now, since LoadNextBattle brings in a new
        // header. ContinueCampaignAfterText later passes it on to the equipment step.
        gCampaignPrevYear = gScenarioHeader.startYear;
        gCampaignPrevMonth = gScenarioHeader.startMonth;
        RefreshCoreUnits();
        StopMusic();
        const VictoryCondition& condition = gCampaign.blocks[block].conditions[result];
        PlayCampaignMovie(condition.movie);
        // This reads gCampaignBlock and gCampaignResult, so it must run before the next block is
        // chosen below.
        ShowCampaignResultText();
        if (result == VICTORY_BRILLIANT) {
            const int32_t side = GetNationSide(GetPlayerNation());
            if (side == 0) PlayMovie("chinawin.mov");
            if (side == 1) PlayMovie("uswin.mov");
        }
        BookBattle(block, result);
        gCampaignBlock = ChooseNextCampaignBlock(block, result);
        // The reward is assigned, not added, so it replaces the prestige left from the battle.
        gPrestige[0] = condition.reward;
    }
    if (gCampaignBlock < CAMPAIGN_WON) return LoadNextBattle(result == -1);
    EndCampaign(block, result, gCampaignBlock);
    return true;
}

bool LoadLanguageText(const char* path) {
    FreeLanguageText();
    if (!path) return false;
    // ToLanguageFileName changes the name in place, so it works on a copy and the caller's path
    // stays intact.
    char name[kPathMax];
    std::snprintf(name, sizeof name, "%s", path);
    ToLanguageFileName(name, sizeof name);
    uint32_t size = 0;
    gLanguageText = static_cast<char*>(LoadDataFile(name, DIR_SCENARIO, &size, nullptr));
    return gLanguageText != nullptr;
}

void FreeLanguageText() {
    std::free(gLanguageText);
    gLanguageText = nullptr;
}

void ShowCampaignOpenText() {
    const CampaignBlock& block = gCampaign.blocks[gCampaignBlock < kCampaignBlocks ? gCampaignBlock : 0];
    // ContinueCampaignAfterText is called whether or not a text was shown, since it leads on into
    // play; a block without a text would otherwise stop here.
    if (ShowCampaignText(block.openText, block.openVoice, kOpenTextLine)) WaitForMessageWindow();
    FadeToNormal();
    ContinueCampaignAfterText();
}

void ShowCampaignResultText() {
    if (!IsBookedLevel(gCampaignResult) || gCampaignBlock >= kCampaignBlocks) return;
    const VictoryCondition& condition = gCampaign.blocks[gCampaignBlock].conditions[gCampaignResult];
    if (ShowCampaignText(condition.text, condition.voice, kResultTextLine)) WaitForMessageWindow();
}

void ContinueCampaignAfterText() {
    const uint8_t nation = GetPlayerNation();
    int32_t award = 0;
    if (gCampaignResult == VICTORY_BRILLIANT || (gAwardCounter > 99 && gCampaignBlock != 0)) {
        award = TryAwardNewEquipment();
    }
    UnitRecord* unit = nullptr;
    if (award > 0 && gCampaignBlock != 0) {
        UnitSpec spec{};
        spec.equip = static_cast<uint16_t>(award);
        spec.player = 0;
        const int32_t index = CreateUnit(spec);
        // A negative index means that no unit was created; unit then stays null and the campaign
        // takes the ordinary way on below.
        unit = index >= 0 ? GetUnitPtr(0, index) : nullptr;
    }
    if (unit) {
        unit->nation = nation;
        unit->flags |= UNIT_AWARDED;
        gNewEquipmentNotice = 1;
        gInfoUnitPtr = unit;
        SetGameMode(MODE_UNIT_INFO, true);
    } else {
        CollectNewEquipmentAndStart(nation, gCampaignPrevYear, gCampaignPrevMonth, gCampaignYear, gCampaignMonth);
    }
    PlayScenarioMusic();
}

std::string FormatCampaignState() {
    std::string out = "campaign active=" + std::to_string(gCampaignActive) +
                      " block=" + std::to_string(gCampaignBlock) + " result=" + std::to_string(gCampaignResult) +
                      " blocks=" + std::to_string(gCampaign.blockCount) + " file=";
    // The length is bounded by the field, so a name that fills it without a terminator is not read
    // past its end.
    out.append(gCampaignState.fileName, strnlen(gCampaignState.fileName, sizeof gCampaignState.fileName));
    out += " played=";
    // Results are listed by block, with a dash for one not played: with four blocks, of which 0
    // and 2 ended with 1 and 3, the list reads 1,-,3,-.
    for (int block = 0; block < kCampaignBlocks && block < gCampaign.blockCount; ++block) {
        if (block) out += ',';
        out += gCampaignState.played[block] ? std::to_string(gCampaignState.results[block]) : "-";
    }
    out += " award=" + std::to_string(static_cast<uint16_t>(gAwardCounter)) + " scenario=";
    if (gCampaignBlock < kCampaignBlocks) out += FieldName(gCampaign.blocks[gCampaignBlock].scenario).text;
    out += "\n";
    return out;
}

void ResetCampaignState() {
    std::memset(&gCampaign, 0, sizeof gCampaign);
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    gCampaignActive = 0;
    gCampaignBlock = 0;
    gCampaignResult = -1;
    gCampaignPrevYear = kNoPreviousYear;
    gCampaignPrevMonth = 0;
    gCampaignYear = 0;
    gCampaignMonth = 0;
    gPreBattleReview = 0;
    FreeLanguageText();
}
