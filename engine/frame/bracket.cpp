/*
 * Brackets each operation on a file pair. The begin step makes the header images current, and the
 * end step writes them back when state bits in the control block ask for it. Shared files also
 * take locks and compare a change counter, while other files reload only on request. A begin that
 * succeeds on a shared file leaves its locks held until the end step, so the two must be paired.
 */
#include "engine/frame/bracket.h"

#include "common/le_bytes.h"
#include "engine/frame/cache.h"
#include "engine/frame/frame.h"

namespace {

// The partner takes part unless the file's next step concerns it alone.
uint16_t TakePartner(FileControlBlock* fcb) {
    // Reading the flag clears it, so it covers just one begin or end, whichever comes first.
    if (fcb->state & kStateAlone) {
        fcb->state &= static_cast<uint8_t>(~kStateAlone);
        return 0;
    }
    return fcb->partner;
}

EngineStatus ReloadBoth(uint16_t handle, uint16_t partner) {
    EngineStatus status = ReloadHeader(handle);
    if (status == kDbOk && partner != 0) status = ReloadHeader(partner);
    return status;
}

void UnlockBoth(uint16_t handle, uint16_t partner) {
    if (partner != 0) LockRegion(partner, LockOperation::Unlock);
    LockRegion(handle, LockOperation::Unlock);
}

EngineStatus CountChangeAndWrite(uint16_t handle) {
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbOk;
    // The raised counter is what makes BeginOperation notice a stale image: it tests for
    // inequality, so wrapping past the maximum does no harm.
    fcb->Set32(hdr::kChangeCounter, fcb->Get32(hdr::kChangeCounter) + 1);
    return WriteHeader(handle);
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
        // With no reload pending, four bytes from disk decide: an image counter of 7 against a
        // stored 8 reloads both headers, while equal values keep the images and cached index
        // pages.
        if (!(fcb->state & kStateReload)) {
            uint8_t stored[4];
            status = ReadAt(hdr::kChangeCounter, sizeof stored, stored, fcb->sysSlot);
            if (status == kDbOk && Load32(stored) != fcb->Get32(hdr::kChangeCounter))
                status = ReloadBoth(handle, partner);
            if (status != kDbOk) UnlockBoth(handle, partner);
            return status;
        }
    } else if (!(fcb->state & kStateReload)) {
        return kDbOk;
    }
    // Headers that could not be read are read again by the next operation.
    EngineStatus status = ReloadBoth(handle, partner);
    if (status != kDbOk) {
        if (fcb->mode & kFileShared) UnlockBoth(handle, partner);
        return status;
    }
    fcb->state &= static_cast<uint8_t>(~kStateReload);
    return kDbOk;
}

EngineStatus EndOperation(uint16_t handle) {
    if (handle == 0) return kDbOk;
    FileControlBlock* fcb = ControlBlockOf(handle);
    if (fcb == nullptr) return kDbOk;
    uint16_t partner = TakePartner(fcb);
    bool changed = fcb->state & (kStateModified | kStateWriteHeader);
    FirstFailure result;
    if (fcb->mode & kFileShared) {
        if (changed) {
            if (partner != 0) result.Note(CountChangeAndWrite(partner));
            result.Note(CountChangeAndWrite(handle));
        }
        // Unlocking comes after the header writes, so the new counter is on disk before the lock
        // goes.
        UnlockBoth(handle, partner);
    } else if (((fcb->mode & kFileWriteThrough) && (fcb->state & kStateModified)) ||
               (fcb->state & kStateWriteHeader)) {
        if (partner != 0) result.Note(WriteHeader(partner));
        result.Note(WriteHeader(handle));
    } else {
        // kStateModified stays set here, so a change made without write-through remains pending.
        return kDbOk;
    }
    // Headers that did not reach the disk are written again at the next end;
    // that the file changed is kept for its close.
    if (fcb->state & kStateModified) fcb->state |= kStateChanged;
    if (result.status == kDbOk) fcb->state &= static_cast<uint8_t>(~(kStateModified | kStateWriteHeader));
    return result.status;
}

// The end step runs even after a failed operation, since locks and pending headers still need it.
EngineStatus FinishOperation(uint16_t handle, EngineStatus status) {
    EngineStatus ended = EndOperation(handle);
    return status != kDbOk ? status : ended;
}
