/*
 * Lists the catalogue numbers of a typed range that the open collection lacks or holds as doubles,
 * and can write the gaps into a search list file. ListMissing and MakeSearchList both go through
 * ComputeMissing, which reads the controls afresh, so a search list follows the present input and
 * not the lines on display. Refused input shows a box, moves the focus to a field and leaves the
 * dialog open. The collection has to be open before MissingNumbersCommand is called, as nothing
 * here opens it.
 */
#include "collections/missing_numbers_dialog.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "collections/collection_files.h"
#include "collections/filter_run.h"
#include "collections/filter_target.h"
#include "collections/list_runs.h"
#include "platform/windows.h"
#include "resources/search_templates.h"
#include "stamps/amount_texts.h"
#include "stamps/entry_checks.h"
#include "stamps/missing_numbers.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace missing_dialog;

namespace {

// Both ends belong to the range. 0 is no catalogue number; ReadNumber returns it for refused
// input.
struct Range {
    uint32_t von = 0;
    uint32_t bis = 0;
};

// A catalogue number as typed: digits only, at least 1; else 0.
uint32_t ReadNumber(WindowHandle dialog, int id) {
    const std::string text = ControlText(dialog, id);
    // Ten digits are enough for UINT32_MAX (4294967295) and keep strtoull far from overflow.
    // Leading zeros count towards the length: "0000000012" gives 12, one more zero gives 0.
    if (text.empty() || text.size() > 10 || !CheckDigits(text.c_str())) return 0;
    const unsigned long long number = std::strtoull(text.c_str(), nullptr, 10);
    // Ten digits can still be too large: 9999999999 is parsed in full and then turned into 0, not
    // cut down to 32 bits.
    return number <= UINT32_MAX ? static_cast<uint32_t>(number) : 0;
}

// Returns false in every case, so that a check can refuse and hand back its own result in one
// statement.
bool Refuse(WindowHandle dialog, const std::string& text, int focus) {
    ShowErrorBox(dialog, text, texts::kCaptionInputError);
    FocusControl(dialog, focus);
    return false;
}

bool ReadRange(WindowHandle dialog, Range& range) {
    range = Range{ReadNumber(dialog, kVon), ReadNumber(dialog, kBis)};
    // Equal ends are accepted: 5 to 5 asks for one number, 7 to 5 is refused. The focus goes to
    // kVon whichever end was wrong.
    if (range.von == 0 || range.bis == 0 || range.bis < range.von)
        return Refuse(dialog, texts::kNumberingRangeError, kVon);
    return true;
}

// Entry `digit` of `held` mirrors the check box kFirstCondition + digit, so the ids of these boxes
// must stay consecutive and in the order of the conditions. With no box ticked the input is
// refused.
bool ReadHeldConditions(WindowHandle dialog, ChosenConditions& held) {
    bool any = false;
    for (int digit = 0; digit < kConditionCount; ++digit) {
        held[static_cast<size_t>(digit)] = IsChecked(dialog, kFirstCondition + digit);
        any = any || held[static_cast<size_t>(digit)];
    }
    return any || Refuse(dialog, texts::kNumberingNoCondition, kFirstCondition);
}

// The missing numbers of the range typed; false, shown, when the input is
// refused or the walk failed (a partial list is never offered).
bool ComputeMissing(WindowHandle dialog, std::vector<uint32_t>& numbers) {
    Range range;
    ChosenConditions held{};
    if (!ReadRange(dialog, range) || !ReadHeldConditions(dialog, held)) return false;
    // The difference is one less than the count of numbers, hence >=: with a limit of N, 1 to N
    // passes and 1 to N + 1 is refused. ReadRange has made sure that bis is not below von, so the
    // subtraction cannot wrap.
    if (uint64_t{range.bis} - range.von >= kMostMissingNumbers)
        return Refuse(
            dialog, FormatText(texts::kMissingRangeTooWide, GroupedCount(kMostMissingNumbers).c_str()), kBis);
    LongRunCursor busy(dialog);
    MissingNumbers missing = FindMissingNumbers(Program().collection, range.von, range.bis, held);
    // Ends the busy state before a box or the result appears.
    busy.Finish();
    if (missing.failure != kDbOk) {
        ShowEngineError(dialog, missing.failure);
        return false;
    }
    // `numbers` is written only on success; after a refusal or failure it is as the caller passed
    // it.
    numbers = std::move(missing.numbers);
    return true;
}

void ShowResult(WindowHandle dialog, const texts::CountedText& text, long count) {
    SetControlText(dialog, kResult, FormatText(text.For(count), GroupedCount(count).c_str()));
}

// Each run of consecutive numbers is one line.
void ListMissing(WindowHandle dialog) {
    // The old lines go first, so refused input or a failed walk leaves an empty list and not the
    // answer to an earlier question.
    ListClear(dialog, kList);
    SetControlText(dialog, kResult, "");
    std::vector<uint32_t> numbers;
    if (!ComputeMissing(dialog, numbers)) return;
    ListSetRedraw(dialog, kList, false);
    // Relies on ascending numbers. For 3, 4, 5, 9 the first pass moves `last` from index 0 to 2
    // and adds "3 - 5"; the next starts at index 3 and adds "9".
    for (size_t first = 0; first < numbers.size();) {
        size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        std::string line = std::to_string(numbers[first]);
        if (last > first) line.append(" - ").append(std::to_string(numbers[last]));
        ListAddLine(dialog, kList, line);
        first = last + 1;
    }
    ListSetRedraw(dialog, kList, true);
    // Counts the missing numbers, not the lines: "3 - 5" and "9" make 4.
    ShowResult(dialog, texts::kMissingCount, static_cast<long>(numbers.size()));
}

// Uses the range alone: the condition boxes are not read, and the width limit of ComputeMissing
// does not apply.
void ListDoubles(WindowHandle dialog) {
    ListClear(dialog, kList);
    SetControlText(dialog, kResult, "");
    Range range;
    if (!ReadRange(dialog, range)) return;
    LongRunCursor busy(dialog);
    const Doubles doubles = FindDoubles(Program().collection, range.von, range.bis);
    busy.Finish();
    if (doubles.failure != kDbOk) {
        ShowEngineError(dialog, doubles.failure);
        return;
    }
    ListSetRedraw(dialog, kList, false);
    for (const DoubleEntry& entry : doubles.entries)
        ListAddLine(dialog, kList,
                    FormatText(texts::kDoubleLine, static_cast<unsigned long>(entry.number),
                               ErhaltungDisplayText(entry.condition), entry.count));
    ListSetRedraw(dialog, kList, true);
    ShowResult(dialog, texts::kDoublesCount, static_cast<long>(doubles.entries.size()));
}

ListKind ChosenListKind(WindowHandle dialog) {
    return IsChecked(dialog, kPurchase) ? ListKind::kWantedToBuy : ListKind::kWantedInExchange;
}

// Sets both boxes, so that exactly one of the two is ticked afterwards, which ChosenListKind
// relies on.
void ChooseListKind(WindowHandle dialog, ListKind kind) {
    SetChecked(dialog, kExchange, kind == ListKind::kWantedInExchange);
    SetChecked(dialog, kPurchase, kind == ListKind::kWantedToBuy);
}

// The condition the collector wants: one code, or none for any.
bool ReadWanted(WindowHandle dialog, char& wanted) {
    const std::string text = ControlText(dialog, kWanted);
    // An empty field gives '\0', meaning any condition. A longer text is refused even if its first
    // character is a valid code.
    wanted = text.empty() ? '\0' : text[0];
    if (text.empty() || (text.size() == 1 && IsConditionCode(wanted))) return true;
    return Refuse(dialog, FormatText(texts::kErrorErhaltung, texts::kMissingWantedName), kWanted);
}

// Writes the gaps of the range into a new search list with the collection's
// owner data, and tells how many entries it holds.
void MakeSearchList(WindowHandle dialog) {
    char wanted = 0;
    if (!ReadWanted(dialog, wanted)) return;
    const std::string name = ControlText(dialog, kListName);
    if (name.empty()) {
        ShowErrorBox(dialog, texts::kInvalidTargetName, texts::kCaptionFileNameError);
        FocusControl(dialog, kListName);
        return;
    }
    std::vector<uint32_t> numbers;
    // Computed before the target is claimed, because the claim may empty an existing list. A
    // refused range, a failed walk or a range without gaps thus leaves that file as it was.
    if (!ComputeMissing(dialog, numbers)) return;
    if (numbers.empty()) {
        ShowErrorBox(dialog, texts::kMissingNoneForList, texts::kCaptionNotice);
        return;
    }
    const ListKind kind = ChosenListKind(dialog);
    const PairNames names = PairNamesOf(name);
    // Also ahead of the claim, so that the open collection is not taken as its own target.
    if (NamesSource(names.data)) {
        ShowErrorBox(dialog, texts::kTargetIsSource, texts::kCaptionFileNameError);
        FocusControl(dialog, kListName);
        return;
    }
    if (!ClaimFilterTarget(dialog, kind, names)) {
        FocusControl(dialog, kListName);
        return;
    }
    // Declared outside the block because the message below needs the count after the busy cursor
    // is gone.
    SearchListRun run;
    bool complete = false;
    {
        const LongRunCursor busy(dialog);
        // CreateFilterFile writes the header and closes the file again, so it is opened a second
        // time for the entries.
        if (CreateFilterFile(dialog, kind, names.data.c_str(), names.index.c_str()) &&
            OpenTarget(dialog, names.data.c_str(), names.index.c_str())) {
            run = StoreSearchList(Program().target, kind, numbers, wanted);
            if (run.failure != kDbOk) ShowEngineError(dialog, run.failure);
            // Entries not on the disk are not in the list.
            complete = CloseTarget(dialog) && run.failure == kDbOk;
        }
    }
    if (complete) {
        ShowInformationBox(dialog, FormatText(texts::kRecordsTransferred.For(run.stored), run.stored),
                           texts::kCaptionNotice);
    } else {
        // Tells how many entries were stored before the failure; the file is not removed here.
        ShowErrorBox(dialog, FormatText(texts::kSearchListIncomplete.For(run.stored), run.stored),
                     texts::kCaptionFileError);
    }
}

void Open(WindowHandle dialog) {
    // All conditions start ticked, so ReadHeldConditions refuses only after the user has cleared
    // every box.
    for (int digit = 0; digit < kConditionCount; ++digit) SetChecked(dialog, kFirstCondition + digit, true);
    ListSetTabStops(dialog, kList, 40);
    ChooseListKind(dialog, ListKind::kWantedInExchange);
    FocusControl(dialog, kVon);
}

}  // namespace

intptr_t FEHLNUMMERNDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            Open(dialog);
            return 0;
        case kMsgCommand:
            switch (static_cast<int>(first)) {
                case kMissing:
                    ListMissing(dialog);
                    return 1;
                case kDoubles:
                    ListDoubles(dialog);
                    return 1;
                case kExchange:
                    ChooseListKind(dialog, ListKind::kWantedInExchange);
                    return 1;
                case kPurchase:
                    ChooseListKind(dialog, ListKind::kWantedToBuy);
                    return 1;
                case kMakeList:
                    MakeSearchList(dialog);
                    return 1;
                case kHelp:
                    RequestHelp(help_code::kMissingNumbers);
                    return 1;
                case kEnd:
                case kCommandCancel:
                    EndModalDialog(dialog, 0);
                    return 1;
                default:
                    // Other commands, such as notifications from the fields, count as handled too.
                    return 1;
            }
        default:
            return 0;
    }
}

void MissingNumbersCommand(WindowHandle main_window) {
    RunModalDialog(main_window, FEHLNUMMERN, FEHLNUMMERNDLG, 0);
}
