// Text on the screen: the one game font in thirteen colours, the print functions, the fixed
// text boxes with their backgrounds and shadows, wrapped texts from a given line, the blinking
// caret, and the text side of tooltips.
#include "TextBox.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Pending.h"
#include "PlatformText.h"
#include "ShapeSets.h"
#include "UnitValue.h"

// The print functions format into gPrintBuffer and end in DrawTextInTarget, which draws in this
// colour and marks the changed part of the back buffer dirty. The colour is shared state: it holds
// for all later prints until it is set again. PrintBox adds the box's place, its background and a
// black shadow, and hands the colour back as it found it.
uint8_t gTextColor[3] = {251, 251, 153};
// The next print overwrites this, so it must not be passed as an argument to a function that
// formats into it.
char gPrintBuffer[kPrintBufferSize];
TooltipSlot gTooltips[kTooltipSlots];

static GameFont* gFont = nullptr;

// Red, green and blue by colour index. Entry 0 is the colour gTextColor starts with and the one
// used for an index out of range.
static const uint8_t kTextColors[14][3] = {
    {251, 251, 153}, {220, 220, 50}, {255, 128, 64},  {255, 0, 0},   {0, 0, 255},     {128, 255, 255}, {255, 255, 255},
    {0, 0, 0},       {0, 50, 0},     {125, 255, 100}, {255, 75, 0},  {255, 255, 0},   {255, 64, 0},    {200, 200, 200},
};

// The font is made at the first use. A null result is not remembered as a failure, so the next
// call tries again; the callers test for null.
static GameFont* GetFont() {
    if (!gFont) gFont = CreateGameFont(12, false);
    return gFont;
}

void DeleteGameFont() {
    ReleaseGameFont(gFont);
    // Cleared so that the next GetFont call makes a new font instead of handing out the released
    // one.
    gFont = nullptr;
}

void SetTextColorIndex(int32_t index) {
    // Both -1 and 14 fall back to entry 0, so the table is never read outside its 14 rows.
    const uint8_t* rgb = kTextColors[index >= 1 && index <= 13 ? index : 0];
    std::memcpy(gTextColor, rgb, 3);
}

// Packs a colour for 16-bit pixels by dropping the low bits of each part; green keeps 6 bits in
// the 565 layout and 5 in the 555 one. Colour 0 (251, 251, 153) becomes 31, 62, 19, that is
// 0xFFD3, or 31, 31, 19, that is 0x7FF3.
static uint16_t RgbToPixel(const uint8_t* rgb) {
    if (gIs555) return static_cast<uint16_t>((rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | (rgb[2] >> 3));
    return static_cast<uint16_t>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | (rgb[2] >> 3));
}

uint16_t ColorIndexToPixel(int32_t index) { return RgbToPixel(kTextColors[index >= 1 && index <= 13 ? index : 0]); }

void SetValueColor() {
    SetTextColorIndex(gBonusApplied ? TEXT_COLOR_BONUS : TEXT_COLOR_GREEN);
    // The mark is used up by one value, so the next one is green again unless its own calculation
    // sets it.
    gBonusApplied = 0;
}

void SetDrawRect(BlitDesc* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    target->left = x1;
    target->top = y1;
    target->right = x2;
    target->bottom = y2;
    target->surface = gBackBuffer;
}

// The descriptor's inclusive rectangle moved by (x, y), as the text layer's exclusive one.
static Rect TextRect(const BlitDesc& desc, int32_t x, int32_t y) {
    return Rect{desc.left + x, desc.top + y, desc.right + 1 + x, desc.bottom + 1 + y};
}

// Alignment 1 centres, 2 sets to the right, and any other value, 0 included, sets to the left.
static uint32_t AlignmentFormat(int32_t alignment) {
    return alignment == 1 ? TEXT_CENTER : alignment == 2 ? TEXT_RIGHT : TEXT_LEFT;
}

bool MeasureText(const char* text, int32_t* width, int32_t* height, int32_t* lines, const BlitDesc& rect) {
    GameFont* font = GetFont();
    if (!text || !font) return false;
    Rect calc = TextRect(rect, 0, 0);
    // With TEXT_CALCRECT nothing is drawn, hence the null surface: calc is changed to the size the
    // wrapped text takes, and the result is its height.
    int32_t drawn = DrawTextInto(nullptr, text, calc, TEXT_CALCRECT | TEXT_WORDBREAK, 0, font);
    if (drawn < 0) return false;
    if (width) *width = calc.right - calc.left;
    if (height) *height = calc.bottom - calc.top + 3;
    if (lines) *lines = drawn / kTextLineHeight;
    return true;
}

int32_t GetTextWidth(const char* text) {
    // Measured within an 800-pixel width, so a longer text wraps and the width of its wrapped form
    // is returned.
    BlitDesc screen{0, 0, 799, 599, nullptr};
    int32_t width = 0;
    return MeasureText(text, &width, nullptr, nullptr, screen) ? width : 0;
}

int32_t GetTextLineCount(const char* text, const BlitDesc* target) {
    if (!target) return 0;
    // The same width as the target but 1000 rows high, so the count depends on where the text
    // wraps and not on the target's height.
    BlitDesc tall{0, 0, target->right - target->left, 999, nullptr};
    int32_t lines = 0;
    return MeasureText(text, nullptr, nullptr, &lines, tall) ? lines : 0;
}

int32_t DrawTextAt(const BlitDesc* target, int32_t x, int32_t y, Surface* surface, const char* text,
                   int32_t alignment) {
    GameFont* font = GetFont();
    if (!target || !text || !surface || !font) return 0;
    // Both side edges move by x, so the wrap width stays that of the target wherever the text is
    // placed.
    Rect rect = TextRect(*target, x, y);
    int32_t height = DrawTextInto(surface, text, rect, AlignmentFormat(alignment) | TEXT_WORDBREAK,
                                  RgbToPixel(gTextColor), font);
    return std::max(height, 0);
}

// Returns the number of wrapped lines, not pixels, and 0 when nothing was drawn. A target without
// a surface means the back buffer, the only surface for which a dirty rectangle is added.
int32_t DrawTextInTarget(int32_t x, int32_t y, const char* text, const BlitDesc* target, int32_t alignment) {
    if (!text || !*text || !target) return 0;
    Surface* surface = target->surface ? target->surface : gBackBuffer;
    int32_t height = DrawTextAt(target, x, y, surface, text, alignment);
    if (height <= 0) return 0;
    if (surface == gBackBuffer) {
        Rect rect = TextRect(*target, x, y);
        // Only the rows the text took are marked, and none below the target: top 100 and height 20
        // end at row 119, or at the target's last row if that comes first.
        AddDirtyRect(rect.left, rect.top, rect.right - 1, std::min(rect.bottom, rect.top + height) - 1);
    }
    return GetTextLineCount(text, target);
}

static void FormatPrint(const char* format, va_list args) { std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format, args); }

void PrintXY(int32_t x, int32_t y, const BlitDesc* target, const char* format, ...) {
    if (!format) {
        DebugPrint("ERROR : PrintXY %d %s \n", __LINE__, "TextBox");
        return;
    }
    va_list args;
    va_start(args, format);
    FormatPrint(format, args);
    va_end(args);
    DrawTextInTarget(x, y, gPrintBuffer, target, 0);
}

static void PrintAligned(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const BlitDesc* target, int32_t alignment,
                         const char* format, va_list args) {
    if (!format || !target) return;
    FormatPrint(format, args);
    // The corners are relative to the target, and the text is aligned within them: with
    // target->left = 100, x1 = 10 and x2 = 49 it is placed between 110 and 149.
    BlitDesc rect{target->left + x1, target->top + y1, target->left + x2, target->top + y2, target->surface};
    DrawTextInTarget(0, 0, gPrintBuffer, &rect, alignment);
}

void PrintCentered(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const BlitDesc* target, const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintAligned(x1, y1, x2, y2, target, 1, format, args);
    va_end(args);
}

void PrintRight(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const BlitDesc* target, const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintAligned(x1, y1, x2, y2, target, 2, format, args);
    va_end(args);
}

// Where the wrapped text's line firstLine starts, so that drawing from there gives the last
// (count - firstLine) lines; -1 when no place gives that count.
static int32_t FindLineStart(const char* text, int32_t firstLine, const BlitDesc* target) {
    int32_t total = GetTextLineCount(text, target);
    // A firstLine at or past the end gives the start, so the whole text is drawn rather than
    // nothing.
    if (firstLine <= 0 || firstLine >= total) return 0;
    // The search goes by the lines left over: for a text of 5 lines and firstLine 2 it looks for
    // the earliest offset from which 3 lines remain.
    int32_t wanted = total - firstLine;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    int32_t low = 0, high = length;
    int32_t found = -1;
    // A binary search over character offsets, relying on the line count falling as the start moves
    // on. Each probe wraps the rest of the text anew, so halving the range keeps the number of
    // measurements low.
    while (low <= high) {
        int32_t mid = low + (high - low) / 2;
        int32_t lines = GetTextLineCount(text + mid, target);
        if (lines == wanted) {
            // A hit is kept while the search goes on to the left, since many neighbouring offsets
            // give the same count and the earliest is wanted.
            found = mid;
            high = mid - 1;
        } else if (lines > wanted) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (found < 0) return -1;
    while (found > 0 && GetTextLineCount(text + found - 1, target) == wanted) --found;
    return found;
}

int32_t DrawTextFromLine(int32_t firstLine, const char* text, const BlitDesc* target, bool caret) {
    if (!text || !target) return 0;
    // The start is found from the text without the caret, so a caret that blinks on and off does
    // not move it.
    int32_t start = FindLineStart(text, firstLine, target);
    if (start < 0) return 0;
    if (!caret) return DrawTextInTarget(0, 0, text + start, target, 0);
    char part[kPrintBufferSize];
    std::snprintf(part, sizeof part, "%s|", text + start);
    return DrawTextInTarget(0, 0, part, target, 0);
}

// A caret phase that turns every 100 ms.
struct BlinkPhase {
    bool on = false;
    uint32_t last = 0;
    bool Step() {
        uint32_t now = GetTickMs();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x60
        // it is 112. However long the pause, a call turns the phase once at most.
        if (now - last > 100) {
            on = !on;
            last = now;
        }
        return on;
    }
};

int32_t DrawBlinkingText(int32_t firstLine, const char* text, const BlitDesc* target) {
    // One phase serves every text drawn through this function; DrawBlinkingBoxText has its own.
    static BlinkPhase phase;
    return DrawTextFromLine(firstLine, text, target, phase.Step());
}

void DrawBlinkingBoxText(int32_t box, const char* format, ...) {
    static BlinkPhase phase;
    if (!format) return;
    // A local buffer is needed because PrintBox formats into gPrintBuffer.
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (phase.Step()) {
        // The finished text goes through "%s", so a percent sign in it is not taken for a format.
        PrintBox(box, "%s|", text);
    } else {
        PrintBox(box, "%s", text);
    }
}

// The art groups of box backgrounds: the set, the frame base, and where the frame is placed
// (negative: at the box's corner).
struct BoxArtGroup {
    ShapeTable* set;
    // The background number that stands for frame 0 of the set: in group 5, with base 14,
    // background 16 is frame 2.
    int16_t base;
    int16_t x, y;
};
// The group number is the index into the table. A group with a null set, such as 0 or 4, has no
// art and gives null, as does a number of 20 or more.
static const BoxArtGroup* FindBoxArtGroup(uint8_t group) {
    static const BoxArtGroup kGroups[20] = {
        {nullptr, 0, 0, 0},
        {&gPurchaseShapes, 0, -1, -1},
        {&gMedalShapes, 11, 0, 0},
        {&gPurchaseShapes, 0, 105, 38},
        {nullptr, 0, 0, 0},
        {&gLoadSaveShapes, 14, 194, 78},
        {&gOldScenShapes, 35, 0, 0},
        {&gMessageFrameShapes, 25, 134, 193},
        {&gHiScoreShapes, 64, 120, 170},
        {&gBackgroundShapes, 65, 111, 64},
        {&gMenuBackShapes, 185, 0, 0},
        {&gScenShapes, 142, -1, -1},
        {&gMenuBackShapes, 185, 0, 0},
        {&gAirSetShapes, 248, 218, 44},
        {&gAirSetShapes, 248, 264, 48},
        {&gGameFuncShapes, 260, 194, 184},
        {&gAirSetShapes, 248, 231, 46},
        {&gPurchaseShapes, 0, 18, 40},
        {&gPurchaseShapes, 0, 103, 40},
        {&gPurchaseShapes, 0, 620, 40},
    };
    return group < 20 && kGroups[group].set ? &kGroups[group] : nullptr;
}

static void DrawBoxArt(const TextBox& box) {
    const BoxArtGroup* group = FindBoxArtGroup(box.fillOrGroup);
    if (!group) return;
    int32_t frame = box.background - group->base;
    int32_t x = group->x, y = group->y;
    // Group 1 holds pieces with different places: frame 0 starts at the screen's corner, frame 3
    // has a fixed place, and the rest sit at the box's own corner.
    if (box.fillOrGroup == 1) {
        if (frame == 0) {
            x = y = 0;
        } else if (frame == 3) {
            x = 318;
            y = 37;
        } else {
            x = box.left;
            y = box.top;
        }
    } else if (box.fillOrGroup == 6 && box.background == 38) {
        x = 272;
        y = 199;
    } else if (x < 0) {
        x = box.left;
        y = box.top;
    }
    // Clipping to the box lets a large picture restore just the part behind this box. The position
    // is therefore given relative to the box: art at x = 194 behind a box at left = 200 is drawn
    // from -6.
    BlitDesc clip{box.left, box.top, box.right, box.bottom, gBackBuffer};
    DrawShape(&clip, group->set, frame, x - box.left, y - box.top);
}

// A negative coordinate marks a box that is not to be printed in.
static bool IsBoxUsable(int32_t box) {
    if (box < 0 || box >= kTextBoxCount) return false;
    const TextBox& b = gTextBoxes[box];
    return b.left >= 0 && b.top >= 0 && b.right >= 0 && b.bottom >= 0;
}

void ClearBox(int32_t box) {
    // While gFrameDirty is set no background is drawn here, though PrintBox still prints its text.
    if (gFrameDirty || box < 0 || box >= kTextBoxCount) return;
    const TextBox& b = gTextBoxes[box];
    if (b.right < b.left || b.bottom < b.top || b.left < 0 || b.top < 0) return;
    // The blits need exclusive right and bottom edges; the dirty rectangles below keep the box's
    // inclusive ones.
    Rect rect{b.left, b.top, b.right + 1, b.bottom + 1};
    switch (b.background) {
        case BOX_BACK_SAVED_SCREEN:
            BltFast(gBackBuffer, rect.left, rect.top, gSavedScreen, &rect, BLT_WAIT);
            AddDirtyRect(b.left, b.top, b.right, b.bottom);
            break;
        case BOX_BACK_MAP: {
            // Turns screen pixels into map picture pixels by taking off the window's corner and
            // adding the scroll position: left 150 with gViewLeft 20 and gViewX 300 gives 430.
            Rect source{rect.left - gViewLeft + gViewX, rect.top - gViewTop + gViewY, 0, 0};
            source.right = source.left + (rect.right - rect.left);
            source.bottom = source.top + (rect.bottom - rect.top);
            BltFast(gBackBuffer, rect.left, rect.top, gMapSurface, &source, BLT_WAIT);
            AddDirtyRect(b.left, b.top, b.right, b.bottom);
            break;
        }
        case BOX_BACK_FILL:
            // For this background fillOrGroup is a colour index; for box art the same field is the
            // art group.
            FillBackBufferRect(b.left, b.top, b.right, b.bottom, ColorIndexToPixel(b.fillOrGroup));
            break;
        default:
            // A negative number without a case of its own means no background, and the screen
            // stays as it is.
            if (b.background >= 0) DrawBoxArt(b);
            break;
    }
}

void PrintBox(int32_t box, const char* format, ...) {
    if (!format || !IsBoxUsable(box)) return;
    va_list args;
    va_start(args, format);
    FormatPrint(format, args);
    va_end(args);
    uint8_t colour[3];
    // The shadow is drawn by switching the shared colour to black, so the caller's colour is saved
    // here and put back before the text itself is drawn.
    std::memcpy(colour, gTextColor, 3);
    const TextBox& b = gTextBoxes[box];
    int32_t x = b.left;
    // Half the text's width is taken off the middle of the box: left 100, right 199 and a width of
    // 40 give 100 + 49 - 20 = 129.
    if (b.flags == BOX_CENTRED) x = b.left + (b.right - b.left) / 2 - GetTextWidth(gPrintBuffer) / 2;
    if (b.flags == BOX_RIGHT) x = b.right - GetTextWidth(gPrintBuffer);
    ClearBox(box);
    // The text is kept apart from the print buffer, which the drawing below formats into again.
    char text[kPrintBufferSize];
    std::memcpy(text, gPrintBuffer, sizeof text);
    if (b.flags == BOX_WRAPPED) {
        // The shadow lies one pixel right and down and must be drawn first, so that the text
        // covers it.
        BlitDesc shadow{b.left + 1, b.top + 1, b.right + 1, b.bottom + 1, gBackBuffer};
        BlitDesc area{b.left, b.top, b.right, b.bottom, gBackBuffer};
        SetTextColorIndex(TEXT_COLOR_BLACK);
        DrawTextFromLine(0, text, &shadow, false);
        std::memcpy(gTextColor, colour, 3);
        DrawTextFromLine(0, text, &area, false);
        return;
    }
    SetTextColorIndex(TEXT_COLOR_BLACK);
    // Unwrapped text is drawn against gBackDesc and not against the box, so the box's right edge
    // does not break it.
    DrawTextInTarget(x + 1, b.top + 1, text, &gBackDesc, 0);
    std::memcpy(gTextColor, colour, 3);
    DrawTextInTarget(x, b.top, text, &gBackDesc, 0);
}

void FillBackBufferRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t pixel) {
    BlitDesc rect{left, top, right, bottom, gBackBuffer};
    FillSurfaceRect(&rect, pixel);
    // The fill marks its own area dirty, so callers need not do it.
    AddDirtyRect(left, top, right, bottom);
}

int32_t AllocTooltipSlot() {
    for (int32_t i = 0; i < kTooltipSlots; ++i) {
        if (gTooltips[i].used) continue;
        gTooltips[i].text[0] = '\0';
        // Taken at once, before any text is set, so a second call cannot return the same slot.
        gTooltips[i].used = 1;
        return i;
    }
    return -1;
}

void ShowTooltip(int16_t x, int16_t y, int32_t slot, const char* format, ...) {
    if (!format) return;
    if (slot < 0) slot = AllocTooltipSlot();
    if (slot < 0 || slot >= kTooltipSlots) return;
    if (gTooltips[slot].used) HideTooltip();
    TooltipSlot& tip = gTooltips[slot];
    va_list args;
    va_start(args, format);
    std::vsnprintf(tip.text, sizeof tip.text, format, args);
    va_end(args);
    // Keeps the tooltip at least 2 pixels from the left and top edges.
    tip.x = std::max<int16_t>(x, 2);
    tip.y = std::max<int16_t>(y, 2);
    tip.used = 1;
    // Comes last, when the slot's text and position are complete.
    RenderTooltip(slot);
}

void HideTooltip() { gTooltips[0].used = 0; }
