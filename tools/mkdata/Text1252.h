// The game's texts are Windows-1252 bytes; the generator's sources write them in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace mkdata {

// The Windows-1252 bytes of a UTF-8 text. A character the code page lacks becomes '?'.
std::string ToWindows1252(std::string_view utf8);

}  // namespace mkdata
