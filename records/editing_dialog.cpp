// The dialog BEARBEITEN: the entries one at a time in catalogue-number
// order, to step through, change, delete and give a picture.
#include <cstring>

#include "pictures/picture_choice.h"
#include "pictures/shown_picture.h"
#include "platform/windows.h"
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

// The picture area shows an entry's own picture.
bool PictureDrawn = false;

enum class PictureFollows { kYes, kNo };

// The picture control draws the picture of the entry in RecordTexts (or
// the demonstration picture again).
void FollowPicture(WindowHandle dialog) {
    if (!GraphicsOn) return;
    if (std::strcmp(RecordTexts.bild, NoPictureMarker) != 0) {
        InvalidatePictureArea(dialog);
        PictureDrawn = true;
    } else if (PictureDrawn) {
        InvalidatePictureArea(dialog);
        PictureDrawn = false;
    }
}

// Shows the entry in MainRecord, with its picture when it follows.
void ShowCurrentEntry(WindowHandle dialog, PictureFollows picture) {
    ClearRecordTexts();
    LoadRecordTexts(dialog);
    ShowRecordTexts(dialog);
    if (picture == PictureFollows::kYes) FollowPicture(dialog);
}

// A record that cannot be read has no texts to show: the fields are
// emptied, so that no other entry's texts stand for it.
void ShowUnreadableEntry(WindowHandle dialog) {
    ClearRecordTexts();
    std::strcpy(RecordTexts.bild, NoPictureMarker);
    EmptyRecordFields(dialog);
    FollowPicture(dialog);
}

// Past either end the fields keep the entry they showed; its texts come
// back from the record, so that its picture stays.  A record that cannot
// be read has had its error shown; the next step goes on past it.
void Step(WindowHandle dialog, int32_t count) {
    ClearRecordTexts();
    if (StepRecord(dialog, count, true)) {
        ShowCurrentEntry(dialog, PictureFollows::kYes);
        return;
    }
    if (UnreadableRecordStatus() != kDbOk) {
        ShowUnreadableEntry(dialog);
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

void Open(WindowHandle dialog) {
    PictureDrawn = false;
    if (!EditFromTable) RewindRecords(dialog);
    TitleReloadPending = true;
    StartWithDemonstrationPicture();
    Step(dialog, 1);
}

void Click(WindowHandle dialog, int button) {
    switch (button) {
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
            return;
    }
}

ReferenceWindow Reference;
const RecordFormBehaviour kBehaviour{{kEditYellow, kEditCyan, 97}, Reference, Open, Click};

}  // namespace

intptr_t AUSGEBENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    return RecordFormProcedure(kBehaviour, dialog, message, first, second);
}

void RunEditingDialog(WindowHandle owner) { RunModalDialog(owner, BEARBEITEN, AUSGEBENDLG, 0); }
