// The dispatch of the main window's menu commands.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "ui/commands.h"

// Runs menu command `number` of the main window after its checks; numbers
// without a command are ignored.
void RunMenuCommand(WindowHandle main_window, int number);
