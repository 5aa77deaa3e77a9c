/*
 * Turns a menu command number into its action. RunMenuCommand looks the number up in one table,
 * tests what the row says the command needs, and calls the row's function unless a refusal box was
 * shown. Functions with further conditions, such as the reports, test them after that and may take
 * an open collection for granted. The open collection, the current entry, the graphics switch and
 * the pending title reload are shared through Program().
 */
#include "shell/menu_commands.h"

#include <string>
#include <vector>

#include "collections/backup_commands.h"
#include "collections/collection_files.h"
#include "collections/filter_lists.h"
#include "collections/list_comparison.h"
#include "collections/missing_numbers_dialog.h"
#include "collections/recent_collections.h"
#include "engine/db.h"
#include "output/csv_exchange.h"
#include "output/overview_dialog.h"
#include "output/printing.h"
#include "output/text_export.h"
#include "output/trade_proposal.h"
#include "pictures/picture_display.h"
#include "platform/help.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "records/record_commands.h"
#include "records/record_dialogs.h"
#include "records/record_steps.h"
#include "records/search_commands.h"
#include "records/valuation_dialogs.h"
#include "shell/about_box.h"
#include "stamps/entry_checks.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/refusals.h"
#include "ui/texts.h"

namespace {

constexpr uint32_t kInformationContext = 9701;

void Refuse(WindowHandle main_window, const char* text, const char* caption) {
    ShowErrorBox(main_window, text, caption);
}

// R1: every command that works on the open collection needs one.
bool RefuseWithoutCollection(WindowHandle main_window) {
    if (Program().collection.IsOpen()) return false;
    Refuse(main_window, texts::kRefuseNoCollection, texts::kCaptionNotice);
    return true;
}

// Commands that only add or change need a collection that may be changed.
bool RefuseUnlessChangeable(WindowHandle main_window) {
    // The order matters: with no collection the first test shows its box and the second is not
    // run, so the user sees a single refusal.
    return RefuseWithoutCollection(main_window) || RefuseChangeIfReadOnly(main_window);
}

// Makes up for a title load that was put off. The message is sent, not posted, so the load is
// finished before the flag is cleared.
void ReloadTitleIfPending(WindowHandle main_window) {
    if (!Program().title_reload_pending) return;
    SendToWindow(main_window, WM_LOADTITLE, 0, 0);
    Program().title_reload_pending = false;
}

void EnterRecords(WindowHandle main_window) {
    {
        // The inner block ends the brush scope before the title is loaded again.
        const EditBrushScope brush(kEditCyan);
        Program().entry.Clear();
        RunEntryDialog(main_window);
    }
    // Unlike ReloadTitleIfPending, this reloads whether or not the flag is set. With the graphics
    // off nothing is sent and the flag keeps its value.
    if (Program().graphics_on) {
        SendToWindow(main_window, WM_LOADTITLE, 0, 0);
        Program().title_reload_pending = false;
    }
}

// Satzweise and Tabelle.
void BrowseRecords(WindowHandle main_window, Colour colour, void (*run_dialog)(WindowHandle)) {
    // A refusal does not return early: a pending reload is still carried out at the end.
    if (CollectionEmpty(Program().collection)) {
        Refuse(main_window, texts::kRefuseEmptyCollection, texts::kCaptionNotice);
    } else {
        const EditBrushScope brush(colour);
        // Drops what an earlier dialog may have left in the shared entry.
        Program().entry.Clear();
        run_dialog(main_window);
    }
    ReloadTitleIfPending(main_window);
}

// The reports and the chart sum an own stock list that holds entries.
bool RefuseReport(WindowHandle main_window) {
    // Emptiness is tested first, so an empty filter list is refused as empty and not as the wrong
    // kind. True means that a box has been shown and the caller has to stop.
    if (CollectionEmpty(Program().collection)) {
        Refuse(main_window, texts::kRefuseEmptyCollection, texts::kCaptionFileError);
    } else if (ListKindOf(Program().collection.Owner().list_kind) != ListKind::kOwnStock) {
        Refuse(main_window, texts::kRefuseFilterFileReport, texts::kCaptionNotice);
    } else {
        return false;
    }
    return true;
}

void Report(WindowHandle main_window, ReportKind kind) {
    if (!RefuseReport(main_window)) ValueReport(main_window, kind);
}

void WriteOwnerDataCommand(WindowHandle main_window) {
    {
        const EditBrushScope brush(kEditCyan);
        RunOwnerDataDialog(main_window);
    }
    // Set whatever the outcome of the dialog, since no result is looked at.
    SetCollectionCaption(Program().collection.DataName().c_str());
}

// Datei, 1 to 4: a collection opened before, opened again as Öffnen would.
void OpenRecent(int index) {
    // A local copy of the list: the path handed to OpenNamedCollection stays valid even if opening
    // changes the recent collections.
    const std::vector<std::string> recent = RecentCollections();
    // With three names remembered, index 3 (the fourth item) ends here without a box.
    if (static_cast<size_t>(index) >= recent.size()) return;
    // The plain caption comes first, so the name of an earlier collection does not stay in the
    // title bar if the opening fails.
    SetWindowCaption(MainWindow(), texts::kMainCaption);
    OpenNamedCollection(recent[static_cast<size_t>(index)].c_str());
}

void End(WindowHandle main_window) {
    // Closed first, so that a close the disk refuses is told while there is a window.
    CloseCollection();
    // The result is dropped because the program ends either way.
    static_cast<void>(DbShutdown());
    // Posted, so the window closes only after this command has returned. Closing it calls
    // CloseCollection once more, as it also does when the user closes the window with no
    // collection open; that call has to cope with nothing being open.
    PostToWindow(main_window, kMsgSystemCommand, kSysCommandClose, 0);
}

// What a command needs before it runs; a command that lacks it is refused
// with the refusal's own box.
enum class Needs {
    kNothing,
    kCollection,            // R1: an open collection
    kChangeableCollection,  // R1, and one that may be changed
};

// One row of the command table. run is a plain function pointer, so a lambda used for it cannot
// capture anything; the lambdas adapt functions whose parameters differ from this signature.
struct MenuCommand {
    int number;
    Needs needs;
    void (*run)(WindowHandle main_window);
};

// A new menu command needs a row here, or RunMenuCommand ignores its number. Numbers have to be
// unique, since the search stops at the first match. The recent collections take four consecutive
// numbers from kRecentFirst, and the offset is repeated as the index: kRecentFirst + 2 opens index
// 2, the third item. More than four recent items would need further rows.
constexpr MenuCommand kMenuCommands[] = {
    {command::kNew, Needs::kNothing, [](WindowHandle) { CreateCommand(); }},
    {command::kOpen, Needs::kNothing, [](WindowHandle) { OpenCommand(); }},
    {command::kDelete, Needs::kNothing, [](WindowHandle) { DeleteCommand(); }},
    {command::kEnd, Needs::kNothing, End},
    {command::kAbout, Needs::kNothing, RunAboutBox},
    {command::kRecentFirst, Needs::kNothing, [](WindowHandle) { OpenRecent(0); }},
    {command::kRecentFirst + 1, Needs::kNothing, [](WindowHandle) { OpenRecent(1); }},
    {command::kRecentFirst + 2, Needs::kNothing, [](WindowHandle) { OpenRecent(2); }},
    {command::kRecentFirst + 3, Needs::kNothing, [](WindowHandle) { OpenRecent(3); }},
    {command::kNumbering, Needs::kChangeableCollection, RunNumberingDialog},
    {command::kRestoreBackup, Needs::kNothing, [](WindowHandle) { RestoreBackupCommand(); }},
    {command::kEnter, Needs::kChangeableCollection, EnterRecords},
    {command::kEditOneByOne, Needs::kCollection,
     [](WindowHandle main_window) { BrowseRecords(main_window, kEditYellow, RunEditingDialog); }},
    {command::kTable, Needs::kCollection,
     [](WindowHandle main_window) { BrowseRecords(main_window, kEditBlue, RunTableDialog); }},
    {command::kSearch, Needs::kCollection, SearchCommand},
    {command::kSearchNext, Needs::kCollection, SearchNextCommand},
    {command::kMissingNumbers, Needs::kCollection, MissingNumbersCommand},
    {command::kReportAll, Needs::kCollection,
     [](WindowHandle main_window) { Report(main_window, ReportKind::kAllValues); }},
    {command::kReportCatalogue, Needs::kCollection,
     [](WindowHandle main_window) { Report(main_window, ReportKind::kCatalogueValue); }},
    {command::kReportPurchase, Needs::kCollection,
     [](WindowHandle main_window) { Report(main_window, ReportKind::kPurchaseValue); }},
    {command::kReportSale, Needs::kCollection,
     [](WindowHandle main_window) { Report(main_window, ReportKind::kSaleValue); }},
    {command::kOverview, Needs::kCollection,
     [](WindowHandle main_window) {
         // The chart has the same conditions as the reports but does not go through Report, so it
         // makes the test itself.
         if (!RefuseReport(main_window)) OverviewCommand(main_window);
     }},
    {command::kCompareLists, Needs::kNothing, [](WindowHandle) { CompareListsCommand(); }},
    {command::kTradeProposal, Needs::kNothing, [](WindowHandle) { TradeProposalCommand(); }},
    {command::kOfferSaleList, Needs::kNothing,
     [](WindowHandle) { FilterListCommand(ListKind::kOfferForSale); }},
    {command::kOfferExchangeList, Needs::kNothing,
     [](WindowHandle) { FilterListCommand(ListKind::kOfferForExchange); }},
    {command::kSearchExchangeList, Needs::kNothing,
     [](WindowHandle) { FilterListCommand(ListKind::kWantedInExchange); }},
    {command::kSearchPurchaseList, Needs::kNothing,
     [](WindowHandle) { FilterListCommand(ListKind::kWantedToBuy); }},
    {command::kPrint, Needs::kNothing, [](WindowHandle) { PrintCommand(); }},
    {command::kExport, Needs::kNothing, [](WindowHandle) { ExportCommand(); }},
    {command::kCsvExport, Needs::kNothing, [](WindowHandle) { CsvExportCommand(); }},
    {command::kCsvImport, Needs::kChangeableCollection, CsvImportCommand},
    {command::kWriteOwnerData, Needs::kChangeableCollection, WriteOwnerDataCommand},
    {command::kReadOwnerData, Needs::kCollection, [](WindowHandle) { ShowOwnerData(); }},
    {command::kFileInformation, Needs::kNothing, [](WindowHandle) { ShowFileInfo(); }},
    {command::kGraphicsSwitch, Needs::kNothing, RunGraphicsSwitch},
    {command::kPictureInformation, Needs::kNothing, [](WindowHandle) { ShowPictureInfo(); }},
    {command::kConditionWeights, Needs::kNothing, RunConditionWeightsDialog},
    {command::kHelpInformation, Needs::kNothing,
     [](WindowHandle main_window) {
         ShowHelpTopic(main_window, Program().help_file_path.c_str(), kInformationContext);
     }},
    {command::kHelpContents, Needs::kNothing,
     [](WindowHandle main_window) { ShowHelpContents(main_window, Program().help_file_path.c_str()); }},
};

// True means that the user has already been told why, so the caller only has to leave the command
// out. The return after the switch serves values without a case: a new need added to the
// enumeration alone would land there and let its commands run unchecked.
bool Refused(WindowHandle main_window, Needs needs) {
    switch (needs) {
        case Needs::kNothing:
            return false;
        case Needs::kCollection:
            return RefuseWithoutCollection(main_window);
        case Needs::kChangeableCollection:
            return RefuseUnlessChangeable(main_window);
    }
    return false;
}

}  // namespace

void RunMenuCommand(WindowHandle main_window, int number) {
    for (const MenuCommand& entry : kMenuCommands) {
        if (entry.number != number) continue;
        // A refused command still counts as found: the search ends either way.
        if (!Refused(main_window, entry.needs)) entry.run(main_window);
        return;
    }
}
