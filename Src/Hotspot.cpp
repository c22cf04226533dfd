// Game modes (the screens and modal states) and the hotspot lists of their buttons.
#include "Hotspot.h"

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gui.h"
#include "Movie.h"
#include "Pending.h"
#include "TextBox.h"

// Holds the current game mode and the list of clickable records its screen works with. SetGameMode
// records the new mode and runs its entry function, which may install a list through
// SetHotspotList. ScanButtons then matches mouse messages against that list and calls the record's
// callbacks, which take no arguments and learn from gActiveButton which record was meant. A
// pressed record is noted twice, as HS_PRESSED in its flags and as its index in gPressedHotspot,
// so the two have to change together. A list has to end with an HS_END record, because nothing
// else stops the scan when no record takes the message.
uint32_t gGameMode = 0;
uint32_t gLastGameMode = 0;
HotspotRecord* gHotspotList = nullptr;
int16_t gHotspotCount = 0;
int16_t gActiveButton = -1;
int16_t gPressedHotspot = -1;

// The campaign text lies over the bare map view and takes no clicks; the list stays installed.
static void EnterCampaignTextMode() {
    // An index test against -1 fails for every index, so ToggleButtonSelected, SetButtonActive and
    // SetButtonShown leave the list alone in this mode.
    gHotspotCount = -1;
}

static ModeEntry DefaultModeEntry() {
    return SelectMainButtonBar;
}

// Screens fill their slot as they are built; a null slot runs nothing.
ModeEntry gModeEntries[MODE_COUNT] = {
    /* 0 */ nullptr,
    /* 1 MODE_CAMPAIGN_TEXT */ EnterCampaignTextMode,
    /* 2 MODE_START */ EnterStartScreen,
    /* 3 MODE_TEXT_SCREEN */ EnterTextScreen,
    /* 4 MODE_EMAIL_GAME */ EnterEmailGameScreen,
    /* 5 MODE_BATTLE_MAP */ SelectMainButtonBar,
    /* 6 MODE_PURCHASE */ EnterBuyScreen,
    /* 7 MODE_UPGRADE */ EnterBuyScreen,
    /* 8 MODE_EDITOR_PURCHASE */ EnterBuyScreen,
    /* 9 MODE_SAVE_GAME */ EnterLoadSaveScreen,
    /* 10 MODE_LOAD_GAME */ EnterLoadSaveScreen,
    /* 11 MODE_SAVE_SCENARIO */ EnterLoadSaveScreen,
    /* 12 MODE_LOADSAVE_OPTIONS */ EnterLoadSaveOptionsScreen,
    /* 13: never entered */ nullptr,
    /* 14 MODE_TURN_BRIEFING */ EnterTurnBriefingScreen,
    /* 15 MODE_SCENARIO_END */ EnterScenarioEndScreen,
    /* 16 MODE_AFTER_BATTLE */ SelectMainButtonBar,
    /* 17 MODE_DOSSIER */ EnterDossierScreen,
    /* 18 MODE_HIGH_SCORES */ EnterHighScoreScreen,
    /* 19 */ nullptr,
    /* 20 MODE_INSPECT_UNIT */ EnterInspectUnitScreen,
    /* 21: never entered */ EnterScenarioSelectScreen,
    /* 22 MODE_SCENARIO_SELECT */ EnterScenarioSelectScreen,
    /* 23 MODE_CAMPAIGN_SELECT */ EnterCampaignScreen,
    /* 24 */ nullptr,
    /* 25 MODE_FORCES */ EnterForcesScreen,
    /* 26 MODE_DEPLOY */ EnterDeployMode,
    /* 27 */ nullptr,
    /* 28 MODE_REQUESTER */ EnterRequesterMode,
    /* 29: no entry */ nullptr,
    /* 30 */ nullptr,
    /* 31 MODE_UNIT_INFO */ EnterUnitInfoScreen,
    /* 32 */ nullptr,
    /* 33 MODE_MESSAGE_WINDOW */ EnterMessageWindowMode,
    /* 34 MODE_AIR_MISSION_MENU */ OpenAirMissionMenu,
    /* 35 MODE_AIR_MISSION_FLIGHT */ SelectMainButtonBar,
    /* 36 MODE_AIR_MISSION_TARGET */ SelectMainButtonBar,
    /* 37 MODE_AIR_SUPREMACY */ OpenAirSupremacyScreen,
    /* 38 */ nullptr,
    /* 39 */ nullptr,
    /* 40 */ nullptr,
    /* 41 */ nullptr,
    /* 42 */ nullptr,
    /* 43 */ nullptr,
    /* 44 */ nullptr,
    /* 45 */ nullptr,
    /* 46 */ nullptr,
    /* 47 MODE_EDITOR_DEPLOY */ EnterDeployMode,
    /* 48 */ nullptr,
    /* 49 */ nullptr,
    /* 50 MODE_EDITOR_PLACE */ EnterDeployMode,
    /* 51 */ nullptr,
    /* 52 */ nullptr,
    /* 53 MODE_MOVIE */ EnterMovieMode,
};

void ResetGameModes() {
    // No screen has the number 0, so the next switch to a real mode passes SetGameMode's test for
    // an unchanged mode.
    gGameMode = 0;
    gLastGameMode = 0;
    gHotspotList = nullptr;
    gHotspotCount = 0;
    gActiveButton = -1;
    gPressedHotspot = -1;
}

void SetGameMode(uint32_t mode, bool drawNow) {
    // Entering the current mode again does nothing, so its entry function does not run a second
    // time.
    if (mode == gGameMode) return;
    gDirtyOverflow = 1;
    SetCursorShape(0);
    HideTooltip();
    // Both modes are set before the entry function runs, since an entry may read them:
    // EnterInspectUnitScreen looks at gLastGameMode to see where it was entered from.
    gLastGameMode = gGameMode;
    gGameMode = mode;
    // Mode 0 and numbers from MODE_COUNT (54) up lie outside the table and get the main button
    // bar.
    ModeEntry entry = mode >= 1 && mode < MODE_COUNT ? gModeEntries[mode] : DefaultModeEntry();
    if (entry) entry();
    if (drawNow) RequestRedraw(true);
}

// Swaps the two modes, so a second call leads back: in mode 20 entered from 5 it goes to 5 and
// leaves 20 as the last mode. The closing assignment keeps this true even if the entry function
// changed gLastGameMode.
void RestorePreviousGameMode() {
    uint32_t current = gGameMode;
    gRedrawNeeded = 1;
    SetGameMode(gLastGameMode, false);
    gLastGameMode = current;
}

// The HS_END record is not counted, so an index that passes the range tests cannot reach it.
static int16_t CountHotspots(const HotspotRecord* list) {
    int16_t count = 0;
    while (count < INT16_MAX && !(list[count].flags & HS_END)) ++count;
    return count;
}

void SetHotspotList(HotspotRecord* list) {
    if (list == gHotspotList) return;
    // The records outlive their time on screen, so a button still held would come back pressed
    // with its list. This has to happen while gHotspotList still points to the old list.
    if (gPressedHotspot != -1 && gHotspotList && gPressedHotspot < gHotspotCount) {
        gHotspotList[gPressedHotspot].flags &= ~HS_PRESSED;
    }
    gPressedHotspot = -1;
    gHotspotList = list;
    gHotspotCount = list ? CountHotspots(list) : 0;
}

static bool Contains(const HotspotRecord& r, int16_t x, int16_t y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// Needs an installed list and a gPressedHotspot other than -1. The index is cleared last because
// the flag and the redraw still use it.
static void ReleasePressed() {
    PlaySfxIfEnabled(1, false);
    gHotspotList[gPressedHotspot].flags &= ~HS_PRESSED;
    DrawButton(gPressedHotspot);
    gPressedHotspot = -1;
}

// The mouse-move case of a scan, on gActiveButton. Returns true when handled, false when the
// record is passed over.
static bool ScanMouseMove() {
    HotspotRecord& record = gHotspotList[gActiveButton];
    bool enabled = record.flags & HS_ENABLED;
    // While the left button is held the press follows the mouse: the former button is let go here
    // and the enabled one under the pointer is pressed below. No onClick runs on this path.
    if (gPressedHotspot != -1 && gPressedHotspot != gActiveButton && enabled) ReleasePressed();
    if (gLeftButtonDown && enabled && !(record.flags & HS_PRESSED)) {
        gPressedHotspot = gActiveButton;
        record.flags |= HS_PRESSED;
        DrawButton(gActiveButton);
    }
    // Returning false lets the scan go on to a record lying behind this one.
    if (record.flags & HS_NO_HOVER) return false;
    if (record.onHover) record.onHover();
    return true;
}

// A record that captures the mouse (a slider thumb) keeps every move while the left button
// holds it, wherever the mouse goes.
static bool IsCapturing() {
    return gPressedHotspot >= 0 && gPressedHotspot < gHotspotCount &&
           (gHotspotList[gPressedHotspot].flags & HS_CAPTURE) && gLeftButtonDown;
}

// Returns true when a record took the message. Records are tried in list order and the first to
// take it wins, so small buttons must come before a larger area that covers them.
bool ScanButtons(uint32_t message, int16_t x, int16_t y) {
    gActiveButton = -1;
    if (!gHotspotList) {
        DebugPrint("ERROR : bad hotspotlist in scanbuttons \n");
        return false;
    }
    HotspotRecord* list = gHotspotList;
    if (message == MSG_MOUSEMOVE && IsCapturing()) {
        gActiveButton = gPressedHotspot;
        ScanMouseMove();
        return true;
    }
    for (int16_t i = 0; !(list[i].flags & HS_END); ++i) {
        HotspotRecord& record = list[i];
        if (!Contains(record, x, y)) continue;
        // A disabled button that is shown still swallows a click, so the click does not reach what
        // lies behind; a hidden or HS_NO_HOVER one is passed over. Moves and hit tests treat
        // disabled records as found.
        if (!(record.flags & HS_ENABLED) && message != MSG_MOUSEMOVE && message != SCAN_HIT_TEST) {
            if ((record.flags & HS_SHOWN) && !(record.flags & HS_NO_HOVER)) return true;
            continue;
        }
        // Set before any callback runs. A callback may switch screens and lists, so the scan
        // returns right after one and reads nothing more from the record.
        gActiveButton = i;
        switch (message) {
            case SCAN_HIT_TEST:
                return true;
            case SCAN_AUTO_REPEAT:
                if ((record.flags & HS_ACT_ON_PRESS) && record.onClick) record.onClick();
                return true;
            case MSG_LBUTTONDOWN:
                PlaySfxIfEnabled(1, false);
                record.flags |= HS_PRESSED;
                DrawButton(i);
                // Noted before onClick, so that SetHotspotList can still clear the pressed flag if
                // the callback installs another list.
                gPressedHotspot = i;
                if ((record.flags & HS_ACT_ON_PRESS) && record.onClick) record.onClick();
                return true;
            case MSG_LBUTTONUP:
                record.flags &= ~HS_PRESSED;
                DrawButton(i);
                gPressedHotspot = -1;
                // An HS_ACT_ON_PRESS record acted when the button went down, so its release is
                // only swallowed. A record without onClick lets the release pass to the one behind
                // it.
                if (record.onClick) {
                    if (!(record.flags & HS_ACT_ON_PRESS)) record.onClick();
                    return true;
                }
                break;
            case MSG_RBUTTONDOWN:
                if (record.onRightClick) {
                    record.onRightClick();
                    return true;
                }
                break;
            case MSG_MOUSEMOVE:
                if (ScanMouseMove()) return true;
                break;
            default:
                break;
        }
        gActiveButton = -1;
    }
    if (message == MSG_MOUSEMOVE && gPressedHotspot != -1) ReleasePressed();
    return false;
}

void ToggleButtonSelected(int16_t index) {
    if (!gHotspotList || index < 0 || index >= gHotspotCount) return;
    gHotspotList[index].flags ^= HS_SELECTED;
    DrawButton(index);
}

// Keeps HS_ENABLED and HS_DISABLED_LOOK opposite to each other. Nothing is redrawn here, so the
// caller has to see to that.
static void SetRecordActive(HotspotRecord& record, bool on) {
    if (on) {
        record.flags = (record.flags | HS_ENABLED) & ~HS_DISABLED_LOOK;
    } else {
        record.flags = (record.flags | HS_DISABLED_LOOK) & ~HS_ENABLED;
    }
}

void SetButtonActive(int16_t index, bool on) {
    if (!gHotspotList || index < 0 || index >= gHotspotCount) {
        DebugPrint("ERROR bad button set active \n");
        return;
    }
    SetRecordActive(gHotspotList[index], on);
}

void SetListButtonActive(HotspotRecord* list, int16_t index, bool on) {
    // The list need not be the installed one, so its length is counted afresh instead of taken
    // from gHotspotCount.
    if (!list || index < 0 || index >= CountHotspots(list)) {
        DebugPrint("ERROR bad button set active \n");
        return;
    }
    SetRecordActive(list[index], on);
}

// Only HS_SHOWN changes: an enabled record still takes clicks while it is hidden.
void SetButtonShown(int16_t index, bool on) {
    if (!gHotspotList || index < 0 || index >= gHotspotCount) return;
    if (on) {
        gHotspotList[index].flags |= HS_SHOWN;
    } else {
        gHotspotList[index].flags &= ~HS_SHOWN;
    }
}
