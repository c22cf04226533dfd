// Screen objects and unit sprites: the object table, backgrounds saved and restored, the
// facings, who is drawn how under fog of war, the markers, and the frames of the animations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Hex.h"
#include "Loadmap.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Unit.h"
#include "mkdata/S16Writer.h"

namespace {

// Draws made-up sprites on the map surface of a headless display and reads single pixels back to
// tell which frame was drawn and whether it was mirrored. SpriteFrame puts the frame number into
// the colours, LoadSet packs such frames into a shape table, and PlaceUnit ties unit, screen
// object and map cell together before a draw call. Objects, tables and surface are globals, so
// SetUp fills them afresh and the sprite tests that loop over cases clear objects and surface each
// time. The firing frames need no display and are tested without the fixture.
constexpr int kSet = 5;  // the unit sprite set of the fixtures
// Differs from the sprite colours, which start at 0x1000 and 0x2000, and from the 0 that MapPixel
// gives on failure, so a match really means an untouched pixel.
constexpr uint16_t kBackground = 0x0841;

// Frame f is 20 x 16: its left half 0x1000 + f, its right half 0x2000 + f, so that a drawn
// pixel tells which frame it came from and whether it was mirrored.
mkdata::S16Frame SpriteFrame(uint32_t f, uint32_t w = 20, uint32_t h = 16) {
    // The canvas is as large as the picture, so no margin shifts the pixels the tests look at.
    mkdata::S16Frame frame;
    frame.width = frame.canvasWidth = w;
    frame.height = frame.canvasHeight = h;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            frame.pixels.push_back(static_cast<uint16_t>((x < w / 2 ? 0x1000 : 0x2000) + f));
    return frame;
}

// Returns void because ASSERT_TRUE needs that. A failed parse marks the test as failed but does
// not stop the caller.
void LoadSet(ShapeTable* set, uint32_t frames, uint32_t w = 20, uint32_t h = 16) {
    std::vector<mkdata::S16Frame> list;
    for (uint32_t f = 0; f < frames; ++f) list.push_back(SpriteFrame(f, w, h));
    const std::vector<uint8_t> image = mkdata::BuildS16Image(list);
    ASSERT_TRUE(ParseShapeTable(image.data(), image.size(), set));
}

// The pitch counts bytes, so the row is found on a byte pointer and only then x counts 16-bit
// pixels. Nothing checks x and y, which must lie on the surface.
uint16_t MapPixel(int x, int y) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    if (LockSurface(gMapSurface, &pixels, &pitch) != SurfResult::Ok) return 0;
    const uint16_t value = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch)[x];
    UnlockSurface(gMapSurface);
    return value;
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
        ASSERT_EQ(SetupDisplay(), SurfResult::Ok);
        ASSERT_TRUE(InitBlitRects());
        ClearScreenObjects();
        std::memset(gUnitTable, 0, sizeof gUnitTable);
        std::memset(gEquipTable, 0, sizeof gEquipTable);
        // Filled with 255 and not with 0, because 0 is a real player number and would put player 0
        // on each hex.
        std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
        std::memset(gPlayerTable, 0, sizeof gPlayerTable);
        // Player 0 stays on side 0, the side that gViewSide shows below, which makes player 1 the
        // enemy in these tests.
        gPlayerTable[1].side = 1;
        // Entries 0 to 3 count: 1 is the ground unit, 2 the air unit, 3 the one whose set does not
        // exist.
        gEquipCount = 4;
        gEquipTable[1].iconShape = kSet;
        gEquipTable[2].iconShape = kSet;
        gEquipTable[2].medium = 1;
        gEquipTable[3].iconShape = 450;  // no such set
        // Nine frames cover facings 0 to 8; facings 9 to 15 reuse them mirrored.
        LoadSet(&gUnitShapes[kSet], 9);
        // 36 frames, so that the hidden-enemy sprite, frame 35, is the last one.
        LoadSet(&gCursorShapes, 36, 12, 12);
        LoadSet(&gStrengthShapes, 264, 4, 2);
        std::memset(&gMapBlock, 0, sizeof gMapBlock);
        gMapBlock.width = 44;
        gMapBlock.height = 39;
        ASSERT_TRUE(ClearSurface(gMapSurface, kBackground));
        gCurrentPlayer = -1;
        gCurrentUnit = -1;
        gViewSide = 0;
        gFogOfWar = 1;
        gShowUnitMarkers = 1;
        // Without a callback no hex shading can change the pixels; TearDown puts
        // RefreshMoveShading back.
        gHexShadeCallback = nullptr;
    }
    void TearDown() override {
        // The objects own save surfaces, so they go before the display and the platform are shut
        // down.
        ClearScreenObjects();
        FreeShapeTable(&gUnitShapes[kSet]);
        FreeShapeTable(&gCursorShapes);
        FreeShapeTable(&gStrengthShapes);
        gEquipCount = 0;
        gViewSide = 2;
        gHexShadeCallback = RefreshMoveShading;
        std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
        ReleaseDisplaySurfaces();
        PlatformShutdown();
    }
    // A unit on hex (x, y) with its object; gives the object's index.
    int16_t PlaceUnit(int player, int index, int equip, int x, int y, int facing) {
        UnitRecord* unit = GetUnitPtr(player, index);
        unit->player = static_cast<uint8_t>(player);
        unit->side = gPlayerTable[player].side;
        unit->index = static_cast<int16_t>(index);
        unit->currentEquip = static_cast<uint16_t>(equip);
        unit->x = static_cast<uint16_t>(x);
        unit->y = static_cast<uint16_t>(y);
        unit->status = 2;
        unit->strength = 10;
        // The index is used at once, so the table must have a free slot.
        const int16_t object = CreateObject(80, 60);
        ScreenObject& o = gScreenObjects[object];
        o.player = static_cast<int16_t>(player);
        o.unit = static_cast<int16_t>(index);
        o.facing = static_cast<int16_t>(facing);
        o.shape = -1;
        int32_t px = 0, py = 0;
        HexToMapPixel(x, y, &px, &py);
        o.x = static_cast<int16_t>(px);
        o.y = static_cast<int16_t>(py);
        // The link runs both ways: the object names player and unit, the unit names its object. A
        // draw by object index can then find the unit's equipment.
        unit->objectIndex = static_cast<uint16_t>(object);
        // Rows come first, hence [y][x]. The equipment's medium picks the air or the surface half
        // of the cell, so a ground and an air unit can share a hex.
        MoveCell& cell = gMoveMap[y][x];
        (gEquipTable[equip].medium ? cell.airPlayer : cell.surfacePlayer) = static_cast<uint8_t>(player);
        (gEquipTable[equip].medium ? cell.airUnit : cell.surfaceUnit) = static_cast<uint8_t>(index);
        return object;
    }
};

TEST_F(SpriteTest, TheTableHoldsFourHundredObjects) {
    for (int i = 0; i < kScreenObjects; ++i) ASSERT_EQ(CreateObject(4, 4), i);
    EXPECT_EQ(CreateObject(4, 4), -1);
    // The table is full here, so the freed slot 123 is the only one the next call can give.
    DestroyObject(123);
    EXPECT_FALSE(gScreenObjects[123].flags & OBJ_IN_USE);
    EXPECT_EQ(CreateObject(4, 4), 123);
    EXPECT_EQ(CreateObject(0, 4), -1);  // no save surface can be made
}

// Facings 0 to 8 have frames of their own; above that the frame is 16 less the facing, mirrored: 9
// gives 7, 12 gives 4, 15 gives 1.
TEST_F(SpriteTest, FacingsPickTheirFrameAndMirrorTheLeftHalf) {
    struct Case {
        int facing;
        int frame;
        bool mirrored;
    } cases[] = {{0, 0, false}, {4, 4, false}, {8, 8, false}, {9, 7, true}, {12, 4, true}, {15, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        // Preset to the wrong answer, so the check passes only if FacingFrame writes the flag.
        bool mirrored = !c.mirrored;
        EXPECT_EQ(FacingFrame(c.facing, &mirrored), c.frame);
        EXPECT_EQ(mirrored, c.mirrored);
        ClearScreenObjects();
        ASSERT_TRUE(ClearSurface(gMapSurface, kBackground));
        const int16_t object = PlaceUnit(0, 1, 1, 10, 10, c.facing);
        DrawUnitSprite(object);
        const ScreenObject& o = gScreenObjects[object];
        // The left of the drawn sprite shows the frame's left half, or its right half mirrored.
        EXPECT_EQ(MapPixel(o.x - 8, o.y), (c.mirrored ? 0x2000 : 0x1000) + c.frame);
        EXPECT_EQ(MapPixel(o.x + 8, o.y), (c.mirrored ? 0x1000 : 0x2000) + c.frame);
    }
}

TEST_F(SpriteTest, SpritesAreErasedByTheirSavedBackgrounds) {
    PlaceUnit(0, 1, 1, 10, 10, 4);
    PlaceUnit(1, 2, 1, 11, 10, 4);
    gFogOfWar = 0;
    DrawAllUnits(0, 0);
    int32_t px = 0, py = 0;
    HexToMapPixel(10, 10, &px, &py);
    // Shows that something was drawn; without it the scan below would also pass on an empty map.
    EXPECT_NE(MapPixel(px, py), kBackground);
    EXPECT_TRUE(gScreenObjects[0].flags & OBJ_SAVED);
    RestoreAllObjectBackgrounds();
    // Reaches 90 pixels to the right but 40 to the left, to take in the second unit one column
    // over.
    for (int y = py - 40; y < py + 40; ++y)
        for (int x = px - 40; x < px + 90; ++x) ASSERT_EQ(MapPixel(x, y), kBackground) << x << "," << y;
}

TEST_F(SpriteTest, WhoIsDrawnUnderFogOfWar) {
    struct Case {
        const char* what;
        uint8_t fog;
        uint8_t spotted;
        uint16_t seen;  // the pixel at the sprite's centre, by its left half
    } cases[] = {
        {"enemy spotted at level 2: the hidden-enemy sprite", 1, 2, 0x1000 + 35},
        {"enemy at level 1 under fog: nothing", 1, 1, kBackground},
        {"enemy at level 1 without fog: its own picture", 0, 1, 0x1000 + 4},
        {"enemy fully spotted: its own picture", 1, 4, 0x1000 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScreenObjects();
        ASSERT_TRUE(ClearSurface(gMapSurface, kBackground));
        const int16_t object = PlaceUnit(1, 3, 1, 12, 8, 4);
        // PlaceUnit leaves this field alone and the unit table is not cleared between cases, so
        // each case sets it.
        GetUnitPtr(1, 3)->spotted = c.spotted;
        gFogOfWar = c.fog;
        DrawAllUnits(0, 0);
        const ScreenObject& o = gScreenObjects[object];
        // Two pixels left of the centre is in the left half of both the 20-wide unit sprite and
        // the 12-wide hidden-enemy sprite.
        EXPECT_EQ(MapPixel(o.x - 2, o.y), c.seen);
    }
}

TEST_F(SpriteTest, MarkersFollowTheSwitchAndRiseOverAGroundUnit) {
    gFogOfWar = 0;
    const int16_t ground = PlaceUnit(0, 1, 1, 6, 6, 4);
    // The strength tag of player 0 at strength 10 is frame 10, at the centre less (30, 25).
    DrawAllUnits(0, 0);
    const ScreenObject& g = gScreenObjects[ground];
    EXPECT_EQ(MapPixel(g.x - 30, g.y - 25), 0x1000 + 10);
    gShowUnitMarkers = 0;
    // The surface is not cleared in between, so this draw itself has to remove the tag of the one
    // before.
    DrawAllUnits(0, 0);
    EXPECT_EQ(MapPixel(g.x - 30, g.y - 25), kBackground);
    // An air unit over it: its tag 8 pixels higher.
    gShowUnitMarkers = 1;
    ClearScreenObjects();
    ASSERT_TRUE(ClearSurface(gMapSurface, kBackground));
    PlaceUnit(0, 1, 1, 20, 6, 4);
    const int16_t air = PlaceUnit(0, 2, 2, 20, 6, 4);
    // Differs from the ground unit's 10, so the pixel tells whose tag it is: 25 + 8 = 33 above the
    // centre, colour 0x1007.
    GetUnitPtr(0, 2)->strength = 7;
    DrawAllUnits(0, 0);
    const ScreenObject& a = gScreenObjects[air];
    EXPECT_EQ(MapPixel(a.x - 30, a.y - 33), 0x1000 + 7);
}

TEST_F(SpriteTest, BadSetsAndIndexesDrawNothing) {
    const int16_t object = PlaceUnit(0, 1, 3, 10, 10, 4);  // equipment 3 names no set
    DrawUnitSprite(object);
    // -1 and kScreenObjects are the nearest indexes outside the table on either side.
    DrawUnitSprite(-1);
    DrawUnitSprite(kScreenObjects);
    const ScreenObject& o = gScreenObjects[object];
    EXPECT_EQ(MapPixel(o.x, o.y), kBackground);
    // A set without frame 4 gives the sprite no half size.
    FreeShapeTable(&gUnitShapes[kSet]);
    // Holds frames 0 to 2 only, so frame 4, where the half size comes from, is absent.
    LoadSet(&gUnitShapes[kSet], 3);
    GetUnitPtr(0, 1)->currentEquip = 1;
    gScreenObjects[object].facing = 2;
    DrawUnitSprite(object);
    EXPECT_EQ(gScreenObjects[object].halfWidth, 0);
    EXPECT_EQ(gScreenObjects[object].halfHeight, 0);
    // The picture is still centred: 5 to the right of the centre falls in the right half, 0x2002.
    // Drawn from its corner it would show 0x1002.
    EXPECT_EQ(MapPixel(o.x + 5, o.y), 0x2000 + 2);
    gScreenObjects[object].facing = 8;  // frame 8 is past the set's end
    ASSERT_TRUE(ClearSurface(gMapSurface, kBackground));
    DrawUnitSprite(object);
    EXPECT_EQ(MapPixel(o.x, o.y), kBackground);
}

// The expected starts fit a base plus count times the facing's frame. Infantry at facing 15 uses
// frame 1 mirrored: 180 + 8 * 1 = 188. The howitzer gives 90 + 10 * 8 = 170, the rockets 252 + 10
// * 4 = 292. Missing equipment counts like the tank, with base 0: 10 * 6 = 60.
TEST(FiringFrames, ByClassAndFacing) {
    EquipRecord gun{}, infantry{}, howitzer{}, rockets{};
    infantry.unitClass = CLASS_INFANTRY;
    howitzer.unitClass = CLASS_ARTILLERY;
    rockets.unitClass = CLASS_ARTILLERY;
    // This flag alone sets the rockets apart from the howitzer; the class is the same.
    rockets.flags = 0x80000;
    gun.unitClass = CLASS_TANK;
    struct Case {
        const EquipRecord* equip;
        int facing;
        int start, count;
        bool mirrored;
    } cases[] = {
        {&gun, 0, 0, 10, false},       {&gun, 12, 40, 10, true},       {&infantry, 3, 204, 8, false},
        {&infantry, 15, 188, 8, true}, {&howitzer, 8, 170, 10, false}, {&rockets, 4, 292, 10, false},
        {nullptr, 6, 60, 10, false},
    };
    for (const Case& c : cases) {
        const FiringFrames f = GetFiringFrames(c.equip, c.facing);
        EXPECT_EQ(f.start, c.start) << c.facing;
        EXPECT_EQ(f.count, c.count) << c.facing;
        EXPECT_EQ(f.mirrored, c.mirrored) << c.facing;
    }
}

}  // namespace
