// The shares of the catalogue price by condition, and the market value the
// value report sums with them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "stamps/condition_weights.h"
#include "stamps/entry_steps.h"
#include "stamps/value_totals.h"
#include "tests/stamps/stamp_core_test.h"

namespace {

// Checks how a typed share of the catalogue price is parsed, how a condition code picks its share,
// and how those shares enter the market value of a value report. The first three tests need no
// collection. The last one fills a collection with random entries, forms the catalogue and market
// sums on its own as it inserts, and compares them with SumValues for three kinds of report.
TEST(ConditionShareTest, TakesWholePercentagesUpToTheLargestOnly) {
    const struct {
        const char* text;
        std::optional<int> share;
    } cases[] = {
        {"0", 0},
        {"100", 100},
        {"999", 999},
        {"007", 7},
        {"", std::nullopt},
        {"1000", std::nullopt},
        {"-5", std::nullopt},
        {"5,5", std::nullopt},
        {" 5", std::nullopt},
        {"50%", std::nullopt},
    };
    // The comparison is between optionals, so a refused text must give no value at all; a share of
    // 0 would not match.
    for (const auto& c : cases) EXPECT_EQ(ParseConditionShare(c.text), c.share) << '"' << c.text << '"';
}

TEST(ConditionShareTest, AnEntryWithoutAConditionCodeCountsFully) {
    ConditionWeights weights{};
    weights.percent = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_DOUBLE_EQ(weights.ShareOf("0"), 0.1);
    EXPECT_DOUBLE_EQ(weights.ShareOf("8"), 0.9);
    // Only '3' is looked at, which picks the fourth share, 40 percent.
    EXPECT_DOUBLE_EQ(weights.ShareOf("31"), 0.4);  // the first character is the code
    EXPECT_DOUBLE_EQ(weights.ShareOf(""), 1.0);
    EXPECT_DOUBLE_EQ(weights.ShareOf("9"), 1.0);
}

TEST(ConditionShareTest, PresetsCountPostfrischFullyAndUsedAndDamagedLess) {
    const ConditionWeights presets = DefaultConditionWeights();
    EXPECT_EQ(presets.percent[0], 100);
    for (int code = 1; code <= 3; ++code) EXPECT_LT(presets.percent[static_cast<size_t>(code)], 100) << code;
    // The check is whether the optional holds a value, not what the value is, so a preset of 0
    // would pass too. It ties the presets to the range a user may type.
    for (const int share : presets.percent) EXPECT_TRUE(ParseConditionShare(std::to_string(share)));
}

class MarketValueTest : public StampCoreTest {};

// The report's market value against a sum formed here from the entries as made.
TEST_F(MarketValueTest, IsTheCatalogueValueOfEveryEntryWeightedByItsCondition) {
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "SAMMLUNG"));
    ConditionWeights weights{};
    // The shares differ from one another, so a code that picked its neighbour's share would shift
    // the sum; one lies above 100 and one is 0.
    weights.percent = {100, 75, 40, 55, 120, 35, 90, 65, 0};
    std::mt19937 generator(5);
    const char* conditions[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "", "9"};
    double expected_market = 0, expected_catalogue = 0;
    for (int i = 0; i < 300; ++i) {
        StampEntry entry{};
        std::snprintf(entry.katalognummer, sizeof entry.katalognummer, "%d",
                      1 + static_cast<int>(generator() % 50));
        // The last two texts, empty and "9", have no share in the table, so their entries enter
        // the market value at the full catalogue value.
        const char* condition = conditions[generator() % 11];
        std::strcpy(entry.erhaltung, condition);
        // Quantities run from -1 to 5. A negative one lowers both sums, and the report has to
        // follow.
        const int menge = static_cast<int>(generator() % 7) - 1;
        std::snprintf(entry.menge, sizeof entry.menge, "%d", menge);
        // The price is drawn in whole cents, so the text with two decimals holds it exactly: 1205
        // becomes "12.05" in the entry and 12.05 in the sum.
        const int cents = static_cast<int>(generator() % 100000);
        std::snprintf(entry.katalogpreis, sizeof entry.katalogpreis, "%d.%02d", cents / 100, cents % 100);
        ASSERT_EQ(InsertEntry(collection_, entry), kDbOk);
        const double value = cents / 100.0 * menge;
        const bool coded = condition[0] >= '0' && condition[0] <= '8';
        expected_catalogue += value;
        expected_market +=
            coded ? value * weights.percent[static_cast<size_t>(condition[0] - '0')] / 100.0 : value;
    }
    // Both kinds must give the same two sums. The second run also shows that summing starts over
    // from the first entry and does not go on where the last run ended.
    for (const ReportKind kind : {ReportKind::kAllValues, ReportKind::kCatalogueValue}) {
        StampEntry last{};
        const ValueReportRun run = SumValues(collection_, kind, weights, last);
        ASSERT_EQ(run.count, kDbOk);
        EXPECT_EQ(run.totals.entries, 300);
        EXPECT_NEAR(run.totals.catalogue, expected_catalogue, 1e-6);
        EXPECT_NEAR(run.totals.market, expected_market, 1e-6);
    }
    StampEntry last{};
    // A report on sale values alone leaves the market value at 0, although the collection has one.
    EXPECT_EQ(SumValues(collection_, ReportKind::kSaleValue, weights, last).totals.market, 0);
}

}  // namespace
