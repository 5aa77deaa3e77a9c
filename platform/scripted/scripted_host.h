// The scripted backend: no window system at all. Windows live in memory and
// paint into in-memory images; message boxes, help requests, beeps and
// printed lines are recorded in a transcript; the user's actions come from a
// script, consumed whenever the program waits for input.
#pragma once

#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/host.h"
#include "platform/scripted/script.h"

namespace platform {

// Thrown to unwind the program when the script has ended (exit code 0) or
// an action could not be applied (exit code 2).
struct ScriptStopped {
    int exit_code;
};

// Page of the recorded printer: 300 dots per inch, A4, a 12-point font.
struct ScriptedPrinterSize {
    int page_height = 3508;
    int line_height = 50;
    int external_leading = 0;
    int dots_per_inch = 300;
};

struct BoxRecord {
    std::string kind;     // error, information, warning or question
    std::string caption;  // UTF-8; empty when the program gave none
    std::string text;     // UTF-8
    BoxAnswer answer = BoxAnswer::kOk;
    BoxStyle style;
    WindowHandle owner = 0;
    bool owner_enabled = true;  // while the box was shown
};

class ScriptedHost : public Host {
public:
    // `echo` (may be null) receives each transcript line as it is made.
    ScriptedHost(std::vector<ScriptAction> actions, std::ostream* echo);

    const std::vector<std::string>& Transcript() const { return transcript_; }
    const std::vector<BoxRecord>& Boxes() const { return boxes_; }
    // The client image of a window as it was last painted (snapshot ID 0 or a
    // child window), or a control rendered over its dialog's image.
    dib::Image Snapshot(WindowObject& window);
    ScriptedPrinterSize& PrinterSize() { return printer_size_; }
    // Whether printing is allowed to succeed; false makes OpenPrinter fail.
    void SetPrinterAvailable(bool available) { printer_available_ = available; }
    // The system's default printer (CP1252); none at first.
    void SetDefaultPrinterName(std::string name) { default_printer_ = std::move(name); }

    void WindowCreated(WindowObject&) override {}
    void WindowDestroyed(WindowObject& window) override;
    void WindowChanged(WindowObject& window, Change change) override;
    void Invalidated(WindowObject&) override {}
    // The keyboard follows the focus; a message box takes it while it shows.
    void FocusChanged(WindowObject* focus) override { keyboard_ = focus ? focus->handle : 0; }
    void CursorChanged(CursorShape) override {}
    void CaptureChanged(WindowObject*) override {}
    void DialogOpened(WindowObject& dialog) override;
    void DialogEnded(WindowObject& dialog) override;
    void RunModal(WindowObject& dialog) override;
    int RunMainLoop() override;
    bool DispatchWaiting() override;
    void MessagePosted() override {}
    void PaintNow(WindowObject& window) override;
    std::unique_ptr<Canvas> WindowCanvas(WindowObject& window) override;
    // A VGA screen unless a test gives another.
    Rect ScreenArea() override { return screen_; }
    void SetScreenArea(const Rect& screen) { screen_ = screen; }
    BoxAnswer MessageBox(WindowObject* owner, std::string_view text, const char* caption,
                         BoxStyle style) override;
    void Beep() override;
    // Records "view CAPTION WIDTHxHEIGHT" and returns at once.
    void PictureView(WindowObject* owner, const dib::Image& image, std::string_view caption) override;
    void Help(HelpRequest request, WindowObject* owner, const char* file, uint32_t context) override;
    std::unique_ptr<PrintTarget> OpenPrinter(std::string_view driver, std::string_view device,
                                             std::string_view port) override;
    std::string DefaultPrinterName() override { return default_printer_; }
    // A fixed day, so that transcripts that show it do not change.
    CalendarDate Today() override { return CalendarDate{5, 3, 1994}; }

    // Adds a transcript line.
    void Record(std::string line);

private:
    struct QueuedAnswer {
        BoxAnswer answer;
        int line;
    };

    // Takes the next action and applies it; throws ScriptStopped at the end
    // of the script or when the action cannot be applied.
    void ApplyNextAction();
    void Apply(const ScriptAction& action);
    [[noreturn]] void Fail(int line, const std::string& reason);
    // The control of the topmost dialog (or the main window) an action names.
    WindowObject& TargetControl(const ScriptAction& action, bool needs_enabled);
    WindowObject& MainForAction(const ScriptAction& action);
    // The main window, when it can take the action's menu command.
    WindowObject& MenuForAction(const ScriptAction& action);
    void Dump(WindowObject& control);
    void WriteSnapshot(const ScriptAction& action);
    dib::Image& Surface(WindowObject& window);

    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::ostream* echo_;
    std::vector<std::string> transcript_;
    std::vector<BoxRecord> boxes_;
    std::deque<QueuedAnswer> answers_;
    std::map<WindowHandle, dib::Image> surfaces_;
    ScriptedPrinterSize printer_size_;
    WindowHandle keyboard_ = 0;  // the window the user's keys reach
    Rect screen_{0, 0, 640, 480};
    bool printer_available_ = true;
    std::string default_printer_;
};

}  // namespace platform
