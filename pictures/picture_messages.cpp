#include "pictures/picture_messages.h"

#include <cstdarg>
#include <string>

#include "common/format_text.h"
#include "platform/windows.h"

void ShowPictureError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    ShowMessageBox(0, text, nullptr, BoxStyle{BoxIcon::kWarning, BoxButtons::kOk, BoxModality::kApplication});
}
