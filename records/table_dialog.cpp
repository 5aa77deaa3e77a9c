// The dialog TABELLE: the entries as lines of a list, 19 at a time, in
// catalogue-number order. The catalogue-number cursor always stands on the
// entry of the list's last line. By the keyboard: Up and Down move the
// highlighted line (and the list past its ends), PgUp and PgDn page, Home
// and End go to the first and the last page, Enter opens the highlighted
// entry. A record that cannot be read has a line of
// its own that names the engine's error, so that the entries after it stay
// in reach.
#include <algorithm>
#include <string>

#include "pictures/shown_picture.h"
#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "records/record_form.h"
#include "records/record_steps.h"
#include "records/stamp_table_line.h"
#include "resources/record_templates.h"
#include "stamps/entry_checks.h"
#include "ui/dialog_colours.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

using namespace table_dialog;

namespace {

constexpr int kTableLines = 19;
constexpr Colour kWhite = RgbColour(255, 255, 255);

// A step that reached an entry, readable or not, rather than an end.
bool Reached(StepResult result) { return result != StepResult::kEndOfFile; }

// The line of the entry under the cursor.
std::string CurrentEntryLine(WindowHandle dialog) {
    Program().entry.Clear();
    if (const EngineStatus unreadable = UnreadableRecordStatus(); unreadable != kDbOk)
        return EngineErrorText(unreadable);
    LoadRecordTexts(dialog);
    return StampTableLine();
}

// Adds the entry under the cursor at the end of the list.
void AddCurrentEntry(WindowHandle dialog) { ListAddLine(dialog, kList, CurrentEntryLine(dialog)); }

// Adds the entries after the cursor until the list is full or the
// collection ends.
void FillForward(WindowHandle dialog) {
    for (int line = ListCount(dialog, kList); line < kTableLines; ++line) {
        if (!Reached(StepToRecord(dialog, 1, false))) return;
        AddCurrentEntry(dialog);
    }
}

void FinishRefill(WindowHandle dialog) {
    ListSetRedraw(dialog, kList, true);
    ListSelect(dialog, kList, 0);
}

// The list from the entry under the cursor on.
void RefillFromCursor(WindowHandle dialog) {
    ListClear(dialog, kList);
    ListSetRedraw(dialog, kList, false);
    AddCurrentEntry(dialog);
    FillForward(dialog);
    FinishRefill(dialog);
}

void Open(WindowHandle dialog) {
    RewindRecords(dialog);
    Program().picture_chosen = false;
    Program().title_reload_pending = false;
    StartWithDemonstrationPicture();
    ListSetTabStops(dialog, kList, kTabStopDistance);
    ListSetRedraw(dialog, kList, false);
    if (Reached(StepToRecord(dialog, 1, false))) {
        AddCurrentEntry(dialog);
        FillForward(dialog);
    }
    FinishRefill(dialog);
    FocusControl(dialog, kList);
}

void LineBack(WindowHandle dialog) {
    const int lines = ListCount(dialog, kList);
    if (Reached(StepToRecord(dialog, -lines, true))) {
        RefillFromCursor(dialog);
    } else if (lines > 1) {
        // The cursor is on the first entry, the first line: back to the last.
        StepRecord(dialog, lines - 1, false);
    }
}

void LineForward(WindowHandle dialog) {
    if (Reached(StepToRecord(dialog, 1, true))) {
        const std::string line = CurrentEntryLine(dialog);
        ListSetRedraw(dialog, kList, false);
        ListDeleteLine(dialog, kList, 0);
        ListSetRedraw(dialog, kList, true);
        ListAddLine(dialog, kList, line);
    }
    ListSelect(dialog, kList, 0);
}

// The page before begins 19 entries before the first line, or at the
// first entry.
void PageBack(WindowHandle dialog) {
    StepRecord(dialog, -ListCount(dialog, kList), false);
    for (int step = 1; step < kTableLines; ++step) StepRecord(dialog, -1, false);
    RefillFromCursor(dialog);
}

void PageForward(WindowHandle dialog) {
    if (Reached(StepToRecord(dialog, 1, false))) {
        ListClear(dialog, kList);
        ListSetRedraw(dialog, kList, false);
        AddCurrentEntry(dialog);
        FillForward(dialog);
    }
    FinishRefill(dialog);
}

void SelectLastLine(WindowHandle dialog) { ListSelect(dialog, kList, ListCount(dialog, kList) - 1); }

// The first page of all.
void FirstPage(WindowHandle dialog) {
    if (!RewindRecords(dialog) || !Reached(StepToRecord(dialog, 1, false))) return;
    RefillFromCursor(dialog);
}

// The last page of all: it ends with the last entry. After a rewind a step
// back reaches the last entry; 18 more back (or as far as the first) begin
// its page.
void LastPage(WindowHandle dialog) {
    if (!RewindRecords(dialog) || !Reached(StepToRecord(dialog, -1, false))) return;
    StepToRecord(dialog, 1 - kTableLines, false);
    RefillFromCursor(dialog);
    SelectLastLine(dialog);
}

// Down on the last line moves the list on by one entry; at the end of the
// collection there is none, which a beep says instead of a box.
void DownFromTheLastLine(WindowHandle dialog) {
    if (!Reached(StepToRecord(dialog, 1, false))) {
        Beep();
        return;
    }
    const std::string line = CurrentEntryLine(dialog);
    ListSetRedraw(dialog, kList, false);
    ListDeleteLine(dialog, kList, 0);
    ListSetRedraw(dialog, kList, true);
    ListAddLine(dialog, kList, line);
    SelectLastLine(dialog);
}

// Up on the first line moves the list back by one entry.
void UpFromTheFirstLine(WindowHandle dialog) {
    const int lines = ListCount(dialog, kList);
    if (Reached(StepToRecord(dialog, -lines, false))) {
        RefillFromCursor(dialog);
        return;
    }
    // The first line is the first entry of all: the cursor goes back to the last line's.
    if (lines > 1) StepRecord(dialog, lines - 1, false);
    Beep();
}

// The moving keys of the list: within the lines the list moves its
// highlight itself; past them, and for whole pages, the table moves.
intptr_t ListKey(WindowHandle dialog, Key key) {
    const int selected = ListSelection(dialog, kList);
    const int last = ListCount(dialog, kList) - 1;
    switch (key) {
        case Key::kDown:
            if (selected < last) return 0;
            DownFromTheLastLine(dialog);
            return 1;
        case Key::kUp:
            if (selected > 0) return 0;
            UpFromTheFirstLine(dialog);
            return 1;
        case Key::kPageDown:
            PageForward(dialog);
            return 1;
        case Key::kPageUp:
            PageBack(dialog);
            return 1;
        case Key::kHome:
            FirstPage(dialog);
            return 1;
        case Key::kEnd:
            LastPage(dialog);
            return 1;
        default:
            return 0;
    }
}

void End(WindowHandle dialog) {
    SetShownPicture(Program().title_picture_path.c_str());
    EndModalDialog(dialog, 1);
}

// Opens the editing dialog on the chosen line; the list then begins with
// the entry the editing dialog ended on.
void EditChosenLine(WindowHandle dialog) {
    const int lines = ListCount(dialog, kList);
    const int chosen = std::max(ListSelection(dialog, kList), 0);
    // From the last line's entry to the one before the chosen line; when
    // there is none, the chosen line holds the first entry of all.
    if (!Reached(StepToRecord(dialog, chosen - lines, false))) RewindRecords(dialog);
    Program().edit_from_table = true;
    {
        const EditBrushScope brush(kEditYellow);
        Program().entry.Clear();
        RunEditingDialog(dialog);
    }
    Program().edit_from_table = false;
    // The editing dialog deleted the last entry: nothing is left to list.
    if (CollectionEmpty(Program().collection)) {
        End(dialog);
        return;
    }
    RefillFromCursor(dialog);
    FocusControl(dialog, kList);
}

void Command(WindowHandle dialog, int control, intptr_t notification) {
    switch (control) {
        case kLineBack:
            LineBack(dialog);
            return;
        case kLineForward:
            LineForward(dialog);
            return;
        case kPageBack:
            PageBack(dialog);
            return;
        case kPageForward:
            PageForward(dialog);
            return;
        case kEdit:
            EditChosenLine(dialog);
            return;
        case kList:
            if (notification == kNotifyListDoubleClicked) EditChosenLine(dialog);
            return;
        case kHelp:
            RequestHelp(help_code::kTable);
            return;
        case kCommandCancel:  // Escape and the close box
        case kEnd:
            End(dialog);
            return;
        default:
            return;
    }
}

}  // namespace

intptr_t TABELLEDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            Open(dialog);
            return 0;
        case kMsgPaint:
            PaintDialogBackground(dialog, kEditBlue);
            return 1;
        case kMsgControlColour:
            return LabelColours(first, kEditBlue, kWhite);
        case kMsgCommand:
            Command(dialog, static_cast<int>(first), second);
            return 1;
        case kMsgListKey:
            return ListKey(dialog, static_cast<Key>(first));
        default:
            return 0;
    }
}

void RunTableDialog(WindowHandle main_window) { RunModalDialog(main_window, TABELLE, TABELLEDLG, 0); }
