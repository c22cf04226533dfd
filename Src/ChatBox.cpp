// The chat box of the battle map: a history of the last lines said, laid over the top left of
// the map from its own colour-keyed surface, and the entry line along the bottom bar.
#include "ChatBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Hotspot.h"
#include "Mainmenu.h"
#include "NetMessages.h"
#include "NetTransport.h"
#include "Sound.h"
#include "TextBox.h"
#include "TextEntry.h"

// Keeps a rolling history of chat lines and lays the newest of them over the battle map.
// AddChatLine stores a line, DrawChatLines renders the history into gChatSurface, and BlitChatBox
// copies that surface to the back buffer, so the map can be redrawn without laying out text again.
// ToggleChatBox opens the box and ends in RunChatEntry, a loop around EnterText that returns when
// the typing is over. The entry can be ended from outside while that loop is still on the stack,
// so the static flags tell it why EnterText came back.
ChatLine gChatLines[kChatLineCount] = {};
int16_t gChatIx = 0;
int16_t gChatOffset = 0;
uint8_t gChatBoxOpen = 0;
uint8_t gChatNewLine = 0;
uint8_t gChatReopen = 0;

namespace {

constexpr int32_t kChatSurfaceWidth = 420;
constexpr int32_t kChatSurfaceHeight = 200;
constexpr int32_t kChatBoxX = 20;
constexpr int32_t kChatBoxY = 43;
constexpr int32_t kChatEntryBox = 9;
constexpr int32_t kChatEntryMaximum = kChatTextSize;
// Text colours of the four player slots.
constexpr int32_t kSlotColors[kMaxSlots] = {TEXT_COLOR_YELLOW, TEXT_COLOR_GREEN, TEXT_COLOR_WHITE, TEXT_COLOR_CYAN};

BlitDesc sChatDesc;
// Set while RunChatEntry is on the stack; it refuses a second, nested entry and tells
// ToggleChatBox that there is typing to end.
uint8_t sEntryRunning = 0;
// Escape was pressed in the running entry (the entry's own cancel flag is also raised when
// something else takes the entry away, and that line is not sent).
uint8_t sEscapePressed = 0;
// The box was closed under the running entry; the unfinished line is kept for the reopening.
uint8_t sClosedWhileTyping = 0;
char sUnfinished[kChatTextSize] = {};

// Cuts the text to 99 bytes and terminates it, so out must hold kChatTextSize bytes. A null text
// gives an empty line.
void CopyLine(char* out, const char* text) {
    const size_t length = text ? strnlen(text, kChatTextSize - 1) : 0;
    if (length) std::memmove(out, text, length);
    out[length] = 0;
}

// Text entry and waiting run on top of another mode, so for those two the previous mode decides.
bool MainMapOnScreen() {
    return gGameMode == MODE_BATTLE_MAP ||
           ((gGameMode == MODE_TEXT_ENTRY || gGameMode == MODE_WAIT) && gLastGameMode == MODE_BATTLE_MAP);
}

bool InRecord(const HotspotRecord& record, int32_t x, int32_t y) {
    return x >= record.x1 && x <= record.x2 && y >= record.y1 && y <= record.y2;
}

// Terminates the name inside the player table itself before returning a pointer into it. A slot
// outside the table, kChatNoSender included, gives an empty name.
const char* SenderName(uint8_t slot) {
    if (slot >= kMaxSlots) return "";
    MultiPlayerRecord& player = gMultiPlayerTable[slot];
    player.name[sizeof player.name - 1] = 0;
    return player.name;
}

}  // namespace

void AddChatLine(const char* text, int32_t slot, bool show) {
    if (!text || !*text) return;
    // When 25 lines are stored, the newer 24 move down one place and the new line takes index 24.
    if (gChatIx >= kChatLineCount) {
        std::memmove(&gChatLines[0], &gChatLines[1], sizeof(ChatLine) * (kChatLineCount - 1));
        gChatIx = kChatLineCount - 1;
    }
    ChatLine& line = gChatLines[gChatIx];
    std::memset(&line, 0, sizeof line);
    line.slot = slot >= 0 && slot < kMaxSlots ? static_cast<uint8_t>(slot) : kChatNoSender;
    CopyLine(line.text, text);
    // Computed before gChatIx is raised, so the new line is the last of the 11 shown: at index 24
    // the offset is 14 and the box covers 14 to 24.
    gChatOffset = static_cast<int16_t>(std::max(0, gChatIx - 10));
    ++gChatIx;
    if (show && gChatBoxOpen) {
        // The surface is brought up to date even when the map is not on screen, so a later
        // RefreshChatBox has the new line to lay down.
        DrawChatLines();
        if (MainMapOnScreen()) BlitChatBox();
    }
    if (!gChatBoxOpen) {
        gChatNewLine = 1;
        PlaySfxIfEnabled(SFX_CHAT_LINE, false);
    }
}

void SetChatButtonsActive(bool open) {
    // The header stays enabled when the box closes; the entry line alone follows the open state.
    gMainBarList[MAINBAR_CHAT_HEADER].flags |= HS_ENABLED;
    if (open)
        gMainBarList[MAINBAR_CHAT_ENTRY].flags |= HS_ENABLED;
    else
        gMainBarList[MAINBAR_CHAT_ENTRY].flags &= ~HS_ENABLED;
}

void SetChatLinesVisible(bool open) {
    for (int16_t index : {MAINBAR_CHAT_HEADER, MAINBAR_CHAT_ENTRY}) {
        uint16_t& flags = gMainBarList[index].flags;
        if (open) {
            flags |= HS_SHOWN;
            flags &= ~HS_NO_HOVER;
        } else {
            flags &= ~HS_SHOWN;
            flags |= HS_NO_HOVER;
        }
    }
}

void ToggleChatBox() {
    gChatBoxOpen = !gChatBoxOpen;
    const bool open = gChatBoxOpen != 0;
    if (open) {
        gChatNewLine = 0;
        DrawChatLines();
        gMainBarList[MAINBAR_CHAT].flags |= HS_SELECTED;
    } else {
        gMainBarList[MAINBAR_CHAT].flags &= ~HS_SELECTED;
        // Closed while the player types (a turn change): the entry ends, its line unsent.
        if (sEntryRunning && gGameMode == MODE_TEXT_ENTRY) {
            // The typed text is saved before the entry is cancelled. RunChatEntry then finds
            // sClosedWhileTyping set and leaves without sending it.
            CopyLine(sUnfinished, gTextEntryBuffer);
            sClosedWhileTyping = 1;
            gTextEntryCancelled = 1;
            RestorePreviousGameMode();
        }
    }
    SetChatButtonsActive(open);
    SetChatLinesVisible(open);
    RequestRedraw(true);
    // Must come last: RunChatEntry keeps control until the typing ends, so the buttons and the
    // redraw have to be settled first.
    if (open) RunChatEntry();
}

void DrawChatEntryLine(char* text) {
    // The mode test tells Escape from a cancel made by ToggleChatBox, which restores the previous
    // mode right after raising the same flag.
    if (gTextEntryCancelled && gGameMode == MODE_TEXT_ENTRY) sEscapePressed = 1;
    SetTextColorIndex(TEXT_COLOR_BRIGHT_YELLOW);
    DrawBlinkingBoxText(kChatEntryBox, "%s", text ? text : "");
    SetTextColorIndex(0);
}

void RunChatEntry() {
    if (sEntryRunning || !gChatBoxOpen) return;
    sEntryRunning = 1;
    char start[kChatTextSize] = {};
    if (gChatReopen) {
        // The line saved by ToggleChatBox comes first; if there is none, whatever the entry buffer
        // still holds is used.
        CopyLine(start, sUnfinished[0] ? sUnfinished : gTextEntryBuffer);
        gChatReopen = 0;
    }
    // Dropped once it has been used or passed over, so an ordinary opening starts with an empty
    // line.
    sUnfinished[0] = 0;
    for (;;) {
        sEscapePressed = 0;
        sClosedWhileTyping = 0;
        EnterText(kChatEntryMaximum, false, start, DrawChatEntryLine);
        // The next round starts empty unless the click case below fills start again.
        start[0] = 0;
        if (sClosedWhileTyping || !gChatBoxOpen) break;
        if (gTextEntryByMouse) {
            // A click on the entry line itself goes on typing the same line.
            if (InRecord(gMainBarList[MAINBAR_CHAT_ENTRY], gMouseX, gMouseY)) {
                CopyLine(start, gTextEntryBuffer);
                continue;
            }
            // Cleared before the click is replayed, because that click may lead back into
            // RunChatEntry, which would refuse to start while the flag is set.
            sEntryRunning = 0;
            ReplayDeferredClick();
            return;
        }
        // Taken away by something else (the battle ended, a peer's action): nothing is sent.
        if (gTextEntryCancelled && !sEscapePressed) break;
        char line[kChatTextSize];
        // A private copy keeps the line unchanged while it is sent and stored, whatever happens to
        // the shared entry buffer.
        CopyLine(line, gTextEntryBuffer);
        if (IsNetworkGame()) MessageChat(line, gLocalPlayer, MODE_BATTLE_MAP, kNetAllPlayers);
        AddChatLine(line, gLocalPlayer, true);
        // Escape ends the typing after the line has been handled, so text typed before it is sent
        // too.
        if (sEscapePressed) {
            RequestRedraw(true);
            break;
        }
    }
    sEntryRunning = 0;
}

void InitChatSurface() {
    sChatDesc = BlitDesc{0, 0, kChatSurfaceWidth - 1, kChatSurfaceHeight - 1, gChatSurface};
    // Filled with the colour key, the surface is transparent to the keyed blit and the map shows
    // through.
    if (gChatSurface) Blt(gChatSurface, nullptr, nullptr, nullptr, BLT_COLORFILL | BLT_WAIT, gColorKey);
}

void DrawChatLines() {
    if (!gChatSurface) return;
    sChatDesc = BlitDesc{0, 0, kChatSurfaceWidth - 1, kChatSurfaceHeight - 1, gChatSurface};
    Blt(gChatSurface, nullptr, nullptr, nullptr, BLT_COLORFILL | BLT_WAIT, gColorKey);
    const int32_t width = kChatSurfaceWidth - 2, height = kChatSurfaceHeight - 2;
    const int32_t first = std::clamp<int32_t>(gChatOffset, 0, kChatLineCount);
    const int32_t last = std::min<int32_t>({first + kChatBoxRows, gChatIx, kChatLineCount});
    int32_t rows = 0;
    // rows counts wrapped text rows, not history entries: a line that wraps to three rows moves
    // the next one down by three.
    for (int32_t i = first; i < last && rows < kChatBoxRows; ++i) {
        const ChatLine& line = gChatLines[i];
        if (!line.text[0]) continue;
        char shown[kChatTextSize + 40];
        std::snprintf(shown, sizeof shown, "<%s> %s", SenderName(line.slot), line.text);
        const int32_t top = 1 + rows * kTextLineHeight;
        if (top + kTextLineHeight > height) break;
        BlitDesc row{1, top, width, height, gChatSurface};
        const int32_t lines = std::max(1, GetTextLineCount(shown, &row));
        const int32_t offsets[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        SetTextColorIndex(TEXT_COLOR_BLACK);
        // Four black copies, each shifted by one pixel, make an outline under the coloured text.
        // The text starts at 1,1, so a shift of -1 still lands on the surface.
        for (const auto& offset : offsets) {
            BlitDesc shadow{row.left + offset[0], row.top + offset[1], row.right + offset[0], row.bottom + offset[1],
                            gChatSurface};
            shadow.left = std::max(0, shadow.left);
            shadow.top = std::max(0, shadow.top);
            DrawTextInTarget(0, 0, shown, &shadow, 0);
        }
        SetTextColorIndex(line.slot < kMaxSlots ? kSlotColors[line.slot] : TEXT_COLOR_DEFAULT);
        DrawTextInTarget(0, 0, shown, &row, 0);
        rows += lines;
    }
    SetTextColorIndex(0);
    // Lines that got shorter leave their pixels on the screen until the map is drawn again.
    RequestRedraw(false);
}

void BlitChatBox() {
    if (!gChatSurface || !gBackBuffer) return;
    Rect source{0, 0, kChatSurfaceWidth, kChatSurfaceHeight};
    if (BltFast(gBackBuffer, kChatBoxX, kChatBoxY, gChatSurface, &source, BLT_KEYSRC | BLT_WAIT) != SurfResult::Ok) {
        DebugPrint("ERROR chat blit failed \n");
        return;
    }
    // Reached only after a successful blit; the rectangle marked runs from 20,43 to 440,243.
    AddDirtyRect(kChatBoxX, kChatBoxY, kChatBoxX + kChatSurfaceWidth, kChatBoxY + kChatSurfaceHeight);
}

void RefreshChatBox() {
    if (gChatBoxOpen && MainMapOnScreen()) BlitChatBox();
}

void ResetChatBoxState() {
    std::memset(gChatLines, 0, sizeof gChatLines);
    gChatIx = gChatOffset = 0;
    gChatBoxOpen = gChatNewLine = gChatReopen = 0;
    sEntryRunning = sEscapePressed = sClosedWhileTyping = 0;
    sUnfinished[0] = 0;
}
