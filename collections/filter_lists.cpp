#include "collections/filter_lists.h"

#include <strings.h>

#include <cstring>

#include "collections/collection_files.h"
#include "collections/collection_state.h"
#include "collections/file_box.h"
#include "collections/filter_run.h"
#include "collections/filter_target.h"
#include "collections/own_stock_list.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "records/record_texts.h"
#include "resources/filter_templates.h"
#include "shell/dialog_colours.h"
#include "shell/message_boxes.h"
#include "shell/program_state.h"
#include "shell/texts.h"

using namespace filter_dialog;

namespace {

// The kind of filter file the running command makes.
char g_target_kind = '1';

// The source's name and extension, as typed; and, by any other spelling of
// its path, the source file itself, which would be overwritten by its own
// filter.
bool NamesSource(const char* target_data_name) {
    const char* slash = std::strrchr(ChosenPath, '/');
    const char* source_file = slash ? slash + 1 : ChosenPath;
    if (strcasecmp(source_file, target_data_name) == 0) return true;
    char target_path[kFileNameSize];
    return FindExistingFile(target_data_name, target_path, sizeof target_path) &&
           std::strcmp(target_path, ChosenPath) == 0;
}

void RefuseName(WindowHandle dialog, const char* text) {
    ShowErrorBox(dialog, text, texts::kCaptionFileNameError);
    FocusControl(dialog, kTargetName);
}

void Create(WindowHandle dialog) {
    char name[kFileNameSize] = {};
    ControlText(dialog, kTargetName, name, sizeof name);
    if (name[0] == '\0') {
        RefuseName(dialog, texts::kInvalidTargetName);
        return;
    }
    const PairNames names = PairNamesOf(name);
    if (NamesSource(names.data)) {
        RefuseName(dialog, texts::kTargetIsSource);
        return;
    }
    if (!ClaimFilterTarget(dialog, g_target_kind, names)) {
        FocusControl(dialog, kTargetName);
        return;
    }
    RunFilter(dialog, g_target_kind, names.data, names.index);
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

void FilterListCommand(char kind) {
    g_target_kind = kind;
    if (ChooseOwnCollection(kFileBoxFilterOrExport, texts::kFilterBoxTitle, ChosenPath) &&
        OpenOwnStockList(ChosenPath)) {
        const EditBrushScope brush(kEditCyan);
        ClearRecordTexts();
        RunModalDialog(MainWindow(), FILTER_LISTEN, FILTERNDLG, 0);
    }
    CloseOwnCollection();
}
