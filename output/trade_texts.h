// The trade proposal as the dialog shows it and the printout prints it:
// the sides' headings, a line's fields, the totals and the balance.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "output/trade_proposal.h"

enum class TradeSideKind { kGet, kGive };

std::string SideHeading(const TradeSession& session, TradeSideKind side);
// Katalognummer, Kennung, Erhaltung, gesucht, Menge, Kat-Preis, Marktwert.
std::array<std::string, 7> LineFields(const TradeLine& line);
std::string SideTotalsText(std::span<const TradeLine> side);
std::string BalanceText(const TradeProposal& proposal);

// The printout: the columns' titles for each page's header, and the lines
// below it in the order they are printed.
std::string TradePrintTitles();
std::vector<std::string> TradePrintLines(const TradeSession& session);
