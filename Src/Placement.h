// Unit placement: the list of a player's units waiting off the map, where a unit may be put on
// it, putting it there and taking it back, and the reinforcements that arrive by themselves at
// the start of a game turn. The deployment screen and the editors' placement screens place
// through these, and so does the computer player.
#pragma once

#include <cstdint>

#include "Unit.h"

constexpr int kPlaceTableSize = 100;
constexpr int kPlaceRows = 6;
// The deployment list's first row among the screen's buttons.
constexpr int16_t kFirstPlaceRowButton = 32;
constexpr int kArrivalsListed = 10;
constexpr uint16_t kNoArrival = 0xFFFF;

#pragma pack(push, 1)
struct PlaceEntry {
    int16_t unit;  // -1 empty
    uint8_t sortKey;
};
#pragma pack(pop)
static_assert(sizeof(PlaceEntry) == 3, "a place entry is 3 bytes");

struct ArrivalReport {
    uint8_t any;
    uint16_t units[kArrivalsListed];  // kNoArrival where none is listed
};

extern PlaceEntry gPlaceTable[kPlaceTableSize];
extern int16_t gPlaceCount;
extern int16_t gPlaceScroll;
extern int16_t gPlaceSelection;
// The facing given to units placed in the editors, 0-15.
extern uint8_t gPlaceFacing;
// In the editors' placement screens a click on a placed unit changes its entrenchment.
extern uint8_t gEntrenchEdit;
extern ArrivalReport gArrivalReport[kPlayers];

void BuildPlaceTable(int32_t player);
void SetPlaceSelection(int32_t row);
// The click on the list row gActiveButton.
void SelectPlaceEntry();
void RemoveFromPlaceTable(const UnitRecord* unit);
bool IsPlaceableTerrain(int32_t x, int32_t y, const UnitRecord* unit);
bool CanPlaceUnitAt(int32_t x, int32_t y, UnitRecord* unit);
bool PlaceUnit(int32_t x, int32_t y, UnitRecord* unit, bool force, bool send, bool spot);
// false for a unit of another player than the current one.
bool PickUpUnit(UnitRecord* unit, bool fromMessage);
void PlaceArrivals(int32_t player);

// The hex-data editor's placement screen.
void EnterPlaceMode();
void PlaceNextPlayer();
void ToggleEntrenchEdit();
void PlaceRightClick();
