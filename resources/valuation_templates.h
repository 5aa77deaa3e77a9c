// The dialogs that value the open collection: the condition weights
// BEWERTUNG and the chart UEBERSICHT.
#pragma once

#include "platform/templates.h"

namespace weights_dialog {
// The share of condition code d stands in field kFirstShare + d (d = 0 to 8).
inline constexpr int kFirstShare = 1400;
inline constexpr int kSave = 1410;
inline constexpr int kPresets = 1411;
inline constexpr int kCancel = 1412;
inline constexpr int kHelp = 1413;
}  // namespace weights_dialog

namespace overview_dialog {
inline constexpr int kChart = 1600;
inline constexpr int kPrint = 1601;
inline constexpr int kClose = 1602;
inline constexpr int kHelp = 1603;
// The window class that draws the chart.
inline constexpr const char* kChartClass = "Uebersicht";
}  // namespace overview_dialog

extern const DialogTemplate BEWERTUNG;
extern const DialogTemplate UEBERSICHT;
