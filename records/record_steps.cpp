/*
 * Carries out changes and steps on the open collection held in Program() and turns the engine's
 * status into a box plus a plain result for the caller. A change passes the read-only check before
 * it reaches the engine, and is confirmed only once the engine reports success. Steps leave their
 * failure in Program().unreadable_record, so a caller steps first, looks at that status and then
 * loads the texts of the record.
 */
#include "records/record_steps.h"

#include "engine/db.h"
#include "stamps/entry_steps.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/refusals.h"
#include "ui/texts.h"

namespace {

bool Shown(WindowHandle owner, EngineStatus status) {
    if (status == kDbOk) return true;
    ShowEngineError(owner, status);
    return false;
}

}  // namespace

bool StoreNewRecord(WindowHandle owner) {
    if (RefuseChangeIfReadOnly(owner)) return false;
    if (!Shown(owner, InsertEntry(Program().collection, Program().entry))) return false;
    ShowInformationBox(owner, texts::kRecordStored, texts::kCaptionInformationFile);
    return true;
}

bool StoreChangedRecord(WindowHandle owner) {
    if (RefuseChangeIfReadOnly(owner)) return false;
    if (!Shown(owner, UpdateEntry(Program().collection, Program().entry))) return false;
    // The record under the cursor is in Main() now, whatever kept it out before.
    Program().unreadable_record = kDbOk;
    ShowInformationBox(owner, texts::kRecordChanged, texts::kCaptionInformationFile);
    return true;
}

bool LoadRecordTexts(WindowHandle owner) {
    StampCollection& collection = Program().collection;
    return Shown(owner, LoadEntry(collection.Handle(), collection.Main(), Program().entry));
}

DeleteOutcome DeleteCurrentRecord(WindowHandle owner) {
    if (RefuseChangeIfReadOnly(owner)) return DeleteOutcome::Failed;
    if (!Shown(owner, DeleteCurrentEntry(Program().collection))) return DeleteOutcome::Failed;
    ShowInformationBox(owner, texts::kRecordDeleted, texts::kCaptionInformationFile);
    // Tested before the steps below, which need a remaining record to land on.
    if (CollectionEmpty(Program().collection)) return DeleteOutcome::CollectionEmptied;
    // An unreadable next record is still one to step back from.
    if (StepToRecord(owner, 1, false) != StepResult::kEndOfFile) StepRecord(owner, -1, true);
    return DeleteOutcome::RecordsRemain;
}

StepResult StepToRecord(WindowHandle owner, int32_t count, bool warn) {
    const EntryStep step = StepEntries(Program().collection, count);
    // Kept even when `warn` is false, so that UnreadableRecordStatus can tell the failure after a
    // silent step.
    Program().unreadable_record = step.failure;
    if (!warn) return step.result;
    if (step.result == StepResult::kUnreadable) ShowEngineError(owner, step.failure);
    // A step of -1 or 0 that meets an end is told as the start of the file, a step of 1 as its
    // end.
    if (step.result == StepResult::kEndOfFile)
        ShowErrorBox(owner, count <= 0 ? texts::kAtStartOfFile : texts::kAtEndOfFile,
                     texts::kCaptionWarningFile);
    return step.result;
}

// False covers both an end and an unreadable record; a caller that must tell them apart uses
// StepToRecord.
bool StepRecord(WindowHandle owner, int32_t count, bool warn) {
    return StepToRecord(owner, count, warn) == StepResult::kRead;
}

StepResult StepToOrdinalRecord(uint32_t ordinal) {
    const EntryStep step = StepToOrdinal(Program().collection, ordinal);
    Program().unreadable_record = step.failure;
    return step.result;
}

EngineStatus UnreadableRecordStatus() { return Program().unreadable_record; }

bool RewindRecords(WindowHandle owner) {
    // Cleared first, since after a rewind no record is under the cursor; a step of 1 then reaches
    // the first entry, a step of -1 the last.
    Program().unreadable_record = kDbOk;
    if (RewindEntries(Program().collection) == kDbOk) return true;
    ShowRewindFailure(owner);
    return false;
}

void ShowRewindFailure(WindowHandle owner) {
    EnableWindow(owner, false);
    ShowMessageBox(owner, texts::kRewindFailed, texts::kCaptionInformationFile,
                   BoxStyle{BoxIcon::kStop, BoxButtons::kOk, BoxModality::kApplication});
    EnableWindow(owner, true);
}

bool ReadRecordCount(WindowHandle owner, long& count) {
    return Shown(owner, CountEntries(Program().collection, count));
}
