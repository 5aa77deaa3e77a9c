// The help service: a help file of topics, each found by its context number.
// hilfe.hlp is HTML with an anchor per context number (<a name="9201">) and
// one named "contents".
#pragma once

#include <cstdint>

#include "platform/types.h"

void ShowHelpTopic(WindowHandle owner, const char* help_file, uint32_t context);
void ShowHelpContents(WindowHandle owner, const char* help_file);
void QuitHelp(WindowHandle owner, const char* help_file);
