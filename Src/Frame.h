// Drawing a frame: the per-frame dispatcher, the dirty-rectangle list that keeps the two flip
// buffers alike, shapes drawn with their dirty rectangle, and the drawing of buttons.
#pragma once

#include <cstdint>

#include "Hotspot.h"
#include "Shapes.h"

struct DirtyRect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};
constexpr int kMaxDirtyRects = 20;
extern DirtyRect gDirtyRects[kMaxDirtyRects];
extern int16_t gDirtyCount;

extern uint16_t gButtonFrameNormal;
extern uint16_t gButtonFrameLit;
extern uint16_t gButtonFrameDisabled;
extern int16_t gLastHoverButton;
extern uint8_t gSuppressButtonDraw;

// A screen's draw function, by game mode; null for a screen that is not built.
using ModeDraw = void (*)();
extern ModeDraw gModeDraws[MODE_COUNT];

bool DrawScreen();
void UpdateScreen();

// Right and bottom inclusive.
void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void ClearDirtyRects();
bool CopyDirtyRects(bool afterFlip);

bool DrawShape(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y);
bool DrawShapeTranslucent(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y);

void DrawButton(int16_t index);
void DrawListButton(HotspotRecord* list, int16_t index);
void DrawAllButtons();
void DrawHotspotList(HotspotRecord* list);
// Replaces artId by its frame number and sets the three frame offsets; null without art.
const ShapeTable* GetButtonArt(int32_t* artId);
void DrawButtonArt(const BlitDesc* desc, int16_t index, int32_t x, int32_t y);
void DrawHoverFrame();
void ShowButtonHelp();
void SetLastHoverButton(int16_t index);

struct UnitRecord;
// A unit drawn inside a button: its background by the record's state, leader and attachment
// icons, its equipment's icon and its experience badge.
void DrawUnitButton(const UnitRecord* unit, const HotspotRecord* record);
void DrawUnitIcon(const HotspotRecord* record, int32_t equipment, int32_t level, int32_t grade);
// The unit's names and strength: a tooltip over its hex, or the status boxes along the bottom.
void ShowUnitSummary(const UnitRecord* unit, bool inBoxes);
void ShowAttackPreview(const UnitRecord* attacker, const UnitRecord* defender, int32_t attackerLoss,
                       int32_t defenderLoss);

// The background of a panel screen: the menu background or the map view where the game stands,
// the panel blended over it at level percent, and the whole kept as the saved screen.
void DrawPanelOverScreen(bool menuBackground, const ShapeTable* panel, int32_t x, int32_t y, int32_t level);

// A line from (x1, y1) towards (x2, y2) in the given colour, the end point left out.
bool DrawLineOnSurface(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pixel);
