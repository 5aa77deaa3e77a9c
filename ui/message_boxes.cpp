/*
 * Shows the program's message boxes and finds the words for engine failures. The error,
 * information and question functions differ in owner, buttons and modality but all end in
 * ShowMessageBox. ShowEngineError takes its text from EngineErrorText, which tries the engine's
 * own table first and then the host failure texts.
 */
#include "ui/message_boxes.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "ui/host_failure_texts.h"
#include "ui/texts.h"

BoxAnswer ShowErrorBox(WindowHandle owner, std::string_view text, const char* caption) {
    return ShowMessageBox(owner, text, caption,
                          BoxStyle{BoxIcon::kStop, BoxButtons::kOk, BoxModality::kApplication});
}

// An owner that a running dialog keeps disabled stays disabled afterwards.
void ShowInformationBox(WindowHandle owner, std::string_view text, const char* caption) {
    // Read before the owner is disabled, so that the last step restores the earlier state and does
    // not enable a window a dialog had locked.
    const bool enabled = IsWindowEnabled(owner);
    EnableWindow(owner, false);
    ShowMessageBox(owner, text, caption,
                   BoxStyle{BoxIcon::kInformation, BoxButtons::kOk, BoxModality::kSystem});
    EnableWindow(owner, enabled);
}

namespace {

BoxAnswer Ask(std::string_view text, const char* caption, BoxButtons buttons, BoxDefault default_button) {
    return ShowMessageBox(FocusedWindow(), text, caption,
                          BoxStyle{BoxIcon::kStop, buttons, BoxModality::kApplication, default_button});
}

}  // namespace

bool AskQuestion(std::string_view text, const char* caption, BoxDefault default_button) {
    // Any answer other than Yes counts as a refusal.
    return Ask(text, caption, BoxButtons::kYesNo, default_button) == BoxAnswer::kYes;
}

bool AskQuestionAbout(const char* format, const char* name, const char* caption, BoxDefault default_button) {
    return AskQuestion(FormatText(format, name), caption, default_button);
}

BoxAnswer AskYesNoCancel(std::string_view text, const char* caption) {
    return Ask(text, caption, BoxButtons::kYesNoCancel, BoxDefault::kFirst);
}

std::string EngineErrorText(EngineStatus status) {
    // The unsigned 16-bit difference lets one comparison check both ends: 0xD005 gives 5, the
    // sixth text, while status 2 wraps to 0x3002, far past the 11 texts, and goes on to the host
    // failures.
    const uint16_t index = static_cast<uint16_t>(status - texts::kFirstEngineError);
    if (index < std::size(texts::kEngineErrorTexts)) return texts::kEngineErrorTexts[index];
    // A failure of the host is never passed over in silence.
    return HostFailureText(status).value_or("");
}

std::string FailureReason(EngineStatus status) {
    const std::string text = EngineErrorText(status);
    return text.empty() ? texts::kReasonUnknown : text;
}

int ShowEngineError(WindowHandle owner, EngineStatus status) {
    const std::string text = EngineErrorText(status);
    if (!text.empty()) return static_cast<int>(ShowErrorBox(owner, text, texts::kCaptionEngineError));
    // No box was shown, so the caller gets the wrapped difference in place of an answer.
    return static_cast<uint16_t>(status - texts::kFirstEngineError);
}
