// The dialog TAUSCHVORSCHLAG: both sides of the trade as lists with their
// totals and the balance. "herausnehmen" takes the highlighted line of its
// side out; "drucken" prints what is left, "CSV schreiben" writes it.
// Enter, Escape and the close box end it as "schließen".
#include <algorithm>
#include <string>
#include <vector>

#include "collections/collection_files.h"
#include "common/format_text.h"
#include "output/print_job.h"
#include "output/replacing_file.h"
#include "output/trade_proposal.h"
#include "output/trade_texts.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "resources/trade_templates.h"
#include "stamps/trade_csv.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace trade_dialog;

namespace {

// The session of the dialog that runs, for the window system's calls into it.
TradeSession* g_session = nullptr;

// Hands out the vector inside the running session, not a copy, so a line erased through it is also
// gone from the printout and the CSV file. It may be called only while RunTradeDialog has
// g_session set.
std::vector<TradeLine>& Side(TradeSideKind side) {
    return side == TradeSideKind::kGet ? g_session->proposal.get : g_session->proposal.give;
}

// Rebuilds the list from the proposal in vector order; TakeOut relies on that when it uses the
// selected row as an index into the same vector.
void ShowSide(WindowHandle dialog, TradeSideKind side, int heading, int list, int totals) {
    SetControlText(dialog, heading, SideHeading(*g_session, side));
    ListSetRedraw(dialog, list, false);
    ListClear(dialog, list);
    for (const TradeLine& line : Side(side)) {
        std::string text;
        for (const std::string& field : LineFields(line)) {
            // The first field comes from std::to_string and is never empty, so a blank later field
            // still gets its tab and the columns after it keep their tab stops.
            if (!text.empty()) text += '\t';
            text += field;
        }
        ListAddLine(dialog, list, text);
    }
    ListSetRedraw(dialog, list, true);
    SetControlText(dialog, totals, SideTotalsText(Side(side)));
}

void ShowProposal(WindowHandle dialog) {
    ShowSide(dialog, TradeSideKind::kGet, kGetHeading, kGetList, kGetTotals);
    ShowSide(dialog, TradeSideKind::kGive, kGiveHeading, kGiveList, kGiveTotals);
    SetControlText(dialog, kBalance, BalanceText(g_session->proposal));
}

void TakeOut(WindowHandle dialog, TradeSideKind side, int list) {
    const int index = ListSelection(dialog, list);
    std::vector<TradeLine>& lines = Side(side);
    if (index == kNoSelection || static_cast<size_t>(index) >= lines.size()) {
        Beep();
        return;
    }
    lines.erase(lines.begin() + index);
    // Refilling clears the list, so the selection is set only afterwards. It stays on the same
    // row, now the next line: with 5 lines, taking out index 1 selects 1 again, taking out index 4
    // selects min(4, 3) = 3.
    ShowProposal(dialog);
    if (!lines.empty()) ListSelect(dialog, list, std::min(index, static_cast<int>(lines.size()) - 1));
    FocusControl(dialog, list);
}

void WriteCsv(WindowHandle dialog) {
    const std::string name = ControlText(dialog, kCsvName);
    if (name.empty()) {
        ShowErrorBox(dialog, texts::kInvalidTargetName, texts::kCaptionFileNameError);
        FocusControl(dialog, kCsvName);
        return;
    }
    ReplacingFile file(DiskName(name.c_str()));
    // Nothing is written when the file does not open; the result of Commit alone decides which of
    // the two messages appears.
    if (file.Open()) file.Write(TradeProposalCsv(g_session->proposal, CsvForm::kGerman));
    if (!file.Commit()) {
        ShowErrorBox(dialog, FormatText(texts::kCsvNotWritten, name.c_str()), texts::kCaptionFileError);
        return;
    }
    ShowInformationBox(dialog, FormatText(texts::kTradeCsvWritten, name.c_str()),
                       texts::kCaptionInformationFile);
}

void PrintProposal(WindowHandle dialog) {
    // Set for this print job only and cleared below whether or not printing succeeds.
    Program().print_export_name = g_session->partner_list;
    PrintedLines columns;
    columns.heading = TradePrintTitles();
    // One dash for each character of the title line, so the rule is exactly as long as the titles.
    columns.underline.assign(columns.heading.size(), '-');
    PrintedTextBody body(columns, TradePrintLines(*g_session));
    std::string destination;
    if (PrintOnDefaultPrinter(dialog, body, destination))
        ShowInformationBox(dialog, FormatText(texts::kTradePrinted, destination.c_str()),
                           texts::kCaptionInformationFile);
    Program().print_export_name.clear();
}

}  // namespace

intptr_t TAUSCHVORSCHLAGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            ListSetTabStops(dialog, kGetList, kTabDistance);
            ListSetTabStops(dialog, kGiveList, kTabDistance);
            ShowProposal(dialog);
            // Only a suggestion: WriteCsv reads the field again, so a name typed over it is the
            // one used.
            SetControlText(dialog, kCsvName, g_session->csv_name);
            FocusControl(dialog, kGetList);
            return 0;
        case kMsgCommand:
            if (first == kGetRemove) TakeOut(dialog, TradeSideKind::kGet, kGetList);
            if (first == kGiveRemove) TakeOut(dialog, TradeSideKind::kGive, kGiveList);
            if (first == kPrint) PrintProposal(dialog);
            if (first == kWriteCsv) WriteCsv(dialog);
            if (first == kClose || first == static_cast<uintptr_t>(kCommandCancel)) EndModalDialog(dialog, 0);
            if (first == kHelp) RequestHelp(help_code::kTradeProposal);
            return 1;
        default:
            return 0;
    }
}

// The dialog procedure is handed no session, so it finds it through g_session, which has to be set
// before kMsgInitDialog arrives. Lines are taken out of the caller's session in place.
void RunTradeDialog(WindowHandle owner, TradeSession& session) {
    g_session = &session;
    RunModalDialog(owner, TAUSCHVORSCHLAG, TAUSCHVORSCHLAGDLG, 0);
    g_session = nullptr;
}
