// A small battle for the unit rules: two active players on opposite sides, a clear map, an empty
// equipment table that each test fills with the types it needs, and the dice under the test's
// control. Everything is put back to the start-up state afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "Calendar.h"
#include "Equip.h"
#include "Hex.h"
#include "Hotspot.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Phase.h"
#include "Random.h"
#include "Scenario.h"
#include "ScreenObject.h"
#include "Undo.h"
#include "Unit.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Victory.h"

// Builds a battle directly in the game's global tables, without a display or data files. SetUp
// clears them and prepares two players and a 12 x 12 map; a test can then define types with
// AddType, put units down with Place or Waiting and fix the dice with ReplayRolls. Types come
// before units, because Place copies values out of the equipment and player tables. TearDown runs
// the same ResetAll as SetUp, so that one test's globals do not reach the next.
class UnitRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Has to follow ResetAll, which zeroes both the player table and the scenario header.
        for (int32_t p = 0; p < 2; ++p) {
            gPlayerTable[p].active = 1;
            gPlayerTable[p].side = static_cast<uint8_t>(p);
            gScenarioHeader.sides[p].side = static_cast<uint8_t>(p);
        }
        gScenarioHeader.sides[0].nations[0] = NATION_CHINA;
        gScenarioHeader.sides[1].nations[0] = NATION_UNITED_STATES;
        gCurrentPlayer = 0;
        gViewSide = 0;
        BuildMap(12, 12);
        // Kept for TearDown, because ResetAll does not touch gGameMode.
        savedMode_ = gGameMode;
        gGameMode = MODE_BATTLE_MAP;
    }
    void TearDown() override {
        gGameMode = savedMode_;
        ResetAll();
    }

    // Static and free of test state, so a test can also call it midway; it then has to set up
    // players and map again, as both are zeroed here.
    static void ResetAll() {
        ResetUnitTable();
        ClearScreenObjects();
        ClearEquipmentTable();
        ClearLeaderTable();
        ClearPrestige();
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        std::memset(gAirfields, 0, sizeof gAirfields);
        gAirfieldCount = 0;
        ClearMoveMap();
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gViewSide = kNoViewSide;
        gGroundCondition = 0;
        gFogOfWar = 1;
        gTurn = 1;
        gRollRecord = 0;
        gRollReplay = 0;
        gRollIndex = 0;
        gUndoAllowed = 0;
        gCampaignActive = 0;
        gInScenarioEditor = 0;
        gAmmoRule = 1;
    }

    // Every dice roll from here on gives the next of these results.
    static void ReplayRolls(std::initializer_list<uint16_t> rolls) {
        // Clearing the table first leaves 0 in the entries after the given rolls, so no result of
        // an earlier replay remains. The list must fit into gRollTable.
        std::memset(gRollTable, 0, sizeof gRollTable);
        int32_t i = 0;
        for (uint16_t roll : rolls) gRollTable[i++] = roll;
        gRollIndex = 0;
        gRollReplay = 1;
    }

    // Overwrites any earlier type of that number with plain defaults and returns the table's own
    // record, so a test can adjust single fields through the reference.
    static EquipRecord& AddType(uint16_t number, uint8_t unitClass, uint8_t move = 6) {
        EquipRecord& r = gEquipTable[number];
        r = EquipRecord{};
        r.unitClass = unitClass;
        r.move = move;
        r.moveMode = MOVE_TRACK;
        // Relies on the order of the class constants: the air classes form one closed range, and
        // everything from CLASS_SUBMARINE up is given the deep naval move mode.
        r.medium = unitClass >= CLASS_FIGHTER && unitClass <= CLASS_AIRTRANS ? 1 : 0;
        if (r.medium) r.moveMode = MOVE_AIR;
        if (unitClass >= CLASS_SUBMARINE) r.moveMode = MOVE_DEEP_NAVAL;
        r.maxAmmo = 6;
        r.range = 1;
        r.spotting = 2;
        r.flags = EQUIP_DEFINED;
        // Keeps the count one past the highest number used: after type 5 it is at least 6, and
        // adding type 2 then leaves it alone.
        if (number >= gEquipCount) gEquipCount = static_cast<uint16_t>(number + 1);
        return r;
    }

    // All Clear; the outer ring is outside the inner area where units may stand.
    static void BuildMap(uint16_t width, uint16_t height) {
        // Wipes the terrain too, so SetTerrain and AddAirfield belong after this call.
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gMapBlock.width = width;
        gMapBlock.height = height;
    }
    // The arrays are indexed by row first, [y][x], although the helpers take x before y.
    static void SetTerrain(int32_t x, int32_t y, uint16_t terrain) { gMapBlock.hexes[y][x].terrain = terrain; }
    static void SetOwner(int32_t x, int32_t y, int32_t player) {
        HexData& hex = gScenarioHeader.hexData[y][x];
        SetHexOwner(hex, player);
        // The side comes from gPlayerTable, so the player's side must be set before the hex is
        // given away.
        SetHexSides(hex, gPlayerTable[player].side);
    }
    // An airfield that decides for itself, held by player.
    static void AddAirfield(int32_t x, int32_t y, int32_t player) {
        SetTerrain(x, y, TERRAIN_AIRFIELD);
        SetOwner(x, y, player);
        gAirfields[gAirfieldCount++] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x),
                                        static_cast<uint16_t>(y)};
    }

    // Fills the slot from scratch at strength 10 of 10. Nation and move points are copied now, so
    // a later change to the type does not reach the unit. Only the unit record is written, not the
    // map.
    static UnitRecord* Place(int32_t player, int32_t index, uint16_t equip, int32_t x, int32_t y) {
        UnitRecord* u = GetUnitPtr(player, index);
        *u = UnitRecord{};
        u->player = static_cast<uint8_t>(player);
        u->index = static_cast<int16_t>(index);
        u->side = gPlayerTable[player].side;
        u->status = UNIT_ON_MAP;
        u->baseEquip = u->currentEquip = equip;
        u->nation = gEquipTable[equip].nation;
        u->x = static_cast<uint16_t>(x);
        u->y = static_cast<uint16_t>(y);
        u->flags = UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
        u->objectIndex = kNoObject;
        u->strength = u->maxStrength = 10;
        u->movePoints = gEquipTable[equip].move;
        return u;
    }
    // Differs from Place in the status alone; position, flags and strength stay as Place set them.
    static UnitRecord* Waiting(int32_t player, int32_t index, uint16_t equip, int32_t x, int32_t y) {
        UnitRecord* u = Place(player, index, equip, x, y);
        u->status = UNIT_WAITING;
        return u;
    }
    // Gives the unit a leader in the given slot with the two powers.
    static void GiveLeader(UnitRecord* unit, int32_t slot, uint8_t power, uint8_t classPower = 0) {
        // Stored one higher than the table index: slot 0 becomes 1 here, while gLeaderTable below
        // is indexed with slot itself. The unit must already be placed, since its player picks the
        // table's row.
        unit->leaderSlot = static_cast<uint8_t>(slot + 1);
        LeaderRecord& leader = gLeaderTable[unit->player][slot];
        leader.leaderFlags = LEADER_IN_USE;
        leader.power = power;
        leader.classPower = classPower;
    }

private:
    uint32_t savedMode_ = 0;
};
