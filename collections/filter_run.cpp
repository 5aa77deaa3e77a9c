#include "collections/filter_run.h"

#include <cstdio>
#include <optional>

#include "collections/list_runs.h"
#include "engine/db.h"
#include "platform/windows.h"
#include "records/record_steps.h"
#include "stamps/entry_steps.h"
#include "ui/long_run_cursor.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

// The new file's header carries the source's owner and the filter kind.
bool CreateFilterFile(WindowHandle dialog, ListKind kind, const char* data_name, const char* index_name) {
    if (!OpenTarget(dialog, data_name, index_name)) return false;
    OwnerDataBlock owner = Program().collection.Owner();
    owner.list_kind = StoredForm(kind);
    const EngineStatus status = WriteOwnerBlock(Program().target.Handle(), owner);
    if (status != kDbOk) ShowEngineError(dialog, status);
    // Records without the kind in the header would pass for an own stock list.
    return CloseTarget(dialog) && status == kDbOk;
}

namespace {

// Stores the current entry, as a filter list of `kind` carries it, in the
// open target. True when it was stored; a failure has been shown.
bool FilterEntry(WindowHandle dialog, ListKind kind) {
    RecordBuffer& record = Program().collection.Main();
    const uint16_t target = Program().target.Handle();
    EngineStatus status = PutEntry(target, FilterListEntry(Program().entry, kind), record);
    if (status == kDbOk) status = DbInsert(target, &record);
    if (status == kDbOk) return true;
    ShowEngineError(dialog, status);
    return false;
}

// Every letter of a record's Kennzeichen that selects it hands it on once.
// False when a failure ended the copy; `count` holds the records stored.
bool CopySelectedRecords(WindowHandle dialog, ListKind kind, long& count) {
    const std::optional<TradeMark> selecting = SelectingMark(kind);
    if (!selecting) return true;
    const char letter = Letter(*selecting);
    StampCollection& source = Program().collection;
    for (;;) {
        switch (StepForward(dialog, source.Handle(), &source.Main())) {
            case StepOutcome::kEnd:
                return true;
            case StepOutcome::kFailed:
                return false;
            case StepOutcome::kRecord:
                break;
        }
        Program().entry.Clear();
        if (!LoadRecordTexts(dialog)) return false;
        for (const char* mark = Program().entry.kennzeichen; *mark != '\0'; ++mark) {
            if (*mark != letter) continue;
            if (!FilterEntry(dialog, kind)) return false;
            ++count;
        }
    }
}

}  // namespace

void RunFilter(WindowHandle dialog, ListKind kind, const char* data_name, const char* index_name) {
    long count = 0;
    bool complete = false;
    {
        const LongRunCursor busy(dialog);
        if (CreateFilterFile(dialog, kind, data_name, index_name) &&
            OpenTarget(dialog, data_name, index_name)) {
            complete = CopySelectedRecords(dialog, kind, count);
            // Records not on the disk are not transferred.
            if (!CloseTarget(dialog)) complete = false;
        }
    }
    char message[128];
    if (complete) {
        std::snprintf(message, sizeof message, texts::kRecordsTransferred.For(count), count);
        ShowInformationBox(MainWindow(), message, texts::kCaptionNotice);
    } else {
        std::snprintf(message, sizeof message, texts::kFilterIncomplete.For(count), count);
        ShowErrorBox(MainWindow(), message, texts::kCaptionFileError);
    }
}
