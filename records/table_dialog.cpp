// The dialog TABELLE: the entries as lines of a list, 19 at a time, in the
// order of one of the keys (catalogue numbers at first). That key's cursor
// always stands on the entry of the list's last line. Below the list: the
// order, where the first line stands, and a field to jump to any entry. By the keyboard: Up and Down move the
// highlighted line (and the list past its ends), PgUp and PgDn page, Home
// and End go to the first and the last page, Enter opens the highlighted
// entry. A record that cannot be read has a line of
// its own that names the engine's error, so that the entries after it stay
// in reach.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "pictures/shown_picture.h"
#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "records/record_form.h"
#include "records/record_steps.h"
#include "records/stamp_table_line.h"
#include "resources/record_templates.h"
#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_order.h"
#include "ui/dialog_colours.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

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

// Where the first line stands: the cursor is on the last line's entry.
void ShowPosition(WindowHandle dialog) {
    EntryPlace place;
    const int lines = ListCount(dialog, kList);
    if (PlaceOfStepCursor(Program().collection, place) != kDbOk ||
        place.ordinal < static_cast<uint32_t>(lines)) {
        SetControlText(dialog, kPosition, "");
        return;
    }
    const uint32_t first = place.ordinal - static_cast<uint32_t>(lines) + 1;
    SetControlText(
        dialog, kPosition,
        FormatText(texts::kTablePosition, GroupedCount(first).c_str(), GroupedCount(place.count).c_str()));
}

void CheckOrder(WindowHandle dialog, EntryOrder order) {
    for (int k = 0; k < kOrderCount; ++k) SetChecked(dialog, kFirstOrder + k, k == static_cast<int>(order));
}

// From the start, or (start_at_cursor) from the entry the cursor of the
// collection's step order stands on, as a search hit leaves it.
void Open(WindowHandle dialog, bool start_at_cursor) {
    if (start_at_cursor) {
        Program().unreadable_record = kDbOk;  // the entry under the cursor is in the current record
    } else {
        RewindRecords(dialog);
    }
    Program().picture_chosen = false;
    Program().title_reload_pending = false;
    StartWithDemonstrationPicture();
    ListSetTabStops(dialog, kList, kTabStopDistance);
    CheckOrder(dialog, Program().collection.StepOrder());
    ListSetRedraw(dialog, kList, false);
    if (start_at_cursor || Reached(StepToRecord(dialog, 1, false))) {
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

// The table in another key's order, from the entry of the first line.
void ChangeOrder(WindowHandle dialog, EntryOrder order) {
    StampCollection& collection = Program().collection;
    CheckOrder(dialog, order);
    if (order == collection.StepOrder()) return;
    const bool first_line_read =
        StepToRecord(dialog, 1 - ListCount(dialog, kList), false) == StepResult::kRead;
    const uint32_t first_line = collection.Main().position;
    collection.SetStepOrder(order);
    if (first_line_read) {
        const EngineStatus placed = PlaceCursorOnRecord(collection, order, first_line);
        if (placed == kDbOk) {
            Program().unreadable_record = kDbOk;
            RefillFromCursor(dialog);
            return;
        }
        ShowEngineError(dialog, placed);
    }
    FirstPage(dialog);
}

// The entry typed into the jump field begins the page.
void JumpToTypedEntry(WindowHandle dialog) {
    EntryPlace place;
    const EngineStatus status = PlaceOfStepCursor(Program().collection, place);
    if (status != kDbOk) {
        ShowEngineError(dialog, status);
        return;
    }
    std::string typed = ControlText(dialog, kJumpTo);
    std::erase(typed, '.');  // thousands as the position line groups them
    const unsigned long ordinal =
        typed.size() <= 10 && CheckDigits(typed.c_str()) ? std::strtoul(typed.c_str(), nullptr, 10) : 0;
    if (ordinal < 1 || ordinal > place.count) {
        ShowErrorBox(dialog, FormatText(texts::kTableJumpError, GroupedCount(place.count).c_str()),
                     texts::kCaptionInputError);
        FocusControl(dialog, kJumpTo);
        return;
    }
    if (Reached(StepToOrdinalRecord(static_cast<uint32_t>(ordinal)))) RefillFromCursor(dialog);
    FocusControl(dialog, kList);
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
            // Enter in the jump field jumps rather than opening a line.
            if (FocusedWindow() == ControlHandle(dialog, kJumpTo)) {
                JumpToTypedEntry(dialog);
            } else {
                EditChosenLine(dialog);
            }
            return;
        case kList:
            if (notification == kNotifyListDoubleClicked) EditChosenLine(dialog);
            return;
        case kHelp:
            RequestHelp(help_code::kTable);
            return;
        case kJump:
            JumpToTypedEntry(dialog);
            return;
        case kCommandCancel:  // Escape and the close box
        case kEnd:
            End(dialog);
            return;
        default:
            if (control >= kFirstOrder && control < kFirstOrder + kOrderCount)
                ChangeOrder(dialog, static_cast<EntryOrder>(control - kFirstOrder));
            return;
    }
}

}  // namespace

intptr_t TABELLEDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kMsgInitDialog:
            Open(dialog, second != 0);
            ShowPosition(dialog);
            return 0;
        case kMsgPaint:
            PaintDialogBackground(dialog, kEditBlue);
            return 1;
        case kMsgControlColour:
            return LabelColours(first, kEditBlue, kWhite);
        case kMsgCommand:
            Command(dialog, static_cast<int>(first), second);
            ShowPosition(dialog);
            return 1;
        case kMsgListKey: {
            const intptr_t handled = ListKey(dialog, static_cast<Key>(first));
            if (handled != 0) ShowPosition(dialog);
            return handled;
        }
        default:
            return 0;
    }
}

void RunTableDialog(WindowHandle main_window) { RunTableDialogAtCursor(main_window, false); }

void RunTableDialogAtCursor(WindowHandle main_window, bool start_at_cursor) {
    RunModalDialog(main_window, TABELLE, TABELLEDLG, start_at_cursor ? 1 : 0);
    // The other dialogs and runs step in catalogue-number order.
    Program().collection.SetStepOrder(EntryOrder::kCatalogueNumber);
}
