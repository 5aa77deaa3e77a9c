#include "output/printing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "collections/file_box.h"
#include "output/abort_dialog.h"
#include "output/field_selection.h"
#include "output/record_walk.h"
#include "platform/graphics.h"
#include "platform/printing.h"
#include "platform/profile.h"
#include "platform/windows.h"
#include "resources/output_templates.h"
#include "stamps/list_columns.h"
#include "ui/host_failure_texts.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

constexpr int kLineX = 50;

// The next part of a device entry: up to the next comma, which is passed
// over with the blanks behind it.
std::string NextEntryPart(std::string_view& rest, bool up_to_comma) {
    const size_t comma = up_to_comma ? rest.find(',') : std::string_view::npos;
    std::string part(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return part;
}

// Where the next line goes: lines are counted from 1 at the top of a page,
// and a page holds as many as fit below one another, less one.
struct PageLayout {
    DrawContext printer;
    int line_height;
    int lines_per_page;
    int line = 1;
    long page = 1;
    bool header_due = true;

    void Print(std::string_view text) {
        DrawTextAt(printer, kLineX, line * line_height, text.data(), static_cast<int>(text.size()));
        ++line;
    }

    void PrintHeader(const PrintedLines& lines) {
        Print(FormatText(texts::kPrintPageHeader, Program().print_export_name.c_str(), page));
        Print(lines.heading);
        Print(lines.underline);
        ++page;
        header_due = false;
    }

    // The page check after each record: a full page is ended.
    int EndPageWhenFull() {
        if (line + 1 <= lines_per_page) return 1;
        line = 1;
        header_due = true;
        return EndPage(printer);
    }
};

PageLayout LayoutFor(DrawContext printer) {
    const TextMetrics metrics = CurrentTextMetrics(printer);
    // A printer that reports no line height would make every division fail.
    const int line_height = std::max(metrics.height + metrics.external_leading, 1);
    return PageLayout{printer, line_height, PageHeight(printer) / line_height - 1};
}

// The record loop; false when it stopped through a failing page feed or
// the user's cancel.  A record that cannot be read ends the walk early.
bool PrintRecords(WindowHandle dialog, PageLayout& layout, RecordWalk& walk) {
    PrintedLines lines;
    for (;;) {
        const bool read = walk.Next(dialog);
        if (read) {
            FormatPrintedLines(Program().entry, Program().field_selection, lines);
            if (layout.header_due) layout.PrintHeader(lines);
            layout.Print(lines.data);
        }
        if (layout.EndPageWhenFull() < 0 || PrintAborted) return false;
        if (!read) return true;
    }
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
// the end has not printed the list, which the user is told.
void FinishDocument(WindowHandle dialog, DrawContext printer) {
    if (EndPage(printer) < 0 || EndDocument(printer) < 0)
        ShowPrintError(dialog, PrintFailureText(printer).c_str());
}

// A list that lacks records is not put out; the document is dropped with
// the printer context.
void TellPrintStopped(WindowHandle dialog, const RecordWalk& walk) {
    ShowPrintError(dialog,
                   FormatText(texts::kPrintStopped.For(walk.Held()), walk.Read(), walk.Held()).c_str());
}

void PrintOnPrinter(WindowHandle dialog, DrawContext printer, CursorShape saved_cursor, RecordWalk& walk) {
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
    PageLayout layout = LayoutFor(printer);
    if (!PrintRecords(dialog, layout, walk)) {
        if (!PrintAborted) ShowPrintError(dialog, texts::kPrintStartRefused);
    } else if (!walk.Complete()) {
        TellPrintStopped(dialog, walk);
    } else {
        FinishDocument(dialog, printer);
    }
    EnableWindow(dialog, true);
    DestroyAppWindow(abort_dialog);
}

}  // namespace

DeviceEntry SplitDeviceEntry(std::string_view entry) {
    DeviceEntry parts;
    parts.device = NextEntryPart(entry, true);
    parts.driver = NextEntryPart(entry, true);
    parts.port = NextEntryPart(entry, false);
    return parts;
}

DrawContext OpenDefaultPrinter() {
    const std::string entry = ProfileString("windows", "Device", "");
    if (entry.empty()) return 0;
    const DeviceEntry parts = SplitDeviceEntry(entry);
    return OpenPrinter(parts.driver.c_str(), parts.device.c_str(), parts.port.c_str());
}

void PrintCollection(WindowHandle dialog) {
    const CursorShape saved_cursor = SetCursorShape(CursorShape::kWait);
    RecordWalk walk;
    if (!walk.Start(dialog)) {
        SetCursorShape(saved_cursor);
        return;
    }
    const DrawContext printer = OpenDefaultPrinter();
    if (printer == 0) {
        SetCursorShape(saved_cursor);
        ShowPrintError(dialog, FormatText(texts::kNoPrinter, Program().print_export_name.c_str()).c_str());
        return;
    }
    PrintOnPrinter(dialog, printer, saved_cursor, walk);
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
