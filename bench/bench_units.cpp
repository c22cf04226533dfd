// Drawing every unit into the map picture: erasing the old sprites, saving the backgrounds and
// drawing 200 units in their two passes, on a 44 x 39 map.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Hex.h"
#include "Loadmap.h"
#include "Platform.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Unit.h"

namespace {

// A set of nine 48 x 40 raw frames: an opaque plate with a keyed border.
std::vector<uint8_t> SpriteSetImage() {
    constexpr uint32_t kFrames = 9, kW = 48, kH = 40;
    // A count word, nine 40-byte headers, then the pixels: 4 + 360 + 9 * 3840 = 34,924 bytes. The
    // vector starts at zero, so header words not written below are 0.
    std::vector<uint8_t> image(4 + 40 * kFrames + kFrames * kW * kH * 2);
    auto put = [&image](size_t at, uint32_t v) { std::memcpy(&image[at], &v, 4); };
    put(0, kFrames);
    for (uint32_t f = 0; f < kFrames; ++f) {
        // The words at 0 and 4 and again at 16 and 20 give the width and height; the one at 28
        // gives the frame's 3840 bytes of pixels.
        const size_t h = 4 + 40 * f;
        put(h, kW), put(h + 4, kH), put(h + 16, kW), put(h + 20, kH), put(h + 28, kW * kH * 2);
        uint16_t* pixels = reinterpret_cast<uint16_t*>(&image[4 + 40 * kFrames + f * kW * kH * 2]);
        // A border four pixels wide takes the key value 0xF81F. The 40 x 32 pixels inside take a
        // value of their own for each frame.
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x)
                pixels[y * kW + x] =
                    (x < 4 || y < 4 || x >= kW - 4 || y >= kH - 4) ? 0xF81F : static_cast<uint16_t>(0x4208 + f);
    }
    return image;
}

bool SetUpMap() {
    // The benchmark library may call the function several times with different pass counts, so the
    // setup is kept after the first success. After a failure the next call tries again.
    static bool ready = false;
    if (ready) return true;
    PlatformOptions options;
    options.headless = true;
    std::string error;
    // The order matters: each step runs only if the one before it worked.
    if (!PlatformInit(options, error) || SetupDisplay() != SurfResult::Ok || !InitBlitRects()) return false;
    const std::vector<uint8_t> image = SpriteSetImage();
    // Slot 1 is the one both equipment types name as their iconShape.
    if (!ParseShapeTable(image.data(), image.size(), &gUnitShapes[1])) return false;
    std::memset(&gMapBlock, 0, sizeof gMapBlock);
    gMapBlock.width = 44;
    gMapBlock.height = 39;
    ClearSurface(gMapSurface, 0x3186);
    gEquipCount = 3;
    gEquipTable[1].iconShape = 1;
    gEquipTable[2].iconShape = 1;
    gEquipTable[2].medium = 1;
    std::memset(gMoveMap, 0xFF, sizeof gMoveMap);
    ClearScreenObjects();
    gFogOfWar = 0;
    gHexShadeCallback = nullptr;
    for (int player = 0; player < 2; ++player) {
        for (int index = 0; index < 100; ++index) {
            UnitRecord* unit = GetUnitPtr(player, index);
            // Numbers all 200 units in one row, 0 to 199. Unit 105 stands at 31, 3, and the two
            // remainders together put no two units on the same hex.
            const int n = player * 100 + index;
            unit->player = static_cast<uint8_t>(player);
            unit->side = static_cast<uint8_t>(player);
            unit->index = static_cast<int16_t>(index);
            // Every tenth unit is of type 2, the one with medium set: 20 in all.
            unit->currentEquip = static_cast<uint16_t>(index % 10 == 0 ? 2 : 1);
            unit->x = static_cast<uint16_t>((n * 7) % 44);
            unit->y = static_cast<uint16_t>((n * 3) % 39);
            unit->status = 2;
            unit->strength = 10;
            const int16_t object = CreateObject(80, 60);
            // A negative number means no object was made, and the whole setup fails.
            if (object < 0) return false;
            ScreenObject& o = gScreenObjects[object];
            o.player = static_cast<int16_t>(player);
            o.unit = static_cast<int16_t>(index);
            o.facing = static_cast<int16_t>(n % 16);
            o.shape = -1;
            int32_t px = 0, py = 0;
            // Needs the unit's hex, set above, so that the sprite starts where its unit stands.
            HexToMapPixel(unit->x, unit->y, &px, &py);
            o.x = static_cast<int16_t>(px);
            o.y = static_cast<int16_t>(py);
            // Completes the link in both directions: the object names its player and unit, and the
            // unit names its object.
            unit->objectIndex = static_cast<uint16_t>(object);
        }
    }
    ready = true;
    return true;
}

}  // namespace

static void BM_DrawAllUnits200(benchmark::State& state) {
    if (!SetUpMap()) {
        state.SkipWithError("no display");
        return;
    }
    // One untimed draw first, so that every timed pass has old sprites to erase.
    DrawAllUnits(0, 0);
    for (auto _ : state) DrawAllUnits(0, 0);
}
BENCHMARK(BM_DrawAllUnits200)->Unit(benchmark::kMicrosecond);
