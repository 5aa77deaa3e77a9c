/*
 * Passes help requests to the installed host, which must exist, and turns the owner handle into
 * its window, or null when there is none.
 */
#include "platform/help.h"

#include "platform/core/window_system.h"

using namespace platform;

void ShowHelpTopic(WindowHandle owner, const char* help_file, uint32_t context) {
    CurrentHost()->Help(HelpRequest::kTopic, Find(owner), help_file, context);
}

void ShowHelpContents(WindowHandle owner, const char* help_file) {
    CurrentHost()->Help(HelpRequest::kContents, Find(owner), help_file, 0);
}

void QuitHelp(WindowHandle owner, const char* help_file) {
    CurrentHost()->Help(HelpRequest::kQuit, Find(owner), help_file, 0);
}
