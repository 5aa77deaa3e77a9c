#include "shell/menu_commands.h"

#include "collections/backup_commands.h"
#include "collections/collection_files.h"
#include "collections/collection_state.h"
#include "collections/filter_lists.h"
#include "collections/list_comparison.h"
#include "engine/db.h"
#include "output/printing.h"
#include "output/text_export.h"
#include "pictures/picture_display.h"
#include "platform/help.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "records/record_commands.h"
#include "records/record_dialogs.h"
#include "records/record_steps.h"
#include "records/record_texts.h"
#include "shell/about_box.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"

namespace {

constexpr uint32_t kInformationContext = 9701;

void Refuse(WindowHandle main_window, const char* text, const char* caption) {
    ShowErrorBox(main_window, text, caption);
}

// R1: every command that works on the open collection needs one.
bool RefuseWithoutCollection(WindowHandle main_window) {
    if (CollectionOpen) return false;
    Refuse(main_window, texts::kRefuseNoCollection, texts::kCaptionNotice);
    return true;
}

// Commands that only add or change need a collection that may be changed.
bool RefuseUnlessChangeable(WindowHandle main_window) {
    return RefuseWithoutCollection(main_window) || RefuseChangeIfReadOnly(main_window);
}

void ReloadTitleIfPending(WindowHandle main_window) {
    if (!TitleReloadPending) return;
    SendToWindow(main_window, WM_LOADTITLE, 0, 0);
    TitleReloadPending = false;
}

void EnterRecords(WindowHandle main_window) {
    if (RefuseUnlessChangeable(main_window)) return;
    {
        const EditBrushScope brush(kEditCyan);
        ClearRecordTexts();
        RunEntryDialog(main_window);
    }
    if (GraphicsOn) {
        SendToWindow(main_window, WM_LOADTITLE, 0, 0);
        TitleReloadPending = false;
    }
}

// Satzweise and Tabelle.
void BrowseRecords(WindowHandle main_window, Colour colour, void (*run_dialog)(WindowHandle)) {
    if (RefuseWithoutCollection(main_window)) return;
    if (CollectionEmpty()) {
        Refuse(main_window, texts::kRefuseEmptyForEditing, texts::kCaptionNotice);
    } else {
        const EditBrushScope brush(colour);
        ClearRecordTexts();
        run_dialog(main_window);
    }
    ReloadTitleIfPending(main_window);
}

// Commands 127 to 130 are the report kinds 1 to 4.
void Report(WindowHandle main_window, int number) {
    if (RefuseWithoutCollection(main_window)) return;
    if (CollectionEmpty()) {
        Refuse(main_window, texts::kRefuseEmptyForReport, texts::kCaptionFileError);
    } else if (OwnerData.list_kind != '0') {
        Refuse(main_window, texts::kRefuseFilterFileReport, texts::kCaptionNotice);
    } else {
        ValueReport(main_window, static_cast<ReportKind>(number - command::kReportAll + 1));
    }
}

void WriteOwnerDataCommand(WindowHandle main_window) {
    if (RefuseUnlessChangeable(main_window)) return;
    {
        const EditBrushScope brush(kEditCyan);
        RunOwnerDataDialog(main_window);
    }
    SetCollectionCaption(CollectionDataName.c_str());
}

void End(WindowHandle main_window) {
    LastEngineStatus = DbShutdown();
    PostToWindow(main_window, kMsgSystemCommand, kSysCommandClose, 0);
}

}  // namespace

void RunMenuCommand(WindowHandle main_window, int number) {
    using namespace command;
    switch (number) {
        case kNew:
            CreateCommand();
            return;
        case kOpen:
            OpenCommand();
            return;
        case kDelete:
            DeleteCommand();
            return;
        case kEnd:
            End(main_window);
            return;
        case kAbout:
            RunAboutBox(main_window);
            return;
        case kNumbering:
            if (!RefuseUnlessChangeable(main_window)) RunNumberingDialog(main_window);
            return;
        case kRestoreBackup:
            RestoreBackupCommand();
            return;
        case kEnter:
            EnterRecords(main_window);
            return;
        case kEditOneByOne:
            BrowseRecords(main_window, kEditYellow, RunEditingDialog);
            return;
        case kTable:
            BrowseRecords(main_window, kEditBlue, RunTableDialog);
            return;
        case kReportAll:
        case kReportCatalogue:
        case kReportPurchase:
        case kReportSale:
            Report(main_window, number);
            return;
        case kCompareLists:
            CompareListsCommand();
            return;
        case kOfferSaleList:
            FilterListCommand('1');
            return;
        case kOfferExchangeList:
            FilterListCommand('2');
            return;
        case kSearchExchangeList:
            FilterListCommand('3');
            return;
        case kSearchPurchaseList:
            FilterListCommand('4');
            return;
        case kPrint:
            PrintCommand();
            return;
        case kExport:
            ExportCommand();
            return;
        case kWriteOwnerData:
            WriteOwnerDataCommand(main_window);
            return;
        case kReadOwnerData:
            if (!RefuseWithoutCollection(main_window)) ShowOwnerData();
            return;
        case kFileInformation:
            ShowFileInfo();
            return;
        case kGraphicsSwitch:
            RunGraphicsSwitch(main_window);
            return;
        case kPictureInformation:
            ShowPictureInfo();
            return;
        case kHelpInformation:
            ShowHelpTopic(main_window, HelpFilePath.c_str(), kInformationContext);
            return;
        case kHelpContents:
            ShowHelpContents(main_window, HelpFilePath.c_str());
            return;
        default:
            return;
    }
}
