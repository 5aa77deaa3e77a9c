// The figures of the collection's chart: entries and market value per
// condition, market value per band of catalogue numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

#include "stamps/collection_overview.h"
#include "stamps/entry_steps.h"
#include "tests/stamps/stamp_core_test.h"

namespace {

// Checks the figures behind the collection's chart: how a range of catalogue numbers is cut into
// bands, and how entries and market value are summed by condition and by band. The first test
// works on plain numbers, while the others open a real collection and call OverviewOf on it. The
// summing test keeps its own sums in maps as it inserts, then compares them with the result, once
// for each step order it is given. An empty collection must still give a good result, with no
// bands.
TEST(NumberBandsTest, SplitTheRangeIntoTenBandsOrFewerWhenItIsSmall) {
    const struct {
        uint32_t lowest, highest, width;
        int count;
    } cases[] = {
        {1, 100, 10, 10}, {1, 101, 11, 10}, {5, 5, 1, 1},
        {1, 7, 1, 7},     {10, 29, 2, 10},  {0, 4294967295u, 429496730, 10},
    };
    // The width is the size of the range divided by ten and rounded up: 1 to 101 holds 101
    // numbers, so the bands are 11 wide. The full 32-bit range holds 4294967296 numbers, one more
    // than uint32_t can count, so a plain 32-bit size would wrap to 0.
    for (const auto& c : cases) {
        const NumberBands bands = NumberBands::Over(c.lowest, c.highest);
        EXPECT_EQ(bands.width, c.width) << c.lowest << "-" << c.highest;
        EXPECT_EQ(bands.count, c.count) << c.lowest << "-" << c.highest;
        EXPECT_EQ(bands.BandOf(c.lowest), 0);
        EXPECT_EQ(bands.BandOf(c.highest), c.count - 1);
        // The last band is cut off at the end of the range: for 1 to 101 the tenth band starts at
        // 100 and would run to 110, but ends at 101.
        EXPECT_EQ(bands.Last(c.count - 1), c.highest);
        EXPECT_EQ(bands.Last(0), c.lowest + c.width - 1 < c.highest ? c.lowest + c.width - 1 : c.highest);
    }
}

class CollectionOverviewTest : public StampCoreTest {};
class CollectionOverviewOrderTest : public CollectionOverviewTest,
                                    public testing::WithParamInterface<EntryOrder> {};

TEST_P(CollectionOverviewOrderTest, SumsEntriesAndMarketValuePerConditionAndPerBand) {
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "SAMMLUNG"));
    // Condition 4 doubles a value, and condition 8 leaves an entry counted but worth nothing.
    const ConditionWeights weights{{100, 50, 25, 40, 200, 10, 70, 30, 0}};
    std::mt19937 generator(9);
    const char* conditions[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", ""};
    std::map<int, std::pair<long, double>> by_condition;
    std::map<uint32_t, double> by_number;
    for (int i = 0; i < 200; ++i) {
        StampEntry entry{};
        const uint32_t number = 40 + static_cast<uint32_t>(generator() % 161);  // 40 to 200
        std::snprintf(entry.katalognummer, sizeof entry.katalognummer, "%u", number);
        const int c = static_cast<int>(generator() % 10);
        std::strcpy(entry.erhaltung, conditions[c]);
        const int menge = static_cast<int>(generator() % 4);
        std::snprintf(entry.menge, sizeof entry.menge, "%d", menge);
        std::snprintf(entry.katalogpreis, sizeof entry.katalogpreis, "%d.25",
                      static_cast<int>(generator() % 90));
        ASSERT_EQ(InsertEntry(collection_, entry), kDbOk);
        // Index 9 is the entry without a condition code. It has no weight in the table and counts
        // fully.
        const double share = c < 9 ? weights.percent[static_cast<size_t>(c)] / 100.0 : 1.0;
        const double value = std::atof(entry.katalogpreis) * menge * share;
        ++by_condition[c].first;
        by_condition[c].second += value;
        by_number[number] += value;
    }
    // Walked in any order the figures are the same.
    collection_.SetStepOrder(GetParam());
    const OverviewRun run = OverviewOf(collection_, weights);
    ASSERT_EQ(run.failure, kDbOk);
    EXPECT_EQ(run.overview.entries, 200);
    for (int c = 0; c < kOverviewConditions; ++c) {
        // A condition that no entry drew is created in the map as zero by this lookup, so it is
        // compared as well.
        EXPECT_EQ(run.overview.conditions[static_cast<size_t>(c)].entries, by_condition[c].first) << c;
        EXPECT_NEAR(run.overview.conditions[static_cast<size_t>(c)].value, by_condition[c].second, 1e-6) << c;
    }
    // The numbers drawn span 40 to 200 at most: bands a tenth of that wide.
    const uint32_t lowest = by_number.begin()->first, highest = by_number.rbegin()->first;
    // Adding 9 before the division rounds it up: 40 to 200 gives (161 + 9) / 10 = 17, and number
    // 200 then falls into band 160 / 17 = 9, the last one.
    const uint32_t width = (highest - lowest + 1 + 9) / 10;
    EXPECT_EQ(run.overview.bands.lowest, lowest);
    EXPECT_EQ(run.overview.bands.width, width);
    double bands[kNumberBands] = {};
    for (const auto& [number, value] : by_number) bands[(number - lowest) / width] += value;
    for (int b = 0; b < kNumberBands; ++b)
        EXPECT_NEAR(run.overview.band_values[static_cast<size_t>(b)], bands[b], 1e-6) << b;
}

INSTANTIATE_TEST_SUITE_P(StepOrders, CollectionOverviewOrderTest,
                         testing::Values(EntryOrder::kCatalogueNumber, EntryOrder::kKennung,
                                         EntryOrder::kErhaltung));

TEST_F(CollectionOverviewTest, AnEmptyCollectionHasNoBands) {
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "LEER"));
    const OverviewRun run = OverviewOf(collection_, DefaultConditionWeights());
    EXPECT_EQ(run.failure, kDbOk);
    EXPECT_EQ(run.overview.entries, 0);
    EXPECT_EQ(run.overview.bands.count, 0);
}

}  // namespace
