// Between the file modules of the layer.
#pragma once

#include <string>

namespace platform_internal {

// '\\' made '/'.
std::string NormalizeSeparators(const std::string& path);
// Where a file to be written goes: an existing file of any case, else the name as given in the
// resolved folder.
std::string ResolveForWriting(const std::string& path);
// ASCII comparison without regard to case, as Windows compares the names the game uses.
int CompareNoCase(const std::string& a, const std::string& b);

}  // namespace platform_internal
