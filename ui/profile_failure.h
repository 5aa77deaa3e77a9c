// The notice that the profile could not be written.
#pragma once

#include "platform/types.h"

// Once a program run, however often a setting kept in passing fails to reach it.
void TellProfileNotWritten(WindowHandle owner);
// Every time: for a setting the user asked to store.
void ShowProfileNotWritten(WindowHandle owner);
