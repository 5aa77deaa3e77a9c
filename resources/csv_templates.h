// The CSV export's dialog CSVEXPORT: which of the two forms to write.
#pragma once

#include "platform/templates.h"

namespace csv_dialog {
// Two check boxes, one of them ticked at a time.
inline constexpr int kGermanForm = 1301;
inline constexpr int kInternationalForm = 1302;
inline constexpr int kRun = 1303;
inline constexpr int kCancel = 1304;
inline constexpr int kHelp = 1305;
}  // namespace csv_dialog

extern const DialogTemplate CSVEXPORT;
