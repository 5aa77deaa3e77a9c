// The modeless dialog that lets the user cancel printing, and the abort
// procedure through which the printer lets messages through while it works.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Set by any command of the abort dialog; printing stops at its next check.
extern bool PrintAborted;

// Opens AbortDlg owned by `owner`, showing the chosen collection's name; 0 on failure.
WindowHandle OpenAbortDialog(WindowHandle owner);

// Handles the waiting messages while the user has not cancelled; non-zero
// to go on printing.
int ABORTPROC(DrawContext printer, int code);
intptr_t ABORTDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
