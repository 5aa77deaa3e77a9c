// The record dialogs of the Bearbeiten menu: entering new entries, editing
// them one at a time, and the table of 19 lines.
#pragma once

#include "platform/types.h"

void RunEntryDialog(WindowHandle main_window);
void RunEditingDialog(WindowHandle main_window);
void RunTableDialog(WindowHandle main_window);
// The table in the collection's step order, from the entry its cursor
// stands on (the first line, highlighted) when `start_at_cursor` is set.
void RunTableDialogAtCursor(WindowHandle main_window, bool start_at_cursor);

intptr_t EINGEBENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
intptr_t AUSGEBENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
intptr_t TABELLEDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
