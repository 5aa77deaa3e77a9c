/*
 * Lets a print run be cancelled from a modeless dialog: its procedure sets the shared flag
 * PrintAborted, which the abort procedure reads between the messages it dispatches.
 */
#include "output/abort_dialog.h"

#include "output/field_selection.h"
#include "platform/windows.h"
#include "resources/output_templates.h"
#include "ui/program_state.h"

bool PrintAborted = false;

WindowHandle OpenAbortDialog(WindowHandle owner) { return OpenModelessDialog(owner, AbortDlg, ABORTDLG); }

int ABORTPROC(DrawContext, int) {
    while (!PrintAborted && DispatchWaitingMessage()) {
    }
    return PrintAborted ? 0 : 1;
}

intptr_t ABORTDLG(WindowHandle dialog, MessageId message, uintptr_t, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            FocusControl(dialog, abort_dialog::kCancel);
            SetControlText(dialog, abort_dialog::kFileName, Program().print_export_name);
            // 0 keeps the focus set above; any other answer lets the window system choose the
            // control itself.
            return 0;
        case kMsgCommand:
            // The button, Enter and Escape alike; PrintCollection destroys the dialog.
            PrintAborted = true;
            return 1;
        default:
            return 0;
    }
}
