// mkdata --out DIR [--members DIR] [--texts DIR]: builds the sample data set into the install folder DIR.
#include <cstdio>
#include <cstring>
#include <string>

#include "Mkdata.h"

// Returns 0 on success, 1 when the build fails and 2 for bad usage. A repeated option keeps its
// last value.
int main(int argc, char** argv)
{
    mkdata::MkdataOptions options;
    for (int i = 1; i < argc; ++i) {
        // An option at the very end has no value and falls through to the error branch.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue)
            options.installDir = argv[++i];
        else if (std::strcmp(argv[i], "--members") == 0 && hasValue)
            options.memberDir = argv[++i];
        else if (std::strcmp(argv[i], "--texts") == 0 && hasValue)
            options.textDir = argv[++i];
        else {
            std::fprintf(stderr, "mkdata: unexpected argument %s\n", argv[i]);
            // Clearing the folder forces the usage exit below, even when a valid --out came
            // earlier.
            options.installDir.clear();
            break;
        }
    }
    if (options.installDir.empty()) {
        std::fprintf(stderr, "usage: mkdata --out INSTALL_DIR [--members MEMBER_DIR] [--texts TEXT_DIR]\n");
        return 2;
    }
    std::string error;
    if (!mkdata::RunMkdata(options, error)) {
        std::fprintf(stderr, "mkdata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
