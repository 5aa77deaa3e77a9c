/*
 * Keeps the help window's texts and hands help requests to the host, with the owner's handle
 * looked up as a window. A host must be installed before a request is made. Only a topic request
 * carries a context number; the others pass 0.
 */
#include "platform/help.h"

#include "platform/core/help_texts.h"
#include "platform/core/window_system.h"

using namespace platform;

namespace {

HelpWindowTexts g_texts;

}  // namespace

const HelpWindowTexts& platform::HelpTexts() { return g_texts; }

void SetHelpWindowTexts(const HelpWindowTexts& texts) { g_texts = texts; }

void ShowHelpTopic(WindowHandle owner, const char* help_file, uint32_t context) {
    CurrentHost()->Help(HelpRequest::kTopic, Find(owner), help_file, context);
}

void ShowHelpContents(WindowHandle owner, const char* help_file) {
    CurrentHost()->Help(HelpRequest::kContents, Find(owner), help_file, 0);
}

void QuitHelp(WindowHandle owner, const char* help_file) {
    CurrentHost()->Help(HelpRequest::kQuit, Find(owner), help_file, 0);
}
