// The table of text boxes: the status lines at the top and bottom of the screen, the wrapped
// areas over the map, the turn clock, and the boxes of each screen, placed to match its art.
#include "TextBox.h"

// A box no screen uses yet: a negative corner keeps it from printing.
static constexpr TextBox kUnusedBox = {-1, -1, -1, -1, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_LEFT};

TextBox gTextBoxes[kTextBoxCount] = {
    /* 0 */ {0, 0, 0, 0, 0, 0, 0},
    // The status line at the top: left part, the whole line centred, right part.
    /* 1 */ {86, 2, 241, 20, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_LEFT},
    /* 2 */ {86, 2, 712, 20, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_CENTRED},
    /* 3 */ {570, 2, 712, 20, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_RIGHT},
    // The same along the bottom line.
    /* 4 */ {86, 576, 241, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_LEFT},
    /* 5 */ {86, 576, 712, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_CENTRED},
    /* 6 */ {570, 576, 712, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_RIGHT},
    /* 7 */ {86, 576, 712, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_LEFT},
    // A wrapped area over the map picture, and the wrapped bottom line.
    /* 8 */ {20, 43, 334, 342, BOX_BACK_MAP, 0, BOX_WRAPPED},
    /* 9 */ {10, 576, 790, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_WRAPPED},
    // The turn clock of a network game.
    /* 10 */ {560, 2, 600, 20, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_RIGHT},
};

static const bool kUnusedBoxesMarked = [] {
    for (int i = 11; i < kTextBoxCount; ++i) gTextBoxes[i] = kUnusedBox;
    return true;
}();
