/*
 * Builds the picture module's messages and sends each one to the screen or to a list.
 * ShowPictureError decides by `g_held`, which points to the list of the innermost living
 * HeldPictureMessages; ShowPictureMessage bypasses that test and always opens the box.
 */
#include "pictures/picture_messages.h"

#include <cstdarg>
#include <string>
#include <utility>

#include "common/format_text.h"
#include "platform/windows.h"

void ShowPictureRefusal(const char* name, PictureReadResult result, const PictureFacts& facts) {
    switch (result) {
        case PictureReadResult::kCannotOpen:
            ShowPictureError(texts::kPictureCannotOpen, name);
            return;
        case PictureReadResult::kTooLarge:
            ShowPictureError(texts::kPictureUnreadable, name,
                             FormatText(texts::kPictureReasonTooLarge, facts.width, facts.height,
                                        static_cast<int>(kMaxPicturePixels / 1000000))
                                 .c_str());
            return;
        case PictureReadResult::kUnknownFormat:
            ShowPictureError(texts::kPictureUnreadable, name, texts::kPictureReasonUnknownFormat);
            return;
        case PictureReadResult::kDamaged:
        case PictureReadResult::kOk:
            ShowPictureError(texts::kPictureUnreadable, name, texts::kPictureReasonDamaged);
            return;
    }
}

namespace {

// Where messages go while a HeldPictureMessages lives; null: to the screen.
std::vector<std::string>* g_held = nullptr;

}  // namespace

// Remembers the holder that was active before, so holders can nest; they must be destroyed in
// reverse order of creation.
HeldPictureMessages::HeldPictureMessages() : outer_(g_held) { g_held = &kept_; }

// Messages not fetched with Take by now are lost; they are not passed to the outer holder.
HeldPictureMessages::~HeldPictureMessages() { g_held = outer_; }

std::vector<std::string> HeldPictureMessages::Take() { return std::exchange(kept_, {}); }

void ShowPictureMessage(const std::string& text) {
    ShowMessageBox(0, text, nullptr, BoxStyle{BoxIcon::kWarning, BoxButtons::kOk, BoxModality::kApplication});
}

void ShowPictureError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    // The text is already formatted here, so a kept message does not depend on its arguments
    // living on.
    if (g_held != nullptr) {
        g_held->push_back(std::move(text));
    } else {
        ShowPictureMessage(text);
    }
}
