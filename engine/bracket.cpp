#include "engine/bracket.h"

#include "engine/cache.h"
#include "engine/frame.h"

namespace {

// The partner takes part unless the file's next step concerns it alone.
uint16_t TakePartner(FileControlBlock* fcb) {
    // The flag serves one call: taking it clears it, so EndOperation includes the partner again
    // unless the flag was set anew after BeginOperation.
    if (fcb->state & kStateAlone) {
        fcb->state &= static_cast<uint8_t>(~kStateAlone);
        return 0;
    }
    return fcb->partner;
}

void ReloadBoth(uint16_t handle, uint16_t partner) {
    ReloadHeader(handle);
    if (partner != 0) ReloadHeader(partner);
}

void CountChangeAndWrite(uint16_t handle) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return;
    fcb->Set32(hdr::kChangeCounter, fcb->Get32(hdr::kChangeCounter) + 1);
    WriteHeader(handle);
}

}  // namespace

EngineStatus LockRegion(uint16_t, LockOperation) { return kDbLockedByOther; }

EngineStatus BeginOperation(uint16_t handle) {
    if (handle == 0) return kDbOk;
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbIllegalParameter;
    uint16_t partner = TakePartner(fcb);
    if (fcb->mode & kFileShared) {
        EngineStatus status = LockRegion(handle, LockOperation::Lock);
        if (status != kDbOk) return status;
        if (partner != 0 && (status = LockRegion(partner, LockOperation::Lock)) != kDbOk) {
            LockRegion(handle, LockOperation::Unlock);
            return status;
        }
        if (!(fcb->state & kStateReload)) {
            uint8_t stored[4];
            if (ReadAt(hdr::kChangeCounter, sizeof stored, stored, fcb->sysSlot) == kDbOk &&
                Load32(stored) != fcb->Get32(hdr::kChangeCounter))
                ReloadBoth(handle, partner);
            return kDbOk;
        }
    } else if (!(fcb->state & kStateReload)) {
        return kDbOk;
    }
    ReloadBoth(handle, partner);
    fcb->state &= static_cast<uint8_t>(~kStateReload);
    return kDbOk;
}

EngineStatus EndOperation(uint16_t handle) {
    if (handle == 0) return kDbOk;
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbOk;
    uint16_t partner = TakePartner(fcb);
    bool changed = fcb->state & (kStateModified | kStateWriteHeader);
    if (fcb->mode & kFileShared) {
        if (changed) {
            if (partner != 0) CountChangeAndWrite(partner);
            CountChangeAndWrite(handle);
        }
        if (partner != 0) LockRegion(partner, LockOperation::Unlock);
        LockRegion(handle, LockOperation::Unlock);
    } else if (((fcb->mode & kFileWriteThrough) && (fcb->state & kStateModified)) ||
               (fcb->state & kStateWriteHeader)) {
        if (partner != 0) WriteHeader(partner);
        WriteHeader(handle);
    } else {
        return kDbOk;
    }
    fcb->state &= static_cast<uint8_t>(~(kStateModified | kStateWriteHeader));
    return kDbOk;
}
