/*
 * Provides a form with one of each control the tests need, and a procedure that writes down the
 * commands it receives. RunFormOverMainWindow creates a plain main window and runs the form over
 * it, while other tests run the form from a window of their own. The procedure appends to the list
 * behind Received(), which lives as long as the process, so a test that reads it must clear it
 * first. Clicking kCancel ends the form with 7, and that number becomes the result of the modal
 * call.
 */
#include "tests/platform/test_dialogs.h"

#include "platform/graphics.h"

namespace testing_dialogs {

namespace {

constexpr ControlTemplate kFormControls[] = {
    {kLabel, ControlKind::kLabel, "Katalognummer:", 10, 10, 56, 9},
    {kFirstEdit, ControlKind::kEdit, nullptr, 70, 8, 29, 12},
    {kSecondEdit, ControlKind::kEdit, nullptr, 70, 28, 10, 12},
    {kCheck, ControlKind::kAutoCheckBox, "  **", 10, 50, 28, 12},
    {kList, ControlKind::kListBox, nullptr, 10, 70, 100, 60, kStyleNotify},
    {kStore, ControlKind::kPushButton, "speichern", 10, 140, 42, 14},
    {kCancel, ControlKind::kPushButton, "abbrechen", 60, 140, 42, 14},
};

intptr_t BareWindow(WindowHandle window, MessageId message, uintptr_t first, intptr_t second) {
    if (message == kMsgDestroy) PostQuit(0);
    return DefaultWindowProcedure(window, message, first, second);
}

// Turns a notification code into the word used in the recorded lines, so a click on kStore reads
// "321 clicked". Codes without a word appear as their number.
std::string Notification(intptr_t code) {
    switch (code) {
        case kNotifyClicked:
            return "clicked";
        case kNotifyEditGotFocus:
            return "got-focus";
        case kNotifyEditLostFocus:
            return "lost-focus";
        case kNotifyEditChanged:
            return "changed";
        case kNotifyListSelectionChanged:
            return "selection";
        case kNotifyListDoubleClicked:
            return "double-click";
        default:
            return std::to_string(code);
    }
}

}  // namespace

const DialogTemplate kForm{"FORM", "Daten eingeben...", 5, 10, 200, 160, 0, kFormControls};

std::vector<std::string>& Received() {
    static std::vector<std::string> received;
    return received;
}

intptr_t RecordingProcedure(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    static Brush cyan = 0;
    switch (message) {
        case kMsgInitDialog:
            Received().push_back("init");
            for (const char* line : {"zwei", "eins", "drei"}) ListAddLine(dialog, kList, line);
            return 1;
        case kMsgCommand:
            // Recorded before the form is ended, so the click on kCancel is in the list too.
            Received().push_back(std::to_string(first) + " " + Notification(second));
            if (first == kCancel) EndModalDialog(dialog, 7);
            return 1;
        case kMsgControlColour:
            // Returning 0 leaves the other controls without a brush from here.
            if (second != kLabel) return 0;
            SetTextBackground(first, RgbColour(0, 255, 255));
            SetTextColour(first, RgbColour(0, 0, 0));
            // The brush is kept between calls and made anew when the handle does not stand for
            // cyan, as with the initial 0.
            if (BrushColour(cyan) != RgbColour(0, 255, 255)) cyan = MakeSolidBrush(RgbColour(0, 255, 255));
            return static_cast<intptr_t>(cyan);
        default:
            return 0;
    }
}

// Needs no message loop of its own, because RunModalDialog returns once the form has ended.
int RunFormOverMainWindow() {
    RegisterWindowClass(WindowClass{"TestMain", BareWindow});
    const WindowHandle main = CreateAppWindow(WindowSpec{"TestMain", "VELMARO", kWindowMain});
    ShowMaximised(main);
    return RunModalDialog(main, kForm, RecordingProcedure, 0);
}

}  // namespace testing_dialogs
