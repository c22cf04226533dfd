// A map's picture, painted layer by layer from its grid, and the objects of the picture: each
// bridge as it looks blown, cut to its hex box.
// The painter touches every pixel of every map many times over: debug and sanitizer builds keep
// it optimised, so that the data set is still made in seconds there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <algorithm>
#include <cmath>

#include "mkdata/MapsPaint.h"

namespace mkdata {

using namespace maps;
using art::Rgb;

namespace {

constexpr int kObjectWidth = 60;
constexpr int kObjectHeight = 50;

// The deck gone from mid-stream: the water beneath shows again, with the broken ends of the
// span at the banks and wreckage in the water. Everything else of the box stays transparent.
S16Frame BlownBridge(const Painter& p, size_t index) {
    const PixelPoint c = HexCentre(p.grid.bridges[index]);
    const int left = static_cast<int>(c.x) - kObjectWidth / 2, top = static_cast<int>(c.y) - kObjectHeight / 2;
    const art::Canvas& under = p.bridgeUnder[index];
    art::Canvas frame(kObjectWidth, kObjectHeight);
    for (int y = 0; y < kObjectHeight; ++y) {
        for (int x = 0; x < kObjectWidth; ++x) {
            const int mx = left + x, my = top + y;
            if (!p.Inside(mx, my) || p.bridge[p.Index(mx, my)] != index + 1) continue;
            bool nearBank = false;
            for (int dy = -1; dy <= 1 && !nearBank; ++dy)
                for (int dx = -1; dx <= 1 && !nearBank; ++dx)
                    if (p.Inside(mx + dx, my + dy) && p.water[p.Index(mx + dx, my + dy)] == kLand) nearBank = true;
            art::Pixel px = under.At(x, y);
            const uint32_t h = Hash(static_cast<uint32_t>(mx), static_cast<uint32_t>(my), p.seed + 404);
            if (nearBank) {
                const Rgb charred = (h & 3) ? Rgb{74, 64, 54} : Rgb{40, 36, 32};
                px = {charred.r, charred.g, charred.b, 255};
            } else if (Unit(h) < 0.18) {
                px = {92, 86, 78, 255};
            }
            FinishPixel(p, mx, my, px);
            px.a = 255;
            frame.At(x, y) = px;
        }
    }
    S16Frame out = frame.ToFrame();
    out.canvasWidth = kObjectWidth;
    out.canvasHeight = kObjectHeight;
    return out;
}

}  // namespace

bool PaintMapPicture(const MapDesign& design, const MapGrid& grid, MapPicture& out, std::string& error) {
    const int width = design.tileColumns * 640, height = design.tileRows * 480;
    if (grid.width <= 0 || grid.height <= 0) {
        error = std::string(design.file) + ": an empty grid";
        return false;
    }
    Painter p(grid, width, height, design.seed);
    PaintGround(p);
    PaintRelief(p);
    PaintOpenWater(p);
    PaintEscarpments(p);
    PaintWaterCourses(p);
    PaintRoughAndMarsh(p);
    PaintVegetation(p);
    PaintRoads(p);
    PaintTowns(p);
    PaintAirfields(p);
    PaintFortifications(p);
    PaintFinish(p);
    out.objects.clear();
    for (size_t i = 0; i < grid.bridges.size(); ++i) out.objects.push_back(BlownBridge(p, i));
    out.picture = std::move(p.canvas);
    return true;
}

S16Frame CutMapTile(const art::Canvas& picture, int column, int row) {
    return picture.Crop({column * 640, row * 480, 640, 480}).ToFrame();
}

}  // namespace mkdata
