/*
 * Turns a trade into the strings that the dialog and the printout share, so both show the same
 * headings, amounts and totals. LineFields splits one line into seven fields; the dialog joins
 * them with tabs, while TradePrintLines sends them through PrintLine. Nothing is stored here: each
 * call works from the session, proposal or lines it is given.
 */
#include "output/trade_texts.h"

#include "common/format_text.h"
#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"
#include "ui/texts.h"

namespace {

// Titles and lines pass through this one format, which keeps the printed columns under their
// titles.
std::string PrintLine(const std::array<std::string, 7>& f) {
    return FormatText(texts::kTradePrintLine, f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(),
                      f[4].c_str(), f[5].c_str(), f[6].c_str());
}

}  // namespace

std::string SideHeading(const TradeSession& session, TradeSideKind side) {
    const bool get = side == TradeSideKind::kGet;
    if (session.partner.empty()) return get ? texts::kTradeGet : texts::kTradeGive;
    return FormatText(get ? texts::kTradeGetFrom : texts::kTradeGiveTo, session.partner.c_str());
}

std::array<std::string, 7> LineFields(const TradeLine& line) {
    return {std::to_string(line.number),   line.kennung,
            ErhaltungSymbol(line.offered), ErhaltungSymbol(line.wanted),
            std::to_string(line.quantity), PriceDisplay(line.katalogpreis),
            TotalAmount(line.value)};
}

std::string SideTotalsText(std::span<const TradeLine> side) {
    const TradeSideTotals totals = TotalsOf(side);
    // The wording is chosen by the total quantity, not by the number of lines.
    return FormatText(texts::kTradeSideTotals.For(totals.quantity), GroupedCount(totals.quantity).c_str(),
                      TotalAmount(totals.value).c_str());
}

std::string BalanceText(const TradeProposal& proposal) {
    return FormatText(texts::kTradeBalance, TotalAmount(Balance(proposal)).c_str());
}

std::string TradePrintTitles() {
    std::array<std::string, 7> titles;
    for (size_t i = 0; i < titles.size(); ++i) titles[i] = texts::kTradePrintTitles[i];
    return PrintLine(titles);
}

std::vector<std::string> TradePrintLines(const TradeSession& session) {
    std::vector<std::string> lines;
    for (const TradeSideKind side : {TradeSideKind::kGet, TradeSideKind::kGive}) {
        const std::vector<TradeLine>& traded =
            side == TradeSideKind::kGet ? session.proposal.get : session.proposal.give;
        lines.push_back(SideHeading(session, side));
        for (const TradeLine& line : traded) lines.push_back(PrintLine(LineFields(line)));
        lines.push_back(SideTotalsText(traded));
        // A blank line closes each side. A side without lines still prints its heading and totals:
        // one line to get and none to give make 4 + 3 + 1 = 8 printed lines.
        lines.emplace_back();
    }
    lines.push_back(BalanceText(session.proposal));
    return lines;
}
