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
void ClearTopBar();
void PlaceVolumeSliders();
void RefreshChatBox();
extern uint8_t gChatNewLine;

// Keyboard commands.
bool TranslateAccelerator(const Msg& msg);
void HandleMenuCommand(uint32_t command);

// The software cursor and the tooltip window.
void SetCursorShape(int32_t shape);
void DrawCursor();
void EraseCursor();
void RenderTooltip(int32_t slot);
void HideSystemCursor();

// Screens drawn by the frame dispatcher, and what they share.
void DrawMainScreen();
void DrawLoadSaveOptionsScreen();
void DrawRequester();
void DrawMessageText();
extern uint8_t gBonusApplied;

// The map picture, the hex grid, screen objects and the chat surface.
extern int32_t gMapPixelWidth;
extern int32_t gMapPixelHeight;
extern int32_t gCurrentMap;
bool LoadMapPicture(int32_t map);
void FreeMapShapes();
void DrawHexGrid(int32_t mode);
void DrawAllUnits(int32_t keepSprites, int32_t reshade);
void CopyMapViewToBack(int32_t x, int32_t y, int32_t mode);
void RedrawActiveObjects();
extern int16_t gActiveObjects[10];
void InitChatSurface();

// Releases of the shut-down path.
void FreeScenarioList();
