// The command line and the environment variables that choose how the program runs.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "Platform.h"

namespace {

// "--name VALUE" or "--name=VALUE"; advances i past the value.
bool TakeValue(int argc, char** argv, int& i, const char* name, const char* what, std::string& value,
               std::string& error, bool& matched) {
    // Returns false only when the option is there but its value is missing or empty. An argument
    // that is some other option gives true with matched false, leaving i and value alone, so the
    // caller can try the next name.
    const char* arg = argv[i];
    const size_t len = std::strlen(name);
    matched = false;
    if (std::strncmp(arg, name, len) != 0) return true;
    // The character after the name decides: for "--cd", the argument "--cd=disc" gives "disc",
    // while "--cdrom" falls through as no match.
    if (arg[len] == '=') {
        matched = true;
        value = arg + len + 1;
    } else if (arg[len] == '\0') {
        matched = true;
        if (i + 1 >= argc) {
            error = std::string(name) + " needs " + what;
            return false;
        }
        value = argv[++i];
    } else {
        return true;
    }
    if (value.empty()) {
        error = std::string(name) + " needs " + what;
        return false;
    }
    return true;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, PlatformOptions& out, std::string& error) {
    // The environment is read first, so a folder given by --cd replaces KELVORN_CD. Headless can
    // only be switched on, as no argument clears it.
    if (const char* video = std::getenv("KELVORN_VIDEO"); video && strcasecmp(video, "headless") == 0)
        out.headless = true;
    if (const char* cd = std::getenv("KELVORN_CD"); cd && *cd) out.cdDir = cd;

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--headless") == 0) {
            out.headless = true;
            continue;
        }
        if (std::strcmp(arg, "--windowed") == 0) {
            out.windowed = true;
            continue;
        }
        struct ValueOption {
            const char* name;
            const char* what;
            std::string* value;
        };
        const ValueOption valueOptions[] = {
            {"--data", "a folder", &out.dataDir},
            {"--cd", "a folder", &out.cdDir},
            {"--script", "a file", &out.scriptPath},
        };
        bool matched = false;
        for (const ValueOption& option : valueOptions) {
            if (!TakeValue(argc, argv, i, option.name, option.what, *option.value, error, matched)) return false;
            // i may now stand on the option's value, so trying further names would test that value
            // as an option and reset matched.
            if (matched) break;
        }
        if (!matched) {
            error = std::string("unknown argument: ") + arg;
            return false;
        }
    }
    // Checked after the loop so that the order of --script and --headless does not matter;
    // KELVORN_VIDEO=headless satisfies it too.
    if (!out.scriptPath.empty() && !out.headless) {
        error = "--script needs --headless";
        return false;
    }
    return true;
}
