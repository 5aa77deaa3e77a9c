/*
 * Turns an own stock list into a filter file whose name the user types in a modal dialog.
 * FilterListCommand has the list chosen and opened and runs the dialog; Create then checks the
 * name, claims the target and starts RunFilter. The own list has to stay open until the dialog
 * ends, because RunFilter reads its records from there.
 */
#include "collections/filter_lists.h"

#include <string>

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "collections/filter_run.h"
#include "collections/filter_target.h"
#include "collections/own_stock_list.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "resources/filter_templates.h"
#include "stamps/entry_checks.h"
#include "ui/dialog_colours.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace filter_dialog;

namespace {

// The kind of filter file the running command makes.
ListKind g_target_kind = ListKind::kOfferForSale;

void RefuseName(WindowHandle dialog, const char* text) {
    ShowErrorBox(dialog, text, texts::kCaptionFileNameError);
    FocusControl(dialog, kTargetName);
}

// A refused name or target returns with the dialog still open and the focus back on the name, so
// the user can try another.
void Create(WindowHandle dialog) {
    const std::string name = ControlText(dialog, kTargetName);
    if (name.empty()) {
        RefuseName(dialog, texts::kInvalidTargetName);
        return;
    }
    const PairNames names = PairNamesOf(name);
    // Asked before the claim, which may empty an existing file.
    if (NamesSource(names.data)) {
        RefuseName(dialog, texts::kTargetIsSource);
        return;
    }
    if (!ClaimFilterTarget(dialog, g_target_kind, names)) {
        FocusControl(dialog, kTargetName);
        return;
    }
    RunFilter(dialog, g_target_kind, names.data.c_str(), names.index.c_str());
    // RunFilter tells its own outcome, so the dialog closes here after a run that broke off as
    // well.
    EndModalDialog(dialog, kCreate);
}

}  // namespace

intptr_t FILTERNDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            FocusControl(dialog, kTargetName);
            return 0;
        case kMsgPaint:
            PaintDialogBackground(dialog, kEditCyan);
            return 1;
        case kMsgControlColour:
            return LabelColours(first, kEditCyan);
        case kMsgCommand:
            switch (first) {
                case kCreate:
                    Create(dialog);
                    return 1;
                case kCancel:
                case kEscape:
                    EndModalDialog(dialog, kCancel);
                    return 1;
                case kHelp:
                    RequestHelp(help_code::kFilterList);
                    FocusControl(dialog, kTargetName);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

void FilterListCommand(ListKind kind) {
    // Set before the dialog runs, since Create takes the kind from here.
    g_target_kind = kind;
    if (ChooseOwnCollection(kFileBoxFilterOrExport, texts::kFilterBoxTitle, Program().chosen_path) &&
        OpenOwnStockList(Program().chosen_path.c_str())) {
        const EditBrushScope brush(kEditCyan);
        Program().entry.Clear();
        RunModalDialog(MainWindow(), FILTER_LISTEN, FILTERNDLG, 0);
    }
    // Reached on every path, also when no list was chosen or opened.
    CloseOwnCollection();
}
