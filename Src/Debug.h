// Tracked allocation and the diagnostic channels.
#pragma once

#include <cstddef>
#include <cstdint>

#define KELVORN_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

extern uint32_t gBytesAllocated;
extern char gDebugText[1024];

void* CheckedMalloc(size_t size, int line, const char* file);
void* CheckedCalloc(size_t count, size_t size, int line, const char* file);

// The trace channels: written to stderr when KELVORN_TRACE is set, discarded otherwise.
void DebugPrint(const char* format, ...) KELVORN_PRINTF(1, 2);
void LogPrint(const char* format, ...) KELVORN_PRINTF(1, 2);
void NetLogPrint(bool quiet, const char* format, ...) KELVORN_PRINTF(2, 3);
void OutputDebugText(const char* format, ...) KELVORN_PRINTF(1, 2);
// A start-up failure the user must hear of: always to stderr, and to the trace.
void StartupError(const char* format, ...) KELVORN_PRINTF(1, 2);

// Results of the display layer reach OutputError as kDisplayErrorBase + the result's number, so
// that they never meet the program's own small codes (6, 12, 15, 99 ...).
constexpr int32_t kDisplayErrorBase = 0x7600;
void OutputError(int32_t result, int line, const char* file);
// The trace name of a result, as OutputError writes it; null for a result without a name.
const char* GetErrorName(int32_t result);

void DebugMessageBox(const char* format, ...) KELVORN_PRINTF(1, 2);
// Returns MSGBOX_RESULT_YES or MSGBOX_RESULT_NO.
int32_t DebugYesNoBox(const char* format, ...) KELVORN_PRINTF(1, 2);

bool IsTraceOn();
