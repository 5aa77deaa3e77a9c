/*
 * Holds the current entry as text, with the checks and conversions its fields go through. The
 * buffers are shared by the whole program, so loading or checking another entry overwrites them.
 */
#include "records/record_texts.h"

#include <cstring>

RecordTextBuffers RecordTexts{};

void ClearRecordTexts() { std::memset(&RecordTexts, 0, sizeof RecordTexts); }

bool CheckDigits(const char* text) { return CheckDigitRange(text, '0', '9'); }

bool CheckDigitRange(const char* text, char low, char high) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < low || *c > high) return false;
    }
    return true;
}

bool NormalisePrice(char* text) {
    constexpr size_t kLongestWithoutPoint = 6;
    bool hasPoint = false;
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == ',') *c = '.';
        hasPoint |= *c == '.';
    }
    // Without a point, 1234567 is cut to 123456 and becomes 123456.00, nine characters and the
    // zero in a price buffer of 11.
    if (!hasPoint && std::strlen(text) > kLongestWithoutPoint) text[kLongestWithoutPoint] = '\0';
    for (const char* c = text; *c != '\0'; ++c) {
        if ((*c < '0' || *c > '9') && *c != '.') return false;
    }
    if (!hasPoint) std::strcat(text, ".00");
    return true;
}

const char* ErhaltungDisplayText(char code) {
    static const char* const kForms[] = {"**",       "*",   "(*)", "o",        "Brief",
                                         "Briefst.", "FDC", "ETB", "Ganzsache"};
    // Also catches the zero of an empty code, and keeps the index within the nine forms.
    if (code < '0' || code > '8') return " ";
    return kForms[code - '0'];
}
