// The dialog AUTONUM: one entry for every catalogue number of a range and
// every ticked condition, all other fields empty. The dialog stays open for
// further runs; only "abbrechen" ends it, Enter and Escape do nothing.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/windows.h"
#include "records/record_commands.h"
#include "records/record_steps.h"
#include "resources/numbering_templates.h"
#include "shell/long_run_cursor.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"
#include "stamps/entry_checks.h"

using namespace numbering_dialog;

namespace {

// What a run left in the collection. A run stops at the first entry that
// cannot be stored, so `created` is exactly what the collection gained.
struct NumberingOutcome {
    long created = 0;
    bool stopped = false;
    long failed_number = 0;
    int failed_condition = 0;
};

// von or bis: the digits of a catalogue number, as many as the field
// shows; anything else, empty included, gives 0, which is out of range.
long ReadRangeEnd(WindowHandle dialog, int id) {
    constexpr int kDigits = 6;
    char text[kDigits + 2] = {};
    const int length = ControlText(dialog, id, text, sizeof text);
    if (length > kDigits || !CheckDigits(text)) return 0;
    return std::strtol(text, nullptr, 10);
}

// the current entry holds the empty entry with NoPictureMarker; each store sets
// its number and condition. The store shows a failure itself.
NumberingOutcome CreateEntries(WindowHandle dialog, long von, long bis,
                               const bool (&ticked)[kConditionCount]) {
    NumberingOutcome outcome;
    for (long number = von; number <= bis; ++number) {
        char* const text = Program().entry.katalognummer;
        *std::to_chars(text, text + sizeof Program().entry.katalognummer - 1, number).ptr = '\0';
        for (int digit = 0; digit < kConditionCount; ++digit) {
            if (!ticked[digit]) continue;
            Program().entry.erhaltung[0] = static_cast<char>('0' + digit);
            Program().entry.erhaltung[1] = '\0';
            if (!StoreNewRecord(dialog)) {
                outcome.stopped = true;
                outcome.failed_number = number;
                outcome.failed_condition = digit;
                return outcome;
            }
            ++outcome.created;
        }
    }
    return outcome;
}

void ShowOutcome(WindowHandle dialog, const NumberingOutcome& outcome) {
    char message[256];
    if (outcome.stopped) {
        std::snprintf(message, sizeof message, texts::kNumberingStopped, outcome.failed_number,
                      outcome.failed_condition, outcome.created);
        ShowErrorBox(dialog, message, texts::kCaptionFileError);
    } else {
        std::snprintf(message, sizeof message, texts::kNumberingCount, outcome.created);
        ShowInformationBox(dialog, message, texts::kCaptionInformationFile);
    }
}

void NumberingRun(WindowHandle dialog) {
    LongRunCursor busy(dialog);
    Program().entry.Clear();
    std::memcpy(Program().entry.bild, NoPictureMarker, sizeof NoPictureMarker);
    const long von = ReadRangeEnd(dialog, kVon);
    const long bis = ReadRangeEnd(dialog, kBis);
    if (von <= 0 || bis <= 0 || bis < von) {
        busy.Finish();
        ShowErrorBox(dialog, texts::kNumberingRangeError, texts::kCaptionFileErrorReversed);
        FocusControl(dialog, kVon);
        return;
    }
    bool ticked[kConditionCount];
    for (int digit = 0; digit < kConditionCount; ++digit)
        ticked[digit] = IsChecked(dialog, kFirstCondition + digit);
    const NumberingOutcome outcome = CreateEntries(dialog, von, bis, ticked);
    busy.Finish();
    ShowOutcome(dialog, outcome);
    FocusControl(dialog, kVon);
}

}  // namespace

intptr_t NUMERIERUNGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            QuietInsert = true;
            FocusControl(dialog, kVon);
            return 0;
        case kMsgCommand:
            // Every command is answered here, so that Enter (command 1) and
            // Escape (command 2) leave the dialog open.
            if (first == kRun) NumberingRun(dialog);
            if (first == kCancel) {
                QuietInsert = false;
                EndModalDialog(dialog, 0);
            }
            if (first == kHelp) RequestHelp(help_code::kNumbering);
            return 1;
        default:
            return 0;
    }
}

void RunNumberingDialog(WindowHandle owner) { RunModalDialog(owner, AUTONUM, NUMERIERUNGDLG, 0); }
