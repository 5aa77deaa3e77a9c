// Scripts of user actions, one a line; '#' starts a comment. A line that
// cannot be read becomes an action whose `error` tells why, so that it is
// reported when the run reaches it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"

namespace platform {

enum class Verb : uint8_t {
    kMenu,
    // menuhelp N: F1 while the menu is open with command N highlighted.
    kMenuHelp,
    // menukeys LETTERS: Alt and the underlined letters, one a menu level.
    kMenuKeys,
    // menustate N: opens the menu and records the item's text and check mark.
    kMenuState,
    // focused: records the control the keyboard reaches.
    kFocused,
    // place ID: records the screen rectangle of the topmost dialog (0), of
    // one of its controls or of a window it owns.
    kPlace,
    // drop "name": a file dropped on the main window.
    kDrop,
    kType,
    kFocus,
    kClick,
    kCheck,
    kSelect,
    kDoubleClick,
    // dblclickat ID X Y: a double click at X, Y of the client area of
    // control ID of the topmost dialog, or of that dialog for 0.
    kDoubleClickAt,
    kKey,
    kLeftClick,
    kAnswer,
    kDump,
    kCaption,
    kSnapshot,
    kChangeDirectory,
    kQuit,
    // wait N: up to N seconds, or until the system asks the program to end.
    kWait,
    kInvalid,
};

struct ScriptAction {
    int line = 0;
    Verb verb = Verb::kInvalid;
    int id = 0;
    int number = 0;    // menu command, check state, list line, seconds to wait
    std::string text;  // UTF-8
    Key key = Key::kNone;
    bool shift = false;
    char shortcut = 0;     // key CTRL+letter: the upper-case letter
    int function_key = 0;  // key F2 to F12: its number
    BoxAnswer answer = BoxAnswer::kOk;
    Point point;        // dblclickat: client pixels
    std::string error;  // kInvalid only
};

std::vector<ScriptAction> ParseScript(std::string_view script);

}  // namespace platform
