/*
 * Leads the user from the file box to a field dialog over the collection just opened. The dialog's
 * ticks are stored in Program().field_selection before the caller's output function runs, so that
 * function finds them there. Callers may bring a dialog procedure of their own and use only the
 * frame.
 */
#include "output/field_selection.h"

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "resources/output_templates.h"
#include "ui/dialog_colours.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// A list without a column would be pages of empty lines.
bool AnyFieldTicked() {
    for (uint16_t ticked : Program().field_selection)
        if (ticked) return true;
    return false;
}

}  // namespace

void ReadFieldSelection(WindowHandle dialog) {
    // The check boxes need consecutive numbers from kFirstField on, in the order of the columns.
    for (int column = 0; column < kColumnCount; ++column)
        Program().field_selection[column] = IsChecked(dialog, field_dialog::kFirstField + column) ? 1 : 0;
}

intptr_t AnswerFieldDialog(WindowHandle dialog, MessageId message, uintptr_t first,
                           void (*output)(WindowHandle dialog)) {
    if (const std::optional<intptr_t> coloured = AnswerColouring(dialog, message, first, kEditYellow))
        return *coloured;
    if (message != kMsgCommand) return 0;
    switch (first) {
        case field_dialog::kRun:
            ReadFieldSelection(dialog);
            // Without a tick the dialog stays open and the focus goes to the first box.
            if (!AnyFieldTicked()) {
                ShowErrorBox(dialog, texts::kNoFieldTicked, texts::kCaptionInputError);
                FocusControl(dialog, field_dialog::kFirstField);
                return 1;
            }
            // Runs while the dialog still exists, so it can own the output's message boxes.
            output(dialog);
            EndModalDialog(dialog, 0);
            return 1;
        case field_dialog::kCancel:
        case kCommandCancel:  // Escape and the close box
            EndModalDialog(dialog, 0);
            return 1;
        case field_dialog::kHelp:
            RequestHelp(help_code::kFieldSelection);
            return 1;
        default:
            return 0;
    }
}

void RunFieldDialogOnChosenCollection(uint16_t mode, const char* title, const DialogTemplate& dialog,
                                      DialogProcedure procedure, void (*prepare)()) {
    const WindowHandle main = MainWindow();
    SetWindowCaption(main, texts::kMainCaption);
    FileBoxCancelled = false;
    FileBoxMode = mode;
    // Closed before the choice is made: after a cancel no collection is open, which the plain
    // caption set above already shows.
    if (Program().collection.IsOpen()) CloseCollection();
    if (ShowFileBox(main, title, kFileBoxFlags, texts::kCollectionPattern, Program().print_export_name) ==
            0 ||
        FileBoxCancelled)
        return;
    FileBoxCancelled = false;
    // The chosen collection stays open afterwards, to go on working with it.
    if (!OpenCollectionOf(main, Program().chosen_path.c_str())) {
        SetWindowCaption(main, texts::kMainCaption);
        return;
    }
    ReadOwnerData(main);
    SetCollectionCaption(Program().chosen_path.c_str());
    // Has to live until RunModalDialog returns, since the dialog's colouring uses the brush while
    // it is shown.
    const EditBrushScope brush(kEditYellow);
    prepare();
    RunModalDialog(main, dialog, procedure, 0);
}
