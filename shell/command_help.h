// The help page of each menu command, which F1 on its highlighted item shows.
#pragma once

#include <cstdint>

// The context number of the command's page; the main window's page for a
// command without one of its own, and when no item was highlighted.
uint32_t CommandHelpContext(int command);
