/*
 * Loads one record after the other into the program's shared entry, overwriting the one before,
 * and counts those read so that an early stop can be told from the end.
 */
#include "output/record_walk.h"

#include "records/record_steps.h"
#include "stamps/entry_checks.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

bool RecordWalk::Start(WindowHandle owner) {
    read_ = 0;
    return ReadRecordCount(owner, held_);
}

bool RecordWalk::Next(WindowHandle owner) {
    const StepResult result = StepToRecord(owner, 1, false);
    if (result == StepResult::kUnreadable) ShowEngineError(owner, UnreadableRecordStatus());
    if (result != StepResult::kRead) return false;
    Program().entry.Clear();
    LoadRecordTexts(owner);
    ++read_;
    return true;
}
