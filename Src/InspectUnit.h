// The inspect unit screen (game mode 20): one unit's flag, names, value, campaign awards and kill
// counters on a panel over the map, with the way on to its full information screen.
#pragma once

#include <cstdint>

#include "Hotspot.h"

struct UnitRecord;

constexpr int kInspectRecords = 17;
enum InspectRecord : int16_t {
    INSPECT_FLAG = 0,
    INSPECT_GRADE = 1,
    INSPECT_LEADER = 2,
    INSPECT_ATTACHMENT_1 = 3,
    INSPECT_ATTACHMENT_2 = 4,
    INSPECT_UNIT_BUTTON = 5,
    INSPECT_FIRST_COUNTER = 6,
    INSPECT_INFO = 14,
    INSPECT_BACK = 15,
    INSPECT_WHOLE_SCREEN = 16,
};
constexpr int kInspectCounters = 8;
constexpr int kInspectAwardSlots = 6;

extern UnitRecord* gInspectUnitPtr;
extern HotspotRecord gInspectList[kInspectRecords + 1];

void EnterInspectUnitScreen();
void DrawInspectUnitScreen();
void LeaveInspectUnitScreen();
void OpenInfoFromInspect();
void InspectScreenHover();

// The campaign award texts the unit has earned, in slot order; the number filled (at most six).
int32_t CollectUnitAwards(const UnitRecord* unit, const char* texts[kInspectAwardSlots]);
