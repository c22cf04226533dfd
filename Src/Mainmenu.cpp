// The battle map screen: the map picture under one of four button bars down the right edge, the
// two status lines, the sound knobs, the end of a turn and the way on after a battle.
#include "Mainmenu.h"

#include <algorithm>
#include <cstdio>

#include "Campaign.h"
#include "Cursor.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gui.h"
#include "Hex.h"
#include "MapClick.h"
#include "MapPicture.h"
#include "Music.h"
#include "Pending.h"
#include "Phase.h"
#include "Placement.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "Undo.h"
#include "Unit.h"

// Runs the battle map screen around gDisplayFlags, which ShownBar turns into one of four hotspot
// lists. SelectMainButtonBar installs that list and refreshes its buttons; the click and hover
// callbacks stored in the records then read gActiveButton to learn which record was hit. Changes
// of mode go out through SetGameMode, while changes of bar go through SwitchButtonBar or
// CloseSubBar, which install the list before asking for a redraw and rescanning the mouse.
// DrawMainScreen paints the map or the strategic map first, then the sound panel, the active
// objects and last the frame with its buttons. The knobs' rectangles in gBarBList are the working
// state of the sound controls, and the two levels are derived from them.
uint16_t gDisplayFlags = 0;
uint8_t gSummaryInBoxes = 0;
int16_t gMusicLevel = 15;
int16_t gEffectsLevel = 15;
// The game mode in which the options button was pressed, stored by MainBarClick before it changes
// the mode.
uint32_t gOptionsReturnMode = 0;

namespace {

constexpr uint16_t kButton = HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE | HS_DRAW_AFTER;
// Shown but without HS_ENABLED: the starting state of the undo and deploy buttons, until
// UpdateMainButtons finds a use for them.
constexpr uint16_t kButtonOff = HS_SHOWN | HS_DISABLED_LOOK | HS_DRAW_BEFORE | HS_DRAW_AFTER;
constexpr uint16_t kKnob = HS_ENABLED | HS_SHOWN | HS_CAPTURE | HS_DRAW_BEFORE | HS_DRAW_AFTER;
constexpr uint16_t kArea = HS_ENABLED;
// Closes every list, so each array is one longer than its usable records: gMainBarList has 17
// entries for MAINBAR_RECORDS = 16.
constexpr HotspotRecord kEndRecord = {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr int16_t kEndTurnArt = 77, kEndTurnHelp = 53;
constexpr int16_t kContinueArt = 98, kContinueHelp = 440;
constexpr int16_t kMainBarMarkArt = 105;  // record 0 of the main bar, and of no other bar

// The sound panel and its two scales, where the sound bar shows.
constexpr int32_t kSoundPanelX = 751, kSoundPanelY = 22;
constexpr int32_t kScaleX = 770, kMusicScaleY = 82, kEffectsScaleY = 332;

// A bar button: the same callbacks on every bar but for its click and hover.
constexpr HotspotRecord Button(uint16_t flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t art,
                               int16_t help, void (*click)(), void (*hover)()) {
    // The background callback is shared by the bars, so DrawBarButtonBackground has to look at
    // gHotspotList to tell which bar an index belongs to.
    return {flags, x1, y1, x2, y2, art, help, 0, DrawBarButtonBackground, DrawNothingAfter, click, nullptr, hover};
}
constexpr HotspotRecord MapArea(uint16_t flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2, void (*hover)()) {
    return {flags, x1, y1, x2, y2, -1, -1, 0, nullptr, nullptr, MapLeftClick, MapRightClick, hover};
}

// The chat box owns records 13 and 14: it shows and enables them while it is open.
void ChatEntryClick() {
    RunChatEntry();
}

}  // namespace

// The order must match MainBarButton, since MainBarClick and UpdateMainButtons address records by
// those values. The map area spans the full width, the button column included, and stands after
// the buttons.
HotspotRecord gMainBarList[17] = {
    Button(kButton, 762, 41, 787, 66, 105, 487, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 77, 787, 102, 69, 39, MainBarClick, MainBarButtonHover),
    Button(kButtonOff, 762, 113, 787, 138, 71, 40, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 149, 787, 174, 81, 45, MainBarClick, MainBarButtonHover),
    Button(kButtonOff, 762, 185, 787, 210, 78, 243, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 221, 787, 246, 89, 46, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 257, 787, 282, 76, 47, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 293, 787, 318, 75, 48, MainBarClick, MainBarButtonHover),
    Button(kButton | HS_BLINKS, 762, 329, 787, 354, 87, 51, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 365, 787, 390, 90, 50, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 401, 787, 426, 91, 60, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 437, 787, 462, kEndTurnArt, kEndTurnHelp, MainBarClick, MainBarButtonHover),
    Button(kButton, 762, 527, 787, 552, 83, 49, MainBarClick, MainBarButtonHover),
    Button(HS_DRAW_BEFORE, 20, 43, 334, 54, -1, -1, nullptr, nullptr),
    Button(HS_DRAW_BEFORE, 10, 576, 790, 594, -1, -1, ChatEntryClick, nullptr),
    MapArea(kArea, 0, 22, 799, 571, MainBarMapHover),
    kEndRecord,
};

// BarAClick switches on the position in this list, and UpdateBarAButtons uses the same positions
// for the selected looks; moving a record means changing both.
HotspotRecord gBarAList[9] = {
    Button(kButton, 762, 95, 787, 120, 129, 423, BarAClick, BarAButtonHover),
    Button(kButton, 762, 149, 787, 174, 102, 422, BarAClick, BarAButtonHover),
    Button(kButton, 762, 203, 787, 228, 85, 56, BarAClick, BarAButtonHover),
    Button(kButton, 762, 257, 787, 282, 84, 61, BarAClick, BarAButtonHover),
    Button(kButton, 762, 311, 787, 336, 82, 55, BarAClick, BarAButtonHover),
    Button(kButton, 762, 365, 787, 390, 139, 574, BarAClick, BarAButtonHover),
    Button(kButton, 762, 527, 787, 552, 98, 440, BarAClick, BarAButtonHover),
    MapArea(kArea, 0, 22, 799, 571, BarAMapHover),
    kEndRecord,
};

// The knobs' rectangles follow their levels (PlaceVolumeSliders); the tracks take the clicks.
HotspotRecord gBarBList[9] = {
    Button(kButton, 762, 41, 787, 66, 106, 441, BarBClick, BarBButtonHover),
    Button(kKnob, 760, kMusicKnobTop, 768, kMusicKnobTop + kKnobHeight, 111, -1, nullptr, DragVolumeKnob),
    {kArea, 760, 85, 799, 252, -1, -1, 0, nullptr, nullptr, VolumeTrackClick, VolumeTrackClick, DragVolumeKnob},
    Button(kButton, 762, 293, 787, 318, 107, 442, BarBClick, BarBButtonHover),
    Button(kKnob, 760, kEffectsKnobTop, 768, kEffectsKnobTop + kKnobHeight, 111, -1, nullptr, DragVolumeKnob),
    {kArea, 760, 337, 799, 502, -1, -1, 0, nullptr, nullptr, VolumeTrackClick, VolumeTrackClick, DragVolumeKnob},
    Button(kButton, 762, 527, 787, 552, 98, 440, BarBClick, BarBButtonHover),
    // No clicks reach the map while the sound bar shows; the hover still reads the hexes.
    {0, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, MapLeftClick, MapRightClick, BarBMapHover},
    kEndRecord,
};

// The two buttons repeat the art and help of the main bar's strategic map and minimal bar buttons.
// The map area here covers the whole 800 by 600 screen rather than stopping at the status lines.
HotspotRecord gBarDList[4] = {
    Button(kButton, 762, 420, 787, 444, 75, 48, BarDClick, BarDButtonHover),
    Button(kButton, 762, 450, 787, 474, 91, 60, BarDClick, BarDButtonHover),
    MapArea(kArea, 0, 0, 799, 599, BarDMapHover),
    kEndRecord,
};

namespace {

// The order of the tests matters because several bits can be set together: the view bar wins over
// the minimal bar, and that one over the sound bar. With BAR_SOUND and BAR_MINIMAL both set, the
// minimal bar shows and the sound bar comes back when the minimal bit is flipped off.
HotspotRecord* ShownBar() {
    if (gDisplayFlags & BAR_VIEW) return gBarAList;
    if (gDisplayFlags & BAR_MINIMAL) return gBarDList;
    if (gDisplayFlags & BAR_SOUND) return gBarBList;
    return gMainBarList;
}

bool SoundBarShows() {
    return ShownBar() == gBarBList;
}

// Works on the main bar's list even while another bar is installed, so its state is kept up to
// date behind the other bars.
void SetMainButton(int16_t index, bool on) {
    SetListButtonActive(gMainBarList, index, on);
}

void SetSelectedLook(HotspotRecord& record, bool on) {
    if (on)
        record.flags |= HS_SELECTED;
    else
        record.flags &= ~HS_SELECTED;
}

// Null when no unit is selected; callers test for it.
UnitRecord* SelectedUnit() {
    return gCurrentUnit == -1 ? nullptr : GetUnitPtr(gCurrentPlayer, gCurrentUnit);
}

// The player who sits at this machine may be told of the units that arrived for them.
bool IsLocalHuman(int32_t player) {
    // The range test also turns away player -1, which lets ShowArrivalNotice index gArrivalReport
    // with gCurrentPlayer afterwards.
    if (player < 0 || player >= kPlayers || IsComputerPlayer(static_cast<int16_t>(player))) return false;
    // Outside a network game any human player counts as local, since the players share the
    // machine.
    return player == gLocalPlayer || !IsNetworkGame() || gLocalPlayer == 255;
}

void ShowArrivalNotice() {
    if (!IsLocalHuman(gCurrentPlayer)) return;
    ArrivalReport& report = gArrivalReport[gCurrentPlayer];
    if (!report.any) return;
    // Cleared before the search, so the report is used up even if none of its units is on the map,
    // and returning to this screen does not repeat the notice.
    report.any = 0;
    // Stops at the first listed unit that is on the map: the view centers on it, it is selected,
    // and one message stands for the whole report.
    for (uint16_t index : report.units) {
        if (index >= kUnitsPerPlayer) continue;
        UnitRecord* unit = GetUnitPtr(gCurrentPlayer, index);
        if (!IsUnitOnMap(unit)) continue;
        CenterViewOnHex(unit->x, unit->y);
        SetUnitActive(unit->player, unit->index, true, false);
        const char* text = GetText(TEXT_GUI, 424);
        ShowRequester(text ? text : "", false);
        return;
    }
}

// The pixels of the sound panel under a rectangle of the screen, put back.
void RepaintSoundPanel(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (gAudioShapes.count < 2 || !gAudioShapes.frames[1].surface) return;
    const ShapeFrame& panel = gAudioShapes.frames[1];
    const int32_t px = kSoundPanelX + panel.xOffset, py = kSoundPanelY + panel.yOffset;
    // The rectangle's right and bottom are inclusive, the source rectangle's are exclusive, hence
    // the + 1. With panel offsets of 0, a knob at x 760 to 768 gives source columns 9 up to 18,
    // nine pixels wide. The min and max keep the source inside the panel's picture.
    Rect source{std::max(left - px, 0), std::max(top - py, 0),
                std::min(right + 1 - px, static_cast<int32_t>(panel.width)),
                std::min(bottom + 1 - py, static_cast<int32_t>(panel.height))};
    // A rectangle wholly beside the panel leaves an empty or inverted source, which must not reach
    // the blit.
    if (source.left >= source.right || source.top >= source.bottom) return;
    const int32_t x = px + source.left, y = py + source.top;
    BltClippedToBack(x, y, panel.surface, &source, BLT_WAIT);
    // Back to inclusive corners, so the dirty area is just what was copied.
    AddDirtyRect(x, y, x + source.right - source.left - 1, y + source.bottom - source.top - 1);
}

void DrawShapeAt(const ShapeTable& set, uint32_t frame, int32_t x, int32_t y) {
    // A set that lacks the frame draws nothing, so missing art leaves a gap instead of an index
    // past the end.
    if (frame >= set.count) return;
    DrawShape(&gBackDesc, &set, static_cast<int32_t>(frame), x + set.frames[frame].xOffset,
              y + set.frames[frame].yOffset);
}

void DrawSoundPanel() {
    DrawShapeAt(gAudioShapes, 1, kSoundPanelX, kSoundPanelY);
    DrawShapeAt(gAudioShapes, 0, kScaleX, kMusicScaleY);
    DrawShapeAt(gAudioShapes, 0, kScaleX, kEffectsScaleY);
}

// Moves the hotspot itself, so drawing and hit testing follow together. No limits are applied
// here; callers keep top within the track.
void PlaceKnob(HotspotRecord& knob, int32_t top) {
    knob.y1 = static_cast<int16_t>(top);
    knob.y2 = static_cast<int16_t>(top + kKnobHeight);
}

// The level of a knob top on a scale whose lowest band starts at base, kept within first..last.
int32_t KnobLevel(int32_t knobTop, int32_t base, int32_t first, int32_t last) {
    // Bands are 11 pixels high and the 8 is half the knob, so its middle is what gets compared.
    // Neighbouring bands share their edge, and counting down gives the shared top to the louder
    // level. For music (base 247), level 8 has its band at 159 to 170 and takes tops 151 to 162,
    // but 151 already went to level 9.
    for (int32_t level = 15; level >= 0; --level) {
        const int32_t bandTop = std::max(base - 11 * level, first);
        const int32_t bandBottom = std::min(bandTop + 11, last);
        if (bandTop - 8 <= knobTop && knobTop <= bandBottom - 8) return level;
    }
    // Reached only by a top outside the knob's travel, for music below 77 or above 244.
    return 10;
}

// What differs between the music and the effects control, so that clicking and dragging can share
// their code. The knob is an index into gBarBList; highest is the smaller y, since loud is at the
// top.
struct KnobTrack {
    int16_t knob;
    int32_t highest, lowest;  // knob tops
    int32_t (*level)(int32_t);
    int16_t* levelStore;
    void (*apply)(uint16_t);
};
const KnobTrack kMusicTrack{1, kMusicKnobTop, kMusicKnobLowest, MusicKnobLevel, &gMusicLevel, ChangeMusicVolume};
const KnobTrack kEffectsTrack{
    4, kEffectsKnobTop, kEffectsKnobLowest, EffectsKnobLevel, &gEffectsLevel, ChangeSoundVolume};

// A knob and the track beneath it lead to the same entry: records 1 and 2 for music, 4 and 5 for
// effects. Other records give null, and callers then do nothing.
const KnobTrack* TrackOfRecord(int16_t index) {
    if (index == 1 || index == 2) return &kMusicTrack;
    if (index == 4 || index == 5) return &kEffectsTrack;
    return nullptr;
}

// Reads the level back from the knob's place, so PlaceKnob must come first.
void ApplyKnob(const KnobTrack& track) {
    const int32_t level = track.level(gBarBList[track.knob].y1);
    *track.levelStore = static_cast<int16_t>(level);
    // Level 15 gives a volume of 90, the loudest this control sends.
    track.apply(static_cast<uint16_t>(level * 6));
}

// The hover of a bar's buttons 0..last: the highlight follows the mouse and the help shows.
void HoverBarButton(int16_t last, bool frameAllowed(int16_t), bool keepHexInfo) {
    // Leaves at once while the mouse stays on the same button, so the frame and the help are not
    // redrawn on every move. It also turns away records past the bar's last button.
    if (gActiveButton == gLastHoverButton || gActiveButton < 0 || gActiveButton > last || !gHotspotList) return;
    const int16_t former = gLastHoverButton;
    // The former button is redrawn to take its highlight off. The index is checked against the
    // current list too, because it may have been noted under a longer bar.
    if (former >= 0 && former <= last && former < gHotspotCount && (gHotspotList[former].flags & HS_ENABLED))
        DrawButton(former);
    if ((gHotspotList[gActiveButton].flags & HS_ENABLED) && frameAllowed(gActiveButton)) DrawHoverFrame();
    ShowButtonHelp();
    // The minimal bar passes true and keeps the hex line; on the other bars the help replaces it,
    // so the hovered hex is forgotten and the top line wiped.
    if (keepHexInfo) return;
    gHoverHexX = -1;
    gHoverHexY = -1;
    ClearTopBar();
}

bool AnyButton(int16_t) {
    return true;
}
// The two on/off switches and the way back get a hover frame; knobs and tracks do not.
bool SoundBarSwitch(int16_t index) {
    return index == 0 || index == 3 || index == 6;
}

void HoverMap() {
    if (gLastHoverButton >= 0) {
        const int16_t former = gLastHoverButton;
        // Forgotten before the redraw, so DrawButton runs with no button recorded as hovered.
        gLastHoverButton = -1;
        DrawButton(former);
    }
    UpdateHexInfo();
}

void ToggleAirLayerButton() {
    gAirLayer = gAirLayer ? 0 : 1;
    DrawAllUnits(0, 1);
    ForceRedraw();
    UpdateMainButtons();
    RefreshHexInfo();
}

}  // namespace

// Builds one line of state and, with a unit selected, a second one with its hexes. The main bar's
// list as first set up gives buttons=0x9feb: records 0 to 12 without undo (2) and deploy (4), plus
// the map (15).
std::string FormatMainScreenDump() {
    uint32_t enabled = 0;
    for (int16_t i = 0; i < MAINBAR_RECORDS; ++i)
        if (gMainBarList[i].flags & HS_ENABLED) enabled |= 1u << i;
    char line[200];
    std::snprintf(line, sizeof line,
                  "mainscreen view=%d,%d bars=%u strategic=%u airlayer=%u hover=%d,%d cursor=%u buttons=0x%04x\n",
                  gViewX, gViewY, gDisplayFlags, gStrategicMapShown, gAirLayer, gHoverHexX, gHoverHexY, gCursorShape,
                  enabled);
    std::string text = line;
    // Where a click would send the selected unit.
    if (SelectedUnit()) {
        text += "reach";
        // The first hex follows an equals sign and later ones a semicolon, as in reach=3,4;3,5.
        // With no hex in reach the line is just the word.
        const char* separator = "=";
        for (int32_t y = 0; y < gMapBlock.height && y < kMapRows; ++y) {
            for (int32_t x = 0; x < gMapBlock.width && x < kMapColumns; ++x) {
                // 255 marks a hex the unit cannot enter on this move map; such hexes are left out.
                if (GetMoveMapPoints(x, y) == 255) continue;
                std::snprintf(line, sizeof line, "%s%d,%d", separator, x, y);
                text += line;
                separator = ";";
            }
        }
        text += "\n";
    }
    return text;
}

void ResetMainScreenState() {
    gDisplayFlags = 0;
    gSummaryInBoxes = 0;
    gOptionsReturnMode = 0;
    for (int16_t i = 0; i <= MAINBAR_OPTIONS; ++i) {
        SetMainButton(i, i != MAINBAR_UNDO && i != MAINBAR_DEPLOY);
        gMainBarList[i].flags &= ~(HS_SELECTED | HS_PRESSED | HS_BLINK_PHASE);
    }
    gMainBarList[MAINBAR_CHAT_HEADER].flags = HS_DRAW_BEFORE;
    gMainBarList[MAINBAR_CHAT_ENTRY].flags = HS_DRAW_BEFORE;
    gMainBarList[MAINBAR_MAP].flags = kArea;
    // The end-turn record may still carry the continue art and help from the end of a battle.
    gMainBarList[MAINBAR_END_TURN].art = kEndTurnArt;
    gMainBarList[MAINBAR_END_TURN].text = kEndTurnHelp;
    PlaceVolumeSliders();
}

void SelectMainButtonBar() {
    // Coming back from the wait or text entry mode keeps the installed list and skips the arrival
    // notice; a chat box due to reopen is still handled below.
    if (gLastGameMode != MODE_WAIT && gLastGameMode != MODE_TEXT_ENTRY) {
        // While an air mission target is being picked, the shading of the unit's moves is replaced
        // by clearing.
        SetHexShadeCallback(gGameMode == MODE_AIR_MISSION_TARGET ? ClearHexShading : RefreshMoveShading);
        // The list goes in before its update, because UpdateBarAButtons does nothing unless its
        // own list is installed. The minimal bar needs no update of its own.
        HotspotRecord* bar = ShownBar();
        SetHotspotList(bar);
        if (bar == gBarAList)
            UpdateBarAButtons();
        else if (bar == gBarBList)
            UpdateBarBButtons();
        else if (bar == gMainBarList)
            UpdateMainButtons();
        ShowArrivalNotice();
        RefreshHexInfo();
    }
    if (gChatReopen) ToggleChatBox();
}

void UpdateMainButtons() {
    // During the flight every record goes off, the map included, and the selected looks below are
    // left as they were.
    if (gGameMode == MODE_AIR_MISSION_FLIGHT) {
        for (int16_t i = 0; i < MAINBAR_RECORDS; ++i) SetMainButton(i, false);
        return;
    }
    if (gGameMode == MODE_AIR_MISSION_TARGET) {
        // Starts after the air mission button, which keeps its state: in this mode pressing it
        // cancels the mission. The air layer button is switched off by the loop and back on just
        // after.
        for (int16_t i = MAINBAR_NEXT_UNIT; i <= MAINBAR_OPTIONS; ++i) SetMainButton(i, false);
        SetMainButton(MAINBAR_MAP, true);
        SetMainButton(MAINBAR_AIR_LAYER, true);
    } else if (gGameMode == MODE_AFTER_BATTLE) {
        for (int16_t i = 0; i <= MAINBAR_OPTIONS; ++i)
            SetMainButton(i, i == MAINBAR_AIR_LAYER || i == MAINBAR_STRATEGIC || i == MAINBAR_END_TURN);
        // The end-turn button doubles as the continue button here; EndTurnButton makes the same
        // distinction by the game mode.
        gMainBarList[MAINBAR_END_TURN].art = kContinueArt;
        gMainBarList[MAINBAR_END_TURN].text = kContinueHelp;
        SetMainButton(MAINBAR_MAP, true);
    } else {
        const bool ownTurn = IsLocalPlayersTurn();
        // A common state first, then the exceptions, so the order counts. Out of turn the buttons
        // are off, yet a network player keeps chat, the air layer and the options while waiting.
        for (int16_t i = 0; i <= MAINBAR_OPTIONS; ++i) SetMainButton(i, ownTurn);
        SetMainButton(MAINBAR_MAP, true);
        SetMainButton(MAINBAR_CHAT, IsNetworkGame());
        if (IsNetworkGame()) {
            SetMainButton(MAINBAR_AIR_LAYER, true);
            SetMainButton(MAINBAR_OPTIONS, true);
        }
        gMainBarList[MAINBAR_END_TURN].art = kEndTurnArt;
        gMainBarList[MAINBAR_END_TURN].text = kEndTurnHelp;
        if (ownTurn) {
            SetMainButton(MAINBAR_AIR_MISSION, gCurrentPlayer != -1 && UpdateAirMissionButtons(gCurrentPlayer));
            SetMainButton(MAINBAR_NEXT_UNIT, AnyOtherUnitCanAct());
            // With no unit selected there is no move to take back, so the permission is dropped
            // before CanUndoMove is asked.
            if (gCurrentUnit == -1) gUndoAllowed = 0;
            SetMainButton(MAINBAR_UNDO, CanUndoMove());
            // This also rebuilds the place table for the current player, as HasUnitsToPlace does
            // on every call.
            SetMainButton(MAINBAR_DEPLOY, HasUnitsToPlace());
        }
        SetMainButton(MAINBAR_VIEW_BAR, ownTurn);
    }
    SetSelectedLook(gMainBarList[MAINBAR_STRATEGIC], gStrategicMapShown);
    SetSelectedLook(gMainBarList[MAINBAR_AIR_LAYER], gAirLayer);
    // Comes last so that it overrides the states set above: records 0 to 7 are off while the sound
    // bit is set.
    if (gDisplayFlags & BAR_SOUND)
        for (int16_t i = 0; i <= MAINBAR_STRATEGIC; ++i) SetMainButton(i, false);
    // Draws the installed list, which may be another bar than the one just updated.
    DrawAllButtons();
}

void UpdateBarAButtons() {
    if (gHotspotList != gBarAList || gBarAList[0].art == kMainBarMarkArt) return;
    // The hex grid button (4) is off while the strategic map shows; the others stay on.
    for (int16_t i = 0; i <= 6; ++i) SetListButtonActive(gBarAList, i, i != 4 || !gStrategicMapShown);
    SetSelectedLook(gBarAList[3], gUnitsHidden);
    SetSelectedLook(gBarAList[4], gShowHexGrid);
    SetSelectedLook(gBarAList[5], gShowTips);
    DrawAllButtons();
}

void UpdateBarBButtons() {
    SetSelectedLook(gBarBList[0], gInitFile.musicOn);
    SetSelectedLook(gBarBList[3], gInitFile.effectsOn);
    // Knobs and tracks are included, so a volume can be set even while its sound is switched off.
    for (int16_t i = 0; i <= 6; ++i) SetListButtonActive(gBarBList, i, true);
    DrawAllButtons();
}

// Kind 0 flips the view bar, 1 goes between the sound and the view bar, and 3 flips the minimal
// bar; other values change nothing. Kind 1 never leads to the main bar: leaving the sound bar sets
// BAR_VIEW, and a second step with kind 0 goes on to the main bar.
void SwitchButtonBar(int32_t kind) {
    switch (kind) {
        case 0:
            gDisplayFlags ^= BAR_VIEW;
            break;
        case 1:
            if (gDisplayFlags & BAR_SOUND)
                gDisplayFlags = static_cast<uint16_t>((gDisplayFlags & ~BAR_SOUND) | BAR_VIEW);
            else
                gDisplayFlags = static_cast<uint16_t>((gDisplayFlags & ~BAR_VIEW) | BAR_SOUND);
            break;
        case 3:
            gDisplayFlags ^= BAR_MINIMAL;
            SelectMainButtonBar();
            // Skips the redraw and the rescan at the end, which ToggleBarD makes itself.
            return;
        default:
            return;
    }
    SelectMainButtonBar();
    RequestRedraw(true);
    RescanHover();
}

void ToggleBarD() {
    gDirtyOverflow = 1;
    SwitchButtonBar(3);
    RescanHover();
    RequestRedraw(true);
}

// Back to the main bar from the view or the sound bar. Flipping the view bit alone, as the bar
// button does, would turn the sound bar into the view bar and leave the end-turn button hidden.
void CloseSubBar() {
    // Returns without a redraw when no such bar is open. The minimal bar's bit is neither tested
    // nor cleared.
    if (!(gDisplayFlags & (BAR_VIEW | BAR_SOUND | BAR_UNUSED))) return;
    gDisplayFlags = static_cast<uint16_t>(gDisplayFlags & ~(BAR_VIEW | BAR_SOUND | BAR_UNUSED));
    SelectMainButtonBar();
    RequestRedraw(true);
    RescanHover();
}

// Plays a mouse move at the present position, so the button or hex now under the pointer reacts
// without the mouse having to move. The old hover state is dropped first; otherwise an equal index
// on the new bar would pass for the same button.
void RescanHover() {
    gHoverHexX = -1;
    gHoverHexY = -1;
    gLastHoverButton = -1;
    if (!ScanButtons(MSG_MOUSEMOVE, gMouseX, gMouseY)) HideTooltip();
}

void MainBarClick() {
    // Presses during an animation are dropped, not kept for later.
    if (gAnimating) return;
    switch (gActiveButton) {
        case MAINBAR_AIR_MISSION:
            if (gGameMode == MODE_AIR_MISSION_TARGET)
                CancelAirMission();
            else if (gCurrentPlayer != -1 && UpdateAirMissionButtons(gCurrentPlayer))
                SetGameMode(MODE_AIR_MISSION_MENU, true);
            break;
        case MAINBAR_NEXT_UNIT:
            gCurrentUnit = NextActiveUnit();
            SetCursorShape(0);
            // NextActiveUnit may find nothing and leave the selection at -1; the buttons are
            // refreshed all the same.
            if (gCurrentPlayer != -1 && gCurrentUnit != -1) SetUnitActive(gCurrentPlayer, gCurrentUnit, true, false);
            UpdateMainButtons();
            RefreshHexInfo();
            break;
        case MAINBAR_UNDO:
            if (UnitRecord* unit = SelectedUnit()) {
                AbortUnitMove(unit, false);
                SetMainButton(MAINBAR_UNDO, false);
                // Works out the undo button afresh, along with the others that depend on the unit.
                UpdateMainButtons();
            }
            break;
        case MAINBAR_PURCHASE:
            SetGameMode(MODE_PURCHASE, true);
            break;
        case MAINBAR_DEPLOY:
            gDeployZoneOpen = 0;
            SetGameMode(MODE_DEPLOY, true);
            break;
        case MAINBAR_FORCES:
            SetGameMode(MODE_FORCES, true);
            break;
        case MAINBAR_AIR_LAYER:
            ToggleAirLayerButton();
            break;
        case MAINBAR_STRATEGIC:
            ToggleStrategicMap();
            UpdateMainButtons();
            RefreshHexInfo();
            break;
        case MAINBAR_CHAT:
            ToggleChatBox();
            break;
        case MAINBAR_VIEW_BAR:
            SwitchButtonBar(0);
            RefreshHexInfo();
            break;
        case MAINBAR_MINIMAL_BAR:
            ToggleBarD();
            RefreshHexInfo();
            break;
        case MAINBAR_END_TURN:
            EndTurnButton();
            break;
        case MAINBAR_OPTIONS:
            // Must be read before SetGameMode replaces the current mode.
            gOptionsReturnMode = gGameMode;
            SetGameMode(MODE_LOADSAVE_OPTIONS, true);
            break;
        case MAINBAR_SUMMARY_KEY:
            ToggleSummaryInBoxes();
            break;
        default:
            break;
    }
}

void BarAClick() {
    switch (gActiveButton) {
        case 0:
            ShowBriefingAgain();
            break;
        case 1:
            SetGameMode(MODE_TEXT_SCREEN, true);
            break;
        case 2:
            SwitchButtonBar(1);
            RefreshHexInfo();
            break;
        case 3:
            ToggleUnitsHidden();
            UpdateBarAButtons();
            RefreshHexInfo();
            break;
        case 4:
            ToggleHexGridButton();
            UpdateBarAButtons();
            RefreshHexInfo();
            break;
        case 5:
            gShowTips = gShowTips ? 0 : 1;
            // The setting is copied to gInitFile, so the running value and the stored one stay
            // equal.
            gInitFile.showTips = gShowTips;
            UpdateBarAButtons();
            break;
        case 6:
            SwitchButtonBar(0);
            RefreshHexInfo();
            break;
        default:
            break;
    }
}

void BarBClick() {
    switch (gActiveButton) {
        case 0:
            ToggleMusic();
            break;
        case 3:
            ToggleSoundEffects();
            break;
        case 6:
            // Leads to the view bar, from which the sound bar is opened, not straight to the main
            // bar.
            SwitchButtonBar(1);
            break;
        default:
            break;
    }
}

void BarDClick() {
    switch (gActiveButton) {
        case 0:
            ToggleStrategicMap();
            break;
        case 1:
            ToggleBarD();
            break;
        default:
            break;
    }
}

void MainBarButtonHover() {
    // The last argument false lets the button help take over the top line; the first is the
    // highest record that counts as a button.
    HoverBarButton(MAINBAR_OPTIONS, AnyButton, false);
}
void BarAButtonHover() {
    HoverBarButton(6, AnyButton, false);
}
void BarBButtonHover() {
    HoverBarButton(6, SoundBarSwitch, false);
}
void BarDButtonHover() {
    HoverBarButton(1, AnyButton, true);
}
void MainBarMapHover() {
    HoverMap();
}
void BarAMapHover() {
    HoverMap();
}
void BarBMapHover() {
    HoverMap();
}
void BarDMapHover() {
    HoverMap();
}

void DrawBarButtonBackground(int16_t index) {
    // The list has to be compared as well as the index: on the main bar 1 and 4 are the next unit
    // and deploy buttons. The panel is put back under the knob before its shape is drawn.
    if (gHotspotList == gBarBList && (index == 1 || index == 4)) {
        const HotspotRecord& knob = gBarBList[index];
        RepaintSoundPanel(knob.x1, knob.y1, knob.x2, knob.y2);
    } else if (gHotspotList == gMainBarList && index == MAINBAR_CHAT_ENTRY) {
        ClearBox(9);
    }
}

// Fills the callback slot that belongs to HS_DRAW_AFTER, a flag the bar buttons carry.
void DrawNothingAfter(int16_t) {}

bool HasUnitsToPlace() {
    // The count is valid only after the table is built, and the table stays behind for the current
    // player.
    BuildPlaceTable(gCurrentPlayer);
    return gPlaceCount != 0;
}

// Orders the current player may give the unit from this screen.
static bool MayOrder(const UnitRecord* unit) {
    return unit && unit->player == gCurrentPlayer && gGameMode != MODE_AIR_MISSION_FLIGHT &&
           gGameMode != MODE_AIR_MISSION_TARGET;
}

bool CanOrderSupply(UnitRecord* unit) {
    // MayOrder goes first, so a null unit or another player's never reaches CanSupplyUnit.
    return MayOrder(unit) && CanSupplyUnit(unit);
}

bool CanOrderReplacements(UnitRecord* unit) {
    return MayOrder(unit) && CanGiveReplacements(unit);
}

void ToggleUnitsHidden() {
    gUnitsHidden = gUnitsHidden ? 0 : 1;
    if (gUnitsHidden) {
        MarkUnitsOnMoveMap();
        // The order matters: backgrounds are restored, the shading is laid on the bare map, and
        // only then are the backgrounds grabbed again, so that they include the shading.
        RestoreAllObjectBackgrounds();
        if (gHexShadeCallback) gHexShadeCallback();
        GrabAllObjectBackgrounds();
        gFrameDirty = 1;
    } else {
        DrawAllUnits(0, 1);
    }
}

void ToggleSummaryInBoxes() {
    gSummaryInBoxes = gSummaryInBoxes ? 0 : 1;
}

void EndTurnButton() {
    // The view or sound bar and the strategic map are closed first, whichever way the turn or
    // battle then goes on.
    CloseSubBar();
    if (gStrategicMapShown) ToggleStrategicMap();
    if (gGameMode == MODE_AFTER_BATTLE) {
        ContinueAfterBattle();
        return;
    }
    if (gEmailGame) {
        // In an e-mail game the turn ends by saving: the player is marked finished before the save
        // screen opens, and EndTurn is not called here.
        if (gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers) gPlayerTable[gCurrentPlayer].finished = 1;
        SetGameMode(MODE_SAVE_GAME, true);
        return;
    }
    // Saved before EndTurn, so the quick save holds the position at the end of the player's own
    // turn. Network games skip it.
    if (!IsNetworkGame()) QuickSave();
    EndTurn(false);
    UpdateMainButtons();
}

void ContinueAfterBattle() {
    // The campaign is tested first, then a network game still running, which returns to the
    // multiplayer screen; anything else goes to the start screen.
    if (gCampaignActive) {
        // A battle left without a result counts as lost: result -1 would start the campaign over.
        const int16_t result = gBattleResult == -1 ? 3 : gBattleResult;
        AdvanceCampaign(gCampaignBlock, result);
    } else if (IsNetworkGame() && !gNetworkGameEnded) {
        gLaunchedByLobby = 1;
        SetGameMode(MODE_MULTIPLAYER, true);
    } else {
        SetGameMode(MODE_START, true);
    }
}

void DrawMainScreen() {
    const bool soundBar = SoundBarShows();
    if (gStrategicMapShown) {
        DrawStrategicMap();
        if (soundBar) DrawSoundPanel();
    } else if (gRedrawNeeded || gBufferViewX[gBufferIndex] != gViewX || gBufferViewY[gBufferIndex] != gViewY) {
        gBufferViewX[gBufferIndex] = gViewX;
        gBufferViewY[gBufferIndex] = gViewY;
        CopyMapViewToBack(gViewX, gViewY, 0);
        // The map copy paints over the panel, so it has to be laid on again each time.
        if (soundBar) DrawSoundPanel();
    }
    RedrawActiveObjects();
    RedrawMainFrameIfDirty();
}

void RedrawMainFrame() {
    ClearTopAndBottomBars();
    DrawFrameCorners();
    DrawAllButtons();
}

void RedrawMainFrameIfDirty() {
    if (gFrameDirty) {
        RedrawMainFrame();
        gFrameDirty = 0;
    } else {
        // The buttons are drawn on both paths; only the status lines and corners wait for the
        // dirty mark.
        DrawAllButtons();
    }
}

// Brass corners where the map window meets the two status lines.
void DrawFrameCorners() {
    if (gMainBarShapes.count < 4) return;
    const int32_t right = gViewRight + 1, bottom = gViewBottom + 1;
    // Bit 0 of the corner number picks right over left, bit 1 bottom over top, so frames 0 to 3
    // run top left, top right, bottom left, bottom right. With gViewRight at 799 and a canvas 10
    // wide, a right corner starts at 790.
    for (uint32_t corner = 0; corner < 4; ++corner) {
        const ShapeFrame& frame = gMainBarShapes.frames[corner];
        const int32_t x = (corner & 1) ? right - static_cast<int32_t>(frame.canvasWidth) : gViewLeft;
        const int32_t y = (corner & 2) ? bottom - static_cast<int32_t>(frame.canvasHeight) : gViewTop;
        DrawShapeAt(gMainBarShapes, corner, x, y);
    }
}

void ClearTopBar() {
    FillBackBufferRect(0, 0, 800, 21, ColorIndexToPixel(TEXT_COLOR_BLACK));
}

void ClearBottomBar() {
    // Starts right below the map area of the main bar, whose last row is 571.
    FillBackBufferRect(0, 572, 800, 600, ColorIndexToPixel(TEXT_COLOR_BLACK));
}

void ClearTopAndBottomBars() {
    ClearTopBar();
    ClearBottomBar();
}

void ToggleMusic() {
    gInitFile.musicOn = gInitFile.musicOn ? 0 : 1;
    if (gInitFile.musicOn)
        RestartMusicTrack();
    else
        StopMusic();
    // The switch's look is refreshed only while the sound bar is in use; otherwise
    // SelectMainButtonBar does it when that bar opens.
    if ((gDisplayFlags & BAR_SOUND) && gGameMode == MODE_BATTLE_MAP && gHotspotList == gBarBList) UpdateBarBButtons();
}

void ToggleSoundEffects() {
    gInitFile.effectsOn = gInitFile.effectsOn ? 0 : 1;
    if ((gDisplayFlags & BAR_SOUND) && gGameMode == MODE_BATTLE_MAP && gHotspotList == gBarBList) UpdateBarBButtons();
}

void PlaceVolumeSliders() {
    // Turns the stored volume into steps of 6, capped at 100. Volume 60 gives step 10 and a music
    // top of (15 - 10) * 11 + 77 = 132, which MusicKnobLevel reads as level 10. Volume 100 gives
    // step 16, whose top of 66 is raised to 77.
    const int32_t music = std::min<int32_t>(gInitFile.musicVolume, 100) / 6;
    const int32_t effects = std::min<int32_t>(gInitFile.effectsVolume, 100) / 6;
    int32_t top = std::max((15 - music) * 11 + kMusicKnobTop, kMusicKnobTop);
    // Volume 0 gives 242 and passes; only a negative setting gets far enough down to be held at
    // the lowest place.
    if (top + kKnobHeight > 260) top = kMusicKnobLowest;
    PlaceKnob(gBarBList[1], top);
    top = std::max((15 - effects) * 11 + kEffectsKnobTop, kEffectsKnobTop);
    if (top + kKnobHeight > 510) top = kEffectsKnobLowest;
    PlaceKnob(gBarBList[4], top);
    gMusicLevel = static_cast<int16_t>(MusicKnobLevel(gBarBList[1].y1));
    gEffectsLevel = static_cast<int16_t>(EffectsKnobLevel(gBarBList[4].y1));
}

int32_t MusicKnobLevel(int32_t knobTop) {
    return KnobLevel(knobTop, 247, 85, 252);
}

int32_t EffectsKnobLevel(int32_t knobTop) {
    return KnobLevel(knobTop, 497, 337, 502);
}

void VolumeTrackClick() {
    const KnobTrack* track = TrackOfRecord(gActiveButton);
    if (!track) return;
    // Centers the 16-pixel knob on the mouse.
    int32_t top = gMouseY - 8;
    // A click near the bottom snaps to silence: at y 245 the music top is 237, and 237 + 16
    // exceeds 252, so the knob goes to 244, level 0. Dragging has no such snap.
    if (top + kKnobHeight > track->lowest + 8) top = track->lowest;
    PlaceKnob(gBarBList[track->knob], std::max(top, track->highest));
    ApplyKnob(*track);
    RequestRedraw(false);
}

void DragVolumeKnob() {
    const KnobTrack* track = TrackOfRecord(gActiveButton);
    // This is a hover callback, so it also runs when the mouse merely passes over; without the
    // left button it must change nothing.
    if (!track || !gLeftButtonDown || gHotspotList != gBarBList) return;
    // A drag begun on the track goes on as a drag of the knob.
    gActiveButton = track->knob;
    HotspotRecord& knob = gBarBList[track->knob];
    // Has to come before PlaceKnob, which overwrites the old rectangle; otherwise the knob would
    // leave a trail on the panel.
    RepaintSoundPanel(knob.x1, knob.y1, knob.x2, knob.y2);
    PlaceKnob(knob, std::clamp<int32_t>(gMouseY - 8, track->highest, track->lowest));
    ApplyKnob(*track);
    DrawButton(track->knob);
}
