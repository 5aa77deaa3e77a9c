/*
 * Holds the engine's global state and its handle table, and turns the handles and ids of a request
 * into control blocks. DbInit checks the settings, allocates the buffers, descriptors and slots,
 * and marks the engine ready through lastBuffer; DbShutdown closes what is open and clears that
 * state. AllocateHandle and ReleaseHandle share lowestFreeHint to find the next slot.
 * ValidateRequest initialises the engine if needed, settles which file is data and which is index,
 * attaches their control blocks, then looks up a key or a field.
 */
#include "engine/frame.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/cache.h"
#include "engine/checked_pages.h"
#include "engine/controlblock.h"
#include "engine/memory.h"
#include "engine/sysfile.h"

EngineState g_engine;

namespace {

constexpr uint16_t kMinBuffers = 10;
constexpr uint16_t kMaxBuffers = 127;
constexpr uint16_t kMinHandles = 2;
constexpr uint16_t kMaxHandles = 255;

bool g_systemReady = false;
bool g_atExitRegistered = false;

void ResetEngineState() {
    if (EngineInitialised()) {
        MemRelease(&g_engine.bufferAreaHandle);
        MemRelease(&g_engine.descriptorsHandle);
        MemRelease(&g_engine.handlesMemHandle);
    }
    // The hint survives the reset; DbInit puts it back to 1 only once every allocation has
    // succeeded.
    uint16_t hint = g_engine.lowestFreeHint;
    g_engine = EngineState{};
    g_engine.lowestFreeHint = hint;
}

void ShutdownAtExit() { DbShutdown(); }

// Applies the settings rules in their fixed order.
EngineStatus CheckSettings(EngineSettings& s) {
    // Changes go into the caller's settings object and stay there even if a later rule refuses it.
    if (s.handleTableSize < kMinHandles) s.handleTableSize = kMinHandles;
    if (s.growthUnit == 0) s.growthUnit = 1;
    if (s.bufferCount < kMinBuffers) {
        // An area supplied by the caller has a fixed size, so its count cannot be raised: 4
        // buffers become 10 without such an area but are refused with one.
        if (s.callerBufferArea != nullptr) return kDbIllegalParameter;
        s.bufferCount = kMinBuffers;
    }
    if (s.bufferCount > kMaxBuffers) return kDbIllegalParameter;
    if (s.handleTableSize > kMaxHandles) return kDbIllegalParameter;
    return kDbOk;
}

EngineStatus AllocateEngineMemory(const EngineSettings& s) {
    // A caller's area must hold this many bytes, because all of them are zeroed below.
    size_t areaBytes = static_cast<size_t>(s.bufferCount) * kBlockSize;
    if (s.callerBufferArea != nullptr) {
        g_engine.bufferArea = static_cast<uint8_t*>(s.callerBufferArea);
        std::memset(g_engine.bufferArea, 0, areaBytes);
    } else {
        void* area;
        EngineStatus status = MemAllocArray(s.bufferCount, kBlockSize, &g_engine.bufferAreaHandle, &area);
        if (status != kDbOk) return status;
        g_engine.bufferArea = static_cast<uint8_t*>(area);
    }
    void* descriptors;
    EngineStatus status =
        MemAllocArray(s.bufferCount, sizeof(BufferDescriptor), &g_engine.descriptorsHandle, &descriptors);
    if (status != kDbOk) return status;
    g_engine.descriptors = static_cast<BufferDescriptor*>(descriptors);
    void* handles;
    // Handles count from 1 and element 0 stays unused, so 2 slots need an array of 3.
    status = MemAllocArray(g_engine.slotCount + 1u, sizeof(HandleSlot), &g_engine.handlesMemHandle, &handles);
    if (status != kDbOk) return status;
    g_engine.handles = static_cast<HandleSlot*>(handles);
    return kDbOk;
}

}  // namespace

EngineSettings& DbSettings() {
    static EngineSettings settings;
    return settings;
}

EngineStatus DbInit() {
    if (!g_systemReady) {
        SysInit(kSysInitialSlots);
        g_systemReady = true;
    }
    ResetEngineState();
    // atexit returns 0 on success, so a failed registration is tried again at the next DbInit.
    if (!g_atExitRegistered) g_atExitRegistered = std::atexit(ShutdownAtExit) == 0;
    EngineSettings& s = DbSettings();
    EngineStatus status = CheckSettings(s);
    if (status != kDbOk) return status;
    // Set before the allocations, because ResetEngineState releases memory only while lastBuffer
    // is nonzero; a half-finished initialisation would otherwise leak. The minimum of 10 buffers
    // gives 9, so a valid count cannot yield 0.
    g_engine.lastBuffer = static_cast<uint16_t>(s.bufferCount - 1);
    g_engine.slotCount = s.handleTableSize;
    status = AllocateEngineMemory(s);
    if (status != kDbOk) {
        ResetEngineState();
        return status;
    }
    ResetCacheLists();
    g_engine.lowestFreeHint = 1;
    return kDbOk;
}

EngineStatus DbShutdown() {
    if (!EngineInitialised()) return kDbOk;
    // AllocateHandle keeps slotCount at or below kMaxHandleSlots, so the 16-bit counter cannot
    // wrap.
    for (uint16_t h = 1; h <= g_engine.slotCount; ++h) {
        if (SlotInUse(h)) DbClose(h);
    }
    // Anything DbClose could not close (an index whose close failed) is released here.
    for (uint16_t h = 1; h <= g_engine.slotCount; ++h) {
        if (g_engine.handles[h].memHandle != 0) {
            // ReleaseHandle zeroes the variable it is given; passing h itself would send the loop
            // back to the start.
            uint16_t handle = h;
            ReleaseHandle(&handle);
        }
    }
    ResetEngineState();
    return kDbOk;
}

EngineStatus AllocateHandle(uint16_t entryCount, uint16_t* handle) {
    *handle = 0;
    // The hint is the lowest free slot, or slotCount + 1 when the table is full, which makes the
    // loop below grow it.
    uint16_t h = g_engine.lowestFreeHint;
    while (g_engine.slotCount < h) {
        if (g_engine.slotCount + kHandleGrowth > kMaxHandleSlots) return kDbOverflow;
        // The resized table is stored back from this local, so a HandleSlot pointer taken before
        // the call must not be used after it. On failure slotCount keeps its old value.
        void* table = g_engine.handles;
        EngineStatus status = MemResizeArray(g_engine.slotCount + kHandleGrowth + 1u, sizeof(HandleSlot),
                                             &g_engine.handlesMemHandle, &table, g_engine.slotCount + 1u);
        if (status != kDbOk) return status;
        g_engine.handles = static_cast<HandleSlot*>(table);
        g_engine.slotCount = static_cast<uint16_t>(g_engine.slotCount + kHandleGrowth);
    }
    // Slot h still has memHandle 0, so the first step must pass it untested. With 1 and 3 in use
    // and the hint at 2, the hint moves to 3 and then to 4.
    do {
        ++g_engine.lowestFreeHint;
    } while (g_engine.lowestFreeHint <= g_engine.slotCount &&
             g_engine.handles[g_engine.lowestFreeHint].memHandle != 0);
    g_engine.handles[h].kind = kSlotKindFile;
    EngineStatus status = AllocControlBlock(h, entryCount);
    if (status != kDbOk) {
        g_engine.handles[h] = HandleSlot{};
        if (h < g_engine.lowestFreeHint) g_engine.lowestFreeHint = h;
        return status;
    }
    *handle = h;
    return kDbOk;
}

// A handle that is out of range or already free is ignored, and *handle then keeps its value.
void ReleaseHandle(uint16_t* handle) {
    uint16_t h = *handle;
    if (h < 1 || h > g_engine.slotCount || g_engine.handles[h].memHandle == 0) return;
    HandleSlot& slot = g_engine.handles[h];
    RemoveKeyCursors(h);
    // The cursors, the checked state and the name are dropped first, since these steps need the
    // control block that releasing memHandle frees.
    ForgetChecked(slot.fcb);
    MemRelease(&slot.fcb->nameHandle);
    MemRelease(&slot.memHandle);
    if (h < g_engine.lowestFreeHint) g_engine.lowestFreeHint = h;
    slot = HandleSlot{};
    *handle = 0;
}

namespace {

// Resolves a data-side handle (either file of a pair) to the pair.
EngineStatus ResolveData(RequestBlock& r, unsigned& flags) {
    uint16_t h = r.dataHandle;
    if (!SlotInUse(h)) return kDbIllegalParameter;
    FileControlBlock* fcb = g_engine.handles[h].fcb;
    uint16_t partner = fcb->partner;
    if (partner != 0) {
        // The caller may pass either file: with data 3 paired to index 4, a dataHandle of 4
        // becomes data 3 and index 4.
        if (fcb->isIndex()) {
            r.indexHandle = h;
            r.dataHandle = partner;
        } else {
            r.indexHandle = partner;
        }
        // The pair is settled, so this clears the flag in ValidateRequest's copy and ResolveIndex
        // is skipped.
        flags &= ~kNeedIndex;
        return kDbOk;
    }
    if (fcb->isIndex()) {
        r.indexHandle = h;
        r.dataHandle = 0;
        return kDbIllegalParameter;
    }
    // A lone data file is enough here, but if kNeedIndex is set, ResolveIndex then refuses the
    // handle 0.
    r.indexHandle = 0;
    return kDbOk;
}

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
    // An index file without a partner is accepted, unlike in ResolveData; dataHandle 0 tells the
    // caller there is no data file.
    if (fcb->isIndex()) {
        r.dataHandle = 0;
        return kDbOk;
    }
    r.dataHandle = h;
    r.indexHandle = 0;
    return kDbIllegalParameter;
}

// Write access needs both files of a pair to be writable, whichever one the operation changes. A
// handle of 0 leaves its pointer untouched, so in a reused request the handle, not the pointer,
// tells whether a file is there.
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

int FindEntryInTable(FileControlBlock* fcb, uint16_t id) {
    const DictEntry* entries = fcb->entries();
    const uint16_t count = fcb->entryCount();
    for (uint16_t i = 0; i < count; ++i) {
        if (entries[i].id == id) {
            // Ids with the same remainder share one hint and replace each other's; FindEntry
            // compares the id again, so this costs only another walk.
            fcb->entryHints[id % std::size(fcb->entryHints)] = i;
            return i;
        }
    }
    return -1;
}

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
        // The position in the entry table also selects the cursor: the key at entry 2 uses
        // keyCursors[2], hence the capacity check below.
        int i = FindEntry(r.index, r.keyId);
        if (i < 0) return kDbIllegalParameter;
        r.keyIndex = static_cast<uint16_t>(i);
        r.keyEntry = &r.index->entries()[i];
        if (r.index->keyCursors == nullptr || i >= r.index->keyCursorCapacity) return kDbIllegalParameter;
        r.cursor = &r.index->keyCursors[i];
        // The key lookup ends the validation, so a kFieldLookup given with it is not carried out.
        return kDbOk;
    }
    if (flags & kFieldLookup) {
        if (r.dataHandle == 0) return kDbIllegalParameter;
        // Field id 0 means the data file entry; its real id is written back into the request.
        if (r.fieldId == 0) r.fieldId = r.data->entries()[0].id;
        r.fieldEntry = FieldEntry(r.data, r.fieldId, r.fieldIndex);
        if (r.fieldEntry == nullptr) return kDbIllegalParameter;
    }
    return kDbOk;
}
