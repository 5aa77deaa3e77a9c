// Window system services: windows, dialogs, controls, list boxes, message
// boxes, cursors, mouse capture, the keyboard and the message loop.
//
// Texts are CP1252 bytes. Functions that fill a buffer take its size in
// bytes including the terminating zero (6 gives at most 5 characters), always
// terminate it when the size is at least 1, and return the characters copied.
// A handle or control id that names nothing makes a call do nothing and
// return 0, false or an empty value. A backend must be in use first: the Qt
// backend (platform/qt/qt_backend.h) or a scripted session.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/templates.h"

// --- windows -------------------------------------------------------------

// False when the name is taken or the procedure is missing.
bool RegisterWindowClass(const WindowClass& window_class);
// The window gets kMsgCreate before this returns; 0 when the class is unknown
// or the procedure answered -1 to kMsgCreate.
WindowHandle CreateAppWindow(const WindowSpec& spec);
// Destroys the window and then its children and the dialogs it owns; each
// gets kMsgDestroy. What a dialog covered is invalidated, with erasing, in
// the windows below it.
void DestroyAppWindow(WindowHandle window);
bool IsAppWindow(WindowHandle window);
// The parent of a child window or control, the owner of a dialog; 0 for none.
WindowHandle ParentWindow(WindowHandle window);
// The main window: the first top-level window created, 0 when none lives.
WindowHandle MainWindow();

void ShowMaximised(WindowHandle window);
// Where a top-level window stands when it is not maximised (screen
// pixels), and whether it is maximised.
struct WindowPlacement {
    Rect normal;
    bool maximised = false;
};
// Shows the window: maximised, or at its normal place; either way a
// restore brings it to its normal place.
void ShowPlaced(WindowHandle window, const WindowPlacement& placement);
WindowPlacement PlacementOf(WindowHandle window);
// Paints the window's invalid area now.
void UpdateNow(WindowHandle window);
void SetWindowCaption(WindowHandle window, std::string_view caption);
int WindowCaption(WindowHandle window, char* buffer, int size);

// Marks an area of the client (null: all of it) for painting; with erase the
// class background is filled in before the window paints. The child windows
// over the area are marked too.
void InvalidateArea(WindowHandle window, const Rect* area, bool erase);
// Client rectangle: left and top are 0.
Rect ClientArea(WindowHandle window);
// The part of the screen that windows may take, in screen pixels.
Rect ScreenArea();
// Outer rectangle in screen pixels.
Rect WindowArea(WindowHandle window);
// Moves a top-level window (screen pixels) or a child (parent client pixels).
// A dialog's old area is invalidated in the windows below it.
void MoveWindowTo(WindowHandle window, const Rect& area);

void EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);

intptr_t SendToWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);
// Queues the message; it is handled by the message loop.
void PostToWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);
// The system's own handling: kMsgClose and kSysCommandClose destroy the
// window; kMsgSetCursor sets the class cursor; kMsgPaint validates.
intptr_t DefaultWindowProcedure(WindowHandle window, MessageId message, uintptr_t first, intptr_t second);

// --- dialogs -------------------------------------------------------------

// Creates the dialog from its template, disables the owner, sends
// kMsgInitDialog and runs until EndModalDialog; returns its result.
// -1 when the template or a control's window class is unusable.
int RunModalDialog(WindowHandle owner, const DialogTemplate& dialog, DialogProcedure procedure,
                   intptr_t start_parameter);
void EndModalDialog(WindowHandle dialog, int result);
// A modeless dialog: the message loop gives it its keyboard handling (Enter,
// Escape). Destroy it with DestroyAppWindow. 0 on failure.
WindowHandle OpenModelessDialog(WindowHandle owner, const DialogTemplate& dialog, DialogProcedure procedure);

WindowHandle ControlHandle(WindowHandle dialog, int id);
int ControlId(WindowHandle control);

// --- controls ------------------------------------------------------------

int ControlText(WindowHandle dialog, int id, char* buffer, int size);
// The whole text of the control, for texts of no fixed length such as paths.
std::string ControlText(WindowHandle dialog, int id);
// True when the user typed characters into the edit field that CP1252 cannot
// hold: they stand in its text as '?'. Setting the text clears it.
bool ControlTextIncomplete(WindowHandle dialog, int id);
// An edit field keeps at most as many characters as fit into its width, or
// as its template allows.
void SetControlText(WindowHandle dialog, int id, std::string_view text);
void SelectAllText(WindowHandle dialog, int id);
bool IsChecked(WindowHandle dialog, int id);
void SetChecked(WindowHandle dialog, int id, bool checked);
void EnableControl(WindowHandle dialog, int id, bool enable);

// Moves the focus; an edit field that loses or gets it tells its dialog.
void SetFocusTo(WindowHandle window);
void FocusControl(WindowHandle dialog, int id);
WindowHandle FocusedWindow();

// --- list boxes ----------------------------------------------------------

constexpr int kNoSelection = -1;

// Returns the index of the new line, or -1.
int ListAddLine(WindowHandle dialog, int id, std::string_view line);
void ListDeleteLine(WindowHandle dialog, int id, int index);
void ListClear(WindowHandle dialog, int id);
int ListCount(WindowHandle dialog, int id);
int ListLine(WindowHandle dialog, int id, int index, char* buffer, int size);
int ListSelection(WindowHandle dialog, int id);
// kNoSelection clears it. No notification follows.
void ListSelect(WindowHandle dialog, int id, int index);
// Tab positions every `distance` dialog units.
void ListSetTabStops(WindowHandle dialog, int id, int distance);
void ListSetRedraw(WindowHandle dialog, int id, bool redraw);

// Empties the list and fills it with "[..]" (unless at the root) and
// "[name]" for each subdirectory of `directory`, which becomes the current
// directory (ChangeDirectory in files.h); static `path_id` (0: none) shows
// its path. False, with nothing changed, when the directory cannot be
// entered. Listings leave out names that have no CP1252 form.
bool ListSubdirectories(WindowHandle dialog, int id, const char* directory, int path_id);
// Adds the ordinary files of the current directory whose names match
// `pattern` ('*', '?'; several separated by ';'; letter case ignored),
// sorted by name.
void ListAddMatchingFiles(WindowHandle dialog, int id, const char* pattern);
// The selected line as a path: a file by its name, a directory entry as its
// name with a '/' behind ("../" for "[..]"). True when it is a directory.
// Empty when nothing is selected.
bool ListSelectedPath(WindowHandle dialog, int id, std::string& path);

// --- message boxes -------------------------------------------------------

enum class BoxIcon : uint8_t { kNone, kStop, kInformation, kWarning };
enum class BoxButtons : uint8_t { kOk, kYesNo, kYesNoCancel };
enum class BoxModality : uint8_t { kApplication, kSystem };
enum class BoxAnswer : int { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };
// The button that Enter presses: the first (OK, Yes) or the second (No).
enum class BoxDefault : uint8_t { kFirst, kSecond };

struct BoxStyle {
    BoxIcon icon = BoxIcon::kNone;
    BoxButtons buttons = BoxButtons::kOk;
    BoxModality modality = BoxModality::kApplication;
    BoxDefault default_button = BoxDefault::kFirst;
};

// What a box closed without a choice answers: the answer that changes nothing.
constexpr BoxAnswer UnansweredChoice(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::kYesNo:
            return BoxAnswer::kNo;
        case BoxButtons::kYesNoCancel:
            return BoxAnswer::kCancel;
        case BoxButtons::kOk:
            break;
    }
    return BoxAnswer::kOk;
}

// caption null: the system's default caption. owner 0: no owner. The
// control that had the focus has it again afterwards.
BoxAnswer ShowMessageBox(WindowHandle owner, std::string_view text, const char* caption, BoxStyle style);
void Beep();

// --- cursor, mouse, keyboard ---------------------------------------------

// Returns the shape shown before.
CursorShape SetCursorShape(CursorShape shape);
CursorShape CurrentCursorShape();
void CaptureMouse(WindowHandle window);
void ReleaseMouseCapture();
WindowHandle MouseCaptureWindow();

enum class Key : uint8_t {
    kNone,
    kEnter,
    kEscape,
    kShift,
    kF1,
    kTab,
    kUp,
    kDown,
    kPageUp,
    kPageDown,
    kHome,
    kEnd,
};
// True from the key's press to its release, whichever window has the focus.
bool IsKeyDown(Key key);

// --- menus ---------------------------------------------------------------

// What the program changes of an item of the window's menu while it runs:
// a check mark beside it, and its text ("&" marks the letter), which
// replaces the template's; an empty text hides the item.
void CheckMenuItem(WindowHandle window, int command, bool checked);
void SetMenuItemText(WindowHandle window, int command, std::string_view text);

// --- the date ------------------------------------------------------------

CalendarDate Today();

// --- message loop --------------------------------------------------------

// Runs until PostQuit; returns its code.
int RunMessageLoop();
void PostQuit(int code);
// Handles one waiting message, if there is one (a modeless dialog gets its
// keyboard handling first); false when none was waiting.
bool DispatchWaitingMessage();
