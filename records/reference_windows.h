// The code reference windows beside the Erhaltung and Kennzeichen fields:
// child windows that only paint the codes and their meanings.
#pragma once

#include "platform/types.h"

// The colour the next reference window paints with; the dialog sets it
// just before it creates the window.
extern Colour ReferenceColour;

intptr_t KENNUNGWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);
intptr_t KENNZEICHENWNDPROC(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);
