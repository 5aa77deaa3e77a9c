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
#include "output/print_job.h"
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

// The records and the footer of the open collection.
class CollectionBody : public PrintBody {
public:
    explicit CollectionBody(RecordWalk& walk) : walk_(walk) {}
    bool Print(WindowHandle dialog, PrintPage& page) override { return PrintList(dialog, page, walk_); }
    bool Complete() const override { return walk_.Complete(); }
    // A list that lacks records is not put out; the document is dropped with
    // the printer context.
    void TellIncomplete(WindowHandle dialog) const override {
        ShowErrorBox(dialog,
                     FormatText(texts::kPrintStopped.For(walk_.Held()), walk_.Read(), walk_.Held()).c_str(),
                     nullptr);
    }

private:
    RecordWalk& walk_;
};

void TellPrinted(WindowHandle dialog, const RecordWalk& walk, const std::string& destination) {
    ShowInformationBox(dialog,
                       FormatText(texts::kPrinted.For(walk.Read()), walk.Read(),
                                  Program().print_export_name.c_str(), destination.c_str()),
                       texts::kCaptionInformationFile);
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
    RecordWalk walk;
    {
        const CursorShape saved_cursor = SetCursorShape(CursorShape::kWait);
        const bool started = walk.Start(dialog);
        SetCursorShape(saved_cursor);
        if (!started) return;
    }
    CollectionBody body(walk);
    std::string destination;
    if (PrintOnDefaultPrinter(dialog, body, destination)) TellPrinted(dialog, walk, destination);
    Program().print_export_name.clear();
}

intptr_t DRUCKENDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    return AnswerFieldDialog(dialog, message, first, PrintCollection);
}

void PrintCommand() {
    RunFieldDialogOnChosenCollection(kFileBoxPrint, texts::kPrintBoxTitle, EXPORTWAHL, DRUCKENDLG, [] {});
}
