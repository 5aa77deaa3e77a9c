/*
 * Quote and Unquote are inverses: what one writes, the other reads back unchanged. Unquote moves
 * the caller's view past the closing quote only on success, so parsing can go on from there.
 */
#include "platform/scripted/quoting.h"

namespace platform {

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::optional<std::string> Unquote(std::string_view& input) {
    if (input.empty() || input.front() != '"') return std::nullopt;
    std::string text;
    for (size_t i = 1; i < input.size(); ++i) {
        const char c = input[i];
        if (c == '"') {
            // For `"ab" 7` the closing quote is at index 3, so four characters go and ` 7`
            // remains.
            input.remove_prefix(i + 1);
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, and reading on would leave the view.
        if (++i == input.size()) return std::nullopt;
        switch (input[i]) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    // The closing quote is missing; `input` is still as it was.
    return std::nullopt;
}

}  // namespace platform
