// The attack estimate the map screen's preview and the computer player run for every target:
// an infantry attack on a dug-in defender with air cover, defensive artillery, a leader's
// supporting fire and counter-battery candidates about, on a 45 x 40 map with 60 units.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Attack.h"
#include "Calendar.h"
#include "CombatSlot.h"
#include "Equip.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "ScreenObject.h"
#include "Unit.h"
#include "Unitmove.h"

namespace {

// Times one attack estimate on a fixed, crowded battle. SetUpBattle clears the global tables,
// defines the three unit types with AddType, places the units with Put and hands back the attacker
// and the defender; the benchmark then repeats the same PerformAttack call on them, with the setup
// outside the timed loop. Type numbers start at 1, so kTypes also counts entry 0 of the equipment
// table.
enum : uint16_t { kInfantry = 1, kArtillery = 2, kFighter = 3, kTypes = 4 };

void AddType(uint16_t number, uint8_t unitClass, uint8_t targetType, uint8_t range) {
    EquipRecord& e = gEquipTable[number];
    e = EquipRecord{};
    e.unitClass = unitClass;
    e.targetType = targetType;
    // Attack and defence values are the same for every type, so types differ only in class, target
    // type, range and movement.
    e.softAttack = e.hardAttack = e.airAttack = e.heliAttack = 7;
    e.groundDefense = e.airDefense = e.indirectDefense = 6;
    e.closeCombat = 6;
    e.range = range;
    e.moveMode = unitClass == CLASS_FIGHTER ? MOVE_AIR : MOVE_LEG;
    e.medium = unitClass == CLASS_FIGHTER ? 1 : 0;
    e.move = 4;
    e.value = 20;
    e.flags = EQUIP_DEFINED;
}

// Overwrites the table's own record and returns a pointer into it. It does not check whether
// another unit stands on the hex.
UnitRecord* Put(int32_t player, int32_t index, uint16_t equip, int32_t x, int32_t y) {
    UnitRecord* u = GetUnitPtr(player, index);
    *u = UnitRecord{};
    u->player = static_cast<uint8_t>(player);
    u->index = static_cast<int16_t>(index);
    u->side = gPlayerTable[player].side;
    u->status = UNIT_ON_MAP;
    u->baseEquip = u->currentEquip = equip;
    u->x = static_cast<uint16_t>(x);
    u->y = static_cast<uint16_t>(y);
    u->strength = u->maxStrength = 10;
    u->ammo = 20;
    u->spotted = 4;
    u->objectIndex = kNoObject;
    u->flags = UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
    return u;
}

void SetUpBattle(UnitRecord** attacker, UnitRecord** defender) {
    ResetUnitTable();
    ClearScreenObjects();
    ClearEquipmentTable();
    ClearLeaderTable();
    std::memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].active = 1;
    gPlayerTable[1].active = 1;
    // Put copies the side from this table, so the players must be set before any unit is placed.
    gPlayerTable[1].side = 1;
    gCurrentPlayer = 0;
    gCurrentUnit = -1;
    gFogOfWar = 1;
    AddType(kInfantry, CLASS_INFANTRY, TARGET_SOFT, 1);
    AddType(kArtillery, CLASS_ARTILLERY, TARGET_SOFT, 4);
    AddType(kFighter, CLASS_FIGHTER, TARGET_AIR, 1);
    gEquipCount = kTypes;
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.width = kMapColumns;
    gMapBlock.height = kMapRows;
    // Hexes whose x + y divides by 5 are forest, which makes diagonal stripes.
    for (int32_t y = 0; y < kMapRows; ++y)
        for (int32_t x = 0; x < kMapColumns; ++x) gMapBlock.hexes[y][x].terrain = (x + y) % 5 ? 0 : TERRAIN_FOREST;
    // Fills indexes 0 to 29 of both players, clear of the units from 40 up that form the measured
    // fight. The remainders spread them inside the map: k = 10 puts player 0's unit at 32, 17.
    for (int32_t k = 0; k < 30; ++k) {
        Put(0, k, kInfantry, 2 + (k * 7) % 40, 2 + (k * 5) % 35);
        Put(1, k, k % 3 ? kInfantry : kArtillery, 3 + (k * 11) % 39, 3 + (k * 13) % 34);
    }
    *attacker = Put(0, 40, kInfantry, 20, 21);
    *defender = Put(1, 40, kInfantry, 20, 20);
    (*defender)->entrenchLevel = 3;
    // Three rows from the defender and four from the attacker, with a range of 4.
    Put(1, 41, kArtillery, 20, 17);
    UnitRecord* cover = Put(1, 42, kFighter, 21, 20);
    cover->airMission = 6;
    UnitRecord* support = Put(1, 43, kInfantry, 19, 20);
    LeaderRecord& leader = gLeaderTable[1][0];
    leader.leaderFlags = LEADER_IN_USE;
    leader.power = 38;
    support->leaderSlot = 1;
    // Comes last, when all units have their places.
    MarkUnitsOnMoveMap();
}

void BM_PerformAttackEstimate(benchmark::State& state) {
    UnitRecord* attacker = nullptr;
    UnitRecord* defender = nullptr;
    SetUpBattle(&attacker, &defender);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PerformAttack(attacker, defender, 1, false, true, false, true, false));
        // Reading a result from the combat slot as well keeps the work that fills it from being
        // optimised away.
        benchmark::DoNotOptimize(gCombatSlots[SLOT_DEFENDER].unit.strength);
    }
}
BENCHMARK(BM_PerformAttackEstimate);

}  // namespace
