// The dialog BEARBEITEN: the entries one at a time in catalogue-number
// order, to step through, change, delete and give a picture.
#include <cstring>

#include "pictures/shown_picture.h"
#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "records/record_form.h"
#include "records/record_steps.h"
#include "resources/record_templates.h"
#include "stamps/entry_checks.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace record_form;

namespace {

// The picture area shows an entry's own picture.
bool PictureDrawn = false;

// The entry as the dialog showed it: its fields, so that a typed change is
// noticed, and the texts it was shown from: its own picture, which it keeps
// unless another is chosen, and its prices as stored.
struct ShownEntry {
    FormTexts form;
    StampEntry stored;
};
ShownEntry Shown{};

enum class PictureFollows { kYes, kNo };

// The picture control draws the picture of the entry in the current entry (or
// the demonstration picture again).
void FollowPicture(WindowHandle dialog) {
    if (!Program().graphics_on) return;
    if (std::strcmp(Program().entry.bild, NoPictureMarker) != 0) {
        InvalidatePictureArea(dialog);
        PictureDrawn = true;
    } else if (PictureDrawn) {
        InvalidatePictureArea(dialog);
        PictureDrawn = false;
    }
}

// The form now stands for the entry in the current entry. A picture chosen before
// belonged to the entry shown before, or has been stored with it.
void RememberShownEntry(WindowHandle dialog) {
    Shown.form = ReadFormTexts(dialog);
    Shown.stored = Program().entry;
    Program().picture_chosen = false;
}

// A price that the German form showed otherwise than stored and that was
// left as shown keeps its stored text, so that a change elsewhere in the
// entry changes nothing of it ("12.5" is shown as "12,50", which would be
// stored as "12.50"). Any other price is read as typed, as always.
void KeepUntouchedPrices(const FormTexts& typed) {
    const struct {
        int control;
        char* entry;
        const char* stored;
    } prices[] = {
        {kKatalogpreis, Program().entry.katalogpreis, Shown.stored.katalogpreis},
        {kEinkaufspreis, Program().entry.einkaufspreis, Shown.stored.einkaufspreis},
        {kVerkaufspreis, Program().entry.verkaufspreis, Shown.stored.verkaufspreis},
    };
    for (const auto& price : prices) {
        const std::string& shown = Shown.form.Of(price.control);
        if (typed.Of(price.control) == shown && shown != price.stored)
            std::memcpy(price.entry, price.stored, sizeof Program().entry.katalogpreis);
    }
}

// Shows the entry in the current record, with its picture when it follows.
void ShowCurrentEntry(WindowHandle dialog, PictureFollows picture) {
    Program().entry.Clear();
    LoadRecordTexts(dialog);
    ShowRecordTexts(dialog);
    RememberShownEntry(dialog);
    if (picture == PictureFollows::kYes) FollowPicture(dialog);
}

// A record that cannot be read has no texts to show: the fields are
// emptied, so that no other entry's texts stand for it.
void ShowUnreadableEntry(WindowHandle dialog) {
    Program().entry.Clear();
    std::strcpy(Program().entry.bild, NoPictureMarker);
    EmptyRecordFields(dialog);
    RememberShownEntry(dialog);
    FollowPicture(dialog);
}

// Past either end the cursor is back on the entry shown, which is shown
// again from the record. A record that cannot be read has had its error
// shown; the next step goes on past it.
void Step(WindowHandle dialog, int32_t count) {
    Program().entry.Clear();
    if (!StepRecord(dialog, count, true) && UnreadableRecordStatus() != kDbOk) {
        ShowUnreadableEntry(dialog);
        return;
    }
    ShowCurrentEntry(dialog, PictureFollows::kYes);
}

// A failed check or update keeps the form as typed.
bool Store(WindowHandle dialog) {
    const FormTexts typed = ReadFormTexts(dialog);
    if (!ReadAndCheckRecordTexts(dialog)) return false;
    KeepUntouchedPrices(typed);
    if (Program().picture_chosen) {
        PictureDrawn = true;
    } else {
        std::memcpy(Program().entry.bild, Shown.stored.bild, sizeof Program().entry.bild);
    }
    if (!StoreChangedRecord(MainWindow())) return false;
    ShowCurrentEntry(dialog, PictureFollows::kNo);
    return true;
}

// Before the dialog moves on, a change typed into the entry or a picture
// chosen for it is stored or dropped as the user says; false to stay.
bool LeaveEntry(WindowHandle dialog) {
    if (!Program().picture_chosen && ReadFormTexts(dialog) == Shown.form) return true;
    switch (AskYesNoCancel(texts::kAskStoreChange, texts::kCaptionWarning)) {
        case BoxAnswer::kYes:
            return Store(dialog);
        case BoxAnswer::kNo:
            return true;
        default:
            FocusControl(dialog, kKatalognummer);
            return false;
    }
}

// A failed deletion leaves the entry current and the form as it is.
void Delete(WindowHandle dialog) {
    if (!AskQuestion(texts::kAskDeleteRecord, texts::kCaptionWarning, BoxDefault::kSecond)) return;
    const DeleteOutcome outcome = DeleteCurrentRecord(dialog);
    if (outcome == DeleteOutcome::Failed) return;
    if (outcome == DeleteOutcome::RecordsRemain) {
        ShowCurrentEntry(dialog, PictureFollows::kYes);
        return;
    }
    Program().entry.Clear();
    EmptyRecordFields(dialog);
    ShowErrorBox(MainWindow(), texts::kCollectionNowEmpty, texts::kCaptionWarningFile);
    Program().title_reload_pending = true;
    EndModalDialog(dialog, 0);
}

void Open(WindowHandle dialog) {
    PictureDrawn = false;
    if (!Program().edit_from_table) RewindRecords(dialog);
    Program().title_reload_pending = true;
    StartWithDemonstrationPicture();
    Step(dialog, 1);
}

void Click(WindowHandle dialog, int button) {
    switch (button) {
        case kNext:
            if (LeaveEntry(dialog)) Step(dialog, 1);
            return;
        case kPrevious:
            if (LeaveEntry(dialog)) Step(dialog, -1);
            return;
        case kStore:
            Store(dialog);
            return;
        case kDelete:
            Delete(dialog);
            return;
        case kCancel:
            SetShownPicture(Program().title_picture_path.c_str());
            Program().title_reload_pending = true;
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
