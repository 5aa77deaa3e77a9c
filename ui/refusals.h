// Refusals that every floor of dialogs shares.
#pragma once

#include "platform/types.h"

// True, after telling the user, when the open collection cannot be changed.
bool RefuseChangeIfReadOnly(WindowHandle owner);
