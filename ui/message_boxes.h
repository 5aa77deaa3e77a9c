// The program's message boxes: the three kinds every step uses, and the
// error box of an engine status.
#pragma once

#include <string>
#include <string_view>

#include "common/format_text.h"
#include "engine/db.h"
#include "platform/windows.h"

// Error box: stop icon, application-modal, owned by `owner`, which stays
// enabled. Returns the box's answer.
BoxAnswer ShowErrorBox(WindowHandle owner, std::string_view text, const char* caption);

// Information box: the owner is disabled, the box shown (information icon,
// system-modal, owned by `owner`), the owner enabled again unless it was
// disabled before (the main window under a dialog).
void ShowInformationBox(WindowHandle owner, std::string_view text, const char* caption);

// Question box: stop icon, Yes and No, owned by the window that has the
// focus; Enter presses `default_button`. True only for Yes.
bool AskQuestion(std::string_view text, const char* caption, BoxDefault default_button);
// The same for a question about one file: `format` takes its name for %s.
bool AskQuestionAbout(const char* format, const char* name, const char* caption, BoxDefault default_button);
// The same with Yes, No and Cancel; Enter presses Yes.
BoxAnswer AskYesNoCancel(std::string_view text, const char* caption);

// The text ShowEngineError shows for `status`; empty for a status it shows
// no box for.
std::string EngineErrorText(EngineStatus status);
// The reason a message names for a failure: EngineErrorText, or "Ursache
// unbekannt." for a status it has no text for.
std::string FailureReason(EngineStatus status);
// For a status from 0xD000 to 0xD00A, and for every status of a host
// failure (the engine's kSys... codes, any other with the host's reason):
// the error box with its text and the caption "Dateifehler", owned by
// `owner`; the result is the box's answer. Any other status shows nothing;
// the result is the status minus 0xD000 (16-bit wrap-around).
int ShowEngineError(WindowHandle owner, EngineStatus status);
