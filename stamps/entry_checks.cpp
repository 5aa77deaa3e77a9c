/*
 * Tests and tidies zero-terminated texts, one pass over the characters each. NormalisePrice and
 * UpperCaseMarks rewrite the caller's buffer, while the other functions only read theirs. Nothing
 * is kept between calls.
 */
#include "stamps/entry_checks.h"

#include <cstring>

bool CheckDigits(const char* text) { return CheckDigitRange(text, '0', '9'); }

bool CheckDigitRange(const char* text, char low, char high) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < low || *c > high) return false;
    }
    return true;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

PriceCheck NormalisePrice(char* text) {
    constexpr int kMostWholeDigits = 6;
    int points = 0, digits = 0, whole_digits = 0;
    for (char* c = text; *c != '\0'; ++c) {
        // The comma is replaced before the rest is judged, so a refused text may come back
        // changed: "1,2x" becomes "1.2x".
        if (*c == ',') *c = '.';
        if (*c == '.') {
            ++points;
        } else if (IsDigit(*c)) {
            ++digits;
            if (points == 0) ++whole_digits;
        } else {
            return PriceCheck::kWrongCharacter;
        }
    }
    // ".5" passes, but "." has no digit and "1234567" has seven before the point.
    if (text[0] != '\0' && (points > 1 || digits == 0 || whole_digits > kMostWholeDigits))
        return PriceCheck::kWrongForm;
    if (points == 0) std::strcat(text, ".00");
    return PriceCheck::kValid;
}

bool CheckQuantity(const char* text) {
    while (*text == ' ') ++text;
    while (IsDigit(*text)) ++text;
    while (*text == ' ') ++text;
    return *text == '\0';
}

bool HasControlCharacter(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        // Where char is signed, a byte such as 0xFC is negative and would count as below 0x20
        // without the cast.
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return true;
    }
    return false;
}

void UpperCaseMarks(char* text) {
    for (char* c = text; *c != '\0'; ++c) {
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
}

const char* ErhaltungDisplayText(char code) {
    // The place in the table is the code's digit. The literal with \xFC is split because the "c"
    // after it would be read as another hex digit.
    static const char* const kForms[] = {"**",
                                         "*",
                                         "(*)",
                                         "o",
                                         "Brief",
                                         "Briefst\xFC"
                                         "ck",
                                         "FDC",
                                         "ETB",
                                         "Ganzsache"};
    if (!IsConditionCode(code)) return " ";
    return kForms[code - '0'];
}
