/*
 * Works out which offers can serve which wishes and what the traded stamps are worth. MatchTrade
 * merges two lists sorted by catalogue number and hands each number found in both to MatchGroup,
 * which adds up equal stamps and deals the offers out wish by wish. ProposeTrade runs this once
 * for each direction, and TotalsOf sums the resulting lines.
 */
#include "stamps/trade_proposal.h"

#include <algorithm>
#include <optional>

#include "stamps/entry_checks.h"
#include "stamps/number_texts.h"

namespace {

std::optional<int> ConditionCode(std::string_view erhaltung) {
    if (erhaltung.empty() || !IsConditionCode(erhaltung[0])) return std::nullopt;
    return erhaltung[0] - '0';
}

constexpr int kWorstGrade = 3;  // o; the codes above are kinds of item

bool IsGrade(std::optional<int> code) { return code && *code <= kWorstGrade; }

// The same stamp of one list, counted together; `left` is what is not yet traded.
struct Holding {
    // Points into the caller's list, which must stay unchanged while the group is matched.
    const TradeItem* item;
    long left;
};

// Entries with equal Kennung and Erhaltung become one holding that keeps the first entry as its
// item. Quantities 2 and 3 give one holding of 5, and the first entry's catalogue price then
// values all five.
std::vector<Holding> CountedTogether(std::span<const TradeItem> group) {
    std::vector<Holding> holdings;
    for (const TradeItem& item : group) {
        if (item.quantity <= 0) continue;
        const auto same = std::find_if(holdings.begin(), holdings.end(), [&](const Holding& h) {
            return h.item->kennung == item.kennung && h.item->erhaltung == item.erhaltung;
        });
        if (same == holdings.end()) {
            holdings.push_back({&item, item.quantity});
        } else {
            same->left += item.quantity;
        }
    }
    return holdings;
}

// How demanding a wish is: a better grade asked for leaves fewer offers,
// so it is served first. Kinds of item and texts without a code compete
// with no other wish.
int Demand(const TradeItem& wish) {
    const std::optional<int> code = ConditionCode(wish.erhaltung);
    return IsGrade(code) ? *code : kWorstGrade + 1;
}

// How far an offer that meets the wish lies from the condition asked.
int Distance(const TradeItem& offer, const TradeItem& wish) {
    if (offer.erhaltung == wish.erhaltung) return 0;
    const std::optional<int> offered = ConditionCode(offer.erhaltung), wanted = ConditionCode(wish.erhaltung);
    // An identical text gives 0 and an equal grade with a different text gives 1. For a wish "3",
    // an offer "2" gives 1+3-2 = 2 and "0" gives 4, so the best stamps are given away last. The
    // result is not negative, because only offers that passed ConditionMeets are measured.
    return IsGrade(offered) && IsGrade(wanted) ? 1 + *wanted - *offered : 0;
}

// One catalogue number's offers and wishes.
void MatchGroup(std::span<const TradeItem> offer_group, std::span<const TradeItem> wish_group,
                const ConditionWeights& weights, std::vector<TradeLine>& lines) {
    std::vector<Holding> offers = CountedTogether(offer_group);
    std::vector<Holding> wishes = CountedTogether(wish_group);
    // With a single offer "0" and wishes "3" and "0", the wish for "0" gets it, as the other could
    // also be met by lesser stamps. Equal wishes keep their list order.
    std::stable_sort(wishes.begin(), wishes.end(), [](const Holding& a, const Holding& b) {
        if (a.item->kennung != b.item->kennung) return a.item->kennung < b.item->kennung;
        return Demand(*a.item) < Demand(*b.item);
    });
    for (Holding& wish : wishes) {
        // The pointers stay valid because offers neither grows nor is reordered while the wishes
        // are served.
        std::vector<Holding*> meeting;
        for (Holding& offer : offers)
            if (offer.item->kennung == wish.item->kennung &&
                ConditionMeets(offer.item->erhaltung, wish.item->erhaltung))
                meeting.push_back(&offer);
        std::stable_sort(meeting.begin(), meeting.end(), [&](const Holding* a, const Holding* b) {
            return Distance(*a->item, *wish.item) < Distance(*b->item, *wish.item);
        });
        for (Holding* offer : meeting) {
            const long quantity = std::min(offer->left, wish.left);
            // Either an earlier wish has used up this offer or this wish is already filled;
            // neither makes a line.
            if (quantity == 0) continue;
            offer->left -= quantity;
            wish.left -= quantity;
            const TradeItem& item = *offer->item;
            // The weight follows the condition that changes hands, not the one asked for: a "0"
            // given for a wish "3" is valued as "0".
            const double price =
                WeightedPrice(weights, item.erhaltung.c_str(), PriceValue(item.katalogpreis.c_str()));
            lines.push_back({item.number, item.kennung, item.erhaltung, wish.item->erhaltung,
                             item.katalogpreis, quantity, price * static_cast<double>(quantity)});
        }
    }
}

// The end of the run of items with the catalogue number of items[from].
size_t GroupEnd(std::span<const TradeItem> items, size_t from) {
    // For a valid start the result lies beyond it, which keeps the merge in MatchTrade moving
    // forward.
    size_t end = from;
    while (end < items.size() && items[end].number == items[from].number) ++end;
    return end;
}

}  // namespace

bool ConditionMeets(std::string_view offered, std::string_view wanted) {
    const std::optional<int> offered_code = ConditionCode(offered), wanted_code = ConditionCode(wanted);
    if (IsGrade(offered_code) && IsGrade(wanted_code)) return *offered_code <= *wanted_code;
    // A text with a code never meets one without, nor a grade a kind of item: "4" meets neither
    // "3" nor "5".
    if (offered_code || wanted_code) return offered_code == wanted_code;
    return offered == wanted;
}

std::vector<TradeLine> MatchTrade(std::span<const TradeItem> offers, std::span<const TradeItem> wishes,
                                  const ConditionWeights& weights) {
    std::vector<TradeLine> lines;
    size_t o = 0, w = 0;
    // Both lists must ascend by number, or matches are passed over. With offers 5, 5, 9 and wishes
    // 7, 9, both fives are skipped, then the 7, and the nines are matched. What remains when one
    // list ends has no partner.
    while (o < offers.size() && w < wishes.size()) {
        if (offers[o].number < wishes[w].number) {
            o = GroupEnd(offers, o);
        } else if (wishes[w].number < offers[o].number) {
            w = GroupEnd(wishes, w);
        } else {
            const size_t offers_end = GroupEnd(offers, o), wishes_end = GroupEnd(wishes, w);
            MatchGroup(offers.subspan(o, offers_end - o), wishes.subspan(w, wishes_end - w), weights, lines);
            o = offers_end;
            w = wishes_end;
        }
    }
    return lines;
}

TradeProposal ProposeTrade(const TradeLists& lists, const ConditionWeights& weights) {
    return {MatchTrade(lists.partner_offers, lists.own_wishes, weights),
            MatchTrade(lists.own_offers, lists.partner_wishes, weights)};
}

TradeSideTotals TotalsOf(std::span<const TradeLine> side) {
    TradeSideTotals totals;
    for (const TradeLine& line : side) {
        totals.quantity += line.quantity;
        totals.value += line.value;
    }
    return totals;
}
