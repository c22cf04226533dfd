// The load and save panel over the start screen or the map, and the options panel over the
// battle map. Saving goes through a temporary file and deletes the file it replaces only once the
// new one stands; loading shows why a file was refused and leaves the game as it was.
#include "LoadSave.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gui.h"
#include "Init.h"
#include "MapPicture.h"
#include "NetTransport.h"
#include "Pending.h"
#include "Phase.h"
#include "Platform.h"
#include "Savegame.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "StartScreen.h"
#include "Text.h"
#include "TextBox.h"
#include "TextEntry.h"

// Lists the saved games or scenarios in eight rows, takes a choice and a typed name, and saves or
// loads; a second panel offers quitting, loading, saving and leaving. Entering the load and save
// screen settles the return mode, the text boxes and gSaveMode, and only then builds the list that
// depends on them. Clicks set gSaveSelected, an index into gSaveFiles and not a row number, and
// naming, saving and loading all start from that entry. The hotspot tables are changed while the
// program runs: their flags say which rows and buttons are shown, enabled or selected, so they
// must be brought up to date after each change of the list, the page or the choice.
FileEntry gSaveFiles[kSaveFileCapacity];
uint16_t gSaveFileCount = 0;
// The entry shown in the first row; row r shows entry gSaveListTop + r.
int16_t gSaveListTop = 0;
// The chosen entry, or -1 for none. It stays the same when the list is paged, so the chosen entry
// may be out of view.
int16_t gSaveSelected = -1;
// Nonzero while saving. It puts the new-file entry at the head of the list and decides what a
// click on a row does.
uint8_t gSaveMode = 0;
// The kind of the list built last. It decides the folder and the extension of a file that is
// saved.
uint8_t gSaveKind = SAVE_KIND_GAME;
uint32_t gLoadSaveReturnMode = MODE_START;
// The record number of the chosen option, or -1 while nothing is chosen.
int16_t gOptionChoice = -1;

namespace {

constexpr int16_t kRowArt = 262;
constexpr int32_t kRowTextX = 19;
constexpr int32_t kRowTextY = 2;
// Indexed by the record number of an option item, so the order must match the first four records
// of gLoadSaveOptionsList.
constexpr int16_t kOptionBoxes[4] = {261, 259, 260, 262};

// The boxes of the description and of the typed name: the start screen has its own pair.
int32_t gDescriptionBox = 102;
int32_t gNameBox = 104;
uint32_t gLastRowClick = 0;
// The entry clicked last. Set to -1, it keeps the next click from counting as the second half of a
// double click.
int16_t gLastRowEntry = -1;
uint32_t gLastOptionClick = 0;

// Declared ahead because Row and Item store the addresses of these handlers in their records.
void LoadSaveHover();
void SaveRowClick();
void DrawSaveRowName(int16_t index);
void LoadSaveOk();
void OptionHover();
void OptionItemClick();
void DrawOptionItem(int16_t index);
void OptionOk();

// Rows lie 27 pixels apart, so row 2 reaches from y 294 to 313. A row starts neither enabled nor
// shown; UpdateRows turns it on once it has an entry.
constexpr HotspotRecord Row(int k) {
    return {HS_DRAW_AFTER,
            229,
            static_cast<int16_t>(240 + 27 * k),
            556,
            static_cast<int16_t>(259 + 27 * k),
            kRowArt,
            -1,
            0,
            nullptr,
            DrawSaveRowName,
            SaveRowClick,
            nullptr,
            LoadSaveHover};
}

// An option item has no art of its own (-1). Its text is a line of the GUI texts, which
// DrawOptionItem prints.
constexpr HotspotRecord Item(int16_t x1, int16_t y1, int16_t text) {
    return {HS_ENABLED | HS_SHOWN | HS_DRAW_AFTER,
            x1,
            y1,
            static_cast<int16_t>(x1 + 151),
            static_cast<int16_t>(y1 + 19),
            -1,
            text,
            0,
            nullptr,
            DrawOptionItem,
            OptionItemClick,
            nullptr,
            OptionHover};
}

uint32_t Now() {
    return GetTickMs();
}

// Gives an empty text for a missing line, so that callers can pass the result straight to a %s or
// to CopyText.
const char* GuiText(int32_t line) {
    const char* text = GetText(TEXT_GUI, line);
    return text ? text : "";
}

bool IsRow(int16_t record) {
    return record >= LOADSAVE_FIRST_ROW && record < LOADSAVE_FIRST_ROW + kSaveRows;
}

// With the list at entry 8, entry 10 is in row 2 and entry 7 gives -1. No choice (-1) gives -1 as
// well.
int16_t RowOfEntry(int16_t entry) {
    const int16_t row = static_cast<int16_t>(entry - gSaveListTop);
    return row >= 0 && row < kSaveRows ? row : -1;
}

// Points into gSaveFiles, so the result must not be kept across a rebuild of the list.
const FileEntry* ChosenEntry() {
    return gSaveSelected >= 0 && gSaveSelected < gSaveFileCount ? &gSaveFiles[gSaveSelected] : nullptr;
}

const char* KindFolder(uint8_t kind) {
    return kind == SAVE_KIND_SCENARIO ? gUserScenDir : gSaveDir;
}

bool MakeKindPath(uint8_t kind, const char* name, char* out) {
    return kind == SAVE_KIND_SCENARIO ? MakeUserScenPath(name, out) : MakeSavePath(name, out);
}

// Copies text into a field of size bytes, cut so that its terminator always fits.
void CopyBounded(char* field, size_t size, const char* text) {
    const size_t length = text ? strnlen(text, size - 1) : 0;
    std::memset(field, 0, size);
    if (length) std::memcpy(field, text, length);
}

char* CopyText(const char* text) {
    const size_t length = std::strlen(text);
    // One byte more than the text is asked for and left untouched by the copy: it is the zero that
    // ends the string.
    char* copy = static_cast<char*>(CheckedCalloc(length + 1, 1, __LINE__, "LoadSave"));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

// The rows that show an entry take clicks; the others are hidden and cleared.
void UpdateRows() {
    for (int16_t row = 0; row < kSaveRows; ++row) {
        HotspotRecord& record = gLoadSaveList[LOADSAVE_FIRST_ROW + row];
        // With ten entries and the list at entry 8, only rows 0 and 1 are in use.
        const bool used = gSaveListTop + row < gSaveFileCount;
        record.flags = used ? (record.flags | HS_ENABLED | HS_SHOWN) & ~HS_DISABLED_LOOK
                            : record.flags & ~(HS_ENABLED | HS_SHOWN | HS_SELECTED);
        const bool chosen = used && gSaveListTop + row == gSaveSelected;
        record.flags = chosen ? record.flags | HS_SELECTED : record.flags & ~HS_SELECTED;
    }
}

void RedrawRows() {
    UpdateRows();
    RequestRedraw(false);
}

// The text goes into gSaveDescription as well as into the box, because DrawLoadSaveScreen prints
// it again from there at each redraw. Without a choice, both become empty.
void ShowChosenDescription() {
    const FileEntry* entry = ChosenEntry();
    CopyBounded(gSaveDescription, sizeof gSaveDescription, entry && entry->description ? entry->description : "");
    ClearBox(gDescriptionBox);
    PrintBox(gDescriptionBox, "%s", gSaveDescription);
}

// OK goes off together with the choice, since it acts on the chosen entry. The rows are redrawn
// last, when the cleared choice can take the selected mark off its row.
void ClearChoice() {
    gSaveSelected = -1;
    gLastRowEntry = -1;
    gSaveDescription[0] = '\0';
    SetListButtonActive(gLoadSaveList, LOADSAVE_OK, false);
    RedrawRows();
}

// The box of the typed name rides the chosen row.
void PlaceNameBox(int16_t row) {
    const HotspotRecord& record = gLoadSaveList[LOADSAVE_FIRST_ROW + row];
    TextBox& box = gTextBoxes[gNameBox];
    box.left = static_cast<int16_t>(record.x1 + kRowTextX);
    box.top = static_cast<int16_t>(record.y1 + kRowTextY);
    box.right = static_cast<int16_t>(record.x2 - 4);
    box.bottom = static_cast<int16_t>(record.y2);
}

// Called by the text entry to show the name typed so far over the chosen row.
void DrawSaveNameField(char* buffer) {
    const int16_t row = RowOfEntry(gSaveSelected);
    if (row < 0) return;
    HotspotRecord& record = gLoadSaveList[LOADSAVE_FIRST_ROW + row];
    const uint16_t flags = record.flags;
    // The row is drawn without its draw-after handler, which would print the old file name beneath
    // the typed one. The saved flags are then put back so that later redraws show the name again.
    record.flags &= static_cast<uint16_t>(~HS_DRAW_AFTER);
    DrawListButton(gLoadSaveList, static_cast<int16_t>(LOADSAVE_FIRST_ROW + row));
    record.flags = flags;
    SetTextColorIndex(TEXT_COLOR_BRIGHT_YELLOW);
    DrawBlinkingBoxText(gNameBox, "%s", buffer);
    SetTextColorIndex(0);
}

void DrawSaveDescriptionField(char* buffer) {
    ClearBox(gDescriptionBox);
    SetTextColorIndex(TEXT_COLOR_BRIGHT_YELLOW);
    DrawBlinkingBoxText(gDescriptionBox, "%s", buffer);
    SetTextColorIndex(0);
}

// Where a mouse click that ended a text entry landed: the record under it, or -1.
int16_t RecordUnderClick() {
    if (!ScanButtons(SCAN_HIT_TEST, gMouseX, gMouseY)) return -1;
    return gActiveButton;
}

void ShowSavedNotice(const char* fileName) {
    char text[kRequesterTextSize];
    std::snprintf(text, sizeof text, "%s %s", fileName, GuiText(240));
    ShowRequester(text, false);
}

// The screen a finished save goes on to, entered afresh.
void EnterReturnScreen() {
    // A mail game always goes back to the start screen. So does a return mode equal to the current
    // one, which would only open this panel again.
    uint32_t mode = gEmailGame ? static_cast<uint32_t>(MODE_START) : gLoadSaveReturnMode;
    if (mode == gGameMode) mode = MODE_START;
    SetGameMode(mode, true);
}

// The old file of the chosen entry goes only once the new one stands, and only when it is another
// file (names are matched without regard to case, as the folders match them).
void DeleteReplacedFile(const FileEntry* chosen, const char* newName) {
    if (!chosen || chosen->newFile || !chosen->name || strcasecmp(chosen->name, newName) == 0) return;
    char path[kPathMax];
    if (!MakeKindPath(gSaveKind, chosen->name, path)) return;
    // A failed deletion is only logged: the new save already stands, so the player merely keeps
    // the old file too.
    if (std::remove(ResolvePath(path).c_str()) != 0) DebugPrint("ERROR : could not delete %s \n", path);
}

// The typed extension, if there is one, is replaced by that of gSaveKind. When saving fails, the
// panel stays open with both buttons active and false comes back; on success the replaced file
// goes, the notice is shown and the screen is left.
bool SaveUnderName(const char* typed) {
    char stem[kPathMax];
    std::snprintf(stem, sizeof stem, "%s", typed);
    StripExtension(stem);
    if (!*stem) return false;
    char fileName[kPathMax];
    char path[kPathMax];
    // snprintf returns the length the full name would need, so a result of kPathMax or more means
    // that it was cut. Such a name is refused rather than saved under a shortened form.
    if (std::snprintf(fileName, sizeof fileName, "%s%s", stem, gSaveExtensions[gSaveKind]) >= kPathMax ||
        !MakeKindPath(gSaveKind, fileName, path)) {
        return false;
    }
    bool saved = false;
    if (gSaveKind == SAVE_KIND_SCENARIO) {
        // The name goes into the scenario header before SaveScenario runs, so the header already
        // carries it when the scenario is written.
        CopyBounded(gScenarioHeader.descriptionName, sizeof gScenarioHeader.descriptionName, stem);
        gScenarioHeader.descriptionIsPly = 1;
        saved = SaveScenario(path, true);
    } else {
        saved = SaveGameToFile(path, gSaveKind == SAVE_KIND_CAMPAIGN, gSaveKind == SAVE_KIND_EMAIL);
    }
    if (!saved) {
        SetListButtonActive(gLoadSaveList, LOADSAVE_OK, true);
        SetListButtonActive(gLoadSaveList, LOADSAVE_CANCEL, true);
        RequestRedraw(false);
        return false;
    }
    // Must come before the screen changes, while gSaveSelected still refers to the entry that was
    // saved over.
    DeleteReplacedFile(ChosenEntry(), fileName);
    ShowSavedNotice(fileName);
    EnterReturnScreen();
    return true;
}

// How the name entry ended. Accepted goes on to the description, SaveNow (a click on the same row)
// saves without asking for one, Dropped gives up the choice but stays on the panel, and Cancelled
// leaves the panel.
enum class NameEnd { Accepted, SaveNow, Dropped, Cancelled };

// The name entry in the chosen row; a click ends it by the record it lands on.
NameEnd AskSaveName(char* name, size_t size) {
    const FileEntry* chosen = ChosenEntry();
    const int16_t row = RowOfEntry(gSaveSelected);
    // The chosen entry may have been paged out of view before OK was pressed. There is then no row
    // to type in, and the choice is dropped.
    if (!chosen || row < 0) return NameEnd::Dropped;
    char initial[kTextEntrySize] = {};
    // An existing file offers its own name without the extension; the new-file entry starts blank,
    // so that its label is not taken for a name.
    if (!chosen->newFile && chosen->name) {
        std::snprintf(initial, sizeof initial, "%s", chosen->name);
        StripExtension(initial);
    }
    PlaceNameBox(row);
    for (;;) {
        EnterText(kSaveNameMax, true, initial, DrawSaveNameField);
        CopyBounded(name, size, gTextEntryBuffer);
        // Tested before the mouse, so that a cancelled entry never counts as accepted.
        if (gTextEntryCancelled) return NameEnd::Dropped;
        if (!gTextEntryByMouse) return NameEnd::Accepted;
        const int16_t hit = RecordUnderClick();
        if (hit == LOADSAVE_FIRST_ROW + row) return NameEnd::SaveNow;
        if (IsRow(hit)) return NameEnd::Dropped;
        if (hit == LOADSAVE_OK) return NameEnd::Accepted;
        if (hit == LOADSAVE_CANCEL) return NameEnd::Cancelled;
        // The click hit nothing that ends the entry, so it starts again with what was typed so
        // far.
        std::snprintf(initial, sizeof initial, "%s", name);
    }
}

// Asks for the name, then for the description where the kind has one, and saves. Each way out
// either leaves the panel, clears the choice or, for an empty name, just redraws with the entry
// still chosen.
void AskSaveNameAndSave() {
    char name[kSaveNameMax + 1];
    const NameEnd end = AskSaveName(name, sizeof name);
    if (end == NameEnd::Cancelled) {
        LeaveLoadSaveScreen();
        return;
    }
    if (end == NameEnd::Dropped) {
        ClearChoice();
        return;
    }
    if (!name[0]) {
        RequestRedraw(false);
        return;
    }
    // Scenarios get no typed description here, and SaveNow keeps the one that choosing the row put
    // into gSaveDescription.
    if (end == NameEnd::Accepted && gSaveKind != SAVE_KIND_SCENARIO) {
        const FileEntry* chosen = ChosenEntry();
        char initial[kSaveDescriptionSize] = {};
        if (chosen && chosen->description) CopyBounded(initial, sizeof initial, chosen->description);
        EnterText(kSaveDescriptionMax, false, initial, DrawSaveDescriptionField);
        // The Cancel button leaves the whole panel, while cancelling the entry itself only drops
        // the choice. A click anywhere else accepts the text.
        if (gTextEntryByMouse && RecordUnderClick() == LOADSAVE_CANCEL) {
            LeaveLoadSaveScreen();
            return;
        }
        if (gTextEntryCancelled) {
            ClearChoice();
            return;
        }
        CopyBounded(gSaveDescription, sizeof gSaveDescription, gTextEntryBuffer);
    }
    SaveUnderName(name);
}

void ShowLoadRefusal(const char* name) {
    char text[kRequesterTextSize];
    std::snprintf(text, sizeof text, "%s: %s", name, GetLoadError().c_str());
    ShowRequester(text, false);
}

// Loads the chosen entry and goes on to the screen that suits the game: the forces screen for a
// review before battle, otherwise the editor's map or the battle map. A mail game goes through the
// start screen and the next player's name check instead.
void LoadChosenGame() {
    char path[kPathMax];
    const FileEntry* chosen = ChosenEntry();
    if (!chosen || !GetSaveEntryPath(gSaveSelected, path)) return;
    const bool mail = gSaveKind == SAVE_KIND_EMAIL;
    const bool loaded = LoadGameFromFile(path, mail);
    RequestRedraw(false);
    if (!loaded) {
        // The panel may stay open only if the failed load changed nothing. Otherwise the game in
        // memory can no longer be played on, and the start screen takes over.
        if (LoadLeftGameUnchanged()) {
            ShowLoadRefusal(chosen->name);
            return;
        }
        SetGameMode(MODE_START, true);
        return;
    }
    if (!mail) {
        if (gPreBattleReview) {
            SetGameMode(MODE_FORCES, true);
            return;
        }
        DrawAllUnits(0, 1);
        SetGameMode(gInScenarioEditor ? MODE_EDITOR_SCENARIO_MAP : MODE_BATTLE_MAP, true);
        return;
    }
    const int32_t next = FindNextPlayer();
    SetGameMode(MODE_START, true);
    // Set before the name check and taken back when there is no next player or the check fails, so
    // that the start screen is not left in a mail game.
    gEmailGame = 1;
    if (next < 0 || !CheckPlayerName(next)) {
        gEmailGame = 0;
        return;
    }
    if (EndPlayerTurn(false) < 0) StartNewTurn(true);
}

// Sorts from entry first to the end; entries before it stay in place. The comparison goes by byte
// value, so capitals come before small letters, and a missing name sorts as an empty one.
void SortSaveFiles(uint16_t first) {
    std::sort(gSaveFiles + first, gSaveFiles + gSaveFileCount, [](const FileEntry& a, const FileEntry& b) {
        return std::strcmp(a.name ? a.name : "", b.name ? b.name : "") < 0;
    });
}

void ReadDescriptions(uint8_t kind) {
    char path[kPathMax];
    for (uint16_t i = 0; i < gSaveFileCount; ++i) {
        FileEntry& entry = gSaveFiles[i];
        // Entries that already have a description are passed over, so adding a second kind to the
        // list neither reads them again nor loses their text.
        if (entry.newFile || !entry.name || (entry.attributes & FILE_ATTR_DIRECTORY) || entry.description) continue;
        if (!MakeKindPath(kind, entry.name, path)) continue;
        // A scenario file holds no description at offset 52: the editor lists its own text.
        entry.description =
            kind == SAVE_KIND_SCENARIO ? ReadScenarioDescription(path, nullptr) : ReadSaveDescription(path);
    }
}

void DrawLoadSaveBackground() {
    DrawPanelOverScreen(gLoadSaveReturnMode == MODE_START, &gLoadSaveShapes, 194, 78, 60);
}

// The order of the tests matters: the editor comes before a mail game, and a mail game before a
// campaign. Campaign saves are told apart only when saving; when loading, BuildListForMode adds
// them to the ordinary games.
uint8_t ListKind() {
    if (gInScenarioEditor) return SAVE_KIND_SCENARIO;
    if (gEmailGame) return SAVE_KIND_EMAIL;
    if (gSaveMode) return gCampaignActive ? SAVE_KIND_CAMPAIGN : SAVE_KIND_GAME;
    return SAVE_KIND_GAME;
}

void BuildListForMode() {
    const uint8_t kind = ListKind();
    BuildSaveFileList(kind, true);
    // Loading lists campaign games beside ordinary ones, in one order by name.
    if (!gSaveMode && kind == SAVE_KIND_GAME) BuildSaveFileList(SAVE_KIND_CAMPAIGN, false);
}

void LoadSaveHover() {
    if (gActiveButton == gLastHoverButton) return;
    const int16_t left = gLastHoverButton;
    const int16_t active = gActiveButton;
    // Recorded before anything is drawn, because DrawSaveRowName reads it to pick the colour. The
    // row just left thereby goes back to green unless it is the chosen one.
    SetLastHoverButton(active);
    if (left >= 0 && left < LOADSAVE_COUNT && (gLoadSaveList[left].flags & HS_SHOWN)) DrawButton(left);
    if (IsRow(active) && (gLoadSaveList[active].flags & HS_SHOWN)) {
        const HotspotRecord& record = gLoadSaveList[active];
        // The shape covers the row, so the name has to be printed again on top of it.
        DrawShape(&gBackDesc, &gGameFuncShapes, 1, record.x1, record.y1);
        DrawSaveRowName(active);
    } else if (active == LOADSAVE_OK || active == LOADSAVE_CANCEL || active == LOADSAVE_PAGE_UP ||
               active == LOADSAVE_PAGE_DOWN) {
        // The frame and the help are drawn with the previous button on record. The active one is
        // put back afterwards, or the next move would redraw the wrong button as the one left.
        SetLastHoverButton(left);
        DrawHoverFrame();
        ShowButtonHelp();
        SetLastHoverButton(active);
    } else {
        HideTooltip();
    }
}

void DrawSaveRowName(int16_t index) {
    const int32_t entry = gSaveListTop + index;
    if (!IsRow(index) || entry >= gSaveFileCount || !gSaveFiles[entry].name) return;
    const HotspotRecord& record = gLoadSaveList[index];
    // The hover is compared by record number and the choice by entry number. The two differ as
    // soon as the list is paged.
    const bool lit = index == gLastHoverButton || entry == gSaveSelected;
    SetTextColorIndex(lit ? TEXT_COLOR_BRIGHT_YELLOW : TEXT_COLOR_GREEN);
    PrintXY(record.x1 + kRowTextX, record.y1 + kRowTextY, &gBackDesc, "%s", gSaveFiles[entry].name);
    SetTextColorIndex(0);
}

// When loading, the first click chooses and a quick second one loads. When saving, a click on a
// new choice opens the name entry, and a click on the file already chosen saves over it, however
// long ago the first click was.
void SaveRowClick() {
    if (!IsRow(gActiveButton)) return;
    // The record number serves as the row number because the rows stand first in gLoadSaveList.
    const int16_t entry = static_cast<int16_t>(gSaveListTop + gActiveButton);
    if (entry >= gSaveFileCount) return;
    // Kept before the choice is overwritten, as it later tells a new choice from a click on the
    // same file.
    const int16_t previous = gSaveSelected;
    const uint32_t now = Now();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 it
    // gives 10.
    const bool again = entry == gLastRowEntry && now - gLastRowClick < kDoubleClickMs;
    gLastRowClick = now;
    gLastRowEntry = entry;
    gSaveSelected = entry;
    SetListButtonActive(gLoadSaveList, LOADSAVE_OK, true);
    RedrawRows();
    ShowChosenDescription();
    if (!gSaveMode) {
        if (again) LoadChosenGame();
        return;
    }
    const FileEntry& chosen = gSaveFiles[entry];
    // The new-file entry always asks for a name, even when it was already chosen, since it stands
    // for no file.
    if (chosen.newFile || entry != previous) {
        AskSaveNameAndSave();
        return;
    }
    // A second click on the chosen file saves over it as it stands.
    if (chosen.name) SaveUnderName(chosen.name);
}

void LoadSaveOk() {
    if (!ChosenEntry()) return;
    if (gSaveMode) {
        AskSaveNameAndSave();
    } else {
        LoadChosenGame();
    }
}

void SetOkTooltip() {
    HotspotRecord& ok = gLoadSaveList[LOADSAVE_OK];
    ok.text = gGameMode == MODE_SAVE_GAME ? 235 : gGameMode == MODE_LOAD_GAME ? 236 : 121;
}

// Reads gLoadSaveReturnMode, so it must run after the return mode is settled and before anything
// is printed into the boxes.
void ChooseTextBoxes() {
    const bool fromStart = gLoadSaveReturnMode == MODE_START;
    gDescriptionBox = fromStart ? 101 : 102;
    gNameBox = fromStart ? 103 : 104;
}

// --- The options panel ---

bool IsOptionItem(int16_t record) {
    return record >= LOADSAVE_OPTION_QUIT_GAME && record <= LOADSAVE_OPTION_LEAVE;
}

void DrawOptionItem(int16_t index) {
    if (!IsOptionItem(index)) return;
    const HotspotRecord& record = gLoadSaveOptionsList[index];
    ClearBox(kOptionBoxes[index]);
    const bool lit = index == gLastHoverButton || index == gOptionChoice;
    // Grey comes first: a disabled item stays grey even under the mouse.
    SetTextColorIndex(!(record.flags & HS_ENABLED) ? TEXT_COLOR_GREY
                      : lit                        ? TEXT_COLOR_BRIGHT_YELLOW
                                                   : TEXT_COLOR_GREEN);
    PrintXY(record.x1 + kRowTextX, record.y1 + kRowTextY, &gBackDesc, "%s", GuiText(record.text));
    SetTextColorIndex(0);
}

void RedrawOptionItems() {
    for (int16_t item = LOADSAVE_OPTION_QUIT_GAME; item <= LOADSAVE_OPTION_LEAVE; ++item) DrawOptionItem(item);
}

void OptionHover() {
    if (gActiveButton == gLastHoverButton) return;
    const int16_t left = gLastHoverButton;
    const int16_t active = gActiveButton;
    // Recorded first, so that DrawOptionItem paints the item just left in its normal colour and
    // the new one lit.
    SetLastHoverButton(active);
    if (IsOptionItem(left)) DrawOptionItem(left);
    if (left == LOADSAVE_OPTION_OK || left == LOADSAVE_OPTION_BACK) DrawButton(left);
    if (IsOptionItem(active)) {
        DrawOptionItem(active);
    } else if (active == LOADSAVE_OPTION_OK || active == LOADSAVE_OPTION_BACK) {
        DrawHoverFrame();
    } else {
        HideTooltip();
    }
}

// Carries out an option, from a double click or from OK. Every option but the last changes the
// screen at once; leaving the program asks first.
void PerformOption(int16_t choice) {
    switch (choice) {
        case LOADSAVE_OPTION_QUIT_GAME:
            // In a running network game the other players are told before the screen changes, and
            // the player goes to the multiplayer screen instead of the start screen.
            if (IsNetworkGame() && !gNetworkGameEnded) {
                MessagePlayerQuit(gLocalPlayer, false);
                gLaunchedByLobby = 1;
                SetGameMode(MODE_MULTIPLAYER, true);
            } else {
                SetGameMode(MODE_START, true);
            }
            return;
        case LOADSAVE_OPTION_LOAD_GAME:
            SetGameMode(MODE_LOAD_GAME, true);
            return;
        case LOADSAVE_OPTION_SAVE_GAME:
            SetGameMode(MODE_SAVE_GAME, true);
            return;
        case LOADSAVE_OPTION_LEAVE:
            // Only an answer of 1 ends the program; after anything else the panel is drawn again.
            if (ShowRequester(GuiText(265), true) == 1) {
                MessagePlayerQuit(gLocalPlayer, true);
                EndGame(__LINE__, "LoadSave");
            } else {
                RequestRedraw(false);
            }
            return;
        default:
            return;
    }
}

void OptionItemClick() {
    const int16_t item = gActiveButton;
    // A disabled item can neither be chosen nor run, which keeps saving and loading out of a
    // network game.
    if (!IsOptionItem(item) || !(gLoadSaveOptionsList[item].flags & HS_ENABLED)) return;
    const uint32_t now = Now();
    // The first click makes the item the choice, and a second one on it within the double-click
    // time runs it. A slower click only chooses it again.
    const bool again = item == gOptionChoice && now - gLastOptionClick < kDoubleClickMs;
    gLastOptionClick = now;
    if (again) {
        PerformOption(item);
        return;
    }
    gOptionChoice = item;
    for (int16_t other = LOADSAVE_OPTION_QUIT_GAME; other <= LOADSAVE_OPTION_LEAVE; ++other) {
        HotspotRecord& record = gLoadSaveOptionsList[other];
        // The mark is taken off all the other items, so at most one is selected.
        record.flags = other == item ? record.flags | HS_SELECTED : record.flags & ~HS_SELECTED;
    }
    SetListButtonActive(gLoadSaveOptionsList, LOADSAVE_OPTION_OK, true);
    RedrawOptionItems();
    DrawListButton(gLoadSaveOptionsList, LOADSAVE_OPTION_OK);
}

void OptionOk() {
    if (gOptionChoice >= 0) PerformOption(gOptionChoice);
}

}  // namespace

// The position of a record is its LOADSAVE_ number, so the order must match those constants. OK
// starts with the disabled look until an entry is chosen. The last record before the end covers
// the whole 800 by 600 screen and has only a hover handler, which hides the tooltip when the mouse
// is on nothing else.
HotspotRecord gLoadSaveList[LOADSAVE_COUNT + 1] = {
    Row(0),
    Row(1),
    Row(2),
    Row(3),
    Row(4),
    Row(5),
    Row(6),
    Row(7),
    {HS_ENABLED | HS_SHOWN, 556, 233, 574, 243, 110, 108, 0, nullptr, nullptr, PageSaveFileListUp, nullptr,
     LoadSaveHover},
    {HS_ENABLED | HS_SHOWN, 556, 434, 574, 444, 109, 109, 0, nullptr, nullptr, PageSaveFileListDown, nullptr,
     LoadSaveHover},
    {HS_NO_HOVER, 230, 99, 547, 211, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HS_SHOWN | HS_DISABLED_LOOK, 513, 470, 539, 496, 98, 235, 0, nullptr, nullptr, LoadSaveOk, nullptr, LoadSaveHover},
    {HS_ENABLED | HS_SHOWN, 552, 470, 578, 496, 88, 110, 0, nullptr, nullptr, LeaveLoadSaveScreen, nullptr,
     LoadSaveHover},
    {HS_ENABLED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, LoadSaveHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The four items come first, in the order that kOptionBoxes and PerformOption rely on. OK starts
// disabled, as there is no choice yet.
HotspotRecord gLoadSaveOptionsList[LOADSAVE_OPTION_COUNT + 1] = {
    Item(426, 207, 239),
    Item(215, 207, 236),
    Item(215, 242, 235),
    Item(426, 242, 169),
    {HS_SHOWN | HS_DISABLED_LOOK, 501, 287, 526, 322, 98, -1, 0, nullptr, nullptr, OptionOk, nullptr, OptionHover},
    {HS_ENABLED | HS_SHOWN, 540, 287, 565, 322, 88, -1, 0, nullptr, nullptr, LeaveLoadSaveOptionsScreen, nullptr,
     OptionHover},
    {HS_ENABLED, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, OptionHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

void ResetLoadSaveState() {
    // The entries are freed before the array is zeroed, because zeroing would lose the pointers to
    // their texts.
    FreeFileEntries(gSaveFiles, gSaveFileCount);
    std::memset(gSaveFiles, 0, sizeof gSaveFiles);
    gSaveFileCount = 0;
    gSaveListTop = 0;
    gSaveSelected = -1;
    gSaveMode = 0;
    gSaveKind = SAVE_KIND_GAME;
    gLoadSaveReturnMode = MODE_START;
    gOptionChoice = -1;
    gLastRowEntry = -1;
}

// Writes the path of an entry to out, which must hold kPathMax characters. The result is false for
// an index outside the list and for the new-file entry, which has no file behind it.
bool GetSaveEntryPath(int16_t entry, char* out) {
    if (entry < 0 || entry >= gSaveFileCount) return false;
    const FileEntry& file = gSaveFiles[entry];
    // Ordinary and campaign games share the save folder, so one list of both needs no kind.
    return !file.newFile && file.name && MakeKindPath(gSaveKind, file.name, out);
}

// Fills the list with the files of one kind. With fresh false they are added to those already
// listed, but when saving the list always starts anew. A kind that is unknown or has no extension
// leaves the list as it was.
void BuildSaveFileList(uint8_t kind, bool fresh) {
    if (kind >= kSaveKinds || !gSaveExtensions[kind][0]) return;
    if (fresh || gSaveMode) {
        FreeFileEntries(gSaveFiles, gSaveFileCount);
        std::memset(gSaveFiles, 0, sizeof gSaveFiles);
        gSaveFileCount = 0;
    }
    // The new-file entry takes index 0 before the files are read in, so they are appended after it
    // and the sort can start at 1.
    if (gSaveMode && gSaveFileCount == 0) {
        FileEntry& entry = gSaveFiles[0];
        entry.name = CopyText(GuiText(266));
        entry.newFile = 1;
        gSaveFileCount = 1;
    }
    char pattern[kSaveExtensionSize + 2];
    std::snprintf(pattern, sizeof pattern, "*%s", gSaveExtensions[kind]);
    // Files go in behind the entries already there, and only the room that is left is offered, so
    // the array cannot overflow.
    gSaveFileCount =
        static_cast<uint16_t>(gSaveFileCount + ListFiles(gSaveFiles + gSaveFileCount,
                                                         static_cast<uint16_t>(kSaveFileCapacity - gSaveFileCount),
                                                         KindFolder(kind), pattern, false));
    // One order by name over the whole list; the new-file entry stays first.
    SortSaveFiles(gSaveMode ? 1 : 0);
    ReadDescriptions(kind);
    gSaveListTop = 0;
    gSaveKind = kind;
    UpdateRows();
    RequestRedraw(false);
}

void EnterLoadSaveScreen() {
    SetHotspotList(gLoadSaveList);
    gActiveButton = -1;
    SetLastHoverButton(-1);
    if (gLastGameMode == MODE_MESSAGE_WINDOW) {
        const uint8_t editor = gInScenarioEditor;
        gInScenarioEditor = 0;
        BuildListForMode();
        gInScenarioEditor = editor;
        return;
    }
    // Coming back from a passing window keeps the list, the choice and the return mode. Going on
    // would take that window for the screen to return to.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_REQUESTER || gLastGameMode == MODE_TEXT_ENTRY) return;
    SetOkTooltip();
    if (gLastGameMode == MODE_LOADSAVE_OPTIONS) {
        // The options panel is only a step on the way here, so outside the editor the return goes
        // to the screen that panel was opened from. In the editor it goes back to the options
        // panel itself.
        gLoadSaveReturnMode = gInScenarioEditor ? gLastGameMode : gOptionsReturnMode;
    } else {
        gLoadSaveReturnMode = gLastGameMode;
    }
    // The mode must name a real screen, as leaving the panel and finishing a save both switch to
    // it.
    if (gLoadSaveReturnMode == 0 || gLoadSaveReturnMode >= MODE_COUNT) gLoadSaveReturnMode = MODE_START;
    ChooseTextBoxes();
    // Set before the list is built: the kind of the list, the new-file entry and the sort all
    // depend on it.
    gSaveMode = gGameMode != MODE_LOAD_GAME;
    gSaveSelected = -1;
    BuildListForMode();
    DrawLoadSaveBackground();
    SetListButtonActive(gLoadSaveList, LOADSAVE_OK, false);
    gSaveDescription[0] = '\0';
    gLastRowEntry = -1;
    gSaveListTop = 0;
    UpdateRows();
    RequestRedraw(false);
}

// Draws only when something has asked for it. The background comes first, since restoring it wipes
// the description and the buttons, which are then drawn over it.
void DrawLoadSaveScreen() {
    if (!gFrameDirty) return;
    RestoreScreen();
    PrintBox(gDescriptionBox, "%s", gSaveDescription);
    DrawHotspotList(gLoadSaveList);
    gFrameDirty = 0;
}

void LeaveLoadSaveScreen() {
    HideTooltip();
    uint32_t mode = gLoadSaveReturnMode;
    // A return to the current mode or to none would leave the player on this panel, so the start
    // screen is used.
    if (mode == gGameMode || mode == 0) mode = MODE_START;
    SetGameMode(mode, true);
    RequestRedraw(false);
}

void PageSaveFileListUp() {
    // Stops at the first entry: from entry 5 a page of eight up gives 0, not -3.
    const int16_t top = static_cast<int16_t>(std::max(0, gSaveListTop - kSaveRows));
    if (top == gSaveListTop) return;
    gSaveListTop = top;
    RedrawRows();
}

void PageSaveFileListDown() {
    // The last page stays full. With 20 entries the list goes no further than entry 12, so a page
    // down from entry 8 moves by four; a list that fits in the rows does not move.
    const int16_t most = static_cast<int16_t>(std::max(0, gSaveFileCount - kSaveRows));
    const int16_t top = static_cast<int16_t>(std::min<int32_t>(gSaveListTop + kSaveRows, most));
    if (top == gSaveListTop) return;
    gSaveListTop = top;
    RedrawRows();
}

void EnterLoadSaveOptionsScreen() {
    SetHotspotList(gLoadSaveOptionsList);
    DrawPanelOverScreen(false, &gGameFuncShapes, 194, 184, 60);
    const uint32_t from = gLastGameMode;
    // After a passing window the choice and the active buttons are kept as they were; only the
    // list and the panel are set up again.
    if (from == MODE_WAIT || from == MODE_REQUESTER || from == MODE_TEXT_ENTRY || from == MODE_MESSAGE_WINDOW) return;
    gOptionChoice = -1;
    SetListButtonActive(gLoadSaveOptionsList, LOADSAVE_OPTION_OK, false);
    for (int16_t item = LOADSAVE_OPTION_QUIT_GAME; item <= LOADSAVE_OPTION_LEAVE; ++item) {
        gLoadSaveOptionsList[item].flags &= static_cast<uint16_t>(~HS_SELECTED);
    }
    const bool network = IsNetworkGame();
    if (network) DebugPrint("Set LOADSAVE_OPTION_SAVE_GAME false\nSet LOADSAVE_OPTION_LOAD_GAME false\n");
    // A network game can neither load nor save from here. A mail game may load, but not save.
    SetListButtonActive(gLoadSaveOptionsList, LOADSAVE_OPTION_LOAD_GAME, !network);
    SetListButtonActive(gLoadSaveOptionsList, LOADSAVE_OPTION_SAVE_GAME, !network && !gEmailGame);
    RequestRedraw(false);
}

void DrawLoadSaveOptionsScreen() {
    RestoreScreen();
    DrawHotspotList(gLoadSaveOptionsList);
}

void LeaveLoadSaveOptionsScreen() {
    RequestRedraw(false);
    uint32_t mode = gOptionsReturnMode;
    if (gEmailGame && mode == MODE_SAVE_GAME) mode = MODE_START;
    // An unusable return mode, or this panel itself, falls back to the battle map, so that leaving
    // never opens the panel again.
    if (mode == 0 || mode >= MODE_COUNT || mode == MODE_LOADSAVE_OPTIONS) mode = MODE_BATTLE_MAP;
    SetGameMode(mode, true);
}
