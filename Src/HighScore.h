// The high scores: the five best campaigns won, each with a copy of the commander's dossier and
// its score, kept in "high.scr" in the install folder; and the screen that lists them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Dossier.h"
#include "RecordFields.h"

constexpr int kHighScoreEntries = 5;
constexpr uint32_t kHighScoreFileSize = 5935;
constexpr const char* kHighScoreFileName = "high.scr";

#pragma pack(push, 1)
struct HighScoreEntry {
    uint8_t used;
    Dossier dossier;  // player 0's, its nation byte set
    int16_t score;
};
#pragma pack(pop)
static_assert(sizeof(HighScoreEntry) == 1187, "a high-score entry is 1,187 bytes");
static_assert(sizeof(HighScoreEntry) * kHighScoreEntries == kHighScoreFileSize);
static_assert(offsetof(HighScoreEntry, dossier) + offsetof(Dossier, nation) == 53);

inline constexpr RecordField kHighScoreFields[] = {
    {.name = "used", .offset = 0, .type = FieldType::U8, .max = 255},
    {.name = "dossier", .offset = 1, .type = FieldType::Record, .sub = &kDossierLayout},
    {.name = "score", .offset = 1185, .type = FieldType::I16, .min = -32768, .max = 32767},
};
inline constexpr RecordLayout kHighScoreLayout = MakeLayout("HighScoreEntry", sizeof(HighScoreEntry), kHighScoreFields);
static_assert(IsLayoutComplete(kHighScoreLayout));

extern HighScoreEntry gHighScores[kHighScoreEntries];

// Reads the file's five entries into out, each name cut to its field; false with the reason when
// the file is too short. Nothing outside out is touched.
bool ParseHighScores(const uint8_t* data, uint32_t size, HighScoreEntry (&out)[kHighScoreEntries], std::string* why);
// The nation of an old entry that lacks one, from where its commander's name stands among the
// leader names.
void RepairHighScoreNations(HighScoreEntry (&entries)[kHighScoreEntries]);
bool LoadHighScores();
bool SaveHighScores();
int16_t ComputeCampaignScore();
// The place (0-4) a score takes, or -1 when it does not enter the table.
int32_t FindHighScorePlace(int16_t score);
void EnterHighScore();
// The gui text of the rank a score earns.
int32_t GetHighScoreRankText(int16_t score);
void ClearHighScores();

void EnterHighScoreScreen();
void DrawHighScoreScreen();
void LeaveHighScoreScreen();
