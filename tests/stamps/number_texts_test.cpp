// The reports' reading of Menge and price texts gives exactly what the
// standard conversions give, bit for bit, on texts chosen to be awkward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "stamps/number_texts.h"

namespace {

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PriceValue, EqualsTheStandardConversionBitForBit) {
    const char* const texts[] = {
        "12.50", "3.00", ".00", "0", "0.1", "0.3", "1.2", "2.675", "1.005", "9999999.99", "123456.00",
        "1234567.00", "0000000012.5", "12.", ".5", "7", "1.2.3", "12a", "1,5", "00.000000001",
        // Digits a double does not hold exactly, and long fractions.
        "9007199254740992", "9007199254740993", "9007199254740993.5", "12345678901234567890",
        "0.1000000000000000055511151231257827", "0.0000000000000000000001", "0.00000000000000000000001",
        "179769313486231570000000000000000000000.0",
        // Signs, blanks and exponents.
        "-2.25", "+3.5", " 7.5", "\t-0.5", "-0", "1e3", "2.5E-2", "1e", "-.75"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(SameDouble(PriceValue(text), std::strtod(text, nullptr)))
            << PriceValue(text) << " against " << std::strtod(text, nullptr);
    }
}

TEST(PriceValue, TextsThatAreNoDecimalNumbersCountZero) {
    // The standard conversion would read these as numbers of other forms.
    for (const char* text : {"", ".", "-", " ", "inf", "nan", "0x10", "x1", "\xF8", "1e999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(PriceValue(text), 0.0);
    }
}

TEST(QuantityValue, EqualsTheStandardConversion) {
    for (const char* text : {"",
                             "0",
                             "7",
                             "42",
                             "-1",
                             "+5",
                             "-0",
                             "0012",
                             "12a",
                             "1234567",
                             "12345678",
                             " 3",
                             "\t-4",
                             "\n5",
                             "abc",
                             "-",
                             "+",
                             "- 1",
                             "999999999999999999",
                             "9223372036854775807",
                             "9223372036854775808",
                             "-9223372036854775809"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(QuantityValue(text), std::strtol(text, nullptr, 10));
    }
}

}  // namespace
