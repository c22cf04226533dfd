// The load and save screens (one panel in three game modes: saving a game, loading one, and the
// scenario editor's save) and the options panel over the battle map.
#pragma once

#include <cstdint>

#include "Gamefile.h"
#include "Hotspot.h"

constexpr int kSaveFileCapacity = 500;
constexpr int kSaveRows = 8;
// A typed file name holds at most this many characters.
constexpr int kSaveNameMax = 20;

// The records of the load and save panel.
enum LoadSaveRecord : int16_t {
    LOADSAVE_FIRST_ROW = 0,
    LOADSAVE_PAGE_UP = 8,
    LOADSAVE_PAGE_DOWN = 9,
    LOADSAVE_DESCRIPTION = 10,
    LOADSAVE_OK = 11,
    LOADSAVE_CANCEL = 12,
    LOADSAVE_SCREEN = 13,
    LOADSAVE_COUNT = 14,
};

// The items of the options panel.
enum LoadSaveOption : int16_t {
    LOADSAVE_OPTION_QUIT_GAME = 0,
    LOADSAVE_OPTION_LOAD_GAME = 1,
    LOADSAVE_OPTION_SAVE_GAME = 2,
    LOADSAVE_OPTION_LEAVE = 3,
    LOADSAVE_OPTION_OK = 4,
    LOADSAVE_OPTION_BACK = 5,
    LOADSAVE_OPTION_AREA = 6,
    LOADSAVE_OPTION_COUNT = 7,
};

extern FileEntry gSaveFiles[kSaveFileCapacity];
extern uint16_t gSaveFileCount;
extern int16_t gSaveListTop;
extern int16_t gSaveSelected;
extern uint8_t gSaveMode;  // 1 saving, 0 loading
extern uint8_t gSaveKind;  // SaveKind of the files listed
extern uint32_t gLoadSaveReturnMode;
extern int16_t gOptionChoice;
extern HotspotRecord gLoadSaveList[LOADSAVE_COUNT + 1];
extern HotspotRecord gLoadSaveOptionsList[LOADSAVE_OPTION_COUNT + 1];

void EnterLoadSaveScreen();
void DrawLoadSaveScreen();
void LeaveLoadSaveScreen();
void PageSaveFileListUp();
void PageSaveFileListDown();
// Lists the files of kind: fresh or saving starts a new list, loading and not fresh appends.
void BuildSaveFileList(uint8_t kind, bool fresh);
// The chosen entry's full path; false for the new-file entry or none.
bool GetSaveEntryPath(int16_t entry, char* out);

void EnterLoadSaveOptionsScreen();
void DrawLoadSaveOptionsScreen();
void LeaveLoadSaveOptionsScreen();

// Back to no list and no choice (tests).
void ResetLoadSaveState();
