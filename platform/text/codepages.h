// The two 8-bit character sets of the program and UTF-8: CP1252 (the
// Windows character set of every text at the platform API) and CP437 (the
// OEM set of the fixed-pitch font's texts).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Cp1252ToUtf8(std::string_view text);
std::string Cp437ToUtf8(std::string_view text);
// A character CP1252 cannot hold becomes '?'; invalid UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace platform
