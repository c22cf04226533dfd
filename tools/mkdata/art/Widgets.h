// The interface's building blocks, drawn the same way wherever they appear: bevelled buttons in
// their three looks, arrow and radio buttons, list rows, value boxes, panels and their inset
// wells, hover outlines.
#pragma once

#include "mkdata/art/Canvas.h"
#include "mkdata/art/Symbols.h"

namespace mkdata::art {

// A button as the game shows it: normal; lit when selected or pressed; disabled.
enum class Look { Normal, Lit, Disabled };

struct Face {
    Rgb top;
    Rgb bottom;
    Rgb light;   // bevel, top and left
    Rgb dark;    // bevel, bottom and right
    Rgb symbol;
    Rgb accent;
};

// The face colours of the standard gunmetal button in a look.
Face ButtonFace(Look look, Rgb accent);
// A square (or any size) bevelled button with a symbol; accent colours the symbol's detail.
Canvas PaintButton(int w, int h, Sym symbol, Look look, Rgb accent, int symbolSize = 0);
// The blank bevelled face, for buttons that carry something else (digits, silhouettes).
void PaintButtonFace(Canvas& c, Rect r, Look look, const Face& face);
// The small triangular scroll buttons (up or down).
Canvas PaintArrowButton(int w, int h, bool up, Look look);
// An outline with a clear middle, drawn over a button or row to show the mouse is on it.
Canvas PaintHoverOutline(int w, int h, Rgb color, int thickness = 2);
// A round radio button; lit shows the dot.
Canvas PaintRadio(int size, Look look);
// A long list row: a recessed strip where the game prints a title.
Canvas PaintListRow(int w, int h, Look look);
// A small recessed box where the game prints a value.
Canvas PaintValueBox(int w, int h, Look look);

struct PanelStyle {
    Rgb base = {58, 64, 62};
    Rgb light = {120, 126, 116};
    Rgb dark = {18, 20, 20};
    int grain = 7;
    bool rivets = true;
    bool pinstripe = true;
};
// A bevelled plate with a grain texture, a brass pinstripe inside the edge and rivets at the
// corners. seed varies the grain.
void PaintPanel(Canvas& c, Rect r, const PanelStyle& style, uint32_t seed);
// A well sunk into a panel, darker, with a shadow along its top and left inner edge.
void PaintWell(Canvas& c, Rect r, Rgb fill, uint32_t seed = 0);
// A header strip across the top of a panel.
void PaintTitleBar(Canvas& c, Rect r, uint32_t seed);
void PaintRivet(Canvas& c, int x, int y);
// Dark bands at the edges: the look of a picture lit from its middle.
void Vignette(Canvas& c, int strength);

}  // namespace mkdata::art
