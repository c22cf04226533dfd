// The headless script: one command a line, read once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform_internal {

enum class ScriptOp { Frames, Wait, Move, Click, RClick, Press, Release, Key, Text, Capture, Dump, Quit, Net };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Frames;
    int line = 0;
    uint32_t a = 0, b = 0;       // frames / ms, or x and y
    uint32_t key = 0, mods = 0;  // key
    std::string text;            // text (Windows-1252 bytes), or the file of capture and dump
};

// Bad lines are reported on stderr as "<name>:<line>: <reason>" and left out.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& name);
// false (with the reason) only when the file cannot be read.
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

}  // namespace platform_internal
