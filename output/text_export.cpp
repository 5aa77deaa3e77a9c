/*
 * Writes the open collection to a text file, from the menu command through the field dialog to the
 * finished file. The dialog's action sets the wait cursor and runs the export, which walks the
 * records, formats each from the shared entry into a memory block and hands full blocks to a
 * replacing file. Only a walk that reached the whole record count leads to Commit; the other ways
 * out show a message and leave the earlier file in place.
 */
#include "output/text_export.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "output/field_selection.h"
#include "output/record_walk.h"
#include "output/replacing_file.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "resources/output_templates.h"
#include "stamps/list_columns.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

constexpr char kExportExtension[] = ".txt";
constexpr char kLineEnd[] = "\r\n";
// Leaves out the terminating zero, so that 2 bytes are copied per line.
constexpr size_t kLineEndLength = sizeof kLineEnd - 1;
// Lines are gathered into blocks of this many bytes before they are written.
constexpr size_t kBlockBytes = size_t{1} << 16;

void FormExportName() {
    // The export takes the collection's name with the extension replaced, so it lands beside the
    // collection.
    Program().export_name = Program().print_export_name;
    ReplaceExtension(Program().export_name, kExportExtension);
}

// Both failures are told in the same system-modal notice, with the file's name.
void TellExportFailed(WindowHandle dialog, const char* format) {
    ShowInformationBox(dialog, FormatText(format, Program().export_name.c_str()), texts::kCaptionNotice);
}

// An export that did not reach every record is not put in the file's place.
void TellExportStopped(WindowHandle dialog, const RecordWalk& walk) {
    ShowInformationBox(dialog,
                       FormatText(texts::kExportStopped.For(walk.Held()), walk.Read(), walk.Held(),
                                  Program().export_name.c_str()),
                       texts::kCaptionNotice);
}

// The export runs under the wait cursor with the mouse held by the dialog.
void ExportWithWaitCursor(WindowHandle dialog) {
    // Cursor and mouse are given back after ExportText returns, so its message boxes appear while
    // both are still held.
    const CursorShape saved_cursor = SetCursorShape(CursorShape::kWait);
    CaptureMouse(dialog);
    ExportText(dialog);
    SetCursorShape(saved_cursor);
    ReleaseMouseCapture();
}

}  // namespace

void ExportText(WindowHandle dialog) {
    RecordWalk walk;
    if (!walk.Start(dialog)) return;
    ReplacingFile file(DiskName(Program().export_name.c_str()));
    if (!file.Open()) {
        TellExportFailed(dialog, texts::kExportCannotOpen);
        return;
    }
    // A block is written only after a line has brought it to kBlockBytes or more. A line can thus
    // start at byte 65535 at the latest, and the extra room takes that whole line with its CR LF.
    std::vector<char> block(kBlockBytes + kExportLineRoom + kLineEndLength);
    char* end = block.data();
    const auto write_block = [&] {
        file.Write(std::string_view(block.data(), static_cast<size_t>(end - block.data())));
        // Back to the start, since the next line is written where `end` points.
        end = block.data();
    };
    while (walk.Next(dialog)) {
        end = WriteExportLine(Program().entry, Program().field_selection, end);
        end = std::copy_n(kLineEnd, kLineEndLength, end);
        if (static_cast<size_t>(end - block.data()) >= kBlockBytes) write_block();
    }
    // Writes the rest that did not fill a block.
    write_block();
    // Checked before Commit, because Next returns false both at the end and at an unreadable
    // record.
    if (!walk.Complete()) {
        TellExportStopped(dialog, walk);
        return;
    }
    // Write reports nothing itself, so an error in an earlier block comes to light here.
    if (!file.Commit()) {
        TellExportFailed(dialog, texts::kExportIncomplete);
        return;
    }
    ShowInformationBox(dialog,
                       FormatText(texts::kExported.For(walk.Read()), Program().export_name.c_str(),
                                  walk.Read(), Program().print_export_name.c_str()),
                       texts::kCaptionInformationFile);
}

intptr_t EXPORTDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    return AnswerFieldDialog(dialog, message, first, ExportWithWaitCursor);
}

void ExportCommand() {
    RunFieldDialogOnChosenCollection(kFileBoxFilterOrExport, texts::kExportBoxTitle, DATENWAHL, EXPORTDLG,
                                     FormExportName);
}
