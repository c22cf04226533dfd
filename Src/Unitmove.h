// Move maps and paths: for every hex, the move points a unit would have left on reaching it and
// the way back, with the marks of zones of control and of friendly and hidden units; the path a
// move follows; and the move of a unit record along it.
#pragma once

#include <cstdint>

#include "Unit.h"

#pragma pack(push, 1)
struct MoveCell {
    uint16_t points;  // low byte: points left; high byte: MoveMarks; 0xFFFF: cannot be entered
    uint8_t reserved;
    uint8_t backDir;        // towards the unit; 8 at its own hex
    uint8_t surfacePlayer;  // 4 or more: none
    uint8_t surfaceUnit;
    uint8_t airPlayer;
    uint8_t airUnit;
};
#pragma pack(pop)
static_assert(sizeof(MoveCell) == 8, "the move cell is an 8-byte saved record");

enum MoveMarks : uint16_t {
    MOVE_UNREACHED = 0x0100,
    MOVE_NO_LANDING = 0x0200,
    MOVE_HIDDEN_ZOC = 0x0800,
    MOVE_HIDDEN_UNIT = 0x1000,
    MOVE_FRIENDLY = 0x2000,
    MOVE_ZOC = 0x4000,
};
constexpr uint16_t kMoveBlocked = 0xFFFF;
constexpr uint8_t kCostImpassable = 255;
constexpr uint8_t kCostFirstStepOnly = 254;
constexpr int32_t kMoveMapSide = 50;
constexpr int32_t kMoveModes = 12;
constexpr int32_t kMoveModeAir = 5;
constexpr int32_t kGroundConditions = 2;
constexpr int32_t kOpenListSize = 2500;
constexpr int32_t kMovers = 10;
constexpr int32_t kPathEntries = 256;
constexpr uint8_t kOwnHexDir = 8;

enum MoveResult : uint8_t {
    MOVE_DONE = 0,
    MOVE_STOPPED_ZOC = 1,
    MOVE_STOPPED_HIDDEN = 2,
    MOVE_NONE = 3,
};

struct OpenHex {
    uint8_t x, y, points;
};
struct PathEntry {
    uint16_t x, y;
    uint8_t direction;
};
struct AmbushRecord {
    uint8_t flag, player, unit;
};

extern MoveCell gMoveMap[kMoveMapSide][kMoveMapSide];  // [row][column]
extern const uint8_t gMoveCostTable[20][kMoveModes][kGroundConditions];
extern const uint8_t gRoadCostTable[kMoveModes][kGroundConditions];
extern OpenHex gOpenHexList[kOpenListSize];
extern uint16_t gOpenHexCount;
extern uint16_t gUnmovedMP;
extern PathEntry gMovePaths[kMovers][kPathEntries];
extern uint16_t gPathLength[kMovers];
extern uint8_t gMoveResult;
extern uint16_t gMoveStopHex[2];
extern AmbushRecord gAmbush;
extern uint8_t gAirUnitMoved;

// The cell of (x, y), or null outside the 50 x 50 array.
MoveCell* GetMoveCell(int32_t x, int32_t y);
void ClearMoveMap();
void MarkUnitsOnMoveMap();
void FillMoveMaps(UnitRecord* unit, int32_t ignorePlayer, int32_t ignoreIndex);
uint8_t GetMoveMapPoints(int32_t x, int32_t y);
// Into the unit's mover path; 0 moved, 1 and 2 stopped short, 3 no move.
uint8_t GetUnitPath(int32_t destX, int32_t destY, int32_t fromX, int32_t fromY, UnitRecord* unit, bool retry);
bool MoveUnit(int32_t player, int32_t index, int32_t destX, int32_t destY, bool teleport, bool animate, bool retry);
bool IgnoresTerrain(const UnitRecord* unit, int32_t terrain);
uint8_t GetMoveAllowance(const UnitRecord* unit);
// Sorted by points, the newer entry after older ones of the same value; a full list drops it.
void InsertOpenHex(int32_t x, int32_t y, int32_t points);
