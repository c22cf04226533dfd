// The campaign choice screen and its list of campaign files.
#include "CampaignChoice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Campaign.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gamefile.h"
#include "HexCapture.h"
#include "Pending.h"
#include "Phase.h"
#include "ScenarioList.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"

// Slots below gCampaignListCount hold complete entries that own their three heap strings; slots
// above it are empty. FreeEntry releases them.
CampaignListEntry gCampaignList[kCampaignListSize];
int16_t gCampaignListCount = 0;
int16_t gCampaignListTop = 0;
// Index into the whole list, not a row on screen, so scrolling leaves the choice alone. -1 means
// nothing is chosen.
int16_t gSelectedCampaign = -1;

namespace {

constexpr int32_t kDescriptionBox = 97;
constexpr int32_t kModifierBoxes[2] = {98, 99};
constexpr int32_t kHelpBox = 100;
constexpr int32_t kBackgroundFrame = 1;
constexpr int32_t kRowHoverFrame = 1;
constexpr int32_t kModifierArt = 154;
// The fixed choice of this screen: player 0 human, player 1 the computer.
constexpr int32_t kHumanFrame = 8;
constexpr int32_t kComputerFrame = 7;

// Copies length bytes and adds the terminator. The caller owns the result and releases it with
// std::free, as FreeEntry does.
char* CopyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(CheckedMalloc(length + 1, __LINE__, "CampaignChoice"));
    if (!copy) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// The description as the screen draws it: no line break before the first line, plain breaks,
// and nothing unprintable.
char* CopyDescription(const char* body) {
    // A missing body becomes an empty string, because AddCampaignFile takes a null description for
    // a failed copy.
    if (!body) return CopyText("", 0);
    while (*body == '\r' || *body == '\n') ++body;
    char* copy = CopyText(body, std::strlen(body));
    if (!copy) return nullptr;
    // Filters in place: each character read writes at most one, so out never overtakes in.
    // "\r\nA\r\nB" comes out as "A\nB".
    char* out = copy;
    for (const char* in = copy; *in; ++in) {
        if (*in == '\r') continue;
        *out++ = (*in == '\n' || IsTextPrintable(static_cast<uint8_t>(*in))) ? *in : ' ';
    }
    *out = '\0';
    return copy;
}

// Also fine on an empty slot, since freeing null does nothing. The reset to an empty entry keeps a
// second call from freeing the same strings again.
void FreeEntry(CampaignListEntry& entry) {
    std::free(entry.title);
    std::free(entry.fileName);
    std::free(entry.description);
    entry = CampaignListEntry{};
}

// Loads the file into the global gCampaign to read its nation and description name, so building
// the list replaces whatever campaign was there. The caller must make sure a slot is left. On
// false the count has not moved, so the next file uses the same slot.
bool AddCampaignFile(const char* name) {
    char path[kPathMax];
    if (!MakeScenarioPath(name, path) || !LoadCampaignFile(path)) return false;
    // One byte longer than the field: a name that fills all 20 bytes has no terminator of its own,
    // and the zeroed last byte supplies it.
    char description[kCampaignNameSize + 1] = {};
    std::memcpy(description, gCampaign.description, kCampaignNameSize);
    if (!description[0] || !LoadCampaignText(description, DIR_SCENARIO)) return false;
    CampaignListEntry& entry = gCampaignList[gCampaignListCount];
    FreeEntry(entry);
    entry.nation = gCampaign.playerNation;
    entry.fileName = CopyText(name, std::strlen(name));
    entry.title = CopyText(gCampaignTitle ? gCampaignTitle : "", gCampaignTitle ? std::strlen(gCampaignTitle) : 0);
    entry.description = CopyDescription(gCampaignBody);
    // An entry is kept whole or not at all. The sort and the file name lookups rely on the strings
    // being there.
    if (!entry.fileName || !entry.title || !entry.description) {
        FreeEntry(entry);
        return false;
    }
    ++gCampaignListCount;
    return true;
}

// Byte order of the file names, by a bubble sort.
void SortCampaignList() {
    // Each pass carries the greatest remaining name to the end, so the next one compares one pair
    // less: three files take two comparisons, then one. A list of none or one skips the loop.
    // Swapping entries moves their string pointers along, so ownership stays single.
    for (int16_t pass = 0; pass + 1 < gCampaignListCount; ++pass) {
        for (int16_t i = 0; i + 1 < gCampaignListCount - pass; ++i) {
            if (std::strcmp(gCampaignList[i].fileName, gCampaignList[i + 1].fileName) > 0) {
                std::swap(gCampaignList[i], gCampaignList[i + 1]);
            }
        }
    }
}

// The one place that turns the selection into an entry. It gives null for -1 and for an index left
// over after the list was emptied, so callers need only test the pointer.
const CampaignListEntry* GetChosenCampaign() {
    if (gSelectedCampaign < 0 || gSelectedCampaign >= gCampaignListCount) return nullptr;
    const CampaignListEntry& entry = gCampaignList[gSelectedCampaign];
    return entry.fileName ? &entry : nullptr;
}

void RowClick();
void ModifierClick();
void StartClick();
void ListUpClick();
void ListDownClick();
void CampaignHover();
void DrawRowAfter(int16_t index);
void DrawModifierAfter(int16_t index);

constexpr uint16_t kButton = HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE;

// Rows are 27 pixels high at a spacing of 33: row 0 spans y 250 to 277, row 5 spans 415 to 442.
constexpr HotspotRecord Row(int k) {
    return {kButton | HS_DRAW_AFTER,
            33,
            static_cast<int16_t>(250 + 33 * k),
            299,
            static_cast<int16_t>(277 + 33 * k),
            155,
            -1,
            0,
            RestoreButtonBackground,
            DrawRowAfter,
            RowClick,
            nullptr,
            CampaignHover};
}

// For the modifier buttons extra carries the player number, which ModifierClick reads back from
// the record.
constexpr HotspotRecord Button(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t art, int16_t text,
                               void (*click)(), uint16_t extra = 0) {
    return {kButton, x1, y1, x2, y2, art, text, extra, RestoreButtonBackground, nullptr, click, nullptr, CampaignHover};
}

constexpr HotspotRecord Display(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t text, uint16_t player) {
    return {kButton | HS_DRAW_AFTER, x1,      y1,      x2,           y2, -1, text, player, RestoreButtonBackground,
            DrawModifierAfter,       nullptr, nullptr, CampaignHover};
}

}  // namespace

// The order must match the CAMPSEL_ indices, since the handlers index this table with them. The
// rows must come first: their index is added directly to gCampaignListTop to find the entry. The
// extra element holds the HS_END record.
HotspotRecord gCampaignSelectList[CAMPSEL_COUNT + 1] = {
    Row(0),
    Row(1),
    Row(2),
    Row(3),
    Row(4),
    Row(5),
    Display(29, 506, 69, 532, 333, 0),
    Button(41, 492, 59, 502, 110, 331, ModifierClick, 0),
    Button(41, 537, 59, 547, 109, 332, ModifierClick, 0),
    Display(210, 506, 250, 532, 338, 1),
    Button(222, 492, 240, 502, 110, 336, ModifierClick, 1),
    Button(222, 537, 240, 547, 109, 337, ModifierClick, 1),
    Button(296, 543, 321, 569, 88, 110, LeaveCampaignScreen),
    Button(258, 543, 283, 569, 98, 161, StartClick),
    Button(307, 250, 325, 260, 110, -1, ListUpClick),
    Button(307, 426, 325, 442, 109, -1, ListDownClick),
    {HS_ENABLED, 0, 0, 800, 600, -1, 572, 0, nullptr, nullptr, nullptr, nullptr, CampaignHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

bool IsScreenCurrent() {
    return gHotspotList == gCampaignSelectList;
}

void DrawRowAfter(int16_t index) {
    const int32_t entry = gCampaignListTop + index;
    // A short list leaves rows without an entry; they get neither title nor flag.
    if (entry < 0 || entry >= gCampaignListCount || !gCampaignList[entry].title) return;
    const HotspotRecord& record = gCampaignSelectList[index];
    PrintTextWithShadow(record.x1 + 11, record.y1 + 7,
                        entry == gSelectedCampaign ? TEXT_COLOR_DARK_GREEN : TEXT_COLOR_GREEN,
                        gCampaignList[entry].title);
    const uint8_t nation = gCampaignList[entry].nation;
    // Nations count from 1 and flag frames from 0, so nation 1 draws frame 0. Values outside 1 to
    // 31 draw no flag.
    if (nation >= 1 && nation <= 31) DrawShape(&gBackDesc, &gFlagShapes, nation - 1, record.x1 - 25, record.y1 + 5);
}

void DrawModifierAfter(int16_t index) {
    if (index != CAMPSEL_MODIFIER_0 && index != CAMPSEL_MODIFIER_1) return;
    const HotspotRecord& record = gCampaignSelectList[index];
    int32_t frame = kModifierArt;
    // GetButtonArt takes the frame by address, so the frame drawn is the one it leaves there,
    // offset by gButtonFrameNormal.
    if (const ShapeTable* set = GetButtonArt(&frame)) {
        DrawShape(&gBackDesc, set, frame + gButtonFrameNormal, record.x1, record.y1);
    }
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintBox(kModifierBoxes[record.extra ? 1 : 0], "%d", gPrestigeModifiers[record.extra ? 1 : 0]);
    SetTextColorIndex(0);
}

void DrawDescription() {
    // Cleared before the test, so that the box is left empty when nothing is chosen.
    ClearBox(kDescriptionBox);
    const CampaignListEntry* entry = GetChosenCampaign();
    if (!entry || !entry->description) return;
    DrawDescriptionWithShadow(kDescriptionBox, gDescriptionTop, entry->description);
}

// Brings the selected flag of each row in line with gSelectedCampaign and redraws it. Callers
// change gSelectedCampaign or gCampaignListTop first, because DrawRowAfter reads both to pick
// title and colour.
void DrawRows() {
    if (!IsScreenCurrent()) return;
    for (int16_t k = 0; k < kCampaignRowsShown; ++k) {
        HotspotRecord& row = gCampaignSelectList[k];
        if (gCampaignListTop + k == gSelectedCampaign) {
            row.flags |= HS_SELECTED;
        } else {
            row.flags &= ~HS_SELECTED;
        }
        DrawButton(k);
    }
}

// The first click on a row selects its entry, a second click on the same entry starts it. With the
// list scrolled to 2, row 3 stands for entry 5.
void RowClick() {
    if (gActiveButton < CAMPSEL_ROW_FIRST || gActiveButton >= CAMPSEL_ROW_FIRST + kCampaignRowsShown) return;
    const int32_t entry = gCampaignListTop + gActiveButton;
    // A row below the last entry holds nothing to choose.
    if (entry >= gCampaignListCount || !gCampaignList[entry].fileName) return;
    if (entry == gSelectedCampaign) {
        StartClick();
        return;
    }
    gSelectedCampaign = static_cast<int16_t>(entry);
    // A new description starts at its first line, whatever the scroll position of the former one.
    gDescriptionTop = 0;
    DrawDescription();
    DrawRows();
    // EnterCampaignScreen turns the start button off; the first choice turns it on.
    SetButtonActive(CAMPSEL_START, true);
    DrawButton(CAMPSEL_START);
}

void ModifierClick() {
    if (gActiveButton < 0 || gActiveButton >= CAMPSEL_COUNT) return;
    const int32_t player = gCampaignSelectList[gActiveButton].extra ? 1 : 0;
    const bool raise = gActiveButton == CAMPSEL_RAISE_0 || gActiveButton == CAMPSEL_RAISE_1;
    const int32_t value = StepPrestigeModifier(gPrestigeModifiers[player], raise);
    // When the step leaves the value as it was, there is nothing to redraw.
    if (value == gPrestigeModifiers[player]) return;
    gPrestigeModifiers[player] = value;
    DrawButton(player == 0 ? CAMPSEL_MODIFIER_0 : CAMPSEL_MODIFIER_1);
}

void StartClick() {
    if (!GetChosenCampaign()) return;
    BltShape(&gBackDesc, &gMenuBackShapes, 0, 0, 0, BLT_WAIT);
    // Sets the sides the screen shows as fixed, player 0 human and player 1 computer. A network
    // game keeps its own settings.
    if (!gNetworkGame) {
        gPlayerTable[0].computer = 0;
        gPlayerTable[1].computer = 1;
    }
    for (PlayerRecord& player : gPlayerTable) std::memset(player.missionExperience, 0, sizeof player.missionExperience);
    StartChosenCampaign();
}

// Moves the first visible entry within 0 and the last position that still fills the rows. With ten
// entries and six rows that is 4, so a step down from 4 is clamped back to 4 and nothing is
// redrawn. A list shorter than the rows stays at 0.
void MoveList(int32_t step) {
    int32_t last = gCampaignListCount - kCampaignRowsShown;
    if (last < 0) last = 0;
    int32_t top = gCampaignListTop + step;
    if (top > last) top = last;
    if (top < 0) top = 0;
    if (top == gCampaignListTop) return;
    gCampaignListTop = static_cast<int16_t>(top);
    DrawRows();
}

void ListUpClick() {
    MoveList(-1);
}

void ListDownClick() {
    MoveList(1);
}

void CampaignHover() {
    const int16_t index = gActiveButton;
    // Only a change of hotspot does any work, so resting the pointer on one does not redraw it.
    if (index == gLastHoverButton || index < 0 || index >= CAMPSEL_COUNT) return;
    const int16_t former = gLastHoverButton;
    SetLastHoverButton(index);
    // Redrawing the button just left removes its hover frame. The entry for the whole screen has
    // no picture to restore.
    if (former >= 0 && former < CAMPSEL_COUNT && former != CAMPSEL_SCREEN) DrawButton(former);
    const HotspotRecord& record = gCampaignSelectList[index];
    if (index < kCampaignRowsShown && (record.flags & HS_SHOWN)) {
        DrawShape(&gBackDesc, &gScenShapes, kRowHoverFrame, record.x1, record.y1);
    } else if (index == CAMPSEL_BACK || index == CAMPSEL_START) {
        DrawHoverFrame();
    }
    // A text index of -1, as the two list arrows have, means no help line, and the box is cleared.
    const char* help = record.text >= 0 ? GetText(TEXT_GUI, record.text) : nullptr;
    if (help) {
        SetTextColorIndex(TEXT_COLOR_GREEN);
        PrintBox(kHelpBox, "%s", help);
        SetTextColorIndex(0);
    } else {
        ClearBox(kHelpBox);
    }
}

}  // namespace

// Rebuilds the list from the *.cam files of the scenario folder. Files that AddCampaignFile
// rejects are passed over without a slot. Since loading goes through gCampaign, the last file read
// stays there, not the chosen one.
void BuildCampaignList() {
    FreeCampaignList();
    gCampaignListCount = 0;
    const std::vector<DirEntry> found = ListDirectory(gScenarioDir, "*.cam");
    bool any = false;
    for (const DirEntry& file : found) {
        if (file.isDirectory) continue;
        // Set before the file is read, so the message below reports a folder without campaign
        // files, not one whose files were all rejected.
        any = true;
        if (gCampaignListCount >= kCampaignListSize) {
            DebugPrint("ERROR : campaign list full, %s left out \n", file.name.c_str());
            continue;
        }
        AddCampaignFile(file.name.c_str());
    }
    if (!any) DebugPrint("ERROR : No *.cam files in current directory!\n");
    SortCampaignList();
}

// Leaves gCampaignListCount alone; each caller sets it to 0 right after, as the entries no longer
// hold strings.
void FreeCampaignList() {
    for (CampaignListEntry& entry : gCampaignList) FreeEntry(entry);
}

// Loads the chosen file again, because gCampaign holds whichever file the list read last. The
// state is zeroed before the load, so a failure returns false with the state already cleared but
// the list and selection kept.
bool StartChosenCampaign() {
    const CampaignListEntry* entry = GetChosenCampaign();
    if (!entry) return false;
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    char path[kPathMax];
    if (!MakeScenarioPath(entry->fileName, path) || !LoadCampaignFile(path)) return false;
    // Must come before FreeCampaignList, which frees the string entry->fileName points to.
    std::snprintf(gCampaignState.fileName, sizeof gCampaignState.fileName, "%s", entry->fileName);
    FreeCampaignList();
    gCampaignListCount = 0;
    gSelectedCampaign = -1;
    StartCampaign();
    return true;
}

void EnterCampaignScreen() {
    gCampaignListTop = 0;
    SetHotspotList(gCampaignSelectList);
    // Coming back from a wait or text entry keeps the list, the selection and the modifiers; only
    // the scroll position has been reset. Any other entry starts afresh.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    gSelectedCampaign = -1;
    gDescriptionTop = 0;
    BuildCampaignList();
    for (int32_t& modifier : gPrestigeModifiers) modifier = 100;
    // All six rows follow the list; empty rows below a short list are not shown.
    for (int16_t k = 0; k < kCampaignRowsShown; ++k) {
        gCampaignSelectList[k].flags &= ~HS_SELECTED;
        SetButtonActive(k, k < gCampaignListCount);
        SetButtonShown(k, k < gCampaignListCount);
    }
    // -1 matches no hotspot, so the first one pointed at counts as a change and gets its frame and
    // help text.
    SetLastHoverButton(-1);
    SetButtonActive(CAMPSEL_START, false);
}

// The background and the two player pictures are drawn only when the frame is dirty, and before
// SaveScreen, so that they belong to the saved picture. Buttons and description are drawn on top
// each time and stay out of it.
void DrawCampaignScreen() {
    if (gFrameDirty) {
        BltShape(&gBackDesc, &gBackgroundShapes, kBackgroundFrame, 0, 0, BLT_WAIT);
        DrawShape(&gBackDesc, &gScenShapes, kHumanFrame, 77, 506);
        DrawShape(&gBackDesc, &gScenShapes, kComputerFrame, 258, 506);
        SaveScreen();
        gFrameDirty = 0;
    }
    DrawAllButtons();
    DrawDescription();
}

// gSelectedCampaign keeps its value, but with a count of 0 GetChosenCampaign returns null for it.
void LeaveCampaignScreen() {
    FreeCampaignList();
    gCampaignListCount = 0;
    SetGameMode(MODE_START, true);
}

// One summary line, with "-" as the file when nothing is chosen, then one line for each entry in
// list order.
std::string FormatCampaignList() {
    const CampaignListEntry* chosen = GetChosenCampaign();
    char line[256];
    std::snprintf(line, sizeof line, "campaigns=%d campaign_top=%d campaign_selected=%d campaign_file=%s\n",
                  gCampaignListCount, gCampaignListTop, gSelectedCampaign, chosen ? chosen->fileName : "-");
    std::string text = line;
    for (int16_t i = 0; i < gCampaignListCount && i < kCampaignListSize; ++i) {
        if (!gCampaignList[i].fileName) continue;
        std::snprintf(line, sizeof line, "campaign index=%d file=%s nation=%u\n", i, gCampaignList[i].fileName,
                      gCampaignList[i].nation);
        text += line;
    }
    return text;
}
