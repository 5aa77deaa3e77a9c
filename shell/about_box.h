// The about box "Über Velmaro".
#pragma once

#include "platform/types.h"

void RunAboutBox(WindowHandle owner);
intptr_t ABOUT(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second);
