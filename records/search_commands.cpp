/*
 * Finds entries by a typed query and opens the table at each hit. SUCHENDLG checks the input and
 * runs the first search; a hit is remembered and closes the dialog with kFound, upon which
 * SearchCommand shows it. SearchNextCommand puts the cursor back on the remembered hit and
 * searches on from there. The query, the hit's position and the collection's name live in
 * Program() between the commands, and a position of 0 means that there is no hit to go on from.
 */
#include "records/search_commands.h"

#include <cstdlib>
#include <string>

#include "platform/windows.h"
#include "records/record_dialogs.h"
#include "resources/search_templates.h"
#include "stamps/entry_checks.h"
#include "stamps/entry_search.h"
#include "stamps/entry_steps.h"
#include "stamps/stamp_entry.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace search_dialog;

namespace {

// The dialog's result after a hit; leaving by cancel gives 0, so that no table opens.
constexpr int kFound = 1;

// The buttons' control ids run in the order of EntrySearchKind, so the offset from kFirstKind is
// the kind. With none checked it is the catalogue number.
EntrySearchKind CheckedKind(WindowHandle dialog) {
    for (int k = 0; k < kKindCount; ++k)
        if (IsChecked(dialog, kFirstKind + k)) return static_cast<EntrySearchKind>(k);
    return EntrySearchKind::kCatalogueNumber;
}

void CheckKind(WindowHandle dialog, EntrySearchKind kind) {
    for (int k = 0; k < kKindCount; ++k) SetChecked(dialog, kFirstKind + k, k == static_cast<int>(kind));
}

// The result is false in every case, so ReadQuery can return the refusal directly.
bool RefuseTerm(WindowHandle dialog, const std::string& text) {
    ShowErrorBox(dialog, text, texts::kCaptionInputError);
    FocusControl(dialog, kTerm);
    return false;
}

// The query as typed; a term the kind cannot use is refused with its reason.
bool ReadQuery(WindowHandle dialog, SearchQuery& query) {
    query = SearchQuery{};
    query.kind = CheckedKind(dialog);
    const std::string term = ControlText(dialog, kTerm);
    if (term.empty()) return RefuseTerm(dialog, texts::kSearchTermMissing);
    switch (query.kind) {
        case EntrySearchKind::kCatalogueNumber: {
            if (!CheckDigits(term.c_str()))
                return RefuseTerm(dialog, FormatText(texts::kErrorDigits, texts::kSearchTermName));
            // UINT32_MAX, 4294967295, has ten digits. A longer term becomes ~0ull without being
            // converted, and a ten-digit one such as 4294967296 fits the wider type, so both fail
            // the range check below instead of wrapping round.
            const unsigned long long number =
                term.size() <= 10 ? std::strtoull(term.c_str(), nullptr, 10) : ~0ull;
            if (number > UINT32_MAX) return RefuseTerm(dialog, texts::kSearchNumberTooLarge);
            query.number = static_cast<uint32_t>(number);
            return true;
        }
        case EntrySearchKind::kCondition:
            if (term.size() != 1 || !IsConditionCode(term[0]))
                return RefuseTerm(dialog, FormatText(texts::kErrorErhaltung, texts::kSearchTermName));
            query.condition = term[0];
            return true;
        case EntrySearchKind::kKennung:
        case EntrySearchKind::kText:
            query.text = term;
            return true;
    }
    return true;
}

// Takes the position from Main(), so it must run while the hit is still the record there, before
// the table steps on. SearchNextCommand passes Program().search itself, which the assignment
// leaves as it is.
void Remember(const SearchQuery& query) {
    StampCollection& collection = Program().collection;
    Program().search = query;
    Program().search_hit = collection.Main().position;
    Program().search_collection = collection.DataName();
}

// Drops only the hit: the query stays, and the next Weitersuchen opens the dialog.
void Forget() { Program().search_hit = 0; }

// The table opens at the hit in Main(), in the order of the search's key.
void ShowHit(WindowHandle main_window) {
    StampCollection& collection = Program().collection;
    const EntryOrder order = ShownOrder(Program().search.kind);
    // The order is set before the cursor is placed, because the table steps in the collection's
    // step order from where that order's cursor stands.
    collection.SetStepOrder(order);
    const EngineStatus placed = PlaceCursorOnRecord(collection, order, Program().search_hit);
    if (placed != kDbOk) {
        // The table, which resets the order when it closes, does not run here, so the order other
        // dialogs step in is restored by hand.
        collection.SetStepOrder(EntryOrder::kCatalogueNumber);
        ShowEngineError(main_window, placed);
        return;
    }
    const EditBrushScope brush(kEditBlue);
    Program().entry.Clear();
    RunTableDialogAtCursor(main_window, true);
    // The table walked the search's cursor away; Weitersuchen puts it back.
}

void Search(WindowHandle dialog) {
    SearchQuery query;
    if (!ReadQuery(dialog, query)) return;
    LongRunCursor busy(dialog);
    const SearchHit hit = FindFirst(Program().collection, query);
    // Ended before a message box can open or the dialog closes.
    busy.Finish();
    // An engine failure or a search without a hit leaves the dialog open for another term, and an
    // earlier remembered hit stays valid.
    if (hit.failure != kDbOk) {
        ShowEngineError(dialog, hit.failure);
    } else if (!hit.found) {
        ShowInformationBox(dialog, texts::kSearchNotFound, texts::kCaptionSearch);
    } else {
        Remember(query);
        EndModalDialog(dialog, kFound);
        return;
    }
    FocusControl(dialog, kTerm);
}

void OpenDialog(WindowHandle dialog) {
    // The last search is offered again.
    CheckKind(dialog, Program().search.kind);
    if (Program().search.kind == EntrySearchKind::kCondition && Program().search.condition != 0) {
        SetControlText(dialog, kTerm, std::string(1, Program().search.condition));
    } else if (Program().search.kind == EntrySearchKind::kCatalogueNumber && Program().search_hit != 0) {
        SetControlText(dialog, kTerm, std::to_string(Program().search.number));
    } else {
        SetControlText(dialog, kTerm, Program().search.text);
    }
    SelectAllText(dialog, kTerm);
    FocusControl(dialog, kTerm);
}

}  // namespace

intptr_t SUCHENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            OpenDialog(dialog);
            // 0 leaves the focus on the term field, where OpenDialog put it.
            return 0;
        case kMsgCommand: {
            const int control = static_cast<int>(first);
            if (control >= kFirstKind && control < kFirstKind + kKindCount) {
                CheckKind(dialog, static_cast<EntrySearchKind>(control - kFirstKind));
                FocusControl(dialog, kTerm);
            } else if (control == kSearch) {
                Search(dialog);
            } else if (control == kCancel || control == kCommandCancel) {
                EndModalDialog(dialog, 0);
            } else if (control == kHelp) {
                RequestHelp(help_code::kSearch);
            }
            return 1;
        }
        default:
            return 0;
    }
}

void SearchCommand(WindowHandle main_window) {
    if (CollectionEmpty(Program().collection)) {
        ShowErrorBox(main_window, texts::kRefuseEmptyCollection, texts::kCaptionNotice);
        return;
    }
    if (RunModalDialog(main_window, SUCHEN, SUCHENDLG, 0) == kFound) ShowHit(main_window);
}

void SearchNextCommand(WindowHandle main_window) {
    StampCollection& collection = Program().collection;
    // A hit belongs to the collection it was found in; with another one open the search starts
    // afresh.
    if (Program().search_hit == 0 || Program().search_collection != collection.DataName()) {
        SearchCommand(main_window);
        return;
    }
    const SearchQuery& query = Program().search;
    SearchHit hit;
    EngineStatus back = kDbOk;
    {
        const LongRunCursor busy(main_window);
        // FindNext goes on from the cursor, which the table has moved since, so the hit must be
        // restored first.
        back = ReturnToHit(collection, query, Program().search_hit);
        if (back == kDbOk) hit = FindNext(collection, query);
    }
    // The remembered record no longer exists, so after a notice the same query starts again from
    // its first hit.
    if (back == kDbNotFound) {
        ShowInformationBox(main_window, texts::kSearchHitGone, texts::kCaptionSearch);
        const LongRunCursor busy(main_window);
        hit = FindFirst(collection, query);
    } else if (back != kDbOk) {
        // Other failures join the search's own, so one check below reports both; the remembered
        // hit stays for another try.
        hit.failure = back;
    }
    if (hit.failure != kDbOk) {
        ShowEngineError(main_window, hit.failure);
    } else if (!hit.found) {
        Forget();
        ShowInformationBox(main_window, texts::kSearchNoMoreHits, texts::kCaptionSearch);
    } else {
        // Comes before ShowHit, which takes the position and the kind from Program().
        Remember(query);
        ShowHit(main_window);
    }
}
