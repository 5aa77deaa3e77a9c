#include "platform/text/codepages.h"

#include <gtest/gtest.h>

namespace {

TEST(CodepagesTest, EveryCp1252ByteSurvivesTheRoundTrip) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
}

TEST(CodepagesTest, GermanLettersAndTheEuroSign) {
    EXPECT_EQ(platform::Cp1252ToUtf8("Stra\xDF"
                                     "e \xFC \x80"),
              "Straße ü €");
    EXPECT_EQ(platform::Utf8ToCp1252("Übersicht"),
              "\xDC"
              "bersicht");
}

TEST(CodepagesTest, CharactersOutsideCp1252AndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(platform::Utf8ToCp1252("a\u4E2Db"), "a?b");
    EXPECT_EQ(platform::Utf8ToCp1252("a\xC3"), "a?");
    EXPECT_EQ(platform::Utf8ToCp1252("\xE2\x82x"), "??x");
}

TEST(CodepagesTest, OemTextsShowTheirUmlauts) {
    // "vollständiger" and "Briefstück" as the reference windows store them.
    EXPECT_EQ(platform::Cp437ToUtf8("vollst\x84ndiger Brfst\x81"
                                    "ck"),
              "vollständiger Brfstück");
    EXPECT_EQ(platform::Cp437ToUtf8("\xC4\xB3"), "─│");
}

}  // namespace
