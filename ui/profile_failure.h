// The notice that the profile could not be written: once a program run,
// however often a setting fails to reach it.
#pragma once

#include "platform/types.h"

void TellProfileNotWritten(WindowHandle owner);
