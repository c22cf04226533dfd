// The unit table and the unit record. The same 65-byte record is the unit record of the
// scenario file and of the saved game, so its byte layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kPlayers = 4;
constexpr int kUnitsPerPlayer = 100;

constexpr uint32_t UNIT_SKIP = 0x20000;   // left out of the next and previous unit choice

#pragma pack(push, 1)
struct UnitRecord {
    uint32_t flags;
    uint32_t equip;  // a pointer slot in the file: written 0, ignored on read
    uint16_t nameIndex;
    uint16_t x;
    uint16_t y;
    uint16_t objectIndex;  // 0xFFFF none
    int16_t index;
    uint16_t baseEquip;
    uint16_t transportEquip;
    uint8_t moverIndex;
    uint8_t scenarioLeader;
    uint8_t attachment1;
    uint8_t attachment2;
    uint16_t experience;
    uint16_t currentEquip;
    uint8_t leaderSlot;
    uint8_t leaderChance;
    uint8_t level;
    uint8_t status;  // 0 free, 1 waiting off the map, 2 and above on the map
    uint8_t player;
    uint8_t side;
    uint8_t nation;
    uint8_t suppression;
    uint8_t strength;
    uint8_t movePoints;
    uint8_t airMission;
    uint8_t ammo;  // in half shots
    uint8_t entrenchLevel;
    uint8_t entrenchPoints;
    uint8_t aiAssignment;
    uint16_t aiTargetX;
    uint16_t aiTargetY;
    uint8_t attacksTaken;
    uint16_t facing;
    uint8_t arrivalTurn;
    uint8_t maxStrength;
    uint8_t killsByCategory[8];
    uint8_t spotted;  // bits 0-3 the level seen by the other side, 4-7 the sprite's copy
    uint8_t bestLevel;
    uint8_t replacementsTaken;
};
#pragma pack(pop)
static_assert(sizeof(UnitRecord) == 65, "the unit record is a 65-byte file record");

extern UnitRecord gUnitTable[kPlayers * kUnitsPerPlayer];

// The record of (player, index), or null outside 0-3 and 0-99.
UnitRecord* GetUnitPtr(int32_t player, int32_t index);

// Every slot free (start-up and tests).
void ResetUnitTable();
