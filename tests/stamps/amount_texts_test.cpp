// The German forms of prices, totals and counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "stamps/amount_texts.h"

namespace {

// Rounding has to work on the decimal digits of the text: 2.675 as a double lies slightly below
// that value and would give 2,67, not the expected 2,68. A carry may lengthen the whole part, as
// 99.995 becomes 100,00.
TEST(PriceDisplay, ShowsStoredPricesWithACommaAndTwoDecimals) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"12.50", "12,50"},
        {"12.5", "12,50"},
        {".00", "0,00"},
        {".5", "0,50"},
        {"7.00", "7,00"},
        {"12.", "12,00"},
        {"0012.5", "12,50"},
        {"123456.00", "123456,00"},
        {"2.675", "2,68"},
        {"2.674", "2,67"},
        {"99.995", "100,00"},
        {"7", "7,00"},
        {"1234567890", "1234567890,00"},
        // Empty prices (numbering, filter lists) stay empty.
        {"", ""},
        // What is no plain decimal number is shown as it is stored.
        {"1.2.3", "1.2.3"},
        {"12a", "12a"},
        {".", "."},
        {"-1.5", "-1.5"},
        {" 7", " 7"},
        {"1,5", "1,5"},
        {"\xF8", "\xF8"},
    };
    for (const auto& c : cases) EXPECT_EQ(PriceDisplay(c.stored), c.shown) << c.stored;
}

// Rounding comes before grouping: 999.999 first becomes 1000.00 and then needs a dot. The sign too
// is decided after rounding, so -0.001 shows as 0,00 without a minus.
TEST(TotalAmount, GroupsTheThousandsOfTheWholePart) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {0, "0,00"},
        {0.5, "0,50"},
        {12.5, "12,50"},
        {999.999, "1.000,00"},
        {1234.5, "1.234,50"},
        {123456.78, "123.456,78"},
        {1234567.891, "1.234.567,89"},
        {-1234.5, "-1.234,50"},
        {-0.001, "0,00"},
        {1e15, "1.000.000.000.000.000,00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TotalAmount(c.value), c.shown) << c.value;
}

// The smallest 64-bit value has no positive counterpart, so turning the sign with a plain negation
// would overflow; the last case guards the digits of that value.
TEST(GroupedCount, GroupsThousandsAndKeepsTheSign) {
    const struct {
        int64_t value;
        const char* shown;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1.000"},
                 {12345, "12.345"},
                 {-1234567, "-1.234.567"},
                 {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808"}};
    for (const auto& c : cases) EXPECT_EQ(GroupedCount(c.value), c.shown) << c.value;
}

}  // namespace
