/*
 * Walks a foreign filter file against the open own stock list and reports how many records were
 * compared and marked. CompareListsCommand opens the own list, CompareLists asks for the foreign
 * file, and RunComparison opens that file as Program().target and closes it again. Reading the
 * foreign header overwrites Program().collection.Owner(), so from then on the owner data in memory
 * describes the foreign list while the records still come from the own one.
 */
#include "collections/list_comparison.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "collections/collection_files.h"
#include "collections/file_box.h"
#include "collections/list_runs.h"
#include "collections/own_stock_list.h"
#include "engine/db.h"
#include "platform/windows.h"
#include "records/owner_data.h"
#include "stamps/list_matching.h"
#include "stamps/stamp_dictionary.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

namespace {

// The foreign header: its owner replaces the own one in memory.
bool ReadForeignOwnerData(WindowHandle main_window) {
    return ReadOwnerDataOf(main_window, Program().target.Handle(), Program().collection.Owner());
}

// Compares the open foreign file; false when a failure (shown) ended the walk.
bool CompareForeignRecords(WindowHandle main_window, ComparisonRun& run) {
    // Owner() holds the foreign header by now, so this is the foreign list's kind. A kind that is
    // not recognised is passed on as no answering mark.
    const std::optional<ListKind> foreign_kind = ListKindOf(Program().collection.Owner().list_kind);
    run = CompareWithForeignList(Program().collection, Program().target,
                                 foreign_kind ? AnsweringMark(*foreign_kind) : std::nullopt);
    // `run` is already assigned here, so the counts reached before a failure still get to the
    // caller's message.
    if (run.failure == kDbOk) return true;
    ShowEngineError(main_window, run.failure);
    return false;
}

// Opens the foreign file and compares it; false when a failure cut the run
// short. A foreign file that cannot be opened ends it at once (`opened`).
bool RunComparison(WindowHandle main_window, const char* foreign_name, ComparisonRun& counts, bool& opened) {
    // `opened` goes out separately because false alone would not tell a file that never opened
    // from a run that broke off; only the latter has counts to report.
    opened = OpenExistingTarget(main_window, foreign_name, IndexNameOf(foreign_name).c_str());
    if (!opened) return false;
    bool complete = false;
    const EngineStatus rewound = DbRewind(Program().target.Handle(), field::kKatalognummer);
    if (rewound != kDbOk) {
        ShowEngineError(main_window, rewound);
    } else if (ReadForeignOwnerData(main_window)) {
        // Set before the kind is tested: an own stock list is refused with a box, but that is not
        // a run cut short.
        complete = true;
        if (ListKindOf(Program().collection.Owner().list_kind) == ListKind::kOwnStock) {
            ShowErrorBox(main_window, texts::kForeignNotAFilterFile, texts::kCaptionFileError);
        } else {
            SetCollectionCaption(foreign_name);
            complete = CompareForeignRecords(main_window, counts);
        }
    }
    // Marks that did not reach the disk were not made.
    if (!CloseTarget(main_window)) complete = false;
    return complete;
}

}  // namespace

void CompareLists(WindowHandle main_window) {
    std::string foreign_name;
    // kFileBoxFlags (0x114000) contains the bit kFileBoxMustExist (0x10000), so a name without a
    // file beeps and keeps the box open instead of coming back here.
    if (ShowFileBox(main_window, texts::kForeignFileBoxTitle, kFileBoxFlags, texts::kCollectionPattern,
                    foreign_name) == 0 ||
        FileBoxCancelled)
        return;
    ComparisonRun counts;
    bool opened = false;
    bool complete = false;
    {
        const LongRunCursor busy(main_window);
        complete = RunComparison(main_window, foreign_name.c_str(), counts, opened);
        if (!opened) ShowErrorBox(main_window, texts::kForeignFileNotOpened, texts::kCaptionFileNameError);
    }
    if (!opened) return;
    // After a failure the message starts with the incomplete notice, and the two count lines
    // follow in either case.
    std::string message = complete ? std::string() : std::string(texts::kComparisonIncomplete);
    message += FormatText(texts::kRecordsCompared.For(counts.compared), counts.compared);
    message += '\n';
    message += FormatText(texts::kRecordsMarked.For(counts.marked), counts.marked);
    if (complete) {
        ShowInformationBox(main_window, message, texts::kCaptionNotice);
    } else {
        ShowErrorBox(main_window, message, texts::kCaptionFileError);
    }
}

void CompareListsCommand() {
    std::string own_name;
    // The foreign file is asked for only once the own list is open. The close below runs on every
    // path.
    if (ChooseOwnCollection(kFileBoxComparison, texts::kOwnFileBoxTitle, own_name) &&
        OpenOwnStockList(own_name.c_str()))
        CompareLists(MainWindow());
    CloseOwnCollection();
}
