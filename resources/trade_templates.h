// The trade proposal TAUSCHVORSCHLAG: what the user gets and gives, each
// side a list with its totals, the balance, and where the CSV file goes.
#pragma once

#include "platform/templates.h"

namespace trade_dialog {
inline constexpr int kGetHeading = 1500;
inline constexpr int kGetList = 1501;
inline constexpr int kGetTotals = 1502;
inline constexpr int kGetRemove = 1503;
inline constexpr int kGiveHeading = 1510;
inline constexpr int kGiveList = 1511;
inline constexpr int kGiveTotals = 1512;
inline constexpr int kGiveRemove = 1513;
inline constexpr int kBalance = 1520;
inline constexpr int kCsvName = 1522;
inline constexpr int kPrint = 1530;
inline constexpr int kWriteCsv = 1531;
inline constexpr int kClose = 1532;
inline constexpr int kHelp = 1533;
// The list lines' tab stops, in dialog units.
inline constexpr int kTabDistance = 38;
}  // namespace trade_dialog

extern const DialogTemplate TAUSCHVORSCHLAG;
