// The calendar and the weather spells.
#include <gtest/gtest.h>

#include "Calendar.h"
#include "Pending.h"
#include "Random.h"

namespace {

// Years count within the century, as the test at the end of the year shows when it goes from 12 to
// 13. 12 divides by four and gives February 29 days, 13 gives 28, and a month past December has no
// days instead of a wrong table entry.
TEST(Calendar, LeapYearsGiveFebruaryItsExtraDay) {
    EXPECT_EQ(DaysInMonth(2, 12), 29);
    EXPECT_EQ(DaysInMonth(2, 13), 28);
    EXPECT_EQ(DaysInMonth(13, 12), 0);
}

TEST(Calendar, TheLastDayOfTheYearRollsOverOnADayTurn) {
    gScenarioHeader.firstTurnDay = 0;  // odd turns are night
    gScenarioHeader.startDay = 31;
    gScenarioHeader.startMonth = 12;
    gScenarioHeader.startYear = 12;
    gTurn = 2;
    AdvanceCalendar();  // turn 3: night keeps the date
    EXPECT_EQ(gNightFlag, 1);
    EXPECT_EQ(gScenarioHeader.startDay, 31);
    AdvanceCalendar();  // turn 4: day
    EXPECT_EQ(gNightFlag, 0);
    EXPECT_EQ(gScenarioHeader.startDay, 1);
    EXPECT_EQ(gScenarioHeader.startMonth, 1);
    EXPECT_EQ(gScenarioHeader.startYear, 13);
}

// RollSpellLength(2) over every throw of its four dice: the replay table supplies them.
TEST(Calendar, SpellLengthsOfTwoStayWithinTheirBounds) {
    // Each of the four low bits of combo picks one die, 1 for a clear bit and 2 for a set one.
    // Combo 5 throws 2, 1, 2, 1: the sum is 6 and the spell (6 - 2) / 2 = 2 turns. Sums run from 4
    // to 8, so the lengths run from 1 to 3.
    for (int32_t combo = 0; combo < 16; ++combo) {
        int32_t sum = 0;
        for (int32_t die = 0; die < 4; ++die) {
            gRollTable[die] = static_cast<uint16_t>(((combo >> die) & 1) + 1);
            sum += gRollTable[die];
        }
        // The index goes back to 0 so that the roll takes the four dice just written; replay is
        // switched off again at once so that later tests don't draw from this table.
        gRollReplay = 1;
        gRollIndex = 0;
        RollSpellLength(2);
        gRollReplay = 0;
        EXPECT_EQ(gWeatherTurnsLeft, (sum - 2) / 2) << combo;
        EXPECT_GE(gWeatherTurnsLeft, 1);
        EXPECT_LE(gWeatherTurnsLeft, 3);
    }
}

TEST(Calendar, ABadClimateFromAFileIndexesNothingPastTheTable) {
    gScenarioHeader.climate = 200;
    gScenarioHeader.startMonth = 40;
    gScenarioHeader.weather = 0;
    InitWeather();
    EXPECT_GE(gWeatherTurnsLeft, 2);
    // The header is a global, so valid values go back in for the tests that run afterwards.
    gScenarioHeader.climate = 0;
    gScenarioHeader.startMonth = 1;
}

}  // namespace
