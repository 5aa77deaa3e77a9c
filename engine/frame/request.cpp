/*
 * Turns the handles and ids of a request into control blocks and entries. ValidateRequest starts
 * the engine if needed, resolves either file of a pair to both handles, attaches the control
 * blocks, then looks up a key or a field. Each step relies on the handles left by the one before,
 * and the first failure ends the call.
 */
#include "engine/frame/request.h"

namespace {

// Resolves a data-side handle (either file of a pair) to the pair.
EngineStatus ResolveData(RequestBlock& r, unsigned& flags) {
    uint16_t h = r.dataHandle;
    if (!SlotInUse(h)) return kDbIllegalParameter;
    FileControlBlock* fcb = g_engine.handles[h].fcb;
    uint16_t partner = fcb->partner;
    if (partner != 0) {
        if (fcb->isIndex()) {
            r.indexHandle = h;
            r.dataHandle = partner;
        } else {
            r.indexHandle = partner;
        }
        // The pair has already supplied the index, and flags is a reference, so ValidateRequest
        // then skips ResolveIndex.
        flags &= ~kNeedIndex;
        return kDbOk;
    }
    if (fcb->isIndex()) {
        r.indexHandle = h;
        r.dataHandle = 0;
        return kDbIllegalParameter;
    }
    r.indexHandle = 0;
    return kDbOk;
}

// Accepts either file of a pair, or an index on its own, which leaves dataHandle 0. A lone data
// file is moved to dataHandle and refused.
EngineStatus ResolveIndex(RequestBlock& r) {
    uint16_t h = r.indexHandle;
    if (!SlotInUse(h)) return kDbIllegalParameter;
    FileControlBlock* fcb = g_engine.handles[h].fcb;
    uint16_t partner = fcb->partner;
    if (partner != 0) {
        if (fcb->isIndex()) {
            r.dataHandle = partner;
        } else {
            r.dataHandle = h;
            r.indexHandle = partner;
        }
        return kDbOk;
    }
    if (fcb->isIndex()) {
        r.dataHandle = 0;
        return kDbOk;
    }
    r.dataHandle = h;
    r.indexHandle = 0;
    return kDbIllegalParameter;
}

// With kWriteAccess, one read-only file is enough to refuse the request, even if its partner is
// writable.
EngineStatus AttachControlBlocks(RequestBlock& r, unsigned flags) {
    if (r.dataHandle != 0) {
        r.data = g_engine.handles[r.dataHandle].fcb;
        if ((flags & kWriteAccess) && (r.data->mode & kFileReadOnly)) return kDbIoError;
    }
    if (r.indexHandle != 0) {
        r.index = g_engine.handles[r.indexHandle].fcb;
        if ((flags & kWriteAccess) && (r.index->mode & kFileReadOnly)) return kDbIoError;
    }
    return kDbOk;
}

}  // namespace

EngineStatus ValidateRequest(RequestBlock& r, unsigned flags) {
    EngineStatus status = EnsureInitialised();
    if (status != kDbOk) return status;
    if (flags & kNeedData) {
        status = ResolveData(r, flags);
        if (status != kDbOk) return status;
    }
    if (flags & kNeedIndex) {
        status = ResolveIndex(r);
        if (status != kDbOk) return status;
    }
    status = AttachControlBlocks(r, flags);
    if (status != kDbOk) return status;
    if (flags & kKeyLookup) {
        if (r.indexHandle == 0) return kDbIllegalParameter;
        int i = FindEntry(r.index, r.keyId);
        if (i < 0) return kDbIllegalParameter;
        r.keyIndex = static_cast<uint16_t>(i);
        r.keyEntry = &r.index->entries()[i];
        // The cursor array runs parallel to the entries but has its own capacity: with capacity 3,
        // only entries 0 to 2 can have a cursor.
        if (r.index->keyCursors == nullptr || i >= r.index->keyCursorCapacity) return kDbIllegalParameter;
        r.cursor = &r.index->keyCursors[i];
        return kDbOk;
    }
    if (flags & kFieldLookup) {
        if (r.dataHandle == 0) return kDbIllegalParameter;
        // Id 0 stands for the first entry, and the request keeps the real id from here on.
        if (r.fieldId == 0) r.fieldId = r.data->entries()[0].id;
        r.fieldEntry = FieldEntry(r.data, r.fieldId, r.fieldIndex);
        if (r.fieldEntry == nullptr) return kDbIllegalParameter;
    }
    return kDbOk;
}
