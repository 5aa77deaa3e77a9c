// Formatted output, dates and the small memory helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/db.h"

namespace {

// Formats into 512 bytes and returns the text for comparison. Expected texts must stay below 512
// characters, since a longer one is cut here; tests of longer texts or of cutting call DbFormat
// with a buffer of their own.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char out[512];
    const int count = DbFormat(out, sizeof out, format, args...);
    // The count leaves out the terminating zero. Measuring up to the first zero also reveals a
    // stray zero inside the text. EXPECT does not stop here, so the return below uses the count
    // even after a mismatch.
    EXPECT_EQ(static_cast<size_t>(count), std::string(out).size()) << format;
    return std::string(out, static_cast<size_t>(count));
}

// T fixes the type that reaches DbFormat as the variable argument. It has to agree with the
// conversion, so int, long, string and double rows need tables of their own.
template <typename T>
struct Case {
    const char* format;
    T argument;
    const char* expected;
};

// Worked values: 70000 is 0x11170, whose low 16 bits 0x1170 are 4464; 40000 has the sign bit of 16
// set and reads as 40000 - 65536 = -25536. Where flags compete, '-' beats '0' and '+' beats the
// blank. '#' adds no 0x to a zero, and for octal it raises the precision just enough for a leading
// 0. %c takes the low byte, so 0x141 gives 0x41, 'A'.
const Case<int> kIntCases[] = {
    {"%d", 42, "42"},
    {"%d", -42, "-42"},
    {"%d", 70000, "4464"},  // an int counts with its low
                            // 16 bits
    {"%d", 40000, "-25536"},
    {"%hd", 70000, "4464"},
    {"%Nd", 5, "5"},
    {"%Fd", 5, "5"},
    {"%i", -7, "-7"},
    {"%u", -1, "65535"},
    {"%5d", 42, "   42"},
    {"%-5d|", 42, "42   |"},
    {"%05d", -42, "-0042"},
    {"%-05d|", 5, "5    |"},
    {"%08.3d", 5, "     005"},  // a precision turns off
                                // zero padding
    {"%+d", 5, "+5"},
    {"% d", 5, " 5"},
    {"%+ d", 5, "+5"},
    {"%+5d", -5, "   -5"},
    {"%2d", 12345, "12345"},  // a longer text is written whole
    {"%.3d", 7, "007"},
    {"%.3d", -7, "-007"},
    {"%.0d", 0, ""},
    {"%x", 255, "ff"},
    {"%x", -1, "ffff"},
    {"%X", 0xBEEF, "BEEF"},
    {"%#x", 255, "0xff"},
    {"%#X", 0xAB, "0XAB"},
    {"%#x", 0, "0"},
    {"%#06x", 255, "0x00ff"},
    {"%o", 8, "10"},
    {"%#o", 8, "010"},
    {"%#.0o", 0, "0"},
    {"%#.4o", 8, "0010"},
    {"%c", 'A', "A"},
    {"%c", 0x141, "A"},
    {"%3c", 'A', "  A"},
    {"%-3c|", 'A', "A  |"},
    {"%03c", 'A', "  A"},
    {"[%%d]", 0, "[%d]"},
};

TEST(DbFormat, IntegerConversionsWithFlagsWidthAndPrecision) {
    // A mismatch does not end the loop, so one run reports all the failing rows, each named by its
    // format.
    for (const auto& c : kIntCases) EXPECT_EQ(Format(c.format, c.argument), c.expected) << c.format;
}

// Needs a host whose long has 64 bits: 0x100000005 must reach DbFormat whole for the test to show
// that the upper half is dropped and 5 remains. Zero padding goes between sign and digits, so
// -123456 in width 12 gets five zeros after the minus.
const Case<long> kLongCases[] = {
    {"%ld", 1234567L, "1234567"},
    {"%ld", -2147483647L - 1, "-2147483648"},
    {"%Ld", 70000L, "70000"},
    {"%lu", 4294967295L, "4294967295"},
    {"%ld", 0x100000005L, "5"},  // 32 bits count
    {"%lx", 0xDEADBEEFL, "deadbeef"},
    {"%lX", 0xDEADBEEFL, "DEADBEEF"},
    {"%lo", 511L, "777"},
    {"%12ld|", -123456L, "     -123456|"},
    {"%-12ld|", -123456L, "-123456     |"},
    {"%012ld", -123456L, "-00000123456"},
};

TEST(DbFormat, LongConversionsCountThirtyTwoBits) {
    for (const auto& c : kLongCases) EXPECT_EQ(Format(c.format, c.argument), c.expected) << c.format;
}

// Precision cuts the text before the width pads it: "%5.1s" turns "abc" into "a" and then puts
// four blanks in front. A null pointer prints as "(null)".
const Case<const char*> kStringCases[] = {
    {"%s", "abc", "abc"},       {"<%s>", "", "<>"},        {"%5s", "abc", "  abc"},
    {"%-5s|", "abc", "abc  |"}, {"%.2s", "abc", "ab"},     {"%5.1s", "abc", "    a"},
    {"%.0s", "abc", ""},        {"%s", nullptr, "(null)"}, {"%Fs", "far", "far"},
};

TEST(DbFormat, StringConversions) {
    for (const auto& c : kStringCases) EXPECT_EQ(Format(c.format, c.argument), c.expected) << c.format;
}

TEST(DbFormat, StringPrecisionReadsNoFurtherThanThePrecision) {
    // There is no terminating zero, so the precision is the sole bound on the read. Measuring the
    // string first and cutting afterwards would run past the array.
    const char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(Format("%.3s", unterminated), "abc");
}

// %g turns to the exponent form when the exponent is below -4 or reaches the precision, 6 by
// default: 0.0001 and 100000 stay plain, 0.00001 and 1000000 do not. '#' keeps the point and the
// trailing zeros that %g would drop. Infinity ignores the '0' flag and is padded with blanks.
const Case<double> kDoubleCases[] = {
    {"%f", 3.14159, "3.141590"},
    {"%.3f", -1.5, "-1.500"},
    {"%.0f", 3.7, "4"},
    {"%#.0f", 3.0, "3."},
    {"%f", -0.0, "-0.000000"},
    {"%+.1f", 2.0, "+2.0"},
    {"% f", 1.0, " 1.000000"},
    {"%010.2f", -3.5, "-000003.50"},
    {"%-8.1f|", 3.26, "3.3     |"},
    {"%.30f", 0.1, "0.100000000000000005551115123126"},
    {"%e", 12345.678, "1.234568e+04"},
    {"%E", 0.00012, "1.200000E-04"},
    {"%.0e", 5e10, "5e+10"},
    {"%#.0e", 3.0, "3.e+00"},
    {"%e", 1e-300, "1.000000e-300"},
    {"%g", 0.0001, "0.0001"},
    {"%g", 0.00001, "1e-05"},
    {"%g", 100000.0, "100000"},
    {"%g", 1000000.0, "1e+06"},
    {"%g", 123456789.0, "1.23457e+08"},
    {"%g", 0.0, "0"},
    {"%.0g", 26.0, "3e+01"},
    {"%G", 1e-10, "1E-10"},
    {"%#g", 1.0, "1.00000"},
    {"%#.3g", 100000.0, "1.00e+05"},
    {"%#.3g", 0.0001, "0.000100"},
    {"%f", INFINITY, "inf"},
    {"%5f", -INFINITY, " -inf"},
    {"%05f", INFINITY, "  inf"},
    {"%E", NAN, "NAN"},
    {"%g", NAN, "nan"},
};

TEST(DbFormat, FloatingConversions) {
    for (const auto& c : kDoubleCases) EXPECT_EQ(Format(c.format, c.argument), c.expected) << c.format;
}

// The host's printf is a good judge of the floating-point texts.
TEST(DbFormat, FloatingConversionsMatchTheHostPrintf) {
    const char* formats[] = {"%f",     "%.0f", "%.15f",   "%e",        "%.0e",    "%.17e",
                             "%E",     "%g",   "%.1g",    "%.17g",     "%#g",     "%#.1g",
                             "%#.10g", "%G",   "%+12.4e", "%-+14.3g|", "%#012.3f"};
    // Chosen for rounding and range: 0.5 and 9.5 are exact ties for no decimals, and the last
    // three lie at the limits of double. 9.9999e-5 with "%.1g" rounds up to 0.0001, so the style
    // must be picked by the exponent after rounding, -4, and not by the -5 before it.
    const double values[] = {0.0,
                             1.0,
                             -1.0,
                             0.5,
                             9.5,
                             99.99999,
                             123456.789,
                             1e15,
                             1.5e-5,
                             9.9999e-5,
                             1e-4,
                             6.02214076e23,
                             1.7976931348623157e308,
                             4.9e-324,
                             -2.2250738585072014e-308};
    for (const char* format : formats) {
        for (double value : values) {
            // The longest text comes from the largest double with "%.15f": 309 digits, the point
            // and 15 decimals, 325 characters, so neither side is cut.
            char expected[2048];
            std::snprintf(expected, sizeof expected, format, value);
            char actual[2048];
            DbFormat(actual, sizeof actual, format, value);
            EXPECT_STREQ(actual, expected) << format << " of " << value;
        }
    }
}

// The double nearest 0.1 ends after 55 decimals, so the other 1445 are zeros that must still be
// written. Both texts together take about 2500 characters, which is why the buffers here are
// larger than the one in Format.
TEST(DbFormat, PrecisionBeyondTheDigitsOfADoubleWritesZeros) {
    char expected[4096];
    std::snprintf(expected, sizeof expected, "%.1500f|%.1000e", 0.1, 1.0 / 3.0);
    char actual[4096];
    DbFormat(actual, sizeof actual, "%.1500f|%.1000e", 0.1, 1.0 / 3.0);
    EXPECT_STREQ(actual, expected);
}

// L means long double before f, while before d it selects the 32-bit integer, as the "%Ld" row
// shows. Fetching a plain double here would read the argument wrongly.
TEST(DbFormat, LongDoubleArgumentWithL) { EXPECT_EQ(Format("%Lf", 1.5L), "1.500000"); }

// Each star takes its int before the value itself is fetched, width first, then precision. A
// negative width means left alignment in its absolute value, and a negative precision counts as
// none given.
TEST(DbFormat, WidthAndPrecisionFromArguments) {
    EXPECT_EQ(Format("%*d|", 5, 42), "   42|");
    EXPECT_EQ(Format("%*d|", -5, 42), "42   |");
    EXPECT_EQ(Format("%.*d", 3, 7), "007");
    EXPECT_EQ(Format("%.*d", -1, 7), "7");
    EXPECT_EQ(Format("%*.*s|", 6, 2, "abcdef"), "    ab|");
}

TEST(DbFormat, SeveralArgumentsAndTheFileInformationText) {
    EXPECT_EQ(Format("%d.%d.%d", 7, 3, 1992), "7.3.1992");
    // The literal is split after \xDF because the following 'e' is a hex digit and would be drawn
    // into the escape. Bytes above 0x7F must pass through unchanged, and the mix of %ld and %d
    // checks that each argument is fetched with its own size.
    EXPECT_EQ(Format("Dateigr\xF6\xDF"
                     "e  : %ld\nDatens\xE4tze : %ld\nErstellung   : %d.%d.%d\nVorspann : %ld",
                     40960L, 312L, 7, 3, 1992, 1024L),
              "Dateigr\xF6\xDF"
              "e  : 40960\nDatens\xE4tze : 312\nErstellung   : 7.3.1992\nVorspann : 1024");
}

TEST(DbFormat, PointerIsFullWidthUpperCaseHex) {
    const std::string text = Format("%p", reinterpret_cast<void*>(0xAB12));
    // On a host with 8-byte pointers this is 16 digits. It has to be an ASSERT, because size() - 4
    // below would wrap around for a shorter text.
    ASSERT_EQ(text.size(), 2 * sizeof(void*));
    EXPECT_EQ(text.substr(text.size() - 4), "AB12");
    // The first character other than '0' is the A of AB12, which proves zero padding and also
    // rules out a 0x prefix.
    EXPECT_EQ(text.find_first_not_of('0'), text.size() - 4);
}

TEST(DbFormat, CountConversionStoresCharactersWrittenSoFar) {
    int count = -1;
    short shortCount = -1;
    long longCount = -1;
    // The size letter decides how wide the store is: %hn must write a short, as an int would run
    // over the variable. %n itself adds no characters, so the second count is still 3, and "de"
    // brings the third to 5.
    EXPECT_EQ(Format("abc%n%hnde%ln", &count, &shortCount, &longCount), "abcde");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shortCount, 3);
    EXPECT_EQ(longCount, 5);

    char out[3];
    // Capacity 3 holds two characters and the zero, so %n stores 2 although four characters came
    // before it in the format.
    EXPECT_EQ(DbFormat(out, sizeof out, "abcd%n", &count), 2);
    EXPECT_EQ(count, 2);  // what the buffer holds
}

TEST(DbFormat, UnknownOrUnfinishedConversionLeavesAnEmptyText) {
    // Text in front of the bad conversion is discarded too, not just what follows. F is a size
    // prefix here, so "%F" ends without a conversion letter, and a width makes "%5%" invalid
    // although "%%" is accepted.
    const char* formats[] = {"abc%qdef", "abc%lld", "%F", "text%", "abc%-5", "abc%5%"};
    for (const char* format : formats) {
        char out[32];
        // With the buffer full of 'x', a zero in the first byte can come from DbFormat alone.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(DbFormat(out, sizeof out, format, 1, 2), 0) << format;
        EXPECT_EQ(out[0], '\0') << format;
    }
}

TEST(DbFormat, NullFormatGivesAnEmptyText) {
    char out[4] = "xyz";
    EXPECT_EQ(DbFormat(out, sizeof out, nullptr), 0);
    EXPECT_EQ(out[0], '\0');
}

// The capacity includes the terminating zero: 9 leaves room for the 8 characters "a=1234 s".
struct TruncationCase {
    size_t capacity;
    const char* expected;
};

TEST(DbFormat, OutputIsCutAtTheCapacityAndStillTerminated) {
    const std::string longText(1000, 's');
    const TruncationCase cases[] = {{1, ""}, {2, "a"}, {5, "a=12"}, {9, "a=1234 s"}, {12, "a=1234 ssss"}};
    for (const auto& c : cases) {
        // Must stay larger than the largest capacity in the table, because the check below reads
        // the byte just behind the capacity.
        char out[16];
        std::memset(out, 'x', sizeof out);
        const int count = DbFormat(out, c.capacity, "a=%ld %s", 1234L, longText.c_str());
        EXPECT_STREQ(out, c.expected) << c.capacity;
        // The result counts the characters stored, unlike snprintf, which would return the uncut
        // length of 1007.
        EXPECT_EQ(static_cast<size_t>(count), c.capacity - 1);
        EXPECT_EQ(out[c.capacity], 'x') << "written past capacity " << c.capacity;
    }
}

TEST(DbFormat, CapacityZeroWritesNothing) {
    char out[4] = "xyz";
    // Not even the terminator may be written, so the old text survives whole.
    EXPECT_EQ(DbFormat(out, 0, "%s", "abc"), 0);
    EXPECT_STREQ(out, "xyz");
    EXPECT_EQ(DbFormat(nullptr, 10, "%s", "abc"), 0);
}

TEST(DbFormat, HugeWidthsAndPrecisionsStayInsideTheBuffer) {
    char out[8];
    EXPECT_EQ(DbFormat(out, sizeof out, "%2000000000d", 1), 7);
    EXPECT_STREQ(out, "       ");
    EXPECT_EQ(DbFormat(out, sizeof out, "%.2000000000f", 1.0), 7);
    EXPECT_STREQ(out, "1.00000");
    // Twenty nines exceed 64 bits, so the width must not wrap while its digits are read; a wrapped
    // value could come out small or negative.
    EXPECT_EQ(DbFormat(out, sizeof out, "%99999999999999999999d", 1), 7);
}

// The value counts seconds since 1970, so the hundredths of the expected stamp are 0. Adding an
// hour can change the date: 347151600 is 23:00 UTC on 31 December 1980 but midnight of 1 January
// 1981 in local time.
struct SplitCase {
    uint32_t timeValue;
    DateTimeStamp expected;
};

// Time values are UTC; the stamps are the engine's local time, UTC + 1.
const SplitCase kSplitCases[] = {
    {315532800 - 3600, {1980, 1, 1, 0, 0, 0, 0}},
    {347151599, {1980, 12, 31, 23, 59, 59, 0}},
    {347151600, {1981, 1, 1, 0, 0, 0, 0}},
    {699363296, {1992, 2, 29, 12, 34, 56, 0}},
    {699404400, {1992, 3, 1, 0, 0, 0, 0}},
    {725842799, {1992, 12, 31, 23, 59, 59, 0}},
    {725842800, {1993, 1, 1, 0, 0, 0, 0}},
    {725846399, {1993, 1, 1, 0, 59, 59, 0}},
    {794041200, {1995, 3, 1, 8, 0, 0, 0}},
    {1709247599, {2024, 2, 29, 23, 59, 59, 0}},
    {4102441199, {2099, 12, 31, 23, 59, 59, 0}},
    {0, {1980, 1, 1, 0, 0, 0, 0}},  // before the engine's epoch: its first moment
};

// Leaves out the hundredths, which a value in whole seconds cannot carry through DbSplitDateTime.
bool SameMoment(const DateTimeStamp& a, const DateTimeStamp& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// Covers all the fields, hundredths included, so comparing two of these texts compares the whole
// stamps and shows a readable date on failure.
std::string Show(const DateTimeStamp& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%02u", s.year, s.month, s.day, s.hour,
                  s.minute, s.second, s.hundredths);
    return text;
}

TEST(DbSplitDateTime, GivesTheLocalDateAndTime) {
    for (const auto& c : kSplitCases) {
        DateTimeStamp stamp;
        // A field that DbSplitDateTime fails to set keeps the 0xEE pattern and spoils the
        // comparison.
        std::memset(&stamp, 0xEE, sizeof stamp);
        DbSplitDateTime(&stamp, c.timeValue);
        EXPECT_EQ(Show(stamp), Show(c.expected)) << c.timeValue;
    }
}

TEST(DbSplitDateTime, NullStampIsIgnored) {
    // The call runs in a child process, so a crash fails this test without ending the whole run.
    // Exit code 0 is reached only if the call returns.
    EXPECT_EXIT(
        {
            DbSplitDateTime(nullptr, 699363296);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "a null stamp must be left alone, not written through";
}

TEST(DbNow, RoundTripsThroughDbSplitDateTime) {
    DateTimeStamp now;
    // Stamp and value must come from one reading of the clock; two readings could fall on either
    // side of a second and differ.
    const uint32_t value = DbNow(&now);
    DateTimeStamp split;
    DbSplitDateTime(&split, value);
    EXPECT_TRUE(SameMoment(now, split)) << Show(now) << " vs " << Show(split);
    EXPECT_LT(now.hundredths, 100);
}

TEST(DbNow, IsTheSystemClockInUtc) {
    // Reading the clock before and after brackets the value, so the test holds even when a second
    // passes in between. Signed 64-bit variables keep the comparisons free of mixed signs.
    const int64_t before = std::time(nullptr);
    const int64_t value = DbNow(nullptr);
    const int64_t after = std::time(nullptr);
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);
}

TEST(DbHelpers, FillSetsCountBytes) {
    char area[6] = "abcde";
    // Filling from the second byte leaves 'a' and 'e' as guards on both sides, and the result is
    // the destination pointer.
    EXPECT_EQ(DbFill(area + 1, 'z', 3), area + 1);
    EXPECT_STREQ(area, "azzze");
    DbFill(area, 'q', 0);
    EXPECT_STREQ(area, "azzze");
}

TEST(DbHelpers, MoveCopiesOverlappingAreas) {
    char forward[] = "123456";
    // The target lies above the source, so a plain ascending copy would reread its own output and
    // give "121212".
    EXPECT_EQ(DbMove(forward + 2, forward, 4), forward + 2);
    EXPECT_STREQ(forward, "121234");
    char backward[] = "123456";
    // The opposite overlap: here a descending copy would go wrong and give "565656".
    DbMove(backward, backward + 2, 4);
    EXPECT_STREQ(backward, "345656");
}

TEST(DbHelpers, StrLenMaxStopsAtZeroOrMaximum) {
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(DbStrLenMax("abc", 10), 3u);
    EXPECT_EQ(DbStrLenMax("abc", 2), 2u);
    EXPECT_EQ(DbStrLenMax("", 5), 0u);
    // No zero follows the four characters, so the maximum alone must end the scan.
    EXPECT_EQ(DbStrLenMax(unterminated, 4), 4u);
    EXPECT_EQ(DbStrLenMax("abc", 0), 0u);
    EXPECT_EQ(DbStrLenMax(nullptr, 5), 0u);
}

}  // namespace
