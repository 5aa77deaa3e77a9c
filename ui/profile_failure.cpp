/*
 * Reports an unwritable profile, either once per ProgramState or at every call.
 */
#include "ui/profile_failure.h"

#include "common/codepages.h"
#include "common/format_text.h"
#include "platform/profile.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

void TellProfileNotWritten(WindowHandle owner) {
    if (Program().profile_failure_told) return;
    // Set before the box opens, so a call made while it is showing returns at once.
    Program().profile_failure_told = true;
    ShowProfileNotWritten(owner);
}

void ShowProfileNotWritten(WindowHandle owner) {
    ShowErrorBox(owner, FormatText(texts::kProfileNotWritten, codepage::Utf8ToCp1252(ProfilePath()).c_str()),
                 texts::kCaptionWarning);
}
