// The numbers the reports read from an entry's Menge and price texts.
// Both run for every entry of a collection, so the texts the entry dialogs
// store (digits, a point) are read here directly; every other text takes
// the general conversion, whose result the direct reading always equals.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <system_error>

namespace number_texts_detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr uint64_t kLargestExactInteger = uint64_t{1} << 53;
inline constexpr int kMostDigits = 19;  // any 19 digits fit 64 bits

// The decimal conversion of a price without its sign: digits with a point,
// an exponent.  A text that does not begin like a decimal number counts 0,
// so that neither "inf", "nan" nor a hexadecimal form from a foreign file
// can spoil a sum.
inline double GeneralPrice(const char* text) {
    if (!(IsDigit(*text) || *text == '.')) return 0;
    const char* end = text;
    while (*end != '\0') ++end;
    double value = 0;
    if (std::from_chars(text, end, value, std::chars_format::general).ec != std::errc()) return 0;
    return value;
}

// Digits with at most one point and no exponent, whose digits make an
// integer a double holds exactly: that integer divided by an exact power of
// ten, which is one correctly rounded operation and so the same double the
// general conversion gives.
inline double UnsignedPrice(const char* text) {
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    const char* p = text;
    for (; IsDigit(*p); ++p, ++count) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p, ++count, ++decimals)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    if (count == 0) return 0;
    if (*p == 'e' || *p == 'E' || count > kMostDigits || digits > kLargestExactInteger ||
        decimals >= static_cast<int>(std::size(kExactPowersOfTen)))
        return GeneralPrice(text);
    return static_cast<double>(digits) / kExactPowersOfTen[decimals];
}

}  // namespace number_texts_detail

// A price text as a number: leading blanks and tabs, a sign, then a decimal
// number; anything else counts 0.
inline double PriceValue(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    const double value = number_texts_detail::UnsignedPrice(text);
    return negative ? -value : value;
}

// A Menge text as a number: the standard decimal string-to-long conversion
// (strtol, base 10).  Only a text beginning with a digit or a sign and a
// digit is read directly; leading white space, whose kind depends on the
// locale, and numbers that could leave the range of a long take strtol.
inline long QuantityValue(const char* text) {
    using number_texts_detail::IsDigit;
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!IsDigit(*p)) return std::strtol(text, nullptr, 10);
    long value = 0;
    for (int count = 0; IsDigit(*p); ++p) {
        if (++count > std::numeric_limits<long>::digits10) return std::strtol(text, nullptr, 10);
        value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}
