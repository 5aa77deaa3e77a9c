#include "output/print_job.h"

#include <cstdio>
#include <string_view>

#include "common/format_text.h"
#include "output/abort_dialog.h"
#include "output/printing.h"
#include "platform/graphics.h"
#include "platform/printing.h"
#include "platform/windows.h"
#include "ui/host_failure_texts.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

bool IsPdfDriver(std::string_view driver) {
    return driver.size() == 3 && (driver[0] | 0x20) == 'p' && (driver[1] | 0x20) == 'd' &&
           (driver[2] | 0x20) == 'f';
}

// Where a printout goes, as the user is told it: the printer, or the PDF file.
std::string PrintDestination(const DeviceEntry& entry) {
    return IsPdfDriver(entry.driver) ? FormatText(texts::kPrintedToPdf, entry.port.c_str())
                                     : FormatText(texts::kPrintedOnPrinter, entry.device.c_str());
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

bool PrintOnPrinter(WindowHandle dialog, DrawContext printer, CursorShape saved_cursor, PrintBody& body) {
    SetAbortProcedure(printer, ABORTPROC);
    if (StartDocument(printer, texts::kPrintDocumentName) < 0) {
        SetCursorShape(saved_cursor);
        ShowPrintError(dialog, texts::kPrintStartRefused);
        return false;
    }
    PrintAborted = false;
    const WindowHandle abort_dialog = OpenAbortDialog(dialog);
    if (abort_dialog == 0) {
        SetCursorShape(saved_cursor);
        ShowPrintError(dialog, texts::kPrintAbortDialogFailed);
        return false;
    }
    EnableWindow(dialog, false);
    SetCursorShape(saved_cursor);
    PrintPage page(printer);
    bool printed = false;
    if (!body.Print(dialog, page)) {
        if (!PrintAborted) ShowPrintError(dialog, texts::kPrintStartRefused);
    } else if (!body.Complete()) {
        body.TellIncomplete(dialog);
    } else {
        printed = FinishDocument(dialog, printer);
    }
    EnableWindow(dialog, true);
    DestroyAppWindow(abort_dialog);
    return printed;
}

}  // namespace

bool PrintedTextBody::Print(WindowHandle, PrintPage& page) {
    for (const std::string& line : lines_) {
        if (page.HeaderDue()) page.PrintHeader(columns_);
        page.Print(line);
        if (page.EndPageWhenFull() < 0 || PrintAborted) return false;
    }
    return true;
}

bool PrintOnDefaultPrinter(WindowHandle dialog, PrintBody& body, std::string& destination) {
    const CursorShape saved_cursor = SetCursorShape(CursorShape::kWait);
    const DeviceEntry entry = ProfileDeviceEntry();
    const DrawContext printer = OpenDefaultPrinter(entry);
    if (printer == 0) {
        SetCursorShape(saved_cursor);
        ShowPrintError(dialog, FormatText(texts::kNoPrinter, Program().print_export_name.c_str()).c_str());
        return false;
    }
    const bool printed = PrintOnPrinter(dialog, printer, saved_cursor, body);
    // Deleting the context also drops a document that was not ended.
    DeleteContext(printer);
    if (printed) destination = PrintDestination(entry);
    return printed;
}
