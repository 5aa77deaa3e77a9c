// printf-style formatting into a string as long as the arguments need:
// texts that hold a path have no fixed length.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

[[gnu::format(printf, 1, 0)]] inline std::string FormatTextV(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.pop_back();
    return text;
}

[[gnu::format(printf, 1, 2)]] inline std::string FormatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    return text;
}
