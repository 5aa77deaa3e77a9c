// Report, Übersicht: the chart of the open collection, its entries and
// market value per condition and its market value per band of catalogue
// numbers, drawn into the dialog UEBERSICHT and printable.
#pragma once

#include "platform/types.h"

// Menu command 131, once the collection has passed the reports' refusals.
void OverviewCommand(WindowHandle main_window);

intptr_t UEBERSICHTDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
// The window class of the chart inside the dialog.
intptr_t UEBERSICHTPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);
