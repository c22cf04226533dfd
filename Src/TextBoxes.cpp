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
    // The bottom line in three parts side by side, each centred: a unit's summary fills all three.
    /* 4 */ {86, 576, 241, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_CENTRED},
    /* 5 */ {242, 576, 569, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_CENTRED},
    /* 6 */ {570, 576, 712, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_CENTRED},
    /* 7 */ {86, 576, 712, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_LEFT},
    // A wrapped area over the map picture, and the wrapped bottom line.
    /* 8 */ {20, 43, 334, 342, BOX_BACK_MAP, 0, BOX_WRAPPED},
    /* 9 */ {10, 576, 790, 594, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_WRAPPED},
    // The turn clock of a network game.
    /* 10 */ {560, 2, 600, 20, BOX_BACK_FILL, TEXT_COLOR_BLACK, BOX_RIGHT},
};

// The boxes of the screens, by their number: each screen adds its own rows here.
struct PlacedBox {
    int16_t index;
    TextBox box;
};
static constexpr PlacedBox kScreenBoxes[] = {
    // The scenario choice: the description, the two prestige modifiers, the help line.
    {97, {38, 40, 298, 188, BOX_BACK_SAVED_SCREEN, 0, BOX_WRAPPED}},
    {98, {29, 512, 69, 526, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    {99, {210, 512, 250, 526, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    {100, {344, 576, 790, 592, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    // The load and save panel: the chosen file's description and the name being typed, from the
    // start screen (101, 103) and over the map (102, 104); the name boxes follow the chosen row.
    {101, {236, 104, 541, 206, BOX_BACK_SAVED_SCREEN, 0, BOX_WRAPPED}},
    {102, {236, 104, 541, 206, BOX_BACK_SAVED_SCREEN, 0, BOX_WRAPPED}},
    {103, {248, 242, 540, 257, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {104, {248, 242, 540, 257, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    // The high scores: each place's commander, score and rank.
    {183, {196, 131, 440, 145, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {184, {196, 168, 440, 182, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {185, {196, 205, 440, 219, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {186, {196, 242, 440, 256, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {187, {196, 279, 440, 293, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {188, {450, 131, 520, 145, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {189, {450, 168, 520, 182, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {190, {450, 205, 520, 219, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {191, {450, 242, 520, 256, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {192, {450, 279, 520, 293, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {193, {545, 131, 668, 145, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {194, {545, 168, 668, 182, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {195, {545, 205, 668, 219, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {196, {545, 242, 668, 256, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {197, {545, 279, 668, 293, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    // The options panel's four items: load, save, quit the game, leave the program.
    {259, {215, 207, 366, 226, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {260, {215, 242, 366, 261, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {261, {426, 207, 577, 226, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {262, {426, 242, 577, 261, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    // The turn briefing inside its frame: title, turn, date, weather, the three levels and the time
    // left for each, the air supremacy.
    {172, {150, 201, 650, 217, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    {173, {150, 236, 650, 252, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    {174, {150, 256, 650, 272, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    {175, {150, 276, 650, 292, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    {176, {210, 322, 420, 338, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {177, {210, 340, 420, 356, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {178, {210, 358, 420, 374, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    {179, {430, 322, 590, 338, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {180, {430, 340, 590, 356, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {181, {430, 358, 590, 374, BOX_BACK_SAVED_SCREEN, 0, BOX_RIGHT}},
    {182, {150, 296, 650, 312, BOX_BACK_SAVED_SCREEN, 0, BOX_CENTRED}},
    // The reference page over the menu background: its title, a left and a right column, the footer.
    {203, {40, 16, 760, 32, 185, 10, BOX_CENTRED}},
    {204, {44, 52, 396, 67, 185, 10, BOX_LEFT}},
    {205, {44, 68, 396, 83, 185, 10, BOX_LEFT}},
    {206, {44, 84, 396, 99, 185, 10, BOX_LEFT}},
    {207, {44, 100, 396, 115, 185, 10, BOX_LEFT}},
    {208, {44, 116, 396, 131, 185, 10, BOX_LEFT}},
    {209, {44, 132, 396, 147, 185, 10, BOX_LEFT}},
    {210, {44, 148, 396, 163, 185, 10, BOX_LEFT}},
    {211, {44, 174, 396, 189, 185, 10, BOX_LEFT}},
    {212, {44, 190, 396, 205, 185, 10, BOX_LEFT}},
    {213, {44, 206, 396, 221, 185, 10, BOX_LEFT}},
    {214, {44, 222, 396, 237, 185, 10, BOX_LEFT}},
    {215, {44, 238, 396, 253, 185, 10, BOX_LEFT}},
    {216, {44, 254, 396, 269, 185, 10, BOX_LEFT}},
    {217, {44, 270, 396, 285, 185, 10, BOX_LEFT}},
    {218, {44, 286, 396, 301, 185, 10, BOX_LEFT}},
    {219, {44, 302, 396, 317, 185, 10, BOX_LEFT}},
    {220, {44, 318, 396, 333, 185, 10, BOX_LEFT}},
    {221, {44, 334, 396, 349, 185, 10, BOX_LEFT}},
    {222, {44, 350, 396, 365, 185, 10, BOX_LEFT}},
    {223, {44, 366, 396, 381, 185, 10, BOX_LEFT}},
    {224, {44, 382, 396, 397, 185, 10, BOX_LEFT}},
    {225, {44, 398, 396, 413, 185, 10, BOX_LEFT}},
    {226, {44, 414, 396, 429, 185, 10, BOX_LEFT}},
    {227, {44, 430, 396, 445, 185, 10, BOX_LEFT}},
    {228, {44, 446, 396, 461, 185, 10, BOX_LEFT}},
    {229, {44, 462, 396, 477, 185, 10, BOX_LEFT}},
    {230, {44, 478, 396, 493, 185, 10, BOX_LEFT}},
    {231, {420, 52, 772, 67, 185, 10, BOX_LEFT}},
    {232, {420, 68, 772, 83, 185, 10, BOX_LEFT}},
    {233, {420, 84, 772, 99, 185, 10, BOX_LEFT}},
    {234, {420, 100, 772, 115, 185, 10, BOX_LEFT}},
    {235, {420, 116, 772, 131, 185, 10, BOX_LEFT}},
    {236, {420, 132, 772, 147, 185, 10, BOX_LEFT}},
    {237, {420, 148, 772, 163, 185, 10, BOX_LEFT}},
    {238, {420, 164, 772, 179, 185, 10, BOX_LEFT}},
    {239, {420, 180, 772, 195, 185, 10, BOX_LEFT}},
    {240, {420, 206, 772, 221, 185, 10, BOX_LEFT}},
    {241, {420, 222, 772, 237, 185, 10, BOX_LEFT}},
    {242, {420, 238, 772, 253, 185, 10, BOX_LEFT}},
    {243, {420, 254, 772, 269, 185, 10, BOX_LEFT}},
    {244, {420, 556, 740, 572, 185, 10, BOX_RIGHT}},
    // The name being typed on the e-mail panel.
    {263, {234, 234, 581, 254, BOX_BACK_SAVED_SCREEN, 0, BOX_LEFT}},
    // End of the screens' boxes.
};

static const bool kUnusedBoxesMarked = [] {
    for (int i = 11; i < kTextBoxCount; ++i) gTextBoxes[i] = kUnusedBox;
    for (const PlacedBox& placed : kScreenBoxes) gTextBoxes[placed.index] = placed.box;
    return true;
}();
