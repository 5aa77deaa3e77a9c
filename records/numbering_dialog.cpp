// The dialog AUTONUM: one entry for every catalogue number of a range and
// every ticked condition, all other fields empty. The dialog stays open for
// further runs; Enter runs, Escape and the close box end it as "abbrechen".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/windows.h"
#include "records/record_commands.h"
#include "resources/numbering_templates.h"
#include "stamps/entry_checks.h"
#include "stamps/numbering.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace numbering_dialog;

namespace {

// von or bis: the digits of a catalogue number, as many as the field
// shows; anything else, empty included, gives 0, which is out of range.
long ReadRangeEnd(WindowHandle dialog, int id) {
    constexpr int kDigits = 6;
    char text[kDigits + 2] = {};
    const int length = ControlText(dialog, id, text, sizeof text);
    if (length > kDigits || !CheckDigits(text)) return 0;
    return std::strtol(text, nullptr, 10);
}

void ShowOutcome(WindowHandle dialog, const NumberingRun& outcome) {
    if (outcome.failure != kDbOk) {
        ShowErrorBox(dialog,
                     FormatText(texts::kNumberingStopped, outcome.failed_number, outcome.failed_condition) +
                         FormatText(texts::kNumberingStoppedCount.For(outcome.created), outcome.created),
                     texts::kCaptionFileError);
    } else {
        ShowInformationBox(dialog, FormatText(texts::kNumberingCount.For(outcome.created), outcome.created),
                           texts::kCaptionInformationFile);
    }
}

bool AnyConditionChosen(const ChosenConditions& chosen) {
    for (bool condition : chosen)
        if (condition) return true;
    return false;
}

void RunNumbering(WindowHandle dialog) {
    LongRunCursor busy(dialog);
    const long von = ReadRangeEnd(dialog, kVon);
    const long bis = ReadRangeEnd(dialog, kBis);
    if (von <= 0 || bis <= 0 || bis < von) {
        busy.Finish();
        ShowErrorBox(dialog, texts::kNumberingRangeError, texts::kCaptionInputError);
        FocusControl(dialog, kVon);
        return;
    }
    ChosenConditions chosen{};
    for (int digit = 0; digit < kConditionCount; ++digit)
        chosen[static_cast<size_t>(digit)] = IsChecked(dialog, kFirstCondition + digit);
    // A run without a condition would create nothing and only say so.
    if (!AnyConditionChosen(chosen)) {
        busy.Finish();
        ShowErrorBox(dialog, texts::kNumberingNoCondition, texts::kCaptionInputError);
        FocusControl(dialog, kFirstCondition);
        return;
    }
    const NumberingRun outcome = NumberEntries(Program().collection, von, bis, chosen, Program().entry);
    if (outcome.failure != kDbOk) ShowEngineError(dialog, outcome.failure);
    busy.Finish();
    ShowOutcome(dialog, outcome);
    FocusControl(dialog, kVon);
}

}  // namespace

intptr_t NUMERIERUNGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            FocusControl(dialog, kVon);
            return 0;
        case kMsgCommand:
            if (first == kRun) RunNumbering(dialog);
            if (first == kCancel || first == static_cast<uintptr_t>(kCommandCancel))
                EndModalDialog(dialog, 0);
            if (first == kHelp) RequestHelp(help_code::kNumbering);
            return 1;
        default:
            return 0;
    }
}

void RunNumberingDialog(WindowHandle owner) { RunModalDialog(owner, AUTONUM, NUMERIERUNGDLG, 0); }
