// The game's own mouse cursor and the one visible tooltip, drawn into the back buffer each pass
// over saved pixels; the attack cursor composed from the two sides' flags and expected losses;
// and the turning wait cursor of a scenario load.
#include "Cursor.h"

#include <algorithm>
#include <cstring>

#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Platform.h"
#include "ShapeSets.h"
#include "TextBox.h"
#include "Unit.h"

// No cursor yet: the first SetCursorShape, whatever its id, takes effect.
uint16_t gCursorShape = 0xFFFF;
// Borrowed, not owned: it points at a frame of the cursor set or at the attack cursor's work
// surface.
Surface* gCursorSurface = nullptr;
Rect gCursorSrcRect;
int16_t gCursorHotX = 0;
int16_t gCursorHotY = 0;
Rect gCursorRect;
// Set while the save surface holds the pixels under a drawn cursor. It stops a second save from
// picking up the cursor itself.
uint8_t gCursorSaved = 0;
Rect gTooltipRect;
uint8_t gTooltipSaved = 0;

static uint8_t sSystemCursorHidden = 0;
static bool sWaitCursorRunning = false;
static uint32_t sLastWaitTick = 0;
static Rect sCursorDrawnSource;     // the part of gCursorSrcRect that fell on the screen
static int32_t sCursorCornerX = 0;  // where gCursorSrcRect's corner went
static int32_t sCursorCornerY = 0;

static constexpr Rect kScreen{0, 0, 800, 600};

// Drops the saved flags without putting pixels back, so whatever is drawn stays in the back
// buffer. The corner coordinates need no reset because SaveCursorArea sets them before they are
// read.
void ResetCursorState() {
    gCursorShape = 0xFFFF;
    gCursorSurface = nullptr;
    gCursorSrcRect = Rect{};
    gCursorHotX = gCursorHotY = 0;
    gCursorRect = Rect{};
    gCursorSaved = 0;
    gTooltipRect = Rect{};
    gTooltipSaved = 0;
    sSystemCursorHidden = 0;
    sWaitCursorRunning = false;
    sLastWaitTick = 0;
    sCursorDrawnSource = Rect{};
}

static bool IsWaitFrame(int32_t id) {
    return id >= kCursorWaitFirst && id <= kCursorWaitLast;
}

// Rectangles exclude their right and bottom edges, so two that merely touch give the empty
// rectangle.
static Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return Rect{};
    return r;
}

static bool IsEmpty(const Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

static void AddDirty(const Rect& r) {
    // AddDirtyRect is given the last pixel inside, hence the 1 taken off: a width from 0 to 32 is
    // passed as 0 to 31.
    if (!IsEmpty(r)) AddDirtyRect(r.left, r.top, r.right - 1, r.bottom - 1);
}

void HideSystemCursor() {
    if (sSystemCursorHidden) return;
    ShowSystemCursor(false);
    sSystemCursorHidden = 1;
}

// True only when the cursor had been hidden, which tells the caller whether this call changed
// anything.
bool ShowSystemCursor() {
    if (!sSystemCursorHidden) return false;
    ShowSystemCursor(true);
    sSystemCursorHidden = 0;
    return true;
}

void SetCursorShape(int32_t id) {
    if (id == gCursorShape) return;
    // Any other shape ends the turning wait cursor, even one that turns out not to exist, because
    // this comes before the size test. Wait frames are let through so that WaitCursorTick can use
    // this function.
    if (!IsWaitFrame(id)) StopWaitCursor();
    int32_t width = 0, height = 0;
    // A frame the set does not have leaves the cursor as it is.
    if (id < 0 || !GetShapeSize(&gCursorShapes, id, &width, &height)) return;
    gCursorSurface = gCursorShapes.frames[id].surface;
    gCursorSrcRect = Rect{0, 0, width, height};
    gCursorShape = static_cast<uint16_t>(id);
    // These shapes point with their middle, the rest with their top left corner. A centred shape
    // 32 wide has its hot spot at 16.
    const bool centred = id == 1 || id == 11 || id == 12 || (id >= 29 && id <= 34);
    gCursorHotX = static_cast<int16_t>(centred ? width / 2 : 0);
    gCursorHotY = static_cast<int16_t>(centred ? height / 2 : 0);
}

// The back buffer under area into the save surface's corner, or the save surface back.
static void SaveUnder(Surface* save, const Rect& area) {
    Rect source = area;
    BltFast(save, 0, 0, gBackBuffer, &source, BLT_WAIT);
}

static void RestoreUnder(Surface* save, const Rect& area) {
    Rect source{0, 0, area.right - area.left, area.bottom - area.top};
    BltFast(gBackBuffer, area.left, area.top, save, &source, BLT_WAIT);
}

static bool SaveCursorArea() {
    const int32_t x = gMouseX - gCursorHotX;
    const int32_t y = gMouseY - gCursorHotY;
    sCursorCornerX = x;
    sCursorCornerY = y;
    // The saved area has a fixed size whatever the shape, cut at the screen's edge. With the mouse
    // at x 5 and a hot spot of 16 the corner is at -11, so the saved area starts at 0 and the
    // cursor's source at its column 11.
    gCursorRect = Intersect(Rect{x, y, x + kCursorAreaWidth, y + kCursorAreaHeight}, kScreen);
    if (IsEmpty(gCursorRect) || !gCursorSaveSurface) return false;
    // The part of the cursor that lands inside the saved area.
    Rect source{gCursorSrcRect.left + (gCursorRect.left - x), gCursorSrcRect.top + (gCursorRect.top - y), 0, 0};
    source.right = source.left + (gCursorRect.right - gCursorRect.left);
    source.bottom = source.top + (gCursorRect.bottom - gCursorRect.top);
    // A shape smaller than the fixed area is cut back to its real size, so nothing beyond the
    // frame is copied.
    sCursorDrawnSource = Intersect(source, gCursorSrcRect);
    SaveUnder(gCursorSaveSurface, gCursorRect);
    return true;
}

static void DrawTooltipOverBack() {
    const TooltipSlot& tip = gTooltips[0];
    gTooltipRect = Intersect(Rect{tip.x, tip.y, tip.x + kTooltipWidth, tip.y + kTooltipHeight}, kScreen);
    if (IsEmpty(gTooltipRect) || !gTooltipSaveSurface || !gTooltipSurface) return;
    SaveUnder(gTooltipSaveSurface, gTooltipRect);
    Rect source{gTooltipRect.left - tip.x, gTooltipRect.top - tip.y, 0, 0};
    source.right = source.left + (gTooltipRect.right - gTooltipRect.left);
    source.bottom = source.top + (gTooltipRect.bottom - gTooltipRect.top);
    BltFast(gBackBuffer, gTooltipRect.left, gTooltipRect.top, gTooltipSurface, &source, BLT_KEYSRC | BLT_WAIT);
    gTooltipSaved = 1;
    AddDirty(gTooltipRect);
}

void DrawCursor() {
    if (!gAppActive || !gBackBuffer) return;
    // The order keeps both saves clean: the pixels under the cursor are taken before the tooltip
    // is drawn, and those under the tooltip before the cursor is. Saving the cursor's area after
    // the tooltip would make EraseCursor put tooltip pixels back.
    const bool cursorSaved = !gCursorSaved && SaveCursorArea();
    if (gTooltips[0].used && !gTooltipSaved) DrawTooltipOverBack();
    // A cursor still on the back buffer is not drawn again, though a new tooltip may have been
    // added above.
    if (!cursorSaved) return;
    if (gCursorSurface && !IsEmpty(sCursorDrawnSource)) {
        const int32_t x = sCursorCornerX + (sCursorDrawnSource.left - gCursorSrcRect.left);
        const int32_t y = sCursorCornerY + (sCursorDrawnSource.top - gCursorSrcRect.top);
        Rect source = sCursorDrawnSource;
        BltFast(gBackBuffer, x, y, gCursorSurface, &source, BLT_KEYSRC | BLT_WAIT);
    }
    gCursorSaved = 1;
    // The cursor reaches the screen in the same pass's copy of the dirty rectangles.
    AddDirty(gCursorRect);
}

void EraseTooltip() {
    if (!gTooltipSaved) return;
    RestoreUnder(gTooltipSaveSurface, gTooltipRect);
    AddDirty(gTooltipRect);
    gTooltipSaved = 0;
}

void EraseCursor() {
    if (!gAppActive || !gBackBuffer) return;
    // The tooltip goes back first, in the reverse of the saving order. If it was added while the
    // cursor was already drawn, its save contains cursor pixels, which the cursor's own save then
    // overwrites.
    EraseTooltip();
    if (!gCursorSaved) return;
    RestoreUnder(gCursorSaveSurface, gCursorRect);
    AddDirty(gCursorRect);
    gCursorSaved = 0;
}

void RenderTooltip(int32_t slot) {
    if (slot < 0 || slot >= kTooltipSlots || !gTooltipSurface) return;
    TooltipSlot& tip = gTooltips[slot];
    tip.text[sizeof tip.text - 1] = '\0';
    // Filling with the colour key makes everything but the text transparent when the tooltip is
    // copied with BLT_KEYSRC.
    ClearSurface(gTooltipSurface, gColorKey);
    const BlitDesc area{0, 0, kTooltipWidth - 1, kTooltipHeight - 1, gTooltipSurface};
    uint8_t colour[3];
    // The outline needs black, so the caller's text colour is kept and put back for the text
    // itself.
    std::memcpy(colour, gTextColor, sizeof colour);
    SetTextColorIndex(TEXT_COLOR_BLACK);
    // The four positions directly around (1, 1), where the text is drawn last and so lies on top
    // of its outline.
    static const int8_t kOutline[4][2] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    for (const auto& at : kOutline) DrawTextAt(&area, at[0], at[1], gTooltipSurface, tip.text, 0);
    std::memcpy(gTextColor, colour, sizeof colour);
    DrawTextAt(&area, 1, 1, gTooltipSurface, tip.text, 0);
    int32_t width = 0, height = 0;
    if (MeasureText(tip.text, &width, &height, nullptr, area)) {
        tip.width = static_cast<int16_t>(width);
        tip.height = static_cast<int16_t>(height);
    }
}

// A flag or a digit frame at (x, y) of the work area, when the set has that frame.
static void DrawFrameIfThere(const BlitDesc& work, const ShapeTable& set, int32_t frame, int32_t x, int32_t y) {
    // The negative test must come first, as the cast would turn -1 into a huge frame number.
    if (frame < 0 || static_cast<uint32_t>(frame) >= set.count || !set.frames[frame].surface) return;
    BltShape(&work, &set, frame, x, y, BLT_KEYSRC | BLT_WAIT);
}

static void DrawLossDigit(const BlitDesc& work, int32_t loss, int32_t x, int32_t y) {
    // Losses of 0 to 15 have a frame of their own, counted from the zero digit. Anything else,
    // such as the -1 for an unknown loss, draws nothing.
    if (loss >= 0 && loss <= 15) DrawFrameIfThere(work, gCursorShapes, kCursorDigitZero + loss, x, y);
}

void ComposeAttackCursor(const AttackCursorSides& sides) {
    if (!gAttackCursorSurface || gCursorShapes.count <= kCursorAttack || !gCursorShapes.frames[kCursorAttack].surface)
        return;
    const BlitDesc work{0, 0, 89, 69, gAttackCursorSurface};
    // Sets the cursor directly instead of through SetCursorShape, which would choose the plain
    // frame from the set.
    gCursorSurface = gAttackCursorSurface;
    ClearSurface(gAttackCursorSurface, gColorKey);
    // Flags and losses appear only for a defender with a spotting level above 3; otherwise the
    // cross is drawn alone.
    if ((sides.defenderSpotted & 0x0F) > 3) {
        // Nation n's flag is frame n - 1; a number from the unit data beyond the set shows none.
        DrawFrameIfThere(work, gFlagShapes, sides.attackerNation - 1, 4, 9);
        DrawFrameIfThere(work, gFlagShapes, sides.defenderNation - 1, 34, 9);
        DrawLossDigit(work, sides.attackerLoss, 10, 27);
        DrawLossDigit(work, sides.defenderLoss, 41, 27);
    }
    const ShapeFrame& cross = gCursorShapes.frames[kCursorAttack];
    BltShape(&work, &gCursorShapes, kCursorAttack, cross.xOffset, cross.yOffset, BLT_KEYSRC | BLT_WAIT);
    gCursorSrcRect = Rect{0, 0, 61, 51};
    gCursorHotX = static_cast<int16_t>(cross.width / 2);
    gCursorHotY = static_cast<int16_t>(cross.height / 2);
    // Recording the shape makes a later SetCursorShape with the same id return at once, which
    // keeps the composed picture.
    gCursorShape = kCursorAttack;
}

void BuildAttackCursor(const UnitRecord* attacker, const UnitRecord* defender, const UnitRecord* attackerAfter,
                       const UnitRecord* defenderAfter) {
    if (!attacker || !defender) return;
    AttackCursorSides sides;
    sides.attackerNation = attacker->nation;
    sides.defenderNation = defender->nation;
    sides.defenderSpotted = defender->spotted;
    // Strength 10 before and 7 after shows a loss of 3; without an after copy the -1 leaves the
    // digit out.
    sides.attackerLoss = attackerAfter ? attacker->strength - attackerAfter->strength : -1;
    sides.defenderLoss = defenderAfter ? defender->strength - defenderAfter->strength : -1;
    ComposeAttackCursor(sides);
}

void StartWaitCursor() {
    // A wait cursor already showing is left alone, so the mouse is not moved to the middle of the
    // screen again.
    if (IsWaitFrame(gCursorShape)) return;
    gMouseX = 400;
    gMouseY = 300;
    FlipToGDI();
    SetCursorShape(kCursorWaitFirst);
    if (!sWaitCursorRunning) {
        sWaitCursorRunning = true;
        sLastWaitTick = GetTickMs();
    }
}

void StopWaitCursor() {
    if (!sWaitCursorRunning) return;
    sWaitCursorRunning = false;
    HideSystemCursor();
}

bool IsWaitCursorRunning() {
    return sWaitCursorRunning;
}

void WaitCursorTick() {
    if (!sWaitCursorRunning) return;
    const uint32_t now = GetTickMs();
    // The unsigned difference stays right when the tick counter wraps round to 0.
    if (now - sLastWaitTick < kWaitCursorTickMs) return;
    sLastWaitTick = now;
    if (IsWaitFrame(gCursorShape)) {
        // Steps to the next frame and from the last back to the first. Another shape set meanwhile
        // is left as it is, but the screen is still updated.
        SetCursorShape(gCursorShape == kCursorWaitLast ? kCursorWaitFirst : gCursorShape + 1);
    }
    UpdateScreen();
}
