/*
 * Plays a script in place of a user and keeps a transcript of what the program shows. RunMainLoop
 * and RunModal first dispatch posted messages and paint, and only then take the next action, so an
 * action meets a program that has dealt with the one before. Apply checks that the action's target
 * exists and can be used, then passes it to the window system's User functions. Those may open a
 * dialog, whose RunModal goes on with the same script through the shared position next_. Message
 * boxes do not wait for an action: they take answers queued earlier.
 */
#include "platform/scripted/scripted_host.h"

#include "common/codepages.h"
#include "platform/core/end_request_watch.h"
#include "platform/core/window_system.h"
#include "platform/files.h"
#include "platform/scripted/control_image.h"
#include "platform/scripted/ppm.h"
#include "platform/scripted/quoting.h"
#include "platform/scripted/recording_printer.h"

namespace platform {

namespace {

// A box with more than an OK button is a question whatever its icon; the icon decides for OK boxes
// alone.
const char* BoxKind(const BoxStyle& style) {
    if (style.buttons != BoxButtons::kOk) return "question";
    switch (style.icon) {
        case BoxIcon::kStop:
            return "error";
        case BoxIcon::kWarning:
            return "warning";
        case BoxIcon::kInformation:
        case BoxIcon::kNone:
            return "information";
    }
    return "information";
}

const char* AnswerName(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::kOk:
            return "ok";
        case BoxAnswer::kYes:
            return "yes";
        case BoxAnswer::kNo:
            return "no";
        case BoxAnswer::kCancel:
            return "cancel";
    }
    return "ok";
}

// Cancel fits a box with Yes, No and Cancel, but not one with Yes and No. OK fits the plain box
// alone.
bool AnswerFits(BoxAnswer answer, BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::kOk:
            return answer == BoxAnswer::kOk;
        case BoxButtons::kYesNo:
            return answer == BoxAnswer::kYes || answer == BoxAnswer::kNo;
        case BoxButtons::kYesNoCancel:
            return answer != BoxAnswer::kOk;
    }
    return false;
}

const char* ButtonsName(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::kOk:
            return "OK";
        case BoxButtons::kYesNo:
            return "Yes and No";
        case BoxButtons::kYesNoCancel:
            return "Yes, No and Cancel";
    }
    return "OK";
}

// Searches depth first and returns the first match in menu order. Items without text and items
// that open a popup are passed over even when their command number is equal. The result points
// into the menu that was passed in.
const MenuItem* FindMenuItem(std::span<const MenuItem> menu, int command) {
    for (const MenuItem& item : menu) {
        if (item.text && item.popup.empty() && item.command == command) return &item;
        if (const MenuItem* found = FindMenuItem(item.popup, command)) return found;
    }
    return nullptr;
}

std::string DialogName(const WindowObject& dialog) {
    return dialog.dialog_template && dialog.dialog_template->name ? dialog.dialog_template->name : "";
}

// A window of its own that the topmost dialog owns, by its id.
WindowObject* OwnedWindow(int id) {
    // The parent must be the topmost dialog itself; a window with the same id that belongs to
    // another one is not found.
    const WindowObject* dialog = TopDialog();
    if (!dialog) return nullptr;
    for (const auto& [handle, window] : System().windows) {
        if (window->kind == WindowKind::kTopLevel && window->parent == dialog->handle && window->id == id)
            return window.get();
    }
    return nullptr;
}

}  // namespace

ScriptedHost::ScriptedHost(std::vector<ScriptAction> actions, std::ostream* echo)
    : actions_(std::move(actions)), echo_(echo) {}

void ScriptedHost::Record(std::string line) {
    // The echo comes before the move, which empties `line`. Each line is flushed, so it is already
    // out if the program then ends abruptly.
    if (echo_) *echo_ << line << '\n' << std::flush;
    transcript_.push_back(std::move(line));
}

// Ends the life of the window's image, so a reference from Surface or a canvas on it must not be
// used after this.
void ScriptedHost::WindowDestroyed(WindowObject& window) { surfaces_.erase(window.handle); }

void ScriptedHost::WindowChanged(WindowObject& window, Change change) {
    // Only the main window's text goes to the transcript; other windows and other kinds of change
    // leave no line.
    if (change == Change::kText && window.handle == System().main_window) {
        Record("caption " + Quote(codepage::Cp1252ToUtf8(window.text)));
    }
}

void ScriptedHost::DialogOpened(WindowObject& dialog) {
    Record("dialog " + DialogName(dialog) + " " + Quote(codepage::Cp1252ToUtf8(dialog.text)));
}

void ScriptedHost::DialogEnded(WindowObject& dialog) {
    Record("end " + DialogName(dialog) + " " + std::to_string(dialog.result));
}

void ScriptedHost::RunModal(WindowObject& dialog) {
    // Messages, painting and actions may all destroy the dialog. So the handle is kept rather than
    // the reference, and the window is looked up again in each round.
    const WindowHandle handle = dialog.handle;
    for (;;) {
        DispatchPosted();
        PaintPending();
        const WindowObject* alive = Find(handle);
        // Tested before the next action is taken: an action written for the window below must not
        // be spent on a dialog that has ended.
        if (!alive || alive->ended) return;
        ApplyNextAction();
    }
}

int ScriptedHost::RunMainLoop() {
    for (;;) {
        DispatchPosted();
        if (System().quit_posted) {
            // The request is cleared as it is taken, or a later main loop would return at once.
            System().quit_posted = false;
            return System().quit_code;
        }
        PaintPending();
        ApplyNextAction();
    }
}

// True tells the polling program that a message or an action was handled, false that there was
// nothing to do.
bool ScriptedHost::DispatchWaiting() {
    if (DispatchPosted()) return true;
    // A modeless dialog on top takes the user's next action while the
    // program polls, as the print abort dialog does.
    const WindowObject* dialog = TopDialog();
    // Modal dialogs take their actions in RunModal. At the end of the script this returns false,
    // whereas ApplyNextAction would throw, so a program that polls can finish its work.
    if (!dialog || dialog->modal || next_ >= actions_.size()) return false;
    // Any other verb stays at next_ for one of the loops: a "dump" after a "click" is not run from
    // here.
    switch (actions_[next_].verb) {
        case Verb::kClick:
        case Verb::kKey:
        case Verb::kFocus:
            ApplyNextAction();
            return true;
        default:
            return false;
    }
}

void ScriptedHost::PaintNow(WindowObject& window) { PaintWindow(window); }

dib::Image& ScriptedHost::Surface(WindowObject& window) {
    // The first request for a window creates its entry; the size check below then gives it its
    // pixels.
    dib::Image& image = surfaces_[window.handle];
    const int width = std::max(window.ClientWidth(), 0);
    const int height = std::max(window.ClientHeight(), 0);
    if (image.width != width || image.height != height) {
        // A change of size discards what was painted and starts from the window's background. The
        // top byte makes each pixel opaque: a background of 0x00C0C0C0 becomes 0xFFC0C0C0.
        image = dib::Image{
            width, height,
            std::vector<uint32_t>(static_cast<size_t>(width) * height, 0xFF000000u | window.background)};
    }
    return image;
}

std::unique_ptr<Canvas> ScriptedHost::WindowCanvas(WindowObject& window) {
    // The canvas draws straight into the stored surface, so it must not outlive that entry.
    return std::make_unique<ImageCanvas>(Surface(window));
}

dib::Image ScriptedHost::Snapshot(WindowObject& window) {
    // Painting still due must come first, or the image would show the state before the last
    // action.
    PaintPending();
    // Windows and dialogs have a surface of their own. A control is drawn afresh over its parent's
    // surface, and gives an empty image when the parent is gone.
    if (window.kind != WindowKind::kControl) return Surface(window);
    WindowObject* dialog = Find(window.parent);
    return dialog ? RenderControl(window, Surface(*dialog)) : dib::Image{};
}

BoxAnswer ScriptedHost::MessageBox(WindowObject* owner, std::string_view text, const char* caption,
                                   BoxStyle style) {
    // The box takes the keyboard from the control that had it, and nothing here gives it back when
    // the box closes.
    keyboard_ = 0;
    // Used when the script has queued no answer, so an unexpected box does not hold up the run.
    BoxAnswer answer = UnansweredChoice(style.buttons);
    if (!answers_.empty()) {
        // A copy, since pop_front destroys the element.
        const QueuedAnswer queued = answers_.front();
        answers_.pop_front();
        // The error names the line of the "answer" action, not that of the action which opened the
        // box.
        if (!AnswerFits(queued.answer, style.buttons)) {
            Fail(queued.line, std::string("answer ") + AnswerName(queued.answer) +
                                  " does not fit a box with " + ButtonsName(style.buttons));
        }
        answer = queued.answer;
    }
    // The owner's state is noted as it is while the box is up. A box without an owner gets handle
    // 0 and counts as enabled.
    BoxRecord record{BoxKind(style),
                     caption ? codepage::Cp1252ToUtf8(caption) : std::string(),
                     codepage::Cp1252ToUtf8(text),
                     answer,
                     style,
                     owner ? owner->handle : 0,
                     owner ? owner->enabled : true};
    Record("box " + record.kind + " " + Quote(record.caption) + " " + Quote(record.text) + " -> " +
           AnswerName(answer));
    boxes_.push_back(std::move(record));
    return answer;
}

void ScriptedHost::Beep() { Record("beep"); }

// Notes the caption and the size, as in 320x200, and returns at once; the pixels are not kept.
void ScriptedHost::PictureView(WindowObject*, const dib::Image& image, std::string_view caption) {
    Record("view " + Quote(codepage::Cp1252ToUtf8(caption)) + " " + std::to_string(image.width) + "x" +
           std::to_string(image.height));
}

void ScriptedHost::Help(HelpRequest request, WindowObject*, const char*, uint32_t context) {
    switch (request) {
        case HelpRequest::kTopic:
            Record("help " + std::to_string(context));
            break;
        case HelpRequest::kContents:
            Record("help contents");
            break;
        case HelpRequest::kQuit:
            Record("help quit");
            break;
    }
}

std::unique_ptr<PrintTarget> ScriptedHost::OpenPrinter(std::string_view driver, std::string_view device,
                                                       std::string_view) {
    // The program gets no printer when the script's printer is switched off or the driver or
    // device name is empty. The third text plays no part.
    if (!printer_available_ || driver.empty() || device.empty()) return nullptr;
    return std::make_unique<RecordingPrinter>(*this, printer_size_);
}

// Leaves by an exception and does not return. Callers rely on this: they use a pointer right after
// the check that calls Fail when it is null. The code 2 tells a failed run from one that reached
// its end, which throws 0.
void ScriptedHost::Fail(int line, const std::string& reason) {
    Record("error line " + std::to_string(line) + ": " + reason);
    throw ScriptStopped{2};
}

void ScriptedHost::ApplyNextAction() {
    // A request to end the program is acted on between the user's actions.
    ActOnEndRequest();
    if (next_ >= actions_.size()) throw ScriptStopped{0};
    // The position moves on before the action runs. An action that opens a modal dialog comes back
    // here through RunModal, and would otherwise repeat itself without end.
    const ScriptAction& action = actions_[next_++];
    Apply(action);
}

WindowObject& ScriptedHost::MainForAction(const ScriptAction& action) {
    // Any open dialog stands in the way, a modeless one as well.
    if (const WindowObject* dialog = TopDialog()) {
        Fail(action.line, "dialog " + DialogName(*dialog) + " is open");
    }
    WindowObject* main = Find(System().main_window);
    if (!main) Fail(action.line, "there is no main window");
    return *main;
}

WindowObject& ScriptedHost::MenuForAction(const ScriptAction& action) {
    WindowObject& main = MainForAction(action);
    if (!main.enabled) Fail(action.line, "the main window is disabled");
    // The command is checked only when the window has a menu; with an empty one any number is
    // passed on.
    if (!main.menu.empty() && !MenuHasCommand(main, action.number)) {
        Fail(action.line, "no menu command " + std::to_string(action.number));
    }
    return main;
}

// Looks in the topmost dialog, and in the main window only when no dialog is open; a missing id is
// not searched for further down. With needs_enabled, a disabled dialog or main window also rules
// out its controls.
WindowObject& ScriptedHost::TargetControl(const ScriptAction& action, bool needs_enabled) {
    WindowObject* target = TopDialog();
    if (!target) target = Find(System().main_window);
    if (!target) Fail(action.line, "no dialog or main window is open");
    WindowObject* control = FindControl(target->handle, action.id);
    if (!control) Fail(action.line, "no control " + std::to_string(action.id));
    if (needs_enabled && (!control->enabled || !target->enabled)) {
        Fail(action.line, "control " + std::to_string(action.id) + " is disabled");
    }
    return *control;
}

void ScriptedHost::Dump(WindowObject& control) {
    const std::string id = std::to_string(control.id);
    if (control.IsList()) {
        // The count in the heading tells how many indented lines belong to the list.
        Record("list " + id + " " + std::to_string(control.lines.size()));
        for (const std::string& line : control.lines) Record("  " + Quote(codepage::Cp1252ToUtf8(line)));
    } else if (control.kind == WindowKind::kControl && control.control == ControlKind::kAutoCheckBox) {
        Record("check " + id + " " + (control.checked ? "1" : "0"));
    } else {
        Record("text " + id + " " + Quote(codepage::Cp1252ToUtf8(control.text)));
    }
}

void ScriptedHost::WriteSnapshot(const ScriptAction& action) {
    WindowObject* window = nullptr;
    // Here 0 means the main window, even under an open dialog, whereas "place" takes 0 as the
    // topmost dialog.
    if (action.id == 0) {
        window = Find(System().main_window);
        if (!window) Fail(action.line, "there is no main window");
    } else if (!(window = OwnedWindow(action.id))) {
        // Reached when the topmost dialog owns no window of this id, so such a window takes
        // precedence over a control with the same number. A disabled control can be shown too.
        window = &TargetControl(action, false);
    }
    if (!WritePpm(action.text, Snapshot(*window))) {
        Fail(action.line, "cannot write " + action.text);
    }
}

// Each case makes its checks before it touches the program, so a refused action has no partial
// effect on the target. References to windows are not used after a User call that may have
// destroyed them, except where the case reads the result of opening the menu.
void ScriptedHost::Apply(const ScriptAction& action) {
    const std::string id = std::to_string(action.id);
    switch (action.verb) {
        case Verb::kInvalid:
            // Fail throws, so control does not run on into the next case.
            Fail(action.line, action.error);
        case Verb::kMenu:
            UserMenu(MenuForAction(action), action.number);
            return;
        case Verb::kMenuHelp: {
            WindowObject& main = MenuForAction(action);
            // Opening the menu runs the program's own code, which may destroy the window; it is
            // looked up again before help is asked for.
            const WindowHandle handle = main.handle;
            UserOpenMenu(main);
            if (WindowObject* alive = Find(handle)) UserMenuHelp(*alive, action.number);
            return;
        }
        case Verb::kMenuKeys: {
            WindowObject& main = MainForAction(action);
            if (!main.enabled) Fail(action.line, "the main window is disabled");
            // Letters without an exact form in code page 1252 are passed on as an empty text.
            const std::optional<std::string> letters = codepage::Utf8ToCp1252Exact(action.text);
            const MenuLetterChoice choice = CommandForMenuLetters(main, letters ? *letters : std::string());
            // Command 0 means that the letters led to no item; the reason is in `problem`.
            if (choice.command == 0) Fail(action.line, "menu letters " + action.text + ": " + choice.problem);
            UserMenu(main, choice.command);
            return;
        }
        case Verb::kMenuState: {
            // The menu is opened to be looked at, as the user does.
            WindowObject& main = MainForAction(action);
            // Must come before the states are read, since the program can set texts and check
            // marks as its menu opens.
            UserOpenMenu(main);
            const auto state = main.menu_states.find(action.number);
            // An item without a stored state counts as unchecked. An unknown command does not stop
            // the run but is recorded with an empty text.
            const bool checked = state != main.menu_states.end() && state->second.checked;
            std::string text;
            if (const MenuItem* item = FindMenuItem(main.menu, action.number))
                text = MenuItemText(main, *item);
            Record("menu " + std::to_string(action.number) + " " + Quote(codepage::Cp1252ToUtf8(text)) +
                   (checked ? " checked" : ""));
            return;
        }
        case Verb::kDrop: {
            // On a window under a dialog the drop is refused, as the user sees.
            WindowObject* main = Find(System().main_window);
            if (!main) Fail(action.line, "there is no main window");
            UserDropFile(*main, codepage::Utf8ToCp1252(action.text));
            return;
        }
        case Verb::kPlace: {
            // For an id other than 0, a window owned by the dialog is tried before a control, and
            // the control may be disabled.
            WindowObject* window = action.id == 0 ? TopDialog() : OwnedWindow(action.id);
            if (!window && action.id == 0) Fail(action.line, "no dialog is open");
            if (!window) window = &TargetControl(action, false);
            const Rect area = WindowArea(window->handle);
            Record("place " + std::to_string(action.id) + " " + std::to_string(area.left) + " " +
                   std::to_string(area.top) + " " + std::to_string(area.right) + " " +
                   std::to_string(area.bottom));
            return;
        }
        case Verb::kFocused: {
            // Three outcomes: a control of a dialog is recorded with the dialog's name and its id,
            // any other existing window as "focus window", and no window as "focus none".
            const WindowObject* focus = Find(keyboard_);
            const WindowObject* owner = focus ? Find(focus->parent) : nullptr;
            Record(owner && owner->kind == WindowKind::kDialog
                       ? "focus " + DialogName(*owner) + " " + std::to_string(focus->id)
                       : std::string(focus ? "focus window" : "focus none"));
            return;
        }
        case Verb::kType: {
            WindowObject& edit = TargetControl(action, true);
            if (!edit.IsEdit()) Fail(action.line, "control " + id + " is not an edit field");
            UserType(edit, action.text);
            return;
        }
        case Verb::kFocus:
            UserFocus(TargetControl(action, true));
            return;
        case Verb::kClick: {
            WindowObject& button = TargetControl(action, true);
            if (!button.IsButton()) Fail(action.line, "control " + id + " is not a button");
            UserClick(button);
            return;
        }
        case Verb::kCheck: {
            WindowObject& box = TargetControl(action, true);
            if (box.kind != WindowKind::kControl || box.control != ControlKind::kAutoCheckBox) {
                Fail(action.line, "control " + id + " is not a check box");
            }
            // Clicks only when the state differs, so a second "check 5 1" does not undo the first.
            if (box.checked != (action.number == 1)) UserClick(box);
            return;
        }
        case Verb::kSelect:
        case Verb::kDoubleClick: {
            WindowObject& list = TargetControl(action, true);
            if (!list.IsList()) Fail(action.line, "control " + id + " is not a list box");
            // Lines count from 0: a list of three accepts 0 to 2, and an empty list accepts none.
            if (action.number < 0 || action.number >= static_cast<int>(list.lines.size())) {
                Fail(action.line, "list " + id + " has no line " + std::to_string(action.number));
            }
            UserSelectLine(list, action.number, action.verb == Verb::kDoubleClick);
            return;
        }
        case Verb::kDoubleClickAt: {
            // For 0 the dialog itself is the target and is not tested for being enabled; a control
            // must be.
            WindowObject* target = action.id == 0 ? TopDialog() : &TargetControl(action, true);
            if (!target) Fail(action.line, "no dialog is open");
            UserLeftDoubleClick(*target, action.point);
            return;
        }
        case Verb::kKey:
            // ReadKey fills in one of shortcut, function key or plain key. The first two go to the
            // main window even under a dialog, and do nothing when there is no main window.
            if (action.shortcut != 0) {
                if (WindowObject* main = Find(System().main_window)) UserShortcut(*main, action.shortcut);
                return;
            }
            if (action.function_key != 0) {
                if (WindowObject* main = Find(System().main_window))
                    UserFunctionKey(*main, action.function_key);
                return;
            }
            UserKey(action.key, action.shift);
            return;
        case Verb::kLeftClick: {
            WindowObject& main = MainForAction(action);
            if (!main.enabled) Fail(action.line, "the main window is disabled");
            // The click lands in the middle of the client area: at 320, 240 for one of 640 by 480.
            UserLeftClick(main, Point{main.ClientWidth() / 2, main.ClientHeight() / 2});
            return;
        }
        case Verb::kAnswer:
            // Only queued here. Boxes take the answers in the order of the script, so an "answer"
            // must stand before the action that opens its box.
            answers_.push_back(QueuedAnswer{action.answer, action.line});
            return;
        case Verb::kDump:
            Dump(TargetControl(action, false));
            return;
        case Verb::kCaption: {
            const WindowObject* main = Find(System().main_window);
            if (!main) Fail(action.line, "there is no main window");
            // Has the same form as the line written when the caption changes, but is recorded on
            // request.
            Record("caption " + Quote(codepage::Cp1252ToUtf8(main->text)));
            return;
        }
        case Verb::kSnapshot:
            WriteSnapshot(action);
            return;
        case Verb::kChangeDirectory: {
            // A name that code page 1252 cannot hold exactly is refused rather than changed into
            // that of another directory.
            const std::optional<std::string> directory = codepage::Utf8ToCp1252Exact(action.text);
            if (!directory || !ChangeDirectory(directory->c_str())) {
                Fail(action.line, "cannot change to " + action.text);
            }
            return;
        }
        case Verb::kQuit:
            // Asks the window to close and returns; the main loop ends once a quit has been
            // posted.
            UserClose(MainForAction(action));
            return;
        case Verb::kWait:
            // The script counts in seconds, so "wait 3" passes 3000. ReadArguments has already
            // refused negative numbers.
            WaitForEndRequest(action.number * 1000);
            return;
    }
}

}  // namespace platform
