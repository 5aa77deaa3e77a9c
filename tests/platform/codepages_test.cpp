/*
 * Pins the conversions between CP1252, UTF-8 and the OEM code page 437, and the comparison that
 * ignores letter case. The ordinary conversions put a question mark where a character has no
 * counterpart, while the exact one returns no value, so a caller can tell loss from success.
 * Non-ASCII input and results are mostly written as hex escapes, and a literal is split after an
 * escape where the next letter would otherwise be read as another hex digit.
 */
#include "common/codepages.h"

#include <gtest/gtest.h>

namespace {

TEST(CodepagesTest, EveryCp1252ByteSurvivesTheRoundTrip) {
    std::string all;
    // Byte 0 is left out. The unassigned bytes, such as 0x81, are included and must come back
    // unchanged.
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(codepage::Utf8ToCp1252(codepage::Cp1252ToUtf8(all)), all);
}

TEST(CodepagesTest, GermanLettersAndTheEuroSign) {
    EXPECT_EQ(codepage::Cp1252ToUtf8("Stra\xDF"
                                     "e \xFC \x80"),
              "Straße ü €");
    EXPECT_EQ(codepage::Utf8ToCp1252("Übersicht"),
              "\xDC"
              "bersicht");
}

TEST(CodepagesTest, CharactersOutsideCp1252AndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(codepage::Utf8ToCp1252("a\u4E2Db"), "a?b");
    EXPECT_EQ(codepage::Utf8ToCp1252("a\xC3"), "a?");
    // The sequence announces three bytes but breaks off at x. Each of its two bytes becomes a
    // question mark of its own, and the x is kept.
    EXPECT_EQ(codepage::Utf8ToCp1252("\xE2\x82x"), "??x");
}

TEST(CodepagesTest, ExactConversionRefusesWhatCp1252CannotHold) {
    struct Case {
        const char* utf8;
        const char* cp1252;  // null: no exact form
    };
    const Case cases[] = {
        {"Münze", "M\xFCnze"},
        {"€", "\x80"},
        {"\xC2\x81", "\x81"},           // an unassigned byte comes back as itself
        {"a中", nullptr},               // CJK
        {"Ω", nullptr},                 // Greek
        {"a\xFF", nullptr},             // not UTF-8
        {"a\xC3", nullptr},             // cut sequence
        {"\xC0\xAF", nullptr},          // overlong '/'
        {"\xED\xA0\x80", nullptr},      // surrogate
        {"\xF4\x90\x80\x80", nullptr},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        const std::optional<std::string> exact = codepage::Utf8ToCp1252Exact(c.utf8);
        if (c.cp1252) {
            EXPECT_EQ(exact.value_or("(none)"), c.cp1252) << c.utf8;
        } else {
            EXPECT_FALSE(exact.has_value()) << c.utf8;
        }
    }
}

TEST(CodepagesTest, LetterCaseFoldsForAsciiLatin1AndCp1252Letters) {
    // The distance between the cases is not uniform: 0xC4 and 0xE4 lie 0x20 apart, 0x8A and 0x9A
    // only 0x10, and 0x9F pairs with 0xFF.
    EXPECT_TRUE(codepage::SameIgnoringCase("\xC4pfel\xDC\x8A\x9F", "\xE4PFEL\xFC\x9A\xFF"));
    // These two also lie 0x20 apart, so folding by distance alone would wrongly make them equal.
    EXPECT_FALSE(codepage::SameIgnoringCase("\xD7", "\xF7"));  // times and divide are no letters
    EXPECT_FALSE(codepage::SameIgnoringCase("\xDF", "ss"));
    EXPECT_FALSE(codepage::SameIgnoringCase("abc", "ab"));
}

TEST(CodepagesTest, OemTextsShowTheirUmlauts) {
    // "vollständiger" and "Briefstück" as the reference windows store them.
    EXPECT_EQ(codepage::Cp437ToUtf8("vollst\x84ndiger Brfst\x81"
                                    "ck"),
              "vollständiger Brfstück");
    EXPECT_EQ(codepage::Cp437ToUtf8("\xC4\xB3"), "─│");
}

TEST(CodepagesTest, Cp1252BecomesItsOemFormWhereCp437HasTheCharacter) {
    EXPECT_EQ(codepage::Cp1252ToCp437("Briefst\xFC"
                                      "ck \xE4\xF6\xDF \xC4\xD6\xDC"),
              "Briefst\x81"
              "ck \x84\x94\xE1 \x8E\x99\x9A");
    // The euro sign and the German quotation marks have no OEM form.
    EXPECT_EQ(codepage::Cp1252ToCp437("\x80\x84x\x93"), "??x?");
}

}  // namespace
