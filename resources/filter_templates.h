// The dialog FILTER_LISTEN, which names the filter file a stock list is
// filtered into.
#pragma once

#include "platform/templates.h"

namespace filter_dialog {
inline constexpr int kTargetName = 1301;
inline constexpr int kCreate = 1306;  // default button "anlegen"
inline constexpr int kCancel = 1307;
inline constexpr int kHelp = 1308;
inline constexpr int kEscape = 2;  // the command Escape sends
}  // namespace filter_dialog

extern const DialogTemplate FILTER_LISTEN;
