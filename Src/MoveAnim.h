// Movers and the move animation: the pixel steps of a move, the active objects drawn every
// frame, facing and turning, the full move of a unit, the unshown replay move, the retreat and
// a helicopter's escape hex. Animations never roll dice, so a run that draws nothing rolls the
// same as one that does.
#pragma once

#include <cstdint>

#include "Unit.h"

constexpr int32_t kMoverSteps = 1000;
constexpr int32_t kStepPixels = 4;
constexpr int32_t kFacingCount = 16;
constexpr uint32_t kFrameDelayMs = 10;
// How near the edge of the map window a moving unit comes before the view follows it.
constexpr int32_t kFollowMarginX = 60;
constexpr int32_t kFollowMarginY = 40;

struct MoverRecord {
    uint16_t objectIndex;
    int16_t stepCount;
    int8_t dx[kMoverSteps];
    int8_t dy[kMoverSteps];
    uint8_t facing[kMoverSteps];
    uint8_t spotLevel[kMoverSteps];
    // Where the sprite must end: a move longer than the steps hold is put there at its end.
    int16_t endX, endY;
};

extern MoverRecord gMovers[10];
extern int16_t gMoverStep[10];
extern uint8_t gTurboMove;
extern uint32_t gFrameTime;

void AddActiveObject(int32_t index, bool asFirst);
void RemoveActiveObject(int32_t index);
bool IsObjectActive(int32_t index);

void ClearMover(int32_t mover);
int32_t FindMoverOfObject(int32_t objectIndex);
int32_t FindFreeMover();
// The mover a move of the unit uses: a free one, else the one its object already has, else
// mover 0 cleared; never 10.
int32_t TakeMoverFor(UnitRecord* unit);
void BuildMoverFromPath(UnitRecord* unit, int32_t mover);
void AddMoverSegment(int32_t mover, int32_t fromPx, int32_t fromPy, int32_t toPx, int32_t toPy);
int32_t StepMovers();

int32_t GetFacingCode(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Returns the new facing.
int32_t RotateStep(int32_t object, int32_t facing, int32_t* frame);
void SetObjectFacing(int32_t object, int32_t facing);
int32_t RotToTarget(const UnitRecord* unit, const UnitRecord* target);
void RotateToFace(UnitRecord* unit, UnitRecord* target);
void RotateToFaceEachOther(UnitRecord* attacker, UnitRecord* defender);

bool MoveUnitComplete(UnitRecord* unit, int32_t x, int32_t y, bool send, bool fromMessage);
bool MoveUnitNoShow(UnitRecord* unit, int32_t x, int32_t y, bool fromMessage);
void AnimateRetreat(UnitRecord* unit, int32_t x, int32_t y);
bool FindEscapeHex(UnitRecord* unit, int32_t* x, int32_t* y);
