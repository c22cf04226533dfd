// The battle map screen: the map picture under one of four button bars down the right edge, the
// two status lines, the sound knobs, the end of a turn and the way on after a battle.
#pragma once

#include <cstdint>
#include <string>

#include "Hotspot.h"

struct UnitRecord;

// Which bar shows: bit 0 the view bar, bit 1 the sound bar, bit 3 the minimal bar; none of them
// the main bar. Kept while the player visits other screens.
enum DisplayFlagBits : uint16_t {
    BAR_VIEW = 0x0001,
    BAR_SOUND = 0x0002,
    BAR_UNUSED = 0x0004,
    BAR_MINIMAL = 0x0008,
};
extern uint16_t gDisplayFlags;

// The main bar's buttons, by record.
enum MainBarButton : int16_t {
    MAINBAR_AIR_MISSION = 0,
    MAINBAR_NEXT_UNIT = 1,
    MAINBAR_UNDO = 2,
    MAINBAR_PURCHASE = 3,
    MAINBAR_DEPLOY = 4,
    MAINBAR_FORCES = 5,
    MAINBAR_AIR_LAYER = 6,
    MAINBAR_STRATEGIC = 7,
    MAINBAR_CHAT = 8,
    MAINBAR_VIEW_BAR = 9,
    MAINBAR_MINIMAL_BAR = 10,
    MAINBAR_END_TURN = 11,
    MAINBAR_OPTIONS = 12,
    MAINBAR_CHAT_HEADER = 13,
    MAINBAR_CHAT_ENTRY = 14,
    MAINBAR_MAP = 15,
    MAINBAR_RECORDS = 16,
    MAINBAR_SUMMARY_KEY = 18,  // reached from the keyboard only
};

extern HotspotRecord gMainBarList[17];
extern HotspotRecord gBarAList[9];
extern HotspotRecord gBarBList[9];
extern HotspotRecord gBarDList[4];

extern uint8_t gSummaryInBoxes;
extern int16_t gMusicLevel;  // 0-15; the volume is the level times 6
extern int16_t gEffectsLevel;
extern uint32_t gOptionsReturnMode;

// The sound knobs ride these spans of the bar (the top of the 16-pixel knob).
constexpr int32_t kMusicKnobTop = 77;
constexpr int32_t kMusicKnobLowest = 244;
constexpr int32_t kEffectsKnobTop = 329;
constexpr int32_t kEffectsKnobLowest = 494;
constexpr int32_t kKnobHeight = 16;

void SelectMainButtonBar();
void DrawMainScreen();
void UpdateMainButtons();
void UpdateBarAButtons();
void UpdateBarBButtons();
void SwitchButtonBar(int32_t kind);
void ToggleBarD();
void CloseSubBar();
void RescanHover();

void MainBarClick();
void BarAClick();
void BarBClick();
void BarDClick();
void MainBarButtonHover();
void BarAButtonHover();
void BarBButtonHover();
void BarDButtonHover();
void MainBarMapHover();
void BarAMapHover();
void BarBMapHover();
void BarDMapHover();
void DrawBarButtonBackground(int16_t index);
void DrawNothingAfter(int16_t index);

bool HasUnitsToPlace();
bool CanOrderSupply(UnitRecord* unit);
bool CanOrderReplacements(UnitRecord* unit);
void ToggleUnitsHidden();
void ToggleSummaryInBoxes();
void EndTurnButton();
void ContinueAfterBattle();

void RedrawMainFrame();
void RedrawMainFrameIfDirty();
void DrawFrameCorners();
void ClearTopAndBottomBars();
void ClearTopBar();
void ClearBottomBar();

void ToggleMusic();
void ToggleSoundEffects();
void PlaceVolumeSliders();
// The level a knob at this top stands for.
int32_t MusicKnobLevel(int32_t knobTop);
int32_t EffectsKnobLevel(int32_t knobTop);
void VolumeTrackClick();
void DragVolumeKnob();

// The screen's state for the script's dump: scroll origin, bar, layers, hover hex, cursor and
// the main bar's enabled buttons (bit n for record n); and the hexes the selected unit may reach.
std::string FormatMainScreenDump();

// Back to the start state: the main bar, both knobs by the settings (tests).
void ResetMainScreenState();
