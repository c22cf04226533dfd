// Text on the screen: the one game font in thirteen colours, the print functions, the fixed
// text boxes with their backgrounds and shadows, wrapped texts from a given line, the blinking
// caret, and the text side of tooltips.
#pragma once

#include <cstdint>

#include "Debug.h"
#include "Shapes.h"

enum TextColor : uint8_t {
    TEXT_COLOR_DEFAULT = 0,   // pale yellow
    TEXT_COLOR_YELLOW = 1,
    TEXT_COLOR_ORANGE = 2,
    TEXT_COLOR_RED = 3,
    TEXT_COLOR_BLUE = 4,
    TEXT_COLOR_CYAN = 5,
    TEXT_COLOR_WHITE = 6,
    TEXT_COLOR_BLACK = 7,     // shadows
    TEXT_COLOR_DARK_GREEN = 8,
    TEXT_COLOR_GREEN = 9,
    TEXT_COLOR_RED_ORANGE = 10,
    TEXT_COLOR_BRIGHT_YELLOW = 11,
    TEXT_COLOR_BONUS = 12,
    TEXT_COLOR_GREY = 13,
};

constexpr int32_t kTextLineHeight = 14;
constexpr int kTextBoxCount = 271;
constexpr int kPrintBufferSize = 2048;

// Backgrounds of a text box.
constexpr int16_t BOX_BACK_SAVED_SCREEN = -3;
constexpr int16_t BOX_BACK_MAP = -2;
constexpr int16_t BOX_BACK_FILL = -1;

enum TextBoxFlags : uint32_t {
    BOX_LEFT = 1,
    BOX_CENTRED = 2,
    BOX_RIGHT = 3,
    BOX_WRAPPED = 4,
};

struct TextBox {
    int16_t left, top, right, bottom;   // a negative value disables the box
    int16_t background;                 // BOX_BACK_* or a frame of the art group's set
    uint8_t fillOrGroup;                // fill colour index, or the art group
    uint32_t flags;
};
extern TextBox gTextBoxes[kTextBoxCount];

struct TooltipSlot {
    uint8_t used;
    int16_t x, y, width, height;
    char text[127];
};
constexpr int kTooltipSlots = 10;
extern TooltipSlot gTooltips[kTooltipSlots];

extern uint8_t gTextColor[3];
extern char gPrintBuffer[kPrintBufferSize];

void SetTextColorIndex(int32_t index);
uint16_t ColorIndexToPixel(int32_t index);
void SetValueColor();

bool MeasureText(const char* text, int32_t* width, int32_t* height, int32_t* lines, const BlitDesc& rect);
int32_t GetTextWidth(const char* text);
int32_t GetTextLineCount(const char* text, const BlitDesc* target);

// alignment: 0 left, 1 centre, 2 right.
int32_t DrawTextAt(const BlitDesc* target, int32_t x, int32_t y, Surface* surface, const char* text, int32_t alignment);
int32_t DrawTextInTarget(int32_t x, int32_t y, const char* text, const BlitDesc* target, int32_t alignment);

void PrintXY(int32_t x, int32_t y, const BlitDesc* target, const char* format, ...) KELVORN_PRINTF(4, 5);
void PrintCentered(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const BlitDesc* target, const char* format, ...)
    KELVORN_PRINTF(6, 7);
void PrintRight(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const BlitDesc* target, const char* format, ...)
    KELVORN_PRINTF(6, 7);

int32_t DrawTextFromLine(int32_t firstLine, const char* text, const BlitDesc* target, bool caret);
int32_t DrawBlinkingText(int32_t firstLine, const char* text, const BlitDesc* target);
void DrawBlinkingBoxText(int32_t box, const char* format, ...) KELVORN_PRINTF(2, 3);

void PrintBox(int32_t box, const char* format, ...) KELVORN_PRINTF(2, 3);
void ClearBox(int32_t box);
void FillBackBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t pixel);

void ShowTooltip(int16_t x, int16_t y, int32_t slot, const char* format, ...) KELVORN_PRINTF(4, 5);
int32_t AllocTooltipSlot();
void HideTooltip();

void SetDrawRect(BlitDesc* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DeleteGameFont();
