// The commander dossiers: the tally of kills, losses and captured hexes that combat and capture
// keep, and the screen that shows one dossier with its campaign medals.
#include "Dossier.h"

#include <cstdio>
#include <cstring>

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "Frame.h"
#include "HighScore.h"
#include "MapPicture.h"
#include "Pending.h"
#include "Phase.h"
#include "ScreenObject.h"
#include "ShapeSets.h"
#include "Text.h"
#include "TextBox.h"
#include "TextEntry.h"

// Keeps one tally record per player and shows one of them on a screen. Combat calls RecordKill and
// captures call ChangeCapturedHexCount, and both write only into gDossiers. The screen reads
// through gShownDossier, which SetupDossierButtons points either at the current player's record or
// at the copy inside a high-score entry. EnterDossierScreen installs the hotspot list and settles
// that choice, so it has to run before DrawDossierScreen, which repaints whenever gFrameDirty is
// set. Renaming is the one action on the screen that changes a dossier.
Dossier gDossiers[kPlayers];
Dossier* gShownDossier = &gDossiers[0];
// Either kDossierOfCurrentPlayer or an index into gHighScores. It is read when the screen is
// entered, so set it before EnterDossierScreen.
uint8_t gDossierSource = kDossierOfCurrentPlayer;

// Indexed by unit class, so the order must follow the class numbers. Every class needs its own
// entry: one left out at the end would be filled with 0, which is DOSSIER_AIR_DEFENSE and not
// DOSSIER_NONE. Helicopters share the fighter column.
const int16_t gDossierCategory[CLASS_COUNT] = {
    /* 0 none */ DOSSIER_NONE,
    /* 1 infantry */ DOSSIER_INFANTRY,
    /* 2 tank */ DOSSIER_TANK,
    /* 3 recon */ DOSSIER_RECON,
    /* 4 antitank */ DOSSIER_ANTITANK,
    /* 5 flak */ DOSSIER_NONE,
    /* 6 fort */ DOSSIER_NONE,
    /* 7 truck */ DOSSIER_NONE,
    /* 8 artillery */ DOSSIER_ARTILLERY,
    /* 9 air defense */ DOSSIER_AIR_DEFENSE,
    /* 10 fighter */ DOSSIER_FIGHTER,
    /* 11 tac bomber */ DOSSIER_BOMBER,
    /* 12 helicopter */ DOSSIER_FIGHTER,
    /* 13-21 transports and ships */ DOSSIER_NONE,
    DOSSIER_NONE,
    DOSSIER_NONE,
    DOSSIER_NONE,
    DOSSIER_NONE,
    DOSSIER_NONE,
    DOSSIER_NONE,
    DOSSIER_NONE,
    DOSSIER_NONE,
};

namespace {

// Air landings and air drops carry a ground unit inside the aircraft.
constexpr uint8_t kAirLandingMission = 2;
constexpr uint8_t kAirDropMission = 3;

constexpr int16_t kNameFieldRecord = 0;
// The record numbers here are positions in gDossierList: medals fill 1 to 18, so the two buttons
// follow at 19 and 20. Inserting a record means renumbering them.
constexpr int16_t kFirstMedalRecord = 1;
constexpr int16_t kRenameRecord = 19;
constexpr int16_t kCloseRecord = 20;
// Art of the first medal. A battle result of 0 to 2 is added to it, giving 11 to 13.
constexpr int16_t kMedalArt = 11;

// A grid of five columns and four rows, of which the last row uses three places: 3 * 5 + 3 = 18
// medals.
constexpr int kMedalColumns[5] = {435, 502, 569, 636, 703};
constexpr int kMedalRows[4] = {70, 169, 268, 367};
constexpr int kCategoryColumns[4] = {16, 65, 114, 163};
constexpr int kIconColumns[4] = {19, 68, 118, 168};

// The battle slot each shown medal stands for.
int8_t gMedalBattle[kDossierMedals];

// Declared ahead because the list below points at both functions while their bodies read the list.
void DossierHover();
void DrawDossierNameFrame(int16_t index);

// A medal starts with no flags, so it stays hidden until SetupDossierButtons gives it a battle. It
// has a hover handler and no click handler. Medal(2, 3) covers 569,367 to 617,440.
constexpr HotspotRecord Medal(int column, int row) {
    return {0,
            static_cast<int16_t>(kMedalColumns[column]),
            static_cast<int16_t>(kMedalRows[row]),
            static_cast<int16_t>(kMedalColumns[column] + 48),
            static_cast<int16_t>(kMedalRows[row] + 73),
            kMedalArt,
            -1,
            0,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            DossierHover};
}

// The record before the end mark covers the whole 800 by 600 screen, so the dossier can also be
// closed away from the close button, through a different handler slot than the buttons use.
HotspotRecord gDossierList[] = {
    {HS_SHOWN | HS_DRAW_BEFORE, 565, 23, 594, 81, -1, -1, 0, DrawDossierNameFrame, nullptr, nullptr, nullptr, nullptr},
    Medal(0, 0),
    Medal(1, 0),
    Medal(2, 0),
    Medal(3, 0),
    Medal(4, 0),
    Medal(0, 1),
    Medal(1, 1),
    Medal(2, 1),
    Medal(3, 1),
    Medal(4, 1),
    Medal(0, 2),
    Medal(1, 2),
    Medal(2, 2),
    Medal(3, 2),
    Medal(4, 2),
    Medal(0, 3),
    Medal(1, 3),
    Medal(2, 3),
    {HS_ENABLED | HS_SHOWN, 692, 537, 718, 563, 95, 506, 0, nullptr, nullptr, RenameCommander, nullptr, DossierHover},
    {HS_ENABLED | HS_SHOWN, 736, 537, 762, 563, 98, 110, 0, nullptr, nullptr, CloseDossierScreen, nullptr,
     DossierHover},
    {HS_ENABLED | HS_NO_HOVER, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, CloseDossierScreen, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// One name frame, 18 medals, two buttons and the screen-wide area make 22. The check catches a
// changed count, not a changed order.
static_assert(sizeof gDossierList / sizeof gDossierList[0] == 23, "22 records and the end");

// Steps 3 and 4 of a kill for one victim; false when its class counts nowhere.
bool BookKill(UnitRecord* killer, const UnitRecord* victim) {
    // The class is taken from the unit's base equipment, unlike IsCarryingAircraft, which asks
    // GetUnitEquip.
    const EquipRecord* equip = GetEquipPtr(victim->baseEquip);
    // Missing equipment and a class beyond the table both become -1, the same value as
    // DOSSIER_NONE, so one test below turns all of them away before anything is counted.
    const int16_t category = equip && equip->unitClass < CLASS_COUNT ? gDossierCategory[equip->unitClass] : -1;
    if (category < 0 || category >= kDossierCategories) {
        DebugPrint("dossier error 3 \n");
        return false;
    }
    // The player numbers index the array unchecked here; RecordKill has tested killer, victim and
    // cargo beforehand.
    ++gDossiers[killer->player].destroyed[category];
    ++gDossiers[victim->player].lost[category];
    // The unit's own counter stops at 255, while the dossier totals go on counting.
    if (killer->killsByCategory[category] < 255) ++killer->killsByCategory[category];
    return true;
}

// True only for a tactical bomber on one of the two carrying missions; the same aircraft on
// another mission counts as a single victim.
bool IsCarryingAircraft(const UnitRecord* unit) {
    const EquipRecord* equip = GetUnitEquip(unit);
    return equip && equip->unitClass == CLASS_TAC_BOMBER &&
           (unit->airMission == kAirLandingMission || unit->airMission == kAirDropMission);
}

void SetupDossierButtons() {
    const bool own = gDossierSource == kDossierOfCurrentPlayer;
    if (own) {
        // A current player outside the table falls back to dossier 0, so gShownDossier always
        // points at a real record. The high-score branch does the same with entry 0.
        gShownDossier = &gDossiers[gCurrentPlayer >= 0 && gCurrentPlayer < kPlayers ? gCurrentPlayer : 0];
    } else {
        gShownDossier = &gHighScores[gDossierSource < kHighScoreEntries ? gDossierSource : 0].dossier;
    }
    SetButtonActive(kRenameRecord, own);
    // The list is static and keeps the medals of the previous visit, so each one is hidden and
    // unlinked before new ones are handed out.
    for (int16_t medal = 0; medal < kDossierMedals; ++medal) {
        HotspotRecord& record = gDossierList[kFirstMedalRecord + medal];
        record.flags &= static_cast<uint16_t>(~(HS_SHOWN | HS_ENABLED));
        record.art = kMedalArt;
        gMedalBattle[medal] = -1;
    }
    if (!gCampaignActive) return;
    int16_t medal = 0;
    // Medals are packed without gaps. With results 1, 3, 0 the first medal shows battle 0 with art
    // 12, battle 1 is skipped as empty, and the second medal shows battle 2 with art 11. There are
    // 20 battle slots but 18 medals, so the loop also stops when the medals run out.
    for (int8_t battle = 0; battle < kDossierBattles && medal < kDossierMedals; ++battle) {
        const uint8_t result = gShownDossier->battleResults[battle];
        if (result >= kDossierNoResult) continue;
        HotspotRecord& record = gDossierList[kFirstMedalRecord + medal];
        record.flags |= HS_SHOWN;
        record.art = static_cast<int16_t>(kMedalArt + result);
        gMedalBattle[medal++] = battle;
    }
}

void DrawDossierBackground() {
    DrawPanelOverScreen(gLastGameMode == MODE_HIGH_SCORES, &gBackgroundShapes, 0, 0, 79);
}

void DrawDossierNameFrame(int16_t index) {
    const HotspotRecord& record = gDossierList[index];
    BlitDesc clip;
    SetDrawRect(&clip, record.x1, record.y1, record.x2 + 1, record.y2 + 1);
    clip.surface = gBackBuffer;
    DrawShape(&clip, &gAirSetShapes, 0, 242, 54);
}

void DrawCategoryIcon(int32_t category, int32_t x, int32_t y) {
    int32_t frame = 275 + category;
    // GetButtonArt receives the frame number by address and may replace it, so the number is
    // tested again afterwards.
    const ShapeTable* set = GetButtonArt(&frame);
    if (!set || frame < 0) return;
    frame += gButtonFrameNormal;
    // The bound is checked after the button-state offset is added, because the sum is what indexes
    // the frames.
    if (static_cast<uint32_t>(frame) >= set->count) return;
    const ShapeFrame& shape = set->frames[frame];
    DrawShape(&gBackDesc, set, frame, x + shape.xOffset, y + shape.yOffset);
}

// Kills fill the upper block and losses the same layout 133 pixels lower, four categories to a
// row. Category 5, tanks, lands in column 1 of the lower row: its kills are centred between x 65
// and 108 at y 360, with the icon at 68,333.
void DrawTallies(const Dossier& dossier) {
    for (int i = 0; i < kDossierCategories; ++i) {
        const int column = i % 4;
        const bool lower = i >= 4;
        const int x1 = kCategoryColumns[column], x2 = x1 + 43;
        const int killY = lower ? 360 : 327, lossY = lower ? 493 : 460;
        PrintCentered(x1, killY, x2, killY + 13, &gBackDesc, "%u", dossier.destroyed[i]);
        PrintCentered(x1, lossY, x2, lossY + 13, &gBackDesc, "%u", dossier.lost[i]);
        DrawCategoryIcon(i, kIconColumns[column], lower ? 333 : 300);
        DrawCategoryIcon(i, kIconColumns[column], lower ? 466 : 433);
    }
}

// The headings beside the two blocks of counts, and the hexes taken over the whole campaign.
void DrawDossierHeadings(const Dossier& dossier) {
    const char* kills = GetText(TEXT_GUI, 500);
    const char* losses = GetText(TEXT_GUI, 507);
    const char* hexes = GetText(TEXT_GUI, 508);
    if (kills) PrintXY(226, 300, &gBackDesc, "%s", kills);
    if (losses) PrintXY(226, 433, &gBackDesc, "%s", losses);
    // The two hex counts are kept apart in the record and added only for display.
    if (hexes) PrintXY(226, 240, &gBackDesc, "%s: %u", hexes, dossier.hexesEarlier + dossier.hexesCurrent);
}

void DrawResultCounts(const Dossier& dossier) {
    for (int i = 0; i < kDossierLevels; ++i) {
        // Level 2, for example, is printed at y 192 with text 36 as its name.
        const int top = 160 + 16 * i;
        PrintRight(226, top, 253, top + 14, &gBackDesc, "%u", dossier.results[i]);
        const char* level = GetText(TEXT_GUI, 34 + i);
        if (level) PrintXY(269, top, &gBackDesc, "%s", level);
    }
}

void DossierHover() {
    // Work is done only when the pointer has moved to another record, which keeps the tooltip from
    // being redrawn on every call.
    if (gActiveButton == gLastHoverButton) return;
    const int16_t left = gLastHoverButton;
    if (left == kRenameRecord || left == kCloseRecord) DrawButton(left);
    const int16_t active = gActiveButton;
    if (active >= kFirstMedalRecord && active < kFirstMedalRecord + kDossierMedals) {
        const HotspotRecord& record = gDossierList[active];
        const int8_t battle = gMedalBattle[active - kFirstMedalRecord];
        if (!(record.flags & HS_SHOWN) || battle < 0) return;
        const char* name = gShownDossier->battles[battle].name;
        const int32_t half =
            gBackgroundShapes.count > 0 ? static_cast<int32_t>(gBackgroundShapes.frames[0].width) / 2 : 0;
        // Centres the battle name over the background panel. With a panel 200 wide and a name 80
        // wide, x is 262 + 100 - 40 = 322.
        const int32_t x = 262 + half - GetTextWidth(name) / 2;
        ShowTooltip(static_cast<int16_t>(x), 44, 0, "%s", name);
    } else if (active == kRenameRecord || active == kCloseRecord) {
        DrawHoverFrame();
        ShowButtonHelp();
    } else {
        HideTooltip();
    }
    SetLastHoverButton(active);
}

// The name well, repainted from the saved screen, with the text typed so far and a caret that
// blinks four times a second.
void DrawRenameField(char* buffer) {
    // The blit rectangle excludes its right and bottom edges, hence 401 and 69 where the dirty
    // rectangle and the text use 400 and 68.
    Rect well{160, 53, 401, 69};
    BltFast(gBackBuffer, well.left, well.top, gSavedScreen, &well, BLT_WAIT);
    AddDirtyRect(160, 53, 400, 68);
    // Each phase lasts 250 ms: ticks 500 to 749 show the caret, 750 to 999 hide it. A space takes
    // its place then, because centred text shifts when its width changes.
    const bool caret = (GetTickMs() / 250) % 2 == 0;
    SetTextColorIndex(TEXT_COLOR_BRIGHT_YELLOW);
    PrintCentered(160, 53, 400, 68, &gBackDesc, "%s%s", buffer, caret ? "|" : " ");
    SetTextColorIndex(0);
}

}  // namespace

void ClearDossiers() {
    std::memset(gDossiers, 0, sizeof gDossiers);
    for (Dossier& dossier : gDossiers) {
        // Zero is a real battle result and would show as a medal, so clearing the bytes is not
        // enough to empty a slot.
        for (uint8_t& result : dossier.battleResults) result = kDossierNoResult;
    }
}

// A null name clears the field, and a long one is cut to 49 characters. The field is zeroed before
// the copy, which supplies the terminator and leaves no remains of a longer name in the file
// record. For the same reason the source must not be the dossier's own name field.
void SetDossierName(Dossier& dossier, const char* name) {
    const size_t length = name ? strnlen(name, sizeof dossier.name - 1) : 0;
    std::memset(dossier.name, 0, sizeof dossier.name);
    if (length) std::memcpy(dossier.name, name, length);
}

// Call it once per destroyed unit, since nothing marks a victim as booked. A bomber lost while
// dropping infantry yields two kills and two losses: one under bombers, then one under infantry.
void RecordKill(UnitRecord* killer, UnitRecord* victim) {
    DebugPrint("update dossier begin \n");
    if (!killer || !victim) {
        DebugPrint("dossier error 1 \n");
        return;
    }
    if (killer->player >= kPlayers || victim->player >= kPlayers) {
        DebugPrint("dossier error 2 \n");
        return;
    }
    if (IsCarryingAircraft(victim)) {
        if (!BookKill(killer, victim)) return;
        // The cargo comes from the shared gAirMissionCargo and not from the aircraft, so that
        // pointer must still name this flight's passenger when the kill is recorded.
        UnitRecord* cargo = gAirMissionCargo;
        if (!cargo || cargo->player >= kPlayers) return;
        victim = cargo;
    }
    if (BookKill(killer, victim)) DebugPrint("update dossier end \n");
}

// Modes other than 0 and 1 change nothing. The count is unsigned, so the test against 0 keeps it
// from wrapping to a huge number.
void ChangeCapturedHexCount(int32_t mode, int32_t player) {
    if (player < 0 || player >= kPlayers) return;
    uint32_t& count = gDossiers[player].hexesCurrent;
    if (mode == 0) {
        ++count;
    } else if (mode == 1 && count > 0) {
        --count;
    }
}

void EnterDossierScreen() {
    // The list goes in before SetupDossierButtons, which addresses the rename button by its number
    // alone. The -1 values mean that no record is under the pointer yet.
    SetHotspotList(gDossierList);
    gActiveButton = -1;
    SetLastHoverButton(-1);
    RequestRedraw(false);
    DrawDossierBackground();
    SetupDossierButtons();
}

void DrawDossierScreen() {
    if (!gFrameDirty) return;
    // Everything is painted afresh on the saved picture, so old text never shows beneath new text.
    RestoreScreen();
    const Dossier& dossier = *gShownDossier;
    SetTextColorIndex(TEXT_COLOR_GREEN);
    // The precision limits the print to 49 characters, even if a loaded name fills its field
    // without a terminator.
    PrintCentered(160, 53, 400, 68, &gBackDesc, "%.*s", kDossierNameSize - 1, dossier.name);
    DrawTallies(dossier);
    DrawDossierHeadings(dossier);
    if (gCampaignActive) DrawResultCounts(dossier);
    SetTextColorIndex(0);
    DrawHotspotList(gDossierList);
    gFrameDirty = 0;
}

void CloseDossierScreen() {
    RequestRedraw(false);
    RestorePreviousGameMode();
}

void RenameCommander() {
    // High-score copies are not renamed; this repeats the rule that switches the button off in
    // SetupDossierButtons.
    if (!gShownDossier || gDossierSource != kDossierOfCurrentPlayer) return;
    EnterText(kCommanderNameMax, false, gShownDossier->name, DrawRenameField);
    // A cancelled or empty entry keeps the old name. The entry's limit of 20 characters fits well
    // within the field.
    if (!gTextEntryCancelled && gTextEntryBuffer[0]) SetDossierName(*gShownDossier, gTextEntryBuffer);
    RequestRedraw(false);
}

std::string FormatDossiers() {
    std::string out;
    for (int player = 0; player < kPlayers; ++player) {
        // The record is read as raw bytes through kDossierLayout, so the dump relies on the packed
        // struct and the layout table agreeing on every offset.
        out += "dossier player=" + std::to_string(player) + " " +
               FormatRecord(kDossierLayout, reinterpret_cast<const uint8_t*>(&gDossiers[player])) + "\n";
    }
    return out;
}
