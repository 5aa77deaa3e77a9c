// The help service: a help file of topics, each found by its context number.
// hilfe.hlp is HTML with an anchor per context number (<a name="9201">) and
// one named "contents".
#pragma once

#include <cstdint>

#include "platform/types.h"

// The texts of the help window's buttons and search field (CP1252), which
// stay valid for the program's run.
struct HelpWindowTexts {
    const char* back = "<";
    const char* forward = ">";
    const char* find = "?";
};
void SetHelpWindowTexts(const HelpWindowTexts& texts);

// The help window shows the topic; Back and Forward go through the topics
// shown, Escape closes it, and its search field finds a text on the pages.
void ShowHelpTopic(WindowHandle owner, const char* help_file, uint32_t context);
void ShowHelpContents(WindowHandle owner, const char* help_file);
void QuitHelp(WindowHandle owner, const char* help_file);
