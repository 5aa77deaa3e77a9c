// A trade proposal as a CSV file to send: a header line, one line per
// traded part with its direction ("erhalten" for what the user gets,
// "abgeben" for what he gives), then the totals of both sides and the
// balance. Texts and amounts as the collection's CSV export writes them.
#pragma once

#include <string>

#include "stamps/csv_form.h"
#include "stamps/trade_proposal.h"

// The whole file, byte-order mark included where the form has one.
std::string TradeProposalCsv(const TradeProposal& proposal, CsvForm form);
