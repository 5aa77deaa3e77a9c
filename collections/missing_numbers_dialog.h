// Bearbeiten, Fehlende Nummern: the dialog FEHLNUMMERN lists the numbers
// of a range that the open collection lacks, or holds more than once under
// one condition, and writes the gaps as a search list for partners.
#pragma once

#include <cstdint>

#include "platform/types.h"

void MissingNumbersCommand(WindowHandle main_window);

intptr_t FEHLNUMMERNDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
