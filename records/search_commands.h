// Bearbeiten, Suchen and Weitersuchen: the dialog SUCHEN asks what to find
// in the open collection; each hit opens the table at it, in the order of
// the search's key.
#pragma once

#include <cstdint>

#include "platform/types.h"

void SearchCommand(WindowHandle main_window);
// Goes on from the last hit; without one it is Suchen.
void SearchNextCommand(WindowHandle main_window);

intptr_t SUCHENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
