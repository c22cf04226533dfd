// A small battlefield for the combat tests: two players on opposite sides, a 12 x 12 map of
// Clear, a handful of equipment types, and helpers that put units down and give them leaders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Attack.h"
#include "Calendar.h"
#include "CombatSlot.h"
#include "CombatValue.h"
#include "Draw.h"
#include "Drovak97.h"
#include "FireResolution.h"
#include "Gui.h"
#include "HexCapture.h"
#include "Hotspot.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "Platform.h"
#include "Random.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Spotting.h"
#include "Undo.h"
#include "Unit.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Upkeep.h"
#include "Victory.h"

// Gives combat tests a running headless game and a known battlefield that they can rebuild at
// will. SetUp starts the platform, window and display, then calls ResetBattlefield, which clears
// the shared game tables and fills in players, map and equipment. A test then places units with
// Put, adds leaders with GiveLeader and attacks through ScriptedAttack or the game's own
// functions. All of this works on the game's globals, so the reset must come before Put, and a
// later reset wipes the units already placed.
enum TestEquip : uint16_t {
    EQ_TANK = 1,
    EQ_INFANTRY = 2,
    EQ_ARTILLERY = 3,
    EQ_RECON = 4,
    EQ_FORT = 5,
    EQ_HELI = 6,
    EQ_TYPES = 7,
};

// The game's window procedure by mode, except that the headless input running dry does not
// shut the test program down.
inline int32_t CombatWndProc(const Msg& msg) {
    // Close and destroy are dropped before the mode is looked at, so they have no effect during a
    // wait either.
    if (msg.type == MSG_CLOSE || msg.type == MSG_DESTROY) return 0;
    if (gGameMode == MODE_WAIT) return WaitWndProc(msg);
    return GameWndProc(msg);
}

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The waits of a real attack end on the window's timer, while a script that only waits
        // keeps the headless input from running dry.
        char path[] = "/tmp/kelvorn-combat-XXXXXX";
        // mkstemp writes the final name into path, so path must be a writable array and is copied
        // to scriptPath_ only afterwards.
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        scriptPath_ = path;
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before PlatformInit is given its path.
        std::ofstream(scriptPath_) << "wait 100000000\n";
        PlatformOptions options;
        options.headless = true;
        options.scriptPath = scriptPath_;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_TRUE(CreateMainWindow("combat", CombatWndProc));
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        ResetGameModes();
        ResetGuiState();
        // Set after ResetGameModes, so that the reset cannot undo the choice of mode.
        gGameMode = MODE_BATTLE_MAP;
        gLastGameMode = MODE_START;
        ResetBattlefield();
    }
    // GoogleTest calls this even when an assertion in SetUp has failed. The battlefield is reset
    // again so that changed globals do not reach the next test, and the surfaces are released
    // while the platform is still up.
    void TearDown() override {
        ResetBattlefield();
        SetHotspotList(nullptr);
        ResetGameModes();
        ReleaseDisplaySurfaces();
        PlatformShutdown();
        std::remove(scriptPath_.c_str());
    }
    std::string scriptPath_;

    // Static and free of window work, so a test can call it between the cases of a loop. It
    // rewinds the dice and turns replay off but sets no rolls; a test that replays dice fills
    // gRollTable itself.
    static void ResetBattlefield() {
        ResetUnitTable();
        ClearScreenObjects();
        ClearEquipmentTable();
        ClearLeaderTable();
        ClearPrestige();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        std::memset(gSpotGrid, 0, sizeof gSpotGrid);
        std::memset(gCombatSlots, 0, sizeof gCombatSlots);
        std::memset(&gUndoState, 0, sizeof gUndoState);
        gPlayerTable[0].active = 1;
        gPlayerTable[1].active = 1;
        // Player 0 keeps side 0 from the memset above, which makes the two players enemies. Put
        // copies the side from here into each unit.
        gPlayerTable[1].side = 1;
        gMapBlock.width = 12;
        gMapBlock.height = 12;
        gScenarioHeader.turnLimit = 20;
        gTurn = 1;
        gCurrentPlayer = 0;
        gCurrentUnit = -1;
        gFogOfWar = 0;
        gAmmoRule = 1;
        gWeather = WEATHER_FAIR;
        gWeatherSpotting = 1;
        gGroundCondition = 0;
        gInAttack = 0;
        gOverrunEstimate = 0;
        gRollRecord = gRollReplay = gRollKeep = 0;
        gRollIndex = 0;
        gBattleResult = VICTORY_UNDECIDED;
        gForcedResult[0] = kNoForcedSide;
        gCampaignActive = 0;
        gAirMissionUnit = nullptr;
        ClearMoveMap();
        // The last four numbers are soft attack, hard attack, defence and range; only the
        // artillery reaches beyond the next hex.
        AddType(EQ_TANK, CLASS_TANK, TARGET_HARD, 8, 10, 9, 1);
        AddType(EQ_INFANTRY, CLASS_INFANTRY, TARGET_SOFT, 6, 3, 5, 1);
        AddType(EQ_ARTILLERY, CLASS_ARTILLERY, TARGET_SOFT, 9, 7, 3, 3);
        AddType(EQ_RECON, CLASS_RECON, TARGET_SOFT, 4, 3, 4, 1);
        AddType(EQ_FORT, CLASS_FORT, TARGET_HARD, 6, 6, 12, 1);
        AddType(EQ_HELI, CLASS_HELICOPTER, TARGET_HELI, 7, 9, 6, 1);
        // These exceptions must follow AddType, which gives every type move 6 and tracked
        // movement.
        gEquipTable[EQ_FORT].move = 0;
        gEquipTable[EQ_HELI].medium = 1;
        gEquipTable[EQ_HELI].moveMode = MOVE_AIR;
        // Entry 0 is unused, so 7 covers types 1 to 6. A test that adds a type at EQ_TYPES must
        // raise the count to EQ_TYPES + 1.
        gEquipCount = EQ_TYPES;
    }
    static void AddType(uint16_t number, uint8_t unitClass, uint8_t targetType, uint8_t soft, uint8_t hard,
                        uint8_t defence, uint8_t range) {
        EquipRecord& e = gEquipTable[number];
        // Clears whatever the entry held, so fields not set below are zero.
        e = EquipRecord{};
        e.unitClass = unitClass;
        e.targetType = targetType;
        e.softAttack = soft;
        e.hardAttack = hard;
        e.airAttack = 0;
        e.heliAttack = 2;
        // One defence value serves ground, air and indirect fire alike, so a test that needs them
        // to differ must change the record afterwards.
        e.groundDefense = defence;
        e.airDefense = defence;
        e.indirectDefense = defence;
        e.closeCombat = soft;
        e.range = range;
        e.spotting = 2;
        e.moveMode = MOVE_TRACK;
        e.move = 6;
        e.maxAmmo = 10;
        e.value = 12;
        e.flags = EQUIP_DEFINED;
    }
    // Overwrites the record at this player and index without looking at what was there, and does
    // not check whether the hex is taken. The unit starts with strength 10, ammo 20 and the right
    // to move and attack.
    static UnitRecord* Put(int32_t player, int32_t index, uint16_t equip, int32_t x, int32_t y) {
        UnitRecord* u = GetUnitPtr(player, index);
        *u = UnitRecord{};
        u->status = UNIT_ON_MAP;
        u->player = static_cast<uint8_t>(player);
        u->index = static_cast<int16_t>(index);
        u->side = gPlayerTable[player].side;
        u->baseEquip = u->currentEquip = equip;
        u->x = static_cast<uint16_t>(x);
        u->y = static_cast<uint16_t>(y);
        u->strength = u->maxStrength = 10;
        u->ammo = 20;
        u->movePoints = 6;
        u->spotted = 4;
        u->objectIndex = kNoObject;
        u->flags = UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
        // The move map has to follow the unit table, so code that changes the table directly must
        // call this too.
        MarkUnitsOnMoveMap();
        return u;
    }
    static void GiveLeader(UnitRecord* u, int32_t slot, uint8_t power) {
        LeaderRecord& l = gLeaderTable[u->player][slot];
        l.leaderFlags = LEADER_IN_USE;
        l.power = power;
        l.classPower = 0;
        // Stored one higher than the slot, so the 0 of a fresh unit means no leader: slot 0 is
        // stored as 1. Two leaders of one player need different slots.
        u->leaderSlot = static_cast<uint8_t>(slot + 1);
    }
    // The next rolls RollDice gives, in order; the rest of the table rolls 10.
    static void ScriptDice(std::initializer_list<uint16_t> rolls) {
        // ScriptDice({1}) gives a 1 and then only tens. The table is read only while rolls are
        // replayed, so a caller that does not use ScriptedAttack must see to that itself.
        for (uint16_t& r : gRollTable) r = 10;
        int32_t i = 0;
        for (uint16_t r : rolls) gRollTable[i++] = r;
        gRollIndex = 0;
    }
    // A real attack on scripted dice, as a received attack replays them.
    static bool ScriptedAttack(UnitRecord* a, UnitRecord* d, int32_t range, std::initializer_list<uint16_t> rolls) {
        ScriptDice(rolls);
        return PerformAttack(a, d, range, false, false, false, false, true);
    }
};
