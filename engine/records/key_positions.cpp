// A key cursor's place as an ordinal: reaching the k-th entry of a key and
// telling where the cursor stands, from the subtree counts of the B-tree.
#include <algorithm>

#include "engine/btree/btree.h"
#include "engine/frame/frame.h"
#include "engine/frame/request.h"

namespace {

EngineStatus ResolveKey(uint16_t handle, uint16_t keyId, RequestBlock& r) {
    r = RequestBlock{};
    r.indexHandle = handle;
    r.keyId = keyId;
    return ValidateRequest(r, kNeedIndex | kKeyLookup);
}

}  // namespace

EngineStatus DbStepToOrdinal(uint16_t handle, uint16_t keyId, RecordBuffer* record, uint32_t ordinal) {
    if (record == nullptr) return kDbIllegalParameter;
    RequestBlock r;
    EngineStatus status = ResolveKey(handle, keyId, r);
    if (status != kDbOk) return status;
    uint32_t count = 0;
    if ((status = SetCursorOrdinal(r, kOrdinalCount, &count)) != kDbOk) return status;
    if (ordinal == 0 || count == 0) {
        status = SetCursorOrdinal(r, 0, nullptr);
        return status != kDbOk ? status : kDbNotFound;
    }
    // Beyond the count the step below leaves the cursor after the last entry
    // (the count stays below kOrdinalCount: no file holds that many records).
    if ((status = SetCursorOrdinal(r, std::min(ordinal, count + 1), nullptr)) != kDbOk) return status;
    return DbStep(handle, keyId, record, 0);
}

EngineStatus DbKeyPosition(uint16_t handle, uint16_t keyId, uint32_t* ordinal, uint32_t* count) {
    if (ordinal == nullptr || count == nullptr) return kDbIllegalParameter;
    RequestBlock r;
    EngineStatus status = ResolveKey(handle, keyId, r);
    if (status != kDbOk) return status;
    if ((status = SetCursorOrdinal(r, kOrdinalCount, count)) != kDbOk) return status;
    // The entry is found again when a change of the tree took the cursor's node.
    status = CurrentEntry(r);
    if (status == kDbNotFound) {
        *ordinal = 0;
        return kDbOk;
    }
    if (status != kDbOk) return status;
    *ordinal = r.cursor->ordinal;
    return kDbOk;
}
