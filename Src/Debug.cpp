// Tracked allocation and the diagnostic channels.
#include "Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Draw.h"
#include "Pending.h"
#include "Platform.h"
#include "Surface.h"

// Wraps the C heap with a running byte count and sends printf-style messages to stderr, the shared
// text buffer or a message box. The trace channels meet in one function that drops the text unless
// an environment variable is set, so calls may stay in ordinary code paths. Start-up errors bypass
// that switch. Debug boxes and OutputDebugText format into the same global buffer, so each use
// overwrites the last text.
uint32_t gBytesAllocated = 0;
char gDebugText[1024];

// A zero size gives null without a trace line, a failed request gives null with one. The counter
// adds requested bytes and nothing here subtracts them, so it is a running total, not the memory
// in use.
void* CheckedMalloc(size_t size, int /*line*/, const char* /*file*/) {
    if (size == 0) return nullptr;
    void* block = std::malloc(size);
    if (!block) {
        DebugPrint("we could not malloc %zu \n", size);
        return nullptr;
    }
    gBytesAllocated += static_cast<uint32_t>(size);
    return block;
}

void* CheckedCalloc(size_t count, size_t size, int /*line*/, const char* /*file*/) {
    if (count == 0 || size == 0) return nullptr;
    // Dividing avoids computing a product that could wrap; past this check count * size fits in
    // size_t.
    if (count > SIZE_MAX / size) {
        DebugPrint("we could not Calloc %zu \n", size);
        return nullptr;
    }
    void* block = std::calloc(count, size);
    if (!block) {
        DebugPrint("we could not Calloc %zu \n", size);
        return nullptr;
    }
    gBytesAllocated += static_cast<uint32_t>(count * size);
    return block;
}

bool IsTraceOn() {
    // The environment is read once, on the first call; later changes have no effect. Only presence
    // counts, so any value turns tracing on.
    static const bool on = std::getenv("KELVORN_TRACE") != nullptr;
    return on;
}

static void Trace(const char* format, va_list args) {
    if (!IsTraceOn()) return;
    std::vfprintf(stderr, format, args);
}

void DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Trace(format, args);
    va_end(args);
}

void LogPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Trace(format, args);
    va_end(args);
}

void NetLogPrint(bool quiet, const char* format, ...) {
    if (quiet || !IsNetworkGame()) return;
    char text[1000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in it is not read as a format again.
    LogPrint("%s", text);
}

void OutputDebugText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gDebugText, sizeof gDebugText, format, args);
    va_end(args);
    DebugPrint("%s", gDebugText);
}

void StartupError(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fputs(text, stderr);
    std::fflush(stderr);
}

const char* GetErrorName(int32_t result) {
    // Taking off the base leaves the display layer's own number. A program code such as 12 becomes
    // 12 - 0x7600 = -30196, matches no case and yields null.
    switch (result - kDisplayErrorBase) {
        case static_cast<int32_t>(SurfResult::Lost):
            return "DDERR_SURFACELOST\n";
        case static_cast<int32_t>(SurfResult::StillDrawing):
            return "DDERR_WASSTILLDRAWING\n";
        case static_cast<int32_t>(SurfResult::InvalidRect):
            return "DDERR_INVALIDRECT\n";
        case static_cast<int32_t>(SurfResult::InvalidParams):
            return "DDERR_INVALIDPARAMS\n";
        case static_cast<int32_t>(SurfResult::LockFailed):
            return "DDERR_SURFACEBUSY\n";
        case static_cast<int32_t>(SurfResult::NotLocked):
            return "DDERR_NOTLOCKED\n";
        case static_cast<int32_t>(SurfResult::OutOfMemory):
            return "DDERR_OUTOFMEMORY\n";
        case static_cast<int32_t>(SurfResult::Generic):
            return "DDERR_GENERIC\n";
        default:
            return nullptr;
    }
}

void OutputError(int32_t result, int line, const char* file) {
    if (const char* name = GetErrorName(result)) {
        DebugPrint("OutputError : %s at %d from %s\n", name, line, file);
    } else {
        DebugPrint("Confused = %i \n", result);
    }
}

static int32_t ShowDebugBox(MsgBoxKind kind, const char* format, va_list args) {
    std::vsnprintf(gDebugText, sizeof gDebugText, format, args);
    DebugPrint("%s", gDebugText);
    // The text is already traced at this point, so it is on record before the box waits for an
    // answer.
    FlipToGDI();
    return ShowMessageBox("Debug Message", gDebugText, kind);
}

void DebugMessageBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowDebugBox(MSGBOX_OK, format, args);
    va_end(args);
}

int32_t DebugYesNoBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int32_t answer = ShowDebugBox(MSGBOX_YESNO, format, args);
    va_end(args);
    // Every answer but yes counts as no, so callers have two results to handle.
    return answer == MSGBOX_RESULT_YES ? MSGBOX_RESULT_YES : MSGBOX_RESULT_NO;
}
