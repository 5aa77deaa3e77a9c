// Key orders of the field types, the character table and number-to-text.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "engine/frame/fieldtypes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The terminating zero is not part of the bytes. Because strlen stops at the first zero, a text
// with a zero inside it cannot be built here and has to be spelled out as Bytes.
Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }
Bytes U8(uint8_t v) { return {v}; }
// The low byte comes first, so 255 becomes FF 00 and 256 becomes 00 01. A comparison going byte by
// byte from the front would put 256 before 255, and neighbours like these in the order cases bring
// that to light.
Bytes U16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
Bytes U32(uint32_t v) {
    Bytes b(4);
    Store32(b.data(), v);
    return b;
}
Bytes F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
// The low 32 bits go in front of the high ones, so the eight bytes run from least to most
// significant, as in the shorter helpers.
Bytes F64(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    Bytes b = U32(static_cast<uint32_t>(bits));
    const Bytes high = U32(static_cast<uint32_t>(bits >> 32));
    b.insert(b.end(), high.begin(), high.end());
    return b;
}
// Eight bytes with the low byte of the year in front; byte 6 stays zero and the hundredths go into
// byte 7. The year 511 is FF 01 and 512 is 00 02, so the order cases catch a comparison that takes
// the year bytes in stored order.
Bytes Stamp(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t hundredths = 0) {
    return Bytes{
        static_cast<uint8_t>(year), static_cast<uint8_t>(year >> 8), month, day, hour, minute, 0, hundredths};
}

// Reduces a result to -1, 0 or 1, so the tests depend on the direction of a comparison and not on
// how large a number it returns.
int Sign(int v) { return (v > 0) - (v < 0); }

// Calls through the function pointer without a check, so the type must be one for which
// CompareForType returns a comparison.
int Compare(uint16_t type, const Bytes& a, const Bytes& b) {
    KeyCompare compare = CompareForType(type);
    return Sign(
        compare(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size())));
}

// Groups of values in ascending order; the values within a group are equal.
struct OrderCase {
    const char* name;
    uint16_t type;
    // The position of a group is its rank: a new value belongs in an existing group only if it
    // compares equal to the values there, otherwise in a group of its own at the right place.
    std::vector<std::vector<Bytes>> groups;
};

// The integer cases sit on the sign border. In the signed 8-bit row 0x80 is -128 and 0xFF is -1,
// so both come before 0, while the unsigned row puts them last. Types 13 and 14 rank 0x80000000
// above 256 and so order as unsigned numbers.
std::vector<OrderCase> OrderCases() {
    // In the national rows a code page 437 umlaut equals its two-letter spelling, as 0x84 does
    // "ae", while 0x83 counts as a plain "a". The literal with 0xE1 is split before its "e", since
    // a hex escape takes in every hex digit that follows and would swallow the letter.
    return {
        {"signed 8-bit", kTypeInt8, {{U8(0x80)}, {U8(0xFF)}, {U8(0)}, {U8(0x7F)}}},
        {"unsigned 8-bit", kTypeUInt8, {{U8(0)}, {U8(1)}, {U8(0x7F)}, {U8(0x80)}, {U8(0xFF)}}},
        {"signed 16-bit",
         kTypeInt16,
         {{U16(0x8000)}, {U16(0xFFFF)}, {U16(0)}, {U16(255)}, {U16(256)}, {U16(0x7FFF)}}},
        {"unsigned 16-bit", kTypeUInt16, {{U16(0)}, {U16(255)}, {U16(256)}, {U16(0x8000)}, {U16(0xFFFF)}}},
        {"signed 32-bit",
         kTypeInt32,
         {{U32(0x80000000)}, {U32(0xFFFFFFFF)}, {U32(0)}, {U32(65535)}, {U32(65536)}, {U32(0x7FFFFFFF)}}},
        {"unsigned 32-bit", kTypeUInt32, {{U32(1)}, {U32(255)}, {U32(256)}, {U32(65536)}, {U32(0xFFFFFFFF)}}},
        {"type 13", 13, {{U32(1)}, {U32(256)}, {U32(0x80000000)}, {U32(0xFFFFFFFF)}}},
        {"type 14", 14, {{U32(1)}, {U32(256)}, {U32(0x80000000)}, {U32(0xFFFFFFFF)}}},
        {"float",
         kTypeFloat,
         {{F32(-INFINITY)},
          {F32(-1.5f)},
          {F32(0.0f), F32(-0.0f)},
          {F32(1e-30f)},
          {F32(2.0f)},
          {F32(INFINITY)}}},
        {"double",
         kTypeDouble,
         {{F64(-INFINITY)},
          {F64(-1e300)},
          {F64(0.0), F64(-0.0)},
          {F64(5e-324)},
          {F64(256.0)},
          {F64(INFINITY)}}},
        {"date-time",
         kTypeDateTime,
         {{Stamp(511, 12, 31, 23, 59)},
          {Stamp(512, 1, 1, 0, 0)},
          {Stamp(1990, 12, 31, 23, 59)},
          {Stamp(1991, 1, 1, 0, 0)},
          {Stamp(1991, 1, 1, 0, 0, 1)},
          {Stamp(1991, 2, 1, 0, 0)}}},
        {"bytes", kTypeText, {{Text("")}, {Text("ABC")}, {Text("ABCD")}, {Text("ABE")}, {Text("abc")}}},
        {"no case",
         kTypeTextNoCase,
         {{Text("")}, {Text("abc"), Text("ABC"), Text("aBc")}, {Text("ABCD")}, {Text("abe")}}},
        {"national",
         kTypeTextNational,
         {{Text("AEbc")},
          {Text("\x8Erger"), Text("AErger")},
          {Text("Aerde")},
          {Text("Arg")},
          {Text("\x84rger"), Text("aerger")},
          {Text("\x83rger"), Text("arger")},
          {Text("\xE1"), Text("ss")}}},
        {"national no case",
         kTypeTextNationalNoCase,
         {{Text("\x84rger"), Text("AERGER"), Text("\x8Erger"), Text("aerger")},
          {Text("Arg")},
          {Text("\x90t\x82"), Text("ete"), Text("ETE")},
          {Text("M\x81ller"), Text("Mueller"), Text("MUELLER"), Text("m\x9Aller")},
          {Text("Stra\xE1"
                "e"),
           Text("strasse"), Text("STRASSE")}}},
    };
}

// Compares values in both directions and also with themselves, so a comparison that is right only
// one way round fails. The expected sign comes from the group positions alone: group 1 against
// group 3 gives 1 - 3 and so -1.
TEST(KeyCompare, EveryTypeOrdersItsValues) {
    for (const OrderCase& c : OrderCases()) {
        // Must be a fatal check, because Compare would otherwise call a null pointer.
        ASSERT_NE(CompareForType(c.type), nullptr) << c.name;
        for (size_t i = 0; i < c.groups.size(); ++i) {
            for (size_t j = 0; j < c.groups.size(); ++j) {
                // The casts come before the subtraction, as 0 - 1 in size_t would wrap to a huge
                // positive number.
                const int expected = Sign(static_cast<int>(i) - static_cast<int>(j));
                for (size_t m = 0; m < c.groups[i].size(); ++m) {
                    for (size_t n = 0; n < c.groups[j].size(); ++n) {
                        EXPECT_EQ(Compare(c.type, c.groups[i][m], c.groups[j][n]), expected)
                            << c.name << ": group " << i << " value " << m << " against group " << j
                            << " value " << n;
                    }
                }
            }
        }
    }
}

// A prepared search value must order exactly as the type's comparison,
// also for values it cannot prepare (too long to fold, numbers cut short)
// and texts that end at a zero byte.
TEST(KeyCompare, PreparedValueOrdersAsTheComparison) {
    const Bytes longUmlauts(40, 0x84);  // 80 units once folded
    // Differs from longUmlauts only in its last byte, behind 80 folded units. A prepared form that
    // kept just the front of a long text would take the two for equal.
    Bytes longerUmlauts = longUmlauts;
    longerUmlauts.push_back('a');
    std::vector<OrderCase> cases = OrderCases();
    for (OrderCase& c : cases) {
        // Numbers of two and zero bytes where the type has four. The groups appended here claim no
        // rank, because this test uses them only as a supply of values.
        if (c.type == kTypeUInt32) c.groups.push_back({U16(7), Bytes{}});
        if (c.type >= kTypeText && c.type <= kTypeTextNationalNoCase)
            c.groups.push_back({longUmlauts, longerUmlauts, Bytes{'a', 'b', 0, 'c'}, Bytes{'a', 'b', 0}});
    }
    for (const OrderCase& c : cases) {
        const KeyCompare compare = CompareForType(c.type);
        std::vector<Bytes> values;
        // Flattening drops the ranks on purpose: the yardstick below is Compare itself, so the
        // test shows agreement between the two ways and leaves the right order to the test above.
        for (const auto& group : c.groups) values.insert(values.end(), group.begin(), group.end());
        for (const Bytes& value : values) {
            const PreparedValue prepared(compare, value.data(), static_cast<uint32_t>(value.size()));
            for (const Bytes& key : values) {
                EXPECT_EQ(Sign(prepared.CompareTo(key.data(), static_cast<uint32_t>(key.size()))),
                          Compare(c.type, value, key))
                    << c.name << ": value of " << value.size() << " bytes against key of " << key.size();
            }
        }
    }
}

// A NaN equals -1 and 0 although these two differ, so equality is not transitive here and no group
// in OrderCases could hold a NaN.
TEST(KeyCompare, NaNComparesEqualToEverything) {
    for (float other : {-1.0f, 0.0f, INFINITY, NAN}) {
        EXPECT_EQ(Compare(kTypeFloat, F32(NAN), F32(other)), 0);
        EXPECT_EQ(Compare(kTypeFloat, F32(other), F32(NAN)), 0);
    }
    // INFINITY and NAN are float macros, and a braced list in a range-for needs a single element
    // type, hence the casts.
    for (double other : {-1.0, 0.0, double(INFINITY), double(NAN)}) {
        EXPECT_EQ(Compare(kTypeDouble, F64(NAN), F64(other)), 0);
        EXPECT_EQ(Compare(kTypeDouble, F64(other), F64(NAN)), 0);
    }
}

TEST(KeyCompare, TextEndsAtItsLengthOrAtAZeroByte) {
    // None of the arrays need a zero at the end: the length passed with each one decides where
    // reading stops. With length 2 this one is "AB" and with length 3 "ABC".
    const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
    const uint8_t abZero[] = {'A', 'B', 0, 'X'};
    const uint8_t ab[] = {'A', 'B'};
    for (uint16_t type : {kTypeText, kTypeTextNoCase, kTypeTextNational, kTypeTextNationalNoCase}) {
        KeyCompare compare = CompareForType(type);
        EXPECT_EQ(compare(abcd, 2, ab, 2), 0) << type;
        // The X behind the zero must not count, though the length of 4 covers it.
        EXPECT_EQ(compare(abZero, 4, ab, 2), 0) << type;
        EXPECT_LT(compare(ab, 2, abcd, 3), 0) << type;
        EXPECT_GT(compare(abcd, 3, abZero, 4), 0) << type;
        EXPECT_EQ(compare(abcd, 0, abZero, 0), 0) << type;
    }
}

TEST(KeyCompare, TypesWithoutOrderHaveNoComparison) {
    const std::vector<uint16_t> ordered = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19};
    // Running past 255 catches a type number cut to its low byte: 257 would then pass for type 1
    // and get a comparison.
    for (unsigned type = 0; type < 300; ++type) {
        const bool hasOrder = std::find(ordered.begin(), ordered.end(), type) != ordered.end();
        EXPECT_EQ(CompareForType(static_cast<uint16_t>(type)) != nullptr, hasOrder) << type;
    }
    EXPECT_EQ(CompareForType(0xFFFF), nullptr);
}

struct CharCase {
    uint8_t byte;
    CharInfo expected;
};

// Each row lists classes, partner, base and second, with 0 for none. Partners are not always
// mutual: 0x83 names 0x41, the plain 'A', whose own partner is 'a', and 0xE1 names itself.
const CharCase kCharCases[] = {
    {0x00, {kCharControl, 0, 0, 0}}, {0x1F, {kCharControl, 0, 0, 0}}, {' ', {kCharControl, 0, 0, 0}},
    {'!', {kCharPunct, 0, 0, 0}},    {'0', {kCharDigit, 0, 0, 0}},    {'9', {kCharDigit, 0, 0, 0}},
    {'A', {kCharUpper, 'a', 0, 0}},  {'Z', {kCharUpper, 'z', 0, 0}},  {'a', {kCharLower, 'A', 0, 0}},
    {'z', {kCharLower, 'Z', 0, 0}},  {'~', {kCharPunct, 0, 0, 0}},    {0x7F, {kCharControl, 0, 0, 0}},
    {0x80, {0x44, 0x87, 'C', 0}},    {0x81, {0xC8, 0x9A, 'u', 'e'}},  {0x83, {0x48, 0x41, 'a', 0}},
    {0x8E, {0xC4, 0x84, 'A', 'E'}},  {0x92, {0xC4, 0x91, 'A', 'E'}},  {0x9A, {0xC4, 0x81, 'U', 'E'}},
    {0x9B, {kCharSymbol, 0, 0, 0}},  {0x9F, {kCharSymbol, 0, 0, 0}},  {0xA0, {0x48, 0x41, 'a', 0}},
    {0xA5, {0x44, 0xA4, 'N', 0}},    {0xA6, {kCharPunct, 0, 0, 0}},   {0xAB, {kCharSymbol, 0, 0, 0}},
    {0xAD, {kCharPunct, 0, 0, 0}},   {0xB0, {kCharSymbol, 0, 0, 0}},  {0xE0, {kCharSymbol, 0, 0, 0}},
    {0xE1, {0xC8, 0xE1, 's', 's'}},  {0xE2, {kCharSymbol, 0, 0, 0}},  {0xEF, {kCharPunct, 0, 0, 0}},
    {0xF4, {kCharSymbol, 0, 0, 0}},  {0xF6, {kCharPunct, 0, 0, 0}},   {0xFB, {kCharSymbol, 0, 0, 0}},
    {0xFE, {kCharPunct, 0, 0, 0}},   {0xFF, {kCharControl, 0, 0, 0}},
};

TEST(CharTable, RowsFollowCodePage437) {
    for (const auto& c : kCharCases) {
        const CharInfo& info = CharInfoOf(c.byte);
        // The byte is streamed as an int, since a uint8_t would be printed as a character.
        EXPECT_EQ(info.classes, c.expected.classes) << std::hex << int(c.byte);
        EXPECT_EQ(info.partner, c.expected.partner) << std::hex << int(c.byte);
        EXPECT_EQ(info.base, c.expected.base) << std::hex << int(c.byte);
        EXPECT_EQ(info.second, c.expected.second) << std::hex << int(c.byte);
    }
}

TEST(CharTable, EveryByteHasOneBasicClassAndConsistentLetterColumns) {
    // The accented and two-letter flags are left out, because they come on top of a basic class
    // and would spoil the count of one bit.
    const uint8_t basic = kCharControl | kCharDigit | kCharUpper | kCharLower | kCharPunct | kCharSymbol;
    for (unsigned b = 0; b < 256; ++b) {
        const CharInfo& info = CharInfoOf(static_cast<uint8_t>(b));
        EXPECT_TRUE(std::has_single_bit(static_cast<unsigned>(info.classes & basic))) << std::hex << b;
        const bool letter = info.classes & (kCharUpper | kCharLower);
        // Zero means "no partner", so the column has to be filled for letters and for nothing
        // else. The next two checks tie base and second to their flags in the same way.
        EXPECT_EQ(info.partner != 0, letter) << std::hex << b;
        EXPECT_EQ(info.base != 0, (info.classes & kCharAccented) != 0) << std::hex << b;
        EXPECT_EQ(info.second != 0, (info.classes & kCharTwoLetters) != 0) << std::hex << b;
        if (info.classes & kCharAccented) {
            EXPECT_TRUE(std::isalpha(info.base)) << std::hex << b;
        }
        // Checked only from upper to lower case. The reverse would fail for 0xE1, a lower-case
        // letter that is its own partner.
        if (info.classes & kCharUpper) {
            EXPECT_TRUE(CharInfoOf(info.partner).classes & kCharLower) << std::hex << b;
        }
    }
}

struct NumberCase {
    uint32_t value;
    int radix;
    const char* expected;
};

// Digits run from 0 to 9 and then a to z, so 35 in radix 36 is the last single digit and 36 is the
// first number with two.
const NumberCase kUnsignedCases[] = {
    {0, 10, "0"},
    {255, 16, "ff"},
    {4294967295u, 10, "4294967295"},
    {4294967295u, 2, "11111111111111111111111111111111"},
    {35, 36, "z"},
    {36, 36, "10"},
    {5, 2, "101"},
    {0, 2, "0"},
};

TEST(DbLongToText, WritesTheDigitsInTheRadix) {
    for (const auto& c : kUnsignedCases) {
        // The longest result is 32 binary digits, which with the closing zero fills the 33 bytes
        // exactly.
        char out[33];
        EXPECT_EQ(DbLongToText(c.value, c.radix, out), out);
        EXPECT_STREQ(out, c.expected) << c.value << " radix " << c.radix;
    }
}

struct SignedCase {
    int32_t value;
    int radix;
    const char* expected;
};

// Outside radix 10 the magnitude is written without a sign, so -1 in radix 2 is "1" and not 32
// ones. The magnitude of INT32_MIN is 2147483648, which no int32_t can hold, so it has to be
// formed as an unsigned number.
const SignedCase kSignedCases[] = {
    {-5, 10, "-5"},
    {-5, 16, "5"},
    {0, 10, "0"},
    {2147483647, 10, "2147483647"},
    {INT32_MIN, 10, "-2147483648"},
    {INT32_MIN, 16, "80000000"},
    {-1, 2, "1"},
};

TEST(DbSignedToText, SignOnlyInRadixTen) {
    for (const auto& c : kSignedCases) {
        char out[34];
        EXPECT_EQ(DbSignedToText(c.value, c.radix, out), out);
        EXPECT_STREQ(out, c.expected) << c.value << " radix " << c.radix;
    }
}

TEST(NumberToText, RadixOutsideTwoToThirtySixOrNoBufferGivesNullAndWritesNothing) {
    for (int radix : {-10, 0, 1, 37, 100}) {
        // Filled beforehand, because a null result alone would not show that digits had already
        // been written. 1 and 37 lie just outside the accepted range.
        char out[34] = "untouched";
        EXPECT_EQ(DbLongToText(7, radix, out), nullptr) << radix;
        EXPECT_EQ(DbSignedToText(-7, radix, out), nullptr) << radix;
        EXPECT_STREQ(out, "untouched") << radix;
    }
    EXPECT_EQ(DbLongToText(7, 10, nullptr), nullptr);
    EXPECT_EQ(DbSignedToText(-7, 10, nullptr), nullptr);
}

}  // namespace
