/*
 * Runs the dialog that shows whether graphics are on and lets the user change it. The setting
 * lives in Program().graphics_on; it is read once when the dialog opens and written only by the
 * two switching buttons.
 */
#include "pictures/picture_display.h"
#include "platform/windows.h"
#include "resources/picture_templates.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace graphics_switch;

namespace {

void ShowStatus(WindowHandle dialog) {
    SetControlText(dialog, kStatus,
                   Program().graphics_on ? texts::kGraphicsSwitchedOn : texts::kGraphicsSwitchedOff);
}

// "Ein" and "Aus" switch and end the dialog; "abbrechen", Escape and the
// close box end it with the switch as it was.
bool Command(WindowHandle dialog, int id) {
    switch (id) {
        case kOn:
        case kOff:
            // Both buttons share this line: kOn stores true, kOff stores false.
            Program().graphics_on = id == kOn;
            EndModalDialog(dialog, 1);
            return true;
        case kCancel:
        case kDismiss:
            EndModalDialog(dialog, 0);
            return true;
        case kHelp:
            RequestHelp(help_code::kGraphicsSwitch);
            return true;
        default:
            // The dialog procedure passes this on as 0, the same answer as for a message it does
            // not handle.
            return false;
    }
}

}  // namespace

void RunGraphicsSwitch(WindowHandle owner) { RunModalDialog(owner, GRAFIK_SCHALTER, GRAFIKSCHALTERDLG, 0); }

intptr_t GRAFIKSCHALTERDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            ShowStatus(dialog);
            return 1;
        case kMsgCommand:
            return Command(dialog, static_cast<int>(first));
        default:
            return 0;
    }
}
