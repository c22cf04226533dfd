// The computer player's attacks: every attack is first run as an estimate and the expected losses
// of both sides graded; a target is taken when the attacker's grade reaches a threshold that
// depends on how badly the defender is hurt and on the aggressiveness asked for.
#pragma once

#include <cstdint>

#include "Equip.h"
#include "Unit.h"

constexpr int32_t kAiAttackModes = 5;
constexpr int32_t kAiDefenderGrades = 9;
constexpr uint8_t kAiNeverAttacks = 5;
constexpr uint8_t kAiNoTargetLayer = 255;

struct AiAttackContext {
    UnitRecord* attacker;
    UnitRecord* defender;
    uint8_t attackerGrade;  // 1 attacker destroyed ... 7 no attacker loss; higher is better for it
    uint8_t defenderGrade;  // 1 defender destroyed ... 8 no defender loss; lower is better for the attacker
    uint16_t range;
    uint8_t onObjective;
    uint8_t mode;  // 0-4
    uint8_t onVictoryHex;
};

extern const uint8_t gAiAttackThresholds[kAiDefenderGrades][kAiAttackModes];
extern const uint8_t gAiAttackRound[CLASS_COUNT];
extern const uint8_t gAiTargetLayer[CLASS_COUNT];

bool EvaluateAiAttack(AiAttackContext* context);
// Mode 4 takes only attacks that destroy the defender or leave it one point.
bool IsAiAttackAccepted(int32_t attackerGrade, int32_t defenderGrade, int32_t mode);
UnitRecord* FindAiAttackTarget(UnitRecord* unit, bool onObjective, int32_t mode, uint8_t* attackerGrade,
                               uint8_t* defenderGrade);
UnitRecord* MoveAiUnitToAttack(UnitRecord* unit, int32_t mode);
void AiAttackFromHere(UnitRecord* unit);
void DoAiAttackPass(int32_t player);
void DoAiAttackRounds(int32_t player);
