// The game state as text for the headless script's dump: lines of name=value pairs.
#include "StateDump.h"

#include <cstdio>

#include "Hotspot.h"
#include "Platform.h"

std::string FormatStateDump() {
    char line[128];
    std::snprintf(line, sizeof line, "mode=%u lastmode=%u\n", gGameMode, gLastGameMode);
    return line;
}

bool WriteStateDump(const char* path) {
    std::string text = FormatStateDump();
    return WriteFileAtomic(path, text.data(), text.size());
}
