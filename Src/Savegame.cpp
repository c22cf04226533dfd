// Saving and loading games. A load reads and checks the whole file, the map it names and the
// campaign file it continues before it changes anything, so a bad file leaves the game as it was;
// a save goes through a temporary file, so a failed save leaves the old file as it was.
#include "Savegame.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Debug.h"
#include "Drovak97.h"
#include "HexCapture.h"
#include "MapPicture.h"
#include "Pending.h"
#include "StartScreen.h"
#include "Undo.h"
#include "UnitValue.h"
#include "Unitmove.h"
#include "Victory.h"

// A save turns the game's globals into one byte image in memory, which is then written out in one
// go. A load runs in two stages: the whole file is parsed into a SavedGameStage that owns
// everything read, and only a stage that passes every check is committed to the globals. The
// writers and the parsers must keep the same block order, because the blocks carry no tags: head,
// three text tables, units, spotting grid, then at most one closing block. The outcome of the last
// load stays in a reason text and a flag saying whether the game was touched.
char gSaveDescription[kSaveDescriptionSize];
// Indexed by SaveKind, so the order must follow the enum's values; 2 and 4 have no enumerator.
const char gSaveExtensions[kSaveKinds][kSaveExtensionSize] = {".sav", ".csv", "", ".eml", "", ".scn"};

namespace {

// The 50-byte limit counts the terminating zero, so the text can never reach byte 51 of ident,
// which BuildHead sets to 1.
constexpr char kSaveIdent[] = "Kelvorn saved game 1.0";
static_assert(sizeof kSaveIdent <= 50, "the identification text takes at most 50 bytes");
// BuildHead and TakeHead copy these tables whole, each using the size of its own destination.
// Equal sizes keep both directions from reading past the source or leaving a tail uncopied.
static_assert(sizeof gPrestige == sizeof(SavedGameHead::prestige));
static_assert(sizeof gPrestigeModifiers == sizeof(SavedGameHead::prestigeModifiers));
static_assert(sizeof gLeaderTable == sizeof(SavedGameHead::leaders));
static_assert(sizeof gDossiers == sizeof(SavedGameHead::dossiers));
static_assert(sizeof gSpotGrid == sizeof(SavedGameStage::spotGrid));
static_assert(sizeof gPlayerNames == sizeof(SavedGameStage::playerNames));
static_assert(sizeof gMapObjectShown == sizeof(SavedGameHead::mapObjectShown));

std::string gLoadError;
bool gLoadTouchedGame = false;

// A scenario file leaves out the air points in hand and the air supremacy of the moment, which
// its field table therefore rebuilds; a saved game carries both.
struct LiveHeaderFields {
    uint16_t currentAirPoints[kPlayers];
    uint8_t airSupremacy;
};

// Must run before the record goes through its field table, with PutLiveFields after it; otherwise
// the rebuilt values would replace those of the moment.
LiveHeaderFields TakeLiveFields(const ScenarioHeader& header) {
    LiveHeaderFields live{};
    for (int p = 0; p < kPlayers; ++p) live.currentAirPoints[p] = header.sides[p].currentAirPoints;
    live.airSupremacy = header.airSupremacy;
    return live;
}

void PutLiveFields(ScenarioHeader& header, const LiveHeaderFields& live) {
    for (int p = 0; p < kPlayers; ++p) header.sides[p].currentAirPoints = live.currentAirPoints[p];
    header.airSupremacy = live.airSupremacy;
}

// Copies the object's raw bytes, so T has to be trivially copyable, and its packing and byte order
// become the file format.
template <typename T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Keeps only the low 16 bits: 70000 would be written as 4464. Callers must pass values that
// already fit.
void AppendU16(std::string& out, uint32_t value) {
    Append(out, static_cast<uint16_t>(value));
}

// The counterpart of TakeHead: a field added to one has to be added to the other, and to the field
// table.
void BuildHead(SavedGameHead& head) {
    // Bytes that nothing below assigns, the reserved block among them, go out as zeros rather than
    // as leftover memory.
    std::memset(&head, 0, sizeof head);
    std::memcpy(head.ident, kSaveIdent, sizeof kSaveIdent);
    head.ident[51] = 1;
    std::memcpy(head.description, gSaveDescription, sizeof head.description);
    // The description is copied as raw bytes, so the last one is forced to zero to keep it a
    // terminated text.
    head.description[kSaveDescriptionSize - 1] = 0;
    head.currentPlayer = gCurrentPlayer;
    head.currentUnit = gCurrentUnit;
    std::memcpy(head.players, gPlayerTable, sizeof head.players);
    head.header = gScenarioHeader;
    head.viewX = gViewX;
    head.viewY = gViewY;
    head.viewSide = gViewSide;
    // Reduced to 0 or 1 because the field table allows at most 1 here. This byte, not the caller's
    // flag, decides which closing block a load expects.
    head.campaignActive = gCampaignActive ? 1 : 0;
    head.turn = gTurn;
    head.weather = gWeather;
    head.badWeather = gBadWeather;
    head.weatherTurnsLeft = gWeatherTurnsLeft;
    std::memcpy(head.prestige, gPrestige, sizeof head.prestige);
    std::memcpy(head.prestigeModifiers, gPrestigeModifiers, sizeof head.prestigeModifiers);
    std::memcpy(head.mapObjectShown, gMapObjectShown, sizeof head.mapObjectShown);
    std::memcpy(head.leaders, gLeaderTable, sizeof head.leaders);
    std::memcpy(head.dossiers, gDossiers, sizeof head.dossiers);
    head.preBattleReview = gPreBattleReview;
    LiveHeaderFields live = TakeLiveFields(head.header);
    PrepareSavedRecord(kSavedGameLayout, reinterpret_cast<uint8_t*>(&head));
    PutLiveFields(head.header, live);
}

void AppendTextBlock(std::string& out, uint8_t table) {
    // The count stands before the entries, so the table is walked twice. Both passes must skip the
    // same lines, null or empty, or the reader loses its place.
    uint32_t count = 0;
    for (int32_t line = 0; line < kTextTableLines; ++line) {
        const char* text = GetText(table, line);
        if (text && *text) ++count;
    }
    AppendU16(out, count);
    for (int32_t line = 0; line < kTextTableLines; ++line) {
        const char* text = GetText(table, line);
        if (!text || !*text) continue;
        // A unit's own name never grows past its slot, whatever wrote it.
        size_t length = std::strlen(text);
        // A longer name would be written happily but refused by ParseTextBlock, making the whole
        // save unloadable; it is cut to 20 characters instead.
        if (table == TEXT_UNIT_NAMES && length > kUnitNameMax) length = kUnitNameMax;
        // The length field has 16 bits. Clamping before both writes keeps the stored length equal
        // to the bytes that follow.
        if (length > 0xFFFF) length = 0xFFFF;
        AppendU16(out, static_cast<uint32_t>(line));
        AppendU16(out, static_cast<uint32_t>(length));
        out.append(text, length);
    }
}

void AppendUnits(std::string& out) {
    // This number has to match the records the loop writes, those whose status is not UNIT_FREE,
    // since the reader takes exactly that many before it expects the spotting grid.
    AppendU16(out, static_cast<uint32_t>(CountAllUnits()));
    for (int32_t player = 0; player < kPlayers; ++player) {
        for (int32_t index = 0; index < kUnitsPerPlayer; ++index) {
            // A copy, so that preparing the record for the file does not alter the unit in play.
            UnitRecord unit = *GetUnitPtr(player, index);
            if (unit.status == UNIT_FREE) continue;
            // The owner and the slot are what a load places the record by.
            const UnitRecord live = unit;
            PrepareSavedRecord(kUnitLayout, reinterpret_cast<uint8_t*>(&unit));
            // Set after PrepareSavedRecord so that its treatment of the record cannot decide them:
            // owner and slot come from the position in the table, side and nation from the live
            // unit.
            unit.player = static_cast<uint8_t>(player);
            unit.index = static_cast<int16_t>(index);
            unit.side = live.side;
            unit.nation = live.nation;
            Append(out, unit);
        }
    }
}

// The reader of a file image: every take is bounded by what is left.
struct ImageReader {
    const uint8_t* data;
    uint32_t size;
    uint32_t at = 0;

    // Compares with what is left instead of adding to the position, which could overflow. With
    // size 10 and position 8, a take of 4 fails since only 2 remain, and the position stays at 8.
    // The position therefore never passes size, and the subtraction cannot wrap.
    bool Take(void* out, uint32_t count) {
        if (count > size - at) return false;
        std::memcpy(out, data + at, count);
        at += count;
        return true;
    }
    bool TakeU16(uint16_t* value) { return Take(value, sizeof *value); }
};

// Returns false so that a check can store its reason and leave in one statement; the reason
// pointer must not be null.
bool Refuse(std::string* why, std::string reason) {
    *why = std::move(reason);
    return false;
}

bool ParseHead(ImageReader& reader, SavedGameStage* stage, std::string* why) {
    uint8_t* head = reinterpret_cast<uint8_t*>(&stage->head);
    if (!reader.Take(head, sizeof stage->head)) return Refuse(why, "the file is shorter than its fixed blocks");
    std::string fault;
    // The checks look at the bytes as they stand in the file, so they come before
    // PrepareLoadedRecord changes the record.
    if (!CheckRecord(kSavedGameLayout, head, &fault) || !CheckRecordTexts(kSavedGameLayout, head, &fault)) {
        return Refuse(why, fault);
    }
    // This value is carried around the field table's rebuilding and reaches the game as read, so
    // its range is checked by hand.
    if (stage->head.header.airSupremacy > 100) {
        return Refuse(why, "header.airSupremacy=" + std::to_string(stage->head.header.airSupremacy) + " outside 0-100");
    }
    LiveHeaderFields live = TakeLiveFields(stage->head.header);
    PrepareLoadedRecord(kSavedGameLayout, head);
    PutLiveFields(stage->head.header, live);
    return true;
}

bool ParseTextBlock(ImageReader& reader, int block, SavedGameStage* stage, std::string* why) {
    const uint8_t table = kSaveTextTable[block];
    const std::string name = "text table " + std::to_string(table);
    uint16_t count = 0;
    if (!reader.TakeU16(&count)) return Refuse(why, name + ": the file ends before its count");
    if (count > kTextTableLines) {
        return Refuse(why, name + ": count=" + std::to_string(count) + " over " + std::to_string(kTextTableLines));
    }
    int32_t previous = -1;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t line = 0, length = 0;
        if (!reader.TakeU16(&line) || !reader.TakeU16(&length)) return Refuse(why, name + ": the file ends early");
        const std::string entry = name + " entry " + std::to_string(i);
        if (line >= kTextTableLines) return Refuse(why, entry + ": line=" + std::to_string(line) + " over 999");
        if (line <= previous) return Refuse(why, entry + ": line=" + std::to_string(line) + " out of order");
        previous = line;
        if (table == TEXT_UNIT_NAMES && length > kUnitNameMax) {
            return Refuse(why, entry + ": a unit name of " + std::to_string(length) + " characters, over 20");
        }
        // Tested before the allocation, so a false length costs no memory and the Take below
        // cannot come up short.
        if (length > reader.size - reader.at) return Refuse(why, entry + ": the file ends inside the text");
        // An empty text leaves its slot null, the same as a line that is not in the file.
        if (length == 0) continue;
        // A unit name's slot is always whole, so that renaming can write it in place.
        uint32_t bytes = table == TEXT_UNIT_NAMES ? kUnitNameMax + 1u : length + 1u;
        char* text = static_cast<char*>(CheckedCalloc(bytes, 1, __LINE__, "Savegame"));
        if (!text) return Refuse(why, entry + ": no memory for the text");
        reader.Take(text, length);
        // From here the stage owns the text and its destructor frees it, unless TakeTexts hands it
        // to the game.
        stage->texts[block][line] = text;
    }
    return true;
}

// What the field table cannot say of a saved unit: a known owner, a used slot, loaded
// equipment, and a hex of the grid when it stands on the map.
bool CheckSavedUnit(const UnitRecord& unit, std::string* why) {
    // The owner is checked first because ParseUnits uses it as an index right afterwards.
    if (unit.player >= kPlayers) return Refuse(why, "player=" + std::to_string(unit.player) + " outside 0-3");
    if (unit.status == UNIT_FREE) return Refuse(why, "status=0 marks a free slot");
    for (uint16_t equip : {unit.baseEquip, unit.currentEquip}) {
        if (!GetEquipPtr(equip)) return Refuse(why, "equipment " + std::to_string(equip) + " is not loaded");
    }
    // Zero means no transport and passes; the base and current equipment get no such exception.
    if (unit.transportEquip && !GetEquipPtr(unit.transportEquip)) {
        return Refuse(why, "transportEquip=" + std::to_string(unit.transportEquip) + " is not loaded");
    }
    // Statuses below UNIT_ON_MAP are let through whatever their coordinates hold.
    if (unit.status >= UNIT_ON_MAP && (unit.x >= kScenarioColumns || unit.y >= kScenarioRows)) {
        return Refuse(why, "stands on the map at " + std::to_string(unit.x) + "," + std::to_string(unit.y));
    }
    return true;
}

// The slot a record takes, by the rule of ValidateUnitSlot on a table that the load has emptied.
int16_t ChooseSlot(bool (&taken)[kPlayers][kUnitsPerPlayer], int32_t player, int32_t index) {
    // The slot asked for wins if it is in range and free, otherwise the lowest free one. If two
    // records of one player both ask for slot 7, the first gets 7 and the second gets 0 when that
    // is free. The caller marks the slot as taken; -1 means the player's table is full.
    if (index >= 0 && index < kUnitsPerPlayer && !taken[player][index]) return static_cast<int16_t>(index);
    for (int16_t slot = 0; slot < kUnitsPerPlayer; ++slot) {
        if (!taken[player][slot]) return slot;
    }
    return -1;
}

bool ParseUnits(ImageReader& reader, SavedGameStage* stage, std::string* why) {
    uint16_t count = 0;
    if (!reader.TakeU16(&count)) return Refuse(why, "the file ends before its unit count");
    // The limit is also the size of the stage's unit arrays, so the loop below cannot run past
    // them.
    if (count > kPlayers * kUnitsPerPlayer) {
        return Refuse(why,
                      "unit count=" + std::to_string(count) + " over " + std::to_string(kPlayers * kUnitsPerPlayer));
    }
    bool taken[kPlayers][kUnitsPerPlayer] = {};
    std::string fault;
    for (uint16_t i = 0; i < count; ++i) {
        UnitRecord& unit = stage->units[i];
        const std::string place = "unit record " + std::to_string(i);
        if (!reader.Take(&unit, sizeof unit)) return Refuse(why, place + ": the file ends inside it");
        if (!CheckRecord(kUnitLayout, reinterpret_cast<const uint8_t*>(&unit), &fault) ||
            !CheckSavedUnit(unit, &fault)) {
            return Refuse(why, place + ": " + fault);
        }
        // Owner and wanted slot are taken from the record before PrepareLoadedRecord may change
        // them; the owner is put back afterwards, and the wanted slot is kept beside the record
        // for TakeUnits.
        const uint8_t player = unit.player;
        const int16_t slot = ChooseSlot(taken, player, unit.index);
        // Finding a place for each record now means a full table is reported while the running
        // game is still intact.
        if (slot < 0) return Refuse(why, place + ": player " + std::to_string(player) + " has no free slot");
        taken[player][slot] = true;
        stage->slots[i] = slot;
        stage->wanted[i] = unit.index;
        PrepareLoadedRecord(kUnitLayout, reinterpret_cast<uint8_t*>(&unit));
        unit.player = player;
    }
    stage->unitCount = count;
    return true;
}

// Reads the progress block, then proves that the campaign file it names can be read and parsed.
bool ParseCampaign(ImageReader& reader, SavedGameStage* stage, std::string* why) {
    if (!reader.TakeU16(&stage->campaignBlock) || !reader.Take(&stage->campaignState, sizeof stage->campaignState)) {
        return Refuse(why, "the file ends inside the campaign block");
    }
    if (stage->campaignBlock >= kCampaignBlocks) {
        return Refuse(why, "campaign block=" + std::to_string(stage->campaignBlock) + " over 49");
    }
    std::string fault;
    if (!CheckCampaignState(&stage->campaignState, &fault)) return Refuse(why, "campaign state: " + fault);
    const char* name = stage->campaignState.fileName;
    if (!*name || !MakeScenarioPath(name, stage->campaignPath)) return Refuse(why, "the campaign file has no name");
    uint32_t size = 0;
    uint8_t* image = static_cast<uint8_t*>(LoadDataFile(stage->campaignPath, DIR_NONE, &size, nullptr));
    // Only a trial: the parsed campaign is dropped on return, and CommitSavedGame loads the file
    // again from the path kept in the stage.
    auto campaign = std::make_unique<CampaignFile>();
    bool good = image && ParseCampaignImage(image, size, campaign.get(), &fault);
    std::free(image);
    if (!good) return Refuse(why, std::string("campaign file ") + name + ": " + (image ? fault : "it cannot be read"));
    return true;
}

bool ParseNames(ImageReader& reader, SavedGameStage* stage, std::string* why) {
    if (!reader.Take(stage->playerNames, sizeof stage->playerNames))
        return Refuse(why, "the file ends inside the names");
    std::string fault;
    for (int p = 0; p < kPlayers; ++p) {
        const uint8_t* record = reinterpret_cast<const uint8_t*>(&stage->playerNames[p]);
        if (!CheckRecordTexts(kPlayerNameLayout, record, &fault)) {
            return Refuse(why, "player " + std::to_string(p) + " " + fault);
        }
    }
    // Tells CommitSavedGame that the names were really read; without it the game's present names
    // stay.
    stage->hasNames = true;
    return true;
}

// The step number tells the stages apart in the log: 2 for reading and checking, 4 for placing
// units, 6 for the map or the campaign file.
void TraceLoadStep(int step) {
    DebugPrint("ERROR : In LoadGame at %d \n", step);
}

// The first active human player is this machine's; with a second one, no single player is.
uint8_t FindLocalPlayer() {
    // 255 stands for no single player. Humans at 0 and 2 give 255, a human at 0 among computer
    // players gives 0, and no human at all gives 255 too.
    uint8_t local = 255;
    for (int p = 0; p < kPlayers; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].computer) continue;
        if (local != 255) return 255;
        local = static_cast<uint8_t>(p);
    }
    return local;
}

// Runs before the rest of the commit, which reads the campaign flag, the player table and the
// current unit from the globals set here.
void TakeHead(const SavedGameHead& head) {
    std::memcpy(gSaveDescription, head.description, sizeof gSaveDescription);
    gCurrentPlayer = head.currentPlayer;
    gCurrentUnit = head.currentUnit;
    std::memcpy(gPlayerTable, head.players, sizeof gPlayerTable);
    gScenarioHeader = head.header;
    // The ground condition lives both in the header and in a global of its own, so the two are
    // brought into line.
    gGroundCondition = gScenarioHeader.groundCondition;
    gViewX = head.viewX;
    gViewY = head.viewY;
    gViewSide = head.viewSide;
    gCampaignActive = head.campaignActive;
    gTurn = head.turn;
    gWeather = head.weather;
    gBadWeather = head.badWeather;
    gWeatherTurnsLeft = head.weatherTurnsLeft;
    std::memcpy(gPrestige, head.prestige, sizeof gPrestige);
    std::memcpy(gPrestigeModifiers, head.prestigeModifiers, sizeof gPrestigeModifiers);
    std::memcpy(gMapObjectShown, head.mapObjectShown, sizeof gMapObjectShown);
    std::memcpy(gLeaderTable, head.leaders, sizeof gLeaderTable);
    std::memcpy(gDossiers, head.dossiers, sizeof gDossiers);
    gPreBattleReview = head.preBattleReview;
}

// Moves the texts without copying. The tables must have been freed beforehand, as CommitSavedGame
// does, because the old pointers are simply overwritten.
void TakeTexts(SavedGameStage& stage) {
    for (int block = 0; block < kSaveTextTables; ++block) {
        for (int32_t line = 0; line < kTextTableLines; ++line) {
            if (!stage.texts[block][line]) continue;
            gTextTables[kSaveTextTable[block]][line] = stage.texts[block][line];
            // Ownership has passed to the table; a pointer left here would be freed again by the
            // stage's destructor.
            stage.texts[block][line] = nullptr;
        }
    }
}

bool TakeUnits(const SavedGameStage& stage) {
    for (uint16_t i = 0; i < stage.unitCount; ++i) {
        const UnitRecord& record = stage.units[i];
        // Asks for the slot the unit was saved from, on a table already emptied, so the choice
        // follows the same rule as ChooseSlot did during the check.
        int32_t slot = ValidateUnitSlot(record.player, stage.wanted[i]);
        UnitRecord* unit = GetUnitPtr(record.player, slot);
        if (!unit) return false;
        *unit = record;
        // The saved object number means nothing in the rebuilt game, so it is cleared before a new
        // object is made.
        unit->objectIndex = kNoObject;
        if (!CreateUnitObject(record.player, slot, true)) return false;
        // The low four bits return to their saved state after the object is created, while the
        // high four keep what the unit holds now: 0x35 in the unit and 0x0A in the record give
        // 0x3A.
        unit->spotted = static_cast<uint8_t>((unit->spotted & 0xF0) | (record.spotted & 0x0F));
    }
    return true;
}

void SetUpCurrentUnit() {
    // The field table allows -1 for either number and does not ask whether the slot is used, so
    // both cases end in the branch without a current unit.
    UnitRecord* unit = gCurrentPlayer != -1 && gCurrentUnit != -1 ? GetUnitPtr(gCurrentPlayer, gCurrentUnit) : nullptr;
    if (unit && unit->status != UNIT_FREE) {
        FillMoveMaps(unit, 255, 255);
        SaveUndoState(unit);
    } else {
        MarkUnitsOnMoveMap();
    }
}

// Reads from the file's present position, not from its start, and adds to what out already holds.
bool ReadRest(FILE* file, std::vector<uint8_t>& out) {
    uint8_t chunk[65536];
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        out.insert(out.end(), chunk, chunk + got);
        // A short chunk means either the end of the file or an error, and ferror tells which.
        if (got < sizeof chunk) return !std::ferror(file);
        // Stops once full chunks have brought in more than 16,777,216 bytes, which bounds the
        // memory used and keeps the size within the 32 bits ParseSavedGame takes.
        if (out.size() > 0x1000000) return false;
    }
}

}  // namespace

// Slots handed over by TakeTexts are null by now, and freeing null does nothing; a refused load
// releases all its texts here.
SavedGameStage::~SavedGameStage() {
    for (auto& table : texts) {
        for (char* text : table) std::free(text);
    }
}

// The campaign argument must agree with gCampaignActive, which BuildHead stores: the reader goes
// by the stored flag and would otherwise look for the wrong closing block. When both arguments are
// set, campaign wins and no names are written.
void BuildSavedGame(std::string& out, bool campaign, bool mail) {
    auto head = std::make_unique<SavedGameHead>();
    BuildHead(*head);
    out.clear();
    Append(out, *head);
    for (uint8_t table : kSaveTextTable) AppendTextBlock(out, table);
    AppendUnits(out);
    Append(out, gSpotGrid);
    if (campaign) {
        AppendU16(out, gCampaignBlock);
        Append(out, gCampaignState);
    } else if (mail) {
        Append(out, gPlayerNames);
    }
}

// Needs a fresh stage, since text pointers already in it would be overwritten. After a refusal the
// stage may be partly filled and is good only for destruction.
bool ParseSavedGame(const uint8_t* data, uint32_t size, bool mail, SavedGameStage* stage, std::string* why) {
    ImageReader reader{data, size};
    if (!ParseHead(reader, stage, why)) return false;
    for (int block = 0; block < kSaveTextTables; ++block) {
        if (!ParseTextBlock(reader, block, stage, why)) return false;
    }
    if (!ParseUnits(reader, stage, why)) return false;
    if (!reader.Take(stage->spotGrid, sizeof stage->spotGrid)) return Refuse(why, "the file ends inside the spotting");
    // The campaign block is announced by the file itself, but nothing in the file marks an e-mail
    // game, so the caller has to know.
    if (stage->head.campaignActive) {
        if (!ParseCampaign(reader, stage, why)) return false;
    } else if (mail && !ParseNames(reader, stage, why)) {
        return false;
    }
    // Leftover bytes show a file of another kind or a misread block. An e-mail game opened with
    // mail unset has its 84 bytes of names left over and is refused.
    if (reader.at != size) {
        return Refuse(why, "the file holds " + std::to_string(size - reader.at) + " bytes after its last block");
    }
    // Also leaves the map's path in the stage, where the commit picks it up.
    return CheckScenarioMap(stage->head.header.mapName, stage->mapPath, why);
}

bool CommitSavedGame(SavedGameStage& stage) {
    // Raised before the first change, because nothing below is rolled back: each false return from
    // here leaves a partly rebuilt game.
    gLoadTouchedGame = true;
    // Units and texts are emptied first, so that saved units find their old slots free and
    // TakeTexts does not overwrite pointers still owned.
    ClearAllUnits(false);
    ClearMoveMap();
    for (uint8_t table : kSaveTextTable) FreeTextTable(table);
    TakeHead(stage.head);
    TakeTexts(stage);
    if (!TakeUnits(stage)) {
        TraceLoadStep(4);
        return false;
    }
    std::memcpy(gSpotGrid, stage.spotGrid, sizeof gSpotGrid);
    if (gCampaignActive) {
        gCampaignBlock = stage.campaignBlock;
        gCampaignState = stage.campaignState;
    } else if (stage.hasNames) {
        std::memcpy(gPlayerNames, stage.playerNames, sizeof gPlayerNames);
    }
    if (!LoadMapFile(stage.mapPath, false)) {
        TraceLoadStep(6);
        return false;
    }
    DrawMapObjects();
    if (gCampaignActive && !LoadCampaignFile(stage.campaignPath)) {
        TraceLoadStep(6);
        return false;
    }
    // Depends on the player table that TakeHead has restored.
    gLocalPlayer = FindLocalPlayer();
    SetUpCurrentUnit();
    BuildVictoryHexLists();
    BuildAirfieldList();
    UpdateNightFlag();
    PlayScenarioMusic();
    return true;
}

// Writes at the file's present position and leaves closing it to the caller, on failure as well.
bool SaveGame(FILE* file, bool campaign, bool mail) {
    std::string image;
    BuildSavedGame(image, campaign, mail);
    // The flush brings out errors, such as a full disk, that buffered writing would otherwise show
    // only after success was reported.
    if (!file || std::fwrite(image.data(), 1, image.size(), file) != image.size() || std::fflush(file) != 0) {
        DebugPrint("ERROR : In save game \n");
        return false;
    }
    return true;
}

bool SaveGameToFile(const char* path, bool campaign, bool mail) {
    std::string image;
    BuildSavedGame(image, campaign, mail);
    if (!SaveWholeFile(path, image.data(), static_cast<uint32_t>(image.size()))) {
        DebugPrint("ERROR : In save game \n");
        return false;
    }
    return true;
}

// The caller keeps the file and closes it. After success the reason text is empty.
bool LoadGame(FILE* file, bool mail) {
    gLoadTouchedGame = false;
    std::vector<uint8_t> data;
    if (!file || !ReadRest(file, data)) {
        gLoadError = "the file cannot be read";
        TraceLoadStep(2);
        return false;
    }
    auto stage = std::make_unique<SavedGameStage>();
    gLoadError.clear();
    if (!ParseSavedGame(data.data(), static_cast<uint32_t>(data.size()), mail, stage.get(), &gLoadError)) {
        DebugPrint("ERROR : saved game refused: %s \n", gLoadError.c_str());
        TraceLoadStep(2);
        return false;
    }
    if (!CommitSavedGame(*stage)) {
        gLoadError = "the game could not be rebuilt";
        return false;
    }
    return true;
}

bool LoadGameFromFile(const char* path, bool mail) {
    // Reset here as well as in LoadGame, so that a file that cannot be opened does not report the
    // state left by an earlier load.
    gLoadTouchedGame = false;
    FILE* file = path ? OpenFileRW(path) : nullptr;
    if (!file) {
        DebugPrint("ERROR : Could not open file %s \n", path ? path : "");
        gLoadError = "the file cannot be opened";
        return false;
    }
    bool loaded = LoadGame(file, mail);
    std::fclose(file);
    return loaded;
}

// Reads just these 250 bytes and checks nothing else, so a description does not prove that the
// game will load. On failure it returns null and leaves gSaveDescription alone.
char* ReadSaveDescription(const char* path) {
    FILE* file = path ? OpenFileRW(path) : nullptr;
    if (!file) return nullptr;
    char text[kSaveDescriptionSize];
    bool read = std::fseek(file, offsetof(SavedGameHead, description), SEEK_SET) == 0 &&
                std::fread(text, 1, sizeof text, file) == sizeof text;
    std::fclose(file);
    if (!read) return nullptr;
    text[kSaveDescriptionSize - 1] = 0;
    char* copy = static_cast<char*>(CheckedCalloc(kSaveDescriptionSize, 1, __LINE__, "Savegame"));
    if (!copy) return nullptr;
    std::memcpy(copy, text, sizeof text);
    std::memcpy(gSaveDescription, text, sizeof text);
    return copy;
}

bool QuickSave() {
    // The same flag picks the extension, the name and the closing block, which keeps the block in
    // step with the flag stored in the head.
    const uint8_t kind = gCampaignActive ? SAVE_KIND_CAMPAIGN : SAVE_KIND_GAME;
    const char* stem = GetText(TEXT_GUI, kind == SAVE_KIND_CAMPAIGN ? 450 : 449);
    char name[kPathMax];
    char path[kPathMax];
    // snprintf returns the length it needed, so a result of kPathMax or more means the name was
    // cut; saving under a shortened name is refused.
    if (!stem || std::snprintf(name, sizeof name, "%s%s", stem, gSaveExtensions[kind]) >= kPathMax ||
        !MakeSavePath(name, path)) {
        return false;
    }
    return SaveGameToFile(path, kind == SAVE_KIND_CAMPAIGN, false);
}

const std::string& GetLoadError() {
    return gLoadError;
}

bool LoadLeftGameUnchanged() {
    return !gLoadTouchedGame;
}

std::string FormatSavedGameDump() {
    char line[512];
    int n = std::snprintf(line, sizeof line,
                          "game weather=%u badweather=%u weatherturns=%d prestige=%u,%u,%u,%u "
                          "modifiers=%d,%d,%d,%d view=%d,%d review=%u airsupremacy=%u objects=",
                          gWeather, gBadWeather, gWeatherTurnsLeft, gPrestige[0], gPrestige[1], gPrestige[2],
                          gPrestige[3], gPrestigeModifiers[0], gPrestigeModifiers[1], gPrestigeModifiers[2],
                          gPrestigeModifiers[3], gViewX, gViewY, gPreBattleReview, gAirSupremacy);
    std::string out(line, static_cast<size_t>(n > 0 ? n : 0));
    // One digit for each map object in table order: shown, hidden, shown gives 101.
    for (uint8_t shown : gMapObjectShown) out += shown ? '1' : '0';
    return out + "\n";
}
