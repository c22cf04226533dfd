/*
 * Advances the turn count, the date and the weather. AdvanceCalendar steps gTurn and, on day
 * turns, moves the date held in gScenarioHeader. The weather functions pick their table row by
 * that same date, so a new month also changes the chances. InitWeather sets up the first spell,
 * and each UpdateWeather then uses up one turn of it, switching between fair and bad when
 * gWeatherTurnsLeft runs out.
 */
#include "Calendar.h"

#include "Random.h"
#include "Scenario.h"

const uint8_t gDaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// By climate, then month 1-12.
const WeatherEntry gWeatherTable[kClimateZones][12] = {
    {{20, 2, 0, 10},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {20, 2, 0, 10},
     {25, 2, 0, 10},
     {30, 2, 0, 0},
     {25, 2, 0, 10},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {30, 2, 0, 0},
     {20, 2, 0, 0}},
    {{3, 5, 0, 70},
     {7, 5, 0, 50},
     {5, 5, 0, 60},
     {4, 5, 0, 80},
     {3, 5, 0, 70},
     {5, 5, 0, 60},
     {3, 5, 0, 80},
     {5, 5, 0, 60},
     {5, 5, 0, 50},
     {4, 5, 0, 85},
     {5, 5, 0, 50},
     {10, 5, 0, 40}},
    {{5, 5, 10, 60},
     {5, 5, 1, 40},
     {5, 5, 0, 50},
     {5, 5, 0, 60},
     {8, 5, 0, 50},
     {10, 3, 0, 40},
     {12, 2, 0, 60},
     {12, 2, 0, 50},
     {10, 5, 0, 40},
     {5, 5, 0, 60},
     {5, 5, 5, 50},
     {5, 7, 10, 45}},
    {{3, 7, 100, 60},
     {4, 6, 100, 60},
     {5, 5, 60, 50},
     {5, 5, 20, 60},
     {10, 5, 0, 50},
     {12, 5, 0, 20},
     {12, 5, 0, 20},
     {12, 5, 0, 20},
     {10, 5, 0, 20},
     {5, 5, 40, 60},
     {4, 5, 80, 50},
     {3, 7, 100, 40}},
    {{3, 7, 100, 80},
     {4, 6, 90, 70},
     {5, 5, 85, 50},
     {5, 5, 70, 50},
     {10, 5, 20, 40},
     {12, 5, 1, 20},
     {12, 5, 1, 20},
     {12, 5, 1, 20},
     {10, 5, 20, 40},
     {5, 5, 90, 50},
     {4, 6, 100, 70},
     {3, 7, 100, 80}},
};

int16_t gTurn = 0;
uint8_t gFirstTurn = 0;
uint8_t gNightFlag = 0;
uint32_t gWeather = WEATHER_FAIR;
// Rain or snow, chosen once for a whole bad spell so that its wet turns do not mix the two; 0 in a
// fair spell.
uint32_t gBadWeather = 0;
int16_t gWeatherTurnsLeft = 0;
uint8_t gGroundCondition = 0;

namespace {
// The header is checked on load, but the date moves in play and a save may carry anything the
// loader let through: a bad climate or month falls back to the first entry rather than index
// past the table.
const WeatherEntry& CurrentWeatherEntry() {
    const uint32_t climate = gScenarioHeader.climate < kClimateZones ? gScenarioHeader.climate : 0;
    const int32_t month = gScenarioHeader.startMonth;
    const int32_t row = month >= 1 && month <= 12 ? month - 1 : 0;
    return gWeatherTable[climate][row];
}

uint32_t RollBadKind(const WeatherEntry& entry) {
    return RollDice(1, 100, __LINE__, __FILE__) <= entry.snowChance ? WEATHER_SNOW : WEATHER_RAIN;
}
}  // namespace

uint8_t UpdateNightFlag() {
    const bool even = (gTurn % 2) == 0;
    // With firstTurnDay at 1, odd turns are day and even turns night. With another value it is the
    // other way round, so turn 1 is then night.
    gNightFlag = (gScenarioHeader.firstTurnDay == 1) == even ? 1 : 0;
    return gNightFlag;
}

int32_t DaysInMonth(int32_t month, int32_t year) {
    if (month < 1 || month > 12) return 0;
    return gDaysInMonth[month] + (month == 2 && year % 4 == 0 ? 1 : 0);
}

void AdvanceCalendar() {
    ++gTurn;
    // The date moves only when a day turn begins, so a night shares the date of the day before it.
    if (UpdateNightFlag()) return;
    ScenarioHeader& h = gScenarioHeader;
    // A month outside 1-12 would have a length of 0 days and roll over at once.
    if (h.startMonth < 1 || h.startMonth > 12) h.startMonth = 1;
    if (++h.startDay > DaysInMonth(h.startMonth, h.startYear)) {
        h.startDay = 1;
        if (++h.startMonth > 12) {
            h.startMonth = 1;
            ++h.startYear;
        }
    }
}

void RollSpellLength(int32_t n) {
    SetSeed(gRandomSeed, __LINE__, __FILE__);
    // Starting at -2 makes four dice average n after halving. For n = 5 the sum runs from 2 to 18
    // and its half from 1 to 9, which the limits below cut to 2 to 8.
    int32_t sum = -2;
    for (int32_t i = 0; i < 4; ++i) sum += RollDice(1, n, __LINE__, __FILE__);
    // Halving rounds towards minus infinity, as an arithmetic shift does.
    int32_t length = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
    const int32_t low = n / 2;
    const int32_t high = 2 * n - n / 2;
    if (length < low) length = low;
    if (length > high) length = high;
    gWeatherTurnsLeft = static_cast<int16_t>(length);
}

void InitWeather() {
    const WeatherEntry& entry = CurrentWeatherEntry();
    gWeather = gScenarioHeader.weather <= WEATHER_SNOW ? uint32_t{gScenarioHeader.weather} : uint32_t{WEATHER_FAIR};
    gBadWeather = gWeather == WEATHER_CLOUDY ? RollBadKind(entry) : gWeather;
    RollSpellLength(gWeather == WEATHER_FAIR ? entry.fairSpell : entry.badSpell);
    // UpdateWeather counts down before it tests, so 2 lets the opening spell outlast the first
    // update.
    if (gWeatherTurnsLeft < 2) gWeatherTurnsLeft = 2;
}

void UpdateWeather() {
    SetSeed(gRandomSeed, __LINE__, __FILE__);
    --gWeatherTurnsLeft;
    const WeatherEntry& entry = CurrentWeatherEntry();
    if (gWeatherTurnsLeft < 1) {
        if (gWeather == WEATHER_FAIR) {
            gWeather = WEATHER_CLOUDY;
            gBadWeather = RollBadKind(entry);
            RollSpellLength(entry.badSpell);
        } else {
            RollSpellLength(entry.fairSpell);
            gWeather = WEATHER_FAIR;
            gBadWeather = 0;
        }
    }
    // Each turn of a bad spell is rolled afresh, including its first. With a wetChance of 70,
    // rolls of 71 to 100 are cloudy and the rest bring gBadWeather.
    if (gWeather != WEATHER_FAIR)
        gWeather = RollDice(1, 100, __LINE__, __FILE__) > entry.wetChance ? WEATHER_CLOUDY : gBadWeather;
}
