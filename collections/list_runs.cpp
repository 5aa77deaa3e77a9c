/*
 * Opens and closes the second collection, Program().target, and reads owner data and records by
 * handle. Engine failures are shown here in a box and come back as a plain result, so callers need
 * not show them again.
 */
#include "collections/list_runs.h"

#include "collections/collection_files.h"
#include "stamps/stamp_dictionary.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"

namespace {

using PairOpening = bool (*)(WindowHandle, const char*, const char*, uint16_t*);

// The two ways of opening differ only in `open_pair`; everything after it is shared.
bool OpenTargetWith(PairOpening open_pair, WindowHandle owner, const char* data_name,
                    const char* index_name) {
    // A failed close of the earlier target is shown but does not stop the new opening.
    if (Program().target.IsOpen()) CloseTarget(owner);
    uint16_t handle = 0;
    if (!open_pair(owner, data_name, index_name, &handle)) return false;
    const EngineStatus status = Program().target.Take(handle, data_name, false);
    if (status == kDbOk) return true;
    ShowEngineError(owner, status);
    // Take was given the handle, so the target is closed again to leave nothing open after a
    // failure.
    CloseTarget(owner);
    return false;
}

}  // namespace

bool OpenTarget(WindowHandle owner, const char* data_name, const char* index_name) {
    return OpenTargetWith(OpenStampPair, owner, data_name, index_name);
}

bool OpenExistingTarget(WindowHandle owner, const char* data_name, const char* index_name) {
    return OpenTargetWith(OpenExistingStampPair, owner, data_name, index_name);
}

bool CloseTarget(WindowHandle owner) {
    const EngineStatus status = Program().target.Close();
    if (status == kDbOk) return true;
    ShowEngineError(owner, status);
    return false;
}

bool ReadOwnerDataOf(WindowHandle owner, uint16_t handle, OwnerDataBlock& block) {
    const EngineStatus status = ReadOwnerBlock(handle, block);
    if (status == kDbOk) return true;
    ShowEngineError(owner, status);
    return false;
}

StepOutcome StepForward(WindowHandle owner, uint16_t handle, RecordBuffer* record) {
    const EngineStatus status = DbStep(handle, field::kKatalognummer, record, 1);
    if (status == kDbOk) return StepOutcome::kRecord;
    // The walk ends with kDbNotFound, which is expected and shows no box.
    if (status == kDbNotFound) return StepOutcome::kEnd;
    ShowEngineError(owner, status);
    return StepOutcome::kFailed;
}
