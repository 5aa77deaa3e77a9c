/*
 * Formats a message into a fixed buffer and shows it; vsnprintf ends a cut text with a zero as
 * well.
 */
#include "pictures/picture_messages.h"

#include <cstdarg>
#include <cstdio>

#include "platform/windows.h"

void ShowPictureError(const char* format, ...) {
    char text[kPictureMessageSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ShowMessageBox(0, text, nullptr, BoxStyle{BoxIcon::kWarning, BoxButtons::kOk, BoxModality::kApplication});
}
