// The automatic numbering dialog AUTONUM.
#pragma once

#include "platform/templates.h"

namespace numbering_dialog {
inline constexpr int kVon = 350;
inline constexpr int kBis = 351;
// The check box of Erhaltung digit d is kFirstCondition + d (d = 0 to 8).
inline constexpr int kFirstCondition = 352;
inline constexpr int kConditionCount = 9;
inline constexpr int kRun = 361;
inline constexpr int kCancel = 324;
inline constexpr int kHelp = 326;
}  // namespace numbering_dialog

extern const DialogTemplate AUTONUM;
