// The commander dossier: each player's name, kills and losses by category, hexes captured and
// the results of the battles fought; and the screen that shows one dossier. The record travels in
// saved games and in the high-score file, so its byte layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "RecordFields.h"
#include "Unit.h"

constexpr int kDossierNameSize = 50;
constexpr int kDossierCategories = 8;
constexpr int kDossierBattles = 20;
constexpr int kDossierLevels = 4;
constexpr int kDossierMedals = 18;
// A battle slot whose result is this or above is empty.
constexpr uint8_t kDossierNoResult = 3;
// The rename entry takes at most this many characters.
constexpr int kCommanderNameMax = 20;
// gDossierSource for the current player's own dossier.
constexpr uint8_t kDossierOfCurrentPlayer = 255;

enum DossierCategory : int16_t {
    DOSSIER_NONE = -1,
    DOSSIER_AIR_DEFENSE = 0,
    DOSSIER_ANTITANK = 1,
    DOSSIER_ARTILLERY = 2,
    DOSSIER_INFANTRY = 3,
    DOSSIER_RECON = 4,
    DOSSIER_TANK = 5,
    DOSSIER_FIGHTER = 6,
    DOSSIER_BOMBER = 7,
};

#pragma pack(push, 1)
struct DossierBattleName {
    char name[kDossierNameSize];
};

struct Dossier {
    char name[kDossierNameSize];  // the commander's name
    uint8_t reserved50[2];
    uint8_t nation;  // written only into a high-score copy
    uint8_t reserved53[31];
    uint32_t hexesEarlier;  // captured in the campaign's earlier battles
    uint32_t hexesCurrent;  // captured in the battle in play
    uint32_t lost[kDossierCategories];
    uint32_t destroyed[kDossierCategories];
    uint16_t results[kDossierLevels];        // battles ended with each VictoryLevel 0-3
    uint8_t battleResults[kDossierBattles];  // of the finished campaign battles; 3 or more empty
    DossierBattleName battles[kDossierBattles];
};
#pragma pack(pop)
static_assert(sizeof(Dossier) == 1184, "the dossier is a 1,184-byte file record");
static_assert(offsetof(Dossier, nation) == 52 && offsetof(Dossier, hexesEarlier) == 84 &&
              offsetof(Dossier, lost) == 92 && offsetof(Dossier, destroyed) == 124 &&
              offsetof(Dossier, results) == 156 && offsetof(Dossier, battleResults) == 164 &&
              offsetof(Dossier, battles) == 184);

inline constexpr RecordField kDossierBattleFields[] = {
    {.name = "name", .offset = 0, .type = FieldType::Text, .count = kDossierNameSize},
};
inline constexpr RecordLayout kDossierBattleLayout =
    MakeLayout("DossierBattleName", sizeof(DossierBattleName), kDossierBattleFields);

// Counts are kept as they stand; a nation outside the table is repaired by the high-score load
// and never used as an index.
inline constexpr RecordField kDossierFields[] = {
    {.name = "name", .offset = 0, .type = FieldType::Text, .count = kDossierNameSize},
    {.name = "reserved50", .offset = 50, .type = FieldType::Bytes, .count = 2, .use = FieldUse::Reserved},
    {.name = "nation", .offset = 52, .type = FieldType::U8, .max = 255},
    {.name = "reserved53", .offset = 53, .type = FieldType::Bytes, .count = 31, .use = FieldUse::Reserved},
    {.name = "hexesEarlier", .offset = 84, .type = FieldType::U32, .max = INT32_MAX},
    {.name = "hexesCurrent", .offset = 88, .type = FieldType::U32, .max = INT32_MAX},
    {.name = "lost", .offset = 92, .type = FieldType::U32, .count = kDossierCategories, .max = INT32_MAX},
    {.name = "destroyed", .offset = 124, .type = FieldType::U32, .count = kDossierCategories, .max = INT32_MAX},
    {.name = "results", .offset = 156, .type = FieldType::U16, .count = kDossierLevels, .max = 0xFFFF},
    {.name = "battleResults", .offset = 164, .type = FieldType::U8, .count = kDossierBattles, .max = 255},
    {.name = "battles",
     .offset = 184,
     .type = FieldType::Record,
     .count = kDossierBattles,
     .sub = &kDossierBattleLayout},
};
inline constexpr RecordLayout kDossierLayout = MakeLayout("Dossier", sizeof(Dossier), kDossierFields);
static_assert(IsLayoutComplete(kDossierLayout));

extern Dossier gDossiers[kPlayers];
extern const int16_t gDossierCategory[CLASS_COUNT];
extern Dossier* gShownDossier;
extern uint8_t gDossierSource;

// Every dossier empty, its battle slots marked empty (a scenario start, a campaign start, tests).
void ClearDossiers();
// Books a destroyed unit: a kill for the killer's owner and the killer, a loss for the victim's.
void RecordKill(UnitRecord* killer, UnitRecord* victim);
// mode 0 adds a hex captured in the battle in play, mode 1 takes one back (not below 0).
void ChangeCapturedHexCount(int32_t mode, int32_t player);
// The commander's name, copied with its terminator and cut to the field.
void SetDossierName(Dossier& dossier, const char* name);

void EnterDossierScreen();
void DrawDossierScreen();
void CloseDossierScreen();
void RenameCommander();

// The four dossiers as "dossier player=..." lines, for the state dump.
std::string FormatDossiers();
