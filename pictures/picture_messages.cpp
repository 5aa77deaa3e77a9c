#include "pictures/picture_messages.h"

#include <cstdarg>
#include <string>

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

void ShowPictureError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    ShowMessageBox(0, text, nullptr, BoxStyle{BoxIcon::kWarning, BoxButtons::kOk, BoxModality::kApplication});
}
