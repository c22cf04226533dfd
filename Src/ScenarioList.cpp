// The scenario list and the scenario choice screen.
#include "ScenarioList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Debug.h"
#include "Dossier.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gamefile.h"
#include "HexCapture.h"
#include "Leader.h"
#include "Pending.h"
#include "Phase.h"
#include "ShapeSets.h"
#include "StartScreen.h"
#include "Text.h"
#include "TextBox.h"
#include "Victory.h"

// Scans the scenario folders into one shared array of entries and runs the screen on which a
// player pages through them, sets up both sides and starts a battle. Entering the screen resets
// the choices and builds the list; clicks change the shared top row, selection, modifiers and
// computer flags, then redraw the buttons concerned. Drawing callbacks look the selection up again
// through GetSelectedScenario, so the selection must be set before anything is redrawn. Each entry
// owns its texts, which are freed on leaving and just before a battle loads, while the count and
// selection keep their old values.
ScenarioListEntry gScenarioList[kScenarioListSize];
int16_t gScenarioListCount = 0;
int16_t gScenarioListTop = 0;
// An index into the whole list, not a row on the screen; -1 means nothing is chosen.
int16_t gSelectedScenario = -1;
int16_t gDescriptionTop = 0;
// Nonzero where the computer plays that side. The choice screen sets the first two and clears the
// rest on entry.
uint8_t gScenarioComputer[4] = {0, 1, 0, 0};

namespace {

constexpr int32_t kDescriptionBox = 97;
constexpr int32_t kModifierBoxes[2] = {98, 99};
constexpr int32_t kHelpBox = 100;
constexpr int32_t kRowHoverFrame = 1;
constexpr int32_t kMarkerFrame = 45;
constexpr int32_t kBackgroundFrame = 1;

// The copy belongs to the entry that receives it and is released with std::free in FreeEntryTexts.
// Null comes back when the allocation gives null, so callers check the result.
char* CopyString(const char* text) {
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(CheckedMalloc(length + 1, __LINE__, "ScenarioList"));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

// Setting the pointers to null lets the same entry be freed again, which happens when a freed list
// is rebuilt, and marks it as empty for GetSelectedScenario and the row drawing.
void FreeEntryTexts(ScenarioListEntry& entry) {
    std::free(entry.title);
    std::free(entry.fileName);
    std::free(entry.description);
    entry.title = entry.fileName = entry.description = nullptr;
}

// The description files break their lines where their writer did; the box wraps them again, so a
// single line end joins its lines and an empty line keeps the paragraph. Nothing unprintable is
// drawn.
void CleanDescription(char* text) {
    // Works in place: the output never gets ahead of the input, since an empty line writes two
    // characters for at least two read. For example "a\r\nb\r\n\r\nc" becomes "a b\n\nc".
    if (!text) return;
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (*in == '\r') continue;
        if (*in != '\n') {
            *out++ = IsTextPrintable(static_cast<uint8_t>(*in)) ? *in : ' ';
            continue;
        }
        // Looks past carriage returns, so "\n\r\n" counts as an empty line just as "\n\n" does. On
        // a match the reading position jumps to the second line end; otherwise one space joins the
        // lines, unless the output is empty or already ends in a space or line end.
        const char* next = in + 1;
        while (*next == '\r') ++next;
        if (*next == '\n') {
            *out++ = '\n';
            *out++ = '\n';
            in = next;
        } else if (out != text && out[-1] != ' ' && out[-1] != '\n') {
            *out++ = ' ';
        }
    }
    *out = '\0';
}

// The fields the list reads of a file, checked as the scenario load checks them.
bool CheckSideRecords(const ScenarioInfo& info, const char* path) {
    // One bad side record rejects the whole file, and the reason goes to the debug output.
    for (const SideRecord& side : info.sides) {
        std::string why;
        if (!CheckRecord(kSideLayout, reinterpret_cast<const uint8_t*>(&side), &why)) {
            DebugPrint("ERROR : Failed to load scenario description for %s \n", path);
            DebugPrint("ERROR : %s \n", why.c_str());
            return false;
        }
    }
    return true;
}

// A side takes part when its first nation is not 0; the same test decides in StartSelectedScenario
// which players are active.
int32_t CountScenarioPlayers(const ScenarioInfo& info) {
    int32_t count = 0;
    for (const SideRecord& side : info.sides)
        if (side.nations[0] != 0) ++count;
    return count;
}

// Adds one file of folder to the list; false when it is left out.
bool AddScenarioFile(const char* folder, uint8_t dirKind, const char* name, int32_t players) {
    char path[kPathMax];
    // snprintf returns the length it wanted to write, so a result as large as the buffer means the
    // path was cut and would name another file. Nothing is put between the two parts: folder must
    // already end in its separator.
    if (std::snprintf(path, sizeof path, "%s%s", folder, name) >= static_cast<int>(sizeof path)) return false;
    ScenarioInfo info{};
    if (!ReadScenarioInfo(path, &info)) {
        DebugPrint("ERROR : Failed to load scenario description for %s \n", path);
        return false;
    }
    if (!CheckSideRecords(info, path)) return false;
    int32_t total = CountScenarioPlayers(info);
    if (players != 0 && total != players) {
        DebugPrint("Error: numPlayers = %d, totalPlayers = %d\n", players, total);
        return false;
    }
    // In the scenario folder any nonzero hidden value leaves the file out. In the user folder only
    // the value 1 does, and only when a player count was asked for, so a user file with hidden 2
    // is still listed.
    if ((dirKind == DIR_SCENARIO && info.hidden != 0) || (players != 0 && info.hidden == 1)) return false;
    char title[kTextLineMax + 1] = "";
    if (!ReadScenarioTitle(path, title, sizeof title) || title[0] == '\0') return false;
    ScenarioListEntry& entry = gScenarioList[gScenarioListCount];
    // A rebuild resets the count but not the entries, so this slot may still own texts of the
    // former list; they must go before the pointers are overwritten.
    FreeEntryTexts(entry);
    std::memcpy(entry.sides, info.sides, sizeof entry.sides);
    entry.title = CopyString(title);
    entry.fileName = CopyString(name);
    entry.isPly = 0;
    // A missing description is accepted and stays null, and the drawing and line counting check
    // for that. A missing title or file name drops the entry below.
    entry.description = ReadScenarioDescription(path, &entry.isPly);
    CleanDescription(entry.description);
    entry.folder = dirKind;
    if (!entry.title || !entry.fileName) {
        FreeEntryTexts(entry);
        return false;
    }
    // Raised last, so a slot given up on the way is simply used again by the next file.
    ++gScenarioListCount;
    return true;
}

// Byte order, capitals first; a bubble sort keeps equal titles in the order they were found.
void SortScenarioList() {
    // Each pass carries the greatest remaining title to the end, so the inner loop shortens by one
    // each time. With no entries or one, the loop body does not run.
    for (int16_t pass = 0; pass + 1 < gScenarioListCount; ++pass) {
        bool swapped = false;
        for (int16_t i = 0; i + 1 < gScenarioListCount - pass; ++i) {
            ScenarioListEntry& a = gScenarioList[i];
            ScenarioListEntry& b = gScenarioList[i + 1];
            if (std::strcmp(a.title ? a.title : "", b.title ? b.title : "") > 0) {
                // Swapping whole entries moves the text pointers along with the side records, so
                // each text keeps exactly one owner. Any index or pointer held from before the
                // sort may now mean another scenario.
                std::swap(a, b);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

// Appends to whatever the list already holds and then sorts all of it, so the second folder's
// files are merged among the first's. For equal titles the folder scanned first stays in front.
void ScanScenarioFolder(const char* folder, uint8_t dirKind, int32_t players) {
    std::vector<DirEntry> found = ListDirectory(folder, "*.scn");
    bool any = false;
    for (const DirEntry& file : found) {
        if (file.isDirectory) continue;
        // Set before the file is judged, so the message below means that the folder has no such
        // files, not that all were rejected.
        any = true;
        // Goes on through the remaining files so that each one left out is named in the debug
        // output.
        if (gScenarioListCount >= kScenarioListSize) {
            DebugPrint("ERROR : scenario list full, %s left out \n", file.name.c_str());
            continue;
        }
        AddScenarioFile(folder, dirKind, file.name.c_str(), players);
    }
    if (!any) DebugPrint("ERROR : No *.scn files in directory %s!\n", folder);
    SortScenarioList();
}

// ---------------------------------------------------------------------------------------------
// The screen

void RowClick();
void ModifierClick();
void PlayerToggleClick();
void StartClick();
void PageUpClick();
void PageDownClick();
void DescriptionUpClick();
void DescriptionDownClick();
void ScenarioSelectHover();
void DrawRowAfter(int16_t index);
void DrawFlagAfter(int16_t index);
void DrawModifierAfter(int16_t index);
void DrawMarkerAfter(int16_t index);

constexpr uint16_t kButton = HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE;

// Rows are 27 pixels high and start 33 apart: row 0 covers y 250 to 277, row 1 y 283 to 310. The
// title is not part of the record; DrawRowAfter prints it, because it changes with paging.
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
            ScenarioSelectHover};
}

// extra carries the player, 0 or 1, for the modifier and toggle buttons, which lets both sides
// share one click handler.
constexpr HotspotRecord Button(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t art, int16_t text,
                               void (*click)(), uint16_t extra = 0) {
    return {kButton,
            x1,
            y1,
            x2,
            y2,
            art,
            text,
            extra,
            RestoreButtonBackground,
            nullptr,
            click,
            nullptr,
            ScenarioSelectHover};
}

// An area without art or click whose content is drawn by its after callback, such as a flag or a
// modifier's number.
constexpr HotspotRecord Display(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t text, void (*after)(int16_t)) {
    return {kButton | HS_DRAW_AFTER, x1, y1, x2, y2, -1, text, 0, RestoreButtonBackground, after, nullptr, nullptr,
            ScenarioSelectHover};
}

}  // namespace

// The order must match ScenarioSelectButton, since handlers and callbacks index this table by
// those values, and an HS_END record closes it. The marker starts with an empty rectangle that
// MoveMarker fills in. The record before the end spans the full 800 by 600 screen and supplies a
// help text where no button is meant.
HotspotRecord gScenarioSelectList[SCENSEL_COUNT + 1] = {
    Row(0),
    Row(1),
    Row(2),
    Row(3),
    Row(4),
    Row(5),
    Row(6),
    Display(0, 511, 20, 524, -1, DrawFlagAfter),
    Button(41, 492, 59, 502, 110, 331, ModifierClick, 0),
    Button(41, 537, 59, 547, 109, 332, ModifierClick, 0),
    Display(29, 506, 69, 532, 333, DrawModifierAfter),
    Button(87, 506, 112, 532, 149, 334, PlayerToggleClick, 0),
    Button(119, 506, 144, 532, 150, 335, PlayerToggleClick, 0),
    Display(181, 511, 201, 524, -1, DrawFlagAfter),
    Button(222, 492, 240, 502, 110, 336, ModifierClick, 1),
    Button(222, 537, 240, 547, 109, 337, ModifierClick, 1),
    Display(210, 506, 250, 532, 338, DrawModifierAfter),
    Button(268, 506, 293, 532, 149, 334, PlayerToggleClick, 1),
    Button(300, 506, 325, 532, 150, 335, PlayerToggleClick, 1),
    Button(300, 543, 325, 569, 88, 110, LeaveScenarioSelectScreen),
    Button(269, 543, 294, 569, 98, 162, StartClick),
    Button(307, 250, 325, 260, 110, -1, PageUpClick),
    Button(307, 459, 325, 475, 109, -1, PageDownClick),
    Button(307, 36, 325, 46, 110, -1, DescriptionUpClick),
    Button(307, 180, 325, 190, 109, -1, DescriptionDownClick),
    {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE | HS_DRAW_AFTER | HS_NO_HOVER, 0, 0, 0, 0, 151, -1, 0,
     RestoreButtonBackground, DrawMarkerAfter, nullptr, nullptr, nullptr},
    {HS_ENABLED, 0, 0, 800, 600, -1, 573, 0, nullptr, nullptr, nullptr, nullptr, ScenarioSelectHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The count restarts at 0 while old texts stay in their slots until AddScenarioFile overwrites
// them. The selection and top row are not touched, so callers must reset the selection, as its
// index may now mean another scenario.
void BuildScenarioList(int32_t players) {
    gScenarioListCount = 0;
    ScanScenarioFolder(gScenarioDir, DIR_SCENARIO, players);
    ScanScenarioFolder(gUserScenDir, DIR_USERSCEN, players);
}

void FreeScenarioList() {
    // Goes over the whole array, not just the counted part, because a shorter rebuild can leave
    // texts beyond the count.
    for (ScenarioListEntry& entry : gScenarioList) FreeEntryTexts(entry);
}

// The file name test matters after FreeScenarioList, when the index is still within the count but
// the entry is empty. The pointer refers into the array, so it must not be relied on once the list
// is freed, rebuilt or sorted.
const ScenarioListEntry* GetSelectedScenario() {
    if (gSelectedScenario < 0 || gSelectedScenario >= gScenarioListCount) return nullptr;
    const ScenarioListEntry& entry = gScenarioList[gSelectedScenario];
    return entry.fileName ? &entry : nullptr;
}

// Going past an end lands on the other end instead of carrying the remainder: 500 raised gives 525
// and so 0, and 0 lowered gives -25 and so 500.
int32_t StepPrestigeModifier(int32_t value, bool raise) {
    value += raise ? kPrestigeModifierStep : -kPrestigeModifierStep;
    if (value > kPrestigeModifierMax) return 0;
    if (value < 0) return kPrestigeModifierMax;
    return value;
}

// The black text is drawn first so that the green covers it except at the offset edge. Both
// rectangles have the same size, which keeps the line breaks of the two passes alike.
void DrawDescriptionWithShadow(int32_t boxIndex, int32_t firstLine, const char* description) {
    const TextBox& box = gTextBoxes[boxIndex];
    BlitDesc shadow{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1, gBackBuffer};
    BlitDesc text{box.left, box.top, box.right, box.bottom, gBackBuffer};
    SetTextColorIndex(TEXT_COLOR_BLACK);
    DrawTextFromLine(firstLine, description, &shadow, false);
    SetTextColorIndex(TEXT_COLOR_GREEN);
    DrawTextFromLine(firstLine, description, &text, false);
    SetTextColorIndex(0);
}

void PrintTextWithShadow(int32_t x, int32_t y, int32_t color, const char* text) {
    SetTextColorIndex(TEXT_COLOR_BLACK);
    PrintXY(x + 1, y + 1, &gBackDesc, "%s", text);
    SetTextColorIndex(color);
    PrintXY(x, y, &gBackDesc, "%s", text);
    SetTextColorIndex(0);
}

void PrintCentredWithShadow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color, const char* text) {
    SetTextColorIndex(TEXT_COLOR_BLACK);
    PrintCentered(x1 + 1, y1 + 1, x2 + 1, y2 + 1, &gBackDesc, "%s", text);
    SetTextColorIndex(color);
    PrintCentered(x1, y1, x2, y2, &gBackDesc, "%s", text);
    SetTextColorIndex(0);
}

// The blit offset counts from the rectangle's corner, so the frame is shifted back by it: for a
// corner at (33, 250) the offset is (-33, -250), and frame pixel (33, 250) lands there again. The
// area is marked dirty only when the blit reports success.
void RestoreBackgroundRect(const ShapeTable* set, int32_t frame, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    BlitDesc clip{x1, y1, x2, y2, gBackBuffer};
    if (BltShape(&clip, set, frame, -x1, -y1, BLT_KEYSRC | BLT_WAIT)) AddDirtyRect(x1, y1, x2, y2);
}

// Reads the list now in use rather than this screen's own table, so other screens can name it as
// their callback too.
void RestoreButtonBackground(int16_t index) {
    if (!gHotspotList || index < 0 || index >= gHotspotCount) return;
    const HotspotRecord& record = gHotspotList[index];
    RestoreBackgroundRect(&gBackgroundShapes, kBackgroundFrame, record.x1, record.y1, record.x2, record.y2);
}

namespace {

// Null while nothing is chosen; player must be a valid index into the entry's four side records.
const SideRecord* SelectedSide(int32_t player) {
    const ScenarioListEntry* entry = GetSelectedScenario();
    return entry ? &entry->sides[player] : nullptr;
}

void DrawRowAfter(int16_t index) {
    // index is a row on the screen; adding the top entry gives the list entry, so with top 7 row 2
    // shows entry 9. Rows past the end print no title.
    int32_t entry = gScenarioListTop + index;
    if (entry < 0 || entry >= gScenarioListCount || !gScenarioList[entry].title) return;
    const HotspotRecord& record = gScenarioSelectList[index];
    bool chosen = entry == gSelectedScenario;
    PrintTextWithShadow(record.x1 + 11, record.y1 + 7, chosen ? TEXT_COLOR_DARK_GREEN : TEXT_COLOR_GREEN,
                        gScenarioList[entry].title);
}

void DrawFlagAfter(int16_t index) {
    const SideRecord* side = SelectedSide(index == SCENSEL_FLAG_0 ? 0 : 1);
    // Nations count from 1 and flag frames from 0, so nation 1 uses frame 0 and nation 31 frame
    // 30. Any other value draws no flag.
    if (!side || side->nations[0] < 1 || side->nations[0] > 31) return;
    const HotspotRecord& record = gScenarioSelectList[index];
    DrawShape(&gBackDesc, &gFlagShapes, side->nations[0] - 1, record.x1, record.y1);
}

void DrawModifierAfter(int16_t index) {
    int32_t player = index == SCENSEL_MODIFIER_0 ? 0 : 1;
    SetTextColorIndex(TEXT_COLOR_GREEN);
    PrintBox(kModifierBoxes[player], "%d", gPrestigeModifiers[player]);
    SetTextColorIndex(0);
}

// The marker stands on the battle's place on the picture, where the location is on the screen.
bool MarkerVisible(const SideRecord* side) {
    return side && side->locationX > 0 && side->locationX < 800 && side->locationY < 600;
}

void DrawMarkerAfter(int16_t) {
    const SideRecord* side = SelectedSide(0);
    if (MarkerVisible(side)) DrawShape(&gBackDesc, &gScenShapes, kMarkerFrame, side->locationX, side->locationY);
}

// Call it after gSelectedScenario has changed: the record still holds the old rectangle, while the
// new place comes from the new selection.
void MoveMarker() {
    HotspotRecord& marker = gScenarioSelectList[SCENSEL_MARKER];
    // The background must be put back before the rectangle is overwritten, or the old marker would
    // stay on the picture. An empty rectangle means that no marker was placed.
    if (marker.x2 > marker.x1 && gHotspotList == gScenarioSelectList) RestoreButtonBackground(SCENSEL_MARKER);
    const SideRecord* side = SelectedSide(0);
    if (!MarkerVisible(side)) {
        marker.x1 = marker.y1 = marker.x2 = marker.y2 = 0;
        return;
    }
    marker.x1 = static_cast<int16_t>(side->locationX);
    marker.y1 = static_cast<int16_t>(side->locationY);
    marker.x2 = static_cast<int16_t>(side->locationX + 25);
    marker.y2 = static_cast<int16_t>(side->locationY + 25);
}

void DrawDescription() {
    ClearBox(kDescriptionBox);
    const ScenarioListEntry* entry = GetSelectedScenario();
    if (!entry || !entry->description) return;
    DrawDescriptionWithShadow(kDescriptionBox, gDescriptionTop, entry->description);
}

int32_t DescriptionLineCount() {
    const ScenarioListEntry* entry = GetSelectedScenario();
    if (!entry || !entry->description) return 0;
    const TextBox& box = gTextBoxes[kDescriptionBox];
    BlitDesc target{box.left, box.top, box.right, box.bottom, gBackBuffer};
    return GetTextLineCount(entry->description, &target);
}

// The paging functions and ChooseEntry can run while another list is in use, where DrawButton
// would take these indexes for that list's buttons.
bool IsScreenCurrent() {
    return gHotspotList == gScenarioSelectList;
}

void DrawRows() {
    if (!IsScreenCurrent()) return;
    for (int16_t k = 0; k < kScenarioRowsShown; ++k) {
        HotspotRecord& row = gScenarioSelectList[k];
        // The highlight belongs to the entry, not the row, so it is worked out again after each
        // page or choice; a chosen entry that is paged away leaves no row marked.
        if (gScenarioListTop + k == gSelectedScenario)
            row.flags |= HS_SELECTED;
        else
            row.flags &= ~HS_SELECTED;
        DrawButton(k);
    }
}

// Changes the flags only, and the caller redraws. It relies on each human button following its
// computer button in the table, and keeps exactly one of the two selected.
void SetToggles(int32_t player) {
    bool computer = gScenarioComputer[player] != 0;
    int16_t first = player == 0 ? SCENSEL_COMPUTER_0 : SCENSEL_COMPUTER_1;
    HotspotRecord& computerButton = gScenarioSelectList[first];
    HotspotRecord& humanButton = gScenarioSelectList[first + 1];
    computerButton.flags = computer ? computerButton.flags | HS_SELECTED : computerButton.flags & ~HS_SELECTED;
    humanButton.flags = computer ? humanButton.flags & ~HS_SELECTED : humanButton.flags | HS_SELECTED;
}

// Takes -1 to clear the choice. The selection is set first because everything after it reads it,
// and the description goes back to its first line.
void ChooseEntry(int16_t entry) {
    gSelectedScenario = entry;
    gDescriptionTop = 0;
    MoveMarker();
    if (!IsScreenCurrent()) return;
    DrawRows();
    DrawButton(SCENSEL_FLAG_0);
    DrawButton(SCENSEL_FLAG_1);
    DrawButton(SCENSEL_MARKER);
    DrawDescription();
    // The active state is set before the button is drawn, so that the drawing shows the new state.
    SetButtonActive(SCENSEL_START, GetSelectedScenario() != nullptr);
    DrawButton(SCENSEL_START);
}

void RowClick() {
    if (gActiveButton < SCENSEL_ROW_FIRST || gActiveButton >= SCENSEL_ROW_FIRST + kScenarioRowsShown) return;
    int32_t entry = gScenarioListTop + gActiveButton;
    // A row below the last entry holds nothing to choose.
    if (entry >= gScenarioListCount || !gScenarioList[entry].fileName) return;
    // A second click on the chosen row starts the battle. That call frees or rebuilds the list, so
    // nothing here may use the entry afterwards.
    if (entry == gSelectedScenario) {
        StartSelectedScenario();
        return;
    }
    ChooseEntry(static_cast<int16_t>(entry));
}

void ModifierClick() {
    if (gActiveButton < 0 || gActiveButton >= SCENSEL_COUNT) return;
    const HotspotRecord& record = gScenarioSelectList[gActiveButton];
    // The record tells the player and the button's index tells the direction; only that player's
    // number is redrawn.
    int32_t player = record.extra ? 1 : 0;
    bool raise = gActiveButton == SCENSEL_RAISE_0 || gActiveButton == SCENSEL_RAISE_1;
    gPrestigeModifiers[player] = StepPrestigeModifier(gPrestigeModifiers[player], raise);
    DrawButton(player == 0 ? SCENSEL_MODIFIER_0 : SCENSEL_MODIFIER_1);
}

void PlayerToggleClick() {
    if (gActiveButton < 0 || gActiveButton >= SCENSEL_COUNT) return;
    int32_t player = gScenarioSelectList[gActiveButton].extra ? 1 : 0;
    bool computer = gActiveButton == SCENSEL_COMPUTER_0 || gActiveButton == SCENSEL_COMPUTER_1;
    gScenarioComputer[player] = computer ? 1 : 0;
    SetToggles(player);
    int16_t first = player == 0 ? SCENSEL_COMPUTER_0 : SCENSEL_COMPUTER_1;
    DrawButton(first);
    DrawButton(static_cast<int16_t>(first + 1));
}

void StartClick() {
    StartSelectedScenario();
}

void PageUpClick() {
    PageScenarioListUp();
}

void PageDownClick() {
    PageScenarioListDown();
}

void ScrollDescription(int32_t step) {
    // The last allowed top line still fills the box: 10 lines with 7 shown give 3. A text that
    // fits gives a negative number, raised to 0, so it does not scroll.
    int32_t last = DescriptionLineCount() - kDescriptionLinesShown;
    if (last < 0) last = 0;
    int32_t top = gDescriptionTop + step;
    if (top > last) top = last;
    if (top < 0) top = 0;
    if (top == gDescriptionTop) return;
    gDescriptionTop = static_cast<int16_t>(top);
    DrawDescription();
}

void DescriptionUpClick() {
    ScrollDescription(-1);
}

void DescriptionDownClick() {
    ScrollDescription(1);
}

void PageList(int32_t step) {
    int32_t last = gScenarioListCount - kScenarioRowsShown;
    int32_t top = gScenarioListTop + step;
    // The upper limit comes before the lower one because last is negative for a list shorter than
    // the page, and the second test then brings top back to 0. With 16 entries, paging down goes
    // from 0 to 7 and then to 9, which keeps the last page full.
    if (top > last) top = last;
    if (top < 0) top = 0;
    if (top == gScenarioListTop) return;
    gScenarioListTop = static_cast<int16_t>(top);
    DrawRows();
}

bool IsRow(int16_t index) {
    return index >= SCENSEL_ROW_FIRST && index < SCENSEL_ROW_FIRST + kScenarioRowsShown;
}

// The range takes in the second player's two toggles, the back button and the start button, which
// lie next to each other in the enum.
bool TakesHoverFrame(int16_t index) {
    return index == SCENSEL_COMPUTER_0 || index == SCENSEL_HUMAN_0 ||
           (index >= SCENSEL_COMPUTER_1 && index <= SCENSEL_START);
}

void ScenarioSelectHover() {
    int16_t index = gActiveButton;
    // Does its work once per change of button, so holding the pointer still does not redraw
    // anything.
    if (index == gLastHoverButton || index < 0 || index >= SCENSEL_COUNT) return;
    int16_t former = gLastHoverButton;
    SetLastHoverButton(index);
    // Redrawing the button just left wipes its hover frame. The full-screen record is skipped, as
    // it has nothing drawn to restore.
    if (former >= 0 && former < SCENSEL_COUNT && former != SCENSEL_SCREEN) DrawButton(former);
    const HotspotRecord& record = gScenarioSelectList[index];
    // A row gets its frame only when it holds an entry; empty rows stay plain.
    if (IsRow(index) && gScenarioListTop + index < gScenarioListCount) {
        DrawShape(&gBackDesc, &gScenShapes, kRowHoverFrame, record.x1, record.y1);
    } else if (TakesHoverFrame(index)) {
        DrawHoverFrame();
    }
    // Records with a negative text number, such as the rows and the arrows, clear the help box
    // instead of leaving the former button's help in it.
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

void EnterScenarioSelectScreen() {
    SetHotspotList(gScenarioSelectList);
    // Coming back from a wait or a text entry keeps the list, the choice and the settings; any
    // other way in starts afresh below.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    gNetworkGame = 0;
    gScenarioListTop = 0;
    gDescriptionTop = 0;
    gScenarioComputer[0] = 0;
    // The first side starts as human and the second as computer. In an e-mail game both are human
    // and the four toggles are switched off, so that this cannot be changed.
    gScenarioComputer[1] = gEmailGame ? 0 : 1;
    gScenarioComputer[2] = gScenarioComputer[3] = 0;
    for (int16_t toggle : {SCENSEL_COMPUTER_0, SCENSEL_HUMAN_0, SCENSEL_COMPUTER_1, SCENSEL_HUMAN_1})
        SetButtonActive(toggle, !gEmailGame);
    // Must follow the assignments above, since the button flags are derived from them.
    SetToggles(0);
    SetToggles(1);
    for (int32_t& modifier : gPrestigeModifiers) modifier = 100;
    gSelectedScenario = -1;
    // With the selection already at -1, this empties the marker's rectangle left from an earlier
    // visit.
    MoveMarker();
    SetLastHoverButton(-1);
    BuildScenarioList(2);
    // Start stays off until ChooseEntry finds a valid selection.
    SetButtonActive(SCENSEL_START, false);
}

void DrawScenarioSelectScreen() {
    // The background is drawn only when the whole frame is dirty, and before the buttons, which
    // would otherwise be covered by it.
    if (gFrameDirty) {
        BltShape(&gBackDesc, &gBackgroundShapes, kBackgroundFrame, 0, 0, BLT_WAIT);
        SaveScreen();
        gFrameDirty = 0;
    }
    DrawAllButtons();
    DrawDescription();
}

void LeaveScenarioSelectScreen() {
    // The selection index is left as it is, but GetSelectedScenario gives null from here on
    // because the file names are gone.
    FreeScenarioList();
    SetGameMode(gInScenarioEditor ? MODE_EDITOR_SCENARIO_PICK : MODE_START, true);
}

void PageScenarioListUp() {
    PageList(-kScenarioRowsShown);
}

void PageScenarioListDown() {
    PageList(kScenarioRowsShown);
}

// False means that no battle was started: nothing was chosen, the path was too long, or the load
// failed. Both the start button and a second click on a row end up here.
bool StartSelectedScenario() {
    const ScenarioListEntry* entry = GetSelectedScenario();
    if (!entry) return false;
    const char* folder = entry->folder == DIR_USERSCEN ? gUserScenDir : gScenarioDir;
    char path[kPathMax];
    if (std::snprintf(path, sizeof path, "%s%s", folder, entry->fileName) >= static_cast<int>(sizeof path))
        return false;
    // The editor keeps the description, cut to 500 characters, and has to copy it before the list
    // is freed.
    if (gInScenarioEditor) {
        std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%.500s",
                      entry->description ? entry->description : "");
    }
    // The list goes before the battle loads; what the start needs of the entry is kept here.
    SideRecord sides[4];
    std::memcpy(sides, entry->sides, sizeof sides);
    // From here on entry's texts are gone; only path and sides may be used.
    FreeScenarioList();
    if (!LoadScenario(path, false, true)) {
        // The texts were freed before the load, so a failure has to read the folders again. The
        // choice is cleared with it, which also switches the start button off.
        BuildScenarioList(2);
        ChooseEntry(-1);
        RequestRedraw(false);
        return false;
    }
    ClearDossiers();
    PlayScenarioMusic();
    int32_t humans = 0;
    for (int32_t player = 0; player < kPlayers; ++player) {
        const SideRecord& side = sides[player];
        // A side without a first nation is marked inactive and gets no slot, computer flag or
        // dossier name.
        if (side.nations[0] == 0) {
            gPlayerTable[player].active = 0;
            continue;
        }
        SetPlayerSlot(player, side.side, side.computerStance);
        // In a network game no side is given to the computer, whatever the toggles say.
        gPlayerTable[player].computer = gNetworkGame ? 0 : gScenarioComputer[player];
        if (gPlayerTable[player].computer) continue;
        // Only human players reach this point. The name must be set after ClearDossiers, which
        // would otherwise wipe it.
        if (const char* leader = GetLeaderName(side.nations[0])) SetDossierName(gDossiers[player], leader);
        // A single human becomes the local player; a second one turns the value into 255. With
        // both sides human it goes 0, then 255; with only player 1 human it is 1. No humans at all
        // also gives 255, set after the loop.
        gLocalPlayer = ++humans == 1 ? static_cast<uint8_t>(player) : 255;
    }
    if (humans == 0) gLocalPlayer = 255;
    // The editor opens its settings with the loaded scenario instead of starting the turns.
    if (gInScenarioEditor) {
        SetGameMode(MODE_EDITOR_SETTINGS, true);
        return true;
    }
    RequestRedraw(false);
    StartGameTurns(true, false);
    return true;
}

std::string FormatScenarioList() {
    const ScenarioListEntry* chosen = GetSelectedScenario();
    char line[512];
    std::snprintf(line, sizeof line,
                  "scenarios=%d scenario_top=%d scenario_selected=%d scenario_file=%s computer=%u,%u modifiers=%d,%d "
                  "email=%u local=%u\n",
                  gScenarioListCount, gScenarioListTop, gSelectedScenario, chosen ? chosen->fileName : "-",
                  gScenarioComputer[0], gScenarioComputer[1], gPrestigeModifiers[0], gPrestigeModifiers[1], gEmailGame,
                  gLocalPlayer);
    std::string text = line;
    for (int16_t i = 0; i < gScenarioListCount && i < kScenarioListSize; ++i) {
        const ScenarioListEntry& entry = gScenarioList[i];
        // After the list is freed the count still has its old value, so empty entries are skipped
        // here and the first line may report more scenarios than are listed.
        if (!entry.fileName) continue;
        std::snprintf(line, sizeof line, "scenario index=%d file=%s folder=%u\n", i, entry.fileName, entry.folder);
        text += line;
    }
    return text;
}
