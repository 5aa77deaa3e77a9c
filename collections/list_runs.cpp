#include "collections/list_runs.h"

#include <string>

#include "platform/files.h"
#include "records/stamp_dictionary.h"
#include "shell/message_boxes.h"

bool TargetOpen = false;
uint16_t TargetHandle = 0;

bool OpenTarget(WindowHandle owner, const char* data_name, const char* index_name) {
    if (TargetOpen) CloseTarget(owner);
    const std::string data = DiskName(data_name);
    const std::string index = DiskName(index_name);
    OpenRequest request{data.c_str(), index.c_str(), 0, nullptr, 0, 0, 0, 0};
    uint16_t handle = 0;
    LastEngineStatus = DbOpenPair(kStampDictionaryId, &request, &handle);
    if (LastEngineStatus == kDbOk) {
        TargetHandle = handle;
        TargetOpen = true;
        return true;
    }
    const EngineStatus status = LastEngineStatus;
    // A pair handed back with a warning would stay locked until the program
    // ends: it is closed at once.
    if (handle != 0) DbClose(handle);
    ShowEngineError(owner, status);
    return false;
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

char SelectingLetter(char kind) {
    switch (kind) {
        case '1':
            return 'V';
        case '2':
            return 'T';
        case '3':
            return 'G';
        case '4':
            return 'A';
        default:
            return 0;
    }
}

char AnsweringKind(char kind) {
    switch (kind) {
        case '1':
            return '4';
        case '2':
            return '3';
        case '3':
            return '2';
        case '4':
            return '1';
        default:
            return 0;
    }
}

StepOutcome StepForward(WindowHandle owner, uint16_t handle, RecordBuffer* record) {
    LastEngineStatus = DbStep(handle, field::kKatalognummer, record, 1);
    if (LastEngineStatus == kDbOk) return StepOutcome::kRecord;
    if (LastEngineStatus == kDbNotFound) return StepOutcome::kEnd;
    ShowEngineError(owner, LastEngineStatus);
    return StepOutcome::kFailed;
}
