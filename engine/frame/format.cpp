// The engine's own bounded formatted output and its date arithmetic.
//
// A conversion is "%", flags (- + space # 0), a width (digits or *), a
// precision (. then digits or *), a size letter (N F h l L) and the
// conversion letter.  Output never goes past the caller's capacity; what
// does not fit is dropped and the count says what the buffer holds.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/db.h"

namespace {

class Sink {
public:
    Sink(char* out, size_t capacity)
        : out_(out),
          room_(out == nullptr || capacity == 0 ? 0 : std::min<size_t>(capacity - 1, INT_MAX)),
          terminate_(out != nullptr && capacity != 0) {}

    void Put(std::string_view text) {
        const size_t n = std::min(text.size(), room_ - count_);
        if (n != 0) std::memcpy(out_ + count_, text.data(), n);
        count_ += n;
    }
    void Repeat(char c, size_t times) {
        const size_t n = std::min(times, room_ - count_);
        if (n != 0) std::memset(out_ + count_, c, n);
        count_ += n;
    }
    int Count() const { return static_cast<int>(count_); }
    void Discard() { count_ = 0; }
    void Terminate() {
        if (terminate_) out_[count_] = '\0';
    }

private:
    char* out_;
    size_t room_;  // characters that fit before the terminating zero
    bool terminate_;
    size_t count_ = 0;
};

struct Arguments {
    va_list list;
};

struct Conversion {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    size_t width = 0;
    int precision = -1;  // -1: none given
    char size = 0;       // 0 or one of N F h l L
    char letter = 0;
};

bool IsLong(const Conversion& c) { return c.size == 'l' || c.size == 'L'; }

// A field laid out as prefix, leading zeros, head, inner zeros, tail; the
// inner zeros carry floating-point precision past what a double holds.
struct Field {
    std::string_view prefix;
    size_t leadingZeros = 0;
    std::string_view head;
    size_t innerZeros = 0;
    std::string_view tail;
};

void Emit(Sink& sink, const Conversion& c, const Field& f, bool zeroPadding) {
    const size_t length = f.prefix.size() + f.leadingZeros + f.head.size() + f.innerZeros + f.tail.size();
    const size_t padding = c.width > length ? c.width - length : 0;
    const bool padWithZeros = zeroPadding && c.zero && !c.left;
    if (!c.left && !padWithZeros) sink.Repeat(' ', padding);
    sink.Put(f.prefix);
    sink.Repeat('0', f.leadingZeros + (padWithZeros ? padding : 0));
    sink.Put(f.head);
    sink.Repeat('0', f.innerZeros);
    sink.Put(f.tail);
    if (c.left) sink.Repeat(' ', padding);
}

std::string_view SignOf(bool negative, const Conversion& c) {
    if (negative) return "-";
    if (c.plus) return "+";
    if (c.space) return " ";
    return {};
}

// Without l or L an integer argument is an int of which 16 bits count, as in
// the engine's 16-bit origin; with l or L a long of which 32 bits count.
uint32_t TakeUnsigned(Arguments& args, const Conversion& c) {
    if (IsLong(c)) return static_cast<uint32_t>(va_arg(args.list, long));
    return static_cast<uint16_t>(va_arg(args.list, int));
}
int32_t TakeSigned(Arguments& args, const Conversion& c) {
    if (IsLong(c)) return static_cast<int32_t>(va_arg(args.list, long));
    return static_cast<int16_t>(va_arg(args.list, int));
}

void FormatInteger(Sink& sink, const Conversion& c, Arguments& args) {
    char text[34];
    std::string_view sign;
    bool nonZero;
    if (c.letter == 'd' || c.letter == 'i') {
        const int32_t value = TakeSigned(args, c);
        DbSignedToText(value, 10, text);
        sign = SignOf(value < 0, c);
        nonZero = value != 0;
    } else {
        const uint32_t value = TakeUnsigned(args, c);
        const int radix = c.letter == 'u' ? 10 : (c.letter == 'o' ? 8 : 16);
        DbLongToText(value, radix, text);
        nonZero = value != 0;
    }
    std::string_view digits(text);
    if (!sign.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (c.letter == 'X') {
        for (char* ch = text; *ch != '\0'; ++ch) {
            if (*ch >= 'a' && *ch <= 'f') *ch = static_cast<char>(*ch - 'a' + 'A');
        }
    }
    if (c.precision == 0 && !nonZero) digits = {};

    Field f;
    f.head = digits;
    if (c.precision > 0 && static_cast<size_t>(c.precision) > digits.size()) {
        f.leadingZeros = static_cast<size_t>(c.precision) - digits.size();
    }
    f.prefix = sign;
    if (c.alternate && c.letter == 'o' && f.leadingZeros == 0 && (digits.empty() || digits.front() != '0')) {
        f.prefix = "0";
    } else if (c.alternate && nonZero && c.letter == 'x') {
        f.prefix = "0x";
    } else if (c.alternate && nonZero && c.letter == 'X') {
        f.prefix = "0X";
    }
    Emit(sink, c, f, c.precision < 0);
}

void FormatCharacter(Sink& sink, const Conversion& c, Arguments& args) {
    const char ch = static_cast<char>(TakeUnsigned(args, c) & 0xFF);
    Field f;
    f.head = std::string_view(&ch, 1);
    Emit(sink, c, f, false);
}

void FormatString(Sink& sink, const Conversion& c, Arguments& args) {
    const char* text = va_arg(args.list, const char*);
    if (text == nullptr) text = "(null)";
    Field f;
    f.head = c.precision >= 0 ? std::string_view(text, DbStrLenMax(text, static_cast<size_t>(c.precision)))
                              : std::string_view(text);
    Emit(sink, c, f, false);
}

// A pointer as upper-case hexadecimal digits of its full width.
void FormatPointer(Sink& sink, const Conversion& c, Arguments& args) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(va_arg(args.list, void*));
    char text[2 * sizeof(uintptr_t)];
    for (size_t i = 0; i < sizeof text; ++i)
        text[i] = "0123456789ABCDEF"[(value >> (4 * (sizeof text - 1 - i))) & 0xF];
    Field f;
    f.head = std::string_view(text, sizeof text);
    Emit(sink, c, f, false);
}

void StoreCount(const Sink& sink, const Conversion& c, Arguments& args) {
    if (c.size == 'h') {
        if (short* target = va_arg(args.list, short*)) *target = static_cast<short>(sink.Count());
    } else if (IsLong(c)) {
        if (long* target = va_arg(args.list, long*)) *target = sink.Count();
    } else if (int* target = va_arg(args.list, int*)) {
        *target = sink.Count();
    }
}

// Digits past these counts are zeros in every double: a double's exact
// decimal form has at most 1074 fraction digits and 767 significant digits.
constexpr int kMaxFixedDigits = 1074;
constexpr int kMaxSignificantDigits = 767;
// Room for 309 integer digits, the point, kMaxFixedDigits and an exponent.
constexpr size_t kFloatTextSize = 1400;

// The digits of a non-negative finite value, cut to what to_chars can give
// exactly, with the rest of the precision counted as zeros.
struct FloatText {
    char text[kFloatTextSize];
    size_t length = 0;
    size_t zeros = 0;  // zeros owed after the mantissa
    size_t exponentAt = 0;
};

void ToChars(FloatText& t, double value, std::chars_format style, int precision, int limit) {
    const int exact = std::min(precision, limit);
    t.length =
        static_cast<size_t>(std::to_chars(t.text, t.text + kFloatTextSize, value, style, exact).ptr - t.text);
    t.zeros = static_cast<size_t>(precision - exact);
    t.exponentAt = t.length;
    if (style == std::chars_format::scientific) {
        t.exponentAt = static_cast<size_t>(std::find(t.text, t.text + t.length, 'e') - t.text);
    }
}

// "#" keeps the point even when no digit follows it.
void ForcePoint(FloatText& t) {
    if (std::find(t.text, t.text + t.exponentAt, '.') != t.text + t.exponentAt) return;
    std::memmove(t.text + t.exponentAt + 1, t.text + t.exponentAt, t.length - t.exponentAt);
    t.text[t.exponentAt] = '.';
    ++t.length;
}

// The exponent of a scientific text: "e", a sign and at least two digits.
int ExponentOf(const FloatText& t) {
    const char* digits = t.text + t.exponentAt + 2;
    int exponent = 0;
    std::from_chars(digits, t.text + t.length, exponent);
    return t.text[t.exponentAt + 1] == '-' ? -exponent : exponent;
}

void FormatGeneral(FloatText& t, double value, const Conversion& c, int precision) {
    const int significant = precision == 0 ? 1 : precision;
    if (!c.alternate) {
        // Past a double's significant digits the %g text no longer changes.
        const int exact = std::min(significant, kMaxSignificantDigits);
        ToChars(t, value, std::chars_format::general, exact, exact);
        return;
    }
    // "#": style as %g chooses it, but trailing zeros stay.
    ToChars(t, value, std::chars_format::scientific, significant - 1, kMaxSignificantDigits);
    if (const int exponent = ExponentOf(t); exponent >= -4 && exponent < significant) {
        ToChars(t, value, std::chars_format::fixed, significant - 1 - exponent, kMaxFixedDigits);
    }
}

void FormatFloat(Sink& sink, const Conversion& c, Arguments& args) {
    const double value =
        c.size == 'L' ? static_cast<double>(va_arg(args.list, long double)) : va_arg(args.list, double);
    const bool upper = c.letter == 'E' || c.letter == 'G';
    Field f;
    f.prefix = SignOf(std::signbit(value), c);
    if (!std::isfinite(value)) {
        f.head = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        Emit(sink, c, f, false);
        return;
    }
    const int precision = c.precision < 0 ? 6 : c.precision;
    FloatText t;
    const double magnitude = std::fabs(value);
    if (c.letter == 'f') {
        ToChars(t, magnitude, std::chars_format::fixed, precision, kMaxFixedDigits);
    } else if (c.letter == 'e' || c.letter == 'E') {
        ToChars(t, magnitude, std::chars_format::scientific, precision, kMaxSignificantDigits);
    } else {
        FormatGeneral(t, magnitude, c, precision);
    }
    if (c.alternate) ForcePoint(t);
    if (upper) std::replace(t.text, t.text + t.length, 'e', 'E');
    f.head = std::string_view(t.text, t.exponentAt);
    f.innerZeros = t.zeros;
    f.tail = std::string_view(t.text + t.exponentAt, t.length - t.exponentAt);
    Emit(sink, c, f, true);
}

// Reads a run of digits, saturating at INT_MAX.
int ReadNumber(const char*& p) {
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = std::min<long long>(value * 10 + (*p - '0'), INT_MAX);
    return static_cast<int>(value);
}

// Parses the conversion after "%"; p is left after the conversion letter.
Conversion ParseConversion(const char*& p, Arguments& args) {
    Conversion c;
    for (;; ++p) {
        if (*p == '-')
            c.left = true;
        else if (*p == '+')
            c.plus = true;
        else if (*p == ' ')
            c.space = true;
        else if (*p == '#')
            c.alternate = true;
        else if (*p == '0')
            c.zero = true;
        else
            break;
    }
    if (*p == '*') {
        ++p;
        const int width = va_arg(args.list, int);
        // A negative width from the arguments means left alignment.
        if (width < 0) c.left = true;
        c.width = width < 0 ? 0u - static_cast<unsigned>(width) : static_cast<unsigned>(width);
    } else {
        c.width = static_cast<size_t>(ReadNumber(p));
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            const int precision = va_arg(args.list, int);
            c.precision = precision < 0 ? -1 : precision;
        } else {
            c.precision = ReadNumber(p);
        }
    }
    if (*p != '\0' && std::strchr("NFhlL", *p) != nullptr) c.size = *p++;
    c.letter = *p;
    if (*p != '\0') ++p;
    return c;
}

// Formats one conversion; false for an unknown conversion letter.
bool FormatConversion(Sink& sink, const Conversion& c, Arguments& args) {
    switch (c.letter) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            FormatInteger(sink, c, args);
            return true;
        case 'c':
            FormatCharacter(sink, c, args);
            return true;
        case 's':
            FormatString(sink, c, args);
            return true;
        case 'p':
            FormatPointer(sink, c, args);
            return true;
        case 'n':
            StoreCount(sink, c, args);
            return true;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            FormatFloat(sink, c, args);
            return true;
        default:
            return false;
    }
}

}  // namespace

int DbFormat(char* out, size_t capacity, const char* format, ...) {
    Sink sink(out, capacity);
    Arguments args;
    va_start(args.list, format);
    for (const char* p = format; p != nullptr && *p != '\0';) {
        if (*p != '%') {
            const char* run = p;
            while (*p != '\0' && *p != '%') ++p;
            sink.Put(std::string_view(run, static_cast<size_t>(p - run)));
        } else if (p[1] == '%') {
            sink.Put("%");
            p += 2;
        } else {
            ++p;
            const Conversion c = ParseConversion(p, args);
            if (!FormatConversion(sink, c, args)) {
                sink.Discard();
                break;
            }
        }
    }
    va_end(args.list);
    sink.Terminate();
    return sink.Count();
}

void* DbFill(void* destination, uint8_t value, size_t count) {
    if (destination != nullptr && count != 0) std::memset(destination, value, count);
    return destination;
}

size_t DbStrLenMax(const char* text, size_t maximum) {
    if (text == nullptr || maximum == 0) return 0;
    const void* zero = std::memchr(text, '\0', maximum);
    return zero == nullptr ? maximum : static_cast<size_t>(static_cast<const char*>(zero) - text);
}

void* DbMove(void* destination, const void* source, size_t count) {
    if (destination != nullptr && source != nullptr && count != 0) std::memmove(destination, source, count);
    return destination;
}

// Dates.  The engine's zone is fixed: local time is UTC + 1 hour, without
// daylight saving.  Every year divisible by 4 counts as a leap year.
namespace {

constexpr int64_t kZoneOffset = -3600;          // seconds added to local time give UTC
constexpr int64_t kEpoch1980 = 315532800;       // 1980-01-01 00:00 UTC as a time value
constexpr uint32_t kHoursPerFourYears = 35064;  // the first of the four is a leap year
constexpr uint32_t kHoursPerLeapYear = 8784;
constexpr uint32_t kHoursPerYear = 8760;
constexpr uint8_t kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(unsigned year) { return year % 4 == 0; }

}  // namespace

void DbSplitDateTime(DateTimeStamp* out, uint32_t timeValue) {
    if (out == nullptr) return;
    // Seconds since 1980-01-01 00:00 local; earlier values show as that moment.
    uint32_t seconds = static_cast<uint32_t>(std::max<int64_t>(timeValue - kZoneOffset - kEpoch1980, 0));
    out->hundredths = 0;
    out->second = static_cast<uint8_t>(seconds % 60);
    const uint32_t minutes = seconds / 60;
    out->minute = static_cast<uint8_t>(minutes % 60);
    uint32_t hours = minutes / 60;
    unsigned year = 1980 + 4 * (hours / kHoursPerFourYears);
    hours %= kHoursPerFourYears;
    if (hours >= kHoursPerLeapYear) {
        hours -= kHoursPerLeapYear;
        year += hours / kHoursPerYear + 1;
        hours %= kHoursPerYear;
    }
    out->year = static_cast<uint16_t>(year);
    out->hour = static_cast<uint8_t>(hours % 24);
    unsigned day = hours / 24 + 1;
    if (IsLeapYear(year)) {
        if (day == 60) {
            out->month = 2;
            out->day = 29;
            return;
        }
        if (day > 60) --day;
    }
    unsigned month = 1;
    while (kMonthLength[month] < day) day -= kMonthLength[month++];
    out->month = static_cast<uint8_t>(month);
    out->day = static_cast<uint8_t>(day);
}

uint32_t DbNow(DateTimeStamp* out) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A clock outside the range of time values is taken at the nearest end.
    const int64_t utc = std::clamp<int64_t>(now.tv_sec, kEpoch1980 + kZoneOffset, UINT32_MAX);
    const time_t localSeconds = static_cast<time_t>(utc - kZoneOffset);
    tm local{};
    gmtime_r(&localSeconds, &local);  // cannot fail inside the clamped range
    const unsigned year = static_cast<unsigned>(local.tm_year + 1900);
    const unsigned month = static_cast<unsigned>(local.tm_mon + 1);
    if (out != nullptr) {
        *out = {static_cast<uint16_t>(year),
                static_cast<uint8_t>(month),
                static_cast<uint8_t>(local.tm_mday),
                static_cast<uint8_t>(local.tm_hour),
                static_cast<uint8_t>(local.tm_min),
                static_cast<uint8_t>(local.tm_sec),
                static_cast<uint8_t>(now.tv_nsec / 10000000)};
    }
    const unsigned quads = (year - 1980) / 4, rest = (year - 1980) % 4;
    int64_t days = 1461 * quads + 365 * rest + (rest > 0 ? 1 : 0) + static_cast<unsigned>(local.tm_mday) - 1;
    for (unsigned m = 1; m < month; ++m) days += kMonthLength[m];
    if (IsLeapYear(year) && month > 2) ++days;
    const int64_t hours = days * 24 + local.tm_hour;
    return static_cast<uint32_t>((hours * 60 + local.tm_min) * 60 + local.tm_sec + kEpoch1980 + kZoneOffset);
}
