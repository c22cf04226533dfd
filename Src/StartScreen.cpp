// The start screen, the reference page and the play-by-e-mail choice, with the players' names.
#include "StartScreen.h"

#include <cstdio>
#include <cstring>

#include "Calendar.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Frame.h"
#include "Gui.h"
#include "Init.h"
#include "Movie.h"
#include "Pending.h"
#include "ScenarioList.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "TextEntry.h"

// Set by the start screen's e-mail button and cleared again on a fresh entry to that screen.
uint8_t gEmailGame = 0;
char gPlayerNames[4][kPlayerNameSize] = {};
// The index of the chosen item in gEmailGameList, or -1 while none is chosen.
int16_t gEmailChoice = -1;

namespace {

constexpr int32_t kMenuFrame = 0;
constexpr int32_t kStartPictureFrame = 1;
constexpr int32_t kButtonMargin = 5;

// Coming back from a timed wait or a text entry keeps the screen's state as it was.
bool IsReturnFromModal(bool withRequesters) {
    // Requesters and message windows count only when the caller asks for it, as the e-mail screen
    // does.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return true;
    return withRequesters && (gLastGameMode == MODE_REQUESTER || gLastGameMode == MODE_MESSAGE_WINDOW);
}

// ---------------------------------------------------------------------------------------------
// The start screen

void RestoreStartButton(int16_t index) {
    // Looks the record up in whichever list is current, so the reference page can use the same
    // callback. An index outside that list is ignored.
    if (!gHotspotList || index < 0 || index >= gHotspotCount) return;
    const HotspotRecord& r = gHotspotList[index];
    RestoreBackgroundRect(&gMenuBackShapes, kMenuFrame, r.x1 - kButtonMargin, r.y1 - kButtonMargin,
                          r.x2 + kButtonMargin, r.y2 + kButtonMargin);
}

void StartScreenHover() {
    // Redraws the button the mouse has left. The limits keep out -1, for no button, and indices
    // from START_SCREEN on.
    if (gActiveButton != gLastHoverButton && gLastHoverButton >= 0 && gLastHoverButton < START_SCREEN)
        DrawButton(gLastHoverButton);
    ShowButtonHelp();
}

// Buttons are 24 pixels square and 38 apart in the table below. With the margin of 5 the first
// restores 365 to 399 and the second begins at 403, so restoring one does not touch its neighbour.
constexpr HotspotRecord StartButtonRecord(int16_t x, int16_t art, int16_t text) {
    return {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE,
            x,
            543,
            static_cast<int16_t>(x + 24),
            567,
            art,
            text,
            0,
            RestoreStartButton,
            nullptr,
            StartScreenClick,
            nullptr,
            StartScreenHover};
}

}  // namespace

// The order is tied to the START_ constants, because clicks and hovers work with the index of the
// record. The record that spans the screen has no click callback; it gives StartScreenHover a
// place to run away from the buttons.
HotspotRecord gStartScreenList[START_COUNT + 1] = {
    StartButtonRecord(370, 96, 162),
    StartButtonRecord(408, 97, 161),
    StartButtonRecord(446, 99, 163),
    StartButtonRecord(484, 86, 57),
    StartButtonRecord(522, 100, 321),
    StartButtonRecord(560, 101, 165),
    StartButtonRecord(598, 68, 166),
    StartButtonRecord(636, 103, 168),
    StartButtonRecord(674, 104, 164),
    StartButtonRecord(712, 88, 169),
    {HS_ENABLED, 0, 0, 800, 600, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, StartScreenHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The editor, campaign and network flags are cleared on every entry, even on return from a wait or
// a text entry. The rest is reset only on a fresh one.
void EnterStartScreen() {
    SetHotspotList(gStartScreenList);
    gInScenarioEditor = 0;
    gCampaignActive = 0;
    gNetworkGame = 0;
    if (IsReturnFromModal(false)) return;
    gEmailGame = 0;
    SetLastHoverButton(-1);
    RequestRedraw(true);
}

void DrawStartScreen() {
    // The picture and the heading are painted only on a dirty frame; the buttons are drawn on
    // every call.
    if (gFrameDirty) {
        DrawShape(&gBackDesc, &gMenuBackShapes, kStartPictureFrame, 0, 0);
        if (const char* first = GetText(TEXT_EQUIP, 0)) {
            SetTextColorIndex(TEXT_COLOR_GREEN);
            PrintXY(5, 5, &gBackDesc, "%s", first);
            SetTextColorIndex(0);
        }
        gFrameDirty = 0;
    }
    DrawAllButtons();
}

static void PlayStartMovie(const char* name) {
    PlayMovie(name);
    RequestRedraw(true);
}

// Acts on gActiveButton, the index in gStartScreenList. An index without a case, such as the one
// spanning the screen, does nothing.
void StartScreenClick() {
    switch (gActiveButton) {
        case START_BATTLE:
            SetGameMode(MODE_SCENARIO_SELECT, true);
            break;
        case START_CAMPAIGN:
            SetGameMode(MODE_CAMPAIGN_SELECT, true);
            break;
        case START_NETWORK:
            SetGameMode(MODE_MULTIPLAYER, true);
            break;
        case START_EMAIL:
            // Set before the mode changes, so the flag already holds when the e-mail screen is
            // entered.
            gEmailGame = 1;
            SetGameMode(MODE_EMAIL_GAME, true);
            break;
        case START_HIGH_SCORES:
            SetGameMode(MODE_HIGH_SCORES, true);
            break;
        case START_EDITOR:
            SetGameMode(MODE_EDITOR_SCENARIO_PICK, true);
            break;
        case START_LOAD:
            // The load screen is shared with the e-mail choice, and both set the start screen as
            // the mode to return to.
            gOptionsReturnMode = MODE_START;
            SetGameMode(MODE_LOAD_GAME, true);
            break;
        case START_INTRO:
            PlayStartMovie("intro.gif");
            break;
        case START_CREDITS:
            PlayStartMovie("credits.gif");
            break;
        case START_QUIT:
            EndGame(__LINE__, "StartScreen");
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// The reference page

namespace {

// The 41 texts from 381 to 421 go to the boxes from 203 to 243 in step, and the footer takes box
// 244. A text added to the range needs a matching box.
constexpr int32_t kFirstPageText = 381;
constexpr int32_t kLastPageText = 421;
constexpr int32_t kFirstPageBox = 203;
constexpr int32_t kEmptyPageBox = 236;
constexpr int32_t kFooterText = 447;
constexpr int32_t kFooterBox = 244;

// Takes a box number, not a text number: box 204, for example, shows text 382.
bool IsPageHeading(int32_t box) {
    return box == 204 || box == 211 || box == 231 || box == 240;
}

}  // namespace

// Shares its restore and hover callbacks with the start screen; only the click differs.
HotspotRecord gTextScreenList[2] = {
    {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE, 750, 550, 776, 576, 98, 110, 0, RestoreStartButton, nullptr,
     LeaveTextScreen, nullptr, StartScreenHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

void EnterTextScreen() {
    SetHotspotList(gTextScreenList);
    if (IsReturnFromModal(false)) return;
    SetLastHoverButton(-1);
    RequestRedraw(true);
}

void DrawTextScreen() {
    if (gFrameDirty) {
        DrawShape(&gBackDesc, &gMenuBackShapes, kMenuFrame, 0, 0);
        gFrameDirty = 0;
    }
    for (int32_t line = kFirstPageText; line <= kLastPageText; ++line) {
        // Text 390 goes to box 212. Box 236, which would take text 414, is left out.
        int32_t box = kFirstPageBox + line - kFirstPageText;
        if (box == kEmptyPageBox) continue;
        const char* text = GetText(TEXT_GUI, line);
        if (!text) continue;
        SetTextColorIndex(IsPageHeading(box) ? TEXT_COLOR_WHITE : TEXT_COLOR_GREEN);
        PrintBox(box, "%s", text);
    }
    if (const char* footer = GetText(TEXT_GUI, kFooterText)) {
        SetTextColorIndex(TEXT_COLOR_GREEN);
        PrintBox(kFooterBox, "%s", footer);
    }
    // Back to colour 0, so that the page's colour does not carry over to later printing.
    SetTextColorIndex(0);
    DrawAllButtons();
}

void LeaveTextScreen() {
    RestorePreviousGameMode();
    RequestRedraw(true);
}

// ---------------------------------------------------------------------------------------------
// The e-mail game choice

namespace {

constexpr int32_t kPanelX = 194;
constexpr int32_t kPanelY = 184;
constexpr int32_t kPanelBlend = 60;
constexpr int32_t kItemMarkFrame = 1;
// This array and the next are indexed by the item's hotspot index, so EMAIL_NEW and EMAIL_CONTINUE
// must be 0 and 1 in some order.
constexpr int32_t kItemBoxes[2] = {260, 259};
constexpr int32_t kItemTexts[2] = {239, 236};
constexpr int32_t kNameBox = 263;
constexpr int32_t kNamePrompt = 322;
constexpr int32_t kWrongNameText = 444;

// The time and item of the last click, from which EmailItemClick recognises a double click.
uint32_t gLastItemClickTime = 0;
int16_t gLastItemClicked = -1;

// Declared ahead because the record builder and the table below store their addresses.
void RestoreFromSavedScreen(int16_t index);
void DrawItemAfter(int16_t index);
void EmailItemClick();
void EmailOkClick();
void EmailBackClick();
void EmailHover();

void DrawGamePanel() {
    // The area is marked dirty only when the panel was really drawn, and its extent comes from the
    // shape itself.
    if (DrawShapeBlended(&gBackDesc, &gGameFuncShapes, 0, kPanelX, kPanelY, kPanelBlend)) {
        int32_t w = 0, h = 0;
        GetShapeSize(&gGameFuncShapes, 0, &w, &h);
        AddDirtyRect(kPanelX, kPanelY, kPanelX + w, kPanelY + h);
    }
}

// Both art numbers are -1, so an item's look comes from DrawItemAfter.
constexpr HotspotRecord EmailItem(int16_t y1, int16_t y2) {
    return {HS_ENABLED | HS_SHOWN | HS_DRAW_AFTER,
            215,
            y1,
            366,
            y2,
            -1,
            -1,
            0,
            nullptr,
            DrawItemAfter,
            EmailItemClick,
            nullptr,
            EmailHover};
}

// A record of the panel over the saved screen: its own pixels come back before it is drawn.
void RestoreFromSavedScreen(int16_t index) {
    if (!gHotspotList || index < 0 || index >= gHotspotCount) return;
    const HotspotRecord& r = gHotspotList[index];
    // One is added to the right and bottom so that the record's last column and row are copied
    // too.
    Rect rect{r.x1, r.y1, r.x2 + 1, r.y2 + 1};
    // The saved screen must already hold the panel without its buttons; DrawEmailGameScreen sees
    // to that by saving before it draws them.
    BltFast(gBackBuffer, rect.left, rect.top, gSavedScreen, &rect, BLT_WAIT);
    AddDirtyRect(r.x1, r.y1, r.x2, r.y2);
}

// An item prints its text beside its corner, lit while it is chosen or under the mouse, which
// also puts the item mark at its corner.
void DrawItemAfter(int16_t index) {
    if (index != EMAIL_NEW && index != EMAIL_CONTINUE) return;
    const HotspotRecord& record = gEmailGameList[index];
    // Reads gLastHoverButton, so a caller that changes the hover must set it before drawing the
    // item.
    bool hovered = index == gLastHoverButton;
    // The old text goes first, since the same words are printed again in another colour.
    ClearBox(kItemBoxes[index]);
    if (const char* text = GetText(TEXT_GUI, kItemTexts[index])) {
        // Starting 19 pixels to the right leaves the corner free for the mark.
        PrintTextWithShadow(record.x1 + 19, record.y1 + 2,
                            hovered || index == gEmailChoice ? TEXT_COLOR_BRIGHT_YELLOW : TEXT_COLOR_GREEN, text);
    }
    if (hovered) DrawShape(&gBackDesc, &gGameFuncShapes, kItemMarkFrame, record.x1, record.y1);
}

void ChooseItem(int16_t index) {
    // Set before the redraw, because DrawItemAfter lights the item that matches it.
    gEmailChoice = index;
    for (int16_t item : {EMAIL_NEW, EMAIL_CONTINUE}) {
        HotspotRecord& record = gEmailGameList[item];
        // Exactly the chosen item keeps HS_SELECTED, so the two behave like radio buttons.
        record.flags = item == index ? record.flags | HS_SELECTED : record.flags & ~HS_SELECTED;
        DrawButton(item);
    }
    // The OK button works only once there is a choice to confirm.
    SetButtonActive(EMAIL_OK, index >= 0);
    DrawButton(EMAIL_OK);
}

void EmailItemClick() {
    int16_t index = gActiveButton;
    if (index != EMAIL_NEW && index != EMAIL_CONTINUE) return;
    uint32_t now = GetTickMs();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is 10
    // ms. A quick click on the other item is not a double click.
    bool twice = index == gLastItemClicked && now - gLastItemClickTime <= kDoubleClickMs;
    gLastItemClicked = index;
    gLastItemClickTime = now;
    // Must come before EmailOkClick, which acts on gEmailChoice.
    ChooseItem(index);
    if (twice) EmailOkClick();
}

// A new game asks for the name of player 0 before moving on to the scenarios. Continuing goes
// straight to the load screen, and without a choice nothing happens.
void EmailOkClick() {
    if (gEmailChoice == EMAIL_NEW) {
        EnterPlayerName(0);
        SetGameMode(MODE_SCENARIO_SELECT, true);
    } else if (gEmailChoice == EMAIL_CONTINUE) {
        gOptionsReturnMode = MODE_START;
        SetGameMode(MODE_LOAD_GAME, true);
    }
}

void EmailBackClick() {
    RequestRedraw(false);
    SetGameMode(MODE_START, true);
}

void EmailHover() {
    int16_t index = gActiveButton;
    if (index == gLastHoverButton) return;
    int16_t former = gLastHoverButton;
    // Changed before either button is drawn, so that the one left behind comes out unlit and the
    // new one lit.
    SetLastHoverButton(index);
    if (former >= 0 && former < EMAIL_COUNT) DrawButton(former);
    if (index == EMAIL_NEW || index == EMAIL_CONTINUE) {
        DrawButton(index);
    } else if (index == EMAIL_OK || index == EMAIL_BACK) {
        DrawHoverFrame();
    }
}

// The name panel over the current screen, the prompt, and the name as it is typed.
void ShowTypedName(char* buffer) {
    // Passed to EnterText as the callback that shows the name during typing.
    SetTextColorIndex(TEXT_COLOR_BRIGHT_YELLOW);
    DrawBlinkingBoxText(kNameBox, "%s", buffer);
    SetTextColorIndex(0);
}

// The result points to the shared text entry buffer, so it must be copied before the next entry,
// as CopyPlayerName does.
const char* AskPlayerName() {
    SetCursorShape(0);
    // The screen's own saved background first, so that nothing the panel lies over shows through.
    RestoreScreen();
    DrawGamePanel();
    if (const char* prompt = GetText(TEXT_GUI, kNamePrompt))
        PrintCentredWithShadow(204, 194, 581, 214, TEXT_COLOR_GREEN, prompt);
    // The name box clears to the panel just drawn.
    SaveScreen();
    EnterText(kPlayerNameMax, false, nullptr, ShowTypedName);
    return gTextEntryBuffer;
}

void CopyPlayerName(int32_t player, const char* name) {
    // Cuts a long name to fit and always ends it with a zero; null is stored as an empty name. The
    // player number must already be checked.
    std::snprintf(gPlayerNames[player], kPlayerNameSize, "%s", name ? name : "");
}

}  // namespace

// The order follows the EMAIL_ indices, not the screen: the first item lies below the second. The
// OK button starts disabled, until ChooseItem enables it.
HotspotRecord gEmailGameList[EMAIL_COUNT + 1] = {
    EmailItem(242, 261),
    EmailItem(207, 226),
    {HS_SHOWN | HS_DISABLED_LOOK | HS_DRAW_BEFORE, 501, 287, 526, 322, 98, -1, 0, RestoreFromSavedScreen, nullptr,
     EmailOkClick, nullptr, EmailHover},
    {HS_ENABLED | HS_SHOWN | HS_DRAW_BEFORE, 540, 287, 565, 322, 88, -1, 0, RestoreFromSavedScreen, nullptr,
     EmailBackClick, nullptr, EmailHover},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

void EnterEmailGameScreen() {
    SetHotspotList(gEmailGameList);
    if (IsReturnFromModal(true)) return;
    gEmailChoice = -1;
    gLastItemClicked = -1;
    // The records outlive the screen, so marks from an earlier visit must be taken off by hand.
    for (int16_t item : {EMAIL_NEW, EMAIL_CONTINUE}) gEmailGameList[item].flags &= ~HS_SELECTED;
    SetButtonActive(EMAIL_OK, false);
    SetLastHoverButton(-1);
    RequestRedraw(true);
}

// On a dirty frame the order is background, panel, save, and then the buttons. Saving later would
// bake the buttons into the pixels that RestoreFromSavedScreen brings back.
void DrawEmailGameScreen() {
    if (gFrameDirty) {
        DrawShape(&gBackDesc, &gMenuBackShapes, kMenuFrame, 0, 0);
        DrawGamePanel();
        SaveScreen();
        gFrameDirty = 0;
    }
    DrawAllButtons();
}

void EnterPlayerName(int32_t player) {
    // Tested before asking, so a bad player number brings up no prompt.
    if (player < 0 || player >= 4) return;
    CopyPlayerName(player, AskPlayerName());
}

// Asks for the name and answers whether the player may go on. An empty slot accepts any name and
// keeps it; otherwise the name must match exactly, capitals included, or a requester reports it
// and the answer is false.
bool CheckPlayerName(int32_t player) {
    if (player < 0 || player >= 4) return false;
    const char* name = AskPlayerName();
    // On the first turn the second player's machine meets the game for the first time: the name
    // typed is taken as that player's.
    if (gTurn == 1 && player != 0) {
        CopyPlayerName(player, name);
        return true;
    }
    if (gPlayerNames[player][0] == '\0') {
        CopyPlayerName(player, name);
        return true;
    }
    if (std::strncmp(name, gPlayerNames[player], kPlayerNameSize) == 0) return true;
    ShowRequester(GetText(TEXT_GUI, kWrongNameText), false);
    return false;
}

// gLastItemClickTime can stay as it is: with no last item, the next click cannot count as a double
// one.
void ResetStartScreenState() {
    gEmailGame = 0;
    gEmailChoice = -1;
    gLastItemClicked = -1;
    std::memset(gPlayerNames, 0, sizeof gPlayerNames);
}
