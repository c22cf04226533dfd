// The high-score table and its screen. A campaign won to its end enters player 0's dossier with
// its score; equal scores keep the older entry first.
#include "HighScore.h"

#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gamefile.h"
#include "Pending.h"
#include "Scenario.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"

// Keeps the table of best campaigns, in memory and on disk, and runs the screen that shows it.
// LoadHighScores works on a local copy and replaces gHighScores only after the whole file has been
// read and repaired. EnterHighScore scores player 0's dossier, finds its place, moves the lower
// entries down and saves. The search and the shift rely on used entries standing first, in falling
// order of score. On the screen, a row's button opens the dossier stored in that entry.
HighScoreEntry gHighScores[kHighScoreEntries];

namespace {

// The index of the leave button in gHighScoreList, after five dossier buttons and five entry
// lines; it has to follow if records are added before it.
constexpr int16_t kBackRecord = 10;
// Each box number is the first of five, and the row is added to it: names use 183 to 187, scores
// 188 to 192, ranks 193 to 197.
constexpr int32_t kNameBox = 183;
constexpr int32_t kScoreBox = 188;
constexpr int32_t kRankBox = 193;

void HighScoreHover();
void OpenEntryDossier();

// Rows stand 37 pixels apart, so button 2 runs from 204 to 229 down the screen. Buttons start out
// disabled, and EnterHighScoreScreen enables those whose entry is used.
constexpr HotspotRecord DossierButton(int k) {
    return {HS_SHOWN | HS_DISABLED_LOOK,
            153,
            static_cast<int16_t>(130 + 37 * k),
            178,
            static_cast<int16_t>(155 + 37 * k),
            79,
            54,
            static_cast<uint16_t>(k),
            nullptr,
            nullptr,
            OpenEntryDossier,
            nullptr,
            HighScoreHover};
}

constexpr HotspotRecord EntryLine(int k) {
    return {HS_NO_HOVER,
            189,
            static_cast<int16_t>(130 + 37 * k),
            673,
            static_cast<int16_t>(145 + 37 * k),
            -1,
            -1,
            0,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr};
}

// The dossier buttons must stay first: their index serves directly as the entry number in
// gHighScores.
HotspotRecord gHighScoreList[] = {
    DossierButton(0),
    DossierButton(1),
    DossierButton(2),
    DossierButton(3),
    DossierButton(4),
    EntryLine(0),
    EntryLine(1),
    EntryLine(2),
    EntryLine(3),
    EntryLine(4),
    {HS_ENABLED | HS_SHOWN, 727, 545, 752, 570, 98, 110, 0, nullptr, nullptr, LeaveHighScoreScreen, nullptr,
     HighScoreHover},
    {HS_ENABLED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, HighScoreHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

bool IsKnownHighScoreNation(uint8_t nation) {
    return nation == NATION_GERMANY || nation == NATION_UNITED_STATES || nation == NATION_RUSSIA ||
           nation == NATION_UNITED_KINGDOM;
}

void HighScoreHover() {
    if (gActiveButton == gLastHoverButton) return;
    const int16_t left = gLastHoverButton;
    // The button just left is drawn again first. Entry lines and the full-screen record lack
    // HS_SHOWN and are passed over.
    if (left >= 0 && left < gHotspotCount && (gHighScoreList[left].flags & HS_SHOWN)) DrawButton(left);
    const int16_t active = gActiveButton;
    if ((active >= 0 && active < kHighScoreEntries) || active == kBackRecord) {
        DrawHoverFrame();
        ShowButtonHelp();
    } else {
        HideTooltip();
    }
    SetLastHoverButton(active);
}

void OpenEntryDossier() {
    if (gActiveButton < 0 || gActiveButton >= kHighScoreEntries || !gHighScores[gActiveButton].used) return;
    gDossierSource = static_cast<uint8_t>(gActiveButton);
    gCampaignActive = 1;
    SetGameMode(MODE_DOSSIER, true);
}

}  // namespace

void ClearHighScores() {
    std::memset(gHighScores, 0, sizeof gHighScores);
}

bool ParseHighScores(const uint8_t* data, uint32_t size, HighScoreEntry (&out)[kHighScoreEntries], std::string* why) {
    // A longer file is accepted and its surplus ignored. On failure out is left as it was, and why
    // may be null.
    if (!data || size < kHighScoreFileSize) {
        if (why)
            *why = "the file holds " + std::to_string(size) + " bytes of its " + std::to_string(kHighScoreFileSize);
        return false;
    }
    std::memcpy(out, data, kHighScoreFileSize);
    for (HighScoreEntry& entry : out) PrepareLoadedRecord(kHighScoreLayout, reinterpret_cast<uint8_t*>(&entry));
    return true;
}

void RepairHighScoreNations(HighScoreEntry (&entries)[kHighScoreEntries]) {
    for (HighScoreEntry& entry : entries) {
        // Only used entries with an unknown nation are touched, so a nation already recognised is
        // never replaced.
        if (!entry.used || IsKnownHighScoreNation(entry.dossier.nation)) continue;
        for (int32_t line = 0; line < kTextTableLines; ++line) {
            const char* name = GetText(TEXT_NAMES, line);
            if (!name || std::strcmp(name, entry.dossier.name) != 0) continue;
            entry.dossier.nation = line < 100   ? NATION_GERMANY
                                   : line < 200 ? NATION_RUSSIA
                                   : line < 300 ? NATION_UNITED_KINGDOM
                                                : NATION_UNITED_STATES;
            break;
        }
    }
}

bool LoadHighScores() {
    char path[kPathMax];
    if (!MakeInstallPath(kHighScoreFileName, path)) return false;
    FILE* file = OpenFileRW(path);
    if (!file) return false;
    uint8_t data[kHighScoreFileSize];
    const uint32_t size = static_cast<uint32_t>(std::fread(data, 1, sizeof data, file));
    std::fclose(file);
    HighScoreEntry entries[kHighScoreEntries];
    std::string why;
    // A short read shows up here as a size that is too small, and the table in memory stays
    // untouched.
    if (!ParseHighScores(data, size, entries, &why)) {
        DebugPrint("ERROR : %s %s \n", kHighScoreFileName, why.c_str());
        return false;
    }
    RepairHighScoreNations(entries);
    std::memcpy(gHighScores, entries, sizeof gHighScores);
    return true;
}

bool SaveHighScores() {
    char path[kPathMax];
    return MakeInstallPath(kHighScoreFileName, path) && SaveWholeFile(path, gHighScores, sizeof gHighScores);
}

int16_t ComputeCampaignScore() {
    const Dossier& dossier = gDossiers[0];
    // The score is the average over all results, the fourth kind counting as 0. Results of 2, 1, 1
    // and 1 give 900 / 5 = 180. The average cannot pass 300, so it fits 16 bits, and an empty
    // dossier scores 0.
    const int32_t total = 300 * dossier.results[0] + 200 * dossier.results[1] + 100 * dossier.results[2];
    const int32_t count = dossier.results[0] + dossier.results[1] + dossier.results[2] + dossier.results[3];
    const int32_t score = count > 0 ? total / count : 0;
    DebugPrint("total = %d, numVictory = %d, count = %d score = %d \n", total,
               dossier.results[0] + dossier.results[1] + dossier.results[2], count, score);
    return static_cast<int16_t>(score);
}

int32_t FindHighScorePlace(int16_t score) {
    for (int32_t k = 0; k < kHighScoreEntries; ++k) {
        // Strictly lower, so a newcomer with an equal score goes below the older entry.
        if (!gHighScores[k].used || gHighScores[k].score < score) return k;
    }
    return -1;
}

void EnterHighScore() {
    const int16_t score = ComputeCampaignScore();
    const int32_t place = FindHighScorePlace(score);
    if (place < 0) return;
    // The ranges overlap, hence memmove. For place 1, entries 1 to 3 move to 2 to 4 and the old
    // last entry drops out; for place 4 nothing moves and the entry is simply overwritten.
    std::memmove(&gHighScores[place + 1], &gHighScores[place],
                 sizeof(HighScoreEntry) * static_cast<size_t>(kHighScoreEntries - 1 - place));
    HighScoreEntry& entry = gHighScores[place];
    entry.dossier = gDossiers[0];
    entry.dossier.name[kDossierNameSize - 1] = '\0';
    entry.dossier.nation = gScenarioHeader.sides[0].nations[0];
    entry.score = score;
    entry.used = 1;
    SaveHighScores();
}

int32_t GetHighScoreRankText(int16_t score) {
    // A score of 150 still earns the first rank, 151 to 250 the second, and 251 or more the third.
    return score < 151 ? 379 : score < 251 ? 380 : 381;
}

void EnterHighScoreScreen() {
    SetHotspotList(gHighScoreList);
    // With no button active or last hovered, the first one the mouse reaches counts as a change in
    // HighScoreHover.
    gActiveButton = -1;
    SetLastHoverButton(-1);
    DrawPanelOverScreen(true, &gHiScoreShapes, 0, 0, 79);
    for (int16_t k = 0; k < kHighScoreEntries; ++k) SetButtonActive(k, gHighScores[k].used != 0);
    RequestRedraw(false);
}

void DrawHighScoreScreen() {
    if (!gFrameDirty) return;
    RestoreScreen();
    SetTextColorIndex(TEXT_COLOR_GREEN);
    for (int32_t k = 0; k < kHighScoreEntries; ++k) {
        const HighScoreEntry& entry = gHighScores[k];
        if (!entry.used) continue;
        // The length limit keeps the print inside the name field even if a stored name has no
        // terminator.
        PrintBox(kNameBox + k, "%.*s", kDossierNameSize - 1, entry.dossier.name);
        PrintBox(kScoreBox + k, "%d", entry.score);
        const char* rank = GetText(TEXT_GUI, GetHighScoreRankText(entry.score));
        if (rank) PrintBox(kRankBox + k, "%s", rank);
    }
    SetTextColorIndex(0);
    DrawHotspotList(gHighScoreList);
    gFrameDirty = 0;
}

void LeaveHighScoreScreen() {
    SetGameMode(MODE_START, true);
}
