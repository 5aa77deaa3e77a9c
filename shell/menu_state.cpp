/*
 * Brings the menu in line with the program's state by setting the graphics check mark and
 * rewriting each recent item from the current list.
 */
#include "shell/menu_state.h"

#include <string>
#include <vector>

#include "collections/recent_collections.h"
#include "platform/windows.h"
#include "ui/commands.h"
#include "ui/program_state.h"

namespace {

// "&1 /home/anna/DEUTSCH.ZBK": an "&" in the path stays an "&".
std::string RecentItemText(int index, const std::string& path) {
    std::string text(1, '&');
    text += std::to_string(index + 1);
    text += ' ';
    for (char c : path) {
        // A single & would mark the next letter as the shortcut: "/a&b" as the first item becomes
        // "&1 /a&&b".
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

}  // namespace

void ShowMenuState(WindowHandle main_window) {
    CheckMenuItem(main_window, command::kGraphicsSwitch, Program().graphics_on);
    const std::vector<std::string> recent = RecentCollections();
    for (int index = 0; index < command::kRecentCount; ++index) {
        const size_t at = static_cast<size_t>(index);
        // Items beyond the list get an empty text, which replaces a name shown before.
        SetMenuItemText(main_window, command::kRecentFirst + index,
                        at < recent.size() ? RecentItemText(index, recent[at]) : std::string());
    }
}
