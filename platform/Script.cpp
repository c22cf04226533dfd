// Reading the headless script. Every line is checked here, so that running it cannot fail.
#include "Script.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "PlatformInternal.h"

namespace platform_internal {
namespace {

constexpr uint32_t kScreenWidth = 800;
constexpr uint32_t kScreenHeight = 600;
constexpr uint32_t kMaxCount = 100000000;  // frames or milliseconds: beyond any sane run

bool ParseNumber(const std::string& word, uint32_t limit, uint32_t& out) {
    // Ten digits at most keep value far below the 64-bit limit, yet 9999999999 is beyond 32 bits,
    // so the sum is compared with limit before it is narrowed. Signs, spaces and decimals are
    // refused, and out is written only on success.
    if (word.empty() || word.size() > 10) return false;
    uint64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > limit) return false;
    out = uint32_t(value);
    return true;
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Relative to the folder the run started in, whatever the program does with its own.
std::string AbsoluteFromStart(const std::string& path) {
    // An empty or absolute path goes through as it is, and so does a relative one when the working
    // directory cannot be read.
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    std::string dir = cwd;
    // The root folder already ends in '/', so "/" and "a.bmp" give "/a.bmp" without a doubled
    // separator.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + path;
}

struct OpName {
    const char* name;
    ScriptOp op;
};
const OpName kOps[] = {
    {"frames", ScriptOp::Frames},   {"wait", ScriptOp::Wait},     {"move", ScriptOp::Move},
    {"click", ScriptOp::Click},     {"rclick", ScriptOp::RClick}, {"press", ScriptOp::Press},
    {"release", ScriptOp::Release}, {"key", ScriptOp::Key},       {"text", ScriptOp::Text},
    {"capture", ScriptOp::Capture}, {"dump", ScriptOp::Dump},     {"quit", ScriptOp::Quit},
    {"net", ScriptOp::Net},
};

// Fills cmd from one line; returns the reason when the line is bad, empty when it is good.
std::string ParseLine(const std::string& line, ScriptCommand& cmd) {
    // The line must hold something other than spaces and tabs, which ParseScript sees to;
    // otherwise start would be npos and substr would throw.
    const size_t start = line.find_first_not_of(" \t");
    const size_t wordEnd = line.find_first_of(" \t", start);
    const std::string word = line.substr(start, wordEnd == std::string::npos ? std::string::npos : wordEnd - start);
    // text keeps the line as typed after one separator; the others take words.
    const std::string rawRest = wordEnd == std::string::npos ? std::string() : line.substr(wordEnd + 1);
    // For "text", two spaces and "hi", rawRest still begins with the second space while rest is
    // just "hi".
    const std::string rest = Trim(rawRest);
    bool known = false;
    for (const OpName& op : kOps) {
        if (strcasecmp(op.name, word.c_str()) == 0) {
            cmd.op = op.op;
            known = true;
        }
    }
    // cmd.op still holds its default, Frames, here, so an unknown word must leave before the
    // switch.
    if (!known) return "unknown command \"" + word + "\"";

    std::istringstream words(rest);
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);

    switch (cmd.op) {
        case ScriptOp::Frames:
        case ScriptOp::Wait:
            if (args.size() != 1 || !ParseNumber(args[0], kMaxCount, cmd.a))
                return word + " needs one count from 0 to " + std::to_string(kMaxCount);
            return {};
        case ScriptOp::Move:
        case ScriptOp::Click:
        case ScriptOp::RClick:
        case ScriptOp::Press:
        case ScriptOp::Release:
            // The limits are one below the screen size: "move 799 599" reaches the last pixel and
            // "move 800 0" is refused.
            if (args.size() != 2 || !ParseNumber(args[0], kScreenWidth - 1, cmd.a) ||
                !ParseNumber(args[1], kScreenHeight - 1, cmd.b))
                return word + " needs X Y on the 800x600 screen";
            return {};
        case ScriptOp::Key:
            if (args.size() != 1) return "key needs one key name";
            if (!ParseKeyChord(args[0], cmd.key, cmd.mods)) return "unknown key \"" + args[0] + "\"";
            return {};
        case ScriptOp::Text:
            // Taken untrimmed, so further leading and trailing spaces are typed too; a lone
            // separator after the word leaves nothing and is refused.
            cmd.text = rawRest;
            if (cmd.text.empty()) return "text needs the characters to type";
            return {};
        case ScriptOp::Capture:
        case ScriptOp::Dump:
            // The whole rest is the name, not just args[0], so it may contain spaces.
            if (rest.empty()) return word + " needs a file name";
            cmd.text = AbsoluteFromStart(rest);
            return {};
        case ScriptOp::Quit:
            if (!args.empty()) return "quit takes nothing after it";
            return {};
        case ScriptOp::Net:
            if (rest.empty()) return "net needs a network command";
            cmd.text = rest;
            return {};
    }
    return "unknown command";
}

}  // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& name) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++number;
        // getline cuts at "\n" only; a "\r" left from a Windows line ending would become part of a
        // word such as "quit" or of the typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // A '#' starts a comment only as the first visible character, so "text #1" still types
        // "#1".
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptCommand cmd;
        cmd.line = number;
        if (const std::string reason = ParseLine(line, cmd); !reason.empty()) {
            std::fprintf(stderr, "%s:%d: %s (line ignored)\n", name.c_str(), number, reason.c_str());
            continue;
        }
        commands.push_back(std::move(cmd));
    }
    return commands;
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    // out is replaced only once the file has been read. Bad lines do not make the load fail, and
    // an empty file gives no commands.
    out = ParseScript(text.str(), path);
    return true;
}

}  // namespace platform_internal
