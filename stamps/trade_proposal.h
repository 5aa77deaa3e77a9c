// A two-way trade worked out from exchanged lists: what the user can get
// (the partner's offers that he seeks) and what he can give (his offers
// that the partner seeks), each line with its quantity and market value,
// and the balance of the two sides.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stamps/condition_weights.h"

// One stamp as a list offers or seeks it. The quantity is how often the
// list names it: a filter list names a stamp once per trading mark, so an
// own stock entry counts once per letter that selects it, as the list
// made from it would.
struct TradeItem {
    uint32_t number = 0;
    std::string kennung;
    std::string erhaltung;
    std::string katalogpreis;  // as stored
    long quantity = 0;
};

// Whether a stamp in the condition `offered` meets a wish for `wanted`. The
// grades of a loose stamp rank postfrisch (0) above hinged (1) above
// ungummed (2) above used (3), and a better grade meets a wish for a worse
// one. The other codes (Brief, Briefstück, FDC, ETB, Ganzsache) are kinds
// of item, not grades: each meets only itself. The code is the Erhaltung's
// first character; an Erhaltung without one meets only the same text.
bool ConditionMeets(std::string_view offered, std::string_view wanted);

// Part of one offer that meets part of one wish.
struct TradeLine {
    uint32_t number = 0;
    std::string kennung;
    std::string offered;       // the Erhaltung that changes hands
    std::string wanted;        // the Erhaltung the wish asked for
    std::string katalogpreis;  // the offered stamp's
    long quantity = 0;
    double value = 0;  // market value of the quantity, by the offered condition

    bool operator==(const TradeLine&) const = default;
};

// The offers that meet the wishes, both in catalogue-number order (as a
// list is read): the same stamp's entries of one list are counted
// together; the most demanding wishes are served first, each from the
// offer closest to the condition asked, up to the quantities on both
// sides. Lines come in catalogue-number order.
std::vector<TradeLine> MatchTrade(std::span<const TradeItem> offers, std::span<const TradeItem> wishes,
                                  const ConditionWeights& weights);

struct TradeProposal {
    std::vector<TradeLine> get;   // the partner's offers the user seeks
    std::vector<TradeLine> give;  // the user's offers the partner seeks
};

struct TradeLists {
    std::span<const TradeItem> partner_offers;
    std::span<const TradeItem> partner_wishes;
    std::span<const TradeItem> own_offers;
    std::span<const TradeItem> own_wishes;
};

// Both sides at once. The partner's run on the lists the user sent gives
// the mirror: his `get` is this `give`, and back.
TradeProposal ProposeTrade(const TradeLists& lists, const ConditionWeights& weights);

struct TradeSideTotals {
    long quantity = 0;
    double value = 0;
};
TradeSideTotals TotalsOf(std::span<const TradeLine> side);
// What the user gets less what he gives, in market value.
inline double Balance(const TradeProposal& proposal) {
    return TotalsOf(proposal.get).value - TotalsOf(proposal.give).value;
}
