// The dialogs that find entries: SUCHEN, and FEHLNUMMERN with the missing
// and doubled numbers of a range and the search list made from the gaps.
#pragma once

#include "platform/templates.h"

namespace search_dialog {
// The kinds of search, one box each, in the order of SearchKind.
inline constexpr int kFirstKind = 801;
inline constexpr int kKindCount = 4;
inline constexpr int kTerm = 806;
inline constexpr int kSearch = 807;  // default button "suchen"
inline constexpr int kCancel = 808;
inline constexpr int kHelp = 809;
}  // namespace search_dialog

namespace missing_dialog {
inline constexpr int kVon = 701;
inline constexpr int kBis = 703;
// The box of Erhaltung digit d is kFirstCondition + d (d = 0 to 8).
inline constexpr int kFirstCondition = 710;
inline constexpr int kConditionCount = 9;
inline constexpr int kMissing = 720;  // default button "Fehlende"
inline constexpr int kDoubles = 721;
inline constexpr int kResult = 722;
inline constexpr int kList = 723;
inline constexpr int kExchange = 726;  // the search list's kind: Tausch or Ankauf
inline constexpr int kPurchase = 727;
inline constexpr int kWanted = 729;
inline constexpr int kListName = 731;
inline constexpr int kMakeList = 732;
inline constexpr int kEnd = 733;
inline constexpr int kHelp = 734;
}  // namespace missing_dialog

extern const DialogTemplate SUCHEN;
extern const DialogTemplate FEHLNUMMERN;
