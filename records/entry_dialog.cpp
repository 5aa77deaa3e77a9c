// The dialog EINGEBEN: new entries typed one after the other. Only
// "abbrechen" ends it; Enter and Escape do nothing.
#include "pictures/picture_choice.h"
#include "pictures/shown_picture.h"
#include "platform/windows.h"
#include "records/dialog_colours.h"
#include "records/record_dialogs.h"
#include "records/record_form.h"
#include "records/record_steps.h"
#include "records/record_texts.h"
#include "resources/record_templates.h"
#include "shell/program_state.h"

using namespace record_form;

namespace {

constexpr RecordFormLook kLook{kEditCyan, kEditYellow, 95};
ReferenceWindow Reference;

// A failed store keeps the form as typed, so that nothing is lost.
void Store(WindowHandle dialog) {
    if (!ReadAndCheckRecordTexts(dialog)) return;
    if (!StoreNewRecord(MainWindow())) return;
    ClearRecordTexts();
    if (PictureChosen) InvalidatePictureArea(dialog);
    EmptyRecordFields(dialog);
    PictureChosen = false;
}

void Command(WindowHandle dialog, int control, intptr_t notification) {
    switch (control) {
        case kStore:
            Store(dialog);
            return;
        case kCancel:
            SetShownPicture(TitlePicturePath);
            EndModalDialog(dialog, 0);
            return;
        case kHelp:
            RequestHelp(help_code::kRecordEntry);
            return;
        case kGraphics:
            ChoosePicture(dialog);
            return;
        default:
            FollowFocusForReference(dialog, kLook, Reference, control, notification);
            return;
    }
}

}  // namespace

intptr_t EINGEBENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            Reference = {};
            TitleReloadPending = true;
            StartWithDemonstrationPicture();
            FocusControl(dialog, kKatalognummer);
            return 0;
        case kMsgPaint:
            return PaintRecordForm(dialog, kLook, Reference);
        case kMsgControlColour:
            return LabelColours(first, kEditCyan, RgbColour(0, 0, 0));
        case kMsgCommand:
            Command(dialog, static_cast<int>(first), second);
            return 1;
        case kMsgDestroy:
            Reference = {};
            return 0;
        default:
            return 0;
    }
}

void RunEntryDialog(WindowHandle main_window) { RunModalDialog(main_window, EINGEBEN, EINGEBENDLG, 0); }
