/*
 * Starts and ends a run over an own stock list: the file box supplies a name, opening checks the
 * kind and the contents, and closing resets the caption. The functions share the program's one
 * collection and the main window's caption. A refused list is not closed here, so closing is left
 * to the caller.
 */
#include "collections/own_stock_list.h"

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "records/record_steps.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

bool ChooseOwnCollection(uint16_t mode, const char* title, std::string& result) {
    SetWindowCaption(MainWindow(), texts::kMainCaption);
    // Cleared before the box runs because it is read afterwards: a true value left from an earlier
    // box would make a chosen file count as cancelled.
    FileBoxCancelled = false;
    FileBoxMode = mode;
    if (Program().collection.IsOpen()) {
        CloseCollection();
        SetWindowCaption(MainWindow(), texts::kMainCaption);
    }
    return ShowFileBox(MainWindow(), title, kFileBoxFlags, texts::kCollectionPattern, result) != 0 &&
           !FileBoxCancelled;
}

bool OpenOwnStockList(const char* data_name) {
    const WindowHandle main_window = MainWindow();
    if (!OpenCollectionOf(main_window, data_name)) return false;
    // Without its owner data the kind of the list is unknown: the failure
    // has been shown, and no refusal may claim a kind.
    if (!RewindRecords(main_window) || !ReadOwnerData(main_window)) return false;
    // The order matters: the kind comes from the owner data read just above.
    if (ListKindOf(Program().collection.Owner().list_kind) != ListKind::kOwnStock) {
        ShowErrorBox(main_window, texts::kRefuseFilterAgain, texts::kCaptionNotice);
        return false;
    }
    SetCollectionCaption(data_name);
    if (CollectionEmpty(Program().collection)) {
        ShowErrorBox(main_window, texts::kRefuseEmptyCollection, texts::kCaptionNotice);
        return false;
    }
    return true;
}

void CloseOwnCollection() {
    CloseCollection();
    SetWindowCaption(MainWindow(), texts::kMainCaption);
}
