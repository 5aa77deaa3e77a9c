// Börse, Tauschvorschlag: the partner's offer and search lists and the own
// stock (or the own offer and search lists) are chosen, the trade worked
// out both ways and shown; single lines can be taken out, and the proposal
// printed and written as a CSV file to send. Every list is only read.
#pragma once

#include <string>

#include "platform/types.h"
#include "stamps/trade_proposal.h"

// Menu command 141.
void TradeProposalCommand();

// What the dialog shows and works on.
struct TradeSession {
    TradeProposal proposal;
    std::string partner;       // the partner's name from his offer list, may be empty
    std::string partner_list;  // the partner's offer list's path (CP1252), named in the printout
    std::string csv_name;      // where the CSV file goes by default (CP1252)
};

// The dialog TAUSCHVORSCHLAG over `session`, which it changes as lines are taken out.
void RunTradeDialog(WindowHandle owner, TradeSession& session);
intptr_t TAUSCHVORSCHLAGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
