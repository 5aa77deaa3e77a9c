// The menu Listen: an own stock list is filtered by its trade marks into a
// filter file of one kind, named in the dialog FILTER_LISTEN.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "stamps/list_kind.h"

// Menu commands 150 to 153 with the four filter list kinds.
void FilterListCommand(ListKind kind);

intptr_t FILTERNDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
