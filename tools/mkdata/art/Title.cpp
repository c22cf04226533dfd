#include "mkdata/art/Title.h"

#include "mkdata/MoviePaint.h"
#include "mkdata/art/Palette.h"

namespace mkdata::art {

void PaintGameTitle(Canvas& c, int cx, int y)
{
    // The lettering comes from the game's own text layer, which paints RGB frames: the band under
    // the title is copied out, lettered and copied back.
    constexpr int kHeight = 60;
    constexpr int kMargin = 8;
    const int top = y - kMargin;
    RgbFrame band;
    band.width = c.Width();
    band.height = kHeight + 2 * kMargin;
    band.rgb.assign(static_cast<size_t>(band.width) * static_cast<size_t>(band.height) * 3, 0);
    for (int row = 0; row < band.height; ++row) {
        for (int x = 0; x < band.width; ++x) {
            const Rgb colour = c.ColorAt(x, top + row);
            uint8_t* p = band.At(x, row);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
    const Rgb brass = pal::kBrassLight;
    paint::Text(band, "KELVORN", cx, kMargin, kHeight, true, {double(brass.r), double(brass.g), double(brass.b)});
    for (int row = 0; row < band.height; ++row) {
        for (int x = 0; x < band.width; ++x) {
            const uint8_t* p = band.At(x, row);
            c.Plot(x, top + row, Rgb{p[0], p[1], p[2]});
        }
    }
}

}  // namespace mkdata::art
