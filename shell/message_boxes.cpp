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
    EnableWindow(owner, false);
    ShowMessageBox(owner, text, caption,
                   BoxStyle{BoxIcon::kInformation, BoxButtons::kOk, BoxModality::kSystem});
    EnableWindow(owner, true);
}

bool AskQuestion(std::string_view text, const char* caption) {
    return ShowMessageBox(FocusedWindow(), text, caption,
                          BoxStyle{BoxIcon::kStop, BoxButtons::kYesNo, BoxModality::kApplication}) ==
           BoxAnswer::kYes;
}

std::string EngineErrorText(EngineStatus status) {
    const uint16_t index = static_cast<uint16_t>(status - texts::kFirstEngineError);
    if (index < std::size(texts::kEngineErrorTexts)) return texts::kEngineErrorTexts[index];
    // A failure of the host is never passed over in silence.
    return HostFailureText(status).value_or("");
}

int ShowEngineError(WindowHandle owner, EngineStatus status) {
    const std::string text = EngineErrorText(status);
    if (!text.empty()) return static_cast<int>(ShowErrorBox(owner, text, texts::kCaptionEngineError));
    return static_cast<uint16_t>(status - texts::kFirstEngineError);
}
