// Air missions: the points rolled, spent and refunded, the experience carried from one mission to
// the next, the choice of the mission aircraft by nation and date, who may fly what, and which
// hexes a mission may go for.
#include <gtest/gtest.h>

#include "Airpower.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Platform.h"
#include "UnitRulesFixture.h"

namespace {

constexpr uint16_t kStrikePlane = 20;
constexpr uint16_t kTank = 2;
constexpr uint16_t kInfantry = 3;
constexpr uint16_t kAirDefense = 9;
constexpr uint16_t kHelicopter = 12;

class AirMissionTest : public UnitRulesTest {
protected:
    void SetUp() override {
        UnitRulesTest::SetUp();
        AddType(kTank, CLASS_TANK);
        AddType(kInfantry, CLASS_INFANTRY, 3);
        AddType(kAirDefense, CLASS_AIR_DEFENSE).range = 3;
        AddType(kHelicopter, CLASS_HELICOPTER, 8);
        gScenarioHeader.startYear = 10;
        gScenarioHeader.startMonth = 6;
        ResetAirMissionState();
    }
    void TearDown() override {
        ResetAirMissionState();
        UnitRulesTest::TearDown();
    }
    // A mission aircraft type of the nation for the missions of the bits, available from the date.
    static EquipRecord& AddPlane(uint16_t number, uint8_t nation, uint8_t missions, uint8_t year, uint8_t month) {
        EquipRecord& r = AddType(number, CLASS_TAC_BOMBER, 12);
        r.nation = nation;
        r.airMission = missions;
        r.availableYear = year;
        r.availableMonth = month;
        return r;
    }
    static uint16_t& Points(int32_t player) { return gScenarioHeader.sides[player].currentAirPoints; }
};

TEST_F(AirMissionTest, TheRefundFollowsSupremacyLessTheLossesAndOrdersDoNotCarryOver) {
    struct Case {
        uint8_t supremacy;  // side 1's
        int32_t side;
        uint16_t spent;
        uint16_t strikeLosses;
        int32_t refunded;
    };
    const Case cases[] = {
        {50, 1, 12, 3, 3},   // 12 x 50 / 100 = 6, less 3 x 10 / 10
        {100, 1, 12, 0, 12}, // everything back
        {100, 0, 12, 0, 0},  // side 0 holds 0 %
        {50, 1, 12, 9, 0},   // losses above the refund leave nothing, never less
        {25, 1, 7, 0, 1},    // integer division
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "supremacy " << int(c.supremacy) << " side " << c.side);
        gAirSupremacy = c.supremacy;
        PlayerRecord& record = gPlayerTable[0];
        record.side = static_cast<uint8_t>(c.side);
        record.missionPointsSpent = c.spent;
        record.missionLosses[AIR_STRIKE] = c.strikeLosses;
        record.missionsOrdered[AIR_RECON] = 2;
        Points(0) = 5;
        RefundAirMissionPoints(0);
        EXPECT_EQ(Points(0), 5 + c.refunded);
        EXPECT_EQ(+record.missionPointsSpent, 0);
        EXPECT_EQ(+record.missionLosses[AIR_STRIKE], 0);
        EXPECT_EQ(+record.missionsOrdered[AIR_RECON], 0);
    }
}

TEST_F(AirMissionTest, SpendingTakesTheCostButNeverGoesBelowZero) {
    Points(0) = 13;
    SpendAirMissionPoints(0, AIR_STRIKE);
    EXPECT_EQ(Points(0), 3);
    EXPECT_EQ(+gPlayerTable[0].missionPointsSpent, 10);
    // A mission flown anyway (from a message) takes only what is left.
    SpendAirMissionPoints(0, AIR_STRIKE);
    EXPECT_EQ(Points(0), 0);
    EXPECT_EQ(+gPlayerTable[0].missionPointsSpent, 13);
    SpendAirMissionPoints(4, AIR_STRIKE);
    SpendAirMissionPoints(0, 8);
    EXPECT_EQ(+gPlayerTable[0].missionPointsSpent, 13);
}

TEST_F(AirMissionTest, PointsAreRolledForActivePlayersOnly) {
    gScenarioHeader.sides[0].airPoints = 20;
    gScenarioHeader.sides[2].airPoints = 20;
    Points(2) = 7;
    for (int i = 0; i < 20; ++i) {
        RollAirMissionPoints();
        EXPECT_GE(Points(0), 23);
        EXPECT_LE(Points(0), 32);
        EXPECT_EQ(Points(2), 0);
    }
    gPlayerTable[0].missionPointsSpent = 4;
    gPlayerTable[1].missionLosses[3] = 2;
    ResetAirMissionTallies();
    EXPECT_EQ(+gPlayerTable[0].missionPointsSpent, 0);
    EXPECT_EQ(+gPlayerTable[1].missionLosses[3], 0);
}

TEST_F(AirMissionTest, ExperienceCarriesToTheNextMissionLessTheStrengthLost) {
    AddPlane(kStrikePlane, NATION_CHINA, 0x10, 5, 1);
    UnitRecord* plane = Place(0, 5, kStrikePlane, 3, 3);
    plane->airMission = AIR_STRIKE;
    plane->experience = 250;
    plane->strength = 7;
    StoreAirMissionExperience(plane);
    EXPECT_EQ(+gPlayerTable[0].missionExperience[AIR_STRIKE], 235);
    plane->strength = 10;
    StoreAirMissionExperience(plane);
    EXPECT_EQ(+gPlayerTable[0].missionExperience[AIR_STRIKE], 250);
    plane->experience = 10;
    plane->strength = 1;
    StoreAirMissionExperience(plane);
    EXPECT_EQ(+gPlayerTable[0].missionExperience[AIR_STRIKE], 0);

    gPlayerTable[0].missionExperience[AIR_STRIKE] = 235;
    ApplyAirMissionExperience(plane);
    EXPECT_EQ(+plane->experience, 236);
    EXPECT_EQ(+plane->level, 2);
    gPlayerTable[0].missionExperience[AIR_STRIKE] = 650;
    ApplyAirMissionExperience(plane);
    EXPECT_EQ(+plane->experience, 600);
    // A unit of another class is left alone.
    UnitRecord* tank = Place(0, 6, kTank, 4, 4);
    tank->airMission = AIR_STRIKE;
    tank->experience = 50;
    ApplyAirMissionExperience(tank);
    StoreAirMissionExperience(tank);
    EXPECT_EQ(+tank->experience, 50);
    EXPECT_EQ(+gPlayerTable[0].missionExperience[AIR_STRIKE], 650);
}

TEST_F(AirMissionTest, LossesAreTalliedForMissionAircraftOnly) {
    AddPlane(kStrikePlane, NATION_CHINA, 0x10, 5, 1);
    UnitRecord* plane = Place(0, 5, kStrikePlane, 3, 3);
    plane->airMission = AIR_STRIKE;
    AddAirMissionLosses(plane, 3);
    AddAirMissionLosses(plane, 0);
    AddAirMissionLosses(Place(0, 6, kTank, 4, 4), 4);
    EXPECT_EQ(+gPlayerTable[0].missionLosses[AIR_STRIKE], 3);
}

TEST_F(AirMissionTest, TheMissionAircraftIsTheLatestOfTheNationAvailableAtTheScenarioDate) {
    // No plane of the nation for the mission.
    AddPlane(30, NATION_UNITED_STATES, 0x10, 5, 1);
    AddPlane(31, NATION_CHINA, 0x01, 5, 1);
    EXPECT_EQ(FindAirMissionEquipment(0, AIR_STRIKE), kNoMissionEquipment);
    // Only one that comes after the scenario's date.
    AddPlane(32, NATION_CHINA, 0x10, 10, 7);
    EXPECT_EQ(FindAirMissionEquipment(0, AIR_STRIKE), kNoMissionEquipment);
    // Two of the same date: the lower number; a later one still at the date wins.
    AddPlane(33, NATION_CHINA, 0x10, 8, 3);
    AddPlane(34, NATION_CHINA, 0x10, 8, 3);
    EXPECT_EQ(FindAirMissionEquipment(0, AIR_STRIKE), 33);
    AddPlane(35, NATION_CHINA, 0x10, 10, 6);
    EXPECT_EQ(FindAirMissionEquipment(0, AIR_STRIKE), 35);
    EXPECT_EQ(FindAirMissionEquipment(0, AIR_RECON), 31);
    EXPECT_EQ(FindAirMissionEquipment(0, 0), kNoMissionEquipment);
    EXPECT_EQ(FindAirMissionEquipment(0, 8), kNoMissionEquipment);
    EXPECT_EQ(FindAirMissionEquipment(2, AIR_RECON), kNoMissionEquipment);
}

TEST_F(AirMissionTest, WhoMayFlyWhat) {
    AddPlane(kStrikePlane, NATION_CHINA, 0x3F, 5, 1);
    EXPECT_TRUE(CanUseAirMission(nullptr, AIR_STRIKE, 0));
    EXPECT_FALSE(CanUseAirMission(nullptr, AIR_STRIKE, 1));  // no plane of its nation
    EXPECT_FALSE(CanUseAirMission(nullptr, AIR_STRIKE, 4));
    EXPECT_FALSE(CanUseAirMission(nullptr, 8, 0));
    // Not from the information screen of a unit on the deployment screen.
    gGameMode = MODE_UNIT_INFO;
    gLastGameMode = MODE_DEPLOY;
    EXPECT_FALSE(CanUseAirMission(nullptr, AIR_STRIKE, 0));
    gGameMode = MODE_BATTLE_MAP;
    // Not without a free slot for the aircraft.
    for (int i = 0; i < kUnitsPerPlayer; ++i) Waiting(0, i, kTank, 0, 0);
    EXPECT_FALSE(CanUseAirMission(nullptr, AIR_STRIKE, 0));
}

TEST_F(AirMissionTest, WhichGroundUnitsMayBeCarried) {
    AddPlane(kStrikePlane, NATION_CHINA, 0x06, 5, 1);
    EquipRecord& infantry = gEquipTable[kInfantry];
    UnitRecord* unit = Place(0, 0, kInfantry, 5, 5);
    MarkUnitsOnMoveMap();
    Points(0) = 4;
    struct Case {
        uint8_t transport;
        bool onOwnAirfield;
        bool expected;
    };
    const Case cases[] = {
        {0, true, false}, {3, true, false}, {2, false, true}, {1, false, false}, {1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "transport " << int(c.transport) << " airfield " << c.onOwnAirfield);
        infantry.transportType = c.transport;
        std::memset(gAirfields, 0, sizeof gAirfields);
        gAirfieldCount = 0;
        SetTerrain(5, 5, TERRAIN_CLEAR);
        if (c.onOwnAirfield) AddAirfield(5, 5, 0);
        EXPECT_EQ(CanUseAirMission(unit, AIR_LANDING, 0), +c.expected);
    }
    // Points for the flight and the orders already placed.
    infantry.transportType = 2;
    EXPECT_TRUE(CanUseAirMission(unit, AIR_DROP, 0));
    gPlayerTable[0].missionsOrdered[AIR_RECON] = 1;
    EXPECT_FALSE(CanUseAirMission(unit, AIR_DROP, 0));
    gPlayerTable[0].missionsOrdered[AIR_RECON] = 0;
    // A unit that has moved, or seen enemy air defence within range of its hex, stays.
    unit->flags |= UNIT_MOVED;
    EXPECT_FALSE(CanUseAirMission(unit, AIR_DROP, 0));
    unit->flags &= ~UNIT_MOVED;
    UnitRecord* sam = Place(1, 0, kAirDefense, 8, 5);
    sam->spotted = 3;
    EXPECT_FALSE(CanUseAirMission(unit, AIR_DROP, 0));
    sam->spotted = 2;
    EXPECT_TRUE(CanUseAirMission(unit, AIR_DROP, 0));
    EXPECT_FALSE(CanUseAirMission(nullptr, AIR_DROP, 0));
}

TEST_F(AirMissionTest, TargetsByMissionTypeAndNeverOnTheOuterRing) {
    AddPlane(kStrikePlane, NATION_CHINA, 0x3F, 5, 1);
    UnitRecord* plane = Waiting(0, 10, kStrikePlane, 0, 0);
    UnitRecord* tank = Place(1, 0, kTank, 6, 6);
    tank->spotted = 4;
    UnitRecord* sam = Place(1, 1, kAirDefense, 8, 8);
    UnitRecord* heli = Place(1, 2, kHelicopter, 4, 4);
    heli->spotted = 4;
    Place(0, 0, kHelicopter, 3, 7);
    MarkUnitsOnMoveMap();
    plane->airMission = AIR_RECON;
    EXPECT_TRUE(IsLegalAirMissionTarget(5, 5, plane));
    for (auto [x, y] : {std::pair{0, 5}, {5, 0}, {11, 5}, {5, 11}}) {
        EXPECT_FALSE(IsLegalAirMissionTarget(x, y, plane)) << x << "," << y;
    }
    EXPECT_FALSE(IsLegalAirMissionTarget(5, 5, nullptr));

    plane->airMission = AIR_STRIKE;
    EXPECT_TRUE(IsLegalAirMissionTarget(6, 6, plane));
    EXPECT_FALSE(IsLegalAirMissionTarget(5, 5, plane));
    plane->airMission = AIR_DEFENSE_STRIKE;
    EXPECT_FALSE(IsLegalAirMissionTarget(6, 6, plane));  // not air defence
    sam->spotted = 2;
    EXPECT_FALSE(IsLegalAirMissionTarget(8, 8, plane));  // not seen well enough
    sam->spotted = 3;
    EXPECT_TRUE(IsLegalAirMissionTarget(8, 8, plane));

    plane->airMission = AIR_PATROL;
    EXPECT_TRUE(IsLegalAirMissionTarget(5, 5, plane));   // empty sky
    EXPECT_TRUE(IsLegalAirMissionTarget(4, 4, plane));   // an enemy helicopter gives way
    EXPECT_FALSE(IsLegalAirMissionTarget(3, 7, plane));  // an own one does not
}

TEST_F(AirMissionTest, SupremacyAndReconRadius) {
    gAirSupremacy = 30;
    EXPECT_EQ(GetAirSupremacy(1), 30);
    EXPECT_EQ(GetAirSupremacy(0), 70);
    EXPECT_EQ(GetAirSupremacy(2), 0);
    const int32_t radius[12] = {0, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 0};
    for (int32_t strength = 0; strength < 12; ++strength) EXPECT_EQ(GetReconRadius(strength), radius[strength]);
}

TEST_F(AirMissionTest, ACancelledMissionLeavesOrdersAndPoints) {
    AddPlane(kStrikePlane, NATION_CHINA, 0x3F, 5, 1);
    Points(0) = 15;
    gPlayerTable[0].missionsOrdered[AIR_STRIKE] = 1;
    UnitRecord* plane = CreateAirMissionUnit(0, AIR_STRIKE);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(+plane->airMission, AIR_STRIKE);
    EXPECT_EQ(+plane->status, UNIT_WAITING);
    EXPECT_EQ(+plane->strength, 10);
    gAirMissionUnit = plane;
    CancelAirMission();
    EXPECT_EQ(gAirMissionUnit, nullptr);
    EXPECT_EQ(+plane->status, UNIT_FREE);
    EXPECT_EQ(Points(0), 15);
    EXPECT_EQ(+gPlayerTable[0].missionsOrdered[AIR_STRIKE], 1);
    EXPECT_EQ(gGameMode, uint32_t(MODE_AIR_MISSION_MENU));
    // Without a mission in preparation the flight is refused.
    EXPECT_FALSE(DoTheAirMission(5, 5, false));
}

// The supremacy screen's slider, with the display up for the screen it draws on.
class AirSupremacyTest : public AirMissionTest {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ResetMainLoopState();
        AirMissionTest::SetUp();
        gScenarioHeader.airLevel = 40;  // side 1 starts with 40 %, side 0 with 60 %
        gScenarioHeader.airCost[0] = 20;
        gScenarioHeader.airCost[1] = 30;
        gAirSupremacy = 40;
    }
    void TearDown() override {
        SetHotspotList(nullptr);
        AirMissionTest::TearDown();
        ResetGameModes();
        ReleaseDisplaySurfaces();
        PlatformShutdown();
    }
    static void SlideTo(int32_t percent) {
        gMouseY = static_cast<int16_t>(SupremacyToSliderY(percent) + 13);
        SetSupremacyFromSlider();
    }
};

TEST_F(AirSupremacyTest, TheThumbStandsTwelvePixelsAStepFromTheTop) {
    EXPECT_EQ(SupremacyToSliderY(100), 153);
    EXPECT_EQ(SupremacyToSliderY(0), 393);
    EXPECT_EQ(SupremacyToSliderY(50), 273);
    EXPECT_EQ(SupremacyToSliderY(105), 406);
    for (int32_t percent = 0; percent <= 100; percent += 5) {
        EXPECT_EQ(SliderYToSupremacyStep(SupremacyToSliderY(percent)) * 5, percent) << percent;
    }
    EXPECT_EQ(SliderYToSupremacyStep(100), 0);
}

TEST_F(AirSupremacyTest, PlayerZeroBuysAndSellsItsSidesShareWithinItsMeans) {
    // Side 0: the stored value runs the other way.
    gPlayerTable[0].side = 0;
    gPrestige[0] = 50;
    SetGameMode(MODE_AIR_SUPREMACY, false);
    EXPECT_EQ(gSupremacySide, 0);
    // 60 % to start with; 50 prestige buy two steps at 20.
    EXPECT_EQ(GetMaxAffordableSupremacy(), 70);
    EXPECT_EQ(gSupremacySliderBottom, SupremacyToSliderY(60) + 13);
    EXPECT_EQ(gSupremacySliderTop, SupremacyToSliderY(70) + 13);
    SlideTo(70);
    EXPECT_EQ(GetAirSupremacy(0), 70);
    EXPECT_EQ(gAirSupremacy, 30);
    EXPECT_EQ(gPrestige[0], 10);
    // Further than the means allow, or below the scenario's share: the slider stops.
    SlideTo(100);
    EXPECT_EQ(GetAirSupremacy(0), 70);
    SlideTo(0);
    EXPECT_EQ(GetAirSupremacy(0), 60);
    EXPECT_EQ(gPrestige[0], 50);  // down and up again costs nothing overall
    CloseAirSupremacyScreen();
    EXPECT_EQ(gGameMode, uint32_t(MODE_FORCES));
}

}  // namespace
