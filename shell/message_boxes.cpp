/*
 * Shows the message boxes and turns an engine status into one. Questions belong to the focused
 * window, the other boxes to the owner the caller names. ShowEngineError tries the table of engine
 * texts first, then the texts for host failures.
 */
#include "shell/message_boxes.h"

#include <iterator>

#include "shell/host_failure_texts.h"
#include "shell/texts.h"

EngineStatus LastEngineStatus = 0;

BoxAnswer ShowErrorBox(WindowHandle owner, std::string_view text, const char* caption) {
    return ShowMessageBox(owner, text, caption,
                          BoxStyle{BoxIcon::kStop, BoxButtons::kOk, BoxModality::kApplication});
}

void ShowInformationBox(WindowHandle owner, std::string_view text, const char* caption) {
    // The owner takes no input while the box is up; afterwards it is enabled even if it was
    // disabled before.
    EnableWindow(owner, false);
    ShowMessageBox(owner, text, caption,
                   BoxStyle{BoxIcon::kInformation, BoxButtons::kOk, BoxModality::kSystem});
    EnableWindow(owner, true);
}

namespace {

BoxAnswer Ask(std::string_view text, const char* caption, BoxButtons buttons) {
    return ShowMessageBox(FocusedWindow(), text, caption,
                          BoxStyle{BoxIcon::kStop, buttons, BoxModality::kApplication});
}

}  // namespace

bool AskQuestion(std::string_view text, const char* caption) {
    return Ask(text, caption, BoxButtons::kYesNo) == BoxAnswer::kYes;
}

BoxAnswer AskYesNoCancel(std::string_view text, const char* caption) {
    return Ask(text, caption, BoxButtons::kYesNoCancel);
}

int ShowEngineError(WindowHandle owner, EngineStatus status) {
    // Unsigned 16-bit arithmetic folds both range checks into one: a status one below
    // kFirstEngineError gives 65535, which lies past the table.
    const uint16_t index = static_cast<uint16_t>(status - texts::kFirstEngineError);
    if (index < std::size(texts::kEngineErrorTexts))
        return static_cast<int>(
            ShowErrorBox(owner, texts::kEngineErrorTexts[index], texts::kCaptionEngineError));
    // A failure of the host is never passed over in silence.
    if (const std::optional<std::string> text = HostFailureText(status))
        return static_cast<int>(ShowErrorBox(owner, *text, texts::kCaptionEngineError));
    // No box was shown; the caller gets the distance from kFirstEngineError in place of a box
    // answer.
    return index;
}
