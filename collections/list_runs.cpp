#include "collections/list_runs.h"

#include "collections/collection_files.h"
#include "shell/message_boxes.h"
#include "stamps/stamp_dictionary.h"

namespace {

constexpr uint16_t kInfoUserData = 4;

}  // namespace

bool TargetOpen = false;
uint16_t TargetHandle = 0;

namespace {

using PairOpening = bool (*)(WindowHandle, const char*, const char*, uint16_t*);

bool OpenTargetWith(PairOpening open_pair, WindowHandle owner, const char* data_name,
                    const char* index_name) {
    if (TargetOpen) CloseTarget(owner);
    uint16_t handle = 0;
    if (!open_pair(owner, data_name, index_name, &handle)) return false;
    TargetHandle = handle;
    TargetOpen = true;
    return true;
}

}  // namespace

bool OpenTarget(WindowHandle owner, const char* data_name, const char* index_name) {
    return OpenTargetWith(OpenStampPair, owner, data_name, index_name);
}

bool OpenExistingTarget(WindowHandle owner, const char* data_name, const char* index_name) {
    return OpenTargetWith(OpenExistingStampPair, owner, data_name, index_name);
}

bool CloseTarget(WindowHandle owner) {
    if (!TargetOpen) return true;
    LastEngineStatus = DbClose(TargetHandle);
    TargetHandle = 0;
    TargetOpen = false;
    if (LastEngineStatus == kDbOk) return true;
    ShowEngineError(owner, LastEngineStatus);
    return false;
}

bool ReadOwnerDataOf(WindowHandle owner, uint16_t handle, OwnerDataBlock& block) {
    block = OwnerDataBlock{};
    RecordBuffer value{0, &block, sizeof block, 0, 0};
    LastEngineStatus = DbReadInfo(handle, &value, kInfoUserData);
    if (LastEngineStatus == kDbOk) return true;
    block = OwnerDataBlock{};
    ShowEngineError(owner, LastEngineStatus);
    return false;
}

StepOutcome StepForward(WindowHandle owner, uint16_t handle, RecordBuffer* record) {
    LastEngineStatus = DbStep(handle, field::kKatalognummer, record, 1);
    if (LastEngineStatus == kDbOk) return StepOutcome::kRecord;
    if (LastEngineStatus == kDbNotFound) return StepOutcome::kEnd;
    ShowEngineError(owner, LastEngineStatus);
    return StepOutcome::kFailed;
}
