// The dialog EINGEBEN: new entries typed one after the other. Only
// "abbrechen" ends it; Enter and Escape do nothing.
#include "pictures/shown_picture.h"
#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "records/record_form.h"
#include "records/record_steps.h"
#include "resources/record_templates.h"
#include "stamps/entry_checks.h"
#include "ui/program_state.h"

using namespace record_form;

namespace {

// A failed store keeps the form as typed, so that nothing is lost.
void Store(WindowHandle dialog) {
    if (!ReadAndCheckRecordTexts(dialog)) return;
    if (!StoreNewRecord(MainWindow())) return;
    Program().entry.Clear();
    if (Program().picture_chosen) InvalidatePictureArea(dialog);
    EmptyRecordFields(dialog);
    Program().picture_chosen = false;
}

void Open(WindowHandle dialog) {
    Program().title_reload_pending = true;
    StartWithDemonstrationPicture();
    FocusControl(dialog, kKatalognummer);
}

void Click(WindowHandle dialog, int button) {
    switch (button) {
        case kStore:
            Store(dialog);
            return;
        case kCancel:
            SetShownPicture(Program().title_picture_path.c_str());
            EndModalDialog(dialog, 0);
            return;
        case kHelp:
            RequestHelp(help_code::kRecordEntry);
            return;
        case kGraphics:
            ChoosePicture(dialog);
            return;
        default:
            return;
    }
}

ReferenceWindow Reference;
const RecordFormBehaviour kBehaviour{{kEditCyan, kEditYellow, 95}, Reference, Open, Click};

}  // namespace

intptr_t EINGEBENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    return RecordFormProcedure(kBehaviour, dialog, message, first, second);
}

void RunEntryDialog(WindowHandle main_window) { RunModalDialog(main_window, EINGEBEN, EINGEBENDLG, 0); }
