// The shared window system: its state and the operations the backends call
// when the user acts. The application's API (windows.h) is built on it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/host.h"
#include "platform/core/window_object.h"

namespace platform {

struct PostedMessage {
    WindowHandle window;
    MessageId message;
    uintptr_t first;
    intptr_t second;
};

struct WindowSystem {
    std::map<std::string, WindowClass> classes;  // by upper-case name
    std::map<WindowHandle, std::unique_ptr<WindowObject>> windows;
    WindowHandle next_handle = 1;
    WindowHandle main_window = 0;
    WindowHandle focus = 0;
    WindowHandle capture = 0;
    CursorShape cursor = CursorShape::kArrow;
    std::set<Key> keys_down;
    std::deque<PostedMessage> posted;
    bool quit_posted = false;
    int quit_code = 0;
};

WindowSystem& System();
// Forgets every window, class and message: a fresh start for the next run.
void ResetWindowSystem();

WindowObject* Find(WindowHandle handle);
WindowObject* FindControl(WindowHandle dialog, int id);
// The topmost open dialog (the one created last), or null.
WindowObject* TopDialog();

// Sends to a window or dialog procedure, with the dialog's default handling.
intptr_t Send(WindowObject& window, MessageId message, uintptr_t first, intptr_t second);
// Paints every window with an invalid area, parents before children.
void PaintPending();
void PaintWindow(WindowObject& window);
// Handles the posted messages; false when none waited.
bool DispatchPosted();

// What the user does, from the script or from the widgets.
void UserFocus(WindowObject& control);
// `text` is UTF-8, as the user typed it.
void UserType(WindowObject& edit, std::string_view text);
void UserClick(WindowObject& button);
// Selects the line; a double click follows the selection on the same line.
void UserSelectLine(WindowObject& list, int index, bool double_click);
// The second click of a double click on the selected line.
void UserListDoubleClicked(WindowObject& list);
// Enter and Escape press a dialog's buttons, Tab moves its focus, the
// moving keys go to a focused list; in the main window a key-down.
void UserKey(Key key, bool shift);
// Ctrl and a letter: the menu item with that shortcut is chosen, unless a
// dialog is open.
void UserShortcut(WindowObject& window, char letter);
// A function key other than F1 (help): the menu item it chooses, as above.
void UserFunctionKey(WindowObject& window, int number);
// A key went down or up, whichever window has the focus: IsKeyDown follows.
void UserKeyHeld(Key key, bool held);
// The program lost the keyboard: no key counts as held any more.
void UserReleaseKeys();
// A menu of the window opens / one of its commands is chosen.
void UserOpenMenu(WindowObject& window);
void UserChooseMenuCommand(WindowObject& window, int command);
// Opens the window's menu and chooses the command.
void UserMenu(WindowObject& window, int command);
// F1 pressed in the window's open menu with the item of `command` (0: none)
// highlighted.
void UserMenuHelp(WindowObject& window, int command);
void UserLeftClick(WindowObject& window, Point point);
// A double click at `point` of the window's client area.
void UserLeftDoubleClick(WindowObject& window, Point point);
// The mouse moved over the window's client area.
void UserMouseMove(WindowObject& window);
// The window became active or inactive.
void UserActivate(WindowObject& window, bool active);
void UserClose(WindowObject& window);
// A file (CP1252 name) was dropped on the window; an enabled window hears it.
void UserDropFile(WindowObject& window, const std::string& name);

// The colours a static control or check box paints with, as its dialog
// answered the colour request.
struct ControlColours {
    bool has_brush = false;
    Colour brush = 0;
    Colour text = 0;
    Colour background = RgbColour(255, 255, 255);
    bool opaque = true;
};
ControlColours AskControlColours(WindowObject& control);

// Default dialog background.
constexpr Colour kDialogBackground = RgbColour(255, 255, 255);

// Whether the window's menu shows an item of the command.
bool MenuHasCommand(const WindowObject& window, int command);
// An item's text as the window shows it; empty when the item is hidden.
std::string MenuItemText(const WindowObject& window, const MenuItem& item);

// The command that typing the underlined letters `letters` (CP1252, one a
// level: the menu bar's, then each popup's) chooses, as a menu bar does it.
// 0, with `problem` saying why, when a letter names no item or more than
// one (a menu then only moves its highlight between them).
struct MenuLetterChoice {
    int command = 0;
    std::string problem;
};
MenuLetterChoice CommandForMenuLetters(const WindowObject& window, std::string_view letters);

}  // namespace platform
