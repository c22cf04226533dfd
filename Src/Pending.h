// Routines and state of screens and services that are not built yet. The shell calls them by
// their own names; each moves to its own file, with its real body, when its area lands.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform.h"

// Clock thread.
extern std::atomic<uint8_t> gTimeOut;
extern std::atomic<uint8_t> gRepeatClick;
void StartClockThread();
void StopClockThread();

// Sound and music.
void UpdateMusic();
void PlayMusicTrack(int32_t track);
void PlaySfxIfEnabled(int32_t effect, bool loop);
void ShutdownAudio();
void ChangeMusicVolume(uint16_t percent);
void ChangeSoundVolume(uint16_t percent);

// Players and turns.
extern int16_t gCurrentPlayer;
extern int16_t gBattleResult;
bool IsComputerPlayer(int16_t player);
int32_t EndPlayerTurn(bool show);
void StartNewTurn(bool show);
void DoAiTurn(int16_t player);

// Network.
bool IsNetworkGame();
void PumpNetworkMessages();
void PollSessionsPeriodically();
void LeaveNetworkGame();

// The main map screen and its bars.
extern uint8_t gStrategicMapShown;
extern uint32_t gDisplayFlags;
extern uint8_t gChatBoxOpen;
extern uint8_t gAnimating;
extern int16_t gHoverHexX;
void SelectMainButtonBar();
void MainBarClick();
void ClearTopAndBottomBars();
void PlaceVolumeSliders();
void RefreshChatBox();

// Keyboard commands.
bool TranslateAccelerator(const Msg& msg);
void HandleMenuCommand(uint32_t command);

// Cursor, tooltips, text boxes and button drawing.
void SetCursorShape(int32_t shape);
void HideTooltip();
void SetLastHoverButton(int16_t index);
extern int16_t gLastHoverButton;
void DrawButton(int16_t index);
void ClearBox(int32_t box);
void DrawCursor();
void CopyDirtyRects(int32_t toBack);
void DrawScreen();

// The map picture.
extern int32_t gMapPixelWidth;
extern int32_t gMapPixelHeight;

// Releases of the shut-down path.
void FreeShapes();
void FreeAllTextTables();
void FreeScenarioList();
void DeleteGameFont();
