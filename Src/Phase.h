// Players and the turn sequence: the player table, the current player and unit, the side whose
// view the screen shows, and the start and end of a player's turn and of a game turn.
#pragma once

#include <cstdint>

#include "Unit.h"

#pragma pack(push, 1)
struct PlayerRecord {
    uint8_t active;
    uint8_t finished;
    uint8_t computer;
    uint8_t reserved3;
    uint8_t side;
    uint8_t posture;
    uint16_t missionsOrdered[8];
    uint16_t missionExperience[8];
    uint16_t missionPointsSpent;
    uint16_t missionLosses[8];
};
#pragma pack(pop)
static_assert(sizeof(PlayerRecord) == 56, "the player record is a 56-byte file and message record");

// The player record as the saved game and the network start message hold it.
inline constexpr RecordField kPlayerFields[] = {
    {.name = "active", .offset = 0, .type = FieldType::U8, .max = 1},
    {.name = "finished", .offset = 1, .type = FieldType::U8, .max = 1},
    {.name = "computer", .offset = 2, .type = FieldType::U8, .max = 1},
    {.name = "reserved3", .offset = 3, .type = FieldType::Bytes, .count = 1, .use = FieldUse::Reserved},
    {.name = "side", .offset = 4, .type = FieldType::U8, .max = 1},
    {.name = "posture", .offset = 5, .type = FieldType::U8, .max = 1},
    {.name = "missionsOrdered", .offset = 6, .type = FieldType::U16, .count = 8, .max = 0xFFFF},
    {.name = "missionExperience", .offset = 22, .type = FieldType::U16, .count = 8, .max = 0xFFFF},
    {.name = "missionPointsSpent", .offset = 38, .type = FieldType::U16, .max = 0xFFFF},
    {.name = "missionLosses", .offset = 40, .type = FieldType::U16, .count = 8, .max = 0xFFFF},
};
inline constexpr RecordLayout kPlayerLayout = MakeLayout("PlayerRecord", sizeof(PlayerRecord), kPlayerFields);
static_assert(IsLayoutComplete(kPlayerLayout));

constexpr uint8_t kNoViewSide = 2;

extern PlayerRecord gPlayerTable[kPlayers];
extern int16_t gCurrentPlayer;
extern int16_t gCurrentUnit;
extern uint8_t gViewSide;
extern int16_t gViewPlayer;
extern uint8_t gFogOfWar;

inline bool IsUnitOnMap(const UnitRecord* unit) {
    return unit && unit->status >= UNIT_ON_MAP;
}
// The player of a unit is active in the scenario (a bad player number is not).
bool IsActivePlayer(int32_t player);

bool SetPlayerSlot(int32_t player, uint8_t side, uint8_t posture);
void ClearPlayerTable();
bool IsComputerPlayer(int16_t player);

void StartGameTurns(bool show, bool briefingAuto);
// 0 when the scenario has ended, else 1.
int32_t StartNewTurn(bool show, bool briefingAuto = false);
// The next player, or -1 when every active player has finished.
int32_t EndPlayerTurn(bool briefingAuto);
void EndTurn(bool fromMessage);
int32_t FindNextPlayer();

void ResetPlayerUnitsForTurn(int32_t player);
void ClearUnitTurnFlags(int32_t player);

bool SetUnitActive(int32_t player, int32_t unit, bool center, bool noSend);
int16_t NextActiveUnit();
int16_t PrevActiveUnit();
bool AnyOtherUnitCanAct();
void DeselectUnit();
void SetViewSide(int32_t player);
bool IsLocalPlayersTurn();
