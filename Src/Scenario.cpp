// Loading and saving scenarios. A load checks the whole file, its two texts and its map before it
// changes anything, so a bad scenario leaves the battle, the units and the tables as they were.
#include "Scenario.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Cursor.h"
#include "Debug.h"
#include "Drovak97.h"
#include "Leader.h"
#include "Loadmap.h"
#include "Pending.h"
#include "Text.h"

// Loading runs in two phases. LoadScenario gathers the parsed file, its texts and the map's path
// in a ScenarioStage, and CommitStage then moves that stage into the shared globals. The commit's
// order matters, because later steps read what earlier ones wrote: units are placed by the new
// header's hexes, names are kept once units and texts are in, and hex sides need the players and
// the map. Saving runs the other way, from the header and unit table in memory to one file image,
// with a text file beside it. The remaining functions read a few header fields straight from a
// file or answer side and supply questions.
ScenarioHeader gScenarioHeader;
char gScenarioPath[kPathMax];
uint8_t gScenarioReloaded = 0;

namespace {

constexpr int kScenarioTexts = 2;
// Entry i here, in the suffixes and in the stage's arrays belongs together, so all must keep the
// same order: "_m" fills TEXT_SCENARIO and "_u" fills TEXT_SCENARIO_UNITS.
constexpr uint8_t kScenarioTextTables[kScenarioTexts] = {TEXT_SCENARIO, TEXT_SCENARIO_UNITS};
constexpr const char* kScenarioTextSuffixes[kScenarioTexts] = {"_m", "_u"};
// A unit's own name, copied into the running game's names, holds at most this many characters.
constexpr uint32_t kUnitNameSlotSize = 21;

// Everything a load takes in, read and checked before the first change.
struct ScenarioStage {
    // Only the first counts[block][player] entries of each unit array hold records from the file.
    ScenarioImage image;
    char textNames[kScenarioTexts][kPathMax] = {};
    // Owned by the stage; an entry stays null when its file could not be read.
    char* texts[kScenarioTexts] = {};
    uint32_t textSizes[kScenarioTexts] = {};
    char mapPath[kPathMax] = {};

    // Frees the texts on every way out of LoadScenario. A null entry does no harm, but a copied
    // stage would free the same texts twice, so pass it by reference.
    ~ScenarioStage() {
        for (char* text : texts) std::free(text);
    }
};

// Tries both files before judging either, so the debug line can show both names when one is
// missing.
bool ReadStageTexts(const char* path, ScenarioStage& stage, std::string* why) {
    for (int i = 0; i < kScenarioTexts; ++i) {
        if (!MakeScenarioTextName(path, kScenarioTextSuffixes[i], stage.textNames[i], kPathMax)) {
            *why = "no text name for the scenario";
            return false;
        }
        stage.texts[i] = static_cast<char*>(LoadDataFile(stage.textNames[i], DIR_NONE, &stage.textSizes[i], nullptr));
    }
    if (stage.texts[0] && stage.texts[1]) return true;
    DebugPrint("(%s)\n(%s)\nError in load scenario at line %d in file %s \n", stage.textNames[0], stage.textNames[1],
               __LINE__, "Scenario");
    *why = "a text file of the scenario is missing";
    return false;
}

// Leaves the path it worked out in the stage, so that CommitStage opens the same file that was
// checked here.
bool CheckStageMap(ScenarioStage& stage, std::string* why) {
    return CheckScenarioMap(stage.image.header.mapName, stage.mapPath, why);
}

// The index is not checked; the callers loop over 0 to kPlayers - 1.
bool IsHumanPlayer(int32_t player) {
    return !gPlayerTable[player].computer;
}

void GiveScenarioLeader(UnitRecord* unit, uint8_t leader) {
    if (!leader) return;
    // One try may leave the unit without a leader, so it gets up to ten. If all fail, the unit
    // simply stays without one and the load goes on.
    for (int tries = 0; tries < 10 && !unit->leaderSlot; ++tries) TryGiveUnitLeader(unit, leader, false);
}

// A campaign battle drops the units standing in their own player's deployment zone, except that
// a human player's units there become his own in the first battle.
void PlaceStageUnits(const ScenarioStage& stage, bool campaignBattle) {
    for (int block = BLOCK_FIXED; block <= BLOCK_OTHER; ++block) {
        for (int player = 0; player < kPlayers; ++player) {
            for (int i = 0; i < stage.image.counts[block][player]; ++i) {
                UnitRecord record = stage.image.units[block][player][i];
                // Every placed unit ends up with UNIT_FIXED, whichever block it came from, unless
                // the first campaign battle hands it to a human player below.
                bool fixed = true;
                // The parser checks coordinates only for units from UNIT_ON_MAP up, so the others
                // must be tested here before x and y index the hex table.
                bool onGrid = record.x < kScenarioColumns && record.y < kScenarioRows;
                // Reads the header in play, which CommitStage has already replaced. Deployment
                // bits of 2 mean player 1, and bits of 0 give -1, which matches no player.
                if (campaignBattle && onGrid &&
                    GetHexDeployPlayer(gScenarioHeader.hexData[record.y][record.x]) == player) {
                    if (!IsHumanPlayer(player) || gCampaignBlock != 0) {
                        DebugPrint(block == BLOCK_FIXED ? "ERROR : No unit at %d,%d \n" : "no unit %d,%d \n", record.x,
                                   record.y);
                        continue;
                    }
                    // Clearing the mark is also what lets KeepCampaignUnitNames pick this unit up
                    // later.
                    fixed = false;
                }
                // The unit's place in the stage is not its slot in the table. When the player has
                // no free slot left, the unit is skipped and the load still succeeds.
                int32_t index = FindFreeUnitSlot(player);
                if (index < 0) continue;
                // Object and leader numbers from the file mean nothing in this game. The leader
                // slot must be 0, or GiveScenarioLeader would take the unit as already served.
                record.objectIndex = kNoObject;
                record.leaderSlot = 0;
                UnitRecord* unit = GetUnitPtr(player, index);
                *unit = record;
                CreateUnitObject(player, index, false);
                unit->flags = fixed ? unit->flags | UNIT_FIXED : unit->flags & ~UNIT_FIXED;
                GiveScenarioLeader(unit, record.scenarioLeader);
            }
        }
    }
}

bool TakeStageTexts(ScenarioStage& stage) {
    FreeScenarioText();
    for (int i = 0; i < kScenarioTexts; ++i) {
        // A negative result is a failure and stops at once; zero is accepted.
        if (FillTextTable(kScenarioTextTables[i], stage.texts[i], stage.textSizes[i], stage.textNames[i]) < 0) {
            DebugPrint("ERROR : LoadScenarioText %d %s \n", kScenarioTextTables[i], stage.textNames[i]);
            return false;
        }
    }
    return true;
}

// A campaign keeps the names of a human player's own units: they move from the scenario's names,
// which the next battle replaces, into the running game's.
void KeepCampaignUnitNames() {
    for (int player = 0; player < kPlayers; ++player) {
        if (!IsHumanPlayer(player)) continue;
        for (int index = 0; index < kUnitsPerPlayer; ++index) {
            UnitRecord* unit = GetUnitPtr(player, index);
            // Fixed units keep their flag and go on reading the scenario's table.
            if (unit->status == UNIT_FREE || (unit->flags & UNIT_FIXED) || !(unit->flags & UNIT_SCENARIO_NAME))
                continue;
            // Cleared before the outcome is known, because on both paths below nameIndex stops
            // being a line of TEXT_SCENARIO_UNITS.
            unit->flags &= ~UNIT_SCENARIO_NAME;
            const char* name = GetText(TEXT_SCENARIO_UNITS, unit->nameIndex);
            const EquipRecord* equip = GetEquipPtr(unit->baseEquip);
            int32_t slot = name ? AllocTextSlot(TEXT_UNIT_NAMES, kUnitNameSlotSize) : -1;
            if (slot < 0) {
                // With no name line or no free slot, the unit falls back to its equipment's name,
                // or to index 0 without equipment.
                unit->nameIndex = equip ? equip->nameIndex : 0;
                continue;
            }
            // The size counts the terminating null, so at most 20 characters of the name are kept.
            std::snprintf(gUnitNames[slot], kUnitNameSlotSize, "%s", name);
            unit->nameIndex = static_cast<uint16_t>(slot);
            unit->flags |= UNIT_CUSTOM_NAME;
        }
    }
}

// Ports supply whoever holds them, and every held hex starts on its owner's side.
void SettleHexSides() {
    for (int y = 0; y < kScenarioRows; ++y) {
        for (int x = 0; x < kScenarioColumns; ++x) {
            HexData& hex = gScenarioHeader.hexData[y][x];
            int32_t owner = GetHexOwner(hex);
            // A hex without an owner keeps the side bits the file gave it.
            if (owner < 0) continue;
            if (gMapBlock.hexes[y][x].terrain == TERRAIN_PORT) hex.bits |= HEXDATA_SUPPLY;
            // An inactive owner has side 2, which counts as side 0 here.
            SetHexSides(hex, GetPlayerSide(owner) == 1 ? 1u : 0u);
        }
    }
}

bool CommitStage(ScenarioStage& stage, const char* path, bool campaignBattle, bool loadMap) {
    ClearAllUnits(campaignBattle && gCampaignBlock != 0);
    ClearMoveMap();
    // Must come before the steps below, which take players, deployment zones and settings from
    // this global.
    gScenarioHeader = stage.image.header;
    // A first turn by day (1) gives night flag 0, and 0 gives 1. The field table's maximum of 1
    // keeps the subtraction from wrapping.
    gNightFlag = static_cast<uint8_t>(1 - gScenarioHeader.firstTurnDay);
    ResetAirMissionTallies();
    for (int player = 0; player < kPlayers; ++player) {
        const SideRecord& side = gScenarioHeader.sides[player];
        if (side.nations[0] != NATION_NONE) SetPlayerSlot(player, side.side, side.computerStance);
    }
    PlaceStageUnits(stage, campaignBattle);
    if (!TakeStageTexts(stage)) return false;
    if (campaignBattle) KeepCampaignUnitNames();
    // Without loadMap the map in memory stays, and SettleHexSides finds its ports there.
    if (loadMap) {
        std::memset(gMapObjectShown, 0, sizeof gMapObjectShown);
        if (!LoadMapFile(stage.mapPath, false)) {
            DebugPrint("ERROR in load scenario map = [%s] at line %d in file %s \n", gScenarioHeader.mapName, __LINE__,
                       "Scenario");
            return false;
        }
    }
    for (int player = 0; player < kPlayers; ++player) {
        // In a campaign, player 0 carries his mission experience from battle to battle.
        if (campaignBattle && player == 0) continue;
        std::memset(gPlayerTable[player].missionExperience, 0, sizeof gPlayerTable[player].missionExperience);
    }
    SetStartPrestige(campaignBattle);
    gScenarioReloaded = 1;
    BuildVictoryHexLists();
    BuildAirfieldList();
    SettleHexSides();
    gGroundCondition = gScenarioHeader.groundCondition;
    gWeather = gScenarioHeader.weather;
    std::snprintf(gScenarioPath, sizeof gScenarioPath, "%s", path);
    // gAirSupremacy refers to a byte inside gScenarioHeader, so this has to follow the header
    // copy, which overwrites that byte.
    gAirSupremacy = gScenarioHeader.airLevel;
    RollAirMissionPoints();
    return true;
}

// The description's file: a ".ply" in the user-scenario folder, or a language text in the
// scenario folder.
bool MakeDescriptionName(const char* stored, bool isPly, char* out, uint32_t capacity) {
    char name[kScenarioNameSize + 8];
    // The stored name may fill all 20 bytes without a terminating null, so the precision stops the
    // read after 19.
    std::snprintf(name, sizeof name, "%.*s", kScenarioNameSize - 1, stored);
    // An empty name, a folder separator or ".." is refused, since the name is meant to be a plain
    // file name.
    if (!*name || std::strchr(name, '/') || std::strchr(name, '\\') || std::strstr(name, "..")) return false;
    if (!isPly) {
        ToLanguageFileName(name, sizeof name);
        // snprintf returns the length it wanted to write, so a result equal to capacity already
        // means a cut name, and that counts as failure.
        return std::snprintf(out, capacity, "%s", name) < static_cast<int>(capacity);
    }
    StripExtension(name);
    return std::snprintf(out, capacity, "%s.ply", name) < static_cast<int>(capacity);
}

}  // namespace

bool CheckScenarioMap(const char* name, char* mapPath, std::string* why) {
    if (!*name || !MakeMapPath(name, mapPath) || !SetMapExtension(mapPath, kPathMax)) {
        *why = std::string("no map file for [") + name + "]";
        return false;
    }
    uint32_t size = 0;
    uint8_t* image = static_cast<uint8_t*>(LoadDataFile(mapPath, DIR_NONE, &size, nullptr));
    // Parsed into a scratch block, so the map in play is not touched by the check.
    auto map = std::make_unique<MapBlock>();
    // A null fault means a good map.
    const char* fault = image ? ParseMapImage(image, size, map.get()) : "it cannot be read";
    std::free(image);
    if (fault) {
        DebugPrint("ERROR in load scenario map = [%s] at line %d in file %s \n", name, __LINE__, "Scenario");
        *why = std::string("map ") + mapPath + ": " + fault;
        return false;
    }
    return true;
}

bool LoadScenario(const char* path, bool campaignBattle, bool loadMap) {
    uint32_t size = 0;
    uint8_t* data = path ? static_cast<uint8_t*>(LoadDataFile(path, DIR_NONE, &size, nullptr)) : nullptr;
    if (!data) {
        DebugPrint("ERROR : could not load %s scenario file \n", path ? path : "");
        return false;
    }
    auto stage = std::make_unique<ScenarioStage>();
    std::string why;
    // Each later check runs only if the earlier ones passed, so why keeps the first reason and the
    // map name is used only from a checked header.
    bool ready = ParseScenarioImage(data, size, &stage->image, &why);
    // The image holds its own copies, so the file's bytes can go right after parsing.
    std::free(data);
    ready = ready && ReadStageTexts(path, *stage, &why);
    ready = ready && (!loadMap || CheckStageMap(*stage, &why));
    if (!ready) {
        DebugPrint("error in LoadScenario %s \n", path);
        DebugPrint("ERROR : %s \n", why.c_str());
        return false;
    }
    // The wait cursor covers only the commit; the returns above leave the cursor alone, and the
    // reset below runs after a failed commit too.
    StartWaitCursor();
    bool loaded = CommitStage(*stage, path, campaignBattle, loadMap);
    if (!loaded) DebugPrint("error in LoadScenario %s \n", path);
    SetCursorShape(0);
    return loaded;
}

bool SaveScenario(const char* path, bool writePly) {
    if (!path) return false;
    // Compacting renumbers the text lines, so it must come before the image is built, or the file
    // would hold the old numbers.
    CompactScenarioTexts();
    std::string image;
    BuildScenarioImage(gScenarioHeader, image);
    if (!SaveWholeFile(path, image.data(), static_cast<uint32_t>(image.size()))) return false;
    char textName[kPathMax];
    if (MakeScenarioTextName(path, "_m", textName, sizeof textName)) SaveScenarioText(textName, sizeof textName);
    if (!writePly) return true;
    char plyName[kPathMax];
    char plyPath[kPathMax];
    // Always asks for the ".ply" name, whatever descriptionIsPly says.
    return MakeDescriptionName(gScenarioHeader.descriptionName, true, plyName, sizeof plyName) &&
           MakeUserScenPath(plyName, plyPath) && WriteScenarioPly(plyPath);
}

void SaveScenarioAs() {
    char path[kPathMax] = {};
    if (AskSaveFileName(path, 2)) SaveScenario(path, false);
    RequestRedraw(true);
}

// The buffer must hold 410 bytes: 22 before the sides plus 4 side records of 97. A short file
// returns false but may have filled part of it.
bool ReadScenarioInfo(const char* path, void* buffer) {
    if (!buffer || !path) return false;
    FILE* file = OpenFileRW(path);
    if (!file) return false;
    bool read = std::fread(buffer, 1, kScenarioInfoSize, file) == kScenarioInfoSize;
    std::fclose(file);
    return read;
}

char* ReadScenarioDescription(const char* path, uint8_t* isPly) {
    FILE* file = path ? OpenFileRW(path) : nullptr;
    if (!file) return nullptr;
    char stored[kScenarioNameSize] = {};
    uint8_t flag = 0;
    // The two fields touch: 11329 plus 20 name bytes is 11349, the flag's offset.
    bool read = std::fseek(file, offsetof(ScenarioHeader, descriptionName), SEEK_SET) == 0 &&
                std::fread(stored, 1, sizeof stored, file) == sizeof stored &&
                std::fseek(file, offsetof(ScenarioHeader, descriptionIsPly), SEEK_SET) == 0 &&
                std::fread(&flag, 1, 1, file) == 1;
    std::fclose(file);
    if (!read) return nullptr;
    // Set before the name is checked, so it can be written even when the result is null.
    if (isPly) *isPly = flag;
    char name[kPathMax];
    if (!MakeDescriptionName(stored, flag == 1, name, sizeof name)) return nullptr;
    uint32_t size = 0;
    return static_cast<char*>(LoadDataFile(name, flag == 1 ? DIR_USERSCEN : DIR_SCENARIO, &size, nullptr));
}

uint8_t GetPlayerSide(int32_t player) {
    // The range test also catches the -1 that GetHexOwner gives for no owner.
    if (player < 0 || player >= kPlayers || !gPlayerTable[player].active) return 2;
    return gPlayerTable[player].side;
}

bool IsFriendlySupplyHex(int32_t x, int32_t y, int32_t player, bool withUnits) {
    if (x < 0 || y < 0 || x >= kScenarioColumns || y >= kScenarioRows) return false;
    const HexData& hex = gScenarioHeader.hexData[y][x];
    uint8_t side = GetPlayerSide(player);
    int32_t owner = GetHexOwner(hex);
    // A supply hex taken from the other side does not serve its new owner, because its start side
    // still differs; a port does.
    if ((hex.bits & HEXDATA_SUPPLY) && owner >= 0 && GetPlayerSide(owner) == side &&
        (GetHexStartSide(hex) == side || gMapBlock.hexes[y][x].terrain == TERRAIN_PORT)) {
        return true;
    }
    if (!withUnits) return false;
    // Only the player's own units count here, not those of others on his side.
    for (int index = 0; index < kUnitsPerPlayer; ++index) {
        const UnitRecord* unit = GetUnitPtr(player, index);
        if (!unit) return false;
        if (unit->status <= UNIT_WAITING || (unit->flags & UNIT_JUST_PLACED) || unit->x != x || unit->y != y) continue;
        const EquipRecord* equip = GetUnitEquip(unit);
        if (equip && (equip->flags & EQUIP_CSB)) return true;
    }
    return false;
}
