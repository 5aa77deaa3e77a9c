// The two-way trade: which offers meet which wishes, in what quantity and
// at what market value; and reading the lists and stocks it is made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "stamps/entry_steps.h"
#include "stamps/trade_proposal.h"
#include "stamps/trade_reading.h"
#include "tests/stamps/stamp_core_test.h"
#include "tests/support/trade_model.h"

namespace {

// Matches offers with wishes, values the resulting lines, and reads such items from collections.
// MatchTrade is checked against hand-made cases and then against a model that trades single
// stamps, while MostTradable works out independently how many stamps can change hands at all.
// ProposeTrade applies the matching in both directions, and the reading tests show how stored
// records become TradeItems. The weights are percentages of the catalogue price, found by the
// Erhaltung digit, so "3" is worth 50 percent.
const ConditionWeights kWeights{{100, 60, 30, 50, 70, 40, 80, 60, 50}};

TradeItem Item(uint32_t number, const char* kennung, const char* erhaltung, long quantity,
               const char* price = "10.00") {
    return TradeItem{number, kennung, erhaltung, price, quantity};
}

// (number, kennung, offered, wanted) -> quantity.
using LineKey = std::tuple<uint32_t, std::string, std::string, std::string>;
// Adds up lines with the same stamp and conditions, so neither their order nor a split into
// several lines matters. Price and value are not part of the key and are checked elsewhere.
std::map<LineKey, long> Quantities(const std::vector<TradeLine>& lines) {
    std::map<LineKey, long> counted;
    for (const TradeLine& line : lines)
        counted[{line.number, line.kennung, line.offered, line.wanted}] += line.quantity;
    return counted;
}

TEST(ConditionMeetsTest, BetterGradesMeetWorseWishesAndKindsOfItemOnlyThemselves) {
    // Codes 0 to 3 are grades with 0 the best: an offered "0" meets a wished "3", but "3" does not
    // meet "0". From 4 on a code meets only itself, and an empty condition meets only an empty
    // one.
    const struct {
        const char* offered;
        const char* wanted;
        bool meets;
    } cases[] = {
        {"0", "0", true},  {"0", "3", true},  {"1", "2", true},  {"2", "1", false},
        {"3", "0", false}, {"4", "4", true},  {"0", "4", false}, {"4", "3", false},
        {"6", "7", false}, {"8", "8", true},  {"", "", true},    {"", "0", false},
        {"0", "", false},  {"31", "3", true}, {"x", "x", true},  {"x", "y", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConditionMeets(c.offered, c.wanted), c.meets) << c.offered << " for " << c.wanted;
}

struct MatchCase {
    const char* name;
    std::vector<TradeItem> offers;
    std::vector<TradeItem> wishes;
    std::map<LineKey, long> lines;
};

TEST(MatchTradeTest, ServesEachWishUpToBothQuantitiesInAConditionAskedOrBetter) {
    // Kennungen are compared with their letter case here, so "a" does not serve "A", although the
    // collection's key treats such texts as equal.
    const MatchCase cases[] = {
        {"nothing in common", {Item(1, "a", "0", 1)}, {Item(2, "a", "0", 1)}, {}},
        {"no offers", {}, {Item(1, "a", "0", 1)}, {}},
        {"no wishes", {Item(1, "a", "0", 1)}, {}, {}},
        {"another Kennung", {Item(1, "a", "0", 1)}, {Item(1, "A", "0", 1)}, {}},
        {"a condition worse than asked", {Item(1, "a", "3", 2)}, {Item(1, "a", "1", 1)}, {}},
        {"a condition better than asked",
         {Item(1, "a", "0", 2)},
         {Item(1, "a", "2", 1)},
         {{{1, "a", "0", "2"}, 1}}},
        {"fewer offered than sought",
         {Item(1, "a", "1", 2)},
         {Item(1, "a", "1", 5)},
         {{{1, "a", "1", "1"}, 2}}},
        {"fewer sought than offered",
         {Item(1, "a", "1", 5)},
         {Item(1, "a", "1", 2)},
         {{{1, "a", "1", "1"}, 2}}},
        {"records of one stamp count together",
         {Item(1, "a", "1", 1), Item(1, "a", "1", 1), Item(1, "a", "1", 1)},
         {Item(1, "a", "1", 1), Item(1, "a", "1", 1)},
         {{{1, "a", "1", "1"}, 2}}},
        {"the offer closest to the wish goes first",
         {Item(1, "a", "0", 1), Item(1, "a", "2", 1)},
         {Item(1, "a", "3", 1)},
         {{{1, "a", "2", "3"}, 1}}},
        {"the most demanding wish is served first",
         {Item(1, "a", "0", 1), Item(1, "a", "2", 1)},
         {Item(1, "a", "3", 1), Item(1, "a", "1", 1)},
         {{{1, "a", "0", "1"}, 1}, {{1, "a", "2", "3"}, 1}}},
        {"one number in several conditions",
         {Item(7, "a", "0", 2), Item(7, "a", "3", 1), Item(7, "a", "6", 1), Item(7, "b", "1", 1)},
         {Item(7, "a", "3", 3), Item(7, "a", "6", 2), Item(7, "b", "0", 1)},
         {{{7, "a", "3", "3"}, 1}, {{7, "a", "0", "3"}, 2}, {{7, "a", "6", "6"}, 1}}},
        {"covers meet only covers", {Item(1, "a", "0", 1), Item(1, "a", "5", 1)}, {Item(1, "a", "4", 1)}, {}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // In the case with several conditions, the wish for three "3" takes the one offered "3"
        // first and then two "0". The wish for two "6" gets the single one there is, and the "b"
        // in "1" is too poor for the wish "0".
        EXPECT_EQ(Quantities(MatchTrade(c.offers, c.wishes, kWeights)), c.lines);
    }
}

TEST(MatchTradeTest, ValuesEachLineByTheOfferedConditionAndBalancesTheSides) {
    const std::vector<TradeItem> partner_offers{Item(3, "a", "0", 2, "12.50"), Item(9, "", "3", 1, "4.00")};
    const std::vector<TradeItem> own_wishes{Item(3, "a", "1", 1), Item(9, "", "3", 4)};
    const std::vector<TradeItem> own_offers{Item(5, "b", "4", 1, "20.00")};
    const std::vector<TradeItem> partner_wishes{Item(5, "b", "4", 1)};
    const TradeProposal proposal =
        ProposeTrade({partner_offers, partner_wishes, own_offers, own_wishes}, kWeights);
    ASSERT_EQ(proposal.get.size(), 2u);
    // Two are offered but one is sought, so one is traded. Its value follows the offered "0" at
    // 100 percent, 12.50, and not the wished "1" at 60 percent.
    EXPECT_EQ(proposal.get[0], (TradeLine{3, "a", "0", "1", "12.50", 1, 12.50}));
    // Condition "3" weighs 50 percent, which makes 2.00 of 4.00.
    EXPECT_EQ(proposal.get[1], (TradeLine{9, "", "3", "3", "4.00", 1, 2.00}));
    ASSERT_EQ(proposal.give.size(), 1u);
    // Condition "4" weighs 70 percent, 14.00 of 20.00.
    EXPECT_DOUBLE_EQ(proposal.give[0].value, 14.00);
    EXPECT_EQ(TotalsOf(proposal.get).quantity, 2);
    // The balance is what we get less what we give, so a positive one is in our favour.
    EXPECT_DOUBLE_EQ(Balance(proposal), 14.50 - 14.00);
}

// --- against a model that trades stamp by stamp --------------------------------------------

using trade_model::Unit;

// Splits every item into as many single stamps as its quantity, because both the model and
// MostTradable assign stamps one by one.
std::vector<Unit> Units(const std::vector<TradeItem>& items) {
    std::vector<Unit> units;
    for (const TradeItem& item : items)
        for (long i = 0; i < item.quantity; ++i)
            units.push_back({item.number, item.kennung, item.erhaltung, item.katalogpreis});
    return units;
}

// The largest number of stamps any assignment trades (augmenting paths).
size_t MostTradable(const std::vector<TradeItem>& offers, const std::vector<TradeItem>& wishes) {
    const std::vector<Unit> offered = Units(offers), wanted = Units(wishes);
    // For each offered stamp the index of the wish that holds it, -1 while it is free.
    std::vector<int> taken_by(offered.size(), -1);
    // Looks for a stamp for wish w. If a fitting one is taken, it tries to move the wish holding
    // it to another stamp, and passes the freed one on. It is a std::function because a plain
    // lambda can't call itself by name.
    std::function<bool(size_t, std::vector<bool>&)> assign = [&](size_t w, std::vector<bool>& seen) {
        for (size_t o = 0; o < offered.size(); ++o) {
            if (seen[o] || offered[o].number != wanted[w].number || offered[o].kennung != wanted[w].kennung ||
                !trade_model::Meets(offered[o].erhaltung, wanted[w].erhaltung))
                continue;
            // Marked before the recursion, so one search visits no offer twice and must end.
            seen[o] = true;
            if (taken_by[o] < 0 || assign(static_cast<size_t>(taken_by[o]), seen)) {
                taken_by[o] = static_cast<int>(w);
                return true;
            }
        }
        return false;
    };
    size_t count = 0;
    for (size_t w = 0; w < wanted.size(); ++w) {
        // Each wish starts a new search with no offer visited; assignments made so far stay in
        // taken_by and may still be moved.
        std::vector<bool> seen(offered.size());
        // Adds 1 for a wish that found a stamp and 0 for one that did not. A wish once served
        // stays served, as moving it gives it another stamp.
        count += assign(w, seen);
    }
    return count;
}

std::vector<TradeItem> RandomItems(std::mt19937& generator) {
    const char* kennungen[] = {"a", "b"};
    const char* conditions[] = {"0", "1", "2", "3", "4", "6"};
    std::vector<TradeItem> items;
    for (int i = 0; i < 40; ++i) {
        // Only eight numbers and two Kennungen for 40 items, so offers and wishes meet often and
        // compete for the same stamps.
        const auto number = static_cast<uint32_t>(1 + generator() % 8);
        const char* kennung = kennungen[generator() % 2];
        const char* condition = conditions[generator() % 6];
        // One price per stamp, as one collector's lists carry it.
        char price[16];
        // The price depends on number and condition alone, so equal stamps have equal prices:
        // number 3 in condition "2" costs 3 * 3 + 2 = 11 and ends in .30, thus "11.30".
        std::snprintf(price, sizeof price, "%u.%u0", number * 3 + (condition[0] - '0'), number % 10);
        items.push_back(Item(number, kennung, condition, 1 + static_cast<long>(generator() % 3), price));
    }
    // Sorts by number only; the stable sort keeps the drawn order among items of one number.
    std::stable_sort(items.begin(), items.end(),
                     [](const TradeItem& a, const TradeItem& b) { return a.number < b.number; });
    return items;
}

TEST(MatchTradeTest, TradesWhatAStampByStampModelTradesAndAsMuchAsAnyAssignment) {
    // The fixed seed gives the same rounds on every run. The generator's sequence is laid down by
    // the standard, and the remainders taken from it are too, unlike the results of the library's
    // distributions.
    std::mt19937 generator(17);
    long traded = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const std::vector<TradeItem> offers = RandomItems(generator), wishes = RandomItems(generator);
        const std::vector<TradeLine> lines = MatchTrade(offers, wishes, kWeights);
        std::map<LineKey, long> expected;
        double expected_value = 0;
        for (const auto& [unit, wanted] : trade_model::Trade(Units(offers), Units(wishes))) {
            ++expected[{unit.number, unit.kennung, unit.erhaltung, wanted}];
            // The model yields single stamps, so each adds its own weighted price. The first
            // character of the condition serves as index, which holds because the drawn conditions
            // are all digits.
            expected_value += std::stod(unit.price) *
                              kWeights.percent[static_cast<size_t>(unit.erhaltung[0] - '0')] / 100.0;
        }
        EXPECT_EQ(Quantities(lines), expected);
        // Values are added up stamp by stamp here and by lines there, so the sums may differ in
        // the last bits.
        EXPECT_NEAR(TotalsOf(lines).value, expected_value, 1e-9);
        // Agreeing with the model is not enough: the quantity must also be the largest that any
        // assignment reaches.
        EXPECT_EQ(static_cast<size_t>(TotalsOf(lines).quantity), MostTradable(offers, wishes));
        traded += TotalsOf(lines).quantity;
    }
    EXPECT_GT(traded, 600) << "the rounds must trade for the comparison to mean something";
}

// --- reading lists and stocks ----------------------------------------------------------------

class TradeReadingTest : public StampCoreTest {
protected:
    void Add(StampCollection& collection, const char* number, const char* kennung, const char* erhaltung,
             const char* marks, const char* price) {
        StampEntry entry{};
        std::strcpy(entry.katalognummer, number);
        std::strcpy(entry.kennung, kennung);
        std::strcpy(entry.erhaltung, erhaltung);
        std::strcpy(entry.kennzeichen, marks);
        std::strcpy(entry.katalogpreis, price);
        // Every record gets the Menge 5, so that a quantity wrongly taken from it would stand out
        // from the counts of marks.
        std::strcpy(entry.menge, "5");
        ASSERT_EQ(InsertEntry(collection, entry), kDbOk);
    }
};

TEST_F(TradeReadingTest, AStockOffersAndSeeksOncePerLetterAndAListOncePerRecord) {
    ASSERT_NO_FATAL_FAILURE(Open(collection_, "BESTAND"));
    // "TTG" offers the stamp twice and seeks it once, so this record must appear among the offers
    // and the wishes. The "V" of number 10 belongs to neither mark asked for below.
    Add(collection_, "20", "a", "1", "TTG", "3.00");
    Add(collection_, "10", "b", "0", "V", "1.00");
    Add(collection_, "30", "", "3", "G", "2.50");
    std::vector<TradeItem> offers, wishes;
    ASSERT_EQ(ReadStockItems(collection_, TradeMark::kOfferForExchange, TradeMark::kWantedInExchange, offers,
                             wishes),
              kDbOk);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].number, 20u);
    EXPECT_EQ(offers[0].quantity, 2);  // the Menge is the holding, not the offer
    EXPECT_EQ(offers[0].katalogpreis, "3.00");
    ASSERT_EQ(wishes.size(), 2u);
    EXPECT_EQ(wishes[0].number, 20u);
    EXPECT_EQ(wishes[1].number, 30u);
    EXPECT_EQ(wishes[1].erhaltung, "3");

    std::vector<TradeItem> listed;
    // Read as a list, every record counts as one stamp whatever its marks and Menge, so number 10
    // is now included. The items come by catalogue number, although 20 was stored first.
    ASSERT_EQ(ReadListItems(collection_, listed), kDbOk);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].number, 10u);
    for (const TradeItem& item : listed) EXPECT_EQ(item.quantity, 1);
}

TEST(TradeListKindsTest, OfferListsOfferAndSearchListsSeek) {
    EXPECT_TRUE(OffersStamps(ListKind::kOfferForSale));
    EXPECT_TRUE(OffersStamps(ListKind::kOfferForExchange));
    EXPECT_FALSE(OffersStamps(ListKind::kWantedInExchange));
    // The own stock is neither an offer list nor a search list, so both questions are answered
    // with no.
    EXPECT_FALSE(OffersStamps(ListKind::kOwnStock));
    EXPECT_TRUE(SeeksStamps(ListKind::kWantedInExchange));
    EXPECT_TRUE(SeeksStamps(ListKind::kWantedToBuy));
    EXPECT_FALSE(SeeksStamps(ListKind::kOfferForSale));
    EXPECT_FALSE(SeeksStamps(ListKind::kOwnStock));
}

}  // namespace
