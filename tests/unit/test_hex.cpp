// Hex geometry: neighbours, distances, directions, pixel conversions, the accessors, the
// units found at a hex, and the shading of the map picture.
#include <gtest/gtest.h>

#include <cstring>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Hex.h"
#include "Loadmap.h"
#include "Platform.h"

namespace {

// Clearing the whole block also removes terrain and roads left by an earlier test, so call this
// before filling in any hexes.
void SetMapSize(uint16_t width, uint16_t height) {
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.width = width;
    gMapBlock.height = height;
}

TEST(HexGeometry, Neighbours) {
    SetMapSize(20, 16);
    // Odd columns sit half a hex lower than even ones, so a diagonal step changes y only from one
    // kind of column. NE from (2,1) gives (3,0), but NE from (3,0) gives (4,0). SE from (3,0)
    // gives (4,1), but SE from (4,1) gives (5,1).
    struct Case {
        int32_t x, y, dir;
        bool ok;
        int32_t nx, ny;
    } cases[] = {
        {2, 1, HEX_NE, true, 3, 0},  {3, 0, HEX_NE, true, 4, 0},   {2, 0, HEX_NE, false, 0, 0},
        {0, 0, HEX_N, false, 0, 0},  {0, 0, HEX_NW, false, 0, 0},  {0, 0, HEX_W, false, 0, 0},
        {3, 0, HEX_SE, true, 4, 1},  {4, 1, HEX_SE, true, 5, 1},   {4, 1, HEX_SW, true, 3, 1},
        {3, 1, HEX_SW, true, 2, 2},  {3, 1, HEX_NW, true, 2, 1},   {2, 1, HEX_NW, true, 1, 0},
        {5, 15, HEX_S, false, 0, 0}, {5, 15, HEX_SE, false, 0, 0}, {19, 3, HEX_E, false, 0, 0},
        {5, 5, HEX_E, true, 6, 5},   {5, 5, 8, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " dir " + std::to_string(c.dir));
        // The neighbour is written over the coordinates passed in, so the case's own values are
        // copied first.
        int32_t x = c.x, y = c.y;
        ASSERT_EQ(GetNeighbourHex(c.dir, &x, &y), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(x, c.nx);
        EXPECT_EQ(y, c.ny);
    }
}

// A breadth-first search over GetNeighbourHex counts the real steps from every start hex, and
// HexDistance has to agree for all pairs. An error in either function shows up here.
TEST(HexGeometry, DistanceIsTheNumberOfStepsBetweenEveryPair) {
    constexpr int kW = 20, kH = 16;
    SetMapSize(kW, kH);
    for (int sy = 0; sy < kH; ++sy) {
        for (int sx = 0; sx < kW; ++sx) {
            // -1 marks a hex not reached yet. The first visit gives the shortest way, so a hex
            // with a count is not entered again.
            std::vector<int> steps(kW * kH, -1);
            std::queue<std::pair<int32_t, int32_t>> open;
            steps[sy * kW + sx] = 0;
            open.push({sx, sy});
            while (!open.empty()) {
                auto [x, y] = open.front();
                open.pop();
                for (int32_t dir = 0; dir < 8; ++dir) {
                    // A hex has six sides but there are eight direction codes, so the codes that
                    // are no side are skipped.
                    if (!IsRealHexDirection(dir)) continue;
                    int32_t nx = x, ny = y;
                    if (!GetNeighbourHex(dir, &nx, &ny) || steps[ny * kW + nx] >= 0) continue;
                    steps[ny * kW + nx] = steps[y * kW + x] + 1;
                    open.push({nx, ny});
                }
            }
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(HexDistance(sx, sy, x, y), steps[y * kW + x])
                        << "(" << sx << "," << sy << ") to (" << x << "," << y << ")";
        }
    }
}

TEST(HexGeometry, QuickDistance) {
    // The results fit the larger difference plus half the smaller: 4 + 2 / 2 = 5, the same with
    // the axes swapped. Since 300 comes out as 44, the value cannot be used for long distances.
    EXPECT_EQ(QuickHexDistance(0, 0, 4, 2), 5);
    EXPECT_EQ(QuickHexDistance(0, 0, 2, 4), 5);
    EXPECT_EQ(QuickHexDistance(3, 3, 3, 3), 0);
    EXPECT_EQ(QuickHexDistance(0, 0, 300, 0), 300 - 256);  // kept in 8 bits
}

TEST(HexGeometry, DirectionsAndTheirTies) {
    // In the note on the boundary, a is the column difference and b the row difference with odd
    // columns counted half a row lower. From (0,0) to (1,1) a is 1 and b is 1.5, so 2b = 3a and
    // the line is a tie. To (1,2) b is 2.5 and the vertical wins; to (1,0) b is 0.5 and the
    // diagonal wins.
    struct Case {
        int32_t x1, y1, x2, y2;
        HexDirection dir;
        uint8_t tie;
    } cases[] = {
        {0, 0, 2, 0, HEX_E, 0x0A},
        {2, 0, 0, 0, HEX_W, 0xA0},
        {3, 3, 3, 3, HEX_N, 0x00},
        // 2b = 3a: the line runs exactly between a diagonal and the vertical.
        {0, 0, 1, 1, HEX_SE, 0x18},
        {2, 0, 1, 1, HEX_SW, 0x30},
        {1, 1, 2, 0, HEX_NE, 0x03},
        {1, 1, 0, 0, HEX_NW, 0x81},
        {4, 4, 6, 7, HEX_SE, 0x18},
        // Either side of the boundary.
        {0, 0, 1, 0, HEX_SE, 0x00},
        {0, 0, 1, 2, HEX_S, 0x00},
        {2, 5, 2, 1, HEX_N, 0x00},
        {2, 2, 3, 1, HEX_NE, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        // A value that no case expects, so a call that forgets to clear the mask when there is no
        // tie fails as well.
        gDirectionTieMask = 0x55;
        EXPECT_EQ(GetHexDirection(c.x1, c.y1, c.x2, c.y2), c.dir);
        EXPECT_EQ(gDirectionTieMask, c.tie);
    }
}

TEST(HexGeometry, EveryHexCentreMapsBackToItsHex) {
    int32_t px = 0, py = 0;
    // Columns are 45 pixels apart and rows 50, with odd columns 25 lower. That puts (1,0) at 30,25
    // and (2,1) at 75,50.
    HexToMapPixel(1, 0, &px, &py);
    EXPECT_EQ(px, 30);
    EXPECT_EQ(py, 25);
    HexToMapPixel(2, 1, &px, &py);
    EXPECT_EQ(px, 75);
    EXPECT_EQ(py, 50);
    for (int32_t y = 0; y < kMapRows; ++y) {
        // Column 0 is left out: by the same spacing its centre would lie at -15, left of the
        // picture.
        for (int32_t x = 1; x < kMapColumns; ++x) {
            HexToMapPixel(x, y, &px, &py);
            // Besides the centre, three points well inside the hex must map back to it, two of
            // them towards its slanted sides.
            for (auto [dx, dy] : {std::pair{0, 0}, std::pair{-12, -10}, std::pair{12, 10}, std::pair{20, 0}}) {
                int32_t hx = -1, hy = -1;
                ASSERT_TRUE(MapPixelToHex(px + dx, py + dy, &hx, &hy));
                ASSERT_EQ(hx, x) << "pixel " << px + dx << "," << py + dy;
                ASSERT_EQ(hy, y) << "pixel " << px + dx << "," << py + dy;
            }
        }
    }
}

TEST(HexGeometry, ScreenPointsInAndJustOutsideTheMapWindow) {
    ResetMainLoopState();
    // The window's edges are inclusive, so row 21, row 572 and column 800 are the nearest points
    // outside.
    gViewLeft = 0, gViewTop = 22, gViewRight = 799, gViewBottom = 571;
    gViewX = 100;
    gViewY = 50;
    int32_t x = 0, y = 0;
    EXPECT_FALSE(ScreenToHex(400, 21, &x, &y));
    EXPECT_FALSE(ScreenToHex(400, 572, &x, &y));
    EXPECT_FALSE(ScreenToHex(800, 300, &x, &y));
    // Map pixel (120, 75) is the centre of hex (3, 1).
    ASSERT_TRUE(ScreenToHex(20, 47, &x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    gViewX = gViewY = 0;
}

TEST(HexGeometry, AccessorsFallBackOutsideTheMap) {
    SetMapSize(30, 20);
    // The corner hex gets a terrain of its own, so a lookup that wrongly falls back to it can be
    // told from one that returns 0.
    gMapBlock.hexes[0][0].terrain = TERRAIN_CITY;
    gMapBlock.hexes[5][7].terrain = TERRAIN_FOREST;
    gMapBlock.hexes[5][7].roads = 0x11;
    gMapBlock.hexes[25][35].terrain = TERRAIN_HILL;
    EXPECT_EQ(GetMapHex(7, 5)->terrain, TERRAIN_FOREST);
    // Outside the arrays the corner hex is returned and not null, so callers may read the result
    // unchecked, but a write through it would change hex (0,0).
    EXPECT_EQ(GetMapHex(45, 5), &gMapBlock.hexes[0][0]);
    EXPECT_EQ(GetMapHex(3, 40), &gMapBlock.hexes[0][0]);
    EXPECT_EQ(GetHexTerrain(7, 5), TERRAIN_FOREST);
    // A hill is stored at this place, but the loaded map is only 30 by 20. The terrain lookup goes
    // by the loaded size and gives 0.
    EXPECT_EQ(GetHexTerrain(35, 25), 0);  // inside the arrays, outside the loaded map
    EXPECT_TRUE(HexHasRoad(7, 5));
    EXPECT_FALSE(HexHasRoad(6, 5));
    EXPECT_EQ(GetHexData(50, 0), &gScenarioHeader.hexData[0][0]);
    EXPECT_EQ(GetHexData(4, 3), &gScenarioHeader.hexData[3][4]);
}

// Two units share hex (5,5): player 0's ground unit in slot 3 and player 1's fighter in slot 7.
// With fog on and side 0 looking, the answer depends on the layer, the spotting and the current
// unit.
class UnitAtHexTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(gUnitTable, 0, sizeof gUnitTable);
        // 0xFF marks a cell without a unit. Zero would not do, because it names player 0 and slot
        // 0.
        std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
        std::memset(gEquipTable, 0, sizeof gEquipTable);
        gEquipCount = 3;
        gEquipTable[1].unitClass = CLASS_TANK;
        gEquipTable[2].unitClass = CLASS_FIGHTER;
        gEquipTable[2].medium = 1;
        Place(ground, 0, 3, 1, 5, 5, false);
        Place(air, 1, 7, 2, 5, 5, true);
        gCurrentPlayer = 0;
        gCurrentUnit = -1;
        gAirLayer = 0;
        gFogOfWar = 1;
        gViewSide = 0;
    }
    void TearDown() override {
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gEquipCount = 0;
        gViewSide = 2;
        std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
    }
    // The unit is entered twice, in its own record and in the move map cell of its hex. Both have
    // to agree, since the lookup starts from a hex and ends at a record. The reference parameter
    // also sets the fixture's pointer.
    void Place(UnitRecord*& unit, int player, int index, int equip, int x, int y, bool airLayer) {
        unit = GetUnitPtr(player, index);
        unit->player = static_cast<uint8_t>(player);
        unit->side = static_cast<uint8_t>(player);
        unit->index = static_cast<int16_t>(index);
        unit->currentEquip = static_cast<uint16_t>(equip);
        unit->x = static_cast<uint16_t>(x);
        unit->y = static_cast<uint16_t>(y);
        unit->status = 2;
        MoveCell& cell = gMoveMap[y][x];
        (airLayer ? cell.airPlayer : cell.surfacePlayer) = static_cast<uint8_t>(player);
        (airLayer ? cell.airUnit : cell.surfaceUnit) = static_cast<uint8_t>(index);
    }
    UnitRecord* ground = nullptr;
    UnitRecord* air = nullptr;
};

TEST_F(UnitAtHexTest, LayersFogAndTheCurrentUnit) {
    int32_t player = -1, unit = -1;
    // The enemy fighter is not spotted: the ground unit is the one found, in either layer order.
    ASSERT_TRUE(GetUnitAtHex(5, 5, false, false, &player, &unit));
    EXPECT_EQ(player, 0);
    EXPECT_EQ(unit, 3);
    // The two globals report who is really in the hex, so the fighter appears here although the
    // search itself passes over it as unspotted.
    EXPECT_EQ(gHexAirUnit, air);
    EXPECT_EQ(gHexGroundUnit, ground);
    // With the air layer in front the unspotted fighter gives no result, and the ground unit is
    // not offered in its place. Setting the fourth argument finds the fighter all the same.
    gAirLayer = 1;
    EXPECT_FALSE(GetUnitAtHex(5, 5, false, false, &player, &unit));
    ASSERT_TRUE(GetUnitAtHex(5, 5, false, true, &player, &unit));
    EXPECT_EQ(player, 1);
    // Once spotted, the fighter is found without that argument.
    air->spotted = 2;
    ASSERT_TRUE(GetUnitAtHex(5, 5, false, false, &player, &unit));
    EXPECT_EQ(unit, 7);
    // With the ground unit current, its own hex means the other layer.
    gAirLayer = 0;
    // The third argument asks for the other layer when the current unit stands in the hex, so the
    // search passes over unit 3 and returns the fighter.
    gCurrentUnit = 3;
    ASSERT_TRUE(GetUnitAtHex(5, 5, true, false, &player, &unit));
    EXPECT_EQ(unit, 7);
    // A column outside the map also clears the globals, so no pointer from the previous lookup is
    // left behind.
    EXPECT_FALSE(GetUnitAtHex(50, 5, false, false, &player, &unit));
    EXPECT_EQ(gHexGroundUnit, nullptr);
}

// The shading tests draw into the real map surface.
class ShadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        // The order matters: the platform comes first, then the surfaces, and only then the shade
        // masks and the map size. TearDown releases the surfaces before it shuts the platform
        // down.
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ClearShadeMasks();
        SetMapSize(44, 39);
    }
    void TearDown() override {
        ClearShadeMasks();
        gIs555 = 0;
        ReleaseDisplaySurfaces();
        PlatformShutdown();
    }
    // Copies the map surface row by row, because the pitch is counted in bytes and may be larger
    // than a row of pixels. A failed lock gives an empty vector, and the surface is unlocked again
    // before returning.
    static std::vector<uint16_t> MapPixels() {
        uint16_t* pixels = nullptr;
        int32_t pitch = 0;
        std::vector<uint16_t> out;
        if (LockSurface(gMapSurface, &pixels, &pitch) != SurfResult::Ok) return out;
        out.reserve(kMapSurfaceSide * kMapSurfaceSide);
        for (int y = 0; y < kMapSurfaceSide; ++y) {
            const uint16_t* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch);
            out.insert(out.end(), row, row + kMapSurfaceSide);
        }
        UnlockSurface(gMapSurface);
        return out;
    }
    static uint16_t MapPixel(int x, int y) {
        uint16_t* pixels = nullptr;
        int32_t pitch = 0;
        if (LockSurface(gMapSurface, &pixels, &pitch) != SurfResult::Ok) return 0;
        uint16_t value = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch)[x];
        UnlockSurface(gMapSurface);
        return value;
    }
};

TEST_F(ShadeTest, DarkensOnceAndRestores) {
    ASSERT_TRUE(ClearSurface(gMapSurface, 0xFFFF));
    int32_t cx = 0, cy = 0;
    HexToMapPixel(6, 4, &cx, &cy);
    ShadeHex(6, 4, 0);
    // White in RGB565 is 31, 63, 31. Darkening takes 6, 12 and 6 away, which leaves 25, 51, 25,
    // and that is 0xCE79.
    EXPECT_EQ(MapPixel(cx, cy), 0xCE79);
    EXPECT_EQ(MapPixel(cx - 29, cy), 0xCE79);  // the hex's widest row reaches its corners
    EXPECT_EQ(MapPixel(cx + 31, cy), 0xFFFF);  // the next column starts here
    // A hex already dark must not be darkened again, or red would drop from 25 to 19 and one
    // restore would no longer bring the picture back. Restoring twice is harmless in the same way.
    ShadeHex(6, 4, 0);
    EXPECT_EQ(MapPixel(cx, cy), 0xCE79);
    ShadeHex(6, 4, 1);
    EXPECT_EQ(MapPixel(cx, cy), 0xFFFF);
    ShadeHex(6, 4, 1);
    EXPECT_EQ(MapPixel(cx, cy), 0xFFFF);
}

TEST_F(ShadeTest, DarkChannelsStayAsTheyAre) {
    // A channel smaller than the step is left alone, so it never goes below zero. A red of 5 stays
    // 5, but a red of 11 also becomes 5, so the darkened pixel alone cannot tell what to add back.
    // That has to be remembered when the hex is shaded.
    struct Case {
        uint32_t is555;
        uint16_t before, darkened;
    } cases[] = {
        // RGB565: red 5, green 11, blue 5 have nothing to give; one step more does.
        {0, static_cast<uint16_t>((5 << 11) | (11 << 5) | 5), static_cast<uint16_t>((5 << 11) | (11 << 5) | 5)},
        {0, static_cast<uint16_t>((6 << 11) | (12 << 5) | 6), 0x0000},
        {1, 0x7FFF, static_cast<uint16_t>((25 << 10) | (25 << 5) | 25)},
        {1, 0xFFFF, static_cast<uint16_t>(0x8000 | (25 << 10) | (25 << 5) | 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        gIs555 = c.is555;
        // The picture is refilled and the pixel format may change, so nothing remembered about the
        // old pixels applies any longer.
        ClearShadeMasks();
        ASSERT_TRUE(ClearSurface(gMapSurface, c.before));
        int32_t cx = 0, cy = 0;
        HexToMapPixel(3, 3, &cx, &cy);
        ShadeHex(3, 3, 0);
        EXPECT_EQ(MapPixel(cx, cy), c.darkened);
        ShadeHex(3, 3, 1);
        EXPECT_EQ(MapPixel(cx, cy), c.before);
    }
}

TEST_F(ShadeTest, WholePictureIsTheSameAfterDarkenThenRestore) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(LockSurface(gMapSurface, &pixels, &pitch), SurfResult::Ok);
    // The fixed seed gives the same noise in each run. Random pixels bring dark and bright
    // channels together in one hex, which a plain fill cannot do.
    std::mt19937 random(1234);
    for (int y = 0; y < kMapSurfaceSide; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < kMapSurfaceSide; ++x) row[x] = static_cast<uint16_t>(random());
    }
    UnlockSurface(gMapSurface);
    const std::vector<uint16_t> before = MapPixels();
    // The first pass darkens two hexes out of three and asks for a restore on the rest, which are
    // not shaded and must not change. The second pass then darkens every hex, many of them for the
    // second time.
    for (int y = 0; y < gMapBlock.height; ++y)
        for (int x = 0; x < gMapBlock.width; ++x) ShadeHex(x, y, (x + y) % 3 ? 0 : 1);
    for (int y = 0; y < gMapBlock.height; ++y)
        for (int x = 0; x < gMapBlock.width; ++x) ShadeHex(x, y, 0);
    // Without this check the last comparison would also pass if the shading had done nothing at
    // all.
    EXPECT_NE(MapPixels(), before);
    UnshadeAllHexes();
    EXPECT_EQ(MapPixels(), before);
}

}  // namespace
