#include "output/printing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "collections/file_box.h"
#include "output/abort_dialog.h"
#include "output/field_selection.h"
#include "output/print_footer.h"
#include "output/print_page.h"
#include "output/record_walk.h"
#include "platform/graphics.h"
#include "platform/printing.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "resources/output_templates.h"
#include "stamps/list_columns.h"
#include "stamps/value_totals.h"
#include "ui/condition_weights_profile.h"
#include "ui/host_failure_texts.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// The next part of a device entry: up to the next comma, which is passed
// over with the blanks behind it.
std::string NextEntryPart(std::string_view& rest, bool up_to_comma) {
    const size_t comma = up_to_comma ? rest.find(',') : std::string_view::npos;
    std::string part(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return part;
}

bool IsPdfDriver(std::string_view driver) {
    return driver.size() == 3 && (driver[0] | 0x20) == 'p' && (driver[1] | 0x20) == 'd' &&
           (driver[2] | 0x20) == 'f';
}

// Where a printout goes, as the user is told it: the printer, or the PDF file.
std::string PrintDestination(const DeviceEntry& entry) {
    return IsPdfDriver(entry.driver) ? FormatText(texts::kPrintedToPdf, entry.port.c_str())
                                     : FormatText(texts::kPrintedOnPrinter, entry.device.c_str());
}

// The record loop; false when it stopped through a failing page feed or
// the user's cancel.  A record that cannot be read ends the walk early.
// `lines` holds the columns' heading and rule afterwards, for the footer.
bool PrintRecords(WindowHandle dialog, PrintPage& page, RecordWalk& walk, PrintedLines& lines,
                  ValueTotals& totals) {
    const ConditionWeights weights = ProfileConditionWeights();
    FormatPrintedLines(StampEntry{}, Program().field_selection, lines);
    for (;;) {
        const bool read = walk.Next(dialog);
        if (read) {
            FormatPrintedLines(Program().entry, Program().field_selection, lines);
            AddToTotals(ReportKind::kAllValues, Program().entry, weights, totals);
            if (page.HeaderDue()) page.PrintHeader(lines);
            page.Print(lines.data);
        }
        if (page.EndPageWhenFull() < 0 || PrintAborted) return false;
        if (!read) return true;
    }
}

// The records and the footer; false as PrintRecords.
bool PrintList(WindowHandle dialog, PrintPage& page, RecordWalk& walk) {
    PrintedLines lines;
    ValueTotals totals;
    if (!PrintRecords(dialog, page, walk, lines, totals)) return false;
    // A list that lacks records gets no totals.
    if (!walk.Complete()) return true;
    const std::vector<std::string> footer =
        PrintFooterLines(totals, Program().collection.Owner(), Today(), lines.underline.size());
    return page.PrintLast(lines, footer) && !PrintAborted;
}

void ShowPrintError(WindowHandle dialog, const char* text) { ShowErrorBox(dialog, text, nullptr); }

// The printer's reason for a failure, where it gave one.
std::string PrintFailureText(DrawContext printer) {
    const int reason = PrinterFailureReason(printer);
    if (reason == 0) return texts::kPrintStartRefused;
    const std::string because =
        reason == kPrintOutputIncomplete ? texts::kPrintOutputIncomplete : HostErrorText(reason);
    char text[sizeof texts::kPrintFailedBecause + 256];
    std::snprintf(text, sizeof text, texts::kPrintFailedBecause, because.c_str());
    return text;
}

// The pages went out and the document is closed; a printer that fails at
// the end has not printed the list, which the user is told. True when the
// printer took the whole document.
bool FinishDocument(WindowHandle dialog, DrawContext printer) {
    if (EndPage(printer) >= 0 && EndDocument(printer) >= 0) return true;
    ShowPrintError(dialog, PrintFailureText(printer).c_str());
    return false;
}

void TellPrinted(WindowHandle dialog, const RecordWalk& walk, const DeviceEntry& entry) {
    ShowInformationBox(dialog,
                       FormatText(texts::kPrinted.For(walk.Read()), walk.Read(),
                                  Program().print_export_name.c_str(), PrintDestination(entry).c_str()),
                       texts::kCaptionInformationFile);
}

// A list that lacks records is not put out; the document is dropped with
// the printer context.
void TellPrintStopped(WindowHandle dialog, const RecordWalk& walk) {
    ShowPrintError(dialog,
                   FormatText(texts::kPrintStopped.For(walk.Held()), walk.Read(), walk.Held()).c_str());
}

void PrintOnPrinter(WindowHandle dialog, DrawContext printer, const DeviceEntry& entry,
                    CursorShape saved_cursor, RecordWalk& walk) {
    SetAbortProcedure(printer, ABORTPROC);
    if (StartDocument(printer, texts::kPrintDocumentName) < 0) {
        SetCursorShape(saved_cursor);
        ShowPrintError(dialog, texts::kPrintStartRefused);
        return;
    }
    PrintAborted = false;
    const WindowHandle abort_dialog = OpenAbortDialog(dialog);
    if (abort_dialog == 0) {
        SetCursorShape(saved_cursor);
        ShowPrintError(dialog, texts::kPrintAbortDialogFailed);
        return;
    }
    EnableWindow(dialog, false);
    SetCursorShape(saved_cursor);
    PrintPage page(printer);
    bool printed = false;
    if (!PrintList(dialog, page, walk)) {
        if (!PrintAborted) ShowPrintError(dialog, texts::kPrintStartRefused);
    } else if (!walk.Complete()) {
        TellPrintStopped(dialog, walk);
    } else {
        printed = FinishDocument(dialog, printer);
    }
    EnableWindow(dialog, true);
    DestroyAppWindow(abort_dialog);
    if (printed) TellPrinted(dialog, walk, entry);
}

}  // namespace

DeviceEntry SplitDeviceEntry(std::string_view entry) {
    DeviceEntry parts;
    parts.device = NextEntryPart(entry, true);
    parts.driver = NextEntryPart(entry, true);
    parts.port = NextEntryPart(entry, false);
    return parts;
}

DeviceEntry ProfileDeviceEntry() { return SplitDeviceEntry(ProfileString("windows", "Device", "")); }

DrawContext OpenDefaultPrinter(const DeviceEntry& entry) {
    if (entry.device.empty() && entry.driver.empty() && entry.port.empty()) return 0;
    return OpenPrinter(entry.driver.c_str(), entry.device.c_str(), entry.port.c_str());
}

void PrintCollection(WindowHandle dialog) {
    const CursorShape saved_cursor = SetCursorShape(CursorShape::kWait);
    RecordWalk walk;
    if (!walk.Start(dialog)) {
        SetCursorShape(saved_cursor);
        return;
    }
    const DeviceEntry entry = ProfileDeviceEntry();
    const DrawContext printer = OpenDefaultPrinter(entry);
    if (printer == 0) {
        SetCursorShape(saved_cursor);
        ShowPrintError(dialog, FormatText(texts::kNoPrinter, Program().print_export_name.c_str()).c_str());
        return;
    }
    PrintOnPrinter(dialog, printer, entry, saved_cursor, walk);
    // Deleting the context also drops a document that was not ended.
    DeleteContext(printer);
    Program().print_export_name.clear();
}

intptr_t DRUCKENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    return AnswerFieldDialog(dialog, message, first, PrintCollection);
}

void PrintCommand() {
    RunFieldDialogOnChosenCollection(kFileBoxPrint, texts::kPrintBoxTitle, EXPORTWAHL, DRUCKENDLG, [] {});
}
