/*
 * Takes a collection out to a CSV file and rows from one back in. The export runs from the form
 * dialog and hands its pieces to a replacing file, which is committed only when the engine
 * reported no failure. The import reads the whole file into a plan of good and rejected rows,
 * shows the counts and stores the good rows only after the user agrees. Rejected rows can then be
 * saved to a file of their own, whether or not anything was stored.
 */
#include "output/csv_exchange.h"

#include <string>

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "common/whole_file.h"
#include "output/field_selection.h"
#include "output/replacing_file.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "resources/csv_templates.h"
#include "stamps/csv_export.h"
#include "stamps/csv_import.h"
#include "stamps/list_kind.h"
#include "ui/csv_texts.h"
#include "ui/dialog_colours.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace csv_dialog;

namespace {

// The rejected rows a question or a box lists before it says how many more.
constexpr size_t kRowsListed = 10;

CsvForm ChosenForm(WindowHandle dialog) {
    return IsChecked(dialog, kInternationalForm) ? CsvForm::kInternational : CsvForm::kGerman;
}

// Exports the collection that RunFieldDialogOnChosenCollection left open. The file name is the
// chosen one with its extension replaced.
void ExportChosenCollection(WindowHandle dialog, CsvForm form) {
    std::string name = Program().print_export_name;
    ReplaceExtension(name, ".csv");
    ReplacingFile file(DiskName(name.c_str()));
    if (!file.Open()) {
        ShowErrorBox(dialog, FormatText(texts::kCsvNotWritten, name.c_str()), texts::kCaptionFileError);
        return;
    }
    CsvExportRun run;
    {
        // The block ends the busy cursor before a message box appears.
        const LongRunCursor busy(dialog);
        run = ExportCsv(Program().collection, form, [&file](std::string_view piece) {
            file.Write(piece);
            // Each piece is reported as taken, so a failing file does not stop the run from here;
            // the result of Commit below decides whether the file counts as written.
            return true;
        });
    }
    // This branch leaves without Commit and tells how many of the held entries had been written.
    if (run.failure != kDbOk) {
        ShowEngineError(dialog, run.failure);
        ShowErrorBox(dialog, FormatText(texts::kCsvExportStopped, run.written, run.held, name.c_str()),
                     texts::kCaptionFileError);
    } else if (!file.Commit()) {
        ShowErrorBox(dialog, FormatText(texts::kCsvNotWritten, name.c_str()), texts::kCaptionFileError);
    } else {
        ShowInformationBox(dialog, FormatText(texts::kCsvWritten.For(run.written), run.written, name.c_str()),
                           texts::kCaptionInformationFile);
    }
}

std::string RejectionList(const CsvImportPlan& plan) {
    std::string list;
    // With 13 rejected rows, ten are listed and the line behind the loop speaks of the other 3.
    for (size_t i = 0; i < plan.rejected.size() && i < kRowsListed; ++i) {
        const CsvRejection& rejection = plan.rejected[i];
        // A rejection without a column name shows "Zeile" instead. The name may be empty but not
        // null, as its first character is read.
        list += FormatText(texts::kCsvRejectedRow, rejection.line,
                           *rejection.column != '\0' ? rejection.column : "Zeile",
                           CsvProblemText(rejection.problem));
        list += '\n';
    }
    if (plan.rejected.size() > kRowsListed)
        list += FormatText(texts::kCsvMoreRejected.For(static_cast<long>(plan.rejected.size() - kRowsListed)),
                           static_cast<long>(plan.rejected.size() - kRowsListed)) +
                "\n";
    return list;
}

void StoreImport(WindowHandle main_window, const CsvImportPlan& plan) {
    CsvImportRun run;
    {
        const LongRunCursor busy(main_window);
        run = StoreCsvEntries(Program().collection, plan.entries);
    }
    // Tested before `failure`: when undoing failed as well, the user must learn that the import
    // was not taken back, not merely that it stopped.
    if (run.undo_failure != kDbOk) {
        ShowErrorBox(main_window, texts::kCsvImportNotUndone + FailureReason(run.undo_failure),
                     texts::kCaptionFileError);
    } else if (run.failure != kDbOk) {
        ShowErrorBox(main_window, texts::kCsvImportStopped + FailureReason(run.failure),
                     texts::kCaptionFileError);
    } else {
        ShowInformationBox(main_window, FormatText(texts::kCsvImported.For(run.stored), run.stored),
                           texts::kCaptionInformationFile);
    }
}

// The rejected rows beside the source as NAME-fehler.csv, when the user wants them.
void OfferRejectedRows(WindowHandle main_window, const CsvImportPlan& plan, const std::string& csv_name) {
    if (plan.rejected.empty()) return;
    std::string name = csv_name;
    ReplaceExtension(name, "-fehler.csv");
    if (!AskQuestionAbout(texts::kCsvWriteRejected, name.c_str(), texts::kCaptionWarning, BoxDefault::kFirst))
        return;
    ReplacingFile file(DiskName(name.c_str()));
    if (file.Open()) file.Write(RejectedRowsCsv(plan));
    // Commit is called even after a failed Open, so its result stands for both steps.
    if (!file.Commit()) {
        ShowErrorBox(main_window, FormatText(texts::kCsvNotWritten, name.c_str()), texts::kCaptionFileError);
        return;
    }
    ShowInformationBox(main_window, FormatText(texts::kCsvRejectedWritten, name.c_str()),
                       texts::kCaptionInformationFile);
}

}  // namespace

intptr_t CSVEXPORTDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    // Colour messages are answered here and go no further; for all others the result is empty.
    if (const std::optional<intptr_t> coloured = AnswerColouring(dialog, message, first, kEditYellow))
        return *coloured;
    if (message == kMsgInitDialog) {
        SetChecked(dialog, kGermanForm, true);
        return 1;
    }
    if (message != kMsgCommand) return 0;
    switch (first) {
        // One form at a time.
        case kGermanForm:
        case kInternationalForm:
            // Ticking the clicked box again, even when it was ticked already, means that one form
            // is always chosen.
            SetChecked(dialog, static_cast<int>(first), true);
            SetChecked(dialog, first == kGermanForm ? kInternationalForm : kGermanForm, false);
            return 1;
        case kRun:
            ExportChosenCollection(dialog, ChosenForm(dialog));
            EndModalDialog(dialog, 0);
            return 1;
        case kCancel:
        case 2:  // Escape
            EndModalDialog(dialog, 0);
            return 1;
        case kHelp:
            RequestHelp(help_code::kCsvExchange);
            return 1;
        default:
            return 0;
    }
}

void CsvExportCommand() {
    // The frame opens the chosen collection before the dialog runs, which is why the export can
    // read Program().collection. There is nothing to prepare, hence the empty function.
    RunFieldDialogOnChosenCollection(kFileBoxFilterOrExport, texts::kCsvExportBoxTitle, CSVEXPORT,
                                     CSVEXPORTDLG, [] {});
}

void CsvImportCommand(WindowHandle main_window) {
    // Checked before the file box, so nobody chooses a file for a list that cannot take it.
    if (ListKindOf(Program().collection.Owner().list_kind) != ListKind::kOwnStock) {
        ShowErrorBox(main_window, texts::kRefuseImportIntoList, texts::kCaptionNotice);
        return;
    }
    std::string csv_name;
    // The flag is shared with the other users of the file box. It is cleared before the call, so
    // that an old cancel does not count, and again after a cancel.
    FileBoxCancelled = false;
    FileBoxMode = kFileBoxFilterOrExport;
    if (ShowFileBox(main_window, texts::kCsvImportBoxTitle, kFileBoxFlags, texts::kCsvPattern, csv_name) ==
            0 ||
        FileBoxCancelled) {
        FileBoxCancelled = false;
        return;
    }
    std::string bytes;
    if (!ReadWholeFile(DiskName(csv_name.c_str()), bytes)) {
        ShowErrorBox(main_window, FormatText(texts::kCsvNotRead, csv_name.c_str()), texts::kCaptionFileError);
        return;
    }
    const CsvImportPlan plan = PlanCsvImport(bytes);
    // A problem with the file as a whole comes first; only without one are the plan's rows looked
    // at.
    if (plan.file_problem != CsvFileProblem::kNone) {
        ShowErrorBox(main_window, CsvFileProblemText(plan), texts::kCaptionFileError);
        return;
    }
    if (plan.entries.empty()) {
        ShowErrorBox(main_window, FormatText(texts::kCsvNothingToImport, RejectionList(plan).c_str()),
                     texts::kCaptionFileError);
        OfferRejectedRows(main_window, plan, csv_name);
        return;
    }
    const long good = static_cast<long>(plan.entries.size()), bad = static_cast<long>(plan.rejected.size());
    const std::string question =
        FormatText(texts::kCsvGoodRows.For(good), good) +
        FormatText(texts::kCsvRejectedRows.For(bad), bad, RejectionList(plan).c_str()) +
        texts::kCsvImportQuestion;
    // A no skips only the storing; the rejected rows are still offered below.
    if (AskQuestion(question, texts::kCaptionWarning, BoxDefault::kSecond)) StoreImport(main_window, plan);
    OfferRejectedRows(main_window, plan, csv_name);
}
