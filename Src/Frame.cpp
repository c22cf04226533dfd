// Drawing a frame: the per-frame dispatcher, the dirty-rectangle list that keeps the two flip
// buffers alike, shapes drawn with their dirty rectangle, and the drawing of buttons.
#include "Frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Hex.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Phase.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "Unit.h"

// Draws the screen of the current game mode, its buttons, unit pictures and help texts, and brings
// the result to the display. DrawScreen redraws a whole frame through the table of mode functions
// and flips; UpdateScreen falls back to copying the marked rectangles from the back buffer to the
// primary surface when UpdateViewScroll reports no change. DrawShape and DrawShapeTranslucent mark
// what they paint in the dirty list, which CopyDirtyRects empties after copying. Button drawing
// finds its art through GetButtonArt, which leaves the state offsets in shared globals for the
// caller to read straight afterwards.
static const char* GetGuiText(int32_t line) {
    return GetText(TEXT_GUI, line);
}

// The first gDirtyCount entries are in use. Once gDirtyOverflow is set the entries no longer
// matter, since the whole surface is copied instead.
DirtyRect gDirtyRects[kMaxDirtyRects];
int16_t gDirtyCount = 0;
// Offsets added to a base frame to get its normal, lit and disabled look. They belong to the art
// last found by GetButtonArt and change with the next successful lookup.
uint16_t gButtonFrameNormal = 0;
uint16_t gButtonFrameLit = 0;
uint16_t gButtonFrameDisabled = 0;
// The button ShowButtonHelp handled last; -1 stands for none, so the first button pointed at gets
// its help.
int16_t gLastHoverButton = -1;
// While nonzero, DrawListButton returns at once, which stops text and callbacks as well as art.
// DrawButtonArt does not look at it.
uint8_t gSuppressButtonDraw = 0;

// Mode 1 shows the campaign text over the bare map view.
static void DrawCampaignTextBase() {
    // The map position is recorded per flip buffer, because the two can hold different views.
    // UpdateScreen writes -1 here to make both records invalid.
    gBufferViewX[gBufferIndex] = gViewX;
    gBufferViewY[gBufferIndex] = gViewY;
    CopyMapViewToBack(gViewX, gViewY, 1);
    RedrawActiveObjects();
    ClearTopAndBottomBars();
}

// Each base mode's draw function. The modes without a screen of their own draw the main screen
// (the modal ones draw it under their overlay); screens fill their null slot as they are built.
ModeDraw gModeDraws[MODE_COUNT] = {
    /* 0 */ DrawMainScreen,
    /* 1 MODE_CAMPAIGN_TEXT */ DrawCampaignTextBase,
    /* 2 MODE_START */ DrawStartScreen,
    /* 3 MODE_TEXT_SCREEN */ DrawTextScreen,
    /* 4 MODE_EMAIL_GAME */ DrawEmailGameScreen,
    /* 5 MODE_BATTLE_MAP */ DrawMainScreen,
    /* 6-8 MODE_PURCHASE, MODE_UPGRADE, MODE_EDITOR_PURCHASE */ DrawBuyScreen,
    DrawBuyScreen,
    DrawBuyScreen,
    /* 9-11 MODE_SAVE_GAME, MODE_LOAD_GAME, MODE_SAVE_SCENARIO */ DrawLoadSaveScreen,
    DrawLoadSaveScreen,
    DrawLoadSaveScreen,
    /* 12, 13 */ DrawMainScreen,
    DrawMainScreen,
    /* 14 MODE_TURN_BRIEFING */ DrawTurnBriefingScreen,
    /* 15 MODE_SCENARIO_END */ DrawScenarioEndScreen,
    /* 16 MODE_AFTER_BATTLE */ DrawMainScreen,
    /* 17 MODE_DOSSIER */ DrawDossierScreen,
    /* 18 MODE_HIGH_SCORES */ DrawHighScoreScreen,
    /* 19 */ nullptr,
    /* 20 MODE_INSPECT_UNIT */ DrawInspectUnitScreen,
    /* 21, 22 */ DrawScenarioSelectScreen,
    DrawScenarioSelectScreen,
    /* 23 MODE_CAMPAIGN_SELECT */ DrawCampaignScreen,
    /* 24, 25 MODE_FORCES */ nullptr,
    DrawForcesScreen,
    /* 26-30 */ DrawMainScreen,
    DrawMainScreen,
    DrawMainScreen,
    DrawMainScreen,
    DrawMainScreen,
    /* 31 MODE_UNIT_INFO */ DrawUnitInfoScreen,
    /* 32 */ nullptr,
    /* 33 */ DrawMainScreen,
    /* 34 MODE_AIR_MISSION_MENU */ DrawAirMissionMenu,
    /* 35, 36 */ DrawMainScreen,
    DrawMainScreen,
    /* 37 MODE_AIR_SUPREMACY */ DrawAirSupremacyScreen,
    /* 38-46 */ nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    /* 47 */ DrawMainScreen,
    /* 48, 49 */ nullptr,
    nullptr,
    /* 50 */ DrawMainScreen,
    /* 51 */ nullptr,
    /* 52, 53 */ DrawMainScreen,
    DrawMainScreen,
};

// Modes that lie over another screen: DrawScreen takes gLastGameMode as the base for them. An
// overlay mode left out here would be looked up in the table itself.
static bool IsOverlayMode(uint32_t mode) {
    return mode == MODE_LOADSAVE_OPTIONS || mode == MODE_WAIT || mode == MODE_REQUESTER || mode == MODE_TEXT_ENTRY ||
           mode == MODE_MESSAGE_WINDOW;
}

// A mode past the table falls back to the main screen, whereas a null slot inside it draws nothing
// and leaves the back buffer as it was.
static void DrawBaseMode(uint32_t mode) {
    ModeDraw draw = mode < MODE_COUNT ? gModeDraws[mode] : DrawMainScreen;
    if (draw) draw();
}

// While the application is inactive this returns false before drawing or flipping, and
// gRedrawNeeded keeps its value, so a pending redraw is not lost.
bool DrawScreen() {
    if (!gAppActive) return false;
    uint32_t base = IsOverlayMode(gGameMode) ? gLastGameMode : gGameMode;
    DrawBaseMode(base);
    // Overlays go on after the base screen, which would otherwise cover them. MODE_WAIT and
    // MODE_TEXT_ENTRY also use the base screen but add nothing at this point.
    switch (gGameMode) {
        case MODE_LOADSAVE_OPTIONS:
            DrawLoadSaveOptionsScreen();
            break;
        case MODE_REQUESTER:
            DrawRequester();
            break;
        case MODE_MESSAGE_WINDOW:
            DrawMessageText();
            break;
        default:
            break;
    }
    FlipSurface();
    gRedrawNeeded = 0;
    return true;
}

void UpdateScreen() {
    if (UpdateViewScroll()) {
        // A forced redraw invalidates the recorded view of both buffers, so neither passes for
        // already holding the current map position.
        if (gRedrawNeeded) gBufferViewX[0] = gBufferViewX[1] = -1;
        DrawScreen();
    } else {
        // The cursor has to be drawn first: CopyDirtyRects calls EraseCursor once its copying is
        // done.
        DrawCursor();
        CopyDirtyRects(false);
    }
}

// Takes inclusive edges, clips them to the 800 by 600 screen and stores exclusive ones: left -5
// and right 20 become 0 and 21. After an overflow there is nothing left to track until
// ClearDirtyRects runs.
void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (gDirtyOverflow) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, 799) + 1;
    bottom = std::min(bottom, 599) + 1;
    // Wholly off the screen: nothing to copy, and it must not take a place in the list.
    if (left >= right || top >= bottom) return;
    for (int i = 0; i < gDirtyCount; ++i) {
        DirtyRect& entry = gDirtyRects[i];
        // Equality counts, so rectangles that merely share an edge merge too, which saves places
        // in the list. On the same rows, an entry from 0 to 21 and a new one from 21 to 40 become
        // 0 to 40.
        if (left <= entry.right && right >= entry.left && top <= entry.bottom && bottom >= entry.top) {
            // The entry grows to the box around both. It is not compared with the other entries
            // again, so entries may come to overlap; that repeats some copying but loses no
            // pixels.
            entry.left = std::min(entry.left, left);
            entry.top = std::min(entry.top, top);
            entry.right = std::max(entry.right, right);
            entry.bottom = std::max(entry.bottom, bottom);
            return;
        }
    }
    // With no place left the rectangle is not stored; the flag makes CopyDirtyRects take the whole
    // surface, which covers it.
    if (gDirtyCount >= kMaxDirtyRects) {
        gDirtyOverflow = 1;
        return;
    }
    gDirtyRects[gDirtyCount++] = DirtyRect{left, top, right, bottom};
}

void ClearDirtyRects() {
    std::memset(gDirtyRects, 0, sizeof gDirtyRects);
    gDirtyCount = 0;
    gDirtyOverflow = 0;
}

// Copies from the back buffer to the primary surface, or the other way after a flip so that the
// new back buffer catches up with what is shown. The list is emptied even when a blit failed, so
// those rectangles are not tried again. A failed restore is the exception: it returns early with
// the list intact.
bool CopyDirtyRects(bool afterFlip) {
    Surface* source = afterFlip ? gPrimarySurface : gBackBuffer;
    Surface* target = afterFlip ? gBackBuffer : gPrimarySurface;
    if (!gDirtyOverflow && gDirtyCount == 0) {
        EraseCursor();
        return true;
    }
    bool ok = true;
    if (gDirtyOverflow) {
        SurfResult result = BltFast(target, 0, 0, source, nullptr, BLT_WAIT);
        if (result != SurfResult::Ok) {
            DebugPrint("ERROR : Bltfast failed \n");
            ok = false;
        }
    } else {
        for (int i = 0; i < gDirtyCount; ++i) {
            const DirtyRect& dirty = gDirtyRects[i];
            Rect rect{dirty.left, dirty.top, dirty.right, dirty.bottom};
            SurfResult result = BltFast(target, rect.left, rect.top, source, &rect, BLT_WAIT);
            if (result == SurfResult::Lost) {
                if (RestoreSurfaces() != SurfResult::Ok) return false;
                continue;
            }
            if (result != SurfResult::Ok) {
                TraceDisplayError(result, __LINE__);
                ok = false;
                break;
            }
        }
    }
    // Presenting is needed just when the primary surface was the target; after a flip the copy
    // went into the back buffer.
    if (!afterFlip) PresentFront();
    ClearDirtyRects();
    EraseCursor();
    return ok;
}

// A shape drawn into the back buffer marks its rectangle for the copy between the buffers.
static void AddShapeDirtyRect(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y) {
    // Other surfaces take no part in the copy between the flip buffers, so drawing on them marks
    // nothing.
    if (desc->surface != gBackBuffer) return;
    // The frame number is not checked here, so this must be called after the blit of the same
    // frame has succeeded.
    const ShapeFrame& shape = set->frames[frame];
    AddDirtyRect(desc->left + x, desc->top + y, desc->left + x + static_cast<int32_t>(shape.width),
                 desc->top + y + static_cast<int32_t>(shape.height));
}

// The rectangle is marked after the blit, so a failed draw leaves the dirty list alone and returns
// false.
bool DrawShape(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y) {
    if (!desc || !BltShape(desc, set, frame, x, y, BLT_KEYSRC | BLT_WAIT)) return false;
    AddShapeDirtyRect(desc, set, frame, x, y);
    return true;
}

// Works like DrawShape, but blends the shape in at the fixed level 60.
bool DrawShapeTranslucent(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y) {
    if (!desc || !DrawShapeBlended(desc, set, frame, x, y, 60)) return false;
    AddShapeDirtyRect(desc, set, frame, x, y);
    return true;
}

// The button-art table: art ids by range, with the set, the first id's frame and the offsets of
// the lit and disabled frames.
struct ButtonArtRange {
    // Both ends are inclusive. The ranges follow one another from 0 to 309 without gap or overlap,
    // so the order of the search does not affect the result.
    int32_t first, last;
    ShapeTable* set;
    int32_t frameBase;  // frame = id - frameBase
    uint16_t normal, lit, disabled;
};
// Art 40 lies in 15-63 with base 35, so its frame is 5, drawn as 5 normal, 24 lit or 43 disabled.
// Where the base is above the first id, low ids give negative frames, such as -20 for id 15, which
// the button drawing treats as having no art.
static const ButtonArtRange kButtonArt[] = {
    {0, 10, &gPurchaseShapes, 0, 0, 7, 14},       {11, 13, &gMedalShapes, 11, 0, 0, 0},
    {14, 14, &gLoadSaveShapes, 14, 0, 10, 20},    {15, 63, &gOldScenShapes, 35, 0, 19, 38},
    {64, 64, &gHiScoreShapes, 64, 0, 0, 0},       {65, 66, &gBackgroundShapes, 65, 0, 0, 0},
    {67, 141, &gButtonShapes, 68, 0, 74, 148},    {142, 184, &gScenShapes, 142, 0, 36, 72},
    {185, 185, &gMenuBackShapes, 185, 0, 0, 0},   {186, 241, &gInfoIconShapes, 186, 0, 23, 0},
    {242, 245, &gMainBarShapes, 242, 0, 0, 0},    {246, 247, &gAudioShapes, 246, 0, 0, 0},
    {248, 259, &gAirSetShapes, 248, 7, 7, 0},     {260, 262, &gGameFuncShapes, 260, 0, 1, 0},
    {263, 273, &gAirSelectShapes, 263, 8, 16, 0}, {274, 291, &gInspectShapes, 274, 8, 0, 8},
    {292, 301, &gDialogShapes, 292, 0, 10, 5},    {302, 307, &gEditorSideShapes, 302, 0, 0, 0},
    {308, 309, &gScenDescShapes, 308, 0, 1, 0},
};

// Without a match artId and the three offsets keep their old values, so test the result for null
// before using either.
const ShapeTable* GetButtonArt(int32_t* artId) {
    for (const ButtonArtRange& range : kButtonArt) {
        if (*artId < range.first || *artId > range.last) continue;
        *artId -= range.frameBase;
        gButtonFrameNormal = range.normal;
        gButtonFrameLit = range.lit;
        gButtonFrameDisabled = range.disabled;
        return range.set;
    }
    return nullptr;
}

static bool IsLit(uint16_t flags) {
    return flags & (HS_SELECTED | HS_PRESSED);
}

// The art of a record at (x, y) plus the frame's own offsets.
static void DrawRecordArt(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y) {
    // A frame the set does not have is passed over silently, so callers can add a state offset
    // without checking the sum.
    if (!set || frame < 0 || static_cast<uint32_t>(frame) >= set->count) return;
    const ShapeFrame& shape = set->frames[frame];
    DrawShape(desc, set, frame, x + shape.xOffset, y + shape.yOffset);
}

// Draws a record's art at a place and on a surface of the caller's choosing, without its text, its
// callbacks or a check that it is shown. The disabled look wins over lit here, while
// DrawListButton tests lit first.
void DrawButtonArt(const BlitDesc* desc, int16_t index, int32_t x, int32_t y) {
    if (!gHotspotList || index < 0 || index >= gHotspotCount) return;
    const HotspotRecord& record = gHotspotList[index];
    int32_t frame = record.art;
    const ShapeTable* set = GetButtonArt(&frame);
    if (!set || frame < 0) return;
    if (record.flags & HS_DISABLED_LOOK) {
        frame += gButtonFrameDisabled;
    } else if (IsLit(record.flags)) {
        frame += gButtonFrameLit;
    } else {
        frame += gButtonFrameNormal;
    }
    DrawRecordArt(desc, set, frame, x, y);
}

// Places the label in one of three ways: centred in the record when it has no art, to the right of
// the art, or centred on the art when HS_TEXT_ON_ART is set.
static void DrawRecordText(HotspotRecord& record, const ShapeTable* set, int32_t artFrame) {
    if (!(record.flags & HS_HAS_TEXT)) return;
    const char* text = GetGuiText(record.text);
    if (!text) return;
    int32_t width = GetTextWidth(text);
    // With x1 100, x2 200 and a text 40 wide, x is 100 + 50 - 20 = 130.
    int32_t x = record.x1 + (record.x2 - record.x1) / 2 - width / 2;
    int32_t y = record.y1 - 3 + (record.y2 - record.y1) / 2;
    // artFrame is the frame before any state offset, so the text does not shift when the button
    // lights up. The range check also protects the width lookup below.
    bool hasArt = set && artFrame >= 0 && static_cast<uint32_t>(artFrame) < set->count;
    if (hasArt && !(record.flags & HS_TEXT_ON_ART)) {
        x = record.x1 + 5 + static_cast<int32_t>(set->frames[artFrame].width);
    } else if (hasArt) {
        y = record.y1 - 7 + (record.y2 - record.y1) / 2;
        if (IsLit(record.flags)) SetTextColorIndex(7);
    }
    PrintXY(x, y, &gBackDesc, "%s", text);
    // The text colour is shared state, so it goes back to 0 for whatever prints next.
    SetTextColorIndex(0);
}

// Draws one record in a fixed order: the before callback, the art for its state, the text, the
// after callback. The index is not checked against the list's length; the caller must keep it
// within the list.
void DrawListButton(HotspotRecord* list, int16_t index) {
    if (!list || gSuppressButtonDraw || index < 0) return;
    HotspotRecord& record = list[index];
    if (record.flags & HS_END) return;
    int32_t frame = record.art;
    const ShapeTable* set = GetButtonArt(&frame);
    int32_t artFrame = frame;
    // This one record gets no art from here, though its text and callbacks still work.
    bool skipArt = gGameMode == MODE_SCENARIO_SELECT && index == 25;
    if (!(record.flags & HS_SHOWN)) {
        // A hidden record with this flag shows its plain base frame, without any state offset.
        if ((record.flags & HS_ART_WHEN_HIDDEN) && set && frame >= 0 && !skipArt) {
            DrawRecordArt(&gBackDesc, set, frame, record.x1, record.y1);
        }
    } else {
        // The callback runs ahead of the art so that what it paints lies beneath, and it is left
        // out while gFrameDirty is nonzero.
        if (gFrameDirty == 0 && (record.flags & HS_DRAW_BEFORE) && record.onDrawBefore) record.onDrawBefore(index);
        if (set && frame >= 0 && !skipArt) {
            // Lit comes first, then blinking, then disabled, so a selected button stays steadily
            // lit even while a new chat line waits.
            if (IsLit(record.flags)) {
                frame += gButtonFrameLit;
            } else if ((record.flags & HS_BLINKS) && gChatNewLine) {
                // The phase flips with each draw: a clear phase draws the normal frame and sets
                // the bit, and the next draw shows the lit frame and clears it. The blink rate
                // therefore follows how often the button is drawn.
                bool wasClear = !(record.flags & HS_BLINK_PHASE);
                record.flags ^= HS_BLINK_PHASE;
                frame += wasClear ? gButtonFrameNormal : gButtonFrameLit;
            } else if (record.flags & HS_DISABLED_LOOK) {
                frame += gButtonFrameDisabled;
            } else {
                frame += gButtonFrameNormal;
            }
            DrawRecordArt(&gBackDesc, set, frame, record.x1, record.y1);
        }
    }
    // This stands outside the shown test, so a hidden record that gets this far still has its text
    // printed and its after callback run.
    DrawRecordText(record, set, artFrame);
    if ((record.flags & HS_DRAW_AFTER) && record.onDrawAfter) record.onDrawAfter(index);
}

void DrawButton(int16_t index) {
    if (index >= 0 && index <= gHotspotCount) DrawListButton(gHotspotList, index);
}

void DrawHotspotList(HotspotRecord* list) {
    if (!list) return;
    // The walk ends at the record flagged HS_END, so a list without one would be read past its
    // end.
    for (int16_t i = 0; !(list[i].flags & HS_END); ++i) {
        if (list[i].flags & (HS_SHOWN | HS_ART_WHEN_HIDDEN)) DrawListButton(list, i);
    }
}

void DrawAllButtons() {
    DrawHotspotList(gHotspotList);
}

void DrawHoverFrame() {
    if (!gHotspotList || gActiveButton < 0 || gActiveButton >= gHotspotCount) return;
    const HotspotRecord& record = gHotspotList[gActiveButton];
    DrawShape(&gBackDesc, &gButtonShapes, 62, record.x1, record.y1);
}

// Storing a value other than the active button makes ShowButtonHelp draw that button's help again;
// storing the active one holds it back.
void SetLastHoverButton(int16_t index) {
    gLastHoverButton = index;
}

// Acts when the active button has changed since the last call, so it can be called repeatedly
// without redrawing the help. With no active button it returns early and leaves the tooltip as it
// is.
void ShowButtonHelp() {
    if (gActiveButton == gLastHoverButton || gActiveButton < 0 || gActiveButton >= gHotspotCount) return;
    SetCursorShape(0);
    const HotspotRecord& record = gHotspotList[gActiveButton];
    const char* text = record.text >= 0 && !(record.flags & HS_NO_HOVER) ? GetGuiText(record.text) : nullptr;
    if (text) {
        int32_t w = GetTextWidth(text);
        // By default the text ends 15 pixels left of the button: with x1 500 and a width of 80 it
        // starts at 405. The modes below replace this position.
        int32_t x = record.x1 - w - 15;
        int32_t y = record.y1 + (record.y2 - record.y1) / 2 - 5;
        switch (gGameMode) {
            case MODE_START:
            case MODE_TEXT_SCREEN:
                DrawHoverFrame();
                x = record.x1 - w;
                y = record.y1 - 15;
                break;
            case MODE_PURCHASE:
            case MODE_UPGRADE:
            case MODE_EDITOR_PURCHASE:
            case MODE_HIGH_SCORES:
            case MODE_FORCES:
            case MODE_DEPLOY:
            case MODE_AIR_MISSION_MENU:
            case MODE_AIR_MISSION_FLIGHT:
            case MODE_AIR_MISSION_TARGET:
            case MODE_EDITOR_FORCE_LIST:
            case MODE_EDITOR_UNIT_LEADER:
            case MODE_EDITOR_DEPLOY:
                // The bar is cleared first so that a shorter text does not leave the ends of the
                // previous one. Centring on 400 puts a text 100 wide at 350.
                ClearTopBar();
                x = 400 - w / 2;
                y = 5;
                break;
            case MODE_SAVE_GAME:
            case MODE_LOAD_GAME:
            case MODE_SAVE_SCENARIO:
                x = 394 - w / 2;
                y = 83;
                break;
            case MODE_DOSSIER:
                x = 399 - w / 2;
                y = 16;
                break;
            case MODE_UNIT_INFO:
                x = 387 - w / 2;
                y = 484;
                break;
            default:
                break;
        }
        ShowTooltip(static_cast<int16_t>(x), static_cast<int16_t>(y), 0, "%s", text);
    } else {
        // A button without help text takes down the tooltip of the button before it.
        HideTooltip();
    }
    gLastHoverButton = gActiveButton;
}

void DrawPanelOverScreen(bool menuBackground, const ShapeTable* panel, int32_t x, int32_t y, int32_t level) {
    if (menuBackground) {
        DrawShape(&gBackDesc, &gMenuBackShapes, 0, 0, 0);
    } else {
        CopyMapViewToBack(gViewX, gViewY, 0);
        // The objects go on after the map copy, which would otherwise paint over them.
        RedrawActiveObjects();
    }
    if (panel) DrawShapeBlended(&gBackDesc, panel, 0, x, y, level);
    // Saving comes last so that the kept picture includes the panel. A null panel saves the
    // background alone.
    SaveScreen();
}

// Steps along the line with an integer error term, where dy is held negative. From (0, 0) to (3,
// 1) the error starts at 2 and the pixels set are (0, 0), (1, 0) and (2, 1). Equal end points set
// nothing and still return true.
bool DrawLineOnSurface(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pixel) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    SurfaceDesc desc{};
    if (!surface || GetSurfaceDesc(surface, desc) != SurfResult::Ok) return false;
    if (LockSurface(surface, &pixels, &pitch) != SurfResult::Ok) return false;
    // The pitch counts bytes, so rows are found through a byte pointer and the column is applied
    // after the cast to 16-bit pixels.
    uint8_t* base = reinterpret_cast<uint8_t*>(pixels);
    int32_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int32_t error = dx + dy;
    int32_t x = x1, y = y1;
    while (x != x2 || y != y2) {
        // Clipping is done per pixel, so a line may start or end outside the surface and its
        // visible part keeps its slope.
        if (x >= 0 && y >= 0 && x < desc.width && y < desc.height) {
            reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * pitch)[x] = pixel;
        }
        int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    // Every way out after the lock passes here; a return added inside the loop would leave the
    // surface locked.
    UnlockSurface(surface);
    return true;
}

static void DrawInfoIcon(int32_t frame, int32_t x, int32_t y) {
    if (frame >= 0 && static_cast<uint32_t>(frame) < gInfoIconShapes.count)
        DrawShape(&gBackDesc, &gInfoIconShapes, frame, x, y);
}

// The info-icon art of each attachment code; codes outside 1-9 have none.
static int32_t AttachmentIconFrame(uint8_t attachment) {
    // The entries are art ids, and 186 is the base of the info icons: code 3 gives 197 - 186 =
    // frame 11. DrawInfoIcon ignores the -1 given for other codes.
    static const int16_t kArt[10] = {194, 194, 195, 197, 196, 198, 199, 200, 201, 202};
    return attachment >= 1 && attachment <= 9 ? kArt[attachment] - 186 : -1;
}

void DrawUnitButton(const UnitRecord* unit, const HotspotRecord* record) {
    if (!unit || !record) return;
    // The disabled background wins over lit. The background is drawn first because the icons lie
    // on top of it.
    int32_t background = (record->flags & HS_DISABLED_LOOK) ? 33 : IsLit(record->flags) ? 79 : 56;
    DrawInfoIcon(background, record->x1, record->y1);
    if (unit->leaderSlot) DrawInfoIcon(7, record->x1 + 4, record->y1 + 31);
    if (unit->attachment1) DrawInfoIcon(AttachmentIconFrame(unit->attachment1), record->x1 + 95, record->y1 + 6);
    if (unit->attachment2) DrawInfoIcon(AttachmentIconFrame(unit->attachment2), record->x1 + 95, record->y1 + 31);
    DrawUnitIcon(record, unit->currentEquip, unit->level, GetUnitExperienceGrade(unit));
}

// Puts frame 4 of the equipment's shape set near the bottom of the button and the experience badge
// at its top left. A set with four frames or fewer loses the picture but keeps the badge.
void DrawUnitIcon(const HotspotRecord* record, int32_t equipment, int32_t level, int32_t grade) {
    const EquipRecord* equip = GetEquipPtr(equipment);
    if (!record || !equip || equip->iconShape >= kUnitShapeSets) return;
    const ShapeTable* set = &gUnitShapes[equip->iconShape];
    if (set->count > 4) {
        const ShapeFrame& icon = set->frames[4];
        int32_t x = record->x1 + 8 + set->frames[0].xOffset;
        int32_t y = record->y2 - 10 - static_cast<int32_t>(icon.height);
        // Helicopters sit 10 pixels higher unless that would reach the top edge. With y1 100, y2
        // 150 and a height of 30, y goes from 110 to 100, which is above 104, so it becomes 150 -
        // 4 - 30 = 116.
        if (equip->unitClass == CLASS_HELICOPTER) {
            y -= 10;
            if (y < record->y1 + 4) y = record->y2 - 4 - static_cast<int32_t>(icon.height);
        }
        DrawShape(&gBackDesc, set, 4, x, y);
    }
    // Each grade has its own run of badges, and levels above 6 share the last one: grade 2 at
    // level 8 gives 210 - 186 + 6 = frame 30.
    int32_t base = grade == 0 ? 203 : grade == 2 ? 210 : 186;
    DrawInfoIcon(base - 186 + std::min(level, 6), record->x1 + 4, record->y1 + 6);
}

// The tooltip form: the unit's name, its equipment's when it differs, and its strength, placed
// over its hex and kept inside the map window.
static void ShowUnitSummaryTooltip(const UnitRecord* unit) {
    const char* name = GetUnitName(unit);
    const char* equipName = GetUnitEquipmentName(unit);
    const char* strengthLabel = GetText(TEXT_MISC, 28);
    char text[127] = "";
    // Each append is limited to the room left in the buffer, so long names are cut short instead
    // of running over.
    auto append = [&](const char* part) { std::strncat(text, part ? part : "", sizeof text - std::strlen(text) - 1); };
    append(name);
    append("\n");
    int32_t nameLines = 1;
    int32_t wide = GetTextWidth(name ? name : "");
    if (equipName && name && std::strcmp(equipName, name) != 0) {
        append(equipName);
        append("\n");
        ++nameLines;
        wide = std::max(wide, GetTextWidth(equipName));
    }
    char strength[16];
    std::snprintf(strength, sizeof strength, "%d\n", unit->strength);
    append(strengthLabel);
    append(strength);
    int32_t hx = 0, hy = 0, px = 0, py = 0;
    // The hex comes from the mouse position, not from the unit, so the unit passed in should be
    // the one under the mouse. Off the map no tooltip is shown.
    if (!ScreenToHex(gMouseX, gMouseY, &hx, &hy)) return;
    HexToMapPixel(hx, hy, &px, &py);
    int32_t centreX = px - gViewX + gViewLeft, centreY = py - gViewY + gViewTop;
    // Ten pixels a line: two name lines give a height of 40.
    int32_t height = (nameLines + 2) * 10;
    // std::clamp needs its upper bound to be no lower than its lower one. The inner max keeps that
    // true for a text wider than the map window, which then starts at the left edge.
    int32_t x = std::clamp(centreX - wide / 2, static_cast<int32_t>(gViewLeft),
                           std::max<int32_t>(gViewLeft, gViewRight - wide));
    int32_t y =
        std::clamp(centreY - 40, static_cast<int32_t>(gViewTop), std::max<int32_t>(gViewTop, gViewBottom - height));
    ShowTooltip(static_cast<int16_t>(x), static_cast<int16_t>(y), 0, "%s", text);
}

void ShowUnitSummary(const UnitRecord* unit, bool inBoxes) {
    if (!unit || unit->status <= 1) return;
    // Despite its name, a nonzero gSummaryInBoxes selects the tooltip here; inBoxes set to true
    // overrides it and fills the boxes.
    if (!inBoxes && gSummaryInBoxes) {
        ShowUnitSummaryTooltip(unit);
        return;
    }
    ClearBox(4);
    ClearBox(5);
    ClearBox(6);
    // The boxes were cleared before this test, so an unseen unit leaves them empty instead of
    // showing the previous one. The low four bits of spotted must exceed 3: 0x14 passes and 0x13
    // does not.
    bool seen = unit->side == gViewSide || (unit->spotted & 0x0F) > 3 || !gFogOfWar;
    if (!seen) return;
    PrintBox(5, "%s", GetUnitName(unit) ? GetUnitName(unit) : "");
    PrintBox(4, "%s", GetUnitEquipmentName(unit) ? GetUnitEquipmentName(unit) : "");
    const EquipRecord* equip = GetUnitEquip(unit);
    static const int16_t kMissionText[8] = {-1, 475, 478, 479, 473, 474, 477, 476};
    // A tactical bomber with a mission from 1 to 7 shows the mission in place of its strength. The
    // bounds also keep the index inside the table, whose entry 0 is a filler.
    if (equip && equip->unitClass == CLASS_TAC_BOMBER && unit->airMission >= 1 && unit->airMission <= 7) {
        const char* mission = GetText(TEXT_GUI, kMissionText[unit->airMission]);
        PrintBox(6, "%s", mission ? mission : "");
    } else {
        const char* label = GetText(TEXT_MISC, 28);
        PrintBox(6, "%s%d", label ? label : "", unit->strength);
    }
    SetTextColorIndex(0);
}

// The attacker and both losses are ignored; the defender's summary stands in for the preview.
void ShowAttackPreview(const UnitRecord*, const UnitRecord* defender, int32_t, int32_t) {
    ShowUnitSummary(defender, false);
}
