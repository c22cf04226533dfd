// The game state as text for the headless script's dump: lines of name=value pairs.
#pragma once

#include <string>

std::string FormatStateDump();
bool WriteStateDump(const char* path);
