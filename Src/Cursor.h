// The game's own mouse cursor and the one visible tooltip, drawn into the back buffer each pass
// over saved pixels; the attack cursor composed from the two sides' flags and expected losses;
// and the turning wait cursor of a scenario load.
#pragma once

#include <cstdint>

#include "Surface.h"

struct UnitRecord;

// Cursor ids are frames of the cursor set.
constexpr uint16_t kCursorArrow = 0;
constexpr uint16_t kCursorAttack = 1;
constexpr uint16_t kCursorWaitFirst = 3;
constexpr uint16_t kCursorWaitLast = 10;
constexpr uint16_t kCursorDigitZero = 13;  // 13 + n shows the digit n, 0 to 15
// The cursor is drawn and saved in an area of this size from its corner.
constexpr int32_t kCursorAreaWidth = 80;
constexpr int32_t kCursorAreaHeight = 60;
constexpr int32_t kTooltipWidth = 300;
constexpr int32_t kTooltipHeight = 60;
constexpr uint32_t kWaitCursorTickMs = 100;

extern uint16_t gCursorShape;
extern Surface* gCursorSurface;
extern Rect gCursorSrcRect;  // the part of gCursorSurface that is the cursor
extern int16_t gCursorHotX;
extern int16_t gCursorHotY;
extern Rect gCursorRect;  // the screen area saved under the cursor (clipped)
extern uint8_t gCursorSaved;
extern Rect gTooltipRect;
extern uint8_t gTooltipSaved;

void HideSystemCursor();
// Shows the system cursor again; true when it had been hidden.
bool ShowSystemCursor();

void SetCursorShape(int32_t id);
void DrawCursor();
void EraseCursor();
void EraseTooltip();
// Renders the text of a tooltip slot into the tooltip surface, outlined in black, and stores its
// measured size in the slot.
void RenderTooltip(int32_t slot);

// What the attack cursor shows: the two nations' flags and the strength each side is expected
// to lose, read from the units and the attack estimate.
struct AttackCursorSides {
    int32_t attackerNation = 0;  // 0: no flag
    int32_t defenderNation = 0;
    uint8_t defenderSpotted = 0;  // the low four bits are the level the attacker sees
    int32_t attackerLoss = -1;    // strength points; shown only from 0 to 15
    int32_t defenderLoss = -1;
};
void ComposeAttackCursor(const AttackCursorSides& sides);
// The attack cursor for attacker against defender; the losses are each unit's strength less the
// strength of its copy in the given combat slot copies (slot 0 the attacker, slot 1 the
// defender). Nothing for a null unit.
void BuildAttackCursor(const UnitRecord* attacker, const UnitRecord* defender, const UnitRecord* attackerAfter,
                       const UnitRecord* defenderAfter);

// The wait cursor of a long load. The loader calls WaitCursorTick between its steps: every
// 100 ms it turns the cursor one frame and draws one pass, so the screen stays alive while the
// main thread is busy.
void StartWaitCursor();
void StopWaitCursor();
bool IsWaitCursorRunning();
void WaitCursorTick();

// Back to the start state (tests).
void ResetCursorState();
