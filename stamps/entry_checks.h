// The checks a typed entry passes before it reaches the record, and the
// display forms of its codes.
#pragma once

#include <string_view>

// The picture name of an entry without a picture: the single byte 0xF8.
inline constexpr char NoPictureMarker[] = "\xF8";

// Every character '0' to '9'; an empty text passes.
bool CheckDigits(const char* text);
// Every character between low and high inclusive; an empty text passes.
bool CheckDigitRange(const char* text, char low, char high);
enum class PriceCheck { kValid, kWrongCharacter, kWrongForm };
// Commas become points; a text without a point gets ".00".  Only digits and
// one point, at most 6 digits before it and at least one digit in all; an
// empty text is 0 (".00").  `text` needs room for 3 more characters than a
// 6-character text has.
PriceCheck NormalisePrice(char* text);
// Menge: digits only, blanks around them allowed (a filter file stores a
// single blank); an empty text passes.
bool CheckQuantity(const char* text);
// A tab, a line break or another control character would split the lines
// of the lists made from the entries.
bool HasControlCharacter(const char* text);
// The trading marks are upper-case letters: a-z become A-Z.
void UpperCaseMarks(char* text);
// The condition codes are the characters '0' to '8'.
inline constexpr int kConditionCodes = 9;
inline constexpr bool IsConditionCode(char code) { return code >= '0' && code < '0' + kConditionCodes; }

// The symbol of a condition code's first character, the same in the table,
// the printed list, the export and the code reference window; " " for a
// character outside '0' to '8'.
const char* ErhaltungDisplayText(char code);
// The symbol of a whole Erhaltung text; empty for an empty one.
inline const char* ErhaltungSymbol(std::string_view erhaltung) {
    return erhaltung.empty() ? "" : ErhaltungDisplayText(erhaltung[0]);
}
