// The calendar, day and night, and the weather. A game turn is half a day; the weather runs in
// fair and bad spells whose lengths come from a table by climate zone and month.
#pragma once

#include <cstdint>

enum Weather : uint32_t {
    WEATHER_FAIR = 0,
    WEATHER_CLOUDY = 1,
    WEATHER_RAIN = 2,
    WEATHER_SNOW = 3,
};

constexpr int32_t kClimateZones = 5;

struct WeatherEntry {
    uint8_t fairSpell;
    uint8_t badSpell;
    uint8_t snowChance;
    uint8_t wetChance;
};

extern const uint8_t gDaysInMonth[13];
extern const WeatherEntry gWeatherTable[kClimateZones][12];

extern int16_t gTurn;
extern uint8_t gFirstTurn;
extern uint8_t gNightFlag;
extern uint32_t gWeather;
extern uint32_t gBadWeather;
extern int16_t gWeatherTurnsLeft;
extern uint8_t gGroundCondition;

uint8_t UpdateNightFlag();
// 0 for a month outside 1-12.
int32_t DaysInMonth(int32_t month, int32_t year);
void AdvanceCalendar();
void InitWeather();
void UpdateWeather();
void RollSpellLength(int32_t n);
