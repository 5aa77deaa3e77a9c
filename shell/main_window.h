// The main window: its title picture, palette handling, context help, the
// help requests of the dialogs and shutting down. Menu commands are
// dispatched to RunMenuCommand.
#pragma once

#include "platform/types.h"

intptr_t MAINWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);
