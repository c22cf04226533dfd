/*
 * Works out how strongly each side sees every hex of the map, and from that how clearly each unit
 * shows to its enemy. RecomputeSpotting drives it: it rebuilds the enemy's recon screens, then the
 * player's own sight from held towns and units, and last turns the grid into a level per unit. The
 * grid must be filled before levels are computed, because ComputeSpottedLevel only reads the
 * cell's sight and screen. The level is kept in the low four bits of the unit's spotted byte,
 * where IsUnitVisible looks it up.
 */
#include "Spotting.h"

#include "Calendar.h"
#include "Leader.h"
#include "Pending.h"
#include "Upkeep.h"

SpotCell gSpotGrid[40][45];
// While non-zero, recon screens are ignored when levels are computed.
uint8_t gReconSweep = 0;
// Indexed by terrain. A higher number makes a unit there harder to spot.
const uint8_t gTerrainConcealment[20] = {0, 3, 0, 2, 3, 1, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 1, 0, 0, 0};

namespace {
uint8_t& Seen(SpotCell& c, int32_t side) {
    return side ? c.seen1 : c.seen0;
}
uint8_t& Screen(SpotCell& c, int32_t side) {
    return side ? c.screen1 : c.screen0;
}
int32_t SpottedLevel(const UnitRecord* u) {
    return u->spotted & 0x0F;
}
// Only ever raises the level, and keeps the upper four bits. Lowering it takes the explicit
// clearing in RecomputeSpotting.
void RaiseSpottedLevel(UnitRecord* u, int32_t level) {
    if (SpottedLevel(u) < level) u->spotted = static_cast<uint8_t>((u->spotted & 0xF0) | level);
}
int32_t MapW() {
    return gMapBlock.width <= 45 ? gMapBlock.width : 45;
}
int32_t MapH() {
    return gMapBlock.height <= 40 ? gMapBlock.height : 40;
}

// Skips inactive players and units outside the 45 by 40 grid, so callbacks may index the grid with
// the unit's position.
template <typename Fn>
void ForEachUnitOnMap(Fn fn) {
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (!gPlayerTable[player].active) continue;
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            UnitRecord* u = GetUnitPtr(player, index);
            if (IsUnitOnMap(u) && u->x < 45 && u->y < 40) fn(u, player);
        }
    }
}
}  // namespace

// The unsigned parameters turn a negative coordinate into a huge one, so it too ends at cell (0,
// 0).
SpotCell* GetSpotCell(uint32_t x, uint32_t y) {
    return x > 44 || y > 39 ? &gSpotGrid[0][0] : &gSpotGrid[y][x];
}

int32_t GetSpottingRange(const UnitRecord* unit, bool ignoreConditions) {
    const EquipRecord* e = GetUnitEquip(unit);
    if (!e) return 1;
    int32_t r = e->spotting;
    if (UnitHasLeaderPower(unit, 3)) r += 2;
    if (UnitHasLeaderPower(unit, 23)) r += 1;
    // Each slot counts by itself, so two such attachments add 2.
    for (uint8_t a : {unit->attachment1, unit->attachment2})
        if (a == ATTACH_CAV || a == ATTACH_ATTACK_HELI) r += 1;
    if (!ignoreConditions) {
        // Cuts come after all bonuses and build on each other: a ground unit with range 5 sees 2
        // at night and 1 when it also rains.
        if (gNightFlag) r /= 2;
        if (gWeatherSpotting) {
            const bool flier =
                e->unitClass == CLASS_FIGHTER || e->unitClass == CLASS_TAC_BOMBER || e->unitClass == CLASS_AIRTRANS;
            if (flier && gWeather == WEATHER_CLOUDY)
                r /= 2;
            else if (flier && (gWeather == WEATHER_RAIN || gWeather == WEATHER_SNOW))
                r = 1;
            else if (!flier && (gWeather == WEATHER_RAIN || gWeather == WEATHER_SNOW))
                r /= 2;
        }
    }
    return r < 1 ? 1 : r;
}

// The value falls by step per hex and overlapping areas keep the highest, not the sum. Range 3,
// step 2 and bonus 1 give 5 at distance 2 and 3 at distance 3. A null unit marks sight; a given
// unit marks its screen. Step 10 means step 2 without the fixed 99 for the centre and its
// neighbours.
void MarkSpottingArea(int32_t range, int32_t x, int32_t y, int32_t side, int32_t step, const UnitRecord* unit,
                      int32_t bonus) {
    if (side < 0 || side > 1) return;
    const bool givenTen = step == 10;
    if (givenTen) step = 2;
    for (int32_t cy = y - range; cy <= y + range; ++cy) {
        for (int32_t cx = x - range; cx <= x + range; ++cx) {
            if (cx < 0 || cy < 0 || cx >= MapW() || cy >= MapH()) continue;
            const int32_t d = HexDistance(x, y, cx, cy);
            if (d > range) continue;
            int32_t value = (range + 1) * step + bonus - d * step;
            if (value > 255) value = 255;
            if (value < 0) value = 0;
            SpotCell& cell = gSpotGrid[cy][cx];
            if (!unit) {
                if (d <= 1 && !givenTen) value = 99;
                if (Seen(cell, side) < value) Seen(cell, side) = static_cast<uint8_t>(value);
            } else if (Screen(cell, side) < value) {
                Screen(cell, side) = static_cast<uint8_t>(value);
                // Remembers whose screen is strongest here, so that ComputeSpottedLevel can expose
                // that unit.
                cell.screenUnit = static_cast<uint8_t>(unit->index);
                cell.screenPlayer = unit->player;
            }
        }
    }
}

void RecomputeReconScreens(int32_t player) {
    if (player < 0 || player >= kPlayers) return;
    // The screens rebuilt are those of the side opposing the player, since they weaken what the
    // player sees.
    const int32_t s = gPlayerTable[player].side ? 0 : 1;
    for (auto& row : gSpotGrid)
        for (SpotCell& c : row) Screen(c, s) = 0;
    ForEachUnitOnMap([&](UnitRecord* u, int32_t p) {
        const EquipRecord* e = GetUnitEquip(u);
        if (gPlayerTable[p].side == s && e && e->unitClass == CLASS_RECON)
            MarkSpottingArea(GetSpottingRange(u, false), u->x, u->y, s, 1, u, u->level);
    });
}

void RecomputeSpotting(int32_t player) {
    if (player < 0 || player >= kPlayers || !gPlayerTable[player].active) return;
    RecomputeReconScreens(player);
    const int32_t s = gPlayerTable[player].side & 1;
    for (auto& row : gSpotGrid)
        for (SpotCell& c : row) Seen(c, s) = 0;
    // A held city, airfield or port sees its own hex and the neighbours at the full 99.
    for (int32_t y = 0; y < MapH(); ++y)
        for (int32_t x = 0; x < MapW(); ++x) {
            const uint16_t t = GetHexTerrain(x, y);
            if (t != TERRAIN_CITY && t != TERRAIN_AIRFIELD && t != TERRAIN_PORT) continue;
            const HexData* hex = GetHexData(x, y);
            if (hex && GetHexOwner(*hex) >= 0 && GetHexSide(*hex) == s) MarkSpottingArea(1, x, y, s, 2, nullptr, 0);
        }
    // Enemy units lose their old level here so that it can be found afresh; the player's own units
    // keep theirs.
    ForEachUnitOnMap([&](UnitRecord* u, int32_t p) {
        if (gPlayerTable[p].side == s)
            MarkSpottingArea(GetSpottingRange(u, false), u->x, u->y, s, 2, nullptr, u->level);
        else
            u->spotted &= 0xF0;
    });
    UpdateSpottedLevels(0);
    UpdateSpottedLevels(1);
}

bool UpdateSpottedLevels(int32_t side) {
    bool any = false;
    ForEachUnitOnMap([&](UnitRecord* u, int32_t p) {
        // The update stands before the "or" so that it runs for every unit, even after one has
        // been found.
        if (gPlayerTable[p].side != side) any = UpdateUnitSpottedLevel(u) || any;
    });
    return any;
}

// True only when the unit crosses from level 1 or less to 2 or more, the point at which
// IsUnitVisible shows it.
bool UpdateUnitSpottedLevel(UnitRecord* unit) {
    if (!IsUnitOnMap(unit) || !IsActivePlayer(unit->player)) return false;
    const int32_t before = SpottedLevel(unit);
    const int32_t level =
        ComputeSpottedLevel(unit, unit->x, unit->y, unit->flags & UNIT_MOVED_THIS_TURN, unit->flags & UNIT_FIRED);
    RaiseSpottedLevel(unit, level);
    return before <= 1 && SpottedLevel(unit) > 1;
}

int32_t ComputeSpottedLevel(const UnitRecord* unit, int32_t x, int32_t y, bool moved, bool fired) {
    if (!IsUnitOnMap(unit) || !IsActivePlayer(unit->player)) return 0;
    const EquipRecord* e = GetUnitEquip(unit);
    if (e && e->unitClass == CLASS_TAC_BOMBER) return 4;
    const int32_t s = unit->side & 1;
    int32_t profile = e ? e->profile : 0;
    if ((unit->attachment1 == ATTACH_CAV || unit->attachment2 == ATTACH_CAV) && profile > 0) --profile;
    SpotCell* cell = GetSpotCell(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    const int32_t screen = gReconSweep ? 0 : Screen(*cell, s);
    const int32_t view = Seen(*cell, 1 - s);
    // A side effect: a screen that covers a hex the enemy sees gives its own recon unit away, to
    // level 3 at least.
    if (screen && view)
        if (UnitRecord* recon = GetUnitPtr(cell->screenPlayer, cell->screenUnit)) RaiseSpottedLevel(recon, 3);
    int32_t level = 0;
    if (view > screen) {
        // With profile 2, no concealment and experience level 0, t is 8. A net view of 9 leaves r
        // at 0 and gives level 4, while a net view of 3 leaves 5 and gives level 2.
        const int32_t d = view - screen;
        const uint16_t terrain = GetHexTerrain(x, y);
        int32_t c = terrain < 20 ? gTerrainConcealment[terrain] : 0;
        if (!moved && terrain < 20 && unit->entrenchLevel > gTerrainEntrenchRate[terrain]) ++c;
        c += unit->level;
        int32_t t = c + (UnitHasLeaderPower(unit, 29) ? 12 : 10);
        t = profile < t ? t - profile : 0;
        const int32_t r = d <= t ? t - d : 0;
        level = r <= 2 ? 4 : r <= 4 ? 3 : r <= 6 ? 2 : r <= 8 ? 1 : 0;
    }
    // Added even when the hex is not seen, so an unseen unit that moved and fired reaches level 3.
    if (moved) ++level;
    if (fired) level += 2;
    return level > 4 ? 4 : level;
}

bool IsUnitVisible(const UnitRecord* unit) {
    if (!unit) return false;
    return unit->side == gViewSide || SpottedLevel(unit) >= 2 || !gFogOfWar;
}
