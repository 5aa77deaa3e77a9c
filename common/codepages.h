// The two 8-bit character sets of the program and UTF-8: CP1252 (the
// Windows character set of every text at the platform API) and CP437 (the
// OEM set of the fixed-pitch font's texts).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace codepage {

std::string Cp1252ToUtf8(std::string_view text);
std::string Cp437ToUtf8(std::string_view text);
// The OEM form of a CP1252 text, for the fixed-pitch font; a character
// CP437 cannot hold becomes '?'.
std::string Cp1252ToCp437(std::string_view text);
// A character CP1252 cannot hold becomes '?'; invalid UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view text);
// The exact CP1252 form of a UTF-8 text: none when the text is not valid
// UTF-8 or holds a character CP1252 cannot. For names, which must never be
// guessed at. Cp1252ToUtf8 gives back the same text.
std::optional<std::string> Utf8ToCp1252Exact(std::string_view text);
// True when the text is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// The lower-case form of a CP1252 letter (ASCII, Latin-1 and the CP1252
// pairs such as \x8A/\x9A); any other byte as it is.
char Cp1252Lower(char c);
// True when the two CP1252 texts differ at most in letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace codepage
