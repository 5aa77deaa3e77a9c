// The field dialogs of printing (EXPORTWAHL) and text export (DATENWAHL),
// and the print abort dialog (AbortDlg).
#pragma once

#include "platform/templates.h"

namespace field_dialog {
// Check boxes in the order of the columns: Katalognummer, Kennung,
// Erhaltung, Menge, Katalogpreis, Einkaufspreis, Verkaufspreis, Kennzeichen.
inline constexpr int kFirstField = 1100;
inline constexpr int kFieldCount = 8;
inline constexpr int kRun = 1108;  // "drucken" or "übertragen"
inline constexpr int kCancel = 1109;
inline constexpr int kHelp = 1110;
}  // namespace field_dialog

namespace abort_dialog {
inline constexpr int kCancel = 2;  // default button
inline constexpr int kFileName = 550;
}  // namespace abort_dialog

extern const DialogTemplate EXPORTWAHL;
extern const DialogTemplate DATENWAHL;
extern const DialogTemplate AbortDlg;
