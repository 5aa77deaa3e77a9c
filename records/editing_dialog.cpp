// The dialog BEARBEITEN: the entries one at a time in catalogue-number
// order, to step through, change, delete and give a picture.
#include <cstring>

#include "pictures/picture_choice.h"
#include "pictures/shown_picture.h"
#include "platform/windows.h"
#include "records/dialog_colours.h"
#include "records/record_dialogs.h"
#include "records/record_form.h"
#include "records/record_steps.h"
#include "records/record_texts.h"
#include "resources/record_templates.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"

bool EditFromTable = false;

using namespace record_form;

namespace {

constexpr RecordFormLook kLook{kEditYellow, kEditCyan, 97};
ReferenceWindow Reference;
// The picture area shows an entry's own picture.
bool PictureDrawn = false;

enum class PictureFollows { kYes, kNo };

// Shows the entry in MainRecord; with the picture following, the picture
// control draws that entry's picture (or the demonstration picture again).
void ShowCurrentEntry(WindowHandle dialog, PictureFollows picture) {
    ClearRecordTexts();
    LoadRecordTexts(dialog);
    ShowRecordTexts(dialog);
    if (picture == PictureFollows::kNo || !GraphicsOn) return;
    if (std::strcmp(RecordTexts.bild, NoPictureMarker) != 0) {
        InvalidatePictureArea(dialog);
        PictureDrawn = true;
    } else if (PictureDrawn) {
        InvalidatePictureArea(dialog);
        PictureDrawn = false;
    }
}

// Past either end the fields keep the entry they showed; its texts come
// back from the record, so that its picture stays.
void Step(WindowHandle dialog, int32_t count) {
    ClearRecordTexts();
    if (StepRecord(dialog, count, true)) {
        ShowCurrentEntry(dialog, PictureFollows::kYes);
        return;
    }
    LoadRecordTexts(dialog);
    FocusControl(dialog, kKatalognummer);
}

// A failed update keeps the form as typed.
void Store(WindowHandle dialog) {
    if (!ReadAndCheckRecordTexts(dialog)) return;
    if (PictureChosen) PictureDrawn = true;
    if (!StoreChangedRecord(MainWindow())) return;
    ShowCurrentEntry(dialog, PictureFollows::kNo);
}

// A failed deletion leaves the entry current and the form as it is.
void Delete(WindowHandle dialog) {
    const DeleteOutcome outcome = DeleteCurrentRecord(dialog);
    if (outcome == DeleteOutcome::Failed) return;
    if (outcome == DeleteOutcome::RecordsRemain) {
        ShowCurrentEntry(dialog, PictureFollows::kYes);
        return;
    }
    ClearRecordTexts();
    EmptyRecordFields(dialog);
    ShowErrorBox(MainWindow(), texts::kCollectionNowEmpty, texts::kCaptionWarningFile);
    TitleReloadPending = true;
    EndModalDialog(dialog, 0);
}

void Command(WindowHandle dialog, int control, intptr_t notification) {
    switch (control) {
        case kNext:
            Step(dialog, 1);
            return;
        case kPrevious:
            Step(dialog, -1);
            return;
        case kStore:
            Store(dialog);
            return;
        case kDelete:
            Delete(dialog);
            return;
        case kCancel:
            SetShownPicture(TitlePicturePath);
            TitleReloadPending = true;
            EndModalDialog(dialog, 0);
            return;
        case kHelp:
            RequestHelp(help_code::kRecordEditing);
            return;
        case kGraphics:
            ChoosePicture(dialog);
            PictureDrawn = true;
            return;
        default:
            FollowFocusForReference(dialog, kLook, Reference, control, notification);
            return;
    }
}

}  // namespace

intptr_t AUSGEBENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            Reference = {};
            PictureDrawn = false;
            if (!EditFromTable) RewindRecords(dialog);
            TitleReloadPending = true;
            StartWithDemonstrationPicture();
            Step(dialog, 1);
            return 0;
        case kMsgPaint:
            return PaintRecordForm(dialog, kLook, Reference);
        case kMsgControlColour:
            return LabelColours(first, kEditYellow, RgbColour(0, 0, 0));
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

void RunEditingDialog(WindowHandle owner) { RunModalDialog(owner, BEARBEITEN, AUSGEBENDLG, 0); }
