// What the user does, turned into the messages the procedures receive.
#include "platform/core/window_system.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/codepages.h"

namespace platform {

namespace {

// Marks keys as held while their message is handled. A key that was down
// already (the Qt backend tracks the real keys) stays down afterwards.
class HeldKeys {
public:
    HeldKeys(Key key, bool shift) {
        Hold(key);
        if (shift) Hold(Key::kShift);
    }
    ~HeldKeys() {
        for (Key held : pressed_here_) System().keys_down.erase(held);
    }
    // A copy would release the same keys when it is destroyed, while the first object still holds
    // them.
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    void Hold(Key key) {
        // The second member of insert's result is false for a key already in the set; that key is
        // not noted and so not erased later.
        if (System().keys_down.insert(key).second) pressed_here_.push_back(key);
    }
    std::vector<Key> pressed_here_;
};

// The button Enter presses: the focused push button, else the default
// button, else command 1.
int EnterCommand(WindowObject& dialog) {
    // The focus counts only when it is a push button directly in this dialog. A check box with the
    // focus does not qualify, so Enter goes on to the default button.
    if (WindowObject* focus = Find(System().focus);
        focus && focus->parent == dialog.handle && focus->kind == WindowKind::kControl &&
        (focus->control == ControlKind::kPushButton || focus->control == ControlKind::kDefaultButton)) {
        return focus->id;
    }
    for (WindowHandle child : dialog.children) {
        if (const WindowObject* control = Find(child); control &&
                                                       control->control == ControlKind::kDefaultButton &&
                                                       control->kind == WindowKind::kControl) {
            return control->id;
        }
    }
    return 1;
}

// Labels are no stops, and neither is a control that is disabled or hidden.
bool TakesTabFocus(const WindowObject& control) {
    return control.enabled && control.visible && control.kind == WindowKind::kControl &&
           (control.IsEdit() || control.IsButton() || control.IsList());
}

// Tab moves to the next control that takes the focus, in tab order, and
// round again; Shift+Tab back.
void MoveTabFocus(WindowObject& dialog, bool back) {
    std::vector<WindowHandle> stops;
    for (WindowHandle child : dialog.children) {
        if (const WindowObject* control = Find(child); control && TakesTabFocus(*control))
            stops.push_back(child);
    }
    if (stops.empty()) return;
    // A focus that is not among the stops gives end(): Tab then starts at the first stop,
    // Shift+Tab at the last.
    const auto here = std::find(stops.begin(), stops.end(), System().focus);
    size_t next = 0;
    if (here != stops.end()) {
        const size_t at = static_cast<size_t>(here - stops.begin());
        // The size is added before 1 is taken off so that the unsigned index cannot wrap below
        // zero. With 3 stops, going back from 0 gives (0 + 3 - 1) % 3 = 2, going on from 2 gives 3
        // % 3 = 0.
        next = back ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    } else if (back) {
        next = stops.size() - 1;
    }
    SetFocusTo(stops[next]);
}

bool IsMovingKey(Key key) {
    switch (key) {
        case Key::kUp:
        case Key::kDown:
        case Key::kPageUp:
        case Key::kPageDown:
        case Key::kHome:
        case Key::kEnd:
            return true;
        default:
            return false;
    }
}

// A list moves its selection itself unless its dialog has done so.
void MoveInList(WindowObject& list, Key key) {
    // The handle is kept because the message below runs the dialog's code, which may destroy the
    // list.
    const WindowHandle handle = list.handle;
    const WindowHandle dialog = list.parent;
    const int id = list.id;
    // With kStyleWantKeys the dialog is asked first. Any answer but 0 means it dealt with the key,
    // and the list leaves its selection alone.
    if ((list.style & kStyleWantKeys) &&
        SendToWindow(dialog, kMsgListKey, static_cast<uintptr_t>(key), id) != 0)
        return;
    WindowObject* alive = Find(handle);
    if (!alive || alive->lines.empty()) return;
    const int last = static_cast<int>(alive->lines.size()) - 1;
    // A page is one line less than the list's height holds, and at least 1 so that a very low list
    // still moves: a height of 5 character cells gives 4.
    const int page = std::max(alive->area.Height() / kCharCellHeight - 1, 1);
    // Without a selection this is -1: Down then gives 0, and Up gives -2, which the clamp below
    // turns into 0.
    const int from = alive->selection;
    int to = from;
    switch (key) {
        case Key::kUp:
            to = from - 1;
            break;
        case Key::kDown:
            to = from + 1;
            break;
        case Key::kPageUp:
            to = from - page;
            break;
        case Key::kPageDown:
            to = from + page;
            break;
        case Key::kHome:
            to = 0;
            break;
        default:
            to = last;
            break;
    }
    to = std::clamp(to, 0, last);
    // At either end the clamp leaves the selection where it was, and no notification goes out.
    if (to != from) UserSelectLine(*alive, to, false);
}

}  // namespace

void UserFocus(WindowObject& control) { SetFocusTo(control.handle); }

// A character lost to the conversion stays noted until the program sets the
// text: the '?' it left looks like one the user typed.
void UserType(WindowObject& edit, std::string_view text) {
    const WindowHandle handle = edit.handle;
    // Moving the focus notifies the dialogs concerned, whose code may destroy the field; hence the
    // second look-up by handle.
    UserFocus(edit);
    WindowObject* alive = Find(handle);
    if (!alive) return;
    // Read before SetControlText and put back after it, so an earlier loss stays noted whatever
    // that call does to the flag.
    const bool incomplete = alive->incomplete;
    const std::optional<std::string> exact = codepage::Utf8ToCp1252Exact(text);
    std::string taken = exact ? *exact : codepage::Utf8ToCp1252(text);
    // The limit applies to the whole new text, not to what was added. With a capacity of 10, a
    // field holding 3 characters takes up to 10, and one the program filled with 14 takes up to
    // 14.
    if (alive->IsEdit()) taken.resize(std::min(taken.size(), alive->TypingRoom()));
    SetControlText(alive->parent, alive->id, taken);
    if (WindowObject* typed = Find(handle)) typed->incomplete = incomplete || !exact;
}

// The order is focus, tick, command: the dialog's handler for the click already reads the new
// state of a check box.
void UserClick(WindowObject& button) {
    const WindowHandle handle = button.handle;
    UserFocus(button);
    WindowObject* alive = Find(handle);
    if (!alive) return;
    if (alive->control == ControlKind::kAutoCheckBox) {
        alive->checked = !alive->checked;
        CurrentHost()->WindowChanged(*alive, Change::kChecked);
    }
    SendToWindow(alive->parent, kMsgCommand, alive->id, kNotifyClicked);
}

// Selects a line as the user would. The list notifies its dialog only with kStyleNotify, first of
// the selection and then, for a double click, of that too, provided the list survived the first
// notice.
void UserSelectLine(WindowObject& list, int index, bool double_click) {
    const WindowHandle handle = list.handle;
    UserFocus(list);
    WindowObject* alive = Find(handle);
    if (!alive) return;
    ListSelect(alive->parent, alive->id, index);
    if (!(alive->style & kStyleNotify)) return;
    // Dialog and id are copied because the notice may destroy the list, and alive would then point
    // to freed memory.
    const WindowHandle dialog = alive->parent;
    const int id = alive->id;
    SendToWindow(dialog, kMsgCommand, id, kNotifyListSelectionChanged);
    if (double_click && Find(handle)) SendToWindow(dialog, kMsgCommand, id, kNotifyListDoubleClicked);
}

// Sends the double click notice alone, leaving focus and selection as they are.
void UserListDoubleClicked(WindowObject& list) {
    if (list.style & kStyleNotify) {
        SendToWindow(list.parent, kMsgCommand, list.id, kNotifyListDoubleClicked);
    }
}

// An open dialog takes each key, whether it has a use for it or not, and the main window gets
// none. Enter, Escape and Tab are tested before the list keys, so they work the same whichever
// control has the focus.
void UserKey(Key key, bool shift) {
    // Lives until the function returns, so IsKeyDown answers true for the key in the handlers
    // called below.
    HeldKeys held(key, shift);
    if (WindowObject* dialog = TopDialog()) {
        WindowObject* focus = Find(System().focus);
        if (key == Key::kEnter) {
            Send(*dialog, kMsgCommand, EnterCommand(*dialog), kNotifyClicked);
        } else if (key == Key::kEscape) {
            Send(*dialog, kMsgCommand, kCommandCancel, kNotifyClicked);
        } else if (key == Key::kTab) {
            MoveTabFocus(*dialog, shift);
        } else if (IsMovingKey(key) && focus && focus->IsList() && focus->parent == dialog->handle) {
            MoveInList(*focus, key);
        }
        return;
    }
    if (WindowObject* main = Find(System().main_window)) {
        Send(*main, kMsgKeyDown, static_cast<uintptr_t>(key), 0);
    }
}

// Changes the key state alone; no message goes out, unlike UserKey.
void UserKeyHeld(Key key, bool held) {
    if (held) {
        System().keys_down.insert(key);
    } else {
        System().keys_down.erase(key);
    }
}

void UserReleaseKeys() { System().keys_down.clear(); }

void UserOpenMenu(WindowObject& window) { Send(window, kMsgInitMenu, 0, 0); }

void UserChooseMenuCommand(WindowObject& window, int command) {
    Send(window, kMsgCommand, command, kNotifyClicked);
}

namespace {

// Searches in menu order, each item before its popup, and stops at the first match. An answer of 0
// means nothing was found, so an item with command 0 cannot be chosen by a shortcut.
template <typename Chooses>
int ShortcutCommand(std::span<const MenuItem> menu, Chooses chooses) {
    for (const MenuItem& item : menu) {
        if (item.text && chooses(item)) return item.command;
        if (const int command = ShortcutCommand(item.popup, chooses)) return command;
    }
    return 0;
}

// Shortcuts do nothing while a dialog is open or the window is disabled. The search looks at the
// menu as the class gave it, so MenuHasCommand is needed to turn down an item the program has
// hidden since.
void ChooseShortcutCommand(WindowObject& window, int command) {
    if (TopDialog() || !window.enabled) return;
    if (command != 0 && MenuHasCommand(window, command)) UserMenu(window, command);
}

}  // namespace

// The letter is compared as it comes, so its case must match the one in the menu.
void UserShortcut(WindowObject& window, char letter) {
    ChooseShortcutCommand(window, ShortcutCommand(window.menu, [letter](const MenuItem& item) {
                              return item.shortcut == letter;
                          }));
}

void UserFunctionKey(WindowObject& window, int number) {
    ChooseShortcutCommand(window, ShortcutCommand(window.menu, [number](const MenuItem& item) {
                              return item.function_key == number;
                          }));
}

// kMsgInitMenu goes first so that the program can bring its menu up to date before the command.
// Its handler may destroy the window, hence the look-up.
void UserMenu(WindowObject& window, int command) {
    const WindowHandle handle = window.handle;
    UserOpenMenu(window);
    if (WindowObject* alive = Find(handle)) UserChooseMenuCommand(*alive, command);
}

void UserMenuHelp(WindowObject& window, int command) {
    // F1 counts as held while the help message is handled, and is released on return.
    HeldKeys held(Key::kF1, false);
    Send(window, kMsgMenuHelp, static_cast<uintptr_t>(command), 0);
}

// A window that has captured the mouse gets the click in place of the one clicked. The cursor
// message precedes the button, and its handler may destroy the target.
void UserLeftClick(WindowObject& window, Point point) {
    WindowObject* target = Find(System().capture);
    if (!target) target = &window;
    const WindowHandle handle = target->handle;
    Send(*target, kMsgSetCursor, handle, 0);
    if (WindowObject* alive = Find(handle)) Send(*alive, kMsgLeftButtonDown, 0, PackPoint(point));
}

void UserLeftDoubleClick(WindowObject& window, Point point) {
    if (window.enabled) Send(window, kMsgLeftButtonDoubleClick, 0, PackPoint(point));
}

void UserMouseMove(WindowObject& window) {
    // A window that holds the mouse keeps the cursor it set, as during long runs.
    if (System().capture == 0) Send(window, kMsgSetCursor, window.handle, 0);
}

// The palette message follows only on activation, and only if the window outlived kMsgActivate.
void UserActivate(WindowObject& window, bool active) {
    const WindowHandle handle = window.handle;
    Send(window, kMsgActivate, active ? 1 : 0, 0);
    if (WindowObject* alive = Find(handle); alive && active) Send(*alive, kMsgQueryNewPalette, 0, 0);
}

// Sent as a system command, so the window's procedure can keep it from becoming the kMsgClose that
// DefaultWindowProcedure would send.
void UserClose(WindowObject& window) { Send(window, kMsgSystemCommand, kSysCommandClose, 0); }

void UserDropFile(WindowObject& window, const std::string& name) {
    // The message carries a pointer into name, valid only during the call; a handler that needs
    // the name later must copy it.
    if (window.enabled) Send(window, kMsgDropFiles, 0, reinterpret_cast<intptr_t>(name.c_str()));
}

}  // namespace platform
