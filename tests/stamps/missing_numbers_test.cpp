// The missing numbers of a range, the doubles, and the search list made of
// the gaps, over real collections; the gaps are computed here on their own.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stamps/entry_checks.h"
#include "stamps/entry_steps.h"
#include "stamps/missing_numbers.h"
#include "stamps/stamp_dictionary.h"
#include "tests/stamps/stamp_core_test.h"

namespace {

using Held = std::vector<std::pair<uint32_t, char>>;  // number, Erhaltung code (0: none)

// One flag for each Erhaltung code '0' to '8', found at the code minus '0'.
constexpr ChosenConditions kEveryCondition{true, true, true, true, true, true, true, true, true};

class MissingNumbersTest : public StampCoreTest {
protected:
    // Makes or opens BESTAND and stores one record per pair, so a number listed twice is held
    // twice. A condition of 0 leaves the Erhaltung text empty, because the entry starts zeroed.
    void Hold(const Held& held) {
        ASSERT_NO_FATAL_FAILURE(Open(collection_, "BESTAND"));
        for (const auto& [number, condition] : held) {
            StampEntry entry{};
            std::strcpy(entry.katalognummer, std::to_string(number).c_str());
            entry.erhaltung[0] = condition;
            std::strcpy(entry.bild, NoPictureMarker);
            ASSERT_EQ(InsertEntry(collection_, entry), kDbOk);
        }
    }

    // The gaps as a set difference, without the engine.
    static std::vector<uint32_t> Gaps(const Held& held, uint32_t von, uint32_t bis,
                                      const ChosenConditions& counted) {
        std::set<uint32_t> present;
        for (const auto& [number, condition] : held) {
            // A stamp without a condition counts as held only when all nine conditions are
            // counted. Otherwise the code picks its flag, '3' for instance the one at index 3, so
            // codes must lie between '0' and '8'.
            const bool counts = condition == 0 ? counted == kEveryCondition : counted[condition - '0'];
            if (counts) present.insert(number);
        }
        std::vector<uint32_t> gaps;
        // The counter has 64 bits because bis may be 4294967295; a 32-bit counter would wrap to 0
        // there and the loop would never end.
        for (uint64_t n = von; n <= bis; ++n)
            if (!present.count(static_cast<uint32_t>(n))) gaps.push_back(static_cast<uint32_t>(n));
        return gaps;
    }
};

TEST_F(MissingNumbersTest, AreTheGapsOfTheRangeWhateverTheCollectionHolds) {
    // Sets the flag of code '0' alone, so a number held only as '3' or without a condition is
    // still missing.
    const ChosenConditions only_mint{true, false, false, false, false, false, false, false, false};
    const struct Case {
        const char* name;
        Held held;
        uint32_t von, bis;
        ChosenConditions counted;
    } cases[] = {
        {"none missing", {{1, '0'}, {2, '1'}, {3, '0'}}, 1, 3, kEveryCondition},
        {"all missing in an empty collection", {}, 5, 9, kEveryCondition},
        {"the range's edges held", {{10, '0'}, {14, '3'}}, 10, 14, kEveryCondition},
        {"beyond the largest number", {{1, '0'}, {2, '0'}}, 5, 8, kEveryCondition},
        {"below the smallest number", {{100, '0'}}, 1, 4, kEveryCondition},
        {"doubles and numbers outside the range",
         {{1, '0'}, {3, '0'}, {3, '2'}, {7, '0'}, {50, '0'}},
         2,
         8,
         kEveryCondition},
        {"only mint counts as held", {{1, '0'}, {2, '3'}, {3, '0'}, {3, '3'}, {4, 0}}, 1, 4, only_mint},
        {"a range of one number", {{6, '0'}}, 6, 6, kEveryCondition},
        {"the largest numbers there are", {{4294967294u, '0'}}, 4294967293u, 4294967295u, kEveryCondition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs files of its own. The collection is closed before its files are removed,
        // and without the removal Hold would open the old pair and add to the previous case's
        // entries.
        collection_.Close();
        std::filesystem::remove(Data("BESTAND"));
        std::filesystem::remove(Index("BESTAND"));
        ASSERT_NO_FATAL_FAILURE(Hold(c.held));
        const MissingNumbers missing = FindMissingNumbers(collection_, c.von, c.bis, c.counted);
        EXPECT_EQ(missing.failure, kDbOk);
        // With doubles and numbers outside the range, 1, 3, 3, 7 and 50 are held and 2 to 8 is
        // asked, which leaves 2, 4, 5, 6 and 8. With only mint counted, 1 and 3 are held in '0'
        // and the gaps of 1 to 4 are 2 and 4.
        EXPECT_EQ(missing.numbers, Gaps(c.held, c.von, c.bis, c.counted));
    }
}

TEST_F(MissingNumbersTest, ARangeTooWideToHoldIsRefusedAndTheWidestIsListed) {
    ASSERT_NO_FATAL_FAILURE(Hold({{7, '0'}}));
    const MissingNumbers widest = FindMissingNumbers(collection_, 1, kMostMissingNumbers, kEveryCondition);
    EXPECT_EQ(widest.failure, kDbOk);
    // The range from 1 holds exactly kMostMissingNumbers numbers, and the 7 in the collection is
    // the one not missing.
    EXPECT_EQ(widest.numbers.size(), kMostMissingNumbers - 1);
    // One number more than the limit is already refused, as is the largest possible end. The
    // refusal comes with an empty list and not with a shortened one.
    for (const uint32_t bis : {kMostMissingNumbers + 1, 4294967295u}) {
        const MissingNumbers refused = FindMissingNumbers(collection_, 1, bis, kEveryCondition);
        EXPECT_EQ(refused.failure, kDbIllegalParameter);
        EXPECT_TRUE(refused.numbers.empty());
    }
}

TEST_F(MissingNumbersTest, DoublesAreNumbersHeldTwiceUnderOneCondition) {
    ASSERT_NO_FATAL_FAILURE(
        Hold({{1, '0'}, {1, '0'}, {1, '1'}, {2, '3'}, {3, '5'}, {3, '5'}, {3, '5'}, {9, '0'}, {9, '0'}}));
    // Number 1 counts with its two '0' records, while its single '1' is no double. Number 3 is
    // held three times in '5', and count gives all three, not the surplus. The pair of 9 lies
    // outside 1 to 5.
    const Doubles doubles = FindDoubles(collection_, 1, 5);
    EXPECT_EQ(doubles.failure, kDbOk);
    ASSERT_EQ(doubles.entries.size(), 2u);
    EXPECT_EQ(doubles.entries[0].number, 1u);
    EXPECT_EQ(doubles.entries[0].condition, '0');
    EXPECT_EQ(doubles.entries[0].count, 2);
    EXPECT_EQ(doubles.entries[1].number, 3u);
    EXPECT_EQ(doubles.entries[1].condition, '5');
    EXPECT_EQ(doubles.entries[1].count, 3);
}

TEST_F(MissingNumbersTest, TheSearchListHoldsEveryGapAsAFilterListCarriesIt) {
    ASSERT_NO_FATAL_FAILURE(Hold({{2, '0'}, {4, '0'}}));
    const MissingNumbers missing = FindMissingNumbers(collection_, 1, 5, kEveryCondition);
    ASSERT_NO_FATAL_FAILURE(Open(second_, "SUCHE"));
    // The gaps 1, 3 and 5 go into a second collection, one entry each, while the first stays open.
    const SearchListRun run = StoreSearchList(second_, ListKind::kWantedToBuy, missing.numbers, '1');
    EXPECT_EQ(run.failure, kDbOk);
    EXPECT_EQ(run.stored, 3);

    std::vector<std::string> read;
    ASSERT_EQ(RewindEntries(second_), kDbOk);
    while (StepEntries(second_, 1).result == StepResult::kRead) {
        StampEntry entry{};
        ASSERT_EQ(LoadEntry(second_.Handle(), second_.Main(), entry), kDbOk);
        read.push_back(std::string(entry.katalognummer) + "/" + entry.erhaltung + "/" + entry.menge + "/" +
                       entry.kennzeichen + "/" + entry.bild);
    }
    // Each entry carries the condition passed to StoreSearchList. Menge and Kennzeichen are a
    // single blank and not empty, and the picture field holds the one byte F8.
    EXPECT_EQ(read, (std::vector<std::string>{"1/1/ / /\xF8", "3/1/ / /\xF8", "5/1/ / /\xF8"}));
}

}  // namespace
