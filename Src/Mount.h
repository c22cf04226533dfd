// Mounts and transports: a unit's own equipment (slot 0) and its transport (slot 1). A ground
// transport belongs to the unit; air and sea transports are borrowed from the player's pools,
// boarded on an airfield his side holds or in a port and left onto a landing hex.
#pragma once

#include <cstdint>

#include "Unit.h"

constexpr int kMaxLandingHexes = 9;

struct LandingHex {
    uint16_t x, y;
};

extern LandingHex gLandingHexes[kMaxLandingHexes];
extern uint8_t gLandingHexCount;

// 0 the unit's own equipment is in use, 1 its transport, 2 anything else.
int32_t GetMountSlot(const UnitRecord* unit);
void ChangeMount(UnitRecord* unit, int32_t slot, bool send);
// mode 1 boards, mode 0 leaves.
bool CanEmbarkOrDisembark(UnitRecord* unit, int32_t mode);
bool FindLandingHexes(const UnitRecord* unit);
void EmbarkUnit(UnitRecord* unit, bool fromMessage);
void DisembarkUnit(UnitRecord* unit, int32_t x, int32_t y, bool fromMessage);
// The nation's air (class 13) or sea (class 18) transport type, else the side's lead nation's; -1 none.
int32_t FindNationTransport(int32_t nation, int32_t side, bool air);

// The hex lies inside the map's inner area, off the outer ring.
bool IsInnerHex(int32_t x, int32_t y);
// The equipment's move mode can enter the hex's terrain under the ground condition.
bool CanEquipEnterHex(const EquipRecord* equip, int32_t x, int32_t y);
