// The checks a typed entry passes and the display forms of its codes.
#include <gtest/gtest.h>

#include <cstring>

#include "stamps/entry_checks.h"

// Runs the checks for typed prices, quantities and digits, and the display forms of the condition
// codes, over small tables of inputs. No collection is needed, since the functions work on the
// text or character they are given. NormalisePrice differs from the others in that it also
// rewrites its text in place.
TEST(NormalisePrice, TableOfInputs) {
    struct Case {
        const char* input;
        PriceCheck check;
        const char* output;
    } cases[] = {{"3", PriceCheck::kValid, "3.00"},
                 {"3,5", PriceCheck::kValid, "3.5"},
                 {"", PriceCheck::kValid, ".00"},
                 {"123456", PriceCheck::kValid, "123456.00"},
                 {"12,50", PriceCheck::kValid, "12.50"},
                 {".5", PriceCheck::kValid, ".5"},
                 {"5.", PriceCheck::kValid, "5."},
                 {"1234567", PriceCheck::kWrongForm, nullptr},
                 {"1234567.5", PriceCheck::kWrongForm, nullptr},
                 {"1.2.3", PriceCheck::kWrongForm, nullptr},
                 {".", PriceCheck::kWrongForm, nullptr},
                 {",", PriceCheck::kWrongForm, nullptr},
                 {"12a", PriceCheck::kWrongCharacter, nullptr},
                 {"1 2", PriceCheck::kWrongCharacter, nullptr}};
    for (const Case& c : cases) {
        // A writable copy with room to grow: "123456" becomes "123456.00", three characters longer
        // than it was typed.
        char text[16];
        std::strcpy(text, c.input);
        EXPECT_EQ(NormalisePrice(text), c.check) << c.input;
        // The text is compared only for accepted prices; what a refused one leaves in the buffer
        // is not laid down here. Only a price without a point gets ".00" added, so "3" becomes
        // "3.00" but "3,5" becomes "3.5".
        if (c.output) {
            EXPECT_STREQ(text, c.output) << c.input;
        }
    }
}

TEST(CheckQuantity, DigitsWithBlanksAroundThemOnly) {
    // An empty or blank quantity passes, as the field may be left open. Blanks inside the number
    // do not, as "1 2" below shows.
    for (const char* valid : {"", " ", "0", "9999999", " 12 "}) EXPECT_TRUE(CheckQuantity(valid)) << valid;
    for (const char* invalid : {"-1", "+1", "1e3", "nan", "1 2", "1.5"})
        EXPECT_FALSE(CheckQuantity(invalid)) << invalid;
}

TEST(ErhaltungDisplayText, EveryCode) {
    const char* expected[] = {"**",
                              "*",
                              "(*)",
                              "o",
                              "Brief",
                              "Briefst\xFC"
                              "ck",
                              "FDC",
                              "ETB",
                              "Ganzsache"};
    // The codes '0' to '8' are consecutive characters, so taking '0' away gives the index: '3'
    // leads to the fourth form, "o".
    for (char code = '0'; code <= '8'; ++code) EXPECT_STREQ(ErhaltungDisplayText(code), expected[code - '0']);
    // A character that is no code gives a single blank, so a caller still gets a text to show for
    // an entry without a condition.
    EXPECT_STREQ(ErhaltungDisplayText('9'), " ");
    EXPECT_STREQ(ErhaltungDisplayText('\0'), " ");
}

TEST(CheckDigits, EmptyPassesAndOthersFail) {
    EXPECT_TRUE(CheckDigits(""));
    EXPECT_TRUE(CheckDigits("0123456789"));
    EXPECT_FALSE(CheckDigits("1-2"));
    // Both limits belong to the range: "08" consists of just its lowest and highest digit, and "9"
    // lies one above.
    EXPECT_TRUE(CheckDigitRange("08", '0', '8'));
    EXPECT_FALSE(CheckDigitRange("9", '0', '8'));
}
