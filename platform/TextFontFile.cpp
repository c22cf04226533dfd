// Finding the font file: the fixed, known DejaVu file that the set-up commands install, so that
// the game, its tests and the generator's lettering look the same on every machine; fontconfig's
// choice of sans face only where that file is missing.
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <mutex>

#include "TextInternal.h"

namespace {

const char kFixedRegular[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kFixedBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// fontconfig's default configuration is built lazily on first use; one caller at a time.
std::mutex gFontconfigMutex;

// Font paths are exact: FreeType opens them as they are, so no case-blind lookup here.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool AskFontconfig(bool bold, platform_internal::FontFileChoice& out) {
    std::lock_guard lock(gFontconfigMutex);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return false;
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file && *file;
    if (found) {
        out.path = reinterpret_cast<const char*>(file);
        out.faceIndex = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    }
    FcPatternDestroy(match);
    return found && IsFile(out.path);
}

}  // namespace

namespace platform_internal {

bool ChooseFontFile(bool bold, FontFileChoice& out, std::string& error) {
    out = FontFileChoice{};
    const char* fixed = bold ? kFixedBold : kFixedRegular;
    if (IsFile(fixed)) {
        out.path = fixed;
        return true;
    }
    if (AskFontconfig(bold, out)) return true;
    out = FontFileChoice{};
    error = std::string("no sans-serif font is installed (fontconfig found none; the Debian package "
                        "fonts-dejavu-core provides one)");
    return false;
}

}  // namespace platform_internal

std::string FindGameFontFile(bool bold) {
    platform_internal::FontFileChoice choice;
    std::string error;
    return platform_internal::ChooseFontFile(bold, choice, error) ? choice.path : std::string();
}
