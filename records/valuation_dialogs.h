// The dialogs that value the open collection: the shares of the catalogue
// price by condition (Sonstiges, Bewertung) and the chart of the collection
// (Report, Übersicht).
#pragma once

#include "platform/types.h"

void RunConditionWeightsDialog(WindowHandle main_window);

intptr_t BEWERTUNGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
